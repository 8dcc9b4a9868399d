/*
 * Turns raw key and axis input into key events and action states, then runs the bindings of a
 * stack of input components. InputKey and InputAxis record input in Keys and PendingEvents as it
 * arrives. ProcessInputStack, meant to run once per frame, takes the pending events, evaluates the
 * actions, resets the per-frame key data and then dispatches. Action states last from frame to
 * frame, because trigger events come from comparing the old state with the new. Bindings may
 * destroy objects or change binding lists, so dispatch works on copies and weak pointers.
 */
#include "Input/PlayerInput.h"

#include "Framework/PlayerController.h"
#include "Input/EnhancedInputComponent.h"
#include "Input/EnhancedInputSubsystem.h"
#include "Input/InputMappingContext.h"

#include <algorithm>

GF_IMPLEMENT_CLASS(UPlayerInput, "/Script/Engine")

namespace
{
// ForController creates the object under this name and FindForController looks it up by the same
// name, which keeps it to one per controller.
const FName PlayerInputName("PlayerInput");

// The order in which one frame's trigger events reach the bindings.
constexpr ETriggerEvent DispatchOrder[] = {ETriggerEvent::Started, ETriggerEvent::Ongoing, ETriggerEvent::Triggered, ETriggerEvent::Canceled,
                                           ETriggerEvent::Completed};

// Trigger events serve as bit masks, so one uint8 can hold several events of the same frame.
uint8 Bits(ETriggerEvent E) { return static_cast<uint8>(E); }

// Trigger events raised by a change of trigger state between two frames.
uint8 TransitionEvents(ETriggerState Last, ETriggerState Now)
{
    using S = ETriggerState;
    if (Last == S::None && Now == S::Triggered)
        return Bits(ETriggerEvent::Started) | Bits(ETriggerEvent::Triggered);
    if (Last == S::None && Now == S::Ongoing)
        return Bits(ETriggerEvent::Started) | Bits(ETriggerEvent::Ongoing);
    // Last is not None from here on, since both starts were handled above; that is why Started is
    // not raised again.
    if (Now == S::Triggered)
        return Bits(ETriggerEvent::Triggered);
    if (Now == S::Ongoing)
        return Bits(ETriggerEvent::Ongoing);
    // Now is None here, so the old state alone decides between Completed and Canceled.
    if (Last == S::Triggered)
        return Bits(ETriggerEvent::Completed);
    if (Last == S::Ongoing)
        return Bits(ETriggerEvent::Canceled);
    return 0;
}

// A mapping's value as its action's type: a bool is 1 when anything is non-zero.
FVector ToActionType(const FVector& V, EInputActionValueType Type)
{
    switch (Type)
    {
    // Any axis counts, whatever its sign: (0, -1, 0) becomes 1.
    case EInputActionValueType::Boolean: return FVector(V.SizeSquared() > 0.0 ? 1.0 : 0.0, 0, 0);
    // Y and Z are dropped, so a key that should drive a 1D action with its Y needs a Swizzle
    // modifier first.
    case EInputActionValueType::Axis1D: return FVector(V.X, 0, 0);
    case EInputActionValueType::Axis2D: return FVector(V.X, V.Y, 0);
    case EInputActionValueType::Axis3D: return V;
    }
    return V;
}

// The two 1D axes behind a 2D key; false for other keys.
bool Axes2D(const FKey& Key, FKey& OutX, FKey& OutY)
{
    // The comma joins two assignments into one statement. For a key that is not 2D the outputs are
    // left untouched.
    if (Key == EKeys::Mouse2D)
        OutX = EKeys::MouseX, OutY = EKeys::MouseY;
    else if (Key == EKeys::Gamepad_Left2D)
        OutX = EKeys::Gamepad_LeftX, OutY = EKeys::Gamepad_LeftY;
    else if (Key == EKeys::Gamepad_Right2D)
        OutX = EKeys::Gamepad_RightX, OutY = EKeys::Gamepad_RightY;
    else
        return false;
    return true;
}

int32 ModifierCount(const FInputChord& C) { return int32(C.bShift) + int32(C.bCtrl) + int32(C.bAlt) + int32(C.bCmd); }

// B's modifiers include all of A's and more: B is the more specific chord.
bool IsStrictlyMoreSpecific(const FInputChord& B, const FInputChord& A)
{
    // Shift+Ctrl beats Shift, as it covers it and 2 > 1. Shift and Ctrl do not cover each other,
    // so neither hides the other. Requiring a higher count also keeps a chord from hiding itself
    // or an equal one.
    return (B.bShift || !A.bShift) && (B.bCtrl || !A.bCtrl) && (B.bAlt || !A.bAlt) && (B.bCmd || !A.bCmd) && ModifierCount(B) > ModifierCount(A);
}
}  // namespace

