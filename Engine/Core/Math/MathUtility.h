// FMath: the engine's scalar maths toolbox, a struct of static functions. Scalar helpers are
// templates that work for float, double and integers; the vector, rotator, quaternion and colour
// interpolators and the noise functions live in MathUtility.cpp. The process-global random
// generator (Rand, FRand, RandRange...) is a 64-bit PCG; seeded streams are FRandomStream.
#pragma once

#include "Core/CoreTypes.h"

#include <cmath>
#include <functional>
#include <limits>
#include <type_traits>

struct FVector;
struct FVector2D;
struct FRotator;
struct FQuat;
struct FLinearColor;
struct FBox;

inline constexpr double PI = 3.1415926535897932384626433832795;
inline constexpr double HALF_PI = PI / 2.0;
inline constexpr double TWO_PI = PI * 2.0;
inline constexpr double INV_PI = 1.0 / PI;
// Tolerance for "is this zero" tests on squared lengths and divisors.
inline constexpr double SMALL_NUMBER = 1.e-8;
// Looser tolerance for comparisons of values that went through several operations.
inline constexpr double KINDA_SMALL_NUMBER = 1.e-4;
// A value larger than any distance in a level (cm).
inline constexpr double BIG_NUMBER = 3.4e+38;

struct FMath
{
private:
    // Integers promote to double so that FMath::Sqrt(2) does not truncate.
    template <typename T>
    using TReal = std::conditional_t<std::is_integral_v<T>, double, T>;

    // Saturating real -> int32 conversion: NaN gives 0, out-of-range values give the nearest limit.
    template <typename T>
    static constexpr int32 SaturateToInt32(T Value)
    {
        if (!(Value == Value))
            return 0;
        if (Value >= static_cast<T>(2147483647.0))
            return std::numeric_limits<int32>::max();
        if (Value <= static_cast<T>(-2147483648.0))
            return std::numeric_limits<int32>::min();
        return static_cast<int32>(Value);
    }

public:
    // ---- basics --------------------------------------------------------------------------------

    template <typename T>
    static constexpr T Abs(T A) { return A < T(0) ? -A : A; }
    // -1, 0 or 1 in the type of the argument.
    template <typename T>
    static constexpr T Sign(T A) { return A > T(0) ? T(1) : (A < T(0) ? T(-1) : T(0)); }
    template <typename A, typename B>
    static constexpr std::common_type_t<A, B> Min(A X, B Y)
    {
        using R = std::common_type_t<A, B>;
        return static_cast<R>(X) <= static_cast<R>(Y) ? static_cast<R>(X) : static_cast<R>(Y);
    }
    template <typename A, typename B>
    static constexpr std::common_type_t<A, B> Max(A X, B Y)
    {
        using R = std::common_type_t<A, B>;
        return static_cast<R>(X) >= static_cast<R>(Y) ? static_cast<R>(X) : static_cast<R>(Y);
    }
    template <typename T>
    static constexpr T Min3(T A, T B, T C) { return Min(Min(A, B), C); }
    template <typename T>
    static constexpr T Max3(T A, T B, T C) { return Max(Max(A, B), C); }
    // X limited to [MinValue, MaxValue]; MinValue wins when the range is inverted.
    template <typename T, typename U, typename V>
    static constexpr T Clamp(T X, U MinValue, V MaxValue)
    {
        const T Lo = static_cast<T>(MinValue);
        const T Hi = static_cast<T>(MaxValue);
        return X < Lo ? Lo : (X < Hi ? X : Hi);
    }
    template <typename T>
    static constexpr T Square(T A) { return A * A; }
    template <typename T>
    static constexpr T Cube(T A) { return A * A * A; }
    // True when Value lies in [MinValue, MaxValue).
    template <typename T, typename U>
    static constexpr bool IsWithin(T Value, U MinValue, U MaxValue) { return Value >= MinValue && Value < MaxValue; }
    // True when Value lies in [MinValue, MaxValue].
    template <typename T, typename U>
    static constexpr bool IsWithinInclusive(T Value, U MinValue, U MaxValue) { return Value >= MinValue && Value <= MaxValue; }
    template <typename T>
    static bool IsNaN(T A) { return std::isnan(static_cast<TReal<T>>(A)); }
    template <typename T>
    static bool IsFinite(T A) { return std::isfinite(static_cast<TReal<T>>(A)); }
    template <typename T>
    static constexpr bool IsPowerOfTwo(T Value) { return Value > 0 && (Value & (Value - 1)) == 0; }

