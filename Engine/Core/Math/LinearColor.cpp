/*
 * Implements the colour conversions between linear floats, sRGB bytes and HSV. Decoding bytes goes
 * through a 256-entry table, while encoding evaluates the curve per channel and then rounds. HSV
 * values travel in an ordinary FLinearColor, so the caller has to keep track of which form a value
 * is in. LerpUsingHSV converts both ends to HSV, blends there and converts back.
 */
#include "Core/Math/LinearColor.h"

#include "Core/Math/Vector.h"

#include <array>

namespace
{
// The sRGB decode of every 8-bit value, built once.
const std::array<float, 256>& SRGBToLinearTable()
{
    // A function-local static is initialised on first use, and only once even with several
    // threads, so colours can be decoded during static initialisation too.
    static const std::array<float, 256> Table = [] {
        std::array<float, 256> T{};
        for (int32 i = 0; i < 256; ++i)
        {
            const double C = i / 255.0;
            T[i] = static_cast<float>(C <= 0.04045 ? C / 12.92 : std::pow((C + 0.055) / 1.055, 2.4));
        }
        return T;
    }();
    return Table;
}

// Adding 0.5 before the floor rounds to the nearest step: 0.5 becomes 127.5, then 128. The input
// must already lie in [0, 1] to fit a uint8.
uint8 Quantize(double C01) { return static_cast<uint8>(std::floor(C01 * 255.0 + 0.5)); }

double LinearToSRGB(double C) { return C <= 0.0031308 ? C * 12.92 : 1.055 * std::pow(C, 1.0 / 2.4) - 0.055; }
}

FLinearColor::FLinearColor(const FColor& C)
    : R(SRGBToLinearTable()[C.R]), G(SRGBToLinearTable()[C.G]), B(SRGBToLinearTable()[C.B]), A(C.A / 255.f)
{
}

FLinearColor::FLinearColor(const FVector& V)
    : R(static_cast<float>(V.X)), G(static_cast<float>(V.Y)), B(static_cast<float>(V.Z)), A(1.f)
{
}

FLinearColor FLinearColor::Desaturate(float Desaturation) const
{
    const float Lum = GetLuminance();
    return FLinearColor(R + (Lum - R) * Desaturation, G + (Lum - G) * Desaturation, B + (Lum - B) * Desaturation, A);
}

FColor FLinearColor::ToFColor(bool bSRGB) const
{
    // Clamp to [0, 1] first (a NaN channel fails both comparisons and quantises to 0).
    auto Channel = [bSRGB](float V, bool bColour) {
        double C = V > 0.f ? (V < 1.f ? double(V) : 1.0) : 0.0;
        if (bSRGB && bColour)
            C = LinearToSRGB(C);
        return Quantize(C);
    };
    return FColor(Channel(R, true), Channel(G, true), Channel(B, true), Channel(A, false));
}

FLinearColor FLinearColor::LinearRGBToHSV() const
{
    const float MaxC = FMath::Max(FMath::Max(R, G), B);
    const float MinC = FMath::Min(FMath::Min(R, G), B);
    const float Delta = MaxC - MinC;
    // A grey has no hue; leaving it at 0 also avoids dividing by a zero Delta.
    float Hue = 0.f;
    if (Delta > 0.f)
    {
        // The largest channel selects a 120-degree span centred on 0, 120 or 240. For (0, 0.5, 1)
        // blue is largest, so the hue is 60 * (-0.5 + 4) = 210.
        if (MaxC == R)
            Hue = 60.f * ((G - B) / Delta);
        else if (MaxC == G)
            Hue = 60.f * ((B - R) / Delta + 2.f);
        else
            Hue = 60.f * ((R - G) / Delta + 4.f);
        if (Hue < 0.f)
            Hue += 360.f;
        // Adding 360 to a tiny negative hue can round to exactly 360, which belongs at 0.
        if (Hue >= 360.f)
            Hue -= 360.f;
    }
    const float Saturation = MaxC > 0.f ? Delta / MaxC : 0.f;
    return FLinearColor(Hue, Saturation, MaxC, A);
}

FLinearColor FLinearColor::HSVToLinearRGB() const
{
    const float Hue = static_cast<float>(FMath::Wrap(double(R), 0.0, 360.0));
    const float S = G;
    const float V = B;
    const float H6 = Hue / 60.f;
    // Should Hue come out as exactly 360, Sector is held at 5 and F becomes 1, which gives the
    // same colour as hue 0.
    const int32 Sector = FMath::Clamp(FMath::FloorToInt(H6), 0, 5);
    const float F = H6 - static_cast<float>(Sector);
    const float P = V * (1.f - S);
    const float Q = V * (1.f - S * F);
    const float T = V * (1.f - S * (1.f - F));
    // P is the smallest channel, V the largest, and Q or T the one falling or rising within the
    // sector. Hue 210 with S = V = 1 gives sector 3, F 0.5, P 0 and Q 0.5, so the result is (0,
    // 0.5, 1).
    switch (Sector)
    {
    case 0: return FLinearColor(V, T, P, A);
    case 1: return FLinearColor(Q, V, P, A);
    case 2: return FLinearColor(P, V, T, A);
    case 3: return FLinearColor(P, Q, V, A);
    case 4: return FLinearColor(T, P, V, A);
    default: return FLinearColor(V, P, Q, A);
    }
}

FLinearColor FLinearColor::LerpUsingHSV(const FLinearColor& From, const FLinearColor& To, float Progress)
{
    const FLinearColor FromHSV = From.LinearRGBToHSV();
    const FLinearColor ToHSV = To.LinearRGBToHSV();

    // Keeps the turn within 180 degrees. Red (0) to blue (240) becomes -120, so halfway is -60,
    // which wraps to 300, magenta.
    float HueDelta = ToHSV.R - FromHSV.R;
    if (HueDelta > 180.f)
        HueDelta -= 360.f;
    else if (HueDelta < -180.f)
        HueDelta += 360.f;
    float Hue = std::fmod(FromHSV.R + HueDelta * Progress, 360.f);
    // std::fmod keeps the sign of its first argument, so a backward turn can leave a negative hue.
    if (Hue < 0.f)
        Hue += 360.f;

    const FLinearColor Blended(Hue, FMath::Lerp(FromHSV.G, ToHSV.G, Progress), FMath::Lerp(FromHSV.B, ToHSV.B, Progress),
                               FMath::Lerp(FromHSV.A, ToHSV.A, Progress));
    return Blended.HSVToLinearRGB();
}

float FLinearColor::Dist(const FLinearColor& V1, const FLinearColor& V2)
{
    const FLinearColor D = V2 - V1;
    return std::sqrt(D.R * D.R + D.G * D.G + D.B * D.B + D.A * D.A);
}

FString FLinearColor::ToString() const { return FString::Printf("(R=%f,G=%f,B=%f,A=%f)", R, G, B, A); }
