// The combat sample's level actors: activation and checkpoint volumes, the lava floor, the
// breakable box and the training dummy.
#include "Game/Variants/CombatTestSupport.h"
#include "Game/Variants/VariantTestFixture.h"

#include "AI/AIController.h"
#include "Framework/Assets/StaticMesh.h"
#include "Object/ObjectLoading.h"
#include "Framework/CharacterMovementComponent.h"
#include "Framework/SkeletalMeshComponent.h"
#include "Framework/StaticMeshComponent.h"
#include "GlimmerFen/Variant_Combat/CombatPlayerController.h"
#include "GlimmerFen/Variant_Combat/Gameplay/CombatActivationVolume.h"
#include "GlimmerFen/Variant_Combat/Gameplay/CombatCheckpointVolume.h"
#include "GlimmerFen/Variant_Combat/Gameplay/CombatLavaFloor.h"

class CombatGameplayTest : public FVariantFixture
{
protected:
    void SetUp() override
    {
        FVariantFixture::SetUp();
        ASSERT_TRUE(StartVariantMap("CombatGameMode", "/Game/Variant_Combat/Blueprints/BP_CombatCharacter",
                                    "/Game/Variant_Combat/Blueprints/BP_CombatPlayerController"));
        Hero = PlayerPawn<ACombatCharacter>();
        ASSERT_NE(Hero, nullptr);
        Tick(30);
    }
    // A combat character at Location possessed by an AI controller.
    ACombatCharacter* SpawnAICharacter(const FVector& Location)
    {
        auto* Other = World()->SpawnActor<ACombatCharacter>(Location);
        auto* AI = World()->SpawnActor<AAIController>(Location);
        AI->Possess(Other);
        return Other;
    }
    ACombatCharacter* Hero = nullptr;
};

TEST_F(CombatGameplayTest, OnlyAPlayersCharacterEnteringTheVolumeActivatesItsActivatableActors)
{
    auto* Volume = World()->SpawnActor<ACombatActivationVolume>(FVector(1000, 0, 100));
    Volume->GetBox()->SetBoxExtent(FVector(100, 100, 100));
    auto* First = World()->SpawnActor<ACombatActivationProbe>(FVector(0, 1000, 0));
    auto* Second = World()->SpawnActor<ACombatActivationProbe>(FVector(0, 1200, 0));
    auto* Gone = World()->SpawnActor<ACombatActivationProbe>(FVector(0, 1400, 0));
    auto* NotActivatable = World()->SpawnActor<ACombatDamageProbe>(FVector(0, 1600, 0));
    Volume->ActorsToActivate = {First, nullptr, NotActivatable, Gone, Second};
    Gone->Destroy();
    Tick();

    // Characters that no player controls: one an AI possesses, one nobody does.
    SpawnAICharacter(FVector(-1000, 0, 100))->SetActorLocation(FVector(1000, 0, 100));
    World()->SpawnActor<ACombatCharacter>(FVector(-1000, 500, 100))->SetActorLocation(FVector(1000, 50, 100));
    Tick(2);
    EXPECT_TRUE(First->Activations.empty());

    Hero->SetActorLocation(FVector(1000, -50, 100));
    Tick(2);
    ASSERT_EQ(First->Activations.size(), 1u);
    EXPECT_EQ(First->Activations[0], Hero);
    EXPECT_EQ(Second->Activations.size(), 1u);
    // Each entry activates again.
    Hero->SetActorLocation(FVector(0, 0, 100));
    Tick(2);
    Hero->SetActorLocation(FVector(1000, -50, 100));
    Tick(2);
    EXPECT_EQ(First->Activations.size(), 2u);
}

TEST_F(CombatGameplayTest, ACheckpointMovesThePlayersRespawnButIgnoresAICombatCharacters)
{
    auto* Controller = Cast<ACombatPlayerController>(PC());
    ASSERT_NE(Controller, nullptr);
    const FVector Before = Controller->RespawnTransform.GetLocation();
    auto* Checkpoint = World()->SpawnActor<ACombatCheckpointVolume>(FVector(1000, 0, 100));
    Checkpoint->GetBox()->SetBoxExtent(FVector(200, 200, 200));

    SpawnAICharacter(FVector(-1000, 0, 100))->SetActorLocation(FVector(1000, 0, 100));
    Tick(2);
    EXPECT_TRUE(Controller->RespawnTransform.GetLocation().Equals(Before)) << "an AI's character changes nothing";

    Hero->SetActorLocationAndRotation(FVector(900, 50, 100), FRotator(0, 90, 0));
    Tick(2);
    EXPECT_TRUE(Controller->RespawnTransform.GetLocation().Equals(FVector(900, 50, 100), 1.0));
    EXPECT_NEAR(Controller->RespawnTransform.Rotator().Yaw, 90.0, 0.5);

    // The next character appears there.
    Hero->ApplyDamage(100.f, nullptr, Hero->GetActorLocation(), FVector::ZeroVector);
    Tick(200);
    auto* Next = PlayerPawn<ACombatCharacter>();
    ASSERT_NE(Next, nullptr);
    EXPECT_NE(Next, Hero);
    EXPECT_LT(FVector::Dist2D(Next->GetActorLocation(), FVector(900, 50, 0)), 5.0);
}

TEST_F(CombatGameplayTest, LavaKillsADamageableThatTouchesItAndLeavesOtherActorsAlone)
{
    auto* Lava = World()->SpawnActor<ACombatLavaFloor>(FVector(1000, 0, 10));
    Lava->GetMesh()->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, "/Engine/BasicShapes/Cube"));
    Lava->GetMesh()->SetCollisionProfileName(FName("BlockAll"));
    Lava->SetActorScale3D(FVector(4, 4, 0.2));
    // Something not damageable resting on it takes nothing and breaks nothing.
    World()->SpawnActor<AVariantTestBlock>(FVector(1100, 0, 40))->Box->SetBoxExtent(FVector(10, 10, 10));
    Hero->SetActorLocation(FVector(1000, 0, 200));
    Tick(60);
    EXPECT_LE(Hero->CurrentHP, 0.f) << "the first touch kills";
    EXPECT_TRUE(Hero->GetMesh()->IsSimulatingPhysics());
}
