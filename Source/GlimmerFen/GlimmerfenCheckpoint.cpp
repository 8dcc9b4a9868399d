// AGlimmerfenCheckpoint: the campfire's body, its overlap rule (save, light, heal, tell the course)
// and its per-frame flame, light and flag animation.
#include "GlimmerFen/GlimmerfenCheckpoint.h"
#include "Object/Reflect.h"

#include "GlimmerFen/Audio/GlimmerfenAudio.h"
#include "GlimmerFen/GlimmerFenCharacter.h"
#include "GlimmerFen/GlimmerfenBasicShapes.h"
#include "GlimmerFen/GlimmerfenFX.h"
#include "GlimmerFen/GlimmerfenGameInstance.h"
#include "GlimmerFen/GlimmerfenToast.h"

#include "Core/Math/MathUtility.h"
#include "Framework/Assets/MaterialInstanceDynamic.h"
#include "Framework/Assets/MaterialInterface.h"
#include "Framework/Audio/AudioComponent.h"
#include "Framework/BoxComponent.h"
#include "Framework/GameplayStatics.h"
#include "Framework/PointLightComponent.h"
#include "Framework/StaticMeshComponent.h"
#include "Framework/World.h"
#include "Object/Reflect.h"

#include <cmath>

GF_IMPLEMENT_CLASS(AGlimmerfenCheckpoint, "/Script/GlimmerFen")

namespace
{
// Name of the vector parameter that carries a part's colour. The base material has to expose it
// for the tints to show.
const FName ColorParam("Color");
const FLinearColor UnlitFlagColor(0.3f, 0.28f, 0.27f, 1.f);
const FLinearColor FlameOrange(1.f, 0.38f, 0.05f, 1.f);
const FLinearColor FlameYellow(1.f, 0.85f, 0.25f, 1.f);
const FLinearColor LightStone(0.68f, 0.65f, 0.6f, 1.f);
const FLinearColor DarkStone(0.55f, 0.53f, 0.52f, 1.f);

// Moves Value toward Goal by the fraction Rate of the remaining gap, so the motion slows as it
// nears. From 0 to 1 at Rate 0.4 it gives 0.4, then 0.64. The clamp stops a long frame from
// overshooting: 0.5 s at 4/s is 2, cut to 1, which lands on the goal. Gaps under 0.0001 snap to
// Goal, so the easing really ends.
float EaseToward(float Value, float Goal, float Rate)
{
    const float Gap = Goal - Value;
    return Gap * Gap >= 1e-8f ? Value + Gap * FMath::Clamp(Rate, 0.f, 1.f) : Goal;
}

float WorldSeconds(const AActor& Actor)
{
    const UWorld* World = Actor.GetWorld();
    return World ? float(World->GetTimeSeconds()) : 0.f;
}
}  // namespace

