/*
 * Stores triangles by id, turns them into a tiled Detour mesh through Recast, and answers point,
 * path and random-point queries on it. Changing geometry only records triangles and marks tiles
 * dirty; the mesh follows at the next Build or RebuildDirtyTiles. Both run BuildTileData on worker
 * threads, which reads Items and Settings without changing them, then attach the results one at a
 * time with AddTile. Queries snap their input to the nearest polygon before anything else. They
 * share one Detour query object with its own search memory, so two threads must not query the same
 * server at once.
 */
#include "Navigation/NavMeshServer.h"

#include "Core/Log.h"
#include "Core/ParallelFor.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>

DEFINE_LOG_CATEGORY_STATIC(LogNavMesh, Log, All);

namespace
{
// Detour's init rejects a mesh with fewer than 10 salt bits in a 32-bit ref, so giving this limit
// or the next one another bit makes ResetMesh fail: 12 + 10 + 10 = 32.
constexpr int32 MaxTiles = 4096;        // 12 tile bits
constexpr int32 MaxPolysPerTile = 1024; // 10 polygon bits, leaving 10 salt bits in a 32-bit ref
constexpr int32 MaxSearchNodes = 4096;
constexpr int32 MaxPathPolys = 512;
constexpr int32 MaxCorners = 256;
constexpr int32 MaxVertsPerPoly = 6;
constexpr unsigned short WalkableFlag = 1;
constexpr double MaxCoordinate = 1e7;  // cm (100 km): geometry and queries beyond are refused

bool IsUsable(const FVector& V)
{
    return std::isfinite(V.X) && std::isfinite(V.Y) && std::isfinite(V.Z) && std::abs(V.X) <= MaxCoordinate && std::abs(V.Y) <= MaxCoordinate &&
           std::abs(V.Z) <= MaxCoordinate;
}

// Engine space is Z up; Recast space is Y up. Swapping two axes mirrors, so triangle winding is
// reversed on the way in.
void ToRecast(const FVector& V, float* Out)
{
    Out[0] = float(V.X);
    Out[1] = float(V.Z);
    Out[2] = float(V.Y);
}
// The same swap undoes itself: engine (1, 2, 3) becomes Recast (1, 3, 2) and comes back as (1, 2,
// 3).
FVector FromRecast(const float* P) { return FVector(P[0], P[2], P[1]); }

// Recast objects must go back through their own free functions. With one overload per type, the
// early returns in BuildTileData release whatever was allocated so far.
struct FRecastDeleter
{
    void operator()(rcHeightfield* P) const { rcFreeHeightField(P); }
    void operator()(rcCompactHeightfield* P) const { rcFreeCompactHeightfield(P); }
    void operator()(rcContourSet* P) const { rcFreeContourSet(P); }
    void operator()(rcPolyMesh* P) const { rcFreePolyMesh(P); }
    void operator()(rcPolyMeshDetail* P) const { rcFreePolyMeshDetail(P); }
};
template <class T>
using TRecastPtr = std::unique_ptr<T, FRecastDeleter>;

// Detour draws random points through a plain function; the server points it at its own stream
// for the length of one query.
thread_local FRandomStream* GQueryRandom = nullptr;
float QueryRandom() { return GQueryRandom ? GQueryRandom->GetFraction() : 0.5f; }
}  // namespace

struct FNavMeshServer::FDetour
{
    dtNavMesh* Mesh = nullptr;
    dtNavMeshQuery* Query = nullptr;
    dtQueryFilter Filter;
    ~FDetour()
    {
        // The query keeps a pointer to the mesh, so it goes first.
        dtFreeNavMeshQuery(Query);
        dtFreeNavMesh(Mesh);
    }
};

