/*
 * Pins down how the hero is built and set up: his body parts, tuning values, colours and key
 * bindings. The helpers look up a part by its mesh name and read the colour its dynamic material
 * holds at that moment, so a test can change a colour or effect value, run OnConstruction or
 * EnsurePartMaterials, and see the result. No test here steps the world itself, which keeps effect
 * values from fading between being set and being read. The expected numbers are the hero's
 * defaults, so a deliberate retuning has to change them here too.
 */
#include "Shared/EngineFixture.h"

#include "GlimmerFen/GlimmerFen.h"
#include "GlimmerFen/GlimmerFenCharacter.h"
#include "Game/HeroProbe.h"
#include "Framework/Assets/MaterialInstanceDynamic.h"
#include "Framework/CameraComponent.h"
#include "Framework/CapsuleComponent.h"
#include "Framework/CharacterMovementComponent.h"
#include "Framework/PointLightComponent.h"
#include "Framework/SkeletalMeshComponent.h"
#include "Framework/SpringArmComponent.h"
#include "Framework/StaticMeshComponent.h"
#include "Input/EnhancedInputComponent.h"

namespace
{

// Without a material, or when it has no "Color" parameter, the result is whatever a fresh
// FLinearColor holds.
FLinearColor PartColor(const FHeroModelPart& Part)
{
    FLinearColor C;
    if (Part.Material)
        Part.Material->GetVectorParameterValue(FName("Color"), C);
    return C;
}

// Matches the name of the mesh component. Returns null when no part has that name; the tests
// dereference the result at once, so renaming a part they mention means changing the names here as
// well.
const FHeroModelPart* FindPart(const AHeroProbe& Hero, const char* Name)
{
    for (const FHeroModelPart& P : Hero.GetModelParts())
        if (P.Mesh && P.Mesh->GetFName() == FName(Name))
            return &P;
    return nullptr;
}

// Blended colours carry rounding errors, so the channels are compared one by one with a tolerance.
void ExpectColorNear(const FLinearColor& A, const FLinearColor& B, float Tolerance = 1e-3f)
{
    EXPECT_NEAR(A.R, B.R, Tolerance);
    EXPECT_NEAR(A.G, B.G, Tolerance);
    EXPECT_NEAR(A.B, B.B, Tolerance);
    EXPECT_NEAR(A.A, B.A, Tolerance);
}
}  // namespace

class HeroCharacterTest : public FEngineFixture
{
protected:
    // Does not tick after spawning, so the tests see the hero as construction and spawning left
    // him.
    AHeroProbe* SpawnHero(const FVector& Location = FVector(0, 0, 200))
    {
        EXPECT_TRUE(StartEngine("/Game/Maps/L_Play"));
        return World()->SpawnActor<AHeroProbe>(Location, FRotator::ZeroRotator);
    }
};

