/*
 * Looks up parameters by name, compares their values, and converts them to and from JSON. The
 * vector and scalar overloads are thin wrappers over two templates, FindIn for lookups and
 * ImportNamed for reading, so both kinds follow the same rules. Export writes the same Name and
 * Value pair that import expects.
 */
#include "Framework/Assets/MaterialParameters.h"
#include "Object/Reflect.h"

#include <cmath>

namespace
{
// Works for const and mutable lists alike.
template <class TList>
auto FindIn(TList& Parameters, FName Name) -> decltype(Parameters.data())
{
    // A linear scan, so the earliest of several entries with one name wins. The result points into
    // the vector's storage and dangles once the vector reallocates, for example after a push_back.
    for (auto& P : Parameters)
        if (P.ParameterName == Name)
            return &P;
    return nullptr;
}

// Reads {"Name": ..., "Value": ...} into a name and a typed value.
template <class TValue>
bool ImportNamed(FName& OutName, TValue& OutValue, const nlohmann::json& V, const FPropertyContext& Context, FString& OutError)
{
    if (!V.is_object())
    {
        OutError = "expected {\"Name\": ..., \"Value\": ...}";
        return false;
    }
    const auto NameIt = V.find("Name");
    const auto ValueIt = V.find("Value");
    if (NameIt == V.end() || ValueIt == V.end())
    {
        OutError = "a parameter needs both \"Name\" and \"Value\"";
        return false;
    }
    // Extra keys are refused rather than skipped, so a stray field in content shows up as an
    // error.
    for (auto It = V.begin(); It != V.end(); ++It)
        if (It.key() != "Name" && It.key() != "Value")
        {
            OutError = FString::Printf("unknown field '%s'", It.key().c_str());
            return false;
        }
    // Name and value are read into locals and copied out only at the end, so a failed import
    // leaves OutName and OutValue as they were.
    FName Name;
    if (!TPropertyTraits<FName>::Import(Name, *NameIt, Context, OutError))
        return false;
    if (Name.IsNone())
    {
        OutError = "a parameter name cannot be empty";
        return false;
    }
    TValue Value{};
    if (!TPropertyTraits<TValue>::Import(Value, *ValueIt, Context, OutError))
    {
        // The name is known by now, so it is put in front of the value's own error to show which
        // parameter failed.
        OutError = FString::Printf("parameter '%s': %s", *Name.ToString(), *OutError);
        return false;
    }
    OutName = Name;
    OutValue = Value;
    return true;
}
}  // namespace

const FVectorParameterValue* FindParameter(const std::vector<FVectorParameterValue>& Parameters, FName Name)
{
    return FindIn(Parameters, Name);
}
const FScalarParameterValue* FindParameter(const std::vector<FScalarParameterValue>& Parameters, FName Name)
{
    return FindIn(Parameters, Name);
}
FVectorParameterValue* FindParameter(std::vector<FVectorParameterValue>& Parameters, FName Name) { return FindIn(Parameters, Name); }
FScalarParameterValue* FindParameter(std::vector<FScalarParameterValue>& Parameters, FName Name) { return FindIn(Parameters, Name); }

// NaN never equals itself under ==, hence the second test. There is no tolerance, and 0 and -0
// count as the same.
bool IsSameParameterValue(float A, float B) { return A == B || (std::isnan(A) && std::isnan(B)); }

bool IsSameParameterValue(const FLinearColor& A, const FLinearColor& B)
{
    return IsSameParameterValue(A.R, B.R) && IsSameParameterValue(A.G, B.G) && IsSameParameterValue(A.B, B.B) && IsSameParameterValue(A.A, B.A);
}

bool TPropertyTraits<FVectorParameterValue>::Import(FVectorParameterValue& Out, const nlohmann::json& V, const FPropertyContext& Context, FString& OutError)
{
    return ImportNamed(Out.ParameterName, Out.ParameterValue, V, Context, OutError);
}

nlohmann::json TPropertyTraits<FVectorParameterValue>::Export(const FVectorParameterValue& V)
{
    return {{"Name", V.ParameterName.ToString().Str()}, {"Value", TPropertyTraits<FLinearColor>::Export(V.ParameterValue)}};
}

bool TPropertyTraits<FScalarParameterValue>::Import(FScalarParameterValue& Out, const nlohmann::json& V, const FPropertyContext& Context, FString& OutError)
{
    return ImportNamed(Out.ParameterName, Out.ParameterValue, V, Context, OutError);
}

nlohmann::json TPropertyTraits<FScalarParameterValue>::Export(const FScalarParameterValue& V)
{
    return {{"Name", V.ParameterName.ToString().Str()}, {"Value", V.ParameterValue}};
}
