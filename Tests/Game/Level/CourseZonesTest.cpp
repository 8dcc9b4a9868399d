// The zone layouts: the gates, movers, signs and records the later gameplay relies on, and the
// heights that make the course walkable (steps, stairs, the sunken crystal ring).
#include "CourseTestFixture.h"

#include "Core/Math/MathUtility.h"

#include <algorithm>
#include <cmath>

// Gives each test a freshly built course without scenery, so searches by position or type have
// fewer parts to sift. Gameplay spawning keeps its default, which is on.
class CourseZonesTest : public FCourseFixture
{
protected:
    void SetUp() override
    {
        FCourseFixture::SetUp();
        Course = SpawnCourse(false);
        ASSERT_NE(Course, nullptr);
    }

    // Collects movers of one type in build order. INT32_MIN stands for any id, so that value
    // cannot be searched for. The pointers lead into Course->Movers and hold only until that array
    // is rebuilt or grows.
    std::vector<const FCourseMover*> MoversOf(ECourseMoverType Type, int32 Id = INT32_MIN) const
    {
        std::vector<const FCourseMover*> Out;
        for (const FCourseMover& M : Course->Movers)
            if (M.Type == Type && (Id == INT32_MIN || M.Id == Id))
                Out.push_back(&M);
        return Out;
    }

    // Spawned into the test world by SetUp; the fixture only points at it.
    ACourseProbe* Course = nullptr;
};

// Compares gates with the table index by index, so moving a zone in the build order breaks this
// test even if the gates are unchanged. Id 101 appears twice: the chest lid and the light beam
// share it, so an id may name more than one gate.
TEST_F(CourseZonesTest, GatesHaveTheirIdsTravelsAndSpeeds)
{
    struct FGate
    {
        int32 Id;
        FVector MoveOffset;
        FRotator RotateOffset;
        float Speed;
    };
    // In build order: portcullis, drawbridge, chest lid, light beam, crystal ring.
    const FGate Gates[] = {
        {1, {0, 0, 400}, {0, 0, 0}, 0.6f},
        {2, {0, 0, 0}, {90, 0, 0}, 0.45f},
        {101, {0, 0, 0}, {105, 0, 0}, 0.7f},
        {101, {0, 0, 3050}, {0, 0, 0}, 0.35f},
        {100, {0, 0, 860}, {0, 0, 0}, 1.2f},
    };
    const auto Found = MoversOf(ECourseMoverType::Gate);
    // Must be fatal, because the loop runs over Found and indexes Gates; an extra gate would read
    // past the end of the table.
    ASSERT_EQ(Found.size(), std::size(Gates));
    for (size_t I = 0; I < Found.size(); ++I)
    {
        EXPECT_EQ(Found[I]->Id, Gates[I].Id) << I;
        // Travel is compared exactly, as the numbers are set rather than computed.
        ExpectVectorNear(Found[I]->MoveOffset, Gates[I].MoveOffset, 0.0);
        EXPECT_EQ(Found[I]->RotateOffset, Gates[I].RotateOffset) << I;
        EXPECT_FLOAT_EQ(Found[I]->Speed, Gates[I].Speed) << I;
        // A fresh gate has not moved yet.
        EXPECT_FLOAT_EQ(Found[I]->Progress, 0.f);
    }
    // Each crystal opens a gate that exists.
    ASSERT_EQ(Course->RuneSwitches.size(), 2u);
    ExpectVectorNear(Course->RuneSwitches[0].Location, FVector(8910, 0, 1040), 0.0);
    EXPECT_EQ(Course->RuneSwitches[0].GateId, 1);
    EXPECT_EQ(Course->RuneSwitches[1].GateId, 2);
}

