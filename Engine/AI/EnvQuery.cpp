/*
 * Turns the JSON parts of a query asset into typed settings, then runs them as a generate, filter,
 * score and sort pipeline. RunInstant calls Compile first, which parses through FEnvQueryCompiler
 * and keeps the verdict, so later runs reuse the compiled generator and tests. One
 * FEnvQueryInstance serves the whole run and resolves each context class to locations. Items stay
 * in one array throughout: tests only clear their passed flag, so an index means the same item in
 * the raw value table until the result is built. Scoring waits until the filters are finished.
 */
#include "AI/EnvQuery.h"

#include "AI/EnvQueryContext.h"
#include "AI/EnvQueryContext_Querier.h"
#include "AI/NavigationSystemV1.h"
#include "Core/Log.h"
#include "Framework/Actor.h"
#include "Framework/Controller.h"
#include "Framework/Pawn.h"
#include "Framework/World.h"
#include "Navigation/NavPathResult.h"
#include "Object/Reflect.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

GF_IMPLEMENT_CLASS(UEnvQuery, "/Script/AIModule")

namespace
{
// Upper bounds that keep a slip in content (a count of a million) from eating the frame.
constexpr int32 MaxRingCount = 1024;
// Counted for one context value: a generator around three values may make three times as many
// points.
constexpr int32 MaxGridPoints = 10000;
// Half height of the box a path test's item is looked for on the mesh in (cm).
constexpr double PathProjectionHalfHeight = 250.0;
// Raw test values closer than this (cm) score the same.
constexpr double ScoreTieTolerance = 1e-3;

using FJson = nlohmann::json;

// Reads one asset part into the compiled form; the first problem ends the compile.
class FEnvQueryCompiler
{
public:
    explicit FEnvQueryCompiler(const UEnvQuery& InQuery) : Query(InQuery) {}

    // Fills Out from the JSON. The checks are chained with ||, so the first failure logs its
    // message and skips the rest; keys left out keep the defaults of FGenerator.
    bool Generator(const FJson* V, UEnvQuery::FGenerator& Out)
    {
        if (!V)
            return Fail("it has no \"Generator\"");
        if (!V->is_object())
            return Fail("\"Generator\" must be an object");
        Where = "the generator";
        const std::string Type = V->value("Type", std::string());
        if (Type == "PointsOnRing")
        {
            Out.Type = UEnvQuery::FGenerator::EType::PointsOnRing;
            if (!Keys(*V, {"Type", "Context", "Radius", "Count"}) || !Context(*V, Out.Context) || !Number(*V, "Radius", Out.Radius, 0.0) ||
                !Integer(*V, "Count", Out.Count, 1, MaxRingCount))
                return false;
        }
        else if (Type == "PointsOnGrid")
        {
            Out.Type = UEnvQuery::FGenerator::EType::PointsOnGrid;
            if (!Keys(*V, {"Type", "Context", "HalfSize", "Spacing"}) || !Context(*V, Out.Context) || !Number(*V, "HalfSize", Out.HalfSize, 0.0) ||
                !Number(*V, "Spacing", Out.Spacing, 1e-3))
                return false;
            // Points along one axis: HalfSize 500 and Spacing 100 give floor(10) + 1 = 11, so 121
            // points. The 1e-6 absorbs float rounding: 0.5 and 0.1 divide to slightly under 10 and
            // would otherwise lose the last row. Generate uses the same formula, and the two must
            // stay equal for the limit to hold.
            const double PerAxis = std::floor(2.0 * double(Out.HalfSize) / double(Out.Spacing) + 1e-6) + 1.0;
            // Compared as double because a tiny spacing could give a count too large for int32. At
            // HalfSize 500, a spacing of 10 gives 101 per axis, 10201 points, and is refused.
            if (PerAxis * PerAxis > double(MaxGridPoints))
                return Fail(FString::Printf("the grid would have more than %d points", MaxGridPoints));
        }
        else
            return Fail(FString::Printf("unknown generator type '%s' (PointsOnRing, PointsOnGrid)", Type.c_str()));
        return true;
    }

