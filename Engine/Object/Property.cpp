/*
 * Converts JSON values to typed properties and back, and holds the hook through which objects are
 * loaded by path. Each Import checks the shape of the value, reports a refusal through its error
 * string and writes the property only on success. Vectors, rotators and colours share one number
 * reader that fills a working copy, so an object may name just some of the fields; a transform
 * builds on those importers in turn. Object references go to the context's resolver if it has one,
 * otherwise to the installed loader.
 */
#include "Object/Property.h"
#include "Object/Reflect.h"

#include "Core/Log.h"
#include "Object/Class.h"
#include "Object/JsonText.h"
#include "Object/ObjectLoading.h"

DEFINE_LOG_CATEGORY_STATIC(LogLoad, Log, All);

namespace ReflectionPrivate
{
// Reads the text form of a struct: "(X=1, Y=2)" becomes {"X": 1, "Y": 2}. Splitting at commas
// means a value cannot itself contain one. Text without the parentheses, or a part without '=',
// gives JSON null, which ImportNumbers then refuses.
nlohmann::json ParseParenthesisedStruct(std::string_view Text)
{
    FString S = FString(Text).TrimStartAndEnd();
    if (S.Len() < 2 || S.Str().front() != '(' || S.Str().back() != ')')
        return nullptr;
    nlohmann::json Result = nlohmann::json::object();
    for (const FString& Pair : S.Mid(1, S.Len() - 2).ParseIntoArray(","))
    {
        const size_t Eq = Pair.Str().find('=');
        if (Eq == std::string::npos)
            return nullptr;
        const FString Key = FString(Pair.Str().substr(0, Eq)).TrimStartAndEnd();
        const FString Raw = FString(Pair.Str().substr(Eq + 1)).TrimStartAndEnd();
        nlohmann::json Value;
        FString Unused;
        // 1.5 parses as a number; a bare word such as abc is not JSON and is kept as a string, so
        // ImportNumbers can refuse it by field name.
        Result[Key.Str()] = ParseJsonText(Raw.Str(), Value, Unused) ? std::move(Value) : nlohmann::json(Raw.Str());
    }
    return Result;
}

// A number a vector, rotator or colour component can take: finite and within float range.
bool IsUsableNumber(const nlohmann::json& Value)
{
    // The type test must come first, since get<double> throws on a value that is not a number.
    // 1e39 is finite as a double but beyond float, so it is refused.
    return Value.is_number() && std::isfinite(Value.get<double>()) && std::fabs(Value.get<double>()) <= double(std::numeric_limits<float>::max());
}

// Out must hold starting values on entry: an object overwrites just the fields it names, so {"Z":
// 5} over (1, 2, 3) gives (1, 2, 5) and {} changes nothing. MinCount applies to arrays only. A
// failure can leave earlier elements written, so callers pass a local array and use it only on
// success.
bool ImportNumbers(const nlohmann::json& InValue, const char* const* Fields, size_t Count, size_t MinCount, double* Out, FString& OutError)
{
    // Declared outside the branch because Value may point to it for the rest of the function.
    nlohmann::json Parsed;
    const nlohmann::json* Value = &InValue;
    if (InValue.is_string())
    {
        Parsed = ParseParenthesisedStruct(InValue.get_ref<const std::string&>());
        Value = &Parsed;
    }
    if (Value->is_array())
    {
        if (Value->size() < MinCount || Value->size() > Count)
        {
            OutError = FString::Printf("expected %zu to %zu numbers", MinCount, Count);
            return false;
        }
        for (size_t I = 0; I < Value->size(); ++I)
        {
            if (!IsUsableNumber((*Value)[I]))
            {
                OutError = FString::Printf("element %zu is not a finite number", I);
                return false;
            }
            Out[I] = (*Value)[I].get<double>();
        }
        return true;
    }
    if (Value->is_object())
    {
        for (auto It = Value->begin(); It != Value->end(); ++It)
        {
            size_t Field = Count;
            for (size_t I = 0; I < Count; ++I)
                if (FString(It.key()).Equals(Fields[I], true))
                    Field = I;
            if (Field == Count)
            {
                OutError = FString::Printf("unknown field '%s'", *FString::ForLog(It.key()));
                return false;
            }
            if (!IsUsableNumber(*It))
            {
                OutError = FString::Printf("field '%s' is not a finite number", It.key().c_str());
                return false;
            }
            Out[Field] = It->get<double>();
        }
        return true;
    }
    OutError = "expected an array of numbers or an object";
    return false;
}

// Null, an empty string and "None" clear the reference and count as success. Expected must not be
// null, and Out is left alone on failure.
bool ImportObjectRef(const nlohmann::json& Value, UClass* Expected, const FPropertyContext& Context, UObject*& Out, FString& OutError)
{
    if (Value.is_null())
    {
        Out = nullptr;
        return true;
    }
    if (!Value.is_string())
    {
        OutError = "expected an object reference (a string)";
        return false;
    }
    const FString Ref = Value.get<std::string>();
    if (Ref.IsEmpty() || Ref.Equals("None", true))
    {
        Out = nullptr;
        return true;
    }
    // The loader is called quietly, because the failure is reported through OutError.
    UObject* Object = Context.ResolveObject ? Context.ResolveObject(Ref, Expected) : StaticLoadObject(Expected, Ref, true);
    if (!Object)
    {
        OutError = FString::Printf("'%s' does not name a %s", *FString::ForLog(Ref.Str()), *Expected->GetName());
        return false;
    }
    // StaticLoadObject has already filtered by class; this check covers a context resolver that
    // returns some other type.
    if (!Object->IsA(Expected))
    {
        OutError = FString::Printf("'%s' is a %s, not a %s", *FString::ForLog(Ref.Str()), *Object->GetClass()->GetName(), *Expected->GetName());
        return false;
    }
    Out = Object;
    return true;
}

bool ImportClassRef(const nlohmann::json& Value, UClass* Base, UClass*& Out, FString& OutError)
{
    // get_ref throws on a non-string, so is_string has to be tested before it.
    if (Value.is_null() || (Value.is_string() && (Value.get_ref<const std::string&>().empty() || FString(Value.get<std::string>()).Equals("None", true))))
    {
        Out = nullptr;
        return true;
    }
    if (!Value.is_string())
    {
        OutError = "expected a class name";
        return false;
    }
    UClass* Class = UClass::FindClass(Value.get_ref<const std::string&>());
    if (!Class)
    {
        OutError = FString::Printf("unknown class '%s'", *FString::ForLog(Value.get_ref<const std::string&>()));
        return false;
    }
    if (!Class->IsChildOf(Base))
    {
        OutError = FString::Printf("class '%s' is not a %s", *Class->GetName(), *Base->GetName());
        return false;
    }
    Out = Class;
    return true;
}

nlohmann::json ExportObjectRef(const UObject* Object)
{
    return Object ? nlohmann::json(Object->GetPathName().Str()) : nlohmann::json(nullptr);
}

nlohmann::json ExportClassRef(const UClass* Class)
{
    return Class ? nlohmann::json(Class->GetPathName().Str()) : nlohmann::json(nullptr);
}
}  // namespace ReflectionPrivate

