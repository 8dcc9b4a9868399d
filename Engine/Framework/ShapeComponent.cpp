/*
 * Shape components start hidden in game, set through the inherited visibility flag.
 */
#include "Framework/ShapeComponent.h"

GF_IMPLEMENT_CLASS_FLAGS(UShapeComponent, "/Script/Engine", CLASS_Abstract)

UShapeComponent::UShapeComponent() { SetHiddenInGame(true); }
