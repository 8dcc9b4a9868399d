/*
 * Runs the shared life of the game's enemies: a state machine that looks for the player, raises
 * the alarm, fights, staggers, walks home and dies, plus the figure that shows it. The constructor
 * builds the body from a table, BeginPlay records home and the rest pose, and Tick then runs
 * perception, the current state's step, the animation and the colours, in that order. Damage
 * enters through TakeDamage, which can move the state on between ticks. Subclasses act through
 * hooks such as CombatTick, CancelAttack and AnimateExtra. Deadlines are kept in world seconds,
 * and StateEndTime serves both Alerted and Staggered.
 */
#include "GlimmerFen/Enemies/GlimmerfenEnemyBase.h"

#include "Object/Reflect.h"
#include "GlimmerFen/GlimmerfenBasicShapes.h"
#include "GlimmerFen/GlimmerfenBodyTable.h"

#include "AI/AIController.h"
#include "AI/AITypes.h"
#include "AI/NavigationSystemV1.h"
#include "GlimmerFen/Audio/GlimmerfenAudio.h"
#include "Core/Log.h"
#include "Core/Math/MathUtility.h"
#include "Framework/Assets/BasicShapes.h"
#include "Framework/Assets/MaterialInstanceDynamic.h"
#include "Framework/Assets/MaterialInterface.h"
#include "Framework/Assets/StaticMesh.h"
#include "Framework/CapsuleComponent.h"
#include "Framework/CharacterMovementComponent.h"
#include "Framework/CollisionTypes.h"
#include "Framework/Controller.h"
#include "Framework/DamageEvent.h"
#include "Framework/GameplayStatics.h"
#include "Framework/PlayerCameraManager.h"
#include "Framework/PlayerController.h"
#include "Framework/PointDamageEvent.h"
#include "Framework/SkeletalMeshComponent.h"
#include "Framework/StaticMeshComponent.h"
#include "Framework/World.h"
#include "GlimmerFen/GlimmerFenCharacter.h"

#include <cmath>
#include <limits>

GF_IMPLEMENT_CLASS_FLAGS(AGlimmerfenEnemyBase, "/Script/GlimmerFen", CLASS_Abstract)
GF_ENUM_NAMES(EEnemyColorSlot, "Skin", "Cloth", "Accent", "Dark", "EyeWhite", "Glow", "Wood", "HealthBack", "HealthFill", "AlertMark")
GF_ENUM_NAMES(EGlimmerfenEnemyState, "Idle", "Patrolling", "Alerted", "Combat", "Staggered", "Returning", "Dead")

namespace
{
const FName ColorParam("Color");
constexpr double AlertMarkDuration = 1.1;  // s the mark shows after an alert
// A look can cost a line trace, so at 60 frames a second about one frame in nine does it;
// bTargetVisible keeps its last answer in between.
constexpr double PerceptionInterval = 0.15;  // s between two looks for the player
constexpr double RepathInterval = 0.3;       // s between two path requests
// The window slides, since each hit moves its end: hits at 0, 1.5 and 3 s are summed together
// although the first and last are 3 s apart.
constexpr double StaggerWindow = 2.0;        // s within which hit damage sums toward a stagger
// The shrinking in UpdateDeath ends at 2.0 s, so the body is at its smallest before it is removed.
constexpr double DeathDuration = 2.05;       // s from death to removal
constexpr float TwoPi = 6.2831855f;

// X and Y of V normalised; zero when too short to have a direction.
FVector Horizontal(const FVector& V)
{
    // The length test keeps the division away from zero. Callers can take a zero result as "no
    // direction".
    const FVector H(V.X, V.Y, 0.0);
    const double SizeSq = H.SizeSquared();
    return SizeSq < 1e-8 ? FVector::ZeroVector : H * (1.0 / std::sqrt(SizeSq));
}

FVector LocationOf(const AActor* Actor)
{
    // A null actor gives the world origin, which can't be told from a real position, so test the
    // pointer first where the difference matters.
    return Actor && Actor->GetRootComponent() ? Actor->GetRootComponent()->GetComponentLocation() : FVector::ZeroVector;
}

// V relaxed toward Goal at Rate per second; snaps when the remaining gap is negligible.
float EaseToward(float V, float Goal, float DeltaSeconds, float Rate)
{
    // Closes a share of the gap rather than a fixed step. At rate 18 a 0.02 s frame covers 36% of
    // it; from 1/18 s upward the clamp makes the share 1, so a long frame lands on Goal instead of
    // overshooting.
    const float Gap = Goal - V;
    return Gap * Gap >= 1e-8f ? V + Gap * FMath::Clamp(DeltaSeconds * Rate, 0.f, 1.f) : Goal;
}

// Every enemy's figure, in creation order (it faces +X; the basic shapes are 100 cm across), then
// the health bar and the alert mark above it, in fixed colours.
using enum EGlimmerfenBodyShape;
using S = EEnemyColorSlot;
// A row's parent stands above it in the table. The constructor looks parts up by these names, so a
// renamed row must be renamed there too. The bar and the mark have no parent row, which keeps them
// out of ModelRoot's squash, tilt and shrinking.
constexpr FEnemyBodyRow EnemyBody[] = {
    // name           shape     parent           location (cm)   rotation (deg) size (scale)        slot
    {"ModelRoot",     Pivot,    nullptr,         {0, 0, -96}},
    {"BodyPivot",     Pivot,    "ModelRoot",     {0, 0, 35}},
    {"Body",          Sphere,   "BodyPivot",     {0, 0, 55},    {}, {0.9, 0.85, 1.1},   S::Skin},
    {"HeadPivot",     Pivot,    "BodyPivot",     {0, 0, 110}},
    {"Head",          Sphere,   "HeadPivot",     {0, 0, 15},    {}, {0.78, 0.78, 0.72}, S::Skin},
    {"LeftEye",       Sphere,   "HeadPivot",     {31, -13, 20}, {}, {0.17, 0.17, 0.2},  S::EyeWhite},
    {"RightEye",      Sphere,   "HeadPivot",     {31, 13, 20},  {}, {0.17, 0.17, 0.2},  S::EyeWhite},
    {"LeftPupil",     Sphere,   "HeadPivot",     {38, -13, 20}, {}, {0.08, 0.08, 0.1},  S::Dark},
    {"RightPupil",    Sphere,   "HeadPivot",     {38, 13, 20},  {}, {0.08, 0.08, 0.1},  S::Dark},
    {"LeftShoulder",  Pivot,    "BodyPivot",     {0, -46, 85}},
    {"RightShoulder", Pivot,    "BodyPivot",     {0, 46, 85}},
    {"LeftArm",       Sphere,   "LeftShoulder",  {0, 0, -24},   {}, {0.22, 0.22, 0.55}, S::Skin},
    {"RightArm",      Sphere,   "RightShoulder", {0, 0, -24},   {}, {0.22, 0.22, 0.55}, S::Skin},
    {"LeftHand",      Sphere,   "LeftShoulder",  {0, 0, -52},   {}, {0.27, 0.27, 0.27}, S::Skin},
    {"RightHand",     Sphere,   "RightShoulder", {0, 0, -52},   {}, {0.27, 0.27, 0.27}, S::Skin},
    {"LeftHip",       Pivot,    "ModelRoot",     {0, -20, 35}},
    {"RightHip",      Pivot,    "ModelRoot",     {0, 20, 35}},
    {"LeftLeg",       Cylinder, "LeftHip",       {0, 0, -16},   {}, {0.18, 0.18, 0.3},  S::Cloth},
    {"RightLeg",      Cylinder, "RightHip",      {0, 0, -16},   {}, {0.18, 0.18, 0.3},  S::Cloth},
    {"LeftFoot",      Sphere,   "LeftHip",       {7, 0, -31},   {}, {0.34, 0.24, 0.15}, S::Dark},
    {"RightFoot",     Sphere,   "RightHip",      {7, 0, -31},   {}, {0.34, 0.24, 0.15}, S::Dark},
    {"HealthBarRoot", Pivot,    nullptr,         {0, 0, 136}},
    {"HealthBarBack", Cube,     "HealthBarRoot", {0, 0, 0},     {}, {0.03, 1, 0.12},    S::HealthBack},
    {"HealthBarFill", Cube,     "HealthBarRoot", {2, 0, 0},     {}, {0.03, 0.94, 0.07}, S::HealthFill},
    {"AlertMarkRoot", Pivot,    nullptr,         {0, 0, 180}},
    {"AlertBar",      Cube,     "AlertMarkRoot", {0, 0, 16},    {}, {0.08, 0.08, 0.3},  S::AlertMark},
    {"AlertDot",      Sphere,   "AlertMarkRoot", {0, 0, -12},   {}, {0.11, 0.11, 0.11}, S::AlertMark},
};
}  // namespace

