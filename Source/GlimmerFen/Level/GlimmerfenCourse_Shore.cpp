// AGlimmerfenCourse: zone 1, the sunny shore (course-local X below 14600). The tutorial: a sandy
// start island, stone steps, two grass plateaus across water, a cliff with two crate walls, a
// portcullis opened by a crystal, a thorn field and a round island with the first fight and campfire.
#include "GlimmerFen/Level/GlimmerfenCourse.h"

#include "Framework/StaticMeshComponent.h"

using namespace CoursePalette;

namespace
{
struct FSignText
{
    const char* Title;
    const char* Body;
};

// The shore's signs, one move each, in the order they stand along the course.
constexpr FSignText ShoreSigns[] = {
    {"WELCOME, ADVENTURER!", "WASD  -  move\nMOUSE  -  look around\nClimb the mountain and beat the King!"},
    {"JUMP!", "Press SPACE to hop\nup the stone steps"},
    {"DOUBLE JUMP!", "Press SPACE again in mid-air\nto reach the high ledge"},
    {"DASH!", "Jump, double jump, then press E\nto DASH across the water!"},
    {"SWORD!", "LEFT CLICK to swing - click again\nto combo. Smash the crates!"},
    {"TOO TOUGH?", "HOLD RIGHT CLICK to charge,\nrelease for a SPIN SLASH!"},
    {"ARCANE BOLT!", "Press C to fire a bolt.\nHit the CRYSTAL above the gate!"},
    {"THORNS!", "They sting! When your health\nruns low, press Q to HEAL"},
    {"FIRST FIGHT!", "Sword combos beat Bonkers.\nBolt (C) the ones that shoot back!"},
};

// The start beach's palms. Columns: location (cm), height (cm), lean yaw (deg).
struct FPalmSpot
{
    FVector Location;
    float Height;
    float LeanYaw;
};
constexpr FPalmSpot BeachPalms[] = {
    {{-1150, -800, 0}, 620.f, 40.f},
    {{-1250, 550, 0}, 560.f, 160.f},
    {{450, 1100, 0}, 600.f, -60.f},
    {{350, -1150, 0}, 520.f, 80.f},
    {{-500, -1250, 0}, 650.f, 110.f},
};

constexpr float ShoreBaseZ = -500.f;  // cm: every terrace of the zone stands on the sea bed
}  // namespace

