// What the combat sample's tests share: a damageable probe that records what reaches it, a
// player character that records its content events, and attack montages made in code.
#pragma once

#include "Animation/AnimMontage.h"
#include "Framework/Actor.h"
#include "Framework/BoxComponent.h"
#include "GlimmerFen/Variant_Combat/CombatCharacter.h"
#include "GlimmerFen/Variant_Combat/Interfaces/CombatActivatable.h"
#include "GlimmerFen/Variant_Combat/Interfaces/CombatDamageable.h"

#include <initializer_list>
#include <utility>
#include <vector>

// A box of the given object type that records the damage, deaths and warnings it receives.
class ACombatDamageProbe : public AActor, public ICombatDamageable
{
    GF_CLASS(ACombatDamageProbe, AActor)
public:
    ACombatDamageProbe();
    static void StaticReflect(UClass& C);
    struct FHit
    {
        float Damage = 0.f;
        AActor* Causer = nullptr;
        FVector Location;
        FVector Impulse;
    };
    void ApplyDamage(float Damage, AActor* Causer, const FVector& Location, const FVector& Impulse) override { Hits.push_back({Damage, Causer, Location, Impulse}); }
    void HandleDeath() override { ++Deaths; }
    void ApplyHealing(float, AActor*) override {}
    void NotifyDanger(const FVector& Location, AActor* Source) override { Dangers.push_back({Location, Source}); }

    UBoxComponent* Box = nullptr;
    std::vector<FHit> Hits;
    std::vector<std::pair<FVector, AActor*>> Dangers;
    int32 Deaths = 0;
};

// An activatable that records who activated it.
class ACombatActivationProbe : public AActor, public ICombatActivatable
{
    GF_CLASS(ACombatActivationProbe, AActor)
public:
    static void StaticReflect(UClass& C);
    void ToggleInteraction(AActor*) override {}
    void ActivateInteraction(AActor* Instigator) override { Activations.push_back(Instigator); }
    void DeactivateInteraction(AActor*) override {}
    std::vector<AActor*> Activations;
};

// The player character with its content events recorded.
class ACombatCharacterProbe : public ACombatCharacter
{
    GF_CLASS(ACombatCharacterProbe, ACombatCharacter)
public:
    struct FReceived
    {
        float Damage = 0.f;
        FVector ImpactPoint;
        FVector Direction;
    };
    void DealtDamage(float Damage, const FVector& ImpactPoint) override
    {
        Dealt.push_back({Damage, ImpactPoint, FVector::ZeroVector});
        ACombatCharacter::DealtDamage(Damage, ImpactPoint);
    }
    void ReceivedDamage(float Damage, const FVector& ImpactPoint, const FVector& Direction) override
    {
        Received.push_back({Damage, ImpactPoint, Direction});
        ACombatCharacter::ReceivedDamage(Damage, ImpactPoint, Direction);
    }
    void BP_ToggleCamera() override
    {
        ++CameraToggles;
        ACombatCharacter::BP_ToggleCamera();
    }
    std::vector<FReceived> Dealt;
    std::vector<FReceived> Received;
    int32 CameraToggles = 0;
};

namespace CombatTest
{
// A montage of Length seconds whose sections (name, start) each end it ("Next": none), unless
// bRunOn, and that blends out in no time, so its end delegate runs the tick it reaches its end.
UAnimMontage* MakeMontage(float Length, std::initializer_list<std::pair<const char*, float>> Sections, bool bEndAtEachSection = true);
// Links a section to the one that follows it at its end (its own name: a loop).
void LinkSection(UAnimMontage* Montage, const char* Section, const char* Next);
}  // namespace CombatTest
