/*
 * Checks world collision queries (line traces, sweeps and overlap tests) against a small row of
 * box actors, and checks when the collision scene creates, moves, rebuilds and drops the bodies
 * behind them. The fixture builds the row afresh for each test, so a test may move, reconfigure or
 * destroy its actors freely. Query tests compare the names and geometry of the hits with values
 * worked out from box positions and sizes. Body tests read the scene's counters before and after a
 * change, so they catch needless work as well as wrong results.
 */
#include "CollisionTestActors.h"

#include "Framework/Assets/BasicShapes.h"
#include "Framework/Assets/StaticMesh.h"
#include "Object/ObjectLoading.h"

// Holds one list for the whole process in a function-local static, built on first use. It comes
// back by reference, so what one caller adds stays until someone clears it.
std::vector<std::string>& CollisionEvents()
{
    static std::vector<std::string> Events;
    return Events;
}

GF_IMPLEMENT_CLASS(ACollisionTestActor, "/Script/FrameworkTest")
GF_IMPLEMENT_CLASS(ABoxTestActor, "/Script/FrameworkTest")
GF_IMPLEMENT_CLASS(ASphereTestActor, "/Script/FrameworkTest")
GF_IMPLEMENT_CLASS(ACapsuleTestActor, "/Script/FrameworkTest")
GF_IMPLEMENT_CLASS(AMeshTestActor, "/Script/FrameworkTest")

// A row along +X at Y = 0, Z = 0: a trigger at 5200, a wall at 5400, another wall at 5600.
class CollisionQueryTest : public FCollisionFixture
{
protected:
    // The base SetUp runs first, before anything is spawned. The boxes reach 50 units either side
    // of their centres, so the near faces on the row lie at X = 5150, 5350 and 5550. Only the
    // trigger gets an overlap profile; the other two keep the blocking setup they spawn with.
    void SetUp() override
    {
        FCollisionFixture::SetUp();
        Trigger = Spawn<ABoxTestActor>("Trigger", FVector(5200, 0, 0));
        Trigger->Box->SetCollisionProfileName(FName("OverlapAllDynamic"));
        Wall = Spawn<ABoxTestActor>("Wall", FVector(5400, 0, 0));
        Far = Spawn<ABoxTestActor>("Far", FVector(5600, 0, 0));
    }
    ABoxTestActor* Trigger = nullptr;
    ABoxTestActor* Wall = nullptr;
    ABoxTestActor* Far = nullptr;
    // From and To are 800 units apart, so a hit's Time is its distance divided by 800. The start
    // is 150 units short of the trigger's near face, clear of all three boxes.
    const FVector From = FVector(5000, 0, 0);
    const FVector To = FVector(5800, 0, 0);
};

TEST_F(CollisionQueryTest, MultiQueriesReturnOverlapsInOrderThenTheFirstBlock)
{
    // The default shape is a plain line. The other three reach 10 units along X, the capsule too
    // because it stands upright under the identity rotation, so one Radius value serves them all
    // below.
    const FCollisionShape Shapes[] = {FCollisionShape(), FCollisionShape::MakeSphere(10), FCollisionShape::MakeCapsule(10, 30),
                                      FCollisionShape::MakeBox(FVector(10))};
    for (const FCollisionShape& Shape : Shapes)
    {
        std::vector<FHitResult> Hits;
        EXPECT_TRUE(World()->SweepMultiByChannel(Hits, From, To, FQuat::Identity, ECC_WorldDynamic, Shape));
        // Far is absent because a channel query ends at its first blocking hit. The trigger is
        // kept, being an overlap met before that block.
        ASSERT_EQ(Names(Hits), (std::vector<std::string>{"Trigger", "Wall"})) << int(Shape.ShapeType);
        EXPECT_FALSE(Hits[0].bBlockingHit);
        EXPECT_TRUE(Hits[1].bBlockingHit);
        const double Radius = Shape.IsLine() ? 0.0 : 10.0;
        // Location is where the shape's centre stands at contact, not the touched point. A 10-unit
        // sphere stops at 5150 - 10 = 5140, while a line reaches 5150.
        EXPECT_NEAR(Hits[0].Location.X, 5150.0 - Radius, 0.2);
        EXPECT_NEAR(Hits[1].Location.X, 5350.0 - Radius, 0.2);
        // For a line this is 350 / 800 = 0.4375, and for the 10-unit shapes 340 / 800 = 0.425.
        EXPECT_NEAR(Hits[1].Time, (350.0 - Radius) / 800.0, 1e-3);
        EXPECT_NEAR(Hits[1].Distance, 350.0 - Radius, 0.2);
        EXPECT_NEAR(Hits[1].ImpactNormal.X, -1.0, 1e-3);
        // ImpactPoint lies on the wall's face, so unlike Location it does not shift with the
        // shape's size.
        EXPECT_NEAR(Hits[1].ImpactPoint.X, 5350.0, 0.2);
        EXPECT_EQ(Hits[1].GetComponent(), Wall->Box);

        FHitResult Single;
        // The single query passes over the trigger's overlap and reports the wall, the same
        // blocking hit that closes the multi query's list.
        EXPECT_TRUE(World()->SweepSingleByChannel(Single, From, To, FQuat::Identity, ECC_WorldDynamic, Shape));
        EXPECT_EQ(Single.GetActor(), Wall);
    }
    std::vector<FHitResult> Hits;
    EXPECT_TRUE(World()->LineTraceMultiByChannel(Hits, From, To, ECC_WorldDynamic));
    EXPECT_EQ(Names(Hits), (std::vector<std::string>{"Trigger", "Wall"}));
}

