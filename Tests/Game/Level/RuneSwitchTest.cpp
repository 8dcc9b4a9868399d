// The crystal rune switch: activation by damage or by its reflected Activate, once only; its
// spin, bob and pulse; a switch whose gate id matches no gate.
#include "CourseGameplayFixture.h"
#include <nlohmann/json.hpp>

#include "Framework/Assets/MaterialInstanceDynamic.h"
#include "Framework/PointLightComponent.h"
#include "Framework/SphereComponent.h"

#include <nlohmann/json.hpp>

#include <cmath>

// Tests a switch standing alone in the world, apart from the last test, which lets a course spawn
// one from its record.
class RuneSwitchTest : public FCourseGameplayFixture
{
protected:
    AGlimmerfenRuneSwitch* SpawnSwitch()
    {
        auto* Switch = World()->SpawnActor<AGlimmerfenRuneSwitch>(FVector(3000, 0, 500), FRotator::ZeroRotator);
        // Bound after the spawn, so the counter sees activations from here on. The lambda holds
        // the fixture, which therefore has to outlive the switch.
        Switch->OnActivated.AddLambda([this] { ++Broadcasts; });
        return Switch;
    }
    // Sends damage through the engine's normal path with the hero as its cause, and returns what
    // the switch reports as taken.
    float Shoot(AGlimmerfenRuneSwitch* Switch, float Damage) { return UGameplayStatics::ApplyDamage(Switch, Damage, nullptr, Hero, nullptr); }
    static FLinearColor CrystalColor(const AGlimmerfenRuneSwitch* Switch)
    {
        FLinearColor C;
        Switch->GetCrystalMaterial()->GetVectorParameterValue(FName("Color"), C);
        return C;
    }
    // The test framework builds a new fixture for each test, so the count starts at zero each
    // time.
    int32 Broadcasts = 0;
};

TEST_F(RuneSwitchTest, AnyDamageSwitchesItOnOnceWithItsEffectsAndASecondHitDoesNothing)
{
    AGlimmerfenRuneSwitch* Switch = SpawnSwitch();
    ExpectColorNear(CrystalColor(Switch), Switch->IdleColor);
    // A hit of zero must not activate the switch, so "any damage" means any amount above zero.
    EXPECT_FLOAT_EQ(Shoot(Switch, 0.f), 0.f);
    EXPECT_FALSE(Switch->IsActivated());

    // Starts at -1, so the zero expected below can only come from the shot.
    float Taken = -1.f;
    std::vector<int32> Sounds = SoundsOf([&] { Taken = Shoot(Switch, 5.f); });
    EXPECT_FLOAT_EQ(Taken, 0.f) << "the switch reports no damage taken";
    EXPECT_TRUE(Switch->IsActivated());
    EXPECT_EQ(Broadcasts, 1);
    EXPECT_EQ(Count(Sounds, EGlimmerfenSound::RuneSwitch), 1);
    ExpectOneToast("Crystal activated!", "Something rumbles nearby...", 2.2f, Switch->ActiveColor);
    ExpectColorNear(CrystalColor(Switch), Switch->ActiveColor);
    EXPECT_FLOAT_EQ(Switch->GetGlow()->GetIntensity(), 20000.f);
    const auto Texts = FloatingTexts();
    EXPECT_EQ(std::count(Texts.begin(), Texts.end(), "CLICK!"), 1);

    // Effects from the first hit may still be in the world, so the second hit is judged by the
    // count before and after it and not by an empty world.
    size_t Effects = 0;
    for (TActorIterator<AGlimmerfenFX> It(World()); It; ++It)
        ++Effects;
    Sounds = SoundsOf([&] { Shoot(Switch, 50.f); });
    size_t EffectsAfter = 0;
    for (TActorIterator<AGlimmerfenFX> It(World()); It; ++It)
        ++EffectsAfter;
    EXPECT_TRUE(Sounds.empty());
    EXPECT_EQ(EffectsAfter, Effects);
    // Still the one toast from the first hit.
    EXPECT_EQ(Toasts.size(), 1u);
    EXPECT_EQ(Broadcasts, 1);
}

TEST_F(RuneSwitchTest, TheReflectedActivateWorksWithoutDamage)
{
    AGlimmerfenRuneSwitch* Switch = SpawnSwitch();
    FString Error;
    // Looks the function up by name and passes no arguments, so renaming it or dropping its
    // reflection entry fails here. Error explains a failed call.
    ASSERT_TRUE(CallFunctionByName(Switch, FName("Activate"), nlohmann::json::array(), {}, &Error)) << Error;
    EXPECT_TRUE(Switch->IsActivated());
    EXPECT_EQ(Broadcasts, 1);
}

