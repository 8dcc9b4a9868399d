/*
 * Moves small sphere and box actors through a test world, by sweep, teleport or simulation, and
 * checks where they end up, what the hit result says and which events were raised. The fixture
 * puts one wall in the way of one mover, and the tests add trigger boxes as they need them. The
 * actors write their events as text lines into the list that CollisionEvents() returns, so a test
 * first arranges its scene, then clears the list, then acts. The list is then either compared
 * whole, which also pins the order, or searched for single lines with Logged.
 */
#include "CollisionTestActors.h"

#include <algorithm>

// A sphere root with a box hanging 100 cm in front of it.
class ATwoPartTestActor : public ACollisionTestActor
{
    GF_CLASS(ATwoPartTestActor, ACollisionTestActor)
public:
    // The sphere becomes the root before the box is attached to it. At offset 100 with half size
    // 10 the box spans 90 to 110, clear of the sphere's radius of 20.
    ATwoPartTestActor()
    {
        Sphere = CreateDefaultSubobject<USphereComponent>("Sphere");
        Sphere->SetSphereRadius(20.f, false);
        Sphere->SetCollisionProfileName(FName("BlockAllDynamic"));
        RootComponent = Sphere;
        Front = CreateDefaultSubobject<UBoxComponent>("Front");
        Front->SetBoxExtent(FVector(10.0), false);
        Front->SetCollisionProfileName(FName("OverlapAllDynamic"));
        Front->SetupAttachment(Sphere);
        Front->SetRelativeLocation(FVector(100, 0, 0));
    }
    USphereComponent* Sphere = nullptr;
    UBoxComponent* Front = nullptr;
};
GF_IMPLEMENT_CLASS(ATwoPartTestActor, "/Script/FrameworkTest")

// A wall (box of 50 cm half size) at X = 5400 and a sphere mover of radius 20 at X = 5000.
class CollisionMoveTest : public FCollisionFixture
{
protected:
    // The wall's near face is at 5400 - 50 = 5350, so the mover's centre touches it at 5350 - 20 =
    // 5330; several tests rely on that number. The list is cleared last so that nothing logged
    // while spawning reaches a test that compares it whole.
    void SetUp() override
    {
        FCollisionFixture::SetUp();
        Wall = Spawn<ABoxTestActor>("Wall", FVector(5400, 0, 0));
        Mover = Spawn<ASphereTestActor>("Mover", FVector(5000, 0, 0));
        Mover->Watch(Mover->Sphere);
        CollisionEvents().clear();
    }
    // Extent is a half size. Watch comes last, so an overlap that already begins while the box is
    // spawned and set up is missing the trigger's own "begin" line; a test that expects that line
    // must bring the mover in afterwards.
    ABoxTestActor* Trigger(const char* Name, const FVector& At, const FVector& Extent = FVector(50.0))
    {
        auto* T = Spawn<ABoxTestActor>(Name, At);
        T->Box->SetBoxExtent(Extent);
        T->Box->SetCollisionProfileName(FName("OverlapAllDynamic"));
        T->Watch(T->Box);
        return T;
    }
    // Matches the whole line and ignores order and repeats. "begin Mover Gate" does not match
    // "begin Mover Gate sweep", so a check that something was not logged must spell the line
    // exactly, or it passes for the wrong reason.
    static bool Logged(const std::string& Event)
    {
        const auto& E = CollisionEvents();
        return std::find(E.begin(), E.end(), Event) != E.end();
    }
    ABoxTestActor* Wall = nullptr;
    ASphereTestActor* Mover = nullptr;
};