// Proves that the ring starts below the arena floor and that its gate travel lifts it to the right
// height. The pillar tops start at 3780 - 175 = 3605, and the travel of 860 brings them to 4465.
TEST_F(CourseZonesTest, CrystalRingIsHiddenUntilItRises)
{
    const auto Ring = MoversOf(ECourseMoverType::Gate, 100);
    ASSERT_EQ(Ring.size(), 1u);
    USceneComponent* Pivot = Ring[0]->Component.Get();
    const auto& Children = Pivot->GetAttachChildren();
    // The children alternate pillar and tip, so 100 children make 50 pairs. The even count also
    // keeps I + 1 in range below.
    ASSERT_EQ(Children.size(), 100u);
    const double Floor = 3780;
    for (size_t I = 0; I < Children.size(); I += 2)
    {
        const USceneComponent* Pillar = Children[I];
        const USceneComponent* Tip = Children[I + 1];
        // The mesh is 100 units high with its origin in the middle, so scale times 50 is the half
        // height.
        const double Top = Pillar->GetComponentLocation().Z + Pillar->GetRelativeScale3D().Z * 50;
        EXPECT_NEAR(Top, Floor - 175, 1e-6);
        // The tip's origin starts at 3665, still 115 under the floor.
        EXPECT_NEAR(Tip->GetComponentLocation().Z, Top + 60, 1e-6);
        // The ring's centre is at X 61780 and Y 0, so only X needs an offset.
        EXPECT_NEAR(std::hypot(Pillar->GetComponentLocation().X - 61780, Pillar->GetComponentLocation().Y), 1850, 1e-6);
        // With the gate fully risen the pillar tops stand at 4465 and the tips at 4525.
        EXPECT_NEAR(Top + Ring[0]->MoveOffset.Z, 4465, 1e-6);
        EXPECT_NEAR(Tip->GetComponentLocation().Z + Ring[0]->MoveOffset.Z, 4525, 1e-6);
    }
}

// Checks the timing between movers that must work together, and that hammers and floes hold the
// component references their movement relies on.
TEST_F(CourseZonesTest, RaftsMirrorAndHammersAreAThirdOfACycleApart)
{
    std::vector<const FCourseMover*> Rafts;
    // Bob movers are not all rafts; a sideways offset in Y is what picks the rafts out.
    for (const FCourseMover* M : MoversOf(ECourseMoverType::Bob))
        if (M->MoveOffset.Y != 0)
            Rafts.push_back(M);
    ASSERT_EQ(Rafts.size(), 2u);
    EXPECT_FLOAT_EQ(Rafts[0]->Phase, 0.f);
    // Half a cycle apart, so with equal period and travel the two rafts are on opposite sides.
    EXPECT_NEAR(Rafts[1]->Phase, PI, 1e-6);
    for (const FCourseMover* Raft : Rafts)
    {
        ExpectVectorNear(Raft->MoveOffset, FVector(0, 450, 0), 0.0);
        EXPECT_FLOAT_EQ(Raft->Period, 5.f);
    }

    const auto Hammers = MoversOf(ECourseMoverType::Swing);
    ASSERT_EQ(Hammers.size(), 4u);
    for (size_t K = 0; K < Hammers.size(); ++K)
    {
        // The phases are 0, 2.1, 4.2 and 6.3 radians. A third of a cycle is about 2.094, so the
        // fourth hammer swings almost in step with the first.
        EXPECT_NEAR(Hammers[K]->Phase, 2.1 * K, 1e-5);
        EXPECT_FLOAT_EQ(Hammers[K]->Period, 2.8f);
        EXPECT_EQ(Hammers[K]->RotateOffset, FRotator(0, 0, 62));
        EXPECT_FLOAT_EQ(Hammers[K]->HammerRadius, 170.f);
        ASSERT_NE(Hammers[K]->HammerHead.Get(), nullptr);
        // The test has not ticked the world, so the hammer is read at rest. A head at 3380 puts
        // its pivot at 4230.
        EXPECT_NEAR(Hammers[K]->HammerHead->GetComponentLocation().Z, 3380, 1e-6) << "the head hangs 850 below the pivot";
    }

    const auto Floes = MoversOf(ECourseMoverType::Floe);
    ASSERT_EQ(Floes.size(), 7u);
    for (const FCourseMover* Floe : Floes)
    {
        ASSERT_NE(Floe->FloeBody.Get(), nullptr);
        // The body must hang under the mover's component, so that moving the component carries the
        // body along.
        EXPECT_EQ(Floe->FloeBody->GetAttachParent(), Floe->Component.Get());
        EXPECT_EQ(Floe->FloeBody->GetCollisionProfileName(), FName("BlockAll"));
    }
}

