/*
 * Builds a hero out of plain basic shapes and runs its input, jumps, dash, action state, camera
 * shake and colours. Key and input-action handlers request actions; SetAction and EndAction move
 * CurrentAction on, and walking speed, turning and sword glow follow from it. Tick then advances
 * dash, action, shake, animation and colours in that order. Cooldowns and progress compare stored
 * times with GetNow, while hit-stop and shake run on real time. BeginPlay must capture the base
 * speeds, scales and camera position first, because later code works from those and not from the
 * current values.
 */
#include "GlimmerFen/GlimmerFenCharacter.h"

#include "Object/Reflect.h"
#include "Core/Math/MathUtility.h"
#include "Core/Math/RotationMatrix.h"
#include "Framework/Assets/BasicShapes.h"
#include "Framework/Assets/MaterialInstanceDynamic.h"
#include "Framework/Assets/MaterialInterface.h"
#include "Framework/Assets/StaticMesh.h"
#include "Framework/CameraComponent.h"
#include "Framework/CapsuleComponent.h"
#include "Framework/CharacterMovementComponent.h"
#include "Framework/Controller.h"
#include "Framework/PointLightComponent.h"
#include "Framework/SkeletalMeshComponent.h"
#include "Framework/SpringArmComponent.h"
#include "Framework/StaticMeshComponent.h"
#include "Framework/World.h"
#include "Framework/GameplayStatics.h"
#include "GlimmerFen/Audio/GlimmerfenAudio.h"
#include "GlimmerFen/GlimmerFen.h"
#include "GlimmerFen/GlimmerfenFX.h"
#include "Input/EnhancedInputComponent.h"

GF_IMPLEMENT_CLASS(AGlimmerFenCharacter, "/Script/GlimmerFen")
GF_ENUM_NAMES(EHeroColorSlot, "Skin", "Tunic", "Pants", "Hat", "Scarf", "Leather", "Gold", "Steel", "Dark", "EyeWhite", "Cheek", "Bedroll")
GF_ENUM_NAMES(EHeroAction, "None", "Slash1", "Slash2", "Slash3", "Charging", "ChargedSlash", "Cast", "Heal", "Dash", "Dead")

