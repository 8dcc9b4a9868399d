// UEnvQuery: an environment query asset, run at once for an owner (the querier).
//
// Content: {"Class": "EnvQuery", "Properties": {"Generator": {...}, "Tests": [{...}, ...]}}.
//
// Generator (one; makes candidate points around each value of its context, at the value's height):
//   {"Type": "PointsOnRing", "Context": <context>, "Radius": cm (500), "Count": points (8)}
//       Count points at Radius, the first on +X from the context, the next ones at equal angles
//       turning from +X toward +Y.
//   {"Type": "PointsOnGrid", "Context": <context>, "HalfSize": cm (500), "Spacing": cm (100)}
//       a square grid centred on the context: offsets -HalfSize, -HalfSize + Spacing, ... up to
//       +HalfSize on X and on Y, rows along X first.
// Tests (in order; each has "Type" and "Context", which defaults to the querier):
//   {"Type": "Distance", "Context": <context>, "Purpose": "Score" | "Filter" | "FilterAndScore"
//    ("Score"), "Min": cm, "Max": cm (filter bounds, each optional, inclusive), "Scoring":
//    "Linear" | "Inverse" ("Linear": farther scores higher; "Inverse": nearer scores higher),
//    "Weight": (1)}  three-dimensional distance from the item to the nearest context value.
//   {"Type": "PathExists", "Context": <context>, "ProjectionRadius": cm (60)}  a filter: keeps the
//       items that lie on the navigation mesh (within ProjectionRadius of it horizontally, 250 cm
//       vertically) and can be reached by a full path from the context's first value.
//   {"Type": "Trace", "Context": <context>, "Channel": "ECC_Visibility" (a collision channel),
//    "Require": "Clear" | "Blocked" ("Clear"), "ItemHeightOffset": cm (0), "ContextHeightOffset":
//    cm (0)}  a filter: a line from the item (raised by ItemHeightOffset) to a context value
//    (raised by ContextHeightOffset) is clear when nothing blocks it on the channel; the querier's
//    and the context's actors are ignored. "Clear" keeps items with a clear line to any context
//    value, "Blocked" the others.
// A context is a UEnvQueryContext class name ("EnvQueryContext_Querier", a game's own context).
// A context that provides nothing drops every item of a test against it (and a generator around
// it makes none).
//
// Scores: after every filter ran, each scoring test's raw values over the items left are
// normalised to 0..1 (the smallest value 0, the largest 1; all within 0.001 of each other: 1), turned by the scoring
// (Inverse: 1 - that), times the weight, and summed per item. The best item has the highest sum.
//
// A bad asset (no generator, an unknown type, key, context class or channel, a value of the wrong
// type or out of range) is an Error in LogEQS naming the query, logged once; such a query never
// runs and gives an empty result.
#pragma once

#include "AI/EnvQueryTypes.h"
#include "Framework/CollisionTypes.h"
#include "Object/Class.h"

#include <memory>

// A part of a query asset as written (a JSON value); compiled at the first run.
struct FEnvQuerySource
{
    std::shared_ptr<const nlohmann::json> Json;  // null when the asset does not give it
};

template <>
struct TPropertyTraits<FEnvQuerySource>
{
    static bool Import(FEnvQuerySource& Out, const nlohmann::json& V, const FPropertyContext&, FString& OutError);
    static nlohmann::json Export(const FEnvQuerySource& V);
};

class UEnvQuery : public UObject
{
    GF_CLASS(UEnvQuery, UObject)
public:
    static void StaticReflect(UClass& C);

    FEnvQuerySource Generator;  // an object, see above
    FEnvQuerySource Tests;      // an array of objects, see above

    // Runs the query now for Owner (an actor or a controller; its world is the query's world).
    // Empty for a bad asset or an owner without a world.
    FEnvQueryResult RunInstant(UObject* Owner);

    // Checks and compiles the source at the first call; false (with the Error logged then) when
    // the asset is bad.
    bool Compile();

    // The compiled form.
    struct FGenerator
    {
        enum class EType : uint8 { PointsOnRing, PointsOnGrid } Type = EType::PointsOnRing;
        UClass* Context = nullptr;
        float Radius = 500.f;    // cm
        int32 Count = 8;
        float HalfSize = 500.f;  // cm
        float Spacing = 100.f;   // cm
    };
    struct FTest
    {
        enum class EType : uint8 { Distance, PathExists, Trace } Type = EType::Distance;
        UClass* Context = nullptr;
        bool bFilter = false;
        bool bScore = false;
        bool bHasMin = false, bHasMax = false;
        float Min = 0.f, Max = 0.f;        // cm
        bool bInverse = false;
        float Weight = 1.f;
        float ProjectionRadius = 60.f;     // cm
        ECollisionChannel Channel = ECC_Visibility;
        bool bRequireClear = true;
        float ItemHeightOffset = 0.f;      // cm
        float ContextHeightOffset = 0.f;   // cm
    };

private:
    bool bCompiled = false;
    bool bValid = false;
    FGenerator CompiledGenerator;
    std::vector<FTest> CompiledTests;
};
