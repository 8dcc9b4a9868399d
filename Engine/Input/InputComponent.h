// UInputComponent: the component a controller or pawn binds its input on. The input module makes
// one for each local player controller and for each pawn a local player possesses.
//
// Key bindings (BindKey) fire on the key's pressed, released or repeat event. A chord with
// modifiers needs those modifiers held at the event; a chord without any fires whatever modifiers
// are held, unless a more specific chord of the same key and event on the same component matches
// too (Shift+E hides E while Shift is held). Input components are processed first thing in the
// frame, before any actor ticks: the pawn's, then the controller's. A fired binding with
// bConsumeInput hides that key event from the components after it; bBlockInput hides everything.
// A binding whose object is destroyed does nothing.
#pragma once

#include "Framework/ActorComponent.h"
#include "Input/InputCoreTypes.h"
#include "Object/WeakObjectPtr.h"

#include <functional>
#include <vector>

struct FInputKeyBinding
{
    FInputChord Chord;
    EInputEvent KeyEvent = IE_Pressed;
    bool bConsumeInput = true;
    bool bExecuteWhenPaused = false;
    std::function<void()> Execute;
    TWeakObjectPtr<UObject> Target;  // the bound object; the binding does nothing once it is gone
};

class UInputComponent : public UActorComponent
{
    GF_CLASS(UInputComponent, UActorComponent)
public:
    int32 Priority = 0;
    bool bBlockInput = false;

    template <class UserClass>
    FInputKeyBinding& BindKey(const FInputChord& Chord, EInputEvent KeyEvent, UserClass* Object, void (UserClass::*Func)())
    {
        FInputKeyBinding B;
        B.Chord = Chord;
        B.KeyEvent = KeyEvent;
        B.Execute = [Object, Func]() { (Object->*Func)(); };
        B.Target = Object;
        KeyBindings.push_back(std::move(B));
        return KeyBindings.back();
    }
    template <class UserClass>
    FInputKeyBinding& BindKey(const FKey& Key, EInputEvent KeyEvent, UserClass* Object, void (UserClass::*Func)())
    {
        return BindKey(FInputChord(Key), KeyEvent, Object, Func);
    }
    void ClearBindingValues();
    void ClearActionBindings() { KeyBindings.clear(); }
    bool HasBindings() const { return !KeyBindings.empty(); }

    std::vector<FInputKeyBinding> KeyBindings;
};