namespace
{
// The name has to match a vector parameter in the parts' material, since UpdatePartColors sends
// each final colour through it.
const FName ColorParam("Color");

// Speed factor and orient-to-movement flag of each action.
struct FActionMovement
{
    // Multiplies BaseWalkSpeed, so with the constructor's 500 cm/s a factor of 0.3 gives 150.
    float SpeedFactor;
    // False stops the body from turning towards its movement, so the hero can step sideways or
    // back while an attack keeps its facing.
    bool bOrientToMovement;
};
// Slowest to fastest with a base speed of 500: Dead 0, ChargedSlash 75, the three slashes 150,
// Charging 190, Heal 300, Cast 375, and None or Dash the full 500.
FActionMovement GetActionMovement(EHeroAction Action)
{
    // A new EHeroAction value without a case here falls through to the last return and moves like
    // None.
    switch (Action)
    {
    case EHeroAction::None: return {1.f, true};
    case EHeroAction::Slash1:
    case EHeroAction::Slash2:
    case EHeroAction::Slash3: return {0.3f, false};
    case EHeroAction::Charging: return {0.38f, false};
    case EHeroAction::ChargedSlash: return {0.15f, false};
    case EHeroAction::Cast: return {0.75f, false};
    case EHeroAction::Heal: return {0.6f, true};
    case EHeroAction::Dash: return {1.f, true};
    case EHeroAction::Dead: return {0.f, false};
    }
    // Reached only by a value that has no case above.
    return {1.f, true};
}

// The hero's figure, in creation order: ten pivots and 49 parts (the basic shapes are 100 cm across).
using enum EGlimmerfenBodyShape;
using S = EHeroColorSlot;
// Each row's parent stands above it, and new rows should keep that order, since a part attaches to
// something already created. The constructor looks several rows up by name, so a renamed row needs
// its lookup changed too. ModelRoot sits at -96, the capsule's half height, which puts the
// figure's origin at the feet. Sizes are multiples of 100 cm: SwordBlade is 86 cm long and centred
// at 57, so it spans 14 to 100 along SwordPivot, where SwordTip sits. ModelRoot's 0.88 then
// shrinks the whole figure.
constexpr FHeroBodyRow HeroBody[] = {
    // name            shape     parent            location (cm)    rotation (deg) size (scale)          slot
    {"AnimRoot",       Pivot,    nullptr,          {0, 0, 0}},
    {"ModelRoot",      Pivot,    "AnimRoot",       {0, 0, -96},     {},            {0.88, 0.88, 0.88}},
    {"BodyPivot",      Pivot,    "ModelRoot",      {0, 0, 35}},
    {"Body",           Sphere,   "BodyPivot",      {0, 0, 48},      {},            {0.82, 0.78, 1},       S::Tunic},
    {"TunicHem",       Cylinder, "BodyPivot",      {0, 0, 12},      {},            {0.74, 0.72, 0.1},     S::Tunic},
    {"Belt",           Cylinder, "BodyPivot",      {0, 0, 30},      {},            {0.8, 0.77, 0.08},     S::Leather},
    {"Buckle",         Cube,     "BodyPivot",      {39, 0, 30},     {},            {0.05, 0.13, 0.11},    S::Gold},
    {"Pouch",          Sphere,   "BodyPivot",      {18, -34, 24},   {},            {0.16, 0.12, 0.16},    S::Leather},
    {"Backpack",       Cube,     "BodyPivot",      {-40, 0, 56},    {},            {0.28, 0.54, 0.58},    S::Leather},
    {"BackpackFlap",   Cube,     "BodyPivot",      {-53, 0, 66},    {},            {0.04, 0.46, 0.3},     S::Pants},
    {"Bedroll",        Cylinder, "BodyPivot",      {-42, 0, 92},    {0, 0, 90},    {0.17, 0.17, 0.64},    S::Bedroll},
    {"StrapLeft",      Cube,     "BodyPivot",      {35, -17, 62},   {-16, 0, 0},   {0.04, 0.06, 0.5},     S::Leather},
    {"StrapRight",     Cube,     "BodyPivot",      {35, 17, 62},    {-16, 0, 0},   {0.04, 0.06, 0.5},     S::Leather},
    {"Scarf",          Cylinder, "BodyPivot",      {0, 0, 92},      {},            {0.62, 0.62, 0.15},    S::Scarf},
    {"ScarfTailPivot", Pivot,    "BodyPivot",      {-24, 14, 94}},
    {"ScarfTail",      Cube,     "ScarfTailPivot", {0, 0, -18},     {},            {0.05, 0.13, 0.38},    S::Scarf},
    {"ScarfTailTip",   Cube,     "ScarfTailPivot", {0, 0, -38},     {},            {0.05, 0.16, 0.06},    S::Gold},
    {"HeadPivot",      Pivot,    "BodyPivot",      {0, 0, 100}},
    {"Head",           Sphere,   "HeadPivot",      {0, 0, 25},      {},            {0.84, 0.84, 0.84},    S::Skin},
    {"LeftEye",        Sphere,   "HeadPivot",      {34, -14, 30},   {},            {0.17, 0.17, 0.21},    S::EyeWhite},
    {"RightEye",       Sphere,   "HeadPivot",      {34, 14, 30},    {},            {0.17, 0.17, 0.21},    S::EyeWhite},
    {"LeftPupil",      Sphere,   "HeadPivot",      {40.5, -14, 29}, {},            {0.085, 0.085, 0.11},  S::Dark},
    {"RightPupil",     Sphere,   "HeadPivot",      {40.5, 14, 29},  {},            {0.085, 0.085, 0.11},  S::Dark},
    {"LeftGlint",      Sphere,   "HeadPivot",      {44, -11.5, 33}, {},            {0.03, 0.03, 0.03},    S::EyeWhite},
    {"RightGlint",     Sphere,   "HeadPivot",      {44, 16.5, 33},  {},            {0.03, 0.03, 0.03},    S::EyeWhite},
    {"CheekLeft",      Sphere,   "HeadPivot",      {32, -25, 16},   {},            {0.05, 0.1, 0.06},     S::Cheek},
    {"CheekRight",     Sphere,   "HeadPivot",      {32, 25, 16},    {},            {0.05, 0.1, 0.06},     S::Cheek},
    {"Mouth",          Sphere,   "HeadPivot",      {39, 0, 13},     {},            {0.04, 0.1, 0.035},    S::Dark},
    {"Nose",           Sphere,   "HeadPivot",      {41, 0, 21},     {},            {0.06, 0.06, 0.06},    S::Cheek},
    {"HairTuft",       Sphere,   "HeadPivot",      {28, -10, 50},   {-20, 0, 0},   {0.18, 0.22, 0.1},     S::Pants},
    {"HatBrim",        Cylinder, "HeadPivot",      {0, 0, 55},      {-4, 0, 5},    {1.06, 1.06, 0.05},    S::Hat},
    {"HatCrown",       Sphere,   "HeadPivot",      {-1, 0, 62},     {},            {0.76, 0.76, 0.42},    S::Hat},
    {"HatBand",        Cylinder, "HeadPivot",      {-1, 0, 59},     {},            {0.79, 0.79, 0.07},    S::Leather},
    {"Feather",        Cube,     "HeadPivot",      {-12, 34, 70},   {-35, 0, -12}, {0.03, 0.07, 0.32},    S::Scarf},
    {"LeftShoulder",   Pivot,    "BodyPivot",      {0, -42, 80}},
    {"RightShoulder",  Pivot,    "BodyPivot",      {0, 42, 80}},
    {"LeftArm",        Sphere,   "LeftShoulder",   {0, 0, -20},     {},            {0.19, 0.19, 0.46},    S::Tunic},
    {"RightArm",       Sphere,   "RightShoulder",  {0, 0, -20},     {},            {0.19, 0.19, 0.46},    S::Tunic},
    {"LeftHand",       Sphere,   "LeftShoulder",   {0, 0, -44},     {},            {0.23, 0.23, 0.23},    S::Skin},
    {"RightHand",      Sphere,   "RightShoulder",  {0, 0, -44},     {},            {0.23, 0.23, 0.23},    S::Skin},
    {"LeftCuff",       Cylinder, "LeftShoulder",   {0, 0, -36},     {},            {0.2, 0.2, 0.05},      S::Leather},
    {"RightCuff",      Cylinder, "RightShoulder",  {0, 0, -36},     {},            {0.2, 0.2, 0.05},      S::Leather},
    {"SwordPivot",     Pivot,    "RightShoulder",  {3, 0, -46}},
    {"SwordGrip",      Cylinder, "SwordPivot",     {0, 0, 0},       {90, 0, 0},    {0.055, 0.055, 0.24},  S::Leather},
    {"SwordPommel",    Sphere,   "SwordPivot",     {-13, 0, 0},     {},            {0.09, 0.09, 0.09},    S::Gold},
    {"SwordGuard",     Cube,     "SwordPivot",     {12, 0, 0},      {},            {0.06, 0.32, 0.07},    S::Gold},
    {"SwordGuardGemL", Sphere,   "SwordPivot",     {12, -17, 0},    {},            {0.06, 0.06, 0.06},    S::Scarf},
    {"SwordGuardGemR", Sphere,   "SwordPivot",     {12, 17, 0},     {},            {0.06, 0.06, 0.06},    S::Scarf},
    {"SwordBlade",     Cube,     "SwordPivot",     {57, 0, 0},      {},            {0.86, 0.12, 0.035},   S::Steel},
    {"SwordTip",       Cube,     "SwordPivot",     {100, 0, 0},     {0, 45, 0},    {0.085, 0.085, 0.035}, S::Steel},
    {"SwordFuller",    Cube,     "SwordPivot",     {50, 0, 0},      {},            {0.6, 0.025, 0.04},    S::Gold},
    {"LeftHip",        Pivot,    "ModelRoot",      {0, -17, 36}},
    {"RightHip",       Pivot,    "ModelRoot",      {0, 17, 36}},
    {"LeftLeg",        Cylinder, "LeftHip",        {0, 0, -14},     {},            {0.17, 0.17, 0.28},    S::Pants},
    {"RightLeg",       Cylinder, "RightHip",       {0, 0, -14},     {},            {0.17, 0.17, 0.28},    S::Pants},
    {"LeftBoot",       Sphere,   "LeftHip",        {6, 0, -30},     {},            {0.3, 0.22, 0.15},     S::Leather},
    {"RightBoot",      Sphere,   "RightHip",       {6, 0, -30},     {},            {0.3, 0.22, 0.15},     S::Leather},
    {"LeftBootCuff",   Cylinder, "LeftHip",        {0, 0, -22},     {},            {0.2, 0.2, 0.05},      S::Leather},
    {"RightBootCuff",  Cylinder, "RightHip",       {0, 0, -22},     {},            {0.2, 0.2, 0.05},      S::Leather},
};
}  // namespace

