/*
 * Pins the string rules for case, splitting and trimming, and the form text takes in a log.
 */
#include "Core/String.h"

#include <gtest/gtest.h>

TEST(FStringTest, SearchesIgnoreCaseByDefault)
{
    const FString s = "L_MainMenu";
    EXPECT_TRUE(s.Contains("mainmenu"));
    EXPECT_FALSE(s.Contains("mainmenu", false));
    EXPECT_TRUE(s.StartsWith("l_"));
    EXPECT_TRUE(s.EndsWith("MENU"));
    // A suffix longer than the string is simply no match.
    EXPECT_FALSE(FString("ab").EndsWith("abc"));
}

TEST(FStringTest, SplitsReplacesAndFormats)
{
    // Empty parts are dropped by default; passing false keeps the one between the commas.
    const auto parts = FString("a,,b,c").ParseIntoArray(",");
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[1], "b");
    EXPECT_EQ(FString("a,,b").ParseIntoArray(",", false).size(), 3u);
    EXPECT_EQ(FString("x.y.z").Replace(".", "::"), "x::y::z");
    EXPECT_EQ(FString::Printf("%d-%s", 7, "ok"), "7-ok");
    EXPECT_EQ(FString("  pad \t").TrimStartAndEnd(), "pad");
    EXPECT_EQ(FString("abc").Mid(1), "bc");
    EXPECT_EQ(FString("abc").Left(10), "abc");
}

TEST(FStringTest, ForLogEscapesControlCharactersAndCutsLongText)
{
    EXPECT_EQ(FString::ForLog("plain text"), "plain text");
    // The newline becomes a backslash and an "n", so the text cannot begin a log line of its own.
    EXPECT_EQ(FString::ForLog("L_Play\nLogTemp: Error: forged"), "L_Play\\nLogTemp: Error: forged");
    EXPECT_EQ(FString::ForLog("a\r\tb\x1b[31m\\"), "a\\r\\tb\\x1b[31m\\\\");
    EXPECT_EQ(FString::ForLog("caf\xC3\xA9"), "caf\xC3\xA9") << "UTF-8 text is kept";
    // 10 << 20 is 10485760 bytes; 200 are kept, followed by the full size.
    const std::string Huge(10 << 20, 'x');
    const FString Cut = FString::ForLog(Huge);
    EXPECT_EQ(Cut, std::string(200, 'x') + "... (10485760 bytes)");
}