    bool Tests(const FJson* V, std::vector<UEnvQuery::FTest>& Out)
    {
        // Cleared so that a complaint about the array itself is not reported as coming from the
        // generator.
        Where = FString();
        // Tests are optional: without them every generated point is returned with score 0, in
        // generation order.
        if (!V)
            return true;
        if (!V->is_array())
            return Fail("\"Tests\" must be an array");
        for (size_t I = 0; I < V->size(); ++I)
        {
            // Zero-based, so the first entry of the array is reported as "test 0".
            Where = FString::Printf("test %d", int(I));
            const FJson& T = (*V)[I];
            if (!T.is_object())
                return Fail("it must be an object");
            UEnvQuery::FTest Test;
            if (!OneTest(T, Test))
                return false;
            Out.push_back(Test);
        }
        return true;
    }

private:
    // Reads one test by its type. Out arrives with the FTest defaults, and the helpers leave a
    // field alone when its key is absent.
    bool OneTest(const FJson& T, UEnvQuery::FTest& Out)
    {
        using EType = UEnvQuery::FTest::EType;
        const std::string Type = T.value("Type", std::string());
        if (Type == "Distance")
        {
            Out.Type = EType::Distance;
            if (!Keys(T, {"Type", "Context", "Purpose", "Min", "Max", "Scoring", "Weight"}) || !Context(T, Out.Context))
                return false;
            const std::string Purpose = T.value("Purpose", std::string("Score"));
            Out.bFilter = Purpose == "Filter" || Purpose == "FilterAndScore";
            Out.bScore = Purpose == "Score" || Purpose == "FilterAndScore";
            if (!Out.bFilter && !Out.bScore)
                return Fail(FString::Printf("unknown purpose '%s' (Score, Filter, FilterAndScore)", Purpose.c_str()));
            // Presence is kept apart from the value because 0 is a valid bound: "Max": 0 differs
            // from having no maximum.
            Out.bHasMin = T.contains("Min");
            Out.bHasMax = T.contains("Max");
            // Weight may be negative, which turns the preference round: the items that would have
            // gained most then lose most.
            if (!Number(T, "Min", Out.Min, 0.0) || !Number(T, "Max", Out.Max, 0.0) || !Number(T, "Weight", Out.Weight, -1e6))
                return false;
            // Only a filter needs a bound. A test that just scores may still carry bounds; their
            // order is checked, but they drop no items.
            if (Out.bFilter && !Out.bHasMin && !Out.bHasMax)
                return Fail("a distance filter needs \"Min\" or \"Max\"");
            if (Out.bHasMin && Out.bHasMax && Out.Min > Out.Max)
                return Fail("\"Min\" is above \"Max\"");
            const std::string Scoring = T.value("Scoring", std::string("Linear"));
            if (Scoring != "Linear" && Scoring != "Inverse")
                return Fail(FString::Printf("unknown scoring '%s' (Linear, Inverse)", Scoring.c_str()));
            Out.bInverse = Scoring == "Inverse";
        }
        else if (Type == "PathExists")
        {
            Out.Type = EType::PathExists;
            Out.bFilter = true;
            if (!Keys(T, {"Type", "Context", "ProjectionRadius"}) || !Context(T, Out.Context) || !Number(T, "ProjectionRadius", Out.ProjectionRadius, 0.0))
                return false;
        }
        else if (Type == "Trace")
        {
            Out.Type = EType::Trace;
            Out.bFilter = true;
            if (!Keys(T, {"Type", "Context", "Channel", "Require", "ItemHeightOffset", "ContextHeightOffset"}) || !Context(T, Out.Context) ||
                !Number(T, "ItemHeightOffset", Out.ItemHeightOffset, -1e6) || !Number(T, "ContextHeightOffset", Out.ContextHeightOffset, -1e6))
                return false;
            if (T.contains("Channel"))
            {
                // Uses the same import as reflected properties of this type, and puts the key in
                // front of its error text.
                FString Error;
                if (!TPropertyTraits<ECollisionChannel>::Import(Out.Channel, T["Channel"], FPropertyContext(), Error))
                    return Fail(FString::Printf("\"Channel\": %s", *Error));
            }
            const std::string Require = T.value("Require", std::string("Clear"));
            if (Require != "Clear" && Require != "Blocked")
                return Fail(FString::Printf("unknown \"Require\" '%s' (Clear, Blocked)", Require.c_str()));
            Out.bRequireClear = Require == "Clear";
        }
        else
            return Fail(FString::Printf("unknown test type '%s' (Distance, PathExists, Trace)", Type.c_str()));
        return true;
    }

