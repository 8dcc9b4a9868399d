// The stock effects: static spawn functions of AGlimmerfenFX. Each spawns one effect actor and fills
// it in the same call; the actor then animates itself away.
#include "GlimmerFen/GlimmerfenFX.h"

#include "Core/Math/MathUtility.h"
#include "Core/Math/RotationMatrix.h"
#include "Framework/World.h"

#include <algorithm>
#include <cmath>

namespace
{
// A colour moved Amount (0..1) of the way toward white, alpha included.
FLinearColor Lighten(const FLinearColor& C, float Amount)
{
    return FLinearColor(C.R + (1.f - C.R) * Amount, C.G + (1.f - C.G) * Amount, C.B + (1.f - C.B) * Amount, C.A + (1.f - C.A) * Amount);
}

// One uniform draw in [0, 1] from the engine's global 15-bit generator.
float U() { return FMath::FRand(); }
}  // namespace

// The stock effects start here and add their parts in the same call, because an actor left empty
// destroys itself on its first tick. Location and Rotation are world values even with AttachTo,
// since attaching comes after the spawn.
AGlimmerfenFX* AGlimmerfenFX::SpawnFXActor(const UObject* WorldContextObject, const FVector& Location, const FRotator& Rotation, AActor* AttachTo)
{
    UWorld* World = UWorld::FromContext(WorldContextObject);
    if (!World || World->IsTearingDown())
        return nullptr;
    FActorSpawnParameters Params;
    Params.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
    AGlimmerfenFX* FX = World->SpawnActor<AGlimmerfenFX>(AGlimmerfenFX::StaticClass(), Location, Rotation, Params);
    if (!FX)
        return nullptr;
    // An actor already on its way out cannot carry the effect; it then stays where it was spawned.
    if (IsValid(AttachTo) && !AttachTo->IsActorBeingDestroyed() && AttachTo->GetRootComponent())
    {
        FX->AttachToActor(AttachTo, FAttachmentTransformRules(EAttachmentRule::KeepWorld, EAttachmentRule::KeepWorld, EAttachmentRule::KeepWorld, false));
        // Bound only where the attachment is made, so EndPlay, which looks for an attach parent,
        // finds both to undo.
        AttachTo->OnDestroyed.AddDynamic(FX, &AGlimmerfenFX::HandleAttachParentDestroyed);
    }
    return FX;
}

void AGlimmerfenFX::SpawnBurst(const UObject* WorldContextObject, const FVector& Location, const FLinearColor& Color, int32 Count, float Speed,
                               float Size, float Lifetime, float Gravity, float UpwardBias, EGlimmerfenFXShape Shape)
{
    AGlimmerfenFX* FX = SpawnFXActor(WorldContextObject, Location, FRotator::ZeroRotator, nullptr);
    if (!FX)
        return;
    const FLinearColor StartColor = Lighten(Color, 0.45f);
    for (int32 I = 0; I < Count; ++I)
    {
        // Uniform on the sphere (x, y, z drawn until inside the unit ball), then folded upward.
        FVector Dir = FMath::VRand();
        // With Z -0.6, a bias of 1 gives 0.6, 0.5 gives 0 and 0 leaves -0.6. Folding can shorten
        // the vector, hence the normalising that follows.
        Dir.Z = std::abs(Dir.Z) * UpwardBias + (1.0 - UpwardBias) * Dir.Z;
        Dir = Dir.GetSafeNormal();  // a folded-away (zero) direction stays zero

        // Each draw has its own statement because C++ leaves the evaluation order of function
        // arguments open; drawing inside the FRotator calls could change the documented order.
        const float SizeFactor = 0.6f + 0.65f * U();
        const float Yaw = 360.f * U();
        const float Pitch = 360.f * U();
        const float SpinYaw = 720.f * U() - 360.f;
        const float SpinPitch = 720.f * U() - 360.f;
        const float SpeedFactor = 0.5f + 0.7f * U();
        const float LifeFactor = 0.7f + 0.5f * U();

        FGlimmerfenFXParticleParams P;
        P.Shape = Shape;
        P.Offset = Dir * 6.0;
        P.Rotation = FRotator(Pitch, Yaw, 0.0);
        P.Velocity = Dir * double(Speed * SpeedFactor);
        P.Spin = FRotator(SpinPitch, SpinYaw, 0.0);
        const double S = double(Size * SizeFactor);
        P.Scale = FVector(S, S, S);
        P.EndScale = FVector::ZeroVector;
        P.StartColor = StartColor;
        P.EndColor = Color;
        P.Lifetime = Lifetime * LifeFactor;
        P.Delay = 0.f;
        P.Gravity = Gravity;
        P.Drag = 2.5f;
        P.ScaleEaseOut = 1.f;
        P.bFaceVelocity = false;
        FX->AddParticle(P);
    }
}