AGlimmerfenCheckpoint::AGlimmerfenCheckpoint()
{
    PrimaryActorTick.bCanEverTick = true;
    CheckpointName = FText::Localized("Glimmerfen", "CampfireDefault", "Campfire");

    TriggerBox = CreateDefaultSubobject<UBoxComponent>("TriggerBox");
    SetRootComponent(TriggerBox);
    TriggerBox->SetBoxExtent(FVector(260, 260, 160), false);
    TriggerBox->SetCollisionEnabled(ECollisionEnabled::QueryOnly);
    TriggerBox->SetCollisionObjectType(ECC_WorldDynamic);
    // Ignore everything first, then let pawns overlap. In the other order this call would wipe out
    // the pawn response and the campfire would never trigger.
    TriggerBox->SetCollisionResponseToAllChannels(ECR_Ignore);
    TriggerBox->SetCollisionResponseToChannel(ECC_Pawn, ECR_Overlap);
    TriggerBox->SetGenerateOverlapEvents(true);
    TriggerBox->OnComponentBeginOverlap.AddDynamic(this, &ThisClass::OnTriggerOverlap);

    const FGlimmerfenBasicShapes& Shapes = FGlimmerfenBasicShapes::Get();
    auto MakePivot = [this](const char* Name, USceneComponent* Parent, const FVector& Location) {
        USceneComponent* Pivot = CreateDefaultSubobject<USceneComponent>(Name);
        Pivot->SetupAttachment(Parent);
        Pivot->SetRelativeLocation(Location);
        return Pivot;
    };

    // The box is 160 cm in half height, so this offset puts VisualRoot level with its bottom face.
    // Part heights below are therefore measured from the ground.
    VisualRoot = MakePivot("VisualRoot", TriggerBox, FVector(0, 0, -160));
    // Nine stones at steps of 40 degrees close a full circle of radius 78 cm.
    for (int32 I = 0; I < 9; ++I)
    {
        const double Angle = FMath::DegreesToRadians(40.0 * I);
        // The remainder runs 0, 1, 2 and repeats, giving sizes 0.42, 0.50 and 0.58 in turn.
        const double S = 0.42 + 0.08 * ((7 * I) % 3);
        AddPart(FName(FString::Printf("Stone%d", I)), Shapes.Sphere, VisualRoot, FVector(78 * std::cos(Angle), 78 * std::sin(Angle), 12),
                FVector(S, 0.9 * S, 0.6 * S), I % 2 ? LightStone : DarkStone);
    }
    // Pitch 90 lays the cylinders flat. Yaws of 30 and -40 degrees cross the logs at 70 degrees,
    // with LogB 10 cm higher.
    AddPart("LogA", Shapes.Cylinder, VisualRoot, FVector(0, 0, 16), FVector(0.24, 0.24, 1.15), FLinearColor(0.45f, 0.26f, 0.12f, 1.f), FRotator(90, 30, 0));
    AddPart("LogB", Shapes.Cylinder, VisualRoot, FVector(0, 0, 26), FVector(0.24, 0.24, 1.15), FLinearColor(0.52f, 0.3f, 0.14f, 1.f), FRotator(90, -40, 0));
    AddPart("Ash", Shapes.Cylinder, VisualRoot, FVector(0, 0, 4), FVector(1.1, 1.1, 0.06), FLinearColor(0.3f, 0.28f, 0.27f, 1.f));

    FlamePivot = MakePivot("FlamePivot", VisualRoot, FVector(0, 0, 30));
    // Same as the smallest scale Tick uses, so the unlit flame is a speck from the start and the
    // scale is never zero.
    FlamePivot->SetRelativeScale3D(FVector(0.01, 0.01, 0.01));
    FlameOuter = AddPart("FlameOuter", Shapes.Cone, FlamePivot, FVector(0, 0, 45), FVector(0.8, 0.8, 1.1), FlameOrange);
    FlameInner = AddPart("FlameInner", Shapes.Cone, FlamePivot, FVector(0, 0, 32), FVector(0.45, 0.45, 0.75), FlameYellow);
    FlameOuter->SetCastShadow(false);
    FlameInner->SetCastShadow(false);

    FireLight = CreateDefaultSubobject<UPointLightComponent>("FireLight");
    FireLight->SetupAttachment(VisualRoot);
    FireLight->SetRelativeLocation(FVector(0, 0, 90));
    FireLight->SetLightColor(FLinearColor(1.f, 0.55f, 0.2f, 1.f));
    // Dark until lit; Tick drives the intensity from FireAmount.
    FireLight->SetIntensity(0.f);
    FireLight->SetAttenuationRadius(900.f);
    FireLight->SetCastShadows(false);

    // The pole is 320 cm tall and centred at 160, so it stands on the ground and its knob at 325
    // caps it.
    AddPart("Pole", Shapes.Cylinder, VisualRoot, FVector(-150, 110, 160), FVector(0.12, 0.12, 3.2), FLinearColor(0.42f, 0.26f, 0.13f, 1.f));
    AddPart("PoleTop", Shapes.Sphere, VisualRoot, FVector(-150, 110, 325), FVector(0.22, 0.22, 0.22), FLinearColor(1.f, 0.78f, 0.2f, 1.f));
    AddPart("PoleBase", Shapes.Cylinder, VisualRoot, FVector(-150, 110, 10), FVector(0.5, 0.5, 0.2), DarkStone);

    // The pivot sits on the pole's axis, so turning it swings the flag around the pole. Tick sets
    // this whole location again with the same X and Y, so moving the pole means changing both
    // places.
    FlagPivot = MakePivot("FlagPivot", VisualRoot, FVector(-150, 110, 90));
    Flag = AddPart("Flag", Shapes.Cube, FlagPivot, FVector(0, -55, 0), FVector(0.05, 1, 0.62), UnlitFlagColor);
    // The flag reaches from -5 to -105 cm along Y. The tip, rolled onto its side and 30 cm long,
    // covers -103 to -133, overlapping it by 2 cm so that no gap shows.
    AddPart("FlagTip", Shapes.Cone, FlagPivot, FVector(0, -118, 0), FVector(0.05, 0.62, 0.3), UnlitFlagColor, FRotator(0, 0, 90));
    AddPart("Seat", Shapes.Cylinder, VisualRoot, FVector(40, -170, 22), FVector(0.4, 0.4, 1.3), FLinearColor(0.5f, 0.3f, 0.15f, 1.f), FRotator(90, 15, 0));
}

