/*
 * Checks input modifiers and triggers as plain value functions, without starting an engine. Each
 * test walks a table of cases. Modifiers are first built through their factory functions and
 * applied to a vector, then built from JSON text, exported, imported again and applied once more,
 * so the content form and the code form are held to the same results. Triggers are evaluated from
 * a pair of previous and current values. A new modifier type or trigger rule needs rows in the
 * matching table.
 */
#include "Input/InputModifier.h"
#include "Object/Reflect.h"
#include "Input/InputTrigger.h"

#include <gtest/gtest.h>

namespace
{
void ExpectNear(const FVector& Actual, const FVector& Expected)
{
    EXPECT_NEAR(Actual.X, Expected.X, 1e-6);
    EXPECT_NEAR(Actual.Y, Expected.Y, 1e-6);
    EXPECT_NEAR(Actual.Z, Expected.Z, 1e-6);
}
}  // namespace

TEST(InputModifierTest, ModifiersReshapeValues)
{
    struct FCase
    {
        const char* Name;
        FInputModifier Modifier;
        FVector In;
        FVector Out;
    };
    // In a swizzle name each letter gives the source of the X, Y and Z outputs in turn, so ZXY
    // turns (1, 2, 3) into (3, 1, 2). A dead zone rescales the range between its thresholds to
    // 0..1. Radially, (0.36, 0.48, 0) has length 0.6, which becomes (0.6 - 0.2) / (1 - 0.2) = 0.5
    // along the same direction, giving (0.3, 0.4, 0). With equal thresholds there is no range to
    // divide by, so 0.5 itself already gives 1.
    const FCase Cases[] = {
        {"negate every axis", FInputModifier::Negate(), FVector(1, -2, 3), FVector(-1, 2, -3)},
        {"negate Y only", FInputModifier::Negate(false, true, false), FVector(1, -2, 3), FVector(1, 2, 3)},
        {"swizzle YXZ", FInputModifier::Swizzle(EInputAxisSwizzle::YXZ), FVector(1, 2, 3), FVector(2, 1, 3)},
        {"swizzle ZYX", FInputModifier::Swizzle(EInputAxisSwizzle::ZYX), FVector(1, 2, 3), FVector(3, 2, 1)},
        {"swizzle XZY", FInputModifier::Swizzle(EInputAxisSwizzle::XZY), FVector(1, 2, 3), FVector(1, 3, 2)},
        {"swizzle YZX", FInputModifier::Swizzle(EInputAxisSwizzle::YZX), FVector(1, 2, 3), FVector(2, 3, 1)},
        {"swizzle ZXY", FInputModifier::Swizzle(EInputAxisSwizzle::ZXY), FVector(1, 2, 3), FVector(3, 1, 2)},
        {"scalar", FInputModifier::Scale(FVector(2, 0.5, -1)), FVector(1, 2, 3), FVector(2, 1, -3)},
        {"radial dead zone: inside", FInputModifier::DeadZone(0.2f, 1.f), FVector(0.1, 0.1, 0), FVector(0, 0, 0)},
        {"radial dead zone: halfway keeps the direction", FInputModifier::DeadZone(0.2f, 1.f), FVector(0.36, 0.48, 0), FVector(0.3, 0.4, 0)},
        {"radial dead zone: beyond the upper threshold is length 1", FInputModifier::DeadZone(0.2f, 0.8f), FVector(0, -0.9, 0), FVector(0, -1, 0)},
        {"radial dead zone: zero stays zero", FInputModifier::DeadZone(0.2f, 1.f), FVector(0, 0, 0), FVector(0, 0, 0)},
        {"axial dead zone: each axis on its own", FInputModifier::DeadZone(0.2f, 1.f, EDeadZoneType::Axial), FVector(0.6, -0.1, -1), FVector(0.5, 0, -1)},
        {"dead zone with upper not above lower is a step", FInputModifier::DeadZone(0.5f, 0.5f, EDeadZoneType::Axial), FVector(0.4, 0.5, -0.7), FVector(0, 1, -1)},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        ExpectNear(Case.Modifier.Apply(Case.In), Case.Out);
    }
}

