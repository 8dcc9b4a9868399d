// AGlimmerfenCourse: construction, lifecycle, the build pipeline, parts, pivots, colour materials
// and record adders. The builders live in the GlimmerfenCourse_*.cpp files.
#include "GlimmerFen/Level/GlimmerfenCourse.h"

#include "Object/Reflect.h"
#include "GlimmerFen/GlimmerfenBasicShapes.h"

#include "Core/Log.h"
#include "Framework/Assets/BasicShapes.h"
#include "Framework/Assets/MaterialInstanceDynamic.h"
#include "Framework/Assets/MaterialInterface.h"
#include "Framework/Assets/StaticMesh.h"
#include "Framework/StaticMeshComponent.h"
#include "Framework/Audio/AudioComponent.h"
#include "Framework/World.h"

#include <algorithm>

// Turns builder calls into live components and the records that drive play. BuildCourse empties
// the last build, then runs the zone builders; they make components through AddPart and AddPivot,
// which append to Generated, and the other adders append records. Decoration is queued as scatter
// areas and built last, against the finished ground areas. Weak handles in Generated and the
// colour cache let entries die without breaking the next build. BeginPlay builds before it starts
// sound and spawns actors, since both read the records.
GF_IMPLEMENT_CLASS(AGlimmerfenCourse, "/Script/GlimmerFen")

uint32 GetCourseColorKey(const FLinearColor& Color)
{
    // The clamp keeps the sum at 255.5 or less, so the cast always fits a byte. Returning uint32
    // matters for the shifts: a plain byte would be promoted to signed int, and alpha 255 shifted
    // by 24 would overflow it. Example: Sand (0.95, 0.76, 0.45, alpha 1) gives 242, 194, 115 and
    // 255, so the key is 0xFFF2C273.
    auto Quantise = [](float V) -> uint32 {
        const float Clamped = std::clamp(V, 0.f, 1.f);
        return static_cast<uint32>(static_cast<uint8>(Clamped * 255.f + 0.5f));
    };
    return Quantise(Color.B) | (Quantise(Color.G) << 8) | (Quantise(Color.R) << 16) | (Quantise(Color.A) << 24);
}


AGlimmerfenCourse::AGlimmerfenCourse()
{
    PrimaryActorTick.bCanEverTick = true;
    CourseRoot = CreateDefaultSubobject<USceneComponent>("CourseRoot");
    SetRootComponent(CourseRoot);
    CourseRoot->SetMobility(EComponentMobility::Static);

    // A template object stops here with its root component made but its mesh and material pointers
    // null; only real instances fetch the shared assets.
    if (IsTemplate())
        return;
    const FGlimmerfenBasicShapes& Assets = FGlimmerfenBasicShapes::Get();
    CubeMesh = Assets.Cube;
    // Without the chamfered cube, rounded parts fall back to the plain cube.
    RoundedMesh = Assets.ChamferCube ? Assets.ChamferCube : Assets.Cube;
    SphereMesh = Assets.Sphere;
    CylinderMesh = Assets.Cylinder;
    ConeMesh = Assets.Cone;
    BaseMaterial = Assets.Material;
}

void AGlimmerfenCourse::StaticReflect(UClass& C)
{
    C.AddProperty("bSpawnGameplay", &ThisClass::bSpawnGameplay, CPF_Edit | CPF_BlueprintVisible);
    C.AddProperty("bBuildScenery", &ThisClass::bBuildScenery, CPF_Edit | CPF_BlueprintVisible);
    C.AddProperty("WaterHeight", &ThisClass::WaterHeight, CPF_Edit | CPF_BlueprintVisible);
    C.AddProperty("FallRespawnDepth", &ThisClass::FallRespawnDepth, CPF_Edit | CPF_BlueprintVisible);
    C.AddProperty("CourseRoot", &ThisClass::CourseRoot, CPF_VisibleAnywhere | CPF_Instanced);
    C.AddProperty("CubeMesh", &ThisClass::CubeMesh, CPF_None);
    C.AddProperty("RoundedMesh", &ThisClass::RoundedMesh, CPF_None);
    C.AddProperty("SphereMesh", &ThisClass::SphereMesh, CPF_None);
    C.AddProperty("CylinderMesh", &ThisClass::CylinderMesh, CPF_None);
    C.AddProperty("ConeMesh", &ThisClass::ConeMesh, CPF_None);
    C.AddProperty("BaseMaterial", &ThisClass::BaseMaterial, CPF_None);
    // Transient, because these three lists point at objects made at run time, which a rebuild or a
    // new play session makes afresh.
    C.AddProperty("Generated", &ThisClass::Generated, CPF_Transient);
    C.AddProperty("SpawnedActors", &ThisClass::SpawnedActors, CPF_Transient);
    C.AddProperty("AmbientLoops", &ThisClass::AmbientLoops, CPF_Transient);
    C.AddFunction("Rebuild", &ThisClass::Rebuild);
}

