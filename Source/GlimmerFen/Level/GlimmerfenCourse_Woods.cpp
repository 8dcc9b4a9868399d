// AGlimmerfenCourse: zone 2, the woods (course-local X 14600 to 38600): a forest landing, rising
// stumps, an ambush plateau, two sliding rafts, the mushroom grove with the bounce mushroom, a
// spinning log, a drawbridge lowered by a crystal, a thorn meadow and two leaf lifts to the peak.
#include "GlimmerFen/Level/GlimmerfenCourse.h"

#include "Core/Math/MathUtility.h"
#include "Framework/StaticMeshComponent.h"

using namespace CoursePalette;

namespace
{
struct FSignText
{
    const char* Title;
    const char* Body;
};

// Sign numbers in BuildMosswhisperWoods count from 1, so sign 1 is row 0 here. Inserting a row
// shifts the text of the signs after it unless their calls are renumbered.
constexpr FSignText WoodsSigns[] = {
    {"MOSSWHISPER WOODS", "Hop the stumps, ride the rafts.\nFell off? Back to your last campfire!"},
    {"AMBUSH!", "Bonkers ahead! Keep moving,\ndash out of their slams"},
    {"BOING!", "Jump on the giant mushroom\nto bounce up the cliff"},
    {"BRIDGE IS UP!", "Shoot the floating crystal (C)\nto lower the drawbridge"},
    {"LEAF LIFTS", "Hop on when the lift is low,\nride it up to the peak!"},
};

// An enemy spawn of a zone table. Every enemy of the woods faces yaw 180.
struct FEnemySpot
{
    FVector Location;
    bool bRanged;
};

// The stump trunks and the post of the spinning log reach down to the same -500 through numbers of
// their own, so a new value here has to be carried over there.
constexpr float WoodsBaseZ = -500.f;  // cm
}  // namespace

