// The combat sample's player character: combo and charged attacks against the clock, the attack
// and warning sweeps, damage, death and respawn.
#include "Game/Variants/CombatContentFixture.h"
#include "Game/Variants/CombatTestSupport.h"
#include "Game/Variants/VariantTestFixture.h"

#include "Animation/AnimInstance.h"
#include "Core/LogCapture.h"
#include "Framework/CharacterMovementComponent.h"
#include "Framework/DamageEvent.h"
#include "Framework/SkeletalMeshComponent.h"
#include "Framework/SpringArmComponent.h"
#include "GlimmerFen/GlimmerFen.h"
#include "GlimmerFen/GlimmerfenFX.h"
#include "GlimmerFen/Variant_Combat/AI/CombatEnemy.h"
#include "GlimmerFen/Variant_Combat/CombatPlayerController.h"
#include "Framework/CameraComponent.h"
#include "Framework/PlayerCameraManager.h"
#include "Input/PlayerInput.h"
#include "UI/ProgressBar.h"
#include "UI/WidgetComponent.h"
#include "UI/WidgetTree.h"

#include <algorithm>
#include "GlimmerFen/Variant_Combat/UI/CombatLifeBar.h"

using CombatTest::MakeMontage;

// Steps a recording player character through its attacks in 0.01 s ticks, so that a press, a check
// or a death falls at a chosen time. The tests on this fixture use hand-made montages and call the
// combo and charge checks themselves, which makes the age of a press at a check exact. Presses
// start or prolong an attack, checks decide whether it moves to another section, and sweeps reach
// probe actors that record hits and warnings. The second fixture repeats the main paths with the
// real content, where keys and the montages' own events drive the same character.
class CombatCharacterTest : public FVariantFixture
{
protected:
    void SetUp() override
    {
        // The order matters: the base fixture comes first, then the two content files, and the map
        // last because it names both classes by their paths.
        FVariantFixture::SetUp();
        // The recording character on the mannequin; its controller respawns the same class.
        WriteContentFile("Variant_Combat/Test/BP_TestCombatCharacter.json", R"({ "ParentClass": "CombatCharacterProbe",
          "Components": { "CharacterMesh0": { "SkeletalMesh": "/Game/Characters/SK_Mannequin", "AnimClass": "/Game/Characters/ABP_Mannequin",
                                              "RelativeLocation": [0, 0, -92] },
                          "LifeBar": { "WidgetClass": "/Game/Variant_Combat/UI/WBP_LifeBar" } } })");
        WriteContentFile("Variant_Combat/Test/BP_TestCombatController.json", R"({ "ParentClass": "CombatPlayerController",
          "Defaults": { "CharacterClass": "/Game/Variant_Combat/Test/BP_TestCombatCharacter" } })");
        ASSERT_TRUE(StartVariantMap("CombatGameMode", "/Game/Variant_Combat/Test/BP_TestCombatCharacter", "/Game/Variant_Combat/Test/BP_TestCombatController"));
        Hero = PlayerPawn<ACombatCharacterProbe>();
        ASSERT_NE(Hero, nullptr);
        Anim = Cast<UAnimInstance>(Hero->GetMesh()->GetAnimInstance());
        ASSERT_NE(Anim, nullptr);
        // These values go onto this one instance, not onto its class. A character respawned later
        // does not carry them, so a test that outlives the hero cannot count on these montages.
        Hero->ComboAttackMontage = Combo;
        Hero->ComboSectionNames = {FName("A"), FName("B"), FName("C")};
        Hero->ChargedAttackMontage = Charged;
        Hero->ChargeLoopSection = FName("Loop");
        Hero->ChargeAttackSection = FName("Blow");
        Hero->PelvisBoneName = FName("pelvis");
        Tick(90, 0.01f);  // past the level's first second, standing
    }
    // Lets the playing attack run out.
    void FinishAttack()
    {
        // The limit of 400 steps is 4 s, longer than the 3 s combo or the 2 s charged montage. A
        // charge still looping would use it up, so it has to be sent to its blow first.
        for (int32 I = 0; I < 400 && Hero->IsAttacking(); ++I)
            Tick(1, 0.01f);
        // A fatal assertion in a helper returns from the helper alone; the calling test carries on
        // and is merely marked as failed.
        ASSERT_FALSE(Hero->IsAttacking());
    }
    FName Section(UAnimMontage* Montage) const { return Anim->Montage_GetCurrentSection(Montage); }

    // Three one-second sections, each ending the montage unless a combo check jumps on.
    UAnimMontage* Combo = MakeMontage(3.f, {{"A", 0.f}, {"B", 1.f}, {"C", 2.f}});
    // A one-second loop repeated until the check sends it to the blow.
    UAnimMontage* Charged = [] {
        UAnimMontage* M = MakeMontage(2.f, {{"Loop", 0.f}, {"Blow", 1.f}});
        // Linked to itself, the loop section never runs on into the blow. The jump made by a check
        // or a release is the one way there, so seeing "Blow" proves that the jump happened.
        CombatTest::LinkSection(M, "Loop", "Loop");
        return M;
    }();
    // A raw pointer to the first pawn. It goes stale when that character is destroyed or the level
    // restarts, so such tests fetch the pawn again.
    ACombatCharacterProbe* Hero = nullptr;
    UAnimInstance* Anim = nullptr;
};

