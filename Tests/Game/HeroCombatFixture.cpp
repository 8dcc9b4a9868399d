#include "HeroCombatFixture.h"

GF_IMPLEMENT_CLASS(AHeroTestEnemy, "/Script/Tests")
GF_IMPLEMENT_CLASS(AHeroTestBlock, "/Script/Tests")
GF_IMPLEMENT_CLASS(AHeroProbe, "/Script/Tests")
