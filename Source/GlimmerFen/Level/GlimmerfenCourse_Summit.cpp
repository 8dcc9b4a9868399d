// AGlimmerfenCourse: the summit arena (course-local X from 57900): a round snowy arena ringed by
// eight braziers, the boss's throne, a sunken ring of crystal pillars that rises to close the arena
// (gate 100), and a treasure chest whose lid opens as a beam of light rises (gate 101).
#include "GlimmerFen/Level/GlimmerfenCourse.h"

#include "Core/Math/MathUtility.h"
#include "Framework/StaticMeshComponent.h"

#include <cmath>

using namespace CoursePalette;

namespace
{
FVector YawDirection(double YawDegrees)
{
    const double Rad = FMath::DegreesToRadians(YawDegrees);
    return FVector(std::cos(Rad), std::sin(Rad), 0.0);
}

// One part of the throne, relative to (X0, 0, Z0) at the arena's far side.
struct FThronePart
{
    ECourseShape Shape;
    FVector Offset;  // cm from (X0, 0, Z0)
    FVector Size;    // cm
    FLinearColor Color;
    bool bSolid;
};

// In creation order; each finial follows its arm.
constexpr FThronePart ThroneParts[] = {
    {ECourseShape::Rounded, {0, 0, 60}, {400, 500, 120}, DarkStone, true},     // plinth
    {ECourseShape::Rounded, {60, 0, 400}, {120, 460, 700}, Red, true},         // back
    {ECourseShape::Rounded, {-20, 0, 175}, {300, 420, 110}, Red, true},        // seat
    {ECourseShape::Rounded, {-20, -230, 280}, {300, 60, 90}, Gold, true},      // arm
    {ECourseShape::Sphere, {60, -200, 790}, {120, 120, 120}, Gold, false},     // finial
    {ECourseShape::Rounded, {-20, 230, 280}, {300, 60, 90}, Gold, true},       // arm
    {ECourseShape::Sphere, {60, 200, 790}, {120, 120, 120}, Gold, false},      // finial
    {ECourseShape::Cone, {60, 0, 850}, {160, 160, 220}, Gold, false},          // crown
};
}  // namespace

void AGlimmerfenCourse::BuildSummit()
{
    const FRotator Zero = FRotator::ZeroRotator;
    ArenaRadius = 1900.f;
    ArenaCenter = FVector(61780, 0, 3780);
    BossSpawnPoint = FVector(62280, 0, 3780);
    const FVector C = ArenaCenter;
    const double R = ArenaRadius;

    BuildTerrace(C, FVector2D(2 * R, 2 * R), Snow, DarkStone, true, -500.f);
    AddPart(ECourseShape::Cylinder, C + FVector(0, 0, 2), FVector(2 * R - 1000, 2 * R - 1000, 6), Stone);
    AddPart(ECourseShape::Cylinder, C + FVector(0, 0, 4), FVector(2 * R - 1300, 2 * R - 1300, 6), Snow);
    AddPart(ECourseShape::Cylinder, C + FVector(0, 0, 6), FVector(700, 700, 6), Scaled(Rune, 0.7f));

    // Eight braziers 1650 from the centre; the even ones are lit.
    for (int32 I = 0; I < 8; ++I)
        BuildBrazier(C + YawDirection(22.5 + 45.0 * I) * (R - 250), I % 2 == 0);

    const FVector Throne(C.X + R - 350, 0, C.Z);
    for (const FThronePart& Part : ThroneParts)
        AddPart(Part.Shape, Throne + Part.Offset, Part.Size, Part.Color, Zero, Part.bSolid);

    // Treasure chest facing the arena centre; gate 101 tips its lid up by 105 degrees.
    {
        USceneComponent* Chest = AddPivot(FVector(C.X + R - 750, 0, C.Z), FRotator(0, 180, 0));
        AddPart(ECourseShape::Rounded, FVector(0, 0, 60), FVector(180, 260, 120), Wood, Zero, true, Chest);
        AddPart(ECourseShape::Cube, FVector(0, 0, 60), FVector(186, 40, 126), Gold, Zero, false, Chest);
        USceneComponent* Lid = AddPivot(FVector(-90, 0, 120), Zero, Chest);
        AddPart(ECourseShape::Rounded, FVector(90, 0, 25), FVector(186, 266, 50), DarkWood, Zero, false, Lid);
        AddPart(ECourseShape::Sphere, FVector(185, 0, 10), FVector(30, 30, 30), Gold, Zero, false, Lid);
        FCourseMover& Gate = AddMover(Lid, ECourseMoverType::Gate);
        Gate.Id = 101;
        Gate.RotateOffset = FRotator(105, 0, 0);
        Gate.Speed = 0.7f;
    }
    // The light beam starts below the floor and rises 3050 over the chest with gate 101.
    {
        USceneComponent* Beam = AddPivot(FVector(62930, 0, C.Z - 3000));
        AddPart(ECourseShape::Cylinder, FVector(0, 0, 1500), FVector(120, 120, 3000), Gold, Zero, false, Beam)->SetCastShadow(false);
        AddPart(ECourseShape::Cylinder, FVector(0, 0, 1500), FVector(220, 220, 3000), FLinearColor(1.f, 0.95f, 0.7f, 1.f), Zero, false, Beam)
            ->SetCastShadow(false);
        FCourseMover& Gate = AddMover(Beam, ECourseMoverType::Gate);
        Gate.Id = 101;
        Gate.MoveOffset = FVector(0, 0, 3050);
        Gate.Speed = 0.35f;
    }
    // Crystal ring: fifty pillars hidden 175 below the floor until gate 100 lifts them 860.
    {
        USceneComponent* Ring = AddPivot(C);
        for (int32 I = 0; I < 50; ++I)
        {
            const double Yaw = 7.2 * I;
            const FVector D = YawDirection(Yaw);
            const bool bTall = I % 3 == 0;
            AddPart(ECourseShape::Cylinder, FVector(1850 * D.X, 1850 * D.Y, bTall ? -555 : -505), FVector(270, 270, bTall ? 760 : 660),
                    I % 2 == 1 ? Rune : Scaled(Rune, 0.75f), FRotator(0, Yaw, 0), true, Ring);
            AddPart(ECourseShape::Cone, FVector(1850 * D.X, 1850 * D.Y, -115), FVector(250, 250, 140), Toward(Rune, White, 0.35f), Zero, false, Ring);
        }
        FCourseMover& Gate = AddMover(Ring, ECourseMoverType::Gate);
        Gate.Id = 100;
        Gate.MoveOffset = FVector(0, 0, 860);
        Gate.Speed = 1.2f;
    }
    // Boulders round the rim, leaving yaw 180 (where the stairs arrive) open.
    if (bBuildScenery)
        for (int32 J = 0; J < 6; ++J)
            BuildRock(C + YawDirection(60.0 + 48.0 * J) * (R + 150) - FVector(0, 0, 80), FVector(320, 280, 260), BlueGrey, false);
}