void AGlimmerfenCourse::OnConstruction(const FTransform& Transform)
{
    Super::OnConstruction(Transform);
    UWorld* World = GetWorld();
    // Construction can run many times while editing; each pass replaces the last build because
    // BuildCourse clears first. Game worlds are left to BeginPlay, which would otherwise build a
    // second time.
    if (World && World->IsEditorWorld())
        BuildCourse();
}

void AGlimmerfenCourse::BeginPlay()
{
    Super::BeginPlay();
    BuildCourse();
    // Set after the build, so code that tests it during BuildCourse still sees false, and before
    // the ambience and the gameplay actors start.
    bBegunPlay = true;
    StartAmbientAudio();
    if (bSpawnGameplay)
        SpawnGameplay();
}

void AGlimmerfenCourse::Rebuild() { BuildCourse(); }

std::vector<USceneComponent*> AGlimmerfenCourse::GetGenerated() const
{
    std::vector<USceneComponent*> Out;
    Out.reserve(Generated.size());
    // Dead entries are kept as null instead of being dropped, so an index here matches the
    // creation order.
    for (const TWeakObjectPtr<USceneComponent>& Component : Generated)
        Out.push_back(Component.Get());
    return Out;
}

void AGlimmerfenCourse::BuildCourse()
{
    // Must come first: the builders only append, so without it a second build would double every
    // part and record.
    Clear();
    if (bBuildScenery)
        BuildScenery();
    BuildSunnyShore();
    BuildMosswhisperWoods();
    BuildFrostfirePeak();
    BuildSummit();
    // Decoration runs once every zone has registered the ground areas it must keep clear of.
    // BuildScatter only adds parts, so iterating the records while it runs is safe.
    for (const FCourseScatterArea& Area : ScatterAreas)
        BuildScatter(Area);
    ScatterAreas.clear();
}

void AGlimmerfenCourse::Clear()
{
    // Backwards, because a parent has to exist before it can be passed to AddPart or AddPivot;
    // children therefore go before the pivot they hang from.
    for (auto It = Generated.rbegin(); It != Generated.rend(); ++It)
        if (USceneComponent* Component = It->Get())
            Component->DestroyComponent(false);
    Generated.clear();
    Movers.clear();
    ThornPatches.clear();
    Mushrooms.clear();
    FireVents.clear();
    FireSoundSpots.clear();
    EnemySpawns.clear();
    Campfires.clear();
    Breakables.clear();
    RuneSwitches.clear();
    ScatterAreas.clear();
    GroundAreas.clear();
}

FVector AGlimmerfenCourse::LocalToWorld(const FVector& Local) const
{
    const USceneComponent* Root = GetRootComponent();
    return Root ? Root->GetComponentTransform().TransformPosition(Local) : Local;
}

UMaterialInstanceDynamic* AGlimmerfenCourse::GetColorMaterial(const FLinearColor& Color)
{
    const uint32 Key = GetCourseColorKey(Color);
    // An entry whose material has been destroyed reads null and falls through, and the new
    // material then overwrites it under the same key. Failures are not cached, so a later call
    // tries again.
    if (auto Found = ColorMaterials.find(Key); Found != ColorMaterials.end())
        if (UMaterialInstanceDynamic* Cached = Found->second.Get())
            return Cached;
    if (!BaseMaterial)
        return nullptr;
    UMaterialInstanceDynamic* Material = UMaterialInstanceDynamic::Create(BaseMaterial, this);
    if (!Material)
        return nullptr;
    Material->SetVectorParameterValue(FName("Color"), Color);
    ColorMaterials[Key] = Material;
    return Material;
}

UStaticMesh* AGlimmerfenCourse::GetShapeMesh(ECourseShape Shape) const
{
    switch (Shape)
    {
    case ECourseShape::Cube: return CubeMesh;
    case ECourseShape::Rounded: return RoundedMesh;
    case ECourseShape::Sphere: return SphereMesh;
    case ECourseShape::Cylinder: return CylinderMesh;
    case ECourseShape::Cone: return ConeMesh;
    }
    // Reached for a value outside the enum; AddPart then makes a part with a null mesh.
    return nullptr;
}

void AGlimmerfenCourse::FinishGenerated(USceneComponent* Component, const FVector& Location, const FRotator& Rotation, USceneComponent* Parent)
{
    // Only attaches and places. The callers check Component for null and set its mobility
    // beforehand, then register it and append it to Generated themselves, which lets AddPart
    // finish its set-up in between.
    Component->SetupAttachment(Parent ? Parent : CourseRoot);
    Component->SetRelativeLocationAndRotation(Location, Rotation);
}

