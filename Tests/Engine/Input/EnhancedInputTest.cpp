/*
 * Feeds scripted keys and axis values into a running input world one frame at a time, and checks
 * which action events reach bound recorders, in what order and with what values. A test starts the
 * world, maps keys to actions through a context, binds a recorder, sends raw input and compares
 * the text returned by Frame() with the expected event names. Key, axis and context state lives on
 * between frames, so tests that loop over cases in one world have to undo their input, contexts or
 * bindings before the next pass.
 */
#include "InputTestFixture.h"

#include "Input/InputModifier.h"

namespace
{
// One frame of a scripted input: the keys pressed and released before it, and what the bindings
// should see during it.
struct FStep
{
    // All presses of a step are sent before its releases, so a key named in both lists is a tap
    // inside a single frame.
    std::vector<const char*> Press;
    std::vector<const char*> Release;
    // Event names separated by spaces, in the order in which the bindings ran. The comparison is
    // exact, so an extra or reordered event fails the step.
    const char* Expect;
};
}  // namespace

// GoogleTest builds a new fixture object for each TEST_F, so every test starts its own world and
// members do not carry over between tests.
class EnhancedInputTest : public FInputFixture
{
protected:
    // A context of its own mapping Key to Action, applied with priority 0.
    UInputMappingContext* ApplyContext(const UInputAction* Action, const FKey& Key, int32 Priority = 0, std::vector<FInputTrigger> Triggers = {},
                                       bool bIgnoreHeld = true)
    {
        auto* Context = NewObject<UInputMappingContext>();
        // MapKey gives access to the mapping it has just added, so the triggers are in place
        // before the context is applied below. An empty list leaves the action with the default
        // trigger.
        Context->MapKey(Action, Key).Triggers = std::move(Triggers);
        FModifyContextOptions Options;
        // When true, a key that is already down does not drive the action until it has been
        // released once. When false, it counts from the next frame.
        Options.bIgnoreAllPressedKeysUntilRelease = bIgnoreHeld;
        Subsystem->AddMappingContext(Context, Priority, Options);
        // Callers that apply several contexts in one world keep this pointer to remove the context
        // again.
        return Context;
    }

    // Runs exactly one frame per step. Keys stay down from step to step until a step releases
    // them, which is why a step with both lists empty means "still held" after a press and "idle"
    // after a release.
    void RunSteps(const std::vector<FStep>& Steps)
    {
        for (size_t I = 0; I < Steps.size(); ++I)
        {
            // Counted from 1, so a mismatch in Steps[0] is reported as frame 1.
            SCOPED_TRACE("frame " + std::to_string(I + 1));
            for (const char* K : Steps[I].Press)
                Press(FKey(K));
            for (const char* K : Steps[I].Release)
                Release(FKey(K));
            // EXPECT rather than ASSERT lets the remaining steps run after a mismatch, so one
            // failure shows the whole sequence.
            EXPECT_EQ(Frame(), Steps[I].Expect);
        }
    }
};