void AGlimmerfenCheckpoint::StaticReflect(UClass& C)
{
    C.AddProperty("CheckpointName", &ThisClass::CheckpointName, CPF_Edit | CPF_BlueprintVisible);
    C.AddProperty("BannerColor", &ThisClass::BannerColor, CPF_Edit | CPF_BlueprintVisible);
    C.AddProperty("TriggerBox", &ThisClass::TriggerBox, CPF_VisibleAnywhere | CPF_BlueprintVisible | CPF_BlueprintReadOnly | CPF_Instanced);
    C.AddProperty("VisualRoot", &ThisClass::VisualRoot, CPF_VisibleAnywhere | CPF_BlueprintVisible | CPF_BlueprintReadOnly | CPF_Instanced);
    C.AddProperty("FlamePivot", &ThisClass::FlamePivot, CPF_VisibleAnywhere | CPF_BlueprintVisible | CPF_BlueprintReadOnly | CPF_Instanced);
    C.AddProperty("FlameOuter", &ThisClass::FlameOuter, CPF_VisibleAnywhere | CPF_BlueprintVisible | CPF_BlueprintReadOnly | CPF_Instanced);
    C.AddProperty("FlameInner", &ThisClass::FlameInner, CPF_VisibleAnywhere | CPF_BlueprintVisible | CPF_BlueprintReadOnly | CPF_Instanced);
    C.AddProperty("FlagPivot", &ThisClass::FlagPivot, CPF_VisibleAnywhere | CPF_BlueprintVisible | CPF_BlueprintReadOnly | CPF_Instanced);
    C.AddProperty("Flag", &ThisClass::Flag, CPF_VisibleAnywhere | CPF_BlueprintVisible | CPF_BlueprintReadOnly | CPF_Instanced);
    C.AddProperty("FireLight", &ThisClass::FireLight, CPF_VisibleAnywhere | CPF_BlueprintVisible | CPF_BlueprintReadOnly | CPF_Instanced);
    // The material instances and the loop are made at run time, so they are marked transient and
    // not saved.
    C.AddProperty("FlameOuterMaterial", &ThisClass::FlameOuterMaterial, CPF_Transient);
    C.AddProperty("FlameInnerMaterial", &ThisClass::FlameInnerMaterial, CPF_Transient);
    C.AddProperty("FlagMaterial", &ThisClass::FlagMaterial, CPF_Transient);
    C.AddProperty("FireLoop", &ThisClass::FireLoop, CPF_Transient | CPF_Instanced);
    C.AddFunction("GetRespawnTransform", &ThisClass::GetRespawnTransform);
    C.AddFunction("IsActivated", &ThisClass::IsActivated);
}

UStaticMeshComponent* AGlimmerfenCheckpoint::AddPart(FName Name, UStaticMesh* Mesh, USceneComponent* Parent, const FVector& Location, const FVector& Scale,
                                                     const FLinearColor& Color, const FRotator& Rotation)
{
    UStaticMeshComponent* Part = CreateDefaultSubobject<UStaticMeshComponent>(Name);
    // Passes no material: the colour is only recorded here, and CreatePartMaterials applies it
    // once the actor is constructed.
    SetUpModelPart(*Part, Mesh, Parent, Location, Rotation, Scale, nullptr);
    PartColors.push_back({Part, Color});
    return Part;
}