UPlayerInput* UPlayerInput::ForController(APlayerController* Controller)
{
    if (!Controller)
        return nullptr;
    if (UPlayerInput* Existing = FindForController(Controller))
        return Existing;
    return NewObject<UPlayerInput>(Controller, PlayerInputName);
}

UPlayerInput* UPlayerInput::FindForController(const APlayerController* Controller)
{
    return Controller ? Cast<UPlayerInput>(Controller->FindOwnedObject(PlayerInputName)) : nullptr;
}

// Looks up without inserting; null means that nothing has been recorded for the key.
const UPlayerInput::FKeyState* UPlayerInput::FindKey(const FKey& Key) const
{
    const auto It = Keys.find(Key);
    return It != Keys.end() ? &It->second : nullptr;
}

// Stores the modifiers held at this moment, so a chord is judged by what was down when the key
// changed, not at dispatch. Callers update bDown first: a press of LeftShift therefore carries
// bShift itself.
void UPlayerInput::AddEvent(const FKey& Key, EInputEvent Event)
{
    FKeyEvent E;
    E.Key = Key;
    E.Event = Event;
    E.bShift = IsShiftPressed();
    E.bCtrl = IsCtrlPressed();
    E.bAlt = IsAltPressed();
    E.bCmd = IsCmdPressed();
    PendingEvents.push_back(E);
}

bool UPlayerInput::InputKey(const FKey& Key, EInputEvent Event, float AmountDepressed, bool /*bGamepad*/)
{
    if (!Key.IsValid())
        return false;
    // Creates the entry on the key's first input. AddEvent only reads Keys, so this reference
    // stays valid across the call.
    FKeyState& S = Keys[Key];
    switch (Event)
    {
    case IE_Pressed:
    case IE_Repeat:
        if (Event == IE_Pressed && !S.bDown)
        {
            S.bDown = true;
            S.bPressedThisFrame = true;
            S.Value = AmountDepressed;
            AddEvent(Key, IE_Pressed);
        }
        else
        {
            // A repeat of a key that never went down counts as its press.
            const bool bWasDown = S.bDown;
            // A second IE_Pressed without a release in between also comes here and is queued as
            // IE_Repeat.
            S.bDown = true;
            S.Value = AmountDepressed;
            if (!bWasDown)
                S.bPressedThisFrame = true;
            AddEvent(Key, bWasDown ? IE_Repeat : IE_Pressed);
        }
        break;
    case IE_Released:
        // A release of a key that is not down is dropped, so it raises no event.
        if (!S.bDown)
            break;
        S.bDown = false;
        S.bReleasedThisFrame = true;
        S.Value = 0.f;
        AddEvent(Key, IE_Released);
        break;
    case IE_DoubleClick:
        // Only queues the event; whether the key is down does not change.
        AddEvent(Key, IE_DoubleClick);
        break;
    default:
        break;
    }
    // True means the key is known, not that an event was queued.
    return true;
}

