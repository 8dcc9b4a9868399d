// APawn: an actor a controller can possess. It gathers movement input (AddMovementInput) for its
// movement component to consume and forwards look input to its player controller.
#pragma once

#include "Framework/Actor.h"
#include "Object/SubclassOf.h"

class AController;
class APlayerController;
class UInputComponent;

class APawn : public AActor
{
    GF_CLASS(APawn, AActor)
public:
    APawn();
    static void StaticReflect(UClass& C);

    // A pawn placed in a level is possessed by this local player when play begins.
    EAutoReceiveInput::Type AutoPossessPlayer = EAutoReceiveInput::Disabled;
    EAutoPossessAI AutoPossessAI = EAutoPossessAI::PlacedInWorld;
    TSubclassOf<AController> AIControllerClass;
    bool bUseControllerRotationPitch = false;
    bool bUseControllerRotationYaw = true;
    bool bUseControllerRotationRoll = false;
    float BaseEyeHeight = 64.f;  // cm above the actor's location

    AController* GetController() const { return Controller; }
    template <class T>
    T* GetController() const { return Cast<T>(Controller); }
    bool IsPlayerControlled() const;
    bool IsLocallyControlled() const;
    FRotator GetControlRotation() const;
    virtual FRotator GetViewRotation() const;
    virtual FVector GetPawnViewLocation() const { return GetActorLocation() + FVector(0, 0, BaseEyeHeight); }

    // Spawns an AIControllerClass controller and has it possess this pawn; does nothing when the
    // pawn already has a controller or no controller class.
    virtual void SpawnDefaultController();
    // Auto-possession: a pawn whose AutoPossessAI matches how it came to be — placed (it exists
    // before the world begins play, as map actors do) or spawned (later) — and that no local player
    // auto-possesses gets its AI controller here, before its BeginPlay.
    void PostInitializeComponents() override;

    // Called by the controller.
    virtual void PossessedBy(AController* NewController);
    virtual void UnPossessed();
    // Binds input on the component the possessing local player made for this pawn.
    virtual void SetupPlayerInputComponent(UInputComponent* PlayerInputComponent) {}
    // Turns the pawn toward the controller rotation on the axes flagged bUseControllerRotation*.
    virtual void FaceRotation(FRotator NewControlRotation, float DeltaTime = 0.f);

    // Movement input: accumulated this frame, consumed by the movement component.
    void AddMovementInput(FVector WorldDirection, float ScaleValue = 1.f, bool bForce = false);
    FVector GetPendingMovementInputVector() const { return ControlInputVector; }
    FVector GetLastMovementInputVector() const { return LastControlInputVector; }
    FVector ConsumeMovementInputVector();
    void AddControllerYawInput(float Value);
    void AddControllerPitchInput(float Value);
    void AddControllerRollInput(float Value);

    // Pawns take damage as actors do: 0 when they cannot be damaged, else the amount.
    float TakeDamage(float DamageAmount, const FDamageEvent& DamageEvent, AController* EventInstigator, AActor* DamageCauser) override;

    bool ShouldCheckKillZ() const override { return true; }
    void EndPlay(EEndPlayReason::Type Reason) override;
    void Destroyed() override;
    void GetActorEyesViewPoint(FVector& OutLocation, FRotator& OutRotation) const override;

private:
    friend class AController;
    AController* Controller = nullptr;
    FVector ControlInputVector = FVector::ZeroVector;
    FVector LastControlInputVector = FVector::ZeroVector;
};
