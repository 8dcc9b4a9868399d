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
    bool LoadProgress();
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
