// FNavMeshServer: a tiled navigation mesh built from triangle soup, and the queries on it.
//
// Callers hand in geometry items (world-space triangles in cm, Z up, wound so that (B - A) × (C - A)
// points out of the solid) under ids of their choosing. Upward faces no steeper than the agent's
// slope become walkable ground; everything else blocks. The mesh is cut into square tiles on a grid
// anchored at the world origin; changing an item marks the tiles under its old and new bounds
// dirty, and only those tiles are rebuilt. The server knows nothing of actors: it serves plain
// structs, and every query is answered from the tiles built so far.
#pragma once

#include "Core/CoreTypes.h"
#include "Core/Math/Box.h"
#include "Core/Math/RandomStream.h"
#include "Core/Math/Vector.h"
#include "Navigation/NavMeshSettings.h"
#include "Navigation/NavPathResult.h"

#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

class FNavMeshServer
{
public:
    explicit FNavMeshServer(const FNavMeshSettings& InSettings = FNavMeshSettings());
    ~FNavMeshServer();
    FNavMeshServer(const FNavMeshServer&) = delete;
    FNavMeshServer& operator=(const FNavMeshServer&) = delete;

    const FNavMeshSettings& GetSettings() const { return Settings; }

    // ----- geometry -----
    // Adds or replaces an item: three points per triangle. The tiles under the old and the new
    // triangles become dirty. An empty list removes the item. Triangles with a non-finite corner,
    // or one farther than 100 km from the origin, are left out with a warning; queries at such
    // points find nothing.
    void SetGeometry(uint64 Id, std::vector<FVector> Triangles);
    void RemoveGeometry(uint64 Id);
    bool HasGeometry(uint64 Id) const { return Items.count(Id) != 0; }
    int32 GetGeometryCount() const { return int32(Items.size()); }
    // Marks the tiles touching Area (cm, world) for rebuilding.
    void MarkDirty(const FBox& Area);
    bool HasDirtyTiles() const { return !DirtyTiles.empty(); }

    // ----- building -----
    // Builds every tile from scratch (on every core; the result is the same as one thread gives);
    // returns the number of tiles that hold polygons.
    int32 Build();
    // Rebuilds the dirty tiles (the whole mesh when nothing was built yet), many of them on every
    // core; returns how many tiles were rebuilt. Nothing dirty costs nothing.
    int32 RebuildDirtyTiles();
    bool IsBuilt() const { return bBuilt; }
    // Tiles that hold polygons.
    int32 GetTileCount() const;

    // ----- queries (on the tiles built so far) -----
    // A path from Start to End. Both ends are first moved onto the mesh (within the query extent);
    // false when either has no mesh nearby. When End cannot be reached, the path leads to the
    // reachable point nearest to End and is flagged partial; with bAllowPartial false such a
    // path is refused (false, bFound false).
    bool FindPath(const FVector& Start, const FVector& End, FNavPathResult& OutPath, bool bAllowPartial = true) const;
    // The nearest point on the mesh within Extent (cm half size; zero uses the query extent).
    bool ProjectPoint(const FVector& Point, FVector& OutLocation, const FVector& Extent = FVector::ZeroVector) const;
    // A random point on the mesh reachable from Origin's polygon, no farther than Radius
    // horizontally from Origin. False when Origin has no mesh nearby.
    bool GetRandomReachablePoint(const FVector& Origin, float Radius, FVector& OutPoint) const;
    // Seeds the stream random points are drawn from (the same seed gives the same points).
    void SetRandomSeed(int32 Seed) { Random.Initialize(Seed); }

private:
    struct FItem
    {
        std::vector<float> Vertices;  // Recast space (x, up, z), three points per triangle
        FBox Bounds;                  // engine space
    };
    struct FDetour;

    // The tiles whose build area (the tile grown by the border Recast needs) touches Area.
    void CollectTiles(const FBox& Area, std::set<std::pair<int32, int32>>& OutTiles) const;
    // Builds these tiles, spread over the cores, and swaps them in in grid order; returns how many
    // hold polygons.
    int32 BuildTiles(const std::set<std::pair<int32, int32>>& Tiles);
    // The tile's mesh data from the items under it (null when it has no polygons). Reads only the
    // items and settings, so several tiles can be built at once.
    bool BuildTileData(int32 TileX, int32 TileY, unsigned char*& OutData, int& OutDataSize) const;
    // Replaces the tile at (TileX, TileY) with Data (owned by the mesh from here on; null removes it).
    bool AddTile(int32 TileX, int32 TileY, unsigned char* Data, int DataSize);
    void ResetMesh();

    FNavMeshSettings Settings;
    std::map<uint64, FItem> Items;
    std::set<std::pair<int32, int32>> DirtyTiles;
    std::unique_ptr<FDetour> Detour;
    mutable FRandomStream Random{0x4E4156};
    bool bBuilt = false;
};
