/*
 * Checks how raw key events turn into binding calls, from the injected key down to the order of
 * calls in a frame. Tests start the small input world, bind recorder methods on the pawn's or
 * controller's input component, inject edges with Press and Release, and compare the text that
 * Frame returns after one tick. Key events wait until that tick, so several edges can be queued
 * and seen together. Key state outlives a frame, so loops release what they pressed before the
 * next case.
 */
#include "InputTestFixture.h"

#include "Core/ConfigCache.h"
#include "Input/PlayerInputProcessor.h"

// Logs its ticks beside the bindings, to show where input falls in the frame.
class AInputTickProbe : public AActor
{
    GF_CLASS(AInputTickProbe, AActor)
public:
    // Ticking has to be enabled here, or the probe would log nothing and the frame order could not
    // be compared.
    AInputTickProbe() { PrimaryActorTick.bCanEverTick = true; }
    std::vector<std::string>* Log = nullptr;
    void Tick(float DeltaSeconds) override
    {
        Super::Tick(DeltaSeconds);
        if (Log)
            Log->push_back("ActorTick");
    }
};
GF_IMPLEMENT_CLASS(AInputTickProbe, "/Script/InputTest")

class KeyBindingTest : public FInputFixture
{
};

TEST_F(KeyBindingTest, ChordsNeedTheirModifiersAndTheMostSpecificChordWins)
{
    ASSERT_TRUE(StartInputWorld());
    UInputRecorder* R = NewRecorder();
    UInputComponent* IC = Pawn->InputComponent;
    IC->BindKey(EKeys::E, IE_Pressed, R, &UInputRecorder::Key);
    // The flags after the key stand for shift, ctrl and alt in that order.
    IC->BindKey(FInputChord(EKeys::E, true), IE_Pressed, R, &UInputRecorder::ShiftKey);
    IC->BindKey(FInputChord(EKeys::E, false, true, true), IE_Pressed, R, &UInputRecorder::CtrlAltKey);
    // This is the only binding for the release edge, so no chord with modifiers competes with it.
    // It fires in each case, even though E goes up while the modifiers are still held.
    IC->BindKey(EKeys::E, IE_Released, R, &UInputRecorder::KeyUp);

    struct FCase
    {
        const char* Name;
        std::vector<FKey> Modifiers;
        const char* Expect;
    };
    // A chord needs its own modifiers but tolerates extra ones: with shift, ctrl and alt down, the
    // shift chord fires as well as the ctrl+alt chord. The plain binding is hidden only when a
    // chord with modifiers matches the same key and edge, which is why ctrl alone still gives Key.
    const FCase Cases[] = {
        {"no modifiers", {}, "Key KeyUp"},
        {"shift: the shift chord hides the plain one", {EKeys::LeftShift}, "ShiftKey KeyUp"},
        {"right shift counts as shift", {EKeys::RightShift}, "ShiftKey KeyUp"},
        {"ctrl alone matches no chord with ctrl: the plain key fires", {EKeys::LeftControl}, "Key KeyUp"},
        {"ctrl and alt", {EKeys::RightControl, EKeys::LeftAlt}, "CtrlAltKey KeyUp"},
        {"alt alone", {EKeys::RightAlt}, "Key KeyUp"},
        {"cmd: a plain chord fires whatever else is held", {EKeys::LeftCommand}, "Key KeyUp"},
        {"shift, ctrl and alt: both chords with modifiers fire, the plain one is hidden",
         {EKeys::LeftShift, EKeys::LeftControl, EKeys::LeftAlt}, "ShiftKey CtrlAltKey KeyUp"},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        for (const FKey& M : Case.Modifiers)
            Press(M);
        // The whole sequence goes in before a single tick, with E inside the span where the
        // modifiers are down. Releasing them afterwards leaves the next case with no key held.
        Press(EKeys::E);
        Release(EKeys::E);
        for (const FKey& M : Case.Modifiers)
            Release(M);
        EXPECT_EQ(Frame(), Case.Expect);
    }
}

TEST_F(KeyBindingTest, ModifiersCountAsHeldAtTheKeyEventNotAtProcessing)
{
    ASSERT_TRUE(StartInputWorld());
    UInputRecorder* R = NewRecorder();
    Pawn->InputComponent->BindKey(EKeys::E, IE_Pressed, R, &UInputRecorder::Key);
    Pawn->InputComponent->BindKey(FInputChord(EKeys::E, true), IE_Pressed, R, &UInputRecorder::ShiftKey);
    Press(EKeys::LeftShift);
    Press(EKeys::E);
    Release(EKeys::LeftShift);  // before the frame is processed
    EXPECT_EQ(Frame(), "ShiftKey");
    // The live shift state is already up after the frame, although the press of E was matched as a
    // shifted one. The two must stay separate.
    EXPECT_FALSE(Input->IsShiftPressed());
}

