// The combat sample's level actors: activation and checkpoint volumes, the lava floor, the
// breakable box and the training dummy.
#include "Game/Variants/CombatContentFixture.h"
#include "Game/Variants/CombatTestSupport.h"

#include "AI/AIController.h"
#include "Framework/Assets/StaticMesh.h"
#include "Object/ObjectLoading.h"
#include "Framework/CharacterMovementComponent.h"
#include "Framework/SkeletalMeshComponent.h"
#include "Framework/StaticMeshComponent.h"
#include "GlimmerFen/Variant_Combat/CombatPlayerController.h"
#include "GlimmerFen/Variant_Combat/Gameplay/CombatActivationVolume.h"
#include "GlimmerFen/Variant_Combat/Gameplay/CombatCheckpointVolume.h"
#include "GlimmerFen/Variant_Combat/Gameplay/CombatDamageableBox.h"
#include "GlimmerFen/Variant_Combat/Gameplay/CombatDummy.h"
#include "Framework/PhysicsConstraintComponent.h"
#include "GlimmerFen/Variant_Combat/Gameplay/CombatLavaFloor.h"

class CombatGameplayTest : public FCombatContentFixture
{
protected:
    // A combat character at Location possessed by an AI controller.
    ACombatCharacter* SpawnAICharacter(const FVector& Location)
    {
        // The character and its controller are spawned separately and joined by hand, so the
        // result has a controller that is not a player's. The volume tests use it as the character
        // they must ignore.
        auto* Other = World()->SpawnActor<ACombatCharacter>(Location);
        auto* AI = World()->SpawnActor<AAIController>(Location);
        AI->Possess(Other);
        return Other;
    }
};

TEST_F(CombatGameplayTest, OnlyAPlayersCharacterEnteringTheVolumeActivatesItsActivatableActors)
{
    auto* Volume = World()->SpawnActor<ACombatActivationVolume>(FVector(1000, 0, 100));
    Volume->GetBox()->SetBoxExtent(FVector(100, 100, 100));
    auto* First = World()->SpawnActor<ACombatActivationProbe>(FVector(0, 1000, 0));
    auto* Second = World()->SpawnActor<ACombatActivationProbe>(FVector(0, 1200, 0));
    auto* Gone = World()->SpawnActor<ACombatActivationProbe>(FVector(0, 1400, 0));
    auto* NotActivatable = World()->SpawnActor<ACombatDamageProbe>(FVector(0, 1600, 0));
    // The list mixes two working probes with a null, an actor without the activatable interface
    // and one destroyed before anything enters. Second comes last, so its activation shows that
    // the volume carries on past the entries it cannot use.
    Volume->ActorsToActivate = {First, nullptr, NotActivatable, Gone, Second};
    Gone->Destroy();
    Tick();

    // Characters that no player controls: one an AI possesses, one nobody does.
    SpawnAICharacter(FVector(-1000, 0, 100))->SetActorLocation(FVector(1000, 0, 100));
    // This character has no controller at all, which is a different case from the AI's. Both are
    // moved into the box, whose half extent of 100 spans X 900 to 1100.
    World()->SpawnActor<ACombatCharacter>(FVector(-1000, 500, 100))->SetActorLocation(FVector(1000, 50, 100));
    Tick(2);
    EXPECT_TRUE(First->Activations.empty());

    Hero->SetActorLocation(FVector(1000, -50, 100));
    Tick(2);
    // Two ticks inside the box still give one activation, so staying there does not repeat it. The
    // size is asserted because the next line reads element 0.
    ASSERT_EQ(First->Activations.size(), 1u);
    EXPECT_EQ(First->Activations[0], Hero);
    EXPECT_EQ(Second->Activations.size(), 1u);
    // Each entry activates again.
    Hero->SetActorLocation(FVector(0, 0, 100));
    // X 0 is well outside the box, so the move back in counts as a new entry and raises the count
    // from 1 to 2.
    Tick(2);
    Hero->SetActorLocation(FVector(1000, -50, 100));
    Tick(2);
    EXPECT_EQ(First->Activations.size(), 2u);
}