void AGlimmerfenCourse::BuildSunnyShore()
{
    const FRotator Zero = FRotator::ZeroRotator;
    auto Sign = [this](const FVector& L, int32 Number) { BuildSign(L, 180.f, ShoreSigns[Number - 1].Title, ShoreSigns[Number - 1].Body); };

    // Start island, surf ring, grass patch and the start spot.
    BuildTerrace(FVector(-150, 0, 0), FVector2D(3000, 3000), Sand, DarkSand, true, ShoreBaseZ);
    AddPart(ECourseShape::Cylinder, FVector(-150, 0, WaterHeight + 4), FVector(3300, 3300, 8), Foam)->SetCastShadow(false);
    AddPart(ECourseShape::Cylinder, FVector(-700, 600, 4), FVector(900, 700, 12), LightGrass, Zero, true);
    AddArea(FVector(-350, 0, 0), 350.f);

    if (bBuildScenery)
    {
        for (const FPalmSpot& Palm : BeachPalms)
            BuildPalm(Palm.Location, Palm.Height, Palm.LeanYaw);
        for (const FPalmSpot& Palm : BeachPalms)
            AddArea(Palm.Location, 150.f);
        BuildCamperVan(FVector(-950, -350, 0), 25.f);
        AddArea(FVector(-950, -350, 0), 450.f);
        // Beach umbrella and towel.
        AddPart(ECourseShape::Cylinder, FVector(-800, 850, 130), FVector(10, 10, 260), Cream);
        AddPart(ECourseShape::Cone, FVector(-800, 850, 270), FVector(320, 320, 80), Red);
        AddPart(ECourseShape::Cube, FVector(-710, 760, 3), FVector(180, 90, 4), Teal, FRotator(0, 30, 0));
        AddArea(FVector(-800, 850, 0), 220.f);
    }

    Sign(FVector(250, 650, 0), 1);
    AddScatterArea(FVector(-150, 0, 0), FVector2D(2500, 2500), 36, 0, 11, 350.f);
    Sign(FVector(950, -650, 0), 2);

    // Stone steps, the ledge and the high plateau.
    BuildTerrace(FVector(1600, 0, 80), FVector2D(500, 1400), Stone, DarkStone, false, ShoreBaseZ);
    BuildTerrace(FVector(2100, 0, 160), FVector2D(500, 1400), Stone, DarkStone, false, ShoreBaseZ);
    BuildTerrace(FVector(2850, 0, 240), FVector2D(1000, 1800), Grass, Earth, false, ShoreBaseZ);
    Sign(FVector(2600, 650, 240), 3);
    AddScatterArea(FVector(2850, 0, 240), FVector2D(1000, 1800), 10, 1, 21, 350.f);
    BuildTerrace(FVector(3950, 0, 460), FVector2D(1200, 1800), Grass, Earth, false, ShoreBaseZ);
    Sign(FVector(4150, 650, 460), 4);
    AddScatterArea(FVector(3950, 0, 460), FVector2D(1200, 1800), 12, 1, 22, 350.f);
    BuildRock(FVector(5000, 950, WaterHeight + 40), FVector(220, 200, 180), Stone, false);
    BuildRock(FVector(4900, -1000, WaterHeight + 20), FVector(160, 160, 160), DarkStone, false);

    // The crate plateau, 900 cm of water beyond the high plateau, with its two crate walls.
    BuildTerrace(FVector(6850, 0, 460), FVector2D(2800, 2000), Grass, Earth, false, ShoreBaseZ);
    Sign(FVector(5800, 600, 460), 5);
    BuildCliffGap(FVector(6250, 0, 460), 520.f, 150.f, 1000.f);
    Breakables.push_back({FVector(6250, 0, 685), 2, 3, 40.f, 0.f, false});
    Sign(FVector(6800, 600, 460), 6);
    BuildCliffGap(FVector(7350, 0, 460), 520.f, 150.f, 1000.f);
    Breakables.push_back({FVector(7350, 0, 685), 2, 3, 55.f, 28.f, true});
    Sign(FVector(7900, 600, 460), 7);
    AddScatterArea(FVector(6850, 0, 460), FVector2D(2800, 2000), 14, 1, 31, 350.f);
    BuildPlankBridge(FVector(8250, 0, 460), FVector(8850, 0, 460), 360.f, nullptr);
    BuildTerrace(FVector(10050, 0, 460), FVector2D(2400, 1600), Grass, Earth, false, ShoreBaseZ);

    // Gate wall: two towers with buttresses around a 300 x 380 opening under the lintel.
    for (int32 S = -1; S <= 1; S += 2)
    {
        AddPart(ECourseShape::Rounded, FVector(9100, 485 * S, 810), FVector(160, 630, 700), Stone, Zero, true);
        AddPart(ECourseShape::Rounded, FVector(9060, 185 * S, 650), FVector(220, 70, 380), DarkStone, Zero, true);
        AddPart(ECourseShape::Cone, FVector(9100, 700 * S, 1260), FVector(140, 140, 200), Gold);
    }
    AddPart(ECourseShape::Rounded, FVector(9100, 0, 1000), FVector(160, 420, 320), Stone, Zero, true);
    AddPart(ECourseShape::Rounded, FVector(9100, 0, 1175), FVector(200, 1640, 40), Grass, Zero, true);
    for (int32 Y = -750; Y <= 750; Y += 250)
        AddArea(FVector(9100, Y, 460), 240.f);

    // Portcullis: gate 1 lifts it 400 cm once the crystal above the gate is shot.
    USceneComponent* Portcullis = AddPivot(FVector(9100, 0, 460));
    for (int32 K = 0; K < 6; ++K)
        AddPart(ECourseShape::Cylinder, FVector(0, -145 + 58 * K, 190), FVector(26, 26, 380), Iron, Zero, true, Portcullis);
    AddPart(ECourseShape::Cube, FVector(0, 0, 90), FVector(30, 340, 24), Iron, Zero, true, Portcullis);
    AddPart(ECourseShape::Cube, FVector(0, 0, 280), FVector(30, 340, 24), Iron, Zero, true, Portcullis);
    {
        FCourseMover& Gate = AddMover(Portcullis, ECourseMoverType::Gate);
        Gate.Id = 1;
        Gate.MoveOffset = FVector(0, 0, 400);
        Gate.Speed = 0.6f;
    }
    RuneSwitches.push_back({FVector(8910, 0, 1040), 1});
    Sign(FVector(9330, 560, 460), 8);
    BuildThornPatch(FVector(9550, -800, 460), FVector(10550, 800, 550), 41);
    AddScatterArea(FVector(10900, 0, 460), FVector2D(600, 1600), 6, 1, 42, 350.f);
    BuildPlankBridge(FVector(11250, 0, 460), FVector(11750, 0, 460), 360.f, nullptr);

    // The fight island with the first campfire.
    AddPart(ECourseShape::Cylinder, FVector(13050, 0, -35), FVector(2600, 2600, 930), Earth, Zero, true);
    AddPart(ECourseShape::Cylinder, FVector(13050, 0, 438), FVector(2640, 2640, 44), Grass, Zero, true);
    Sign(FVector(12150, 650, 460), 9);
    AddEnemy(FVector(13150, -150, 460), false, 180.f);
    AddEnemy(FVector(13650, 450, 460), true, 180.f);
    AddCampfire(FVector(13850, -650, 460), FText::Localized("Glimmerfen", "CP1", "Shore Campfire"));
    AddScatterArea(FVector(13050, 0, 460), FVector2D(2300, 2300), 14, 1, 51, 900.f);
    BuildPlankBridge(FVector(14350, 0, 460), FVector(14950, 0, 540), 360.f, nullptr);
}
