/*
 * Checks colour conversion between linear floats and bytes, the HSV form, blending, and text
 * forms. Bytes can be read in two ways: constructing an FLinearColor from an FColor undoes the
 * sRGB curve, while ReinterpretAsLinear just divides by 255. Each must be paired with the matching
 * flag of ToFColor to get the same bytes back. HSV values travel in an FLinearColor too, so there
 * R, G and B mean hue in degrees, saturation and value.
 */
#include "Core/Math/Color.h"
#include "Core/Math/LinearColor.h"

#include "MathTestHelpers.h"

#include <gtest/gtest.h>

TEST(FLinearColorTest, SRGBEncodeOfKnownValues)
{
    struct FCase
    {
        float Linear;
        uint8 SRGB;
        uint8 Raw;
    };
    // Raw is the value times 255, rounded to nearest: 0.5 gives 127.5 and so 128, and 0.01 gives
    // 2.55 and so 3. Inputs outside 0 to 1 are clamped. At 0.0031308 the sRGB curve changes from
    // its straight part to its power part; below that the slope is 12.92, so 0.001 gives 3.29 and
    // so 3.
    const FCase Cases[] = {
        {0.f, 0, 0},       {1.f, 255, 255},   {0.5f, 188, 128},   {0.18f, 118, 46},  {0.0031308f, 10, 1},
        {0.001f, 3, 0},    {0.75f, 225, 191}, {0.01f, 25, 3},     {-0.5f, 0, 0},     {2.f, 255, 255},
    };
    for (const FCase& C : Cases)
    {
        const FColor Encoded = FLinearColor(C.Linear, C.Linear, C.Linear, 1.f).ToFColor(true);
        EXPECT_EQ(Encoded.R, C.SRGB) << C.Linear;
        EXPECT_EQ(Encoded.G, C.SRGB) << C.Linear;
        EXPECT_EQ(Encoded.B, C.SRGB) << C.Linear;
        EXPECT_EQ(FLinearColor(C.Linear, 0.f, 0.f, 1.f).ToFColor(false).R, C.Raw) << C.Linear;
    }
    // Alpha is never curve-encoded.
    EXPECT_EQ(FLinearColor(1.f, 1.f, 1.f, 0.5f).ToFColor(true).A, 128);
    // Alpha is only scaled: 0.25 * 255 = 63.75, which rounds to 64.
    EXPECT_EQ(FLinearColor(1.f, 1.f, 1.f, 0.25f).ToFColor(true).A, 64);
}

TEST(FLinearColorTest, EveryByteSurvivesDecodeAndEncode)
{
    for (int32 i = 0; i < 256; ++i)
    {
        const uint8 V = static_cast<uint8>(i);
        // The channels get different values, so swapped channels would show up as well as rounding
        // errors.
        const FColor Original(V, static_cast<uint8>(255 - i), V, static_cast<uint8>(i / 2));
        ASSERT_EQ(FLinearColor(Original).ToFColor(true), Original) << i;
        ASSERT_EQ(Original.ReinterpretAsLinear().ToFColor(false), Original) << i;
    }
    // Byte 188 decodes to 0.50289, not 0.5, because encoding 0.5 had to round to a whole byte.
    // Bytes survive the round trip exactly; arbitrary floats do not.
    EXPECT_NEAR(FLinearColor(FColor(188, 128, 10, 255)).R, 0.50289f, 1e-5f);
    EXPECT_NEAR(FLinearColor(FColor(188, 128, 10, 255)).G, 0.21586f, 1e-5f);
    EXPECT_NEAR(FLinearColor(FColor(188, 128, 10, 255)).B, 0.0030353f, 1e-6f);
    EXPECT_FLOAT_EQ(FColor(51, 0, 0, 102).ReinterpretAsLinear().R, 0.2f);
    EXPECT_FLOAT_EQ(FColor(51, 0, 0, 102).ReinterpretAsLinear().A, 0.4f);
}