TEST(InputModifierTest, ContentFormsImportAndBadOnesAreRefused)
{
    struct FCase
    {
        const char* Json;
        bool bOk;
        FVector In;
        FVector Out;  // the imported modifier applied to In
    };
    // Keys left out keep their defaults: Negate without bY still flips Y, and the dead zone
    // without an upper threshold maps 0.75 to (0.75 - 0.5) / (1 - 0.5) = 0.5. Refused forms are an
    // unknown type, a missing type, an unknown order, an unknown key and a value that is neither
    // string nor object.
    const FCase Cases[] = {
        {R"("Negate")", true, FVector(1, 2, 3), FVector(-1, -2, -3)},
        {R"({"Type": "Negate", "bX": false, "bZ": false})", true, FVector(1, 2, 3), FVector(1, -2, 3)},
        {R"({"Type": "Swizzle", "Order": "ZXY"})", true, FVector(1, 2, 3), FVector(3, 1, 2)},
        {R"({"Type": "DeadZone", "LowerThreshold": 0.5, "DeadZoneType": "Axial"})", true, FVector(0.75, 0.4, 0), FVector(0.5, 0, 0)},
        {R"({"Type": "Scalar", "Scalar": [2, 3, 4]})", true, FVector(1, 1, 1), FVector(2, 3, 4)},
        {R"("Twist")", false, {}, {}},
        {R"({"Order": "YXZ"})", false, {}, {}},
        {R"({"Type": "Swizzle", "Order": "XYZW"})", false, {}, {}},
        {R"({"Type": "Negate", "bW": true})", false, {}, {}},
        {R"(12)", false, {}, {}},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Json);
        FInputModifier M;
        FString Error;
        const bool bOk = TPropertyTraits<FInputModifier>::Import(M, nlohmann::json::parse(Case.Json), FPropertyContext{}, Error);
        EXPECT_EQ(bOk, Case.bOk) << *Error;
        if (bOk)
        {
            ExpectNear(M.Apply(Case.In), Case.Out);
            // What is exported reads back the same.
            FInputModifier Again;
            // The round trip is judged by what the modifier does to In, not by comparing fields or
            // JSON text.
            ASSERT_TRUE(TPropertyTraits<FInputModifier>::Import(Again, TPropertyTraits<FInputModifier>::Export(M), FPropertyContext{}, Error));
            ExpectNear(Again.Apply(Case.In), Case.Out);
        }
        else
            EXPECT_FALSE(Error.IsEmpty());
    }
}

TEST(InputTriggerTest, StatesFromLastAndCurrentValues)
{
    struct FCase
    {
        EInputTriggerType Type;
        double Last, Now;  // value lengths
        ETriggerState Expected;
    };
    // A released trigger reports Ongoing while the value is held and fires on the drop to zero;
    // with no value before or now it stays None.
    const FCase Cases[] = {
        {EInputTriggerType::Down, 0, 1, ETriggerState::Triggered},
        {EInputTriggerType::Down, 1, 0.4, ETriggerState::None},  // below the 0.5 actuation threshold
        {EInputTriggerType::Down, 1, 0.5, ETriggerState::Triggered},
        {EInputTriggerType::Pressed, 0, 1, ETriggerState::Triggered},
        {EInputTriggerType::Pressed, 1, 1, ETriggerState::None},
        {EInputTriggerType::Released, 0, 1, ETriggerState::Ongoing},
        {EInputTriggerType::Released, 1, 0, ETriggerState::Triggered},
        {EInputTriggerType::Released, 0, 0, ETriggerState::None},
    };
    for (const FCase& Case : Cases)
    {
        FInputTrigger T;
        T.Type = Case.Type;
        // Evaluate takes squared lengths, hence the products. A length of 0.4 arrives as 0.16,
        // below the squared threshold 0.25, while 0.5 arrives as exactly 0.25 and still triggers.
        EXPECT_EQ(T.Evaluate(Case.Last * Case.Last, Case.Now * Case.Now), Case.Expected) << int(Case.Type) << " " << Case.Last << " -> " << Case.Now;
    }
}
