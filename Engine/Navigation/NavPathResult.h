// FNavPathResult: the answer of a path query.
#pragma once

#include "Core/Math/Vector.h"

#include <vector>

struct FNavPathResult
{
    // The path's corners on the mesh (cm, world space), start first. The last point is the goal
    // projected onto the mesh, or for a partial path the nearest reachable point to the goal.
    std::vector<FVector> Points;
    // True when a path (full or partial) was found.
    bool bFound = false;
    // True when the goal cannot be reached and the path ends at the reachable polygon nearest to it.
    bool bPartial = false;

    // Sum of the straight segments between the corners (cm).
    double GetLength() const
    {
        double Length = 0.0;
        for (size_t I = 1; I < Points.size(); ++I)
            Length += FVector::Dist(Points[I - 1], Points[I]);
        return Length;
    }
};