void AGlimmerfenFX::SpawnDust(const UObject* WorldContextObject, const FVector& Location, int32 Count, float Size)
{
    AGlimmerfenFX* FX = SpawnFXActor(WorldContextObject, Location, FRotator::ZeroRotator, nullptr);
    if (!FX)
        return;
    for (int32 I = 0; I < Count; ++I)
    {
        // One angle serves both the offset and the velocity, so a puff moves straight away from
        // the centre.
        const double Angle = 2.0 * PI * U();
        const float SizeFactor = 0.7f + 0.6f * U();
        const double Horizontal = 80.0 + 140.0 * U();  // cm/s
        const double Vertical = 30.0 + 60.0 * U();     // cm/s
        const float Life = 0.3f + 0.2f * U();          // s

        FGlimmerfenFXParticleParams P;
        P.Shape = EGlimmerfenFXShape::Sphere;
        P.Offset = FVector(10.0 * std::cos(Angle), 10.0 * std::sin(Angle), 6.0);
        P.Velocity = FVector(Horizontal * std::cos(Angle), Horizontal * std::sin(Angle), Vertical);
        const double S = double(Size * SizeFactor);
        P.Scale = FVector(S, S, S);
        P.EndScale = FVector::ZeroVector;
        P.StartColor = FLinearColor(0.82f, 0.76f, 0.66f, 1.f);
        P.EndColor = FLinearColor(0.95f, 0.93f, 0.9f, 1.f);
        P.Lifetime = Life;
        P.Gravity = 40.f;  // the dust drifts up
        P.Drag = 5.f;
        P.ScaleEaseOut = 0.f;
        FX->AddParticle(P);
    }
}

void AGlimmerfenFX::SpawnRing(const UObject* WorldContextObject, const FVector& Location, const FLinearColor& Color, float StartRadius, float EndRadius,
                              float Duration, float Thickness, int32 Segments, const FRotator& Rotation)
{
    AGlimmerfenFX* FX = SpawnFXActor(WorldContextObject, Location, Rotation, nullptr);
    if (!FX)
        return;
    // Keeps the divisions by N below valid for a zero or negative Segments.
    const int32 N = std::max(Segments, 3);
    // One segment's share of the larger circle, in units of 100 cm: radius 100 and N 16 give 39.3
    // cm, so 0.393.
    const double SegmentLength = 2.0 * PI * std::max(StartRadius, EndRadius) / N / 100.0;  // mesh units
    // The particles get no gravity or drag, so this speed is constant and they reach EndRadius as
    // Duration ends: 20 to 100 cm in 0.4 s needs 200 cm/s. With EndRadius below StartRadius it
    // turns negative and the ring closes in.
    const double RadialSpeed = (EndRadius - StartRadius) / std::max(Duration, 0.01f);       // cm/s
    const FLinearColor StartColor = Lighten(Color, 0.5f);
    for (int32 I = 0; I < N; ++I)
    {
        const double A = 2.0 * PI * I / N;
        const FVector Radial(std::cos(A), std::sin(A), 0.0);
        const FVector Tangent(-std::sin(A), std::cos(A), 0.0);

        FGlimmerfenFXParticleParams P;
        P.Shape = EGlimmerfenFXShape::Cube;
        P.Offset = Radial * double(StartRadius);
        // The cube's X axis lies along the circle and its Z axis along the actor's up, so the
        // scale below reads as length, radial thickness and height.
        P.Rotation = FRotationMatrix::MakeFromXZ(Tangent, FVector::UpVector).Rotator();
        P.Velocity = Radial * RadialSpeed;
        P.Scale = FVector(0.55 * SegmentLength, Thickness, 0.45 * Thickness);
        // With ScaleEaseOut 0 the length grows linearly, in step with the radius, and in a
        // widening ring it reaches the segment's full share of the circle at EndRadius.
        P.EndScale = FVector(SegmentLength, 0.0, 0.0);
        P.StartColor = StartColor;
        P.EndColor = Color;
        P.Lifetime = Duration;
        P.ScaleEaseOut = 0.f;
        FX->AddParticle(P);
    }
}

