/*
 * Checks the launcher's command line parser and the texts that go with it. Parse puts a program
 * name in front of the arguments and calls ParseCommandLine; the results are compared as text
 * through Describe. Output options start out as Sentinel values, which shows the two sides of the
 * contract: a successful parse resets what was not given to defaults, while a failed one changes
 * nothing. The last tests tie the error, version and help texts to what the parser accepts.
 */
#include "Launch/CommandLine.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Every field, so a failing case shows the whole difference at once.
std::string Describe(const FLaunchOptions& O)
{
    // Seventeen significant digits tell any two doubles apart, where the stream's default of six
    // would let close values look equal. The longest such text fits well within the buffer.
    char Dt[64];
    std::snprintf(Dt, sizeof(Dt), "%.17g", O.FixedDeltaSeconds);
    std::ostringstream S;
    S << "map='" << O.MapPath.Str() << "' headless=" << O.bHeadless << " frames=" << O.Frames << " dt=" << Dt
      << " user='" << O.UserDir.Str() << "' shot='" << O.ScreenshotPath.Str() << "' res=" << O.ResolutionX << "x"
      << O.ResolutionY << " full=" << O.bFullscreen << " help=" << O.bShowHelp << " version=" << O.bShowVersion;
    return S.str();
}

// Brackets keep empty arguments and spaces visible in a failure trace: --user-dir followed by an
// empty string reads "[--user-dir] []".
std::string Join(const std::vector<const char*>& Args)
{
    std::string Out;
    for (const char* A : Args)
        Out += std::string(Out.empty() ? "" : " ") + "[" + A + "]";
    return Out;
}

// Runs the parser on "glimmerfen Args...".
EParseResult Parse(const std::vector<const char*>& Args, FLaunchOptions& Out, FString& Error)
{
    // The array has no null pointer at its end, so the parser must rely on the count alone.
    std::vector<const char*> Argv{"glimmerfen"};
    Argv.insert(Argv.end(), Args.begin(), Args.end());
    return ParseCommandLine(static_cast<int>(Argv.size()), Argv.data(), Out, Error);
}

// Options that differ from the defaults in every field, to see what a parse overwrote.
FLaunchOptions Sentinel()
{
    // A new option needs a non-default value here and an entry in Describe. Without both, a parse
    // that wrongly keeps or overwrites it would go unnoticed.
    FLaunchOptions O;
    O.MapPath = "Sentinel";
    O.bHeadless = true;
    O.Frames = 77;
    O.FixedDeltaSeconds = 0.25;
    O.UserDir = "/sentinel";
    O.ScreenshotPath = "sentinel.png";
    O.ResolutionX = 100;
    O.ResolutionY = 200;
    O.bFullscreen = true;
    O.bShowHelp = true;
    O.bShowVersion = true;
    return O;
}

struct FGoodCase
{
    std::vector<const char*> Args;
    // Changes only the fields the arguments set, so whatever it leaves alone is expected to hold
    // its default.
    std::function<void(FLaunchOptions&)> Expect;  // applied to default options to give the expected result
};

struct FBadCase
{
    std::vector<const char*> Args;
    std::vector<const char*> ErrorMentions;  // each must appear in the error message
};
}

