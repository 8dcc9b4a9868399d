/*
 * Builds, flies and ends one bolt. The constructor assembles a blocking sphere with purely visual
 * meshes, a light and a movement component; BeginPlay tints them and makes the sweep ignore the
 * caster; Tick animates them from Age and the distance flown since SpawnLocation. Flight ends in
 * one of two ways: a blocking hit goes through OnProjectileHit to Explode, which deals damage,
 * spawns effects and destroys the actor, or the life span runs out and LifeSpanExpired fizzles it.
 * Both set bExploded first, and Tick, the hit handler and the fizzle test it, so a finished bolt
 * does not act again.
 */
#include "GlimmerFen/GlimmerfenProjectile.h"

#include "Object/Reflect.h"
#include "GlimmerFen/GlimmerfenBasicShapes.h"

#include "GlimmerFen/Audio/GlimmerfenAudio.h"
#include "GlimmerFen/GlimmerfenFX.h"
#include "Core/Math/MathUtility.h"
#include "Core/Math/RotationMatrix.h"
#include "Framework/Assets/BasicShapes.h"
#include "Framework/Assets/MaterialInstanceDynamic.h"
#include "Framework/Assets/MaterialInterface.h"
#include "Framework/Assets/StaticMesh.h"
#include "Framework/DamageType.h"
#include "Framework/GameplayStatics.h"
#include "Framework/Pawn.h"
#include "Framework/PointLightComponent.h"
#include "Framework/ProjectileMovementComponent.h"
#include "Framework/SphereComponent.h"
#include "Framework/StaticMeshComponent.h"
#include "Framework/World.h"

GF_IMPLEMENT_CLASS(AGlimmerfenProjectile, "/Script/GlimmerFen")

namespace
{
const FName ColorParam("Color");

// Blends toward white: 0 keeps the colour and 1 gives white. The default bolt colour (0.25, 0.75,
// 1) lightened by 0.75 becomes about (0.81, 0.94, 1).
FLinearColor Lighten(const FLinearColor& C, float Amount) { return C + (FLinearColor::White - C) * Amount; }

// Tints through a dynamic material instance of the mesh's own, so the shared base material keeps
// its colour. A null mesh, or one for which no instance can be made, is left as it is.
void SetColor(UStaticMeshComponent* Mesh, const FLinearColor& Color)
{
    if (!Mesh)
        return;
    if (UMaterialInstanceDynamic* Material = Mesh->CreateDynamicMaterialInstance(0))
        Material->SetVectorParameterValue(ColorParam, Color);
}

// The horizontal unit direction from From to To; zero when they share a vertical line.
FVector HorizontalDirection(const FVector& From, const FVector& To)
{
    FVector D = To - From;
    D.Z = 0;
    const double LengthSquared = D.SizeSquared();
    // The threshold keeps the division away from a zero length when the two points lie above one
    // another; callers must accept a zero vector then.
    return LengthSquared > 1e-8 ? D / FMath::Sqrt(LengthSquared) : FVector::ZeroVector;
}
}  // namespace