// The order matters in the second half: the body is built first, then its components are looked up
// by name, and only then can the sword light attach to SwordPivot.
AGlimmerFenCharacter::AGlimmerFenCharacter()
{
    PrimaryActorTick.bCanEverTick = true;

    // The half height of 96 is repeated as ModelRoot's -96 in HeroBody; change both together or
    // the figure floats or sinks.
    GetCapsuleComponent()->InitCapsuleSize(42.f, 96.f);

    // The controller's rotation steers the camera only. The body turns through its movement or
    // through explicit SetActorRotation calls, so the player can look around a standing hero.
    bUseControllerRotationPitch = false;
    bUseControllerRotationYaw = false;
    bUseControllerRotationRoll = false;

    UCharacterMovementComponent* Move = GetCharacterMovement();
    Move->bOrientRotationToMovement = true;
    // Yaw only, at 720 degrees a second: a half turn takes a quarter of a second.
    Move->RotationRate = FRotator(0, 720, 0);
    Move->JumpZVelocity = 520.f;
    Move->AirControl = 0.4f;
    // BeginPlay copies this into BaseWalkSpeed, and each action then scales that copy.
    Move->MaxWalkSpeed = 500.f;
    Move->MinAnalogWalkSpeed = 20.f;
    Move->BrakingDecelerationWalking = 2000.f;
    Move->BrakingDecelerationFalling = 1500.f;

    CameraBoom = CreateDefaultSubobject<USpringArmComponent>("CameraBoom");
    // Attached to the root and not to the figure, so squashing or animating the model does not
    // move the camera.
    CameraBoom->SetupAttachment(GetRootComponent());
    CameraBoom->TargetArmLength = 400.f;
    // The boom swings with the control rotation and carries the camera round the hero.
    CameraBoom->bUsePawnControlRotation = true;
    CameraBoom->bEnableCameraLag = true;
    CameraBoom->CameraLagSpeed = 14.f;

    FollowCamera = CreateDefaultSubobject<UCameraComponent>("FollowCamera");
    FollowCamera->SetupAttachment(CameraBoom, USpringArmComponent::SocketName);
    // The boom already applies the control rotation, so the camera must not take it a second time.
    FollowCamera->bUsePawnControlRotation = false;

    JumpMaxHoldTime = 0.f;
    // Allows one extra jump in the air; OnJumped_Implementation gives that second jump its own
    // effects.
    JumpMaxCount = 2;

    // The inherited skeletal mesh is not used for display, as the visible figure is made of static
    // shapes. It is hidden and takes no part in collision.
    USkeletalMeshComponent* Skeletal = GetMesh();
    Skeletal->SetVisibility(false);
    Skeletal->SetHiddenInGame(true);
    Skeletal->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    Skeletal->VisibilityBasedAnimTickOption = EVisibilityBasedAnimTickOption::OnlyTickPoseWhenRendered;

    // The callback records mesh parts with their colour slot; pivots have no mesh and are not in
    // ModelParts. Material starts as null and is filled in by EnsurePartMaterials.
    BuildGlimmerfenBody(*this, HeroBody, [this](UStaticMeshComponent& Part, EHeroColorSlot Slot) { ModelParts.push_back({&Part, Slot, nullptr}); });
    // The strings must equal the names in HeroBody. Code that uses these pointers later checks
    // them for null.
    AnimRoot = FindBodyComponent<USceneComponent>(*this, "AnimRoot");
    ModelRoot = FindBodyComponent<USceneComponent>(*this, "ModelRoot");
    BodyPivot = FindBodyComponent<USceneComponent>(*this, "BodyPivot");
    ScarfTailPivot = FindBodyComponent<USceneComponent>(*this, "ScarfTailPivot");
    HeadPivot = FindBodyComponent<USceneComponent>(*this, "HeadPivot");
    LeftEye = FindBodyComponent<UStaticMeshComponent>(*this, "LeftEye");
    RightEye = FindBodyComponent<UStaticMeshComponent>(*this, "RightEye");
    LeftPupil = FindBodyComponent<UStaticMeshComponent>(*this, "LeftPupil");
    RightPupil = FindBodyComponent<UStaticMeshComponent>(*this, "RightPupil");
    LeftShoulder = FindBodyComponent<USceneComponent>(*this, "LeftShoulder");
    RightShoulder = FindBodyComponent<USceneComponent>(*this, "RightShoulder");
    LeftHand = FindBodyComponent<UStaticMeshComponent>(*this, "LeftHand");
    SwordPivot = FindBodyComponent<USceneComponent>(*this, "SwordPivot");
    SwordBlade = FindBodyComponent<UStaticMeshComponent>(*this, "SwordBlade");
    LeftHip = FindBodyComponent<USceneComponent>(*this, "LeftHip");
    RightHip = FindBodyComponent<USceneComponent>(*this, "RightHip");
    // Reads SwordBlade, so it has to follow that lookup.
    BladeParts = {SwordBlade, FindBodyComponent<UStaticMeshComponent>(*this, "SwordTip")};

    // Dark until an action makes the sword glow; UpdatePartColors sets its colour and intensity on
    // every call.
    SwordLight = CreateDefaultSubobject<UPointLightComponent>("SwordLight");
    SwordLight->SetupAttachment(SwordPivot);
    SwordLight->SetRelativeLocation(FVector(60, 0, 0));
    SwordLight->SetIntensityUnits(ELightUnits::Candelas);
    SwordLight->SetIntensity(0.f);
    SwordLight->SetAttenuationRadius(350.f);
    SwordLight->SetCastShadows(false);
}

