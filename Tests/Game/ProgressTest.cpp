/*
 * Runs saving and loading of progress in a started engine and checks the pending record, the
 * checkpoint flag, the slot file and the log after each step. A save writes the slot, LoadProgress
 * reads it into LoadedProgress and asks for travel, and the begin play of the opened level applies
 * the record and clears the pointer. The tests of refused records write the slot themselves, then
 * expect a load to leave nothing pending and no travel requested. The lookups go through the
 * current world, so StartEngine has to run before them.
 */
#include "Shared/EngineFixture.h"

#include "GlimmerFen/GlimmerfenGameInstance.h"
#include "GlimmerFen/GlimmerfenSaveGame.h"
#include "Core/Log.h"
#include "Core/Paths.h"
#include "Framework/Character.h"
#include "Framework/GameplayStatics.h"
#include "Framework/SaveGameSystem.h"

#include <fstream>
#include <limits>

class ProgressTest : public FEngineFixture
{
protected:
    UGlimmerfenGameInstance* Instance() const { return Cast<UGlimmerfenGameInstance>(World()->GetGameInstance()); }
    // Looked up at each call instead of being kept, since opening a level can replace the
    // character a stored pointer would refer to.
    ACharacter* Hero() const { return UGameplayStatics::GetPlayerCharacter(World(), 0); }
    // Counts result lines by their word, so a test can tell two saves from one, and a failed write
    // from a save that never got that far.
    int32 SaveLines(const FLogCapture& Log, const char* Result) const
    {
        return Log.Count(LogTemp, ELogVerbosity::Log, FString::Printf("Save progress: %s", Result).Str());
    }
};

TEST_F(ProgressTest, TheGameInstanceIsTheConfiguredOne)
{
    ASSERT_TRUE(StartEngine());
    ASSERT_NE(Instance(), nullptr);
    // BadRecordsOpenNothing spells this slot name out as a literal, so the two have to change
    // together.
    EXPECT_EQ(Instance()->ProgressSlotName, "GlimmerfenProgress_0");
}

TEST_F(ProgressTest, SaveLoadAndApplyFollowTheRecordsStates)
{
    ASSERT_TRUE(StartEngine("L_MainMenu"));
    UGlimmerfenGameInstance* GI = Instance();
    EXPECT_FALSE(GI->HasSavedProgress());
    {
        FLogCapture Log;
        EXPECT_FALSE(GI->SaveProgress()) << "no player character in the menu";
        // A save refused for want of a character logs neither result, unlike a write that fails,
        // which logs "Failed".
        EXPECT_EQ(SaveLines(Log, "Succeeded") + SaveLines(Log, "Failed"), 0);
    }

    Engine->Browse("L_Play");
    ASSERT_NE(Hero(), nullptr);
    const FTransform Saved(FRotator(0, 90, 0), FVector(300, 200, 150));
    {
        FLogCapture Log;
        EXPECT_TRUE(GI->SaveProgressAt(Saved));
        EXPECT_TRUE(GI->SaveProgress());
        EXPECT_EQ(SaveLines(Log, "Succeeded"), 2) << "every save logs its own line";
    }
    EXPECT_TRUE(GI->HasCheckpointThisRun());
    EXPECT_TRUE(GI->HasSavedProgress());
    EXPECT_EQ(GI->LoadedProgress, nullptr) << "saving does not make a record pending";
    // Writes Saved again, because SaveProgress above has since put its own record in the slot and
    // the location check further down needs this one.
    ASSERT_TRUE(GI->SaveProgressAt(Saved));

    // A pending record applies only in its own level.
    ASSERT_TRUE(GI->LoadProgress());
    ASSERT_NE(GI->LoadedProgress, nullptr);
    EXPECT_EQ(GI->LoadedProgress->LevelName, FName("L_Play"));
    // No tick has run since LoadProgress, so the travel it asked for has not happened yet.
    // Browsing to the menu therefore leaves the record pending in a level that is not its own.
    Engine->Browse("L_MainMenu");
    EXPECT_FALSE(GI->ApplyLoadedProgress());
    EXPECT_NE(GI->LoadedProgress, nullptr) << "still pending in another level";

    ASSERT_TRUE(GI->LoadProgress());
    Tick(1);  // the level opens after the call returns; its begin-play call applies the record
    EXPECT_EQ(UGameplayStatics::GetCurrentLevelName(World()), "L_Play");
    ASSERT_NE(Hero(), nullptr);
    EXPECT_EQ(Hero()->GetActorLocation(), Saved.GetLocation());
    // The location has to match exactly, while the yaw gets a small tolerance for rounding on its
    // way through the transform.
    EXPECT_NEAR(Hero()->GetActorRotation().Yaw, 90.0, 1e-6);
    EXPECT_EQ(GI->LoadedProgress, nullptr);
    EXPECT_FALSE(GI->ApplyLoadedProgress()) << "nothing pending any more";
    EXPECT_TRUE(GI->HasCheckpointThisRun());

    // Only the state of the run is dropped: the flag goes back to false, while the slot is still
    // found.
    GI->ClearPendingProgress();
    EXPECT_FALSE(GI->HasCheckpointThisRun());
    EXPECT_TRUE(GI->HasSavedProgress()) << "the slot outlives the run";
}