FNavMeshServer::FNavMeshServer(const FNavMeshSettings& InSettings) : Settings(InSettings)
{
    // Settings are corrected before ResetMesh reads them. A cell size of at least 1 keeps the
    // later divisions from hitting zero.
    Settings.CellSize = std::max(Settings.CellSize, 1.f);
    Settings.CellHeight = std::max(Settings.CellHeight, 1.f);
    Settings.TileSizeCells = std::clamp(Settings.TileSizeCells, 16, 256);
    ResetMesh();
}

FNavMeshServer::~FNavMeshServer() = default;

void FNavMeshServer::ResetMesh()
{
    Detour = std::make_unique<FDetour>();
    Detour->Mesh = dtAllocNavMesh();
    Detour->Query = dtAllocNavMeshQuery();
    dtNavMeshParams Params{};
    // With the origin at zero, tile X starts at X * TileWorldSize, the same grid CollectTiles and
    // BuildTileData compute.
    Params.orig[0] = Params.orig[1] = Params.orig[2] = 0.f;
    Params.tileWidth = Params.tileHeight = Settings.TileWorldSize();
    Params.maxTiles = MaxTiles;
    Params.maxPolys = MaxPolysPerTile;
    if (dtStatusFailed(Detour->Mesh->init(&Params)) || dtStatusFailed(Detour->Query->init(Detour->Mesh, MaxSearchNodes)))
        GF_LOG(LogNavMesh, Error, "Could not set up the navigation mesh; every query will fail.");
    Detour->Filter.setIncludeFlags(WalkableFlag);
    Detour->Filter.setExcludeFlags(0);
}

// Replaces whatever Id held. An empty list, or one whose triangles are all dropped, therefore acts
// as a removal.
void FNavMeshServer::SetGeometry(uint64 Id, std::vector<FVector> Triangles)
{
    if (auto It = Items.find(Id); It != Items.end())
    {
        // The old area must be marked before the item goes, or tiles the new shape no longer
        // touches would keep its old polygons.
        MarkDirty(It->second.Bounds);
        Items.erase(It);
    }
    // Triangles with a non-finite or far-away corner are dropped (a broken transform upstream).
    size_t Dropped = 0;
    size_t Kept = 0;
    // One or two leftover corners at the end are ignored. Kept never runs ahead of T, so packing
    // in place overwrites no unread corner: if the second of three triangles is bad, corners 6 to
    // 8 move to 3 to 5.
    for (size_t T = 0; T + 2 < Triangles.size(); T += 3)
    {
        if (!IsUsable(Triangles[T]) || !IsUsable(Triangles[T + 1]) || !IsUsable(Triangles[T + 2]))
        {
            ++Dropped;
            continue;
        }
        for (size_t K = 0; K < 3; ++K)
            Triangles[Kept + K] = Triangles[T + K];
        Kept += 3;
    }
    if (Dropped > 0)
        GF_LOG(LogNavMesh, Warning, "Navigation geometry %llu: %zu triangles with invalid or out-of-range corners were left out.", (unsigned long long)Id, Dropped);
    const size_t Count = Kept;
    if (Count == 0)
        return;
    FItem Item;
    Item.Vertices.resize(Count * 3);
    for (size_t T = 0; T < Count; T += 3)
    {
        // A, C, B: the mirror into Recast space would otherwise turn every face inside out.
        ToRecast(Triangles[T], &Item.Vertices[T * 3]);
        ToRecast(Triangles[T + 2], &Item.Vertices[T * 3 + 3]);
        ToRecast(Triangles[T + 1], &Item.Vertices[T * 3 + 6]);
        Item.Bounds += Triangles[T];
        Item.Bounds += Triangles[T + 1];
        Item.Bounds += Triangles[T + 2];
    }
    MarkDirty(Item.Bounds);
    Items.emplace(Id, std::move(Item));
}

void FNavMeshServer::RemoveGeometry(uint64 Id)
{
    auto It = Items.find(Id);
    if (It == Items.end())
        return;
    MarkDirty(It->second.Bounds);
    Items.erase(It);
}

