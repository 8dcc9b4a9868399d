// UEnhancedInputLocalPlayerSubsystem: the mapping contexts applied to one local player, each with
// a priority; a higher priority wins when two contexts map the same key.
#pragma once

#include "Framework/LocalPlayer.h"

#include <vector>

class UInputMappingContext;

struct FModifyContextOptions
{
    // Keys held when the context is added do nothing until released and pressed again.
    bool bIgnoreAllPressedKeysUntilRelease = true;
    // Rebuild the key mappings now rather than at the start of the next input update.
    bool bForceImmediately = false;
    // Tell the player's saved key settings about the change.
    bool bNotifyUserSettings = false;
};

class UEnhancedInputLocalPlayerSubsystem : public ULocalPlayerSubsystem
{
    GF_CLASS(UEnhancedInputLocalPlayerSubsystem, ULocalPlayerSubsystem)
public:
    struct FAppliedContext
    {
        const UInputMappingContext* Context = nullptr;
        int32 Priority = 0;
        FModifyContextOptions Options;
    };

    // Adds a context, or changes its priority when already applied. A null context is ignored.
    void AddMappingContext(const UInputMappingContext* MappingContext, int32 Priority, const FModifyContextOptions& Options = FModifyContextOptions());
    void RemoveMappingContext(const UInputMappingContext* MappingContext, const FModifyContextOptions& Options = FModifyContextOptions());
    void ClearAllMappings();
    bool HasMappingContext(const UInputMappingContext* MappingContext) const;
    // Applied contexts in the order they were added.
    const std::vector<FAppliedContext>& GetAppliedContexts() const { return Applied; }

private:
    std::vector<FAppliedContext> Applied;
};