TEST_F(EnhancedInputTest, TriggerEventsFrameByFrame)
{
    // ASSERT ends the test at once if the world does not start, since everything below works on
    // that world.
    ASSERT_TRUE(StartInputWorld());
    struct FCase
    {
        const char* Name;
        std::vector<FInputTrigger> Triggers;
        std::vector<FStep> Steps;
    };
    // In the first case the press frame gives Started and Triggered together, three held frames
    // give Triggered alone and the release frame gives Completed. The tap case needs two frames:
    // the key is already up when frame 1 runs, yet that frame still starts the action and frame 2
    // completes it. With the Pressed trigger, Completed comes in frame 2 while the key is still
    // down, and only the new press in frame 5 starts it again. With Released, the release frame is
    // the one that triggers, so Completed follows a frame later.
    const std::vector<FCase> Cases = {
        {"default trigger: press, hold 3 frames, release",
         {},
         {{{"SpaceBar"}, {}, "Started Triggered"}, {{}, {}, "Triggered"}, {{}, {}, "Triggered"}, {{}, {}, "Triggered"}, {{}, {"SpaceBar"}, "Completed"}, {{}, {}, ""}}},
        {"down trigger behaves like the default for a button",
         {FInputTrigger{EInputTriggerType::Down}},
         {{{"SpaceBar"}, {}, "Started Triggered"}, {{}, {}, "Triggered"}, {{}, {"SpaceBar"}, "Completed"}, {{}, {}, ""}}},
        {"tap within one frame still starts and completes",
         {},
         {{{"SpaceBar"}, {"SpaceBar"}, "Started Triggered"}, {{}, {}, "Completed"}, {{}, {}, ""}}},
        {"pressed trigger fires once per press",
         {FInputTrigger{EInputTriggerType::Pressed}},
         {{{"SpaceBar"}, {}, "Started Triggered"}, {{}, {}, "Completed"}, {{}, {}, ""}, {{}, {"SpaceBar"}, ""}, {{"SpaceBar"}, {}, "Started Triggered"}}},
        {"released trigger is ongoing while held and fires on release",
         {FInputTrigger{EInputTriggerType::Released}},
         {{{"SpaceBar"}, {}, "Started Ongoing"}, {{}, {}, "Ongoing"}, {{}, {"SpaceBar"}, "Triggered"}, {{}, {}, "Completed"}, {{}, {}, ""}}},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        UInputAction* Jump = NewAction(EInputActionValueType::Boolean);
        UInputMappingContext* Context = ApplyContext(Jump, EKeys::SpaceBar, 0, Case.Triggers);
        UInputRecorder* Recorder = NewRecorder();
        Recorder->BindAll(PawnInput(), Jump);
        RunSteps(Case.Steps);
        // The Pressed case ends with the key down. Releasing it and running one more frame lets
        // the next case begin with an idle key.
        Release(EKeys::SpaceBar);
        Frame();
        // A context left applied would keep SpaceBar for itself, because at equal priority the one
        // added first wins.
        Subsystem->RemoveMappingContext(Context);
        // The pawn's component is shared by all cases, so bindings of earlier recorders would
        // otherwise pile up on it.
        PawnInput()->ClearActionEventBindings();
    }
}

TEST_F(EnhancedInputTest, TriggeredCarriesTheValueAndCompletedCarriesZero)
{
    ASSERT_TRUE(StartInputWorld());
    UInputAction* Throttle = NewAction(EInputActionValueType::Axis1D);
    ApplyContext(Throttle, EKeys::Gamepad_RightTriggerAxis);
    UInputRecorder* Recorder = NewRecorder();
    Recorder->BindAll(PawnInput(), Throttle);

    Input->InputAxis(EKeys::Gamepad_RightTriggerAxis, 0.75f, 1 / 60.f);
    EXPECT_EQ(Frame(), "Started Triggered");
    EXPECT_EQ(Frame(), "Triggered") << "a held axis keeps its value";
    Input->InputAxis(EKeys::Gamepad_RightTriggerAxis, 0.f, 1 / 60.f);
    EXPECT_EQ(Frame(), "Completed");
    // Three frames give four values: Started and Triggered from the first, Triggered from the
    // second, Completed from the third. Index 2 is therefore the held frame and index 3 the end.
    ASSERT_EQ(Recorder->Values.size(), 4u);
    EXPECT_FLOAT_EQ(Recorder->Values[0].Get<float>(), 0.75f);
    EXPECT_FLOAT_EQ(Recorder->Values[2].Get<float>(), 0.75f);
    EXPECT_FLOAT_EQ(Recorder->Values[3].Get<float>(), 0.f);
    // The closing zero still has the type of the action, not that of a plain default value.
    EXPECT_EQ(Recorder->Values[3].GetValueType(), EInputActionValueType::Axis1D);
}

