/*
 * Flies a glowing bolt that hurts what it overlaps and bursts on what blocks it. InitProjectile
 * belongs before BeginPlay, which reads the colour once for the meshes and light; SetHomingTarget
 * and JoinShot are optional additions. Each Tick animates the shell, steers or ends homing and
 * drops trail cubes, while the movement component carries the sphere. Contacts arrive through two
 * handlers that share bExploded, so the bolt bursts once: blocking contacts burst without damage,
 * overlaps deal damage first.
 */
#include "GlimmerFen/Enemies/GlimmerfenEnemyProjectile.h"

#include "Core/Math/MathUtility.h"
#include "Core/Math/RotationMatrix.h"
#include "Object/Reflect.h"
#include "Framework/Assets/MaterialInstanceDynamic.h"
#include "Framework/DamageType.h"
#include "Framework/GameplayStatics.h"
#include "Framework/Pawn.h"
#include "Framework/PointLightComponent.h"
#include "Framework/ProjectileMovementComponent.h"
#include "Framework/SphereComponent.h"
#include "Framework/StaticMeshComponent.h"
#include "GlimmerFen/Audio/GlimmerfenAudio.h"
#include "GlimmerFen/Enemies/GlimmerfenEnemyBase.h"
#include "GlimmerFen/GlimmerfenBasicShapes.h"
#include "GlimmerFen/GlimmerfenFX.h"
#include "GlimmerFen/GlimmerfenFXParticleParams.h"

#include <cmath>

GF_IMPLEMENT_CLASS(AGlimmerfenEnemyProjectile, "/Script/GlimmerFen")

namespace
{
// Must match the vector parameter's name in the part material, or the tint has no effect.
const FName ColorParam("Color");

void SetColor(UStaticMeshComponent* Mesh, const FLinearColor& Color)
{
    if (UMaterialInstanceDynamic* Material = Mesh ? Mesh->CreateDynamicMaterialInstance(0) : nullptr)
        Material->SetVectorParameterValue(ColorParam, Color);
}

// Creates a default subobject, so it may be called from the constructor only.
UStaticMeshComponent* MakeMesh(AActor& Owner, FName Name, USceneComponent* Parent, const FVector& Scale)
{
    const FGlimmerfenBasicShapes& Assets = FGlimmerfenBasicShapes::Get();
    UStaticMeshComponent* Mesh = Owner.CreateDefaultSubobject<UStaticMeshComponent>(Name);
    SetUpModelPart(*Mesh, Assets.Sphere, Parent, FVector::ZeroVector, FRotator::ZeroRotator, Scale, Assets.Material);
    Mesh->SetCastShadow(false);
    return Mesh;
}

// A direction drawn uniformly from the unit ball by rejection, normalised.
FVector RandomUnitVector()
{
    // Dropping points outside the ball keeps directions from crowding toward the cube's corners,
    // and the lower bound avoids dividing by almost nothing. About half the draws pass. Example:
    // (0.3, 0, 0.4) has squared length 0.25, so it is doubled to (0.6, 0, 0.8).
    for (;;)
    {
        const FVector V(FMath::FRand() * 2.0 - 1.0, FMath::FRand() * 2.0 - 1.0, FMath::FRand() * 2.0 - 1.0);
        const double SizeSq = V.SizeSquared();
        if (SizeSq <= 1.0 && SizeSq >= 0.0001)
            return V * (1.0 / std::sqrt(SizeSq));
    }
}
}  // namespace

