/*
 * Turns the program's arguments into FLaunchOptions and builds the help, version and error texts.
 * One table of flags drives both sides: parsing looks each argument up in it and learns there
 * whether a value is needed, and the help text is printed from the same rows. A found value goes
 * to ApplyValue, which picks the parser for that flag. The first error ends parsing, and the
 * caller's options are written only when the whole command line is good.
 */
#include "Launch/CommandLine.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

namespace
{
// The version the launcher reports.
constexpr const char* GlimmerFenVersion = "0.1.0";

// The enumerators also index the array of flags already seen, so they must run from 0 without gaps
// and Count must stay last.
enum class EFlag : uint8
{
    Map,
    Headless,
    Frames,
    FixedDt,
    UserDir,
    Screenshot,
    Resolution,
    Fullscreen,
    Help,
    Version,
    Count,
};

// One row per flag; the help text is printed from this table in this order.
struct FFlagSpec
{
    EFlag Flag;
    const char* Name;       // the long form, with its dashes
    const char* Alias;      // a short form, or nullptr
    const char* ValueName;  // the value's placeholder in the help; nullptr for a switch
    const char* Help;       // one or more help lines, '\n' between them
};

// A null ValueName is what makes a flag a switch: the parser then refuses a value for it instead
// of asking for one.
constexpr FFlagSpec FlagSpecs[] = {
    {EFlag::Map,        "--map",        nullptr, "PATH",   "start on this map (\"/Game/Maps/L_Play\" or \"L_Play\");\ndefault: the game's default map"},
    {EFlag::Headless,   "--headless",   nullptr, nullptr,  "no window: null renderer and offline audio"},
    {EFlag::Frames,     "--frames",     nullptr, "N",      "run N frames (N >= 1), then exit; default: until quit"},
    {EFlag::FixedDt,    "--fixed-dt",   nullptr, "SECONDS", "step the game by SECONDS every frame (0 < SECONDS <= 1);\ndefault: real time"},
    {EFlag::UserDir,    "--user-dir",   nullptr, "DIR",    "keep saves, logs and settings in DIR"},
    {EFlag::Screenshot, "--screenshot", nullptr, "FILE",   "write the frame after --frames N (default 1) to\nFILE (a .png); offscreen when there is no display"},
    {EFlag::Resolution, "--resolution", nullptr, "WxH",    "window size in pixels, each 64..16384; default: 1280x720"},
    {EFlag::Fullscreen, "--fullscreen", nullptr, nullptr,  "run fullscreen"},
    {EFlag::Help,       "--help",       "-h",    nullptr,  "show this help and exit"},
    {EFlag::Version,    "--version",    nullptr, nullptr,  "show the version and exit"},
};
// Compares counts only, so a new flag needs both an enumerator before Count and a row of its own.
static_assert(sizeof(FlagSpecs) / sizeof(FlagSpecs[0]) == static_cast<size_t>(EFlag::Count), "one row per flag");

// The match is exact and case-sensitive. An alias returns the same row as the long name, so both
// forms share one entry in the duplicate check.
const FFlagSpec* FindFlag(std::string_view Name)
{
    for (const FFlagSpec& Spec : FlagSpecs)
        if (Name == Spec.Name || (Spec.Alias && Name == Spec.Alias))
            return &Spec;
    return nullptr;
}

std::string Quote(std::string_view Text) { return "'" + std::string(Text) + "'"; }

// Empty text is not a number here, which is how a missing side in "1280x" gets caught.
bool IsAllDigits(std::string_view Text)
{
    if (Text.empty())
        return false;
    for (char C : Text)
        if (C < '0' || C > '9')
            return false;
    return true;
}

// Parses plain decimal digits into [Min, Max]. Writes the reason into OutError on failure.
bool ParseInt(std::string_view Text, int32 Min, int32 Max, const char* What, int32& Out, std::string& OutError)
{
    // from_chars alone would accept a leading minus and would stop quietly at the first non-digit,
    // so the text is checked first.
    if (!IsAllDigits(Text))
    {
        OutError = std::string(What) + " " + Quote(Text) + " is not a whole number";
        return false;
    }
    // Parsed as 64 bits so that 3000000000 is read exactly and then fails the range check. Digits
    // too long even for int64 come back as an error code and get the same message.
    int64 Value = 0;
    const auto [End, Ec] = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
    if (Ec != std::errc() || End != Text.data() + Text.size() || Value < Min || Value > Max)
    {
        OutError = std::string(What) + " " + Quote(Text) + " is out of range (" + std::to_string(Min) + " to " +
                   std::to_string(Max) + ")";
        return false;
    }
    Out = static_cast<int32>(Value);
    return true;
}

// Parses a decimal number ("0.02", ".5", "1", "2e-2"); no sign, no "inf" or "nan", no hex.
bool ParseSeconds(std::string_view Text, double& Out, std::string& OutError)
{
    // from_chars also reads "-1", "inf" and "nan"; requiring a digit or a point first keeps them
    // out. A lone "." passes this test but is then refused by from_chars.
    const bool bStartsLikeNumber = !Text.empty() && ((Text[0] >= '0' && Text[0] <= '9') || Text[0] == '.');
    double Value = 0;
    const auto [End, Ec] = bStartsLikeNumber
                               ? std::from_chars(Text.data(), Text.data() + Text.size(), Value, std::chars_format::general)
                               : std::from_chars_result{Text.data(), std::errc::invalid_argument};
    // Trailing text fails here, as in "0.02s", where End stops at the "s". A well-formed number
    // too large for a double, such as "1e999", is consumed to its end and falls through to the
    // range message below.
    if (Ec == std::errc::invalid_argument || End != Text.data() + Text.size())
    {
        OutError = Quote(Text) + " is not a number of seconds";
        return false;
    }
    if (Ec != std::errc() || !std::isfinite(Value) || Value <= 0.0 || Value > 1.0)
    {
        OutError = Quote(Text) + " is out of range (more than 0, at most 1 second)";
        return false;
    }
    Out = Value;
    return true;
}

// "1280x720" splits at index 4 into "1280" and "720". OutX and OutY are written together at the
// end, so a bad height never leaves a new width behind.
bool ParseResolution(std::string_view Text, int32& OutX, int32& OutY, std::string& OutError)
{
    constexpr int32 MinSide = 64;     // pixels
    constexpr int32 MaxSide = 16384;  // pixels
    // Only the first x splits: "1280x720x2" leaves "720x2" as the height, which fails the digit
    // check.
    const size_t Cross = Text.find_first_of("xX");
    if (Cross == std::string_view::npos)
    {
        OutError = Quote(Text) + " is not WIDTHxHEIGHT (such as 1280x720)";
        return false;
    }
    const std::string_view Width = Text.substr(0, Cross);
    const std::string_view Height = Text.substr(Cross + 1);
    // Checked before ParseInt so that a malformed size gets the message about the expected form;
    // ParseInt then has only the range left to refuse.
    if (!IsAllDigits(Width) || !IsAllDigits(Height))
    {
        OutError = Quote(Text) + " is not WIDTHxHEIGHT (such as 1280x720)";
        return false;
    }
    int32 X = 0, Y = 0;
    if (!ParseInt(Width, MinSide, MaxSide, "width", X, OutError) || !ParseInt(Height, MinSide, MaxSide, "height", Y, OutError))
        return false;
    OutX = X;
    OutY = Y;
    return true;
}

// The name must be longer than the extension, so ".png" alone is refused. Letter case is ignored
// for ASCII: "Shot.PNG" passes.
bool EndsWithPng(std::string_view Text)
{
    constexpr std::string_view Extension = ".png";
    if (Text.size() <= Extension.size())
        return false;
    const std::string_view Tail = Text.substr(Text.size() - Extension.size());
    for (size_t i = 0; i < Extension.size(); ++i)
    {
        const char C = (Tail[i] >= 'A' && Tail[i] <= 'Z') ? static_cast<char>(Tail[i] - 'A' + 'a') : Tail[i];
        if (C != Extension[i])
            return false;
    }
    return true;
}

// Stores one flag's value into Options; the value has already been found to be present and non-empty.
bool ApplyValue(const FFlagSpec& Spec, std::string_view Value, FLaunchOptions& Options, std::string& OutError)
{
    // The parsers write their message here without knowing the flag; its name is put in front at
    // the end, giving for example "--frames: frame count '0' is out of range (1 to 2147483647)".
    std::string Reason;
    bool bOk = true;
    switch (Spec.Flag)
    {
    case EFlag::Map: Options.MapPath = FString(Value); break;
    case EFlag::UserDir: Options.UserDir = FString(Value); break;
    case EFlag::Screenshot:
        bOk = EndsWithPng(Value);
        if (bOk)
            Options.ScreenshotPath = FString(Value);
        else
            Reason = Quote(Value) + " is not a .png file name";
        break;
    case EFlag::Frames:
        bOk = ParseInt(Value, 1, std::numeric_limits<int32>::max(), "frame count", Options.Frames, Reason);
        break;
    case EFlag::FixedDt: bOk = ParseSeconds(Value, Options.FixedDeltaSeconds, Reason); break;
    case EFlag::Resolution: bOk = ParseResolution(Value, Options.ResolutionX, Options.ResolutionY, Reason); break;
    // Switches reach this point with an empty Value and ignore it.
    case EFlag::Headless: Options.bHeadless = true; break;
    case EFlag::Fullscreen: Options.bFullscreen = true; break;
    case EFlag::Help: Options.bShowHelp = true; break;
    case EFlag::Version: Options.bShowVersion = true; break;
    case EFlag::Count: break;
    }
    if (!bOk)
        OutError = std::string(Spec.Name) + ": " + Reason;
    return bOk;
}

// Appends Text to Out, one line per '\n'-separated piece, each piece after Indent spaces except the
// first, which continues the current line.
void AppendWrapped(std::string& Out, std::string_view Text, size_t Indent)
{
    size_t Start = 0;
    bool bFirst = true;
    // The bound includes Text.size() so that empty text still ends its line. With Indent 24,
    // "a\nb" gives "a", a line break, 24 spaces, "b" and a line break.
    while (Start <= Text.size())
    {
        const size_t Stop = Text.find('\n', Start);
        const std::string_view Line = Text.substr(Start, Stop == std::string_view::npos ? std::string_view::npos : Stop - Start);
        if (!bFirst)
            Out.append(Indent, ' ');
        Out += Line;
        Out += '\n';
        bFirst = false;
        if (Stop == std::string_view::npos)
            break;
        Start = Stop + 1;
    }
}
}

