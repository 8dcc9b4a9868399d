// Memory across level loads: the play level reloaded as a death reloads it, with a save each time,
// leaves the name table and the object count where they were.
#include "Shared/EngineFixture.h"

#include "Framework/GameplayStatics.h"
#include "GlimmerFen/GlimmerfenGameInstance.h"

class ReloadMemoryTest : public FEngineFixture
{
};

TEST_F(ReloadMemoryTest, FiveHundredReloadsOfThePlayLevelKeepNamesAndObjectsFlat)
{
    FLogCapture Quiet;
    ASSERT_TRUE(StartEngine("/Game/Maps/L_Play"));
    auto* Instance = Cast<UGlimmerfenGameInstance>(World()->GetGameInstance());
    ASSERT_NE(Instance, nullptr);
    const auto Reload = [&] {
        Tick(2);
        ASSERT_TRUE(Instance->SaveProgress());
        UGameplayStatics::OpenLevel(World(), FName("L_Play"));
        Tick(1);
        ASSERT_EQ(UGameplayStatics::GetCurrentLevelName(World()), "L_Play");
    };
    // The first loads register what every later load shares (class defaults, assets, names).
    for (int32 I = 0; I < 3; ++I)
        Reload();
    const size_t Names = FName::GetNameTableSize();
    const int32 Objects = UObject::GetLiveObjectCount();
    for (int32 I = 0; I < 500; ++I)
    {
        Reload();
        if (HasFatalFailure())
            return;
    }
    EXPECT_EQ(FName::GetNameTableSize(), Names) << "generated names add nothing to the name table";
    EXPECT_EQ(UObject::GetLiveObjectCount(), Objects) << "each load frees what the last one made";
}