bool UPlayerInput::InputAxis(const FKey& Key, float Delta, float /*DeltaTime*/, int32 /*NumSamples*/, bool /*bGamepad*/)
{
    if (!Key.IsAxis1D())
        return false;
    FKeyState& S = Keys[Key];
    // Deltas of 3 and 2 on MouseX in one frame give 5, while 0.3 and then 0.2 on Gamepad_LeftX
    // leave 0.2.
    if (Key.IsMouseAxis())
        S.Value += Delta;
    else
        S.Value = Delta;
    return true;
}

// Ends all held input as if each key had been released; the release events wait in PendingEvents
// for the next ProcessInputStack.
void UPlayerInput::FlushPressedKeys()
{
    for (auto& [Key, S] : Keys)
    {
        if (S.bDown)
        {
            S.bDown = false;
            S.bReleasedThisFrame = true;
            AddEvent(Key, IE_Released);
        }
        // Outside the test on purpose: an axis fed by InputAxis is not marked down but still holds
        // a value.
        S.Value = 0.f;
    }
}

bool UPlayerInput::IsPressed(const FKey& Key) const
{
    const FKeyState* S = FindKey(Key);
    return S && S->bDown;
}

// For a 2D key this is only the X part.
float UPlayerInput::GetKeyValue(const FKey& Key) const { return float(GetKeyVectorValue(Key).X); }

FVector UPlayerInput::GetKeyVectorValue(const FKey& Key) const
{
    FKey X, Y;
    // A 2D key is put together from its two 1D axes; an axis without any input yet counts as 0.
    if (Axes2D(Key, X, Y))
    {
        const FKeyState* SX = FindKey(X);
        const FKeyState* SY = FindKey(Y);
        return FVector(SX ? SX->Value : 0.f, SY ? SY->Value : 0.f, 0);
    }
    const FKeyState* S = FindKey(Key);
    return FVector(S ? S->Value : 0.f, 0, 0);
}

bool UPlayerInput::IsShiftPressed() const { return IsPressed(EKeys::LeftShift) || IsPressed(EKeys::RightShift); }
bool UPlayerInput::IsCtrlPressed() const { return IsPressed(EKeys::LeftControl) || IsPressed(EKeys::RightControl); }
bool UPlayerInput::IsAltPressed() const { return IsPressed(EKeys::LeftAlt) || IsPressed(EKeys::RightAlt); }
bool UPlayerInput::IsCmdPressed() const { return IsPressed(EKeys::LeftCommand) || IsPressed(EKeys::RightCommand); }

FVector UPlayerInput::KeyFrameValue(const FKey& Key) const
{
    if (Key.IsAxis1D() || Key.IsAxis2D())
        return GetKeyVectorValue(Key);
    const FKeyState* S = FindKey(Key);
    if (!S)
        return FVector::ZeroVector;
    // While the key is held, Value is the amount from its last press or repeat. A release sets it
    // to 0, so a tap that ended before this frame was processed cannot be read from it and takes
    // 1.0 below.
    if (S->bDown)
        return FVector(S->Value, 0, 0);
    // Tapped within the frame: down for this frame.
    return FVector(S->bPressedThisFrame ? 1.0 : 0.0, 0, 0);
}

const UPlayerInput::FActionState* UPlayerInput::FindAction(const UInputAction* Action) const
{
    // The address alone is not enough: a new action could be allocated where a destroyed one was.
    // The weak pointer check keeps it from taking over the old state.
    for (const FActionState& A : Actions)
        if (A.RawAction == Action && A.Action.IsValid())
            return &A;
    return nullptr;
}

// Returns an index because push_back may move the elements and leave a pointer dangling. Action
// must not be null, as its ValueType is read.
size_t UPlayerInput::FindOrAddAction(const UInputAction* Action)
{
    for (size_t I = 0; I < Actions.size(); ++I)
        if (Actions[I].RawAction == Action && Actions[I].Action.IsValid())
            return I;
    FActionState A;
    A.Action = Action;
    A.RawAction = Action;
    A.Value = FInputActionValue(Action->ValueType, FVector::ZeroVector);
    Actions.push_back(A);
    return Actions.size() - 1;
}

