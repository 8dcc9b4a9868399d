// AGlimmerfenBreakable: a wall of wooden crates that blocks the way until it is smashed. One solid
// box collider (one crate deep, the whole grid wide and high) with a grid of decorative crates
// inside, rebuilt on every construction pass. Each accepted hit shakes it and throws splinters and
// takes its damage off Health; hits below MinimumDamage only shake it and, at most every 0.5 s,
// float "TOO TOUGH! CHARGE IT!". At Health 0 it bursts apart, stops colliding at once, hides and
// is destroyed 0.2 s later.
#pragma once

#include "Core/Math/LinearColor.h"
#include "Core/String.h"
#include "Framework/Actor.h"

#include <unordered_map>
#include <vector>

class UBoxComponent;
class UMaterialInstanceDynamic;
class UMaterialInterface;
class UStaticMesh;
class UStaticMeshComponent;

class AGlimmerfenBreakable : public AActor
{
    GF_CLASS(AGlimmerfenBreakable, AActor)
public:
    AGlimmerfenBreakable();
    static void StaticReflect(UClass& C);

    int32 CratesWide = 2;        // side by side along local Y; raised to at least 1 by a rebuild
    int32 CratesHigh = 3;        // stacked along local Z; raised to at least 1 by a rebuild
    float CrateSize = 150.f;     // cm, grid cell
    float Health = 40.f;         // damage still needed to smash the wall
    float MinimumDamage = 0.f;   // hits below this only shake it
    bool bReinforced = false;    // iron straps and brass bolts on every crate
    FLinearColor WoodColor = FLinearColor(0.78f, 0.47f, 0.2f, 1.f);

    // Destroys the parts of the last rebuild and builds the grid anew: 7 parts a crate, 17 reinforced.
    void RebuildCrates();
    // Bursts the wall apart, opens the way and removes the actor 0.2 s later.
    void Smash();

    void OnConstruction(const FTransform& Transform) override;
    void BeginPlay() override;
    void Tick(float DeltaSeconds) override;
    // Ignored (0) once smashed or for damage of 0 or less; blocked (0) below MinimumDamage; else
    // returns the damage taken.
    float TakeDamage(float DamageAmount, const FDamageEvent& DamageEvent, AController* EventInstigator, AActor* DamageCauser) override;

    bool IsSmashed() const { return bSmashed; }
    float GetShakeAmount() const { return ShakeAmount; }
    UBoxComponent* GetCollision() const { return Collision; }
    USceneComponent* GetVisualRoot() const { return VisualRoot; }
    const std::vector<UStaticMeshComponent*>& GetVisualParts() const { return VisualParts; }
    size_t GetMaterialCount() const { return Materials.size(); }

protected:
    // One part under VisualRoot: a cube of Size (cm) at Location, in the shared material of Color.
    UStaticMeshComponent* AddCrate(const FVector& Location, const FVector& Size, const FLinearColor& Color);

    UBoxComponent* Collision = nullptr;        // root; blocks everything and affects navigation
    USceneComponent* VisualRoot = nullptr;     // parent of every part; shaken by Tick
    UStaticMesh* CubeMesh = nullptr;
    UMaterialInterface* BaseMaterial = nullptr;

private:
    std::vector<UStaticMeshComponent*> VisualParts;  // the parts of the last rebuild
    // One material per colour, keyed by the colour's text form; owned by the wall (their outer).
    std::unordered_map<FString, UMaterialInstanceDynamic*> Materials;
    float ShakeAmount = 0.f;       // 1 after an accepted hit, 0.35 after a blocked one; decays at 3/s
    bool bSmashed = false;
    double NextToughTime = 0.0;    // world s: the blocked-hit feedback waits until then
};