    // ---- transcendental functions (integers are computed as double) ----------------------------

    template <typename T> static TReal<T> Sqrt(T A) { return std::sqrt(static_cast<TReal<T>>(A)); }
    // 1 / sqrt(A); infinite for 0.
    template <typename T> static TReal<T> InvSqrt(T A) { return TReal<T>(1) / std::sqrt(static_cast<TReal<T>>(A)); }
    template <typename T> static TReal<T> Sin(T A) { return std::sin(static_cast<TReal<T>>(A)); }
    template <typename T> static TReal<T> Cos(T A) { return std::cos(static_cast<TReal<T>>(A)); }
    template <typename T> static TReal<T> Tan(T A) { return std::tan(static_cast<TReal<T>>(A)); }
    // Arc sine with the argument clamped to [-1, 1], so rounding noise never yields NaN.
    template <typename T> static TReal<T> Asin(T A) { return std::asin(Clamp(static_cast<TReal<T>>(A), -1, 1)); }
    // Arc cosine with the argument clamped to [-1, 1].
    template <typename T> static TReal<T> Acos(T A) { return std::acos(Clamp(static_cast<TReal<T>>(A), -1, 1)); }
    template <typename T> static TReal<T> Atan(T A) { return std::atan(static_cast<TReal<T>>(A)); }
    // Angle of (X, Y) in radians, in [-PI, PI]; 0 for (0, 0).
    template <typename T, typename U>
    static auto Atan2(T Y, U X)
    {
        using R = std::common_type_t<TReal<T>, TReal<U>>;
        return std::atan2(static_cast<R>(Y), static_cast<R>(X));
    }
    template <typename T>
    static void SinCos(T* OutSin, T* OutCos, T Value)
    {
        *OutSin = std::sin(Value);
        *OutCos = std::cos(Value);
    }
    template <typename T> static TReal<T> Exp(T A) { return std::exp(static_cast<TReal<T>>(A)); }
    template <typename T> static TReal<T> Exp2(T A) { return std::exp2(static_cast<TReal<T>>(A)); }
    template <typename T> static TReal<T> Loge(T A) { return std::log(static_cast<TReal<T>>(A)); }
    template <typename T> static TReal<T> Log2(T A) { return std::log2(static_cast<TReal<T>>(A)); }
    template <typename T, typename U>
    static auto LogX(T Base, U Value)
    {
        using R = std::common_type_t<TReal<T>, TReal<U>>;
        return std::log(static_cast<R>(Value)) / std::log(static_cast<R>(Base));
    }
    template <typename T, typename U>
    static auto Pow(T A, U B)
    {
        using R = std::common_type_t<TReal<T>, TReal<U>>;
        return std::pow(static_cast<R>(A), static_cast<R>(B));
    }

    // ---- rounding ------------------------------------------------------------------------------

    // Remainder of X / Y with the sign of X (like std::fmod); 0 when |Y| <= SMALL_NUMBER.
    template <typename T, typename U>
    static auto Fmod(T X, U Y)
    {
        using R = std::common_type_t<TReal<T>, TReal<U>>;
        if (Abs(static_cast<R>(Y)) <= static_cast<R>(SMALL_NUMBER))
            return R(0);
        return std::fmod(static_cast<R>(X), static_cast<R>(Y));
    }
    // X - floor(X), always in [0, 1): Frac(-0.25) = 0.75.
    template <typename T> static T Frac(T X) { return X - std::floor(X); }
    // Conversions to int32 saturate at the int32 limits; NaN converts to 0.
    template <typename T> static int32 FloorToInt(T X) { return SaturateToInt32(std::floor(X)); }
    template <typename T> static int32 CeilToInt(T X) { return SaturateToInt32(std::ceil(X)); }
    template <typename T> static int32 TruncToInt(T X) { return SaturateToInt32(std::trunc(X)); }
    // Nearest integer, halves toward +infinity: floor(X + 0.5), so 2.5 -> 3 and -2.5 -> -2.
    template <typename T> static int32 RoundToInt(T X) { return FloorToInt(X + T(0.5)); }
    template <typename T> static T FloorToFloat(T X) { return std::floor(X); }
    template <typename T> static T CeilToFloat(T X) { return std::ceil(X); }
    template <typename T> static T TruncToFloat(T X) { return std::trunc(X); }
    // Nearest whole value, halves toward +infinity (same rule as RoundToInt).
    template <typename T> static T RoundToFloat(T X) { return std::floor(X + T(0.5)); }
    // Nearest multiple of Grid; Value unchanged when Grid is 0.
    template <typename T, typename U>
    static T GridSnap(T Value, U Grid)
    {
        if (Grid == U(0))
            return Value;
        return static_cast<T>(std::floor((Value + 0.5 * Grid) / Grid) * Grid);
    }
    // Value wrapped into [MinValue, MaxValue) (the range is treated as circular).
    template <typename T>
    static T Wrap(T Value, T MinValue, T MaxValue)
    {
        const T Size = MaxValue - MinValue;
        if (Size == T(0))
            return MaxValue;
        if constexpr (std::is_integral_v<T>)
        {
            T R = (Value - MinValue) % Size;
            return (R < 0 ? R + Size : R) + MinValue;
        }
        else
        {
            T R = std::fmod(Value - MinValue, Size);
            if (R < T(0))
                R += Size;
            return R + MinValue;
        }
    }

