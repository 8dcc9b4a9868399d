// The course's movers on the real play level, against the engine behaviours they rely on: the hero
// rides rafts, leaf lifts and the spinning log; a floe gives way under it; a raised portcullis and
// a smashed crate wall open the way on the navigation mesh; gates at rest cost nothing.
#include "Shared/EngineFixture.h"

#include "AI/NavigationSystemV1.h"
#include "GlimmerFen/Enemies/GlimmerfenBoss.h"
#include "GlimmerFen/Enemies/GlimmerfenEnemyBase.h"
#include "GlimmerFen/GlimmerFenCharacter.h"
#include "GlimmerFen/Level/GlimmerfenBreakable.h"
#include "GlimmerFen/Level/GlimmerfenCourse.h"

#include "Framework/CapsuleComponent.h"
#include "Framework/CharacterMovementComponent.h"
#include "Framework/GameplayStatics.h"
#include "Framework/PrimitiveComponent.h"

#include <cmath>

class CourseMoversPlayTest : public FEngineFixture
{
protected:
    void SetUp() override
    {
        FEngineFixture::SetUp();
        ASSERT_TRUE(StartEngine("/Game/Maps/L_Play"));
        Tick(2);
        for (TActorIterator<AGlimmerfenCourse> It(World()); It; ++It)
            Course = *It;
        ASSERT_NE(Course, nullptr);
        Hero = Cast<AGlimmerFenCharacter>(UGameplayStatics::GetPlayerPawn(World(), 0));
        ASSERT_NE(Hero, nullptr);
        // No enemy takes part: they would fight the hero off the movers. The boss sleeps at the
        // summit and stays (a boss gone before its fight would end the run and open its gates).
        for (TActorIterator<AGlimmerfenEnemyBase> It(World()); It; ++It)
            if (!It->IsA<AGlimmerfenBoss>())
                It->Destroy();
        Tick(1);
    }
    // The movers of a type whose pivot lies near a course-local point, in record order.
    FCourseMover* FindMover(ECourseMoverType Type, const FVector& NearLocal, double Within = 50.0)
    {
        for (FCourseMover& M : Course->Movers)
            if (M.Type == Type && M.Component.IsValid() && FVector::Dist(M.BaseLocation, NearLocal) < Within)
                return &M;
        return nullptr;
    }
    // Drops the hero onto the top of a mover (its pivot is the walking surface) and lets it land.
    void StandOn(const FCourseMover& M, const FVector& Offset = FVector::ZeroVector)
    {
        const double HalfHeight = Hero->GetCapsuleComponent()->GetScaledCapsuleHalfHeight();
        Hero->TeleportTo(M.Component->GetComponentLocation() + Offset + FVector(0, 0, HalfHeight + 5), Hero->GetActorRotation());
        Hero->GetCharacterMovement()->StopMovementImmediately();
        Tick(20);
    }
    bool PathIsComplete(const FVector& FromLocal, const FVector& ToLocal)
    {
        UNavigationSystemV1* Nav = UNavigationSystemV1::GetCurrent<UNavigationSystemV1>(World());
        FVector From, To;
        if (!Nav || !Nav->ProjectPointToNavigation(Course->LocalToWorld(FromLocal), From, FVector(100, 100, 300)) ||
            !Nav->ProjectPointToNavigation(Course->LocalToWorld(ToLocal), To, FVector(100, 100, 300)))
            return false;
        FNavPathResult Path;
        return Nav->FindPathSync(From, To, Path, true) && !Path.bPartial;
    }

    AGlimmerfenCourse* Course = nullptr;
    AGlimmerFenCharacter* Hero = nullptr;
};