AGlimmerfenProjectile::AGlimmerfenProjectile()
{
    PrimaryActorTick.bCanEverTick = true;
    // At 3600 cm/s this bounds the range to about 14400 cm, after which LifeSpanExpired runs.
    InitialLifeSpan = 4.f;

    CollisionSphere = CreateDefaultSubobject<USphereComponent>("CollisionSphere");
    CollisionSphere->SetSphereRadius(20.f, false);
    // The sphere takes part in sweeps but not in physics simulation, which is enough for the
    // movement component to report hits.
    CollisionSphere->SetCollisionEnabled(ECollisionEnabled::QueryOnly);
    CollisionSphere->SetCollisionObjectType(ECC_WorldDynamic);
    // Everything is ignored first and then the six listed channels are set to block, so a channel
    // missing from the list lets the bolt through. Crates use ECC_PhysicsBody and would not be hit
    // without that entry.
    CollisionSphere->SetCollisionResponseToAllChannels(ECR_Ignore);
    for (ECollisionChannel Channel : {ECC_WorldStatic, ECC_WorldDynamic, ECC_Pawn, ECC_PhysicsBody, ECC_Vehicle, ECC_Destructible})
        CollisionSphere->SetCollisionResponseToChannel(Channel, ECR_Block);
    CollisionSphere->SetGenerateOverlapEvents(false);
    CollisionSphere->SetCanEverAffectNavigation(false);
    // The bolt reacts to blocking hits alone, which is why overlap events are switched off above.
    CollisionSphere->OnComponentHit.AddDynamic(this, &ThisClass::OnProjectileHit);
    SetRootComponent(CollisionSphere);

    ProjectileMesh = MakeMesh("ProjectileMesh", true, CollisionSphere);
    ProjectileMesh->SetRelativeScale3D(FVector(0.26, 0.26, 0.26));
    ShellMesh = MakeMesh("ShellMesh", true, CollisionSphere);
    ShellMesh->SetRelativeScale3D(FVector(0.6, 0.4, 0.4));

    OrbitPivot = CreateDefaultSubobject<USceneComponent>("OrbitPivot");
    OrbitPivot->SetupAttachment(CollisionSphere);
    for (int32 I = 0; I < NumOrbitParts; ++I)
    {
        UStaticMeshComponent* Orbit = MakeMesh(FName(FString::Printf("Orbit%d", I)), false, OrbitPivot);
        // The three parts sit 120 degrees apart on a 30 cm circle in the YZ plane, across the
        // flight direction; part 1 lands at about (0, -15, 26). Rolling OrbitPivot about X in Tick
        // therefore carries them around the flight path.
        const double Angle = FMath::DegreesToRadians(120.0 * I);
        Orbit->SetRelativeScale3D(FVector(0.09, 0.09, 0.09));
        Orbit->SetRelativeLocation(FVector(0, 30 * FMath::Cos(Angle), 30 * FMath::Sin(Angle)));
        Orbit->SetRelativeRotation(FRotator(45, 45, 0));
        OrbitParts.push_back(Orbit);
    }
    for (int32 I = 0; I < NumTrailParts; ++I)
    {
        UStaticMeshComponent* Trail = MakeMesh(FName(FString::Printf("Trail%d", I)), true, CollisionSphere);
        // Absolute transforms detach the trail from the sphere's motion, rotation and growth. Tick
        // places each part in world space and has to apply the growth factor itself.
        Trail->SetUsingAbsoluteLocation(true);
        Trail->SetUsingAbsoluteRotation(true);
        Trail->SetUsingAbsoluteScale(true);
        Trail->SetRelativeScale3D(FVector(0.2, 0.2, 0.2));
        // Hidden until the bolt has flown far enough for the part to have a place behind it.
        Trail->SetVisibility(false);
        TrailParts.push_back(Trail);
    }

    GlowLight = CreateDefaultSubobject<UPointLightComponent>("GlowLight");
    GlowLight->SetupAttachment(CollisionSphere);
    GlowLight->SetIntensityUnits(ELightUnits::Candelas);
    GlowLight->SetIntensity(60.f);
    GlowLight->SetAttenuationRadius(420.f);
    GlowLight->SetCastShadows(false);

    ProjectileMovement = CreateDefaultSubobject<UProjectileMovementComponent>("ProjectileMovement");
    ProjectileMovement->SetUpdatedComponent(CollisionSphere);
    ProjectileMovement->InitialSpeed = 3600.f;
    ProjectileMovement->MaxSpeed = 3600.f;
    // Without gravity and with equal initial and maximum speed, the bolt keeps a straight line at
    // constant speed.
    ProjectileMovement->ProjectileGravityScale = 0.f;
    ProjectileMovement->bRotationFollowsVelocity = true;
    ProjectileMovement->bShouldBounce = false;
    ProjectileMovement->Velocity = FVector(1, 0, 0);  // a direction: scaled to InitialSpeed along the spawn rotation
}

void AGlimmerfenProjectile::StaticReflect(UClass& C)
{
    C.AddProperty("Damage", &ThisClass::Damage, CPF_Edit);
    C.AddProperty("SplashRadius", &ThisClass::SplashRadius, CPF_Edit);
    C.AddProperty("SplashDamageScale", &ThisClass::SplashDamageScale, CPF_Edit);
    C.AddProperty("BoltColor", &ThisClass::BoltColor, CPF_Edit);
    C.AddProperty("CollisionSphere", &ThisClass::CollisionSphere, CPF_VisibleAnywhere | CPF_Instanced);
    C.AddProperty("ProjectileMesh", &ThisClass::ProjectileMesh, CPF_VisibleAnywhere | CPF_Instanced);
    C.AddProperty("ShellMesh", &ThisClass::ShellMesh, CPF_VisibleAnywhere | CPF_Instanced);
    C.AddProperty("OrbitPivot", &ThisClass::OrbitPivot, CPF_VisibleAnywhere | CPF_Instanced);
    C.AddProperty("OrbitParts", &ThisClass::OrbitParts, CPF_VisibleAnywhere | CPF_Instanced);
    C.AddProperty("TrailParts", &ThisClass::TrailParts, CPF_VisibleAnywhere | CPF_Instanced);
    C.AddProperty("GlowLight", &ThisClass::GlowLight, CPF_VisibleAnywhere | CPF_Instanced);
    C.AddProperty("ProjectileMovement", &ThisClass::ProjectileMovement, CPF_VisibleAnywhere | CPF_Instanced);
    // Transient because BeginPlay fills the list anew for each bolt.
    C.AddProperty("TrailMaterials", &ThisClass::TrailMaterials, CPF_Transient);
}