    // ---- comparisons ---------------------------------------------------------------------------

    template <typename T, typename U>
    static constexpr bool IsNearlyEqual(T A, U B, double Tolerance = SMALL_NUMBER)
    {
        return Abs(static_cast<double>(A) - static_cast<double>(B)) <= Tolerance;
    }
    template <typename T>
    static constexpr bool IsNearlyZero(T A, double Tolerance = SMALL_NUMBER) { return Abs(static_cast<double>(A)) <= Tolerance; }

    // ---- angles --------------------------------------------------------------------------------

    template <typename T> static constexpr TReal<T> DegreesToRadians(T Deg) { return static_cast<TReal<T>>(Deg * (PI / 180.0)); }
    template <typename T> static constexpr TReal<T> RadiansToDegrees(T Rad) { return static_cast<TReal<T>>(Rad * (180.0 / PI)); }
    // Angle in degrees brought into [-180, 180] by whole turns.
    template <typename T>
    static T UnwindDegrees(T A)
    {
        if (A > T(180) || A < T(-180))
        {
            A = std::fmod(A, T(360));
            if (A > T(180))
                A -= T(360);
            else if (A < T(-180))
                A += T(360);
        }
        return A;
    }
    // Angle in radians brought into [-PI, PI] by whole turns.
    template <typename T>
    static T UnwindRadians(T A)
    {
        const T Pi = static_cast<T>(PI);
        if (A > Pi || A < -Pi)
        {
            A = std::fmod(A, static_cast<T>(TWO_PI));
            if (A > Pi)
                A -= static_cast<T>(TWO_PI);
            else if (A < -Pi)
                A += static_cast<T>(TWO_PI);
        }
        return A;
    }
    // std::fmod(AngleDeg, 360.0), bit for bit (the sign of AngleDeg, exact), without the library
    // call for the angles a spinning object reaches: below 2^40 degrees, whole turns are taken off
    // by one subtraction, which is exact there.
    static double FmodTurn(double AngleDeg)
    {
        const double Magnitude = std::abs(AngleDeg);
        if (!(Magnitude < 1099511627776.0))  // 2^40; also NaN and infinities
            return std::fmod(AngleDeg, 360.0);
        if (Magnitude < 360.0)
            return AngleDeg;
        // The rounded quotient can be a whole turn too many, never too few; both subtractions are
        // exact, since the turns taken off are within a factor of two of Magnitude.
        const double Turns = std::floor(Magnitude / 360.0);
        double Rest = Magnitude - 360.0 * Turns;
        if (Rest < 0.0)
            Rest += 360.0;
        return AngleDeg < 0.0 ? -Rest : Rest;
    }
    // Sine and cosine of an angle in degrees, reduced by whole quarter turns first so that multiples
    // of 90 give exact 0 and +-1 (a yaw of 90 turns +X into exactly +Y). Within one unit in the
    // last place. Inline, so that the three angles of a rotator are worked on side by side.
    static void SinCosDegrees(double AngleDeg, double& OutSin, double& OutCos)
    {
        // No turn (the usual roll, and any axis at rest): the sine keeps the sign of the zero.
        if (AngleDeg == 0.0)
        {
            OutSin = AngleDeg;
            OutCos = 1.0;
            return;
        }
        double A = AngleDeg;
        int32 Quadrant = 0;  // quarter turns taken off A, leaving it in [-45, 45] degrees
        if (A >= -90.0 && A <= 90.0)
        {
            // The usual range (every half angle of a rotation): one quarter turn at most, and
            // A - 90 or A + 90 is exact there.
            Quadrant = int32(A > 45.0) - int32(A < -45.0);
        }
        else
        {
            // fmod leaves an angle within (-360, 360) as it is: skip it for the common cases.
            if (A > -360.0 && A < 0.0)
                A += 360.0;
            else if (!(A >= 0.0 && A < 360.0))
            {
                A = FmodTurn(AngleDeg);
                if (A < 0.0)
                    A += 360.0;
            }
            Quadrant = static_cast<int32>(std::floor((A + 45.0) / 90.0));
        }
        double SinCos[2];
        SinCosQuarterTurn(DegreesToRadians(A - 90.0 * Quadrant), SinCos[0], SinCos[1]);
        // Each quarter turn swaps the two and flips a sign; chosen by table, as the quarter a
        // rotator's angles fall in is anyone's guess.
        static constexpr double SinSign[4] = {1.0, 1.0, -1.0, -1.0};
        static constexpr double CosSign[4] = {1.0, -1.0, -1.0, 1.0};
        const int32 Phase = Quadrant & 3;
        OutSin = SinCos[Phase & 1] * SinSign[Phase];
        OutCos = SinCos[(Phase & 1) ^ 1] * CosSign[Phase];
    }
    // Sine and cosine of R radians, |R| <= PI/4, within one unit in the last place: Taylor series to
    // R^17 and R^16, whose first terms left out are below 1e-18 on this range, evaluated in pairs so
    // the steps overlap. The cosine carries the rounding of 1 - R^2/2 along, which keeps it as exact
    // as the sine near 1. 0 gives exactly (0, 1).
    static void SinCosQuarterTurn(double R, double& OutSin, double& OutCos)
    {
        const double Z = R * R;
        const double Z2 = Z * Z;
        const double Z4 = Z2 * Z2;
        constexpr double S1 = -1.0 / 6.0, S2 = 1.0 / 120.0, S3 = -1.0 / 5040.0, S4 = 1.0 / 362880.0, S5 = -1.0 / 39916800.0,
                         S6 = 1.0 / 6227020800.0, S7 = -1.0 / 1307674368000.0, S8 = 1.0 / 355687428096000.0;
        const double SinTail = (S1 + Z * S2) + Z2 * (S3 + Z * S4) + Z4 * ((S5 + Z * S6) + Z2 * (S7 + Z * S8));
        OutSin = R + (R * Z) * SinTail;
        constexpr double C2 = 1.0 / 24.0, C3 = -1.0 / 720.0, C4 = 1.0 / 40320.0, C5 = -1.0 / 3628800.0, C6 = 1.0 / 479001600.0,
                         C7 = -1.0 / 87178291200.0, C8 = 1.0 / 20922789888000.0;
        const double CosTail = (C2 + Z * C3) + Z2 * (C4 + Z * C5) + Z4 * ((C6 + Z * C7) + Z2 * C8);
        const double Half = 0.5 * Z;
        const double W = 1.0 - Half;
        OutCos = W + (((1.0 - W) - Half) + Z2 * CosTail);
    }
    // Signed shortest turn from A1 to A2 in degrees, in [-180, 180].
    template <typename T, typename U>
    static auto FindDeltaAngleDegrees(T A1, U A2)
    {
        using R = std::common_type_t<TReal<T>, TReal<U>>;
        return UnwindDegrees(static_cast<R>(A2) - static_cast<R>(A1));
    }
    // Signed shortest turn from A1 to A2 in radians, in [-PI, PI].
    template <typename T, typename U>
    static auto FindDeltaAngleRadians(T A1, U A2)
    {
        using R = std::common_type_t<TReal<T>, TReal<U>>;
        return UnwindRadians(static_cast<R>(A2) - static_cast<R>(A1));
    }
    // Turns Current toward Desired (degrees) the short way by at most |DeltaRate| degrees.
    // The result is in [0, 360); DeltaRate >= 360 lands on Desired.
    static float FixedTurn(float Current, float Desired, float DeltaRate);