    // Logs the problem with the query name and the current Where prefix. The result is always
    // false, so callers can return it directly and end the compile.
    bool Fail(const FString& What)
    {
        GF_LOG(LogEQS, Error, "Environment query '%s': %s%s%s; the query gives no items.", *Query.GetName(), *Where, Where.IsEmpty() ? "" : ": ",
               *What);
        return false;
    }

    // Every key is one of Allowed (a misspelt key would silently change what the query does).
    bool Keys(const FJson& V, std::initializer_list<const char*> Allowed)
    {
        // The list must name each key the type reads, "Type" included, so a new setting has to be
        // added there as well or assets using it are refused.
        for (auto It = V.begin(); It != V.end(); ++It)
            if (std::none_of(Allowed.begin(), Allowed.end(), [&](const char* Key) { return It.key() == Key; }))
                return Fail(FString::Printf("unknown key '%s'", It.key().c_str()));
        return true;
    }

    bool Context(const FJson& V, UClass*& Out)
    {
        // Set before any check, so a missing key leaves the querier as the context.
        Out = UEnvQueryContext_Querier::StaticClass();
        if (!V.contains("Context"))
            return true;
        if (!V["Context"].is_string())
            return Fail("\"Context\" must be a class name");
        const std::string& Name = V["Context"].get_ref<const std::string&>();
        UClass* Class = UClass::FindClass(Name);
        if (!Class || !Class->IsChildOf(UEnvQueryContext::StaticClass()))
            return Fail(FString::Printf("'%s' is not an environment query context class", Name.c_str()));
        Out = Class;
        return true;
    }

    // Reads an optional number into Out, which is untouched when the key is absent. Magnitudes
    // above 1e7 are refused whatever Lowest is; Lowest itself is accepted.
    bool Number(const FJson& V, const char* Key, float& Out, double Lowest)
    {
        if (!V.contains(Key))
            return true;
        const FJson& N = V[Key];
        // The type check has to come first, since get<double>() throws on a value such as a
        // string.
        if (!N.is_number() || !std::isfinite(N.get<double>()) || std::abs(N.get<double>()) > 1e7)
            return Fail(FString::Printf("\"%s\" must be a finite number", Key));
        if (N.get<double>() < Lowest)
            return Fail(FString::Printf("\"%s\" must be at least %g", Key, Lowest));
        Out = N.get<float>();
        return true;
    }

    bool Integer(const FJson& V, const char* Key, int32& Out, int32 Lowest, int32 Highest)
    {
        if (!V.contains(Key))
            return true;
        const FJson& N = V[Key];
        // 8.0 is refused because JSON stores it as a float. The range is checked as 64-bit before
        // narrowing: 4294967304 cast straight to int32 would typically become 8 and pass.
        if (!N.is_number_integer() || N.get<int64_t>() < Lowest || N.get<int64_t>() > Highest)
            return Fail(FString::Printf("\"%s\" must be a whole number from %d to %d", Key, Lowest, Highest));
        Out = N.get<int32>();
        return true;
    }

    const UEnvQuery& Query;
    // Names the part being read, as a prefix for Fail; empty for problems with the asset as a
    // whole.
    FString Where;
};

// Items of one run while its tests go through them.
struct FWorkItem
{
    // Must stay the first member: Generate builds items from a braced location alone and relies on
    // the defaults for the others.
    FVector Location;
    bool bPassed = true;
    float Score = 0.f;
};

// Appends the points for each centre in turn. This order matters later, as it decides between
// items with equal scores.
void Generate(const UEnvQuery::FGenerator& Generator, const std::vector<FVector>& Centres, std::vector<FWorkItem>& Out)
{
    using EType = UEnvQuery::FGenerator::EType;
    for (const FVector& Centre : Centres)
    {
        if (Generator.Type == EType::PointsOnRing)
            for (int32 I = 0; I < Generator.Count; ++I)
            {
                // Divides by Count, not Count - 1, so the last point does not land on the first.
                // With 8 points the step is 45 degrees, and index 2 lies on +Y.
                const double Angle = 2.0 * 3.14159265358979323846 * double(I) / double(Generator.Count);
                Out.push_back({Centre + FVector(std::cos(Angle), std::sin(Angle), 0.0) * double(Generator.Radius)});
            }
        else
        {
            const double Half = Generator.HalfSize, Step = Generator.Spacing;
            const int32 PerAxis = int32(std::floor(2.0 * Half / Step + 1e-6)) + 1;
            for (int32 Y = 0; Y < PerAxis; ++Y)
                for (int32 X = 0; X < PerAxis; ++X)
                    Out.push_back({Centre + FVector(-Half + X * Step, -Half + Y * Step, 0.0)});
        }
    }
}

// An empty list would give the largest double; RunInstant drops all items before measuring against
// an empty context.
double NearestDistance(const FVector& Item, const std::vector<FVector>& Values)
{
    double Best = std::numeric_limits<double>::max();
    for (const FVector& V : Values)
        Best = std::min(Best, FVector::Dist(Item, V));
    return Best;
}
}  // namespace

