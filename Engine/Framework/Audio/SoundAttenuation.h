// USoundAttenuation: a shareable set of attenuation settings (see Audio/AudioSpatializer.h for
// how the mixer applies them).
#pragma once

#include "Audio/SoundAttenuationSettings.h"
#include "Object/Class.h"

class USoundAttenuation : public UObject
{
    GF_CLASS(USoundAttenuation, UObject)
public:
    FSoundAttenuationSettings Attenuation;
};