// Registers fields and functions under their string names. Those names are what config and content
// refer to, so renaming a string breaks existing references even though the C++ still compiles.
void AGlimmerFenCharacter::StaticReflect(UClass& C)
{
    C.SetConfigName("Game");
    C.AddProperty("CameraBoom", &ThisClass::CameraBoom, CPF_Instanced);
    C.AddProperty("FollowCamera", &ThisClass::FollowCamera, CPF_Instanced);
    // The input actions come from content, through the game's config.
    C.AddProperty("JumpAction", &ThisClass::JumpAction, CPF_Edit | CPF_Config);
    C.AddProperty("MoveAction", &ThisClass::MoveAction, CPF_Edit | CPF_Config);
    C.AddProperty("LookAction", &ThisClass::LookAction, CPF_Edit | CPF_Config);
    C.AddProperty("MouseLookAction", &ThisClass::MouseLookAction, CPF_Edit | CPF_Config);
    C.AddProperty("MaxHealth", &ThisClass::MaxHealth, CPF_Edit);
    // A value edited here does not survive the start of play, because BeginPlay overwrites it with
    // MaxHealth.
    C.AddProperty("CurrentHealth", &ThisClass::CurrentHealth, CPF_Edit);
    C.AddProperty("HurtInvulnerability", &ThisClass::HurtInvulnerability, CPF_Edit);
    C.AddProperty("ProjectileCooldown", &ThisClass::ProjectileCooldown, CPF_Edit);
    C.AddProperty("HealAmount", &ThisClass::HealAmount, CPF_Edit);
    C.AddProperty("HealCooldown", &ThisClass::HealCooldown, CPF_Edit);
    C.AddProperty("DashSpeed", &ThisClass::DashSpeed, CPF_Edit);
    C.AddProperty("DashCooldown", &ThisClass::DashCooldown, CPF_Edit);
    C.AddProperty("DashDuration", &ThisClass::DashDuration, CPF_Edit);
    C.AddProperty("SlashDamage", &ThisClass::SlashDamage, CPF_Edit);
    C.AddProperty("FinisherDamage", &ThisClass::FinisherDamage, CPF_Edit);
    C.AddProperty("SlashRange", &ThisClass::SlashRange, CPF_Edit);
    C.AddProperty("ChargedMinDamage", &ThisClass::ChargedMinDamage, CPF_Edit);
    C.AddProperty("ChargedMaxDamage", &ThisClass::ChargedMaxDamage, CPF_Edit);
    C.AddProperty("ChargeTime", &ThisClass::ChargeTime, CPF_Edit);
    C.AddProperty("ChargedMinRadius", &ThisClass::ChargedMinRadius, CPF_Edit);
    C.AddProperty("ChargedMaxRadius", &ThisClass::ChargedMaxRadius, CPF_Edit);
    // These colours are read afresh by each UpdatePartColors call, so a change shows at the next
    // one without rebuilding materials.
    C.AddProperty("SkinColor", &ThisClass::SkinColor, CPF_Edit);
    C.AddProperty("TunicColor", &ThisClass::TunicColor, CPF_Edit);
    C.AddProperty("PantsColor", &ThisClass::PantsColor, CPF_Edit);
    C.AddProperty("HatColor", &ThisClass::HatColor, CPF_Edit);
    C.AddProperty("ScarfColor", &ThisClass::ScarfColor, CPF_Edit);
    C.AddProperty("LeatherColor", &ThisClass::LeatherColor, CPF_Edit);
    C.AddProperty("GoldColor", &ThisClass::GoldColor, CPF_Edit);
    C.AddProperty("SteelColor", &ThisClass::SteelColor, CPF_Edit);
    C.AddProperty("ChargeGlowColor", &ThisClass::ChargeGlowColor, CPF_Edit);
    C.AddProperty("HealColor", &ThisClass::HealColor, CPF_Edit);
    C.AddFunction("DoMove", &ThisClass::DoMove);
    C.AddFunction("DoLook", &ThisClass::DoLook);
    C.AddFunction("DoJumpStart", &ThisClass::DoJumpStart);
    C.AddFunction("DoJumpEnd", &ThisClass::DoJumpEnd);
    C.AddFunction("Dash", &ThisClass::Dash);
    C.AddFunction("GetCurrentAction", &ThisClass::GetCurrentAction);
    C.AddFunction("LightAttack", &ThisClass::LightAttack);
    C.AddFunction("StartChargeAttack", &ThisClass::StartChargeAttack);
    C.AddFunction("ReleaseChargeAttack", &ThisClass::ReleaseChargeAttack);
    C.AddFunction("GetChargePercent", &ThisClass::GetChargePercent);
    C.AddFunction("FireProjectile", &ThisClass::FireProjectile);
    C.AddFunction("Heal", &ThisClass::Heal);
    C.AddFunction("IsInvulnerable", &ThisClass::IsInvulnerable);
    C.AddFunction("GetHealthPercent", &ThisClass::GetHealthPercent);
    C.AddFunction("GetDashCooldownRemaining", &ThisClass::GetDashCooldownRemaining);
    C.AddFunction("GetHealCooldownRemaining", &ThisClass::GetHealCooldownRemaining);
    C.AddFunction("GetProjectileCooldownRemaining", &ThisClass::GetProjectileCooldownRemaining);
}

// Gives the untinted colour of a slot. UpdatePartColors starts from it on each call and lays glow,
// healing and hurt tints over it.
FLinearColor AGlimmerFenCharacter::GetSlotColor(EHeroColorSlot Slot) const
{
    switch (Slot)
    {
    case EHeroColorSlot::Skin: return SkinColor;
    case EHeroColorSlot::Tunic: return TunicColor;
    case EHeroColorSlot::Pants: return PantsColor;
    case EHeroColorSlot::Hat: return HatColor;
    case EHeroColorSlot::Scarf: return ScarfColor;
    case EHeroColorSlot::Leather: return LeatherColor;
    case EHeroColorSlot::Gold: return GoldColor;
    case EHeroColorSlot::Steel: return SteelColor;
    // The last four slots have fixed colours and no editable property.
    case EHeroColorSlot::Dark: return FLinearColor(0.04f, 0.03f, 0.03f, 1.f);
    case EHeroColorSlot::EyeWhite: return FLinearColor(0.98f, 0.97f, 0.94f, 1.f);
    case EHeroColorSlot::Cheek: return FLinearColor(1.f, 0.45f, 0.42f, 1.f);
    case EHeroColorSlot::Bedroll: return FLinearColor(0.72f, 0.6f, 0.42f, 1.f);
    }
    // White marks a slot that has no case above.
    return FLinearColor::White;
}

// Game time, which slows down with global time dilation, so cooldowns and action progress stretch
// during a hit-stop. Without a world it returns 0.
double AGlimmerFenCharacter::GetNow() const
{
    const UWorld* World = GetWorld();
    return World ? World->GetTimeSeconds() : 0.0;
}

FVector AGlimmerFenCharacter::GetFeetLocation() const
{
    const UCapsuleComponent* Capsule = GetCapsuleComponent();
    // The unscaled half height times the component's own Z scale: a hero scaled to 1.5 gives 96 *
    // 1.5 = 144 cm. Without a capsule the result is simply the actor's location.
    const double HalfHeight = Capsule ? double(Capsule->GetUnscaledCapsuleHalfHeight()) * Capsule->GetComponentScale().Z : 0.0;
    return GetActorLocation() - FVector(0, 0, HalfHeight);
}

// ----- lifecycle -----