TEST_F(CollisionMoveTest, ASweptMoveStopsAHairBeforeTheFirstBlockAndReportsTheHitToBothSides)
{
    std::vector<std::string> Delegates;
    // Both handlers hold references to locals of this test, so they may fire only while its body
    // runs.
    Wall->Box->OnComponentHit.AddLambda([&](UPrimitiveComponent* Self, AActor* Other, UPrimitiveComponent* OtherComp, FVector, const FHitResult& H) {
        Delegates.push_back("component " + Self->GetOwner()->GetName().Str() + " " + Other->GetName().Str());
        EXPECT_EQ(OtherComp, Mover->Sphere);
        // The wall gets the hit turned round: the component is the mover's and the normal points
        // along +X, while the mover's own result below has -X.
        EXPECT_EQ(H.GetComponent(), Mover->Sphere);  // the hit as the wall sees it
        EXPECT_NEAR(H.ImpactNormal.X, 1.0, 1e-3);
    });
    Mover->OnActorHit.AddLambda([&](AActor* Self, AActor* Other, FVector, const FHitResult&) {
        Delegates.push_back("actor " + Self->GetName().Str() + " " + Other->GetName().Str());
    });
    FHitResult Hit;
    Mover->SetActorLocation(FVector(5600, 0, 0), true, &Hit);
    // Compared before the second sweep further down, which is blocked again. The mover's delegate
    // has to come before the wall's.
    EXPECT_EQ(Delegates, (std::vector<std::string>{"actor Mover Wall", "component Wall Mover"}));
    EXPECT_TRUE(Hit.IsValidBlockingHit());
    EXPECT_EQ(Hit.GetActor(), Wall);
    EXPECT_EQ(Hit.GetComponent(), Wall->Box);
    const double X = Mover->GetActorLocation().X;
    // Contact is at 5330, so these two bounds ask for a gap greater than zero and smaller than
    // half a centimetre.
    EXPECT_LT(X, 5330.0);
    EXPECT_GT(X, 5329.5);
    EXPECT_NEAR(Hit.Location.X, X, 1e-6);
    EXPECT_NEAR(Hit.ImpactNormal.X, -1.0, 1e-3);
    // Time is the fraction of the requested 600 cm that was really travelled, gap included: a stop
    // at 5329.9 gives 329.9 / 600 = 0.5498, not the 0.55 of exact contact.
    EXPECT_NEAR(Hit.Time, (X - 5000.0) / 600.0, 1e-4);
    EXPECT_EQ(CollisionEvents(), (std::vector<std::string>{"hit Mover Wall self", "hit Wall Mover other"}));

    // Left a hair away: a query at the new spot finds nothing blocking, and moving on stays put.
    EXPECT_FALSE(World()->OverlapBlockingTestByChannel(Mover->GetActorLocation(), FQuat::Identity, ECC_WorldDynamic, FCollisionShape::MakeSphere(20),
                                                       FCollisionQueryParams(FName("Left"), false, Mover)));
    // Starts from the gap left by the first sweep. The small tolerance below keeps repeated pushes
    // from creeping into the wall.
    Mover->AddActorWorldOffset(FVector(50, 0, 0), true, &Hit);
    EXPECT_TRUE(Hit.bBlockingHit);
    EXPECT_NEAR(Mover->GetActorLocation().X, X, 0.2);

    // Without a sweep it teleports straight into the wall.
    Mover->SetActorLocation(FVector(5400, 0, 0));
    // Compared exactly: a teleport takes the location as given and is not pushed out, even at the
    // wall's centre.
    EXPECT_EQ(Mover->GetActorLocation().X, 5400.0);
}

