// AGlimmerfenProjectile: the hero's arcane bolt. A glowing sphere flown in a straight line by
// projectile movement; on its first blocking hit against anything but its caster it explodes,
// dealing full point damage to what it hit and a share of it to every other pawn within the splash
// radius; after its 4-second life span without a hit it fizzles. The caster is never hurt by it.
#pragma once

#include "Core/Math/LinearColor.h"
#include "Framework/Actor.h"

#include <vector>

class UMaterialInstanceDynamic;
class UPointLightComponent;
class UProjectileMovementComponent;
class USphereComponent;
class UStaticMeshComponent;

class AGlimmerfenProjectile : public AActor
{
    GF_CLASS(AGlimmerfenProjectile, AActor)
public:
    AGlimmerfenProjectile();
    static void StaticReflect(UClass& C);

    static constexpr int32 NumOrbitParts = 3;
    static constexpr int32 NumTrailParts = 14;

    float Damage = 30.f;             // to the actor hit directly
    float SplashRadius = 150.f;      // cm around the impact point
    float SplashDamageScale = 0.5f;  // splash damage = Damage x this
    FLinearColor BoltColor = FLinearColor(0.25f, 0.75f, 1.f, 1.f);

    USphereComponent* CollisionSphere = nullptr;
    UStaticMeshComponent* ProjectileMesh = nullptr;
    UStaticMeshComponent* ShellMesh = nullptr;
    USceneComponent* OrbitPivot = nullptr;
    std::vector<UStaticMeshComponent*> OrbitParts;
    std::vector<UStaticMeshComponent*> TrailParts;
    UPointLightComponent* GlowLight = nullptr;
    UProjectileMovementComponent* ProjectileMovement = nullptr;
    std::vector<UMaterialInstanceDynamic*> TrailMaterials;  // one per trail part, null when none could be made

    // Set once the bolt has exploded or fizzled; nothing acts twice.
    bool HasExploded() const { return bExploded; }
    float GetAge() const { return Age; }

    void BeginPlay() override;
    void Tick(float DeltaSeconds) override;
    // The fizzle: a small burst and sound unless the bolt already exploded, then the engine's removal.
    void LifeSpanExpired() override;

    // Explodes on a blocking hit against anything but the bolt, its owner or its instigator.
    void OnProjectileHit(UPrimitiveComponent* HitComponent, AActor* OtherActor, UPrimitiveComponent* OtherComp, FVector NormalImpulse,
                         const FHitResult& Hit);
    // Direct damage to DirectActor (when it accepts damage), splash to the pawns around Point (never
    // the instigator, each actor once), the effects, then the bolt destroys itself.
    void Explode(const FVector& Point, const FVector& Normal, AActor* DirectActor, const FHitResult& Hit);

private:
    UStaticMeshComponent* MakeMesh(FName Name, bool bSphere, USceneComponent* Parent);

    FVector SpawnLocation = FVector::ZeroVector;
    float Age = 0.f;  // s, sum of tick deltas
    bool bExploded = false;
};