TEST_F(HeroCharacterTest, BodyHasFortyNinePartsThatNeverCollide)
{
    AHeroProbe* Hero = SpawnHero();
    ASSERT_NE(Hero, nullptr);
    // The counts are asserted, not just expected, because the lines below index into both lists
    // and take their first and last entries. The end checks also fix the order in which the parts
    // are made.
    ASSERT_EQ(Hero->ModelParts.size(), 49u);
    ASSERT_EQ(Hero->BladeParts.size(), 2u);
    EXPECT_EQ(Hero->BladeParts[0]->GetFName(), FName("SwordBlade"));
    EXPECT_EQ(Hero->BladeParts[1]->GetFName(), FName("SwordTip"));
    EXPECT_EQ(Hero->ModelParts.front().Mesh->GetFName(), FName("Body"));
    EXPECT_EQ(Hero->ModelParts.back().Mesh->GetFName(), FName("RightBootCuff"));
    for (const FHeroModelPart& Part : Hero->ModelParts)
    {
        // Stops the test at a missing mesh, since each check after it reads through this pointer.
        ASSERT_NE(Part.Mesh, nullptr);
        EXPECT_EQ(Part.Mesh->GetCollisionEnabled(), ECollisionEnabled::NoCollision) << Part.Mesh->GetName();
        EXPECT_FALSE(Part.Mesh->GetGenerateOverlapEvents()) << Part.Mesh->GetName();
        EXPECT_FALSE(Part.Mesh->CanEverAffectNavigation()) << Part.Mesh->GetName();
        EXPECT_NE(Part.Mesh->GetStaticMesh(), nullptr) << Part.Mesh->GetName();
        EXPECT_NE(Part.Material, nullptr) << Part.Mesh->GetName();
    }
    // The inherited skeletal mesh stays hidden and out of collision.
    EXPECT_FALSE(Hero->GetMesh()->GetVisibleFlag());
    EXPECT_TRUE(Hero->GetMesh()->IsHiddenInGameFlag());
    EXPECT_EQ(Hero->GetMesh()->GetCollisionEnabled(), ECollisionEnabled::NoCollision);
    // The sword's light, which the body table does not make.
    EXPECT_EQ(Hero->SwordLight->GetAttachParent()->GetFName(), FName("SwordPivot"));
    EXPECT_EQ(Hero->SwordLight->GetRelativeLocation(), FVector(60, 0, 0));
    EXPECT_EQ(Hero->SwordLight->GetIntensityUnits(), ELightUnits::Candelas);
    EXPECT_FLOAT_EQ(Hero->SwordLight->GetAttenuationRadius(), 350.f);
    EXPECT_FALSE(Hero->SwordLight->GetCastShadows());
}

TEST_F(HeroCharacterTest, TuningMovementAndCameraDefaults)
{
    AHeroProbe* Hero = SpawnHero();
    ASSERT_NE(Hero, nullptr);
    EXPECT_FLOAT_EQ(Hero->GetCapsuleComponent()->GetUnscaledCapsuleRadius(), 42.f);
    EXPECT_FLOAT_EQ(Hero->GetCapsuleComponent()->GetUnscaledCapsuleHalfHeight(), 96.f);
    // Together with bOrientRotationToMovement this makes the body turn toward where it walks, at
    // up to 720 degrees a second, while the camera can look elsewhere.
    EXPECT_FALSE(Hero->bUseControllerRotationYaw);
    const UCharacterMovementComponent* Move = Hero->GetCharacterMovement();
    EXPECT_TRUE(Move->bOrientRotationToMovement);
    EXPECT_EQ(Move->RotationRate, FRotator(0, 720, 0));
    struct FValue
    {
        const char* Name;
        float Actual;
        float Expected;
    };
    const FValue Values[] = {
        {"JumpZVelocity", Move->JumpZVelocity, 520.f},
        {"AirControl", Move->AirControl, 0.4f},
        {"MaxWalkSpeed", Move->MaxWalkSpeed, 500.f},
        {"MinAnalogWalkSpeed", Move->MinAnalogWalkSpeed, 20.f},
        {"BrakingDecelerationWalking", Move->BrakingDecelerationWalking, 2000.f},
        {"BrakingDecelerationFalling", Move->BrakingDecelerationFalling, 1500.f},
        {"JumpMaxHoldTime", Hero->JumpMaxHoldTime, 0.f},
        {"JumpMaxCount", float(Hero->JumpMaxCount), 2.f},
        {"TargetArmLength", Hero->GetCameraBoom()->TargetArmLength, 400.f},
        {"CameraLagSpeed", Hero->GetCameraBoom()->CameraLagSpeed, 14.f},
        {"MaxHealth", Hero->MaxHealth, 100.f},
        {"CurrentHealth", Hero->CurrentHealth, 100.f},
        {"DashSpeed", Hero->DashSpeed, 2600.f},
        {"DashCooldown", Hero->DashCooldown, 1.5f},
        {"DashDuration", Hero->DashDuration, 0.2f},
        {"HealCooldown", Hero->HealCooldown, 8.f},
        {"ChargedMaxRadius", Hero->ChargedMaxRadius, 340.f},
        {"BaseWalkSpeed", Hero->BaseWalkSpeed, 500.f},
        {"BaseFlySpeed", Hero->BaseFlySpeed, 600.f},
    };
    for (const FValue& V : Values)
        EXPECT_FLOAT_EQ(V.Actual, V.Expected) << V.Name;
    // The boom takes the control rotation and the camera just rides on its end socket. If the
    // camera used the control rotation too, it would no longer simply inherit its view from the
    // boom.
    EXPECT_TRUE(Hero->GetCameraBoom()->bUsePawnControlRotation);
    EXPECT_TRUE(Hero->GetCameraBoom()->bEnableCameraLag);
    EXPECT_FALSE(Hero->GetFollowCamera()->bUsePawnControlRotation);
    EXPECT_EQ(Hero->GetFollowCamera()->GetAttachParent(), Hero->GetCameraBoom());
    EXPECT_EQ(Hero->GetFollowCamera()->GetAttachSocketName(), USpringArmComponent::SocketName);
}

