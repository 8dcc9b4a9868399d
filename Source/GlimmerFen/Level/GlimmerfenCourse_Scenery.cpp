// AGlimmerfenCourse: scenery (sea, background mountains, volcano, clouds, sea rocks) and the scatter
// pass that fills each recorded area with small seeded props while keeping clear of ground areas.
// Every random value comes from an FRandomStream in the order written here: reordering a draw
// changes every later prop.
#include "GlimmerFen/Level/GlimmerfenCourse.h"

#include "Core/Math/MathUtility.h"
#include "Core/Math/RandomStream.h"
#include "Framework/StaticMeshComponent.h"

#include <cmath>

using namespace CoursePalette;

namespace
{
// A background mountain. Columns: X, Y (cm), radius (cm), height (cm), snowy.
struct FMountainSpot
{
    double X;
    double Y;
    float Radius;
    float Height;
    bool bSnowy;
};

constexpr FMountainSpot BackgroundMountains[] = {
    {-6000, -13000, 4200, 7000, false},
    {6000, -16000, 5200, 9000, true},
    {18000, -14000, 4600, 8000, false},
    {30000, -17000, 6000, 12000, true},
    {42000, -14500, 5000, 10000, true},
    {54000, -17000, 6200, 12500, true},
    {66000, -13000, 5000, 10500, true},
    {-5000, 13500, 4000, 6500, false},
    {9000, 15500, 5600, 9500, true},
    {21000, 14000, 4400, 7500, false},
    {33000, 16500, 6200, 11500, true},
    {45000, 15000, 5200, 10500, true},
    {57000, 16500, 5800, 12000, true},
    {67000, 13500, 5000, 10000, true},
    {-14000, 0, 5000, 6000, false},
};

constexpr FLinearColor SnowyMountainColor(0.42f, 0.45f, 0.55f, 1.f);
constexpr FLinearColor GreenMountainColor(0.3f, 0.55f, 0.35f, 1.f);
constexpr FLinearColor VolcanoColor(0.25f, 0.2f, 0.22f, 1.f);

// Flower colours by number 0..3.
constexpr FLinearColor FlowerColors[] = {
    {1.f, 0.3f, 0.45f, 1.f},
    {1.f, 0.85f, 0.2f, 1.f},
    {0.95f, 0.95f, 1.f, 1.f},
    {0.55f, 0.4f, 1.f, 1.f},
};

constexpr int32 CloudStreamSeed = 1337;  // clouds and sea rocks share this stream
constexpr int32 FirstCloudSeed = 100;
constexpr int32 CloudCount = 36;
constexpr int32 SeaRockCount = 26;

FVector YawDirection(double YawDegrees)
{
    const double Rad = FMath::DegreesToRadians(YawDegrees);
    return FVector(std::cos(Rad), std::sin(Rad), 0.0);
}
}  // namespace

void AGlimmerfenCourse::BuildScenery()
{
    const double W = WaterHeight;
    AddPart(ECourseShape::Cube, FVector(30000, 0, W - 10), FVector(170000, 90000, 20), Sea)->SetCastShadow(false);
    for (const FMountainSpot& M : BackgroundMountains)
        BuildConeMountain(FVector(M.X, M.Y, W - 50), M.Radius, M.Height, M.bSnowy ? SnowyMountainColor : GreenMountainColor, M.bSnowy);

    // The volcano at the far end, its lava glow and four lava streams.
    BuildConeMountain(FVector(74000, 0, W - 50), 9000.f, 11000.f, VolcanoColor, false);
    AddPart(ECourseShape::Sphere, FVector(74000, 0, W + 10300), FVector(2600, 2600, 1500), Fire)->SetCastShadow(false);
    for (int32 I = 0; I < 4; ++I)
    {
        const double A = 200.0 + 90.0 * I;
        const FVector D = YawDirection(A);
        AddPart(ECourseShape::Cube, FVector(74000 + 4300 * D.X, 4300 * D.Y, W + 5600), FVector(500, 260, 5600), Flame, FRotator(39, A, 0))->SetCastShadow(false);
    }

    // Clouds float 3000 to 9500 to either side of the course, never above it. The values are
    // computed in single precision, as the stream's draws are.
    FRandomStream Stream(CloudStreamSeed);
    for (int32 I = 0; I < CloudCount; ++I)
    {
        const float X = 70000.f * Stream.FRand() - 4000.f;
        const float Side = Stream.FRand() >= 0.5f ? 1.f : -1.f;
        const float Y = Side * (6500.f * Stream.FRand() + 3000.f);
        const float Z = 5500.f * Stream.FRand() + 2500.f;
        const float Scale = 1.2f * Stream.FRand() + 1.f;
        BuildCloud(FVector(X, Y, Z), Scale, FirstCloudSeed + I);
    }
    // Sea rocks continue the same stream.
    for (int32 I = 0; I < SeaRockCount; ++I)
    {
        const float X = 67000.f * Stream.FRand() - 3000.f;
        const float Side = Stream.FRand() >= 0.5f ? 1.f : -1.f;
        const float Y = Side * (3200.f * Stream.FRand() + 2300.f);
        const float L = 450.f * Stream.FRand() + 250.f;
        BuildRock(FVector(X, Y, W + 0.1 * L), FVector(L, 0.8 * L, 0.7 * L), I % 2 == 1 ? Stone : DarkStone, false);
        AddPart(ECourseShape::Cylinder, FVector(X, Y, W + 2), FVector(1.4 * L, 1.2 * L, 6), Foam)->SetCastShadow(false);
    }
}