    // ---- interpolation -------------------------------------------------------------------------

    // A + (B - A) * Alpha, for numbers and for any type with + - and * scalar (FVector, FRotator
    // component-wise, FLinearColor). Alpha is not clamped.
    template <typename T, typename U>
    static constexpr T Lerp(const T& A, const T& B, const U& Alpha)
    {
        return static_cast<T>(A + (B - A) * Alpha);
    }
    template <typename T1, typename T2, typename U>
        requires(std::is_arithmetic_v<T1> && std::is_arithmetic_v<T2> && !std::is_same_v<T1, T2>)
    static constexpr auto Lerp(T1 A, T2 B, U Alpha)
    {
        using R = std::common_type_t<T1, T2>;
        return Lerp<R, U>(static_cast<R>(A), static_cast<R>(B), Alpha);
    }
    // Interpolation with an eased start: Alpha^Exp.
    template <typename T>
    static T InterpEaseIn(const T& A, const T& B, float Alpha, float Exponent)
    {
        return Lerp(A, B, std::pow(Alpha, Exponent));
    }
    // Interpolation with an eased end: 1 - (1 - Alpha)^Exp.
    template <typename T>
    static T InterpEaseOut(const T& A, const T& B, float Alpha, float Exponent)
    {
        return Lerp(A, B, 1.f - std::pow(1.f - Alpha, Exponent));
    }
    // Eased at both ends; passes the midpoint at Alpha 0.5.
    template <typename T>
    static T InterpEaseInOut(const T& A, const T& B, float Alpha, float Exponent)
    {
        const float Eased = Alpha < 0.5f ? 0.5f * std::pow(2.f * Alpha, Exponent)
                                         : 1.f - 0.5f * std::pow(2.f * (1.f - Alpha), Exponent);
        return Lerp(A, B, Eased);
    }
    // 0 below A, 1 at and above B, the Hermite curve 3t^2 - 2t^3 between.
    template <typename T>
    static T SmoothStep(T A, T B, T X)
    {
        if (X < A)
            return T(0);
        if (X >= B)
            return T(1);
        const T t = (X - A) / (B - A);
        return t * t * (T(3) - T(2) * t);
    }
    // Where Value sits in [MinValue, MaxValue] as a fraction (not clamped). A zero-width range gives
    // 1 when Value >= MaxValue, else 0.
    template <typename T>
    static T GetRangePct(T MinValue, T MaxValue, T Value)
    {
        const T Divisor = MaxValue - MinValue;
        if (IsNearlyZero(Divisor))
            return Value >= MaxValue ? T(1) : T(0);
        return (Value - MinValue) / Divisor;
    }
    // Maps Value from InputRange (X..Y) to OutputRange (X..Y), clamped to the output range ends.
    static double GetMappedRangeValueClamped(const FVector2D& InputRange, const FVector2D& OutputRange, double Value);
    // Maps Value from InputRange to OutputRange, extrapolating outside the input range.
    static double GetMappedRangeValueUnclamped(const FVector2D& InputRange, const FVector2D& OutputRange, double Value);

