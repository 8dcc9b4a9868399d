/*
 * Holds the parts of FMath that need the vector, rotator, colour or box types, along with noise
 * and random numbers. The interpolators are stateless: the caller passes the current value each
 * frame and stores the result. Noise depends only on its input and a table fixed at compile time.
 * The random functions instead share one generator, so each call changes what later calls return,
 * and a repeatable run needs the same seed and the same order of calls.
 */
#include "Core/Math/MathUtility.h"

#include "Core/Math/Box.h"
#include "Core/Math/LinearColor.h"
#include "Core/Math/Quat.h"
#include "Core/Math/Rotator.h"
#include "Core/Math/Vector.h"
#include "Core/Math/Vector2D.h"

#include <array>

float FMath::FixedTurn(float Current, float Desired, float DeltaRate)
{
    if (DeltaRate == 0.f)
        return static_cast<float>(FRotator::ClampAxis(Current));
    if (DeltaRate >= 360.f)
        return static_cast<float>(FRotator::ClampAxis(Desired));
    const double From = FRotator::ClampAxis(Current);
    const double Delta = FindDeltaAngleDegrees(From, FRotator::ClampAxis(Desired));
    // Only the size of DeltaRate counts, since the direction comes from Delta. With a Delta of 20
    // and a rate of 5 or -5, the angle moves by 5.
    const double Rate = Abs(static_cast<double>(DeltaRate));
    return static_cast<float>(FRotator::ClampAxis(From + Clamp(Delta, -Rate, Rate)));
}

double FMath::GetMappedRangeValueClamped(const FVector2D& InputRange, const FVector2D& OutputRange, double Value)
{
    // Clamping the fraction rather than the result also works when OutputRange runs downwards: a
    // fraction of 1.5 becomes 1 and gives OutputRange.Y.
    const double Pct = Clamp(GetRangePct(InputRange.X, InputRange.Y, Value), 0.0, 1.0);
    return Lerp(OutputRange.X, OutputRange.Y, Pct);
}

double FMath::GetMappedRangeValueUnclamped(const FVector2D& InputRange, const FVector2D& OutputRange, double Value)
{
    return Lerp(OutputRange.X, OutputRange.Y, GetRangePct(InputRange.X, InputRange.Y, Value));
}

FVector FMath::VInterpTo(const FVector& Current, const FVector& Target, float DeltaTime, float Speed)
{
    // Throughout these interpolators a speed of zero or less means jump to the target, not stand
    // still.
    if (Speed <= 0.f)
        return Target;
    const FVector Dist = Target - Current;
    // Each step covers only a fraction of the remaining distance, so without this snap the value
    // would creep towards Target without settling on it.
    if (Dist.SizeSquared() < SMALL_NUMBER)
        return Target;
    // At Speed 5 a 0.1 s frame covers half the remaining distance. The upper clamp stops a long
    // frame from overshooting, and the lower one stops a negative DeltaTime from moving away.
    return Current + Dist * Clamp(static_cast<double>(DeltaTime) * Speed, 0.0, 1.0);
}

FVector FMath::VInterpConstantTo(const FVector& Current, const FVector& Target, float DeltaTime, float Speed)
{
    if (Speed <= 0.f)
        return Target;
    const FVector Delta = Target - Current;
    const double Length = Delta.Size();
    const double MaxStep = static_cast<double>(Speed) * Max(static_cast<double>(DeltaTime), 0.0);
    // MaxStep is at least 0, so Length is above 0 whenever it is used as a divisor. With Length 10
    // and MaxStep 2, a fifth of Delta is added; a final shorter step lands exactly on Target.
    if (Length > MaxStep)
        return Current + Delta * (MaxStep / Length);
    return Target;
}

FVector2D FMath::Vector2DInterpTo(const FVector2D& Current, const FVector2D& Target, float DeltaTime, float Speed)
{
    if (Speed <= 0.f)
        return Target;
    const FVector2D Dist = Target - Current;
    if (Dist.SizeSquared() < SMALL_NUMBER)
        return Target;
    return Current + Dist * Clamp(static_cast<double>(DeltaTime) * Speed, 0.0, 1.0);
}

