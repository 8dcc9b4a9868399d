// UNavigationQueryFilter: names a way of filtering navigation queries. The mesh has one walkable
// area and no costs, so every filter class finds the same paths as the default one.
#pragma once

#include "Object/Class.h"

class UNavigationQueryFilter : public UObject
{
    GF_CLASS(UNavigationQueryFilter, UObject)
};
