/*
 * Mixes voices into an interleaved stereo buffer, with control and mixing on separate threads.
 * Control calls only queue commands under CommandMutex; Render takes the whole queue at its start,
 * applies it in order and then mixes. Voices that finish, are stopped or are stolen go to Ended
 * under EndedMutex, and CollectEnded reports their ids and destroys them. The Active set is
 * changed without a lock by Play and CollectEnded, so those calls belong on one thread.
 */
#include "Audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Built complete by Play, then owned in turn by the Start command, Voices and Ended. Between those
// handovers only the mixing side touches it.
struct FAudioMixer::FVoice
{
    FAudioVoiceId Id = 0;
    FSoundSource Source;
    FAudioVoiceParams Params;
    // Source samples not yet consumed: Staging[0] is the sample at the integer part of the read
    // position. Samples at and after EndIndex (once the source has ended) are padding zeros.
    std::vector<float> Staging;
    int32 StagingCount = 0;
    double Pos = 0.0;           // fractional read position into Staging
    int64 Cursor = 0;           // PCM: next sample of the array to stage
    bool bSourceEnded = false;
    int32 EndIndex = 0;         // valid once bSourceEnded
    float GainL = 0.f;          // gains reached at the end of the last block (ramp start)
    float GainR = 0.f;
    bool bHasGains = false;
    float Loudness = 0.f;       // max of the target gains, for stealing
};

// Kind decides which of the other fields carry a value. Owning the new voice makes a command
// movable but not copyable.
struct FAudioMixer::FCommand
{
    enum EKind : uint8 { Start, SetParams, Stop, StopAll, Listener, Pause } Kind = Start;
    FAudioVoiceId Voice = 0;
    std::unique_ptr<FVoice> NewVoice;
    FAudioVoiceParams Params;
    FAudioListener ListenerValue;
    bool bFlag = false;
};

// At least one slot is kept, because StartVoice needs an existing voice to steal once the limit is
// reached.
FAudioMixer::FAudioMixer(int32 InMaxVoices) : MaxVoices(std::max(1, InMaxVoices))
{
    // Room enough that the mixer thread does not allocate while voices end.
    Voices.reserve(size_t(MaxVoices));
    Ended.reserve(size_t(MaxVoices) * 2);
    EndedScratch.reserve(size_t(MaxVoices) * 2);
}

FAudioMixer::~FAudioMixer() = default;

FAudioVoiceId FAudioMixer::Play(FSoundSource Source, const FAudioVoiceParams& Params)
{
    if (!Source.IsValid())
        return 0;
    auto Voice = std::make_unique<FVoice>();
    Voice->Id = NextVoiceId++;
    // Zero is what Play returns for an invalid source, so the counter skips it after wrapping
    // around.
    if (NextVoiceId == 0)
        NextVoiceId = 1;
    Voice->Source = std::move(Source);
    Voice->Params = Params;
    // Room for a block of 512 frames at the highest pitch, so the mixer rarely grows it.
    Voice->Staging.resize(size_t(512 * MaxPitch * 2.0 + 8));
    // A start beyond the array is clamped to its end, where a looping voice wraps to the beginning
    // and any other ends without a sound.
    if (Voice->Source.PCM)
        Voice->Cursor = std::clamp<int64>(Voice->Source.StartSample, 0, int64(Voice->Source.PCM->size()));
    const FAudioVoiceId Id = Voice->Id;
    // Marked active before the mixer has seen it, so SetParams or Stop may follow at once; the
    // queue order ensures that Start is applied before them.
    Active.insert(Id);
    FCommand C;
    C.Kind = FCommand::Start;
    C.NewVoice = std::move(Voice);
    std::lock_guard Lock(CommandMutex);
    Commands.push_back(std::move(C));
    return Id;
}

void FAudioMixer::SetParams(FAudioVoiceId Voice, const FAudioVoiceParams& Params)
{
    // A voice that has ended in the mixer but is not yet collected can still pass this test.
    // ApplyCommands then finds no slot for the id and ignores the command.
    if (!IsActive(Voice))
        return;
    FCommand C;
    C.Kind = FCommand::SetParams;
    C.Voice = Voice;
    C.Params = Params;
    std::lock_guard Lock(CommandMutex);
    Commands.push_back(std::move(C));
}

void FAudioMixer::Stop(FAudioVoiceId Voice)
{
    if (!IsActive(Voice))
        return;
    FCommand C;
    C.Kind = FCommand::Stop;
    C.Voice = Voice;
    std::lock_guard Lock(CommandMutex);
    Commands.push_back(std::move(C));
}

// Acts at its place in the queue: voices from earlier Play calls end, while one played afterwards
// still starts.
void FAudioMixer::StopAll()
{
    FCommand C;
    C.Kind = FCommand::StopAll;
    std::lock_guard Lock(CommandMutex);
    Commands.push_back(std::move(C));
}

