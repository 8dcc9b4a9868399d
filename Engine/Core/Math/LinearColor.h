// FLinearColor: a colour of four floats (R, G, B, A) in linear space, the form lighting, blending
// and interpolation work in. Channels are not clamped (values above 1 are valid HDR). Conversion to
// the 8-bit FColor applies the sRGB transfer curve when asked; HSV forms pack (H in degrees, S, V)
// into (R, G, B).
#pragma once

#include "Core/Math/Color.h"
#include "Core/Math/MathUtility.h"
#include "Core/String.h"

struct FVector;

struct FLinearColor
{
    float R = 0.f;
    float G = 0.f;
    float B = 0.f;
    float A = 0.f;

    static const FLinearColor White;       // (1, 1, 1, 1)
    static const FLinearColor Black;       // (0, 0, 0, 1)
    static const FLinearColor Transparent; // (0, 0, 0, 0)
    static const FLinearColor Red;         // (1, 0, 0, 1)
    static const FLinearColor Green;       // (0, 1, 0, 1)
    static const FLinearColor Blue;        // (0, 0, 1, 1)
    static const FLinearColor Yellow;      // (1, 1, 0, 1)
    static const FLinearColor Gray;        // (0.5, 0.5, 0.5, 1)

    // Transparent black (all channels 0).
    constexpr FLinearColor() = default;
    constexpr FLinearColor(float InR, float InG, float InB, float InA = 1.f) : R(InR), G(InG), B(InB), A(InA) {}
    // Decodes an sRGB FColor: RGB through the sRGB curve, alpha / 255.
    FLinearColor(const FColor& C);
    // (X, Y, Z) as (R, G, B) with alpha 1.
    explicit FLinearColor(const FVector& V);

    constexpr FLinearColor operator+(const FLinearColor& C) const { return {R + C.R, G + C.G, B + C.B, A + C.A}; }
    constexpr FLinearColor operator-(const FLinearColor& C) const { return {R - C.R, G - C.G, B - C.B, A - C.A}; }
    // Channel-wise product.
    constexpr FLinearColor operator*(const FLinearColor& C) const { return {R * C.R, G * C.G, B * C.B, A * C.A}; }
    constexpr FLinearColor operator/(const FLinearColor& C) const { return {R / C.R, G / C.G, B / C.B, A / C.A}; }
    // Every channel, alpha included, times S.
    constexpr FLinearColor operator*(float S) const { return {R * S, G * S, B * S, A * S}; }
    constexpr FLinearColor operator/(float S) const { return {R / S, G / S, B / S, A / S}; }
    FLinearColor& operator+=(const FLinearColor& C) { R += C.R; G += C.G; B += C.B; A += C.A; return *this; }
    FLinearColor& operator-=(const FLinearColor& C) { R -= C.R; G -= C.G; B -= C.B; A -= C.A; return *this; }
    FLinearColor& operator*=(const FLinearColor& C) { R *= C.R; G *= C.G; B *= C.B; A *= C.A; return *this; }
    FLinearColor& operator*=(float S) { R *= S; G *= S; B *= S; A *= S; return *this; }
    FLinearColor& operator/=(float S) { R /= S; G /= S; B /= S; A /= S; return *this; }
    constexpr bool operator==(const FLinearColor& C) const { return R == C.R && G == C.G && B == C.B && A == C.A; }
    constexpr bool operator!=(const FLinearColor& C) const { return !(*this == C); }

    // Every channel within Tolerance.
    bool Equals(const FLinearColor& C, float Tolerance = static_cast<float>(KINDA_SMALL_NUMBER)) const
    {
        return FMath::Abs(R - C.R) <= Tolerance && FMath::Abs(G - C.G) <= Tolerance && FMath::Abs(B - C.B) <= Tolerance &&
               FMath::Abs(A - C.A) <= Tolerance;
    }
    // Same colour with alpha replaced.
    constexpr FLinearColor CopyWithNewOpacity(float NewOpacity) const { return {R, G, B, NewOpacity}; }
    // Channels clamped to [InMin, InMax].
    FLinearColor GetClamped(float InMin = 0.f, float InMax = 1.f) const
    {
        return {FMath::Clamp(R, InMin, InMax), FMath::Clamp(G, InMin, InMax), FMath::Clamp(B, InMin, InMax), FMath::Clamp(A, InMin, InMax)};
    }
    // Perceived brightness: 0.3 R + 0.59 G + 0.11 B.
    constexpr float GetLuminance() const { return R * 0.3f + G * 0.59f + B * 0.11f; }
    // RGB moved toward their luminance grey by Desaturation (0 unchanged, 1 fully grey); alpha kept.
    FLinearColor Desaturate(float Desaturation) const;
    float GetMax() const { return FMath::Max(FMath::Max(FMath::Max(R, G), B), A); }
    float GetMin() const { return FMath::Min(FMath::Min(FMath::Min(R, G), B), A); }

    // Quantises to 8 bits: channels clamped to [0, 1], RGB through the sRGB encode curve when
    // bSRGB (alpha never), then rounded to the nearest step. 0.5 linear encodes to 188.
    FColor ToFColor(bool bSRGB) const;
    // (H, S, V, A): H in degrees [0, 360) in R, saturation in G, value in B, alpha kept.
    FLinearColor LinearRGBToHSV() const;
    // Inverse of LinearRGBToHSV: reads H (degrees, any range) from R, S from G, V from B.
    FLinearColor HSVToLinearRGB() const;

    // Channel-wise linear interpolation.
    static FLinearColor Lerp(const FLinearColor& From, const FLinearColor& To, float Alpha) { return From + (To - From) * Alpha; }
    // Interpolates in HSV: hue the short way round the colour wheel (red to blue passes magenta),
    // saturation, value and alpha linearly.
    static FLinearColor LerpUsingHSV(const FLinearColor& From, const FLinearColor& To, float Progress);
    // Euclidean distance of the four channels.
    static float Dist(const FLinearColor& V1, const FLinearColor& V2);

    // "(R=%f,G=%f,B=%f,A=%f)".
    FString ToString() const;
};

constexpr FLinearColor operator*(float S, const FLinearColor& C) { return C * S; }

inline constexpr FLinearColor FLinearColor::White{1.f, 1.f, 1.f, 1.f};
inline constexpr FLinearColor FLinearColor::Black{0.f, 0.f, 0.f, 1.f};
inline constexpr FLinearColor FLinearColor::Transparent{0.f, 0.f, 0.f, 0.f};
inline constexpr FLinearColor FLinearColor::Red{1.f, 0.f, 0.f, 1.f};
inline constexpr FLinearColor FLinearColor::Green{0.f, 1.f, 0.f, 1.f};
inline constexpr FLinearColor FLinearColor::Blue{0.f, 0.f, 1.f, 1.f};
inline constexpr FLinearColor FLinearColor::Yellow{1.f, 1.f, 0.f, 1.f};
inline constexpr FLinearColor FLinearColor::Gray{0.5f, 0.5f, 0.5f, 1.f};
