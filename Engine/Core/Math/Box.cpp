/*
 * Builds, merges, intersects and transforms axis-aligned boxes. Accumulation rests on the two +=
 * operators, which the point constructors and the transforms use to grow a box from empty. IsValid
 * is tested before the corners are used, because the corners of an empty box carry no meaning.
 */
#include "Core/Math/Box.h"

#include "Core/Math/Matrix.h"
#include "Core/Math/Transform.h"

FBox::FBox(const FVector* Points, int32 Count)
{
    for (int32 i = 0; i < Count; ++i)
        *this += Points[i];
}

FBox::FBox(const std::vector<FVector>& Points) : FBox(Points.data(), static_cast<int32>(Points.size())) {}

FBox& FBox::operator+=(const FVector& Point)
{
    if (IsValid)
    {
        Min = Min.ComponentMin(Point);
        Max = Max.ComponentMax(Point);
    }
    else
    {
        // The first point replaces both corners; merging with the old ones would stretch the
        // bounds to a place no point occupies.
        Min = Max = Point;
        IsValid = true;
    }
    return *this;
}

FBox& FBox::operator+=(const FBox& Other)
{
    if (!Other.IsValid)
        return *this;
    if (IsValid)
    {
        Min = Min.ComponentMin(Other.Min);
        Max = Max.ComponentMax(Other.Max);
    }
    else
    {
        *this = Other;
    }
    return *this;
}

bool FBox::Intersect(const FBox& Other) const
{
    if (!IsValid || !Other.IsValid)
        return false;
    // Two boxes meet when their intervals meet on all three axes. The comparisons include
    // equality, so [0, 1] and [1, 2] count as meeting.
    return Min.X <= Other.Max.X && Other.Min.X <= Max.X && Min.Y <= Other.Max.Y && Other.Min.Y <= Max.Y && Min.Z <= Other.Max.Z &&
           Other.Min.Z <= Max.Z;
}

FBox FBox::Overlap(const FBox& Other) const
{
    if (!Intersect(Other))
        return FBox();
    // Intersect has ruled out inverted corners. Boxes that only touch give a valid box of zero
    // thickness.
    return FBox(Min.ComponentMax(Other.Min), Max.ComponentMin(Other.Max));
}

namespace
{
template <typename TransformFn>
FBox TransformCorners(const FBox& Box, TransformFn&& Fn)
{
    if (!Box.IsValid)
        return FBox();
    FBox Result;
    for (int32 Corner = 0; Corner < 8; ++Corner)
    {
        // Each bit of Corner picks Min or Max for one axis: 5 (binary 101) gives Max.X, Min.Y,
        // Max.Z.
        const FVector P((Corner & 1) ? Box.Max.X : Box.Min.X, (Corner & 2) ? Box.Max.Y : Box.Min.Y, (Corner & 4) ? Box.Max.Z : Box.Min.Z);
        Result += Fn(P);
    }
    return Result;
}
}

FBox FBox::TransformBy(const FTransform& T) const
{
    return TransformCorners(*this, [&T](const FVector& P) { return T.TransformPosition(P); });
}

FBox FBox::TransformBy(const FMatrix& M) const
{
    return TransformCorners(*this, [&M](const FVector& P) { return M.TransformPosition(P); });
}

FVector FBox::GetClosestPointTo(const FVector& P) const
{
    // An empty box hands P back, so ComputeSquaredDistanceToPoint reports 0 for it.
    if (!IsValid)
        return P;
    return {FMath::Clamp(P.X, Min.X, Max.X), FMath::Clamp(P.Y, Min.Y, Max.Y), FMath::Clamp(P.Z, Min.Z, Max.Z)};
}

FString FBox::ToString() const
{
    return FString::Printf("IsValid=%s, Min=(%s), Max=(%s)", IsValid ? "true" : "false", *Min.ToString(), *Max.ToString());
}