TEST_F(CollisionMoveTest, AMoverStartingInsideABodyIsBlockedOnlyWhenMovingDeeper)
{
    struct FCase
    {
        const char* Name;
        FVector Delta;
        bool bBlocked;
    };
    // What counts is the move measured along the face's normal (-1, 0, 0). Moving out gives +100
    // and diagonally out +50, so both are free; moving deeper gives -100 and is blocked. Sliding
    // gives exactly 0 and is blocked too.
    const FCase Cases[] = {
        {"moving out through the near face", FVector(-100, 0, 0), false},
        {"moving deeper", FVector(100, 0, 0), true},
        {"sliding along the face", FVector(0, 50, 0), true},
        {"diagonally out", FVector(-50, 50, 0), false},
    };
    // Each round first teleports the mover back, because the free cases leave it somewhere else.
    for (const FCase& C : Cases)
    {
        // 10 cm into the wall's -X face.
        Mover->SetActorLocation(FVector(5340, 0, 0));
        FHitResult Hit;
        Mover->AddActorWorldOffset(C.Delta, true, &Hit);
        if (C.bBlocked)
        {
            EXPECT_TRUE(Hit.bBlockingHit) << C.Name;
            EXPECT_TRUE(Hit.bStartPenetrating) << C.Name;
            // At 5340 the sphere reaches 5360, which is 10 past the face at 5350.
            EXPECT_NEAR(Hit.PenetrationDepth, 10.0, 0.2) << C.Name;
            EXPECT_NEAR(Hit.Normal.X, -1.0, 1e-3) << C.Name;
            EXPECT_EQ(Mover->GetActorLocation(), FVector(5340, 0, 0)) << C.Name;
        }
        else
        {
            EXPECT_FALSE(Hit.bBlockingHit) << C.Name;
            // A free move is carried out in full, neither shortened nor corrected for the depth it
            // started at.
            EXPECT_EQ(Mover->GetActorLocation(), FVector(5340, 0, 0) + C.Delta) << C.Name;
        }
    }
}

TEST_F(CollisionMoveTest, TheWeakerResponseOfMoverAndObstacleDecidesAndIgnoreListsAreHonoured)
{
    struct FCase
    {
        const char* Name;
        // A std::function rather than a plain function pointer, because most of these lambdas
        // capture this to reach the wall and the mover.
        std::function<void()> Arrange;
        bool bBlocked;
    };
    const FCase Cases[] = {
        {"both block", [] {}, true},
        {"the wall overlaps the mover's type", [this] { Wall->Box->SetCollisionResponseToChannel(ECC_WorldDynamic, ECR_Overlap); }, false},
        {"the mover overlaps the wall's type", [this] { Mover->Sphere->SetCollisionResponseToChannel(ECC_WorldStatic, ECR_Ignore); }, false},
        {"the wall ignores only an unrelated channel", [this] { Wall->Box->SetCollisionResponseToChannel(ECC_Pawn, ECR_Ignore); }, true},
        {"ignored actor", [this] { Mover->Sphere->IgnoreActorWhenMoving(Wall, true); }, false},
        {"ignored component", [this] { Mover->Sphere->IgnoreComponentWhenMoving(Wall->Box, true); }, false},
        {"ignore list cleared again",
         [this] {
             // Adding and then removing the same actor must leave no trace, so the wall blocks
             // again.
             Mover->Sphere->IgnoreActorWhenMoving(Wall, true);
             Mover->Sphere->IgnoreActorWhenMoving(Wall, false);
         },
         true},
        {"the mover's collision is off: it teleports", [this] { Mover->SetActorEnableCollision(false); }, false},
    };
    for (const FCase& C : Cases)
    {
        // The cases share one wall and one mover, so whatever an earlier case changed is undone
        // here: responses through the profiles, then both ignore lists, then the collision switch.
        // A new case that changes anything else needs its own reset, or it leaks into the cases
        // after it.
        Wall->Box->SetCollisionProfileName(FName("BlockAll"));
        Mover->Sphere->SetCollisionProfileName(FName("BlockAllDynamic"));
        Mover->Sphere->IgnoreComponentWhenMoving(Wall->Box, false);
        Mover->Sphere->ClearMoveIgnoreActors();
        Mover->SetActorEnableCollision(true);
        // Not swept, because a mover that got through to 5600 would otherwise meet the wall on its
        // way back.
        Mover->SetActorLocation(FVector(5000, 0, 0));
        C.Arrange();
        FHitResult Hit;
        Mover->SetActorLocation(FVector(5600, 0, 0), true, &Hit);
        EXPECT_EQ(Hit.bBlockingHit, C.bBlocked) << C.Name;
        // A blocked mover stops near 5330 and a free one reaches 5600, so the wall's centre at
        // 5400 tells them apart.
        EXPECT_EQ(Mover->GetActorLocation().X < 5400.0, C.bBlocked) << C.Name;
    }
}