void FNavMeshServer::MarkDirty(const FBox& Area)
{
    if (Area.IsValid)
        CollectTiles(Area, DirtyTiles);
}

void FNavMeshServer::CollectTiles(const FBox& Area, std::set<std::pair<int32, int32>>& OutTiles) const
{
    // A tile's polygons depend on geometry up to its border (agent radius plus a few cells) outside it.
    const double Border = (std::ceil(Settings.AgentRadius / Settings.CellSize) + 3.0) * Settings.CellSize;
    const double Tile = Settings.TileWorldSize();
    // floor, not a plain cast, keeps negative tiles right. With 1000 cm tiles and a 70 cm border,
    // an area from X 50 to 950 gives floor(-0.02) = -1 and floor(1.02) = 1, so tiles -1 to 1 are
    // collected.
    const int32 X0 = int32(std::floor((Area.Min.X - Border) / Tile));
    const int32 X1 = int32(std::floor((Area.Max.X + Border) / Tile));
    const int32 Y0 = int32(std::floor((Area.Min.Y - Border) / Tile));
    const int32 Y1 = int32(std::floor((Area.Max.Y + Border) / Tile));
    const int64 Count = int64(X1 - X0 + 1) * int64(Y1 - Y0 + 1);
    if (Count > MaxTiles)
    {
        GF_LOG(LogNavMesh, Warning, "Navigation area of %lld tiles exceeds the limit of %d tiles; it is not built.", (long long)Count, MaxTiles);
        return;
    }
    for (int32 X = X0; X <= X1; ++X)
        for (int32 Y = Y0; Y <= Y1; ++Y)
            OutTiles.emplace(X, Y);
}

int32 FNavMeshServer::Build()
{
    ResetMesh();
    DirtyTiles.clear();
    FBox All;
    for (const auto& [Id, Item] : Items)
        All += Item.Bounds;
    bBuilt = true;
    if (!All.IsValid)
        return 0;
    std::set<std::pair<int32, int32>> TileSet;
    CollectTiles(All, TileSet);
    return BuildTiles(TileSet);
}

int32 FNavMeshServer::BuildTiles(const std::set<std::pair<int32, int32>>& Tiles)
{
    // Tiles are built from the geometry alone, so many of them are spread over every core; they
    // join the mesh afterwards, one by one, in grid order, so the mesh is the same as one thread
    // would build.
    struct FTileJob
    {
        int32 X = 0, Y = 0;
        unsigned char* Data = nullptr;
        int Size = 0;
    };
    std::vector<FTileJob> Jobs;
    Jobs.reserve(Tiles.size());
    for (const auto& [X, Y] : Tiles)
        Jobs.push_back({X, Y});
    constexpr int32 TilesPerWorker = 4;  // fewer tiles than this per thread are not worth a thread
    // Jobs has its final size by now and each worker writes only its own entry, so no lock is
    // needed.
    ParallelFor(int32(Jobs.size()), [&](int32 I) { BuildTileData(Jobs[size_t(I)].X, Jobs[size_t(I)].Y, Jobs[size_t(I)].Data, Jobs[size_t(I)].Size); }, TilesPerWorker);
    int32 Built = 0;
    // Jobs without data go through AddTile as well, since that is what removes a tile whose
    // geometry is gone.
    for (const FTileJob& Job : Jobs)
        Built += AddTile(Job.X, Job.Y, Job.Data, Job.Size) ? 1 : 0;
    return Built;
}

int32 FNavMeshServer::RebuildDirtyTiles()
{
    if (!bBuilt)
        return Build();
    if (DirtyTiles.empty())
        return 0;
    const std::set<std::pair<int32, int32>> Tiles = std::move(DirtyTiles);
    DirtyTiles.clear();
    BuildTiles(Tiles);
    // Counts the tiles processed, including ones that ended up empty, whereas Build counts only
    // tiles added.
    return int32(Tiles.size());
}