AGlimmerfenEnemyBase::AGlimmerfenEnemyBase()
{
    PrimaryActorTick.bCanEverTick = true;
    // The half height of 96 matches ModelRoot's Z of -96 in the table, which puts the figure's
    // feet at the capsule's bottom. ConfigureBody keeps the two in step when the size changes.
    GetCapsuleComponent()->InitCapsuleSize(42.f, 96.f);
    if (USkeletalMeshComponent* Skeletal = GetMesh())
        Skeletal->SetCollisionEnabled(ECollisionEnabled::NoCollision);

    // Yaw comes from the movement while calm and from FaceTowards in a fight. Following the
    // controller's rotation as well would compete with both.
    bUseControllerRotationPitch = false;
    bUseControllerRotationYaw = false;
    bUseControllerRotationRoll = false;

    UCharacterMovementComponent* Move = GetCharacterMovement();
    // Holds while the enemy is calm; EnterCombat turns it off so the enemy can step sideways or
    // back while facing its target, and BeginReturning turns it on again.
    Move->bOrientRotationToMovement = true;
    Move->RotationRate = FRotator(0, 540, 0);
    Move->bCanWalkOffLedges = false;
    Move->MaxWalkSpeed = WalkSpeed;
    // Asked for, though the engine's movement simulates no avoidance: enemies keep apart by their capsules.
    Move->bUseRVOAvoidance = true;
    Move->AvoidanceConsiderationRadius = 250.f;

    AIControllerClass = AAIController::StaticClass();
    // Spawned enemies need a controller as much as placed ones: without one MoveToward asks for no
    // path and walks in a straight line.
    AutoPossessAI = EAutoPossessAI::PlacedInWorldOrSpawned;

    const FGlimmerfenBasicShapes& Assets = FGlimmerfenBasicShapes::Get();
    SphereMesh = Assets.Sphere;
    CubeMesh = Assets.Cube;
    CylinderMesh = Assets.Cylinder;
    ConeMesh = Assets.Cone;
    PartMaterial = Assets.Material;

    // The table must be built before the lookups below, which find the components by name.
    BuildBody(EnemyBody);
    ModelRoot = FindBodyComponent<USceneComponent>(*this, "ModelRoot");
    BodyPivot = FindBodyComponent<USceneComponent>(*this, "BodyPivot");
    Body = FindBodyComponent<UStaticMeshComponent>(*this, "Body");
    HeadPivot = FindBodyComponent<USceneComponent>(*this, "HeadPivot");
    Head = FindBodyComponent<UStaticMeshComponent>(*this, "Head");
    LeftEye = FindBodyComponent<UStaticMeshComponent>(*this, "LeftEye");
    RightEye = FindBodyComponent<UStaticMeshComponent>(*this, "RightEye");
    LeftPupil = FindBodyComponent<UStaticMeshComponent>(*this, "LeftPupil");
    RightPupil = FindBodyComponent<UStaticMeshComponent>(*this, "RightPupil");
    LeftShoulder = FindBodyComponent<USceneComponent>(*this, "LeftShoulder");
    RightShoulder = FindBodyComponent<USceneComponent>(*this, "RightShoulder");
    LeftArm = FindBodyComponent<UStaticMeshComponent>(*this, "LeftArm");
    RightArm = FindBodyComponent<UStaticMeshComponent>(*this, "RightArm");
    LeftHand = FindBodyComponent<UStaticMeshComponent>(*this, "LeftHand");
    RightHand = FindBodyComponent<UStaticMeshComponent>(*this, "RightHand");
    LeftHip = FindBodyComponent<USceneComponent>(*this, "LeftHip");
    RightHip = FindBodyComponent<USceneComponent>(*this, "RightHip");
    LeftLeg = FindBodyComponent<UStaticMeshComponent>(*this, "LeftLeg");
    RightLeg = FindBodyComponent<UStaticMeshComponent>(*this, "RightLeg");
    LeftFoot = FindBodyComponent<UStaticMeshComponent>(*this, "LeftFoot");
    RightFoot = FindBodyComponent<UStaticMeshComponent>(*this, "RightFoot");
    HealthBarRoot = FindBodyComponent<USceneComponent>(*this, "HealthBarRoot");
    HealthBarBack = FindBodyComponent<UStaticMeshComponent>(*this, "HealthBarBack");
    HealthBarFill = FindBodyComponent<UStaticMeshComponent>(*this, "HealthBarFill");
    AlertMarkRoot = FindBodyComponent<USceneComponent>(*this, "AlertMarkRoot");
    // The bar and the mark cast no shadows.
    for (const char* Name : {"HealthBarBack", "HealthBarFill", "AlertBar", "AlertDot"})
        FindBodyComponent<UStaticMeshComponent>(*this, Name)->SetCastShadow(false);
}