// Checks heights by finding parts through their place and size, as parts carry no zone label.
// Changing a cap's width or a stair's depth therefore empties the list here, even if the heights
// are still right.
TEST_F(CourseZonesTest, StumpsAndStairsStepEvenly)
{
    // The stump caps step up 60 cm each, from 600 to 900, their tops flush with the cap's top.
    std::vector<double> StumpTops;
    std::vector<double> StairTops;
    for (UStaticMeshComponent* P : Parts(*Course))
    {
        // For a part attached to the root this is its place in the course. A part under a pivot
        // gives an offset from that pivot instead.
        const FVector L = P->GetRelativeLocation();
        const double Top = L.Z + P->GetRelativeScale3D().Z * 50;
        // The X range limits the search to the stump zone, and the X scale of 4.4 separates the
        // caps from other parts there.
        if (L.X >= 16800 && L.X <= 19600 && std::abs(P->GetRelativeScale3D().X - 4.4) < 1e-9)
            StumpTops.push_back(Top);
        if (L.X >= 59380 && L.X <= 59800 && std::abs(P->GetRelativeScale3D().Y - 7.6) < 1e-9)
            StairTops.push_back(Top);
    }
    ASSERT_EQ(StumpTops.size(), 6u);
    // Relies on the caps being built from lowest to highest: 600 for the first and 600 + 60 * 5 =
    // 900 for the sixth.
    for (size_t K = 0; K < 6; ++K)
        EXPECT_NEAR(StumpTops[K], 600 + 60 * K, 1e-9);
    ASSERT_EQ(StairTops.size(), 8u);
    // Eight steps of 37.5 end at 3517.5 + 37.5 * 7 = 3780, the arena floor.
    for (size_t K = 0; K < 8; ++K)
        EXPECT_NEAR(StairTops[K], 3517.5 + 37.5 * K, 1e-9);
    EXPECT_NEAR(StairTops.back(), 3780, 1e-9) << "the last step is level with the arena";
}

// Pins the order as well as the content of these records, since signs, campfires and crate walls
// are looked up by index.
TEST_F(CourseZonesTest, SignsCampfiresEnemiesAndCrateWalls)
{
    // Sign titles in build order.
    const char* Titles[] = {"WELCOME, ADVENTURER!", "JUMP!", "DOUBLE JUMP!", "DASH!", "SWORD!", "TOO TOUGH?", "ARCANE BOLT!", "THORNS!", "FIRST FIGHT!",
                            "MOSSWHISPER WOODS", "AMBUSH!", "BOING!", "BRIDGE IS UP!", "LEAF LIFTS", "FROSTFIRE PEAK", "THIN ICE!", "HAMMER RIDGE",
                            "FIRE VENTS!", "THE KING AWAITS"};
    std::vector<UTextRenderComponent*> Texts;
    for (USceneComponent* C : Course->GetGenerated())
        if (auto* T = Cast<UTextRenderComponent>(C))
            Texts.push_back(T);
    ASSERT_EQ(Texts.size(), 2 * std::size(Titles));
    for (size_t I = 0; I < std::size(Titles); ++I)
    {
        EXPECT_EQ(Texts[2 * I]->GetText().ToString(), FString(Titles[I]));
        EXPECT_FLOAT_EQ(Texts[2 * I]->GetWorldSize(), 34.f);
        EXPECT_FLOAT_EQ(Texts[2 * I + 1]->GetWorldSize(), 19.f);
        EXPECT_EQ(Texts[2 * I]->GetHorizontalAlignment(), EHTA_Center);
        EXPECT_EQ(Texts[2 * I]->GetCollisionEnabledFlag(), ECollisionEnabled::NoCollision);
    }
    EXPECT_EQ(Texts[1]->GetText().ToString(), FString("WASD  -  move\nMOUSE  -  look around\nClimb the mountain and beat the King!"));

    // Campfires CP1 to CP5 in course order, each a localisable name.
    ASSERT_EQ(Course->Campfires.size(), 5u);
    for (size_t I = 0; I < 5; ++I)
    {
        EXPECT_TRUE(Course->Campfires[I].Name.IsLocalized());
        EXPECT_EQ(Course->Campfires[I].Name.GetNamespace(), FString("Glimmerfen"));
        EXPECT_EQ(Course->Campfires[I].Name.GetKey(), FString::Printf("CP%d", int(I + 1)));
        // The first campfire has none before it to compare with.
        if (I > 0)
        {
            EXPECT_GT(Course->Campfires[I].Location.X, Course->Campfires[I - 1].Location.X);
        }
    }
    EXPECT_EQ(Course->Campfires[0].Name.ToString(), FString("Shore Campfire"));

    // Every enemy faces back down the course; one ranged enemy per group of melee ones.
    size_t Ranged = 0;
    for (const FCourseEnemySpawn& E : Course->EnemySpawns)
    {
        // The campfires above show that the course runs towards growing X, so yaw 180 looks back
        // at the arriving player.
        EXPECT_FLOAT_EQ(E.Yaw, 180.f);
        // Adds 1 for a ranged enemy and 0 for a melee one.
        Ranged += E.bRanged;
    }
    EXPECT_EQ(Ranged, 6u);

    ASSERT_EQ(Course->Breakables.size(), 2u);
    // The plain wall is built before the reinforced one, so the indices depend on build order.
    const FCourseBreakable& Soft = Course->Breakables[0];
    const FCourseBreakable& Hard = Course->Breakables[1];
    EXPECT_FLOAT_EQ(Soft.MinimumDamage, 0.f);
    EXPECT_FALSE(Soft.bReinforced);
    EXPECT_FLOAT_EQ(Soft.Health, 40.f);
    EXPECT_FLOAT_EQ(Hard.MinimumDamage, 28.f);
    EXPECT_TRUE(Hard.bReinforced);
    EXPECT_EQ(Hard.CratesWide, 2);
    EXPECT_EQ(Hard.CratesHigh, 3);
}