TEST_F(CombatCharacterTest, AComboPressCountsAtTheCheckWithin045Seconds)
{
    struct FCase
    {
        int32 PressBeforeCheck;  // hundredths of a second
        bool bAdvances;
    };
    // Both rows check at 0.80 s. A press 40 hundredths earlier comes at 0.40 s and is still fresh
    // at the check; one 50 earlier comes at 0.30 s and has passed the 0.45 s limit.
    for (const FCase Case : {FCase{40, true}, FCase{50, false}})
    {
        SCOPED_TRACE(Case.PressBeforeCheck);
        Hero->DoComboAttackStart();
        ASSERT_TRUE(Hero->IsAttacking());
        EXPECT_EQ(Section(Combo), FName("A"));
        Tick(80 - Case.PressBeforeCheck, 0.01f);
        Hero->DoComboAttackStart();  // while attacking: only remembered
        Tick(Case.PressBeforeCheck, 0.01f);
        Hero->CheckCombo();
        EXPECT_EQ(Hero->GetComboCount(), Case.bAdvances ? 1 : 0);
        EXPECT_EQ(Section(Combo), Case.bAdvances ? FName("B") : FName("A"));
        // Waits until nothing is playing, including a follow-up that a leftover press may start.
        // Otherwise the next row's first press would be remembered instead of starting an attack.
        FinishAttack();
    }
}

TEST_F(CombatCharacterTest, ThreeNamesTakeTheComboToSectionsOneAndTwoAndOnePressAdvancesOnce)
{
    Hero->DoComboAttackStart();
    // Two presses in section A advance one section: the check spends the press.
    Tick(30, 0.01f);
    Hero->DoComboAttackStart();
    Tick(10, 0.01f);
    Hero->DoComboAttackStart();
    Tick(10, 0.01f);
    // The check comes at 0.50 s with presses made at 0.30 s and 0.40 s. Both are inside the
    // window, yet they share one stored press, so the combo moves a single section.
    Hero->CheckCombo();
    EXPECT_EQ(Section(Combo), FName("B"));
    Tick(10, 0.01f);
    // The last press is now 0.20 s old, still within 0.45 s. Had the first check not spent it,
    // this one would jump on to "C".
    Hero->CheckCombo();
    EXPECT_EQ(Hero->GetComboCount(), 1) << "no fresh press, no advance";
    EXPECT_EQ(Section(Combo), FName("B"));
    // On to section 2, then the chain stops at the end of the list.
    Hero->DoComboAttackStart();
    Hero->CheckCombo();
    EXPECT_EQ(Section(Combo), FName("C"));
    Hero->DoComboAttackStart();
    Hero->CheckCombo();
    // The count goes up even though there is no name at index 3. It is an index into the names,
    // and the jump is what the end of the list stops; the first name is where the montage begins
    // and is not jumped to.
    EXPECT_EQ(Hero->GetComboCount(), 3);
    EXPECT_EQ(Section(Combo), FName("C")) << "no fourth name to jump to";
    FinishAttack();
    // An empty list never advances.
    Hero->ComboSectionNames.clear();
    Hero->DoComboAttackStart();
    // The first press starts the attack and the second is the fresh one the check finds, so the
    // empty list alone is what keeps the montage in "A".
    Hero->DoComboAttackStart();
    Hero->CheckCombo();
    EXPECT_EQ(Section(Combo), FName("A"));
}