// Each case overwrites the same slot. Nothing here saves through the game instance, so the
// checkpoint flag has to stay false from the first case to the last.
TEST_F(ProgressTest, BadRecordsOpenNothing)
{
    ASSERT_TRUE(StartEngine("L_Play"));
    UGlimmerfenGameInstance* GI = Instance();
    // Only the corrupt case writes through this path; the others name the slot. It has to be the
    // file that slot resolves to, or the garbage would never be read.
    const FString Path = FPaths::Combine(FPaths::SaveDir(), "GlimmerfenProgress_0.sav");
    struct FCase
    {
        const char* Name;
        // A plain function pointer, which the lambdas fit only because they capture nothing; that
        // is why each one repeats the slot name.
        void (*Write)(const FString& Path);
    };
    const FCase Cases[] = {
        {"corrupt", [](const FString& P) { FPaths::SaveStringToFile("GFSAVE garbage", P); }},
        {"no level",
         [](const FString& P) {
             auto* R = NewObject<UGlimmerfenSaveGame>();
             UGameplayStatics::SaveGameToSlot(R, "GlimmerfenProgress_0", 0);
         }},
        {"level gone",
         [](const FString& P) {
             auto* R = NewObject<UGlimmerfenSaveGame>();
             R->LevelName = FName("L_Gone");
             UGameplayStatics::SaveGameToSlot(R, "GlimmerfenProgress_0", 0);
         }},
        {"level is a path",
         [](const FString& P) {
             auto* R = NewObject<UGlimmerfenSaveGame>();
             // This name climbs out of its folder with "..", so the load has to refuse it as a
             // level instead of following it.
             R->LevelName = FName("../Config/DefaultEngine");
             UGameplayStatics::SaveGameToSlot(R, "GlimmerfenProgress_0", 0);
         }},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        Case.Write(Path);
        EXPECT_FALSE(GI->LoadProgress());
        EXPECT_EQ(GI->LoadedProgress, nullptr);
        EXPECT_FALSE(GI->HasCheckpointThisRun());
        EXPECT_FALSE(Engine->HasPendingTravel());
    }
}

TEST_F(ProgressTest, AFailedSaveLogsFailedAndKeepsTheFlag)
{
    ASSERT_TRUE(StartEngine("L_Play"));
    // A user folder under a plain file cannot hold a save folder.
    const std::filesystem::path Blocker = UserDir / "blocker";
    // The unnamed stream closes at the end of this statement, so the file is on disk before the
    // user folder is moved beneath it.
    std::ofstream(Blocker) << "x";
    // Done after StartEngine, so the start still has a usable folder and only the save below meets
    // the blocked one.
    FPaths::SetUserDir((Blocker / "user").string());
    FLogCapture Log;
    EXPECT_FALSE(Instance()->SaveProgress());
    EXPECT_EQ(SaveLines(Log, "Failed"), 1);
    // The flag was false before the save and stays so: a write that failed does not count as a
    // checkpoint.
    EXPECT_FALSE(Instance()->HasCheckpointThisRun());
}

