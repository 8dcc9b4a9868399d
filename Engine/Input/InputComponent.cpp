#include "Input/InputComponent.h"

#include "Framework/Actor.h"
#include "Framework/PlayerController.h"

GF_IMPLEMENT_CLASS(UInputComponent, "/Script/Engine")

void UInputComponent::ClearBindingValues() {}

namespace
{
// The player's input stack as the framework sees it; device input is routed here once the input
// devices exist.
class FPlayerInputProcessor final : public IPlayerInputProcessor
{
public:
    UInputComponent* CreateInputComponent(AActor* Owner, FName Name) override
    {
        auto* Component = NewObject<UInputComponent>(Owner, Name);
        if (Component)
            Component->RegisterComponent();
        return Component;
    }
    void ProcessPlayerInput(APlayerController&, float, bool) override {}
};

FPlayerInputProcessor GProcessor;
const bool GRegistered = [] {
    IPlayerInputProcessor::Set(&GProcessor);
    return true;
}();
}  // namespace