TEST_F(CourseMoversPlayTest, TheHeroRidesARaftALeafLiftAndTheSpinningLog)
{
    struct FCase
    {
        const char* Name;
        ECourseMoverType Type;
        FVector Pivot;   // course-local, as built
        FVector Offset;  // where on it the hero stands
    };
    const FCase Cases[] = {
        {"raft", ECourseMoverType::Bob, FVector(23250, 0, 960), FVector::ZeroVector},
        {"spinning log", ECourseMoverType::Spin, FVector(30100, 0, 1600), FVector(400, 0, 0)},
    };
    std::vector<FCase> All(std::begin(Cases), std::end(Cases));
    // Any leaf lift will do: the first Bob mover that rises.
    for (const FCourseMover& M : Course->Movers)
        if (M.Type == ECourseMoverType::Bob && M.MoveOffset.Z > 0)
        {
            All.push_back({"leaf lift", ECourseMoverType::Bob, M.BaseLocation, FVector::ZeroVector});
            break;
        }
    ASSERT_EQ(All.size(), 3u);
    for (const FCase& Case : All)
    {
        SCOPED_TRACE(Case.Name);
        FCourseMover* M = FindMover(Case.Type, Case.Pivot);
        ASSERT_NE(M, nullptr);
        StandOn(*M, Case.Offset);
        UCharacterMovementComponent* Move = Hero->GetCharacterMovement();
        ASSERT_TRUE(Move->IsMovingOnGround());
        ASSERT_NE(Move->GetMovementBase(), nullptr);
        EXPECT_EQ(Move->GetMovementBase()->GetAttachParent(), M->Component.Get()) << "stands on one of the mover's parts";
        const FTransform Start = M->Component->GetComponentTransform();
        const FVector LocalStart = Start.InverseTransformPosition(Hero->GetActorLocation());
        Tick(90);
        const FTransform End = M->Component->GetComponentTransform();
        EXPECT_GT(FVector::Dist(Start.GetLocation(), End.GetLocation()) + std::abs(End.Rotator().Yaw - Start.Rotator().Yaw), 5.0) << "it moved";
        const FVector LocalEnd = End.InverseTransformPosition(Hero->GetActorLocation());
        EXPECT_LT(FVector::Dist(LocalStart, LocalEnd), 3.0) << "carried along";
        EXPECT_TRUE(Move->IsMovingOnGround());
    }
}

TEST_F(CourseMoversPlayTest, AFloeBreaksUnderTheHeroAndTheHeroFalls)
{
    FCourseMover* Floe = FindMover(ECourseMoverType::Floe, FVector(46350, 200, 3280));
    ASSERT_NE(Floe, nullptr);
    StandOn(*Floe);
    EXPECT_GE(Floe->StandTime, 0.f) << "stepped on";
    for (int32 I = 0; I < 90 && Floe->SinkTime < 0.f; ++I)
        Tick(1);
    ASSERT_GE(Floe->SinkTime, 0.f) << "broken";
    const double Z = Hero->GetActorLocation().Z;
    Tick(30);
    EXPECT_TRUE(Hero->GetCharacterMovement()->IsFalling());
    EXPECT_LT(Hero->GetActorLocation().Z, Z - 80.0);
}

TEST_F(CourseMoversPlayTest, TheRaisedPortcullisAndASmashedCrateWallOpenThePath)
{
    // Either side of the portcullis, then either side of the first crate wall.
    EXPECT_FALSE(PathIsComplete(FVector(8800, 0, 460), FVector(9450, 0, 460)));
    EXPECT_FALSE(PathIsComplete(FVector(6000, 0, 460), FVector(6500, 0, 460)));

    Course->SetMoverActive(1, true);
    AGlimmerfenBreakable* Wall = nullptr;
    for (const TWeakObjectPtr<AActor>& A : Course->GetSpawnedActors())
        if (auto* W = Cast<AGlimmerfenBreakable>(A.Get()); W && !Wall)
            Wall = W;
    ASSERT_NE(Wall, nullptr);
    Wall->Smash();
    Tick(180);  // the gate rises in 1.7 s; moved geometry rests 0.5 s before it shapes the mesh again
    EXPECT_TRUE(PathIsComplete(FVector(8800, 0, 460), FVector(9450, 0, 460)));
    EXPECT_TRUE(PathIsComplete(FVector(6000, 0, 460), FVector(6500, 0, 460)));
}

TEST_F(CourseMoversPlayTest, GatesAtRestRewriteTheirTransformsAtNoCost)
{
    // Only the gates move: every other mover stops, so the counters below see the gates alone.
    Course->Movers.erase(std::remove_if(Course->Movers.begin(), Course->Movers.end(), [](const FCourseMover& M) { return M.Type != ECourseMoverType::Gate; }),
                         Course->Movers.end());
    ASSERT_FALSE(Course->Movers.empty());
    UNavigationSystemV1* Nav = UNavigationSystemV1::GetCurrent<UNavigationSystemV1>(World());
    ASSERT_NE(Nav, nullptr);
    Tick(60);  // the mesh is built and the stopped movers have come to rest in it
    std::vector<std::pair<const UPrimitiveComponent*, uint64>> Parts;
    for (const FCourseMover& M : Course->Movers)
        for (const USceneComponent* Child : M.Component->GetAttachChildren())
            if (auto* Part = Cast<const UPrimitiveComponent>(Child))
                Parts.emplace_back(Part, Part->GetTransformRevision());
    ASSERT_FALSE(Parts.empty());
    const uint64 GeometryUpdates = Nav->GetGeometryUpdateCount();
    const uint64 TileBuilds = Nav->GetTileBuildCount();
    Tick(60);
    for (const auto& [Part, Revision] : Parts)
        EXPECT_EQ(Part->GetTransformRevision(), Revision);
    EXPECT_EQ(Nav->GetGeometryUpdateCount(), GeometryUpdates);
    EXPECT_EQ(Nav->GetTileBuildCount(), TileBuilds);
}
