/*
 * Implements the class data for the fixture's block actor under /Script/Tests.
 */
#include "Game/Variants/VariantTestFixture.h"

GF_IMPLEMENT_CLASS(AVariantTestBlock, "/Script/Tests")
