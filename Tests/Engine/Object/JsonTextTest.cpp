#include "Object/JsonText.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>

TEST(JsonTextTest, NestingIsMeasuredWithoutRecursionAndBracketsInStringsDoNotCount)
{
    const struct
    {
        std::string Text;
        int32 Depth;
    } Cases[] = {
        {"3", 0},
        {"[]", 1},
        {R"({"a": [1, {"b": []}]})", 4},
        {R"(["[[[[", "\"]]{{"])", 1},
        {"[[[[", 4},                             // malformed: measured as far as it goes
        {"]]][", 1},                             // closers before openers never go below zero
        {std::string(200000, '['), GMaxJsonDepth + 1},  // counting stops past the limit
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(MeasureJsonDepth(Case.Text), Case.Depth) << Case.Text.substr(0, 40);
}

TEST(JsonTextTest, ParsesUpToTheLimitAndRefusesDeeperOrMalformedText)
{
    const auto Nested = [](int32 Depth) { return std::string(size_t(Depth), '[') + std::string(size_t(Depth), ']'); };
    nlohmann::json Out;
    FString Error;
    EXPECT_TRUE(ParseJsonText(Nested(GMaxJsonDepth), Out, Error)) << Error;
    EXPECT_TRUE(Out.is_array());

    EXPECT_FALSE(ParseJsonText(Nested(GMaxJsonDepth + 1), Out, Error));
    EXPECT_TRUE(Out.is_null());
    EXPECT_EQ(Error, "nested deeper than 64 levels");
    EXPECT_FALSE(ParseJsonText(Nested(90000), Out, Error));

    EXPECT_FALSE(ParseJsonText(R"({"a": )", Out, Error));
    EXPECT_TRUE(Error.StartsWith("not valid JSON: ")) << Error;
    // Numbers past the double range are not turned into infinities.
    EXPECT_FALSE(ParseJsonText("[1e999]", Out, Error));
}