void AGlimmerfenEnemyBase::StaticReflect(UClass& C)
{
    // Components can be inspected but not swapped from the editor or scripts; the code relies on
    // the pointers set in the constructor.
    constexpr uint64 Component = CPF_VisibleAnywhere | CPF_BlueprintVisible | CPF_BlueprintReadOnly | CPF_Instanced;
    C.AddProperty("ModelRoot", &ThisClass::ModelRoot, Component);
    C.AddProperty("BodyPivot", &ThisClass::BodyPivot, Component);
    C.AddProperty("Body", &ThisClass::Body, Component);
    C.AddProperty("HeadPivot", &ThisClass::HeadPivot, Component);
    C.AddProperty("Head", &ThisClass::Head, Component);
    C.AddProperty("LeftEye", &ThisClass::LeftEye, Component);
    C.AddProperty("RightEye", &ThisClass::RightEye, Component);
    C.AddProperty("LeftPupil", &ThisClass::LeftPupil, Component);
    C.AddProperty("RightPupil", &ThisClass::RightPupil, Component);
    C.AddProperty("LeftShoulder", &ThisClass::LeftShoulder, Component);
    C.AddProperty("RightShoulder", &ThisClass::RightShoulder, Component);
    C.AddProperty("LeftArm", &ThisClass::LeftArm, Component);
    C.AddProperty("RightArm", &ThisClass::RightArm, Component);
    C.AddProperty("LeftHand", &ThisClass::LeftHand, Component);
    C.AddProperty("RightHand", &ThisClass::RightHand, Component);
    C.AddProperty("LeftHip", &ThisClass::LeftHip, Component);
    C.AddProperty("RightHip", &ThisClass::RightHip, Component);
    C.AddProperty("LeftLeg", &ThisClass::LeftLeg, Component);
    C.AddProperty("RightLeg", &ThisClass::RightLeg, Component);
    C.AddProperty("LeftFoot", &ThisClass::LeftFoot, Component);
    C.AddProperty("RightFoot", &ThisClass::RightFoot, Component);
    C.AddProperty("HealthBarRoot", &ThisClass::HealthBarRoot, Component);
    C.AddProperty("HealthBarBack", &ThisClass::HealthBarBack, Component);
    C.AddProperty("HealthBarFill", &ThisClass::HealthBarFill, Component);
    C.AddProperty("AlertMarkRoot", &ThisClass::AlertMarkRoot, Component);

    // Scripts may write the colours during play: GetSlotColor reads the members afresh, so the
    // next UpdatePartColors picks up a change.
    constexpr uint64 Colour = CPF_Edit | CPF_BlueprintVisible;
    C.AddProperty("SkinColor", &ThisClass::SkinColor, Colour);
    C.AddProperty("ClothColor", &ThisClass::ClothColor, Colour);
    C.AddProperty("AccentColor", &ThisClass::AccentColor, Colour);
    C.AddProperty("DarkColor", &ThisClass::DarkColor, Colour);
    C.AddProperty("EyeWhiteColor", &ThisClass::EyeWhiteColor, Colour);
    C.AddProperty("GlowColor", &ThisClass::GlowColor, Colour);
    C.AddProperty("WoodColor", &ThisClass::WoodColor, Colour);

    constexpr uint64 Tuning = CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly;
    C.AddProperty("MaxHealth", &ThisClass::MaxHealth, Tuning);
    // Shown but not editable, because BeginPlay overwrites it with MaxHealth. State is likewise
    // chosen in BeginPlay.
    C.AddProperty("CurrentHealth", &ThisClass::CurrentHealth, CPF_VisibleAnywhere | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
    C.AddProperty("bAlwaysShowHealthBar", &ThisClass::bAlwaysShowHealthBar, Tuning);
    C.AddProperty("StaggerDamageThreshold", &ThisClass::StaggerDamageThreshold, Tuning);
    C.AddProperty("StaggerDuration", &ThisClass::StaggerDuration, Tuning);
    C.AddProperty("KnockbackStrength", &ThisClass::KnockbackStrength, Tuning);
    C.AddProperty("WalkSpeed", &ThisClass::WalkSpeed, Tuning);
    C.AddProperty("ChaseSpeed", &ThisClass::ChaseSpeed, Tuning);
    C.AddProperty("SightRange", &ThisClass::SightRange, Tuning);
    C.AddProperty("SightHalfAngle", &ThisClass::SightHalfAngle, Tuning);
    C.AddProperty("CloseSenseRange", &ThisClass::CloseSenseRange, Tuning);
    C.AddProperty("LoseTargetTime", &ThisClass::LoseTargetTime, Tuning);
    C.AddProperty("AlertReactionTime", &ThisClass::AlertReactionTime, Tuning);
    C.AddProperty("AllyAlertRadius", &ThisClass::AllyAlertRadius, Tuning);
    C.AddProperty("LeashDistance", &ThisClass::LeashDistance, Tuning);
    C.AddProperty("bPatrols", &ThisClass::bPatrols, Tuning);
    C.AddProperty("PatrolRadius", &ThisClass::PatrolRadius, Tuning);
    C.AddProperty("PatrolWaitMin", &ThisClass::PatrolWaitMin, Tuning);
    C.AddProperty("PatrolWaitMax", &ThisClass::PatrolWaitMax, Tuning);
    C.AddProperty("State", &ThisClass::State, CPF_VisibleAnywhere | CPF_BlueprintVisible | CPF_BlueprintReadOnly);

    C.AddFunction("AlertTo", &ThisClass::AlertTo);
    C.AddFunction("GetEnemyState", &ThisClass::GetEnemyState);
    C.AddFunction("IsDead", &ThisClass::IsDead);
    C.AddFunction("GetHealthPercent", &ThisClass::GetHealthPercent);
}

// For use in constructors only, as it creates a default subobject. The part is listed with no
// material of its own yet; RefreshPartMaterials supplies one later, and until then
// UpdatePartColors passes it over.
UStaticMeshComponent* AGlimmerfenEnemyBase::AddPart(FName Name, UStaticMesh* Mesh, USceneComponent* Parent, const FVector& Location, const FVector& Scale,
                                                    EEnemyColorSlot Slot, const FRotator& Rotation)
{
    UStaticMeshComponent* Part = CreateDefaultSubobject<UStaticMeshComponent>(Name);
    SetUpModelPart(*Part, Mesh, Parent, Location, Rotation, Scale, PartMaterial);
    ModelParts.push_back({Part, Slot, nullptr});
    return Part;
}

// Lists the mesh parts in ModelParts just as AddPart does, so they get materials, tint and hit
// flash. Further calls append to what is already there.
void AGlimmerfenEnemyBase::BuildBody(std::span<const FEnemyBodyRow> Rows)
{
    BuildGlimmerfenBody(*this, Rows, [this](UStaticMeshComponent& Part, EEnemyColorSlot Slot) { ModelParts.push_back({&Part, Slot, nullptr}); });
}

// Fits capsule, figure, bar and mark to a new size. Call it after the base constructor has made
// the components and before BeginPlay, which records the model's scale as the rest pose;
// AnimateWalk rewrites the scale from that record, so a later change would be lost.
void AGlimmerfenEnemyBase::ConfigureBody(float CapsuleRadius, float CapsuleHalfHeight, const FVector& ModelScale)
{
    const float Radius = FMath::Max(CapsuleRadius, 0.f);
    // A capsule can't be shorter than its own two round ends: a radius of 60 with a half height of
    // 40 becomes 60 and 60.
    const float HalfHeight = FMath::Max(FMath::Max(CapsuleHalfHeight, 0.f), Radius);
    GetCapsuleComponent()->SetCapsuleSize(Radius, HalfHeight);
    ModelRoot->SetRelativeLocation(FVector(0, 0, -HalfHeight));
    ModelRoot->SetRelativeScale3D(ModelScale);
    // The figure stands about 195 cm tall at scale 1 (head top at 35 + 110 + 15 + 36 = 196). The
    // bar is not scaled with the model, so its height is worked out here: scale 2 with half height
    // 192 gives 390 - 192 + 30 = 228, and the mark 45 cm higher.
    HealthBarRoot->SetRelativeLocation(FVector(0, 0, ModelScale.Z * 195.0 - HalfHeight + 30.0));
    AlertMarkRoot->SetRelativeLocation(FVector(0, 0, ModelScale.Z * 195.0 - HalfHeight + 75.0));
}

// ----- small helpers -----

double AGlimmerfenEnemyBase::GetWorldSeconds() const
{
    const UWorld* World = GetWorld();
    return World ? World->GetTimeSeconds() : 0.0;
}

float AGlimmerfenEnemyBase::GetHealthPercent() const
{
    // Written as a negation so that a NaN maximum is caught along with zero and negative ones,
    // before the division.
    if (!(MaxHealth > 0.f))
        return 0.f;
    return FMath::Clamp(CurrentHealth / MaxHealth, 0.f, 1.f);
}

void AGlimmerfenEnemyBase::SetAlertGauge(float Fill, const FLinearColor& Color)
{
    // Tick sets this target back to 0 before the state's step, so an attack must call here every
    // frame for as long as the gauge should show. Once it stops, the shown value fades while the
    // last colour is kept.
    AlertGaugeTarget = FMath::Clamp(Fill, 0.f, 1.f);
    AlertGaugeColor = Color;
}

void AGlimmerfenEnemyBase::ShowAlertMark()
{
    // Sets a deadline and leaves the drawing to UpdateAlertMark. A call while the mark is up
    // starts its pop again.
    AlertMarkUntil = GetWorldSeconds() + AlertMarkDuration;
}

FLinearColor AGlimmerfenEnemyBase::GetSlotColor(EEnemyColorSlot Slot) const
{
    switch (Slot)
    {
    case EEnemyColorSlot::Skin: return SkinColor;
    case EEnemyColorSlot::Cloth: return ClothColor;
    case EEnemyColorSlot::Accent: return AccentColor;
    case EEnemyColorSlot::Dark: return DarkColor;
    case EEnemyColorSlot::EyeWhite: return EyeWhiteColor;
    case EEnemyColorSlot::Glow: return GlowColor;
    case EEnemyColorSlot::Wood: return WoodColor;
    case EEnemyColorSlot::HealthBack: return FLinearColor(0.03f, 0.03f, 0.03f, 1.f);
    case EEnemyColorSlot::HealthFill:
        // Blending by hue takes the bar from red through yellow at about half health to green; a
        // plain RGB blend would pass through a dull olive.
        return FLinearColor::LerpUsingHSV(FLinearColor(0.9f, 0.1f, 0.05f, 1.f), FLinearColor(0.2f, 0.9f, 0.2f, 1.f), GetHealthPercent());
    case EEnemyColorSlot::AlertMark: return FLinearColor(1.f, 0.85f, 0.05f, 1.f);
    }
    return FLinearColor(1.f, 1.f, 1.f, 1.f);
}

// Runs from both OnConstruction and BeginPlay. Parts that already have a material are left alone,
// so repeated calls create nothing new.
void AGlimmerfenEnemyBase::RefreshPartMaterials()
{
    for (FEnemyModelPart& Part : ModelParts)
        if (Part.Mesh && !Part.Material)
            Part.Material = Part.Mesh->CreateDynamicMaterialInstance(0);
    UpdatePartColors();
}

void AGlimmerfenEnemyBase::UpdatePartColors()
{
    // Caps how far each effect goes, so the part's own colour still shows a little: a full flash
    // lifts a channel of 0.4 to 0.4 + 0.6 × 0.85 = 0.91.
    const float Flash = HitFlash * 0.85f;
    const float Tint = AlertGaugeShown * 0.65f;
    for (FEnemyModelPart& Part : ModelParts)
    {
        if (!Part.Material)
            continue;
        FLinearColor C = GetSlotColor(Part.Slot);
        // Depends on the enum's order: slots before HealthBack belong to the body and take tint
        // and flash, while HealthBack and those after it keep their fixed colours. A new body slot
        // must go before HealthBack.
        if (uint8(Part.Slot) < uint8(EEnemyColorSlot::HealthBack))
        {
            // The tint comes first, so a hit still flashes white over a glowing gauge.
            if (Tint != 0.f)
                C = FLinearColor::LerpUsingHSV(C, AlertGaugeColor, Tint);
            C.R += (1.f - C.R) * Flash;
            C.G += (1.f - C.G) * Flash;
            C.B += (1.f - C.B) * Flash;
            C.A += (1.f - C.A) * Flash;
        }
        // Most frames nothing changes colour; the material is only told when it does.
        if (C == Part.AppliedColor)
            continue;
        Part.Material->SetVectorParameterValue(ColorParam, C);
        Part.AppliedColor = C;
    }
}

void AGlimmerfenEnemyBase::FaceCamera(USceneComponent* Component)
{
    if (!Component)
        return;
    const APlayerCameraManager* Camera = UGameplayStatics::GetPlayerCameraManager(this, 0);
    if (!Camera)
        return;
    // Turns the component's +X to the first player's camera. The health fill sits 2 cm along +X
    // and so stays in front of its backing.
    Component->SetWorldRotation((Camera->GetCameraLocation() - Component->GetComponentLocation()).Rotation());
}

void AGlimmerfenEnemyBase::UpdateHealthBar()
{
    // The last condition keeps the bar up on a wounded enemy that is no longer fighting, for
    // example while it heals on its way home.
    const bool bVisible = bAlwaysShowHealthBar || State == EGlimmerfenEnemyState::Combat || State == EGlimmerfenEnemyState::Staggered ||
                          CurrentHealth < MaxHealth;
    // The flag mirrors the component, so visibility is passed to the children only on a change.
    // Code that sets the visibility directly must set the flag too, as BeginPlay and Die do.
    if (bVisible != bHealthBarShown)
    {
        HealthBarRoot->SetVisibility(bVisible, true);
        bHealthBarShown = bVisible;
    }
    if (!bVisible)
        return;
    FaceCamera(HealthBarRoot);
    const float F = GetHealthPercent();
    // The fill's +Y end stays at 47 cm; it shrinks toward it.
    HealthBarFill->SetRelativeScale3D(FVector(0.03, FMath::Max(0.94f * F, 0.001f), 0.07));
    // At half health the fill is 47 cm wide and centred on Y = 23.5, so it spans 0 to 47.
    HealthBarFill->SetRelativeLocation(FVector(2, (1.f - F) * 47.f, 0));
}

void AGlimmerfenEnemyBase::UpdateAlertMark()
{
    const double Now = GetWorldSeconds();
    const bool bVisible = Now < AlertMarkUntil;
    if (bVisible != bAlertMarkShown)
    {
        AlertMarkRoot->SetVisibility(bVisible, true);
        bAlertMarkShown = bVisible;
    }
    if (!bVisible)
        return;
    // A pop to 1.35 within the first 0.165 s, settling to 1 by 0.385 s.
    const float T = float(1.0 - (AlertMarkUntil - Now) / AlertMarkDuration);
    // The two branches meet at T = 0.15, where 0.15 × 9 = 1.35, so the scale doesn't jump. It
    // starts from 0, which makes the mark grow out of nothing.
    const float Scale = T < 0.15f ? T * 9.f : 1.35f - 0.35f * FMath::Min((T - 0.15f) * 5.f, 1.f);
    AlertMarkRoot->SetRelativeScale3D(FVector(Scale, Scale, Scale));
    FaceCamera(AlertMarkRoot);
}

// ----- lifecycle -----

void AGlimmerfenEnemyBase::BeginPlay()
{
    // Set before Super::BeginPlay, so that whatever runs inside it already finds full health.
    CurrentHealth = MaxHealth;
    Super::BeginPlay();
    // The starting spot is home from here on: the leash is measured from it, patrol points are
    // picked around it and Returning leads back to it.
    HomeLocation = GetActorLocation();
    HomeRotation = GetActorRotation();
    LastKnownTargetLocation = HomeLocation;
    // The rest pose. The animation computes absolute values from these records each frame instead
    // of adding to the current pose, so errors can't build up. The left eye and pupil stand for
    // both sides.
    BaseBodyLocation = BodyPivot->GetRelativeLocation();
    BaseModelScale = ModelRoot->GetRelativeScale3D();
    BaseEyeScale = LeftEye->GetRelativeScale3D();
    BasePupilScale = LeftPupil->GetRelativeScale3D();
    RefreshPartMaterials();
    HealthBarRoot->SetVisibility(false, true);
    AlertMarkRoot->SetVisibility(false, true);
    bHealthBarShown = false;
    bAlertMarkShown = false;
    State = bPatrols ? EGlimmerfenEnemyState::Patrolling : EGlimmerfenEnemyState::Idle;
    const double Now = GetWorldSeconds();
    // Random offsets keep enemies that start together from setting off, blinking and swaying in
    // step.
    NextPatrolTime = Now + 0.5 + 1.5 * FMath::FRand();
    NextBlinkTime = Now + 1.0 + 3.0 * FMath::FRand();
    WalkPhase = TwoPi * FMath::FRand();
    // Repeated from the constructor because a subclass constructor or the editor may have changed
    // WalkSpeed since.
    GetCharacterMovement()->MaxWalkSpeed = WalkSpeed;
}

void AGlimmerfenEnemyBase::OnConstruction(const FTransform& Transform)
{
    Super::OnConstruction(Transform);
    // Gives the figure its colours as soon as it is constructed, before play begins.
    RefreshPartMaterials();
}

void AGlimmerfenEnemyBase::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    const double Now = GetWorldSeconds();
    // Must come before the state's step, since CombatTick may raise the target again for this
    // frame.
    AlertGaugeTarget = 0.f;

    // The dead neither look nor act. The early return also skips AnimateWalk, which would
    // overwrite the scale that UpdateDeath shrinks.
    if (State == EGlimmerfenEnemyState::Dead)
    {
        UpdateDeath();
        UpdatePartColors();
        return;
    }

    // Runs before the switch, so an enemy that spots the player here is handled as Alerted in the
    // same frame.
    UpdatePerception();

    switch (State)
    {
    case EGlimmerfenEnemyState::Idle:
    case EGlimmerfenEnemyState::Patrolling: UpdatePatrol(DeltaSeconds); break;
    case EGlimmerfenEnemyState::Alerted:
        StopMoving();
        if (const APawn* Pawn = Target.Get())
            FaceTowards(LocationOf(Pawn), DeltaSeconds, 720.f);
        if (Now >= StateEndTime)
            EnterCombat();
        break;
    case EGlimmerfenEnemyState::Combat:
    {
        // Measured on the ground plane, so height differences don't use up the leash; comparing
        // squares saves the root.
        const bool bLeashHolds = FVector::DistSquared2D(HomeLocation, GetActorLocation()) <= double(LeashDistance) * LeashDistance;
        // A hidden target is remembered for a while: with a LoseTargetTime of 4 the fight goes on
        // until 4 s after the last sighting.
        const bool bStillKnown = bTargetVisible || Now - LastSeenTime <= LoseTargetTime;
        if (IsValidTarget(Target.Get()) && bLeashHolds && bStillKnown)
            CombatTick(DeltaSeconds);
        else
            BeginReturning();
        break;
    }
    case EGlimmerfenEnemyState::Staggered:
        if (Now >= StateEndTime)
        {
            // The state is set directly, so OnEnterCombat doesn't run at the end of a stagger.
            if (IsValidTarget(Target.Get()))
                State = EGlimmerfenEnemyState::Combat;
            else
                BeginReturning();
        }
        break;
    case EGlimmerfenEnemyState::Returning:
        // Heals 30% of the maximum per second, so an almost dead enemy needs about 3.3 s. Arrival
        // fills up the rest, however short the walk was.
        CurrentHealth = FMath::Min(CurrentHealth + MaxHealth * 0.3f * DeltaSeconds, MaxHealth);
        if (MoveToward(HomeLocation, 70.f))
        {
            CurrentHealth = MaxHealth;
            UCharacterMovementComponent* Move = GetCharacterMovement();
            Move->bOrientRotationToMovement = true;
            Move->MaxWalkSpeed = WalkSpeed;
            State = bPatrols ? EGlimmerfenEnemyState::Patrolling : EGlimmerfenEnemyState::Idle;
            // Drops the point chosen before the fight, so a fresh one is picked after the wait.
            bHasPatrolPoint = false;
            NextPatrolTime = Now + PatrolWaitMin + FMath::FRand() * (PatrolWaitMax - PatrolWaitMin);
        }
        break;
    case EGlimmerfenEnemyState::Dead: break;
    }

    // A dying enemy (killed inside its own CombatTick, say) skips the living display steps.
    if (State != EGlimmerfenEnemyState::Dead)
    {
        AlertGaugeShown = EaseToward(AlertGaugeShown, AlertGaugeTarget, DeltaSeconds, 18.f);
        // Fades the flash by a share of itself per frame, at 14 per second, and sets it to exactly
        // 0 once tiny, so the colours settle and the materials are no longer updated.
        HitFlash = HitFlash * HitFlash >= 1e-8f ? HitFlash - HitFlash * FMath::Clamp(DeltaSeconds * 14.f, 0.f, 1.f) : 0.f;
        AnimateWalk(DeltaSeconds);
        UpdateHealthBar();
        UpdateAlertMark();
    }
    UpdatePartColors();
}