TEST_F(CollisionQueryTest, ResponsesChannelsAndObjectTypesDecideWhatIsFound)
{
    struct FCase
    {
        const char* Name;
        // Arrange changes the row after the common reset and Query then runs the trace. Query's
        // bool result is dropped; only the names and order of the hits are compared.
        std::function<void()> Arrange;
        std::function<bool(std::vector<FHitResult>&)> Query;
        std::vector<std::string> Expected;
    };
    auto ByChannel = [this](ECollisionChannel Channel, FCollisionResponseParams Responses = FCollisionResponseParams()) {
        // The closure runs long after ByChannel has returned, so Channel and Responses are
        // captured by copy. From, To and the world are reached through this, which outlives the
        // table.
        return [=, this](std::vector<FHitResult>& Hits) { return World()->LineTraceMultiByChannel(Hits, From, To, Channel, FCollisionQueryParams(), Responses); };
    };
    FCollisionResponseParams OverlapWorldDynamic;
    OverlapWorldDynamic.CollisionResponse.SetResponse(ECC_WorldDynamic, ECR_Overlap);
    FCollisionQueryParams IgnoreWall(FName("Tagged"), false, nullptr);
    const FCase Cases[] = {
        {"block by channel", [] {}, ByChannel(ECC_WorldDynamic), {"Trigger", "Wall"}},
        {"query's own response is the weaker one", [] {}, ByChannel(ECC_WorldDynamic, OverlapWorldDynamic), {"Trigger", "Wall", "Far"}},
        {"a wall that ignores the channel", [this] { Wall->Box->SetCollisionResponseToChannel(ECC_Camera, ECR_Ignore); }, ByChannel(ECC_Camera),
         {"Trigger", "Far"}},
        {"object types take every query-enabled primitive whatever its responses",
         [this] { Wall->Box->SetCollisionResponseToAllChannels(ECR_Ignore); },
         [this](std::vector<FHitResult>& Hits) {
             return World()->LineTraceMultiByObjectType(Hits, From, To, FCollisionObjectQueryParams(FCollisionObjectQueryParams::AllObjects));
         },
         {"Trigger", "Wall", "Far"}},
        {"object types filter by type",
         [this] { Far->Box->SetCollisionObjectType(ECC_WorldDynamic); },
         [this](std::vector<FHitResult>& Hits) {
             // Built from a single channel, the filter accepts only primitives of that object
             // type. Wall drops out because its blocking profile gives it another type, while
             // Trigger's profile already makes it WorldDynamic.
             FCollisionObjectQueryParams Types(ECC_WorldDynamic);
             return World()->LineTraceMultiByObjectType(Hits, From, To, Types);
         },
         {"Trigger", "Far"}},
        {"no-collision and physics-only primitives are invisible",
         [this] {
             // Neither mode includes queries, so the trace passes both boxes and the first block
             // it meets is Far.
             Trigger->Box->SetCollisionEnabled(ECollisionEnabled::NoCollision);
             Wall->Box->SetCollisionEnabled(ECollisionEnabled::PhysicsOnly);
         },
         ByChannel(ECC_WorldDynamic), {"Far"}},
        {"an actor with collision off is invisible", [this] { Wall->SetActorEnableCollision(false); }, ByChannel(ECC_WorldDynamic), {"Trigger", "Far"}},
        {"ignored actors and components",
         [] {},
         [this](std::vector<FHitResult>& Hits) {
             // Two ways of ignoring are used together: the constructor's last argument leaves out
             // the whole Wall actor, and AddIgnoredComponent leaves out just the trigger's box.
             FCollisionQueryParams Params(FName("Tagged"), false, Wall);
             Params.AddIgnoredComponent(Trigger->Box);
             return World()->LineTraceMultiByChannel(Hits, From, To, ECC_WorldDynamic, Params);
         },
         {"Far"}},
    };
    for (const FCase& C : Cases)
    {
        // Fresh settings per case.
        for (ABoxTestActor* A : {Trigger, Wall, Far})
        {
            // The actor's switch is separate from the component's profile, so both are restored.
            // Setting the profile brings back the enabled mode, object type and responses
            // together, undoing whatever an earlier case changed.
            A->SetActorEnableCollision(true);
            A->Box->SetCollisionProfileName(FName(A == Trigger ? "OverlapAllDynamic" : "BlockAll"));
        }
        // This must follow the reset, which would otherwise wipe out the case's own changes.
        C.Arrange();
        std::vector<FHitResult> Hits;
        C.Query(Hits);
        EXPECT_EQ(Names(Hits), C.Expected) << C.Name;
    }
}

