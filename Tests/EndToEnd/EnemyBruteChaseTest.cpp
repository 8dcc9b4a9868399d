// A brute in the play level: it spots the hero standing on the beach, walks around a low wall along
// its navigation path and slams the hero, whose health drops by the slam's damage through the
// engine's ApplyDamage.
#include "Shared/EngineFixture.h"

#include "Framework/Assets/BasicShapes.h"
#include "Framework/Assets/StaticMesh.h"
#include "Framework/CharacterMovementComponent.h"
#include "Framework/GameplayStatics.h"
#include "Framework/StaticMeshActor.h"
#include "Framework/StaticMeshComponent.h"
#include "GlimmerFen/GlimmerFenCharacter.h"
#include "GlimmerFen/Enemies/GlimmerfenMeleeEnemy.h"
#include "Object/ObjectLoading.h"


namespace
{
// The brute with the run-time state this test reads and sets.
class ABruteChaseProbe : public AGlimmerfenMeleeEnemy
{
    GF_CLASS(ABruteChaseProbe, AGlimmerfenMeleeEnemy)
public:
    using AGlimmerfenEnemyBase::State;
    using AGlimmerfenEnemyBase::Target;
    using AGlimmerfenMeleeEnemy::AttackPhase;
    using AGlimmerfenMeleeEnemy::NextChargeTime;
};
}  // namespace
GF_IMPLEMENT_CLASS(ABruteChaseProbe, "/Script/EndToEndTests")

class EnemyBruteChase : public FEngineFixture
{
};

TEST_F(EnemyBruteChase, SpotsTheHeroChasesItAroundAWallAndSlamsIt)
{
    ASSERT_TRUE(StartEngine("/Game/Maps/L_Play"));
    auto* Hero = Cast<AGlimmerFenCharacter>(UGameplayStatics::GetPlayerPawn(World(), 0));
    ASSERT_NE(Hero, nullptr);
    Tick(60);  // the hero lands on the beach
    ASSERT_TRUE(Hero->GetCharacterMovement()->IsMovingOnGround());
    const FVector HeroStart = Hero->GetActorLocation();
    const double Feet = HeroStart.Z - 96.0;

    // A low wall between them: too high to step over, low enough to see across.
    auto* Wall = World()->SpawnActor<AStaticMeshActor>(HeroStart + FVector(450, 0, 60 - 96));
    Wall->GetStaticMeshComponent()->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, BasicShapeCubePath));
    Wall->SetActorScale3D(FVector(0.4, 5, 1.2));

    auto* Brute = World()->SpawnActor<ABruteChaseProbe>(FVector(HeroStart.X + 900, HeroStart.Y, Feet + 125), FRotator(0, 180, 0));
    ASSERT_NE(Brute, nullptr);
    Brute->NextChargeTime = 1e9;  // this test is about the chase and the slam
    Brute->bPatrols = false;

    // Spotted within a few perception looks, then the reaction, then the fight.
    bool bSpotted = false;
    for (int32 I = 0; I < 60 && !bSpotted; ++I)
    {
        Tick(1);
        bSpotted = Brute->State == EGlimmerfenEnemyState::Alerted || Brute->State == EGlimmerfenEnemyState::Combat;
    }
    ASSERT_TRUE(bSpotted) << "the brute sees the hero across the wall";
    EXPECT_EQ(Brute->Target.Get(), Hero);

    // It walks around the wall (off the straight line) and reaches slam range.
    const float StartHealth = Hero->CurrentHealth;
    double MaxSideways = 0.0;
    bool bSlammed = false;
    for (int32 I = 0; I < 60 * 15 && !bSlammed; ++I)
    {
        Tick(1);
        MaxSideways = std::max(MaxSideways, std::abs(Brute->GetActorLocation().Y - HeroStart.Y));
        bSlammed = Hero->CurrentHealth < StartHealth;
    }
    EXPECT_EQ(Brute->State, EGlimmerfenEnemyState::Combat);
    EXPECT_GT(MaxSideways, 250.0) << "the path leads around the 500 cm wide wall";
    ASSERT_TRUE(bSlammed) << "the hero is hit";
    EXPECT_FLOAT_EQ(Hero->CurrentHealth, StartHealth - Brute->AttackDamage) << "one slam's damage";
    EXPECT_TRUE(Brute->AttackPhase == EGlimmerfenMeleePhase::Strike) << "by the slam, not the charge";
}