// Works out positions around the arena centre at (61780, 0, 3780), first on the course without
// scenery and then on a second one with it.
TEST_F(CourseZonesTest, ArenaBraziersAndBoulders)
{
    // The four lit braziers stand 1650 from the centre at yaw 22.5, 112.5, 202.5 and 292.5.
    std::vector<double> LitYaws;
    for (USceneComponent* C : Course->GetGenerated())
        if (auto* Light = Cast<UPointLightComponent>(C); Light && Light->GetIntensity() > 0.f)
        {
            const FVector L = Light->GetRelativeLocation() - FVector(61780, 0, 3780);
            EXPECT_NEAR(std::hypot(L.X, L.Y), 1650, 1e-6);
            EXPECT_NEAR(L.Z, 260, 1e-6);
            // atan2 gives angles from -180 to 180, so the third brazier comes out as -157.5;
            // adding 360 makes it 202.5. The list is not sorted, so the braziers must also be
            // built in rising yaw.
            double Yaw = FMath::RadiansToDegrees(std::atan2(L.Y, L.X));
            LitYaws.push_back(Yaw < 0 ? Yaw + 360 : Yaw);
        }
    ASSERT_EQ(LitYaws.size(), 4u);
    for (size_t I = 0; I < 4; ++I)
        EXPECT_NEAR(LitYaws[I], 22.5 + 90 * I, 1e-6);

    // With scenery, six boulders ring the arena and leave yaw 180 (the stairs) open.
    ACourseProbe* Full = SpawnCourse(true);
    size_t Boulders = 0;
    for (UStaticMeshComponent* P : Parts(*Full))
    {
        const FVector L = P->GetRelativeLocation() - FVector(61780, 0, 3780);
        // A boulder is known by its origin alone: 2050 from the centre and 80 below the floor.
        if (std::abs(std::hypot(L.X, L.Y) - 2050) < 1e-6 && std::abs(L.Z + 80) < 1e-6)
        {
            ++Boulders;
            const double Yaw = FMath::RadiansToDegrees(std::atan2(L.Y, L.X));
            // Gives the distance to yaw 180 from either side, as 170 and -170 both come to 10.
            // Each boulder must stay more than 20 degrees away from the stairs.
            EXPECT_GT(std::abs(std::abs(Yaw) - 180), 20.0);
        }
    }
    EXPECT_EQ(Boulders, 6u);
}
