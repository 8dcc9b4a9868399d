// UGlimmerfenGameInstance: keeps the one progress record. A campfire saves the level and a transform
// in front of it; after the hero's death the record is loaded and its level reopened; the reopened
// level then puts the hero at the saved transform (ApplyLoadedProgress). Save slot: user 0.
#pragma once

#include "Core/Math/Transform.h"
#include "Framework/GameInstance.h"

class UGlimmerfenSaveGame;

class UGlimmerfenGameInstance : public UGameInstance
{
    GF_CLASS(UGlimmerfenGameInstance, UGameInstance)
public:
    static void StaticReflect(UClass& C);

    FString ProgressSlotName = "GlimmerfenProgress_0";
    // The record loaded by LoadProgress, waiting for its level to apply it.
    UGlimmerfenSaveGame* LoadedProgress = nullptr;

    // Saves player character 0's transform; false without one (and nothing logged).
    bool SaveProgress();
    // Saves the current level and the transform; logs "Save progress: Succeeded/Failed" to LogTemp.
    bool SaveProgressAt(const FTransform& PlayerTransform);
    // Loads the record and opens its level (after the call returns). False, opening nothing, when
    // there is no record, it is damaged or foreign, has no level, or names a level that does not exist.
    // A record is checked for sense before it is kept: a progress record, a known level (long forms
    // such as "/Game/Maps/L_Play" and "L_Play.L_Play" name it too), a finite location inside the
    // world and above that level's kill height, a finite rotation, and a scale from MinPlayerScale to
    // MaxPlayerScale on each axis. A refused record gives one Warning naming the slot and the reason,
    // and stays on disk as it is.
    bool LoadProgress();
    static constexpr double MaxWorldCoordinate = 2097152.0;  // cm from the origin on each axis
    static constexpr double MinPlayerScale = 0.1;
    static constexpr double MaxPlayerScale = 10.0;
    // Puts player character 0 at the pending record's transform when the current level is the
    // record's; then the record is no longer pending.
    bool ApplyLoadedProgress();
    bool HasSavedProgress() const;
    bool HasCheckpointThisRun() const { return bHasCheckpointThisRun; }
    // A new run: no pending record, no checkpoint.
    void ClearPendingProgress();

private:
    bool bHasCheckpointThisRun = false;
};
