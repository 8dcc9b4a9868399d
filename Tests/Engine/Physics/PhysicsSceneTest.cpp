/*
 * Drives FPhysicsScene through its public calls and checks the answers with Google Test. A test
 * adds bodies made of a shape, a pose, a user handle and a filter, then asks ray, sweep or overlap
 * queries, or steps the simulation, and compares hits with distances worked out by hand. The
 * helpers build filters, channel queries and sphere query shapes, and a fixture supplies a row of
 * three boxes for the tests that need several bodies on one line. Later tests cover simulated
 * bodies, change stamps and joints, where the order of calls is part of what is checked. Each test
 * has its own scene, so bodies and filters do not carry over from one to the next.
 */
#include "Physics/PhysicsScene.h"

#include "Core/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
// Starts from Block in every slot, so a test that needs a weaker answer overwrites single entries
// of Responses afterwards. ObjectType is the body's own type, which object-type queries match
// against.
FPhysicsFilter BlockAll(uint8 ObjectType = 0)
{
    FPhysicsFilter F;
    F.ObjectType = ObjectType;
    F.Responses.fill(EPhysicsResponse::Block);
    return F;
}

// Leaves QueryResponses at its defaults, which do not weaken a blocking body: a body that blocks
// the channel comes back as Block.
FPhysicsQuery ChannelQuery(uint8 Channel)
{
    FPhysicsQuery Q;
    Q.Mode = FPhysicsQuery::EMode::Channel;
    Q.Channel = Channel;
    return Q;
}

FPhysicsQueryShape Sphere(float Radius)
{
    FPhysicsQueryShape S;
    S.Type = FPhysicsQueryShape::EType::Sphere;
    S.Radius = Radius;
    return S;
}
}  // namespace

// Three 20 cm boxes along +X at 100, 200 and 300 cm.
class PhysicsSceneRow : public ::testing::Test
{
protected:
    // MakeBox takes half extents, so each box reaches 10 cm either side of its centre: the faces
    // along X are at 90 and 110, 190 and 210, 290 and 310. The user handles are 100, 101 and 102
    // in the same order. Google Test makes a new fixture object for each test, so tests may move,
    // refilter or remove these bodies freely.
    void SetUp() override
    {
        for (int32 I = 0; I < 3; ++I)
            Ids[I] = Scene.AddBody(FPhysicsShapeDesc::MakeBox(FVector(10.0)), FVector(100.0 * (I + 1), 0, 0), FQuat::Identity, 100 + I, BlockAll());
    }
    FPhysicsScene Scene;
    // Indexed by place in the row, so Ids[1] is the box at X = 200 with user handle 101.
    FPhysicsBodyId Ids[3];
};

TEST_F(PhysicsSceneRow, RayAndSweepReportEveryBodyInOrderAlongTheQuery)
{
    std::vector<FPhysicsHit> Hits;
    // The ray goes on past blocking bodies: all three boxes are expected, although each of them
    // blocks channel 0.
    Scene.RayCast(FVector(0, 0, 0), FVector(400, 0, 0), ChannelQuery(0), Hits);
    ASSERT_EQ(Hits.size(), 3u);
    for (int32 I = 0; I < 3; ++I)
    {
        EXPECT_EQ(Hits[I].UserHandle, uint64(100 + I));
        // The near face of each box: 90, 190 and 290.
        EXPECT_NEAR(Hits[I].Location.X, 100.0 * (I + 1) - 10.0, 0.1);
        EXPECT_NEAR(Hits[I].ImpactNormal.X, -1.0, 1e-3);
        EXPECT_FALSE(Hits[I].bStartPenetrating);
    }

    // Hits still holds the three ray hits. The count of 3 checked next therefore also shows that a
    // query replaces the contents of the array and does not append to it.
    Scene.Sweep(Sphere(5), FQuat::Identity, FVector(0, 0, 0), FVector(400, 0, 0), ChannelQuery(0), Hits);
    ASSERT_EQ(Hits.size(), 3u);
    for (int32 I = 0; I < 3; ++I)
    {
        EXPECT_EQ(Hits[I].UserHandle, uint64(100 + I));
        // For a sweep, Location is the centre of the moving shape at contact, one radius before
        // the face: 90 - 5 = 85 for the first box. Time is the fraction of the path covered, 85 /
        // 400 = 0.2125, while ImpactPoint lies on the face itself at 90.
        EXPECT_NEAR(Hits[I].Location.X, 100.0 * (I + 1) - 15.0, 0.2);
        EXPECT_NEAR(Hits[I].Time, Hits[I].Location.X / 400.0, 1e-3);
        EXPECT_NEAR(Hits[I].Normal.X, -1.0, 1e-2);
        EXPECT_NEAR(Hits[I].ImpactPoint.X, 100.0 * (I + 1) - 10.0, 0.2);
    }
}

TEST_F(PhysicsSceneRow, SweepStartingInsideReportsPenetrationFirstWithNormalOutOfTheBody)
{
    std::vector<FPhysicsHit> Hits;
    // Sphere of 5 cm centred 2 cm above the top face of the first box: 3 cm deep.
    Scene.Sweep(Sphere(5), FQuat::Identity, FVector(100, 0, 12), FVector(400, 0, 12), ChannelQuery(0), Hits);
    // The sphere travels with its lowest point at Z = 7, below the box tops at Z = 10, so it still
    // runs into the second and third boxes after starting inside the first.
    ASSERT_EQ(Hits.size(), 3u);
    EXPECT_TRUE(Hits[0].bStartPenetrating);
    EXPECT_EQ(Hits[0].UserHandle, 100u);
    // Compared exactly, because a start inside a body is reported at the very beginning of the
    // path, not at a computed fraction.
    EXPECT_EQ(Hits[0].Time, 0.f);
    EXPECT_NEAR(Hits[0].PenetrationDepth, 3.0, 0.1);
    // The shortest way out is up through the top face, 3 cm away, so the normal is +Z and not the
    // reverse of the sweep direction.
    EXPECT_NEAR(Hits[0].Normal.Z, 1.0, 1e-3);
    EXPECT_FALSE(Hits[1].bStartPenetrating);
    EXPECT_EQ(Hits[1].UserHandle, 101u);
}

