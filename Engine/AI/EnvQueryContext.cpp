/*
 * Supplies the reference values that queries generate around and test against. A query instance
 * asks a context class for its data through PrepareContext; the context fills it, usually with the
 * point or actor helpers, and the instance keeps it for the rest of the run. Code that measures
 * reads Locations, which both helpers keep in step with NumValues.
 */
#include "AI/EnvQueryContext.h"

#include "AI/EnvQueryContext_Querier.h"
#include "Framework/Actor.h"
#include "Framework/Controller.h"
#include "Framework/Pawn.h"

DEFINE_LOG_CATEGORY(LogEQS);

GF_IMPLEMENT_CLASS(UEnvQueryItemType, "/Script/AIModule")
GF_IMPLEMENT_CLASS(UEnvQueryItemType_Point, "/Script/AIModule")
GF_IMPLEMENT_CLASS(UEnvQueryItemType_Actor, "/Script/AIModule")
GF_IMPLEMENT_CLASS(UEnvQueryContext, "/Script/AIModule")
GF_IMPLEMENT_CLASS(UEnvQueryContext_Querier, "/Script/AIModule")

void UEnvQueryItemType_Point::SetContextHelper(FEnvQueryContextData& ContextData, const FVector& SinglePoint)
{
    SetContextHelper(ContextData, std::vector<FVector>{SinglePoint});
}

void UEnvQueryItemType_Point::SetContextHelper(FEnvQueryContextData& ContextData, const std::vector<FVector>& MultiplePoints)
{
    // Drops earlier values first, so a helper replaces the data; a second call does not add to it.
    ContextData.Reset();
    if (MultiplePoints.empty())
        return;
    ContextData.ValueType = StaticClass();
    ContextData.Locations = MultiplePoints;
    ContextData.NumValues = int32(MultiplePoints.size());
}

void UEnvQueryItemType_Actor::SetContextHelper(FEnvQueryContextData& ContextData, const AActor* SingleActor)
{
    // A null actor is fine here: the list version skips it and the data ends up empty.
    SetContextHelper(ContextData, std::vector<AActor*>{const_cast<AActor*>(SingleActor)});
}

void UEnvQueryItemType_Actor::SetContextHelper(FEnvQueryContextData& ContextData, const std::vector<AActor*>& MultipleActors)
{
    ContextData.Reset();
    for (AActor* Actor : MultipleActors)
        if (IsValid(Actor))
        {
            ContextData.Actors.emplace_back(Actor);
            // Pushed together with the actor, so both arrays share indices. The location is a
            // snapshot and does not follow the actor afterwards.
            ContextData.Locations.push_back(Actor->GetActorLocation());
        }
    ContextData.NumValues = int32(ContextData.Locations.size());
    ContextData.ValueType = ContextData.NumValues > 0 ? StaticClass() : nullptr;
}

void UEnvQueryContext_Querier::ProvideContext(FEnvQueryInstance& QueryInstance, FEnvQueryContextData& ContextData) const
{
    UObject* Owner = QueryInstance.GetOwner();
    AActor* Actor = Cast<AActor>(Owner);
    // A controller stands for its pawn. Without one, Actor becomes null and the context is empty,
    // so the controller's own location is not used.
    if (const AController* Controller = Cast<AController>(Owner))
        Actor = Controller->GetPawn();
    UEnvQueryItemType_Actor::SetContextHelper(ContextData, Actor);
}

// ----- query instance and result -----

FVector FEnvQueryResult::GetItemAsLocation(int32 Index) const
{
    // An index out of range, negative included, gives the zero vector, which looks like a real
    // location; check the item count first.
    return Index >= 0 && Index < int32(Items.size()) ? Items[size_t(Index)].Location : FVector::ZeroVector;
}

// Returns the data for a context class, asking the context only the first time. Null or a class
// that is not a context gives empty data, which is remembered as well.
const FEnvQueryContextData& FEnvQueryInstance::PrepareContext(UClass* ContextClass)
{
    for (const auto& [Class, Data] : Contexts)
        if (Class == ContextClass)
            return Data;
    FEnvQueryContextData Data;
    if (ContextClass && ContextClass->IsChildOf(UEnvQueryContext::StaticClass()))
        if (const auto* Context = Cast<UEnvQueryContext>(ContextClass->GetDefaultObject()))
        {
            // Called on the class default object, which queries share, so a context should take
            // what it needs from the instance passed in.
            Context->ProvideContext(*this, Data);
            // Keep the data consistent whatever the context wrote by hand.
            if (Data.NumValues != int32(Data.Locations.size()))
                Data.NumValues = int32(Data.Locations.size());
        }
    Contexts.emplace_back(ContextClass, std::move(Data));
    return Contexts.back().second;
}

bool FEnvQueryInstance::PrepareContext(UClass* ContextClass, std::vector<FVector>& OutLocations)
{
    // Copies the locations, so the caller's list does not depend on the instance's storage.
    OutLocations = PrepareContext(ContextClass).Locations;
    return !OutLocations.empty();
}

bool FEnvQueryInstance::PrepareContext(UClass* ContextClass, std::vector<AActor*>& OutActors)
{
    OutActors.clear();
    // Actors destroyed since the context was prepared are left out, so this list can be shorter
    // than Locations and its indices may not match.
    for (const TWeakObjectPtr<AActor>& Actor : PrepareContext(ContextClass).Actors)
        if (AActor* Live = Actor.Get())
            OutActors.push_back(Live);
    return !OutActors.empty();
}