void AGlimmerFenCharacter::BeginPlay()
{
    Super::BeginPlay();
    // Each hero starts play at full health, whatever CurrentHealth held before.
    CurrentHealth = MaxHealth;
    // Repeats the constructor's settings, because values loaded for a subclass or a placed
    // instance can replace constructor defaults.
    if (USkeletalMeshComponent* Skeletal = GetMesh())
    {
        Skeletal->SetVisibility(false);
        Skeletal->SetHiddenInGame(true);
        Skeletal->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    }
    // Taken once, before any action or dash alters them. UpdateMovementForAction multiplies
    // BaseWalkSpeed and EndDash writes the flying values back; if these were read again during an
    // action, the reduced speed would become the new base.
    if (const UCharacterMovementComponent* Move = GetCharacterMovement())
    {
        BaseWalkSpeed = Move->MaxWalkSpeed;
        BaseFlySpeed = Move->MaxFlySpeed;
        BaseBrakingDecelerationFlying = Move->BrakingDecelerationFlying;
    }
    if (ModelRoot)
        BaseModelScale = ModelRoot->GetRelativeScale3D();
    // The left eye serves for both, as the two eye rows in HeroBody have the same scale; so do the
    // pupils.
    if (LeftEye)
        BaseEyeScale = LeftEye->GetRelativeScale3D();
    if (LeftPupil)
        BasePupilScale = LeftPupil->GetRelativeScale3D();
    // The shake offset is added to this resting position each frame, so the camera returns to it
    // exactly when the shake ends.
    if (FollowCamera)
        BaseCameraLocation = FollowCamera->GetRelativeLocation();
    // Holds the first blink back until two seconds into play.
    NextBlinkTime = GetNow() + 2.0;
    // Covers parts that did not get a material during construction; the others keep theirs.
    EnsurePartMaterials();
}

void AGlimmerFenCharacter::OnConstruction(const FTransform& Transform)
{
    Super::OnConstruction(Transform);
    // Gives the figure its colours before play begins. Construction can run repeatedly, which is
    // fine because parts that already have a material are passed over.
    EnsurePartMaterials();
}

void AGlimmerFenCharacter::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    // The dash comes first, so its velocity is in place before the other updates. Colours come
    // last, so the glow reflects the action and charge as the earlier steps left them.
    UpdateDash(DeltaSeconds);
    UpdateAction(DeltaSeconds);
    UpdateHitStopAndShake(DeltaSeconds);
    UpdateAnimation(DeltaSeconds);
    UpdatePartColors();
}

// ----- input -----

void AGlimmerFenCharacter::SetupPlayerInputComponent(UInputComponent* PlayerInputComponent)
{
    Super::SetupPlayerInputComponent(PlayerInputComponent);
    if (!PlayerInputComponent)
        return;

    // Fixed keys, bound whatever mapping the content provides.
    PlayerInputComponent->BindKey(FInputChord(EKeys::E), IE_Pressed, this, &ThisClass::Dash);
    PlayerInputComponent->BindKey(FInputChord(EKeys::Q), IE_Pressed, this, &ThisClass::Heal);
    PlayerInputComponent->BindKey(FInputChord(EKeys::C), IE_Pressed, this, &ThisClass::FireProjectile);
    PlayerInputComponent->BindKey(FInputChord(EKeys::LeftMouseButton), IE_Pressed, this, &ThisClass::LightAttack);
    // Press and release form a pair: the charge starts on the first and is let go on the second.
    // The gamepad's top face button is bound the same way.
    PlayerInputComponent->BindKey(FInputChord(EKeys::RightMouseButton), IE_Pressed, this, &ThisClass::StartChargeAttack);
    PlayerInputComponent->BindKey(FInputChord(EKeys::RightMouseButton), IE_Released, this, &ThisClass::ReleaseChargeAttack);
    PlayerInputComponent->BindKey(FInputChord(EKeys::Gamepad_FaceButton_Left), IE_Pressed, this, &ThisClass::LightAttack);
    PlayerInputComponent->BindKey(FInputChord(EKeys::Gamepad_FaceButton_Top), IE_Pressed, this, &ThisClass::StartChargeAttack);
    PlayerInputComponent->BindKey(FInputChord(EKeys::Gamepad_FaceButton_Top), IE_Released, this, &ThisClass::ReleaseChargeAttack);
    PlayerInputComponent->BindKey(FInputChord(EKeys::Gamepad_FaceButton_Right), IE_Pressed, this, &ThisClass::Dash);
    PlayerInputComponent->BindKey(FInputChord(EKeys::Gamepad_LeftShoulder), IE_Pressed, this, &ThisClass::Heal);
    PlayerInputComponent->BindKey(FInputChord(EKeys::Gamepad_RightShoulder), IE_Pressed, this, &ThisClass::FireProjectile);

    // Moving, looking and jumping are bound only through this component. With any other kind the
    // error is logged and just the fixed keys above work.
    if (auto* Enhanced = Cast<UEnhancedInputComponent>(PlayerInputComponent))
    {
        Enhanced->BindAction(JumpAction, ETriggerEvent::Started, this, &ThisClass::DoJumpStart);
        // The cast makes the object's type match the class of the member function, since
        // StopJumping belongs to ACharacter.
        Enhanced->BindAction(JumpAction, ETriggerEvent::Completed, static_cast<ACharacter*>(this), &ACharacter::StopJumping);
        Enhanced->BindAction(MoveAction, ETriggerEvent::Triggered, this, &ThisClass::HandleMoveInput);
        // Mouse and stick are separate actions, so content can scale them differently, but both
        // end in the same handler.
        Enhanced->BindAction(MouseLookAction, ETriggerEvent::Triggered, this, &ThisClass::HandleLookInput);
        Enhanced->BindAction(LookAction, ETriggerEvent::Triggered, this, &ThisClass::HandleLookInput);
    }
    else
    {
        GF_LOG(LogGlimmerFen, Error,
               "'%s' Failed to find an Enhanced Input component! This game is built to use the Enhanced Input system. If you intend to use the "
               "legacy system, then you will need to update this C++ file.",
               *GetName());
    }
}

void AGlimmerFenCharacter::HandleMoveInput(const FInputActionValue& Value)
{
    // X is the sideways part and Y the forward part, matching DoMove's parameter order.
    const FVector2D Axis = Value.Get<FVector2D>();
    DoMove(float(Axis.X), float(Axis.Y));
}

void AGlimmerFenCharacter::HandleLookInput(const FInputActionValue& Value)
{
    const FVector2D Axis = Value.Get<FVector2D>();
    DoLook(float(Axis.X), float(Axis.Y));
}

void AGlimmerFenCharacter::DoMove(float Right, float Forward)
{
    // A dash sets its own velocity and a dead hero stays put, so movement input is dropped in both
    // cases.
    if (bIsDashing || CurrentAction == EHeroAction::Dead || !GetController())
        return;
    // Only the yaw is kept, so looking up or down does not shorten the step. At a yaw of 90
    // degrees the X axis is (0, 1, 0), and Forward = 1 moves the hero along world +Y.
    const FRotator YawRotation(0, GetController()->GetControlRotation().Yaw, 0);
    const FRotationMatrix Yaw(YawRotation);
    AddMovementInput(Yaw.GetUnitAxis(EAxis::X), Forward);
    AddMovementInput(Yaw.GetUnitAxis(EAxis::Y), Right);
}

