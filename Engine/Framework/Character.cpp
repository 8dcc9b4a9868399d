#include "Framework/Character.h"

GF_IMPLEMENT_CLASS(ACharacter, "/Script/Engine")

ACharacter::ACharacter() = default;