int32 FNavMeshServer::GetTileCount() const
{
    int32 Count = 0;
    const dtNavMesh* Mesh = Detour->Mesh;
    for (int32 I = 0; I < Mesh->getMaxTiles(); ++I)
        if (const dtMeshTile* Tile = Mesh->getTile(I); Tile && Tile->header && Tile->header->polyCount > 0)
            ++Count;
    return Count;
}

bool FNavMeshServer::AddTile(int32 TileX, int32 TileY, unsigned char* Data, int DataSize)
{
    dtNavMesh& Mesh = *Detour->Mesh;
    // The old tile has to leave first, as Detour refuses a second tile at the same place.
    if (dtPolyRef Old = Mesh.getTileRefAt(TileX, TileY, 0))
        Mesh.removeTile(Old, nullptr, nullptr);
    if (!Data)
        return false;
    // DT_TILE_FREE_DATA gives Data to the mesh only on success; after a failure it is still ours
    // to free.
    if (dtStatusFailed(Mesh.addTile(Data, DataSize, DT_TILE_FREE_DATA, 0, nullptr)))
    {
        dtFree(Data);
        GF_LOG(LogNavMesh, Warning, "Navigation tile (%d, %d) could not be added (the mesh is full).", TileX, TileY);
        return false;
    }
    return true;
}