TEST_F(CollisionMoveTest, APrimitiveNeverHitsItsOwnActorAndChildrenFollowTheMove)
{
    auto* Two = Spawn<ATwoPartTestActor>("Two", FVector(5000, 300, 0));
    // The front box overlaps the sphere's path and blocks dynamic objects.
    Two->Front->SetCollisionProfileName(FName("BlockAllDynamic"));
    // The box now spans 30 to 50 ahead of the root, and the sphere, reaching 20, is swept 200
    // forward. It would stop after about 10 cm if its own actor's parts counted.
    Two->Front->SetRelativeLocation(FVector(40, 0, 0));
    FHitResult Hit;
    Two->SetActorLocation(FVector(5200, 300, 0), true, &Hit);
    EXPECT_FALSE(Hit.bBlockingHit);
    EXPECT_EQ(Two->GetActorLocation().X, 5200.0);

    // The child's body came along: a trace finds it at its new place.
    FHitResult Found;
    // The box should now be at 5200 + 40 = 5240. The sphere reaches only 5220, so this trace along
    // Y passes it by and can find nothing of this actor but the child.
    ASSERT_TRUE(World()->LineTraceSingleByChannel(Found, FVector(5240, 500, 0), FVector(5240, 100, 0), ECC_WorldDynamic));
    EXPECT_EQ(Found.GetComponent(), Two->Front);
}

TEST_F(CollisionMoveTest, OverlapsBeginAndEndOnSpawnTeleportAndMove)
{
    // Spawned overlapping the mover's sphere: begin on both sides at once (the zone's own
    // component handler is bound only after the spawn).
    ABoxTestActor* Zone = Trigger("Zone", FVector(5000, 0, 0));
    EXPECT_TRUE(Logged("begin Mover Zone"));
    EXPECT_TRUE(Logged("actor-begin Zone Mover"));
    EXPECT_TRUE(Logged("actor-begin Mover Zone"));
    EXPECT_TRUE(Mover->Sphere->IsOverlappingActor(Zone));
    // Asserted rather than expected, because the next line reads element 0.
    ASSERT_EQ(Zone->Box->GetOverlapInfos().size(), 1u);
    EXPECT_EQ(Zone->Box->GetOverlapInfos()[0].GetComponent(), Mover->Sphere);

    // Teleported out, then back in.
    CollisionEvents().clear();
    Mover->SetActorLocation(FVector(5000, 1000, 0));
    // The whole order is fixed: the moved side first, its component event before its actor event,
    // then the same pair for the other side.
    EXPECT_EQ(CollisionEvents(), (std::vector<std::string>{"end Mover Zone", "actor-end Mover Zone", "end Zone Mover", "actor-end Zone Mover"}));
    EXPECT_FALSE(Zone->Box->IsOverlappingComponent(Mover->Sphere));
    CollisionEvents().clear();
    Mover->TeleportTo(FVector(5000, 30, 0), FRotator::ZeroRotator);
    // With the zone watched by now, its own "begin" line appears as well, unlike at the spawn
    // above.
    EXPECT_EQ(CollisionEvents(), (std::vector<std::string>{"begin Mover Zone", "actor-begin Mover Zone", "begin Zone Mover", "actor-begin Zone Mover"}));

    // Swept out of it.
    CollisionEvents().clear();
    // From Y = 30 to 500; contact ends once the centre is past 50 + 20 = 70.
    Mover->SetActorLocation(FVector(5000, 500, 0), true);
    EXPECT_TRUE(Logged("end Mover Zone"));
    EXPECT_TRUE(Mover->Sphere->GetOverlapInfos().empty());
}

