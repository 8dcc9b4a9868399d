// AGlimmerfenCourse: decorative props — trees, palms, pebbles, flowers, grass tufts, the camper van,
// background cone mountains and drifting clouds. Only some lower parts are solid.
#include "GlimmerFen/Level/GlimmerfenCourse.h"

#include "Core/Math/MathUtility.h"
#include "Core/Math/RandomStream.h"
#include "Core/Math/RotationMatrix.h"
#include "Framework/StaticMeshComponent.h"

#include <cmath>

using namespace CoursePalette;

namespace
{
// Unit vector in the horizontal plane: 0 degrees gives +X and 90 degrees gives +Y. Callers scale
// it to place parts round a centre.
FVector YawDirection(double YawDegrees)
{
    const double Rad = FMath::DegreesToRadians(YawDegrees);
    return FVector(std::cos(Rad), std::sin(Rad), 0.0);
}

// One part of the camper van, relative to its pivot.
struct FVanPart
{
    ECourseShape Shape;
    FVector Location;  // cm
    FVector Size;      // cm
    FLinearColor Color;
    FRotator Rotation;  // deg
    // Passed on to AddPart. The body and the tyres are solid, while the glass, hubcaps, lamps,
    // roof load and awning are not.
    bool bSolid;
};

constexpr FLinearColor VanTeal(0.05f, 0.6f, 0.6f, 1.f);
constexpr FLinearColor VanCream(0.98f, 0.92f, 0.78f, 1.f);
constexpr FLinearColor VanGlass(0.25f, 0.5f, 0.75f, 1.f);

// The van's parts in creation order: body, then the -Y side, then the +Y side, then the roof load
// and the awning. Columns: shape, location, size, colour, rotation, solid.
constexpr FVanPart VanParts[] = {
    {ECourseShape::Rounded, {0, 0, 120}, {440, 210, 150}, VanTeal, {0, 0, 0}, true},
    {ECourseShape::Rounded, {0, 0, 215}, {440, 212, 90}, VanCream, {0, 0, 0}, true},
    {ECourseShape::Rounded, {-30, 0, 275}, {330, 190, 40}, VanCream, {0, 0, 0}, true},
    {ECourseShape::Rounded, {222, 0, 205}, {12, 180, 70}, VanGlass, {-10, 0, 0}, false},
    // -Y side
    {ECourseShape::Rounded, {40, -106, 205}, {110, 8, 60}, VanGlass, {0, 0, 0}, false},
    {ECourseShape::Rounded, {-110, -106, 205}, {90, 8, 60}, VanGlass, {0, 0, 0}, false},
    {ECourseShape::Cylinder, {-140, -100, 52}, {100, 100, 36}, Charcoal, {0, 0, 90}, true},
    {ECourseShape::Cylinder, {-140, -120, 52}, {46, 46, 6}, Cream, {0, 0, 90}, false},
    {ECourseShape::Cylinder, {140, -100, 52}, {100, 100, 36}, Charcoal, {0, 0, 90}, true},
    {ECourseShape::Cylinder, {140, -120, 52}, {46, 46, 6}, Cream, {0, 0, 90}, false},
    {ECourseShape::Sphere, {224, -70, 135}, {26, 34, 34}, Gold, {0, 0, 0}, false},
    // +Y side
    {ECourseShape::Rounded, {40, 106, 205}, {110, 8, 60}, VanGlass, {0, 0, 0}, false},
    {ECourseShape::Rounded, {-110, 106, 205}, {90, 8, 60}, VanGlass, {0, 0, 0}, false},
    {ECourseShape::Cylinder, {-140, 100, 52}, {100, 100, 36}, Charcoal, {0, 0, 90}, true},
    {ECourseShape::Cylinder, {-140, 120, 52}, {46, 46, 6}, Cream, {0, 0, 90}, false},
    {ECourseShape::Cylinder, {140, 100, 52}, {100, 100, 36}, Charcoal, {0, 0, 90}, true},
    {ECourseShape::Cylinder, {140, 120, 52}, {46, 46, 6}, Cream, {0, 0, 90}, false},
    {ECourseShape::Sphere, {224, 70, 135}, {26, 34, 34}, Gold, {0, 0, 0}, false},
    // roof load and awning
    {ECourseShape::Sphere, {-20, 0, 305}, {380, 70, 14}, Fire, {0, 0, 0}, false},
    {ECourseShape::Rounded, {-150, 40, 315}, {70, 60, 50}, Wood, {0, 12, 0}, false},
    {ECourseShape::Cube, {-20, -190, 255}, {300, 170, 8}, Red, {0, 0, -12}, false},
    {ECourseShape::Cylinder, {-160, -270, 120}, {8, 8, 240}, Iron, {0, 0, 0}, false},
    {ECourseShape::Cylinder, {120, -270, 120}, {8, 8, 240}, Iron, {0, 0, 0}, false},
};
}  // namespace

