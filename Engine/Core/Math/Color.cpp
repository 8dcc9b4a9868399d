/*
 * Converts 8-bit colours to text, to and from hex, and to floats by plain division. FromHex
 * reports malformed input only through its transparent black result, which the valid string
 * "00000000" also produces.
 */
#include "Core/Math/Color.h"

#include "Core/Math/LinearColor.h"

#include <cstdio>

FLinearColor FColor::ReinterpretAsLinear() const
{
    return FLinearColor(R / 255.f, G / 255.f, B / 255.f, A / 255.f);
}

FString FColor::ToHex() const { return FString::Printf("%02X%02X%02X%02X", R, G, B, A); }

FColor FColor::FromHex(std::string_view Hex)
{
    if (!Hex.empty() && Hex.front() == '#')
        Hex.remove_prefix(1);
    // Both accepted lengths are even, so the loop below can read Hex[i + 1] without a further
    // check.
    if (Hex.size() != 6 && Hex.size() != 8)
        return FColor();
    auto Digit = [](char C) -> int32 {
        if (C >= '0' && C <= '9')
            return C - '0';
        if (C >= 'a' && C <= 'f')
            return C - 'a' + 10;
        if (C >= 'A' && C <= 'F')
            return C - 'A' + 10;
        return -1;
    };
    // Alpha starts at 255 and is overwritten only by an eight-digit string: "FF8000" gives (255,
    // 128, 0, 255).
    uint8 Channels[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < Hex.size(); i += 2)
    {
        const int32 Hi = Digit(Hex[i]);
        const int32 Lo = Digit(Hex[i + 1]);
        if (Hi < 0 || Lo < 0)
            return FColor();
        Channels[i / 2] = static_cast<uint8>(Hi * 16 + Lo);
    }
    return FColor(Channels[0], Channels[1], Channels[2], Channels[3]);
}

FString FColor::ToString() const { return FString::Printf("(R=%u,G=%u,B=%u,A=%u)", R, G, B, A); }