// The gate is 10 cm thick and the sphere touches it only while its centre is between 5175 and
// 5225. Neither the start at 5000 nor the end at 5600 overlaps it, so only the sweep itself can
// find it.
TEST_F(CollisionMoveTest, AFastSweepThroughATriggerBeginsAndEndsItInTheSameMove)
{
    Trigger("Gate", FVector(5200, 0, 0), FVector(5, 100, 100));
    // Out of the way first, or the sweep would end at the wall near 5330.
    Wall->SetActorLocation(FVector(9000, 0, 0));
    Mover->SetActorLocation(FVector(5600, 0, 0), true);
    EXPECT_EQ(CollisionEvents(), (std::vector<std::string>{"begin Mover Gate sweep", "actor-begin Mover Gate", "begin Gate Mover sweep",
                                                           "actor-begin Gate Mover", "end Mover Gate", "actor-end Mover Gate", "end Gate Mover",
                                                           "actor-end Gate Mover"}));
    // A blocked sweep raises only what lies before the block.
    CollisionEvents().clear();
    // Y = 600 is a fresh lane, clear of the gate, which reaches only to Y = 100. The sphere would
    // touch this trigger at 5495 - 20 = 5475 but is stopped near 5330.
    Trigger("BehindWall", FVector(5500, 600, 0), FVector(5, 100, 100));
    Wall->SetActorLocation(FVector(5400, 600, 0));
    Mover->SetActorLocation(FVector(5000, 600, 0));
    Mover->SetActorLocation(FVector(5800, 600, 0), true);
    // Searched with the "sweep" ending, since a begin found by a sweep is logged that way.
    EXPECT_FALSE(Logged("begin Mover BehindWall sweep"));
    EXPECT_TRUE(Logged("hit Mover Wall self"));
}

TEST_F(CollisionMoveTest, OverlapsNeedEventsOnBothSidesAndNoIgnoreEitherWay)
{
    struct FCase
    {
        const char* Name;
        std::function<void(ABoxTestActor*)> Arrange;
        bool bOverlaps;
    };
    const FCase Cases[] = {
        {"overlap both ways", [](ABoxTestActor*) {}, true},
        {"the trigger blocks the mover (block counts)", [](ABoxTestActor* T) { T->Box->SetCollisionResponseToChannel(ECC_WorldDynamic, ECR_Block); }, true},
        {"the trigger has no overlap events", [](ABoxTestActor* T) { T->Box->SetGenerateOverlapEvents(false); }, false},
        {"the mover has no overlap events", [this](ABoxTestActor*) { Mover->Sphere->SetGenerateOverlapEvents(false); }, false},
        {"the trigger ignores the mover's type", [](ABoxTestActor* T) { T->Box->SetCollisionResponseToChannel(ECC_WorldDynamic, ECR_Ignore); }, false},
        {"the mover ignores the trigger's type", [this](ABoxTestActor*) { Mover->Sphere->SetCollisionResponseToChannel(ECC_WorldDynamic, ECR_Ignore); }, false},
    };
    int32 Index = 0;
    for (const FCase& C : Cases)
    {
        // Only the mover is reset, because each case gets a new trigger. It goes back to the start
        // before that trigger appears, so no overlap exists until the case has been arranged.
        Mover->Sphere->SetCollisionProfileName(FName("BlockAllDynamic"));
        Mover->Sphere->SetGenerateOverlapEvents(true);
        Mover->SetActorLocation(FVector(5000, 0, 0));
        const std::string Name = "T" + std::to_string(Index++);
        ABoxTestActor* T = Trigger(Name.c_str(), FVector(5000, 2000, 0));
        C.Arrange(T);
        // Teleported rather than swept, so that in the case where both sides block the mover still
        // ends up inside the trigger.
        Mover->SetActorLocation(FVector(5000, 2000, 0));
        EXPECT_EQ(Mover->Sphere->IsOverlappingActor(T), C.bOverlaps) << C.Name;
        EXPECT_EQ(T->Box->IsOverlappingActor(Mover), C.bOverlaps) << C.Name;
        T->Destroy();
        // Destroying the trigger must take it off the mover's list at once, with no Tick in
        // between.
        EXPECT_FALSE(Mover->Sphere->IsOverlappingActor(T)) << C.Name;
    }
}