TEST_F(CollisionQueryTest, TheObjectTypeQueryCountsEveryHitAsBlockingAndTheSingleIsTheFirst)
{
    FHitResult Hit;
    // An object type query does not weigh responses, so the trigger, which a channel query would
    // only overlap, is the first blocking hit here.
    ASSERT_TRUE(World()->LineTraceSingleByObjectType(Hit, From, To, FCollisionObjectQueryParams(FCollisionObjectQueryParams::AllObjects)));
    EXPECT_EQ(Hit.GetActor(), Trigger);
    EXPECT_TRUE(Hit.bBlockingHit);
    // A single channel query skips overlaps; nothing blocking means false and an untouched hit.
    Wall->Box->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    // Both walls must go, since with only the nearer one disabled the trace would carry on and be
    // blocked by Far.
    Far->Box->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    EXPECT_FALSE(World()->LineTraceSingleByChannel(Hit, From, To, ECC_WorldDynamic));
    // Hit still held the trigger from the earlier trace, so a null actor shows that a failed query
    // clears old results. Time becomes 1, the full length, and TraceEnd is still filled in.
    EXPECT_EQ(Hit.GetActor(), nullptr);
    EXPECT_EQ(Hit.Time, 1.f);
    EXPECT_EQ(Hit.TraceEnd, To);
    std::vector<FHitResult> Hits;
    // The return value tells whether something blocked, not whether something was found: it is
    // false here although the list holds the trigger.
    EXPECT_FALSE(World()->LineTraceMultiByChannel(Hits, From, To, ECC_WorldDynamic));
    EXPECT_EQ(Names(Hits), std::vector<std::string>{"Trigger"});
}

TEST_F(CollisionQueryTest, ObjectTypeMultiQueriesReturnEveryHitAlongTheWay)
{
    const FCollisionObjectQueryParams Types(FCollisionObjectQueryParams::AllObjects);
    std::vector<FHitResult> Hits;
    EXPECT_TRUE(World()->SweepMultiByObjectType(Hits, From, To, FQuat::Identity, Types, FCollisionShape::MakeSphere(32)));
    EXPECT_EQ(Names(Hits), (std::vector<std::string>{"Trigger", "Wall", "Far"}));
    // Hits is reused on purpose. Three names instead of six show that a query replaces the list's
    // contents, and the pawn query below must leave it empty.
    EXPECT_TRUE(World()->LineTraceMultiByObjectType(Hits, From, To, Types));
    EXPECT_EQ(Names(Hits), (std::vector<std::string>{"Trigger", "Wall", "Far"}));
    EXPECT_FALSE(World()->LineTraceMultiByObjectType(Hits, From, To, FCollisionObjectQueryParams(ECC_Pawn)));
    EXPECT_TRUE(Hits.empty());
}

