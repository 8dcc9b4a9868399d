// AGlimmerfenRuneSwitch: body, activation and the crystal's idle and activated motion.
#include "GlimmerFen/Level/GlimmerfenRuneSwitch.h"
#include "Object/Reflect.h"

#include "GlimmerFen/Audio/GlimmerfenAudio.h"
#include "GlimmerFen/GlimmerfenBasicShapes.h"
#include "GlimmerFen/GlimmerfenFX.h"
#include "GlimmerFen/GlimmerfenToast.h"

#include "Core/Math/MathUtility.h"
#include "Framework/Assets/MaterialInstanceDynamic.h"
#include "Framework/PointLightComponent.h"
#include "Framework/SphereComponent.h"
#include "Framework/StaticMeshComponent.h"
#include "Framework/World.h"
#include "Object/Reflect.h"

#include <cmath>

GF_IMPLEMENT_CLASS(AGlimmerfenRuneSwitch, "/Script/GlimmerFen")

namespace
{
// Both dynamic materials are tinted through this vector parameter, so the shared base material has
// to expose it for the colours to show.
const FName ColorParam("Color");
}  // namespace

AGlimmerfenRuneSwitch::AGlimmerfenRuneSwitch()
{
    PrimaryActorTick.bCanEverTick = true;
    bCanBeDamaged = true;

    HitSphere = CreateDefaultSubobject<USphereComponent>("HitSphere");
    SetRootComponent(HitSphere);
    HitSphere->SetSphereRadius(95.f, false);
    HitSphere->SetCollisionObjectType(ECC_WorldDynamic);
    HitSphere->SetCollisionEnabled(ECollisionEnabled::QueryAndPhysics);
    HitSphere->SetCollisionResponseToAllChannels(ECR_Block);
    HitSphere->SetCanEverAffectNavigation(false);

    // The pivot sits between the root and the two cones so that Tick can turn, lift and scale the
    // crystal while the hit sphere, the stone frame and the light stay still.
    CrystalPivot = CreateDefaultSubobject<USceneComponent>("CrystalPivot");
    CrystalPivot->SetupAttachment(HitSphere);

    const FGlimmerfenBasicShapes& Shapes = FGlimmerfenBasicShapes::Get();
    FrameBase = AddPart("FrameBase", Shapes.Cube, HitSphere, FVector(0, 0, -120), FVector(1.3, 1.3, 0.35));
    FrameRing = AddPart("FrameRing", Shapes.Cylinder, HitSphere, FVector(0, 0, -95), FVector(1.1, 1.1, 0.2));
    CrystalTop = AddPart("CrystalTop", Shapes.Cone, CrystalPivot, FVector(0, 0, 40), FVector(1, 1, 0.8));
    // The 180 degree pitch turns this cone upside down, so the two cones together form a crystal
    // pointed at both ends.
    CrystalBottom = AddPart("CrystalBottom", Shapes.Cone, CrystalPivot, FVector(0, 0, -30), FVector(1, 1, 0.6), FRotator(180, 0, 0));

    Glow = CreateDefaultSubobject<UPointLightComponent>("Glow");
    Glow->SetupAttachment(HitSphere);
    Glow->SetIntensity(6000.f);
    Glow->SetAttenuationRadius(700.f);
    Glow->SetCastShadows(false);
    // At this point IdleColor still holds its class default; BeginPlay applies the colour again,
    // so a value edited on the instance reaches the light too.
    Glow->SetLightColor(IdleColor);
}

void AGlimmerfenRuneSwitch::StaticReflect(UClass& C)
{
    C.AddProperty("IdleColor", &ThisClass::IdleColor, CPF_Edit | CPF_BlueprintVisible);
    C.AddProperty("ActiveColor", &ThisClass::ActiveColor, CPF_Edit | CPF_BlueprintVisible);
    C.AddProperty("HitSphere", &ThisClass::HitSphere, CPF_VisibleAnywhere | CPF_Instanced);
    C.AddProperty("CrystalPivot", &ThisClass::CrystalPivot, CPF_VisibleAnywhere | CPF_Instanced);
    C.AddProperty("CrystalTop", &ThisClass::CrystalTop, CPF_VisibleAnywhere | CPF_Instanced);
    C.AddProperty("CrystalBottom", &ThisClass::CrystalBottom, CPF_VisibleAnywhere | CPF_Instanced);
    C.AddProperty("FrameRing", &ThisClass::FrameRing, CPF_VisibleAnywhere | CPF_Instanced);
    C.AddProperty("FrameBase", &ThisClass::FrameBase, CPF_VisibleAnywhere | CPF_Instanced);
    C.AddProperty("Glow", &ThisClass::Glow, CPF_VisibleAnywhere | CPF_Instanced);
    C.AddProperty("CrystalMaterial", &ThisClass::CrystalMaterial, CPF_Transient);
    C.AddProperty("StoneMaterial", &ThisClass::StoneMaterial, CPF_Transient);
    C.AddFunction("Activate", &ThisClass::Activate);
    C.AddFunction("IsActivated", &ThisClass::IsActivated);
}

UStaticMeshComponent* AGlimmerfenRuneSwitch::AddPart(FName Name, UStaticMesh* Mesh, USceneComponent* Parent, const FVector& Location, const FVector& Scale,
                                                     const FRotator& Rotation)
{
    // Default subobjects can be created only during construction, so AddPart must not be called
    // from BeginPlay or later.
    UStaticMeshComponent* Part = CreateDefaultSubobject<UStaticMeshComponent>(Name);
    SetUpModelPart(*Part, Mesh, Parent, Location, Rotation, Scale, nullptr);
    return Part;
}

