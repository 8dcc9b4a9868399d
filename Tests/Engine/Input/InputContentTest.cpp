/*
 * Checks the input assets and config of the game itself: the play level must apply its default
 * context, keys and axes must give the expected action values and view rotation, and broken files
 * must be reported without stopping the load. StartPlayLevel has to succeed before a test uses PC,
 * Input or Subsystem, while tests that only inspect assets load them directly. Tests of faulty
 * content write their files first and then watch the log during the load.
 */
#include "InputTestFixture.h"

#include "GlimmerFen/GlimmerFenPlayerController.h"
#include "Framework/Assets/AssetManager.h"
#include "Object/ObjectLoading.h"

#include <algorithm>

// Turns look actions into controller rotation the way the hero does: yaw from X, pitch from Y.
class ULookForwarder : public UObject
{
    GF_CLASS(ULookForwarder, UObject)
public:
    // Must be set before the first event arrives, since Look uses it directly.
    APawn* Pawn = nullptr;
    void Look(const FInputActionValue& V)
    {
        const FVector2D L = V.Get<FVector2D>();
        Pawn->AddControllerYawInput(float(L.X));
        Pawn->AddControllerPitchInput(float(L.Y));
    }
};
GF_IMPLEMENT_CLASS(ULookForwarder, "/Script/InputTest")

class InputContentTest : public FInputFixture
{
protected:
    // Starts the real play level, whose player controller applies the contexts of the Game config.
    bool StartPlayLevel()
    {
        // Input and Subsystem are both found through the controller, so PC is filled first. The
        // result is true only if the controller also has a pawn.
        if (!StartEngine("/Game/Maps/L_Play"))
            return false;
        PC = World()->GetFirstPlayerController();
        Input = UPlayerInput::ForController(PC);
        // Without a controller this becomes null instead of a call through a null pointer, and the
        // return below reports the failure.
        Subsystem = PC ? ULocalPlayer::GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(PC->GetLocalPlayer()) : nullptr;
        return PC && PC->GetPawn() && Input && Subsystem;
    }
    // Takes the bare asset name: "IA_Move" loads /Game/Input/IA_Move.
    static const UInputAction* Action(const char* Name) { return LoadObject<UInputAction>(nullptr, FString("/Game/Input/") + Name); }
};

TEST_F(InputContentTest, ThePlayControllerAppliesTheDefaultContextFromConfig)
{
    // Has to exist before the level starts, or warnings logged while the content loads would be
    // missed.
    FLogCapture Capture;
    ASSERT_TRUE(StartPlayLevel());
    EXPECT_FALSE(Capture.Contains(LogAssets, ELogVerbosity::Warning)) << "the shipped input content loads cleanly";
    auto* GamePC = Cast<AGlimmerFenPlayerController>(PC);
    ASSERT_NE(GamePC, nullptr);
    const auto* Default = LoadObject<UInputMappingContext>(nullptr, "/Game/Input/IMC_Default");
    ASSERT_NE(Default, nullptr);
    // Fatal, because the next line reads element 0.
    ASSERT_EQ(GamePC->DefaultMappingContexts.size(), 1u);
    // Compares pointers: loading the path again must give the very object that the controller
    // holds.
    EXPECT_EQ(GamePC->DefaultMappingContexts[0], Default);
    EXPECT_TRUE(Subsystem->HasMappingContext(Default));
    EXPECT_EQ(Cast<UEnhancedInputComponent>(PC->GetPawn()->InputComponent) != nullptr, true) << "the shipped input config makes enhanced components";
}

