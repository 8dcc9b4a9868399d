// Which engine basic shape an effect particle is drawn with.
#pragma once

#include "Core/CoreTypes.h"
#include "Object/Property.h"

enum class EGlimmerfenFXShape : uint8
{
    Sphere = 0,
    Cube = 1,
    Cylinder = 2,
    Cone = 3,
};

GF_ENUM_NAMES(EGlimmerfenFXShape, "Sphere", "Cube", "Cylinder", "Cone")
