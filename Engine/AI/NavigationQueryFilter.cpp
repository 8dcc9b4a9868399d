/*
 * Registers UNavigationQueryFilter, which adds no behaviour, with the class system.
 */
#include "AI/NavigationQueryFilter.h"

GF_IMPLEMENT_CLASS(UNavigationQueryFilter, "/Script/NavigationSystem")
