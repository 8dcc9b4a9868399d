// UEnhancedInputLocalPlayerSubsystem: the mapping contexts applied to one local player, each with
// a priority. It outlives levels with its local player. Each frame the player's input reads the
// applied contexts afresh: contexts are taken from the highest priority down (equal priorities in
// the order they were added), and the first context to map a key takes that key, so lower contexts'
// mappings of it do nothing while it is applied. Changes therefore apply from the next input
// processing on, whatever bForceImmediately says.
#pragma once

#include "Framework/LocalPlayer.h"
#include "Input/InputCoreTypes.h"

#include <vector>

class UInputMappingContext;

struct FModifyContextOptions
{
    // Keys held when the context is added do nothing through it until released and pressed again.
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

    // Adds a context, or changes its priority (and options) when already applied. A null context is
    // ignored. With bIgnoreAllPressedKeysUntilRelease, adding a context that was not applied makes
    // every button of it that is held down on the
    // player's controller at this moment drives nothing through this context until it has been
    // released (axes are not held keys: a stick off centre drives the context at once).
    void AddMappingContext(const UInputMappingContext* MappingContext, int32 Priority, const FModifyContextOptions& Options = FModifyContextOptions());
    void RemoveMappingContext(const UInputMappingContext* MappingContext, const FModifyContextOptions& Options = FModifyContextOptions());
    void ClearAllMappings();
    bool HasMappingContext(const UInputMappingContext* MappingContext) const;
    // Applied contexts in the order they were added.
    const std::vector<FAppliedContext>& GetAppliedContexts() const { return Applied; }
    // Applied contexts in the order they claim keys: highest priority first, then order of adding.
    std::vector<FAppliedContext> GetContextsByPriority() const;

    // Keys held when their context was added, still waiting for their release.
    bool IsKeyIgnoredUntilRelease(const UInputMappingContext* MappingContext, const FKey& Key) const;
    // The player's input calls this each frame, before reading mappings: keys for which IsHeld
    // says false (released, also when pressed again in the same frame) drive their contexts again.
    template <class FIsHeld>
    void ReleaseIgnoredKeys(FIsHeld&& IsHeld)
    {
        std::erase_if(IgnoredUntilRelease, [&](const FIgnoredKey& I) { return !IsHeld(I.Key); });
    }

private:
    struct FIgnoredKey
    {
        const UInputMappingContext* Context = nullptr;
        FKey Key;
    };
    std::vector<FAppliedContext> Applied;
    std::vector<FIgnoredKey> IgnoredUntilRelease;
};
