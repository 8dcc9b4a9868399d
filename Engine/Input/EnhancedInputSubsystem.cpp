/*
 * Keeps two lists for a local player: the applied contexts, and the context and key pairs muted
 * until release. Adding a context may fill the second list from the keys held at that moment, and
 * removing contexts clears their entries from both. The input code reads the contexts in priority
 * order and asks about muted keys per context, so a key muted for one context can still drive
 * another.
 */
#include "Input/EnhancedInputSubsystem.h"

#include "Framework/PlayerController.h"
#include "Input/InputMappingContext.h"
#include "Input/PlayerInput.h"

#include <algorithm>

GF_IMPLEMENT_CLASS(UEnhancedInputLocalPlayerSubsystem, "/Script/EnhancedInput")

void UEnhancedInputLocalPlayerSubsystem::AddMappingContext(const UInputMappingContext* MappingContext, int32 Priority, const FModifyContextOptions& Options)
{
    if (!MappingContext)
        return;
    bool bFound = false;
    for (FAppliedContext& A : Applied)
        if (A.Context == MappingContext)
        {
            // Updating in place keeps one entry per context and its original position, which
            // decides ties between equal priorities.
            A.Priority = Priority;
            A.Options = Options;
            bFound = true;
        }
    if (!bFound)
        Applied.push_back({MappingContext, Priority, Options});

    // Only a context new to the player ignores held keys: changing the priority of an applied
    // one must not cut off the actions its held keys drive.
    if (bFound || !Options.bIgnoreAllPressedKeysUntilRelease)
        return;
    ULocalPlayer* Player = GetLocalPlayer();
    APlayerController* PC = Player ? Player->PlayerController : nullptr;
    const UPlayerInput* Input = PC ? UPlayerInput::FindForController(PC) : nullptr;
    // Without a player, controller or input object there are no held keys to read; the context
    // stays applied and nothing is muted.
    if (!Input)
        return;
    // Two mappings may share a key, so the second check keeps each pair from being stored twice.
    for (const FEnhancedActionKeyMapping& M : MappingContext->Mappings)
        if (Input->IsPressed(M.Key) && !IsKeyIgnoredUntilRelease(MappingContext, M.Key))
            IgnoredUntilRelease.push_back({MappingContext, M.Key});
}

void UEnhancedInputLocalPlayerSubsystem::RemoveMappingContext(const UInputMappingContext* MappingContext, const FModifyContextOptions&)
{
    std::erase_if(Applied, [&](const FAppliedContext& A) { return A.Context == MappingContext; });
    // A leftover entry would still mute a held key if the context were added again with the ignore
    // option off.
    std::erase_if(IgnoredUntilRelease, [&](const FIgnoredKey& I) { return I.Context == MappingContext; });
}

void UEnhancedInputLocalPlayerSubsystem::ClearAllMappings()
{
    Applied.clear();
    IgnoredUntilRelease.clear();
}

bool UEnhancedInputLocalPlayerSubsystem::HasMappingContext(const UInputMappingContext* MappingContext) const
{
    return std::any_of(Applied.begin(), Applied.end(), [&](const FAppliedContext& A) { return A.Context == MappingContext; });
}

std::vector<UEnhancedInputLocalPlayerSubsystem::FAppliedContext> UEnhancedInputLocalPlayerSubsystem::GetContextsByPriority() const
{
    std::vector<FAppliedContext> Sorted = Applied;
    // The sort must be stable to keep the order of adding on ties: A(0), B(1), C(1) gives B, C, A.
    // It works on a copy because Applied itself must stay in the order of adding.
    std::stable_sort(Sorted.begin(), Sorted.end(), [](const FAppliedContext& A, const FAppliedContext& B) { return A.Priority > B.Priority; });
    return Sorted;
}

bool UEnhancedInputLocalPlayerSubsystem::IsKeyIgnoredUntilRelease(const UInputMappingContext* MappingContext, const FKey& Key) const
{
    return std::any_of(IgnoredUntilRelease.begin(), IgnoredUntilRelease.end(), [&](const FIgnoredKey& I) { return I.Context == MappingContext && I.Key == Key; });
}
