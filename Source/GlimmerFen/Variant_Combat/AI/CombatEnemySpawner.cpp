/*
 * Runs as a loop of timers and death notices: SpawnEnemy creates an enemy and notes it in
 * AwaitedEnemy, the enemy's delegates lead back to CountDeath, and CountDeath schedules either the
 * next SpawnEnemy or SpawnerDepleted. AwaitedEnemy keeps one enemy from being counted twice, since
 * its death and its later destruction both report here. One SpawnTimer is enough because the waits
 * follow one another and do not overlap.
 */
#include "GlimmerFen/Variant_Combat/AI/CombatEnemySpawner.h"
#include "Object/Reflect.h"

#include "Core/Log.h"
#include "Framework/ArrowComponent.h"
#include "Framework/CapsuleComponent.h"
#include "Framework/World.h"
#include "GlimmerFen/Variant_Combat/AI/CombatEnemy.h"

GF_IMPLEMENT_CLASS(ACombatEnemySpawner, "/Script/GlimmerFen")

ACombatEnemySpawner::ACombatEnemySpawner()
{
    PrimaryActorTick.bCanEverTick = false;
    Root = CreateDefaultSubobject<USceneComponent>("Root");
    SetRootComponent(Root);
    SpawnCapsule = CreateDefaultSubobject<UCapsuleComponent>("Spawn Capsule");
    SpawnCapsule->SetupAttachment(Root);
    // The second capsule size is a half-height, so a centre raised by 90 makes the marker span 0
    // to 180 cm above the root, which sits at foot level.
    SpawnCapsule->SetRelativeLocation(FVector(0, 0, 90));
    SpawnCapsule->InitCapsuleSize(35.f, 90.f);
    SpawnCapsule->SetCollisionProfileName(FName("NoCollision"));
    SpawnDirection = CreateDefaultSubobject<UArrowComponent>("Spawn Direction");
    SpawnDirection->SetupAttachment(Root);
}

void ACombatEnemySpawner::StaticReflect(UClass& C)
{
    ICombatActivatable::ReflectOperations<ThisClass>(C);
    C.AddProperty("EnemyClass", &ThisClass::EnemyClass, CPF_Edit | CPF_BlueprintReadOnly);
    C.AddProperty("bShouldSpawnEnemiesImmediately", &ThisClass::bShouldSpawnEnemiesImmediately, CPF_Edit | CPF_BlueprintReadOnly);
    C.AddProperty("InitialSpawnDelay", &ThisClass::InitialSpawnDelay, CPF_Edit | CPF_BlueprintReadOnly);
    C.AddProperty("SpawnCount", &ThisClass::SpawnCount, CPF_Edit | CPF_BlueprintReadOnly);
    C.AddProperty("RespawnDelay", &ThisClass::RespawnDelay, CPF_Edit | CPF_BlueprintReadOnly);
    C.AddProperty("ActivationDelay", &ThisClass::ActivationDelay, CPF_Edit | CPF_BlueprintReadOnly);
    C.AddProperty("ActorsToActivateWhenDepleted", &ThisClass::ActorsToActivateWhenDepleted, CPF_Edit | CPF_BlueprintReadOnly);
    C.AddFunction("OnEnemyDied", &ThisClass::OnEnemyDied);
}

void ACombatEnemySpawner::BeginPlay()
{
    Super::BeginPlay();
    if (bShouldSpawnEnemiesImmediately)
        GetWorldTimerManager().SetTimer(SpawnTimer, this, &ThisClass::SpawnEnemy, InitialSpawnDelay);
}

void ACombatEnemySpawner::EndPlay(EEndPlayReason::Type Reason)
{
    Super::EndPlay(Reason);
    // A timer still pending here would otherwise call into a spawner that has left play.
    GetWorldTimerManager().ClearTimer(SpawnTimer);
}

void ACombatEnemySpawner::WarnNeverDepletes(const char* Why)
{
    if (bWarnedNeverDepletes)
        return;
    bWarnedNeverDepletes = true;
    GF_LOG(LogTemp, Warning, "Enemy spawner '%s' %s: it spawns nothing and will never be depleted.", *GetName(), Why);
}

void ACombatEnemySpawner::SpawnEnemy()
{
    UWorld* World = GetWorld();
    if (!EnemyClass.Get() || !World)
        return WarnNeverDepletes("has no enemy class");
    FActorSpawnParameters Params;
    // A blocked marker may shift the enemy but does not cancel the spawn. A cancelled one would
    // end the loop, because the next step is scheduled by a death.
    Params.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AdjustIfPossibleButAlwaysSpawn;
    ACombatEnemy* Enemy = World->SpawnActor<ACombatEnemy>(EnemyClass.Get(), SpawnCapsule->GetComponentTransform(), Params);
    if (!Enemy)
        return WarnNeverDepletes("could not spawn its enemy");
    AwaitedEnemy = Enemy;
    Enemy->OnEnemyDied.AddDynamic(this, &ThisClass::OnEnemyDied);
    // An enemy removed without dying (fallen out of the world) counts as dead.
    Enemy->OnDestroyed.AddDynamic(this, &ThisClass::SpawnedEnemyDestroyed);
}

void ACombatEnemySpawner::OnEnemyDied()
{
    // Only one enemy is alive at a time, so a death is the awaited enemy's; a second death
    // broadcast of the same enemy finds nothing awaited.
    if (AwaitedEnemy)
        CountDeath();
}

void ACombatEnemySpawner::SpawnedEnemyDestroyed(AActor* DestroyedActor)
{
    // After a counted death AwaitedEnemy is null or already the next enemy, so the removal of the
    // old body matches nothing.
    if (DestroyedActor && DestroyedActor == AwaitedEnemy)
        CountDeath();
}

void ACombatEnemySpawner::CountDeath()
{
    AwaitedEnemy = nullptr;
    // With SpawnCount 3 the deaths leave 2, 1 and 0: the first two schedule a respawn, the third
    // the depletion.
    --SpawnCount;
    if (SpawnCount > 0)
        GetWorldTimerManager().SetTimer(SpawnTimer, this, &ThisClass::SpawnEnemy, RespawnDelay);
    else
        GetWorldTimerManager().SetTimer(SpawnTimer, this, &ThisClass::SpawnerDepleted, ActivationDelay);
}

void ACombatEnemySpawner::SpawnerDepleted()
{
    for (const TWeakObjectPtr<AActor>& Weak : ActorsToActivateWhenDepleted)
    {
        // Entries that yield no interface are skipped. A listed spawner that waits for activation
        // starts its own spawning here.
        if (ICombatActivatable* Activatable = ICombatActivatable::From(Weak.Get()))
            Activatable->ActivateInteraction(this);
    }
}

void ACombatEnemySpawner::ActivateInteraction(AActor* ActivationInstigator)
{
    if (bHasBeenActivated || bShouldSpawnEnemiesImmediately)
        return;
    // Stays set even if the spawn fails, so a later activation does not try again.
    bHasBeenActivated = true;
    SpawnEnemy();
}