// Gives the three boxes different filters and sends the same ray through them with a table of
// queries, so a difference between cases comes from the filters and the query alone. Box 100 keeps
// the blocking filter of type 0 from the fixture.
TEST_F(PhysicsSceneRow, ResponsesDecideWhatQueriesSee)
{
    FPhysicsFilter Overlapping = BlockAll(1);
    // Slots are indexed by channel. Box 101 overlaps on channel 3 and is missed on channel 4, but
    // still blocks on channel 0.
    Overlapping.Responses[3] = EPhysicsResponse::Overlap;
    Overlapping.Responses[4] = EPhysicsResponse::Ignore;
    Scene.SetBodyFilter(Ids[1], Overlapping);
    FPhysicsFilter Hidden = BlockAll(2);
    // Takes box 102 out of queries whatever its responses say, which is why no case below expects
    // handle 102 even though its filter blocks everything.
    Hidden.bQueryEnabled = false;
    Scene.SetBodyFilter(Ids[2], Hidden);

    struct FCase
    {
        const char* Name;
        FPhysicsQuery Query;
        // User handle and response of each expected hit, in order along the ray.
        std::vector<std::pair<uint64, EPhysicsResponse>> Expected;
    };
    FPhysicsQuery WeakQuery = ChannelQuery(0);
    // The result is the weaker of the two sides. Both boxes block channel 0, yet both come back as
    // Overlap because the query itself asks for no more.
    WeakQuery.QueryResponses[0] = EPhysicsResponse::Overlap;
    FPhysicsQuery Types;
    Types.Mode = FPhysicsQuery::EMode::ObjectTypes;
    // One bit per object type, here types 1 and 2. Box 100 has type 0 and falls outside the mask;
    // box 102 matches it but is hidden from queries, which leaves 101.
    Types.ObjectTypeMask = (1u << 1) | (1u << 2);
    FPhysicsQuery Ignoring = ChannelQuery(0);
    // Called with a body's user handle, not its body id; returning true drops that body from the
    // results.
    Ignoring.IgnoreBody = [](uint64 User) { return User == 100; };
    FPhysicsQuery Mover;  // an object of type 0 that overlaps type 1
    Mover.Mode = FPhysicsQuery::EMode::Object;
    // In this mode the bodies answer through the slot for the mover's own type, here Responses[3].
    // Box 100 has Block there and box 101 has Overlap, so 101 is reported as Overlap even though
    // the query blocks type 1.
    Mover.ObjectType = 3;
    Mover.QueryResponses[1] = EPhysicsResponse::Block;
    const FCase Cases[] = {
        {"block on channel 0", ChannelQuery(0), {{100, EPhysicsResponse::Block}, {101, EPhysicsResponse::Block}}},
        {"overlap response", ChannelQuery(3), {{100, EPhysicsResponse::Block}, {101, EPhysicsResponse::Overlap}}},
        {"ignore response", ChannelQuery(4), {{100, EPhysicsResponse::Block}}},
        {"weaker of query and body", WeakQuery, {{100, EPhysicsResponse::Overlap}, {101, EPhysicsResponse::Overlap}}},
        {"object types, query-disabled body left out", Types, {{101, EPhysicsResponse::Block}}},
        {"ignored by handle", Ignoring, {{101, EPhysicsResponse::Block}}},
        {"moving object: body's response to its type", Mover, {{100, EPhysicsResponse::Block}, {101, EPhysicsResponse::Overlap}}},
    };
    for (const FCase& C : Cases)
    {
        std::vector<FPhysicsHit> Hits;
        Scene.RayCast(FVector(0, 0, 0), FVector(400, 0, 0), C.Query, Hits);
        // Has to be an ASSERT: the loop below indexes Expected by the number of hits, so a
        // different count must end the test first.
        ASSERT_EQ(Hits.size(), C.Expected.size()) << C.Name;
        for (size_t I = 0; I < Hits.size(); ++I)
        {
            EXPECT_EQ(Hits[I].UserHandle, C.Expected[I].first) << C.Name;
            EXPECT_EQ(Hits[I].Response, C.Expected[I].second) << C.Name;
        }
    }
}

// Follows one scene through an unchanged move, a real move, a removal and the reuse of the freed
// slot. Each step relies on the state left by the one before, so the order matters.
TEST_F(PhysicsSceneRow, UnchangedPoseCostsNothingAndRemovedHandlesGoStale)
{
    const uint64 Before = Scene.GetTransformUpdateCount();
    // This is the pose the box already has, so the update counter must stay put.
    Scene.SetBodyTransform(Ids[0], FVector(100, 0, 0), FQuat::Identity);
    EXPECT_EQ(Scene.GetTransformUpdateCount(), Before);
    Scene.SetBodyTransform(Ids[0], FVector(100, 0, 50), FQuat::Identity);
    EXPECT_EQ(Scene.GetTransformUpdateCount(), Before + 1);

    std::vector<FPhysicsHit> Hits;
    Scene.RayCast(FVector(0, 0, 0), FVector(400, 0, 0), ChannelQuery(0), Hits);
    // The first box now spans Z = 40 to 60, clear of the ray at Z = 0, which leaves the other two.
    EXPECT_EQ(Hits.size(), 2u);

    Scene.RemoveBody(Ids[1]);
    EXPECT_FALSE(Scene.IsValid(Ids[1]));
    // Placed at Y = 500, well off the ray, so it cannot add a hit unless something moves it.
    const FPhysicsBodyId Reused = Scene.AddBody(FPhysicsShapeDesc::MakeSphere(5), FVector(0, 500, 0), FQuat::Identity, 7, BlockAll());
    // The new body takes over the freed index, yet the old id must stay invalid. An id therefore
    // cannot be judged by its Index alone.
    EXPECT_EQ(Reused.Index, Ids[1].Index);
    EXPECT_FALSE(Scene.IsValid(Ids[1]));
    Scene.SetBodyTransform(Ids[1], FVector(200, 0, 0), FQuat::Identity);  // stale: ignored
    Scene.RayCast(FVector(0, 0, 0), FVector(400, 0, 0), ChannelQuery(0), Hits);
    // Had the stale id been honoured, the new sphere would now sit at X = 200 on the ray and there
    // would be two hits.
    ASSERT_EQ(Hits.size(), 1u);
    EXPECT_EQ(Hits[0].UserHandle, 102u);
    // Two boxes are left from the row, plus the new sphere.
    EXPECT_EQ(Scene.GetNumBodies(), 3);
}

