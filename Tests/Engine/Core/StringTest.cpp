#include "Core/String.h"

#include <gtest/gtest.h>

TEST(FStringTest, SearchesIgnoreCaseByDefault)
{
    const FString s = "L_MainMenu";
    EXPECT_TRUE(s.Contains("mainmenu"));
    EXPECT_FALSE(s.Contains("mainmenu", false));
    EXPECT_TRUE(s.StartsWith("l_"));
    EXPECT_TRUE(s.EndsWith("MENU"));
    EXPECT_FALSE(FString("ab").EndsWith("abc"));
}

TEST(FStringTest, SplitsReplacesAndFormats)
{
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
