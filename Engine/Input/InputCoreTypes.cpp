/*
 * Defines the key constants, gathers them into one table and answers questions about a key by
 * comparing names. GetAllKeys is the shared table: IsValid builds a hash set from it, and Import
 * searches it in order for a name found in content. The classification methods compare with the
 * constants directly, except the gamepad test, which looks at the start of the name. The table is
 * written out by hand, so a new constant needs a declaration in the header, a definition here and
 * an entry in GetAllKeys.
 */
#include "Input/InputCoreTypes.h"
#include "Object/Reflect.h"

#include <algorithm>
#include <functional>
#include <unordered_set>

// The constants are constructed in the order written here, but C++ fixes no order relative to
// static objects in other source files. Code that runs during static initialization elsewhere must
// not rely on them.
const FKey EKeys::MouseX("MouseX");
const FKey EKeys::MouseY("MouseY");
// A two-axis key. UPlayerInput reads its value from MouseX and MouseY, and InputAxis refuses it
// because IsAxis1D is false for it.
const FKey EKeys::Mouse2D("Mouse2D");
// The two scroll keys are neither mouse buttons nor axes to the tests below, so their input goes
// through InputKey. The wheel's analog amount belongs to MouseWheelAxis.
const FKey EKeys::MouseScrollUp("MouseScrollUp");
const FKey EKeys::MouseScrollDown("MouseScrollDown");
const FKey EKeys::MouseWheelAxis("MouseWheelAxis");
const FKey EKeys::LeftMouseButton("LeftMouseButton");
const FKey EKeys::RightMouseButton("RightMouseButton");
const FKey EKeys::MiddleMouseButton("MiddleMouseButton");
const FKey EKeys::ThumbMouseButton("ThumbMouseButton");
const FKey EKeys::ThumbMouseButton2("ThumbMouseButton2");
const FKey EKeys::BackSpace("BackSpace");
const FKey EKeys::Tab("Tab");
const FKey EKeys::Enter("Enter");
const FKey EKeys::Pause("Pause");
const FKey EKeys::CapsLock("CapsLock");
const FKey EKeys::Escape("Escape");
const FKey EKeys::SpaceBar("SpaceBar");
const FKey EKeys::PageUp("PageUp");
const FKey EKeys::PageDown("PageDown");
const FKey EKeys::End("End");
const FKey EKeys::Home("Home");
const FKey EKeys::Left("Left");
const FKey EKeys::Up("Up");
const FKey EKeys::Right("Right");
const FKey EKeys::Down("Down");
const FKey EKeys::Insert("Insert");
const FKey EKeys::Delete("Delete");
// Digits are spelled as words. Import compares whole names, so content has to write "One"; "1" is
// refused.
const FKey EKeys::Zero("Zero");
const FKey EKeys::One("One");
const FKey EKeys::Two("Two");
const FKey EKeys::Three("Three");
const FKey EKeys::Four("Four");
const FKey EKeys::Five("Five");
const FKey EKeys::Six("Six");
const FKey EKeys::Seven("Seven");
const FKey EKeys::Eight("Eight");
const FKey EKeys::Nine("Nine");
const FKey EKeys::A("A");
const FKey EKeys::B("B");
const FKey EKeys::C("C");
const FKey EKeys::D("D");
const FKey EKeys::E("E");
const FKey EKeys::F("F");
const FKey EKeys::G("G");
const FKey EKeys::H("H");
const FKey EKeys::I("I");
const FKey EKeys::J("J");
const FKey EKeys::K("K");
const FKey EKeys::L("L");
const FKey EKeys::M("M");
const FKey EKeys::N("N");
const FKey EKeys::O("O");
const FKey EKeys::P("P");
const FKey EKeys::Q("Q");
const FKey EKeys::R("R");
const FKey EKeys::S("S");
const FKey EKeys::T("T");
const FKey EKeys::U("U");
const FKey EKeys::V("V");
const FKey EKeys::W("W");
const FKey EKeys::X("X");
const FKey EKeys::Y("Y");
const FKey EKeys::Z("Z");
// The number pad has keys of its own: NumPadZero and Zero differ by name, so a mapping of one does
// not react to the other.
const FKey EKeys::NumPadZero("NumPadZero");
const FKey EKeys::NumPadOne("NumPadOne");
const FKey EKeys::NumPadTwo("NumPadTwo");
const FKey EKeys::NumPadThree("NumPadThree");
const FKey EKeys::NumPadFour("NumPadFour");
const FKey EKeys::NumPadFive("NumPadFive");
const FKey EKeys::NumPadSix("NumPadSix");
const FKey EKeys::NumPadSeven("NumPadSeven");
const FKey EKeys::NumPadEight("NumPadEight");
const FKey EKeys::NumPadNine("NumPadNine");
const FKey EKeys::Multiply("Multiply");
const FKey EKeys::Add("Add");
const FKey EKeys::Subtract("Subtract");
const FKey EKeys::Decimal("Decimal");
const FKey EKeys::Divide("Divide");
const FKey EKeys::F1("F1");
const FKey EKeys::F2("F2");
const FKey EKeys::F3("F3");
const FKey EKeys::F4("F4");
const FKey EKeys::F5("F5");
const FKey EKeys::F6("F6");
const FKey EKeys::F7("F7");
const FKey EKeys::F8("F8");
const FKey EKeys::F9("F9");
const FKey EKeys::F10("F10");
const FKey EKeys::F11("F11");
const FKey EKeys::F12("F12");
const FKey EKeys::NumLock("NumLock");
const FKey EKeys::ScrollLock("ScrollLock");
// Left and right modifiers are separate keys. IsShiftPressed and its siblings in UPlayerInput join
// each pair, so a chord with bShift accepts either Shift key.
const FKey EKeys::LeftShift("LeftShift");
const FKey EKeys::RightShift("RightShift");
const FKey EKeys::LeftControl("LeftControl");
const FKey EKeys::RightControl("RightControl");
const FKey EKeys::LeftAlt("LeftAlt");
const FKey EKeys::RightAlt("RightAlt");
const FKey EKeys::LeftCommand("LeftCommand");
const FKey EKeys::RightCommand("RightCommand");
const FKey EKeys::Semicolon("Semicolon");
const FKey EKeys::Equals("Equals");
const FKey EKeys::Comma("Comma");
const FKey EKeys::Underscore("Underscore");
const FKey EKeys::Hyphen("Hyphen");
const FKey EKeys::Period("Period");
const FKey EKeys::Slash("Slash");
const FKey EKeys::Tilde("Tilde");
const FKey EKeys::LeftBracket("LeftBracket");
const FKey EKeys::Backslash("Backslash");
const FKey EKeys::RightBracket("RightBracket");
const FKey EKeys::Apostrophe("Apostrophe");
// IsGamepadKey recognises these keys by the "Gamepad_" prefix alone, so a new gamepad key must
// carry it.
const FKey EKeys::Gamepad_Left2D("Gamepad_Left2D");
const FKey EKeys::Gamepad_LeftX("Gamepad_LeftX");
const FKey EKeys::Gamepad_LeftY("Gamepad_LeftY");
const FKey EKeys::Gamepad_Right2D("Gamepad_Right2D");
const FKey EKeys::Gamepad_RightX("Gamepad_RightX");
const FKey EKeys::Gamepad_RightY("Gamepad_RightY");
// The analog amount of a trigger, accepted by InputAxis. Gamepad_LeftTrigger further down is a
// separate key that IsAxis1D does not list, so it is fed through InputKey like a button.
const FKey EKeys::Gamepad_LeftTriggerAxis("Gamepad_LeftTriggerAxis");
const FKey EKeys::Gamepad_RightTriggerAxis("Gamepad_RightTriggerAxis");
const FKey EKeys::Gamepad_LeftThumbstick("Gamepad_LeftThumbstick");
const FKey EKeys::Gamepad_RightThumbstick("Gamepad_RightThumbstick");
const FKey EKeys::Gamepad_Special_Left("Gamepad_Special_Left");
const FKey EKeys::Gamepad_Special_Right("Gamepad_Special_Right");
const FKey EKeys::Gamepad_FaceButton_Bottom("Gamepad_FaceButton_Bottom");
const FKey EKeys::Gamepad_FaceButton_Right("Gamepad_FaceButton_Right");
const FKey EKeys::Gamepad_FaceButton_Left("Gamepad_FaceButton_Left");
const FKey EKeys::Gamepad_FaceButton_Top("Gamepad_FaceButton_Top");
const FKey EKeys::Gamepad_LeftShoulder("Gamepad_LeftShoulder");
const FKey EKeys::Gamepad_RightShoulder("Gamepad_RightShoulder");
const FKey EKeys::Gamepad_LeftTrigger("Gamepad_LeftTrigger");
const FKey EKeys::Gamepad_RightTrigger("Gamepad_RightTrigger");
const FKey EKeys::Gamepad_DPad_Up("Gamepad_DPad_Up");
const FKey EKeys::Gamepad_DPad_Down("Gamepad_DPad_Down");
const FKey EKeys::Gamepad_DPad_Right("Gamepad_DPad_Right");
const FKey EKeys::Gamepad_DPad_Left("Gamepad_DPad_Left");
// Default-constructed and left out of GetAllKeys, so it equals any FKey that was never given a
// name.
const FKey EKeys::Invalid;