TEST(CommandLineTest, AcceptsEveryFlagInBothFormsAndResetsUnsetFieldsToDefaults)
{
    // Several rows sit on a limit: 2147483647 is the largest int32, and 64x16384 uses the smallest
    // and the largest side. Leading zeros do not mean octal, so 007 is 7. The x in a resolution
    // and the .png ending are accepted in either case.
    const std::vector<FGoodCase> Cases = {
        {{}, [](FLaunchOptions&) {}},
        {{"--headless"}, [](FLaunchOptions& O) { O.bHeadless = true; }},
        {{"--fullscreen"}, [](FLaunchOptions& O) { O.bFullscreen = true; }},
        {{"--help"}, [](FLaunchOptions& O) { O.bShowHelp = true; }},
        {{"-h"}, [](FLaunchOptions& O) { O.bShowHelp = true; }},
        {{"--version"}, [](FLaunchOptions& O) { O.bShowVersion = true; }},
        {{"--help", "--version"}, [](FLaunchOptions& O) { O.bShowHelp = O.bShowVersion = true; }},
        {{"--map", "/Game/Maps/L_Play"}, [](FLaunchOptions& O) { O.MapPath = "/Game/Maps/L_Play"; }},
        {{"--map=L_Play"}, [](FLaunchOptions& O) { O.MapPath = "L_Play"; }},
        // Only the first '=' splits.
        {{"--map=a=b"}, [](FLaunchOptions& O) { O.MapPath = "a=b"; }},
        {{"--frames", "1"}, [](FLaunchOptions& O) { O.Frames = 1; }},
        {{"--frames=2147483647"}, [](FLaunchOptions& O) { O.Frames = 2147483647; }},
        {{"--frames", "007"}, [](FLaunchOptions& O) { O.Frames = 7; }},
        {{"--fixed-dt", "0.016"}, [](FLaunchOptions& O) { O.FixedDeltaSeconds = 0.016; }},
        {{"--fixed-dt=1"}, [](FLaunchOptions& O) { O.FixedDeltaSeconds = 1.0; }},
        {{"--fixed-dt", "2e-2"}, [](FLaunchOptions& O) { O.FixedDeltaSeconds = 0.02; }},
        {{"--fixed-dt=.5"}, [](FLaunchOptions& O) { O.FixedDeltaSeconds = 0.5; }},
        {{"--user-dir", "/tmp/gf user"}, [](FLaunchOptions& O) { O.UserDir = "/tmp/gf user"; }},
        // The '=' form passes a value that starts with a dash.
        {{"--user-dir=-odd"}, [](FLaunchOptions& O) { O.UserDir = "-odd"; }},
        {{"--screenshot", "out/shot.PNG"}, [](FLaunchOptions& O) { O.ScreenshotPath = "out/shot.PNG"; }},
        {{"--screenshot=a.png"}, [](FLaunchOptions& O) { O.ScreenshotPath = "a.png"; }},
        {{"--resolution", "64x16384"}, [](FLaunchOptions& O) { O.ResolutionX = 64; O.ResolutionY = 16384; }},
        {{"--resolution=1920X1080"}, [](FLaunchOptions& O) { O.ResolutionX = 1920; O.ResolutionY = 1080; }},
        {{"--headless", "--frames", "120", "--fixed-dt=0.0125", "--map", "L_Play", "--user-dir=/tmp/u",
          "--screenshot", "s.png", "--resolution", "800x600", "--fullscreen"},
         [](FLaunchOptions& O)
         {
             O.bHeadless = O.bFullscreen = true;
             O.Frames = 120;
             O.FixedDeltaSeconds = 0.0125;
             O.MapPath = "L_Play";
             O.UserDir = "/tmp/u";
             O.ScreenshotPath = "s.png";
             O.ResolutionX = 800;
             O.ResolutionY = 600;
         }},
    };

    for (const FGoodCase& Case : Cases)
    {
        SCOPED_TRACE(Join(Case.Args));
        FLaunchOptions Expected;
        Case.Expect(Expected);
        // Starting from the sentinel proves the reset: after --headless alone, Frames has to be
        // back at its default rather than 77.
        FLaunchOptions Out = Sentinel();
        // Filled in beforehand to show that success clears an old message instead of leaving it.
        FString Error = "stale";
        ASSERT_EQ(Parse(Case.Args, Out, Error), EParseResult::Ok) << Error.Str();
        EXPECT_EQ(Describe(Out), Describe(Expected));
        EXPECT_TRUE(Error.IsEmpty());
    }
}

