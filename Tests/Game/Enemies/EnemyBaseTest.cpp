/*
 * Tests how an enemy builds its body and shows health, alert and damage on it. Each test spawns an
 * enemy, writes its public fields to set up a situation, then either calls one method directly or
 * steps frames, and reads back the components the player would see. Health, state, hit flash and
 * gauge are inputs; the scale, visibility and material colours of the model parts are outputs.
 * Colours are read through the part list, so a part is identified by its mesh name. Expected
 * numbers are worked out in the tests from the same formulas the enemy has to follow.
 */
#include "EnemyTestFixture.h"

#include "AI/AIController.h"
#include "Framework/Assets/MaterialInstanceDynamic.h"

#include <set>

GF_IMPLEMENT_CLASS(AEnemyEventRecorder, "/Script/GlimmerFenTests")
GF_IMPLEMENT_CLASS(AEnemyTestDummyPawn, "/Script/GlimmerFenTests")

namespace
{
class EnemyBaseTest : public FEnemyTest
{
protected:
    // Starts from -1 in every channel, a value no expected colour has, so a part without a
    // material or without a Color parameter fails the comparison instead of matching by chance.
    static FLinearColor ColorOf(const FEnemyModelPart& Part)
    {
        FLinearColor C(-1.f, -1.f, -1.f, -1.f);
        if (Part.Material)
            Part.Material->GetVectorParameterValue(FName("Color"), C);
        return C;
    }
    // Returns null for an unknown name. The tests dereference the result at once, so the names
    // they pass must match existing parts.
    static const FEnemyModelPart* FindPart(const AGlimmerfenEnemyBase& Enemy, const char* Name)
    {
        for (const FEnemyModelPart& Part : Enemy.GetModelParts())
            if (Part.Mesh && Part.Mesh->GetName() == FString(Name))
                return &Part;
        return nullptr;
    }
};

// Compares all four channels, alpha included, with a small tolerance because blended colours carry
// float rounding.
void ExpectColorNear(const FLinearColor& A, const FLinearColor& B, const char* What)
{
    EXPECT_NEAR(A.R, B.R, 1e-4f) << What;
    EXPECT_NEAR(A.G, B.G, 1e-4f) << What;
    EXPECT_NEAR(A.B, B.B, 1e-4f) << What;
    EXPECT_NEAR(A.A, B.A, 1e-4f) << What;
}
}  // namespace

TEST_F(EnemyBaseTest, BruteBodyIsConfiguredAndPossessedByAPlainAIController)
{
    auto* Brute = SpawnEnemy(FVector(0, 0, BruteZ));
    ASSERT_NE(Brute, nullptr);
    const UCapsuleComponent* Capsule = Brute->GetCapsuleComponent();
    EXPECT_FLOAT_EQ(Capsule->GetUnscaledCapsuleRadius(), 55.f);
    EXPECT_FLOAT_EQ(Capsule->GetUnscaledCapsuleHalfHeight(), 112.f);
    // The model root is lowered by the half height, from the capsule's centre to its bottom, so
    // the model's origin lies at the feet.
    EXPECT_EQ(Brute->ModelRoot->GetRelativeLocation(), FVector(0, 0, -112));
    EXPECT_EQ(Brute->ModelRoot->GetRelativeScale3D(), FVector(1.25, 1.25, 1.15));
    // Worked through: 195 scaled by the model's 1.15 is 224.25 above the feet, or 112.25 above the
    // capsule centre; 30 more puts the bar at 142.25 and 75 more puts the mark at 187.25.
    EXPECT_NEAR(Brute->HealthBarRoot->GetRelativeLocation().Z, 1.15 * 195 - 112 + 30, 1e-9);
    EXPECT_NEAR(Brute->AlertMarkRoot->GetRelativeLocation().Z, 1.15 * 195 - 112 + 75, 1e-9);

    const UCharacterMovementComponent* Move = Brute->GetCharacterMovement();
    EXPECT_TRUE(Move->bOrientRotationToMovement);
    EXPECT_FALSE(Move->bCanWalkOffLedges);
    EXPECT_FLOAT_EQ(Move->RotationRate.Yaw, 540.f);
    EXPECT_FLOAT_EQ(Move->MaxWalkSpeed, 200.f);
    EXPECT_TRUE(Move->bUseRVOAvoidance);
    EXPECT_FLOAT_EQ(Move->AvoidanceConsiderationRadius, 250.f);
    EXPECT_FALSE(Brute->bUseControllerRotationYaw);
    EXPECT_NE(Brute->GetController<AAIController>(), nullptr) << "every enemy gets a plain AI controller when spawned";

    // No frame has run yet, so these are the values set by spawning alone.
    EXPECT_FLOAT_EQ(Brute->CurrentHealth, 180.f);
    EXPECT_EQ(Brute->State, EGlimmerfenEnemyState::Patrolling);
    EXPECT_FALSE(Brute->HealthBarRoot->GetVisibleFlag());
    EXPECT_FALSE(Brute->AlertMarkRoot->GetVisibleFlag());
}