TEST_F(CollisionMoveTest, DestroyingOrDisablingEndsOverlapsAndDestroyingInsideACallbackIsSafe)
{
    ABoxTestActor* Zone = Trigger("Zone", FVector(5000, 0, 0));
    CollisionEvents().clear();
    Zone->Box->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    EXPECT_TRUE(Logged("end Mover Zone"));
    EXPECT_TRUE(Logged("end Zone Mover"));
    // Neither actor moves here: switching collision back on has to find the overlap by itself.
    Zone->Box->SetCollisionEnabled(ECollisionEnabled::QueryOnly);
    EXPECT_TRUE(Mover->Sphere->IsOverlappingActor(Zone));

    // Any setting change counts at once: ignoring the mover's type ends the overlap.
    CollisionEvents().clear();
    Zone->Box->SetCollisionResponseToChannel(ECC_WorldDynamic, ECR_Ignore);
    EXPECT_TRUE(Logged("end Mover Zone"));
    Zone->Box->SetCollisionResponseToChannel(ECC_WorldDynamic, ECR_Overlap);
    EXPECT_TRUE(Mover->Sphere->IsOverlappingActor(Zone));

    CollisionEvents().clear();
    Zone->SetActorEnableCollision(false);
    EXPECT_TRUE(Logged("end Mover Zone"));
    Zone->SetActorEnableCollision(true);
    EXPECT_TRUE(Mover->Sphere->IsOverlappingActor(Zone));

    CollisionEvents().clear();
    Zone->Destroy();
    EXPECT_TRUE(Logged("end Mover Zone"));
    EXPECT_TRUE(Mover->Sphere->GetOverlapInfos().empty());

    // A pickup that destroys itself when touched, and a wall that destroys itself when hit.
    ABoxTestActor* Pickup = Trigger("Pickup", FVector(5200, 0, 0), FVector(5, 100, 100));
    // The pickup at 5200 lies before the wall's contact point at 5330, so a single sweep meets
    // both, and each is destroyed while that move is still being reported.
    Pickup->bDestroyOnOverlap = true;
    Wall->bDestroyOnHit = true;
    CollisionEvents().clear();
    FHitResult Hit;
    Mover->SetActorLocation(FVector(5600, 0, 0), true, &Hit);
    EXPECT_TRUE(Pickup->IsActorBeingDestroyed());
    EXPECT_TRUE(Wall->IsActorBeingDestroyed());
    // The caller still gets its hit although the wall destroyed itself while being told of it.
    EXPECT_TRUE(Hit.bBlockingHit);
    // The pickup went away inside its own begin event and must leave no entry behind.
    EXPECT_TRUE(Mover->Sphere->GetOverlapInfos().empty());

    // A projectile-like mover that destroys itself on hit: the wall still hears of it.
    auto* Bolt = Spawn<ASphereTestActor>("Bolt", FVector(5000, 600, 0));
    Bolt->bDestroyOnHit = true;
    auto* Target = Spawn<ABoxTestActor>("Target", FVector(5400, 600, 0));
    CollisionEvents().clear();
    Bolt->SetActorLocation(FVector(5600, 600, 0), true);
    // The bolt is told first and destroys itself there; the target's line must still follow.
    EXPECT_EQ(CollisionEvents(), (std::vector<std::string>{"hit Bolt Target self", "hit Target Bolt other"}));
    Target->Destroy();
    Tick(2);
    std::vector<FHitResult> Hits;
    // The trace runs along Y = 0, where the pickup and the wall stood. Only the mover, stopped
    // before the wall, may still be found, which shows that the destroyed actors left no bodies
    // behind.
    World()->LineTraceMultiByChannel(Hits, FVector(4900, 0, 0), FVector(5800, 0, 0), ECC_WorldDynamic);
    EXPECT_EQ(Names(Hits), std::vector<std::string>{"Mover"});
}