bool TPropertyTraits<FEnvQuerySource>::Import(FEnvQuerySource& Out, const nlohmann::json& V, const FPropertyContext&, FString&)
{
    // Accepts any JSON, so a malformed part does not fail the asset's import. The copy is const
    // and shared by copies of this struct.
    Out.Json = std::make_shared<const nlohmann::json>(V);  // checked when the query compiles
    return true;
}

nlohmann::json TPropertyTraits<FEnvQuerySource>::Export(const FEnvQuerySource& V) { return V.Json ? *V.Json : nlohmann::json(); }

void UEnvQuery::StaticReflect(UClass& C)
{
    C.AddProperty("Generator", &UEnvQuery::Generator, CPF_Edit);
    C.AddProperty("Tests", &UEnvQuery::Tests, CPF_Edit);
}

bool UEnvQuery::Compile()
{
    if (bCompiled)
        return bValid;
    // Set before the work, so a failed compile is remembered too and its error is logged once.
    // Changing Generator or Tests afterwards has no effect on this object.
    bCompiled = true;
    FEnvQueryCompiler Compiler(*this);
    CompiledTests.clear();
    // A bad generator stops here, so problems in the tests show up only once the generator
    // compiles.
    bValid = Compiler.Generator(Generator.Json.get(), CompiledGenerator) && Compiler.Tests(Tests.Json.get(), CompiledTests);
    // Removes the tests that were read before the one that failed.
    if (!bValid)
        CompiledTests.clear();
    return bValid;
}