// Scaled shapes: rays from far out along each axis toward the origin measure the surface.
TEST(PhysicsScene, ScaledShapesHaveTheirScaledSurface)
{
    struct FCase
    {
        const char* Name;
        FPhysicsShapeDesc Shape;
        FVector Scale;
        FVector Surface;  // expected distance of the surface from the centre along X, Y, Z
        double Tolerance;
    };
    // Its axis runs along Z: Radius applies to X and Y, HalfHeight to Z.
    FPhysicsShapeDesc Cylinder;
    Cylinder.Type = EPhysicsShape::Cylinder;
    Cylinder.Radius = 50;
    Cylinder.HalfHeight = 50;
    FPhysicsShapeDesc Hull;
    Hull.Type = EPhysicsShape::ConvexHull;
    // The eight corners of a box with half extents 10, 20 and 30.
    for (double X : {-1.0, 1.0})
        for (double Y : {-1.0, 1.0})
            for (double Z : {-1.0, 1.0})
                Hull.Points.emplace_back(10 * X, 20 * Y, 30 * Z);
    // Each surface distance is the size times the scale on that axis: the ellipsoid gives 50 x (2,
    // 1, 0.5) = (100, 50, 25). A negative scale counts by its size, so -2 still gives 100. The
    // capsule stays round and takes the smaller of the X and Y scales: 20 x min(2, 1) = 20, while
    // its half height, caps included, becomes 50 x 2 = 100.
    const FCase Cases[] = {
        {"ellipsoid", FPhysicsShapeDesc::MakeSphere(50), FVector(2, 1, 0.5), FVector(100, 50, 25), 0.5},
        {"uniform sphere", FPhysicsShapeDesc::MakeSphere(50), FVector(-2, 2, 2), FVector(100, 100, 100), 0.1},
        {"box", FPhysicsShapeDesc::MakeBox(FVector(10, 20, 30)), FVector(2, 1, 3), FVector(20, 20, 90), 0.1},
        {"capsule: radius by min XY scale, half height by Z", FPhysicsShapeDesc::MakeCapsule(20, 50), FVector(2, 1, 2), FVector(20, 20, 100), 0.1},
        {"cylinder", Cylinder, FVector(1, 2, 0.5), FVector(50, 100, 25), 0.2},
        {"hull", Hull, FVector(1, 1, 2), FVector(10, 20, 60), 0.2},
    };
    for (const FCase& C : Cases)
    {
        FPhysicsScene Scene;
        FPhysicsShapeDesc Shape = C.Shape;
        Shape.Scale = C.Scale;
        Scene.AddBody(Shape, FVector::ZeroVector, FQuat::Identity, 1, BlockAll());
        for (int32 Axis = 0; Axis < 3; ++Axis)
        {
            FVector Dir = FVector::ZeroVector;
            (Axis == 0 ? Dir.X : Axis == 1 ? Dir.Y : Dir.Z) = 1.0;
            std::vector<FPhysicsHit> Hits;
            // The ray starts at 500, outside every shape in the table, and ends at the centre, so
            // it crosses the surface once and gives one hit.
            Scene.RayCast(Dir * 500.0, FVector::ZeroVector, ChannelQuery(0), Hits);
            ASSERT_EQ(Hits.size(), 1u) << C.Name << " axis " << Axis;
            const double Expected = Axis == 0 ? C.Surface.X : Axis == 1 ? C.Surface.Y : C.Surface.Z;
            // Projecting the hit onto the axis gives its distance from the centre, whichever axis
            // is being measured.
            EXPECT_NEAR(FVector::DotProduct(Hits[0].Location, Dir), Expected, C.Tolerance) << C.Name << " axis " << Axis;
        }
    }
}

// Box top at Z = 50, and a second sphere whose lowest point is at Z = 70, so a query shape can be
// placed to reach one, the other or neither.
TEST(PhysicsScene, OverlapFindsPenetratingBodiesNotTouchingOnes)
{
    FPhysicsScene Scene;
    Scene.AddBody(FPhysicsShapeDesc::MakeBox(FVector(50)), FVector::ZeroVector, FQuat::Identity, 1, BlockAll());
    Scene.AddBody(FPhysicsShapeDesc::MakeSphere(10), FVector(0, 0, 80), FQuat::Identity, 2, BlockAll());
    std::vector<FPhysicsOverlap> Found;
    // The query sphere spans Z = 45 to 65: 5 cm into the box top and 5 cm short of the second
    // sphere.
    Scene.Overlap(Sphere(10), FVector(0, 0, 55), FQuat::Identity, ChannelQuery(0), Found);
    ASSERT_EQ(Found.size(), 1u);
    EXPECT_EQ(Found[0].UserHandle, 1u);
    EXPECT_NEAR(Found[0].PenetrationDepth, 5.0, 0.1);
    EXPECT_NEAR(Found[0].Normal.Z, 1.0, 1e-3);

    // Ten centimetres higher it spans 55 to 75, clear of the box and into the second sphere. Found
    // is reused and must again hold a single entry.
    Scene.Overlap(Sphere(10), FVector(0, 0, 65), FQuat::Identity, ChannelQuery(0), Found);
    ASSERT_EQ(Found.size(), 1u);
    EXPECT_EQ(Found[0].UserHandle, 2u);

    // Exactly touching the box top and the sphere's bottom: nothing.
    Scene.Overlap(Sphere(5), FVector(0, 0, 55), FQuat::Identity, ChannelQuery(0), Found);
    EXPECT_TRUE(Found.empty());
}

