/*
 * Registers the attenuation settings class, whose data sits in its header.
 */
#include "Framework/Audio/SoundAttenuation.h"

GF_IMPLEMENT_CLASS(USoundAttenuation, "/Script/Engine")