FRotator FMath::RInterpTo(const FRotator& Current, const FRotator& Target, float DeltaTime, float Speed)
{
    if (Speed <= 0.f)
        return Target;
    // Normalising the difference makes each axis turn the short way: yaw from 170 to -170 is a raw
    // change of -340 but a turn of 20.
    const FRotator Delta = (Target - Current).GetNormalized();
    if (Delta.IsNearlyZero())
        return Target;
    const double Alpha = Clamp(static_cast<double>(DeltaTime) * Speed, 0.0, 1.0);
    return (Current + Delta * Alpha).GetNormalized();
}

FRotator FMath::RInterpConstantTo(const FRotator& Current, const FRotator& Target, float DeltaTime, float Speed)
{
    if (Speed <= 0.f)
        return Target;
    const double Step = static_cast<double>(Speed) * Max(static_cast<double>(DeltaTime), 0.0);
    const FRotator Delta = (Target - Current).GetNormalized();
    // Each axis is limited on its own, so they can arrive at different times: a Delta of pitch 2
    // and yaw 10 with Step 5 moves by 2 and 5.
    const FRotator Move(Clamp(Delta.Pitch, -Step, Step), Clamp(Delta.Yaw, -Step, Step), Clamp(Delta.Roll, -Step, Step));
    return (Current + Move).GetNormalized();
}

FLinearColor FMath::CInterpTo(const FLinearColor& Current, const FLinearColor& Target, float DeltaTime, float Speed)
{
    if (Speed <= 0.f)
        return Target;
    const FLinearColor Dist = Target - Current;
    const double SquareSum = double(Dist.R) * Dist.R + double(Dist.G) * Dist.G + double(Dist.B) * Dist.B + double(Dist.A) * Dist.A;
    if (SquareSum < SMALL_NUMBER)
        return Target;
    return Current + Dist * Clamp(DeltaTime * Speed, 0.f, 1.f);
}

FQuat FMath::QInterpTo(const FQuat& Current, const FQuat& Target, float DeltaTime, float Speed)
{
    if (Speed <= 0.f || Current.Equals(Target))
        return Target;
    return FQuat::Slerp(Current, Target, Clamp(static_cast<double>(DeltaTime) * Speed, 0.0, 1.0));
}

// ---- noise -------------------------------------------------------------------------------------

namespace
{
// A fixed shuffle of 0..255 (Fisher-Yates driven by a 32-bit LCG with a constant seed), stored
// twice over so that lookups of Index + 1 need no wrap.
constexpr std::array<uint8, 512> MakePermutation()
{
    std::array<uint8, 256> P{};
    for (int32 i = 0; i < 256; ++i)
        P[i] = static_cast<uint8>(i);
    // The seed and the two LCG constants determine the table, so changing one of them changes the
    // noise pattern everywhere.
    uint32 State = 0x2545F491u;
    for (int32 i = 255; i > 0; --i)
    {
        State = State * 1664525u + 1013904223u;
        // The low bits of an LCG modulo a power of two repeat quickly, so they are shifted out.
        // Taking the remainder by i + 1 lets an entry stay in place, which a Fisher-Yates shuffle
        // needs.
        const int32 j = static_cast<int32>((State >> 8) % static_cast<uint32>(i + 1));
        const uint8 T = P[i];
        P[i] = P[j];
        P[j] = T;
    }
    std::array<uint8, 512> Doubled{};
    for (int32 i = 0; i < 512; ++i)
        Doubled[i] = P[i & 255];
    return Doubled;
}

constexpr std::array<uint8, 512> Permutation = MakePermutation();

// 6t^5 - 15t^4 + 10t^3: zero first and second derivatives at 0 and 1.
double Fade(double T) { return T * T * T * (T * (T * 6.0 - 15.0) + 10.0); }

// One of 16 slopes +-1/8 .. +-1 picked by the hash.
double Grad1(uint8 Hash, double X)
{
    // The low three bits set the size and bit 3 the sign: hash 13 (binary 1101) gives 6 / 8 with a
    // minus, so -0.75.
    const double Slope = ((Hash & 7) + 1) / 8.0;
    return (Hash & 8) ? -Slope * X : Slope * X;
}

// One of 8 directions (4 diagonals, 4 axes) picked by the hash, dotted with (X, Y).
double Grad2(uint8 Hash, double X, double Y)
{
    switch (Hash & 7)
    {
    case 0: return X + Y;
    case 1: return -X + Y;
    case 2: return X - Y;
    case 3: return -X - Y;
    case 4: return X;
    case 5: return -X;
    case 6: return Y;
    default: return -Y;
    }
}
}

