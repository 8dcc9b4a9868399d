// AActor: an object placed in a world, with components, a tick and a play lifecycle.
//
// Lifecycle: spawn (constructor, default sub-objects) -> [deferred spawn: properties may be set] ->
// FinishSpawning: components registered, OnConstruction(transform), PostInitializeComponents ->
// BeginPlay (at once when the world has begun play, else when it does) -> Tick every frame ->
// Destroy: Destroyed() broadcasts OnDestroyed, EndPlay(Destroyed) runs, weak pointers read null at
// once, the memory is freed at the end of the frame. Tearing down a world (level travel, exit) runs
// EndPlay with LevelTransition or Quit and never broadcasts OnDestroyed.
#pragma once

#include "Core/Math/Rotator.h"
#include "Core/Math/Transform.h"
#include "Core/Math/Vector.h"
#include "Framework/EngineTypes.h"
#include "Framework/SceneComponent.h"
#include "Framework/TimerManager.h"
#include "Object/Class.h"
#include "Object/Delegate.h"

#include <vector>

class APawn;
class AController;
class UActorComponent;
class UDamageType;
class UInputComponent;
class FTimerManager;
class UWorld;
class UPrimitiveComponent;
struct FDamageEvent;
struct FHitResult;

class AActor : public UObject
{
    GF_CLASS(AActor, UObject)
public:
    AActor();
    static void StaticReflect(UClass& C);

    FActorTickFunction PrimaryActorTick;
    std::vector<FName> Tags;
    float InitialLifeSpan = 0.f;     // s; > 0 destroys the actor that long after BeginPlay
    float CustomTimeDilation = 1.f;  // multiplies the world's dilated delta for this actor's tick
    bool bCanBeDamaged = true;
    ESpawnActorCollisionHandlingMethod SpawnCollisionHandlingMethod = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
    // The input component the controller stack reads from, when this actor takes input.
    UInputComponent* InputComponent = nullptr;

    // Fires for explicit destruction only (Destroy), never for world teardown or level travel.
    TDynamicMulticastDelegate<AActor*> OnDestroyed;
    TDynamicMulticastDelegate<AActor*, EEndPlayReason::Type> OnEndPlay;
    // Overlap and hit events of the actor's primitives, after the component events.
    // (this actor, other actor)
    TDynamicMulticastDelegate<AActor*, AActor*> OnActorBeginOverlap;
    TDynamicMulticastDelegate<AActor*, AActor*> OnActorEndOverlap;
    // (this actor, other actor, normal impulse, hit)
    TDynamicMulticastDelegate<AActor*, AActor*, FVector, const FHitResult&> OnActorHit;

    UWorld* GetWorld() const override;
    FTimerManager& GetWorldTimerManager() const;

    // ----- lifecycle (call Super when overriding) -----
    virtual void OnConstruction(const FTransform& Transform) {}
    virtual void PostInitializeComponents() {}
    virtual void BeginPlay();
    virtual void EndPlay(EEndPlayReason::Type Reason);
    virtual void Tick(float DeltaSeconds) {}
    virtual void TickActor(float DeltaTime, ELevelTick TickType, FActorTickFunction& ThisTickFunction);
    // Called by Destroy before EndPlay; broadcasts OnDestroyed.
    virtual void Destroyed();
    // The actor went below the world's kill height. The default destroys it.
    virtual void FellOutOfWorld(const UDamageType& DamageType);
    // Whether the world checks this actor against its kill height each frame.
    virtual bool ShouldCheckKillZ() const { return false; }
    // The life span ran out. The default destroys the actor.
    virtual void LifeSpanExpired();
    // One of this actor's primitives began or ended overlapping a primitive of Other; raised before
    // OnActorBeginOverlap / OnActorEndOverlap. Called once per pair of primitives.
    virtual void NotifyActorBeginOverlap(AActor* OtherActor) {}
    virtual void NotifyActorEndOverlap(AActor* OtherActor) {}
    // A primitive of this actor took part in a blocking hit; raised before OnActorHit.
    virtual void NotifyHit(UPrimitiveComponent* MyComp, AActor* Other, UPrimitiveComponent* OtherComp, bool bSelfMoved, FVector HitLocation,
                           FVector HitNormal, FVector NormalImpulse, const FHitResult& Hit) {}

