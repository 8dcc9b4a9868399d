// APlayerController: the controller of a local player. It owns the player's camera manager and
// input component, turns look input into control rotation, and ticks input even while paused.
//
// Input set-up order: when a local player takes a controller (SetPlayer), the controller builds its
// input component and calls SetupInputComponent — before BeginPlay. When it possesses a pawn it
// builds the pawn's input component and calls the pawn's SetupPlayerInputComponent; unpossessing
// destroys that component, so possessing the pawn again binds it afresh (never twice).
#pragma once

#include "Framework/Controller.h"
#include "Object/SubclassOf.h"

class ULocalPlayer;
class UPlayer;
class APlayerCameraManager;
class AHUD;
class UInputComponent;
class APlayerController;

// Who gets the player's keys, buttons and mouse. Game only: the game's input stack; widgets get
// nothing. UI only: widgets get everything (keys go to the focused widget, never to the pawn or the
// controller's bindings). Game and UI: widgets first (keys of the focused widget, clicks on a
// widget), the game gets what the widgets leave.
enum class EInputModeKind : uint8 { GameOnly, UIOnly, GameAndUI };
enum class EMouseLockMode : uint8 { DoNotLock, LockOnCapture, LockAlways, LockInFullscreen };

struct FInputModeDataBase
{
    EInputModeKind Kind = EInputModeKind::GameOnly;
    TWeakObjectPtr<UObject> WidgetToFocus;  // a UWidget given the keyboard focus when the mode is set
    EMouseLockMode MouseLock = EMouseLockMode::DoNotLock;
    bool bHideCursorDuringCapture = true;
};
struct FInputModeGameOnly : FInputModeDataBase
{
    FInputModeGameOnly() { Kind = EInputModeKind::GameOnly; }
};
struct FInputModeUIOnly : FInputModeDataBase
{
    FInputModeUIOnly() { Kind = EInputModeKind::UIOnly; }
    FInputModeUIOnly& SetWidgetToFocus(UObject* Widget) { WidgetToFocus = Widget; return *this; }
    FInputModeUIOnly& SetLockMouseToViewportBehavior(EMouseLockMode Mode) { MouseLock = Mode; return *this; }
};
struct FInputModeGameAndUI : FInputModeDataBase
{
    FInputModeGameAndUI() { Kind = EInputModeKind::GameAndUI; }
    FInputModeGameAndUI& SetWidgetToFocus(UObject* Widget) { WidgetToFocus = Widget; return *this; }
    FInputModeGameAndUI& SetLockMouseToViewportBehavior(EMouseLockMode Mode) { MouseLock = Mode; return *this; }
    FInputModeGameAndUI& SetHideCursorDuringCapture(bool bHide) { bHideCursorDuringCapture = bHide; return *this; }
};

// What the framework needs from the widget module: it gives the widget an input mode names the
// keyboard focus. The widget module registers the implementation.
class IWidgetFocusSink
{
public:
    virtual ~IWidgetFocusSink() = default;
    virtual void FocusWidget(APlayerController& Controller, UObject* Widget) = 0;
    static IWidgetFocusSink* Get();
    static void Set(IWidgetFocusSink* Sink);
};

// What the framework needs from the input module: the player's input stack. The input module
// registers the implementation; a controller without one simply gets no device input.
class IPlayerInputProcessor
{
public:
    virtual ~IPlayerInputProcessor() = default;
    // Makes the input component a controller or pawn binds its actions on.
    virtual UInputComponent* CreateInputComponent(AActor* Owner, FName Name) = 0;
    // Destroys a component CreateInputComponent made (its bindings end with it).
    virtual void DestroyInputComponent(UInputComponent* Component) = 0;
    // Routes this frame's device input through the controller's input stack.
    virtual void ProcessPlayerInput(APlayerController& Controller, float DeltaTime, bool bGamePaused) = 0;
    static IPlayerInputProcessor* Get();
    static void Set(IPlayerInputProcessor* Processor);
};

class APlayerController : public AController
{
    GF_CLASS(APlayerController, AController)
public:
    APlayerController();
    static void StaticReflect(UClass& C);

    TSubclassOf<APlayerCameraManager> PlayerCameraManagerClass;
    APlayerCameraManager* PlayerCameraManager = nullptr;
    bool bShowMouseCursor = false;
    float InputYawScale = 2.5f;    // degrees of yaw per unit of yaw input
    float InputPitchScale = -2.5f; // degrees of pitch per unit of pitch input (negative: mouse up looks up)
    float InputRollScale = 1.f;

    // The local player driving this controller (null for a controller no local player has).
    ULocalPlayer* GetLocalPlayer() const { return LocalPlayer; }
    void SetPlayer(ULocalPlayer* InPlayer);
    bool IsLocalController() const override { return LocalPlayer != nullptr; }
    bool IsPlayerController() const override { return true; }

    // Builds the controller's input bindings; runs once when the local player takes the controller.
    virtual void SetupInputComponent();
    // Input first in the frame (the world calls it, also while paused).
    virtual void PlayerTick(float DeltaTime);
    virtual void ProcessPlayerInput(float DeltaTime, bool bGamePaused);
    // Applies this frame's look input to the control rotation and the pawn.
    virtual void UpdateRotation(float DeltaTime);

    void AddYawInput(float Value) { RotationInput.Yaw += double(Value * InputYawScale); }
    void AddPitchInput(float Value) { RotationInput.Pitch += double(Value * InputPitchScale); }
    void AddRollInput(float Value) { RotationInput.Roll += double(Value * InputRollScale); }
    const FRotator& GetRotationInput() const { return RotationInput; }

    // Sets who gets input (see EInputModeKind) and focuses the mode's widget, if it names one.
    void SetInputMode(const FInputModeDataBase& Mode);
    const FInputModeDataBase& GetInputMode() const { return InputMode; }

    void SetViewTarget(AActor* NewViewTarget);
    AActor* GetViewTarget() const;
    AHUD* GetHUD() const;
    void ClientSetHUD(UClass* HUDClass);

    void GetPlayerViewPoint(FVector& OutLocation, FRotator& OutRotation) const;

    void BeginPlay() override;
    void PostInitializeComponents() override;
    void EndPlay(EEndPlayReason::Type Reason) override;

protected:
    void OnPossess(APawn* InPawn) override;
    void OnUnPossess() override;

private:
    void SpawnPlayerCameraManager();

    ULocalPlayer* LocalPlayer = nullptr;  // owned by the game instance
    FRotator RotationInput = FRotator::ZeroRotator;
    TWeakObjectPtr<AActor> HUD;  // an AHUD
    bool bInputSetUp = false;
    FInputModeDataBase InputMode;
};
