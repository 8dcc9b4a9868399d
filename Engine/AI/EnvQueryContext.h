// UEnvQueryContext: something a query measures from or generates around — the querier, the player,
// a point of danger. A context class is named in query assets by its class name; the query asks the
// class default object's ProvideContext once per run, which fills the context data through the
// item types' SetContextHelper (nothing set: the context provides no item, and tests against it
// drop every item). Game contexts are subclasses registered with GF_CLASS / GF_IMPLEMENT_CLASS.
#pragma once

#include "AI/EnvQueryItemType_Actor.h"
#include "AI/EnvQueryItemType_Point.h"
#include "AI/EnvQueryTypes.h"
#include "Object/Class.h"

class UEnvQueryContext : public UObject
{
    GF_CLASS(UEnvQueryContext, UObject)
public:
    // Fills ContextData with this context's values for the query run; the base provides nothing.
    virtual void ProvideContext(FEnvQueryInstance& QueryInstance, FEnvQueryContextData& ContextData) const {}
};
