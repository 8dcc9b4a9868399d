// AGlimmerfenRuneSwitch: a floating crystal on a stone pedestal. Any damage above 0 (in play, the
// hero's arcane bolt) switches it on once and for good: it turns from the idle to the active colour,
// flares, raises a toast and broadcasts OnActivated, which the course connects to one of its gates.
// Its tick spins and bobs the crystal, eases the spin back down after the activation burst and
// pulses the light while idle. The activation is not saved: a reloaded level has it idle again.
#pragma once

#include "Core/Math/LinearColor.h"
#include "Framework/Actor.h"
#include "Object/Delegate.h"

class UMaterialInstanceDynamic;
class UPointLightComponent;
class USphereComponent;
class UStaticMesh;
class UStaticMeshComponent;

class AGlimmerfenRuneSwitch : public AActor
{
    GF_CLASS(AGlimmerfenRuneSwitch, AActor)
public:
    AGlimmerfenRuneSwitch();
    static void StaticReflect(UClass& C);

    FLinearColor IdleColor = FLinearColor(0.25f, 0.75f, 1.f, 1.f);    // crystal and light before activation
    FLinearColor ActiveColor = FLinearColor(1.f, 0.8f, 0.2f, 1.f);    // after it; also the effects and the toast

    // Broadcast once, by Activate; the callbacks run inside it.
    TMulticastDelegate<void()> OnActivated;

    // Switches the crystal on (once): colour, light, sound, effects, "CLICK!", toast, broadcast.
    void Activate();
    bool IsActivated() const { return bActivated; }

    void BeginPlay() override;
    void Tick(float DeltaSeconds) override;
    // Any damage above 0 activates the switch; it always reports 0 taken.
    float TakeDamage(float DamageAmount, const FDamageEvent& DamageEvent, AController* EventInstigator, AActor* DamageCauser) override;

    USphereComponent* GetHitSphere() const { return HitSphere; }
    USceneComponent* GetCrystalPivot() const { return CrystalPivot; }
    UPointLightComponent* GetGlow() const { return Glow; }
    UMaterialInstanceDynamic* GetCrystalMaterial() const { return CrystalMaterial; }
    float GetSpinSpeed() const { return SpinSpeed; }
    float GetPulseAmount() const { return PulseAmount; }

protected:
    UStaticMeshComponent* AddPart(FName Name, UStaticMesh* Mesh, USceneComponent* Parent, const FVector& Location, const FVector& Scale,
                                  const FRotator& Rotation = FRotator::ZeroRotator);
    // The crystal material's colour (when there is one) and the light's.
    void ApplyCrystalColor(const FLinearColor& Color);

    USphereComponent* HitSphere = nullptr;        // root; radius 95, blocks everything, takes the hits
    USceneComponent* CrystalPivot = nullptr;      // spun and bobbed by Tick
    UStaticMeshComponent* CrystalTop = nullptr;
    UStaticMeshComponent* CrystalBottom = nullptr;
    UStaticMeshComponent* FrameRing = nullptr;
    UStaticMeshComponent* FrameBase = nullptr;
    UPointLightComponent* Glow = nullptr;
    UMaterialInstanceDynamic* CrystalMaterial = nullptr;  // made at BeginPlay
    UMaterialInstanceDynamic* StoneMaterial = nullptr;

    bool bActivated = false;    // never cleared
    float PulseAmount = 0.f;    // 1 at activation, falls to 0 in 0.5 s; drives a size pulse
    float SpinSpeed = 60.f;     // deg/s
};