float FMath::PerlinNoise1D(float Value)
{
    // Converting infinity or NaN to an integer is undefined, so those inputs leave here.
    if (!std::isfinite(Value))
        return 0.f;
    const double X = Value;
    const double X0 = std::floor(X);
    // Masking repeats the pattern every 256 units and carries on evenly below zero: cell -1
    // becomes 255, where % would give a negative index.
    const int32 Cell = static_cast<int32>(static_cast<int64>(X0) & 255);
    const double F = X - X0;
    // Each slope is multiplied by the distance from its own lattice point, hence F - 1 for the
    // right one. At whole numbers F and its fade are 0, so the noise is 0 there.
    const double N0 = Grad1(Permutation[Cell], F);
    const double N1 = Grad1(Permutation[Cell + 1], F - 1.0);
    // With slopes of at most 1 the blend stays within [-0.5, 0.5]; scale to [-1, 1].
    return static_cast<float>(2.0 * Lerp(N0, N1, Fade(F)));
}

float FMath::PerlinNoise2D(const FVector2D& Location)
{
    if (!std::isfinite(Location.X) || !std::isfinite(Location.Y))
        return 0.f;
    const double X0 = std::floor(Location.X);
    const double Y0 = std::floor(Location.Y);
    const int32 CX = static_cast<int32>(static_cast<int64>(X0) & 255);
    const int32 CY = static_cast<int32>(static_cast<int64>(Y0) & 255);
    const double FX = Location.X - X0;
    const double FY = Location.Y - Y0;
    const double U = Fade(FX);
    const double V = Fade(FY);
    // The sum reaches at most 255 + 255 = 510, so the A + 1 and B + 1 lookups below stay within
    // the 512 entries.
    const int32 A = Permutation[CX] + CY;
    const int32 B = Permutation[CX + 1] + CY;
    const double N00 = Grad2(Permutation[A], FX, FY);
    const double N10 = Grad2(Permutation[B], FX - 1.0, FY);
    const double N01 = Grad2(Permutation[A + 1], FX, FY - 1.0);
    const double N11 = Grad2(Permutation[B + 1], FX - 1.0, FY - 1.0);
    // Blends along X on the lower and upper edges of the cell first, then between the two along Y.
    const double N = Lerp(Lerp(N00, N10, U), Lerp(N01, N11, U), V);
    return static_cast<float>(Clamp(N, -1.0, 1.0));
}

// ---- process-global random numbers -------------------------------------------------------------

namespace
{
// PCG32 (XSH-RR output of a 64-bit LCG). Game thread only: no locking.
struct FGlobalRandom
{
    uint64 State = 0;
    static constexpr uint64 Increment = 1442695040888963407ull;

    explicit FGlobalRandom(uint64 Seed) { Seed64(Seed); }

    void Seed64(uint64 Seed)
    {
        // Starting from zero makes the sequence depend on Seed alone. The steps before and after
        // adding it mix the seed in, and their outputs are discarded.
        State = 0;
        Next();
        State += Seed;
        Next();
    }

    uint32 Next()
    {
        const uint64 Old = State;
        State = Old * 6364136223846793005ull + Increment;
        const uint32 XorShifted = static_cast<uint32>(((Old >> 18) ^ Old) >> 27);
        // The top five bits of the old state choose a rotation of 0 to 31.
        const uint32 Rot = static_cast<uint32>(Old >> 59);
        // The mask turns a left shift of 32, which is undefined, into 0 when Rot is 0.
        return (XorShifted >> Rot) | (XorShifted << ((32u - Rot) & 31u));
    }

