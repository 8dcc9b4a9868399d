/*
 * Registers the plain damage class under the engine's script package.
 */
#include "Framework/DamageType.h"

GF_IMPLEMENT_CLASS(UDamageType, "/Script/Engine")