void AGlimmerfenEnemyBase::FellOutOfWorld(const UDamageType& DamageType)
{
    // Marks the enemy dead without going through Die, so the toppling, the death sound and
    // OnEnemyDied are not started from here.
    State = EGlimmerfenEnemyState::Dead;
    Super::FellOutOfWorld(DamageType);
}

// ----- perception -----

bool AGlimmerfenEnemyBase::IsValidTarget(const AActor* Actor) const
{
    // Excluding the whole enemy family means a stray hit from one enemy doesn't turn another
    // against it.
    if (!Actor || !IsValid(Actor) || Actor->IsActorBeingDestroyed() || Actor == this || Actor->IsA<AGlimmerfenEnemyBase>())
        return false;
    // A player without health stops being a target, which sends a fighting enemy home on its next
    // tick.
    if (const auto* Hero = Cast<const AGlimmerFenCharacter>(Actor))
        return Hero->CurrentHealth > 0.f;
    return true;
}

bool AGlimmerfenEnemyBase::CanSeeTarget(APawn* Pawn) const
{
    // The tests go from cheap to costly: distance, then view angle, and the line trace last.
    if (!Pawn || !Head)
        return false;
    const FVector Eye = Head->GetComponentLocation();
    const FVector TargetLocation = LocationOf(Pawn);
    const double Distance = FVector::Dist(Eye, TargetLocation);
    if (Distance > SightRange)
        return false;
    // Within CloseSenseRange, or once in combat, the view angle doesn't matter, so a player can't
    // vanish by stepping behind the enemy. Walls still block the view.
    if (Distance > CloseSenseRange && State != EGlimmerfenEnemyState::Combat)
    {
        const FVector Dir = Horizontal(TargetLocation - Eye);
        // Compares cosines instead of angles: a half angle of 60 degrees asks for a dot product of
        // at least 0.5. The target's direction is flattened first, so its height alone doesn't
        // take it out of view.
        if ((GetActorForwardVector() | Dir) < std::cos(FMath::DegreesToRadians(double(SightHalfAngle))))
            return false;
    }
    const UWorld* World = GetWorld();
    if (!World)
        return false;
    FHitResult Hit;
    const FCollisionQueryParams Params(FName("EnemySight"), false, this);
    // The trace ends inside the pawn, so hitting the pawn itself counts as seeing it, as does
    // hitting nothing.
    if (World->LineTraceSingleByChannel(Hit, Eye, TargetLocation, ECC_Visibility, Params) && Hit.bBlockingHit && Hit.GetActor() != Pawn)
        return false;
    return true;
}