// Call this from the constructor only, since it creates a default subobject, and give each mesh a
// unique name. The meshes have no collision, so the size of the visuals can change without
// changing what the bolt hits.
UStaticMeshComponent* AGlimmerfenProjectile::MakeMesh(FName Name, bool bSphere, USceneComponent* Parent)
{
    const FGlimmerfenBasicShapes& Assets = FGlimmerfenBasicShapes::Get();
    UStaticMeshComponent* Mesh = CreateDefaultSubobject<UStaticMeshComponent>(Name);
    Mesh->SetupAttachment(Parent);
    Mesh->SetStaticMesh(bSphere ? Assets.Sphere : Assets.Cube);
    Mesh->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    Mesh->SetGenerateOverlapEvents(false);
    Mesh->SetCastShadow(false);
    Mesh->SetCanEverAffectNavigation(false);
    if (Assets.Material)
        Mesh->SetMaterial(0, Assets.Material);
    return Mesh;
}

void AGlimmerfenProjectile::BeginPlay()
{
    Super::BeginPlay();
    // Tick measures the distance flown from here to decide how much of the trail to show.
    SpawnLocation = GetActorLocation();
    // The bolt may spawn inside or next to its caster; ignoring owner and instigator in the
    // movement sweep keeps it from being stopped there. OnProjectileHit tests both again.
    if (AActor* TheOwner = GetOwner())
        CollisionSphere->IgnoreActorWhenMoving(TheOwner, true);
    if (AActor* TheInstigator = GetInstigator())
        CollisionSphere->IgnoreActorWhenMoving(TheInstigator, true);

    SetColor(ProjectileMesh, Lighten(BoltColor, 0.75f));
    SetColor(ShellMesh, BoltColor);
    for (UStaticMeshComponent* Orbit : OrbitParts)
        SetColor(Orbit, Lighten(BoltColor, 0.4f));
    TrailMaterials.clear();
    const FLinearColor Head = Lighten(BoltColor, 0.5f);
    const FLinearColor Tail = BoltColor * 0.6f;
    for (int32 I = 0; I < int32(TrailParts.size()); ++I)
    {
        UMaterialInstanceDynamic* Material = TrailParts[I] ? TrailParts[I]->CreateDynamicMaterialInstance(0) : nullptr;
        // The colour runs from Head at part 0 toward Tail. Part 13 is 13/14 of the way, so the
        // full Tail colour is not reached.
        if (Material)
            Material->SetVectorParameterValue(ColorParam, Head + (Tail - Head) * (float(I) / float(NumTrailParts)));
        TrailMaterials.push_back(Material);
    }
    GlowLight->SetLightColor(BoltColor, true);

    AGlimmerfenFX::SpawnBurst(this, SpawnLocation, BoltColor, 6, 260.f, 0.08f, 0.25f, 0.f, 0.f, EGlimmerfenFXShape::Cube);
    AGlimmerfenFX::SpawnFlash(this, SpawnLocation, BoltColor, 80.f, 400.f, 0.12f);
}

