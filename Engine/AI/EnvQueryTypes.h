// The plain types of environment queries: what a context provides (FEnvQueryContextData), the run
// of one query (FEnvQueryInstance) and its answer (FEnvQueryResult).
//
// A query runs at once, on the game thread: its generator makes candidate points around a context,
// its tests drop points (filters) and score them, and the result lists the points that passed,
// best score first. See AI/EnvQuery.h for the asset.
#pragma once

#include "Core/LogCategory.h"
#include "Core/Math/Vector.h"
#include "Object/WeakObjectPtr.h"

#include <deque>
#include <vector>

class AActor;
class UClass;
class UWorld;

// Environment query problems: bad query assets, unknown contexts.
DECLARE_LOG_CATEGORY_EXTERN(LogEQS, Log, All);

// What a context provides: values of one item type (see UEnvQueryItemType_Point / _Actor and their
// SetContextHelper). Empty (NumValues 0, no ValueType) when it provides nothing.
struct FEnvQueryContextData
{
    UClass* ValueType = nullptr;                 // the item type class of the values; null when none
    int32 NumValues = 0;
    std::vector<FVector> Locations;              // cm, world; one per value (actors: where they stood)
    std::vector<TWeakObjectPtr<AActor>> Actors;  // one per value for actor values; empty for points

    void Reset() { *this = FEnvQueryContextData(); }
};

// One candidate of a query.
struct FEnvQueryItem
{
    FVector Location = FVector::ZeroVector;  // cm, world
    float Score = 0.f;                       // sum of the weighted test scores
};

// The answer of a query: the items that passed every filter, highest score first (equal scores
// keep the order the generator made them in). Empty when nothing passed or the query could not run.
struct FEnvQueryResult
{
    std::vector<FEnvQueryItem> Items;

    bool IsSuccessful() const { return !Items.empty(); }
    // The location of item Index (0 is the best); zero for an index out of range.
    FVector GetItemAsLocation(int32 Index = 0) const;
};

// One run of a query: who asked, in which world, and the contexts asked so far (each context is
// asked once per run).
struct FEnvQueryInstance
{
    TWeakObjectPtr<UObject> Owner;  // the querier; read through GetOwner()
    UWorld* World = nullptr;        // the owner's world; null when it has none

    // The querier, or null when it is gone.
    UObject* GetOwner() const { return Owner.Get(); }

    // The values of a context class (a UEnvQueryContext subclass), asked once per run; empty for a
    // null class or one that is not a context. The reference stays valid for the run.
    const FEnvQueryContextData& PrepareContext(UClass* ContextClass);
    // The context's locations (cm, world); false when it provides none.
    bool PrepareContext(UClass* ContextClass, std::vector<FVector>& OutLocations);
    // The context's actors that still exist (point contexts give none); false when there are none.
    bool PrepareContext(UClass* ContextClass, std::vector<AActor*>& OutActors);

private:
    std::deque<std::pair<UClass*, FEnvQueryContextData>> Contexts;  // a deque: references to its entries stay valid
};