TEST_F(CombatCharacterTest, APressWithinOneSecondOfTheAttacksEndStartsTheNextAttack)
{
    // A two-second montage with no combo check in it.
    UAnimMontage* Long = MakeMontage(2.f, {{"A", 0.f}}, false);
    Hero->ComboAttackMontage = Long;
    struct FCase
    {
        int32 PressBeforeEnd;  // hundredths of a second
        bool bChargedHeld;
        bool bRestarts;
    };
    // In a 2 s montage a press 90 hundredths before the end comes at 1.10 s and restarts, while
    // one at 0.90 s is too old. The third row shows that the kind of the late press, not of the
    // running attack, picks what follows.
    for (const FCase Case : {FCase{90, false, true}, FCase{110, false, false}, FCase{90, true, true}})
    {
        SCOPED_TRACE(testing::Message() << Case.PressBeforeEnd << (Case.bChargedHeld ? " charged" : ""));
        Hero->DoComboAttackStart();
        Tick(200 - Case.PressBeforeEnd, 0.01f);
        if (Case.bChargedHeld)
            Hero->DoChargedAttackStart();
        else
            Hero->DoComboAttackStart();
        // Stops 0.05 s short of the end to prove that the press did not interrupt anything. The
        // next ten steps cross the end and leave the follow-up about 0.05 s in, which is why its
        // position must be below 0.1.
        Tick(Case.PressBeforeEnd - 5, 0.01f);
        ASSERT_TRUE(Anim->Montage_IsPlaying(Long)) << "still the first attack";
        Tick(10, 0.01f);
        EXPECT_EQ(Hero->IsAttacking(), Case.bRestarts);
        UAnimMontage* Next = Case.bChargedHeld ? Charged : Long;
        EXPECT_EQ(Anim->Montage_IsPlaying(Next), Case.bRestarts);
        if (Case.bRestarts)
            EXPECT_LT(Anim->Montage_GetPosition(Next), 0.1f) << "from the beginning";
        if (Case.bChargedHeld)
            Hero->DoChargedAttackEnd();
        // A release before the first loop check is merely remembered. This check acts on it and
        // jumps to the blow; without it the charged row would loop until FinishAttack gives up.
        Hero->CheckChargedAttack();
        FinishAttack();
    }
}

TEST_F(CombatCharacterTest, NoAttackStartsUnaskedInTheLevelsFirstSecond)
{
    // A fresh level: the world clock is near zero, and no press has been made.
    StopEngine();
    ASSERT_TRUE(StartEngine("/Game/Maps/L_VariantTest"));
    Block(FVector(0, 0, -50), FVector(2000, 2000, 50));
    // The engine restart took the old level with it, so the pawn is fetched anew, and the montage
    // has to be set again because SetUp gave it to the former hero.
    Hero = PlayerPawn<ACombatCharacterProbe>();
    ASSERT_NE(Hero, nullptr);
    Hero->ComboAttackMontage = MakeMontage(0.3f, {{"A", 0.f}});
    Hero->DoComboAttackStart();
    ASSERT_TRUE(Hero->IsAttacking());
    // The 0.3 s montage ends while the clock is still below one second. A "never pressed" time
    // stored as zero would look like a press less than a second old here and start an attack
    // nobody asked for.
    Tick(40, 0.01f);
    EXPECT_FALSE(Hero->IsAttacking()) << "the attack ended and nothing followed";
}

TEST_F(CombatCharacterTest, WithNothingToPlayTheAttackEndsAtOnceAndTheNextPressAttacksAgain)
{
    // A press cached while the montage still plays, then the asset goes: the end starts an attack
    // that cannot play, which must end at once rather than go round.
    Hero->DoComboAttackStart();
    Tick(50, 0.01f);
    Hero->DoComboAttackStart();
    // The running montage plays on, since the animation instance already has it. Section "A" ends
    // at 1.00 s with the press 0.50 s old, so a follow-up is due just when there is nothing left
    // to play.
    Hero->ComboAttackMontage = nullptr;
    Tick(60, 0.01f);
    EXPECT_FALSE(Hero->IsAttacking());
    // Without a montage, without an animation instance: each press is an attack that ends at once.
    auto* Front = World()->SpawnActor<ACombatDamageProbe>(Hero->GetActorLocation() + Hero->GetActorForwardVector() * 150.0);
    // The warning sweep looks for pawns, so the probe's box must have that type to be noticed.
    Front->Box->SetCollisionObjectType(ECC_Pawn);
    Hero->DoComboAttackStart();
    EXPECT_FALSE(Hero->IsAttacking());
    // Now the reason is the other one: the charged montage is set, but the mesh has no instance to
    // play it on.
    Hero->GetMesh()->SetAnimInstanceClass(nullptr);
    Hero->ComboAttackMontage = Combo;
    Hero->DoChargedAttackStart();
    EXPECT_FALSE(Hero->IsAttacking());
    EXPECT_EQ(Front->Dangers.size(), 2u) << "each attack still warned what stood in front";
}

