// AGlimmerfenCourse: the reusable structures zones are assembled from — terraces, cliff gaps, plank
// bridges, braziers, fire vents, leaf lifts, mushrooms, thorn patches, signs and rocks.
#include "GlimmerFen/Level/GlimmerfenCourse.h"

#include "Core/Math/MathUtility.h"
#include "Core/Math/RandomStream.h"
#include "Core/Math/RotationMatrix.h"
#include "Framework/PointLightComponent.h"
#include "Framework/StaticMeshComponent.h"
#include "Framework/TextRenderComponent.h"

#include <algorithm>
#include <cmath>

using namespace CoursePalette;

namespace
{
// Round to nearest with ties to even (the default rounding mode), as an integer.
int32 RoundHalfEven(double V) { return static_cast<int32>(std::nearbyint(V)); }

double Lerp(double A, double B, double T) { return A + (B - A) * T; }

// A rotation whose local +Z axis points along Direction.
FRotator RotationAlongZ(const FVector& Direction) { return FRotationMatrix::MakeFromZ(Direction).Rotator(); }
}  // namespace

// L is the centre of the walking surface, not of the solid: the cap's top face lands exactly at
// L.Z. With L.Z 2280 and BaseZ -500, H is 2750, so the body runs from -500 to 2250 and the cap
// from 2236 to 2280. That 14 cm overlap leaves no seam between the two.
void AGlimmerfenCourse::BuildTerrace(const FVector& L, const FVector2D& S, const FLinearColor& TopColor, const FLinearColor& SideColor, bool bRound,
                                     float BaseZ)
{
    const ECourseShape Shape = bRound ? ECourseShape::Cylinder : ECourseShape::Rounded;
    // A walking surface less than 80 cm above the base still gets a 50 cm body.
    const double H = std::max(L.Z - BaseZ, 80.0) - 30.0;
    AddPart(Shape, FVector(L.X, L.Y, BaseZ + H / 2), FVector(S.X, S.Y, H), SideColor, FRotator::ZeroRotator, true);
    // The extra 40 in X and Y makes the cap overhang the body by 20 cm on each side.
    AddPart(Shape, FVector(L.X, L.Y, L.Z - 22), FVector(S.X + 40, S.Y + 40, 44), TopColor, FRotator::ZeroRotator, true);
    // A round terrace has no straight edges to line with bushes, and both solid parts are already
    // placed, so skipping the rest changes looks and not footing.
    if (bRound || !bBuildScenery)
        return;
    // Edge bushes go round the four edges in turn (+Y, +X, -Y, -X), 14 cm beyond the body's sides.
    const int32 R = RoundHalfEven((S.X + S.Y) / 225.0 + 0.5);
    // Halving a rounded doubled value rounds the plain value to nearest, here (S.X + S.Y) / 450. A
    // 1200 by 1800 top gives 13.83, rounded to 14, halved to 7 bushes; the clamp keeps small tops
    // at 2 and large ones at 8.
    const int32 N = std::max(2, std::min(8, R >> 1));
    for (int32 I = 0; I < N; ++I)
    {
        const double T = (I + 0.5) / N;
        const double M = (I & 2) == 0 ? 0.5 : -0.5;
        const FVector At = (I % 2 == 0) ? FVector(L.X - S.X / 2 + T * S.X, L.Y + M * (S.Y + 28), L.Z - 50)
                                        : FVector(L.X + M * (S.X + 28), L.Y - S.Y / 2 + T * S.Y, L.Z - 50);
        AddPart(ECourseShape::Sphere, At, FVector(110, 110, 80), TopColor);
    }
}