void AGlimmerfenEnemyBase::UpdatePerception()
{
    const double Now = GetWorldSeconds();
    if (Now < NextPerceptionTime)
        return;
    NextPerceptionTime = Now + PerceptionInterval;
    APawn* Player = UGameplayStatics::GetPlayerPawn(this, 0);
    if (!IsValidTarget(Player))
    {
        bTargetVisible = false;
        return;
    }
    const bool bSeen = CanSeeTarget(Player);
    // For the known target a look refreshes the memory that Combat checks. LastKnownTargetLocation
    // moves only on a sighting, so a hidden player is sought where they were last seen.
    if (Player == Target.Get())
    {
        bTargetVisible = bSeen;
        if (bSeen)
        {
            LastSeenTime = Now;
            LastKnownTargetLocation = LocationOf(Player);
        }
    }
    else if (bSeen && (State == EGlimmerfenEnemyState::Idle || State == EGlimmerfenEnemyState::Patrolling))
    {
        // Reached from Idle or Patrolling only. An enemy on its way home ignores what it sees;
        // otherwise it could turn round again and again at the leash's edge. A hit or an ally's
        // call still brings it back.
        AlertTo(Player, true);
    }
}

void AGlimmerfenEnemyBase::AlertTo(APawn* NewTarget, bool bAlertAllies)
{
    // Takes a new target in any living state, but the pause, mark, sound and OnEnemyAlerted follow
    // only from a calm one. An enemy already fighting just changes target and refreshes its
    // memory.
    if (State == EGlimmerfenEnemyState::Dead || !IsValidTarget(NewTarget))
        return;
    const bool bCalm = State == EGlimmerfenEnemyState::Idle || State == EGlimmerfenEnemyState::Patrolling || State == EGlimmerfenEnemyState::Returning;
    const double Now = GetWorldSeconds();
    Target = NewTarget;
    bTargetVisible = true;
    // Counts as a sighting even if an ally passed the target on, so the memory starts full and the
    // enemy doesn't give up at once.
    LastSeenTime = Now;
    LastKnownTargetLocation = LocationOf(NewTarget);
    if (bCalm)
    {
        StopMoving();
        State = EGlimmerfenEnemyState::Alerted;
        // Negative means stretched: AnimateWalk turns -0.8 into 1.12 times the height and about
        // 0.90 times the width, a startled jump upward that eases away.
        SquashAmount = -0.8f;
        StateEndTime = Now + AlertReactionTime;
        AlertMarkUntil = Now + AlertMarkDuration;
        UGlimmerfenAudioSubsystem::PlaySoundAtLocation(this, EGlimmerfenSound::EnemyAlert, GetActorLocation(), 1.f, VoicePitch);
        OnEnemyAlerted(NewTarget);
    }
    if (bAlertAllies && AllyAlertRadius > 0.f)
    {
        const FVector Here = GetActorLocation();
        const double RadiusSq = double(AllyAlertRadius) * AllyAlertRadius;
        // Collected first: alerting an ally must not disturb the walk over the world's actors.
        std::vector<AGlimmerfenEnemyBase*> Allies;
        for (TActorIterator<AGlimmerfenEnemyBase> It(GetWorld()); It; ++It)
            if (*It != this && !It->IsDead() && FVector::DistSquared(Here, It->GetActorLocation()) <= RadiusSq)
                Allies.push_back(*It);
        // Passing false limits the alarm to one step. With true, two enemies in range of each
        // other would call one another without end.
        for (AGlimmerfenEnemyBase* Ally : Allies)
            Ally->AlertTo(NewTarget, false);
    }
}