AGlimmerfenEnemyProjectile::AGlimmerfenEnemyProjectile()
{
    PrimaryActorTick.bCanEverTick = true;
    // A bolt that meets nothing vanishes after 5 s without a burst; at the default 1500 cm/s that
    // is 7500 cm of flight.
    InitialLifeSpan = 5.f;

    CollisionSphere = CreateDefaultSubobject<USphereComponent>("CollisionSphere");
    CollisionSphere->SetSphereRadius(26.f, false);
    CollisionSphere->SetCollisionEnabled(ECollisionEnabled::QueryOnly);
    CollisionSphere->SetCollisionObjectType(ECC_WorldDynamic);
    // Must come before the per-channel responses below, since it overwrites every channel.
    CollisionSphere->SetCollisionResponseToAllChannels(ECR_Ignore);
    // The bolt is itself WorldDynamic, so two bolts block each other unless JoinShot has paired
    // them.
    for (ECollisionChannel Channel : {ECC_WorldStatic, ECC_WorldDynamic, ECC_PhysicsBody})
        CollisionSphere->SetCollisionResponseToChannel(Channel, ECR_Block);
    // Overlapping instead of blocking lets the bolt fly on through a pawn that the overlap handler
    // turns down.
    CollisionSphere->SetCollisionResponseToChannel(ECC_Pawn, ECR_Overlap);
    CollisionSphere->SetGenerateOverlapEvents(true);
    CollisionSphere->bNotifyRigidBodyCollision = true;
    CollisionSphere->SetCanEverAffectNavigation(false);
    CollisionSphere->OnComponentHit.AddDynamic(this, &ThisClass::OnProjectileHit);
    CollisionSphere->OnComponentBeginOverlap.AddDynamic(this, &ThisClass::OnProjectileOverlap);
    SetRootComponent(CollisionSphere);

    CoreMesh = MakeMesh(*this, "CoreMesh", CollisionSphere, FVector(0.26, 0.26, 0.26));
    ShellMesh = MakeMesh(*this, "ShellMesh", CollisionSphere, FVector(0.44, 0.34, 0.34));  // longest along the flight

    GlowLight = CreateDefaultSubobject<UPointLightComponent>("GlowLight");
    GlowLight->SetupAttachment(CollisionSphere);
    GlowLight->SetIntensityUnits(ELightUnits::Candelas);
    GlowLight->SetIntensity(25.f);
    GlowLight->SetAttenuationRadius(260.f);
    GlowLight->SetCastShadows(false);

    ProjectileMovement = CreateDefaultSubobject<UProjectileMovementComponent>("ProjectileMovement");
    ProjectileMovement->SetUpdatedComponent(CollisionSphere);
    ProjectileMovement->InitialSpeed = 1500.f;
    ProjectileMovement->MaxSpeed = 1500.f;
    ProjectileMovement->ProjectileGravityScale = 0.f;
    ProjectileMovement->bRotationFollowsVelocity = true;
    ProjectileMovement->bShouldBounce = false;
    ProjectileMovement->Velocity = FVector(1, 0, 0);  // a direction: scaled to InitialSpeed along the spawn rotation
}

void AGlimmerfenEnemyProjectile::StaticReflect(UClass& C)
{
    // Damage and ProjectileColor set as defaults last only until InitProjectile replaces them; it
    // leaves HomingCutoffDistance alone.
    constexpr uint64 Tuning = CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly;
    C.AddProperty("Damage", &ThisClass::Damage, Tuning);
    C.AddProperty("ProjectileColor", &ThisClass::ProjectileColor, Tuning);
    C.AddProperty("HomingCutoffDistance", &ThisClass::HomingCutoffDistance, Tuning);
    constexpr uint64 Component = CPF_VisibleAnywhere | CPF_BlueprintVisible | CPF_BlueprintReadOnly | CPF_Instanced;
    C.AddProperty("CollisionSphere", &ThisClass::CollisionSphere, Component);
    C.AddProperty("CoreMesh", &ThisClass::CoreMesh, Component);
    C.AddProperty("ShellMesh", &ThisClass::ShellMesh, Component);
    C.AddProperty("GlowLight", &ThisClass::GlowLight, Component);
    C.AddProperty("ProjectileMovement", &ThisClass::ProjectileMovement, Component);
}

// Both speeds change together because MaxSpeed caps the flight: with the cap left at 1500, a Speed
// of 2000 would be cut back. Tick also restores homing bolts to MaxSpeed.
void AGlimmerfenEnemyProjectile::InitProjectile(float InDamage, float Speed, const FLinearColor& Color)
{
    Damage = InDamage;
    ProjectileColor = Color;
    ProjectileMovement->InitialSpeed = Speed;
    ProjectileMovement->MaxSpeed = Speed;
}

