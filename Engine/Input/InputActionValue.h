// FInputActionValue: the value of an input action this frame, as a bool, a 1D axis, a 2D axis or a
// 3D axis. Reading it as another type converts: a bool is 0/1, an axis reads as its X, and an axis
// as a bool is true when it is not zero.
#pragma once

#include "Core/Math/Vector.h"
#include "Core/Math/Vector2D.h"
#include "Input/InputAction.h"

struct FInputActionValue
{
    FInputActionValue() = default;
    FInputActionValue(EInputActionValueType InType, const FVector& InValue) : Type(InType), Value(InValue) {}
    explicit FInputActionValue(bool bValue) : Type(EInputActionValueType::Boolean), Value(bValue ? 1.0 : 0.0, 0, 0) {}
    explicit FInputActionValue(float InValue) : Type(EInputActionValueType::Axis1D), Value(InValue, 0, 0) {}
    explicit FInputActionValue(const FVector2D& InValue) : Type(EInputActionValueType::Axis2D), Value(InValue.X, InValue.Y, 0) {}
    explicit FInputActionValue(const FVector& InValue) : Type(EInputActionValueType::Axis3D), Value(InValue) {}

    template <class T>
    T Get() const;

    EInputActionValueType GetValueType() const { return Type; }
    double GetMagnitudeSq() const { return Value.SizeSquared(); }
    bool IsNonZero(double Tolerance = 1e-8) const { return GetMagnitudeSq() >= Tolerance * Tolerance; }

private:
    EInputActionValueType Type = EInputActionValueType::Boolean;
    FVector Value = FVector::ZeroVector;
};

template <>
inline bool FInputActionValue::Get<bool>() const { return IsNonZero(); }
template <>
inline float FInputActionValue::Get<float>() const { return float(Value.X); }
template <>
inline FVector2D FInputActionValue::Get<FVector2D>() const { return FVector2D(Value.X, Value.Y); }
template <>
inline FVector FInputActionValue::Get<FVector>() const { return Value; }
