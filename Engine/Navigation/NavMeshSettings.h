// FNavMeshSettings: the one agent size and the voxel grid a navigation mesh is built for.
#pragma once

#include "Core/CoreTypes.h"
#include "Core/Math/Vector.h"

struct FNavMeshSettings
{
    // The agent: sized for every enemy up to 60 cm radius and 200 cm tall.
    float AgentRadius = 60.f;     // cm; the mesh keeps this far from walls and edges
    float AgentHeight = 200.f;    // cm; minimum free height above walkable ground
    float AgentMaxStep = 45.f;    // cm; ledges up to this height are climbed
    float AgentMaxSlope = 45.f;   // degrees; steeper ground is not walkable
    // The voxel grid.
    float CellSize = 15.f;        // cm, horizontal voxel size (4 cells across the agent radius)
    float CellHeight = 10.f;      // cm, vertical voxel size
    int32 TileSizeCells = 48;     // cells along a tile side (48 × 15 cm = 7.2 m tiles)
    float MinRegionSize = 60.f;   // cm; isolated patches with a smaller side than this are dropped
    // Search box half size around a point when finding the polygon under it.
    FVector QueryExtent = FVector(100.0, 100.0, 250.0);  // cm

    float TileWorldSize() const { return float(TileSizeCells) * CellSize; }  // cm
};