void AGlimmerfenEnemyProjectile::SetHomingTarget(USceneComponent* Target, float Strength)
{
    HomingTarget = Target;
    // The negated test also turns away a NaN strength. Returning here leaves the movement
    // component's homing settings untouched.
    if (!Target || !(Strength > 0.f))
        return;
    ProjectileMovement->HomingTargetComponent = Target;
    ProjectileMovement->HomingAccelerationMagnitude = Strength;
    ProjectileMovement->bIsHomingProjectile = true;
}

// Call once per bolt with the same list. Each newcomer is paired with the living bolts before it,
// so a third bolt adds two pairs. Both sides are recorded because each sphere, and IsIgnoring,
// consults only its own list.
void AGlimmerfenEnemyProjectile::JoinShot(std::vector<TWeakObjectPtr<AGlimmerfenEnemyProjectile>>& Shot)
{
    for (const TWeakObjectPtr<AGlimmerfenEnemyProjectile>& Weak : Shot)
        if (AGlimmerfenEnemyProjectile* Sibling = Weak.Get(); Sibling && Sibling != this)
        {
            CollisionSphere->IgnoreActorWhenMoving(Sibling, true);
            Sibling->CollisionSphere->IgnoreActorWhenMoving(this, true);
        }
    Shot.emplace_back(this);
}

// Actor must not be null: a null would match an entry whose actor is already gone. Both handlers
// rule that out first.
bool AGlimmerfenEnemyProjectile::IsIgnoring(const AActor* Actor) const
{
    for (const TWeakObjectPtr<AActor>& Ignored : CollisionSphere->GetMoveIgnoreActors())
        if (Ignored.Get() == Actor)
            return true;
    return false;
}

void AGlimmerfenEnemyProjectile::BeginPlay()
{
    Super::BeginPlay();
    if (AActor* TheOwner = GetOwner())
        CollisionSphere->IgnoreActorWhenMoving(TheOwner, true);
    // Moves each channel 60 % of the way to white, so the core looks hotter than the shell: 0.2
    // becomes 0.68.
    SetColor(CoreMesh, ProjectileColor + (FLinearColor::White - ProjectileColor) * 0.6f);
    SetColor(ShellMesh, ProjectileColor);
    GlowLight->SetLightColor(ProjectileColor, true);
    UGlimmerfenAudioSubsystem::PlaySoundAtLocation(this, EGlimmerfenSound::ProjectileLaunch, GetActorLocation(), 1.f, 1.f);
}

FVector AGlimmerfenEnemyProjectile::FlightDirection() const { return GetVelocity().GetSafeNormal(1e-8); }

void AGlimmerfenEnemyProjectile::OnProjectileHit(UPrimitiveComponent*, AActor* OtherActor, UPrimitiveComponent*, FVector, const FHitResult& Hit)
{
    // A hit without an actor still bursts the bolt.
    if (bExploded || (OtherActor && (OtherActor == GetOwner() || OtherActor == GetInstigator() || IsIgnoring(OtherActor))))
        return;
    bExploded = true;
    Explode(Hit.ImpactPoint, false);
    Destroy();
}

void AGlimmerfenEnemyProjectile::OnProjectileOverlap(UPrimitiveComponent*, AActor* OtherActor, UPrimitiveComponent*, int32, bool, const FHitResult& SweepResult)
{
    // Enemies are passed through unharmed, whichever of them fired.
    if (bExploded || !IsValid(OtherActor) || OtherActor->IsActorBeingDestroyed() || OtherActor == this || OtherActor == GetOwner() ||
        OtherActor == GetInstigator() || OtherActor->IsA<AGlimmerfenEnemyBase>() || IsIgnoring(OtherActor))
        return;
    const float Applied = UGameplayStatics::ApplyPointDamage(OtherActor, Damage, FlightDirection(), SweepResult, GetInstigatorController(), this,
                                                             UDamageType::StaticClass());
    // Leaves bExploded false so the bolt stays live. An actor that is no pawn stops the bolt even
    // when it takes no damage.
    if (!(Applied > 0.f) && Cast<APawn>(OtherActor))
        return;  // a hero who takes no damage now (invulnerable) is passed through and may be hit later
    bExploded = true;
    CollisionSphere->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    Explode(GetActorLocation(), true);
    Destroy();
}

