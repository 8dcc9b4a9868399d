// FColor: an 8-bit-per-channel colour (R, G, B, A), stored in that order. Its RGB values are
// sRGB-encoded when converted to and from FLinearColor (the default constructor of FLinearColor
// from FColor decodes them); alpha is always linear.
#pragma once

#include "Core/CoreTypes.h"
#include "Core/String.h"

struct FLinearColor;

struct FColor
{
    uint8 R = 0;
    uint8 G = 0;
    uint8 B = 0;
    uint8 A = 0;

    static const FColor White;
    static const FColor Black;
    static const FColor Transparent;
    static const FColor Red;
    static const FColor Green;
    static const FColor Blue;
    static const FColor Yellow;
    static const FColor Cyan;
    static const FColor Magenta;
    static const FColor Orange;

    // Transparent black (all channels 0).
    constexpr FColor() = default;
    constexpr FColor(uint8 InR, uint8 InG, uint8 InB, uint8 InA = 255) : R(InR), G(InG), B(InB), A(InA) {}

    constexpr bool operator==(const FColor& C) const { return R == C.R && G == C.G && B == C.B && A == C.A; }
    constexpr bool operator!=(const FColor& C) const { return !(*this == C); }

    // Each channel / 255 without the sRGB decode.
    FLinearColor ReinterpretAsLinear() const;
    // "RRGGBBAA" in upper-case hex.
    FString ToHex() const;
    // Parses "RRGGBB" or "RRGGBBAA" (an optional leading '#'); alpha 255 when absent. A malformed
    // string gives transparent black.
    static FColor FromHex(std::string_view Hex);
    // 0xAARRGGBB.
    constexpr uint32 ToPackedARGB() const { return (uint32(A) << 24) | (uint32(R) << 16) | (uint32(G) << 8) | uint32(B); }
    // "(R=%u,G=%u,B=%u,A=%u)".
    FString ToString() const;
};

inline constexpr FColor FColor::White{255, 255, 255, 255};
inline constexpr FColor FColor::Black{0, 0, 0, 255};
inline constexpr FColor FColor::Transparent{0, 0, 0, 0};
inline constexpr FColor FColor::Red{255, 0, 0, 255};
inline constexpr FColor FColor::Green{0, 255, 0, 255};
inline constexpr FColor FColor::Blue{0, 0, 255, 255};
inline constexpr FColor FColor::Yellow{255, 255, 0, 255};
inline constexpr FColor FColor::Cyan{0, 255, 255, 255};
inline constexpr FColor FColor::Magenta{255, 0, 255, 255};
inline constexpr FColor FColor::Orange{243, 156, 18, 255};