// The opening runs along X and is centred on L, which lies at ground level. Each wall fills the Y
// range from HalfGap to HalfSpan on its side, so HalfSpan must be larger than HalfGap: 200 and
// 1000 give two walls 800 wide, centred 600 from the middle.
void AGlimmerfenCourse::BuildCliffGap(const FVector& L, float Height, float HalfGap, float HalfSpan)
{
    const double W = HalfSpan - HalfGap;
    // The 250 step is below the 260 given to each area, so neighbours overlap, and the row covers
    // the opening as well as the walls.
    for (double E = -HalfSpan; E <= HalfSpan; E += 250.0)
        AddArea(FVector(L.X, L.Y + E, L.Z), 260.f);
    for (int32 Side = -1; Side <= 1; Side += 2)
    {
        const double Y = L.Y + Side * (W / 2 + HalfGap);
        AddPart(ECourseShape::Rounded, FVector(L.X, Y, L.Z + Height / 2), FVector(180, W, Height), Stone, FRotator::ZeroRotator, true);
        AddPart(ECourseShape::Rounded, FVector(L.X, Y, L.Z + Height + 12), FVector(210, W + 20, 40), Grass, FRotator::ZeroRotator, true);
        // The rock is centred on the wall's -X face, half sunk into it, at 15% of the height. It
        // needs no collision because the wall behind it already blocks.
        BuildRock(FVector(L.X - 90, Y + Side * 0.15 * W, L.Z + Height / 2 - 0.35 * Height), FVector(140, 160, 120), DarkStone, false);
    }
}

// From and To mark the walking line at both ends, in Parent's space when one is given. Planks are
// 16 thick and centred 8 below that line, so on a level bridge their tops are flush with the
// ground they join.
void AGlimmerfenCourse::BuildPlankBridge(const FVector& From, const FVector& To, float Width, USceneComponent* Parent)
{
    const FVector D = To - From;
    const double Len = D.Size();
    const FRotator DRot = D.Rotation();
    const double YawRad = FMath::DegreesToRadians(DRot.Yaw);
    // Unit vector pointing sideways, built from yaw alone so that both railings stay level with
    // each other on a sloping bridge.
    const FVector R(-std::sin(YawRad), std::cos(YawRad), 0.0);

    // Doubled-and-halved rounding again: the factor is 2 / 55, so N is Len / 55 to the nearest
    // whole plank. A 500 cm bridge gives 18.68, then 19, then 9 planks of 49.6 cm with 6 cm gaps.
    const int32 N = std::max(2, RoundHalfEven(Len * 0.03636364 + 0.5) >> 1);
    for (int32 I = 0; I < N; ++I)
    {
        const FVector At = From + D * ((I + 0.5) / N) - FVector(0, 0, 8);
        const FVector Size(Len / N - 6, Width + 12 * ((13 * I) % 3), 16);
        // The variation comes from the index, not from random numbers, so a bridge looks the same
        // on each build. Widths cycle through 0, 12 and 24 cm extra, and yaw stays within 3.6
        // degrees of the bridge's direction.
        const FRotator Rot(DRot.Pitch, DRot.Yaw + 1.2 * (((37 * I) % 7) - 3), 0);
        AddPart(ECourseShape::Cube, At, Size, I % 3 == 0 ? DarkWood : Wood, Rot, true, Parent);
    }
    int32 M = RoundHalfEven(Len * 0.0076923077 + 0.5);
    // Posts per side are Len / 260 rounded, plus one for the far end: 500 cm gives 3, at 0, 250
    // and 500. The minimum of 2 also keeps the M - 1 divisor below from being zero.
    M = M < 2 ? 2 : (M >> 1) + 1;
    for (int32 Side = -1; Side <= 1; Side += 2)
    {
        const FVector SideOffset = R * (Side * (Width / 2 + 12));
        for (int32 J = 0; J < M; ++J)
            AddPart(ECourseShape::Cylinder, From + D * (double(J) / (M - 1)) + SideOffset + FVector(0, 0, 45), FVector(16, 16, 110), DarkWood,
                    FRotator::ZeroRotator, true, Parent);
        // A cylinder's length is its Z axis, hence the rotation that lays it along the bridge. At
        // 88 it runs just under the post tops, which reach 100.
        AddPart(ECourseShape::Cylinder, (From + To) / 2 + SideOffset + FVector(0, 0, 88), FVector(7, 7, Len), DarkSand, RotationAlongZ(D), true, Parent);
    }
}

