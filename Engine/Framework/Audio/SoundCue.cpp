/*
 * Turns a cue's file name into shared decoded samples. CreateSource calls EnsureDecoded, which
 * checks the name, finds the cue's own content folder and decodes the file there, then hands the
 * samples to the voice. The outcome of the first attempt, good or bad, is kept.
 */
#include "Framework/Audio/SoundCue.h"

#include "Object/Reflect.h"
#include "Audio/AudioDecoder.h"
#include "Framework/Assets/AssetManager.h"
#include "Framework/Audio/AudioDevice.h"

#include <filesystem>

GF_IMPLEMENT_CLASS(USoundCue, "/Script/Engine")

namespace
{
// "Name.wav" or "Name.ogg" with a plain name: nothing that could leave the cue's folder.
bool IsSafeSoundFileName(const FString& File)
{
    const std::string S = File.Str();
    // The last dot splits name and extension. Earlier dots fail the character check below, so
    // "a.b.wav" is refused, as is a name with a slash.
    const size_t Dot = S.rfind('.');
    if (Dot == std::string::npos || Dot == 0 || Dot > 128)
        return false;
    for (size_t I = 0; I < Dot; ++I)
    {
        const char C = S[I];
        if (!((C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9') || C == '_' || C == '-'))
            return false;
    }
    const FString Extension(S.substr(Dot + 1));
    return Extension.Equals("wav", true) || Extension.Equals("ogg", true);
}
}  // namespace

void USoundCue::StaticReflect(UClass& C)
{
    C.AddProperty("SoundFile", &USoundCue::SoundFile, CPF_Edit);
    C.AddProperty("bLooping", &USoundCue::bLooping, CPF_Edit);
}

float USoundCue::GetDuration() const
{
    if (bLooping)
        return 10000.f;
    // Reads 0 until the file has been decoded. After that, 88200 samples at 44100 Hz give 2
    // seconds.
    return Samples && SampleRate > 0 ? float(double(Samples->size()) / SampleRate) : 0.f;
}

bool USoundCue::EnsureDecoded()
{
    if (bDecodeTried)
        return Samples != nullptr;
    // Set before the work starts, so a failure is neither retried nor logged again. A SoundFile
    // changed after this point is not loaded.
    bDecodeTried = true;
    const FString AssetPath = FAssetManager::Get().GetAssetPath(this);
    if (!IsSafeSoundFileName(SoundFile))
    {
        GF_LOG(LogAudio, Warning, "Sound cue %s: SoundFile '%s' must be a plain .wav or .ogg file name; the cue is silent.", *AssetPath, *SoundFile);
        return false;
    }
    const FString Base = FAssetManager::Get().ResolveContentFile(AssetPath, "");
    if (Base.IsEmpty())
    {
        GF_LOG(LogAudio, Warning, "Sound cue %s is not a content asset; its sound file cannot be found; the cue is silent.", *GetPathName());
        return false;
    }
    // Only the folder of the resolved path is used; the sound file is looked up beside the cue.
    const FString File((std::filesystem::path(Base.Str()).parent_path() / SoundFile.Str()).string());
    FDecodedAudio Decoded;
    FString Error;
    if (!FAudioDecoder::DecodeFile(File, Decoded, Error))
    {
        GF_LOG(LogAudio, Warning, "Sound cue %s: %s: %s; the cue is silent.", *AssetPath, *File, *Error);
        return false;
    }
    SampleRate = Decoded.SampleRate;
    Samples = std::make_shared<const std::vector<float>>(std::move(Decoded.Samples));
    return true;
}

bool USoundCue::CreateSource(FSoundSource& OutSource)
{
    if (!EnsureDecoded())
        return false;
    // Voices share this one read-only array, so playing a cue several times at once copies no
    // samples.
    OutSource.PCM = Samples;
    OutSource.SampleRate = SampleRate;
    OutSource.bLoop = bLooping;
    return true;
}
