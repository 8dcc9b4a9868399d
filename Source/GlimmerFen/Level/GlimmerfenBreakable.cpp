// AGlimmerfenBreakable: the crate grid, the hit rules, the smash and the shake.
#include "GlimmerFen/Level/GlimmerfenBreakable.h"
#include "Object/Reflect.h"

#include "GlimmerFen/Audio/GlimmerfenAudio.h"
#include "GlimmerFen/GlimmerfenBasicShapes.h"
#include "GlimmerFen/GlimmerfenFX.h"

#include "Core/Math/MathUtility.h"
#include "Framework/Assets/MaterialInstanceDynamic.h"
#include "Framework/Assets/StaticMesh.h"
#include "Framework/Assets/MaterialInterface.h"
#include "Framework/BoxComponent.h"
#include "Framework/StaticMeshComponent.h"
#include "Framework/World.h"
#include "Object/Reflect.h"

#include <cmath>

GF_IMPLEMENT_CLASS(AGlimmerfenBreakable, "/Script/GlimmerFen")

namespace
{
const FName ColorParam("Color");
const FLinearColor IronColor(0.32f, 0.34f, 0.4f, 1.f);
const FLinearColor BrassColor(0.85f, 0.75f, 0.4f, 1.f);

// The band colour: the wood darkened on all four channels.
FLinearColor BandColor(const FLinearColor& Wood) { return Wood * 0.55f; }

// A fixed value in [-0.5, 0.5) per grid cell, the same on every build.
float CellJitter(int32 Column, int32 Row)
{
    // Subtracting the floor leaves a fraction from 0 up to 1 for negative products as well. Cell
    // (0, 0) gives sin 0 = 0 and so -0.5, which RebuildCrates turns into a 7 cm shift and a 4
    // degree turn.
    const float V = std::sin(78.233f * float(Row) + 12.9898f * float(Column)) * 43758.547f;
    return V - std::floor(V) - 0.5f;
}
}  // namespace

AGlimmerfenBreakable::AGlimmerfenBreakable()
{
    PrimaryActorTick.bCanEverTick = true;
    // The bolt asks CanBeDamaged before it deals direct damage, so crates depend on this flag.
    bCanBeDamaged = true;

    Collision = CreateDefaultSubobject<UBoxComponent>("Collision");
    SetRootComponent(Collision);
    // A channel the bolt blocks on, but not the pawn type its splash looks for.
    Collision->SetCollisionObjectType(ECC_PhysicsBody);
    Collision->SetCollisionEnabled(ECollisionEnabled::QueryAndPhysics);
    Collision->SetCollisionResponseToAllChannels(ECR_Block);
    Collision->SetCanEverAffectNavigation(true);

    // A separate parent for the visuals lets the shake tilt and squash them while the collision
    // box stays still.
    VisualRoot = CreateDefaultSubobject<USceneComponent>("VisualRoot");
    VisualRoot->SetupAttachment(Collision);

    const FGlimmerfenBasicShapes& Shapes = FGlimmerfenBasicShapes::Get();
    CubeMesh = Shapes.Cube;
    BaseMaterial = Shapes.Material;
}

void AGlimmerfenBreakable::StaticReflect(UClass& C)
{
    C.AddProperty("CratesWide", &ThisClass::CratesWide, CPF_Edit | CPF_BlueprintVisible);
    C.AddProperty("CratesHigh", &ThisClass::CratesHigh, CPF_Edit | CPF_BlueprintVisible);
    C.AddProperty("CrateSize", &ThisClass::CrateSize, CPF_Edit | CPF_BlueprintVisible);
    C.AddProperty("Health", &ThisClass::Health, CPF_Edit | CPF_BlueprintVisible);
    C.AddProperty("MinimumDamage", &ThisClass::MinimumDamage, CPF_Edit | CPF_BlueprintVisible);
    C.AddProperty("bReinforced", &ThisClass::bReinforced, CPF_Edit | CPF_BlueprintVisible);
    C.AddProperty("WoodColor", &ThisClass::WoodColor, CPF_Edit | CPF_BlueprintVisible);
    C.AddProperty("Collision", &ThisClass::Collision, CPF_VisibleAnywhere | CPF_BlueprintVisible | CPF_BlueprintReadOnly | CPF_Instanced);
    C.AddProperty("VisualRoot", &ThisClass::VisualRoot, CPF_VisibleAnywhere | CPF_BlueprintVisible | CPF_BlueprintReadOnly | CPF_Instanced);
    C.AddProperty("CubeMesh", &ThisClass::CubeMesh, CPF_None);
    C.AddProperty("BaseMaterial", &ThisClass::BaseMaterial, CPF_None);
    C.AddProperty("VisualParts", &ThisClass::VisualParts, CPF_Transient);
}