    // Moves Current toward Target by the fraction DeltaTime * Speed (clamped to [0, 1]) of the
    // remaining distance: fast at first, slowing as it closes in; never overshoots. Speed <= 0
    // returns Target; a remaining distance with square below SMALL_NUMBER returns Target.
    template <typename T1, typename T2>
    static auto FInterpTo(T1 Current, T2 Target, float DeltaTime, float Speed)
    {
        using R = std::common_type_t<TReal<T1>, TReal<T2>>;
        if (Speed <= 0.f)
            return static_cast<R>(Target);
        const R Dist = static_cast<R>(Target) - static_cast<R>(Current);
        if (Dist * Dist < static_cast<R>(SMALL_NUMBER))
            return static_cast<R>(Target);
        return static_cast<R>(Current) + Dist * static_cast<R>(Clamp(DeltaTime * Speed, 0.f, 1.f));
    }
    // Moves Current toward Target by at most DeltaTime * Speed; never overshoots. Speed <= 0 returns
    // Target.
    template <typename T1, typename T2>
    static auto FInterpConstantTo(T1 Current, T2 Target, float DeltaTime, float Speed)
    {
        using R = std::common_type_t<TReal<T1>, TReal<T2>>;
        if (Speed <= 0.f)
            return static_cast<R>(Target);
        const R Dist = static_cast<R>(Target) - static_cast<R>(Current);
        if (Dist * Dist < static_cast<R>(SMALL_NUMBER))
            return static_cast<R>(Target);
        const R Step = static_cast<R>(Speed) * static_cast<R>(Max(DeltaTime, 0.f));
        return static_cast<R>(Current) + Clamp(Dist, -Step, Step);
    }
    // Vector form of FInterpTo (same rules, on the squared length of the remaining offset).
    static FVector VInterpTo(const FVector& Current, const FVector& Target, float DeltaTime, float Speed);
    // Moves at most DeltaTime * Speed (cm) along the straight line to Target; Speed <= 0 returns Target.
    static FVector VInterpConstantTo(const FVector& Current, const FVector& Target, float DeltaTime, float Speed);
    static FVector2D Vector2DInterpTo(const FVector2D& Current, const FVector2D& Target, float DeltaTime, float Speed);
    // Rotator form of FInterpTo: each axis moves along the shortest way (the normalised delta
    // rotator) by the fraction DeltaTime * Speed clamped to [0, 1]. Speed <= 0 or a nearly zero
    // delta returns Target; otherwise the result is normalised to (-180, 180].
    static FRotator RInterpTo(const FRotator& Current, const FRotator& Target, float DeltaTime, float Speed);
    // Each axis of the normalised delta is clamped to +-DeltaTime * Speed (degrees), so every axis
    // turns at most that far, the short way. Speed <= 0 returns Target; the result is normalised.
    static FRotator RInterpConstantTo(const FRotator& Current, const FRotator& Target, float DeltaTime, float Speed);
    // Colour form of FInterpTo over all four channels.
    static FLinearColor CInterpTo(const FLinearColor& Current, const FLinearColor& Target, float DeltaTime, float Speed);
    // Slerps toward Target by the fraction DeltaTime * Speed clamped to [0, 1]; Speed <= 0 returns Target.
    static FQuat QInterpTo(const FQuat& Current, const FQuat& Target, float DeltaTime, float Speed);

