/*
 * Saves a small reflected record into named slots and loads it back, checking both what survives
 * and what is refused. The record mixes properties marked for saving with one that is not, and the
 * fixture builds it with values unlike the defaults, so a loaded copy shows which were stored. The
 * first two tests go through the gameplay functions alone. The last one builds file images by
 * hand, writes them to a slot's path and loads them, so each kind of damage can be matched with
 * the warning it causes.
 */
#include "Shared/EngineFixture.h"

#include "Object/Reflect.h"
#include "Core/Paths.h"
#include "Framework/GameplayStatics.h"
#include "Framework/SaveGame.h"
#include "Framework/SaveGameSystem.h"

class USaveGameTestRecord : public USaveGame
{
    GF_CLASS(USaveGameTestRecord, USaveGame)
public:
    // The names given here are the keys of the saved JSON, as the hand-written records below show,
    // and the flag decides whether a property is stored. Renaming one would break those records.
    static void StaticReflect(UClass& C)
    {
        C.AddProperty("Score", &USaveGameTestRecord::Score, CPF_SaveGame);
        C.AddProperty("Where", &USaveGameTestRecord::Where, CPF_SaveGame);
        C.AddProperty("NotSaved", &USaveGameTestRecord::NotSaved, CPF_Edit);
    }
    int32 Score = 0;
    FVector Where = FVector::ZeroVector;
    int32 NotSaved = 7;
};
GF_IMPLEMENT_CLASS(USaveGameTestRecord, "/Script/EngineTest")

class SaveGameTest : public FEngineFixture
{
protected:
    USaveGameTestRecord* MakeRecord(int32 Score)
    {
        auto* Record = Cast<USaveGameTestRecord>(UGameplayStatics::CreateSaveGameObject(USaveGameTestRecord::StaticClass()));
        Record->Score = Score;
        Record->Where = FVector(1, 2, 3);
        // Differs from the default of 7, so a loaded record shows whether this value was written:
        // 99 would mean it was, 7 that it was left out.
        Record->NotSaved = 99;
        return Record;
    }
};

TEST_F(SaveGameTest, SlotsKeepOnlySaveGamePropertiesAndOverwrite)
{
    // A class that does not derive from USaveGame yields no object.
    EXPECT_EQ(UGameplayStatics::CreateSaveGameObject(UObject::StaticClass()), nullptr);
    EXPECT_FALSE(UGameplayStatics::DoesSaveGameExist("Progress", 0));
    EXPECT_EQ(UGameplayStatics::LoadGameFromSlot("Progress", 0), nullptr);

    // Two saves go to the same slot and user and a third to another user, so a load for user 0
    // must give 6: neither the older 5 nor the other user's 8.
    ASSERT_TRUE(UGameplayStatics::SaveGameToSlot(MakeRecord(5), "Progress", 0));
    ASSERT_TRUE(UGameplayStatics::SaveGameToSlot(MakeRecord(6), "Progress", 0));
    ASSERT_TRUE(UGameplayStatics::SaveGameToSlot(MakeRecord(8), "Progress", 1));
    EXPECT_TRUE(FPaths::FileExists(FPaths::Combine(FPaths::SaveDir(), "Progress.sav")));
    EXPECT_TRUE(UGameplayStatics::DoesSaveGameExist("Progress", 0));

    auto* Loaded = Cast<USaveGameTestRecord>(UGameplayStatics::LoadGameFromSlot("Progress", 0));
    ASSERT_NE(Loaded, nullptr);
    EXPECT_EQ(Loaded->Score, 6) << "the second save overwrote the first";
    EXPECT_EQ(Loaded->Where, FVector(1, 2, 3));
    EXPECT_EQ(Loaded->NotSaved, 7) << "properties not marked for saving keep their defaults";
    EXPECT_EQ(Cast<USaveGameTestRecord>(UGameplayStatics::LoadGameFromSlot("Progress", 1))->Score, 8) << "users have their own files";

    EXPECT_TRUE(UGameplayStatics::DeleteGameInSlot("Progress", 0));
    EXPECT_FALSE(UGameplayStatics::DoesSaveGameExist("Progress", 0));
}