TEST_F(EnhancedInputTest, WasdCombinesIntoOneTwoDimensionalValue)
{
    ASSERT_TRUE(StartInputWorld());
    UInputAction* Move = NewAction(EInputActionValueType::Axis2D);
    auto* Context = NewObject<UInputMappingContext>();
    // A pressed key delivers its 1 on X. Swapping X and Y turns (1, 0) into (0, 1), so W moves
    // along Y.
    Context->MapKey(Move, EKeys::W).Modifiers = {FInputModifier::Swizzle(EInputAxisSwizzle::YXZ)};
    // S goes from (1, 0) to (0, 1) by the swap and then to (0, -1) by the negation.
    Context->MapKey(Move, EKeys::S).Modifiers = {FInputModifier::Swizzle(EInputAxisSwizzle::YXZ), FInputModifier::Negate()};
    // D needs no modifier, since (1, 0) is already the wanted direction.
    Context->MapKey(Move, EKeys::D);
    Context->MapKey(Move, EKeys::A).Modifiers = {FInputModifier::Negate()};
    Subsystem->AddMappingContext(Context, 0);
    UInputRecorder* Recorder = NewRecorder();
    Recorder->BindAll(PawnInput(), Move);

    struct FCase
    {
        std::vector<const char*> Press;
        std::vector<const char*> Release;
        FVector2D Expected;
        const char* Events;
    };
    // Rows build on each other: keys stay down, and the value is the sum over all held keys. After
    // row 4 all four are down and the sum is zero, which completes the action although no key was
    // released. Row 5 lets go of W and D, leaving (0, -1) + (-1, 0) = (-1, -1), so the action
    // starts anew.
    const FCase Cases[] = {
        {{"W"}, {}, FVector2D(0, 1), "Started Triggered"},
        {{"D"}, {}, FVector2D(1, 1), "Triggered"},
        {{"S"}, {}, FVector2D(1, 0), "Triggered"},   // W and S cancel out
        {{"A"}, {}, FVector2D(0, 0), "Completed"},   // every key cancels: the action ends
        {{}, {"W", "D"}, FVector2D(-1, -1), "Started Triggered"},
        {{}, {"S", "A"}, FVector2D(0, 0), "Completed"},
    };
    for (size_t I = 0; I < std::size(Cases); ++I)
    {
        SCOPED_TRACE("step " + std::to_string(I));
        for (const char* K : Cases[I].Press)
            Press(FKey(K));
        for (const char* K : Cases[I].Release)
            Release(FKey(K));
        EXPECT_EQ(Frame(), Cases[I].Events);
        // Read after Frame(), which is what recomputes the action value from the keys.
        const FVector2D V = Input->GetActionValue(Move).Get<FVector2D>();
        EXPECT_DOUBLE_EQ(V.X, Cases[I].Expected.X);
        EXPECT_DOUBLE_EQ(V.Y, Cases[I].Expected.Y);
    }
}

TEST_F(EnhancedInputTest, HigherPriorityContextTakesTheKey)
{
    ASSERT_TRUE(StartInputWorld());
    UInputAction* Low = NewAction(EInputActionValueType::Boolean);
    UInputAction* High = NewAction(EInputActionValueType::Boolean);
    UInputAction* AlsoLow = NewAction(EInputActionValueType::Boolean);
    auto* LowContext = NewObject<UInputMappingContext>();
    LowContext->MapKey(Low, EKeys::SpaceBar);
    LowContext->MapKey(AlsoLow, EKeys::SpaceBar);  // one context may drive two actions from one key
    auto* HighContext = NewObject<UInputMappingContext>();
    HighContext->MapKey(High, EKeys::SpaceBar);
    // The low context goes in first, so the other one can win only by its priority of 5 and not by
    // having been added earlier.
    Subsystem->AddMappingContext(LowContext, 0);
    Subsystem->AddMappingContext(HighContext, 5);
    // The prefixes show in the frame text which recorder got an event, as all of them write to the
    // same text.
    NewRecorder("Low.")->BindAll(PawnInput(), Low);
    NewRecorder("AlsoLow.")->BindAll(PawnInput(), AlsoLow);
    NewRecorder("High.")->BindAll(PawnInput(), High);

    Press(EKeys::SpaceBar);
    EXPECT_EQ(Frame(), "High.Started High.Triggered");
    // Without the high context the key falls through to the low one, at once (it was applied
    // before the key went down, so nothing waits for a release).
    Subsystem->RemoveMappingContext(HighContext);
    // Events come grouped by kind, first every Started, then every Triggered, then Completed.
    // Within a kind they follow the order of binding, so Low comes before AlsoLow.
    EXPECT_EQ(Frame(), "Low.Started AlsoLow.Started Low.Triggered AlsoLow.Triggered High.Completed");
    // Raising the low context's priority keeps its key.
    Subsystem->AddMappingContext(LowContext, 10);
    // Triggered without a new Started or a Completed: adding an applied context again with another
    // priority does not interrupt an action whose key is held.
    EXPECT_EQ(Frame(), "Low.Triggered AlsoLow.Triggered");
}