// ----- state changes and movement -----

void AGlimmerfenEnemyBase::EnterCombat()
{
    State = EGlimmerfenEnemyState::Combat;
    UCharacterMovementComponent* Move = GetCharacterMovement();
    // From here FaceTowards turns the enemy. OnEnterCombat comes last, so a subclass can replace
    // the speed set here.
    Move->bOrientRotationToMovement = false;
    Move->MaxWalkSpeed = ChaseSpeed;
    OnEnterCombat();
}

void AGlimmerfenEnemyBase::BeginReturning()
{
    // Comes first, so a subclass's cancel still finds the old state and target. BeginStagger and
    // Die keep the same order.
    CancelAttack();
    StopMoving();
    Target = nullptr;
    bTargetVisible = false;
    State = EGlimmerfenEnemyState::Returning;
    UCharacterMovementComponent* Move = GetCharacterMovement();
    Move->bOrientRotationToMovement = true;
    Move->MaxWalkSpeed = WalkSpeed * 1.4f;
}

bool AGlimmerfenEnemyBase::MoveToward(const FVector& Location, float AcceptanceRadius)
{
    const FVector Here = GetActorLocation();
    // Call it every frame until it returns true. Height is ignored, so a goal on a slope or with a
    // rough Z still counts as reached.
    if (FVector::DistSquared2D(Here, Location) <= double(AcceptanceRadius) * AcceptanceRadius)
    {
        StopMoving();
        return true;
    }
    const double Now = GetWorldSeconds();
    if (AAIController* AI = GetController<AAIController>(); AI && Now >= NextRepathTime)
    {
        NextRepathTime = Now + RepathInterval;
        // The path's own radius is smaller than the one tested above (52.5 for 70), so path
        // following doesn't stop just short of the circle that counts as arrival.
        const EPathFollowingRequestResult::Type Result =
            AI->MoveToLocation(Location, AcceptanceRadius * 0.75f, false, true, true, false, nullptr, true);
        // Anything but a failure counts as following, including a goal already reached.
        bPathFollowing = Result != EPathFollowingRequestResult::Failed;
    }
    if (bPathFollowing)
        return false;
    // Without a controller or a path the enemy heads straight for the goal. Input lasts one frame,
    // hence the call every frame; a failed path is asked for again after RepathInterval.
    AddMovementInput(Horizontal(Location - Here), 1.f);
    return false;
}

void AGlimmerfenEnemyBase::MoveInDirection(const FVector& Direction, float Scale)
{
    // A path still being followed would steer against this input, so it is ended first. Direction
    // may have any length; Scale alone sets the strength.
    if (bPathFollowing)
        StopMoving();
    AddMovementInput(Horizontal(Direction), Scale);
}

void AGlimmerfenEnemyBase::StopMoving()
{
    if (bPathFollowing)
        if (AAIController* AI = GetController<AAIController>())
            AI->StopMovement();
    bPathFollowing = false;
    // Clears the wait, so the next MoveToward asks for a path at once instead of standing still
    // for up to 0.3 s.
    NextRepathTime = 0.0;
}

void AGlimmerfenEnemyBase::FaceTowards(const FVector& Location, float DeltaSeconds, float DegreesPerSecond)
{
    const FVector Here = GetActorLocation();
    const double Dx = Location.X - Here.X;
    const double Dy = Location.Y - Here.Y;
    // On the same spot there is no direction to turn to, so the current heading stays.
    if (FMath::Abs(Dx) <= 1e-4 && FMath::Abs(Dy) <= 1e-4)
        return;
    const FRotator Goal(0.0, FVector(Dx, Dy, 0).Rotation().Yaw, 0.0);
    // Turns at a constant rate, and yaw is the one angle aimed at: at 720 degrees per second a
    // half turn takes 0.25 s.
    SetActorRotation(FMath::RInterpConstantTo(GetActorRotation(), Goal, DeltaSeconds, DegreesPerSecond));
}