FInputActionValue UPlayerInput::GetActionValue(const UInputAction* Action) const
{
    const FActionState* A = FindAction(Action);
    if (A)
        return A->Value;
    // An action without state yet reads as zero of its own type, and a null action as a Boolean
    // zero.
    return FInputActionValue(Action ? Action->ValueType : EInputActionValueType::Boolean, FVector::ZeroVector);
}

ETriggerState UPlayerInput::GetActionTriggerState(const UInputAction* Action) const
{
    const FActionState* A = FindAction(Action);
    return A ? A->State : ETriggerState::None;
}

// Sums and judges the mappings of each action, then compares the result with the action's last
// state to set this frame's events. With no subsystem nothing is gathered, so every running action
// ends.
void UPlayerInput::EvaluateActions(UEnhancedInputLocalPlayerSubsystem* Subsystem)
{
    // Actions whose asset is gone are forgotten.
    std::erase_if(Actions, [](const FActionState& A) { return !A.Action.IsValid(); });
    struct FFrameAction
    {
        FVector Sum = FVector::ZeroVector;
        ETriggerState State = ETriggerState::None;  // the strongest state of the mappings with triggers
        bool bImplicit = false;                      // a mapping without triggers drives the action
    };
    // The indices hold until the end of the function: dead actions were erased above, and from
    // here on entries are only appended.
    std::vector<std::pair<size_t, FFrameAction>> Frame;  // index into Actions
    std::vector<FMappingMemory> NewMemory;

    if (Subsystem)
    {
        // Keys released this frame (or no longer down) drive their contexts again.
        Subsystem->ReleaseIgnoredKeys([&](const FKey& Key) {
            // True while the key is still held. A key released and pressed again within one frame
            // counts as released, because bReleasedThisFrame is set.
            const FKeyState* S = FindKey(Key);
            return S && S->bDown && !S->bReleasedThisFrame;
        });

        std::vector<FKey> Claimed;  // keys taken by a higher context
        for (const auto& Applied : Subsystem->GetContextsByPriority())
        {
            const UInputMappingContext* Context = Applied.Context;
            if (!IsValid(Context))
                continue;
            // Collected apart from Claimed and added after the loop, so several mappings of one
            // key in the same context all run.
            std::vector<FKey> ClaimedHere;
            for (const FEnhancedActionKeyMapping& M : Context->Mappings)
            {
                if (!IsValid(M.Action) || !M.Key.IsValid())
                    continue;
                if (std::find(Claimed.begin(), Claimed.end(), M.Key) != Claimed.end())
                    continue;
                // The key is claimed even while it is idle, so a lower context does not get it
                // when the higher one's mapping has no value.
                ClaimedHere.push_back(M.Key);

                // An ignored key counts as zero instead of being skipped, so its mapping still
                // reaches the triggers and the action stays mapped.
                FVector Value = Subsystem->IsKeyIgnoredUntilRelease(Context, M.Key) ? FVector::ZeroVector : KeyFrameValue(M.Key);
                for (const FInputModifier& Mod : M.Modifiers)
                    Value = Mod.Apply(Value);
                Value = ToActionType(Value, M.Action->ValueType);
                const double MagSq = Value.SizeSquared();

                // A mapping with no memory starts from 0, so a value already actuated in its first
                // frame counts as newly pressed.
                double LastMagSq = 0.0;
                for (const FMappingMemory& Mem : MappingMemory)
                    if (Mem.Context == Context && Mem.Action == M.Action && Mem.Key == M.Key)
                        LastMagSq = Mem.MagnitudeSq;
                NewMemory.push_back({Context, M.Action, M.Key, MagSq});

                ETriggerState State = ETriggerState::None;
                // std::max picks the strongest state because the enumerators run None, Ongoing,
                // Triggered. Without triggers the state stays None, and bImplicit takes over
                // below.
                for (const FInputTrigger& T : M.Triggers)
                    State = std::max(State, T.Evaluate(LastMagSq, MagSq));

                const size_t ActionIndex = FindOrAddAction(M.Action);
                auto It = std::find_if(Frame.begin(), Frame.end(), [&](const auto& F) { return F.first == ActionIndex; });
                if (It == Frame.end())
                {
                    Frame.emplace_back(ActionIndex, FFrameAction{});
                    It = Frame.end() - 1;
                }
                // Values add up across mappings and contexts without a clamp: two mappings that
                // each give 1 to an Axis1D action make 2.
                It->second.Sum += Value;
                It->second.State = std::max(It->second.State, State);
                It->second.bImplicit |= M.Triggers.empty();
            }
            Claimed.insert(Claimed.end(), ClaimedHere.begin(), ClaimedHere.end());
        }
    }
    // Replaced as a whole, so a mapping not evaluated this frame is forgotten and starts from 0 if
    // it returns.
    MappingMemory = std::move(NewMemory);

    for (FActionState& A : Actions)
    {
        A.bSeen = false;
        A.Events = 0;
    }
    for (auto& [ActionIndex, F] : Frame)
    {
        FActionState* Action = &Actions[ActionIndex];
        Action->bSeen = true;
        FVector Sum = F.Sum;
        // Two keys on a Boolean action sum to 2, which this brings back to 1.
        if (Action->RawAction->ValueType == EInputActionValueType::Boolean)
            Sum = FVector(Sum.SizeSquared() > 0.0 ? 1.0 : 0.0, 0, 0);
        // Mappings without triggers fire while the combined value is not zero, so keys that cancel
        // out (W with S) end the action.
        ETriggerState State = F.State;
        // This can only raise the state, so a mapping with triggers may still fire the action
        // while the sum is zero.
        if (F.bImplicit && Sum.SizeSquared() > 0.0)
            State = ETriggerState::Triggered;
        // Must run before State is overwritten, as it needs the last frame's state.
        Action->Events = TransitionEvents(Action->State, State);
        Action->State = State;
        Action->Value = FInputActionValue(Action->RawAction->ValueType, Sum);
    }
    // Actions no longer mapped (their context was removed) end this frame.
    for (FActionState& A : Actions)
        if (!A.bSeen)
        {
            // An action that was Triggered gets Completed and one that was Ongoing gets Canceled;
            // an idle one gets no event.
            A.Events = TransitionEvents(A.State, ETriggerState::None);
            A.State = ETriggerState::None;
            A.Value = FInputActionValue(A.RawAction->ValueType, FVector::ZeroVector);
        }
}