// L is the foot of the tree and each measure is a fraction of Height, so a tree keeps its
// proportions at any size. Parts are placed by their centre: the trunk is centred at 0.14 H and
// 0.28 H long, so it runs from the ground to 0.28 H.
void AGlimmerfenCourse::BuildPineTree(const FVector& L, float Height, const FLinearColor& Color, bool bSnowy)
{
    const double H = Height;
    AddPart(ECourseShape::Cylinder, L + FVector(0, 0, 0.14 * H), FVector(0.09 * H, 0.09 * H, 0.28 * H), Bark, FRotator::ZeroRotator, true);
    for (int32 K = 0; K < 3; ++K)
    {
        // The cones are 0.36 H tall with centres 0.2 H apart, so they span 0.22 to 0.58 H, 0.42 to
        // 0.78 H and 0.62 to 0.98 H. The lowest one starts below the top of the trunk, which
        // leaves no gap.
        const FVector At = L + FVector(0, 0, (0.40 + 0.2 * K) * H);
        const double Width = (0.46 - 0.1 * K) * H;
        // Widths shrink from 0.46 H to 0.26 H. The middle cone is darker to set the tiers apart,
        // and only the lowest one is solid.
        AddPart(ECourseShape::Cone, At, FVector(Width, Width, 0.36 * H), K == 1 ? Scaled(Color, 0.75f) : Color, FRotator(0, 25.0 * K, 0), K == 0);
        // The snow has to sit just outside the green cone or it would be hidden. Its base is
        // 0.0324 H above the cone's centre, where the cone is 0.41 Width wide against the snow's
        // 0.45, and its tip ends 0.0036 H above the cone's tip.
        if (bSnowy)
            AddPart(ECourseShape::Cone, At + FVector(0, 0, 0.108 * H), FVector(0.45 * Width, 0.45 * Width, 0.1512 * H), Snow);
    }
}

// L is the foot of the tree and Size scales everything. The trunk ends at 0.45 S and the main
// crown spans 0.3675 to 0.9175 S, so the trunk runs a little way into the leaves.
void AGlimmerfenCourse::BuildRoundTree(const FVector& L, float Size, const FLinearColor& Color)
{
    const double S = Size;
    AddPart(ECourseShape::Cylinder, L + FVector(0, 0, 0.225 * S), FVector(0.1 * S, 0.1 * S, 0.45 * S), Bark, FRotator::ZeroRotator, true);
    AddPart(ECourseShape::Sphere, L + FVector(0, 0, 0.45 * S + 0.1925 * S), FVector(0.55 * S), Color, FRotator::ZeroRotator, true);
    // This lobe and the next are offset far enough to break through the main crown's surface. One
    // is darker and one lighter, which gives the crown some relief.
    AddPart(ECourseShape::Sphere, L + FVector(0.176 * S, 0.11 * S, 0.505 * S), FVector(0.3575 * S), Scaled(Color, 0.85f));
    AddPart(ECourseShape::Sphere, L + FVector(-0.154 * S, -0.1375 * S, 0.56 * S), FVector(0.33 * S), Toward(Color, LightGrass, 0.4f));
}