TEST_F(CollisionQueryTest, ASweepStartingInsideReportsPenetrationWithTheNormalOutOfTheBody)
{
    std::vector<FHitResult> Hits;
    // A 10 cm sphere centred 5 cm inside the wall's -X face.
    World()->SweepMultiByChannel(Hits, FVector(5355, 0, 0), To, FQuat::Identity, ECC_WorldDynamic, FCollisionShape::MakeSphere(10));
    ASSERT_EQ(Names(Hits), std::vector<std::string>{"Wall"});
    EXPECT_TRUE(Hits[0].bStartPenetrating);
    EXPECT_TRUE(Hits[0].bBlockingHit);
    EXPECT_EQ(Hits[0].Time, 0.f);
    // The centre is 5 units past the face at 5350 and the radius adds 10, so the sphere must move
    // back 15 units to be clear.
    EXPECT_NEAR(Hits[0].PenetrationDepth, 15.0, 0.2);
    EXPECT_NEAR(Hits[0].Normal.X, -1.0, 1e-3);
    // A hit that starts in penetration has bBlockingHit set, yet IsValidBlockingHit rejects it.
    // Callers that need a usable contact along the path must know the difference.
    EXPECT_FALSE(Hits[0].IsValidBlockingHit());
}

TEST_F(CollisionQueryTest, ALineTraceStartingInsideReportsItAsStartPenetrating)
{
    std::vector<FHitResult> Hits;
    // From inside the wall, 10 cm behind its +X face.
    EXPECT_TRUE(World()->LineTraceMultiByChannel(Hits, FVector(5440, 0, 0), To, ECC_WorldDynamic));
    ASSERT_EQ(Names(Hits), std::vector<std::string>{"Wall"});
    EXPECT_TRUE(Hits[0].bStartPenetrating);
    // The wall spans 5350 to 5450, so from 5440 the nearest way out is the +X face, and the normal
    // points along the trace instead of against it.
    EXPECT_NEAR(Hits[0].Normal.X, 1.0, 1e-3);
    // Not asking for initial overlaps skips it.
    FCollisionQueryParams Params;
    // With the initial overlap left out, the wall no longer ends the query, and the trace goes on
    // to the next block, Far.
    Params.bFindInitialOverlaps = false;
    World()->LineTraceMultiByChannel(Hits, FVector(5440, 0, 0), To, ECC_WorldDynamic, Params);
    EXPECT_EQ(Names(Hits), std::vector<std::string>{"Far"});
}

TEST_F(CollisionQueryTest, OverlapQueriesFindOnePerPrimitiveAndTellBlockingApart)
{
    std::vector<FOverlapResult> Overlaps;
    // As with traces, the result reports blocking only. The sphere lies wholly within the trigger,
    // so one overlap is listed while the call returns false.
    EXPECT_FALSE(World()->OverlapMultiByChannel(Overlaps, FVector(5200, 0, 0), FQuat::Identity, ECC_WorldDynamic, FCollisionShape::MakeSphere(40)));
    ASSERT_EQ(Overlaps.size(), 1u);
    EXPECT_EQ(Overlaps[0].GetActor(), Trigger);
    EXPECT_FALSE(Overlaps[0].bBlockingHit);
    // The box covers 5240 to 5360 along X and so reaches 10 units into both the trigger, which
    // ends at 5250, and the wall, which starts at 5350. The wall makes the result true.
    EXPECT_TRUE(World()->OverlapMultiByChannel(Overlaps, FVector(5300, 0, 0), FQuat::Identity, ECC_WorldDynamic, FCollisionShape::MakeBox(FVector(60, 10, 10))));
    EXPECT_EQ(Overlaps.size(), 2u);
    EXPECT_TRUE(World()->OverlapBlockingTestByChannel(FVector(5400, 0, 0), FQuat::Identity, ECC_WorldDynamic, FCollisionShape::MakeSphere(1)));
    // 5300 is the middle of the 100-unit gap between trigger and wall, so a 1-unit sphere touches
    // neither.
    EXPECT_FALSE(World()->OverlapBlockingTestByChannel(FVector(5300, 0, 0), FQuat::Identity, ECC_WorldDynamic, FCollisionShape::MakeSphere(1)));
}

