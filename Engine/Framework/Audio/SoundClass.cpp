/*
 * Registers the volume group class and makes its volume and pitch factors editable.
 */
#include "Framework/Audio/SoundClass.h"

#include "Object/Reflect.h"
GF_IMPLEMENT_CLASS(USoundClass, "/Script/Engine")

void USoundClass::StaticReflect(UClass& C)
{
    C.AddProperty("Volume", &USoundClass::Volume, CPF_Edit);
    C.AddProperty("Pitch", &USoundClass::Pitch, CPF_Edit);
}