// The vector is built on the first call and lives until the program ends, so the returned
// reference can be kept. It copies the constants above, so the first call must come after they are
// constructed; an earlier one would fix the wrong copies for the whole run.
const std::vector<FKey>& EKeys::GetAllKeys()
{
    // A key left out of this list still compares equal to itself, but IsValid rejects it. InputKey
    // then drops its input, EvaluateActions skips its mappings and Import refuses its name.
    static const std::vector<FKey> All = {
        MouseX,
        MouseY,
        Mouse2D,
        MouseScrollUp,
        MouseScrollDown,
        MouseWheelAxis,
        LeftMouseButton,
        RightMouseButton,
        MiddleMouseButton,
        ThumbMouseButton,
        ThumbMouseButton2,
        BackSpace,
        Tab,
        Enter,
        Pause,
        CapsLock,
        Escape,
        SpaceBar,
        PageUp,
        PageDown,
        End,
        Home,
        Left,
        Up,
        Right,
        Down,
        Insert,
        Delete,
        Zero,
        One,
        Two,
        Three,
        Four,
        Five,
        Six,
        Seven,
        Eight,
        Nine,
        A,
        B,
        C,
        D,
        E,
        F,
        G,
        H,
        I,
        J,
        K,
        L,
        M,
        N,
        O,
        P,
        Q,
        R,
        S,
        T,
        U,
        V,
        W,
        X,
        Y,
        Z,
        NumPadZero,
        NumPadOne,
        NumPadTwo,
        NumPadThree,
        NumPadFour,
        NumPadFive,
        NumPadSix,
        NumPadSeven,
        NumPadEight,
        NumPadNine,
        Multiply,
        Add,
        Subtract,
        Decimal,
        Divide,
        F1,
        F2,
        F3,
        F4,
        F5,
        F6,
        F7,
        F8,
        F9,
        F10,
        F11,
        F12,
        NumLock,
        ScrollLock,
        LeftShift,
        RightShift,
        LeftControl,
        RightControl,
        LeftAlt,
        RightAlt,
        LeftCommand,
        RightCommand,
        Semicolon,
        Equals,
        Comma,
        Underscore,
        Hyphen,
        Period,
        Slash,
        Tilde,
        LeftBracket,
        Backslash,
        RightBracket,
        Apostrophe,
        Gamepad_Left2D,
        Gamepad_LeftX,
        Gamepad_LeftY,
        Gamepad_Right2D,
        Gamepad_RightX,
        Gamepad_RightY,
        Gamepad_LeftTriggerAxis,
        Gamepad_RightTriggerAxis,
        Gamepad_LeftThumbstick,
        Gamepad_RightThumbstick,
        Gamepad_Special_Left,
        Gamepad_Special_Right,
        Gamepad_FaceButton_Bottom,
        Gamepad_FaceButton_Right,
        Gamepad_FaceButton_Left,
        Gamepad_FaceButton_Top,
        Gamepad_LeftShoulder,
        Gamepad_RightShoulder,
        Gamepad_LeftTrigger,
        Gamepad_RightTrigger,
        Gamepad_DPad_Up,
        Gamepad_DPad_Down,
        Gamepad_DPad_Right,
        Gamepad_DPad_Left,
    };
    return All;
}