    // Damage entry point (ApplyDamage and ApplyPointDamage call it). The base version takes nothing
    // (returns 0) when the actor cannot be damaged, else returns DamageAmount. An override may
    // destroy the actor inside it; the caller gets back what it returns.
    virtual float TakeDamage(float DamageAmount, const FDamageEvent& DamageEvent, AController* EventInstigator, AActor* DamageCauser);

    // Destroys the actor: safe inside its own tick, callbacks and loops over actors. Returns true
    // when the actor is (or already was) being destroyed.
    bool Destroy();
    bool IsActorBeingDestroyed() const { return bActorIsBeingDestroyed; }
    bool HasActorBegunPlay() const { return bActorHasBegunPlay; }
    bool IsActorInitialized() const { return bActorInitialized; }
    // Completes a deferred spawn: registers components, runs OnConstruction and, when the world is
    // playing, BeginPlay.
    void FinishSpawning(const FTransform& Transform, bool bIsDefaultTransform = false);

    // Destroys the actor InLifeSpan seconds of game time from now; 0 cancels.
    void SetLifeSpan(float InLifeSpan);
    float GetLifeSpan() const;
    // Game time since the actor was spawned.
    float GetGameTimeSinceCreation() const;
    // The world's frame counter when the actor was spawned: during that frame, or after it and
    // before the next. The actor first ticks in the frame after it.
    uint64 GetSpawnFrame() const { return SpawnFrame; }

    // ----- components -----
    USceneComponent* GetRootComponent() const { return RootComponent; }
    bool SetRootComponent(USceneComponent* NewRoot);
    const std::vector<UActorComponent*>& GetComponents() const { return OwnedComponents; }
    template <class T>
    void GetComponents(std::vector<T*>& Out) const
    {
        Out.clear();
        for (UActorComponent* C : OwnedComponents)
            if (T* Typed = Cast<T>(C); Typed && !C->IsGarbage())
                Out.push_back(Typed);
    }
    template <class T>
    T* FindComponentByClass() const
    {
        for (UActorComponent* C : OwnedComponents)
            if (T* Typed = Cast<T>(C); Typed && !C->IsGarbage())
                return Typed;
        return nullptr;
    }
    UActorComponent* FindComponentByClass(const UClass* Class) const;
    UActorComponent* FindComponentByName(FName Name) const;
    void AddOwnedComponent(UActorComponent* Component);
    void RemoveOwnedComponent(UActorComponent* Component);
    // The registered components that can ever tick, in component order: the ones the world ticks
    // after the actor. It follows components being added, removed, registered and unregistered, so
    // bCanEverTick must be set before a component registers (as its constructor does).
    const std::vector<UActorComponent*>& GetTickableComponents();