void AGlimmerfenBreakable::OnConstruction(const FTransform& Transform)
{
    Super::OnConstruction(Transform);
    // Construction can run more than once for an actor; RebuildCrates first removes the parts of
    // the previous run.
    RebuildCrates();
}

void AGlimmerfenBreakable::BeginPlay()
{
    Super::BeginPlay();
    // Builds the crates here when construction has left none, without doing the work twice.
    if (VisualParts.empty())
        RebuildCrates();
}

// Adds one box of any kind: crate body, band, brace, strap or bolt. Location is relative to
// VisualRoot and Size is in cm. Returns null when the component can't be created, so callers that
// go on to rotate the part test for that.
UStaticMeshComponent* AGlimmerfenBreakable::AddCrate(const FVector& Location, const FVector& Size, const FLinearColor& Color)
{
    auto* Part = NewObject<UStaticMeshComponent>(this);
    if (!Part)
        return nullptr;
    Part->SetStaticMesh(CubeMesh);
    Part->SetupAttachment(VisualRoot);
    Part->SetRelativeLocation(Location);
    // Turns cm into the scale of a cube 100 cm on a side: 94 cm becomes 0.94.
    Part->SetRelativeScale3D(Size * 0.01);
    Part->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    Part->SetCanEverAffectNavigation(false);
    // Components made after the constructor must be registered by hand before they render.
    Part->RegisterComponent();

    // Parts of the same colour share one material through this key. RebuildCrates leaves the cache
    // alone, so a rebuild with unchanged colours makes no new materials.
    const FString Key = FString::Printf("(R=%f,G=%f,B=%f,A=%f)", Color.R, Color.G, Color.B, Color.A);
    auto Found = Materials.find(Key);
    if (Found == Materials.end() && BaseMaterial)
        if (UMaterialInstanceDynamic* Material = UMaterialInstanceDynamic::Create(BaseMaterial, this))
        {
            Material->SetVectorParameterValue(ColorParam, Color);
            Found = Materials.emplace(Key, Material).first;
        }
    Part->SetMaterial(0, Found != Materials.end() ? Found->second : nullptr);
    VisualParts.push_back(Part);
    return Part;
}

