#include "GlimmerFen/GlimmerfenGameInstance.h"

#include "Object/Reflect.h"
#include "Core/Log.h"
#include "Framework/Character.h"
#include "Framework/GameplayStatics.h"
#include "Framework/MapLoader.h"
#include "GlimmerFen/GlimmerfenSaveGame.h"

#include <algorithm>

GF_IMPLEMENT_CLASS(UGlimmerfenGameInstance, "/Script/GlimmerFen")

void UGlimmerfenGameInstance::StaticReflect(UClass& C)
{
    C.AddProperty("ProgressSlotName", &ThisClass::ProgressSlotName, CPF_Edit);
    C.AddProperty("LoadedProgress", &ThisClass::LoadedProgress, CPF_Transient);
    C.AddFunction("SaveProgress", &ThisClass::SaveProgress);
    C.AddFunction("LoadProgress", &ThisClass::LoadProgress);
    C.AddFunction("ApplyLoadedProgress", &ThisClass::ApplyLoadedProgress);
    C.AddFunction("HasSavedProgress", &ThisClass::HasSavedProgress);
    C.AddFunction("HasCheckpointThisRun", &ThisClass::HasCheckpointThisRun);
    C.AddFunction("ClearPendingProgress", &ThisClass::ClearPendingProgress);
}

bool UGlimmerfenGameInstance::SaveProgress()
{
    ACharacter* Character = UGameplayStatics::GetPlayerCharacter(this, 0);
    if (!IsValid(Character) || Character->IsActorBeingDestroyed())
        return false;
    return SaveProgressAt(Character->GetActorTransform());
}

bool UGlimmerfenGameInstance::SaveProgressAt(const FTransform& PlayerTransform)
{
    auto* Record = Cast<UGlimmerfenSaveGame>(UGameplayStatics::CreateSaveGameObject(UGlimmerfenSaveGame::StaticClass()));
    if (!IsValid(Record))
        return false;
    Record->LevelName = FName(UGameplayStatics::GetCurrentLevelName(this, true));
    Record->PlayerTransform = PlayerTransform;
    const bool bSaved = UGameplayStatics::SaveGameToSlot(Record, ProgressSlotName, 0);
    if (bSaved)
        bHasCheckpointThisRun = true;
    GF_LOG(LogTemp, Log, "Save progress: %s", bSaved ? "Succeeded" : "Failed");
    Record->ConditionalDestroy();
    return bSaved;
}

bool UGlimmerfenGameInstance::LoadProgress()
{
    if (!UGameplayStatics::DoesSaveGameExist(ProgressSlotName, 0))
        return false;
    USaveGame* Loaded = UGameplayStatics::LoadGameFromSlot(ProgressSlotName, 0);
    auto* Record = Cast<UGlimmerfenSaveGame>(Loaded);
    if (!IsValid(Record) || Record->LevelName.IsNone())
    {
        if (Loaded)
            Loaded->ConditionalDestroy();
        return false;
    }
    // The level comes from a file: it is only ever looked up among the known maps, and a level that
    // no longer exists fails here rather than after the hero's death handling has given up.
    const FString Level = FMapLoader::ToShortName(Record->LevelName.ToString());
    const std::vector<FString> Known = FMapLoader::GetKnownMaps();
    if (Level.IsEmpty() || std::find(Known.begin(), Known.end(), Level) == Known.end())
    {
        GF_LOG(LogTemp, Warning, "Saved progress names level '%s', which does not exist; not loading it.", *Record->LevelName.ToString());
        Record->ConditionalDestroy();
        return false;
    }
    if (LoadedProgress)
        LoadedProgress->ConditionalDestroy();
    LoadedProgress = Record;
    bHasCheckpointThisRun = true;
    UGameplayStatics::OpenLevel(this, FName(Level), true);
    return true;
}

bool UGlimmerfenGameInstance::ApplyLoadedProgress()
{
    if (!IsValid(LoadedProgress))
        return false;
    ACharacter* Character = UGameplayStatics::GetPlayerCharacter(this, 0);
    if (!IsValid(Character) || Character->IsActorBeingDestroyed())
        return false;
    if (FName(UGameplayStatics::GetCurrentLevelName(this, true)) != LoadedProgress->LevelName)
        return false;
    if (!Character->SetActorTransform(LoadedProgress->PlayerTransform, false, nullptr, ETeleportType::TeleportPhysics))
        return false;
    LoadedProgress->ConditionalDestroy();
    LoadedProgress = nullptr;
    return true;
}

bool UGlimmerfenGameInstance::HasSavedProgress() const { return UGameplayStatics::DoesSaveGameExist(ProgressSlotName, 0); }

void UGlimmerfenGameInstance::ClearPendingProgress()
{
    if (LoadedProgress)
        LoadedProgress->ConditionalDestroy();
    LoadedProgress = nullptr;
    bHasCheckpointThisRun = false;
}