// Makes effects and sound only; damage is the overlap handler's work. bBig marks a struck actor,
// as opposed to a blocking surface.
void AGlimmerfenEnemyProjectile::Explode(const FVector& Location, bool bBig)
{
    AGlimmerfenFX::SpawnBurst(this, Location, ProjectileColor, bBig ? 14 : 8, bBig ? 450.f : 300.f, 0.09f, 0.35f, -700.f, 0.4f, EGlimmerfenFXShape::Cube);
    // Points the ring's Z axis back along the flight path.
    const FRotator RingRotation = FRotationMatrix::MakeFromZ(-FlightDirection()).Rotator();
    AGlimmerfenFX::SpawnRing(this, Location, ProjectileColor, 10.f, bBig ? 90.f : 60.f, 0.22f, 0.1f, 12, RingRotation);
    AGlimmerfenFX::SpawnFlash(this, Location, ProjectileColor, 90.f, 350.f, 0.15f);
    UGlimmerfenAudioSubsystem::PlaySoundAtLocation(this, EGlimmerfenSound::ProjectileBurst, Location, bBig ? 1.f : 0.7f, 1.f);
}

void AGlimmerfenEnemyProjectile::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    Age += DeltaSeconds;

    // Swings between 0.85 and 1.15 about four times a second. Y shrinks while X and Z grow: at
    // 1.15 the scale is about (0.51, 0.30, 0.39). It is computed from fixed sizes, so nothing
    // accumulates.
    const double Pulse = 1.0 + 0.15 * std::sin(25.0 * Age);
    ShellMesh->SetRelativeScale3D(FVector(0.44 * Pulse, 0.34 / Pulse, 0.34 * Pulse));
    ShellMesh->AddLocalRotation(FRotator(0.0, 0.0, 720.0 * DeltaSeconds));

    // Homing acceleration would also alter the speed, so beyond the cutoff the velocity is reset
    // to MaxSpeed and only its direction bends. Squared distances spare a root: a cutoff of 300
    // compares against 90000. A vanished target ends homing too.
    if (ProjectileMovement->bIsHomingProjectile)
    {
        const USceneComponent* Target = HomingTarget.Get();
        if (!Target)
            ProjectileMovement->bIsHomingProjectile = false;
        else if (FVector::DistSquared(GetActorLocation(), Target->GetComponentLocation()) >= double(HomingCutoffDistance) * HomingCutoffDistance)
            ProjectileMovement->Velocity = ProjectileMovement->Velocity.GetSafeNormal(1e-8) * double(ProjectileMovement->MaxSpeed);
        else
            ProjectileMovement->bIsHomingProjectile = false;  // for good: the bolt flies on straight
    }

    // True on the tick that passes a multiple of 0.05 s, giving about 20 cubes a second at any
    // higher frame rate. With 0.017 s ticks, Age 0.057 leaves 0.007 and spawns; 0.073 leaves 0.023
    // and does not. Ticks longer than 0.05 s spawn one each.
    if (std::fmod(Age, 0.05f) < DeltaSeconds)
        if (AGlimmerfenFX* Trail = AGlimmerfenFX::SpawnFXActor(this, GetActorLocation(), FRotator::ZeroRotator, nullptr))
        {
            FGlimmerfenFXParticleParams P;
            P.Shape = EGlimmerfenFXShape::Cube;
            P.Velocity = RandomUnitVector() * 40.0;
            P.Spin = FRotator(400.0, 300.0, 0.0);
            P.Scale = FVector(0.09, 0.09, 0.09);
            P.EndScale = FVector::ZeroVector;
            P.StartColor = FLinearColor::White;
            P.EndColor = ProjectileColor;
            // At 20 spawns a second, about five cubes are alive at once.
            P.Lifetime = 0.25f;
            Trail->AddParticle(P);
        }
}
