// The boss's banner ("The King is FURIOUS!"), shown through the heads-up display's toast once the
// game has one; until then nothing is shown.
#pragma once

#include "Core/Math/LinearColor.h"
#include "Core/Text.h"

class UObject;

namespace GlimmerfenBossAnnouncer
{
inline void Announce(const UObject* /*WorldContext*/, const FText& /*Title*/, const FText& /*Subtitle*/, const FLinearColor& /*Color*/, float /*Duration*/) {}
}  // namespace GlimmerfenBossAnnouncer