TEST_F(KeyBindingTest, PressRepeatAndReleaseEdges)
{
    ASSERT_TRUE(StartInputWorld());
    UInputRecorder* R = NewRecorder();
    Pawn->InputComponent->BindKey(EKeys::Q, IE_Pressed, R, &UInputRecorder::Key);
    Pawn->InputComponent->BindKey(EKeys::Q, IE_Repeat, R, &UInputRecorder::KeyRepeat);
    Pawn->InputComponent->BindKey(EKeys::Q, IE_Released, R, &UInputRecorder::KeyUp);

    Press(EKeys::Q);
    EXPECT_EQ(Frame(), "Key");
    EXPECT_EQ(Frame(), "") << "holding a key fires nothing more";
    Press(EKeys::Q);  // a press of a held key is a repeat
    // An explicit repeat event and a second press of a held key end up as the same edge, so two
    // repeats are logged.
    Input->InputKey(EKeys::Q, IE_Repeat);
    EXPECT_EQ(Frame(), "KeyRepeat KeyRepeat");
    Release(EKeys::Q);
    Release(EKeys::Q);  // a second release of an up key is dropped
    EXPECT_EQ(Frame(), "KeyUp");
    Press(EKeys::Q);
    Release(EKeys::Q);
    Press(EKeys::Q);
    EXPECT_EQ(Frame(), "Key KeyUp Key") << "every edge within a frame fires, in order";
    // A key name that is not known is refused at once through the return value, before any frame
    // runs.
    EXPECT_FALSE(Input->InputKey(FKey("NoSuchKey"), IE_Pressed));
}

TEST_F(KeyBindingTest, BindingsOnDestroyedObjectsDoNothing)
{
    ASSERT_TRUE(StartInputWorld());
    UInputRecorder* Gone = NewRecorder("Gone.");
    UInputRecorder* Alive = NewRecorder("Alive.");
    // Gone is bound first, so the expected result also shows that a dead binding does not stop a
    // later one on the same key.
    Pawn->InputComponent->BindKey(EKeys::E, IE_Pressed, Gone, &UInputRecorder::Key);
    Pawn->InputComponent->BindKey(EKeys::E, IE_Pressed, Alive, &UInputRecorder::Key);
    // The object is destroyed while its binding is still in the component, so the check for a dead
    // target has to happen when the key is processed.
    Gone->ConditionalDestroy();
    Press(EKeys::E);
    EXPECT_EQ(Frame(), "Alive.Key");
}

TEST_F(KeyBindingTest, ThePawnComesBeforeTheControllerAndConsumesOrBlocks)
{
    ASSERT_TRUE(StartInputWorld());
    UInputRecorder* OnPawn = NewRecorder("Pawn.");
    UInputRecorder* OnController = NewRecorder("Controller.");
    // Held by reference so that the loop can change the consume flag on the binding inside the
    // component.
    FInputKeyBinding& PawnE = Pawn->InputComponent->BindKey(EKeys::E, IE_Pressed, OnPawn, &UInputRecorder::Key);
    PC->InputComponent->BindKey(EKeys::E, IE_Pressed, OnController, &UInputRecorder::Key);
    PC->InputComponent->BindKey(EKeys::Q, IE_Pressed, OnController, &UInputRecorder::KeyRepeat);

    struct FCase
    {
        const char* Name;
        bool bConsume;
        bool bBlock;
        const char* Expect;
    };
    // Consuming works per key: the pawn takes E, but Q, which it does not bind, still reaches the
    // controller. Blocking works per component: with bBlockInput set, neither key gets past the
    // pawn, even though its E binding consumes nothing.
    const FCase Cases[] = {
        {"consumed by the pawn", true, false, "Pawn.Key Controller.KeyRepeat"},
        {"passed on", false, false, "Pawn.Key Controller.Key Controller.KeyRepeat"},
        {"the pawn blocks everything below it", false, true, "Pawn.Key"},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        PawnE.bConsumeInput = Case.bConsume;
        Pawn->InputComponent->bBlockInput = Case.bBlock;
        Press(EKeys::E);
        Press(EKeys::Q);
        EXPECT_EQ(Frame(), Case.Expect);
        // The releases are processed in a frame of their own, so the next case starts with both
        // keys up. Otherwise its presses would count as repeats and the IE_Pressed bindings would
        // stay silent.
        Release(EKeys::E);
        Release(EKeys::Q);
        Frame();
    }
}

TEST_F(KeyBindingTest, InputIsProcessedBeforeActorsTick)
{
    ASSERT_TRUE(StartInputWorld());
    auto* Probe = World()->SpawnActor<AInputTickProbe>();
    Probe->Log = &Log;
    Tick();  // the probe ticks from the next frame on
    UInputRecorder* R = NewRecorder();
    Pawn->InputComponent->BindKey(EKeys::E, IE_Pressed, R, &UInputRecorder::Key);
    Press(EKeys::E);
    // Cleared and ticked by hand because Frame drops the PawnTick entries, and those are part of
    // the order checked here.
    Log.clear();
    Tick();
    const std::vector<std::string> Expected = {"Key", "PawnTick", "ActorTick"};
    EXPECT_EQ(Log, Expected);
}