    // ---- noise ---------------------------------------------------------------------------------

    // Smooth 1D gradient noise over a fixed 256-entry permutation (period 256): in [-1, 1],
    // exactly 0 at every integer, continuous with a continuous first derivative.
    static float PerlinNoise1D(float Value);
    // Smooth 2D gradient noise (period 256 on both axes): in [-1, 1], 0 on every integer lattice point.
    static float PerlinNoise2D(const FVector2D& Location);

    // ---- process-global random numbers -----------------------------------------------------------
    // One generator for the whole process, used from the game thread only (it is not locked). It
    // starts from a fixed seed, so an unseeded run repeats; SRand reseeds it. For reproducible
    // sequences owned by one system use FRandomStream.

    // Reseeds the global generator; the same seed gives the same sequence.
    static void SRand(int32 Seed);
    // Uniform integer in [0, 32767] (15 bits).
    static int32 Rand();
    // Rand() / 32767: a float in [0, 1], both ends included, in steps of 1/32767.
    static float FRand();
    // Uniform integer in [0, A - 1]; 0 when A <= 0.
    static int32 RandHelper(int32 A);
    // Uniform integer in [Min, Max], both included; Min when Max < Min.
    static int32 RandRange(int32 Min, int32 Max);
    // Min + (Max - Min) * FRand(): both ends can come out. Computed in float, or in double when
    // either end is a double.
    template <typename A, typename B>
    static auto FRandRange(A Min, B Max)
    {
        using R = std::common_type_t<A, B, float>;
        return static_cast<R>(Min) + (static_cast<R>(Max) - static_cast<R>(Min)) * static_cast<R>(FRand());
    }
    static bool RandBool();
    // Uniformly distributed unit vector.
    static FVector VRand();
    // Uniform unit vector by rejection sampling in the unit ball, drawing fractions in [0, 1] from
    // NextFraction three at a time (X, Y, Z). Shared by the global generator and seeded streams, so
    // both consume draws the same way.
    static FVector RandUnitVector(const std::function<double()>& NextFraction);
    // Uniform point inside the box (each axis drawn independently, X then Y then Z).
    static FVector RandPointInBox(const FBox& Box);
};
