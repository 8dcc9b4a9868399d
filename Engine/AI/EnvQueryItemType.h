// Item types of environment queries. A context hands its values to a query through
// FEnvQueryContextData, tagged with the item type that says what the values are: points (world
// locations) or actors (whose locations are read when the context is asked).
#pragma once

#include "Object/Class.h"

class UEnvQueryItemType : public UObject
{
    GF_CLASS(UEnvQueryItemType, UObject)
};
