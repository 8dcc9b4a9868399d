// Result and status codes of AI moves.
#pragma once

#include "Core/CoreTypes.h"

namespace EPathFollowingRequestResult
{
enum Type : uint8
{
    Failed,             // no path, no pawn, or the goal is not on the mesh
    AlreadyAtGoal,      // the pawn already stands within the acceptance radius
    RequestSuccessful,  // the pawn is now following a path
};
}

namespace EPathFollowingStatus
{
enum Type : uint8
{
    Idle,    // no move
    Moving,  // following a path
};
}

namespace EPathFollowingResult
{
enum Type : uint8
{
    Success,  // arrived within the acceptance radius
    Aborted,  // stopped, replaced by a new move, or the pawn went away
    Invalid,  // the request could not start
};
}

// Who asked for a focus; the highest set priority wins.
namespace EAIFocusPriority
{
enum Type : uint8
{
    Default,
    Move,
    Gameplay,
    Count,
};
}
