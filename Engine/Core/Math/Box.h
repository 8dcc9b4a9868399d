// FBox: an axis-aligned bounding box (Min, Max corners in cm) with a validity flag. A default box
// is empty (IsValid false); adding a point or a box to an empty box makes it exactly that point or
// box, so bounds can be accumulated from nothing.
#pragma once

#include "Core/Math/Vector.h"

#include <vector>

class FTransform;
struct FMatrix;

struct FBox
{
    FVector Min;
    FVector Max;
    bool IsValid = false; // false for an empty box; operations on an empty box return empty boxes

    // An empty box.
    constexpr FBox() = default;
    // The box between two corners (taken as given: Min should not exceed Max on any axis).
    constexpr FBox(const FVector& InMin, const FVector& InMax) : Min(InMin), Max(InMax), IsValid(true) {}
    // The smallest box holding all points; empty for no points.
    FBox(const FVector* Points, int32 Count);
    explicit FBox(const std::vector<FVector>& Points);
    // The box centred on Origin reaching Extent (half size) along each axis.
    static FBox BuildAABB(const FVector& Origin, const FVector& Extent) { return FBox(Origin - Extent, Origin + Extent); }

    // Grows to include the point.
    FBox& operator+=(const FVector& Point);
    // Grows to include the other box (an empty other box changes nothing).
    FBox& operator+=(const FBox& Other);
    FBox operator+(const FVector& Point) const { return FBox(*this) += Point; }
    FBox operator+(const FBox& Other) const { return FBox(*this) += Other; }
    bool operator==(const FBox& Other) const { return Min == Other.Min && Max == Other.Max && IsValid == Other.IsValid; }
    bool operator!=(const FBox& Other) const { return !(*this == Other); }

    FVector GetCenter() const { return (Min + Max) * 0.5; }
    // Half the size along each axis.
    FVector GetExtent() const { return (Max - Min) * 0.5; }
    FVector GetSize() const { return Max - Min; }
    void GetCenterAndExtents(FVector& OutCenter, FVector& OutExtent) const
    {
        OutExtent = GetExtent();
        OutCenter = Min + OutExtent;
    }
    double GetVolume() const { return IsValid ? (Max.X - Min.X) * (Max.Y - Min.Y) * (Max.Z - Min.Z) : 0.0; }

    // Strictly inside (a point on a face is outside). False for an empty box.
    bool IsInside(const FVector& P) const
    {
        return IsValid && P.X > Min.X && P.X < Max.X && P.Y > Min.Y && P.Y < Max.Y && P.Z > Min.Z && P.Z < Max.Z;
    }
    // Inside or on a face. False for an empty box.
    bool IsInsideOrOn(const FVector& P) const
    {
        return IsValid && P.X >= Min.X && P.X <= Max.X && P.Y >= Min.Y && P.Y <= Max.Y && P.Z >= Min.Z && P.Z <= Max.Z;
    }
    // True when the boxes overlap or touch. False when either is empty.
    bool Intersect(const FBox& Other) const;
    // The overlapping part of two boxes; empty when they do not intersect.
    FBox Overlap(const FBox& Other) const;

    // Grown by W on every side (shrunk for negative W).
    FBox ExpandBy(double W) const { return ExpandBy(FVector(W)); }
    FBox ExpandBy(const FVector& V) const { return IsValid ? FBox(Min - V, Max + V) : FBox(); }
    FBox ExpandBy(const FVector& Neg, const FVector& Pos) const { return IsValid ? FBox(Min - Neg, Max + Pos) : FBox(); }
    FBox ShiftBy(const FVector& Offset) const { return IsValid ? FBox(Min + Offset, Max + Offset) : FBox(); }
    // Same size, centred on Destination.
    FBox MoveTo(const FVector& Destination) const { return ShiftBy(Destination - GetCenter()); }

    // The box of the 8 transformed corners (so it holds the transformed box, possibly loosely).
    FBox TransformBy(const FTransform& T) const;
    FBox TransformBy(const FMatrix& M) const;

    // The point of the box nearest to P (P itself when inside).
    FVector GetClosestPointTo(const FVector& P) const;
    // Squared distance from P to the box; 0 inside.
    double ComputeSquaredDistanceToPoint(const FVector& P) const { return FVector::DistSquared(P, GetClosestPointTo(P)); }

    FString ToString() const;
};
