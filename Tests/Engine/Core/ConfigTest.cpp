/*
 * Tests reading of ini text at two levels. FConfigFile is fed text directly to check parsing,
 * array operators, typed getters, warnings and writing back to text. FConfigCache is then tested
 * with real files in a temporary folder, where user settings are layered over defaults. Log
 * captures take part in many checks, because bad input is meant to be skipped with a warning that
 * names its file and line. Those line numbers depend on the exact layout of the test strings.
 */
#include "Core/ConfigCache.h"
#include "Core/ConfigFile.h"
#include "Core/LogCapture.h"
#include "Core/Paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <unistd.h>
#include <vector>

namespace
{
// Whitespace in this text is part of the test. The GlobalDefaultGameMode line has spaces before
// the key, around the equals sign and after the value, and an editor that strips trailing blanks
// would weaken it.
constexpr const char* GameIni = R"ini(; Game settings
# another comment style
[/Script/GlimmerFen.GlimmerFenPlayerController]
bForceTouchControls=True

[/Script/Engine.GameMapsSettings]
GameDefaultMap=/Game/Maps/L_MainMenu
  GlobalDefaultGameMode = /Script/GlimmerFen.GlimmerFenGameMode  
Title="  Glimmer Fen  "
Quote="say \"hi\" \\ back"
Empty=
EmptyQuoted=""
Unclosed="abc
WithSemicolon=a;b ; not a comment
Url=http://example.invalid/a=b

[Section With Spaces: and colons]
Key With Spaces=1
Later=first
Later=second
)ini";

struct FStringCase
{
    const char* Section;
    const char* Key;
    std::optional<const char*> Expected; // nullopt: not found
};
}

TEST(FConfigFileTest, ParsesSectionsKeysAndValues)
{
    FLogCapture Capture;
    FConfigFile File;
    EXPECT_TRUE(File.ParseText(GameIni, "DefaultGame.ini"));
    // The unclosed quote and the semicolon inside a value are accepted as plain text, so neither
    // may cause a warning.
    EXPECT_EQ(Capture.Count(LogConfig, ELogVerbosity::Warning), 0);

    const char* Maps = "/Script/Engine.GameMapsSettings";
    // Quotes protect outer spaces and allow escapes, as in Title and Quote. Without a closing
    // quote the opening one stays in the value, and a semicolon starts a comment only at the
    // beginning of a line.
    const std::vector<FStringCase> Cases = {
        {"/Script/GlimmerFen.GlimmerFenPlayerController", "bForceTouchControls", "True"},
        {Maps, "GameDefaultMap", "/Game/Maps/L_MainMenu"},
        {Maps, "GlobalDefaultGameMode", "/Script/GlimmerFen.GlimmerFenGameMode"},
        {Maps, "Title", "  Glimmer Fen  "},
        {Maps, "Quote", "say \"hi\" \\ back"},
        {Maps, "Empty", ""},
        {Maps, "EmptyQuoted", ""},
        {Maps, "Unclosed", "\"abc"},
        {Maps, "WithSemicolon", "a;b ; not a comment"},
        {Maps, "Url", "http://example.invalid/a=b"},
        // Section names and keys ignore ASCII case; surrounding spaces are not part of them.
        {"/script/engine.gamemapssettings", "gamedefaultmap", "/Game/Maps/L_MainMenu"},
        {"Section With Spaces: and colons", "Key With Spaces", "1"},
        {"Section With Spaces: and colons", "Later", "second"},
        {Maps, "Missing", std::nullopt},
        {"NoSuchSection", "GameDefaultMap", std::nullopt},
        {Maps, "bForceTouchControls", std::nullopt}, // keys belong to their own section only
    };
    for (const FStringCase& Case : Cases)
    {
        // The marker shows whether a failed lookup wrote to the output. It also tells a missing
        // key from one whose value is empty, as both would otherwise leave an empty string.
        FString Value = "untouched";
        const bool bFound = File.GetString(Case.Section, Case.Key, Value);
        EXPECT_EQ(bFound, Case.Expected.has_value()) << Case.Section << " " << Case.Key;
        EXPECT_EQ(Value, Case.Expected.value_or("untouched")) << Case.Section << " " << Case.Key;
    }
    // Names come back in order of first appearance and with the spelling used in the file,
    // although lookups ignore case.
    EXPECT_EQ(File.GetSectionNames(), (std::vector<FString>{"/Script/GlimmerFen.GlimmerFenPlayerController", Maps, "Section With Spaces: and colons"}));
}