void AGlimmerfenFX::SpawnArc(const UObject* WorldContextObject, const FVector& Location, const FRotator& Rotation, float Radius, float StartAngle,
                             float EndAngle, const FLinearColor& Color, float Width, float Lifetime, float SweepTime)
{
    AGlimmerfenFX* FX = SpawnFXActor(WorldContextObject, Location, Rotation, nullptr);
    if (!FX)
        return;
    // Step keeps the sign, so an EndAngle below StartAngle runs the arc the other way; the segment
    // count and the chord use absolute values.
    const double Span = double(EndAngle) - double(StartAngle);  // degrees, signed
    // From 0 to 90 degrees, 7.5 rounds to 8 segments with a Step of 11.25. A span of 0 still gives
    // 4, all at one angle.
    const int32 N = std::clamp(FMath::RoundToInt(std::abs(Span) / 12.0), 4, 32);
    const double Step = Span / N;
    const double HalfChord = std::sin(FMath::DegreesToRadians(std::abs(Step)) / 2.0);  // chord / (2 × radius)
    for (int32 I = 0; I < N; ++I)
    {
        // Segments sit at the middle of their steps: with N 8, T runs from 0.0625 to 0.9375, so
        // the sine profile does not reach zero width at either end.
        const double T = (I + 0.5) / N;
        const double A = FMath::DegreesToRadians(StartAngle + (I + 0.5) * Step);
        const FVector Radial(std::cos(A), std::sin(A), 0.0);
        const FVector Tangent(-std::sin(A), std::cos(A), 0.0);

        FGlimmerfenFXParticleParams P;
        P.Shape = EGlimmerfenFXShape::Cube;
        P.Offset = Radial * double(Radius);
        P.Rotation = FRotationMatrix::MakeFromXY(Tangent, Radial).Rotator();
        P.Velocity = Radial * 120.0;  // the arc expands outward
        // 1.15 chords long; a crescent profile thickest a little before the middle.
        P.Scale = FVector(0.023 * Radius * HalfChord, std::sin(PI * std::pow(T, 0.75)) * Width / 100.0, 0.025);
        // The factors combine chord and mesh units: 2 × 1.15 / 100 is 0.023 and 2 × 0.9 / 100 is
        // 0.018. With Radius 100 and a Step of 11.25 the chord is 19.6 cm; segments start 22.5 cm
        // long, overlapping, and shrink toward 17.6 cm, leaving gaps.
        P.EndScale = FVector(0.018 * Radius * HalfChord, 0.0, 0.01);
        P.StartColor = FLinearColor(1.f, 1.f, 1.f, 1.f);
        P.EndColor = Color;
        P.Lifetime = Lifetime;
        // With 8 segments and SweepTime 0.2 the first appears at 0.0125 s and the last at 0.1875
        // s; the effect then lasts one more Lifetime.
        P.Delay = float(T * SweepTime);  // segments light up in order from StartAngle
        P.ScaleEaseOut = 1.f;
        FX->AddParticle(P);
    }
}

void AGlimmerfenFX::SpawnFlash(const UObject* WorldContextObject, const FVector& Location, const FLinearColor& Color, float Intensity, float Radius,
                               float Duration)
{
    if (AGlimmerfenFX* FX = SpawnFXActor(WorldContextObject, Location, FRotator::ZeroRotator, nullptr))
        FX->SetLight(Color, Intensity, Radius, Duration, FVector::ZeroVector);
}

void AGlimmerfenFX::SpawnDamageNumber(const UObject* WorldContextObject, const FVector& Location, float Amount, const FLinearColor& Color, float Size)
{
    // Nothing is drawn for a context that cannot spawn.
    const UWorld* World = UWorld::FromContext(WorldContextObject);
    // SpawnFXActor makes the same test, but only after the draws below; testing here leaves the
    // global random sequence untouched when the call is refused.
    if (!World || World->IsTearingDown())
        return;
    const double Dz = 15.0 * U();
    const double Dy = 40.0 * U() - 20.0;
    const double Dx = 40.0 * U() - 20.0;
    AGlimmerfenFX* FX = SpawnFXActor(WorldContextObject, Location + FVector(Dx, Dy, Dz), FRotator::ZeroRotator, nullptr);
    if (!FX)
        return;
    // 12.5 shows as 13 and 0.4 as 0. The text is the actor's only part, so the actor goes when it
    // ends.
    FX->AddFloatingText(FString::Printf("%d", FMath::RoundToInt(Amount)), Color, Size, 0.8f, 160.f);
}

void AGlimmerfenFX::DestroyFX(AGlimmerfenFX* FX)
{
    // IsValid also turns away an effect that is already being destroyed, such as one that has just
    // ended by itself.
    if (IsValid(FX))
        FX->Destroy();
}
