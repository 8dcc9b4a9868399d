// EAxis: names the three axes of a frame (X forward, Y right, Z up) for axis accessors on
// matrices and transforms.
#pragma once

#include "Core/CoreTypes.h"

enum class EAxis : uint8
{
    None,
    X,
    Y,
    Z,
};