// Clears only what belongs to one frame: held keys stay down, and gamepad axes keep their value.
void UPlayerInput::EndFrame()
{
    for (auto& [Key, S] : Keys)
    {
        S.bPressedThisFrame = false;
        S.bReleasedThisFrame = false;
        if (Key.IsMouseAxis())
            S.Value = 0.f;
    }
}

// Consumed has one flag per event and is shared by all components, so an event consumed in one is
// skipped by those after it. Within a component, every binding already chosen for the event still
// runs.
void UPlayerInput::DispatchKeyEvents(UInputComponent& Component, const std::vector<FKeyEvent>& Events, std::vector<bool>& Consumed, bool bGamePaused)
{
    std::vector<size_t> Matches;
    for (size_t EventIndex = 0; EventIndex < Events.size(); ++EventIndex)
    {
        if (Consumed[EventIndex])
            continue;
        const FKeyEvent& E = Events[EventIndex];
        Matches.clear();
        for (size_t I = 0; I < Component.KeyBindings.size(); ++I)
        {
            const FInputKeyBinding& B = Component.KeyBindings[I];
            if (B.KeyEvent != E.Event || B.Chord.Key != E.Key)
                continue;
            if ((B.Chord.bShift && !E.bShift) || (B.Chord.bCtrl && !E.bCtrl) || (B.Chord.bAlt && !E.bAlt) || (B.Chord.bCmd && !E.bCmd))
                continue;
            Matches.push_back(I);
        }
        // A matching chord with more modifiers hides the less specific ones (Shift+E over E).
        std::vector<FInputKeyBinding> ToRun;
        for (size_t I : Matches)
        {
            const FInputKeyBinding& B = Component.KeyBindings[I];
            // Masking looks at all matches, including those the next test leaves out, so a more
            // specific chord hides a plain one even when it does not run itself.
            const bool bMasked = std::any_of(Matches.begin(), Matches.end(), [&](size_t J) { return IsStrictlyMoreSpecific(Component.KeyBindings[J].Chord, B.Chord); });
            if (bMasked || !B.Target.IsValid() || !B.Execute || (bGamePaused && !B.bExecuteWhenPaused))
                continue;
            ToRun.push_back(B);  // a copy: a call may bind or clear keys on this component
        }
        for (const FInputKeyBinding& B : ToRun)
        {
            if (!IsValid(&Component))
                return;  // its actor was destroyed by an earlier binding
            if (!B.Target.IsValid())
                continue;  // destroyed by an earlier binding this frame
            B.Execute();
            if (B.bConsumeInput)
                Consumed[EventIndex] = true;
        }
    }
}