void AGlimmerfenCourse::BuildScatter(const FCourseScatterArea& Area)
{
    FRandomStream Stream(Area.Seed);
    auto Draw = [&Stream]() -> double { return Stream.FRand(); };
    const FVector& C = Area.Center;
    for (int32 Item = 0; Item < Area.Count; ++Item)
    {
        // Items fall within the middle 90 % of the area.
        const float X = static_cast<float>(C.X + Area.Extent.X * (0.9 * Draw() - 0.45));
        const float Y = static_cast<float>(C.Y + Area.Extent.Y * (0.9 * Draw() - 0.45));
        const FVector P(X, Y, C.Z);
        const bool bOnPath = std::abs(P.Y - C.Y) < Area.PathHalfWidth;
        const int32 Kind = static_cast<int32>(10.0 * Draw());

        // Nothing grows within a ground area (of any zone) at about the same height. A skipped
        // item has used only its three draws.
        if (IsInGroundArea(P, bOnPath ? 60.f : 260.f))
            continue;

        const bool bOddKind = Kind % 2 == 1;
        switch (Area.Style)
        {
        case 0:  // beach
            if (Kind <= 3)
                BuildPebble(P, static_cast<float>(25.0 + 35.0 * Draw()), bOddKind ? Stone : Cream);
            else if (Kind <= 6)
                BuildTuft(P, Fern, static_cast<float>(0.8 + 0.4999999 * Draw()));
            else
                AddPart(ECourseShape::Sphere, P + FVector(0, 0, 6), FVector(40, 40, 18),
                        bOddKind ? FLinearColor(1.f, 0.3f, 0.02f, 1.f) : FLinearColor(1.f, 0.5f, 0.6f, 1.f));
            break;
        case 1:  // meadow
            if (Kind <= 3)
                BuildTuft(P, bOddKind ? LightGrass : Leaf, static_cast<float>(0.8 + 0.6 * Draw()));
            else if (Kind <= 6)
                BuildFlower(P, FlowerColors[static_cast<int32>(4.0 * Draw())]);
            else if (!bOnPath)
            {
                const double R = Draw();
                if (Kind == 9)
                    BuildRoundTree(P, static_cast<float>(380.0 + 140.0 * R), Leaf);
                else
                    BuildRock(P + FVector(0, 0, 30), FVector(90.0 + 70.0 * R), Stone, false);
            }
            break;
        case 2:  // woods
            if (Kind <= 2)
                BuildTuft(P, Moss, static_cast<float>(0.9 + 0.6 * Draw()));
            else if (Kind <= 4)
            {
                const double A = Draw();
                const double B = Draw();
                BuildMushroom(P, static_cast<float>(18.0 + 16.0 * B), static_cast<float>(20.0 * (A + 1.0)), bOddKind ? Red : Teal, false, FVector::ZeroVector);
            }
            else if (bOnPath)
                BuildFlower(P, FlowerColors[static_cast<int32>(4.0 * Draw())]);
            else
            {
                const double R = Draw();
                if (Kind <= 7)
                    BuildPineTree(P, static_cast<float>(520.0 + 300.0 * R), bOddKind ? Pine : DarkPine, false);
                else
                    BuildRoundTree(P, static_cast<float>(420.0 + 180.0 * R), Leaf);
            }
            break;
        default:  // snow
            if (Kind <= 3)
            {
                const double S = 40.0 * (Draw() + 1.0);
                AddPart(ECourseShape::Sphere, P + FVector(0, 0, 0.2 * S), FVector(S, 0.85 * S, 0.55 * S), BlueGrey, FRotator(0, 7 * S, 0));
            }
            else if (Kind <= 5)
            {
                const double A = Draw();
                const double B = Draw();
                AddPart(ECourseShape::Sphere, P + FVector(0, 0, 10), FVector(80 + 60 * B, 80 + 60 * A, 50), Snow);
            }
            else if (bOnPath)
            {
                const double A = Draw();
                const double B = Draw();
                AddPart(ECourseShape::Cone, P + FVector(0, 0, 40), FVector(40, 40, 80), Ice, FRotator(40 * B - 20, 0, 40 * A - 20));
            }
            else
                BuildPineTree(P, static_cast<float>(450.0 + 250.0 * Draw()), DarkPine, true);
            break;
        }
    }
}
