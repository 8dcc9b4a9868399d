/*
 * Carries out the shared variant steps on objects its callers pass in and keeps no state of its
 * own. Whatever must last between calls, namely the start index, the widget pointer and the
 * double-jump flag, belongs to the caller and comes in by reference. Steps that lack something
 * they need return early and leave those references as they were.
 */
#include "GlimmerFen/VariantGameplay.h"

#include "Core/Log.h"
#include "Core/Math/MathUtility.h"
#include "Framework/Character.h"
#include "Framework/CollisionTypes.h"
#include "Framework/GameInstance.h"
#include "Framework/GameModeBase.h"
#include "Framework/GameplayStatics.h"
#include "Framework/LocalPlayer.h"
#include "Framework/Pawn.h"
#include "Framework/PlayerController.h"
#include "Framework/PlayerStart.h"
#include "Framework/World.h"
#include "GlimmerFen/GlimmerFen.h"
#include "Input/EnhancedInputSubsystem.h"
#include "UI/UserWidget.h"

namespace VariantGameplay
{
void CreateExtraLocalPlayers(AGameModeBase& GameMode, int32 NumberOfLocalPlayers)
{
    const UGameInstance* GI = UGameplayStatics::GetGameInstance(&GameMode);
    if (!GI)
        return;
    // The cast keeps the comparison signed, so a wanted count of zero or below creates nobody.
    // With one player present and 3 wanted, two calls that each add a player end the loop.
    while (int32(GI->GetLocalPlayers().size()) < NumberOfLocalPlayers)
        UGameplayStatics::CreatePlayer(&GameMode, -1, true);
}

AActor* ChoosePlayerStartByIndex(AGameModeBase& GameMode, int32& PlayerStartIndex)
{
    const FName Tag(FString::Printf("Player%d", PlayerStartIndex));
    std::vector<AActor*> Starts;
    UGameplayStatics::GetAllActorsWithTag(&GameMode, Tag, Starts);
    // Other kinds of actor may carry the same tag. They must go before the empty test below, or
    // they would block the fallback to untagged starts.
    std::erase_if(Starts, [](AActor* A) { return !A->IsA<APlayerStart>(); });
    ++PlayerStartIndex;
    if (Starts.empty())
        UGameplayStatics::GetAllActorsOfClass(&GameMode, APlayerStart::StaticClass(), Starts);
    if (Starts.empty())
        return nullptr;
    // RandRange includes both ends, hence the minus one: three starts give an index from 0 to 2.
    return Starts[size_t(FMath::RandRange(0, int32(Starts.size()) - 1))];
}

void SetUpVariantInput(APlayerController& Controller, const std::vector<UInputMappingContext*>& DefaultMappingContexts,
                       const std::vector<UInputMappingContext*>& MobileExcludedMappingContexts, bool bUseTouchControls,
                       TSubclassOf<UUserWidget> MobileControlsWidgetClass, UUserWidget*& OutMobileControlsWidget)
{
    if (!Controller.IsLocalPlayerController())
        return;
    if (auto* Subsystem = ULocalPlayer::GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(Controller.GetLocalPlayer()))
    {
        for (UInputMappingContext* Context : DefaultMappingContexts)
            Subsystem->AddMappingContext(Context, 0);
        if (!bUseTouchControls)
            for (UInputMappingContext* Context : MobileExcludedMappingContexts)
                Subsystem->AddMappingContext(Context, 0);
    }
    if (!bUseTouchControls)
        return;
    // Stored through the reference even when creation fails, so the caller's pointer is then null.
    OutMobileControlsWidget = CreateWidget<UUserWidget>(&Controller, MobileControlsWidgetClass);
    if (OutMobileControlsWidget)
        OutMobileControlsWidget->AddToPlayerScreen(0);
    else
        GF_LOG(LogGlimmerFen, Error, "Could not spawn mobile controls widget.");
}

void SpawnAndPossess(APlayerController& Controller, UClass* CharacterClass, const FTransform& Transform)
{
    UWorld* World = Controller.GetWorld();
    if (!World || !CharacterClass)
        return;
    if (APawn* Pawn = World->SpawnActor<APawn>(CharacterClass, Transform))
        Controller.Possess(Pawn);
}

bool GetFirstPlayerStartTransform(const APlayerController& Controller, FTransform& OutTransform)
{
    std::vector<AActor*> Starts;
    UGameplayStatics::GetAllActorsOfClass(&Controller, APlayerStart::StaticClass(), Starts);
    // OutTransform is untouched on this path, so callers must test the result before using it.
    if (Starts.empty())
        return false;
    const USceneComponent* Root = Starts.front()->GetRootComponent();
    OutTransform = Root ? Root->GetComponentTransform() : FTransform::Identity;
    return true;
}

bool CoyoteOrDoubleJump(ACharacter& Character, float LastFallTime, float MaxCoyoteTime, bool& bHasDoubleJumped)
{
    // With a window of 0.15 s and a fall that began at 10.0, a press at 10.1 still counts and
    // leaves the air jump for later. The test is strict, so a press at exactly the window's end is
    // already an air jump.
    if (float(Character.GetWorld()->GetTimeSeconds()) - LastFallTime < MaxCoyoteTime)
    {
        GF_LOG(LogTemp, Warning, "Coyote Jump");
        Character.Jump();
        return true;
    }
    if (bHasDoubleJumped)
        return false;
    // Nothing here clears the flag; the caller has to reset it before another air jump can be
    // granted.
    bHasDoubleJumped = true;
    Character.Jump();
    return true;
}

void LaunchOffWall(ACharacter& Character, const FHitResult& Hit, const FVector& Velocity)
{
    // The impact normal points away from the wall, so the character ends up facing away from it: a
    // normal of (-1, 0, 0) gives yaw 180.
    Character.SetActorRotation(FRotator(0, Hit.ImpactNormal.Rotation().Yaw, 0));
    Character.LaunchCharacter(Velocity, true, true);
}
}  // namespace VariantGameplay
