/*
 * Registers the abstract material base class with the object system under /Script/Engine.
 */
#include "Framework/Assets/MaterialInterface.h"

GF_IMPLEMENT_CLASS_FLAGS(UMaterialInterface, "/Script/Engine", CLASS_Abstract)