// Runs on worker threads and returns false with no data for a tile that has no geometry or no
// walkable ground, or when a step fails. On success the caller owns OutData until AddTile takes
// it.
bool FNavMeshServer::BuildTileData(int32 TileX, int32 TileY, unsigned char*& OutData, int& OutDataSize) const
{
    OutData = nullptr;
    OutDataSize = 0;
    const float Cs = Settings.CellSize;
    const float Ch = Settings.CellHeight;
    rcConfig Cfg{};
    Cfg.cs = Cs;
    Cfg.ch = Ch;
    Cfg.walkableSlopeAngle = Settings.AgentMaxSlope;
    // Rounding favours the agent's clearance: height and radius go up, step goes down. With 10 cm
    // cells, a height of 175 becomes 18 cells, a step of 35 becomes 3 and a radius of 35 becomes
    // 4.
    Cfg.walkableHeight = int32(std::ceil(Settings.AgentHeight / Ch));
    Cfg.walkableClimb = int32(std::floor(Settings.AgentMaxStep / Ch));
    Cfg.walkableRadius = int32(std::ceil(Settings.AgentRadius / Cs));
    Cfg.maxEdgeLen = int32(1200.f / Cs);
    Cfg.maxSimplificationError = 1.3f;
    const int32 MinRegionCells = std::max(1, int32(Settings.MinRegionSize / Cs));
    Cfg.minRegionArea = MinRegionCells * MinRegionCells;
    Cfg.mergeRegionArea = 20 * 20;
    Cfg.maxVertsPerPoly = MaxVertsPerPoly;
    Cfg.tileSize = Settings.TileSizeCells;
    // Must equal the border in CollectTiles, or a change near an edge would miss a tile that
    // depends on it. A radius of 4 cells gives 7, so a 64-cell tile is rasterized 78 cells wide.
    Cfg.borderSize = Cfg.walkableRadius + 3;
    Cfg.width = Cfg.tileSize + Cfg.borderSize * 2;
    Cfg.height = Cfg.tileSize + Cfg.borderSize * 2;
    Cfg.detailSampleDist = Cs * 6.f;
    Cfg.detailSampleMaxError = Ch;

    const float TileSize = Settings.TileWorldSize();
    const float Border = float(Cfg.borderSize) * Cs;
    // Recast x is engine X, Recast z is engine Y.
    const double MinX = double(TileX) * TileSize - Border, MaxX = double(TileX + 1) * TileSize + Border;
    const double MinY = double(TileY) * TileSize - Border, MaxY = double(TileY + 1) * TileSize + Border;

    std::vector<const FItem*> Under;
    double MinZ = 1e30, MaxZ = -1e30;
    for (const auto& [Id, Item] : Items)
    {
        const FBox& B = Item.Bounds;
        if (B.Max.X < MinX || B.Min.X > MaxX || B.Max.Y < MinY || B.Min.Y > MaxY)
            continue;
        Under.push_back(&Item);
        MinZ = std::min(MinZ, B.Min.Z);
        MaxZ = std::max(MaxZ, B.Max.Z);
    }
    if (Under.empty())
        return false;
    Cfg.bmin[0] = float(MinX);
    Cfg.bmin[1] = float(MinZ - Ch);
    Cfg.bmin[2] = float(MinY);
    Cfg.bmax[0] = float(MaxX);
    Cfg.bmax[1] = float(MaxZ + Settings.AgentHeight);
    Cfg.bmax[2] = float(MaxY);

    rcContext Ctx(false);
    TRecastPtr<rcHeightfield> Solid(rcAllocHeightfield());
    if (!Solid || !rcCreateHeightfield(&Ctx, *Solid, Cfg.width, Cfg.height, Cfg.bmin, Cfg.bmax, Cfg.cs, Cfg.ch))
        return false;
    std::vector<int> Tris;
    std::vector<unsigned char> Areas;
    for (const FItem* Item : Under)
    {
        const int32 VertCount = int32(Item->Vertices.size() / 3);
        const int32 TriCount = VertCount / 3;
        Tris.resize(size_t(VertCount));
        for (int32 I = 0; I < VertCount; ++I)
            Tris[size_t(I)] = I;
        // The buffer is reused between items and rcMarkWalkableTriangles only sets the walkable
        // entries, so without zeroing, marks from the previous item would carry over.
        Areas.assign(size_t(TriCount), 0);
        rcMarkWalkableTriangles(&Ctx, Cfg.walkableSlopeAngle, Item->Vertices.data(), VertCount, Tris.data(), TriCount, Areas.data());
        if (!rcRasterizeTriangles(&Ctx, Item->Vertices.data(), VertCount, Tris.data(), Areas.data(), TriCount, *Solid, Cfg.walkableClimb))
            return false;
    }
    // These filters compare neighbouring spans, so they wait until every item is rasterized. The
    // first can make low obstacles walkable, which the next two then check.
    rcFilterLowHangingWalkableObstacles(&Ctx, Cfg.walkableClimb, *Solid);
    rcFilterLedgeSpans(&Ctx, Cfg.walkableHeight, Cfg.walkableClimb, *Solid);
    rcFilterWalkableLowHeightSpans(&Ctx, Cfg.walkableHeight, *Solid);

    TRecastPtr<rcCompactHeightfield> Compact(rcAllocCompactHeightfield());
    if (!Compact || !rcBuildCompactHeightfield(&Ctx, Cfg.walkableHeight, Cfg.walkableClimb, *Solid, *Compact))
        return false;
    Solid.reset();
    // Erosion comes before the distance field and regions, so that regions grow only where the
    // agent's centre fits; rcBuildRegions reads the distance field.
    if (!rcErodeWalkableArea(&Ctx, Cfg.walkableRadius, *Compact) || !rcBuildDistanceField(&Ctx, *Compact) ||
        !rcBuildRegions(&Ctx, *Compact, Cfg.borderSize, Cfg.minRegionArea, Cfg.mergeRegionArea))
        return false;
    TRecastPtr<rcContourSet> Contours(rcAllocContourSet());
    if (!Contours || !rcBuildContours(&Ctx, *Compact, Cfg.maxSimplificationError, Cfg.maxEdgeLen, *Contours) || Contours->nconts == 0)
        return false;
    TRecastPtr<rcPolyMesh> Poly(rcAllocPolyMesh());
    if (!Poly || !rcBuildPolyMesh(&Ctx, *Contours, Cfg.maxVertsPerPoly, *Poly) || Poly->npolys == 0)
        return false;
    TRecastPtr<rcPolyMeshDetail> Detail(rcAllocPolyMeshDetail());
    if (!Detail || !rcBuildPolyMeshDetail(&Ctx, *Poly, *Compact, Cfg.detailSampleDist, Cfg.detailSampleMaxError, *Detail))
        return false;
    if (Poly->npolys > MaxPolysPerTile)
    {
        GF_LOG(LogNavMesh, Warning, "Navigation tile (%d, %d) has %d polygons, more than %d; it is left out.", TileX, TileY, Poly->npolys, MaxPolysPerTile);
        return false;
    }
    // The query filter accepts only polygons carrying WalkableFlag, so a polygon left at 0 is
    // invisible to every query.
    for (int32 I = 0; I < Poly->npolys; ++I)
        Poly->flags[I] = Poly->areas[I] == RC_WALKABLE_AREA ? WalkableFlag : 0;

    dtNavMeshCreateParams Params{};
    Params.verts = Poly->verts;
    Params.vertCount = Poly->nverts;
    Params.polys = Poly->polys;
    Params.polyAreas = Poly->areas;
    Params.polyFlags = Poly->flags;
    Params.polyCount = Poly->npolys;
    Params.nvp = Poly->nvp;
    Params.detailMeshes = Detail->meshes;
    Params.detailVerts = Detail->verts;
    Params.detailVertsCount = Detail->nverts;
    Params.detailTris = Detail->tris;
    Params.detailTriCount = Detail->ntris;
    // These three are in world units, unlike the cell counts in Cfg.
    Params.walkableHeight = Settings.AgentHeight;
    Params.walkableRadius = Settings.AgentRadius;
    Params.walkableClimb = Settings.AgentMaxStep;
    Params.tileX = TileX;
    Params.tileY = TileY;
    Params.tileLayer = 0;
    // Poly's bounds are used rather than Cfg's because rcBuildContours has already cut the border
    // off them.
    rcVcopy(Params.bmin, Poly->bmin);
    rcVcopy(Params.bmax, Poly->bmax);
    Params.cs = Cfg.cs;
    Params.ch = Cfg.ch;
    Params.buildBvTree = true;
    return dtCreateNavMeshData(&Params, &OutData, &OutDataSize);
}