TEST(CommandLineTest, RejectsBadLinesWithOneLineNamingTheCulpritAndLeavesOptionsUntouched)
{
    // The quoted text pins down what gets the blame. An unknown long flag is named without its
    // value, as '--bogus' for --bogus=1, while -h=1 is quoted whole. A repeated -h is reported
    // under --help. A separate word starting with a dash counts as a missing value, so "--frames
    // -5" needs a value, but --frames=-1 gets through to the number check and fails there. Numbers
    // too large for their type, such as 1e999, are out of range, not malformed.
    const std::vector<FBadCase> Cases = {
        // Unknown flags; names are case-sensitive and short flags have no '=' form.
        {{"--bogus"}, {"unknown option", "'--bogus'"}},
        {{"--bogus=1"}, {"unknown option", "'--bogus'"}},
        {{"-x"}, {"unknown option", "'-x'"}},
        {{"--Headless"}, {"unknown option", "'--Headless'"}},
        {{"--map-path=x"}, {"unknown option", "'--map-path'"}},
        {{"-h=1"}, {"unknown option", "'-h=1'"}},
        {{"--headless", "--nope"}, {"unknown option", "'--nope'"}},
        // Positional arguments.
        {{"L_Play"}, {"unexpected argument", "'L_Play'"}},
        {{"-"}, {"unexpected argument", "'-'"}},
        {{"--"}, {"unexpected argument", "'--'"}},
        {{"--headless", "extra"}, {"unexpected argument", "'extra'"}},
        {{"--frames", "10", "20"}, {"unexpected argument", "'20'"}},
        // Missing values, including a following flag that must not be swallowed as the value.
        {{"--map"}, {"'--map'", "needs a value"}},
        {{"--frames"}, {"'--frames'", "needs a value"}},
        {{"--resolution"}, {"'--resolution'", "needs a value"}},
        {{"--map", "--headless"}, {"'--map'", "needs a value", "'--headless'"}},
        {{"--user-dir", "-h"}, {"'--user-dir'", "needs a value", "'-h'"}},
        {{"--frames", "-5"}, {"'--frames'", "needs a value", "'-5'"}},
        // Empty values.
        {{"--map="}, {"'--map'", "empty value"}},
        {{"--user-dir", ""}, {"'--user-dir'", "empty value"}},
        // Values given to switches.
        {{"--headless=1"}, {"'--headless'", "takes no value"}},
        {{"--fullscreen=yes"}, {"'--fullscreen'", "takes no value"}},
        {{"--help=me"}, {"'--help'", "takes no value"}},
        // Duplicates, whatever the form or alias.
        {{"--headless", "--headless"}, {"'--headless'", "more than once"}},
        {{"--map", "a", "--map=b"}, {"'--map'", "more than once"}},
        {{"-h", "--help"}, {"'--help'", "more than once"}},
        {{"--frames=1", "--frames=1"}, {"'--frames'", "more than once"}},
        // Frame counts: plain digits only, at least 1, fits in int32.
        {{"--frames", "12x"}, {"--frames", "'12x'", "not a whole number"}},
        {{"--frames", "1e3"}, {"--frames", "'1e3'", "not a whole number"}},
        {{"--frames", "+5"}, {"--frames", "'+5'", "not a whole number"}},
        {{"--frames", " 5"}, {"--frames", "' 5'", "not a whole number"}},
        {{"--frames", "1.5"}, {"--frames", "'1.5'", "not a whole number"}},
        {{"--frames=-1"}, {"--frames", "'-1'", "not a whole number"}},
        {{"--frames", "0"}, {"--frames", "'0'", "out of range"}},
        {{"--frames", "2147483648"}, {"--frames", "'2147483648'", "out of range"}},
        {{"--frames", "99999999999999999999999"}, {"--frames", "out of range"}},
        // Fixed delta: a finite decimal number in (0, 1].
        {{"--fixed-dt", "0"}, {"--fixed-dt", "'0'", "out of range"}},
        {{"--fixed-dt", "1.0001"}, {"--fixed-dt", "'1.0001'", "out of range"}},
        {{"--fixed-dt=-0.5"}, {"--fixed-dt", "'-0.5'"}},
        {{"--fixed-dt", "1e999"}, {"--fixed-dt", "'1e999'", "out of range"}},
        {{"--fixed-dt", "abc"}, {"--fixed-dt", "'abc'", "not a number"}},
        {{"--fixed-dt", "0.5s"}, {"--fixed-dt", "'0.5s'", "not a number"}},
        {{"--fixed-dt", "nan"}, {"--fixed-dt", "'nan'", "not a number"}},
        {{"--fixed-dt", "inf"}, {"--fixed-dt", "'inf'", "not a number"}},
        {{"--fixed-dt", "0x1p-4"}, {"--fixed-dt", "'0x1p-4'", "not a number"}},
        // Resolution: WIDTHxHEIGHT, each side 64..16384.
        {{"--resolution", "1920"}, {"--resolution", "'1920'", "WIDTHxHEIGHT"}},
        {{"--resolution", "1920x"}, {"--resolution", "'1920x'", "WIDTHxHEIGHT"}},
        {{"--resolution", "x1080"}, {"--resolution", "'x1080'", "WIDTHxHEIGHT"}},
        {{"--resolution", "1920x1080x2"}, {"--resolution", "'1920x1080x2'", "WIDTHxHEIGHT"}},
        {{"--resolution", "1280 x720"}, {"--resolution", "'1280 x720'", "WIDTHxHEIGHT"}},
        {{"--resolution", "63x720"}, {"--resolution", "width", "'63'", "out of range"}},
        {{"--resolution", "1280x16385"}, {"--resolution", "height", "'16385'", "out of range"}},
        // Screenshots are PNG files.
        {{"--screenshot", "shot.jpg"}, {"--screenshot", "'shot.jpg'", ".png"}},
        {{"--screenshot", "shot"}, {"--screenshot", "'shot'", ".png"}},
        {{"--screenshot", "shot.png.txt"}, {"--screenshot", "'shot.png.txt'", ".png"}},
        {{"--screenshot", ".png"}, {"--screenshot", "'.png'", ".png"}},
        // An error after valid flags, and one after --help: help does not excuse the rest.
        {{"--headless", "--frames", "10", "--resolution", "10x10"}, {"--resolution", "width", "'10'"}},
        {{"--help", "--frames", "abc"}, {"--frames", "'abc'"}},
    };

    for (const FBadCase& Case : Cases)
    {
        SCOPED_TRACE(Join(Case.Args));
        FLaunchOptions Out = Sentinel();
        // Starts out empty, so any text found in it below was written by the parser.
        FString Error;
        // The options are printed on failure because a bad line that was accepted is best
        // understood from what it was parsed into.
        ASSERT_EQ(Parse(Case.Args, Out, Error), EParseResult::Error) << Describe(Out);
        for (const char* Mention : Case.ErrorMentions)
            EXPECT_TRUE(Error.Contains(Mention, false)) << "error '" << Error.Str() << "' lacks " << Mention;
        // The message has to be a single line without a break, because FormatError adds the
        // prefix, the line end and the help hint around it.
        EXPECT_FALSE(Error.Contains("\n")) << Error.Str();
        // A failed parse must not leave half its work behind. In the row with --headless, --frames
        // 10 and a bad resolution, the first two are valid, yet Frames must still read 77.
        EXPECT_EQ(Describe(Out), Describe(Sentinel()));
    }
}