void AGlimmerFenCharacter::DoLook(float Yaw, float Pitch)
{
    // Having a controller is the only condition, so the camera can still be turned during a dash
    // or after death.
    if (!GetController())
        return;
    AddControllerYawInput(Yaw);
    AddControllerPitchInput(Pitch);
}

void AGlimmerFenCharacter::DoJumpStart()
{
    // Ordinary slashes, charging, casting and healing do not block a jump.
    if (bIsDashing || CurrentAction == EHeroAction::ChargedSlash || CurrentAction == EHeroAction::Dead)
        return;
    Jump();
}

void AGlimmerFenCharacter::DoJumpEnd() { StopJumping(); }

// ----- jumps and landing -----

void AGlimmerFenCharacter::OnJumped_Implementation()
{
    Super::OnJumped_Implementation();
    // Jumps and dashes set a negative Squash, landings a positive one.
    Squash = -0.6f;
    const FVector Feet = GetFeetLocation();
    // With JumpMaxCount at 2, a count below 2 is the first jump and gets dust; otherwise it is the
    // jump in the air, which gets a ring and starts the flip.
    if (JumpCurrentCount < 2)
    {
        AGlimmerfenFX::SpawnDust(this, Feet, 5, 0.2f);
        UGlimmerfenAudioSubsystem::PlaySoundAtLocation(this, EGlimmerfenSound::Jump, Feet, 1.f, 1.f);
    }
    else
    {
        // Zero starts the flip's clock; Landed sets it to -1, meaning no flip.
        FlipTime = 0.f;
        AGlimmerfenFX::SpawnRing(this, Feet + FVector(0, 0, 10), FLinearColor(0.95f, 0.95f, 1.f, 1.f), 15.f, 90.f, 0.25f, 0.12f, 14, FRotator::ZeroRotator);
        UGlimmerfenAudioSubsystem::PlaySoundAtLocation(this, EGlimmerfenSound::DoubleJump, Feet, 1.f, 1.f);
    }
}

void AGlimmerFenCharacter::Landed(const FHitResult& Hit)
{
    // Read before the base class handles the landing, which can change the velocity. The sign is
    // turned so that falling counts as positive.
    const float FallSpeed = GetCharacterMovement() ? -float(GetCharacterMovement()->Velocity.Z) : 0.f;
    Super::Landed(Hit);
    FlipTime = -1.f;
    // A fall at 550 cm/s gives 0.5. Below 275 the lower limit of 0.25 applies, so even a small hop
    // shows, and from 1100 upwards it stays at 1.
    Squash = FMath::Clamp(FallSpeed / 1100.f, 0.25f, 1.f);
    if (FallSpeed > 450.f)
    {
        const FVector Feet = GetFeetLocation();
        AGlimmerfenFX::SpawnDust(this, Feet, FallSpeed > 900.f ? 9 : 5, 0.24f);
        // Volume grows from 0.6 at 450 cm/s to 1.3 at 1400 and then stays there; a landing at 925
        // gives 0.6 + 0.7 * 0.5 = 0.95.
        UGlimmerfenAudioSubsystem::PlaySoundAtLocation(this, EGlimmerfenSound::HardLanding, Feet, 0.6f + 0.7f * FMath::Clamp((FallSpeed - 450.f) / 950.f, 0.f, 1.f), 1.f);
    }
    else if (FallSpeed > 150.f)
    {
        UGlimmerfenAudioSubsystem::PlaySoundAtLocation(this, EGlimmerfenSound::Footstep, GetActorLocation(), 1.4f, 1.f);
    }
}

// ----- dash -----

void AGlimmerFenCharacter::Dash()
{
    UWorld* World = GetWorld();
    UCharacterMovementComponent* Move = GetCharacterMovement();
    // A dash may break off a slash, a charge, a cast or a heal, but not a charged slash. Without a
    // world, a movement component or an active movement mode there is nothing to drive it.
    if (!World || bIsDashing || CurrentHealth <= 0.f || CurrentAction == EHeroAction::ChargedSlash || CurrentAction == EHeroAction::Dead || !Move ||
        Move->MovementMode == MOVE_None || Move->IsSwimming())
        return;
    const double Now = GetNow();
    if (Now < NextDashTime)
        return;

    // Dashes where the player is steering; with no input it goes the way the hero faces.
    FVector Direction = GetLastMovementInputVector();
    if (FMath::Abs(Direction.X) <= 0.0001 && FMath::Abs(Direction.Y) <= 0.0001)
        Direction = GetRootComponent() ? GetActorForwardVector() : FVector(1, 0, 0);
    // Keeps the dash level, even if the input or the facing has a vertical part.
    Direction.Z = 0;
    // A unit vector is kept as it is; anything shorter than 1e-4 becomes zero.
    const double LengthSquared = Direction.SizeSquared();
    if (LengthSquared != 1.0)
        Direction = LengthSquared >= 1e-8 ? Direction / FMath::Sqrt(LengthSquared) : FVector::ZeroVector;
    DashDirection = Direction;

    // An attack queued before the dash is dropped, so it does not go off when the dash ends.
    bAttackBuffered = false;
    // Must come before bIsDashing is set: UpdateMovementForAction leaves the walking speed alone
    // during a dash, so this call is what lifts the slowdown of an interrupted slash or charge.
    SetAction(EHeroAction::Dash, DashDuration);
    bIsDashing = true;
    // Zero lets the next UpdateDash draw the first trail at once.
    NextSparkTime = 0;
    // Counts from the start of the dash. With a cooldown of 1 s and a duration of 0.2 s, the next
    // dash is possible 0.8 s after this one ends.
    NextDashTime = Now + DashCooldown;
    // The protection outlasts the dash by 0.08 s, and the maximum keeps a longer one already
    // running. At time 10 with a duration of 0.2 s it lasts until 10.28, but an existing end at
    // 10.5 stays.
    InvulnerableUntil = FMath::Max(InvulnerableUntil, Now + DashDuration + 0.08);
    SetActorRotation(DashDirection.Rotation());

    // Flying takes gravity out, and zero braking keeps the speed constant, so the dash runs
    // straight. EndDash must undo all of this.
    Move->SetMovementMode(MOVE_Flying);
    Move->MaxFlySpeed = DashSpeed;
    Move->BrakingDecelerationFlying = 0.f;
    Move->Velocity = DashDirection * double(DashSpeed);

    AGlimmerfenFX::SpawnDust(this, GetFeetLocation(), 7, 0.24f);
    UGlimmerfenAudioSubsystem::PlaySoundAtLocation(this, EGlimmerfenSound::Dash, GetActorLocation(), 1.f, 1.f);
    // The ring's Z axis points along the dash, so the hero passes through it.
    AGlimmerfenFX::SpawnRing(this, GetActorLocation(), FLinearColor(0.9f, 0.97f, 1.f, 1.f), 30.f, 110.f, 0.2f, 0.1f, 14, FRotationMatrix::MakeFromZ(DashDirection).Rotator());
    Squash = -0.5f;
    // The floor of 0.01 s matters because a timer rate of zero or less clears the timer instead of
    // starting it, and EndDash is what restores the flying speed and braking.
    World->GetTimerManager().SetTimer(DashTimerHandle, this, &ThisClass::EndDash, FMath::Max(DashDuration, 0.01f), false);
}