TEST_F(CollisionMoveTest, TheOverlapUpdatePicksUpTransformsChangedWithoutAMove)
{
    auto* Two = Spawn<ATwoPartTestActor>("Two", FVector(5000, 1000, 0));
    Two->Watch(Two->Front);
    ABoxTestActor* Zone = Trigger("Zone", FVector(5300, 1000, 0), FVector(20.0));
    CollisionEvents().clear();
    // Growing the child's offset is not a move of a primitive root: it is picked up by the frame.
    Two->Front->SetRelativeScale3D(FVector(25, 1, 1));
    // The scaled box has a half size of 10 * 25 = 250 around 5100, so it reaches 5350 and covers
    // the zone at 5280 to 5320. The overlap is still not known here, because the scale change does
    // not update it; the Tick below does.
    EXPECT_FALSE(Two->Front->IsOverlappingActor(Zone));
    Tick();
    EXPECT_TRUE(Two->Front->IsOverlappingActor(Zone));
    EXPECT_TRUE(Logged("begin Two Zone"));
}

TEST_F(CollisionMoveTest, SpawnCollisionHandlingAdjustsRefusesOrSpawnsWhereAsked)
{
    using EMethod = ESpawnActorCollisionHandlingMethod;
    const FVector InWall(5400, 0, 0);
    EXPECT_EQ(Spawn<ASphereTestActor>("Refused", InWall, FRotator::ZeroRotator, EMethod::DontSpawnIfColliding), nullptr);
    ASphereTestActor* Anyway = Spawn<ASphereTestActor>("Anyway", InWall, FRotator::ZeroRotator, EMethod::AlwaysSpawn);
    ASSERT_NE(Anyway, nullptr);
    EXPECT_EQ(Anyway->GetActorLocation(), InWall);
    Anyway->Destroy();

    // Close to the top of the wall: moved out to a free spot.
    ASphereTestActor* Adjusted = Spawn<ASphereTestActor>("Adjusted", FVector(5400, 0, 45), FRotator::ZeroRotator, EMethod::AdjustIfPossibleButAlwaysSpawn);
    ASSERT_NE(Adjusted, nullptr);
    // The new actor is passed as the one to ignore, or the query would find the actor itself.
    EXPECT_FALSE(World()->OverlapBlockingTestByChannel(Adjusted->GetActorLocation(), FQuat::Identity, ECC_WorldDynamic, FCollisionShape::MakeSphere(20),
                                                       FCollisionQueryParams(FName("Adjusted"), false, Adjusted)));
    // The wall's top is at 50, so the sphere is free from Z = 70, only 25 cm up. The bound makes
    // sure it was moved to a spot nearby.
    EXPECT_LT(FVector::Dist(Adjusted->GetActorLocation(), FVector(5400, 0, 45)), 100.0);

    // Free spots are kept as asked, with any method.
    ASphereTestActor* Free = Spawn<ASphereTestActor>("Free", FVector(5000, 500, 0), FRotator::ZeroRotator, EMethod::DontSpawnIfColliding);
    ASSERT_NE(Free, nullptr);
    EXPECT_EQ(Free->GetActorLocation(), FVector(5000, 500, 0));

    // A deferred spawn is checked when it finishes.
    const FTransform WallTop(FRotator::ZeroRotator, FVector(5400, 0, 45));
    // A deferred spawn hands out the actor even where it collides, so the refusal cannot show as a
    // null pointer. It shows after FinishSpawning, as an actor being destroyed with no body left.
    auto* DeferredRefused = World()->SpawnActorDeferred<ASphereTestActor>(ASphereTestActor::StaticClass(), WallTop, nullptr, nullptr, EMethod::DontSpawnIfColliding);
    ASSERT_NE(DeferredRefused, nullptr);
    DeferredRefused->FinishSpawning(WallTop);
    EXPECT_TRUE(DeferredRefused->IsActorBeingDestroyed());
    EXPECT_FALSE(Collision().HasBody(*DeferredRefused->Sphere));
    // The sphere adjusted earlier is still there, so the free spot has to clear that one as well
    // as the wall.
    auto* DeferredMoved = World()->SpawnActorDeferred<ASphereTestActor>(ASphereTestActor::StaticClass(), WallTop, nullptr, nullptr, EMethod::AdjustIfPossibleButDontSpawnIfColliding);
    DeferredMoved->FinishSpawning(WallTop);
    EXPECT_FALSE(DeferredMoved->IsActorBeingDestroyed());
    EXPECT_FALSE(World()->OverlapBlockingTestByChannel(DeferredMoved->GetActorLocation(), FQuat::Identity, ECC_WorldDynamic, FCollisionShape::MakeSphere(20),
                                                       FCollisionQueryParams(FName("DeferredMoved"), false, DeferredMoved)));

    // The class default is AlwaysSpawn.
    EXPECT_EQ(GetDefault<ASphereTestActor>()->SpawnCollisionHandlingMethod, EMethod::AlwaysSpawn);
    // Undefined leaves the choice to the class default checked above, so the spawn succeeds even
    // inside the wall.
    EXPECT_NE(Spawn<ASphereTestActor>("Default", InWall, FRotator::ZeroRotator, EMethod::Undefined), nullptr);
}