TEST_F(CombatCharacterTest, AReleaseBeforeTheFirstLoopCheckIsAnsweredThereAndOneAfterItAtOnce)
{
    // Released before the first check: the check commits the blow.
    Hero->DoChargedAttackStart();
    ASSERT_TRUE(Hero->IsAttacking());
    Tick(30, 0.01f);
    Hero->DoChargedAttackEnd();
    // The release is stored but not yet acted on, because the loop has not reached its first
    // check. The flag turns true when the blow is committed, not when the key goes up.
    EXPECT_FALSE(Hero->HasReleasedChargedAttack());
    EXPECT_EQ(Section(Charged), FName("Loop"));
    Tick(50, 0.01f);
    Hero->CheckChargedAttack();
    EXPECT_TRUE(Hero->HasLoopedChargedAttack());
    EXPECT_TRUE(Hero->HasReleasedChargedAttack());
    EXPECT_EQ(Section(Charged), FName("Blow"));
    FinishAttack();

    // Held through the check: the loop repeats, and the release sends it to the blow at once.
    Hero->DoChargedAttackStart();
    Tick(80, 0.01f);
    Hero->CheckChargedAttack();
    EXPECT_FALSE(Hero->HasReleasedChargedAttack());
    // This brings the attack to 1.30 s, past the 1 s length of the loop, so still being in "Loop"
    // means it has wrapped round.
    Tick(50, 0.01f);
    EXPECT_EQ(Section(Charged), FName("Loop")) << "looping while held";
    Hero->DoChargedAttackEnd();
    EXPECT_TRUE(Hero->HasReleasedChargedAttack());
    EXPECT_EQ(Section(Charged), FName("Blow"));
    FinishAttack();
}

TEST_F(CombatCharacterTest, TheAttackSweepStartsAtTheNamedBone)
{
    const FVector Head = Hero->GetMesh()->GetSocketLocation(FName("head"));
    const FVector MeshOrigin = Hero->GetMesh()->GetComponentLocation();
    // With the starts this far apart, a sweep from one cannot reach the probe set for the other,
    // so a hit shows which start was used.
    ASSERT_GT(Head.Z - MeshOrigin.Z, 150.0) << "the two starts are far apart";
    const FVector Forward = Hero->GetActorForwardVector();
    struct FCase
    {
        const char* Bone;
        FVector ProbeAt;
    };
    // 60 cm above the start (within the 75 cm sphere plus the probe) and out of reach of the other start.
    for (const FCase& Case : {FCase{"head", Head + FVector(0, 0, 60) + Forward * 40.0}, FCase{"", MeshOrigin + FVector(0, 0, -60) + Forward * 40.0}})
    {
        SCOPED_TRACE(Case.Bone);
        auto* Probe = World()->SpawnActor<ACombatDamageProbe>(Case.ProbeAt);
        // The hero's record grows over the whole test, so it is emptied to let the count of one
        // hold for this row alone.
        Hero->Dealt.clear();
        Hero->DoAttackTrace(FName(Case.Bone));
        ASSERT_EQ(Probe->Hits.size(), 1u);
        EXPECT_FLOAT_EQ(Probe->Hits[0].Damage, 1.f);
        EXPECT_EQ(Probe->Hits[0].Causer, Hero);
        // 300 cm/s upward plus 250 cm/s along the reversed hit normal.
        EXPECT_NEAR((Probe->Hits[0].Impulse - FVector(0, 0, 300)).Size(), 250.0, 0.5);
        ASSERT_EQ(Hero->Dealt.size(), 1u);
        EXPECT_TRUE(Hero->Dealt[0].ImpactPoint.Equals(Probe->Hits[0].Location));
        Probe->Destroy();
        // A tick after the destroy takes the old probe out of the world before the next row
        // sweeps.
        Tick();
    }
    // The centre reaches neither.
    auto* High = World()->SpawnActor<ACombatDamageProbe>(Head + FVector(0, 0, 60) + Forward * 40.0);
    Hero->DoAttackTrace(FName("no_such_bone"));
    EXPECT_TRUE(High->Hits.empty()) << "an unknown bone sweeps from the mesh's origin";
}