TEST_F(EnhancedInputTest, EqualPrioritiesGoToTheContextAddedFirst)
{
    ASSERT_TRUE(StartInputWorld());
    UInputAction* First = NewAction(EInputActionValueType::Boolean);
    UInputAction* Second = NewAction(EInputActionValueType::Boolean);
    ApplyContext(First, EKeys::SpaceBar, 3);
    // Same key and same priority as the call above, so the order of these two calls is the only
    // thing that decides.
    ApplyContext(Second, EKeys::SpaceBar, 3);
    NewRecorder("First.")->BindAll(PawnInput(), First);
    NewRecorder("Second.")->BindAll(PawnInput(), Second);
    Press(EKeys::SpaceBar);
    EXPECT_EQ(Frame(), "First.Started First.Triggered");
}

TEST_F(EnhancedInputTest, KeysHeldWhenAContextIsAddedWaitForTheirRelease)
{
    ASSERT_TRUE(StartInputWorld());
    for (const bool bIgnore : {true, false})
    {
        SCOPED_TRACE(bIgnore ? "ignore held keys" : "held keys count");
        UInputAction* Jump = NewAction(EInputActionValueType::Boolean);
        NewRecorder()->BindAll(PawnInput(), Jump);
        Press(EKeys::SpaceBar);
        // Lets the press be processed before the context exists, so that the key counts as held
        // and not as newly pressed.
        Frame();
        UInputMappingContext* Context = ApplyContext(Jump, EKeys::SpaceBar, 0, {}, bIgnore);
        if (bIgnore)
        {
            EXPECT_EQ(Frame(), "");
            EXPECT_EQ(Frame(), "");
            Release(EKeys::SpaceBar);
            EXPECT_EQ(Frame(), "");
            Press(EKeys::SpaceBar);
            // Only this second press, after a release, starts the action.
            EXPECT_EQ(Frame(), "Started Triggered");
        }
        else
            EXPECT_EQ(Frame(), "Started Triggered");
        // Both branches arrive here with the key down and the action triggered, so the same ending
        // fits each of them.
        Release(EKeys::SpaceBar);
        EXPECT_EQ(Frame(), "Completed");
        Subsystem->RemoveMappingContext(Context);
        PawnInput()->ClearActionEventBindings();
    }
}

TEST_F(EnhancedInputTest, AHeldKeyReleasedAndPressedAgainInOneFrameCountsAsANewPress)
{
    ASSERT_TRUE(StartInputWorld());
    UInputAction* Jump = NewAction(EInputActionValueType::Boolean);
    NewRecorder()->BindAll(PawnInput(), Jump);
    Press(EKeys::SpaceBar);
    Frame();
    ApplyContext(Jump, EKeys::SpaceBar);
    EXPECT_EQ(Frame(), "");
    // Both calls fall between two frames, so the key is down at either frame. The release in
    // between must still be noticed, as it ends the wait set up by ApplyContext's default of
    // ignoring held keys.
    Release(EKeys::SpaceBar);
    Press(EKeys::SpaceBar);
    EXPECT_EQ(Frame(), "Started Triggered");
}

TEST_F(EnhancedInputTest, RemovingAContextEndsItsHeldActions)
{
    ASSERT_TRUE(StartInputWorld());
    UInputAction* Jump = NewAction(EInputActionValueType::Boolean);
    UInputMappingContext* Context = ApplyContext(Jump, EKeys::SpaceBar);
    NewRecorder()->BindAll(PawnInput(), Jump);
    Press(EKeys::SpaceBar);
    EXPECT_EQ(Frame(), "Started Triggered");
    Subsystem->RemoveMappingContext(Context);
    // The key was never released here; Completed comes from the removal alone, at the next frame.
    EXPECT_EQ(Frame(), "Completed");
    EXPECT_EQ(Frame(), "");

    // An action still building up (a release trigger, key held) is canceled instead.
    Release(EKeys::SpaceBar);
    // Processes the release on its own, so that the press below is a new one for the second half.
    Frame();
    UInputAction* Charge = NewAction(EInputActionValueType::Boolean);
    UInputMappingContext* ChargeContext = ApplyContext(Charge, EKeys::SpaceBar, 0, {FInputTrigger{EInputTriggerType::Released}});
    // Drops the recorder bound to Jump, leaving Charge's events alone in the text.
    PawnInput()->ClearActionEventBindings();
    NewRecorder()->BindAll(PawnInput(), Charge);
    Press(EKeys::SpaceBar);
    EXPECT_EQ(Frame(), "Started Ongoing");
    Subsystem->RemoveMappingContext(ChargeContext);
    // Jump had already triggered and so ended with Completed. Charge was only ongoing, and
    // removing its context does not count as the release that would trigger it.
    EXPECT_EQ(Frame(), "Canceled");
}

