// FScopedMovementUpdate: a scoped movement update on a scene component, for a stretch of code that
// moves it several times (a character's movement update: step-up, floor, slide...). Inside the
// scope each move updates the component itself at once and leaves its attached children behind;
// when the outermost scope on the component ends, the children follow in one pass (none when the
// component is back exactly where the scope found it). See USceneComponent::BeginScopedMovementUpdate.
#pragma once

#include "Framework/SceneComponent.h"

class FScopedMovementUpdate
{
public:
    // A null component makes an empty scope.
    explicit FScopedMovementUpdate(USceneComponent* InComponent) : Component(InComponent)
    {
        if (Component)
            Component->BeginScopedMovementUpdate();
    }
    ~FScopedMovementUpdate()
    {
        if (Component)
            Component->EndScopedMovementUpdate();
    }
    FScopedMovementUpdate(const FScopedMovementUpdate&) = delete;
    FScopedMovementUpdate& operator=(const FScopedMovementUpdate&) = delete;

private:
    // Observed, owned by its actor; a component destroyed inside the scope stays in memory until
    // the end of the frame.
    USceneComponent* Component;
};
