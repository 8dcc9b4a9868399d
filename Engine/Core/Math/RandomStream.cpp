/*
 * Turns the stream's 32-bit state into fractions, bounded integers, unit vectors and box points;
 * everything but the raw state draw and reseeding goes through GetFraction, so each draw shifts
 * all later results.
 */
#include "Core/Math/RandomStream.h"

#include "Core/Math/Box.h"
#include "Core/Math/MathUtility.h"

#include <bit>

void FRandomStream::GenerateNewSeed()
{
    const int32 High = FMath::Rand();
    const int32 Low = FMath::Rand();
    // Initialize also replaces the initial seed, so a later Reset returns here.
    Initialize((High << 16) ^ Low);
}

float FRandomStream::GetFraction() const
{
    Advance();
    // Exponent of 1.0 with the top 23 bits of the state as the mantissa: a float in [1, 2).
    const uint32 Bits = 0x3F800000u | (Seed >> 9);
    return std::bit_cast<float>(Bits) - 1.0f;
}

uint32 FRandomStream::GetUnsignedInt() const
{
    Advance();
    return Seed;
}

int32 FRandomStream::RandHelper(int32 A) const
{
    // Returns without advancing the state.
    if (A <= 0)
        return 0;
    return FMath::Min(FMath::TruncToInt(GetFraction() * static_cast<float>(A)), A - 1);
}

int32 FRandomStream::RandRange(int32 Min, int32 Max) const
{
    // Widened first because the full int32 span gives 2^32, which overflows int32.
    const int64 Range = static_cast<int64>(Max) - static_cast<int64>(Min) + 1;
    if (Range <= 0)
        return Min;
    if (Range <= std::numeric_limits<int32>::max())
        return Min + RandHelper(static_cast<int32>(Range));
    // Wider than int32: the same rule, computed in 64 bits.
    const int64 Offset = static_cast<int64>(static_cast<double>(GetFraction()) * static_cast<double>(Range));
    // One fraction has 2^23 values, so over the full span results land 512 apart.
    return static_cast<int32>(Min + FMath::Min(Offset, Range - 1));
}

FVector FRandomStream::GetUnitVector() const
{
    // Rejected triples also consume draws, so the state advances by a varying amount.
    return FMath::RandUnitVector([this] { return double(GetFraction()); });
}

FVector FRandomStream::RandPointInBox(const FBox& Box) const
{
    const double X = Box.Min.X + (Box.Max.X - Box.Min.X) * static_cast<double>(FRand());
    const double Y = Box.Min.Y + (Box.Max.Y - Box.Min.Y) * static_cast<double>(FRand());
    const double Z = Box.Min.Z + (Box.Max.Z - Box.Min.Z) * static_cast<double>(FRand());
    return {X, Y, Z};
}