void AGlimmerfenProjectile::Tick(float DeltaSeconds)
{
    if (bExploded)
        return;
    Super::Tick(DeltaSeconds);
    Age += DeltaSeconds;

    // Pulse swings between 0.82 and 1.18, about six times a second. Dividing Y by it while X and Z
    // are multiplied makes the shell thin one way as it swells the other: at 1.18 the scale is
    // about (0.71, 0.34, 0.47).
    const float Pulse = 1.f + 0.18f * FMath::Sin(40.f * Age);
    ShellMesh->SetRelativeScale3D(FVector(0.6 * Pulse, 0.4 / Pulse, 0.4 * Pulse));
    // Rolls the shell 2.5 turns a second and, below, the orbit pivot 2 turns a second, both scaled
    // by the frame time so the speed does not depend on the frame rate.
    ShellMesh->AddLocalRotation(FRotator(0, 0, 900.f * DeltaSeconds));
    OrbitPivot->AddLocalRotation(FRotator(0, 0, 720.f * DeltaSeconds));

    // Grows from 20 % to full size (collision included) in its first 0.08 s.
    const float Grow = FMath::Clamp(12.5f * Age, 0.2f, 1.f);
    // The attached core, shell and orbit parts scale along with the sphere. Its 20 cm radius
    // starts at 4 cm.
    CollisionSphere->SetWorldScale3D(FVector(Grow, Grow, Grow));

    // The trail: spheres 26 cm apart behind the bolt, never longer than the distance flown,
    // wiggling sideways and up more toward the tail.
    const FVector L = GetActorLocation();
    const FVector Back = -GetActorForwardVector();
    const double Flown = (L - SpawnLocation).Size();
    FVector Side = FVector::CrossProduct(Back, FVector(0, 0, 1));
    const double SideLength = Side.Size();
    // Straight up or down the cross product vanishes; Side is then zero and the trail keeps just
    // the vertical part of its wiggle.
    Side = SideLength > 1e-8 ? Side / SideLength : FVector::ZeroVector;
    for (int32 I = 0; I < int32(TrailParts.size()); ++I)
    {
        UStaticMeshComponent* Trail = TrailParts[I];
        if (!Trail)
            continue;
        // After 60 cm, parts 0 and 1 (at 26 and 52 cm) show while part 2 (at 78 cm) stays hidden.
        // The full trail of 14 parts needs more than 364 cm.
        const bool bVisible = Flown > 26.0 * (I + 1);
        if (Trail->IsVisible() != bVisible)
            Trail->SetVisibility(bVisible);
        if (!bVisible)
            continue;
        // N is 0 at the head and 13/14 at the last part. It scales the wiggle, so part 0 stays on
        // the line, and shrinks the spheres from 0.34 to about 0.06 at full growth.
        const float N = float(I) / float(NumTrailParts);
        const float Wiggle = 4.f * FMath::Sin(1.3f * I + 30.f * Age) * N;
        Trail->SetWorldLocation(L + Back * (26.0 * (I + 1)) + Side * Wiggle + FVector(0, 0, 0.5 * Wiggle));
        const double S = (0.34 - 0.3 * N) * Grow;
        Trail->SetWorldScale3D(FVector(S, S, S));
    }
}

void AGlimmerfenProjectile::LifeSpanExpired()
{
    // The flag is set before the effects so that a hit arriving later is ignored. An exploded bolt
    // skips the fizzle but still gets the engine's expiry handling.
    if (!bExploded)
    {
        bExploded = true;
        const FVector Location = GetActorLocation();
        AGlimmerfenFX::SpawnBurst(this, Location, BoltColor, 8, 200.f, 0.1f, 0.35f, 0.f, 0.f, EGlimmerfenFXShape::Sphere);
        UGlimmerfenAudioSubsystem::PlaySoundAtLocation(this, EGlimmerfenSound::BoltFizzle, Location, 1.f, 1.f);
    }
    Super::LifeSpanExpired();
}

void AGlimmerfenProjectile::OnProjectileHit(UPrimitiveComponent*, AActor* OtherActor, UPrimitiveComponent*, FVector, const FHitResult& Hit)
{
    // The null test on OtherActor matters: without it a hit that reports no actor would equal a
    // missing owner or instigator and be dropped. Such a hit does explode the bolt, with splash
    // but no direct target.
    if (bExploded || OtherActor == this || (OtherActor && (OtherActor == GetOwner() || OtherActor == GetInstigator())))
        return;
    Explode(Hit.ImpactPoint, Hit.ImpactNormal, OtherActor, Hit);
}