    // ----- placement -----
    FVector GetActorLocation() const;
    FRotator GetActorRotation() const;
    FQuat GetActorQuat() const;
    FVector GetActorScale3D() const;
    FTransform GetActorTransform() const;
    FVector GetActorForwardVector() const;
    FVector GetActorRightVector() const;
    FVector GetActorUpVector() const;
    bool SetActorLocation(const FVector& NewLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
    bool SetActorRotation(const FRotator& NewRotation, ETeleportType Teleport = ETeleportType::None);
    bool SetActorLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
    bool SetActorTransform(const FTransform& NewTransform, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
    void SetActorScale3D(const FVector& NewScale);
    void SetActorRelativeLocation(const FVector& NewLocation) { if (RootComponent) RootComponent->SetRelativeLocation(NewLocation); }
    void AddActorWorldOffset(const FVector& Delta, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
    void AddActorWorldRotation(const FRotator& Delta, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
    void AddActorLocalOffset(const FVector& Delta, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
    void AddActorLocalRotation(const FRotator& Delta, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
    bool TeleportTo(const FVector& DestLocation, const FRotator& DestRotation);
    float GetDistanceTo(const AActor* Other) const;
    float GetSquaredDistanceTo(const AActor* Other) const;
    float GetHorizontalDistanceTo(const AActor* Other) const;
    // The root component's velocity (cm/s; a projectile's flight, a simulated body's motion), zero
    // without a root. Characters report their movement's velocity.
    virtual FVector GetVelocity() const;
    // Attaches this actor's root to another actor's root.
    void AttachToActor(AActor* Parent, const FAttachmentTransformRules& Rules, FName SocketName = FName());
    void AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& Rules, FName SocketName = FName());
    void DetachFromActor(const FDetachmentTransformRules& Rules);
    AActor* GetAttachParentActor() const;

    // ----- state -----
    void SetActorHiddenInGame(bool bNewHidden);
    bool IsHidden() const { return bHidden; }
    void SetActorEnableCollision(bool bNewEnabled);
    bool GetActorEnableCollision() const { return bActorEnableCollision; }
    void SetActorTickEnabled(bool bEnabled) { PrimaryActorTick.SetTickFunctionEnable(bEnabled); }
    bool IsActorTickEnabled() const { return PrimaryActorTick.IsTickFunctionEnabled(); }
    void SetActorTickInterval(float Seconds) { PrimaryActorTick.TickInterval = Seconds; }
    bool ActorHasTag(FName Tag) const;
    void SetCanBeDamaged(bool bCan) { bCanBeDamaged = bCan; }
    bool CanBeDamaged() const { return bCanBeDamaged; }

    AActor* GetOwner() const { return Owner.Get(); }
    template <class T>
    T* GetOwner() const { return Cast<T>(Owner.Get()); }
    void SetOwner(AActor* NewOwner) { Owner = NewOwner; }
    APawn* GetInstigator() const;
    template <class T>
    T* GetInstigator() const { return Cast<T>(Instigator.Get()); }
    void SetInstigator(APawn* NewInstigator);
    AController* GetInstigatorController() const;

    // Where a camera looking from this actor sits.
    virtual void GetActorEyesViewPoint(FVector& OutLocation, FRotator& OutRotation) const;
    // Where a camera that has this actor as view target looks from.
    virtual void CalcCamera(float DeltaTime, struct FMinimalViewInfo& OutResult);

protected:
    USceneComponent* RootComponent = nullptr;

private:
    friend class UWorld;
    friend class UActorComponent;
    void DispatchBeginPlay();
    void RouteEndPlay(EEndPlayReason::Type Reason);

    std::vector<UActorComponent*> OwnedComponents;
    // Made again from OwnedComponents on the first read after a component change, so a frame
    // walks only the few components that tick instead of every mesh and light.
    std::vector<UActorComponent*> TickableComponents;
    bool bTickableComponentsDirty = true;
    TWeakObjectPtr<AActor> Owner;
    TWeakObjectPtr<AActor> Instigator;  // an APawn
    FTimerHandle LifeSpanTimer;
    double CreationTime = 0;
    uint64 SpawnFrame = 0;
    bool bHidden = false;
    bool bActorEnableCollision = true;
    bool bActorInitialized = false;
    bool bActorHasBegunPlay = false;
    bool bActorIsBeingDestroyed = false;
    bool bActorBeginningPlay = false;
};

// What a camera sees: location, rotation, field of view.
struct FMinimalViewInfo
{
    FVector Location = FVector::ZeroVector;
    FRotator Rotation = FRotator::ZeroRotator;
    float FOV = 90.f;  // horizontal, degrees
};
