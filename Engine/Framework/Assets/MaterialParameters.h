// Named material parameters: a colour or a scalar under a name, as materials list their defaults
// and dynamic instances their overrides. Names compare ignoring case. In content a parameter is
// written {"Name": "Color", "Value": [R, G, B, A]} or {"Name": "Roughness", "Value": 0.5}.
#pragma once

#include "Core/Math/LinearColor.h"
#include "Core/Name.h"
#include "Object/Property.h"

#include <vector>

struct FVectorParameterValue
{
    FName ParameterName;
    FLinearColor ParameterValue;  // linear colour, channels unclamped
};

struct FScalarParameterValue
{
    FName ParameterName;
    float ParameterValue = 0.f;
};

// The first entry of that name, or null.
const FVectorParameterValue* FindParameter(const std::vector<FVectorParameterValue>& Parameters, FName Name);
const FScalarParameterValue* FindParameter(const std::vector<FScalarParameterValue>& Parameters, FName Name);
FVectorParameterValue* FindParameter(std::vector<FVectorParameterValue>& Parameters, FName Name);
FScalarParameterValue* FindParameter(std::vector<FScalarParameterValue>& Parameters, FName Name);

// Exact equality for parameter values (NaN equals NaN, so setting it twice is still no change).
bool IsSameParameterValue(const FLinearColor& A, const FLinearColor& B);
bool IsSameParameterValue(float A, float B);

template <>
struct TPropertyTraits<FVectorParameterValue>
{
    static bool Import(FVectorParameterValue& Out, const nlohmann::json& V, const FPropertyContext& Context, FString& OutError);
    static nlohmann::json Export(const FVectorParameterValue& V);
};

template <>
struct TPropertyTraits<FScalarParameterValue>
{
    static bool Import(FScalarParameterValue& Out, const nlohmann::json& V, const FPropertyContext& Context, FString& OutError);
    static nlohmann::json Export(const FScalarParameterValue& V);
};