TEST_F(EnemyBaseTest, EveryBodyPartIsAUniqueMeshWithoutCollisionAndWithItsOwnMaterial)
{
    auto* Brute = SpawnEnemy(FVector(0, 0, BruteZ));
    ASSERT_NE(Brute, nullptr);
    const auto& Parts = Brute->GetModelParts();
    // Adding or removing a part in either group changes this sum and has to be reflected here.
    EXPECT_EQ(Parts.size(), 18u + 13u) << "18 base parts and 13 of the brute";
    std::set<std::string> Names;
    std::set<const UMaterialInstanceDynamic*> Materials;
    for (const FEnemyModelPart& Part : Parts)
    {
        ASSERT_NE(Part.Mesh, nullptr);
        const std::string Name = *Part.Mesh->GetName();
        // The set refuses a name it already holds, and FindPart would only ever find the first of
        // two equal names.
        EXPECT_TRUE(Names.insert(Name).second) << Name;
        EXPECT_NE(Part.Mesh->GetStaticMesh(), nullptr) << Name;
        EXPECT_EQ(Part.Mesh->GetCollisionEnabled(), ECollisionEnabled::NoCollision) << Name;
        EXPECT_LE(uint8(Part.Slot), uint8(EEnemyColorSlot::AlertMark)) << Name;
        ASSERT_NE(Part.Material, nullptr) << Name;
        // Colour is a parameter of the material instance, so two parts sharing one could not be
        // coloured separately.
        EXPECT_TRUE(Materials.insert(Part.Material).second) << Name << " shares a material";
    }
    // The figure faces +X: the eyes sit in front of the head.
    EXPECT_GT(Brute->LeftEye->GetRelativeLocation().X, Brute->Head->GetRelativeLocation().X);
}

TEST_F(EnemyBaseTest, ConfigureBodyKeepsTheCapsuleSane)
{
    auto* Enemy = SpawnEnemy<AEnemyEventRecorder>(FVector(0, 0, BruteZ));
    ASSERT_NE(Enemy, nullptr);
    struct FCase
    {
        float Radius, HalfHeight, ExpectRadius, ExpectHalfHeight;
    };
    // A negative radius becomes 0, and the half height is then raised to at least the resulting
    // radius: 60/30 gives 60/60 and 10/-4 gives 10/10. All cases run on the same enemy, so each
    // call must replace the previous size completely.
    const FCase Cases[] = {{55, 112, 55, 112}, {-5, 50, 0, 50}, {60, 30, 60, 60}, {10, -4, 10, 10}};
    for (const FCase& Case : Cases)
    {
        Enemy->Configure(Case.Radius, Case.HalfHeight, FVector(1, 1, 1));
        EXPECT_FLOAT_EQ(Enemy->GetCapsuleComponent()->GetUnscaledCapsuleRadius(), Case.ExpectRadius) << Case.Radius << "/" << Case.HalfHeight;
        EXPECT_FLOAT_EQ(Enemy->GetCapsuleComponent()->GetUnscaledCapsuleHalfHeight(), Case.ExpectHalfHeight) << Case.Radius << "/" << Case.HalfHeight;
        // The model follows the corrected half height, not the requested one; otherwise the feet
        // would leave the capsule's bottom.
        EXPECT_DOUBLE_EQ(Enemy->ModelRoot->GetRelativeLocation().Z, -Case.ExpectHalfHeight);
    }
}

