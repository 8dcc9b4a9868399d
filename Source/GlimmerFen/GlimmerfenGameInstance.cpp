/*
 * Writes the player's level and transform to a save slot and brings them back in two stages that
 * span a level change. LoadProgress checks the record read from disk, parks it in LoadedProgress
 * and asks for its level to open; ApplyLoadedProgress, called once that level has its player
 * character, moves the character and drops the record. The helpers in the unnamed namespace judge
 * the record's numbers, reading the kill height from the map file because the level is not open
 * yet. bHasCheckpointThisRun is raised by a successful save or load and lowered by
 * ClearPendingProgress.
 */
#include "GlimmerFen/GlimmerfenGameInstance.h"

#include "Object/Reflect.h"
#include "Core/Log.h"
#include "Framework/Character.h"
#include "Framework/GameplayStatics.h"
#include "Framework/MapLoader.h"
#include "Framework/WorldSettings.h"
#include "GlimmerFen/GlimmerfenSaveGame.h"

#include <algorithm>
#include <cmath>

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
    // A character already being destroyed is turned down too, so the slot keeps its earlier
    // record.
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
    // A failed save leaves the flag alone, so a checkpoint from earlier in the run still counts.
    if (bSaved)
        bHasCheckpointThisRun = true;
    GF_LOG(LogTemp, Log, "Save progress: %s", bSaved ? "Succeeded" : "Failed");
    // The record only carries the data to the slot; saving does not touch LoadedProgress.
    Record->ConditionalDestroy();
    return bSaved;
}

namespace
{
bool IsFinite(const FVector& V) { return std::isfinite(V.X) && std::isfinite(V.Y) && std::isfinite(V.Z); }

// The kill height a level's map file gives its world settings (the engine default when none).
double LevelKillZ(const FString& Level)
{
    // This default stands when the map cannot be read, has no settings section, or holds a KillZ
    // that does not import. The import writes to FromMap, so a failed one cannot disturb KillZ.
    double KillZ = GetDefault<AWorldSettings>()->KillZ;
    FMapFile Map;
    FString Error;
    if (!FMapLoader::Read(Level, Map, Error) || !Map.Json.contains("WorldSettings"))
        return KillZ;
    const nlohmann::json& Settings = Map.Json["WorldSettings"];
    float FromMap = 0.f;
    FString Unused;
    if (Settings.is_object() && Settings.contains("KillZ") && TPropertyTraits<float>::Import(FromMap, Settings["KillZ"], FPropertyContext{}, Unused))
        KillZ = FromMap;
    return KillZ;
}

// Why a progress record makes no sense to apply in the level it names; empty when it does.
FString WhyRecordIsUnusable(const UGlimmerfenSaveGame& Record, const FString& Level)
{
    const FTransform& T = Record.PlayerTransform;
    const FVector Location = T.GetLocation();
    const FVector Scale = T.GetScale3D();
    const FRotator Rotation = T.Rotator();
    // This has to precede the range tests: comparisons with NaN are false, so a NaN coordinate
    // would pass the "> Max" test below.
    if (!IsFinite(Location) || !IsFinite(Scale) || !std::isfinite(Rotation.Pitch) || !std::isfinite(Rotation.Yaw) || !std::isfinite(Rotation.Roll))
        return "the player transform holds a number that is not finite";
    const double Max = UGlimmerfenGameInstance::MaxWorldCoordinate;
    if (std::fabs(Location.X) > Max || std::fabs(Location.Y) > Max || std::fabs(Location.Z) > Max)
        return FString::Printf("the location (%g, %g, %g) is outside the world", Location.X, Location.Y, Location.Z);
    // Each axis is tested with its sign, so (1, 1, 0.05) and (-1, 1, 1) are both refused, while
    // exactly 10 passes.
    for (const double Axis : {Scale.X, Scale.Y, Scale.Z})
        if (!(Axis >= UGlimmerfenGameInstance::MinPlayerScale && Axis <= UGlimmerfenGameInstance::MaxPlayerScale))
            return FString::Printf("the scale (%g, %g, %g) is not from %g to %g on every axis", Scale.X, Scale.Y, Scale.Z,
                                   UGlimmerfenGameInstance::MinPlayerScale, UGlimmerfenGameInstance::MaxPlayerScale);
    // Equality is refused as well: with a kill height of -1000, a Z of -1000 fails and -999
    // passes.
    if (const double KillZ = LevelKillZ(Level); Location.Z <= KillZ)
        return FString::Printf("the location's height %g is not above the kill height %g of %s", Location.Z, KillZ, *Level);
    return FString();
}
}  // namespace