// Recomputes spin and pulse frame by frame with a fixed step of 0.1 s and compares them with the
// switch.
TEST_F(RuneSwitchTest, AfterActivationItSpinsFastThenSlowsAndPulsesToOneAndAHalfItsSize)
{
    AGlimmerfenRuneSwitch* Switch = SpawnSwitch();
    Tick(1, 0.1f);
    EXPECT_NEAR(Switch->GetSpinSpeed(), 60.f, 1e-4f) << "idle";
    Switch->Activate();
    // Activation sets the spin to 720, and each of these frames closes 15% of the gap to 150. The
    // first gives 720 - 570 * 0.15 = 634.5, the second 561.825.
    float Expected = 720.f;
    for (int32 Frame = 1; Frame <= 6; ++Frame)
    {
        const double YawBefore = Switch->GetCrystalPivot()->GetRelativeRotation().Yaw;
        Tick(1, 0.1f);
        Expected += (150.f - Expected) * 0.15f;
        if (Frame == 1)
            EXPECT_NEAR(Switch->GetSpinSpeed(), 634.5f, 1e-3f);
        EXPECT_NEAR(Switch->GetSpinSpeed(), Expected, 1e-3f) << Frame;
        // Yaw wraps at 180, so the raw difference could be off by a full turn; normalising both
        // sides removes that. The turn uses the speed after its update, 63.45 degrees in the first
        // frame.
        EXPECT_NEAR(FRotator::NormalizeAxis(Switch->GetCrystalPivot()->GetRelativeRotation().Yaw - YawBefore), FRotator::NormalizeAxis(Expected * 0.1), 1e-3) << Frame;
        // The pulse falls from 1 to 0 in five frames. The scale peaks at 1.5 when the pulse is
        // 0.5, which these steps jump over: the largest scale sampled is about 1.476, at 0.6 and
        // 0.4.
        const float Pulse = std::max(1.f - 0.2f * Frame, 0.f);
        EXPECT_NEAR(Switch->GetPulseAmount(), Pulse, 1e-5f) << Frame;
        EXPECT_NEAR(Switch->GetCrystalPivot()->GetRelativeScale3D().X, 1.0 + 0.5 * std::sin(PI * Pulse), 1e-4) << Frame;
        EXPECT_LE(Switch->GetCrystalPivot()->GetRelativeScale3D().X, 1.5 + 1e-6);
    }
    EXPECT_NEAR(Switch->GetCrystalPivot()->GetRelativeScale3D().X, 1.0, 1e-6) << "back to normal after half a second";
    EXPECT_FLOAT_EQ(Switch->GetGlow()->GetIntensity(), 20000.f) << "steady once activated";
}

// The gate has id 1 and the switch asks for 99. The switch must still activate and show its toast,
// while the gate keeps its target and makes no sound.
TEST_F(RuneSwitchTest, ASwitchWhoseGateIdMatchesNoGateStillActivatesAndMovesNothing)
{
    ACourseGameplayProbe* Course = SpawnBareCourse();
    USceneComponent* Pivot = Course->AddPivot(FVector::ZeroVector);
    // Refers to the mover inside the course, so the id set on it is the one the course sees.
    FCourseMover& Gate = Course->AddMover(Pivot, ECourseMoverType::Gate);
    Gate.Id = 1;
    // The record has to be in place before SpawnGameplay, which makes the switch actor from it.
    Course->RuneSwitches.push_back({FVector(1000, 0, 300), 99});
    Course->SpawnGameplay();
    const auto Switches = SpawnedOf<AGlimmerfenRuneSwitch>(*Course);
    ASSERT_EQ(Switches.size(), 1u);
    const std::vector<int32> Sounds = SoundsOf([&] { Shoot(Switches[0], 10.f); });
    EXPECT_TRUE(Switches[0]->IsActivated());
    EXPECT_EQ(Toasts.size(), 1u);
    EXPECT_EQ(Count(Sounds, EGlimmerfenSound::GateMove), 0);
    EXPECT_FLOAT_EQ(Course->Movers[0].Target, 0.f);
    EXPECT_FLOAT_EQ(Switches[0]->GetHitSphere()->GetUnscaledSphereRadius(), 95.f);
}