// Runs the whole query synchronously and returns the surviving items, best first. An empty result
// can mean a bad asset, no world, an empty context or that every item was filtered out.
FEnvQueryResult UEnvQuery::RunInstant(UObject* Owner)
{
    FEnvQueryResult Result;
    if (!Compile())
        return Result;
    FEnvQueryInstance Instance;
    Instance.Owner = Owner;
    Instance.World = UWorld::FromContext(Owner);
    if (!Owner || !Instance.World)
    {
        GF_LOG(LogEQS, Warning, "Environment query '%s' was run without an owner in a world; no items.", *GetName());
        return Result;
    }

    std::vector<FVector> Centres;
    Instance.PrepareContext(CompiledGenerator.Context, Centres);
    std::vector<FWorkItem> Items;
    Generate(CompiledGenerator, Centres, Items);

    using EType = FTest::EType;
    // Raw values of each scoring test, per item (filled for items that reach the test).
    std::vector<std::vector<double>> Raw(CompiledTests.size(), std::vector<double>(Items.size(), 0.0));
    // Failed items are skipped by later tests, so placing cheap filters ahead of path and trace
    // tests saves work.
    for (size_t T = 0; T < CompiledTests.size(); ++T)
    {
        const FTest& Test = CompiledTests[T];
        const FEnvQueryContextData& Data = Instance.PrepareContext(Test.Context);
        if (Data.Locations.empty())
        {
            for (FWorkItem& Item : Items)
                Item.bPassed = false;  // nothing to measure against
            // Leaves the loop over the tests, since no item is left for the remaining ones.
            break;
        }
        switch (Test.Type)
        {
        case EType::Distance:
            for (size_t I = 0; I < Items.size(); ++I)
            {
                if (!Items[I].bPassed)
                    continue;
                const double D = NearestDistance(Items[I].Location, Data.Locations);
                // Stored even for a pure filter, but read back only for tests that score.
                Raw[T][I] = D;
                if (Test.bFilter && ((Test.bHasMin && D < Test.Min) || (Test.bHasMax && D > Test.Max)))
                    Items[I].bPassed = false;
            }
            break;
        case EType::PathExists:
        {
            UNavigationSystemV1* Nav = UNavigationSystemV1::GetCurrent(Instance.World);
            const FVector Extent(Test.ProjectionRadius, Test.ProjectionRadius, PathProjectionHalfHeight);
            for (FWorkItem& Item : Items)
            {
                if (!Item.bPassed)
                    continue;
                FVector OnMesh;
                FNavPathResult Path;
                // The projected point is used only as the path's goal; the item keeps its
                // generated location. Without a navigation system each item fails.
                Item.bPassed = Nav && Nav->ProjectPointToNavigation(Item.Location, OnMesh, Extent) &&
                               Nav->FindPathSync(Data.Locations[0], OnMesh, Path, false) && Path.bFound && !Path.bPartial;
            }
            break;
        }
        case EType::Trace:
        {
            FCollisionQueryParams Params(FName("EnvQueryTrace"));
            Params.AddIgnoredActor(Cast<AActor>(Owner));
            // When a controller owns the query, its pawn is the body that could block the line, so
            // it is ignored as well.
            if (const auto* Controller = Cast<AController>(Owner))
                Params.AddIgnoredActor(Controller->GetPawn());
            for (const TWeakObjectPtr<AActor>& Actor : Data.Actors)
                Params.AddIgnoredActor(Actor.Get());
            for (FWorkItem& Item : Items)
            {
                if (!Item.bPassed)
                    continue;
                const FVector From = Item.Location + FVector(0.0, 0.0, Test.ItemHeightOffset);
                bool bClear = false;
                for (const FVector& Value : Data.Locations)
                {
                    FHitResult Hit;
                    // False means nothing was hit. One clear line settles the item, so the
                    // remaining values are not traced.
                    if (!Instance.World->LineTraceSingleByChannel(Hit, From, Value + FVector(0.0, 0.0, Test.ContextHeightOffset), Test.Channel, Params))
                    {
                        bClear = true;
                        break;
                    }
                }
                // With one clear and one blocked value, bClear is true: "Clear" keeps the item and
                // "Blocked" drops it. "Blocked" needs every line to be hit.
                Item.bPassed = bClear == Test.bRequireClear;
            }
            break;
        }
        }
    }

    // Scores over the items left, then the best first.
    for (size_t T = 0; T < CompiledTests.size(); ++T)
    {
        const FTest& Test = CompiledTests[T];
        if (!Test.bScore)
            continue;
        // The range covers surviving items only. For distances 200, 400 and 1000 where the last
        // was filtered out, 400 normalises to 1 instead of 0.25.
        double Low = std::numeric_limits<double>::max(), High = std::numeric_limits<double>::lowest();
        for (size_t I = 0; I < Items.size(); ++I)
            if (Items[I].bPassed)
                Low = std::min(Low, Raw[T][I]), High = std::max(High, Raw[T][I]);
        for (size_t I = 0; I < Items.size(); ++I)
        {
            if (!Items[I].bPassed)
                continue;
            // Values within rounding of each other (a ring's radius) count as equal.
            const double Normalised = High - Low > ScoreTieTolerance ? (Raw[T][I] - Low) / (High - Low) : 1.0;
            // With a range of 200 to 600 and weight 2, a raw 300 normalises to 0.25 and adds 0.5
            // for Linear or 1.5 for Inverse. In a tie Linear adds the full weight and Inverse adds
            // 0, equally for each item.
            Items[I].Score += float(double(Test.Weight) * (Test.bInverse ? 1.0 - Normalised : Normalised));
        }
    }
    for (const FWorkItem& Item : Items)
        if (Item.bPassed)
            Result.Items.push_back({Item.Location, Item.Score});
    // A stable sort keeps equal scores in generation order, so ties come out the same way on each
    // run.
    std::stable_sort(Result.Items.begin(), Result.Items.end(), [](const FEnvQueryItem& A, const FEnvQueryItem& B) { return A.Score > B.Score; });
    return Result;
}
