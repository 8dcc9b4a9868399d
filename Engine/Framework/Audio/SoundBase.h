// USoundBase: anything an audio component can play. A sound turns itself into a mixer source when
// a component starts it; a sound that cannot (no samples, a file that does not decode) plays as
// silence and the component reports that it is not playing.
#pragma once

#include "Audio/SoundSource.h"
#include "Object/Class.h"

class USoundClass;

class USoundBase : public UObject
{
    GF_CLASS(USoundBase, UObject)
public:
    static void StaticReflect(UClass& C);

    USoundClass* SoundClassObject = nullptr;  // volume group; a component's override replaces it
    float VolumeMultiplier = 1.f;             // linear gain of the sound itself
    float PitchMultiplier = 1.f;              // playback rate factor of the sound itself

    virtual bool IsLooping() const { return false; }
    // Seconds; 10000 for a sound that loops until stopped.
    virtual float GetDuration() const { return 0.f; }
    // Fills the source of a new voice; false when there is nothing to play. Game thread.
    virtual bool CreateSource(FSoundSource& OutSource) { return false; }
};