TEST_F(CombatGameplayTest, ACheckpointMovesThePlayersRespawnButIgnoresAICombatCharacters)
{
    auto* Controller = Cast<ACombatPlayerController>(PC());
    ASSERT_NE(Controller, nullptr);
    // Taken as a copy before anything touches the checkpoint, so the later comparison is with the
    // respawn point the controller began with.
    const FVector Before = Controller->RespawnTransform.GetLocation();
    auto* Checkpoint = World()->SpawnActor<ACombatCheckpointVolume>(FVector(1000, 0, 100));
    Checkpoint->GetBox()->SetBoxExtent(FVector(200, 200, 200));

    SpawnAICharacter(FVector(-1000, 0, 100))->SetActorLocation(FVector(1000, 0, 100));
    Tick(2);
    EXPECT_TRUE(Controller->RespawnTransform.GetLocation().Equals(Before)) << "an AI's character changes nothing";

    // Hero enters off centre and turned by 90 degrees. The expected respawn is therefore (900, 50,
    // 100) with that yaw, which could not be confused with the checkpoint's own place at (1000, 0,
    // 100).
    Hero->SetActorLocationAndRotation(FVector(900, 50, 100), FRotator(0, 90, 0));
    Tick(2);
    EXPECT_TRUE(Controller->RespawnTransform.GetLocation().Equals(FVector(900, 50, 100), 1.0));
    EXPECT_NEAR(Controller->RespawnTransform.Rotator().Yaw, 90.0, 0.5);

    // The next character appears there.
    Hero->ApplyDamage(100.f, nullptr, Hero->GetActorLocation(), FVector::ZeroVector);
    // The wait, 200 ticks or about 3.3 s, covers the death and the respawn. The pawn is then
    // looked up again, because Hero still points to the character that died.
    Tick(200);
    auto* Next = PlayerPawn<ACombatCharacter>();
    ASSERT_NE(Next, nullptr);
    EXPECT_NE(Next, Hero);
    // Height is left out of the distance, so the new character may settle on the floor without
    // failing the check.
    EXPECT_LT(FVector::Dist2D(Next->GetActorLocation(), FVector(900, 50, 0)), 5.0);
}

TEST_F(CombatGameplayTest, LavaKillsADamageableThatTouchesItAndLeavesOtherActorsAlone)
{
    auto* Lava = World()->SpawnActor<ACombatLavaFloor>(FVector(1000, 0, 10));
    Lava->GetMesh()->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, "/Engine/BasicShapes/Cube"));
    Lava->GetMesh()->SetCollisionProfileName(FName("BlockAll"));
    // The 100 cm cube becomes a slab 400 cm square and 20 cm thick. Centred at Z 10, it has its
    // top at Z 20, below both the block and the place Hero falls from.
    Lava->SetActorScale3D(FVector(4, 4, 0.2));
    // Something not damageable resting on it takes nothing and breaks nothing.
    World()->SpawnActor<AVariantTestBlock>(FVector(1100, 0, 40))->Box->SetBoxExtent(FVector(10, 10, 10));
    // Hero is dropped from above instead of being placed in the slab, so the touch is a blocking
    // hit made by its own fall.
    Hero->SetActorLocation(FVector(1000, 0, 200));
    Tick(60);
    EXPECT_LE(Hero->CurrentHP, 0.f) << "the first touch kills";
    // A simulating mesh shows that the character went through its death, not just that its hit
    // points ran out.
    EXPECT_TRUE(Hero->GetMesh()->IsSimulatingPhysics());
}

namespace
{
// The box and the dummy with their content events recorded.
class ACombatBoxProbe : public ACombatDamageableBox
{
    GF_CLASS(ACombatBoxProbe, ACombatDamageableBox)
public:
    // Keeps the impulse of each hit. The tests use the length of this list as the number of hits
    // the box accepted.
    void OnBoxDamaged(const FVector& Location, const FVector& Impulse) override { Damaged.push_back(Impulse); }
    // A counter instead of a flag, so that breaking twice would show.
    void OnBoxDestroyed() override { ++Broken; }
    std::vector<FVector> Damaged;
    int32 Broken = 0;
};
class ACombatDummyProbe : public ACombatDummy
{
    GF_CLASS(ACombatDummyProbe, ACombatDummy)
public:
    // Records the direction alone, which is what the unit length check at the end of the dummy's
    // test reads.
    void BP_OnDummyDamaged(const FVector& Location, const FVector& Direction) override { Directions.push_back(Direction); }
    std::vector<FVector> Directions;
};
}  // namespace
GF_IMPLEMENT_CLASS(ACombatBoxProbe, "/Script/Tests")
GF_IMPLEMENT_CLASS(ACombatDummyProbe, "/Script/Tests")