void FAudioMixer::SetListener(const FAudioListener& InListener)
{
    FCommand C;
    C.Kind = FCommand::Listener;
    C.ListenerValue = InListener;
    std::lock_guard Lock(CommandMutex);
    Commands.push_back(std::move(C));
}

void FAudioMixer::SetPaused(bool bInPaused)
{
    FCommand C;
    C.Kind = FCommand::Pause;
    C.bFlag = bInPaused;
    std::lock_guard Lock(CommandMutex);
    Commands.push_back(std::move(C));
}

void FAudioMixer::CollectEnded(std::vector<FAudioVoiceId>& OutEnded)
{
    OutEnded.clear();
    EndedScratch.clear();
    {
        std::lock_guard Lock(EndedMutex);
        // Swapping keeps the lock short and hands the mixer an empty vector whose capacity is
        // already there, so its later additions need not allocate.
        EndedScratch.swap(Ended);
    }
    for (const auto& Voice : EndedScratch)
    {
        Active.erase(Voice->Id);
        OutEnded.push_back(Voice->Id);
    }
    // Sample arrays and generators are released here, on the game thread.
    EndedScratch.clear();
}

void FAudioMixer::EndVoice(size_t Slot)
{
    std::unique_ptr<FVoice> Voice = std::move(Voices[Slot]);
    // The last voice fills the gap, so removal is cheap but the order of Voices is not kept.
    // Taking the ended voice out first also makes this work when Slot is the last one.
    Voices[Slot] = std::move(Voices.back());
    Voices.pop_back();
    std::lock_guard Lock(EndedMutex);
    Ended.push_back(std::move(Voice));
}

void FAudioMixer::StartVoice(std::unique_ptr<FVoice> Voice)
{
    if (int32(Voices.size()) >= MaxVoices)
    {
        // Steal the quietest voice; a voice not yet mixed counts by its volume.
        size_t Quietest = 0;
        for (size_t I = 1; I < Voices.size(); ++I)
            if (Voices[I]->Loudness < Voices[Quietest]->Loudness)
                Quietest = I;
        // A stolen voice takes the ordinary ending path, so its id is reported by CollectEnded
        // like any other.
        EndVoice(Quietest);
    }
    Voice->Loudness = Voice->Params.Volume;
    Voices.push_back(std::move(Voice));
}

void FAudioMixer::ApplyCommands()
{
    Applying.clear();
    {
        std::lock_guard Lock(CommandMutex);
        // Commands are applied after the lock is released, so callers on the other thread wait
        // only for the swap.
        Applying.swap(Commands);
    }
    auto Find = [this](FAudioVoiceId Id) -> size_t {
        for (size_t I = 0; I < Voices.size(); ++I)
            if (Voices[I]->Id == Id)
                return I;
        return Voices.size();
    };
    for (FCommand& C : Applying)
    {
        switch (C.Kind)
        {
        case FCommand::Start:
            StartVoice(std::move(C.NewVoice));
            break;
        case FCommand::SetParams:
            if (const size_t I = Find(C.Voice); I < Voices.size())
                Voices[I]->Params = C.Params;
            break;
        case FCommand::Stop:
            if (const size_t I = Find(C.Voice); I < Voices.size())
                EndVoice(I);
            break;
        case FCommand::StopAll:
            while (!Voices.empty())
                EndVoice(Voices.size() - 1);
            break;
        case FCommand::Listener:
            Listener = C.ListenerValue;
            break;
        case FCommand::Pause:
            bPaused = C.bFlag;
            break;
        }
    }
    Applying.clear();
}