UStaticMeshComponent* AGlimmerfenCourse::AddPart(ECourseShape Shape, const FVector& Location, const FVector& Size, const FLinearColor& Color,
                                                 const FRotator& Rotation, bool bCollide, USceneComponent* Parent)
{
    auto* Part = NewObject<UStaticMeshComponent>(this, nullptr, FName(), RF_Transient);
    if (!Part)
        return nullptr;
    Part->SetMobility(EComponentMobility::Movable);
    Part->SetStaticMesh(GetShapeMesh(Shape));
    FinishGenerated(Part, Location, Rotation, Parent);
    // Centimetres become scale at 100 cm to 1: a Size.X of 250 gives 2.5, while 0 or a negative
    // size is raised to 1 and gives 0.01, never a zero or mirrored scale.
    Part->SetRelativeScale3D(FVector(std::max(Size.X, 1.0), std::max(Size.Y, 1.0), std::max(Size.Z, 1.0)) * 0.01);
    if (bCollide)
        Part->SetCollisionProfileName(FName("BlockAll"), true);
    else
    {
        Part->SetCollisionEnabled(ECollisionEnabled::NoCollision);
        Part->SetCanEverAffectNavigation(false);
        Part->SetGenerateOverlapEvents(false);
    }
    if (UMaterialInstanceDynamic* Material = GetColorMaterial(Color))
    {
        // At least one slot is set even if the part reports none, and every slot gets the same
        // material, so the part has a single colour.
        const int32 Slots = std::max(Part->GetNumMaterials(), 1);
        for (int32 Slot = 0; Slot < Slots; ++Slot)
            Part->SetMaterial(Slot, Material);
    }
    // Comes after mesh, transform, collision and material, so the part enters the world complete.
    Part->RegisterComponent();
    Generated.emplace_back(Part);
    return Part;
}

// Sets no scale of its own, so children keep their sizes in cm; a part used as Parent would pass
// its scale on to them.
USceneComponent* AGlimmerfenCourse::AddPivot(const FVector& Location, const FRotator& Rotation, USceneComponent* Parent)
{
    auto* Pivot = NewObject<USceneComponent>(this, nullptr, FName(), RF_Transient);
    if (!Pivot)
        return nullptr;
    Pivot->SetMobility(EComponentMobility::Movable);
    FinishGenerated(Pivot, Location, Rotation, Parent);
    Pivot->RegisterComponent();
    Generated.emplace_back(Pivot);
    return Pivot;
}

FCourseMover& AGlimmerfenCourse::AddMover(USceneComponent* Component, ECourseMoverType Type)
{
    FCourseMover& Mover = Movers.emplace_back();
    Mover.Component = Component;
    Mover.Type = Type;
    // The base is a snapshot, so place and scale the component before calling this. With a null
    // Component the record is still appended, with its default base.
    if (Component)
    {
        Mover.BaseLocation = Component->GetRelativeLocation();
        Mover.BaseRotation = Component->GetRelativeRotation();
        Mover.BaseScale = Component->GetRelativeScale3D();
    }
    return Mover;
}

void AGlimmerfenCourse::AddCampfire(const FVector& Location, const FText& Name)
{
    FCourseCampfire& Campfire = Campfires.emplace_back();
    Campfire.Location = Location;
    Campfire.Yaw = 0.f;
    Campfire.Name = Name;
    // Example: a campfire at X 1000 keeps decoration clear around X 1080, from 660 to 1500.
    AddArea(Location + FVector(80.0, 0.0, 0.0), 420.f);
}

void AGlimmerfenCourse::AddEnemy(const FVector& Location, bool bRanged, float Yaw)
{
    // The braces follow the field order of FCourseEnemySpawn, so Yaw precedes bRanged, the reverse
    // of the parameter order.
    EnemySpawns.push_back({Location, Yaw, bRanged});
    AddArea(Location, 500.f);
}

void AGlimmerfenCourse::AddArea(const FVector& Center, float Radius) { GroundAreas.push_back({Center, Radius}); }

void AGlimmerfenCourse::AddScatterArea(const FVector& Center, const FVector2D& Extent, int32 Count, int32 Style, int32 Seed, float PathHalfWidth)
{
    // With scenery off the list stays empty and the decoration loop in BuildCourse has nothing to
    // do, while the zones still build.
    if (!bBuildScenery)
        return;
    ScatterAreas.push_back({Center, Extent, Count, Style, Seed, PathHalfWidth});
}