TEST_F(EnemyBaseTest, HealthPercentIsClampedAndZeroWithoutMaximum)
{
    auto* Brute = SpawnEnemy(FVector(0, 0, BruteZ));
    ASSERT_NE(Brute, nullptr);
    struct FCase
    {
        float Max, Current, Percent;
    };
    // The quotient is limited to 0..1, so 150 of 100 gives 1 and -5 gives 0. A maximum of 0 or
    // below gives 0 without dividing, while 63 of 180 is the plain case, 0.35.
    const FCase Cases[] = {{100, 50, 0.5f}, {100, 150, 1.f}, {100, -5, 0.f}, {0, 10, 0.f}, {-5, 10, 0.f}, {180, 63, 0.35f}};
    for (const FCase& Case : Cases)
    {
        Brute->MaxHealth = Case.Max;
        Brute->CurrentHealth = Case.Current;
        EXPECT_FLOAT_EQ(Brute->GetHealthPercent(), Case.Percent) << Case.Max << " / " << Case.Current;
    }
}

TEST_F(EnemyBaseTest, HealthBarShowsWhenHurtOrFightingAndShrinksTowardItsRightEnd)
{
    auto* Brute = SpawnEnemy(FVector(0, 0, BruteZ));
    ASSERT_NE(Brute, nullptr);
    Step();
    EXPECT_FALSE(Brute->HealthBarRoot->GetVisibleFlag()) << "full health, patrolling";

    Brute->CurrentHealth = 90.f;  // half of 180, still patrolling
    Step();
    EXPECT_TRUE(Brute->HealthBarRoot->GetVisibleFlag());
    EXPECT_TRUE(Brute->HealthBarFill->GetVisibleFlag()) << "children follow";
    // On a mesh 100 units wide, scale 0.47 is 47 units; centred at 23.5 it spans 0 to 47. The
    // right end therefore stays put while the left end moves in.
    EXPECT_NEAR(Brute->HealthBarFill->GetRelativeScale3D().Y, 0.47, 1e-6);
    EXPECT_NEAR(Brute->HealthBarFill->GetRelativeLocation().Y, 23.5, 1e-4);

    Brute->CurrentHealth = Brute->MaxHealth;
    Step();
    EXPECT_FALSE(Brute->HealthBarRoot->GetVisibleFlag());

    Brute->bAlwaysShowHealthBar = true;
    Step();
    EXPECT_TRUE(Brute->HealthBarRoot->GetVisibleFlag());
    // The override is switched off again so that only the stagger can keep the bar visible, and
    // the end time lies far enough ahead that the stagger outlasts the step.
    Brute->bAlwaysShowHealthBar = false;
    Brute->State = EGlimmerfenEnemyState::Staggered;
    Brute->StateEndTime = Now() + 10.0;
    Step();
    EXPECT_TRUE(Brute->HealthBarRoot->GetVisibleFlag()) << "staggered at full health";

    // No maximum: an empty, red bar.
    Brute->MaxHealth = 0.f;
    Brute->CurrentHealth = -1.f;
    Step();
    // The width stops at 0.001 instead of reaching a scale of zero.
    EXPECT_NEAR(Brute->HealthBarFill->GetRelativeScale3D().Y, 0.001, 1e-9);
    ExpectColorNear(ColorOf(*FindPart(*Brute, "HealthBarFill")), FLinearColor(0.9f, 0.1f, 0.05f, 1.f), "empty fill is red");
}

TEST_F(EnemyBaseTest, ColourPassTintsAndFlashesOnlyTheBody)
{
    auto* Brute = SpawnEnemy(FVector(0, 0, BruteZ));
    ASSERT_NE(Brute, nullptr);
    const FLinearColor Skin = Brute->SkinColor;
    const FLinearColor Gauge(1.f, 0.45f, 0.f, 1.f);

    // The colour pass is called directly, without a frame in between that could change the flash
    // or gauge just set.
    Brute->HitFlash = 1.f;
    Brute->AlertGaugeShown = 0.f;
    Brute->UpdatePartColors();
    // A full flash moves each channel 85 % of the way to white: a channel of 0.4 becomes 0.4 + 0.6
    // * 0.85 = 0.91.
    const float F = 0.85f;
    ExpectColorNear(ColorOf(*FindPart(*Brute, "Body")),
                    FLinearColor(Skin.R + (1 - Skin.R) * F, Skin.G + (1 - Skin.G) * F, Skin.B + (1 - Skin.B) * F, 1.f), "flash toward white");
    ExpectColorNear(ColorOf(*FindPart(*Brute, "HealthBarBack")), FLinearColor(0.03f, 0.03f, 0.03f, 1.f), "bar back stays dark");
    ExpectColorNear(ColorOf(*FindPart(*Brute, "AlertBar")), FLinearColor(1.f, 0.85f, 0.05f, 1.f), "mark stays yellow");

    // With the flash off, the gauge tint is seen alone. It blends through HSV, so a plain RGB
    // blend would not give the expected colour.
    Brute->HitFlash = 0.f;
    Brute->AlertGaugeShown = 1.f;
    Brute->AlertGaugeColor = Gauge;
    Brute->UpdatePartColors();
    ExpectColorNear(ColorOf(*FindPart(*Brute, "Body")), FLinearColor::LerpUsingHSV(Skin, Gauge, 0.65f), "gauge tint");
    ExpectColorNear(ColorOf(*FindPart(*Brute, "AlertDot")), FLinearColor(1.f, 0.85f, 0.05f, 1.f), "mark not tinted");
    ExpectColorNear(ColorOf(*FindPart(*Brute, "HealthBarFill")), FLinearColor(0.2f, 0.9f, 0.2f, 1.f), "full bar is green");
}