TEST_F(CombatCharacterTest, AttacksWarnPawnsInFrontOnceAtTheStartAndAtEachComboStep)
{
    const FVector Forward = Hero->GetActorForwardVector();
    auto* Ahead = World()->SpawnActor<ACombatDamageProbe>(Hero->GetActorLocation() + Forward * 250.0);
    auto* Behind = World()->SpawnActor<ACombatDamageProbe>(Hero->GetActorLocation() - Forward * 250.0);
    // Left with its own collision type and placed nearer than Ahead, it shows both that other
    // objects are not warned and that they do not block the warning of a pawn behind them.
    auto* Box = World()->SpawnActor<ACombatDamageProbe>(Hero->GetActorLocation() + Forward * 200.0);
    Ahead->Box->SetCollisionObjectType(ECC_Pawn);
    Behind->Box->SetCollisionObjectType(ECC_Pawn);
    Hero->DoComboAttackStart();
    ASSERT_EQ(Ahead->Dangers.size(), 1u);
    EXPECT_TRUE(Ahead->Dangers[0].first.Equals(Hero->GetActorLocation()));
    EXPECT_EQ(Ahead->Dangers[0].second, Hero);
    EXPECT_TRUE(Behind->Dangers.empty());
    EXPECT_TRUE(Box->Dangers.empty()) << "only pawns are warned";
    // This press alone warns nobody, as it is only remembered. The second warning comes from the
    // check that advances the combo.
    Hero->DoComboAttackStart();
    Hero->CheckCombo();
    EXPECT_EQ(Ahead->Dangers.size(), 2u);
}