void AGlimmerfenCourse::BuildBrazier(const FVector& L, bool bWithLight)
{
    AddPart(ECourseShape::Cylinder, L + FVector(0, 0, 60), FVector(70, 70, 120), DarkStone, FRotator::ZeroRotator, true);
    AddPart(ECourseShape::Cylinder, L + FVector(0, 0, 130), FVector(130, 130, 30), Iron, FRotator::ZeroRotator, true);
    // The flames get their own pivot so that the mover turns them while the bowl stays still.
    USceneComponent* FlamePivot = AddPivot(L + FVector(0, 0, 150));
    AddPart(ECourseShape::Cone, FVector(0, 0, 45), FVector(90, 90, 110), Fire, FRotator::ZeroRotator, false, FlamePivot)->SetCastShadow(false);
    AddPart(ECourseShape::Cone, FVector(0, 0, 32), FVector(50, 50, 70), Flame, FRotator::ZeroRotator, false, FlamePivot)->SetCastShadow(false);
    AddMover(FlamePivot, ECourseMoverType::Spin).RotateOffset = FRotator(0, 140, 0);
    // Recorded before the light check, so a brazier built without a light still gets its sound
    // spot.
    FireSoundSpots.push_back(L + FVector(0, 0, 190));
    if (!bWithLight)
        return;
    auto* Light = NewObject<UPointLightComponent>(this, nullptr, FName(), RF_Transient);
    Light->SetupAttachment(CourseRoot);
    Light->SetMobility(EComponentMobility::Movable);
    // The outer flame's tip is at 250, so the light hangs 10 cm above it.
    Light->SetRelativeLocation(L + FVector(0, 0, 260));
    Light->SetLightColor(FLinearColor(1.f, 0.55f, 0.2f, 1.f));
    Light->SetIntensity(30000.f);
    Light->SetAttenuationRadius(1400.f);
    Light->SetCastShadows(false);
    // Registration comes last, after attachment, mobility and light settings are in place.
    Light->RegisterComponent();
    Generated.emplace_back(Light);
}

// Builds the vent at rest and stores its moving pieces in FireVents, where the jet and light can
// be found later. Phase shifts this vent within the shared cycle, so neighbours given different
// values do not fire together.
void AGlimmerfenCourse::BuildFireVent(const FVector& L, float Phase)
{
    AddArea(L, 300.f);
    AddPart(ECourseShape::Cylinder, L + FVector(0, 0, 12), FVector(220, 220, 24), DarkStone, FRotator::ZeroRotator, true);
    AddPart(ECourseShape::Cylinder, L + FVector(0, 0, 26), FVector(140, 140, 8), Fire);
    USceneComponent* Jet = AddPivot(L + FVector(0, 0, 28));
    AddPart(ECourseShape::Cone, FVector(0, 0, 50), FVector(170, 170, 100), Fire, FRotator::ZeroRotator, false, Jet)->SetCastShadow(false);
    AddPart(ECourseShape::Cone, FVector(0, 0, 35), FVector(100, 100, 70), Flame, FRotator::ZeroRotator, false, Jet)->SetCastShadow(false);
    // The jet starts hidden.
    Jet->SetRelativeScale3D(FVector(0.01, 0.01, 0.01));

    auto* Light = NewObject<UPointLightComponent>(this, nullptr, FName(), RF_Transient);
    Light->SetupAttachment(CourseRoot);
    Light->SetMobility(EComponentMobility::Movable);
    Light->SetRelativeLocation(L + FVector(0, 0, 150));
    Light->SetLightColor(FLinearColor(1.f, 0.4f, 0.1f, 1.f));
    // Dark at first, to match the hidden jet.
    Light->SetIntensity(0.f);
    Light->SetAttenuationRadius(900.f);
    Light->SetCastShadows(false);
    Light->RegisterComponent();
    Generated.emplace_back(Light);

    FCourseFireVent& Vent = FireVents.emplace_back();
    Vent.Location = L;
    Vent.Flame = Jet;
    Vent.Light = Light;
    Vent.Phase = Phase;
}