// Makes a fresh dynamic material for each recorded part and remembers the three that belong to the
// flames and the flag. It can run more than once, as each OnConstruction calls it. Without a base
// material it changes nothing, and Tick then skips the flag colour.
void AGlimmerfenCheckpoint::CreatePartMaterials()
{
    UMaterialInterface* Base = FGlimmerfenBasicShapes::Get().Material;
    if (!Base)
        return;
    // Cleared first so that a failed creation leaves null and not an instance from an earlier run.
    FlameOuterMaterial = nullptr;
    FlameInnerMaterial = nullptr;
    FlagMaterial = nullptr;
    for (const FPartColor& Part : PartColors)
    {
        if (!Part.Mesh)
            continue;
        // The tip comes after the flag and shares its material, so both change colour together.
        if (Part.Mesh->GetFName() == FName("FlagTip") && FlagMaterial)
        {
            Part.Mesh->SetMaterial(0, FlagMaterial);
            continue;
        }
        UMaterialInstanceDynamic* Material = UMaterialInstanceDynamic::Create(Base, this);
        if (!Material)
            continue;
        Material->SetVectorParameterValue(ColorParam, Part.Color);
        Part.Mesh->SetMaterial(0, Material);
        if (Part.Mesh == FlameOuter)
            FlameOuterMaterial = Material;
        else if (Part.Mesh == FlameInner)
            FlameInnerMaterial = Material;
        else if (Part.Mesh == Flag)
            FlagMaterial = Material;
    }
}

void AGlimmerfenCheckpoint::OnConstruction(const FTransform& Transform)
{
    Super::OnConstruction(Transform);
    CreatePartMaterials();
}

void AGlimmerfenCheckpoint::BeginPlay()
{
    Super::BeginPlay();
    // Catches the case where construction left no materials; the flag's stands for the whole set.
    if (!FlagMaterial)
        CreatePartMaterials();
}

FTransform AGlimmerfenCheckpoint::GetRespawnTransform() const
{
    const FRotator Facing(0.0, GetActorRotation().Yaw, 0.0);
    // A campfire at (1000, 0, 160) with yaw 90 gives (1000, 190, 110). Using the yaw alone keeps
    // the hero upright and the offset level even when the actor is tilted.
    const FVector Location = GetActorLocation() + Facing.RotateVector(FVector(190, 0, 0)) - FVector(0, 0, 50);
    return FTransform(Facing, Location, FVector::OneVector);
}

void AGlimmerfenCheckpoint::OnTriggerOverlap(UPrimitiveComponent* OverlappedComponent, AActor* OtherActor, UPrimitiveComponent* OtherComp,
                                             int32 OtherBodyIndex, bool bFromSweep, const FHitResult& SweepResult)
{
    ACharacter* Player = UGameplayStatics::GetPlayerCharacter(this, 0);
    // Only the first player's character counts; enemies and other pawns pass through. The null
    // test comes first because a null OtherActor would otherwise equal a missing player.
    if (!OtherActor || OtherActor != Player)
        return;
    AGlimmerFenCharacter* Hero = Cast<AGlimmerFenCharacter>(Player);
    // Without this, a hero at zero health touching the box would save here and be healed to full.
    if (Hero && Hero->CurrentHealth <= 0.f)
        return;

    // Stays false when the game instance is of another class, which also suppresses the toast.
    bool bSaved = false;
    if (auto* GameInstance = Cast<UGlimmerfenGameInstance>(UGameplayStatics::GetGameInstance(this)))
        bSaved = GameInstance->SaveProgressAt(GetRespawnTransform());

    // Only the lighting happens once. Saving, healing and the broadcast repeat on each accepted
    // overlap, so coming back to a lit campfire still counts.
    if (!bActivated)
    {
        bActivated = true;
        UGlimmerfenAudioSubsystem::PlaySoundAtLocation(this, EGlimmerfenSound::CampfireLit, FlamePivot->GetComponentLocation());
        const UWorld* World = GetWorld();
        // A hero who starts inside the box lights the fire at, say, 0.2 s: the effects and the
        // CampfireLit sound play, but no chime or toast.
        OnActivated(bSaved && World && World->GetTimeSeconds() > SilentStartSeconds);
    }
    if (Hero)
        Hero->CurrentHealth = Hero->MaxHealth;
    // Comes last, so listeners find the fire lit and the hero's health already full.
    OnPlayerReached.Broadcast(this);
}

// Shares the flag and the effects with the overlap path, but does not save, heal, broadcast or
// play the CampfireLit sound.
void AGlimmerfenCheckpoint::Activate()
{
    if (bActivated)
        return;
    bActivated = true;
    OnActivated(false);
}