// Works on local copies, so on an error Out keeps what the caller had in it. With no arguments the
// result is a default FLaunchOptions. Help and version do not end parsing early: "--help" followed
// by an unknown option is still an error.
EParseResult ParseCommandLine(int Argc, const char* const* Argv, FLaunchOptions& Out, FString& OutError)
{
    FLaunchOptions Options;
    bool bSeen[static_cast<size_t>(EFlag::Count)] = {};
    std::string Error;

    // Starts at 1 because Argv[0] is the program's name. A non-empty Error also ends the loop,
    // which is how a failure in ApplyValue stops it.
    for (int Index = 1; Index < Argc && Error.empty(); ++Index)
    {
        const std::string_view Arg = Argv[Index] ? Argv[Index] : "";
        // Plain words, empty arguments, a lone "-" and "--" are all refused as unexpected.
        const bool bLooksLikeFlag = Arg.size() > 1 && Arg[0] == '-' && Arg != "--";
        if (!bLooksLikeFlag)
        {
            Error = "unexpected argument " + Quote(Arg) + " (the program takes options only)";
            break;
        }

        // Split "--flag=value"; only long flags take the '=' form.
        const size_t Equals = Arg.starts_with("--") ? Arg.find('=') : std::string_view::npos;
        // For "--frames=10" Equals is 8, so Name is "--frames". Without an "=" it is npos and Name
        // is the whole argument; "-h=1" is not split and ends as an unknown option.
        const std::string_view Name = Arg.substr(0, Equals);
        const FFlagSpec* Spec = FindFlag(Name);
        if (!Spec)
        {
            Error = "unknown option " + Quote(Name);
            break;
        }
        // Indexed by flag, not by spelling, so "--help -h" counts as a repeat.
        bool& bFlagSeen = bSeen[static_cast<size_t>(Spec->Flag)];
        if (bFlagSeen)
        {
            Error = "option " + Quote(Spec->Name) + " given more than once";
            break;
        }
        bFlagSeen = true;

        std::string_view Value;
        if (!Spec->ValueName)
        {
            if (Equals != std::string_view::npos)
            {
                Error = "option " + Quote(Spec->Name) + " takes no value (got " + Quote(Arg) + ")";
                break;
            }
        }
        else if (Equals != std::string_view::npos)
        {
            // The split is at the first "=", so the value may contain more of them:
            // "--user-dir=a=b" gives "a=b".
            Value = Arg.substr(Equals + 1);
            if (Value.empty())
            {
                Error = "option " + Quote(Spec->Name) + " has an empty value";
                break;
            }
        }
        else
        {
            if (Index + 1 >= Argc || !Argv[Index + 1])
            {
                Error = "option " + Quote(Spec->Name) + " needs a value (" + Spec->ValueName + ")";
                break;
            }
            Value = Argv[Index + 1];
            if (Value.empty())
            {
                Error = "option " + Quote(Spec->Name) + " has an empty value";
                break;
            }
            // Catches a forgotten value, as in "--user-dir --headless", before the next flag is
            // swallowed as a folder name. A lone "-" is let through, and the "=" form skips this
            // test, so a value that starts with a dash can still be given that way.
            if (Value.size() > 1 && Value[0] == '-')
            {
                Error = "option " + Quote(Spec->Name) + " needs a value (" + Spec->ValueName + "), got option-like " +
                        Quote(Value) + "; write " + Spec->Name + "=VALUE to pass it";
                break;
            }
            // Steps over the value so that the loop does not read it as the next argument.
            ++Index;
        }

        // The return value is not needed: a failure fills Error, and the loop condition sees it.
        ApplyValue(*Spec, Value, Options, Error);
    }

    if (!Error.empty())
    {
        OutError = FString(std::move(Error));
        return EParseResult::Error;
    }
    Out = std::move(Options);
    OutError.Reset();
    return EParseResult::Ok;
}