TEST_F(HeroCharacterTest, SlotColoursAndRecolourAfterConstruction)
{
    AHeroProbe* Hero = SpawnHero();
    ASSERT_NE(Hero, nullptr);
    EXPECT_EQ(Hero->GetSlotColor(EHeroColorSlot::Tunic), Hero->TunicColor);
    ExpectColorNear(Hero->GetSlotColor(EHeroColorSlot::Cheek), FLinearColor(1.f, 0.45f, 0.42f, 1.f));
    ExpectColorNear(Hero->GetSlotColor(EHeroColorSlot::Bedroll), FLinearColor(0.72f, 0.6f, 0.42f, 1.f));
    // Slot values without a colour of their own, here 12 and 255, fall back to white instead of
    // failing.
    EXPECT_EQ(Hero->GetSlotColor(EHeroColorSlot(12)), FLinearColor::White);
    EXPECT_EQ(Hero->GetSlotColor(EHeroColorSlot(255)), FLinearColor::White);

    // Materials are made once and then only recoloured.
    std::vector<UMaterialInstanceDynamic*> Before;
    for (const FHeroModelPart& P : Hero->ModelParts)
        Before.push_back(P.Material);
    const FLinearColor NewTunic(0.2f, 0.3f, 0.9f, 1.f);
    Hero->TunicColor = NewTunic;
    // Runs construction again on a hero already built. The four tunic parts must take the new
    // colour while the head keeps its skin colour, which shows that recolouring goes by slot. An
    // unchanged pointer for each part then shows that its material was reused.
    Hero->OnConstruction(Hero->GetActorTransform());
    for (const char* Name : {"Body", "TunicHem", "LeftArm", "RightArm"})
        ExpectColorNear(PartColor(*FindPart(*Hero, Name)), NewTunic);
    ExpectColorNear(PartColor(*FindPart(*Hero, "Head")), Hero->SkinColor);
    for (size_t I = 0; I < Before.size(); ++I)
        EXPECT_EQ(Hero->ModelParts[I].Material, Before[I]);
}

TEST_F(HeroCharacterTest, ColourPassTintsForHurtHealAndSwordGlow)
{
    AHeroProbe* Hero = SpawnHero();
    ASSERT_NE(Hero, nullptr);
    // With no world delta, nothing decays within the pass.
    Hero->HurtFlash = 1.f;
    Hero->HurtFlashColor = FLinearColor(1.f, 0.15f, 0.1f, 1.f);
    Hero->EnsurePartMaterials();
    ExpectColorNear(PartColor(*FindPart(*Hero, "Head")), FLinearColor(1.f, 0.506f, 0.444f, 1.f));

    // The hurt flash is cleared first so that only the heal glow tints the body; the glow is
    // cleared in the same way before the sword is checked.
    Hero->HurtFlash = 0.f;
    Hero->HealGlow = 1.f;
    Hero->EnsurePartMaterials();
    ExpectColorNear(PartColor(*FindPart(*Hero, "Body")), FLinearColor(0.2125f, 0.7525f, 0.4885f, 1.f));

    Hero->HealGlow = 0.f;
    Hero->CurrentAction = EHeroAction::Slash1;
    Hero->EnsurePartMaterials();
    const FLinearColor Steel = Hero->SteelColor;
    // Two blends follow one another: the glow colour moves a quarter of the way to white, then the
    // steel moves a quarter of the way to that. For a channel with steel 0.8 and glow 0.4, the
    // target is 0.4 + 0.6 * 0.25 = 0.55 and the blade shows 0.8 - 0.25 * 0.25 = 0.7375.
    const FLinearColor Target = Hero->ChargeGlowColor + (FLinearColor::White - Hero->ChargeGlowColor) * 0.25f;
    ExpectColorNear(PartColor(*FindPart(*Hero, "SwordBlade")), Steel + (Target - Steel) * 0.25f);
    EXPECT_FLOAT_EQ(Hero->SwordLight->GetIntensity(), 40.f);
}

