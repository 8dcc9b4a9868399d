// Shared pieces of the enemy tests: a flat test map whose player pawn is the hero, box geometry for
// walls, an enemy subclass that records its content events, and a stepper on an exactly
// representable delta so that world times land on the values the tests name.
#pragma once

#include "Shared/EngineFixture.h"

#include "AI/NavigationSystemV1.h"
#include "Framework/Assets/BasicShapes.h"
#include "Framework/Assets/StaticMesh.h"
#include "Framework/CapsuleComponent.h"
#include "Framework/CharacterMovementComponent.h"
#include "Framework/GameplayStatics.h"
#include "Framework/StaticMeshActor.h"
#include "Framework/StaticMeshComponent.h"
#include "GlimmerFen/Audio/GlimmerfenAudio.h"
#include "GlimmerFen/GlimmerFenCharacter.h"
#include "Game/HeroProbe.h"
#include "GlimmerFen/Enemies/GlimmerfenEnemyBase.h"
#include "GlimmerFen/Enemies/GlimmerfenMeleeEnemy.h"
#include "Object/ObjectLoading.h"

#include <string>
#include <vector>

// A brute that records the content events it raises, in order; the tests read and set its
// run-time state through it.
class AEnemyEventRecorder : public AGlimmerfenMeleeEnemy
{
    GF_CLASS(AEnemyEventRecorder, AGlimmerfenMeleeEnemy)
public:
    using AGlimmerfenEnemyBase::Target;
    using AGlimmerfenEnemyBase::HomeLocation;
    using AGlimmerfenEnemyBase::HomeRotation;
    using AGlimmerfenEnemyBase::LastKnownTargetLocation;
    using AGlimmerfenEnemyBase::LastSeenTime;
    using AGlimmerfenEnemyBase::bTargetVisible;
    using AGlimmerfenEnemyBase::SquashAmount;
    using AGlimmerfenEnemyBase::StateEndTime;
    using AGlimmerfenEnemyBase::NextPerceptionTime;
    using AGlimmerfenEnemyBase::NextRepathTime;
    using AGlimmerfenEnemyBase::bPathFollowing;
    using AGlimmerfenEnemyBase::PatrolPoint;
    using AGlimmerfenEnemyBase::bHasPatrolPoint;
    using AGlimmerfenEnemyBase::NextPatrolTime;
    using AGlimmerfenEnemyBase::PatrolGiveUpTime;
    using AGlimmerfenEnemyBase::StaggerDamageAccum;
    using AGlimmerfenEnemyBase::StaggerWindowEnd;
    using AGlimmerfenEnemyBase::HitFlash;
    using AGlimmerfenEnemyBase::AlertGaugeTarget;
    using AGlimmerfenEnemyBase::AlertGaugeShown;
    using AGlimmerfenEnemyBase::AlertGaugeColor;
    using AGlimmerfenEnemyBase::WalkPhase;
    using AGlimmerfenEnemyBase::WalkBlend;
    using AGlimmerfenEnemyBase::NextBlinkTime;
    using AGlimmerfenEnemyBase::BlinkEndTime;
    using AGlimmerfenEnemyBase::AlertMarkUntil;
    using AGlimmerfenEnemyBase::DeathTime;
    using AGlimmerfenEnemyBase::bHealthBarShown;
    using AGlimmerfenEnemyBase::bAlertMarkShown;
    using AGlimmerfenEnemyBase::BaseBodyLocation;
    using AGlimmerfenEnemyBase::BaseModelScale;
    using AGlimmerfenEnemyBase::BaseEyeScale;
    using AGlimmerfenEnemyBase::BasePupilScale;
    using AGlimmerfenEnemyBase::State;
    using AGlimmerfenMeleeEnemy::TelegraphFX;
    using AGlimmerfenMeleeEnemy::AttackPhase;
    using AGlimmerfenMeleeEnemy::PhaseStart;
    using AGlimmerfenMeleeEnemy::PhaseEnd;
    using AGlimmerfenMeleeEnemy::PhaseDuration;
    using AGlimmerfenMeleeEnemy::NextAttackTime;
    using AGlimmerfenMeleeEnemy::NextChargeTime;
    using AGlimmerfenMeleeEnemy::bComboQueued;
    using AGlimmerfenMeleeEnemy::bComboUsed;
    using AGlimmerfenMeleeEnemy::bEnraged;
    using AGlimmerfenMeleeEnemy::ChargeDirection;
    using AGlimmerfenMeleeEnemy::BaseMaxAcceleration;
    using AGlimmerfenMeleeEnemy::BaseChaseSpeed;
    using AGlimmerfenMeleeEnemy::ArmPoseBlend;
    using AGlimmerfenMeleeEnemy::LeftArmPose;
    using AGlimmerfenMeleeEnemy::RightArmPose;
    using AGlimmerfenMeleeEnemy::BodyPitchPose;
    using AGlimmerfenMeleeEnemy::BodyDropPose;
    using AGlimmerfenEnemyBase::ModelParts;

