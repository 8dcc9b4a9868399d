// A headless world with the combat sample's content: its player character and controller on the
// variants' test map, the character standing.
#pragma once

#include "Game/Variants/VariantTestFixture.h"

#include "GlimmerFen/Variant_Combat/CombatCharacter.h"

class FCombatContentFixture : public FVariantFixture
{
protected:
    void SetUp() override
    {
        FVariantFixture::SetUp();
        ASSERT_TRUE(StartVariantMap("CombatGameMode", "/Game/Variant_Combat/Blueprints/BP_CombatCharacter",
                                    "/Game/Variant_Combat/Blueprints/BP_CombatPlayerController"));
        Hero = PlayerPawn<ACombatCharacter>();
        ASSERT_NE(Hero, nullptr);
        Tick(60);
    }
    ACombatCharacter* Hero = nullptr;
};
