// AGlimmerfenCourse: zone 3, the peak (course-local X 38600 to 57900 and the stairs to the summit):
// snowy ledges climbed by double jumps, the frost ledge, seven sinking ice floes, a ridge of four
// swinging hammers, a plateau of fire vents and the summit camp with its stairs and braziers.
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

constexpr FSignText PeakSigns[] = {
    {"FROSTFIRE PEAK", "Double jump up the ledges.\nThe King waits at the top!"},
    {"THIN ICE!", "The floes crack under your feet -\nkeep moving!"},
    {"HAMMER RIDGE", "Time your run between swings.\nA dash makes you untouchable!"},
    {"FIRE VENTS!", "They sputter before they blow.\nRun past between the jets!"},
    {"THE KING AWAITS", "Rest at the campfire first -\nlose, and you'll wake up here."},
};

struct FEnemySpot
{
    FVector Location;
    bool bRanged;
};

constexpr float PeakBaseZ = -500.f;  // cm
}  // namespace

void AGlimmerfenCourse::BuildFrostfirePeak()
{
    const FRotator Zero = FRotator::ZeroRotator;
    auto Terrace = [this](const FVector& L, const FVector2D& Size, const FLinearColor& Side) { BuildTerrace(L, Size, Snow, Side, false, PeakBaseZ); };
    auto Sign = [this](const FVector& L, int32 Number) { BuildSign(L, 180.f, PeakSigns[Number - 1].Title, PeakSigns[Number - 1].Body); };
    auto Enemies = [this](std::initializer_list<FEnemySpot> Spots) {
        for (const FEnemySpot& Spot : Spots)
            AddEnemy(Spot.Location, Spot.bRanged, 180.f);
    };

    Terrace(FVector(39250, 0, 2280), FVector2D(1200, 1800), BlueGrey);
    Sign(FVector(38950, 600, 2280), 1);
    AddScatterArea(FVector(39250, 0, 2280), FVector2D(1200, 1800), 8, 3, 110, 400.f);

    // Four ledges, each 200 higher and 600 sideways from the last: a double jump apiece.
    for (int32 K = 0; K < 4; ++K)
    {
        const FVector At(40250 + 800 * K, K % 2 == 0 ? -300 : 300, 2480 + 200 * K);
        Terrace(At, FVector2D(800, 1100), BlueGrey);
        AddScatterArea(At, FVector2D(800, 1100), 4, 3, 111 + K, 350.f);
    }

    Terrace(FVector(44450, 0, 3280), FVector2D(2800, 2400), BlueGrey);
    AddCampfire(FVector(43600, -700, 3280), FText::Localized("Glimmerfen", "CP4", "Frost Ledge"));
    Enemies({{{44600, -300, 3280}, false}, {{45000, 450, 3280}, false}, {{45300, -800, 3280}, true}});
    Sign(FVector(45550, 850, 3280), 2);
    AddScatterArea(FVector(44450, 0, 3280), FVector2D(2600, 2200), 14, 3, 120, 900.f);

    // Seven ice floes; standing on one makes it shake and sink.
    for (int32 K = 0; K < 7; ++K)
    {
        USceneComponent* Pivot = AddPivot(FVector(46350 + 600 * K, K % 2 == 0 ? 200 : -200, 3280));
        UStaticMeshComponent* Slab = AddPart(ECourseShape::Rounded, FVector(0, 0, -45), FVector(440, 440, 90), Ice, FRotator(0, 17.0 * K, 0), true, Pivot);
        AddPart(ECourseShape::Cone, FVector(0, 0, -170), FVector(340, 340, 180), Scaled(Ice, 0.8f), FRotator(180, 0, 0), false, Pivot);
        AddPart(ECourseShape::Rounded, FVector(0, 0, -2), FVector(350, 350, 10), Snow, FRotator(0, 17.0 * K, 0), false, Pivot);
        AddMover(Pivot, ECourseMoverType::Floe).FloeBody = Slab;
    }

    Terrace(FVector(52250, 0, 3280), FVector2D(3600, 1200), BlueGrey);
    Sign(FVector(50700, 400, 3280), 3);

    // Four hammers swinging +-62 degrees across the ridge, a third of a cycle apart.
    for (int32 K = 0; K < 4; ++K)
    {
        const double X = 51200 + 700 * K;
        AddPart(ECourseShape::Cylinder, FVector(X, -760, 1885), FVector(70, 70, 4770), DarkWood, Zero, true);
        AddPart(ECourseShape::Cylinder, FVector(X, 760, 1885), FVector(70, 70, 4770), DarkWood, Zero, true);
        AddPart(ECourseShape::Cylinder, FVector(X, 0, 4270), FVector(60, 60, 1600), DarkWood, FRotator(0, 0, 90), true);
        USceneComponent* Swing = AddPivot(FVector(X, 0, 4230));
        AddPart(ECourseShape::Cylinder, FVector(0, 0, -420), FVector(26, 26, 840), Iron, Zero, false, Swing);
        USceneComponent* Head = AddPivot(FVector(0, 0, -850), Zero, Swing);
        AddPart(ECourseShape::Cylinder, FVector::ZeroVector, FVector(220, 220, 360), K % 2 == 0 ? Wood : Red, FRotator(90, 0, 0), false, Head);
        AddPart(ECourseShape::Cylinder, FVector(-185, 0, 0), FVector(236, 236, 24), Iron, FRotator(90, 0, 0), false, Head);
        AddPart(ECourseShape::Cylinder, FVector(185, 0, 0), FVector(236, 236, 24), Iron, FRotator(90, 0, 0), false, Head);
        AddArea(FVector(X, 0, 3280), 300.f);
        FCourseMover& Mover = AddMover(Swing, ECourseMoverType::Swing);
        Mover.RotateOffset = FRotator(0, 0, 62);
        Mover.Period = 2.8f;
        Mover.Phase = 2.1f * K;
        Mover.HammerHead = Head;
        Mover.HammerRadius = 170.f;
    }

    // The vent plateau: three jets staggered by 0, 1 and 2 s in their 3.2 s cycle.
    Terrace(FVector(55850, 0, 3480), FVector2D(3200, 2800), DarkStone);
    Sign(FVector(54600, 950, 3480), 4);
    BuildFireVent(FVector(54950, -450, 3480), 0.f);
    BuildFireVent(FVector(55350, 400, 3480), 1.f);
    BuildFireVent(FVector(55750, -100, 3480), 2.f);
    Enemies({{{56350, 550, 3480}, false}, {{56650, -250, 3480}, false}, {{57050, -850, 3480}, true}});
    AddScatterArea(FVector(55850, 0, 3480), FVector2D(3000, 2600), 12, 3, 131, 900.f);
    BuildPlankBridge(FVector(57450, 0, 3480), FVector(57950, 0, 3480), 360.f, nullptr);

    // The summit camp, its stairs up to the arena level (3780) and two unlit braziers.
    Terrace(FVector(58650, 0, 3480), FVector2D(1400, 1700), BlueGrey);
    AddCampfire(FVector(58700, -400, 3480), FText::Localized("Glimmerfen", "CP5", "Summit Camp"));
    Sign(FVector(58300, 550, 3480), 5);
    AddScatterArea(FVector(58650, 0, 3480), FVector2D(1400, 1700), 8, 3, 132, 400.f);
    for (int32 K = 0; K < 8; ++K)
        AddPart(ECourseShape::Rounded, FVector(59380 + 60 * K, 0, 3367.5 + 37.5 * K), FVector(62, 760, 300), K % 2 == 0 ? Stone : BlueGrey, Zero, true);
    for (int32 Side = -1; Side <= 1; Side += 2)
    {
        BuildBrazier(FVector(59250, 520.0 * Side, 3480), false);
        AddArea(FVector(59250, 520.0 * Side, 3480), 200.f);
    }
}