bool TPropertyTraits<bool>::Import(bool& Out, const nlohmann::json& V, const FPropertyContext&, FString& OutError)
{
    if (V.is_boolean())
    {
        Out = V.get<bool>();
        return true;
    }
    // Of the numbers only the integers 0 and 1 pass: 2 is refused, and so is 1.0, which the parser
    // stores as a float.
    if (V.is_number_integer() && (V.get<int64>() == 0 || V.get<int64>() == 1))
    {
        Out = V.get<int64>() == 1;
        return true;
    }
    if (V.is_string())
    {
        const FString S = FString(V.get<std::string>()).TrimStartAndEnd();
        for (const char* T : {"true", "yes", "on", "1"})
            if (S.Equals(T, true))
                return Out = true, true;
        // The comma expression returns true for success after storing false in Out.
        for (const char* F : {"false", "no", "off", "0"})
            if (S.Equals(F, true))
                return Out = false, true;
    }
    OutError = "expected true or false";
    return false;
}

bool TPropertyTraits<FString>::Import(FString& Out, const nlohmann::json& V, const FPropertyContext&, FString& OutError)
{
    if (!V.is_string())
    {
        OutError = "expected a string";
        return false;
    }
    Out = V.get<std::string>();
    return true;
}

bool TPropertyTraits<FName>::Import(FName& Out, const nlohmann::json& V, const FPropertyContext&, FString& OutError)
{
    if (!V.is_string())
    {
        OutError = "expected a name (a string)";
        return false;
    }
    Out = FName(FString(V.get<std::string>()));
    return true;
}