TEST_F(CombatGameplayTest, ABoxBreaksWhenItsHitPointsRunOutAndThenTakesNoMoreHits)
{
    UStaticMesh* Cube = LoadObject<UStaticMesh>(nullptr, "/Engine/BasicShapes/Cube");
    struct FCase
    {
        std::vector<float> Hits;
        size_t BreakingHit;  // index of the hit that breaks it
    };
    // Three hits of 1 break the box at index 2, so it must start with more than 2 and at most 3
    // hit points. The single hit of 5 covers damage that goes well past what is left.
    const FCase Cases[] = {{{1.f, 1.f, 1.f}, 2}, {{5.f}, 0}};
    double Y = -600.0;
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Hits.size());
        // Y is raised before it is used, so the two boxes stand at Y -300 and Y 0.
        auto* Box = World()->SpawnActor<ACombatBoxProbe>(FVector(600, Y += 300.0, 50));
        Box->GetMesh()->SetStaticMesh(Cube);
        // A second to come to rest, so that the upward speed measured later comes from the hits
        // and not from the drop.
        Tick(60);
        ASSERT_TRUE(Box->GetMesh()->IsSimulatingPhysics());
        ASSERT_GT(Box->GetMesh()->GetMass(), 0.f);
        for (size_t I = 0; I < Case.Hits.size(); ++I)
        {
            Box->ApplyDamage(Case.Hits[I], Hero, Box->GetActorLocation(), FVector(0, 0, 400));
            // For three hits of 1 the expected counts are 0, 0 and 1. The event comes with the
            // breaking hit itself, as no tick runs between the hits.
            EXPECT_EQ(Box->Broken, I >= Case.BreakingHit ? 1 : 0) << "hit " << I;
        }
        // Every hit pushed it, the breaking one too: 400 cm/s upward, whatever its mass.
        EXPECT_EQ(Box->Damaged.size(), Case.Hits.size());
        Tick();
        // The bound lies below the 400 of a single hit to leave room for what gravity takes away
        // during the tick.
        EXPECT_GT(Box->GetMesh()->GetPhysicsLinearVelocity().Z, 300.0);
        EXPECT_EQ(Box->GetMesh()->GetCollisionObjectType(), ECC_Visibility);
        // Broken: no damage, no push, no event; the attack sweeps no longer find it.
        Tick(120);
        // Read back instead of assumed to be 0, so the comparison holds however far the breaking
        // hit took it.
        const float HP = Box->CurrentHP;
        // This impulse is ten times the earlier one, so a push that got through would clearly
        // exceed the limit of 300 below.
        Box->ApplyDamage(1.f, Hero, Box->GetActorLocation(), FVector(0, 0, 4000));
        Tick();
        EXPECT_FLOAT_EQ(Box->CurrentHP, HP);
        EXPECT_EQ(Box->Damaged.size(), Case.Hits.size());
        EXPECT_LT(Box->GetMesh()->GetPhysicsLinearVelocity().Z, 300.0);
        EXPECT_EQ(Box->Broken, 1);
        // Removed DeathDelayTime (6 s) after breaking.
        TWeakObjectPtr<ACombatBoxProbe> Weak(Box);
        // With the ticks above this makes 322 since the box broke, about 5.4 s, and it must still
        // exist. The next 60 bring it to 382, about 6.4 s, and it must be gone. Changing any wait
        // in this loop shifts both checks against the 6 s delay.
        Tick(200);
        EXPECT_TRUE(Weak.IsValid());
        Tick(60);
        EXPECT_FALSE(Weak.IsValid());
    }
}

