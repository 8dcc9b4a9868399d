/*
 * Registers the base sound class and exposes its sound class link, volume and pitch, which audio
 * components combine into their voice parameters.
 */
#include "Framework/Audio/SoundBase.h"

#include "Object/Reflect.h"
#include "Framework/Audio/SoundClass.h"

GF_IMPLEMENT_CLASS(USoundBase, "/Script/Engine")

void USoundBase::StaticReflect(UClass& C)
{
    C.AddProperty("SoundClassObject", &USoundBase::SoundClassObject, CPF_Edit);
    C.AddProperty("VolumeMultiplier", &USoundBase::VolumeMultiplier, CPF_Edit);
    C.AddProperty("PitchMultiplier", &USoundBase::PitchMultiplier, CPF_Edit);
}