TEST(FLinearColorTest, HSVOfKnownColours)
{
    struct FCase
    {
        FLinearColor RGB;
        FLinearColor HSV;
    };
    // Value is the largest channel and saturation is the spread divided by it: (0.5, 0.25, 0.25)
    // gives value 0.5 and saturation 0.25 / 0.5 = 0.5. Greys have no hue and black has no
    // saturation either; both are reported as 0, which keeps the conversion free of a division by
    // zero.
    const FCase Cases[] = {
        {{1, 0, 0, 1}, {0, 1, 1, 1}},         {{0, 1, 0, 0.5f}, {120, 1, 1, 0.5f}}, {{0, 0, 1, 1}, {240, 1, 1, 1}},
        {{1, 1, 0, 1}, {60, 1, 1, 1}},        {{0.5f, 0.25f, 0.25f, 1}, {0, 0.5f, 0.5f, 1}},
        {{1, 0, 0.5f, 1}, {330, 1, 1, 1}},    {{0.4f, 0.4f, 0.4f, 1}, {0, 0, 0.4f, 1}}, {{0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const FCase& C : Cases)
    {
        EXPECT_TRUE(ColorsNear(C.RGB.LinearRGBToHSV(), C.HSV)) << *C.RGB.ToString();
        EXPECT_TRUE(ColorsNear(C.HSV.HSVToLinearRGB(), C.RGB)) << *C.HSV.ToString();
    }
    // Hue is taken modulo a full turn.
    EXPECT_TRUE(ColorsNear(FLinearColor(360, 1, 1, 1).HSVToLinearRGB(), FLinearColor::Red));
    // A negative hue wraps upwards: -120 becomes 240, which is blue.
    EXPECT_TRUE(ColorsNear(FLinearColor(-120, 1, 1, 1).HSVToLinearRGB(), FLinearColor::Blue));
}

TEST(FLinearColorTest, HSVRoundTripsArbitraryColours)
{
    for (float R = 0.f; R <= 1.f; R += 0.125f)
        for (float G = 0.f; G <= 1.f; G += 0.25f)
            for (float B = 0.f; B <= 1.f; B += 0.2f)
            {
                const FLinearColor C(R, G, B, 0.7f);
                EXPECT_TRUE(ColorsNear(C.LinearRGBToHSV().HSVToLinearRGB(), C)) << *C.ToString();
            }
}

TEST(FLinearColorTest, LerpUsingHSVTurnsHueTheShortWay)
{
    // Red (0) to blue (240): the short way passes magenta (300), not green (120).
    EXPECT_TRUE(ColorsNear(FLinearColor::LerpUsingHSV(FLinearColor::Red, FLinearColor::Blue, 0.5f), FLinearColor(1, 0, 1, 1)));
    // Hue 350 to hue 10 passes red (0), not cyan (180).
    const FLinearColor From = FLinearColor(350, 1, 1, 1).HSVToLinearRGB();
    const FLinearColor To = FLinearColor(10, 1, 1, 1).HSVToLinearRGB();
    // Averaging the numbers 350 and 10 would give 180. The looser tolerance allows for the
    // conversions to HSV and back.
    EXPECT_TRUE(ColorsNear(FLinearColor::LerpUsingHSV(From, To, 0.5f), FLinearColor::Red, 1e-4f));
    // The short way is 20 degrees, so a quarter of it leads from 350 to 355.
    EXPECT_NEAR(FLinearColor::LerpUsingHSV(From, To, 0.25f).LinearRGBToHSV().R, 355.f, 1e-3f);

    // A health bar from red to green goes through yellow, with alpha and value blended linearly.
    const FLinearColor Low(0.9f, 0.1f, 0.05f, 1.f);
    const FLinearColor High(0.2f, 0.9f, 0.2f, 0.f);
    const FLinearColor Mid = FLinearColor::LerpUsingHSV(Low, High, 0.5f);
    const FLinearColor MidHSV = Mid.LinearRGBToHSV();
    // The hues are about 3.5 and 120, so the midpoint lies near 62; the bounds leave room around
    // yellow at 60.
    EXPECT_GT(MidHSV.R, 50.f);
    EXPECT_LT(MidHSV.R, 70.f);
    // Both ends have 0.9 as their largest channel, so the value must stay there and the bar does
    // not darken halfway.
    EXPECT_NEAR(MidHSV.B, 0.9f, 1e-5f);
    EXPECT_NEAR(Mid.A, 0.5f, 1e-6f);
    EXPECT_TRUE(ColorsNear(FLinearColor::LerpUsingHSV(Low, High, 0.f), Low));
    EXPECT_TRUE(ColorsNear(FLinearColor::LerpUsingHSV(Low, High, 1.f), High));
}

TEST(FLinearColorTest, ArithmeticScalesAlphaToo)
{
    const FLinearColor C(0.2f, 0.4f, 0.6f, 0.8f);
    EXPECT_TRUE(ColorsNear(C * 0.5f, FLinearColor(0.1f, 0.2f, 0.3f, 0.4f)));
    EXPECT_TRUE(ColorsNear(C * FLinearColor(2, 0, 1, 0.5f), FLinearColor(0.4f, 0, 0.6f, 0.4f)));
    EXPECT_TRUE(ColorsNear(C + FLinearColor(0.1f, 0.1f, 0.1f, 0.1f) - FLinearColor(0.3f, 0, 0, 0), FLinearColor(0, 0.5f, 0.7f, 0.9f)));
    EXPECT_TRUE(ColorsNear(FLinearColor::Lerp(FLinearColor::Black, FLinearColor::White, 0.25f), FLinearColor(0.25f, 0.25f, 0.25f, 1)));
    // The generic Lerp must give the same result as the colour's own.
    EXPECT_TRUE(ColorsNear(FMath::Lerp(FLinearColor::Black, FLinearColor::White, 0.25f), FLinearColor(0.25f, 0.25f, 0.25f, 1)));
    EXPECT_EQ(C.CopyWithNewOpacity(0.1f), FLinearColor(0.2f, 0.4f, 0.6f, 0.1f));
}

TEST(FLinearColorTest, LuminanceAndDesaturate)
{
    EXPECT_FLOAT_EQ(FLinearColor::White.GetLuminance(), 1.f);
    // Red contributes 0.3 to the luminance, and white giving 1 means the three weights add up to
    // 1.
    EXPECT_FLOAT_EQ(FLinearColor(1, 0, 0, 1).GetLuminance(), 0.3f);
    const FLinearColor C(1.f, 0.5f, 0.f, 0.6f);
    const float Lum = C.GetLuminance();
    EXPECT_TRUE(ColorsNear(C.Desaturate(1.f), FLinearColor(Lum, Lum, Lum, 0.6f)));
    EXPECT_TRUE(ColorsNear(C.Desaturate(0.f), C));
    // Halfway, each channel is the mean of itself and the luminance, while alpha stays as it was.
    EXPECT_TRUE(ColorsNear(C.Desaturate(0.5f), FLinearColor((1 + Lum) / 2, (0.5f + Lum) / 2, Lum / 2, 0.6f)));
}

TEST(FLinearColorTest, TextForms)
{
    EXPECT_EQ(FLinearColor(1.f, 0.5f, 0.f, 1.f).ToString(), "(R=1.000000,G=0.500000,B=0.000000,A=1.000000)");
    EXPECT_EQ(FColor(255, 128, 0, 255).ToHex(), "FF8000FF");
    // The leading '#' is optional, and six digits imply an alpha of 255.
    EXPECT_EQ(FColor::FromHex("#FF8000"), FColor(255, 128, 0, 255));
    EXPECT_EQ(FColor::FromHex("0a0B0c80"), FColor(10, 11, 12, 128));
    EXPECT_EQ(FColor::FromHex("xyz"), FColor());
    // The length is right but G is not a hex digit. Bad input yields a default-constructed colour,
    // so callers cannot tell it from text that spells that same colour.
    EXPECT_EQ(FColor::FromHex("12345G"), FColor());
    EXPECT_EQ(FColor(1, 2, 3, 4).ToString(), "(R=1,G=2,B=3,A=4)");
}