bool TPropertyTraits<FText>::Import(FText& Out, const nlohmann::json& V, const FPropertyContext&, FString& OutError)
{
    if (V.is_string())
    {
        Out = FText::FromString(FString(V.get<std::string>()));
        return true;
    }
    // A number reads as its decimal form (a count shown by content: 3 -> "3", 2.5 -> "2.5").
    if (V.is_number())
    {
        // An integer is dumped digit for digit; %g prints a float without trailing zeros, so 3.0
        // reads "3".
        Out = FText::FromString(V.is_number_float() ? FString::Printf("%g", V.get<double>()) : FString(V.dump()));
        return true;
    }
    if (V.is_object() && V.contains("Source") && V["Source"].is_string())
    {
        // A missing or non-string Namespace or Key becomes an empty string. The contains test
        // comes first because a const json must not be indexed with an absent key.
        const auto Field = [&](const char* Key) { return V.contains(Key) && V[Key].is_string() ? FString(V[Key].get<std::string>()) : FString(); };
        Out = FText::Localized(Field("Namespace"), Field("Key"), Field("Source"));
        return true;
    }
    OutError = "expected a string or {\"Namespace\", \"Key\", \"Source\"}";
    return false;
}

// Localized text is written as the three keys and other text as a plain string, the same two
// shapes that Import turns back into text.
nlohmann::json TPropertyTraits<FText>::Export(const FText& V)
{
    if (V.IsLocalized())
        return {{"Namespace", V.GetNamespace().Str()}, {"Key", V.GetKey().Str()}, {"Source", V.GetSourceString().Str()}};
    return V.ToString().Str();
}

bool TPropertyTraits<FVector>::Import(FVector& Out, const nlohmann::json& V, const FPropertyContext&, FString& OutError)
{
    static const char* const Fields[] = {"X", "Y", "Z"};
    // D starts from the current value so that fields absent from an object keep it; Out is
    // assigned after the whole value has passed.
    double D[3] = {Out.X, Out.Y, Out.Z};
    if (!ReflectionPrivate::ImportNumbers(V, Fields, 3, 3, D, OutError))
        return false;
    Out = FVector(D[0], D[1], D[2]);
    return true;
}

bool TPropertyTraits<FVector2D>::Import(FVector2D& Out, const nlohmann::json& V, const FPropertyContext&, FString& OutError)
{
    static const char* const Fields[] = {"X", "Y"};
    double D[2] = {Out.X, Out.Y};
    if (!ReflectionPrivate::ImportNumbers(V, Fields, 2, 2, D, OutError))
        return false;
    Out = FVector2D(D[0], D[1]);
    return true;
}

bool TPropertyTraits<FRotator>::Import(FRotator& Out, const nlohmann::json& V, const FPropertyContext&, FString& OutError)
{
    static const char* const Fields[] = {"Pitch", "Yaw", "Roll"};
    double D[3] = {Out.Pitch, Out.Yaw, Out.Roll};
    if (!ReflectionPrivate::ImportNumbers(V, Fields, 3, 3, D, OutError))
        return false;
    Out = FRotator(D[0], D[1], D[2]);
    return true;
}