namespace
{
bool StartsWith(const FString& S, const char* Prefix) { return S.StartsWith(Prefix, true); }
}  // namespace

// Names compare ignoring case by their table index, so the index is the hash.
size_t FKeyHash::operator()(const FKey& Key) const { return std::hash<FName>()(Key.GetFName()); }

// Tests membership of the known keys, not just that a name is set: a key built from a misspelled
// name is not valid.
bool FKey::IsValid() const
{
    // An unset key is refused before the set is touched, so it costs no lookup and does not cause
    // the set to be built.
    if (KeyName.IsNone())
        return false;
    // Built once from the finished table and not changed afterwards. The lookup works because
    // FKeyHash and operator== both use the FName, which gives equal keys equal hashes.
    static const std::unordered_set<FKey, FKeyHash> Known(EKeys::GetAllKeys().begin(), EKeys::GetAllKeys().end());
    return Known.count(*this) > 0;
}

// Looks only at the name, so a made-up "Gamepad_Foo" passes here although IsValid refuses it.
bool FKey::IsGamepadKey() const { return StartsWith(ToString(), "Gamepad_"); }

bool FKey::IsMouseButton() const
{
    return *this == EKeys::LeftMouseButton || *this == EKeys::RightMouseButton || *this == EKeys::MiddleMouseButton ||
           *this == EKeys::ThumbMouseButton || *this == EKeys::ThumbMouseButton2;
}