    // Uniform in [0, Range) for 1 <= Range <= 2^32, without modulo bias.
    uint64 Below(uint64 Range)
    {
        // Scales a 32-bit draw by Range and keeps the upper half of the product: a draw of
        // 0xC0000000 with Range 10 gives 7.5 * 2^32, so 7. The limit on Range keeps the product
        // within 64 bits.
        uint64 M = static_cast<uint64>(Next()) * Range;
        uint64 Low = M & 0xFFFFFFFFull;
        if (Low < Range)
        {
            // This equals 2^32 % Range, the number of low values to reject so that every result is
            // equally likely: 4 for a Range of 6. It is worked out only when Low is below Range,
            // which spares most small ranges the division.
            const uint64 Threshold = ((1ull << 32) - Range) % Range;
            while (Low < Threshold)
            {
                M = static_cast<uint64>(Next()) * Range;
                Low = M & 0xFFFFFFFFull;
            }
        }
        return M >> 32;
    }
};

FGlobalRandom& GlobalRandom()
{
    // The constant seed means that a program that never calls SRand gets the same sequence on each
    // run.
    static FGlobalRandom Generator(0x853C49E6748FEA9Bull);
    return Generator;
}
}

// Going through uint32 keeps a negative seed from being sign-extended: -1 becomes 0xFFFFFFFF.
void FMath::SRand(int32 Seed) { GlobalRandom().Seed64(static_cast<uint64>(static_cast<uint32>(Seed))); }

// Keeps the top 15 bits, so the result runs from 0 to 32767. FRand divides by that maximum and can
// therefore return exactly 1.
int32 FMath::Rand() { return static_cast<int32>(GlobalRandom().Next() >> 17); }

float FMath::FRand() { return static_cast<float>(Rand()) / 32767.0f; }

int32 FMath::RandHelper(int32 A)
{
    if (A <= 0)
        return 0;
    return static_cast<int32>(GlobalRandom().Below(static_cast<uint64>(A)));
}

int32 FMath::RandRange(int32 Min, int32 Max)
{
    // Computed in 64 bits because the full int32 span holds 2^32 values, the largest Range that
    // Below accepts. Min 3 and Max 5 give a Range of 3.
    const int64 Range = static_cast<int64>(Max) - static_cast<int64>(Min) + 1;
    if (Range <= 0)
        return Min;
    return static_cast<int32>(Min + static_cast<int64>(GlobalRandom().Below(static_cast<uint64>(Range))));
}

bool FMath::RandBool() { return (GlobalRandom().Next() >> 31) != 0; }

// Picks points in the cube from -1 to 1 and keeps those inside the unit ball, since scaling every
// cube point to length 1 would favour the corners. NextFraction should return values from 0 to 1.
FVector FMath::RandUnitVector(const std::function<double()>& NextFraction)
{
    // Ends within a few tries with overwhelming probability; the cap only guards a pathological
    // sequence.
    for (int32 Try = 0; Try < 1000; ++Try)
    {
        const double X = 2.0 * NextFraction() - 1.0;
        const double Y = 2.0 * NextFraction() - 1.0;
        const double Z = 2.0 * NextFraction() - 1.0;
        const double SquareSum = X * X + Y * Y + Z * Z;
        // The lower bound rejects points too near the centre, where the division would magnify
        // rounding or hit zero.
        if (SquareSum <= 1.0 && SquareSum >= 0.0001)
            return FVector(X, Y, Z) * (1.0 / std::sqrt(SquareSum));
    }
    return FVector(1.0, 0.0, 0.0);
}

FVector FMath::VRand()
{
    // Each try takes three draws, so the number of values used from the shared generator varies
    // between calls.
    return RandUnitVector([] { return double(FRand()); });
}

FVector FMath::RandPointInBox(const FBox& Box)
{
    // FRand includes both 0 and 1, so points on the faces can occur. The draws are taken in X, Y,
    // Z order, which a seeded sequence depends on.
    const double X = Box.Min.X + (Box.Max.X - Box.Min.X) * static_cast<double>(FRand());
    const double Y = Box.Min.Y + (Box.Max.Y - Box.Min.Y) * static_cast<double>(FRand());
    const double Z = Box.Min.Z + (Box.Max.Z - Box.Min.Z) * static_cast<double>(FRand());
    return {X, Y, Z};
}