void AGlimmerFenCharacter::EndDash()
{
    // A second call does nothing, so the restored speeds and velocity are not applied twice.
    if (!bIsDashing)
        return;
    // Cleared before EndAction runs, otherwise UpdateMovementForAction would skip the walking
    // speed.
    bIsDashing = false;
    UCharacterMovementComponent* Move = GetCharacterMovement();
    // Done for a dead hero too, so the dash settings never outlive the dash.
    if (Move)
    {
        Move->MaxFlySpeed = BaseFlySpeed;
        Move->BrakingDecelerationFlying = BaseBrakingDecelerationFlying;
    }
    // A dead hero keeps whatever movement mode and velocity it has.
    if (CurrentAction != EHeroAction::Dead && Move)
    {
        // Falling brings gravity back, whether the dash ended in the air or on the ground.
        Move->SetMovementMode(MOVE_Falling);
        // Keeps some momentum without launching the hero. With a base walking speed of 500 the
        // first limit is 600, so a DashSpeed of 1500 leaves 450 and anything above 2000 leaves
        // 600.
        Move->Velocity = DashDirection * double(FMath::Min(BaseWalkSpeed * 1.2f, DashSpeed * 0.3f));
    }
    // Skipped if another action, such as Dead, has replaced the dash in the meantime.
    if (CurrentAction == EHeroAction::Dash)
        EndAction();
}

void AGlimmerFenCharacter::UpdateDash(float DeltaSeconds)
{
    if (!bIsDashing)
        return;
    // Written again every frame, so collisions or other movement effects cannot wear the speed
    // down before the timer ends the dash.
    if (UCharacterMovementComponent* Move = GetCharacterMovement())
        Move->Velocity = DashDirection * double(DashSpeed);
    const double Now = GetNow();
    // At most one trail per frame and at least 0.025 s apart: at 60 frames a second that is every
    // second frame.
    if (Now >= NextSparkTime)
    {
        NextSparkTime = Now + 0.025;
        PlayDashTrail();
    }
}

// ----- action state -----

void AGlimmerFenCharacter::SetAction(EHeroAction Action, float Duration)
{
    // The start time, the event flag and the duration are reset together with the action, so
    // nothing of the previous action's progress carries over.
    CurrentAction = Action;
    ActionStartTime = GetNow();
    bActionEventFired = false;
    // The minimum keeps GetActionProgress from dividing by zero.
    ActionDuration = FMath::Max(Duration, 0.01f);
    // Has to follow the change of CurrentAction, from which it reads the speed and turning rule.
    UpdateMovementForAction();
}

float AGlimmerFenCharacter::GetActionProgress() const
{
    if (ActionDuration <= 0.f)
        return 1.f;
    // An action begun at 10.0 with a duration of 0.4 s has progress 0.25 at 10.1, and stays at 1
    // once its time is over.
    return FMath::Clamp(float((GetNow() - ActionStartTime) / double(ActionDuration)), 0.f, 1.f);
}

void AGlimmerFenCharacter::UpdateMovementForAction()
{
    UCharacterMovementComponent* Move = GetCharacterMovement();
    if (!Move)
        return;
    const FActionMovement M = GetActionMovement(CurrentAction);
    // Always computed from the base speed, so one slash after another stays at 150 and does not
    // shrink to 45.
    if (!bIsDashing)
        Move->MaxWalkSpeed = BaseWalkSpeed * M.SpeedFactor;
    Move->bOrientRotationToMovement = M.bOrientToMovement;
}

void AGlimmerFenCharacter::EndAction()
{
    // Death is final here: a late timer or a finished action cannot bring the hero back to None.
    if (CurrentAction == EHeroAction::Dead)
        return;
    CurrentAction = EHeroAction::None;
    // Normal movement is restored before a follow-up starts, in case no new action results from
    // it.
    UpdateMovementForAction();
    // A held charge button wins over a queued attack, and the queued attack stays queued.
    if (bChargeHeld)
    {
        StartChargeAttack();
    }
    else if (bAttackBuffered)
    {
        // Cleared before the call, so anything LightAttack does to the flag is kept.
        bAttackBuffered = false;
        LightAttack();
    }
}

float AGlimmerFenCharacter::GetChargePercent() const
{
    // Zero in every other action, so code that needs the charge reached must read it before
    // leaving Charging.
    if (CurrentAction != EHeroAction::Charging)
        return 0.f;
    // With a ChargeTime of 1.2 s, holding for 0.3 s gives 0.25. The floor of 0.05 s prevents a
    // division by zero.
    return FMath::Clamp(float((GetNow() - ChargeStartTime) / double(FMath::Max(ChargeTime, 0.05f))), 0.f, 1.f);
}

void AGlimmerFenCharacter::FaceControlRotation(bool bInstant, float DeltaSeconds)
{
    const AController* Controller = GetController();
    if (!Controller)
        return;
    // Only the yaw is taken, so the hero stays upright when the camera looks up or down.
    const FRotator Target(0, Controller->GetControlRotation().Yaw, 0);
    // The gradual way covers a share of the remaining angle each frame: at 60 frames a second 14 /
    // 60, about 23 percent.
    if (bInstant)
        SetActorRotation(Target);
    else
        SetActorRotation(FMath::RInterpTo(GetActorRotation(), Target, DeltaSeconds, 14.f));
}

void AGlimmerFenCharacter::UpdateHitStopAndShake(float DeltaSeconds)
{
    UWorld* World = GetWorld();
    // Compared in real time, because game time itself is slowed by the hit-stop and would stretch
    // the pause.
    if (World && bHitStopActive && World->GetRealTimeSeconds() >= HitStopEndRealTime)
    {
        bHitStopActive = false;
        // The dilation is global, so this returns the whole world to normal speed, not just the
        // hero.
        UGameplayStatics::SetGlobalTimeDilation(this, 1.f);
    }
    // The frame's real length. Dividing the dilated delta by the dilation now in force would be
    // wrong on the frame a hit-stop starts (that frame ran undilated) and wipe out the hit's shake.
    const float RealDelta = World ? World->GetRealDeltaSeconds() : DeltaSeconds;
    // Takes off 7 times the frame length: about 12 percent at 60 frames a second, and all of it in
    // a frame longer than 1/7 s. Values under 1e-4 become exactly zero, so the decay comes to an
    // end.
    if (CameraShake * CameraShake >= 1e-8f)
        CameraShake -= CameraShake * FMath::Clamp(7.f * RealDelta, 0.f, 1.f);
    else
        CameraShake = 0.f;
    // Squaring lets strong hits stand out and the tail fade quickly: a shake of 1 allows up to 14
    // cm, 0.5 only 3.5.
    const float Amount = 14.f * CameraShake * CameraShake;
    const float T = World ? float(World->GetRealTimeSeconds()) : 0.f;
    // Sideways and vertical offsets sample the noise at different rates and positions, so the
    // camera does not just slide along a diagonal.
    if (FollowCamera)
        FollowCamera->SetRelativeLocation(BaseCameraLocation +
                                          FVector(0, Amount * FMath::PerlinNoise1D(31.f * T), Amount * FMath::PerlinNoise1D(37.f * T + 17.f)));
}

