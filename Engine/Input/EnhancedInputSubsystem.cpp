#include "Input/EnhancedInputSubsystem.h"

#include <algorithm>

GF_IMPLEMENT_CLASS(UEnhancedInputLocalPlayerSubsystem, "/Script/EnhancedInput")

void UEnhancedInputLocalPlayerSubsystem::AddMappingContext(const UInputMappingContext* MappingContext, int32 Priority, const FModifyContextOptions& Options)
{
    if (!MappingContext)
        return;
    for (FAppliedContext& A : Applied)
        if (A.Context == MappingContext)
        {
            A.Priority = Priority;
            A.Options = Options;
            return;
        }
    Applied.push_back({MappingContext, Priority, Options});
}

void UEnhancedInputLocalPlayerSubsystem::RemoveMappingContext(const UInputMappingContext* MappingContext, const FModifyContextOptions&)
{
    Applied.erase(std::remove_if(Applied.begin(), Applied.end(), [&](const FAppliedContext& A) { return A.Context == MappingContext; }), Applied.end());
}

void UEnhancedInputLocalPlayerSubsystem::ClearAllMappings() { Applied.clear(); }

bool UEnhancedInputLocalPlayerSubsystem::HasMappingContext(const UInputMappingContext* MappingContext) const
{
    return std::any_of(Applied.begin(), Applied.end(), [&](const FAppliedContext& A) { return A.Context == MappingContext; });
}
