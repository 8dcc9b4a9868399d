// BM_InputProcessing: one frame of a player's input with the shipped default mapping context, with
// WASD and the left stick held, the mouse moving and every action bound on the pawn's component.
#include "Input/EnhancedInputComponent.h"
#include "Input/EnhancedInputSubsystem.h"
#include "Input/InputAction.h"
#include "Input/InputMappingContext.h"
#include "Input/PlayerInput.h"
#include "Object/ObjectLoading.h"

#include <benchmark/benchmark.h>

namespace
{
// Receives every bound action and key. Its handlers do almost nothing, so the time measured is
// mainly that of input processing and dispatch.
class UBenchSink : public UObject
{
    GF_CLASS(UBenchSink, UObject)
public:
    double Sum = 0;
    // Reads whatever the action carries as a vector and adds only X, so one handler serves all
    // four actions.
    void OnValue(const FInputActionValue& V) { Sum += V.Get<FVector>().X; }
    void Dummy() { Sum += 1; }
};
}  // namespace
GF_IMPLEMENT_CLASS(UBenchSink, "/Script/InputBench")

static void BM_InputProcessing(benchmark::State& State)
{
    auto* Context = LoadObject<UInputMappingContext>(nullptr, "/Game/Input/IMC_Default");
    if (!Context)
    {
        State.SkipWithError("IMC_Default did not load");
        return;
    }
    auto* Input = NewObject<UPlayerInput>();
    auto* Subsystem = NewObject<UEnhancedInputLocalPlayerSubsystem>();
    auto* Component = NewObject<UEnhancedInputComponent>();
    auto* Sink = NewObject<UBenchSink>();
    Subsystem->AddMappingContext(Context, 0);
    // Four actions with three trigger events each make twelve bindings, all leading to the same
    // handler.
    for (const char* Name : {"IA_Move", "IA_Look", "IA_MouseLook", "IA_Jump"})
        for (ETriggerEvent E : {ETriggerEvent::Started, ETriggerEvent::Triggered, ETriggerEvent::Completed})
            Component->BindAction(LoadObject<UInputAction>(nullptr, FString("/Game/Input/") + Name), E, Sink, &UBenchSink::OnValue);
    // The hero's twelve fixed keys, none pressed.
    for (const FKey& K : {EKeys::E, EKeys::Q, EKeys::C, EKeys::LeftMouseButton, EKeys::RightMouseButton, EKeys::RightMouseButton,
                          EKeys::Gamepad_FaceButton_Left, EKeys::Gamepad_FaceButton_Top, EKeys::Gamepad_FaceButton_Top,
                          EKeys::Gamepad_FaceButton_Right, EKeys::Gamepad_LeftShoulder, EKeys::Gamepad_RightShoulder})
        Component->BindKey(K, IE_Pressed, Sink, &UBenchSink::Dummy);

    // Pressed once and never released, so both keys stay down for the whole loop. The stick value
    // is likewise set once, ahead of the timing.
    Input->InputKey(EKeys::W, IE_Pressed);
    Input->InputKey(EKeys::D, IE_Pressed);
    Input->InputAxis(EKeys::Gamepad_LeftX, 0.7f, 0);
    // Built before the loop so that its allocation is not part of the measured frame.
    const std::vector<UInputComponent*> Stack = {Component};
    for (auto _ : State)
    {
        // Mouse movement is a per-frame amount, unlike the held keys, so it is fed again before
        // each processing call.
        Input->InputAxis(EKeys::MouseX, 3.f, 0);
        Input->InputAxis(EKeys::MouseY, -1.f, 0);
        Input->ProcessInputStack(Stack, Subsystem, 1 / 60.f, false);
    }
    // Makes the handlers' sum count as used, so their work cannot be optimised away.
    benchmark::DoNotOptimize(Sink->Sum);
}
BENCHMARK(BM_InputProcessing);

BENCHMARK_MAIN();
