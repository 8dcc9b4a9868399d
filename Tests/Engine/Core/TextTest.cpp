/*
 * Fixes the exact display strings that text formatting and number conversion produce, and the
 * rules for comparing texts. The format and number tests build all their results while filling a
 * table, then compare them in a loop, so a failure names the row, counted from zero. The remaining
 * tests cover namespace and key, which give a localized text an identity apart from what it
 * displays.
 */
#include "Core/Text.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace
{
struct FTextCase
{
    FText Result;
    const char* Expected;
};
}

TEST(FTextTest, FormatReplacesIndexedPlaceholders)
{
    const FText Campfire = FText::Localized("Glimmerfen", "CampfireDefault", "Campfire");
    // Arguments may be texts, strings or numbers, and one argument may be used several times or
    // out of order. Numbers get thousands separators, and -0.0001 rounds to zero without its sign.
    // The last row has eleven arguments, so index 10 is the final one and index 1 the second.
    const std::vector<FTextCase> Cases = {
        {FText::Format(FText::FromString("Back to {0}"), Campfire), "Back to Campfire"},
        {FText::Format("{0}  -  health restored", Campfire), "Campfire  -  health restored"},
        {FText::Format("{1} before {0}", FString("a"), "b"), "b before a"},
        {FText::Format("{0}{0}!", "ha"), "haha!"},
        {FText::Format("{0} of {1}", 3, 5), "3 of 5"},
        {FText::Format("{0} points", 1234567), "1,234,567 points"},
        {FText::Format("x{0}", 2.5), "x2.5"},
        {FText::Format("x{0}", 2.5f), "x2.5"},
        {FText::Format("{0}", -0.0001), "0"},
        {FText::Format("{0}", static_cast<int64>(-9000)), "-9,000"},
        {FText::Format("{0}", 7u), "7"},
        // Placeholders without an argument, named ones and broken braces stay as written.
        {FText::Format("{0} and {2}", "one", "two"), "one and {2}"},
        {FText::Format("{Name} {0}", "x"), "{Name} x"},
        {FText::Format("{} {0", "x"), "{} {0"},
        {FText::Format("open { close }", "x"), "open { close }"},
        {FText::Format("{-1}{0x}", "x"), "{-1}{0x}"},
        {FText::Format("no placeholders"), "no placeholders"},
        // A backquote makes the next brace or backquote literal.
        {FText::Format("`{0} is {0}", "x"), "{0} is x"},
        {FText::Format("``{0}", "x"), "`x"},
        {FText::Format("a`b", "x"), "a`b"},
        // Indices past 9 read all their digits.
        {FText::Format("{10}{1}", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "ten"), "ten1"},
    };
    for (size_t I = 0; I < Cases.size(); ++I)
        EXPECT_EQ(Cases[I].Result.ToString(), Cases[I].Expected) << "case " << I;
}

TEST(FTextTest, NumbersAreGroupedAndRounded)
{
    // For an integer the second argument switches grouping. For a fraction the arguments are the
    // fewest and the most decimals, then grouping: 2.0 with 2 and 3 keeps two zeros. Halves go to
    // the even digit, so -1.25 at one decimal gives -1.2. Grouping follows rounding, as
    // 999999.9996 gains a digit and becomes 1,000,000. INT64_MIN is the hard integer: its
    // magnitude is one above the largest int64, so negating it first would overflow.
    const std::vector<FTextCase> Cases = {
        {FText::AsNumber(0), "0"},
        {FText::AsNumber(999), "999"},
        {FText::AsNumber(1000), "1,000"},
        {FText::AsNumber(-1234567), "-1,234,567"},
        {FText::AsNumber(123456), "123,456"},
        {FText::AsNumber(INT64_MIN), "-9,223,372,036,854,775,808"},
        {FText::AsNumber(1234567, false), "1234567"},
        {FText::AsNumber(2.5), "2.5"},
        {FText::AsNumber(2.0), "2"},
        {FText::AsNumber(2.0, 2, 3), "2.00"},
        {FText::AsNumber(1.23456, 0, 3), "1.235"},
        {FText::AsNumber(1234.5678, 0, 2), "1,234.57"},
        {FText::AsNumber(1234.5678, 0, 2, false), "1234.57"},
        {FText::AsNumber(-0.5, 0, 0), "0"}, // ties go to even, and a rounded zero loses its sign
        {FText::AsNumber(1.5, 0, 0), "2"},
        {FText::AsNumber(-1.25, 1, 1), "-1.2"},
        {FText::AsNumber(0.1, 5, 3), "0.100"}, // the minimum never exceeds the maximum
        {FText::AsNumber(999999.9996, 0, 3), "1,000,000"},
    };
    for (size_t I = 0; I < Cases.size(); ++I)
        EXPECT_EQ(Cases[I].Result.ToString(), Cases[I].Expected) << "case " << I;
}

TEST(FTextTest, LocalizedTextsKeepTheirIdentity)
{
    const FText Title = FText::Localized("Glimmerfen", "SavedTitle", "Progress saved!");
    EXPECT_TRUE(Title.IsLocalized());
    EXPECT_EQ(Title.GetNamespace(), "Glimmerfen");
    EXPECT_EQ(Title.GetKey(), "SavedTitle");
    EXPECT_EQ(Title.GetSourceString(), "Progress saved!");
    EXPECT_EQ(Title.ToString(), "Progress saved!"); // no translations: the source is displayed
    EXPECT_FALSE(Title.IsEmpty());

    const FText Plain = FText::FromString("Progress saved!");
    EXPECT_FALSE(Plain.IsLocalized());
    EXPECT_TRUE(Plain.GetNamespace().IsEmpty());
    EXPECT_TRUE(Plain.GetKey().IsEmpty());
    EXPECT_EQ(Plain.GetSourceString(), "Progress saved!");

    // Equality is by display string; identity is by namespace and key.
    EXPECT_TRUE(Title.EqualTo(Plain));
    EXPECT_FALSE(Title.IdenticalTo(Plain));
    // The source text plays no part in identity, so a changed wording under the same key still
    // matches.
    EXPECT_TRUE(Title.IdenticalTo(FText::Localized("Glimmerfen", "SavedTitle", "Changed source")));
    // EqualTo respects case, unlike the default searches of FString.
    EXPECT_FALSE(Title.EqualTo(FText::FromString("progress saved!")));
    EXPECT_TRUE(Title.EqualToCaseIgnored(FText::FromString("progress SAVED!")));

    // The result displays the same words but carries no key, even though the pattern is nothing
    // but the argument.
    const FText Formatted = FText::Format("{0}", Title);
    EXPECT_FALSE(Formatted.IsLocalized());
    EXPECT_TRUE(Formatted.EqualTo(Title));
}

TEST(FTextTest, EmptyTexts)
{
    // An empty text may come from GetEmpty, the default constructor or a string, and carries no
    // identity in its default form.
    EXPECT_TRUE(FText::GetEmpty().IsEmpty());
    EXPECT_TRUE(FText().IsEmpty());
    EXPECT_FALSE(FText().IsLocalized());
    EXPECT_TRUE(FText::FromString("").EqualTo(FText::GetEmpty()));
    // An argument without a placeholder is dropped, not appended.
    EXPECT_TRUE(FText::Format(FText::GetEmpty(), "x").IsEmpty());
}
