// The combat sample's enemy spawner: spawns enemies one at a time at its capsule marker, the next
// RespawnDelay seconds after the last one's death, until SpawnCount is used up; ActivationDelay
// seconds after the last death it activates the listed actors. It starts at begin play
// (bShouldSpawnEnemiesImmediately, after InitialSpawnDelay) or at its first activation.
//
// Deaths are counted once per spawned enemy: its death broadcast, or its destruction when it is
// removed without dying (below the kill height), whichever comes first. A spawner without an enemy
// class, or whose spawn fails, spawns nothing and so never depletes (it says so once in the log).
#pragma once

#include "Framework/Actor.h"
#include "Framework/TimerManager.h"
#include "GlimmerFen/Variant_Combat/Interfaces/CombatActivatable.h"
#include "Object/SubclassOf.h"

class ACombatEnemy;
class UArrowComponent;
class UCapsuleComponent;

class ACombatEnemySpawner : public AActor, public ICombatActivatable
{
    GF_CLASS(ACombatEnemySpawner, AActor)
public:
    ACombatEnemySpawner();
    static void StaticReflect(UClass& C);

    TSubclassOf<ACombatEnemy> EnemyClass;        // what to spawn
    bool bShouldSpawnEnemiesImmediately = true;  // spawn from begin play; otherwise wait for an activation
    float InitialSpawnDelay = 5.f;               // s from begin play to the first spawn
    int32 SpawnCount = 1;                        // enemies still to come, counting the one alive
    float RespawnDelay = 5.f;                    // s from a death to the next spawn
    float ActivationDelay = 1.f;                 // s from the last death to activating the actors below
    std::vector<TWeakObjectPtr<AActor>> ActorsToActivateWhenDepleted;  // activated once the count is used up

    // The spawned enemy's death (the target of its OnEnemyDied); counted once per enemy.
    void OnEnemyDied();

    void ToggleInteraction(AActor* ActivationInstigator) override {}
    // Starts spawning at once; only a spawner that waits for activation, and only the first time.
    void ActivateInteraction(AActor* ActivationInstigator) override;
    void DeactivateInteraction(AActor* ActivationInstigator) override {}

    UCapsuleComponent* GetSpawnCapsule() const { return SpawnCapsule; }
    bool HasBeenActivated() const { return bHasBeenActivated; }

    void BeginPlay() override;
    void EndPlay(EEndPlayReason::Type Reason) override;

protected:
    void SpawnEnemy();
    void SpawnerDepleted();

private:
    void SpawnedEnemyDestroyed(AActor* DestroyedActor);
    void CountDeath();
    void WarnNeverDepletes(const char* Why);

    USceneComponent* Root = nullptr;
    UCapsuleComponent* SpawnCapsule = nullptr;
    UArrowComponent* SpawnDirection = nullptr;
    bool bHasBeenActivated = false;
    FTimerHandle SpawnTimer;  // every delay of the spawner
    // The enemy whose death is still to be counted; compared only, never read through.
    const AActor* AwaitedEnemy = nullptr;
    bool bWarnedNeverDepletes = false;
};