TEST_F(CombatCharacterTest, FiveDamageKillsAFreshCharacterAndTheDeadTakeNoMore)
{
    struct FCase
    {
        float Damage;
        bool bDies;
    };
    for (const FCase Case : {FCase{4.f, false}, FCase{5.f, true}})
    {
        SCOPED_TRACE(Case.Damage);
        // Fetched from the controller in each round, as a hard-coded hero would not survive the
        // second one. The surviving first victim is healed and reused.
        ACombatCharacterProbe* Victim = PlayerPawn<ACombatCharacterProbe>();
        ASSERT_NE(Victim, nullptr);
        ASSERT_FLOAT_EQ(Victim->CurrentHP, 5.f);
        Victim->ApplyDamage(Case.Damage, nullptr, Victim->GetActorLocation(), FVector(0, -250, 300));
        EXPECT_FLOAT_EQ(Victim->CurrentHP, 5.f - Case.Damage);
        ASSERT_EQ(Victim->Received.size(), 1u);
        EXPECT_FLOAT_EQ(Victim->Received[0].Damage, Case.Damage);
        EXPECT_TRUE(Victim->Received[0].Direction.Equals(FVector(0, -250, 300).GetSafeNormal()));
        // Two steps let the movement component take up the launch or the stop before its mode and
        // velocity are read.
        Tick(2, 0.01f);
        EXPECT_EQ(Victim->GetCharacterMovement()->MovementMode == MOVE_None, Case.bDies);
        EXPECT_TRUE(Victim->GetMesh()->IsSimulatingPhysics());
        if (Case.bDies)
            EXPECT_TRUE(Victim->GetMesh()->IsBodySimulatingPhysics(FName("pelvis"))) << "a full ragdoll";
        else
        {
            EXPECT_FLOAT_EQ(Victim->GetMesh()->GetPhysicsBlendWeight(), 0.5f) << "a partial ragdoll";
            EXPECT_FALSE(Victim->GetMesh()->IsBodySimulatingPhysics(FName("pelvis"))) << "with the pelvis animated";
        }
        // The camera boom is pulled out to 400 at death and stays at 100 after a hit that is
        // survived.
        EXPECT_FLOAT_EQ(Victim->GetCameraBoom()->TargetArmLength, Case.bDies ? 400.f : 100.f);
        EXPECT_EQ(Victim->GetLifeBar()->IsHiddenInGameFlag(), Case.bDies);
        if (!Case.bDies)
        {
            EXPECT_GT(Victim->GetCharacterMovement()->Velocity.Z, 0.0) << "the hit's impulse launched it";
            Tick(150, 0.01f);
            ASSERT_TRUE(Victim->GetCharacterMovement()->IsMovingOnGround());
            EXPECT_FLOAT_EQ(Victim->GetMesh()->GetPhysicsBlendWeight(), 0.f) << "landing ends the hit reaction";
            Victim->CurrentHP = 5.f;  // whole again for the next case
            Victim->Received.clear();
            continue;
        }
        // Dead: more damage is refused and raises nothing.
        EXPECT_FLOAT_EQ(Victim->TakeDamage(1.f, FDamageEvent(), nullptr, nullptr), 0.f);
        // Both ways in are tried on the dead: TakeDamage reports 0 taken, and ApplyDamage adds no
        // entry to the record of received hits.
        Victim->ApplyDamage(1.f, nullptr, FVector::ZeroVector, FVector(0, 0, 100));
        EXPECT_EQ(Victim->Received.size(), 1u);
        // Destroyed 3 s after death; the controller spawns a fresh character where this one was possessed.
        const FVector Start = Cast<ACombatPlayerController>(PC())->RespawnTransform.GetLocation();
        // A weak pointer is needed because the check that the character is gone comes after it has
        // been destroyed. With the two steps above, 290 more end at 2.92 s and 20 more at 3.12 s,
        // on either side of the 3 s delay.
        TWeakObjectPtr<ACombatCharacterProbe> Weak(Victim);
        Tick(290, 0.01f);
        EXPECT_TRUE(Weak.IsValid());
        Tick(20, 0.01f);
        EXPECT_FALSE(Weak.IsValid());
        auto* Next = PlayerPawn<ACombatCharacterProbe>();
        ASSERT_NE(Next, nullptr);
        EXPECT_FLOAT_EQ(Next->CurrentHP, 5.f);
        EXPECT_LT(FVector::Dist(Next->GetActorLocation(), Start), 20.0);
    }
}

// The player's content: BP_CombatCharacter with its controller, input and life bar.
class CombatCharacterContentTest : public FCombatContentFixture
{
protected:
    // Finds the bar by its name in the life bar's widget tree. It gives null when the character
    // has no widget, when the widget has no tree or when "Bar" is of another type, so tests assert
    // on it before use.
    UProgressBar* Bar() const
    {
        auto* Widget = Hero->LifeBarWidget;
        return Widget && Widget->WidgetTree ? Cast<UProgressBar>(Widget->WidgetTree->FindOwnedObject(FName("Bar"))) : nullptr;
    }
    // Holds the key for Frames frames.
    void Press(const FKey& Key, int32 Frames = 1)
    {
        // The key stays down across the ticks so that the input is processed while held. The tick
        // after the release lets that be seen too, and a following press counts as new.
        UPlayerInput::ForController(PC())->InputKey(Key, IE_Pressed);
        Tick(Frames);
        UPlayerInput::ForController(PC())->InputKey(Key, IE_Released);
        Tick();
    }
};

TEST_F(CombatCharacterContentTest, TheLifeBarShowsTheColourAndTheShareOfHitPointsLeft)
{
    ASSERT_NE(Hero->LifeBarWidget, nullptr) << "WBP_LifeBar is a CombatLifeBar";
    ASSERT_NE(Bar(), nullptr);
    EXPECT_FLOAT_EQ(Bar()->GetPercent(), 1.f);
    EXPECT_TRUE(Bar()->FillColorAndOpacity.Equals(Hero->LifeBarColor));
    // Opened after the content has loaded, so that a warning it catches comes from the hit and the
    // calls the content makes in answer.
    FLogCapture Log;
    Hero->ApplyDamage(1.f, nullptr, Hero->GetActorLocation(), FVector(0, 0, 100));
    // One of 5 hit points is gone: 4 / 5 = 0.8. The 10 damage below is more than the 4 left and
    // counts as death.
    EXPECT_FLOAT_EQ(Bar()->GetPercent(), 0.8f);
    std::vector<AGlimmerfenFX*> Effects;
    World()->GetAllActorsOfClass(Effects);
    EXPECT_GE(Effects.size(), 2u) << "the content's burst and damage number (ReceivedDamage)";
    EXPECT_FALSE(Log.Contains(FName("LogClass"), ELogVerbosity::Warning)) << "every content call went through";
    Hero->ApplyDamage(10.f, nullptr, Hero->GetActorLocation(), FVector::ZeroVector);
    EXPECT_TRUE(Hero->GetLifeBar()->IsHiddenInGameFlag());
}