// L is the foot of the trunk and LeanYaw the direction it bends to, in degrees. Leaning grows with
// the square of the height, so the trunk starts upright: halfway up it is 0.0625 H off the
// vertical, at the top 0.25 H.
void AGlimmerfenCourse::BuildPalm(const FVector& L, float Height, float LeanYaw)
{
    const double H = Height;
    const FVector D = YawDirection(LeanYaw);
    // The trunk curves towards the lean direction.
    auto TrunkPoint = [&](double T) { return L + D * (0.25 * H * T * T) + FVector(0, 0, T * H); };
    for (int32 J = 0; J < 5; ++J)
    {
        // Each segment starts where the one before it ended, so the five pieces follow the curve
        // without steps.
        const FVector A = TrunkPoint(0.2 * J);
        const FVector B = TrunkPoint(0.2 * J + 0.2);
        const FVector Segment = B - A;
        // The trunk thins by 7 percent of its base width per segment, from 0.075 H at the foot to
        // 0.054 H at the fifth.
        const double W = 0.075 * H * (1.0 - 0.07 * J);
        // The extra 6 cm push each end 3 cm into its neighbour and close the cracks that the bends
        // would open. MakeFromZ turns the cylinder's long axis along the segment, and only the two
        // lowest segments are solid.
        AddPart(ECourseShape::Cylinder, (A + B) / 2, FVector(W, W, Segment.Size() + 6), J % 2 == 0 ? Bark : Wood,
                FRotationMatrix::MakeFromZ(Segment).Rotator(), J < 2);
    }
    const FVector Top = TrunkPoint(1.0);
    for (int32 K = 0; K < 6; ++K)
    {
        const double Yaw = LeanYaw + 60.0 * K;
        // A frond is 0.48 H long and centred 0.22 H out, so its inner end reaches the trunk top.
        // The pitch of -18 degrees makes the outer end hang.
        AddPart(ECourseShape::Sphere, Top + YawDirection(Yaw) * (0.22 * H) - FVector(0, 0, 0.04 * H), FVector(0.48 * H, 0.12 * H, 0.035 * H),
                K % 2 == 0 ? Fern : Leaf, FRotator(-18, Yaw, 0));
    }
    // The offsets are fixed in cm while the diameter follows the height, so on a palm 800 high
    // these are 40 cm balls set 16 cm from the axis.
    for (int32 M = 0; M < 3; ++M)
        AddPart(ECourseShape::Sphere, Top + YawDirection(30.0 + 120.0 * M) * 16.0 - FVector(0, 0, 18), FVector(0.05 * H), DarkWood);
}

// The centre lies 0.2 S up and half the height is 0.275 S, so the lowest 0.075 S is sunk below L
// and no gap shows on uneven ground. The yaw comes from the size, which turns pebbles of different
// sizes differently without a random draw.
void AGlimmerfenCourse::BuildPebble(const FVector& L, float Size, const FLinearColor& Color)
{
    const double S = Size;
    AddPart(ECourseShape::Sphere, L + FVector(0, 0, 0.2 * S), FVector(S, 0.85 * S, 0.55 * S), Color, FRotator(0, 7 * S, 0));
}

// Fixed size in cm. The stem ends at 44, inside the petals, which span 41 to 55, and the gold
// centre reaches 58 so that it shows above them.
void AGlimmerfenCourse::BuildFlower(const FVector& L, const FLinearColor& Color)
{
    AddPart(ECourseShape::Cylinder, L + FVector(0, 0, 22), FVector(5, 5, 44), Leaf);
    AddPart(ECourseShape::Sphere, L + FVector(0, 0, 48), FVector(30, 30, 14), Color);
    AddPart(ECourseShape::Sphere, L + FVector(0, 0, 52), FVector(12, 12, 12), Gold);
}

void AGlimmerfenCourse::BuildTuft(const FVector& L, const FLinearColor& Color, float Scale)
{
    const double S = Scale;
    for (int32 K = 0; K < 3; ++K)
    {
        // Three blades 120 degrees apart, each standing on L because its centre is at half its
        // height of 44 S.
        const FVector Dir = YawDirection(120.0 * K);
        AddPart(ECourseShape::Cone, L + FVector(10 * S * Dir.X, 10 * S * Dir.Y, 22 * S), FVector(18 * S, 18 * S, 44 * S), Color,
                FRotator(0, 120.0 * K, 18.0 * (K - 1)));
    }
}

