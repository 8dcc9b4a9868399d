/*
 * Drives the hero's damage, healing and death through a live test world and reads the results
 * straight from the hero's fields. Each test puts the hero into a known state, calls one entry
 * point such as Hurt or Heal, and checks the fields before or after some ticks. The last group
 * follows a death through to the level load that replaces the world, and so also reads the game
 * instance, whose checkpoint outlives a world. Timing is in world seconds, so how far the ticks
 * advance decides what a check sees. Table cases share one hero, which has to be put back between
 * them.
 */
#include "HeroCombatFixture.h"

#include "GlimmerFen/GlimmerfenFX.h"
#include "GlimmerFen/GlimmerfenGameInstance.h"
#include "Core/Log.h"
#include "Core/LogCapture.h"
#include "Framework/CharacterMovementComponent.h"
#include "Framework/DamageType.h"
#include "Framework/TextRenderComponent.h"
#include "Framework/World.h"

#include <filesystem>

namespace
{
class HeroHealthTest : public FHeroCombatFixture
{
protected:
    // Goes through the engine's general damage call, not the hero directly, and returns the damage
    // that was really taken: 0 when refused, 25 when 40 hits a hero with 25 left.
    float Hurt(float Amount) { return UGameplayStatics::ApplyDamage(Hero, Amount, nullptr, nullptr, UDamageType::StaticClass()); }
    UGlimmerfenGameInstance* Instance() const { return Cast<UGlimmerfenGameInstance>(World()->GetGameInstance()); }
    FString Level() const { return UGameplayStatics::GetCurrentLevelName(World(), true); }
    // Steps until the world is replaced by a level load; the world time that took, or -1.
    double TimeToTravel(double Limit = 3.0)
    {
        // The old world is remembered by pointer, because a finished level load shows only as
        // World() returning another one.
        const UWorld* Old = World();
        double Elapsed = 0;
        while (Elapsed < Limit)
        {
            // Elapsed sums the old world's own clock, so slowed time counts slowly. The clock is
            // read only while that world is still current; the tick that replaces it is counted as
            // its nominal 0.05 s instead. A 1.6 s wait gives 31 ticks, 1.55 s, and the 32nd
            // returns 1.6.
            const double Before = Old->GetTimeSeconds();
            Tick(1, 0.05f);
            if (World() != Old)
                return Elapsed + 0.05;
            Elapsed += Old->GetTimeSeconds() - Before;
        }
        return -1;
    }
    std::vector<FString> FloatingTexts() const
    {
        // Effects without a text component, such as plain particles, are passed over, so the
        // result holds just the texts now in the world.
        std::vector<FString> Out;
        for (TActorIterator<AGlimmerfenFX> It(World()); It; ++It)
            if (It->Text)
                Out.push_back(It->Text->GetText().ToString());
        return Out;
    }
};

TEST_F(HeroHealthTest, DamageIsRefusedWhileDashingInvulnerableOrDeadAndChangesNothing)
{
    struct FCase
    {
        const char* Name;
        std::function<void()> Set;
        float Amount;
    };
    const FCase Cases[] = {
        {"nothing", [] {}, 0.f},
        {"negative", [] {}, -5.f},
        {"dashing", [this] { Hero->Dash(); }, 10.f},
        {"just hurt", [this] { Hero->InvulnerableUntil = Now() + 0.3; }, 10.f},
        {"no health", [this] { Hero->CurrentHealth = 0.f; }, 10.f},
        {"dead", [this] { Hero->CurrentAction = EHeroAction::Dead; }, 10.f},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        Case.Set();
        // Read after Set, because a case may change these itself: a dash, for one, moves
        // InvulnerableUntil forward.
        const float Health = Hero->CurrentHealth;
        const double Until = Hero->InvulnerableUntil;
        EXPECT_FLOAT_EQ(Hurt(Case.Amount), 0.f);
        EXPECT_FLOAT_EQ(Hero->CurrentHealth, Health);
        EXPECT_EQ(Hero->InvulnerableUntil, Until);
        EXPECT_FLOAT_EQ(Hero->HurtFlash, 0.f);
        // Each case must be refused for its own reason. If the dash's invulnerability were left
        // standing, it would also refuse the later cases and hide a broken check for no health or
        // death.
        Hero->EndDash();
        Hero->CurrentAction = EHeroAction::None;
        Hero->CurrentHealth = 100.f;
        Hero->InvulnerableUntil = 0;
        Hero->NextDashTime = 0;
    }
}

TEST_F(HeroHealthTest, AHurtStartsAGraceWindowOfWorldTime)
{
    EXPECT_FLOAT_EQ(Hurt(10.f), 10.f);
    EXPECT_FLOAT_EQ(Hero->CurrentHealth, 90.f);
    EXPECT_TRUE(Hero->IsInvulnerable());
    EXPECT_FLOAT_EQ(Hero->HurtFlash, 1.f);
    // The shake is exact only before the first tick, since it decays with each one.
    EXPECT_FLOAT_EQ(Hero->CameraShake, 0.7f);
    Tick(1, 0.55f);
    EXPECT_FLOAT_EQ(Hurt(10.f), 0.f) << "within 0.6 s";
    Tick(1, 0.06f);
    // 0.55 + 0.06 = 0.61 s is past the 0.6 s window that began with the first hit. This also shows
    // that the refused hit at 0.55 s did not restart the window.
    EXPECT_FALSE(Hero->IsInvulnerable());
    EXPECT_FLOAT_EQ(Hurt(10.f), 10.f);
    EXPECT_FLOAT_EQ(Hero->CurrentHealth, 80.f);
    EXPECT_NEAR(Hero->GetHealthPercent(), 0.8f, 1e-6f);
}

TEST_F(HeroHealthTest, OverkillReturnsTheRemainingHealthAndKillsOnce)
{
    Hero->CurrentHealth = 25.f;
    EXPECT_FLOAT_EQ(Hurt(40.f), 25.f);
    EXPECT_FLOAT_EQ(Hero->CurrentHealth, 0.f);
    EXPECT_EQ(Hero->GetCurrentAction(), EHeroAction::Dead);
    EXPECT_EQ(Hero->GetCharacterMovement()->MovementMode, MOVE_None);
    EXPECT_TRUE(Hero->IsInvulnerable());
    EXPECT_FLOAT_EQ(Hero->GetHealthPercent(), 0.f);
    const double DeathTime = Hero->DeathTime;
    // 0.7 s is longer than the 0.6 s grace window but shorter than the 1.6 s until the level
    // reopens, so the refusal comes from death itself and the hero still exists.
    Tick(1, 0.7f);
    EXPECT_FLOAT_EQ(Hurt(40.f), 0.f) << "a second kill does nothing";
    Hero->FellOutOfWorld(*GetDefault<UDamageType>());
    EXPECT_EQ(Hero->DeathTime, DeathTime);
    Hero->LightAttack();
    Hero->Heal();
    Hero->FireProjectile();
    EXPECT_EQ(Hero->GetCurrentAction(), EHeroAction::Dead) << "nothing leaves death";
    EXPECT_FALSE(Hero->IsActorBeingDestroyed());
}

TEST_F(HeroHealthTest, FallingOutOfTheWorldKillsButKeepsTheHero)
{
    // The engine's own handling of this call destroys an actor; the hero has to die in place
    // instead, so that it lives to see its level reopened.
    Hero->FellOutOfWorld(*GetDefault<UDamageType>());
    EXPECT_FLOAT_EQ(Hero->CurrentHealth, 0.f);
    EXPECT_EQ(Hero->GetCurrentAction(), EHeroAction::Dead);
    Tick(2);
    EXPECT_FALSE(Hero->IsActorBeingDestroyed());
}

TEST_F(HeroHealthTest, AHitWhileChargingCancelsTheChargeForGood)
{
    Hero->StartChargeAttack();
    ASSERT_EQ(Hero->GetCurrentAction(), EHeroAction::Charging);
    Hurt(10.f);
    EXPECT_EQ(Hero->GetCurrentAction(), EHeroAction::None);
    // The held flag has to go as well as the action. A charge that is still held starts again once
    // the hero is free, as it does after a heal.
    EXPECT_FALSE(Hero->bChargeHeld);
    Hero->ReleaseChargeAttack();
    Tick(5);
    EXPECT_EQ(Hero->GetCurrentAction(), EHeroAction::None) << "releasing afterwards strikes nothing";
}

TEST_F(HeroHealthTest, DyingDuringAHitStopRestoresNormalTimeAtOnce)
{
    Hero->HitStop(1.f);
    ASSERT_NEAR(World()->GetGlobalTimeDilation(), 0.06f, 1e-6f);
    Hero->CurrentHealth = 5.f;
    Hurt(10.f);
    // What follows a death is timed in world seconds. During a one-second hit-stop at 0.06 only
    // 0.06 s of them would pass, so the death would seem to hang.
    EXPECT_FLOAT_EQ(World()->GetGlobalTimeDilation(), 1.f);
    EXPECT_FALSE(Hero->bHitStopActive);
}

TEST_F(HeroHealthTest, DyingMidDashEndsTheDashAndStartsNoCharge)
{
    Hero->Dash();
    Hero->StartChargeAttack();  // held during the dash
    ASSERT_TRUE(Hero->IsDashing());
    // Hurt would be refused here because a dash makes the hero invulnerable; falling out of the
    // world kills regardless.
    Hero->FellOutOfWorld(*GetDefault<UDamageType>());
    EXPECT_FALSE(Hero->IsDashing());
    EXPECT_EQ(Hero->GetCurrentAction(), EHeroAction::Dead);
    EXPECT_FALSE(Hero->bChargeHeld);
    Tick(30);
    EXPECT_EQ(Hero->GetCurrentAction(), EHeroAction::Dead);
}

TEST_F(HeroHealthTest, HealIsRefusedWithoutSpendingItsCooldown)
{
    struct FCase
    {
        const char* Name;
        std::function<void()> Set;
    };
    const FCase Cases[] = {
        {"full health", [this] { Hero->CurrentHealth = 100.f; }},
        {"dead", [this] { Hero->CurrentHealth = 0.f; }},
        {"dashing", [this] { Hero->Dash(); }},
        {"charged slash", [this] { Hero->StartChargeAttack(); Hero->ReleaseChargeAttack(); }},
        {"cooling down", [this] { Hero->NextHealTime = Now() + 3.0; }},
        {"no heal amount", [this] { Hero->HealAmount = 0.f; }},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // Half health is set before Set, so that a heal would succeed but for the one obstacle the
        // case adds. The full health and dead cases then overwrite it.
        Hero->CurrentHealth = 50.f;
        Case.Set();
        const float Health = Hero->CurrentHealth;
        const double Next = Hero->NextHealTime;
        Hero->Heal();
        EXPECT_FLOAT_EQ(Hero->CurrentHealth, Health);
        EXPECT_EQ(Hero->NextHealTime, Next);
        EXPECT_NE(Hero->GetCurrentAction(), EHeroAction::Heal);
        Hero->EndDash();
        // The charged slash has to play out before the next case, or its action would refuse that
        // heal too.
        while (Hero->GetCurrentAction() != EHeroAction::None)
            Tick(1, 1.f / 60.f);
        Hero->HealAmount = 30.f;
        Hero->NextHealTime = 0;
        Hero->NextDashTime = 0;
    }
}

TEST_F(HeroHealthTest, HealRestoresUpToFullAtOnceAndShowsTheAmountHealed)
{
    Hero->CurrentHealth = 85.f;
    Hero->Heal();
    // 85 + 30 would be 115, so health stops at 100 and the text shows the 15 gained, not the 30
    // offered.
    EXPECT_FLOAT_EQ(Hero->CurrentHealth, 100.f);
    EXPECT_EQ(Hero->GetCurrentAction(), EHeroAction::Heal);
    EXPECT_NEAR(Hero->GetHealCooldownRemaining(), 8.f, 1e-4f);
    EXPECT_FLOAT_EQ(Hero->HealGlow, 1.f);
    const std::vector<FString> Texts = FloatingTexts();
    ASSERT_EQ(Texts.size(), 1u);
    EXPECT_EQ(Texts[0], "+15");
    Tick(1, 0.66f);
    EXPECT_EQ(Hero->GetCurrentAction(), EHeroAction::None);
}

TEST_F(HeroHealthTest, AHealDuringChargingCancelsItUntilTheHealEnds)
{
    Hero->CurrentHealth = 50.f;
    Hero->StartChargeAttack();
    Hero->Heal();
    EXPECT_EQ(Hero->GetCurrentAction(), EHeroAction::Heal);
    EXPECT_FLOAT_EQ(Hero->CurrentHealth, 80.f);
    // Stops on the first tick that leaves Heal, so the next check sees what directly follows it.
    StepUntil([&] { return Hero->GetCurrentAction() != EHeroAction::Heal; }, 1.f / 60.f);
    EXPECT_EQ(Hero->GetCurrentAction(), EHeroAction::Charging) << "the still-held charge restarts";
}

TEST_F(HeroHealthTest, CooldownGettersCountDownToZero)
{
    Hero->CurrentHealth = 50.f;
    // The heal has to come first, since a dash in progress refuses it. With no tick between them,
    // both cooldowns start at the same world time.
    Hero->Heal();
    Hero->Dash();
    Tick(1, 0.5f);
    EXPECT_NEAR(Hero->GetHealCooldownRemaining(), 7.5f, 1e-3f);
    EXPECT_NEAR(Hero->GetDashCooldownRemaining(), Hero->DashCooldown - 0.5f, 1e-3f);
    Tick(1, 8.f);
    // 8.5 s have passed since an 8 s cooldown began; the getter gives 0, not -0.5.
    EXPECT_FLOAT_EQ(Hero->GetHealCooldownRemaining(), 0.f);
    EXPECT_FLOAT_EQ(Hero->GetDashCooldownRemaining(), 0.f);
    // A maximum of zero must give 0 and not a division by zero.
    Hero->MaxHealth = 0.f;
    EXPECT_FLOAT_EQ(Hero->GetHealthPercent(), 0.f);
}

// After death: 1.6 s of world time, then this run's saved level, or the current one anew.
TEST_F(HeroHealthTest, WithoutACheckpointDeathReopensTheCurrentLevel)
{
    ASSERT_FALSE(Instance()->HasCheckpointThisRun());
    Hurt(200.f);
    // The tolerance is just over one 0.05 s step, the finest that TimeToTravel can tell apart.
    EXPECT_NEAR(TimeToTravel(), 1.6, 0.051);
    EXPECT_EQ(Level(), "L_HeroArena");
}

TEST_F(HeroHealthTest, WithACheckpointThisRunDeathLoadsTheSavedLevel)
{
    WriteContentFile("Maps/L_HeroSaved.json", ArenaMap);
    ASSERT_TRUE(Engine->Browse("L_HeroSaved"));
    ASSERT_TRUE(Instance()->SaveProgressAt(FTransform(FRotator::ZeroRotator, FVector(100, 0, 100))));
    ASSERT_TRUE(Engine->Browse("L_HeroArena"));
    // Browse replaced the world and the actors in it, so the arena is set up again before Hero is
    // used.
    SpawnArena();
    Hurt(200.f);
    EXPECT_NEAR(TimeToTravel(), 1.6, 0.051);
    EXPECT_EQ(Level(), "L_HeroSaved");
}

TEST_F(HeroHealthTest, ASavedLevelThatNoLongerExistsReopensTheCurrentOne)
{
    WriteContentFile("Maps/L_HeroSaved.json", ArenaMap);
    ASSERT_TRUE(Engine->Browse("L_HeroSaved"));
    ASSERT_TRUE(Instance()->SaveProgressAt(FTransform(FRotator::ZeroRotator, FVector(100, 0, 100))));
    ASSERT_TRUE(Engine->Browse("L_HeroArena"));
    SpawnArena();
    // The file is removed only after the last Browse and the save, so the checkpoint still names a
    // level that can no longer be opened when the hero dies.
    std::filesystem::remove(TempContent / "Maps/L_HeroSaved.json");
    FLogCapture Log;
    Hurt(200.f);
    EXPECT_NEAR(TimeToTravel(), 1.6, 0.051);
    EXPECT_EQ(Level(), "L_HeroArena") << "never left dead for good";
    EXPECT_EQ(Log.Count(LogTemp, ELogVerbosity::Warning, "does not exist"), 1);
}
}  // namespace
