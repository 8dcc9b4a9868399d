// Input test fixture: a headless engine on a small map whose default pawn (AInputTestPawn) is
// possessed by a plain player controller, with helpers that inject keys and axes through the
// controller's UPlayerInput (the path devices use) and a recorder that logs what bindings receive.
#pragma once

#include "Shared/EngineFixture.h"

#include "Framework/GameInstance.h"
#include "Framework/LocalPlayer.h"
#include "Framework/Pawn.h"
#include "Framework/PlayerController.h"
#include "Input/EnhancedInputComponent.h"
#include "Input/EnhancedInputSubsystem.h"
#include "Input/InputAction.h"
#include "Input/InputMappingContext.h"
#include "Input/PlayerInput.h"

#include <string>
#include <vector>

// Logs every call it gets, in order, into a shared list.
class UInputRecorder : public UObject
{
    GF_CLASS(UInputRecorder, UObject)
public:
    std::vector<std::string>* Log = nullptr;
    std::string Prefix;
    std::vector<FInputActionValue> Values;  // the value of every action call

    void Started(const FInputActionValue& V) { Action("Started", V); }
    void Ongoing(const FInputActionValue& V) { Action("Ongoing", V); }
    void Triggered(const FInputActionValue& V) { Action("Triggered", V); }
    void Canceled(const FInputActionValue& V) { Action("Canceled", V); }
    void Completed(const FInputActionValue& V) { Action("Completed", V); }
    void Key() { Push("Key"); }
    void ShiftKey() { Push("ShiftKey"); }
    void CtrlAltKey() { Push("CtrlAltKey"); }
    void KeyUp() { Push("KeyUp"); }
    void KeyRepeat() { Push("KeyRepeat"); }

    // Binds all five trigger events of the action.
    void BindAll(UEnhancedInputComponent* C, const UInputAction* A)
    {
        C->BindAction(A, ETriggerEvent::Started, this, &UInputRecorder::Started);
        C->BindAction(A, ETriggerEvent::Ongoing, this, &UInputRecorder::Ongoing);
        C->BindAction(A, ETriggerEvent::Triggered, this, &UInputRecorder::Triggered);
        C->BindAction(A, ETriggerEvent::Canceled, this, &UInputRecorder::Canceled);
        C->BindAction(A, ETriggerEvent::Completed, this, &UInputRecorder::Completed);
    }

private:
    void Push(const std::string& S)
    {
        if (Log)
            Log->push_back(Prefix + S);
    }
    void Action(const char* Event, const FInputActionValue& V)
    {
        Values.push_back(V);
        Push(Event);
    }
};

// Counts its input set-ups and logs its ticks.
class AInputTestPawn : public APawn
{
    GF_CLASS(AInputTestPawn, APawn)
public:
    std::vector<std::string>* Log = nullptr;
    int32 SetupCount = 0;
    void SetupPlayerInputComponent(UInputComponent* IC) override { ++SetupCount; }
    void DestroySelf() { Destroy(); }
    void Tick(float DeltaSeconds) override
    {
        Super::Tick(DeltaSeconds);
        if (Log)
            Log->push_back("PawnTick");
    }
};

class FInputFixture : public FEngineFixture
{
protected:
    void SetUp() override
    {
        FEngineFixture::SetUp();
        WriteContentFile("Maps/L_InputTest.json",
                         R"({"GameMode": {"DefaultPawnClass": "InputTestPawn", "PlayerControllerClass": "PlayerController"},
                             "Actors": [{"Class": "PlayerStart", "Name": "Start", "Location": [0, 0, 100]}]})");
    }

    // Starts the test map; false (with a test failure) when anything is missing.
    bool StartInputWorld()
    {
        if (!StartEngine("/Game/Maps/L_InputTest"))
            return false;
        PC = World()->GetFirstPlayerController();
        Pawn = PC ? PC->GetPawn<AInputTestPawn>() : nullptr;
        Input = UPlayerInput::ForController(PC);
        Subsystem = PC ? ULocalPlayer::GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(PC->GetLocalPlayer()) : nullptr;
        EXPECT_TRUE(PC && Pawn && Input && Subsystem);
        if (Pawn)
            Pawn->Log = &Log;
        return PC && Pawn && Input && Subsystem;
    }

    UEnhancedInputComponent* PawnInput() const { return Cast<UEnhancedInputComponent>(Pawn->InputComponent); }

    UInputRecorder* NewRecorder(const std::string& Prefix = "")
    {
        auto* R = NewObject<UInputRecorder>();
        R->Log = &Log;
        R->Prefix = Prefix;
        return R;
    }
    static UInputAction* NewAction(EInputActionValueType Type)
    {
        auto* A = NewObject<UInputAction>();
        A->ValueType = Type;
        return A;
    }

    void Press(const FKey& Key) { Input->InputKey(Key, IE_Pressed); }
    void Release(const FKey& Key) { Input->InputKey(Key, IE_Released); }

    // Ticks one frame and returns what was logged during it, joined by spaces.
    std::string Frame()
    {
        Log.clear();
        Tick();
        std::string Out;
        for (const std::string& S : Log)
            if (S != "PawnTick")
                Out += (Out.empty() ? "" : " ") + S;
        return Out;
    }

    APlayerController* PC = nullptr;
    AInputTestPawn* Pawn = nullptr;
    UPlayerInput* Input = nullptr;
    UEnhancedInputLocalPlayerSubsystem* Subsystem = nullptr;
    std::vector<std::string> Log;
};