TEST_F(CollisionQueryTest, ThePawnProfileIgnoresVisibilityAndTagsFilterNothing)
{
    // The pawn stands at Y = 300, away from the row, so the two short traces can meet nothing
    // else. They differ only in channel and carry the same tag, which leaves the channel as the
    // reason for the different results.
    ACapsuleTestActor* Pawn = Spawn<ACapsuleTestActor>("PawnActor", FVector(5000, 300, 0));
    std::vector<FHitResult> Hits;
    World()->LineTraceMultiByChannel(Hits, FVector(4900, 300, 0), FVector(5100, 300, 0), ECC_Visibility, FCollisionQueryParams(FName("EnemySight")));
    EXPECT_TRUE(Hits.empty());
    World()->LineTraceMultiByChannel(Hits, FVector(4900, 300, 0), FVector(5100, 300, 0), ECC_Camera, FCollisionQueryParams(FName("EnemySight")));
    ASSERT_EQ(Hits.size(), 1u);
    EXPECT_EQ(Hits[0].GetActor(), Pawn);
}

TEST_F(CollisionQueryTest, BodiesFollowTransformsOnlyWhenTheyChangeAndLeaveWithTheirPrimitive)
{
    const int32 Bodies = Collision().GetNumBodies();
    const uint64 Updates = Collision().GetBodyTransformUpdateCount();
    // Writing back the same transform must not count as a change, and neither must idle ticks, or
    // still actors would cost the scene work each frame.
    Wall->SetActorLocation(Wall->GetActorLocation());
    Wall->SetActorRotation(Wall->GetActorRotation());
    Tick(3);
    EXPECT_EQ(Collision().GetBodyTransformUpdateCount(), Updates);

    Wall->SetActorLocation(FVector(5400, 500, 0));
    // The count goes up by exactly one, and without a Tick in between, so a query made straight
    // after a move already sees the new place.
    EXPECT_EQ(Collision().GetBodyTransformUpdateCount(), Updates + 1);
    std::vector<FHitResult> Hits;
    World()->LineTraceMultiByChannel(Hits, From, To, ECC_WorldDynamic);
    EXPECT_EQ(Names(Hits), (std::vector<std::string>{"Trigger", "Far"}));

    Far->Destroy();
    // Destroy removes the body at once, again with no Tick, so the next trace cannot report the
    // destroyed actor.
    EXPECT_EQ(Collision().GetNumBodies(), Bodies - 1);
    World()->LineTraceMultiByChannel(Hits, From, To, ECC_WorldDynamic);
    EXPECT_EQ(Names(Hits), std::vector<std::string>{"Trigger"});
}