TEST_F(CombatCharacterContentTest, TheEnemysLifeBarFollowsItsHitPointsToo)
{
    // Its widget (the enemy's content) names the bar in its calls by name or by a path through the
    // tree ("WidgetTree.Bar"); both reach it.
    UClass* EnemyClass = UClass::FindClass("/Game/Variant_Combat/Blueprints/BP_CombatEnemy");
    ASSERT_NE(EnemyClass, nullptr);
    auto* Enemy = World()->SpawnActor<ACombatEnemy>(EnemyClass, FVector(600, 0, 100), FRotator::ZeroRotator);
    ASSERT_NE(Enemy, nullptr);
    auto* Widget = Cast<UUserWidget>(Enemy->GetLifeBar()->GetUserWidgetObject());
    ASSERT_NE(Widget, nullptr);
    auto* EnemyBar = Cast<UProgressBar>(Widget->FindContentTarget(FName("Bar")));
    ASSERT_NE(EnemyBar, nullptr);
    FLogCapture Log;
    Enemy->ApplyDamage(1.f, Hero, Enemy->GetActorLocation(), FVector::ZeroVector);
    // The enemy starts with 3 hit points, so one damage leaves two thirds.
    EXPECT_NEAR(EnemyBar->GetPercent(), 2.f / 3.f, 1e-5);
    EXPECT_FALSE(Log.Contains(FName("LogClass"), ELogVerbosity::Warning));
}

TEST_F(CombatCharacterContentTest, WithoutALifeBarWidgetTheCharacterWarnsOnceAndStillFights)
{
    // The capture has to be open before the spawn, because the warning is raised while the
    // character is being set up.
    FLogCapture Log;
    auto* Bare = World()->SpawnActor<ACombatCharacter>(FVector(500, 0, 100));
    ASSERT_NE(Bare, nullptr);
    EXPECT_TRUE(Log.Contains(LogGlimmerFen, ELogVerbosity::Warning, "no life bar"));
    EXPECT_EQ(Bare->LifeBarWidget, nullptr);
    Bare->ApplyDamage(2.f, nullptr, Bare->GetActorLocation(), FVector::ZeroVector);
    // 5 - 2 = 3, and the next hit of 3 brings it exactly to zero, which already counts as dead.
    EXPECT_FLOAT_EQ(Bare->CurrentHP, 3.f);
    Bare->ApplyDamage(3.f, nullptr, Bare->GetActorLocation(), FVector::ZeroVector);
    EXPECT_EQ(Bare->GetCharacterMovement()->MovementMode, MOVE_None) << "dead";
}

TEST_F(CombatCharacterContentTest, TheMouseAttacksAndTabSwitchesToTheEyesView)
{
    EXPECT_NE(Hero->ComboAttackAction, nullptr);
    Press(EKeys::LeftMouseButton);
    EXPECT_TRUE(Hero->IsAttacking());
    const FVector Shoulder = PC()->PlayerCameraManager->GetCameraLocation();
    EXPECT_GT(FVector::Dist(Shoulder, Hero->GetActorLocation()), 60.0) << "over the shoulder";
    // Ten frames is an even number: a switch made on every held frame would end with the follow
    // camera active again and fail the next line.
    Press(EKeys::Tab, 10);
    EXPECT_FALSE(Hero->GetFollowCamera()->IsActive()) << "one switch however long the key is held";
    Tick(2);
    EXPECT_NEAR(FVector::Dist(PC()->PlayerCameraManager->GetCameraLocation(), Hero->GetPawnViewLocation()), 0.0, 1.0) << "through the eyes";
    Press(EKeys::Tab);
    EXPECT_TRUE(Hero->GetFollowCamera()->IsActive());
}