TEST_F(InputContentTest, TheDefaultContextMapsMoveLookAndJump)
{
    ASSERT_TRUE(StartPlayLevel());
    struct FCase
    {
        const char* Key;
        float Amount;  // pressed buttons: 1; axes: the value fed in
        const char* Action;
        FVector Expected;
    };
    // The stick's dead zone maps 0.2..1 to 0..1, so 0.6 becomes (0.6 - 0.2) / 0.8 = 0.5, while
    // 0.15 lies below it and gives 0. Mouse input is scaled by 0.07, so 10 becomes 0.7. Look
    // values have Y negated for both mouse and stick.
    const FCase Cases[] = {
        {"W", 1, "IA_Move", FVector(0, 1, 0)},
        {"S", 1, "IA_Move", FVector(0, -1, 0)},
        {"D", 1, "IA_Move", FVector(1, 0, 0)},
        {"A", 1, "IA_Move", FVector(-1, 0, 0)},
        {"Up", 1, "IA_Move", FVector(0, 1, 0)},
        {"Down", 1, "IA_Move", FVector(0, -1, 0)},
        {"Right", 1, "IA_Move", FVector(1, 0, 0)},
        {"Left", 1, "IA_Move", FVector(-1, 0, 0)},
        {"Gamepad_LeftX", 0.6f, "IA_Move", FVector(0.5, 0, 0)},  // dead zone 0.2..1 rescales
        {"Gamepad_LeftY", 1.f, "IA_Move", FVector(0, 1, 0)},
        {"Gamepad_LeftY", 0.15f, "IA_Move", FVector(0, 0, 0)},   // inside the dead zone
        {"Gamepad_RightX", 0.6f, "IA_Look", FVector(0.5, 0, 0)},
        {"Gamepad_RightY", 0.6f, "IA_Look", FVector(0, -0.5, 0)},
        {"MouseX", 10.f, "IA_MouseLook", FVector(0.7, 0, 0)},
        {"MouseY", 10.f, "IA_MouseLook", FVector(0, -0.7, 0)},
        {"SpaceBar", 1, "IA_Jump", FVector(1, 0, 0)},
        {"Gamepad_FaceButton_Bottom", 1, "IA_Jump", FVector(1, 0, 0)},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Key);
        const FKey Key(Case.Key);
        const UInputAction* A = Action(Case.Action);
        ASSERT_NE(A, nullptr);
        // Axes take an amount, while buttons only go down and up, so their Amount of 1 is never
        // sent.
        if (Key.IsAxis1D())
            Input->InputAxis(Key, Case.Amount, 1 / 60.f);
        else
            Press(Key);
        Tick();
        const FVector V = Input->GetActionValue(A).Get<FVector>();
        // The tolerance covers float rounding, as 0.6f and the scaled mouse values are not exact.
        EXPECT_NEAR(V.X, Case.Expected.X, 1e-6);
        EXPECT_NEAR(V.Y, Case.Expected.Y, 1e-6);
        // Axes and buttons hold their state, so each is reset here. A Gamepad_LeftX left at 0.6
        // would add 0.5 on X to the Gamepad_LeftY rows.
        if (Key.IsAxis1D())
            Input->InputAxis(Key, 0.f, 1 / 60.f);
        else
            Release(Key);
        // Processes the reset, so that the next case starts from a zero action value.
        Tick();
    }
}

TEST_F(InputContentTest, TheDefaultContextLeavesTheHeroFixedKeysAlone)
{
    const auto* Default = LoadObject<UInputMappingContext>(nullptr, "/Game/Input/IMC_Default");
    ASSERT_NE(Default, nullptr);
    // With no mappings the loop below would pass without checking anything.
    ASSERT_FALSE(Default->Mappings.empty());
    const FKey Fixed[] = {EKeys::E, EKeys::Q, EKeys::C, EKeys::LeftMouseButton, EKeys::RightMouseButton, EKeys::Gamepad_FaceButton_Left,
                          EKeys::Gamepad_FaceButton_Top, EKeys::Gamepad_FaceButton_Right, EKeys::Gamepad_LeftShoulder, EKeys::Gamepad_RightShoulder};
    for (const FEnhancedActionKeyMapping& M : Default->Mappings)
    {
        EXPECT_TRUE(M.Key.IsValid());
        EXPECT_NE(M.Action, nullptr);
        // Finding the end of the list means that the mapped key is not one of the fixed ones.
        EXPECT_EQ(std::find(std::begin(Fixed), std::end(Fixed), M.Key), std::end(Fixed)) << M.Key.ToString();
    }
}