void UPlayerInput::DispatchActionEvents(UInputComponent& Component)
{
    auto* Enhanced = Cast<UEnhancedInputComponent>(&Component);
    if (!Enhanced)
        return;
    // Goes event by event: when an action fires from idle, this component's Started bindings all
    // run before its Triggered ones.
    for (const ETriggerEvent Event : DispatchOrder)
    {
        // Copies: a call may add or remove bindings on this component.
        std::vector<FEnhancedInputActionEventBinding> ToRun;
        for (const FEnhancedInputActionEventBinding& B : Enhanced->GetActionEventBindings())
        {
            if (B.TriggerEvent != Event || !B.Action)
                continue;
            const FActionState* A = FindAction(B.Action);
            if (A && (A->Events & Bits(Event)) != 0)
                ToRun.push_back(B);
        }
        for (const FEnhancedInputActionEventBinding& B : ToRun)
        {
            if (!IsValid(&Component))
                return;  // its actor was destroyed by an earlier binding
            if (!B.Target.IsValid() || !B.Execute)
                continue;
            // Looked up again because an earlier binding may have destroyed the action; FindAction
            // then returns null and the call is skipped.
            const FActionState* A = FindAction(B.Action);
            if (A)
                B.Execute(A->Value);
        }
    }
}

void UPlayerInput::ProcessInputStack(const std::vector<UInputComponent*>& Stack, UEnhancedInputLocalPlayerSubsystem* Subsystem, float /*DeltaTime*/,
                                     bool bGamePaused)
{
    // Input fed in by a binding from here on belongs to the next frame.
    std::vector<FKeyEvent> Events;
    Events.swap(PendingEvents);
    // Must come before EndFrame, which clears the tap flags and mouse deltas that KeyFrameValue
    // reads. Bindings get mouse movement through the action's value.
    EvaluateActions(Subsystem);
    EndFrame();

    // Components to visit, held weakly: a binding may destroy an actor and its components.
    std::vector<TWeakObjectPtr<UInputComponent>> Visit;
    for (UInputComponent* C : Stack)
        if (IsValid(C))
            Visit.emplace_back(C);

    std::vector<bool> Consumed(Events.size(), false);
    for (const auto& Weak : Visit)
    {
        UInputComponent* C = Weak.Get();
        if (!C)
            continue;
        // Read before dispatch, since a binding may destroy the component; its block on the rest
        // of the stack still holds then.
        const bool bBlock = C->bBlockInput;
        DispatchKeyEvents(*C, Events, Consumed, bGamePaused);
        // The pointer is fetched again because a key binding may have destroyed the component.
        // While paused, actions are still evaluated but their events are not delivered, and the
        // next evaluation overwrites them.
        if (!bGamePaused && (C = Weak.Get()) != nullptr)
            DispatchActionEvents(*C);
        if (bBlock)
            break;
    }
}
