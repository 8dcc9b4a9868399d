// USoundCue: a sound asset loaded from a content file that names a sound file (WAV or Ogg Vorbis)
// in the same content folder:
//   {"Class": "SoundCue", "Properties": {"SoundFile": "Fire01.wav", "bLooping": true}}
// The file is decoded the first time the cue is played and kept for the rest of the process. A
// sound file that is missing, unsafe or does not decode gives one Warning and the cue plays as
// silence.
#pragma once

#include "Framework/Audio/SoundBase.h"

#include <memory>
#include <vector>

class USoundCue : public USoundBase
{
    GF_CLASS(USoundCue, USoundBase)
public:
    static void StaticReflect(UClass& C);

    FString SoundFile;      // plain file name with extension .wav or .ogg, next to the cue's file
    bool bLooping = false;  // plays until stopped

    bool IsLooping() const override { return bLooping; }
    float GetDuration() const override;
    bool CreateSource(FSoundSource& OutSource) override;

    // Decodes the sound file now if that has not been tried yet; true when samples are available.
    bool EnsureDecoded();

private:
    std::shared_ptr<const std::vector<float>> Samples;
    int32 SampleRate = 0;
    bool bDecodeTried = false;
};
