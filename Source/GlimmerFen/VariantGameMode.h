// The game mode the three sample variants share: creates the extra local players and hands each
// player a player start tagged "Player0", "Player1"... in turn (any start when none carries the tag).
#pragma once

#include "Framework/GameModeBase.h"

class AVariantGameMode : public AGameModeBase
{
    GF_CLASS(AVariantGameMode, AGameModeBase)
public:
    static void StaticReflect(UClass& C);

    // Local players the game has in all (class defaults only); the ones beyond the first are made at
    // BeginPlay.
    int32 NumberOfLocalPlayers = 1;

    AActor* ChoosePlayerStart(AController* Player) override;

protected:
    void BeginPlay() override;

private:
    int32 PlayerStartIndex = 0;  // the next tag to look for; never reset
};