bool FNavMeshServer::ProjectPoint(const FVector& Point, FVector& OutLocation, const FVector& Extent) const
{
    if (!IsUsable(Point) || !IsUsable(Extent))
        return false;
    const FVector UseExtent = Extent.IsZero() ? Settings.QueryExtent : Extent.GetAbs();
    float Center[3], Half[3], Nearest[3];
    ToRecast(Point, Center);
    ToRecast(UseExtent, Half);
    dtPolyRef Ref = 0;
    // Detour reports success with Ref 0 when the box holds no polygon, so both are tested.
    if (dtStatusFailed(Detour->Query->findNearestPoly(Center, Half, &Detour->Filter, &Ref, Nearest)) || Ref == 0)
        return false;
    OutLocation = FromRecast(Nearest);
    return true;
}

bool FNavMeshServer::FindPath(const FVector& Start, const FVector& End, FNavPathResult& OutPath, bool bAllowPartial) const
{
    OutPath = FNavPathResult();
    if (!IsUsable(Start) || !IsUsable(End))
        return false;
    const dtNavMeshQuery& Query = *Detour->Query;
    const dtQueryFilter& Filter = Detour->Filter;
    float StartPos[3], EndPos[3], Half[3], NearStart[3], NearEnd[3];
    ToRecast(Start, StartPos);
    ToRecast(End, EndPos);
    ToRecast(Settings.QueryExtent, Half);
    // Zeroed because the two lookups below ignore their status: a failed one leaves its ref at 0,
    // as does an empty box, and the check after them catches both.
    dtPolyRef StartRef = 0, EndRef = 0;
    Query.findNearestPoly(StartPos, Half, &Filter, &StartRef, NearStart);
    Query.findNearestPoly(EndPos, Half, &Filter, &EndRef, NearEnd);
    if (StartRef == 0 || EndRef == 0)
        return false;

    dtPolyRef Polys[MaxPathPolys];
    int PolyCount = 0;
    const dtStatus Status = Query.findPath(StartRef, EndRef, NearStart, NearEnd, &Filter, Polys, &PolyCount, MaxPathPolys);
    if (dtStatusFailed(Status) || PolyCount == 0)
        return false;
    // When the goal cannot be reached, Detour returns the route to the polygon nearest to it. A
    // route cut off at MaxPathPolys also ends short of EndRef, so it counts as partial too.
    const bool bPartial = Polys[PolyCount - 1] != EndRef;
    if (bPartial && !bAllowPartial)
        return false;
    float Target[3];
    rcVcopy(Target, NearEnd);
    // The route does not contain the end's polygon, so the path aims at the point of its last
    // polygon closest to the requested end.
    if (bPartial)
        Query.closestPointOnPoly(Polys[PolyCount - 1], EndPos, Target, nullptr);

    float Corners[MaxCorners * 3];
    unsigned char Flags[MaxCorners];
    dtPolyRef CornerRefs[MaxCorners];
    int CornerCount = 0;
    if (dtStatusFailed(Query.findStraightPath(NearStart, Target, Polys, PolyCount, Corners, Flags, CornerRefs, &CornerCount, MaxCorners, 0)) || CornerCount == 0)
        return false;
    OutPath.Points.reserve(size_t(CornerCount));
    for (int32 I = 0; I < CornerCount; ++I)
        OutPath.Points.push_back(FromRecast(&Corners[I * 3]));
    OutPath.bFound = true;
    OutPath.bPartial = bPartial;
    return true;
}

