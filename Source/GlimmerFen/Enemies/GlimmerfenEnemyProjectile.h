// AGlimmerfenEnemyProjectile: the magic bolt the enemies shoot at the hero. A small glowing sphere
// with a pulsing, spinning shell, flown by projectile movement and optionally homing on a target
// until it comes within HomingCutoffDistance, leaving a short trail of effect particles. It damages
// a pawn it overlaps (any enemy, its shooter and a hero who takes no damage are passed through),
// explodes on world geometry, and ends silently at the end of its life span. The hero's sword
// destroys it directly, so no impact effect of its own plays then.
//
// Spawners spawn it deferred with owner and instigator the shooter, call InitProjectile, finish the
// spawn, then optionally SetHomingTarget. The bolts of one shot join it before they are finished
// (JoinShot), so that they pass through one another instead of bursting at the muzzle.
#pragma once

#include "Core/Math/LinearColor.h"
#include "Framework/Actor.h"
#include "Object/WeakObjectPtr.h"

#include <vector>

class UPointLightComponent;
class UPrimitiveComponent;
class UProjectileMovementComponent;
class USceneComponent;
class USphereComponent;
class UStaticMeshComponent;

class AGlimmerfenEnemyProjectile : public AActor
{
    GF_CLASS(AGlimmerfenEnemyProjectile, AActor)
public:
    AGlimmerfenEnemyProjectile();
    static void StaticReflect(UClass& C);

    float Damage = 12.f;                                             // point damage to an overlapped actor
    FLinearColor ProjectileColor = FLinearColor(0.3f, 1.f, 0.45f, 1.f);  // shell, light, trail and impact; the core is brightened
    float HomingCutoffDistance = 320.f;                              // cm to the target below which homing stops for good

    USphereComponent* CollisionSphere = nullptr;
    UStaticMeshComponent* CoreMesh = nullptr;
    UStaticMeshComponent* ShellMesh = nullptr;
    UPointLightComponent* GlowLight = nullptr;
    UProjectileMovementComponent* ProjectileMovement = nullptr;

    // Damage, colour, and the movement's initial and top speed (cm/s). Call before FinishSpawning.
    void InitProjectile(float InDamage, float Speed, const FLinearColor& Color);
    // Always remembers Target (also none); homes on it at Strength (cm/s²) when it is set and
    // Strength is above 0. Call after FinishSpawning.
    void SetHomingTarget(USceneComponent* Target, float Strength);
    // Joins the bolts of one shot (a fan, a burst, a volley): this bolt and every living bolt of
    // Shot pass through one another, both ways, and neither reacts to touching the other; then this
    // bolt is added to Shot. Call between the deferred spawn and FinishSpawning, since bolts of one
    // shot start a few centimetres apart, inside one another's spheres.
    void JoinShot(std::vector<TWeakObjectPtr<AGlimmerfenEnemyProjectile>>& Shot);
    // Whether this bolt passes through Actor (its owner, a sibling of its shot).
    bool IsIgnoring(const AActor* Actor) const;

    bool HasExploded() const { return bExploded; }
    float GetAge() const { return Age; }
    USceneComponent* GetHomingTarget() const { return HomingTarget.Get(); }

    void BeginPlay() override;
    void Tick(float DeltaSeconds) override;

    // Blocking contact (world geometry, physics bodies): the small explosion at the impact point.
    void OnProjectileHit(UPrimitiveComponent* HitComponent, AActor* OtherActor, UPrimitiveComponent* OtherComp, FVector NormalImpulse,
                         const FHitResult& Hit);
    // A pawn: point damage; the big explosion unless a pawn took no damage (the bolt flies on).
    void OnProjectileOverlap(UPrimitiveComponent* OverlappedComponent, AActor* OtherActor, UPrimitiveComponent* OtherComp, int32 OtherBodyIndex,
                             bool bFromSweep, const FHitResult& SweepResult);
    // Burst, ring against the flight, flash and sound; bBig for a hit on a pawn.
    void Explode(const FVector& Location, bool bBig);

private:
    FVector FlightDirection() const;

    bool bExploded = false;
    float Age = 0.f;  // s since spawn, sum of tick deltas
    TWeakObjectPtr<USceneComponent> HomingTarget;
};