TEST(PhysicsScene, SweepingABodyUsesItsOwnShapeAndLeavesItOut)
{
    FPhysicsScene Scene;
    const FPhysicsBodyId Mover = Scene.AddBody(FPhysicsShapeDesc::MakeCapsule(20, 50), FVector::ZeroVector, FQuat::Identity, 1, BlockAll());
    Scene.AddBody(FPhysicsShapeDesc::MakeBox(FVector(10, 100, 100)), FVector(200, 0, 0), FQuat::Identity, 2, BlockAll());
    std::vector<FPhysicsHit> Hits;
    // The capsule starts where its own body lies, so without leaving itself out the sweep would
    // report body 1 as penetrating at the start.
    Scene.SweepBody(Mover, FQuat::Identity, FVector::ZeroVector, FVector(400, 0, 0), ChannelQuery(0), Hits);
    ASSERT_EQ(Hits.size(), 1u);
    EXPECT_EQ(Hits[0].UserHandle, 2u);
    // The box's near face is at 200 - 10 = 190, and the capsule's radius of 20 stops its centre at
    // 170.
    EXPECT_NEAR(Hits[0].Location.X, 170.0, 0.2);
}

TEST_F(PhysicsSceneRow, ARayStartingInsideABodyReportsItFirstAsStartPenetrating)
{
    std::vector<FPhysicsHit> Hits;
    // 4 cm inside the first box's +X face, heading on along +X.
    Scene.RayCast(FVector(106, 0, 0), FVector(400, 0, 0), ChannelQuery(0), Hits);
    ASSERT_EQ(Hits.size(), 3u);
    EXPECT_EQ(Hits[0].UserHandle, 100u);
    EXPECT_TRUE(Hits[0].bStartPenetrating);
    EXPECT_EQ(Hits[0].Time, 0.f);
    // The box ends at X = 110, so from 106 the nearest way out is 4 cm along +X. That is also the
    // normal, even though it points along the ray and not against it.
    EXPECT_NEAR(Hits[0].PenetrationDepth, 4.0, 0.1);
    EXPECT_NEAR(Hits[0].Normal.X, 1.0, 1e-3);
    EXPECT_EQ(Hits[1].UserHandle, 101u);
    EXPECT_FALSE(Hits[1].bStartPenetrating);
}

// A capsule coming down on the edge of a flat-topped body reports the top face as the impact
// normal, and its own surface normal at the contact as the normal.
TEST(PhysicsScene, ASweepOntoAnEdgeReportsTheFaceLandedOn)
{
    // The same 100 cm cube as the box below, given as points, so both kinds of shape must pass
    // identical checks.
    FPhysicsShapeDesc Hull;
    Hull.Type = EPhysicsShape::ConvexHull;
    for (double X : {-50.0, 50.0})
        for (double Y : {-50.0, 50.0})
            for (double Z : {-50.0, 50.0})
                Hull.Points.emplace_back(X, Y, Z);
    const FPhysicsShapeDesc Bodies[] = {FPhysicsShapeDesc::MakeBox(FVector(50)), Hull};
    for (const FPhysicsShapeDesc& Body : Bodies)
    {
        FPhysicsScene Scene;
        Scene.AddBody(Body, FVector::ZeroVector, FQuat::Identity, 1, BlockAll());
        FPhysicsQueryShape Capsule;
        Capsule.Type = FPhysicsQueryShape::EType::Capsule;
        Capsule.Radius = 30.f;
        Capsule.HalfHeight = 90.f;
        std::vector<FPhysicsHit> Hits;
        // Capsule axis 15 cm beyond the +X edge: its bottom sphere touches the edge.
        Scene.Sweep(Capsule, FQuat::Identity, FVector(65, 0, 300), FVector(65, 0, 0), ChannelQuery(0), Hits);
        // The shape type is added to the messages to tell which of the two bodies failed.
        ASSERT_EQ(Hits.size(), 1u) << int(Body.Type);
        EXPECT_NEAR(Hits[0].ImpactNormal.Z, 1.0, 1e-3) << int(Body.Type);
        EXPECT_NEAR(Hits[0].ImpactPoint.X, 50.0, 0.2) << int(Body.Type);
        EXPECT_NEAR(Hits[0].ImpactPoint.Z, 50.0, 0.2) << int(Body.Type);
        // The capsule's own normal points from the edge to its lower sphere's centre.
        EXPECT_NEAR(Hits[0].Normal.X, 0.5, 0.01) << int(Body.Type);
        // The sphere's centre is 15 cm beyond the edge and 30 cm away from it, so X is 15 / 30 =
        // 0.5 and Z is the square root of 1 - 0.25, about 0.87.
        EXPECT_GT(Hits[0].Normal.Z, 0.8) << int(Body.Type);
    }
}

TEST(PhysicsScene, BadShapesAndPosesAreRefusedWithAWarningNotACrash)
{
    // Must be alive before the calls below, since the warnings they log are what gets checked.
    FLogCapture Log;
    FPhysicsScene Scene;
    FPhysicsShapeDesc NoPoints;
    NoPoints.Type = EPhysicsShape::ConvexHull;
    // A hull without points cannot be built, but the body is still added and its id is valid, so
    // the id can be used in later calls.
    const FPhysicsBodyId Body = Scene.AddBody(NoPoints, FVector::ZeroVector, FQuat::Identity, 1, BlockAll());
    EXPECT_TRUE(Scene.IsValid(Body));
    EXPECT_TRUE(Log.Contains(FName("LogPhysics"), ELogVerbosity::Warning, "could not be built"));

    const double NaN = std::nan("");
    Scene.AddBody(FPhysicsShapeDesc::MakeBox(FVector(10)), FVector(NaN, 0, 0), FQuat::Identity, 2, BlockAll());
    // Body is valid here, so it is the pose that is refused. Together with the AddBody above this
    // makes the two "non-finite" warnings counted next.
    Scene.SetBodyTransform(Body, FVector(0, NaN, 0), FQuat::Identity);
    EXPECT_EQ(Log.Count(FName("LogPhysics"), ELogVerbosity::Warning, "non-finite"), 2);
    std::vector<FPhysicsHit> Hits;
    // A query with a non-finite start gives no hits. It comes after the count above, so that count
    // says nothing about whether queries log.
    Scene.RayCast(FVector(NaN, 0, 0), FVector(100, 0, 0), ChannelQuery(0), Hits);
    EXPECT_TRUE(Hits.empty());
    // The box placed at the origin instead is still found.
    Scene.RayCast(FVector(100, 0, 0), FVector(-100, 0, 0), ChannelQuery(0), Hits);
    ASSERT_FALSE(Hits.empty());
    EXPECT_EQ(Hits[0].UserHandle, 2u);
}