// ----- colours -----

void AGlimmerFenCharacter::EnsurePartMaterials()
{
    // Gives each part its own material instance, so parts can be coloured separately. Parts with
    // no mesh yet are left for a later call, and existing instances are not replaced.
    for (FHeroModelPart& Part : ModelParts)
        if (Part.Mesh && Part.Mesh->GetStaticMesh() && !Part.Material)
            Part.Material = Part.Mesh->CreateDynamicMaterialInstance(0);
    // New instances get their colours straight away and do not wait for the next Tick.
    UpdatePartColors();
}

void AGlimmerFenCharacter::UpdatePartColors()
{
    const UWorld* World = GetWorld();
    const float Dt = World ? World->GetDeltaSeconds() : 0.f;
    // Fades a value towards zero and sets it to zero below 1e-4. With a frame of 0.016 s the hurt
    // flash loses 16 percent and the heal glow about 5. The frame time is the dilated one, so both
    // linger during a hit-stop.
    auto Relax = [Dt](float V, float Rate) { return V * V < 1e-8f ? 0.f : V - V * FMath::Clamp(Dt * Rate, 0.f, 1.f); };
    HurtFlash = Relax(HurtFlash, 10.f);
    HealGlow = Relax(HealGlow, 3.f);

    float Glow = 0.f;
    switch (CurrentAction)
    {
    case EHeroAction::Charging:
    {
        const float Charge = GetChargePercent();
        // A half charge glows at 0.4. At full charge the glow pulses between 0.7 and 1, about
        // three times a second, which tells the player that holding longer adds nothing.
        Glow = Charge >= 1.f ? 0.85f + 0.15f * FMath::Sin(20.f * float(GetNow())) : 0.8f * Charge;
        break;
    }
    // Fades out over the action. The floor of 0.4 keeps a weak slash visible: a power of 0.25
    // starts at 0.4 and is down to 0.2 halfway through.
    case EHeroAction::ChargedSlash: Glow = (1.f - GetActionProgress()) * FMath::Max(ChargedSlashPower, 0.4f); break;
    case EHeroAction::Slash1:
    case EHeroAction::Slash2:
    case EHeroAction::Slash3: Glow = 0.25f; break;
    default: break;
    }

    if (SwordLight)
    {
        SwordLight->SetLightColor(ChargeGlowColor, true);
        // An ordinary slash gives 40 candelas and the peak of a full charge 160; without glow the
        // light goes dark.
        SwordLight->SetIntensity(160.f * Glow);
    }
    // Both targets are mixed with some white, so the tints look like light and not like flat
    // paint.
    const FLinearColor SteelTarget = ChargeGlowColor + (FLinearColor::White - ChargeGlowColor) * 0.25f;
    const FLinearColor FlashTarget = HurtFlashColor + (FLinearColor::White - HurtFlashColor) * 0.35f;
    for (const FHeroModelPart& Part : ModelParts)
    {
        if (!Part.Material)
            continue;
        // Starts again from the slot colour, so tints do not build up from frame to frame.
        FLinearColor C = GetSlotColor(Part.Slot);
        // Only the steel parts take the sword's glow; the healing and hurt tints cover the whole
        // figure.
        if (Part.Slot == EHeroColorSlot::Steel && Glow > 0.f)
            C = C + (SteelTarget - C) * Glow;
        C = C + (HealColor - C) * (0.45f * HealGlow);
        // Applied last so that a hit shows through glow and healing. At full strength it covers 80
        // percent of the way: a channel at 0.2 with a target of 1 becomes 0.84.
        C = C + (FlashTarget - C) * (0.8f * HurtFlash);
        Part.Material->SetVectorParameterValue(ColorParam, C);
    }
}

// ----- feedback -----

void AGlimmerFenCharacter::PlayDashTrail()
{
    // The effect actor is turned along the dash, so a negative X in the particle offsets below
    // lies behind the hero.
    AGlimmerfenFX* FX = AGlimmerfenFX::SpawnFXActor(this, GetActorLocation(), DashDirection.Rotation(), nullptr);
    if (!FX)
        return;
    FGlimmerfenFXParticleParams AfterImage;
    AfterImage.Shape = EGlimmerfenFXShape::Sphere;
    AfterImage.Offset = FVector(0, 0, -10);
    AfterImage.Scale = FVector(0.66, 0.616, 0.836);
    AfterImage.EndScale = FVector(0.1, 0.1, 0.1);
    // Built from the tunic colour, so the after-image matches a hero with changed colours.
    AfterImage.StartColor = TunicColor + (FLinearColor::White - TunicColor) * 0.55f;
    AfterImage.EndColor = FLinearColor::White;
    AfterImage.Lifetime = 0.16f;
    FX->AddParticle(AfterImage);
    for (int32 Line = 0; Line < 2; ++Line)
    {
        FGlimmerfenFXParticleParams Speed;
        Speed.Shape = EGlimmerfenFXShape::Cube;
        // Each streak gets a random place, from -45 to 45 sideways and -70 to 50 in height, so
        // successive trails do not line up.
        const double Y = -45.0 + 90.0 * FMath::FRand();
        const double Z = -70.0 + 120.0 * FMath::FRand();
        Speed.Offset = FVector(-40, Y, Z);
        Speed.Scale = FVector(0.9, 0.025, 0.025);
        Speed.EndScale = FVector(0.1, 0.01, 0.01);
        Speed.StartColor = FLinearColor::White;
        Speed.EndColor = FLinearColor(0.7f, 0.9f, 1.f, 1.f);
        Speed.Lifetime = 0.18f;
        FX->AddParticle(Speed);
    }
}

std::span<const FHeroBodyRow> AGlimmerFenCharacter::GetBodyRows()
{
    // A view of the static table, not a copy: it stays valid for the whole run, and callers cannot
    // change the rows.
    return HeroBody;
}