TEST(CommandLineTest, FormatsErrorsAsTheLauncherPrintsThem)
{
    EXPECT_EQ(FormatError("unknown option '--x'").Str(),
              "glimmerfen: unknown option '--x'\nTry 'glimmerfen --help'.\n");
    // Only the name and the line end are checked, so a change of version number does not break the
    // test.
    EXPECT_TRUE(GetVersionText().StartsWith("glimmerfen ", false));
    EXPECT_TRUE(GetVersionText().EndsWith("\n"));
}

TEST(CommandLineTest, HelpTextNamesEveryFlagTheParserKnowsAndFitsEightyColumns)
{
    const FString Help = GetUsageText();
    ASSERT_TRUE(Help.StartsWith("Usage: glimmerfen", false));
    EXPECT_TRUE(Help.EndsWith("\n"));

    // This list is kept by hand and covers one direction, from parser to help text. A new flag has
    // to be added here; the scan further down covers the opposite direction.
    for (const char* Flag : {"--map", "--headless", "--frames", "--fixed-dt", "--user-dir", "--screenshot",
                             "--resolution", "--fullscreen", "--help", "-h", "--version"})
        EXPECT_TRUE(Help.Contains(Flag, false)) << Flag;
    // The default user folder and the controls summary.
    for (const char* Words : {"XDG_DATA_HOME", ".local/share/glimmerfen", "WASD", "Space", "Escape", "left stick"})
        EXPECT_TRUE(Help.Contains(Words, false)) << Words;

    // Every line fits a terminal, and every "--word" the help shows is a flag the parser accepts.
    for (const FString& Line : Help.ParseIntoArray("\n"))
    {
        EXPECT_LE(Line.Len(), 80) << Line.Str();
        const std::string& Text = Line.Str();
        // The search resumes two characters on, past the dashes just found, so a line showing
        // several flags has each of them checked. The single hyphen inside --fixed-dt does not
        // start another match.
        for (size_t At = Text.find("--"); At != std::string::npos; At = Text.find("--", At + 2))
        {
            size_t End = At + 2;
            // The flag runs on over letters, digits and hyphens, so "--map=L_Play" would give
            // "--map". The cast is needed because isalnum is undefined for negative char values,
            // which bytes outside ASCII can have.
            while (End < Text.size() && (std::isalnum(static_cast<unsigned char>(Text[End])) || Text[End] == '-'))
                ++End;
            const std::string Flag = Text.substr(At, End - At);
            if (Flag == "--flag")  // the placeholder in "--flag VALUE"
                continue;
            FLaunchOptions Out;
            FString Error;
            // The flag is parsed on its own, so one that takes a value fails here with "needs a
            // value". That is expected, and only the unknown option message counts as a mismatch
            // between help and parser.
            Parse({Flag.c_str()}, Out, Error);
            EXPECT_FALSE(Error.Contains("unknown option")) << Flag << " from help line: " << Text;
        }
    }
}