// Coordinates are fixed and course-local, and a terrace's location is the centre of its top face,
// so neighbours are kept in step by hand: the first terrace covers X 14950 to 16450 at Z 540 and
// begins where the shore's last bridge ends.
void AGlimmerfenCourse::BuildMosswhisperWoods()
{
    const FRotator Zero = FRotator::ZeroRotator;
    auto Terrace = [this](const FVector& L, const FVector2D& Size) { BuildTerrace(L, Size, ForestGrass, Earth, false, WoodsBaseZ); };
    auto Sign = [this](const FVector& L, int32 Number) { BuildSign(L, 180.f, WoodsSigns[Number - 1].Title, WoodsSigns[Number - 1].Body); };
    auto Enemies = [this](std::initializer_list<FEnemySpot> Spots) {
        for (const FEnemySpot& Spot : Spots)
            AddEnemy(Spot.Location, Spot.bRanged, 180.f);
    };

    Terrace(FVector(15700, 0, 540), FVector2D(1500, 2000));
    Sign(FVector(15300, 700, 540), 1);
    AddScatterArea(FVector(15700, 0, 540), FVector2D(1500, 2000), 16, 2, 61, 400.f);

    // Six stumps stepping up 60 cm each, zig-zagging across the course line.
    for (int32 K = 0; K < 6; ++K)
    {
        const double X = 16900 + 520 * K;
        const double Y = K % 2 == 0 ? 250 : -250;
        const double T = 600 + 60 * K;
        // The trunk runs from -500 to 30 below the step height T, and the 44 thick cap hides its
        // end. For K = 0, T is 600 and H is 1070: the trunk's centre lies at 35 and its top at
        // 570, while the cap spans 556 to 600.
        const double H = T + 500 - 30;
        AddPart(ECourseShape::Cylinder, FVector(X, Y, -500 + H / 2), FVector(400, 400, H), Bark, Zero, true);
        AddPart(ECourseShape::Cylinder, FVector(X, Y, T - 22), FVector(440, 440, 44), Tan, Zero, true);
        AddPart(ECourseShape::Cylinder, FVector(X, Y, T + 1), FVector(260, 260, 4), Wood);
        if (bBuildScenery && K % 2 == 0)
            BuildMushroom(FVector(X - 130, Y + 130, T - 40), 30.f, 40.f, Teal, false, FVector::ZeroVector);
    }

    Terrace(FVector(21250, 0, 960), FVector2D(3000, 2600));
    Sign(FVector(20100, 900, 960), 2);
    Enemies({{{21300, 450, 960}, false}, {{21900, -450, 960}, false}, {{22300, 700, 960}, true}});
    // The path half-width of 900 keeps trees out of the fight: with an extent of 2400, items land
    // at most 1080 to either side, so trees fit only in the strips from 900 to 1080.
    AddScatterArea(FVector(21250, 0, 960), FVector2D(2800, 2400), 18, 2, 81, 900.f);

    // Two rafts sliding across the water in opposite phase, up to 450 cm either side.
    const double RaftX[2] = {23250, 23900};
    const float RaftPhase[2] = {0.f, static_cast<float>(PI)};
    // With logs 400 long, the rafts cover X 23050 to 23450 and 23700 to 24100. That leaves gaps of
    // 300, 250 and 300 between the terrace edges at 22750 and 24400.
    for (int32 Raft = 0; Raft < 2; ++Raft)
    {
        USceneComponent* Pivot = AddPivot(FVector(RaftX[Raft], 0, 960));
        const double LogY[4] = {-112, -37, 38, 113};
        // The pitch of 90 lays the cylinder down, so its height of 400 becomes the log's length
        // along X.
        for (int32 Log = 0; Log < 4; ++Log)
            AddPart(ECourseShape::Cylinder, FVector(0, LogY[Log], -35), FVector(72, 72, 400), Log % 2 == 0 ? Bark : Wood, FRotator(90, 0, 0), true, Pivot);
        AddPart(ECourseShape::Cube, FVector(0, 0, -10), FVector(380, 300, 20), Wood, Zero, true, Pivot);
        AddPart(ECourseShape::Cylinder, FVector(150, 0, 40), FVector(14, 14, 100), DarkWood, Zero, false, Pivot);
        AddPart(ECourseShape::Cube, FVector(150, 30, 70), FVector(4, 60, 40), Red, Zero, false, Pivot);
        FCourseMover& Mover = AddMover(Pivot, ECourseMoverType::Bob);
        Mover.MoveOffset = FVector(0, 450, 0);
        Mover.Period = 5.f;
        Mover.Phase = RaftPhase[Raft];
    }

    // The mushroom grove and the bounce up to the upper plateau.
    Terrace(FVector(25400, 0, 960), FVector2D(2000, 2000));
    Sign(FVector(25450, 650, 960), 3);
    AddCampfire(FVector(24950, -600, 960), FText::Localized("Glimmerfen", "CP2", "Mushroom Grove"));
    // Built even without scenery, because the route needs it: the next plateau starts at X 26500,
    // 350 further on and 640 higher.
    BuildMushroom(FVector(26150, 0, 960), 170.f, 40.f, Red, true, FVector(450, 0, 1550));
    AddArea(FVector(26150, 0, 960), 380.f);
    if (bBuildScenery)
    {
        BuildMushroom(FVector(25950, -700, 960), 120.f, 260.f, Teal, false, FVector::ZeroVector);
        BuildMushroom(FVector(24750, 750, 960), 140.f, 320.f, Red, false, FVector::ZeroVector);
        BuildMushroom(FVector(26150, 700, 960), 90.f, 180.f, Gold, false, FVector::ZeroVector);
        AddArea(FVector(25950, -700, 960), 220.f);
        AddArea(FVector(24750, 750, 960), 220.f);
        AddArea(FVector(26150, 700, 960), 220.f);
    }
    AddScatterArea(FVector(25400, 0, 960), FVector2D(2000, 2000), 14, 2, 71, 400.f);

    Terrace(FVector(28000, 0, 1600), FVector2D(3000, 2600));
    Enemies({{{28100, 500, 1600}, false}, {{28700, -150, 1600}, false}, {{29000, -750, 1600}, true}});
    AddScatterArea(FVector(28000, 0, 1600), FVector2D(2800, 2400), 18, 2, 91, 900.f);

    // Spinning log: a cross of two beams turning 30 degrees per second on a tall post.
    AddPart(ECourseShape::Cylinder, FVector(30100, 0, 515), FVector(240, 240, 2030), Bark, Zero, true);
    {
        USceneComponent* Pivot = AddPivot(FVector(30100, 0, 1600));
        AddPart(ECourseShape::Cylinder, FVector(0, 0, -40), FVector(320, 320, 80), Tan, Zero, true, Pivot);
        for (int32 K = 0; K < 2; ++K)
        {
            const FRotator BeamYaw(0, 90.0 * K, 0);
            AddPart(ECourseShape::Rounded, FVector(0, 0, -30), FVector(1150, 240, 60), K == 0 ? Wood : DarkWood, BeamYaw, true, Pivot);
            // Clearance is tight: a knob at 560 with a radius of 35 reaches 595 from the hub, and
            // the plateau edges are 600 away, at X 29500 and 30700.
            AddPart(ECourseShape::Sphere, BeamYaw.RotateVector(FVector(-560, 0, 10)), FVector(70, 70, 70), Red, Zero, false, Pivot);
            AddPart(ECourseShape::Sphere, BeamYaw.RotateVector(FVector(560, 0, 10)), FVector(70, 70, 70), Red, Zero, false, Pivot);
        }
        // For a spin mover the offset is a rate, so a full turn takes 360 / 30 = 12 seconds. For
        // the drawbridge's gate mover it is the whole swing.
        AddMover(Pivot, ECourseMoverType::Spin).RotateOffset = FRotator(0, 30, 0);
    }

    Terrace(FVector(31400, 0, 1600), FVector2D(1400, 1800));
    Sign(FVector(31050, 600, 1600), 4);
    AddScatterArea(FVector(31400, 0, 1600), FVector2D(1400, 1800), 8, 2, 92, 400.f);
    BuildRock(FVector(32700, 1150, 1800), FVector(320, 300, 220), DarkStone, true);
    // The 2 has to match the drawbridge's Gate.Id below; that number is what ties the crystal to
    // the bridge.
    RuneSwitches.push_back({FVector(32700, 1150, 2030), 2});

    // Drawbridge: stands upright until gate 2 swings it down over X 32100 to 33920.
    {
        // The pivot is the hinge at the far end. At pitch -90 the deck's local -X points up, so
        // its free end stands at Z 3420. The gate's +90 brings the pitch to 0 and the free end to
        // X 32100, the near plateau's edge.
        USceneComponent* Pivot = AddPivot(FVector(33920, 0, 1600), FRotator(-90, 0, 0));
        BuildPlankBridge(FVector(-1820, 0, 0), FVector::ZeroVector, 360.f, Pivot);
        FCourseMover& Gate = AddMover(Pivot, ECourseMoverType::Gate);
        Gate.Id = 2;
        Gate.RotateOffset = FRotator(90, 0, 0);
        Gate.Speed = 0.45f;
    }
    for (int32 Side = -1; Side <= 1; Side += 2)
    {
        const double Y = 250.0 * Side;
        AddPart(ECourseShape::Cylinder, FVector(33960, Y, 1800), FVector(60, 60, 400), DarkWood, Zero, true);
        AddPart(ECourseShape::Sphere, FVector(33960, Y, 2010), FVector(80, 80, 80), Gold);
        AddArea(FVector(33960, Y, 1600), 150.f);
    }

    // The thorn meadow with the third campfire, then the leaf lifts up to the peak.
    Terrace(FVector(35420, 0, 1600), FVector2D(3000, 2600));
    BuildThornPatch(FVector(34400, -1250, 1600), FVector(35000, -650, 1690), 101);
    BuildThornPatch(FVector(35600, 650, 1600), FVector(36200, 1250, 1690), 103);
    // Centred on the first thorn patch. The patch is 600 square, so its corners are about 424 from
    // the centre and the radius of 450 takes them in; the next area does the same for the second
    // patch.
    AddArea(FVector(34700, -950, 1600), 450.f);
    AddArea(FVector(35900, 950, 1600), 450.f);
    Enemies({{{35100, 0, 1600}, false}, {{35800, -450, 1600}, false}, {{36300, 200, 1600}, true}});
    AddCampfire(FVector(36550, 650, 1600), FText::Localized("Glimmerfen", "CP3", "Woodland Edge"));
    Sign(FVector(36600, -950, 1600), 5);
    AddScatterArea(FVector(35420, 0, 1600), FVector2D(2800, 2400), 16, 2, 102, 900.f);
    // The heights are chosen to meet: 170 either side of 1770 gives 1600, the meadow's level, to
    // 1940, and 170 either side of 2110 gives 1940 to 2280. Half a cycle between the phases puts
    // the first lift high while the second is low, so the hero can change at 1940.
    BuildLeafLift(FVector(37450, 0, 1770), 170.f, 0.f);
    BuildLeafLift(FVector(38150, 0, 2110), 170.f, static_cast<float>(PI));
}
