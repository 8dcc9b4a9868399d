/*
 * Reaches owners through the outer chain: a subsystem's outer is its local player, and that
 * player's outer is the game instance; Cast gives null otherwise.
 */
#include "Framework/LocalPlayer.h"

#include "Framework/GameInstance.h"

GF_IMPLEMENT_CLASS_FLAGS(ULocalPlayerSubsystem, "/Script/Engine", CLASS_Abstract)
GF_IMPLEMENT_CLASS(ULocalPlayer, "/Script/Engine")

ULocalPlayer* ULocalPlayerSubsystem::GetLocalPlayer() const { return Cast<ULocalPlayer>(GetOuter()); }

UGameInstance* ULocalPlayer::GetGameInstance() const { return Cast<UGameInstance>(GetOuter()); }

void ULocalPlayer::BeginDestroy() { Super::BeginDestroy(); }
