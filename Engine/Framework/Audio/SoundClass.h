// USoundClass: a volume group. Every voice of a sound in the class (or of a component overriding
// its class with it) is scaled by the class's volume and pitch.
#pragma once

#include "Object/Class.h"

class USoundClass : public UObject
{
    GF_CLASS(USoundClass, UObject)
public:
    static void StaticReflect(UClass& C);

    float Volume = 1.f;  // linear gain factor, 0 or more
    float Pitch = 1.f;   // playback rate factor
};