// Mixes one voice into the output; false when it has ended.
bool FAudioMixer::MixVoice(FVoice& V, int32 Frames)
{
    // The finite test comes first because std::clamp would let a NaN through, and it would then
    // spread into the read position.
    const float Pitch = std::clamp(std::isfinite(V.Params.Pitch) ? V.Params.Pitch : 1.f, MinPitch, MaxPitch);
    // Source samples advanced per output frame: a 24000 Hz source at pitch 1.5 into 48000 Hz
    // output gives 0.5 * 1.5 = 0.75.
    const double Step = double(V.Source.SampleRate) / double(SampleRate) * double(Pitch);
    // The last frame interpolates between two samples, hence the 2. With Pos 0.25, 4 frames and
    // Step 0.75, the last read is at 2.5 and uses samples 2 and 3, so 4 are needed.
    const int32 Needed = int32(std::floor(V.Pos + double(Frames - 1) * Step)) + 2;
    if (int32(V.Staging.size()) < Needed)
        V.Staging.resize(size_t(Needed));

    // Stage source samples up to Needed.
    while (V.StagingCount < Needed)
    {
        float* Dest = V.Staging.data() + V.StagingCount;
        const int32 Want = Needed - V.StagingCount;
        if (V.bSourceEnded)
        {
            std::fill(Dest, Dest + Want, 0.f);
            V.StagingCount += Want;
            break;
        }
        if (V.Source.Generator)
        {
            // The clamp keeps a wrong count from the generator inside the requested range. If it
            // delivers too little without being finished, the gap is played as silence and the
            // voice goes on.
            const int32 Got = std::clamp(V.Source.Generator->OnGenerateAudio(Dest, Want), 0, Want);
            std::fill(Dest + Got, Dest + Want, 0.f);
            if (V.Source.Generator->IsFinished())
            {
                // The voice ends once the samples the generator gave have been played.
                V.bSourceEnded = true;
                V.EndIndex = V.StagingCount + Got;
            }
            V.StagingCount += Want;
            continue;
        }
        const std::vector<float>& PCM = *V.Source.PCM;
        const int64 Size = int64(PCM.size());
        if (V.Cursor >= Size)
        {
            // Wrapping within the staging loop lets interpolation run smoothly from the last
            // sample to the first. The size test keeps an empty looping array from spinning here
            // forever.
            if (V.Source.bLoop && Size > 0)
                V.Cursor = 0;
            else
            {
                V.bSourceEnded = true;
                V.EndIndex = V.StagingCount;
                continue;
            }
        }
        // A short loop is staged in several passes: 10 wanted samples from a 4-sample array are
        // copied as 4, 4 and 2.
        const int32 Count = int32(std::min<int64>(Want, Size - V.Cursor));
        std::memcpy(Dest, PCM.data() + V.Cursor, size_t(Count) * sizeof(float));
        V.Cursor += Count;
        V.StagingCount += Count;
    }

    // Gains: ramp from the last block's to this block's target.
    const FSpatialGains G = FAudioSpatializer::Compute(V.Params.Attenuation, V.Params.bSpatialize, Listener, V.Params.Location);
    const float Volume = std::isfinite(V.Params.Volume) ? std::max(0.f, V.Params.Volume) : 0.f;
    const float TargetL = Volume * G.Attenuation * G.Left;
    const float TargetR = Volume * G.Attenuation * G.Right;
    V.Loudness = std::max(TargetL, TargetR);
    // The first block starts at its target gains, so the beginning of a sound is not faded in.
    if (!V.bHasGains)
    {
        V.GainL = TargetL;
        V.GainR = TargetR;
        V.bHasGains = true;
    }
    // Spreading a gain change over the block avoids an audible step at its start. The step is
    // added before each frame is mixed, so the last frame reaches the target.
    const float StepL = (TargetL - V.GainL) / float(Frames);
    const float StepR = (TargetR - V.GainR) / float(Frames);
    float GL = V.GainL;
    float GR = V.GainR;
    const float* S = V.Staging.data();
    double Pos = V.Pos;
    for (int32 F = 0; F < Frames; ++F)
    {
        const int32 I = int32(Pos);
        const float Frac = float(Pos - double(I));
        const float X = S[I] + (S[I + 1] - S[I]) * Frac;
        GL += StepL;
        GR += StepR;
        MixTarget[2 * F] += X * GL;
        MixTarget[2 * F + 1] += X * GR;
        Pos += Step;
    }
    // Storing the targets rather than the summed gains keeps rounding errors from building up over
    // blocks.
    V.GainL = TargetL;
    V.GainR = TargetR;

    // Drop consumed samples.
    const int32 Drop = std::min(int32(Pos), V.StagingCount);
    // At high steps the position can pass the staged samples. From Pos 0, 512 frames at Step 2.5
    // stage 1279 samples and end at 1280, so 1279 are dropped and Pos keeps 1.0 for the next block
    // to skip. EndIndex shifts with the samples because it indexes the same buffer.
    if (Drop > 0)
    {
        std::memmove(V.Staging.data(), V.Staging.data() + Drop, size_t(V.StagingCount - Drop) * sizeof(float));
        V.StagingCount -= Drop;
        if (V.bSourceEnded)
            V.EndIndex -= Drop;
    }
    V.Pos = Pos - double(Drop);
    return !(V.bSourceEnded && V.Pos >= double(V.EndIndex));
}

void FAudioMixer::Render(float* Out, int32 Frames)
{
    if (!Out || Frames <= 0)
        return;
    ApplyCommands();
    std::fill(Out, Out + size_t(Frames) * NumChannels, 0.f);
    MixTarget = Out;
    NumMixed = 0;
    for (size_t I = 0; I < Voices.size();)
    {
        FVoice& V = *Voices[I];
        // A paused voice keeps its position and gains and resumes where it was. Commands are still
        // applied during a pause, so it can be changed or stopped meanwhile.
        if (bPaused && !V.Params.bIsUISound)
        {
            ++I;
            continue;
        }
        ++NumMixed;
        // The index advances only when the voice stays; after EndVoice the same slot may hold
        // another voice that still has to be mixed in this block.
        if (MixVoice(V, Frames))
            ++I;
        else
            EndVoice(I);  // moves the last voice into slot I
    }
    MixTarget = nullptr;
}