TEST(PhysicsScene, SimulatedBodiesFallRestOnBlockingBodiesAndTakeImpulses)
{
    FPhysicsScene Scene;
    FPhysicsFilter Solid = BlockAll();
    Solid.bPhysicsEnabled = true;
    // The box is centred 50 cm below the origin with a half height of 50.
    Scene.AddBody(FPhysicsShapeDesc::MakeBox(FVector(1000, 1000, 50)), FVector(0, 0, -50), FQuat::Identity, 1, Solid);  // floor top at Z = 0
    const FPhysicsBodyId Crate = Scene.AddBody(FPhysicsShapeDesc::MakeBox(FVector(50)), FVector(0, 0, 200), FQuat::Identity, 2, Solid);
    FPhysicsFilter Ghost = Solid;
    // Everything else about this filter matches Solid, so the responses alone decide that the
    // sphere falls through the floor while the crate rests on it.
    Ghost.Responses.fill(EPhysicsResponse::Overlap);
    const FPhysicsBodyId Falling = Scene.AddBody(FPhysicsShapeDesc::MakeSphere(20), FVector(500, 0, 200), FQuat::Identity, 3, Ghost);
    std::vector<FPhysicsBodyId> Moved;
    // Having bPhysicsEnabled in the filter is not enough to make a body move: until
    // SetBodySimulated is called, a step moves nothing.
    Scene.Step(1.f / 60.f, FVector(0, 0, -980), Moved);
    EXPECT_TRUE(Moved.empty()) << "nothing simulates yet";

    Scene.SetBodySimulated(Crate, true);
    Scene.SetBodySimulated(Falling, true);
    // The test sets no mass, so this is the scene's own value for a 100 cm cube. The impulse
    // further down is built from it.
    EXPECT_NEAR(Scene.GetBodyMass(Crate), 177.8, 0.5);
    // Three seconds in all. The crate has 150 cm to fall, which takes about 0.55 s at 980 cm/s²,
    // leaving the rest of the time to settle.
    for (int32 I = 0; I < 180; ++I)
        Scene.Step(1.f / 60.f, FVector(0, 0, -980), Moved);
    FVector Location;
    FQuat Rotation;
    ASSERT_TRUE(Scene.GetBodyPose(Crate, Location, Rotation));
    EXPECT_NEAR(Location.Z, 50.0, 1.0) << "resting on the floor";
    ASSERT_TRUE(Scene.GetBodyPose(Falling, Location, Rotation));
    // The floor's underside is at Z = -100, so a centre below that has gone right through.
    EXPECT_LT(Location.Z, -100.0) << "a body that only overlaps the floor falls through it";

    // An impulse of mass x 300 cm/s and a velocity change of 300 cm/s both start it at 300 cm/s.
    Scene.AddImpulse(Crate, FVector(Scene.GetBodyMass(Crate) * 300.0, 0, 0), false);
    // The last argument chooses the meaning: false divides the impulse by the mass, true takes the
    // vector as a change of velocity. The velocity is read back straight away, with no step in
    // between.
    EXPECT_NEAR(Scene.GetLinearVelocity(Crate).X, 300.0, 1.0);
    // Clears the first impulse so that the second starts from rest.
    Scene.SetLinearVelocity(Crate, FVector::ZeroVector);
    Scene.AddImpulse(Crate, FVector(0, 300, 0), true);
    EXPECT_NEAR(Scene.GetLinearVelocity(Crate).Y, 300.0, 1e-3);
    Scene.Step(1.f / 60.f, FVector(0, 0, -980), Moved);
    // Moved lists the bodies a step moved. The crate slides at 300 cm/s here, so it has to be in
    // the list.
    EXPECT_NE(std::find(Moved.begin(), Moved.end(), Crate), Moved.end());

    // Queries still see a simulated body; a body that stops simulating stays where it is.
    Scene.SetBodySimulated(Crate, false);
    // The pose is read again after simulation stops, so the ray below is aimed at where the crate
    // actually stayed.
    ASSERT_TRUE(Scene.GetBodyPose(Crate, Location, Rotation));
    std::vector<FPhysicsHit> Hits;
    Scene.RayCast(Location + FVector(0, 0, 300), Location, ChannelQuery(0), Hits);
    ASSERT_FALSE(Hits.empty());
    EXPECT_EQ(Hits[0].UserHandle, 2u);
}