// Both callers set bActivated first and come here only on the change from unlit to lit, so the
// bursts play once per campfire.
void AGlimmerfenCheckpoint::OnActivated(bool bShowMessage)
{
    const FVector F = FlamePivot->GetComponentLocation();
    AGlimmerfenFX::SpawnBurst(this, F, FlameYellow, 18, 520.f, 0.12f, 0.7f, 300.f, 0.8f, EGlimmerfenFXShape::Sphere);
    AGlimmerfenFX::SpawnBurst(this, F, FlameOrange, 12, 380.f, 0.1f, 0.6f, 200.f, 0.9f, EGlimmerfenFXShape::Cube);
    AGlimmerfenFX::SpawnRing(this, VisualRoot->GetComponentLocation() + FVector(0, 0, 10), BannerColor, 60.f, 420.f, 0.5f, 0.2f, 22, FRotator::ZeroRotator);
    AGlimmerfenFX::SpawnFlash(this, F, FlameOrange, 200.f, 1200.f, 0.4f);
    if (!FireLoop)
        FireLoop = UGlimmerfenAudioSubsystem::PlayLoop(this, EGlimmerfenLoop::CampfireFire, FlamePivot, 0.9f, 1.2f);
    if (!bShowMessage)
        return;
    UGlimmerfenAudioSubsystem::PlaySound2D(this, EGlimmerfenSound::CampfireChime);
    // With the default name the second line reads "Campfire  -  health restored". The overlap
    // handler refills the health right after this returns.
    FGlimmerfenToast::ShowToast(this, FText::Localized("Glimmerfen", "SavedTitle", "Progress saved!"),
                                FText::Format(FText::Localized("Glimmerfen", "SavedSub", "{0}  -  health restored"), CheckpointName),
                                FLinearColor(1.f, 0.75f, 0.2f, 1.f), 2.6f);
}

void AGlimmerfenCheckpoint::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    const float T = WorldSeconds(*this);
    const float Goal = bActivated ? 1.f : 0.f;
    // The fire eases twice as fast as the flag: in a 0.05 s frame from unlit, FireAmount reaches
    // 0.2 and FlagAmount 0.1.
    FireAmount = EaseToward(FireAmount, Goal, 4.f * DeltaSeconds);
    FlagAmount = EaseToward(FlagAmount, Goal, 2.f * DeltaSeconds);

    // The floor applies to the scale only; the light below uses FireAmount itself and so goes
    // fully dark.
    const float F = FMath::Max(FireAmount, 0.01f);
    // Two sines of different speed make the flicker look irregular. K stays within 0.8 and 1.2 and
    // scales the width, while the height has its own swing of 0.85 to 1.15.
    const float K = 1.f + 0.12f * std::sin(17.f * T) + 0.08f * std::sin(29.f * T + 1.3f);
    FlamePivot->SetRelativeScale3D(FVector(F * K, F * K, F * (1.f + 0.15f * std::sin(11.f * T))));
    // A steady spin of 90 degrees per second with a sway of up to 5 degrees to either side.
    FlamePivot->SetRelativeRotation(FRotator(0.f, 90.f * T, 5.f * std::sin(7.f * T)));
    // Flickers between 10000 and 18000 when fully lit and is 0 when unlit.
    FireLight->SetIntensity((14000.f + 4000.f * std::sin(21.f * T)) * FireAmount);
    // Climbs from 90 cm when lowered to 270 cm when raised, just under the pole's top.
    FlagPivot->SetRelativeLocation(FVector(-150, 110, 90 + 180 * FlagAmount));
    // The added 0.3 keeps a lowered flag stirring: it swings 3.6 degrees each way, against 15.6
    // when raised.
    FlagPivot->SetRelativeRotation(FRotator(0.f, 12.f * std::sin(3.f * T) * (FlagAmount + 0.3f), 0.f));
    // Blends from the unlit colour at 0 to BannerColor at 1. The tip follows because it shares
    // this material, and a BannerColor changed during play shows at the next tick.
    if (FlagMaterial)
        FlagMaterial->SetVectorParameterValue(ColorParam, UnlitFlagColor + (BannerColor - UnlitFlagColor) * FlagAmount);
}