TEST(FConfigFileTest, ArrayOperatorsAddRemoveAndClear)
{
    FConfigFile File;
    // Maps goes through [A], [A, B], the same again as the second A is a duplicate, [A, B, B], [A,
    // B, B, C] and finally [A, C]. A line starting with '!' empties the key whether or not a value
    // follows.
    File.ParseText(R"ini(
[Arrays]
+Maps=A
+Maps=B
+Maps=A
.Maps=B
+Maps=C
-Maps=B
Single=x
+Single=y
!Cleared
+Cleared=gone
!Cleared=ClearArray
.Dups=1
.Dups=1
)ini",
                   "arrays.ini");
    std::vector<FString> Values;
    ASSERT_TRUE(File.GetArray("Arrays", "Maps", Values));
    EXPECT_EQ(Values, (std::vector<FString>{"A", "C"})) << "'+' skips duplicates, '.' keeps them, '-' removes every equal value";
    ASSERT_TRUE(File.GetArray("Arrays", "Single", Values));
    EXPECT_EQ(Values, (std::vector<FString>{"x", "y"}));
    FString First;
    // Reading an array key as a single string gives its first element.
    EXPECT_TRUE(File.GetString("Arrays", "Maps", First));
    EXPECT_EQ(First, "A");
    // A cleared key still exists: GetArray succeeds with an empty list, while for a key that was
    // never mentioned it returns false.
    ASSERT_TRUE(File.GetArray("Arrays", "Cleared", Values));
    EXPECT_TRUE(Values.empty());
    EXPECT_FALSE(File.GetString("Arrays", "Cleared", First)) << "a cleared key has no value";
    ASSERT_TRUE(File.GetArray("Arrays", "Dups", Values));
    EXPECT_EQ(Values.size(), 2u);
    EXPECT_FALSE(File.GetArray("Arrays", "Nothing", Values));

    // A plain Key=Value replaces the whole array.
    File.ParseText("[Arrays]\nMaps=Z\n", "second.ini");
    ASSERT_TRUE(File.GetArray("Arrays", "Maps", Values));
    EXPECT_EQ(Values, (std::vector<FString>{"Z"}));
}

TEST(FConfigFileTest, MalformedLinesAreWarnedWithLineNumbersAndSkipped)
{
    FLogCapture Capture;
    FConfigFile File;
    // The numbers beside the strings are the line numbers expected in the warnings, so adding or
    // removing a line means changing the list below too.
    const bool bClean = File.ParseText("Orphan=1\n"           // 1: before any section
                                       "[Good]\n"              // 2
                                       "A=1\n"                 // 3
                                       "this line has no equals\n" // 4
                                       "=nokey\n"              // 5
                                       "B=2\r\n"               // 6 (CRLF is fine)
                                       "[Broken\n"             // 7
                                       "C=3\n"                 // 8: must not land in [Good]
                                       "[]\n"                  // 9
                                       "[Next]\n"              // 10
                                       "D=4",                  // 11, no final newline
                                       "Config/DefaultBad.ini");
    EXPECT_FALSE(bClean);
    for (const int32 Line : {1, 4, 5, 7, 8, 9})
        EXPECT_EQ(Capture.Count(LogConfig, ELogVerbosity::Warning, *FString::Printf("Config/DefaultBad.ini:%d:", Line)), 1) << "line " << Line;
    // Together with the single warning for each listed line, a total of 6 proves that no other
    // line was reported, including the CRLF line and the one without a final newline.
    EXPECT_EQ(Capture.Count(LogConfig, ELogVerbosity::Warning), 6);
    EXPECT_TRUE(Capture.Contains(LogConfig, ELogVerbosity::Warning, "this line has no equals"));

    FString Value;
    EXPECT_TRUE(File.GetString("Good", "A", Value));
    EXPECT_TRUE(File.GetString("Good", "B", Value));
    EXPECT_EQ(Value, "2");
    EXPECT_FALSE(File.GetString("Good", "C", Value));
    EXPECT_FALSE(File.HasSection("Broken"));
    EXPECT_TRUE(File.GetString("Next", "D", Value));
    EXPECT_EQ(Value, "4");
}

