// AController: possesses a pawn and holds the control rotation (where the player or AI looks).
#pragma once

#include "Framework/Actor.h"

class APawn;
class ACharacter;

class AController : public AActor
{
    GF_CLASS(AController, AActor)
public:
    AController();

    // Takes control of a pawn, releasing any pawn held before and taking it from its old controller.
    void Possess(APawn* InPawn);
    void UnPossess();
    APawn* GetPawn() const;
    template <class T>
    T* GetPawn() const { return Cast<T>(Pawn.Get()); }
    ACharacter* GetCharacter() const;

    virtual FRotator GetControlRotation() const { return ControlRotation; }
    virtual void SetControlRotation(const FRotator& NewRotation);
    virtual bool IsLocalController() const { return true; }
    virtual bool IsPlayerController() const { return false; }
    bool IsLocalPlayerController() const { return IsPlayerController() && IsLocalController(); }

    void Destroyed() override;

protected:
    virtual void OnPossess(APawn* InPawn);
    virtual void OnUnPossess();

    FRotator ControlRotation = FRotator::ZeroRotator;

private:
    TWeakObjectPtr<AActor> Pawn;  // an APawn
};