TEST_F(EnhancedInputTest, MouseDeltasAreSummedPerFrameAndSticksHoldTheirValue)
{
    ASSERT_TRUE(StartInputWorld());
    UInputAction* MouseLook = NewAction(EInputActionValueType::Axis2D);
    UInputAction* StickLook = NewAction(EInputActionValueType::Axis2D);
    auto* Context = NewObject<UInputMappingContext>();
    Context->MapKey(MouseLook, EKeys::Mouse2D);
    Context->MapKey(StickLook, EKeys::Gamepad_Right2D);
    Subsystem->AddMappingContext(Context, 0);
    UInputRecorder* Mouse = NewRecorder("Mouse.");
    Mouse->BindAll(PawnInput(), MouseLook);
    UInputRecorder* Stick = NewRecorder("Stick.");
    Stick->BindAll(PawnInput(), StickLook);

    Input->InputAxis(EKeys::MouseX, 3.f, 1 / 60.f);
    Input->InputAxis(EKeys::MouseX, 4.f, 1 / 60.f);
    Input->InputAxis(EKeys::MouseY, -2.f, 1 / 60.f);
    Input->InputAxis(EKeys::Gamepad_RightX, 0.5f, 1 / 60.f);
    Input->InputAxis(EKeys::Gamepad_RightY, 0.25f, 1 / 60.f);
    // Read before the frame runs: the two moves add up to 3 + 4 = 7.
    EXPECT_FLOAT_EQ(Input->GetKeyValue(EKeys::MouseX), 7.f);
    EXPECT_EQ(Frame(), "Mouse.Started Stick.Started Mouse.Triggered Stick.Triggered");
    // The action keeps the frame's sum after processing, while the raw key value below is already
    // back at zero.
    EXPECT_EQ(Input->GetActionValue(MouseLook).Get<FVector2D>(), FVector2D(7, -2));
    EXPECT_FLOAT_EQ(Input->GetKeyValue(EKeys::MouseX), 0.f) << "mouse deltas clear after processing";

    // No input arrives before this frame. The mouse sum is zero, which ends its action, while the
    // stick still holds (0.5, 0.25). Triggered is sent before Completed even though the mouse
    // recorder was bound first.
    EXPECT_EQ(Frame(), "Stick.Triggered Mouse.Completed");
    EXPECT_EQ(Input->GetActionValue(StickLook).Get<FVector2D>(), FVector2D(0.5, 0.25));
    EXPECT_EQ(Input->GetActionValue(MouseLook).Get<FVector2D>(), FVector2D(0, 0));
}

TEST_F(EnhancedInputTest, ValuesConvertToTheActionType)
{
    ASSERT_TRUE(StartInputWorld());
    struct FCase
    {
        EInputActionValueType Type;
        FVector Expected;
    };
    // Each type reads the same stick position (0.5, -0.25). Axis1D keeps X alone, and the unused
    // components come back as zero.
    const FCase Cases[] = {
        {EInputActionValueType::Boolean, FVector(1, 0, 0)},  // any non-zero axis reads as true
        {EInputActionValueType::Axis1D, FVector(0.5, 0, 0)},
        {EInputActionValueType::Axis2D, FVector(0.5, -0.25, 0)},
        {EInputActionValueType::Axis3D, FVector(0.5, -0.25, 0)},
    };
    // Fed once before the loop, because a stick keeps its value over all the frames that follow.
    Input->InputAxis(EKeys::Gamepad_LeftX, 0.5f, 0);
    Input->InputAxis(EKeys::Gamepad_LeftY, -0.25f, 0);
    for (const FCase& Case : Cases)
    {
        UInputAction* Action = NewAction(Case.Type);
        ApplyContext(Action, EKeys::Gamepad_Left2D);
        Frame();
        const FInputActionValue V = Input->GetActionValue(Action);
        EXPECT_EQ(V.GetValueType(), Case.Type);
        EXPECT_EQ(V.Get<FVector>(), Case.Expected);
        // The next pass maps the same stick at the same priority, and an earlier context would
        // keep it.
        Subsystem->ClearAllMappings();
    }
}