// Scaled shapes: traces toward the centre along each axis find the scaled surface.
TEST_F(CollisionQueryTest, ScaledPrimitivesCollideWithTheirScaledShapes)
{
    UStaticMesh* SphereMesh = LoadObject<UStaticMesh>(nullptr, BasicShapeSpherePath);
    UStaticMesh* ChamferCube = LoadObject<UStaticMesh>(nullptr, ChamferCubePath);
    ASSERT_TRUE(SphereMesh && ChamferCube);
    struct FCase
    {
        const char* Name;
        std::function<ACollisionTestActor*(const FVector&)> Make;
        FVector Scale;
        // The values follow from the unscaled size. The sphere component has radius 20, and its
        // smallest scale of 2 gives 40 on all axes; the sphere mesh has radius 50, and a scale of
        // (2, 1, 0.5) gives 100, 50 and 25.
        FVector Surface;  // expected surface distance along +X, +Y, +Z from the centre
    };
    const FCase Cases[] = {
        {"sphere component: radius times the smallest axis", [this](const FVector& At) { return Spawn<ASphereTestActor>("S", At); }, FVector(3, 2, 4),
         FVector(40, 40, 40)},
        {"capsule: radius by min(X, Y), half height by Z", [this](const FVector& At) { return Spawn<ACapsuleTestActor>("C", At); }, FVector(2, 3, 0.5),
         FVector(60, 60, 60)},
        {"box component", [this](const FVector& At) { return Spawn<ABoxTestActor>("B", At); }, FVector(2, 1, 0.5), FVector(100, 50, 25)},
        {"sphere mesh scaled unevenly is the ellipsoid it draws",
         [this, SphereMesh](const FVector& At) {
             auto* A = Spawn<AMeshTestActor>("M", At);
             A->Mesh->SetStaticMesh(SphereMesh);
             return A;
         },
         FVector(2, 1, 0.5), FVector(100, 50, 25)},
        {"chamfered cube's hull",
         [this, ChamferCube](const FVector& At) {
             auto* A = Spawn<AMeshTestActor>("K", At);
             A->Mesh->SetStaticMesh(ChamferCube);
             return A;
         },
         FVector(1, 2, 3), FVector(50, 100, 150)},
    };
    FVector At(8000, 0, 0);
    for (const FCase& C : Cases)
    {
        // Cases stand 1000 units apart, far more than the 400-unit traces, so a trace cannot reach
        // a neighbouring case's place.
        At.Y += 1000;
        ACollisionTestActor* A = C.Make(At);
        // The scale is set after spawning, and after the mesh is assigned for mesh actors, so the
        // existing body has to take on the new size.
        A->SetActorScale3D(C.Scale);
        for (int32 Axis = 0; Axis < 3; ++Axis)
        {
            // The comparisons convert to 1 or 0, giving the unit vector of the current axis.
            const FVector Dir(Axis == 0, Axis == 1, Axis == 2);
            FHitResult Hit;
            // The trace starts 400 units out, beyond the largest surface distance of 150, and ends
            // at the centre, so it starts outside the shape and has to cross its surface.
            ASSERT_TRUE(World()->LineTraceSingleByChannel(Hit, At + Dir * 400.0, At, ECC_WorldDynamic)) << C.Name;
            EXPECT_EQ(Hit.GetActor(), A) << C.Name;
            const double Expected = Axis == 0 ? C.Surface.X : Axis == 1 ? C.Surface.Y : C.Surface.Z;
            EXPECT_NEAR(FVector::DotProduct(Hit.Location - At, Dir), Expected, 0.5) << C.Name << " axis " << Axis;
        }
        A->Destroy();
    }

    // Scale applies in the primitive's own frame: a box mesh stretched along X, then turned 90
    // degrees about Z, is long along Y.
    UStaticMesh* Cube = LoadObject<UStaticMesh>(nullptr, BasicShapeCubePath);
    auto* Turned = Spawn<AMeshTestActor>("Turned", FVector(8000, -1000, 0), FRotator(0, 90, 0));
    Turned->Mesh->SetStaticMesh(Cube);
    Turned->SetActorScale3D(FVector(2, 1, 1));
    FHitResult Hit;
    ASSERT_TRUE(World()->LineTraceSingleByChannel(Hit, FVector(8000, -1400, 0), FVector(8000, -1000, 0), ECC_WorldDynamic));
    // The 50-unit half size doubled along local X is 100, and the turn lays it along Y: -1000 -
    // 100 = -1100. The trace along X below meets the unstretched side at 8000 + 50.
    EXPECT_NEAR(Hit.Location.Y, -1100.0, 0.5);
    ASSERT_TRUE(World()->LineTraceSingleByChannel(Hit, FVector(8400, -1000, 0), FVector(8000, -1000, 0), ECC_WorldDynamic));
    EXPECT_NEAR(Hit.Location.X, 8050.0, 0.5);
}

