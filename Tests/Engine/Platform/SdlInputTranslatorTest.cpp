// SDL events become the engine's key events, with the engine's key names.
#include "Input/InputCoreTypes.h"
#include "Platform/SdlInputTranslator.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace
{
// SDL_Event is a union whose type field tells the reader which member holds the data. Each builder
// here therefore fills only the member that belongs to its type: key in this one, then button,
// cbutton, caxis, motion and wheel. A non-zero Repeat on a key-down marks the auto-repeat of a
// held key.
SDL_Event Key(uint32 Type, SDL_Keycode Sym, uint8 Repeat = 0)
{
    SDL_Event E{};
    E.type = Type;
    E.key.keysym.sym = Sym;
    E.key.repeat = Repeat;
    return E;
}
SDL_Event Mouse(uint32 Type, uint8 Button)
{
    SDL_Event E{};
    E.type = Type;
    E.button.button = Button;
    return E;
}
// Pad buttons travel in cbutton and have their own numbering, so a pad button and a mouse button
// can share a number. Only the event type tells them apart.
SDL_Event PadButton(uint32 Type, uint8 Button)
{
    SDL_Event E{};
    E.type = Type;
    E.cbutton.button = Button;
    return E;
}
// Value is SDL's raw signed 16-bit reading. Sticks use the whole range from -32768 to 32767, while
// triggers rest at 0 and run up to 32767.
SDL_Event PadAxis(uint8 Axis, int16 Value)
{
    SDL_Event E{};
    E.type = SDL_CONTROLLERAXISMOTION;
    E.caxis.axis = Axis;
    E.caxis.value = Value;
    return E;
}
// Sets only the relative movement, in pixels with Y growing downward. The absolute position is
// left alone.
SDL_Event Motion(int32 X, int32 Y)
{
    SDL_Event E{};
    E.type = SDL_MOUSEMOTION;
    E.motion.xrel = X;
    E.motion.yrel = Y;
    return E;
}
SDL_Event Wheel(int32 Y)
{
    SDL_Event E{};
    E.type = SDL_MOUSEWHEEL;
    E.wheel.y = Y;
    return E;
}
}  // namespace

TEST(SdlInputTranslator, EventsBecomeEngineKeysAndValues)
{
    // One row: a single SDL event and the one key event it must turn into.
    struct FCase
    {
        const char* What;
        SDL_Event Event;
        FKey Key;
        EPlatformInputType Type;
        float Value;
        bool bGamepad;
    };
    // Vertical axes change sign, because SDL counts down as positive and the engine counts up:
    // LEFTY at -32768 gives +1, and a motion of -3 gives +3. Inside the dead zone the event is
    // still sent, with value 0: 2000 / 32767 is about 0.06 and reads as 0.
    const FCase Cases[] = {
        {"space down", Key(SDL_KEYDOWN, SDLK_SPACE), EKeys::SpaceBar, EPlatformInputType::Pressed, 1.f, false},
        {"space up", Key(SDL_KEYUP, SDLK_SPACE), EKeys::SpaceBar, EPlatformInputType::Released, 0.f, false},
        {"held W repeats", Key(SDL_KEYDOWN, SDLK_w, 1), EKeys::W, EPlatformInputType::Repeat, 1.f, false},
        {"E", Key(SDL_KEYDOWN, SDLK_e), EKeys::E, EPlatformInputType::Pressed, 1.f, false},
        {"escape", Key(SDL_KEYDOWN, SDLK_ESCAPE), EKeys::Escape, EPlatformInputType::Pressed, 1.f, false},
        {"digit", Key(SDL_KEYDOWN, SDLK_1), EKeys::One, EPlatformInputType::Pressed, 1.f, false},
        {"left shift", Key(SDL_KEYDOWN, SDLK_LSHIFT), EKeys::LeftShift, EPlatformInputType::Pressed, 1.f, false},
        {"F12", Key(SDL_KEYDOWN, SDLK_F12), EKeys::F12, EPlatformInputType::Pressed, 1.f, false},
        {"left mouse", Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT), EKeys::LeftMouseButton, EPlatformInputType::Pressed, 1.f, false},
        {"right mouse up", Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT), EKeys::RightMouseButton, EPlatformInputType::Released, 0.f, false},
        {"pad A", PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A), EKeys::Gamepad_FaceButton_Bottom, EPlatformInputType::Pressed, 1.f, true},
        {"pad B", PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B), EKeys::Gamepad_FaceButton_Right, EPlatformInputType::Pressed, 1.f, true},
        {"pad X", PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_X), EKeys::Gamepad_FaceButton_Left, EPlatformInputType::Pressed, 1.f, true},
        {"pad Y up", PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_Y), EKeys::Gamepad_FaceButton_Top, EPlatformInputType::Released, 0.f, true},
        {"left shoulder", PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_LEFTSHOULDER), EKeys::Gamepad_LeftShoulder, EPlatformInputType::Pressed, 1.f, true},
        {"dpad up", PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_UP), EKeys::Gamepad_DPad_Up, EPlatformInputType::Pressed, 1.f, true},
        {"stick full right", PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767), EKeys::Gamepad_LeftX, EPlatformInputType::Axis, 1.f, true},
        {"stick full left", PadAxis(SDL_CONTROLLER_AXIS_LEFTX, -32768), EKeys::Gamepad_LeftX, EPlatformInputType::Axis, -1.f, true},
        {"stick pushed up is +Y", PadAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768), EKeys::Gamepad_LeftY, EPlatformInputType::Axis, 1.f, true},
        {"right stick down is -Y", PadAxis(SDL_CONTROLLER_AXIS_RIGHTY, 32767), EKeys::Gamepad_RightY, EPlatformInputType::Axis, -1.f, true},
        {"stick inside the dead zone", PadAxis(SDL_CONTROLLER_AXIS_RIGHTX, 2000), EKeys::Gamepad_RightX, EPlatformInputType::Axis, 0.f, true},
        {"mouse right", Motion(5, 0), EKeys::MouseX, EPlatformInputType::Axis, 5.f, false},
        {"mouse up is +Y", Motion(0, -3), EKeys::MouseY, EPlatformInputType::Axis, 3.f, false},
    };
    for (const FCase& C : Cases)
    {
        SCOPED_TRACE(C.What);
        // A new translator for each row, since it remembers held triggers between calls and rows
        // must not affect each other.
        FSdlInputTranslator Translator;
        std::vector<FPlatformInputEvent> Out;
        Translator.Translate(C.Event, Out);
        // Motion also reports where the cursor went, last.
        if (C.Event.type == SDL_MOUSEMOTION)
        {
            // ASSERT rather than EXPECT, because the next lines index Out[1].
            ASSERT_EQ(Out.size(), 2u);
            EXPECT_EQ(Out[1].Type, EPlatformInputType::Cursor);
            EXPECT_EQ(Out[1].CursorX, float(C.Event.motion.x));
            // With the cursor event gone, motion rows go through the same single-event checks as
            // the rest.
            Out.pop_back();
        }
        ASSERT_EQ(Out.size(), 1u);
        EXPECT_EQ(FKey(Out[0].Key), C.Key) << Out[0].Key.ToString();
        EXPECT_TRUE(FKey(Out[0].Key).IsValid()) << "a key the engine knows";
        EXPECT_EQ(Out[0].Type, C.Type);
        // The tolerance absorbs the uneven 16-bit range: -32768 / 32767 is -1.00003, which still
        // counts as -1.
        EXPECT_NEAR(Out[0].Value, C.Value, 1e-4);
        EXPECT_EQ(Out[0].bGamepad, C.bGamepad);
    }
}