FString GetUsageText()
{
    constexpr size_t Column = 24;  // where flag descriptions start
    std::string Text;
    Text += "Usage: glimmerfen [OPTION]...\n";
    Text += "A small 3D action platformer: climb the mountain, beat its king.\n";
    Text += "\n";
    Text += "Options (values as --flag VALUE or --flag=VALUE):\n";
    for (const FFlagSpec& Spec : FlagSpecs)
    {
        std::string Left = "  ";
        if (Spec.Alias)
            Left += std::string(Spec.Alias) + ", ";
        Left += Spec.Name;
        if (Spec.ValueName)
            Left += std::string(" ") + Spec.ValueName;
        Text += Left;
        // Keeps at least two spaces between the columns: a left part longer than 22 characters
        // moves its description to the next line. The longest now, "--fixed-dt SECONDS" with its
        // indent, is 20 and gets 4 spaces.
        if (Left.size() + 2 > Column)
        {
            Text += '\n';
            Text.append(Column, ' ');
        }
        else
        {
            Text.append(Column - Left.size(), ' ');
        }
        AppendWrapped(Text, Spec.Help, Column);
    }
    Text += "\n";
    Text += "The user folder defaults to $XDG_DATA_HOME/glimmerfen, else\n";
    Text += "~/.local/share/glimmerfen.\n";
    Text += "\n";
    // The controls are literal text, not read from the input mappings, so a change to a binding
    // has to be repeated here.
    Text += "Controls (keyboard and mouse / gamepad):\n";
    Text += "  move           WASD / left stick\n";
    Text += "  look           mouse / right stick\n";
    Text += "  jump           Space, again in the air to double jump / bottom face button\n";
    Text += "  dash           E / right face button\n";
    Text += "  attack         left mouse button / left face button\n";
    Text += "  charged strike hold right mouse button, release / hold top face button\n";
    Text += "  cast bolt      C / right shoulder\n";
    Text += "  heal           Q / left shoulder\n";
    Text += "  menu           Escape\n";
    return FString(std::move(Text));
}

FString GetVersionText() { return FString(std::string("glimmerfen ") + GlimmerFenVersion + "\n"); }

// Expects a message without a line break at its end, as ParseCommandLine produces, and adds the
// program's name before it and a hint after it.
FString FormatError(const FString& Error)
{
    return FString("glimmerfen: " + Error.Str() + "\nTry 'glimmerfen --help'.\n");
}