// Succeeds whenever Origin snaps to the mesh: without a usable draw, or with a radius of zero or
// less, the result is the snapped origin. Each draw advances Random although the method is const.
bool FNavMeshServer::GetRandomReachablePoint(const FVector& Origin, float Radius, FVector& OutPoint) const
{
    if (!IsUsable(Origin) || !std::isfinite(Radius))
        return false;
    const dtNavMeshQuery& Query = *Detour->Query;
    float Center[3], Half[3], Nearest[3];
    ToRecast(Origin, Center);
    ToRecast(Settings.QueryExtent, Half);
    dtPolyRef StartRef = 0;
    if (dtStatusFailed(Query.findNearestPoly(Center, Half, &Detour->Filter, &StartRef, Nearest)) || StartRef == 0)
        return false;
    const double RadiusSq = double(Radius) * double(Radius);
    if (Radius > 0.f)
    {
        // Detour picks a polygon that touches the circle and a point anywhere inside it, so a
        // point can fall outside the circle; draw again a few times, then settle for the origin.
        GQueryRandom = &Random;
        for (int32 Try = 0; Try < 8; ++Try)
        {
            dtPolyRef Ref = 0;
            float Point[3];
            // Detour searches outward from StartRef over connected polygons, which is what makes
            // the point reachable.
            if (dtStatusFailed(Query.findRandomPointAroundCircle(StartRef, Nearest, Radius, &Detour->Filter, &QueryRandom, &Ref, Point)) || Ref == 0)
                break;
            const FVector Candidate = FromRecast(Point);
            // Measured flat from the unsnapped Origin. With a radius of 500, a candidate 300 by
            // 450 away gives 292500 > 250000 and is rejected.
            if (FVector::DistSquared2D(Candidate, Origin) <= RadiusSq)
            {
                GQueryRandom = nullptr;
                OutPoint = Candidate;
                return true;
            }
        }
        GQueryRandom = nullptr;
    }
    OutPoint = FromRecast(Nearest);
    return true;
}