// Bodies and swept shapes turn as the engine's quaternions turn vectors.
TEST(PhysicsScene, RotationsMatchTheEngineQuaternions)
{
    // Two turns about single axes, one of them negative, and one about a slanted axis. A swapped
    // axis or a reversed sign would put the box's tip somewhere else.
    const FQuat Rotations[] = {FQuat(FVector(0, 0, 1), 0.7), FQuat(FVector(0, 1, 0), -0.9), FQuat(FVector(1, 2, 3).GetSafeNormal(), 2.1)};
    for (const FQuat& Q : Rotations)
    {
        FPhysicsScene Scene;
        Scene.AddBody(FPhysicsShapeDesc::MakeBox(FVector(100, 5, 5)), FVector(1000, 0, 0), Q, 1, BlockAll());
        // The centre of the box's far end face, worked out with the engine's own rotation and not
        // read from the scene.
        const FVector Tip = FVector(1000, 0, 0) + Q.RotateVector(FVector(100, 0, 0));
        const FVector Out = Q.RotateVector(FVector(1, 0, 0));
        std::vector<FPhysicsHit> Hits;
        // Starts 50 cm beyond the tip and runs back along the box's length, so it must enter
        // exactly at the tip with the normal pointing outward.
        Scene.RayCast(Tip + Out * 50.0, Tip - Out * 50.0, ChannelQuery(0), Hits);
        ASSERT_EQ(Hits.size(), 1u);
        EXPECT_NEAR(FVector::Dist(Hits[0].Location, Tip), 0.0, 0.1);
        EXPECT_NEAR(FVector::DotProduct(Hits[0].ImpactNormal, Out), 1.0, 1e-3);

        // A long thin box swept sideways, turned by Q, touches a sphere placed at its turned tip.
        FPhysicsScene Other;
        Other.AddBody(FPhysicsShapeDesc::MakeSphere(1), Q.RotateVector(FVector(100, 0, 0)), FQuat::Identity, 2, BlockAll());
        FPhysicsQueryShape Stick;
        Stick.Type = FPhysicsQueryShape::EType::Box;
        // Reaches 101 cm from the centre, just past the sphere's centre at 100, so it meets the
        // sphere if the sweep turns the shape by Q as RotateVector does.
        Stick.HalfExtent = FVector(101, 0.5, 0.5);
        const FVector Side = Q.RotateVector(FVector(0, 1, 0));
        Other.Sweep(Stick, Q, Side * -50.0, Side * 50.0, ChannelQuery(0), Hits);
        ASSERT_EQ(Hits.size(), 1u);
        // The path is 100 cm long and passes the sphere's centre at time 0.5. Contact comes
        // earlier by the sphere's radius plus the stick's half thickness, 1 + 0.5 = 1.5 cm, which
        // gives 0.485.
        EXPECT_NEAR(Hits[0].Time, 0.5 - 1.5 / 100.0, 0.01);
    }
}

TEST_F(PhysicsSceneRow, QueriesWithManyShapeSizesEachUseTheirOwnSize)
{
    // Query shapes are made once per size and kept; far more sizes than are kept, asked in an
    // interleaved order, must each still sweep and test at their own size.
    std::vector<FPhysicsHit> Hits;
    std::vector<FPhysicsOverlap> Found;
    for (int32 Round = 0; Round < 2; ++Round)
        for (int32 I = 0; I < 80; ++I)
        {
            const float Radius = 1.f + float((I * 37) % 80) * 0.1f;  // 1 to 8.9 cm
            SCOPED_TRACE(testing::Message() << "radius " << Radius);
            Scene.Sweep(Sphere(Radius), FQuat::Identity, FVector(0, 0, 0), FVector(400, 0, 0), ChannelQuery(0), Hits);
            ASSERT_FALSE(Hits.empty());
            // A kept shape of the wrong size shows up here: radius 1 must stop at 89, radius 8.9
            // at 81.1.
            EXPECT_NEAR(Hits[0].Location.X, 90.0 - Radius, 0.2);
            // Its surface 9 cm short of the first box's face (x = 90), then 0.5 cm into it.
            Scene.Overlap(Sphere(Radius), FVector(81.0 - Radius, 0, 0), FQuat::Identity, ChannelQuery(0), Found);
            EXPECT_EQ(Found.size(), 0u);
            // Half a centimetre deep, which reaches the first box and none of the others.
            Scene.Overlap(Sphere(Radius), FVector(90.0 - Radius + 0.5, 0, 0), FQuat::Identity, ChannelQuery(0), Found);
            EXPECT_EQ(Found.size(), 1u);
        }
}