TEST(FConfigFileTest, TypedGettersParseStrictlyAndWarnOnBadValues)
{
    FLogCapture Capture;
    FConfigFile File;
    File.ParseText(R"ini([T]
B1=true
B2=FALSE
B3=Yes
B4=no
B5=On
B6=off
B7=1
B8=0
BBad=maybe
BEmpty=
I1=42
I2=-7
I3=+3
I4= 12 
IBig=2147483648
IMin=-2147483648
IJunk=12abc
IFloat=1.5
F1=1.5
F2=-2
F3=3e2
F4=.25
FNan=nan
FInf=inf
FJunk=1.5f
)ini",
                   "typed.ini");

    struct FBoolCase { const char* Key; std::optional<bool> Expected; };
    for (const FBoolCase& Case : std::vector<FBoolCase>{{"B1", true}, {"B2", false}, {"B3", true}, {"B4", false}, {"B5", true}, {"B6", false},
                                                         {"B7", true}, {"B8", false}, {"BBad", std::nullopt}, {"BEmpty", std::nullopt}, {"BMissing", std::nullopt}})
    {
        bool Value = false;
        EXPECT_EQ(File.GetBool("T", Case.Key, Value), Case.Expected.has_value()) << Case.Key;
        if (Case.Expected)
        {
            EXPECT_EQ(Value, *Case.Expected) << Case.Key;
        }
    }
    struct FIntCase { const char* Key; std::optional<int32> Expected; };
    // IBig is one more than the largest int32 and must fail instead of wrapping, while IMin is the
    // smallest value and just fits. Trailing characters are refused as well, so neither 12abc nor
    // 1.5 is cut down to an integer.
    for (const FIntCase& Case : std::vector<FIntCase>{{"I1", 42}, {"I2", -7}, {"I3", 3}, {"I4", 12}, {"IBig", std::nullopt}, {"IMin", INT32_MIN},
                                                       {"IJunk", std::nullopt}, {"IFloat", std::nullopt}})
    {
        int32 Value = -1;
        EXPECT_EQ(File.GetInt32("T", Case.Key, Value), Case.Expected.has_value()) << Case.Key;
        EXPECT_EQ(Value, Case.Expected.value_or(-1)) << Case.Key << ": a failed read leaves the output alone";
    }
    struct FFloatCase { const char* Key; std::optional<float> Expected; };
    // Numbers that are not finite and a C-style f suffix are refused. I1 succeeds here too, since
    // the stored text is converted by whichever getter reads it.
    for (const FFloatCase& Case : std::vector<FFloatCase>{{"F1", 1.5f}, {"F2", -2.0f}, {"F3", 300.0f}, {"F4", 0.25f}, {"FNan", std::nullopt},
                                                           {"FInf", std::nullopt}, {"FJunk", std::nullopt}, {"I1", 42.0f}})
    {
        float Value = -1.0f;
        EXPECT_EQ(File.GetFloat("T", Case.Key, Value), Case.Expected.has_value()) << Case.Key;
        EXPECT_FLOAT_EQ(Value, Case.Expected.value_or(-1.0f)) << Case.Key;
    }

    // Every value that did not parse was reported once, naming where it came from.
    EXPECT_EQ(Capture.Count(LogConfig, ELogVerbosity::Warning), 8);
    EXPECT_TRUE(Capture.Contains(LogConfig, ELogVerbosity::Warning, "typed.ini:10: [T] BBad=maybe is not a bool"));
    EXPECT_TRUE(Capture.Contains(LogConfig, ELogVerbosity::Warning, "typed.ini:16: [T] IBig=2147483648"));
}