bool TPropertyTraits<FLinearColor>::Import(FLinearColor& Out, const nlohmann::json& V, const FPropertyContext&, FString& OutError)
{
    static const char* const Fields[] = {"R", "G", "B", "A"};
    // Alpha starts at 1 instead of Out.A: [1, 0, 0] and {"R": 1} both end with alpha 1, while the
    // second keeps the old G and B.
    double D[4] = {Out.R, Out.G, Out.B, 1.0};
    if (!ReflectionPrivate::ImportNumbers(V, Fields, 4, 3, D, OutError))
        return false;
    Out = FLinearColor(float(D[0]), float(D[1]), float(D[2]), float(D[3]));
    return true;
}

bool TPropertyTraits<FTransform>::Import(FTransform& Out, const nlohmann::json& V, const FPropertyContext& Context, FString& OutError)
{
    if (!V.is_object())
    {
        OutError = "expected {\"Location\", \"Rotation\", \"Scale\"}";
        return false;
    }
    // Parts the object does not name keep their current value, and so do fields within a part:
    // {"Location": {"Z": 5}} changes Z alone.
    FVector Location = Out.GetLocation();
    FRotator Rotation = Out.Rotator();
    FVector Scale = Out.GetScale3D();
    // Keys come in sorted order, so if both Location and Translation are present, Translation is
    // applied last.
    for (auto It = V.begin(); It != V.end(); ++It)
    {
        const FString Key = It.key();
        bool bOk = false;
        if (Key.Equals("Location", true) || Key.Equals("Translation", true))
            bOk = TPropertyTraits<FVector>::Import(Location, *It, Context, OutError);
        else if (Key.Equals("Rotation", true))
            bOk = TPropertyTraits<FRotator>::Import(Rotation, *It, Context, OutError);
        else if (Key.Equals("Scale", true) || Key.Equals("Scale3D", true))
            bOk = TPropertyTraits<FVector>::Import(Scale, *It, Context, OutError);
        else
            OutError = FString::Printf("unknown field '%s'", *FString::ForLog(Key.Str()));
        if (!bOk)
        {
            // Prefixes the part, as in "Location: element 1 is not a finite number". The new
            // string is built in full before it replaces the OutError it reads from.
            OutError = Key + ": " + std::string_view(OutError);
            return false;
        }
    }
    Out = FTransform(Rotation, Location, Scale);
    return true;
}

nlohmann::json TPropertyTraits<FTransform>::Export(const FTransform& V)
{
    return {{"Location", TPropertyTraits<FVector>::Export(V.GetLocation())},
            {"Rotation", TPropertyTraits<FRotator>::Export(V.Rotator())},
            {"Scale", TPropertyTraits<FVector>::Export(V.GetScale3D())}};
}

// ----------------------------------------------------------------------------------------------

namespace
{
// While no loader is installed this is null and StaticLoadObject returns null.
FObjectLoaderFunction GLoader = nullptr;
}

FObjectLoaderFunction SetObjectLoader(FObjectLoaderFunction Loader)
{
    FObjectLoaderFunction Previous = GLoader;
    GLoader = Loader;
    return Previous;
}

UObject* StaticLoadObject(UClass* Class, const FString& Path, bool bQuiet)
{
    UObject* Object = GLoader ? GLoader(Class, Path, bQuiet) : nullptr;
    // LoadObject converts the result with static_cast, so an object of the wrong class has to
    // become null here. A null Class skips the check.
    if (Object && Class && !Object->IsA(Class))
        Object = nullptr;
    if (!Object && !bQuiet)
        GF_LOG(LogLoad, Warning, "Failed to load '%s': no such %s.", *FString::ForLog(Path.Str()), Class ? *Class->GetName() : "object");
    return Object;
}