// L is the standing height at the pivot's starting position. Only the large disc collides and its
// top is at the pivot's origin; the thin layers above it are decoration. The mover is returned so
// that the caller can adjust it further.
FCourseMover& AGlimmerfenCourse::BuildLeafLift(const FVector& L, float Rise, float Phase)
{
    USceneComponent* Pivot = AddPivot(L);
    AddPart(ECourseShape::Cylinder, FVector(0, 0, -30), FVector(540, 540, 60), Leaf, FRotator::ZeroRotator, true, Pivot);
    AddPart(ECourseShape::Cylinder, FVector(0, 0, -2), FVector(470, 470, 8), LightLeaf, FRotator::ZeroRotator, false, Pivot);
    AddPart(ECourseShape::Cube, FVector(0, 0, 1), FVector(440, 20, 6), Moss, FRotator(0, 35, 0), false, Pivot);
    // The stalk reaches from -1350 to -50, ending inside the leaf, and travels with it.
    AddPart(ECourseShape::Cylinder, FVector(0, 0, -700), FVector(60, 60, 1300), Moss, FRotator::ZeroRotator, false, Pivot);
    FCourseMover& Mover = AddMover(Pivot, ECourseMoverType::Bob);
    Mover.MoveOffset = FVector(0, 0, Rise);
    Mover.Period = 5.f;
    Mover.Phase = Phase;
    return Mover;
}

void AGlimmerfenCourse::BuildMushroom(const FVector& L, float Radius, float Height, const FLinearColor& CapColor, bool bBouncy, const FVector& LaunchVelocity)
{
    const double R = Radius;
    // Small decorative mushrooms can be walked through; a bouncy one is solid at any size.
    const bool bSolid = bBouncy || Radius > 60.f;
    AddPart(ECourseShape::Cylinder, L + FVector(0, 0, Height / 2.0), FVector(0.7 * R, 0.7 * R, Height), Cream, FRotator::ZeroRotator, bSolid);
    USceneComponent* Cap = AddPivot(L + FVector(0, 0, Height));
    AddPart(ECourseShape::Sphere, FVector::ZeroVector, FVector(2 * R, 2 * R, 0.9 * R), CapColor, FRotator::ZeroRotator, bSolid, Cap);
    for (int32 I = 0; I < 6; ++I)
    {
        const double Yaw = FMath::DegreesToRadians(15.0 + 60.0 * I);
        const bool bOdd = I % 2 == 1;
        const double K = bOdd ? 0.75 : 0.55;
        // M is 0.216 times K, so spots farther out sit lower, following the cap's curve. For R =
        // 100, even spots are 55 out and 24 up, odd ones 75 out and 20 up.
        const double M = bOdd ? 0.162 : 0.1188;
        AddPart(ECourseShape::Sphere, FVector(std::cos(Yaw) * R * K, std::sin(Yaw) * R * K, R * (0.36 - M)), FVector(0.32 * R, 0.32 * R, 0.16 * R), Cream,
                FRotator::ZeroRotator, false, Cap);
    }
    if (!bBouncy)
        return;
    FCourseMushroom& Mushroom = Mushrooms.emplace_back();
    Mushroom.Cap = Cap;
    // The cap is 0.9 R tall and centred on the stem's end, so its crown is 0.45 R higher: Height
    // 200 and Radius 100 put it at 245.
    Mushroom.Top = L + FVector(0, 0, Height + 0.45 * R);
    Mushroom.Radius = 0.95f * Radius;
    Mushroom.LaunchVelocity = LaunchVelocity;
}