TEST(FConfigFileTest, TextRoundTripsThroughToText)
{
    FConfigFile Original;
    Original.ParseText(GameIni, "DefaultGame.ini");
    // Adds the cases that are hard to write back: a duplicate that a plain '+' would drop on
    // reading, and a key with no values at all. Parsing into the same object keeps what was loaded
    // before.
    Original.ParseText("[Arrays]\n+List=a\n.List=a\n+List= spaced \n!Emptied\n", "more.ini");
    // Written out as it is, the leading quote would be read as the start of a quoted value, so
    // ToText has to quote and escape it.
    Original.SetString("Runtime", "Quoted", "\"starts with a quote");

    FConfigFile Copy;
    EXPECT_TRUE(Copy.ParseText(Original.ToText().Str(), "copy.ini"));
    // Fatal if the sections differ, because the loops below look up the same names in both
    // objects.
    ASSERT_EQ(Copy.GetSectionNames(), Original.GetSectionNames());
    for (const FString& Section : Original.GetSectionNames())
    {
        ASSERT_EQ(Copy.GetKeys(Section.Str()), Original.GetKeys(Section.Str())) << *Section;
        for (const FString& Key : Original.GetKeys(Section.Str()))
        {
            std::vector<FString> A, B;
            Original.GetArray(Section.Str(), Key.Str(), A);
            Copy.GetArray(Section.Str(), Key.Str(), B);
            EXPECT_EQ(A, B) << *Section << " " << *Key;
        }
    }
}

TEST(FConfigFileTest, UnreadableFileIsReportedAndChangesNothing)
{
    FLogCapture Capture;
    FConfigFile File;
    // Set before the failed load, to show that existing values survive it.
    File.SetString("Keep", "Me", "1");
    EXPECT_FALSE(File.LoadFromFile("/nonexistent/DefaultGame.ini"));
    EXPECT_TRUE(Capture.Contains(LogConfig, ELogVerbosity::Warning, "/nonexistent/DefaultGame.ini"));
    FString Value;
    EXPECT_TRUE(File.GetString("Keep", "Me", Value));
}

namespace
{
// A content folder and a user folder with ini files, removed afterwards.
class FConfigCacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        Root = std::filesystem::temp_directory_path() / ("gf_configtest_" + std::to_string(::getpid()));
        std::filesystem::remove_all(Root);
        ConfigDir = FPaths::Combine(Root.string(), "Content", "Config");
        UserDir = FPaths::Combine(Root.string(), "User");
        // The cache is one object shared by the whole process. It is reset here and again in
        // TearDown, so settings do not pass from one test to another.
        FConfigCache::Get().Reset();
    }
    void TearDown() override
    {
        FConfigCache::Get().Reset();
        std::filesystem::remove_all(Root);
    }
    // Nothing in the fixture creates the folders, so saving has to do it. A failed ASSERT_TRUE
    // leaves only this helper; the calling test is marked as failed but goes on.
    void Write(const FString& Path, const char* Text) { ASSERT_TRUE(FPaths::SaveStringToFile(Text, Path.Str())); }

    std::filesystem::path Root;
    FString ConfigDir;
    FString UserDir;
};
}