TEST(PhysicsScene, AChamferedBoxHullAnswersAsTheSameHullGivenInAnotherOrder)
{
    // The 24 corners of a chamfered box (axis by axis, the sign of coordinate K from bit K) have a
    // fast path; the same points in reverse order take the general one. Both must answer alike.
    const FVector Face(50, 50, 50), Inner(45, 45, 45);
    std::vector<FVector> Corners;
    for (int32 Axis = 0; Axis < 3; ++Axis)
        for (int32 Signs = 0; Signs < 8; ++Signs)
        {
            FVector P;
            // Coordinate Axis gets the face distance 50 and the other two 45. With Axis 0 and
            // Signs 5 (bits 0 and 2 set) the corner is (50, -45, 45). Eight sign patterns for each
            // of three axes make the 24 corners.
            for (int32 K = 0; K < 3; ++K)
                P[K] = ((Signs & (1 << K)) ? 1.0 : -1.0) * (K == Axis ? Face[K] : Inner[K]);
            Corners.push_back(P);
        }
    FPhysicsShapeDesc Fast;
    Fast.Type = EPhysicsShape::ConvexHull;
    Fast.Points = Corners;
    // Different on each axis, so the face distances become 100, 25 and 150 and a mix-up between
    // axes would change the answers.
    Fast.Scale = FVector(2.0, 0.5, 3.0);
    // Copied after the points and scale are set, so the two descriptions differ in point order
    // alone.
    FPhysicsShapeDesc General = Fast;
    std::reverse(General.Points.begin(), General.Points.end());
    const FQuat Pose = FQuat(FRotator(10, 35, -5));
    // One body in each scene at the same pose, so every query can be asked of both and compared.
    FPhysicsScene A, B;
    A.AddBody(Fast, FVector(0, 0, 100), Pose, 1, BlockAll());
    B.AddBody(General, FVector(0, 0, 100), Pose, 1, BlockAll());

    FPhysicsQueryShape Capsule;
    Capsule.Type = FPhysicsQueryShape::EType::Capsule;
    Capsule.Radius = 30.f;
    Capsule.HalfHeight = 80.f;
    int32 Hits = 0;
    for (int32 X = -1; X <= 1; ++X)
        for (int32 Y = -1; Y <= 1; ++Y)
            for (int32 Z = -1; Z <= 1; ++Z)
            {
                // The zero offset has no direction; skipping it leaves 26 of the 27 combinations.
                if (X == 0 && Y == 0 && Z == 0)
                    continue;
                SCOPED_TRACE(testing::Message() << X << " " << Y << " " << Z);
                // About 400 cm from the body's centre. The scaled hull reaches about 176 cm and
                // the capsule 80, so the start is always clear. The small added offset turns each
                // path slightly away from the exact axis or diagonal.
                const FVector From = FVector(0, 0, 100) + FVector(X, Y, Z).GetSafeNormal() * 400.0 + FVector(3, -7, 5);
                // From mirrored through the body's centre. The path therefore passes through the
                // centre, and each sweep must hit.
                const FVector To = FVector(0, 0, 100) - (From - FVector(0, 0, 100));
                std::vector<FPhysicsHit> HA, HB;
                A.Sweep(Capsule, FQuat::Identity, From, To, ChannelQuery(0), HA);
                B.Sweep(Capsule, FQuat::Identity, From, To, ChannelQuery(0), HB);
                // The loop indexes both arrays by the first one's size, so the sizes have to agree
                // before it runs.
                ASSERT_EQ(HA.size(), HB.size());
                for (size_t I = 0; I < HA.size(); ++I)
                {
                    ++Hits;
                    EXPECT_NEAR(HA[I].Time, HB[I].Time, 1e-5);
                    EXPECT_TRUE(HA[I].ImpactNormal.Equals(HB[I].ImpactNormal, 1e-4));
                    EXPECT_TRUE(HA[I].ImpactPoint.Equals(HB[I].ImpactPoint, 1e-2));
                }
                A.RayCast(From, To, ChannelQuery(0), HA);
                B.RayCast(From, To, ChannelQuery(0), HB);
                ASSERT_EQ(HA.size(), HB.size());
                for (size_t I = 0; I < HA.size(); ++I)
                    EXPECT_NEAR(HA[I].Time, HB[I].Time, 1e-5);
                // Overlaps part-way in: the same penetration either way.
                std::vector<FPhysicsOverlap> OA, OB;
                // Three tenths of the way from the centre to the start, roughly 120 cm out.
                // Whether the capsule overlaps there depends on the direction, but both hulls must
                // agree on it.
                const FVector Inside = FVector(0, 0, 100) + (From - FVector(0, 0, 100)) * 0.3;
                A.Overlap(Capsule, Inside, FQuat::Identity, ChannelQuery(0), OA);
                B.Overlap(Capsule, Inside, FQuat::Identity, ChannelQuery(0), OB);
                ASSERT_EQ(OA.size(), OB.size());
                for (size_t I = 0; I < OA.size(); ++I)
                {
                    EXPECT_NEAR(OA[I].PenetrationDepth, OB[I].PenetrationDepth, 1e-3);
                    EXPECT_TRUE(OA[I].Normal.Equals(OB[I].Normal, 1e-4));
                }
            }
    // One sweep hit per direction. Without this count, two scenes that both found nothing would
    // pass all the comparisons above.
    EXPECT_EQ(Hits, 26);
}

TEST(PhysicsScene, EncroachmentAndChangeStampsTellWhatMayHaveChangedAroundABody)
{
    // A capsule (radius 30) and a small box in a corner of its bounding box, clear of it; each change
    // is made after the capsule's stamp is taken.
    struct FCase
    {
        const char* Name;
        // A plain function pointer: the lambdas in the table capture nothing and receive the scene
        // and both ids as arguments, because each case gets a new scene.
        void (*Change)(FPhysicsScene&, FPhysicsBodyId Capsule, FPhysicsBodyId Box);
        bool bEncroached;  // something may have moved into the capsule
        bool bAnyChange;   // anything about the space around it may have changed
    };
    // The box spans 25 to 31 in X and Y. Its nearest edge is about 35.4 cm from the capsule's
    // axis, so it lies in the capsule's bounding box but 5.4 cm off its surface. A true last
    // argument to SetBodyTransform marks a move made by a clear sweep, which does not count as
    // encroaching; a turn of the box counts even with it. Removing a body cannot put anything into
    // the capsule, yet it changes the space around it. No case has encroachment without also
    // having a change.
    const FCase Cases[] = {
        {"nothing", [](FPhysicsScene&, FPhysicsBodyId, FPhysicsBodyId) {}, false, false},
        {"the box slides up by a clear sweep", [](FPhysicsScene& S, FPhysicsBodyId, FPhysicsBodyId B) { S.SetBodyTransform(B, FVector(27, 27, 0), FQuat::Identity, true); }, false, true},
        {"the box is put next to it", [](FPhysicsScene& S, FPhysicsBodyId, FPhysicsBodyId B) { S.SetBodyTransform(B, FVector(27, 27, 0), FQuat::Identity); }, true, true},
        {"the box turns", [](FPhysicsScene& S, FPhysicsBodyId, FPhysicsBodyId B) { S.SetBodyTransform(B, FVector(28, 28, 0), FQuat(FRotator(0, 30, 0)), true); }, true, true},
        {"the capsule turns about its axis", [](FPhysicsScene& S, FPhysicsBodyId C, FPhysicsBodyId) { S.SetBodyTransform(C, FVector::ZeroVector, FQuat(FRotator(0, 70, 0))); }, false, false},
        {"the capsule tips over", [](FPhysicsScene& S, FPhysicsBodyId C, FPhysicsBodyId) { S.SetBodyTransform(C, FVector::ZeroVector, FQuat(FRotator(30, 0, 0))); }, true, true},
        {"the capsule is put elsewhere", [](FPhysicsScene& S, FPhysicsBodyId C, FPhysicsBodyId) { S.SetBodyTransform(C, FVector(0, 500, 0), FQuat::Identity); }, true, true},
        {"the capsule moves by a clear sweep", [](FPhysicsScene& S, FPhysicsBodyId C, FPhysicsBodyId) { S.SetBodyTransform(C, FVector(0, 20, 0), FQuat::Identity, true); }, false, false},
        {"the box's filter changes", [](FPhysicsScene& S, FPhysicsBodyId, FPhysicsBodyId B) { S.SetBodyFilter(B, BlockAll(3)); }, true, true},
        {"the box's shape changes", [](FPhysicsScene& S, FPhysicsBodyId, FPhysicsBodyId B) { S.SetBodyShape(B, FPhysicsShapeDesc::MakeBox(FVector(2.0))); }, true, true},
        {"a body appears next to it", [](FPhysicsScene& S, FPhysicsBodyId, FPhysicsBodyId) { S.AddBody(FPhysicsShapeDesc::MakeSphere(2), FVector(28, -28, 0), FQuat::Identity, 9, BlockAll()); }, true, true},
        {"a body appears far away", [](FPhysicsScene& S, FPhysicsBodyId, FPhysicsBodyId) { S.AddBody(FPhysicsShapeDesc::MakeSphere(10), FVector(0, 900, 0), FQuat::Identity, 9, BlockAll()); }, false, false},
        {"the box goes away", [](FPhysicsScene& S, FPhysicsBodyId, FPhysicsBodyId B) { S.RemoveBody(B); }, false, true},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        FPhysicsScene Scene;
        const FPhysicsBodyId Capsule = Scene.AddBody(FPhysicsShapeDesc::MakeCapsule(30, 90), FVector::ZeroVector, FQuat::Identity, 1, BlockAll());
        const FPhysicsBodyId Box = Scene.AddBody(FPhysicsShapeDesc::MakeBox(FVector(3.0)), FVector(28, 28, 0), FQuat::Identity, 2, BlockAll());
        // Taken after both bodies are in, so that adding them does not count. The check on the
        // next line confirms this before the change is made.
        const uint64 Stamp = Scene.GetEncroachStamp();
        EXPECT_FALSE(Scene.HasEncroachmentSince(Capsule, Stamp, 1.f));
        Case.Change(Scene, Capsule, Box);
        EXPECT_EQ(Scene.HasEncroachmentSince(Capsule, Stamp, 1.f), Case.bEncroached);
        EXPECT_EQ(Scene.HasAnyChangeNearSince(Capsule, Stamp, 1.f), Case.bAnyChange);
    }
}