// The instance's own state changes only after the last check, so a refused record leaves an
// earlier pending record and the checkpoint flag as they were.
bool UGlimmerfenGameInstance::LoadProgress()
{
    // Null when there is no record, or when the file is refused (the save system says why).
    USaveGame* Loaded = UGameplayStatics::LoadGameFromSlot(ProgressSlotName, 0);
    if (!Loaded)
        return false;
    // Every refusal: one Warning naming the slot and the reason; the file stays as it is.
    const auto Refuse = [&](const FString& Why) {
        GF_LOG(LogTemp, Warning, "Saved progress in slot '%s' is not loaded: %s; the record is left as it is.", *ProgressSlotName, *Why);
        // Loaded must not be used after this, so callers build the reason text from it first and
        // return at once.
        Loaded->ConditionalDestroy();
        return false;
    };
    auto* Record = Cast<UGlimmerfenSaveGame>(Loaded);
    if (!IsValid(Record))
        return Refuse(FString::Printf("it holds a %s record, not a %s", *Loaded->GetClass()->GetName(), *UGlimmerfenSaveGame::StaticClass()->GetName()));
    if (Record->LevelName.IsNone())
        return Refuse("it names no level");
    // The level comes from a file: it is only ever looked up among the known maps, and a level that
    // no longer exists fails here rather than after the hero's death handling has given up.
    const FString Level = FMapLoader::ToShortName(Record->LevelName.ToString());
    const std::vector<FString> Known = FMapLoader::GetKnownMaps();
    if (Level.IsEmpty() || std::find(Known.begin(), Known.end(), Level) == Known.end())
        return Refuse(FString::Printf("it names level '%s', which does not exist", *FString::ForLog(Record->LevelName.ToString().Str())));
    if (const FString Why = WhyRecordIsUnusable(*Record, Level); !Why.IsEmpty())
        return Refuse(Why);
    // Kept in the short form, which is how the current level's name reads when it is applied.
    Record->LevelName = FName(Level);
    // A second load before the first was applied replaces the pending record, and the old one is
    // released here.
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
    // LoadProgress stored the short name, so "/Game/Maps/L_Play" is compared as "L_Play"; the long
    // form would not match. In another level the record stays pending for a later call.
    if (FName(UGameplayStatics::GetCurrentLevelName(this, true)) != LoadedProgress->LevelName)
        return false;
    // The move is not swept, so geometry on the way does not stop it. If it fails, the record
    // stays pending and the call can be repeated.
    if (!Character->SetActorTransform(LoadedProgress->PlayerTransform, false, nullptr, ETeleportType::TeleportPhysics))
        return false;
    // A record is applied once: a second call finds no pending record and returns false without
    // moving the character.
    LoadedProgress->ConditionalDestroy();
    LoadedProgress = nullptr;
    return true;
}

// Tests only that the slot exists; LoadProgress can still refuse what is in it.
bool UGlimmerfenGameInstance::HasSavedProgress() const { return UGameplayStatics::DoesSaveGameExist(ProgressSlotName, 0); }

// Clears memory only. The slot on disk is not touched, so HasSavedProgress can still return true
// afterwards.
void UGlimmerfenGameInstance::ClearPendingProgress()
{
    if (LoadedProgress)
        LoadedProgress->ConditionalDestroy();
    LoadedProgress = nullptr;
    bHasCheckpointThisRun = false;
}