// All parts hang on one pivot, so the table stays in the van's own frame and Yaw turns the whole
// van. The tyres are centred at 52 with a radius of 50, so L belongs at ground height.
void AGlimmerfenCourse::BuildCamperVan(const FVector& L, float Yaw)
{
    USceneComponent* Pivot = AddPivot(L, FRotator(0, Yaw, 0));
    for (const FVanPart& Part : VanParts)
        AddPart(Part.Shape, Part.Location, Part.Size, Part.Color, Part.Rotation, Part.bSolid, Pivot);
}

// L is the centre of the foot. A lower, darker second cone stands beside the main one and breaks
// up its outline. AddPart's result is used directly to turn off the shadow, so it must not be null
// here.
void AGlimmerfenCourse::BuildConeMountain(const FVector& L, float Radius, float Height, const FLinearColor& Color, bool bSnowCap)
{
    const double R = Radius;
    const double H = Height;
    AddPart(ECourseShape::Cone, L + FVector(0, 0, H / 2), FVector(2 * R, 2 * R, H), Color, FRotator(0, 0.1 * R, 0))->SetCastShadow(false);
    AddPart(ECourseShape::Cone, L + FVector(0.35 * R, 0.2 * R, 0.32 * H), FVector(1.2 * R, 1.2 * R, 0.64 * H), Scaled(Color, 0.85f))->SetCastShadow(false);
    // The cap has to lie just outside the rock to be seen. It starts at 0.715 H, where the main
    // cone is 0.57 R wide against the cap's 0.58 R, and its tip ends 0.005 H above the peak.
    if (bSnowCap)
        AddPart(ECourseShape::Cone, L + FVector(0, 0, 0.86 * H), FVector(0.58 * R, 0.58 * R, 0.29 * H), Snow)->SetCastShadow(false);
}

// The same Seed builds the same cloud with the same drift. The puffs hang on one pivot, and moving
// that pivot carries the cloud.
void AGlimmerfenCourse::BuildCloud(const FVector& L, float Scale, int32 Seed)
{
    const double S = Scale;
    USceneComponent* Pivot = AddPivot(L);
    FRandomStream Stream(Seed);
    // FRand stays below 1, so the cast yields 0 to 2 and a cloud has 4 to 6 puffs.
    const int32 N = 4 + static_cast<int32>(3.f * Stream.FRand());
    // Puffs are spaced 260 cm (times the scale) apart from (0 - N/2), N/2 in integer arithmetic.
    // The three draws after the last puff set the drift.
    for (int32 I = 0;; ++I)
    {
        // The draws are made in a fixed order, three per pass. Adding, dropping or swapping one
        // would change the look of every cloud built from an existing seed.
        const float E = Stream.FRand();
        const float Z = Stream.FRand();
        const float Y = Stream.FRand();
        if (I == N)
        {
            FCourseMover& Mover = AddMover(Pivot, ECourseMoverType::Drift);
            // The cloud swings 150 to 400 cm to either side and 60 cm up and down, with a period
            // of 18 to 30 s. The phase spans about one full turn in radians, so clouds do not move
            // in step.
            Mover.MoveOffset = FVector(250.0 * E + 150.0, 0.0, 60.0);
            Mover.Period = 12.f * Z + 18.f;
            Mover.Phase = 6.28f * Y;
            return;
        }
        const double Size = (200.0 * E + 320.0) * S;
        // With N = 5 the puffs stand at -520 to 520 cm times the scale. With N = 4 they stand at
        // -520 to 260, so the row is off centre.
        AddPart(ECourseShape::Sphere, FVector((I - N / 2) * 260.0 * S, (240.0 * Y - 120.0) * S, (130.0 * Z - 40.0) * S), FVector(Size, 0.85 * Size, 0.65 * Size),
                Cloud, FRotator::ZeroRotator, false, Pivot)
            ->SetCastShadow(false);
    }
}