TEST_F(EnemyBaseTest, AlertGaugeIsClampedAndFallsBackWhenNotRefreshed)
{
    auto* Brute = SpawnEnemy(FVector(0, 0, BruteZ));
    ASSERT_NE(Brute, nullptr);
    // Levels outside 0..1 are cut to the nearest end, and the colour is taken over from the latest
    // call.
    Brute->SetAlertGauge(-1.f, FLinearColor(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(Brute->AlertGaugeTarget, 0.f);
    Brute->SetAlertGauge(3.f, FLinearColor(0, 1, 0, 1));
    EXPECT_FLOAT_EQ(Brute->AlertGaugeTarget, 1.f);
    EXPECT_EQ(Brute->AlertGaugeColor, FLinearColor(0, 1, 0, 1));

    // A request lasts one frame: the target drops to 0 unless SetAlertGauge is called again, and
    // the shown level eases down by 18 * Dt instead of jumping.
    Brute->AlertGaugeShown = 1.f;
    Step();  // nobody asked for the gauge this frame
    EXPECT_FLOAT_EQ(Brute->AlertGaugeTarget, 0.f);
    EXPECT_NEAR(Brute->AlertGaugeShown, 1.f - 18.f * Dt, 1e-6f);
}

TEST_F(EnemyBaseTest, AlertMarkPopsSettlesHidesAndRestarts)
{
    auto* Brute = SpawnEnemy(FVector(0, 0, BruteZ));
    ASSERT_NE(Brute, nullptr);
    Step();
    Brute->ShowAlertMark();
    const double Start = Now();
    float Peak = 0.f;
    while (Now() - Start < 1.2)
    {
        Step();
        // T runs from 0 to 1 over the mark's 1.1 s, derived from its end time.
        const double T = 1.0 - (Brute->AlertMarkUntil - Now()) / 1.1;
        if (T >= 1.0)
            break;
        // The scale climbs to 0.15 * 9 = 1.35, then falls back to 1 over the next 0.2 of T. It is
        // settled at T = 0.35, which is 0.385 s.
        const double Expected = T < 0.15 ? T * 9.0 : 1.35 - 0.35 * std::min((T - 0.15) * 5.0, 1.0);
        ASSERT_TRUE(Brute->AlertMarkRoot->GetVisibleFlag()) << T;
        ASSERT_NEAR(Brute->AlertMarkRoot->GetRelativeScale3D().X, Expected, 1e-5) << T;
        Peak = std::max(Peak, float(Brute->AlertMarkRoot->GetRelativeScale3D().X));
        if (Now() - Start > 0.39 && Now() - Start < 1.0)
        {
            ASSERT_NEAR(Brute->AlertMarkRoot->GetRelativeScale3D().X, 1.0, 1e-5) << "settled by 0.385 s";
        }
    }
    // Frames sample the curve and may step over its tip, hence the wide tolerance.
    EXPECT_NEAR(Peak, 1.35f, 0.05f);
    EXPECT_FALSE(Brute->AlertMarkRoot->GetVisibleFlag()) << "gone after 1.1 s";

    Brute->ShowAlertMark();
    Step(20);  // past the pop
    Brute->ShowAlertMark();
    Step();
    // Without a restart the scale would still be 1 or more here; a fresh pop begins near 0.
    EXPECT_LT(Brute->AlertMarkRoot->GetRelativeScale3D().X, 0.2) << "a new alert restarts the pop";
}