// Min and Max are opposite corners, with Min.Z as the ground. They are stored unchanged as the
// damage record; the bushes are dressing laid out from Seed, so equal arguments give an equal
// patch.
void AGlimmerfenCourse::BuildThornPatch(const FVector& Min, const FVector& Max, int32 Seed)
{
    FCourseThornPatch& Patch = ThornPatches.emplace_back();
    Patch.Min = Min;
    Patch.Max = Max;
    Patch.Damage = 9.f;

    const int32 R = RoundHalfEven((Max.X - Min.X) * (Max.Y - Min.Y) / 35000.0 + 0.5);
    // One bush per 70000 square cm, rounded as in the terraces: 1000 by 500 gives 14.79, then 15,
    // then 7.
    const int32 N = std::max(6, std::min(40, R >> 1));
    // Twelve draws per bush: y, x, size, then yaw, roll, pitch for each of three spikes.
    FRandomStream Stream(Seed);
    for (int32 I = 0; I < N; ++I)
    {
        // Each draw has its own statement because C++ does not fix the order in which call
        // arguments are evaluated. Reordering or adding draws would change the layout for existing
        // seeds.
        const double Y = Lerp(Min.Y + 40, Max.Y - 40, Stream.FRand());
        const double X = Lerp(Min.X + 40, Max.X - 40, Stream.FRand());
        const double T = 70.0 + 50.0 * Stream.FRand();
        AddPart(ECourseShape::Sphere, FVector(X, Y, Min.Z + 0.3 * T), FVector(T, T, 0.7 * T), I % 3 == 0 ? ThornTip : Thorn);
        for (int32 Spike = 0; Spike < 3; ++Spike)
        {
            const double Yaw = 360.0 * Stream.FRand();
            const double Roll = 80.0 * Stream.FRand() - 40.0;
            const double Pitch = 80.0 * Stream.FRand() - 40.0;
            const FRotator Rot(Pitch, Yaw, Roll);
            // The spike is pushed out along its own tilted axis. For T = 100 its centre is 35 from
            // the root and its tip 59, which clears the bush.
            AddPart(ECourseShape::Cone, FVector(X, Y, Min.Z + 0.45 * T) + Rot.RotateVector(FVector(0, 0, 0.35 * T)), FVector(16, 16, 48), Cream, Rot);
        }
    }
    AddPart(ECourseShape::Cylinder, FVector((Min.X + Max.X) / 2, (Min.Y + Max.Y) / 2, Min.Z + 2), FVector(Max.X - Min.X, Max.Y - Min.Y, 6),
            Scaled(Thorn, 0.6f));
}

void AGlimmerfenCourse::BuildSign(const FVector& L, float Yaw, const char* Title, const char* Body)
{
    USceneComponent* Board = AddPivot(L, FRotator(0, Yaw, 0));
    AddArea(L, 330.f);
    AddPart(ECourseShape::Cylinder, FVector(-6, -150, 95), FVector(18, 18, 190), DarkWood, FRotator::ZeroRotator, true, Board);
    AddPart(ECourseShape::Cylinder, FVector(-6, 150, 95), FVector(18, 18, 190), DarkWood, FRotator::ZeroRotator, true, Board);
    AddPart(ECourseShape::Rounded, FVector(0, 0, 205), FVector(18, 390, 190), Wood, FRotator::ZeroRotator, true, Board);
    // The panel's front is at X = 11 and the text sits at 13, so the lettering does not flicker
    // against it.
    AddPart(ECourseShape::Rounded, FVector(4, 0, 205), FVector(14, 360, 160), Cream, FRotator::ZeroRotator, false, Board);

    auto AddText = [&](const char* String, double Z, float WorldSize, FColor Color) {
        auto* Text = NewObject<UTextRenderComponent>(this, nullptr, FName(), RF_Transient);
        Text->SetMobility(EComponentMobility::Movable);
        Text->SetupAttachment(Board);
        Text->SetRelativeLocation(FVector(13, 0, Z));
        Text->SetText(FText::FromString(FString(String)));
        Text->SetWorldSize(WorldSize);
        Text->SetTextRenderColor(Color);
        Text->SetHorizontalAlignment(EHTA_Center);
        Text->SetVerticalAlignment(EVRTA_TextCenter);
        Text->SetCollisionEnabled(ECollisionEnabled::NoCollision);
        Text->RegisterComponent();
        Generated.emplace_back(Text);
    };
    AddText(Title, 262, 34.f, FColor(200, 70, 20, 255));
    AddText(Body, 188, 19.f, FColor(60, 35, 20, 255));
}

// Returns the smaller, paler upper lump, not the main body. bCollide applies to the main body, and
// the yaw is taken from the size so that differently sized rocks are turned differently.
UStaticMeshComponent* AGlimmerfenCourse::BuildRock(const FVector& L, const FVector& Size, const FLinearColor& Color, bool bCollide)
{
    AddPart(ECourseShape::Sphere, L, Size, Color, FRotator(0, 0.37 * Size.X, 0), bCollide);
    return AddPart(ECourseShape::Sphere, L + FVector(0.25 * Size.X, -0.2 * Size.Y, 0.22 * Size.Z), Size * 0.55, Toward(Color, White, 0.12f));
}