TEST_F(KeyBindingTest, PausedGameFiresOnlyBindingsMarkedForPause)
{
    ASSERT_TRUE(StartInputWorld());
    UInputRecorder* R = NewRecorder();
    Pawn->InputComponent->BindKey(EKeys::E, IE_Pressed, R, &UInputRecorder::Key);
    // KeyUp serves only as a label here, telling the Escape press apart from the E press in the
    // log.
    Pawn->InputComponent->BindKey(EKeys::Escape, IE_Pressed, R, &UInputRecorder::KeyUp).bExecuteWhenPaused = true;
    World()->SetPaused(true);
    Press(EKeys::E);
    Press(EKeys::Escape);
    EXPECT_EQ(Frame(), "KeyUp");
}

TEST_F(KeyBindingTest, PossessingAgainBindsThePawnAfreshNotTwice)
{
    ASSERT_TRUE(StartInputWorld());
    EXPECT_EQ(Pawn->SetupCount, 1);
    UInputRecorder* R = NewRecorder();
    Pawn->InputComponent->BindKey(EKeys::E, IE_Pressed, R, &UInputRecorder::Key);

    PC->UnPossess();
    // Losing possession removes the input component together with its bindings, so a pointer to it
    // must not be kept across UnPossess.
    EXPECT_EQ(Pawn->InputComponent, nullptr);
    Press(EKeys::E);
    EXPECT_EQ(Frame(), "") << "an unpossessed pawn gets no input";
    // E is released and the frame processed so that the press after possessing again is a fresh
    // edge, not a repeat.
    Release(EKeys::E);
    Frame();

    PC->Possess(Pawn);
    EXPECT_EQ(Pawn->SetupCount, 2);
    ASSERT_NE(Pawn->InputComponent, nullptr);
    EXPECT_TRUE(Pawn->InputComponent->KeyBindings.empty()) << "the old bindings went with the old component";
    // Bindings have to be made again on the new component. A single Key in the result shows that
    // the earlier binding did not survive beside this one.
    Pawn->InputComponent->BindKey(EKeys::E, IE_Pressed, R, &UInputRecorder::Key);
    Press(EKeys::E);
    EXPECT_EQ(Frame(), "Key");
}

TEST_F(KeyBindingTest, TheInputComponentClassComesFromTheInputConfig)
{
    struct FCase
    {
        const char* Name;
        // Null leaves the config file as it is, while an empty string replaces it with an empty
        // file.
        const char* Ini;
        UClass* Expected;
        int32 Warnings;
    };
    // The shipped config case has to run first, because the later ones overwrite the ini file. A
    // class that is unknown or not an input component falls back to the enhanced one with a
    // warning for each component made, and the pawn and the controller make one each, hence 2.
    const FCase Cases[] = {
        {"the shipped config", nullptr, UEnhancedInputComponent::StaticClass(), 0},
        {"no setting", "", UEnhancedInputComponent::StaticClass(), 0},
        {"the plain component", "[/Script/Engine.InputSettings]\nDefaultInputComponentClass=/Script/Engine.InputComponent\n", UInputComponent::StaticClass(), 0},
        {"not an input component", "[/Script/Engine.InputSettings]\nDefaultInputComponentClass=/Script/Engine.Pawn\n", UEnhancedInputComponent::StaticClass(), 2},
        {"unknown class", "[/Script/Engine.InputSettings]\nDefaultInputComponentClass=NoSuchClass\n", UEnhancedInputComponent::StaticClass(), 2},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        if (Case.Ini)
            WriteContentFile("Config/DefaultInput.ini", Case.Ini);
        // The capture has to exist before the world starts, since the components are made, and
        // their warnings logged, during the start.
        FLogCapture Capture;
        ASSERT_TRUE(StartInputWorld());
        EXPECT_EQ(Pawn->InputComponent->GetClass(), Case.Expected);
        EXPECT_EQ(PC->InputComponent->GetClass(), Case.Expected);
        EXPECT_EQ(Capture.Count(LogInput, ELogVerbosity::Warning, "DefaultInputComponentClass"), Case.Warnings) << "one per component made";

        // Key bindings work on either class.
        UInputRecorder* R = NewRecorder();
        Pawn->InputComponent->BindKey(EKeys::E, IE_Pressed, R, &UInputRecorder::Key);
        Press(EKeys::E);
        EXPECT_EQ(Frame(), "Key");
        // The engine is torn down within the loop so that the next case starts a new one under its
        // own ini text.
        Engine->Shutdown();
        Engine->ConditionalDestroy();
        Engine = nullptr;
    }
}