TEST_F(CombatCharacterContentTest, PressesInTimeCarryTheComboMontageThroughItsThreeBlowsOntoWhatStandsInFront)
{
    auto* Anim = Cast<UAnimInstance>(Hero->GetMesh()->GetAnimInstance());
    ASSERT_NE(Anim, nullptr);
    // Each blow carries the character 50 cm forward (root motion): the target stands beyond the last.
    auto* Target = World()->SpawnActor<ACombatDamageProbe>(Hero->GetActorLocation() + Hero->GetActorForwardVector() * 200.0);
    Target->Box->SetBoxExtent(FVector(30, 60, 90));
    // The start, then a press 0.4 s before the first check (at 0.7 s) and 0.3 s before the second
    // (at 1.4 s); the last press is more than 1 s before the montage ends, so nothing follows.
    const std::vector<int32> PressFrames = {0, 30, 110};
    std::vector<FName> Sections;
    size_t HitsSeen = 0, EffectsAtHits = 0;
    for (int32 Frame = 0; Frame < 300; ++Frame)
    {
        if (std::find(PressFrames.begin(), PressFrames.end(), Frame) != PressFrames.end())
            Hero->DoComboAttackStart();
        Tick(1, 0.01f);
        // Effects are looked for in the very frame a new hit shows up, since they may be gone by
        // the end of the run. EffectsAtHits counts hit frames with at least one effect, not
        // effects.
        if (Target->Hits.size() != HitsSeen)
        {
            HitsSeen = Target->Hits.size();
            std::vector<AGlimmerfenFX*> Effects;
            World()->GetAllActorsOfClass(Effects);
            EffectsAtHits += Effects.empty() ? 0 : 1;
        }
        const FName Now = Anim->Montage_GetCurrentSection(Hero->ComboAttackMontage);
        // Keeps one entry per run of equal names and skips the frames with no section, which
        // leaves just the order in which the sections were entered.
        if (!Now.IsNone() && (Sections.empty() || Sections.back() != Now))
            Sections.push_back(Now);
    }
    EXPECT_EQ(Sections, (std::vector<FName>{FName("Attack1"), FName("Attack2"), FName("Attack3")}));
    EXPECT_EQ(Target->Hits.size(), 3u) << "one trace per section";
    EXPECT_GE(EffectsAtHits, 3u) << "the content's hit effects (DealtDamage)";
    EXPECT_FALSE(Hero->IsAttacking()) << "the chain ends with the third section";
}

TEST_F(CombatCharacterContentTest, HoldingTheRightButtonLoopsTheChargeAndReleasingItDeliversTheBlow)
{
    auto* Anim = Cast<UAnimInstance>(Hero->GetMesh()->GetAnimInstance());
    ASSERT_NE(Anim, nullptr);
    auto* Target = World()->SpawnActor<ACombatDamageProbe>(Hero->GetActorLocation() + Hero->GetActorForwardVector() * 120.0);
    Target->Box->SetBoxExtent(FVector(30, 60, 90));
    UPlayerInput* Input = UPlayerInput::ForController(PC());
    // The key is held by leaving out its release; the input object keeps it down over the
    // following ticks.
    Input->InputKey(EKeys::RightMouseButton, IE_Pressed);
    // Held for 1.5 s: the loop (0.55 s to its check) goes round and no blow lands.
    for (int32 I = 0; I < 150; ++I)
        Tick(1, 0.01f);
    EXPECT_TRUE(Hero->IsChargingAttack());
    EXPECT_TRUE(Hero->HasLoopedChargedAttack());
    EXPECT_EQ(Anim->Montage_GetCurrentSection(Hero->ChargedAttackMontage), FName("ChargeLoop"));
    EXPECT_TRUE(Target->Hits.empty());
    // Released: the blow at once, and its trace.
    Input->InputKey(EKeys::RightMouseButton, IE_Released);
    Tick(2, 0.01f);
    EXPECT_EQ(Anim->Montage_GetCurrentSection(Hero->ChargedAttackMontage), FName("ChargeAttack"));
    // The condition ends the wait with the attack; the 150 steps keep a stuck attack from hanging
    // the test.
    for (int32 I = 0; I < 150 && Hero->IsAttacking(); ++I)
        Tick(1, 0.01f);
    EXPECT_EQ(Target->Hits.size(), 1u);
    EXPECT_FALSE(Hero->IsAttacking());
}