TEST(SdlInputTranslator, TriggersReportTheirPullAndPressOncePastTheThreshold)
{
    // One translator serves all four readings, since the press and the release depend on what it
    // remembers from the reading before.
    FSdlInputTranslator Translator;
    std::vector<FPlatformInputEvent> Out;
    Translator.Translate(PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 3000), Out);  // a light touch
    ASSERT_EQ(Out.size(), 1u);
    EXPECT_EQ(FKey(Out[0].Key), EKeys::Gamepad_RightTriggerAxis);
    // Cleared before each reading, so the sizes below count the events of one call.
    Out.clear();
    Translator.Translate(PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767), Out);
    // The axis value comes first and the button change second. The indexes below rely on that
    // order.
    ASSERT_EQ(Out.size(), 2u);
    EXPECT_NEAR(Out[0].Value, 1.f, 1e-4);
    EXPECT_EQ(FKey(Out[1].Key), EKeys::Gamepad_RightTrigger);
    EXPECT_EQ(Out[1].Type, EPlatformInputType::Pressed);
    Out.clear();
    // 30000 / 32767 is about 0.92, still past the threshold, so only the axis is reported.
    Translator.Translate(PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000), Out);
    EXPECT_EQ(Out.size(), 1u) << "still held: no second press";
    Out.clear();
    Translator.Translate(PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0), Out);
    ASSERT_EQ(Out.size(), 2u);
    EXPECT_EQ(Out[1].Type, EPlatformInputType::Released);
}

TEST(SdlInputTranslator, WheelGivesAnAxisAndAScrollClickAndOtherEventsGiveNothing)
{
    FSdlInputTranslator Translator;
    std::vector<FPlatformInputEvent> Out;
    // A wheel has no held state, so one notch gives the axis value, then a press and a release of
    // the scroll key within the same call.
    Translator.Translate(Wheel(-1), Out);
    ASSERT_EQ(Out.size(), 3u);
    EXPECT_EQ(FKey(Out[0].Key), EKeys::MouseWheelAxis);
    EXPECT_FLOAT_EQ(Out[0].Value, -1.f);
    EXPECT_EQ(FKey(Out[1].Key), EKeys::MouseScrollDown);
    EXPECT_EQ(Out[1].Type, EPlatformInputType::Pressed);
    EXPECT_EQ(Out[2].Type, EPlatformInputType::Released);

    Out.clear();
    Translator.Translate(Key(SDL_KEYDOWN, SDLK_APPLICATION), Out);  // a key the engine has no name for
    SDL_Event Quit{};
    Quit.type = SDL_QUIT;
    Translator.Translate(Quit, Out);
    // A motion event without movement gives neither an axis nor the cursor event that real
    // movement adds.
    Translator.Translate(Motion(0, 0), Out);
    EXPECT_TRUE(Out.empty());
}