TEST_F(EnhancedInputTest, FlushPressedKeysReleasesEverythingAtTheNextFrame)
{
    ASSERT_TRUE(StartInputWorld());
    UInputAction* Jump = NewAction(EInputActionValueType::Boolean);
    UInputAction* Move = NewAction(EInputActionValueType::Axis2D);
    ApplyContext(Jump, EKeys::SpaceBar);
    ApplyContext(Move, EKeys::Gamepad_Left2D);
    NewRecorder("Jump.")->BindAll(PawnInput(), Jump);
    NewRecorder("Move.")->BindAll(PawnInput(), Move);
    UInputRecorder* Keys = NewRecorder();
    // A plain key binding on the same component, to check that a flush reaches these as well as
    // actions.
    Pawn->InputComponent->BindKey(EKeys::E, IE_Released, Keys, &UInputRecorder::KeyUp);

    Press(EKeys::SpaceBar);
    Press(EKeys::E);
    Input->InputAxis(EKeys::Gamepad_LeftX, 1.f, 0);
    Frame();
    // Key state is cleared at once, as the next two checks show, but the bindings hear of it only
    // when the next frame runs. The key binding is called before the action events.
    Input->FlushPressedKeys();
    EXPECT_FALSE(Input->IsPressed(EKeys::SpaceBar));
    EXPECT_FLOAT_EQ(Input->GetKeyValue(EKeys::Gamepad_LeftX), 0.f);
    EXPECT_EQ(Frame(), "KeyUp Jump.Completed Move.Completed");
    EXPECT_EQ(Frame(), "");
}

TEST_F(EnhancedInputTest, PausedGameRaisesNoActionEvents)
{
    ASSERT_TRUE(StartInputWorld());
    UInputAction* Jump = NewAction(EInputActionValueType::Boolean);
    ApplyContext(Jump, EKeys::SpaceBar);
    NewRecorder()->BindAll(PawnInput(), Jump);
    World()->SetPaused(true);
    Press(EKeys::SpaceBar);
    EXPECT_EQ(Frame(), "");
    EXPECT_EQ(Input->GetActionTriggerState(Jump), ETriggerState::Triggered) << "the state still advances";
    World()->SetPaused(false);
    // Started fell into the pause and is not sent later, so the first event after resuming is
    // Triggered.
    EXPECT_EQ(Frame(), "Triggered");
}

TEST_F(EnhancedInputTest, BindingsOnDestroyedObjectsDoNothing)
{
    ASSERT_TRUE(StartInputWorld());
    UInputAction* Jump = NewAction(EInputActionValueType::Boolean);
    ApplyContext(Jump, EKeys::SpaceBar);
    UInputRecorder* Gone = NewRecorder("Gone.");
    Gone->BindAll(PawnInput(), Jump);
    // Gone is bound both through the action and directly to the key, so both kinds of binding have
    // to cope with its destruction.
    Pawn->InputComponent->BindKey(EKeys::SpaceBar, IE_Pressed, Gone, &UInputRecorder::Key);
    UInputRecorder* Alive = NewRecorder("Alive.");
    Alive->BindAll(PawnInput(), Jump);
    // Destroyed after binding, so its entries are still on the component when the key goes down.
    Gone->ConditionalDestroy();

    Press(EKeys::SpaceBar);
    EXPECT_EQ(Frame(), "Alive.Started Alive.Triggered");
}

TEST_F(EnhancedInputTest, ABindingMayDestroyThePawnWhoseComponentIsRunning)
{
    ASSERT_TRUE(StartInputWorld());
    UInputAction* Jump = NewAction(EInputActionValueType::Boolean);
    ApplyContext(Jump, EKeys::SpaceBar);
    // The pawn destroys itself on Started; more bindings follow on the same component.
    PawnInput()->BindAction(Jump, ETriggerEvent::Started, Pawn, &AInputTestPawn::DestroySelf);
    // Has to be bound after DestroySelf: its Started is then next in line on a component whose
    // pawn has just been destroyed.
    NewRecorder()->BindAll(PawnInput(), Jump);
    Press(EKeys::SpaceBar);
    EXPECT_EQ(Frame(), "") << "a destroyed component gets no further calls";
    EXPECT_EQ(PC->GetPawn(), nullptr);
    Release(EKeys::SpaceBar);
    EXPECT_EQ(Frame(), "") << "the destroyed pawn's component is off the stack";
}