void AGlimmerfenRuneSwitch::BeginPlay()
{
    Super::BeginPlay();
    // Without a base material both instances stay null, the meshes keep the materials they have,
    // and the light alone shows the switch's state.
    if (UMaterialInterface* Base = FGlimmerfenBasicShapes::Get().Material)
    {
        // The two cones share one instance, so a single parameter write recolours both; the stone
        // has its own and keeps its grey when the crystal changes.
        CrystalMaterial = UMaterialInstanceDynamic::Create(Base, this);
        StoneMaterial = UMaterialInstanceDynamic::Create(Base, this);
        if (StoneMaterial)
            StoneMaterial->SetVectorParameterValue(ColorParam, FLinearColor(0.42f, 0.4f, 0.45f, 1.f));
        CrystalTop->SetMaterial(0, CrystalMaterial);
        CrystalBottom->SetMaterial(0, CrystalMaterial);
        FrameBase->SetMaterial(0, StoneMaterial);
        FrameRing->SetMaterial(0, StoneMaterial);
    }
    ApplyCrystalColor(IdleColor);
}

void AGlimmerfenRuneSwitch::ApplyCrystalColor(const FLinearColor& Color)
{
    if (CrystalMaterial)
        CrystalMaterial->SetVectorParameterValue(ColorParam, Color);
    Glow->SetLightColor(Color);
}

float AGlimmerfenRuneSwitch::TakeDamage(float DamageAmount, const FDamageEvent& DamageEvent, AController* EventInstigator, AActor* DamageCauser)
{
    // Zero and negative amounts are ignored. Neither the instigator nor the causer is looked at,
    // so any source of damage counts.
    if (!bActivated && DamageAmount > 0.f)
        Activate();
    return 0.f;
}

void AGlimmerfenRuneSwitch::Activate()
{
    if (bActivated)
        return;
    // Set before the effects and the broadcast, so a callback that calls Activate again or damages
    // the switch returns at once instead of recursing.
    bActivated = true;
    // The swell starts from normal size, because Tick scales by sin(PI * PulseAmount), which is 0
    // at 1.
    PulseAmount = 1.f;
    SpinSpeed = 720.f;
    ApplyCrystalColor(ActiveColor);
    // This level holds afterwards, because Tick stops writing the intensity once bActivated is
    // set.
    Glow->SetIntensity(20000.f);

    // World position of the pivot, including the bob of this moment, so the effects start where
    // the crystal is seen.
    const FVector C = CrystalPivot->GetComponentLocation();
    UGlimmerfenAudioSubsystem::PlaySoundAtLocation(this, EGlimmerfenSound::RuneSwitch, C);
    AGlimmerfenFX::SpawnBurst(this, C, ActiveColor, 22, 700.f, 0.12f, 0.7f, -500.f, 0.3f, EGlimmerfenFXShape::Cube);
    AGlimmerfenFX::SpawnRing(this, C, ActiveColor, 40.f, 500.f, 0.5f, 0.2f, 24, FRotator::ZeroRotator);
    AGlimmerfenFX::SpawnFlash(this, C, ActiveColor, 300.f, 1500.f, 0.4f);
    if (AGlimmerfenFX* Text = AGlimmerfenFX::SpawnFXActor(this, C + FVector(0, 0, 140), FRotator::ZeroRotator, nullptr))
        Text->AddFloatingText("CLICK!", ActiveColor, 64.f, 1.f, 90.f);
    FGlimmerfenToast::ShowToast(this, FText::Localized("Glimmerfen", "SwitchTitle", "Crystal activated!"),
                                FText::Localized("Glimmerfen", "SwitchSub", "Something rumbles nearby..."), ActiveColor, 2.2f);
    // Comes last, so callbacks find the switch already activated and recoloured. They run inside
    // the caller's TakeDamage when a hit set it off.
    OnActivated.Broadcast();
}

void AGlimmerfenRuneSwitch::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    const UWorld* World = GetWorld();
    const float T = World ? float(World->GetTimeSeconds()) : 0.f;
    const float Goal = bActivated ? 150.f : 60.f;
    const float Gap = Goal - SpinSpeed;
    // Closes a share of the gap per frame: at 720 with a 0.1 s step the gap is -570, 15% of it is
    // -85.5, and the speed becomes 634.5. The clamp keeps a frame longer than 2/3 s from
    // overshooting, and a gap under 0.0001 snaps to Goal.
    SpinSpeed = Gap * Gap >= 1e-8f ? SpinSpeed + Gap * FMath::Clamp(1.5f * DeltaSeconds, 0.f, 1.f) : Goal;
    PulseAmount = FMath::Max(PulseAmount - 2.f * DeltaSeconds, 0.f);

    FRotator Spin = CrystalPivot->GetRelativeRotation();
    // The yaw is accumulated rather than computed from time, so a change of SpinSpeed never makes
    // the crystal jump to another angle.
    Spin.Yaw += SpinSpeed * DeltaSeconds;
    CrystalPivot->SetRelativeRotation(Spin);
    CrystalPivot->SetRelativeLocation(FVector(0, 0, 12 * std::sin(2.2f * T)));
    // As PulseAmount falls from 1 to 0 the size goes from 1 up to 1.5 at the halfway point, 0.25 s
    // in, and back to 1.
    const double Size = 1.0 + 0.5 * std::sin(PI * PulseAmount);
    CrystalPivot->SetRelativeScale3D(FVector(Size, Size, Size));
    // The idle light swings between 5000 and 8000.
    if (!bActivated)
        Glow->SetIntensity(6500.f + 1500.f * std::sin(4.f * T));
}