bool AGlimmerfenEnemyBase::ChaseLastKnownLocation()
{
    const UWorld* World = GetWorld();
    // Steers by memory, not by the target's real position, and returns true within 80 cm of the
    // remembered spot.
    FaceTowards(LastKnownTargetLocation, World ? World->GetDeltaSeconds() : 0.f, 360.f);
    return MoveToward(LastKnownTargetLocation, 80.f);
}

float AGlimmerfenEnemyBase::GetDistanceToTarget2D() const
{
    const APawn* Pawn = Target.Get();
    // With no target the distance is the largest float, so a test such as "closer than the attack
    // range" fails without a separate null check.
    if (!Pawn)
        return std::numeric_limits<float>::max();
    return float(FVector::Dist2D(LocationOf(Pawn), GetActorLocation()));
}

void AGlimmerfenEnemyBase::UpdatePatrol(float DeltaSeconds)
{
    const double Now = GetWorldSeconds();
    // A guard that was pushed away walks back to its post first and then turns to its original
    // heading.
    if (!bPatrols)
    {
        State = EGlimmerfenEnemyState::Idle;
        if (MoveToward(HomeLocation, 60.f))
        {
            const FRotator R = FMath::RInterpConstantTo(GetActorRotation(), HomeRotation, DeltaSeconds, 180.f);
            SetActorRotation(FRotator(0.0, R.Yaw, 0.0));
        }
        return;
    }
    if (Now < NextPatrolTime)
        return;
    if (!bHasPatrolPoint)
    {
        PatrolPoint = PickPatrolPoint();
        bHasPatrolPoint = true;
        // A point that can't be reached, or a blocked way, is given up after 8 s; the usual wait
        // follows and then a new point.
        PatrolGiveUpTime = Now + 8.0;
    }
    if (MoveToward(PatrolPoint, 70.f) || Now > PatrolGiveUpTime)
    {
        StopMoving();
        bHasPatrolPoint = false;
        NextPatrolTime = Now + PatrolWaitMin + FMath::FRand() * (PatrolWaitMax - PatrolWaitMin);
    }
}

FVector AGlimmerfenEnemyBase::PickPatrolPoint()
{
    // Prefers a point the navigation says can be reached. Without navigation, or if it finds none,
    // a random point in the circle is used and MoveToward copes with the way there.
    if (UNavigationSystemV1::GetCurrent<UNavigationSystemV1>(this))
    {
        FVector Point;
        if (UNavigationSystemV1::K2_GetRandomReachablePointInRadius(this, HomeLocation, Point, PatrolRadius))
            return Point;
    }
    double X = 0.0;
    double Y = 0.0;
    do
    {
        // Draws from the square and rejects the corners, which spreads the points evenly over the
        // disc. About 79% of draws pass, so the loop is short.
        X = FMath::FRand() * 2.0 - 1.0;
        Y = FMath::FRand() * 2.0 - 1.0;
    } while (X * X + Y * Y > 1.0);
    return FVector(HomeLocation.X + X * PatrolRadius, HomeLocation.Y + Y * PatrolRadius, HomeLocation.Z);
}

// ----- damage and death -----

float AGlimmerfenEnemyBase::TakeDamage(float DamageAmount, const FDamageEvent& DamageEvent, AController* EventInstigator, AActor* DamageCauser)
{
    // The negated test turns away NaN as well as zero and negative damage. The return value is the
    // health really lost.
    if (State == EGlimmerfenEnemyState::Dead || !(DamageAmount > 0.f))
        return 0.f;
    const float Accepted = APawn::TakeDamage(DamageAmount, DamageEvent, EventInstigator, DamageCauser);
    // Clamped to the health left, so OnEnemyDamaged and the caller get the true loss: 30 damage
    // against 12 health counts as 12. A subclass can reduce a hit to nothing, and then there is no
    // flash or alarm either.
    const float D = FMath::Clamp(ModifyIncomingDamage(Accepted), 0.f, FMath::Max(CurrentHealth, 0.f));
    if (!(D > 0.f))
        return 0.f;

    HitFlash = 1.f;
    SquashAmount = 1.f;
    CurrentHealth = FMath::Clamp(CurrentHealth - D, 0.f, MaxHealth);
    OnEnemyDamaged(D, DamageCauser);

    // The instigating controller's pawn is taken first; a projectile without one still leads back
    // to its shooter through its instigator.
    APawn* Attacker = nullptr;
    if (EventInstigator && EventInstigator->GetPawn())
        Attacker = EventInstigator->GetPawn();
    else if (DamageCauser)
        Attacker = DamageCauser->GetInstigator();
    if (IsValidTarget(Attacker))
    {
        // A hit gives away the attacker from any side and calls the allies. Going straight into
        // combat skips the reaction time that a mere sighting allows.
        AlertTo(Attacker, true);
        if (State == EGlimmerfenEnemyState::Alerted)
            EnterCombat();
    }

    // Checked before the push and the stagger, so a killing blow does neither; Die also plays its
    // own sound instead of the hurt one.
    if (CurrentHealth <= 0.f)
    {
        Die();
        return D;
    }

    UGlimmerfenAudioSubsystem::PlaySoundAtLocation(this, EGlimmerfenSound::EnemyHurt, GetActorLocation(), 1.f, VoicePitch);

    // Point damage pushes along the shot, other damage straight away from its causer. With
    // neither, the direction stays zero and there is no push.
    FVector Dir = FVector::ZeroVector;
    if (DamageEvent.IsOfType(FPointDamageEvent::ClassID))
        Dir = static_cast<const FPointDamageEvent&>(DamageEvent).ShotDirection;
    else if (DamageCauser)
        Dir = GetActorLocation() - LocationOf(DamageCauser);
    Dir = Horizontal(Dir);
    const float K = KnockbackStrength;
    // CanBeStaggered guards the push as well as the stagger, so one override makes an enemy stand
    // firm against both. A strength of 400 gives 400 cm/s sideways and 140 up.
    if (K > 0.f && !Dir.IsNearlyZero(1e-4) && CanBeStaggered())
        LaunchCharacter(FVector(Dir.X * K, Dir.Y * K, K * 0.35), true, false);

    const double Now = GetWorldSeconds();
    // With a threshold of 30, two hits of 15 within 2 s stagger; if the second comes 2.5 s after
    // the first, the sum starts again at 15.
    if (Now > StaggerWindowEnd)
        StaggerDamageAccum = 0.f;
    StaggerWindowEnd = Now + StaggerWindow;
    StaggerDamageAccum += D;
    // A threshold of 0 or less switches staggering off. If CanBeStaggered refuses, the sum is
    // kept, so a later hit inside the window can still trigger it.
    if (StaggerDamageThreshold > 0.f && StaggerDamageAccum >= StaggerDamageThreshold && CanBeStaggered())
    {
        StaggerDamageAccum = 0.f;
        BeginStagger();
        UGlimmerfenAudioSubsystem::PlaySoundAtLocation(this, EGlimmerfenSound::EnemyStagger, GetActorLocation(), 0.7f, VoicePitch);
    }

    if (GF_LOG_ACTIVE(LogTemp, Log))
        GF_LOG(LogTemp, Log, "%s health: %.0f / %.0f", *GetName(), double(CurrentHealth), double(MaxHealth));
    return D;
}

void AGlimmerfenEnemyBase::BeginStagger()
{
    CancelAttack();
    StopMoving();
    State = EGlimmerfenEnemyState::Staggered;
    StateEndTime = GetWorldSeconds() + StaggerDuration;
}

