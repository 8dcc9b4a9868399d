// FRandomStream: a small seeded random generator whose sequence is fixed bit for bit, so anything
// built from it (level layout, synthesised sounds) comes out identical on every run. The state is
// a uint32 s; every draw first advances s = s * 196314165 + 907633515 (mod 2^32) and then derives
// its value from the new s. A stream is not thread-safe; give each thread its own.
#pragma once

#include "Core/Math/Vector.h"

struct FBox;

class FRandomStream
{
public:
    // Seed 0.
    FRandomStream() = default;
    explicit FRandomStream(int32 InSeed) { Initialize(InSeed); }

    // Starts the sequence for InSeed (the state becomes the seed's bit pattern).
    void Initialize(int32 InSeed)
    {
        InitialSeed = InSeed;
        Seed = static_cast<uint32>(InSeed);
    }
    // Back to the start of the sequence of the initial seed.
    void Reset() const { Seed = static_cast<uint32>(InitialSeed); }
    int32 GetInitialSeed() const { return InitialSeed; }
    // The current state as a seed (a stream initialised with it continues this sequence).
    int32 GetCurrentSeed() const { return static_cast<int32>(Seed); }
    // Reinitialises from the process-global generator (FMath::Rand).
    void GenerateNewSeed();

    // The draws are const with a mutable state so that a stream can be handed out by const reference.

    // The float in [1, 2) with mantissa s >> 9, minus 1: a value in [0, 1) in steps of 2^-23.
    float GetFraction() const;
    float FRand() const { return GetFraction(); }
    // The new state s itself.
    uint32 GetUnsignedInt() const;
    // A > 0 ? min(trunc(GetFraction() * A), A - 1) : 0 (the product in float).
    int32 RandHelper(int32 A) const;
    // Min + RandHelper(Max - Min + 1): inclusive of both ends, Min when Max < Min.
    int32 RandRange(int32 Min, int32 Max) const;
    // Min + (Max - Min) * FRand().
    float FRandRange(float Min, float Max) const { return Min + (Max - Min) * FRand(); }
    // A uniformly distributed unit vector: draws X, Y, Z as 2 * FRand() - 1 (in that order) until
    // the squared length is in [0.0001, 1], then normalises.
    FVector GetUnitVector() const;
    FVector VRand() const { return GetUnitVector(); }
    // Uniform point in the box, drawing X, Y, Z in that order.
    FVector RandPointInBox(const FBox& Box) const;

private:
    int32 InitialSeed = 0;
    mutable uint32 Seed = 0;

    void Advance() const { Seed = Seed * 196314165u + 907633515u; }
};
