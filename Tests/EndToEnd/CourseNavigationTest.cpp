// The course's navigation: the mesh is built over the mountain once it has built itself, and enemy
// spawn points are on ground an enemy can walk from.
#include "Shared/EngineFixture.h"

#include "AI/NavigationSystemV1.h"
#include "GlimmerFen/Level/GlimmerfenCourse.h"

class CourseNavigationTest : public FEngineFixture
{
};

TEST_F(CourseNavigationTest, EnemySpawnPointsLieOnTheNavigationMeshAndConnectToNearbyGround)
{
    ASSERT_TRUE(StartEngine("/Game/Maps/L_Play"));
    Tick(2);
    AGlimmerfenCourse* Course = nullptr;
    for (TActorIterator<AGlimmerfenCourse> It(World()); It; ++It)
        Course = *It;
    ASSERT_NE(Course, nullptr);
    ASSERT_FALSE(Course->EnemySpawns.empty());
    UNavigationSystemV1* Nav = UNavigationSystemV1::GetCurrent<UNavigationSystemV1>(World());
    ASSERT_NE(Nav, nullptr);

    int32 OnMesh = 0, Walkable = 0;
    for (const FCourseEnemySpawn& Spawn : Course->EnemySpawns)
    {
        const FVector Where = Course->LocalToWorld(Spawn.Location);
        FVector Projected;
        if (!Nav->ProjectPointToNavigation(Where, Projected, FVector(100, 100, 300)))
            continue;
        ++OnMesh;
        FVector Wander;
        if (!UNavigationSystemV1::K2_GetRandomReachablePointInRadius(World(), Where, Wander, 600.f))
            continue;
        FNavPathResult Path;
        if (Nav->FindPathSync(Projected, Wander, Path, false) && !Path.bPartial)
            ++Walkable;
    }
    // Every spawn point is on the mesh, and from each an enemy can walk to a random point nearby.
    EXPECT_EQ(OnMesh, int32(Course->EnemySpawns.size()));
    EXPECT_EQ(Walkable, int32(Course->EnemySpawns.size()));
}