TEST_F(InputContentTest, MovingTheMouseOrStickUpLooksUpAndRightTurnsRight)
{
    ASSERT_TRUE(StartPlayLevel());
    auto* Forwarder = NewObject<ULookForwarder>();
    Forwarder->Pawn = PC->GetPawn();
    auto* IC = Cast<UEnhancedInputComponent>(PC->GetPawn()->InputComponent);
    ASSERT_NE(IC, nullptr);
    // Mouse and stick have separate actions, but both feed the same handler.
    IC->BindAction(Action("IA_MouseLook"), ETriggerEvent::Triggered, Forwarder, &ULookForwarder::Look);
    IC->BindAction(Action("IA_Look"), ETriggerEvent::Triggered, Forwarder, &ULookForwarder::Look);

    struct FCase
    {
        const char* Key;
        float Value;
        double PitchSign;
        double YawSign;
    };
    // Pushing up must raise the pitch, although the look actions report up as negative Y (MouseY
    // 10 gives -0.7). The sign is turned back after Look has passed the value to the pawn, so
    // changing only one of the two places would invert the view.
    const FCase Cases[] = {
        {"MouseY", 20.f, +1, 0},
        {"MouseY", -20.f, -1, 0},
        {"Gamepad_RightY", 1.f, +1, 0},
        {"MouseX", 20.f, 0, +1},
        {"Gamepad_RightX", -1.f, 0, -1},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(std::string(Case.Key) + " " + std::to_string(Case.Value));
        // Starting from zero makes the sign of the final rotation equal to the direction of this
        // case's turn.
        PC->SetControlRotation(FRotator::ZeroRotator);
        Input->InputAxis(FKey(Case.Key), Case.Value, 1 / 60.f);
        Tick();
        // A stick would otherwise keep turning the view in the tick at the end of the loop and in
        // the next case.
        Input->InputAxis(FKey(Case.Key), 0.f, 1 / 60.f);
        const FRotator R = PC->GetControlRotation();
        // Values within 1e-9 of zero count as no turn, so rounding noise on the other axis does
        // not fail a case.
        auto Sign = [](double V) { return V > 1e-9 ? 1.0 : (V < -1e-9 ? -1.0 : 0.0); };
        // Normalizing brings the angle into -180..180, so a pitch stored as 350 counts as -10, a
        // turn downwards.
        EXPECT_EQ(Sign(FRotator::NormalizeAxis(R.Pitch)), Case.PitchSign) << R.Pitch;
        EXPECT_EQ(Sign(FRotator::NormalizeAxis(R.Yaw)), Case.YawSign) << R.Yaw;
        Tick();
    }
}

TEST_F(InputContentTest, BadInputContentIsReportedAndLoadsAsSafeDefaults)
{
    struct FCase
    {
        const char* File;
        const char* Json;
        const char* Problem;  // in the warning
    };
    // Each asset holds one mapping with one fault. The rule is strict: IMC_Extra has a good key
    // and action, yet its unknown field costs it the whole mapping.
    const FCase Cases[] = {
        {"IMC_BadKey", R"({"Class": "InputMappingContext", "Properties": {"Mappings": [{"Action": "/Game/Input/IA_Jump", "Key": "Spacebarr"}]}})",
         "'Spacebarr' is not a known key"},
        {"IMC_NoAction", R"({"Class": "InputMappingContext", "Properties": {"Mappings": [{"Action": "/Game/Input/IA_Nowhere", "Key": "SpaceBar"}]}})",
         "IA_Nowhere"},
        {"IMC_BadModifier", R"({"Class": "InputMappingContext", "Properties": {"Mappings": [{"Action": "/Game/Input/IA_Jump", "Key": "W", "Modifiers": ["Twist"]}]}})",
         "Twist"},
        {"IMC_NoKey", R"({"Class": "InputMappingContext", "Properties": {"Mappings": [{"Action": "/Game/Input/IA_Jump"}]}})", "needs a \"Key\""},
        {"IMC_Extra", R"({"Class": "InputMappingContext", "Properties": {"Mappings": [{"Action": "/Game/Input/IA_Jump", "Key": "W", "Scale": 2}]}})",
         "unknown mapping field 'Scale'"},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.File);
        // Written before the load below, which looks for the asset under the same name.
        WriteContentFile(std::string("Input/") + Case.File + ".json", Case.Json);
        // A new capture per case, so a warning from an earlier file cannot satisfy the checks for
        // this one.
        FLogCapture Capture;
        const auto* Context = LoadObject<UInputMappingContext>(nullptr, FString("/Game/Input/") + Case.File);
        ASSERT_NE(Context, nullptr) << "the asset still loads";
        EXPECT_TRUE(Context->Mappings.empty());
        EXPECT_TRUE(Capture.Contains(LogAssets, ELogVerbosity::Warning, Case.File)) << "the warning names the file";
        EXPECT_TRUE(Capture.Contains(LogAssets, ELogVerbosity::Warning, Case.Problem));
    }
}

TEST_F(InputContentTest, ABadContextPathInTheGameConfigLeavesTheListEmpty)
{
    // Must be in place before the level starts, as the controller takes its context list from this
    // config.
    WriteContentFile("Config/DefaultGame.ini", "[/Script/GlimmerFen.GlimmerFenPlayerController]\nDefaultMappingContexts=[\"/Game/Input/IMC_Missing\"]\n");
    FLogCapture Capture;
    ASSERT_TRUE(StartPlayLevel());
    // The path that cannot be loaded is dropped and leaves no null entry behind, and the level
    // still starts.
    EXPECT_TRUE(Cast<AGlimmerFenPlayerController>(PC)->DefaultMappingContexts.empty());
    EXPECT_TRUE(Subsystem->GetAppliedContexts().empty());
    EXPECT_TRUE(Capture.ContainsMessage("IMC_Missing"));
}