// This list is the gate of UPlayerInput::InputAxis: an analog key missing here cannot receive a
// value that way. KeyFrameValue also uses it to choose between reading an axis and reading a
// button.
bool FKey::IsAxis1D() const
{
    return *this == EKeys::MouseX || *this == EKeys::MouseY || *this == EKeys::MouseWheelAxis || *this == EKeys::Gamepad_LeftX ||
           *this == EKeys::Gamepad_LeftY || *this == EKeys::Gamepad_RightX || *this == EKeys::Gamepad_RightY ||
           *this == EKeys::Gamepad_LeftTriggerAxis || *this == EKeys::Gamepad_RightTriggerAxis;
}

// Keep this in step with Axes2D in PlayerInput.cpp. A key listed here but not there would be read
// from its own single value, with Y left at 0.
bool FKey::IsAxis2D() const { return *this == EKeys::Mouse2D || *this == EKeys::Gamepad_Left2D || *this == EKeys::Gamepad_Right2D; }

// Each key here must also be in IsAxis1D, since InputAxis checks that first. InputAxis adds deltas
// for these keys and EndFrame sets them back to zero.
bool FKey::IsMouseAxis() const { return *this == EKeys::MouseX || *this == EKeys::MouseY || *this == EKeys::MouseWheelAxis; }

// These are the four pairs read by IsShiftPressed, IsCtrlPressed, IsAltPressed and IsCmdPressed.
// CapsLock and NumLock are not among them, and a chord has no flag for them.
bool FKey::IsModifierKey() const
{
    return *this == EKeys::LeftShift || *this == EKeys::RightShift || *this == EKeys::LeftControl || *this == EKeys::RightControl ||
           *this == EKeys::LeftAlt || *this == EKeys::RightAlt || *this == EKeys::LeftCommand || *this == EKeys::RightCommand;
}

// Writes the name without checking it, so only a key found in GetAllKeys can be read back by
// Import.
nlohmann::json TPropertyTraits<FKey>::Export(const FKey& V)
{
    return V.ToString().Str();
}

// Searches the table from the start and stops at the first match. On failure Out keeps its old
// value and OutError says why.
bool TPropertyTraits<FKey>::Import(FKey& Out, const nlohmann::json& V, const FPropertyContext&, FString& OutError)
{
    if (!V.is_string())
    {
        OutError = "expected a key name (a string)";
        return false;
    }
    // get_ref throws when the value is not a string, so the type check above has to come first.
    // The reference points into V and avoids a copy.
    const std::string& Text = V.get_ref<const std::string&>();
    // Looked up among the known keys without growing the name table.
    for (const FKey& Key : EKeys::GetAllKeys())
        if (Key.ToString().Equals(Text, true))
        {
            // Out receives the table's constant, not a key made from the content's text, so it
            // carries the constant's spelling.
            Out = Key;
            return true;
        }
    // Reached when the whole table was searched without a match. "Space" ends here, because the
    // full name is "SpaceBar".
    OutError = FString::Printf("'%s' is not a known key", Text.c_str());
    return false;
}