TEST_F(CollisionQueryTest, ShapeChangesRebuildTheBodyAndAMeshlessMeshHasNone)
{
    const uint64 Rebuilds = Collision().GetBodyShapeRebuildCount();
    Wall->Box->SetBoxExtent(FVector(100, 50, 50));
    // One extent change must cost exactly one rebuild. The near face then moves from 5350 to 5400
    // - 100 = 5300.
    EXPECT_EQ(Collision().GetBodyShapeRebuildCount(), Rebuilds + 1);
    FHitResult Hit;
    ASSERT_TRUE(World()->LineTraceSingleByChannel(Hit, From, To, ECC_WorldStatic));
    EXPECT_NEAR(Hit.Location.X, 5300.0, 0.2);

    // Without collision a primitive has no body at all, so moving it costs the scene nothing.
    Wall->Box->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    EXPECT_FALSE(Collision().HasBody(*Wall->Box));
    const uint64 Updates = Collision().GetBodyTransformUpdateCount();
    Wall->AddActorWorldOffset(FVector(0, 0, 10));
    EXPECT_EQ(Collision().GetBodyTransformUpdateCount(), Updates);
    // Turning queries back on builds a body from the current transform, so the 10-unit move made
    // without one is picked up here.
    Wall->Box->SetCollisionEnabled(ECollisionEnabled::QueryOnly);
    ASSERT_TRUE(World()->LineTraceSingleByChannel(Hit, FVector(5000, 0, 10), FVector(5800, 0, 10), ECC_WorldStatic));
    EXPECT_EQ(Hit.GetActor(), Wall);
    // The raised box spans Z from -40 to 60, so a trace at -45 passes just below it, yet would hit
    // a body left at the old height. It stops at 5500 because Far, starting at 5550, still covers
    // that height.
    EXPECT_FALSE(World()->LineTraceSingleByChannel(Hit, FVector(5000, 0, -45), FVector(5500, 0, -45), ECC_WorldStatic))
        << "the body was made at the moved place";

    auto* Mesh = Spawn<AMeshTestActor>("Empty", FVector(5000, 700, 0));
    // With no mesh assigned there is no shape to build from. Assigning one creates the body
    // immediately, without a Tick.
    EXPECT_FALSE(Collision().HasBody(*Mesh->Mesh));
    Mesh->Mesh->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, BasicShapeCubePath));
    EXPECT_TRUE(Collision().HasBody(*Mesh->Mesh));
    EXPECT_TRUE(World()->LineTraceSingleByChannel(Hit, FVector(5000, 900, 0), FVector(5000, 500, 0), ECC_WorldStatic));
    EXPECT_EQ(Hit.GetActor(), Mesh);
}

// A primitive with collision off skips the collision scene when it moves, so turning collision on
// must still build the body at its current place and size, whichever switch turned it off.
TEST_F(CollisionQueryTest, CollisionTurnedOnAfterMovesWhileOffCollidesWhereThePrimitiveNowIs)
{
    const struct
    {
        const char* Name;
        std::function<void(bool)> SetCollision;
    } Cases[] = {
        {"the primitive's own mode", [this](bool bOn) { Wall->Box->SetCollisionEnabled(bOn ? ECollisionEnabled::QueryAndPhysics : ECollisionEnabled::NoCollision); }},
        {"the owner's collision switch", [this](bool bOn) { Wall->SetActorEnableCollision(bOn); }},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // The second case inherits the raised, doubled wall from the first, so place and scale are
        // put back while collision is still on.
        Wall->SetActorLocation(FVector(5400, 0, 0));
        Wall->SetActorScale3D(FVector(1.0));
        Case.SetCollision(false);
        EXPECT_FALSE(Collision().HasBody(*Wall->Box));
        // The count is taken after collision goes off, so only the moves that follow can change
        // it.
        const uint64 Updates = Collision().GetBodyTransformUpdateCount();
        // Moved up and doubled (a 200 cm box) while off, over several frames.
        Wall->SetActorLocation(FVector(5400, 0, 150));
        Tick(2);
        Wall->SetActorLocation(FVector(5400, 0, 300));
        Wall->SetActorScale3D(FVector(2.0));
        Tick(2);
        EXPECT_EQ(Collision().GetBodyTransformUpdateCount(), Updates) << "nothing in the scene followed the moves";
        FHitResult Hit;
        // At Z = 300 the trace runs high above Trigger and Far, so the wall is the only thing it
        // could meet.
        EXPECT_FALSE(World()->LineTraceSingleByChannel(Hit, FVector(5000, 0, 300), FVector(5800, 0, 300), ECC_WorldStatic)) << "no body while off";

        Case.SetCollision(true);
        ASSERT_TRUE(Collision().HasBody(*Wall->Box));
        ASSERT_TRUE(World()->LineTraceSingleByChannel(Hit, FVector(5000, 0, 300), FVector(5800, 0, 300), ECC_WorldStatic));
        EXPECT_EQ(Hit.GetActor(), Wall);
        EXPECT_NEAR(Hit.Location.X, 5300.0, 0.2) << "the doubled box's face";
        // The trace ends at 5390, past the old near face at 5350 but short of Far, so only a body
        // left behind at Z = 0 could block it. The doubled box now spans Z from 200 to 400.
        EXPECT_FALSE(World()->LineTraceSingleByChannel(Hit, FVector(5000, 0, 0), FVector(5390, 0, 0), ECC_WorldStatic)) << "nothing left at the old place";
    }
}