void AGlimmerfenBreakable::RebuildCrates()
{
    for (UStaticMeshComponent* Part : VisualParts)
        if (Part)
            Part->DestroyComponent(false);
    VisualParts.clear();

    // The clamped counts are written back to the properties, so TakeDamage and Smash work with the
    // same grid as the one built here.
    CratesWide = FMath::Max(CratesWide, 1);
    CratesHigh = FMath::Max(CratesHigh, 1);
    const double S = CrateSize;
    const double W = CratesWide * S / 2.0;
    const double H = CratesHigh * S / 2.0;
    // One box covers the whole stack, centred on the actor. Three crates wide and two high at 100
    // cm give half extents of (50, 150, 100).
    Collision->SetBoxExtent(FVector(S / 2.0, W, H), true);

    const FLinearColor Band = BandColor(WoodColor);
    const FLinearColor Light = WoodColor + (FLinearColor(1.f, 0.9f, 0.65f, 1.f) - WoodColor) * 0.25f;
    // Crates fill 94 % of their cell, which leaves a gap between neighbours.
    const double V = 0.94 * S;
    for (int32 I = 0; I < CratesWide; ++I)
        for (int32 J = 0; J < CratesHigh; ++J)
        {
            const float R = CellJitter(I, J);
            // Centres the grid on the origin: three columns of 100 cm have their centres at Y =
            // -100, 0 and 100. The jitter moves a crate along X, so the stack looks uneven without
            // neighbours running into each other sideways.
            const FVector Center(14.0 * R, (I + 0.5) * S - W, (J + 0.5) * S - H);
            if (UStaticMeshComponent* Crate = AddCrate(Center, FVector(V, V, V), (I + J) % 2 ? Light : WoodColor))
                Crate->SetRelativeRotation(FRotator(0.0, 8.0 * R, 0.0));
            // Dresses the front and the back with two bands and a diagonal brace each. A plain
            // crate is thus 7 components and a reinforced one 17, which adds up quickly in a large
            // grid.
            for (int32 K : {-1, 1})
            {
                // The bands are 6 cm thick and centred 2 cm outside the face, so they sink in 1 cm
                // and stand out 5. The brace is 5 cm thick and ends half a centimetre lower, which
                // keeps the surfaces from coinciding.
                const double X = float(Center.X + K * (V / 2.0 + 2.0));
                AddCrate(FVector(X, Center.Y, Center.Z + 0.42 * V), FVector(6, V, 0.14 * V), Band);
                AddCrate(FVector(X, Center.Y, Center.Z - 0.42 * V), FVector(6, V, 0.14 * V), Band);
                if (UStaticMeshComponent* Brace = AddCrate(FVector(X, Center.Y, Center.Z), FVector(5, 1.15 * V, 0.13 * V), Band))
                    Brace->SetRelativeRotation(FRotator(0.0, 0.0, 45.0 * K));
            }
            if (!bReinforced)
                continue;
            for (int32 K : {-1, 1})
            {
                const double StrapY = Center.Y + 0.3 * V * K;
                // The strap is a single block running through the crate, larger by 7 cm at front
                // and back and 3 cm at top and bottom, so that it looks wrapped around it.
                AddCrate(FVector(Center.X, StrapY, Center.Z), FVector(V + 14, 0.1 * V, V + 6), IronColor);
                for (int32 L : {-1, 1})
                {
                    const double BoltX = Center.X + L * (V / 2.0 + 8.0);
                    AddCrate(FVector(BoltX, StrapY, Center.Z + 0.3 * V), FVector(8, 12, 12), BrassColor);
                    AddCrate(FVector(BoltX, StrapY, Center.Z - 0.3 * V), FVector(8, 12, 12), BrassColor);
                }
            }
        }
}

// Returns the damage accepted, and 0 for a hit that did nothing; the bolt shows a damage number
// just for results above 0.
float AGlimmerfenBreakable::TakeDamage(float DamageAmount, const FDamageEvent& DamageEvent, AController* EventInstigator, AActor* DamageCauser)
{
    if (bSmashed || DamageAmount <= 0.f)
        return 0.f;
    const UWorld* World = GetWorld();
    const double Now = World ? World->GetTimeSeconds() : 0.0;
    const FVector A = GetActorLocation();

    // Weak hits don't add up: with a minimum of 50, a hit of 49 leaves Health unchanged, while
    // exactly 50 counts.
    if (DamageAmount < MinimumDamage)
    {
        ShakeAmount = 0.35f;
        // Each weak hit shakes the crate, but the sound, sparks and text come at most once per
        // half second, so rapid fire does not stack them.
        if (Now < NextToughTime)
            return 0.f;
        NextToughTime = Now + 0.5;
        UGlimmerfenAudioSubsystem::PlaySoundAtLocation(this, EGlimmerfenSound::CrateHit, A, 0.8f, 1.4f);
        AGlimmerfenFX::SpawnBurst(this, A, FLinearColor(1.f, 0.9f, 0.5f, 1.f), 8, 380.f, 0.06f, 0.25f, -600.f, 0.4f, EGlimmerfenFXShape::Cube);
        const FVector Top = A + FVector(0, 0, CratesHigh * CrateSize / 2.0 + 40.0);
        if (AGlimmerfenFX* Text = AGlimmerfenFX::SpawnFXActor(this, Top, FRotator::ZeroRotator, nullptr))
            Text->AddFloatingText("TOO TOUGH! CHARGE IT!", FLinearColor(1.f, 0.85f, 0.3f, 1.f), 34.f, 1.2f, 60.f);
        return 0.f;
    }

    Health -= DamageAmount;
    ShakeAmount = 1.f;
    // The final blow skips this sound because Smash plays its own.
    if (Health > 0.f)
        UGlimmerfenAudioSubsystem::PlaySoundAtLocation(this, EGlimmerfenSound::CrateHit, A);
    AGlimmerfenFX::SpawnBurst(this, A, WoodColor, 10, 420.f, 0.09f, 0.45f, -900.f, 0.5f, EGlimmerfenFXShape::Cube);
    if (Health <= 0.f)
        Smash();
    // The full amount is returned even beyond the Health left: 30 against 10 leaves -20 and
    // returns 30.
    return DamageAmount;
}