// A record with a good checksum can still make no sense: applied, it would kill the hero again and
// again, hang it in the air or shrink it away. Such records are refused with one Warning naming the
// slot and the reason, and are left on disk untouched.
TEST_F(ProgressTest, RecordsThatMakeNoSenseAreRefusedWithOneWarningAndLeftUntouched)
{
    ASSERT_TRUE(StartEngine("L_Play"));
    UGlimmerfenGameInstance* GI = Instance();
    const FString Path = FSaveGameSystem::GetSlotPath(GI->ProgressSlotName, 0);
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    struct FCase
    {
        const char* Name;
        // Null stands for UGlimmerfenSaveGame; only the base record case names another class.
        UClass* Class;
        FVector Location;
        FVector Scale;
        // A part of the expected message is enough, as in the mirrored case, which stops after the
        // scale values.
        const char* Reason;
    };
    // Each row breaks one rule. A height of -5000 lies under the kill height of -3000, and a scale
    // of 0 or -1 lies under the minimum of 0.1. The 1e308 and NaN rows expect a bad property value
    // instead of a range message. The forged level holds a real line break, and the expected text
    // has a backslash and an n in its place, so the name cannot start a log line of its own.
    const FCase Cases[] = {
        {"below the kill height", nullptr, FVector(0, 0, -5000), FVector::OneVector, "is not above the kill height -3000 of L_Play"},
        {"in the sky for ever", nullptr, FVector(0, 0, 1e30), FVector::OneVector, "is outside the world"},
        {"zero scale", nullptr, FVector(0, 0, 100), FVector(0, 1, 1), "the scale (0, 1, 1) is not from 0.1 to 10"},
        {"mirrored", nullptr, FVector(0, 0, 100), FVector(-1, -1, -1), "the scale (-1, -1, -1)"},
        {"huge scale", nullptr, FVector(0, 0, 100), FVector(1e308, 1, 1), "bad property value for PlayerTransform"},
        {"not a number", nullptr, FVector(NaN, 0, 100), FVector::OneVector, "bad property value for PlayerTransform"},
        {"base record", USaveGame::StaticClass(), FVector::ZeroVector, FVector::OneVector, "it holds a SaveGame record, not a GlimmerfenSaveGame"},
        {"forged level", nullptr, FVector(0, 0, 100), FVector::OneVector, "names level 'L_Play\\nLogTemp: Error: forged', which does not exist"},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        USaveGame* Record = NewObject<USaveGame>(nullptr, Case.Class ? Case.Class : UGlimmerfenSaveGame::StaticClass());
        // The cast fails for the base record, which is then saved without a level or transform and
        // has to be refused for its class.
        if (auto* Progress = Cast<UGlimmerfenSaveGame>(Record))
        {
            // Wrapping the name in a string_view compares the characters; comparing the two char
            // pointers would compare addresses.
            Progress->LevelName = FName(std::string_view(Case.Name) == "forged level" ? "L_Play\nLogTemp: Error: forged" : "L_Play");
            Progress->PlayerTransform = FTransform(FRotator::ZeroRotator, Case.Location, Case.Scale);
        }
        ASSERT_TRUE(UGameplayStatics::SaveGameToSlot(Record, GI->ProgressSlotName, 0));
        std::vector<uint8> Before, After;
        ASSERT_TRUE(FPaths::LoadFileToArray(Path.Str(), Before));
        // The capture opens after the record is saved, so only lines logged from the load onwards
        // are counted.
        FLogCapture Log;
        EXPECT_FALSE(GI->LoadProgress());
        EXPECT_EQ(GI->LoadedProgress, nullptr);
        EXPECT_FALSE(Engine->HasPendingTravel());
        // Warnings of every category are counted, so a second one from another layer would fail
        // the case too.
        int32 Warnings = 0;
        for (const FLogLine& Line : Log.Lines())
            Warnings += Line.Verbosity == ELogVerbosity::Warning;
        EXPECT_EQ(Warnings, 1);
        EXPECT_EQ(Log.CountMessage("GlimmerfenProgress_0"), 1) << "the warning names the slot";
        EXPECT_EQ(Log.CountMessage(Case.Reason), 1);
        ASSERT_TRUE(FPaths::LoadFileToArray(Path.Str(), After));
        EXPECT_EQ(After, Before) << "a refused record is kept as it was";
    }
}

// The long forms of a level name reopen the level and put the hero back, like the short one.
TEST_F(ProgressTest, LongLevelFormsInARecordAreAppliedLikeTheShortOne)
{
    ASSERT_TRUE(StartEngine("L_Play"));
    UGlimmerfenGameInstance* GI = Instance();
    // A pending record applies only in its own level, so each of these forms has to be recognised
    // as the open level L_Play.
    for (const char* Level : {"/Game/Maps/L_Play", "L_Play.L_Play", "/Game/Maps/L_Play.L_Play"})
    {
        SCOPED_TRACE(Level);
        auto* Record = NewObject<UGlimmerfenSaveGame>();
        Record->LevelName = FName(Level);
        Record->PlayerTransform = FTransform(FRotator(0, 45, 0), FVector(120, -40, 160));
        ASSERT_TRUE(UGameplayStatics::SaveGameToSlot(Record, GI->ProgressSlotName, 0));
        ASSERT_TRUE(GI->LoadProgress());
        // The level opens during this tick and its begin play applies the record, even though
        // L_Play was already the current level.
        Tick(1);
        ASSERT_NE(Hero(), nullptr);
        EXPECT_EQ(Hero()->GetActorLocation(), FVector(120, -40, 160));
        EXPECT_EQ(GI->LoadedProgress, nullptr) << "applied";
    }
}