void AGlimmerfenEnemyBase::Die()
{
    // Makes death happen once, so OnEnemyDied and the sound aren't repeated.
    if (State == EGlimmerfenEnemyState::Dead)
        return;
    CancelAttack();
    StopMoving();
    State = EGlimmerfenEnemyState::Dead;
    DeathTime = GetWorldSeconds();
    Target = nullptr;
    // The body no longer blocks anyone. With its collision gone it would drop through the floor,
    // which is why movement is disabled as well.
    GetCapsuleComponent()->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    UCharacterMovementComponent* Move = GetCharacterMovement();
    Move->StopMovementImmediately();
    Move->DisableMovement();
    HealthBarRoot->SetVisibility(false, true);
    AlertMarkRoot->SetVisibility(false, true);
    bHealthBarShown = false;
    bAlertMarkShown = false;
    // UpdateDeath fades this last flash. The gauge is cleared by hand because Tick no longer eases
    // it for the dead.
    HitFlash = 1.f;
    AlertGaugeShown = 0.f;
    if (bIsBoss)
        UGlimmerfenAudioSubsystem::PlaySoundAtLocation(this, EGlimmerfenSound::BossDeath, GetActorLocation(), 1.f, 1.f);
    else
        UGlimmerfenAudioSubsystem::PlaySoundAtLocation(this, EGlimmerfenSound::EnemyDeath, GetActorLocation(), 1.f, VoicePitch);
    // Called last, so the hook finds the enemy fully dead, with its target cleared and its
    // collision off.
    OnEnemyDied();
}

void AGlimmerfenEnemyBase::UpdateDeath()
{
    const double T = GetWorldSeconds() - DeathTime;
    // Tips backward to 85 degrees in 0.4 s, fast at first.
    const double C = 1.0 - FMath::Clamp(2.5 * T, 0.0, 1.0);
    ModelRoot->SetRelativeRotation(FRotator((1.0 - C * C) * 85.0, 0.0, 0.0));
    const FVector Shut(BaseEyeScale.X, BaseEyeScale.Y, BaseEyeScale.Z * 0.12);
    LeftEye->SetRelativeScale3D(Shut);
    RightEye->SetRelativeScale3D(Shut);
    LeftPupil->SetVisibility(false);
    RightPupil->SetVisibility(false);
    if (T > 1.6)
    {
        // Shrinks from 1.6 s to 2.0 s after death, being half size at 1.8 s. The floor of 0.01
        // keeps the scale from reaching zero.
        const double H = FMath::Max(1.0 - FMath::Clamp((T - 1.6) * 2.5, 0.0, 1.0), 0.01);
        ModelRoot->SetRelativeScale3D(BaseModelScale * H);
    }
    const UWorld* World = GetWorld();
    const float Dt = World ? World->GetDeltaSeconds() : 0.f;
    // Tick leaves before its own fade when the enemy is dead, so the flash fades here, at 6 per
    // second instead of 14 to linger longer.
    HitFlash = HitFlash * HitFlash >= 1e-8f ? HitFlash - HitFlash * FMath::Clamp(Dt * 6.f, 0.f, 1.f) : 0.f;
    if (T > DeathDuration)
        Destroy();
}

void AGlimmerfenEnemyBase::AnimateWalk(float DeltaSeconds)
{
    const double Now = GetWorldSeconds();
    const float Speed = float(GetVelocity().Size2D());
    // Speed sets the size of the stride: 400 cm/s gives 1 and 600 or more gives 1.5. Easing it
    // lets the limbs settle when the enemy stops.
    WalkBlend = EaseToward(WalkBlend, FMath::Clamp(Speed * 0.0025f, 0.f, 1.5f), DeltaSeconds, 8.f);
    const float M = WalkBlend;
    // Speed also sets the pace: 400 cm/s gives 11.8 radians a second, nearly two strides. The
    // phase runs on while standing, but WalkBlend then scales the swing to nothing. Wrapping keeps
    // the float small and precise.
    WalkPhase = std::fmod(WalkPhase + (Speed * 0.022f + 3.f) * DeltaSeconds, TwoPi);
    const float S = std::sin(WalkPhase);
    const float B = float(std::sin(Now * 2.2));
    const bool bStaggered = State == EGlimmerfenEnemyState::Staggered;

    LeftHip->SetRelativeRotation(FRotator(32.f * S * M, 0.f, 0.f));
    RightHip->SetRelativeRotation(FRotator(-32.f * S * M, 0.f, 0.f));
    // Each arm swings against the leg on its own side. The roll holds the arms off the body, a
    // little wider when walking, and the slow sine adds breathing.
    LeftShoulder->SetRelativeRotation(FRotator(-0.9f * 32.f * S * M, 0.f, 6.f * M + 8.f + 2.f * B));
    RightShoulder->SetRelativeRotation(FRotator(0.9f * 32.f * S * M, 0.f, -8.f - 6.f * M - 2.f * B));

    // Negative pitch leans forward into the walk, positive tips back in a stagger, as the fall in
    // UpdateDeath does.
    const float Lean = -7.f * M + (bStaggered ? 15.f : 0.f);
    // One move for both, so the body's parts are updated once a frame.
    BodyPivot->SetRelativeLocationAndRotation(BaseBodyLocation + FVector(0, 0, FMath::Abs(S) * 5.f * M + 1.2f * B), FRotator(Lean, 0.f, 5.f * S * M));

    // A staggered enemy shakes its head by up to 14 degrees, about four times a second.
    const double HeadRoll = -3.0 * S * M + (bStaggered ? 14.0 * std::sin(25.0 * Now) : 0.0);
    HeadPivot->SetRelativeRotation(FRotator(2.0 * std::sin(1.3 * Now), 4.0 * std::sin(0.7 * Now), HeadRoll));

    SquashAmount = SquashAmount * SquashAmount >= 1e-8f ? SquashAmount - SquashAmount * FMath::Clamp(DeltaSeconds * 10.f, 0.f, 1.f) : 0.f;
    const double Q = SquashAmount;
    // Width and height change in opposite ways so the body seems to keep its volume: after a hit
    // (1) it is 1.12 times as wide and 0.85 times as tall, then eases back.
    ModelRoot->SetRelativeScale3D(FVector(BaseModelScale.X * (1.0 + 0.12 * Q), BaseModelScale.Y * (1.0 + 0.12 * Q), BaseModelScale.Z * (1.0 - 0.15 * Q)));

    if (Now >= NextBlinkTime)
    {
        // Lids close for 0.12 s, with 2 to 5 s between the starts of two blinks.
        BlinkEndTime = Now + 0.12;
        NextBlinkTime = Now + 2.0 + 3.0 * FMath::FRand();
    }
    const double K = Now < BlinkEndTime ? 0.12 : 1.0;
    const FVector Eye(BaseEyeScale.X, BaseEyeScale.Y, BaseEyeScale.Z * K);
    const FVector Pupil(BasePupilScale.X, BasePupilScale.Y, BasePupilScale.Z * K);
    LeftEye->SetRelativeScale3D(Eye);
    RightEye->SetRelativeScale3D(Eye);
    LeftPupil->SetRelativeScale3D(Pupil);
    RightPupil->SetRelativeScale3D(Pupil);

    // Comes after the shared pose, so a subclass can replace the joints set above for an attack.
    // It isn't called for the dead.
    AnimateExtra(DeltaSeconds);
}

std::span<const FEnemyBodyRow> AGlimmerfenEnemyBase::GetBodyRows()
{
    // The table is a constant of the program, so the returned span stays valid for good.
    return EnemyBody;
}