void AGlimmerfenProjectile::Explode(const FVector& Point, const FVector& Normal, AActor* DirectActor, const FHitResult& Hit)
{
    // Set before any damage is dealt, together with switching collision off, so a hit reported
    // while a receiver reacts is turned away by OnProjectileHit.
    bExploded = true;
    CollisionSphere->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    AController* InstigatorController = GetInstigatorController();
    const APawn* Caster = GetInstigator();
    FVector Dir = GetVelocity();
    Dir = Dir.SizeSquared() >= 1e-8 ? Dir.GetSafeNormal() : FVector::ZeroVector;

    // Weak, since a receiver may destroy itself inside its damage call.
    std::vector<TWeakObjectPtr<AActor>> Damaged;
    // Keeps damage to one application per actor: the direct target is not splashed as well, and an
    // actor overlapping with several components counts once. Entries whose actor is gone yield
    // null and match no valid actor.
    auto AlreadyDamaged = [&Damaged](const AActor* Actor) {
        for (const TWeakObjectPtr<AActor>& D : Damaged)
            if (D.Get() == Actor)
                return true;
        return false;
    };
    const FLinearColor NumberColor(0.5f, 0.9f, 1.f, 1.f);

    if (IsValid(DirectActor) && !DirectActor->IsActorBeingDestroyed() && DirectActor->CanBeDamaged())
    {
        Damaged.emplace_back(DirectActor);
        // Read before the damage call, because the target may be gone afterwards; the splash loop
        // stores its location early for the same reason.
        const FVector NumberAt = DirectActor->GetActorLocation() + FVector(0, 0, 90);
        const float Applied = UGameplayStatics::ApplyPointDamage(DirectActor, Damage, Dir, Hit, InstigatorController, this, UDamageType::StaticClass());
        if (Applied > 0.f)
            AGlimmerfenFX::SpawnDamageNumber(this, NumberAt, Applied, NumberColor, 36.f);
    }

    UWorld* World = GetWorld();
    if (World && SplashRadius > 0.f && SplashDamageScale > 0.f)
    {
        std::vector<FOverlapResult> Overlaps;
        FCollisionQueryParams Params(FName("PlayerBoltSplash"), false, this);
        Params.AddIgnoredActor(GetOwner());
        // Asks for pawn objects alone, so a crate, being a physics body, takes damage from a
        // direct hit but not from splash.
        World->OverlapMultiByObjectType(Overlaps, Point, FQuat::Identity, FCollisionObjectQueryParams(ECC_Pawn), FCollisionShape::MakeSphere(SplashRadius),
                                        Params);
        for (const FOverlapResult& Overlap : Overlaps)
        {
            AActor* Actor = Overlap.GetActor();
            if (!IsValid(Actor) || Actor->IsActorBeingDestroyed() || AlreadyDamaged(Actor) || Actor == Caster)
                continue;
            Damaged.emplace_back(Actor);
            const FVector ActorLocation = Actor->GetActorLocation();
            const FVector D = HorizontalDirection(Point, ActorLocation);
            // There is no real trace for a splash target, so a hit is made up: it lies at the
            // actor's location with its normal facing back toward the impact.
            FHitResult SplashHit;
            SplashHit.bBlockingHit = true;
            SplashHit.HitActor = Actor;
            SplashHit.Component = Overlap.GetComponent();
            SplashHit.Location = SplashHit.ImpactPoint = ActorLocation;
            SplashHit.Normal = SplashHit.ImpactNormal = -D;
            // With the defaults a splash target takes 30 x 0.5 = 15, the same at any distance
            // within the radius.
            const float Applied =
                UGameplayStatics::ApplyPointDamage(Actor, Damage * SplashDamageScale, D, SplashHit, InstigatorController, this, UDamageType::StaticClass());
            if (Applied > 0.f)
                AGlimmerfenFX::SpawnDamageNumber(this, ActorLocation + FVector(0, 0, 90), Applied, NumberColor, 28.f);
        }
    }

    const bool bHasNormal = FMath::Abs(Normal.X) > 1e-4 || FMath::Abs(Normal.Y) > 1e-4 || FMath::Abs(Normal.Z) > 1e-4;
    // With no usable normal the effects face back along the flight: a bolt moving along +X gets
    // (-1, 0, 0). The offsets along N below lift the ring 4 cm and the flash 30 cm off the
    // surface.
    const FVector N = bHasNormal ? Normal : -Dir;
    AGlimmerfenFX::SpawnBurst(this, Point, BoltColor, 16, 520.f, 0.12f, 0.45f, -600.f, 0.4f, EGlimmerfenFXShape::Cube);
    AGlimmerfenFX::SpawnBurst(this, Point, FLinearColor::White, 6, 300.f, 0.16f, 0.25f, 0.f, 0.f, EGlimmerfenFXShape::Sphere);
    AGlimmerfenFX::SpawnRing(this, Point + N * 4.0, BoltColor, 20.f, SplashRadius, 0.3f, 0.14f, 16, FRotationMatrix::MakeFromZ(N).Rotator());
    AGlimmerfenFX::SpawnFlash(this, Point + N * 30.0, BoltColor, 160.f, 600.f, 0.2f);
    UGlimmerfenAudioSubsystem::PlaySoundAtLocation(this, EGlimmerfenSound::BoltExplode, Point, 1.f, 1.f);
    // Comes last because the damage and effect calls above pass this bolt as causer or context.
    Destroy();
}
