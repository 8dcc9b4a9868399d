#include "Input/PlayerInput.h"

#include "Framework/PlayerController.h"

#include <unordered_map>

GF_IMPLEMENT_CLASS(UPlayerInput, "/Script/Engine")

namespace
{
const FName PlayerInputName("PlayerInput");

// Key state of every player input, kept beside the object so the header stays free of containers.
struct FKeyState
{
    bool bDown = false;
    float Value = 0.f;
};
std::unordered_map<const UPlayerInput*, std::unordered_map<FKey, FKeyState, FKeyHash>>& States()
{
    static std::unordered_map<const UPlayerInput*, std::unordered_map<FKey, FKeyState, FKeyHash>> Map;
    return Map;
}
}  // namespace

UPlayerInput* UPlayerInput::ForController(APlayerController* Controller)
{
    if (!Controller)
        return nullptr;
    if (auto* Existing = Cast<UPlayerInput>(Controller->FindOwnedObject(PlayerInputName)))
        return Existing;
    return NewObject<UPlayerInput>(Controller, PlayerInputName);
}

bool UPlayerInput::InputKey(const FKey& Key, EInputEvent Event, float AmountDepressed, bool bGamepad)
{
    if (!Key.IsValid())
        return false;
    FKeyState& S = States()[this][Key];
    if (Event == IE_Pressed || Event == IE_Repeat)
    {
        S.bDown = true;
        S.Value = AmountDepressed;
    }
    else if (Event == IE_Released)
    {
        S.bDown = false;
        S.Value = 0.f;
    }
    return true;
}

bool UPlayerInput::InputAxis(const FKey& Key, float Delta, float DeltaTime, int32 NumSamples, bool bGamepad)
{
    if (!Key.IsValid())
        return false;
    States()[this][Key].Value = Delta;
    return true;
}

void UPlayerInput::FlushPressedKeys() { States()[this].clear(); }

bool UPlayerInput::IsPressed(const FKey& Key) const
{
    auto It = States().find(this);
    if (It == States().end())
        return false;
    auto K = It->second.find(Key);
    return K != It->second.end() && K->second.bDown;
}

float UPlayerInput::GetKeyValue(const FKey& Key) const
{
    auto It = States().find(this);
    if (It == States().end())
        return 0.f;
    auto K = It->second.find(Key);
    return K != It->second.end() ? K->second.Value : 0.f;
}