TEST_F(SaveGameTest, SlotNamesThatAreNotPlainFileNamesAreRefused)
{
    // Slot names become file names, so an empty name, a path separator or a leading dot is refused
    // before it can lead out of the save folder or name a hidden file.
    for (const char* Slot : {"", "..", "../Progress", "a/b", "/etc/x", ".hidden"})
    {
        FLogCapture Log;
        EXPECT_FALSE(UGameplayStatics::SaveGameToSlot(MakeRecord(1), Slot, 0)) << Slot;
        EXPECT_EQ(UGameplayStatics::LoadGameFromSlot(Slot, 0), nullptr) << Slot;
        EXPECT_FALSE(UGameplayStatics::DoesSaveGameExist(Slot, 0)) << Slot;
        // Three calls are refused but two warnings are expected, so one of them answers without
        // logging. The capture is new for each name and the counts do not add up.
        EXPECT_EQ(Log.Count(FName("LogSaveGame"), ELogVerbosity::Warning), 2) << Slot;
    }
    EXPECT_FALSE(UGameplayStatics::SaveGameToSlot(MakeRecord(1), "Progress", -1));
    EXPECT_FALSE(UGameplayStatics::SaveGameToSlot(nullptr, "Progress", 0));
}

TEST_F(SaveGameTest, DamagedOrForeignFilesLoadAsNothingWithAWarningNamingTheFile)
{
    const std::vector<uint8> Good = FSaveGameSystem::Serialize(*MakeRecord(3));
    // Replaces the last four bytes with a fresh checksum of all the bytes before them, lowest byte
    // first: 0x11223344 is stored as 44 33 22 11. Without this an altered file would fail at the
    // checksum and never reach the check under test.
    auto Resealed = [](std::vector<uint8> Bytes) {
        Bytes.resize(Bytes.size() - 4);
        const uint32 Crc = FSaveGameSystem::Crc32(Bytes.data(), Bytes.size());
        for (int32 I = 0; I < 4; ++I)
            Bytes.push_back(uint8(Crc >> (8 * I)));
        return Bytes;
    };
    auto WithClass = [&](const std::string& ClassPath, const std::string& Json) {
        std::vector<uint8> B = {'G', 'F', 'S', 'A', 'V', 'E', 0, 1, 1, 0, 0, 0};
        // Each string is stored as a 32-bit length, lowest byte first, followed by its characters:
        // "{}" becomes 2, 0, 0, 0, '{', '}'.
        for (const std::string* S : {&ClassPath, &Json})
        {
            for (int32 I = 0; I < 4; ++I)
                B.push_back(uint8(S->size() >> (8 * I)));
            B.insert(B.end(), S->begin(), S->end());
        }
        // Makes room for a checksum, since Resealed drops the last four bytes before adding its
        // own.
        B.resize(B.size() + 4);
        return Resealed(B);
    };
    struct FCase
    {
        const char* Name;
        std::vector<uint8> Bytes;
        const char* Reason;
    };
    std::vector<uint8> Flipped = Good;
    // One bit changes and the checksum is left as it was, so the two no longer agree.
    Flipped[20] ^= 0x40;
    std::vector<uint8> NewVersion = Good;
    NewVersion[8] = 2;
    // Checks run in an order the cases depend on. A bad Score is reported although Where is absent
    // too, and a missing Where shows only once Score is valid. The 5000 nested brackets must stop
    // at the depth limit rather than recurse on. The forged class path holds a line break, which
    // must appear escaped in the warning, so that it cannot start a log line of its own.
    const FCase Cases[] = {
        {"empty", {}, "too short"},
        {"truncated", std::vector<uint8>(Good.begin(), Good.begin() + long(Good.size() / 2)), "checksum"},
        {"flipped byte", Flipped, "checksum"},
        {"other magic", Resealed([&] { auto B = Good; B[0] = 'X'; return B; }()), "not a save file"},
        {"future version", Resealed(NewVersion), "version"},
        {"not a save game class", WithClass("/Script/Engine.Actor", "{}"), "unknown record class"},
        {"unknown class", WithClass("/Script/Nowhere.Thing", "{}"), "unknown record class"},
        {"bad value", WithClass("/Script/EngineTest.SaveGameTestRecord", R"({"Score": "many"})"), "bad property value"},
        {"not json", WithClass("/Script/EngineTest.SaveGameTestRecord", "{nope"), "malformed properties"},
        {"nested too deep", WithClass("/Script/EngineTest.SaveGameTestRecord", R"({"Score": )" + std::string(5000, '[') + std::string(5000, ']') + "}"),
         "malformed properties: nested deeper than 64 levels"},
        {"missing value", WithClass("/Script/EngineTest.SaveGameTestRecord", R"({"Score": 4})"), "missing property Where"},
        {"not finite", WithClass("/Script/EngineTest.SaveGameTestRecord", R"({"Score": "nan"})"), "bad property value for Score"},
        {"forged class", WithClass("/Script/X\nLogSaveGame: Display: forged", "{}"), "unknown record class '/Script/X\\nLogSaveGame"},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        const FString Path = FSaveGameSystem::GetSlotPath("Broken", 0);
        ASSERT_TRUE(FPaths::SaveArrayToFile(Case.Bytes, Path));
        FLogCapture Log;
        EXPECT_EQ(UGameplayStatics::LoadGameFromSlot("Broken", 0), nullptr);
        // One warning must carry the path and one the reason, so a second complaint about the same
        // file would fail the case.
        EXPECT_EQ(Log.Count(FName("LogSaveGame"), ELogVerbosity::Warning, std::string_view(Path)), 1);
        EXPECT_EQ(Log.Count(FName("LogSaveGame"), ELogVerbosity::Warning, Case.Reason), 1);
    }
    // Whatever stands in the slot's place that is not a readable file of a sane size is refused
    // with the reason, and left where it is.
    const FString Path = FSaveGameSystem::GetSlotPath("Broken", 0);
    std::filesystem::remove(Path.Str());
    std::filesystem::create_directories(Path.Str());
    {
        FLogCapture Log;
        EXPECT_EQ(UGameplayStatics::LoadGameFromSlot("Broken", 0), nullptr);
        EXPECT_EQ(Log.Count(FName("LogSaveGame"), ELogVerbosity::Warning, "it is a folder, not a file"), 1);
    }
    std::filesystem::remove(Path.Str());
    { std::ofstream Sparse(Path.Str()); }
    // Sets the length without writing the contents. The size is 2^32, which would wrap to 0 in 32
    // bits, and the ull suffix keeps the shift itself in 64 bits.
    std::filesystem::resize_file(Path.Str(), 4ull << 30);
    {
        FLogCapture Log;
        EXPECT_EQ(UGameplayStatics::LoadGameFromSlot("Broken", 0), nullptr);
        EXPECT_EQ(Log.Count(FName("LogSaveGame"), ELogVerbosity::Warning, "it is too large (4294967296 bytes"), 1);
    }
    EXPECT_EQ(std::filesystem::file_size(Path.Str()), 4ull << 30);

    // The well-formed record written the same way loads.
    ASSERT_TRUE(FPaths::SaveArrayToFile(WithClass("/Script/EngineTest.SaveGameTestRecord", R"({"Score": 4, "Where": [0, 0, 0]})"), FSaveGameSystem::GetSlotPath("Broken", 0)));
    auto* Loaded = Cast<USaveGameTestRecord>(UGameplayStatics::LoadGameFromSlot("Broken", 0));
    ASSERT_NE(Loaded, nullptr);
    EXPECT_EQ(Loaded->Score, 4);
}