TEST_F(CollisionMoveTest, SimulatedPrimitivesFallOntoBlockingGroundAndTakeImpulses)
{
    ABoxTestActor* Ground = Spawn<ABoxTestActor>("Ground", FVector(7000, 0, -50));
    // Its top is at -50 + 50 = 0, so a crate of half size 50 comes to rest with its centre at Z =
    // 50.
    Ground->Box->SetBoxExtent(FVector(1000, 1000, 50));
    ABoxTestActor* Crate = Spawn<ABoxTestActor>("Crate", FVector(7000, 0, 300));
    Crate->Box->SetCollisionProfileName(FName("PhysicsActor"));
    // Not simulating: impulses do nothing and it stays put.
    Crate->Box->AddImpulse(FVector(0, 0, 1e6));
    Tick(10);
    EXPECT_EQ(Crate->GetActorLocation(), FVector(7000, 0, 300));
    // The mass reads zero until simulation is switched on.
    EXPECT_EQ(Crate->Box->GetMass(), 0.f);

    Crate->Box->SetSimulatePhysics(true);
    EXPECT_NEAR(Crate->Box->GetMass(), 177.8, 0.5);
    Tick(120);
    EXPECT_NEAR(Crate->GetActorLocation().Z, 50.0, 1.0);
    EXPECT_NEAR(Crate->GetActorLocation().X, 7000.0, 1.0);

    // Pushed sideways into a trigger: the overlap begins at the frame's overlap update.
    Trigger("Net", FVector(7150, 0, 50), FVector(40, 200, 100));
    CollisionEvents().clear();
    // The last argument makes this a change of velocity, independent of mass: 400 cm/s. As a plain
    // impulse it would give only about 400 / 177.8 = 2.2 cm/s. The speed is read before the next
    // Tick, while nothing has slowed it yet.
    Crate->Box->AddImpulse(FVector(400, 0, 0), FName(), true);
    EXPECT_NEAR(Crate->Box->GetPhysicsLinearVelocity().X, 400.0, 1.0);
    Tick(60);
    EXPECT_GT(Crate->GetActorLocation().X, 7050.0);
    EXPECT_TRUE(Logged("actor-begin Crate Net"));

    // Stopped simulating: it stays where the simulation left it.
    Crate->Box->SetSimulatePhysics(false);
    // Taken after the switch-off and compared exactly, so no leftover speed may carry the crate
    // on.
    const FVector Rest = Crate->GetActorLocation();
    Tick(30);
    EXPECT_EQ(Crate->GetActorLocation(), Rest);
}