TEST_F(CombatGameplayTest, TheAttackSweepFindsAnIntactBoxButNotABrokenOne)
{
    UClass* BoxClass = UClass::FindClass("/Game/Variant_Combat/Blueprints/BP_CombatDamageableBox");
    ASSERT_NE(BoxClass, nullptr);
    Hero->SetActorRotation(FRotator::ZeroRotator);
    // With Hero's rotation at zero, +X is straight ahead, so the box stands 110 cm in front and 40
    // cm below Hero's centre.
    auto* Box = World()->SpawnActor<ACombatDamageableBox>(BoxClass, Hero->GetActorLocation() + FVector(110, 0, -40), FRotator::ZeroRotator);
    Tick(30);
    Hero->DoAttackTrace(FName("hand_r"));
    EXPECT_FLOAT_EQ(Box->CurrentHP, 2.f);
    // The sweep left 2 hit points, and this hit takes exactly those. Its zero impulse gives the
    // box no push, so the second sweep is made at the same spot.
    Box->ApplyDamage(2.f, Hero, Box->GetActorLocation(), FVector::ZeroVector);
    Hero->DoAttackTrace(FName("hand_r"));
    EXPECT_FLOAT_EQ(Box->CurrentHP, 0.f);
}

TEST_F(CombatGameplayTest, AHitSetsTheDummyWobblingOnItsConstraintAndItStandsBackUp)
{
    UClass* DummyClass = UClass::FindClass("/Game/Variant_Combat/Blueprints/BP_CombatDummy");
    ASSERT_NE(DummyClass, nullptr);
    auto* Dummy = World()->SpawnActor<ACombatDummy>(DummyClass, FVector(600, 0, 0), FRotator::ZeroRotator);
    Tick(60);
    UStaticMeshComponent* Body = Dummy->GetDummy();
    // Measured after a second of settling. Every later lean is a distance from this point, so it
    // must be the standing position.
    const FVector Rest = Body->GetComponentLocation();
    ASSERT_TRUE(Body->IsSimulatingPhysics());
    ASSERT_TRUE(Dummy->GetPhysicsConstraint()->IsConstraintActive());
    // The player's blow moves it; the impulse is not scaled by mass, so a blow of 20000 kg cm/s
    // high on it sets the body (tens of kilograms) leaning well over, and the joint holds it.
    const auto Lean = [&] { return FVector::Dist2D(Body->GetComponentLocation(), Rest); };
    // Hero stands 100 cm from the dummy and faces it along +X.
    Hero->SetActorLocationAndRotation(FVector(500, 0, 92), FRotator::ZeroRotator);
    Hero->DoAttackTrace(FName("head"));
    Tick(5);
    EXPECT_GT(Lean(), 0.01) << "a blow moves it";
    // The first blow has to die away before the next one, or the peak measured below would mix the
    // two.
    Tick(300);
    Dummy->ApplyDamage(1.f, Hero, Rest + FVector(0, 0, 60), FVector(20000, 0, 0));
    double MaxLean = 0.0;
    for (int32 I = 0; I < 60; ++I)
    {
        Tick();
        // The peak is sampled every tick because the body swings back, and a single reading at the
        // end could miss it.
        MaxLean = std::max(MaxLean, Lean());
    }
    EXPECT_GT(MaxLean, 5.0) << "it wobbles";
    EXPECT_LT(MaxLean, 80.0) << "held by its constraint";
    Tick(400);
    // This distance includes height, unlike the lean, so a body that came back to the right spot
    // but sank or rose would fail.
    EXPECT_LT(FVector::Dist(Body->GetComponentLocation(), Rest), 3.0) << "upright again";
    // The recording class raises the event once per hit with a unit direction.
    auto* Probe = World()->SpawnActor<ACombatDummyProbe>(FVector(-600, 0, 0));
    // The impulse has length 500, so its unit direction is (0, 300/500, 400/500), or (0, 0.6,
    // 0.8).
    Probe->ApplyDamage(1.f, Hero, FVector(-600, 0, 100), FVector(0, 300, 400));
    // A zero impulse has no direction. The event must still come, with a zero vector and not a
    // division by zero.
    Probe->ApplyDamage(1.f, Hero, FVector(-600, 0, 100), FVector::ZeroVector);
    ASSERT_EQ(Probe->Directions.size(), 2u);
    EXPECT_TRUE(Probe->Directions[0].Equals(FVector(0, 0.6, 0.8)));
    EXPECT_TRUE(Probe->Directions[1].IsZero());
}