    std::vector<std::string> Events;
    std::vector<float> DamagedAmounts;
    // Also receives the events, for a test that reads them after the enemy has been freed.
    std::vector<std::string>* EventSink = nullptr;
    void Record(const char* Event)
    {
        Events.push_back(Event);
        if (EventSink)
            EventSink->push_back(Event);
    }
    void OnEnemyAlerted(APawn*) override { Record("Alerted"); }
    void OnEnemyDamaged(float Damage, AActor*) override
    {
        Record("Damaged");
        DamagedAmounts.push_back(Damage);
    }
    void OnEnemyDied() override { Record("Died"); }
    std::vector<FVector> Launches;  // every LaunchCharacter, as asked
    void OnLaunched(FVector LaunchVelocity, bool, bool) override { Launches.push_back(LaunchVelocity); }
    void Configure(float Radius, float HalfHeight, const FVector& ModelScale) { ConfigureBody(Radius, HalfHeight, ModelScale); }
};

// A pawn that is neither the hero nor an enemy, for the slam's "every pawn" rule; it counts damage.
class AEnemyTestDummyPawn : public ACharacter
{
    GF_CLASS(AEnemyTestDummyPawn, ACharacter)
public:
    float DamageTaken = 0.f;
    int32 Hits = 0;
    float TakeDamage(float DamageAmount, const FDamageEvent& DamageEvent, AController* EventInstigator, AActor* DamageCauser) override
    {
        const float Taken = Super::TakeDamage(DamageAmount, DamageEvent, EventInstigator, DamageCauser);
        DamageTaken += Taken;
        ++Hits;
        return Taken;
    }
};

class FEnemyTest : public FEngineFixture
{
protected:
    static constexpr float Dt = 1.f / 64.f;  // s, exact in binary

    void SetUp() override
    {
        FEngineFixture::SetUp();
        WriteContentFile("Maps/L_EnemyTest.json", R"({
          "WorldSettings": { "DefaultGameMode": "GlimmerFenGameMode", "KillZ": -5000 },
          "GameMode": { "DefaultPawnClass": "HeroProbe", "PlayerControllerClass": "GlimmerFenPlayerController" },
          "Actors": [ { "Class": "PlayerStart", "Name": "Start", "Location": [-3000, 0, 120] } ]
        })");
        ASSERT_TRUE(StartEngine("/Game/Maps/L_EnemyTest"));
        // The sounds' repeat limit reads this clock, and a sound that is not dropped draws its pitch
        // jitter from the shared random generator: on the world's clock the draws, and so every
        // seeded roll after them, do not depend on how fast the machine runs the test.
        if (UGlimmerfenAudioSubsystem* Audio = UGlimmerfenAudioSubsystem::Get(World()))
            Audio->SetClock([this] { return World()->GetRealTimeSeconds(); });
        Floor = AddBox(FVector(0, 0, -50), FVector(100, 100, 1));
        Hero = Cast<AHeroProbe>(UGameplayStatics::GetPlayerPawn(World(), 0));
        ASSERT_NE(Hero, nullptr);
    }

    // A box of level geometry: the basic cube (100 cm) scaled, centred at Center.
    AStaticMeshActor* AddBox(const FVector& Center, const FVector& Scale)
    {
        auto* Box = World()->SpawnActor<AStaticMeshActor>(Center);
        Box->GetStaticMeshComponent()->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, BasicShapeCubePath));
        Box->SetActorScale3D(Scale);
        return Box;
    }

    template <class T = AEnemyEventRecorder>
    T* SpawnEnemy(const FVector& Location, float Yaw = 0.f)
    {
        return World()->SpawnActor<T>(Location, FRotator(0, Yaw, 0));
    }

    // Standing height of a brute's capsule centre on the floor.
    static constexpr double BruteZ = 113.0;

    void PlaceHero(const FVector& Location)
    {
        Hero->SetActorLocation(Location, false, nullptr, ETeleportType::TeleportPhysics);
        Hero->GetCharacterMovement()->Velocity = FVector::ZeroVector;
    }

    void Step(int32 Frames = 1) { Tick(Frames, Dt); }

    // Steps until Done holds or MaxSeconds of game time pass; true when it held.
    template <class F>
    bool StepUntil(F&& Done, double MaxSeconds)
    {
        const int32 Frames = int32(MaxSeconds / Dt) + 1;
        for (int32 I = 0; I < Frames; ++I)
        {
            if (Done())
                return true;
            Step();
        }
        return Done();
    }

    double Now() const { return World()->GetTimeSeconds(); }

    AStaticMeshActor* Floor = nullptr;
    AHeroProbe* Hero = nullptr;
};