// A joint is kept through everything that rebuilds its bodies' Bullet objects (simulation on and
// off, a new shape) and goes with either body; bad joints are refused with a warning.
TEST(PhysicsScene, AJointSurvivesItsBodiesBeingRebuiltAndGoesWithEither)
{
    FPhysicsScene Scene;
    FPhysicsFilter Solid = BlockAll();
    Solid.bPhysicsEnabled = true;
    Solid.Group = 7;  // one actor's: the two never collide
    // Never simulated while the weight swings, so it stays at Z = 500 and serves as a fixed pivot.
    const FPhysicsBodyId Anchor = Scene.AddBody(FPhysicsShapeDesc::MakeBox(FVector(10)), FVector(0, 0, 500), FQuat::Identity, 1, Solid);
    const FPhysicsBodyId Weight = Scene.AddBody(FPhysicsShapeDesc::MakeSphere(10), FVector(0, 0, 400), FQuat::Identity, 2, Solid);
    FPhysicsConstraintDesc Desc;
    Desc.Body1 = Anchor;
    Desc.Body2 = Weight;
    Desc.Frame2Location = FVector(0, 0, 100);  // both frames at the anchor's centre
    const FPhysicsConstraintId Joint = Scene.AddConstraint(Desc);
    ASSERT_TRUE(Scene.IsValid(Joint));
    Scene.SetBodySimulated(Weight, true);
    std::vector<FPhysicsBodyId> Moved;
    // Steps the scene and returns how far the weight is from the pivot point. It stays at 100
    // while the joint holds and grows once the weight is free.
    auto Swing = [&](int32 Steps) {
        for (int32 I = 0; I < Steps; ++I)
            Scene.Step(1.f / 60.f, FVector(0, 0, -980), Moved);
        FVector Location;
        FQuat Rotation;
        Scene.GetBodyPose(Weight, Location, Rotation);
        return FVector::Dist(Location, FVector(0, 0, 500));
    };
    // A sideways velocity of 300 cm/s can lift the weight by about 46 cm (300² / (2 x 980)), less
    // than the 100 cm arm, so it swings below the pivot.
    Scene.AddImpulse(Weight, FVector(300, 0, 0), true);
    EXPECT_NEAR(Swing(60), 100.0, 1.0) << "a pendulum on the anchor";
    Scene.SetBodySimulated(Weight, false);
    Scene.SetBodySimulated(Weight, true);
    Scene.SetBodyShape(Weight, FPhysicsShapeDesc::MakeSphere(15));
    // No step runs between switching the anchor on and off, so it has not fallen and the distance
    // is still measured from its true centre.
    Scene.SetBodySimulated(Anchor, true);
    Scene.SetBodySimulated(Anchor, false);
    EXPECT_NEAR(Swing(60), 100.0, 1.0) << "still held after every rebuild";
    EXPECT_EQ(Scene.GetNumConstraints(), 1);
    Scene.RemoveBody(Anchor);
    EXPECT_FALSE(Scene.IsValid(Joint));
    EXPECT_EQ(Scene.GetNumConstraints(), 0);
    // One second of free fall covers about 490 cm, far more than the 100 cm the joint allowed.
    EXPECT_GT(Swing(60), 150.0) << "falls free once the anchor is gone";

    // Created here so that the count of three below takes in the refused joints and nothing logged
    // earlier.
    FLogCapture Log;
    FPhysicsConstraintDesc Bad;
    // Weight is still a valid body, so this is refused because both ends are the same body, not
    // because of a stale id.
    Bad.Body1 = Bad.Body2 = Weight;
    EXPECT_FALSE(Scene.AddConstraint(Bad).IsValid()) << "a body joined to itself";
    Bad.Body1 = Anchor;  // removed
    EXPECT_FALSE(Scene.AddConstraint(Bad).IsValid()) << "a stale body";
    // A default description names neither body, so there would be nothing to hold.
    EXPECT_FALSE(Scene.AddConstraint(FPhysicsConstraintDesc()).IsValid()) << "the world to the world";
    EXPECT_EQ(Log.Count(FName("LogPhysics"), ELogVerbosity::Warning, "constraint"), 3);
    Scene.RemoveConstraint(Joint);  // stale: ignored
}
