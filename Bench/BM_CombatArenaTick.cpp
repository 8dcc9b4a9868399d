// One game-thread frame of the combat sample on L_Combat: the player attacking without pause among
// 8 enemies that fight it through their state trees and queries, 2 enemy ragdolls, the 8 breakable
// boxes and the training dummy of the map (given blows every second so nothing falls asleep).
// Nobody dies or breaks: the fighters' and boxes' hit points are raised out of reach. Target: at
// most 0.6 ms per frame, physics included.
//
// BM_CombatArenaTick times whole frames. BM_CombatArenaPhysicsStep plays the same frames untimed
// and times one extra step of the collision world after each (the rigid-body simulation,
// components and ragdoll poses following their bodies, contact events, overlaps): the physics
// step's share of the frame on its own.
#include "PlayLevelBench.h"

#include "Framework/CollisionWorld.h"
#include "Framework/GameplayStatics.h"
#include "Framework/SkeletalMeshComponent.h"
#include "Framework/StaticMeshComponent.h"
#include "Framework/World.h"
#include "GlimmerFen/Variant_Combat/AI/CombatEnemy.h"
#include "GlimmerFen/Variant_Combat/AI/CombatEnemySpawner.h"
#include "GlimmerFen/Variant_Combat/CombatCharacter.h"
#include "GlimmerFen/Variant_Combat/Gameplay/CombatDamageableBox.h"
#include "GlimmerFen/Variant_Combat/Gameplay/CombatDummy.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
constexpr float FrameDelta = 1.f / 60.f;  // s
constexpr int32 NumFighters = 8;
constexpr int32 NumRagdolls = 2;
constexpr float Unbreakable = 1.0e9f;      // hit points nobody gets through
constexpr int32 BlowEveryFrames = 60;

struct FCombatArena
{
    FPlayLevelBench Level;
    std::vector<ACombatEnemy*> Ragdolls;
    std::vector<ACombatDamageableBox*> Boxes;
    ACombatDummy* Dummy = nullptr;
    int64 Frame = 0;

    bool Start()
    {
        if (!Level.Start("gf_bench_combat", "/Game/Maps/L_Combat"))
            return false;
        UWorld* World = Level.World();
        // The map's own spawners would add enemies of their own.
        std::vector<AActor*> Found;
        UGameplayStatics::GetAllActorsOfClass(World, ACombatEnemySpawner::StaticClass(), Found);
        for (AActor* Spawner : Found)
            Spawner->Destroy();
        auto* Hero = Hero_();
        UClass* EnemyClass = UClass::FindClass("/Game/Variant_Combat/Blueprints/BP_CombatEnemy");
        if (!Hero || !EnemyClass)
            return false;
        // The fight between the boxes and the dummy.
        const FVector Centre(-750, -100, 92);
        Hero->SetActorLocation(Centre);
        Hero->MaxHP = Hero->CurrentHP = Unbreakable;
        for (int32 I = 0; I < NumFighters + NumRagdolls; ++I)
        {
            const double Angle = 2.0 * 3.14159265 * I / (NumFighters + NumRagdolls);
            const FVector At = Centre + FVector(std::cos(Angle), std::sin(Angle), 0) * 380.0;
            auto* Enemy = World->SpawnActor<ACombatEnemy>(EnemyClass, At, (Centre - At).Rotation());
            if (!Enemy)
                return false;
            if (I < NumFighters)
                Enemy->MaxHP = Enemy->CurrentHP = Unbreakable;
            else
                Ragdolls.push_back(Enemy);
        }
        for (ACombatEnemy* Enemy : Ragdolls)
        {
            Enemy->DeathRemovalTime = 1.0e6f;
            Enemy->ApplyDamage(Enemy->CurrentHP, Hero, Enemy->GetActorLocation(), FVector(0, 0, 300));
        }
        UGameplayStatics::GetAllActorsOfClass(World, ACombatDamageableBox::StaticClass(), Found);
        for (AActor* Actor : Found)
        {
            Boxes.push_back(Cast<ACombatDamageableBox>(Actor));
            Boxes.back()->CurrentHP = Unbreakable;
        }
        UGameplayStatics::GetAllActorsOfClass(World, ACombatDummy::StaticClass(), Found);
        Dummy = Found.empty() ? nullptr : Cast<ACombatDummy>(Found[0]);
        for (int32 I = 0; I < 120; ++I)
            Step();  // everyone settles into the fight
        return Boxes.size() == 8 && Dummy;
    }
    UWorld* World() const { return Level.World(); }
    ACombatCharacter* Hero_() const { return Cast<ACombatCharacter>(UGameplayStatics::GetPlayerPawn(World(), 0)); }

    // The player turns and attacks without pause; blows keep the bodies awake.
    void Step()
    {
        if (ACombatCharacter* Hero = Hero_())
        {
            Hero->DoLook(0.6f, 0.f);
            if (Frame % 20 == 0)
                Hero->DoComboAttackStart();
            if (Frame % 150 == 75)
            {
                Hero->DoChargedAttackStart();
                Hero->DoChargedAttackEnd();
            }
        }
        if (++Frame % BlowEveryFrames == 0)
        {
            const double Sign = (Frame / BlowEveryFrames) % 2 ? 1.0 : -1.0;
            for (ACombatEnemy* Enemy : Ragdolls)
                if (IsValid(Enemy))
                    Enemy->GetMesh()->AddImpulseAtLocation(FVector(200 * Sign, 0, 300) * double(Enemy->GetMesh()->GetMass()),
                                                           Enemy->GetMesh()->GetSocketLocation(FName("spine")));
            for (ACombatDamageableBox* Box : Boxes)
                if (IsValid(Box))
                    Box->ApplyDamage(0.f, nullptr, Box->GetActorLocation() + FVector(20, 0, 20), FVector(0, 120 * Sign, 250));
            Dummy->ApplyDamage(0.f, nullptr, Dummy->GetDummy()->GetComponentLocation() + FVector(0, 0, 60), FVector(15000 * Sign, 0, 0));
        }
        Level.Engine->Tick(FrameDelta);
    }
};

void BM_CombatArenaTick(benchmark::State& State)
{
    FCombatArena Arena;
    if (!Arena.Start())
    {
        State.SkipWithError("the combat arena did not start");
        return;
    }
    for (auto _ : State)
        Arena.Step();
    State.SetLabel("frames at 60 Hz: player, 8 enemies, 2 ragdolls, 8 boxes, dummy");
}
BENCHMARK(BM_CombatArenaTick)->Unit(benchmark::kMillisecond)->Iterations(1500);

void BM_CombatArenaPhysicsStep(benchmark::State& State)
{
    FCombatArena Arena;
    if (!Arena.Start())
    {
        State.SkipWithError("the combat arena did not start");
        return;
    }
    FCollisionWorld& Collision = *FCollisionWorld::Get(Arena.World());
    for (auto _ : State)
    {
        State.PauseTiming();
        Arena.Step();
        State.ResumeTiming();
        Collision.StepAfterActorTicks(*Arena.World());  // by the world's last delta, 1/60 s
    }
    State.SetLabel("the collision world's step of the same frames");
}
BENCHMARK(BM_CombatArenaPhysicsStep)->Unit(benchmark::kMillisecond)->Iterations(1500);
}  // namespace

BENCHMARK_MAIN();