TEST_F(HeroCharacterTest, FixedKeysAreBoundWithOrWithoutEnhancedInput)
{
    ASSERT_TRUE(StartEngine("/Game/Maps/L_Play"));
    struct FExpected
    {
        FKey Key;
        EInputEvent Event;
    };
    // Listed in the order in which the hero binds them, since the loop below compares by index.
    // Press and release are separate bindings, so a key that uses both appears twice.
    const FExpected Expected[] = {
        {EKeys::E, IE_Pressed},
        {EKeys::Q, IE_Pressed},
        {EKeys::C, IE_Pressed},
        {EKeys::LeftMouseButton, IE_Pressed},
        {EKeys::RightMouseButton, IE_Pressed},
        {EKeys::RightMouseButton, IE_Released},
        {EKeys::Gamepad_FaceButton_Left, IE_Pressed},
        {EKeys::Gamepad_FaceButton_Top, IE_Pressed},
        {EKeys::Gamepad_FaceButton_Top, IE_Released},
        {EKeys::Gamepad_FaceButton_Right, IE_Pressed},
        {EKeys::Gamepad_LeftShoulder, IE_Pressed},
        {EKeys::Gamepad_RightShoulder, IE_Pressed},
    };
    for (bool bEnhanced : {true, false})
    {
        SCOPED_TRACE(bEnhanced ? "enhanced" : "plain");
        // Each pass gets its own hero and input component, so bindings from the first cannot add
        // to the count in the second. Both components can be called "TestInput" because they
        // belong to different heroes.
        AHeroProbe* Hero = World()->SpawnActor<AHeroProbe>(FVector(0, 0, 500), FRotator::ZeroRotator);
        ASSERT_NE(Hero, nullptr);
        UInputComponent* Input = bEnhanced ? NewObject<UEnhancedInputComponent>(Hero, FName("TestInput")) : NewObject<UInputComponent>(Hero, FName("TestInput"));
        // Has to exist before the setup call, which is what writes the error.
        FLogCapture Log;
        Hero->SetupPlayerInputComponent(Input);
        // Both kinds of component must end up with the same fixed keys. The size is asserted first
        // because the loop indexes KeyBindings by the length of the expected table.
        ASSERT_EQ(Input->KeyBindings.size(), std::size(Expected));
        for (size_t I = 0; I < std::size(Expected); ++I)
        {
            EXPECT_EQ(Input->KeyBindings[I].Chord, FInputChord(Expected[I].Key)) << Expected[I].Key.ToString();
            EXPECT_EQ(Input->KeyBindings[I].KeyEvent, Expected[I].Event) << Expected[I].Key.ToString();
        }
        const int32 Errors = Log.Count(LogGlimmerFen, ELogVerbosity::Error, "Failed to find an Enhanced Input component!");
        // A plain component leads to exactly one error and still keeps its fixed keys. An enhanced
        // one logs none and gains five action bindings besides; for the plain one the full
        // message, with the hero's name in it, is checked.
        EXPECT_EQ(Errors, bEnhanced ? 0 : 1);
        if (bEnhanced)
            EXPECT_EQ(Cast<UEnhancedInputComponent>(Input)->GetActionEventBindings().size(), 5u);
        else
            EXPECT_EQ(Log.CountMessage(FString::Printf("'%s' Failed to find an Enhanced Input component! This game is built to use the Enhanced Input "
                                                       "system. If you intend to use the legacy system, then you will need to update this C++ file.",
                                                       *Hero->GetName())),
                      1);
    }
}