void AGlimmerfenBreakable::Smash()
{
    // Set at once, since the actor lives on for another 0.2 s and TakeDamage must refuse hits in
    // that time. Collision goes off with it, so the way is open immediately.
    bSmashed = true;
    Collision->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    const FVector A = GetActorLocation();
    UGlimmerfenAudioSubsystem::PlaySoundAtLocation(this, EGlimmerfenSound::CrateBreak, A);

    const double S = CrateSize;
    const double H = CratesHigh * S / 2.0;
    const FLinearColor Band = BandColor(WoodColor);
    for (int32 I = 0; I < CratesWide; ++I)
        for (int32 J = 0; J < CratesHigh; ++J)
        {
            // The same cell centres as in RebuildCrates, without the jitter, so the debris starts
            // where each crate stood.
            const FVector P = A + FVector(0.0, (I + 0.5) * S - CratesWide * S / 2.0, (J + 0.5) * S - H);
            AGlimmerfenFX::SpawnBurst(this, P, WoodColor, 10, 650.f, 0.16f, 0.8f, -1400.f, 0.5f, EGlimmerfenFXShape::Cube);
            AGlimmerfenFX::SpawnBurst(this, P, Band, 5, 500.f, 0.1f, 0.8f, -1400.f, 0.4f, EGlimmerfenFXShape::Cube);
        }
    AGlimmerfenFX::SpawnDust(this, A - FVector(0, 0, H), 14, 0.4f);
    AGlimmerfenFX::SpawnFlash(this, A, FLinearColor(1.f, 0.8f, 0.5f, 1.f), 80.f, 700.f, 0.15f);
    if (AGlimmerfenFX* Text = AGlimmerfenFX::SpawnFXActor(this, A + FVector(0, 0, H + 60.0), FRotator::ZeroRotator, nullptr))
        Text->AddFloatingText("SMASH!", FLinearColor(1.f, 0.75f, 0.2f, 1.f), 60.f, 0.9f, 120.f);
    // Hides the crates immediately and leaves the removal to the short life span.
    SetActorHiddenInGame(true);
    SetLifeSpan(0.2f);
}

void AGlimmerfenBreakable::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    if (ShakeAmount <= 0.f || !VisualRoot)
        return;
    // Fades by 3 per second: a full shake lasts a third of a second, a weak hit's 0.35 about 0.12
    // s. The tick that reaches 0 still runs the lines below, which puts rotation at zero and scale
    // at one; later ticks return early.
    ShakeAmount = FMath::Max(ShakeAmount - 3.f * DeltaSeconds, 0.f);
    const UWorld* World = GetWorld();
    const float T = World ? float(World->GetTimeSeconds()) : 0.f;
    const float W = std::sin(55.f * T) * ShakeAmount;
    VisualRoot->SetRelativeRotation(FRotator(3.f * W, 0.f, 2.f * W));
    // Squashes the stack in depth and height and widens it slightly: about (0.94, 1.04, 0.95) near
    // full strength.
    VisualRoot->SetRelativeScale3D(FVector(1.f - 0.06f * ShakeAmount, 1.f + 0.04f * ShakeAmount, 1.f - 0.05f * ShakeAmount));
}