TEST_F(FConfigCacheTest, UserFilesLayerOverTheDefaults)
{
    Write(FPaths::Combine(ConfigDir, "DefaultGame.ini"), R"ini(
[/Script/GlimmerFen.GlimmerFenPlayerController]
bForceTouchControls=False
MouseSensitivity=1.0
+Levels=L_MainMenu
+Levels=L_Play
+Levels=L_Credits
Kept=from defaults
)ini");
    Write(FPaths::Combine(ConfigDir, "DefaultEngine.ini"), "[Core]\nMaxFps=120\n");
    Write(FPaths::Combine(ConfigDir, "DefaultEditorOnly.ini"), "[Extra]\nValue=5\n");
    Write(FPaths::Combine(UserDir, "Config", "Game.ini"), R"ini(
[/script/glimmerfen.glimmerfenplayercontroller]
bForceTouchControls=yes
-Levels=L_Credits
+Levels=L_Bonus
MouseSensitivity=fast
)ini");

    FLogCapture Capture;
    FConfigCache& Cache = FConfigCache::Get();
    // DefaultGame.ini is loaded under the name "Game", and the user's Config/Game.ini is then
    // applied on top of it.
    Cache.LoadDefaults(ConfigDir, UserDir);

    const char* Section = "/Script/GlimmerFen.GlimmerFenPlayerController";
    bool bTouch = false;
    EXPECT_TRUE(Cache.GetBool("Game", Section, "bForceTouchControls", bTouch));
    EXPECT_TRUE(bTouch) << "the user file wins";
    FString Kept;
    EXPECT_TRUE(Cache.GetString("game", Section, "Kept", Kept)) << "file names ignore case";
    EXPECT_EQ(Kept, "from defaults");
    std::vector<FString> Levels;
    EXPECT_TRUE(Cache.GetArray("Game", Section, "Levels", Levels));
    // The user file's operators act on the default list: L_Credits is removed from the three
    // entries and L_Bonus is added at the end.
    EXPECT_EQ(Levels, (std::vector<FString>{"L_MainMenu", "L_Play", "L_Bonus"}));
    int32 MaxFps = 0;
    EXPECT_TRUE(Cache.GetInt32("Engine", "Core", "MaxFps", MaxFps));
    EXPECT_EQ(MaxFps, 120);
    int32 Extra = 0;
    EXPECT_TRUE(Cache.GetInt32("EditorOnly", "Extra", "Value", Extra)) << "every Default*.ini is picked up";
    EXPECT_NE(Cache.FindConfigFile("Input"), nullptr) << "standard files exist even without an ini";

    // A bad override value is reported against the user file and line that set it.
    float Sensitivity = 0.0f;
    // The bad user value has replaced the default of 1.0, so the read fails; it does not fall back
    // to the default.
    EXPECT_FALSE(Cache.GetFloat("Game", Section, "MouseSensitivity", Sensitivity));
    EXPECT_TRUE(Capture.Contains(LogConfig, ELogVerbosity::Warning, "User/Config/Game.ini:6: "));

    EXPECT_FALSE(Cache.GetString("NoSuchFile", Section, "Kept", Kept));
    // Reset drops the standard files as well, so even "Game" is unknown until the next load.
    Cache.Reset();
    EXPECT_FALSE(Cache.GetString("Game", Section, "Kept", Kept));
    EXPECT_EQ(Cache.FindConfigFile("Game"), nullptr);
}

TEST_F(FConfigCacheTest, ReloadingStartsFromScratchAndMissingFilesAreFine)
{
    Write(FPaths::Combine(ConfigDir, "DefaultGame.ini"), "[S]\n+List=a\n");
    FConfigCache& Cache = FConfigCache::Get();
    // A value set at run time, before any load, which LoadDefaults must throw away.
    Cache.SetString("Game", "S", "RuntimeOnly", "1");
    Cache.LoadDefaults(ConfigDir, UserDir); // no user folder at all
    Cache.LoadDefaults(ConfigDir, UserDir);
    std::vector<FString> List;
    EXPECT_TRUE(Cache.GetArray("Game", "S", "List", List));
    EXPECT_EQ(List, (std::vector<FString>{"a"})) << "loading twice must not append twice";
    FString Value;
    EXPECT_FALSE(Cache.GetString("Game", "S", "RuntimeOnly", Value));

    FLogCapture Capture;
    Cache.LoadDefaults(FPaths::Combine(Root.string(), "Missing"), UserDir);
    EXPECT_TRUE(Capture.Contains(LogConfig, ELogVerbosity::Warning, "Missing"));
    // A missing defaults folder gives a warning but still leaves the standard files in place,
    // empty. The list from the earlier load is gone, so this load also started afresh.
    EXPECT_NE(Cache.FindConfigFile("Game"), nullptr);
    EXPECT_FALSE(Cache.GetArray("Game", "S", "List", List));
}
