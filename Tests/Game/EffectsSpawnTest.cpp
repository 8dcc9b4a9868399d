// The stock effect spawn functions: counts, angles, delays, colours and random draws.
#include "EffectsTestFixture.h"
#include "Object/Reflect.h"

#include "Core/Math/MathUtility.h"
#include "Core/Math/RotationMatrix.h"
#include "Framework/Assets/MaterialInstanceDynamic.h"
#include "Framework/PointLightComponent.h"
#include "Framework/TextRenderComponent.h"

#include <cmath>
#include <functional>

namespace
{
// The colour starts at -1 in each channel, a value none of these tests expects, so a particle
// without a material fails the comparison instead of passing as black or white.
FLinearColor ColorOf(const FGlimmerfenFXParticle& P)
{
    FLinearColor C(-1.f, -1.f, -1.f, -1.f);
    if (P.Material)
        P.Material->GetVectorParameterValue(FName("Color"), C);
    return C;
}

// Orientations are compared by their rotated axes, because two rotators with different angles can
// describe the same orientation.
FVector AxisOf(const FRotator& R, EAxis Axis) { return FRotationMatrix(R).GetScaledAxis(Axis); }

// The checks are non-fatal, so one failure still reports the remaining channels. The tolerance
// absorbs float rounding in blended colours; colours that are passed through unchanged are
// compared with EXPECT_EQ instead.
void ExpectColorNear(const FLinearColor& A, const FLinearColor& B, float Tol = 1e-6f)
{
    EXPECT_NEAR(A.R, B.R, Tol);
    EXPECT_NEAR(A.G, B.G, Tol);
    EXPECT_NEAR(A.B, B.B, Tol);
    EXPECT_NEAR(A.A, B.A, Tol);
}

// Shared by the tests that depend on random draws. They reseed with it just before the spawn, so
// the outcome is the same on each run and in any test order.
constexpr int32 Seed = 20261231;
}  // namespace

TEST_F(FEffectsTest, EverySpawnFunctionDoesNothingWithoutAUsableWorld)
{
    UObject* Worldless = NewObject<UObject>();
    const FLinearColor C(1.f, 0.f, 0.f, 1.f);
    // std::function gives the capturing and non-capturing lambdas one common type so they fit in
    // an array. SpawnFXActor is checked for a null result; the other calls are judged by the list
    // of live effects afterwards.
    const std::function<void(const UObject*)> Calls[] = {
        [](const UObject* Ctx) { EXPECT_EQ(AGlimmerfenFX::SpawnFXActor(Ctx, FVector::ZeroVector, FRotator::ZeroRotator, nullptr), nullptr); },
        [&](const UObject* Ctx) { AGlimmerfenFX::SpawnBurst(Ctx, FVector::ZeroVector, C, 10, 300.f, 0.2f, 0.5f, -900.f, 0.5f, EGlimmerfenFXShape::Cube); },
        [](const UObject* Ctx) { AGlimmerfenFX::SpawnDust(Ctx, FVector::ZeroVector, 8, 0.2f); },
        [&](const UObject* Ctx) { AGlimmerfenFX::SpawnRing(Ctx, FVector::ZeroVector, C, 50.f, 300.f, 0.4f, 0.1f, 24, FRotator::ZeroRotator); },
        [&](const UObject* Ctx) { AGlimmerfenFX::SpawnArc(Ctx, FVector::ZeroVector, FRotator::ZeroRotator, 120.f, 150.f, -55.f, C, 30.f, 0.3f, 0.1f); },
        [&](const UObject* Ctx) { AGlimmerfenFX::SpawnFlash(Ctx, FVector::ZeroVector, C, 5000.f, 600.f, 0.2f); },
        [&](const UObject* Ctx) { AGlimmerfenFX::SpawnDamageNumber(Ctx, FVector::ZeroVector, 12.f, C, 40.f); },
    };
    // The casts give both elements the same pointer type; a bare nullptr beside a UObject pointer
    // would not let the loop deduce its list type.
    for (const UObject* Ctx : {static_cast<const UObject*>(nullptr), static_cast<const UObject*>(Worldless)})
    {
        SCOPED_TRACE(Ctx ? "context without a world" : "null context");
        for (const auto& Call : Calls)
            Call(Ctx);
        EXPECT_TRUE(LiveEffects().empty());
    }
    // Null must be accepted here. The tick after it shows that none of the calls above left
    // something behind that breaks a later update.
    AGlimmerfenFX::DestroyFX(nullptr);
    Step();
}

// Spawns an effect from its EndPlay, as a dying enemy would, and records what it got.
class AEffectOnEndPlayActor : public AActor
{
    GF_CLASS(AEffectOnEndPlayActor, AActor)
public:
    // Both results are static because the test reads them after the teardown has ended the actor.
    // They therefore outlive a test and have to be reset before each use.
    static inline int32 Calls = 0;
    static inline AGlimmerfenFX* Spawned = nullptr;
    void EndPlay(EEndPlayReason::Type Reason) override
    {
        ++Calls;
        // Both spawns come before Super::EndPlay, so they are attempted while this actor's own end
        // of play is still in progress. SpawnFXActor is called for its return value, SpawnBurst to
        // cover a stock effect as well.
        Spawned = AGlimmerfenFX::SpawnFXActor(this, GetActorLocation(), FRotator::ZeroRotator, nullptr);
        AGlimmerfenFX::SpawnBurst(this, GetActorLocation(), FLinearColor(1.f, 1.f, 1.f, 1.f), 8, 300.f, 0.1f, 0.5f, 0.f, 0.f, EGlimmerfenFXShape::Cube);
        Super::EndPlay(Reason);
    }
};
GF_IMPLEMENT_CLASS(AEffectOnEndPlayActor, "/Script/GameTest")

TEST_F(FEffectsTest, WorldBeingTornDownSpawnsNoEffect)
{
    World()->SpawnActor<AEffectOnEndPlayActor>(AEffectOnEndPlayActor::StaticClass(), FVector::ZeroVector, FRotator::ZeroRotator);
    AEffectOnEndPlayActor::Calls = 0;
    // The pointer is only compared, never dereferenced. Since the field starts out null, this
    // value is what tells "EndPlay stored null" apart from "EndPlay never ran".
    AEffectOnEndPlayActor::Spawned = reinterpret_cast<AGlimmerfenFX*>(this);  // anything but null
    World()->TearDown(EEndPlayReason::Quit);
    EXPECT_EQ(AEffectOnEndPlayActor::Calls, 1);
    EXPECT_EQ(AEffectOnEndPlayActor::Spawned, nullptr);
    // SpawnBurst's outcome is not recorded by the actor, so the empty actor list is what shows
    // that it added nothing during the teardown.
    EXPECT_TRUE(World()->GetActorList().empty());
}

TEST_F(FEffectsTest, EffectClassReflectsItsPartsAndShapeNames)
{
    UClass* Class = AGlimmerfenFX::StaticClass();
    EXPECT_EQ(UClass::FindClass("GlimmerfenFX"), Class);
    // The fields are looked up by their text names, so renaming or unregistering one of them fails
    // here although the C++ code still compiles.
    for (const char* Name : {"Root", "Particles", "Light", "Text", "SphereMesh", "CubeMesh", "CylinderMesh", "ConeMesh", "PartMaterial"})
        EXPECT_NE(Class->FindPropertyByName(FName(Name)), nullptr) << Name;

    AGlimmerfenFX* FX = SpawnBare();
    FGlimmerfenFXParticleParams P;
    UStaticMeshComponent* Mesh = FX->AddParticle(P);
    // The property describes the field for the whole class; passing FX selects the instance whose
    // array is read. One particle was added, so exactly one JSON object is expected.
    const nlohmann::json Exported = Class->FindPropertyByName(FName("Particles"))->ExportJson(FX);
    ASSERT_TRUE(Exported.is_array());
    ASSERT_EQ(Exported.size(), 1u);
    EXPECT_EQ(Exported[0]["Mesh"], ReflectionPrivate::ExportObjectRef(Mesh));
    EXPECT_EQ(Exported[0]["Material"], ReflectionPrivate::ExportObjectRef(FX->Particles[0].Material));

    // Import takes a short name, a qualified name or a number. An unknown name and the number 4
    // are refused. No accepted case expects Sphere, the starting value, so an import that reports
    // success without writing is caught too.
    const struct
    {
        nlohmann::json Value;
        bool bOk;
        EGlimmerfenFXShape Shape;
    } Cases[] = {
        {"Cone", true, EGlimmerfenFXShape::Cone},
        {"EGlimmerfenFXShape::Cylinder", true, EGlimmerfenFXShape::Cylinder},
        {1, true, EGlimmerfenFXShape::Cube},
        {"Torus", false, EGlimmerfenFXShape::Sphere},
        {4, false, EGlimmerfenFXShape::Sphere},
    };
    for (const auto& Case : Cases)
    {
        // For the refused cases the expected shape equals this starting value, which checks that a
        // failed import leaves its target untouched.
        EGlimmerfenFXShape Shape = EGlimmerfenFXShape::Sphere;
        FString Error;
        EXPECT_EQ(TPropertyTraits<EGlimmerfenFXShape>::Import(Shape, Case.Value, FPropertyContext(), Error), Case.bOk) << Case.Value.dump();
        EXPECT_EQ(Shape, Case.Shape);
    }
}

TEST_F(FEffectsTest, SpawnFunctionsTakeAnyObjectOfTheWorldAsContext)
{
    AActor* Someone = World()->SpawnActor<AActor>(AActor::StaticClass(), FVector::ZeroVector, FRotator::ZeroRotator);
    AGlimmerfenFX::SpawnFlash(Someone, FVector(1, 2, 3), FLinearColor(1.f, 1.f, 1.f, 1.f), 100.f, 100.f, 0.2f);
    AGlimmerfenFX* FX = OnlyEffect();
    ASSERT_NE(FX, nullptr);
    EXPECT_VEC_NEAR(FX->GetActorLocation(), FVector(1, 2, 3), 1e-9);
    // With AlwaysSpawn an effect still appears when its point overlaps something, which is normal
    // for hits and impacts.
    EXPECT_EQ(FX->SpawnCollisionHandlingMethod, ESpawnActorCollisionHandlingMethod::AlwaysSpawn);
}

TEST_F(FEffectsTest, DestroyFXRemovesTheEffectAtOnce)
{
    // A weak pointer can still be queried after the actor is gone, where a raw one would dangle.
    TWeakObjectPtr<AGlimmerfenFX> FX = SpawnBare();
    FGlimmerfenFXParticleParams P;
    // Three seconds is far longer than this test runs, so the effect cannot have expired by
    // itself. The checks also come before the tick, so the removal has to be immediate.
    P.Lifetime = 3.f;
    FX->AddParticle(P);
    AGlimmerfenFX::DestroyFX(FX.Get());
    EXPECT_FALSE(Alive(FX));
    EXPECT_TRUE(LiveEffects().empty());
    Step();
}

// The count is the absolute angle divided by 12 degrees, rounded with halves up, then held between
// 4 and 32. For -45 to 45 that is 90 / 12 = 7.5, giving 8 segments.
TEST_F(FEffectsTest, ArcSegmentCountsDirectionAndSweepOrder)
{
    const struct
    {
        float Start, End;
        int32 Segments;
    } Cases[] = {
        {150.f, -55.f, 17},  // 205 / 12 = 17.08, clockwise
        {0.f, 30.f, 4},      // 2.5 rounds to 3, raised to the minimum of 4
        {0.f, 400.f, 32},    // 33.3, capped
        {-45.f, 45.f, 8},    // 7.5: halves round up
        {90.f, 24.f, 6},     // 5.5 -> 6, clockwise
        {10.f, 10.f, 4},     // empty arc: the minimum
        {0.f, 192.f, 16},
    };
    const float Radius = 150.f, Width = 40.f, Lifetime = 0.3f, Sweep = 0.2f;
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(testing::Message() << Case.Start << " to " << Case.End);
        AGlimmerfenFX::SpawnArc(World(), FVector(0, 0, 100), FRotator::ZeroRotator, Radius, Case.Start, Case.End, FLinearColor(0.2f, 0.6f, 1.f, 1.f),
                                Width, Lifetime, Sweep);
        AGlimmerfenFX* FX = OnlyEffect();
        ASSERT_NE(FX, nullptr);
        ASSERT_EQ(int32(FX->Particles.size()), Case.Segments);
        // The step keeps its sign: 150 to -55 over 17 segments is about -12.06 degrees. H uses the
        // absolute value, since 2 * Radius * H is the chord a segment spans and a length cannot be
        // negative. For the empty arc both are 0, so its four segments share one place and have no
        // length.
        const double AngleStep = (double(Case.End) - Case.Start) / Case.Segments;
        const double H = std::sin(FMath::DegreesToRadians(std::abs(AngleStep)) / 2.0);
        float LastDelay = -1.f;
        for (int32 I = 0; I < Case.Segments; ++I)
        {
            SCOPED_TRACE(I);
            const FGlimmerfenFXParticle& P = FX->Particles[I];
            // Each segment sits at the centre of its slice. With 17 segments T runs from about
            // 0.029 to 0.971, so no segment lies on an end angle and, with a sweep time, even the
            // first has a small delay.
            const double T = (I + 0.5) / Case.Segments;
            const double A = FMath::DegreesToRadians(Case.Start + (I + 0.5) * AngleStep);
            const FVector Radial(std::cos(A), std::sin(A), 0.0);
            // The tangent points counterclockwise whatever the sweep direction. A clockwise arc
            // changes the order of the segments, not how each one is turned.
            const FVector Tangent(-std::sin(A), std::cos(A), 0.0);
            EXPECT_VEC_NEAR(P.Location, Radial * double(Radius), 1e-4);
            EXPECT_VEC_NEAR(AxisOf(P.Rotation, EAxis::X), Tangent, 1e-6);
            EXPECT_VEC_NEAR(AxisOf(P.Rotation, EAxis::Y), Radial, 1e-6);
            EXPECT_VEC_NEAR(P.Velocity, Radial * 120.0, 1e-4);
            // The chord divided by 100 is 0.02 * Radius * H, so a segment starts at 1.15 times
            // that length, overlapping its neighbours, and ends at 0.9 times. The power 0.75 moves
            // the widest point to T = 0.5^(4/3), about 0.4, where the Y scale reaches Width / 100.
            EXPECT_VEC_NEAR(P.Scale, FVector(0.023 * Radius * H, std::sin(PI * std::pow(T, 0.75)) * Width / 100.0, 0.025), 1e-6);
            EXPECT_VEC_NEAR(P.EndScale, FVector(0.018 * Radius * H, 0.0, 0.01), 1e-6);
            EXPECT_NEAR(P.Delay, T * Sweep, 1e-6);
            EXPECT_GT(P.Delay, LastDelay);  // lit in order from the start angle
            LastDelay = P.Delay;
            EXPECT_EQ(P.Lifetime, Lifetime);
            EXPECT_EQ(P.ScaleEaseOut, 1.f);
            EXPECT_EQ(P.Gravity, 0.f);
            EXPECT_EQ(P.Drag, 0.f);
            EXPECT_EQ(P.StartColor, FLinearColor(1.f, 1.f, 1.f, 1.f));
            EXPECT_EQ(P.EndColor, FLinearColor(0.2f, 0.6f, 1.f, 1.f));
            EXPECT_EQ(P.Mesh->GetStaticMesh(), FX->CubeMesh);
        }
        // OnlyEffect expects a single live effect, so each case removes its own before the next
        // one spawns.
        FX->Destroy();
        Step();
    }
}

TEST_F(FEffectsTest, ArcSweepsTheWayItsAnglesRunAndIsThickestJustBeforeItsMiddle)
{
    AGlimmerfenFX::SpawnArc(World(), FVector::ZeroVector, FRotator::ZeroRotator, 100.f, 150.f, -55.f, FLinearColor(1.f, 1.f, 1.f, 1.f), 30.f, 0.3f, 0.1f);
    AGlimmerfenFX* FX = OnlyEffect();
    ASSERT_EQ(FX->Particles.size(), 17u);
    // Clockwise seen from above: each segment is at a smaller angle than the one lit before it.
    for (size_t I = 1; I < FX->Particles.size(); ++I)
    {
        const FVector& Prev = FX->Particles[I - 1].Location;
        const FVector& Cur = FX->Particles[I].Location;
        // The Z of the cross product is negative when Cur lies clockwise of Prev. This holds
        // because neighbours are only about 12 degrees apart, well below a half turn.
        EXPECT_LT((Prev ^ Cur).Z, 0.0) << I;
    }
    size_t Thickest = 0;
    for (size_t I = 0; I < FX->Particles.size(); ++I)
        if (FX->Particles[I].Scale.Y > FX->Particles[Thickest].Scale.Y)
            Thickest = I;
    // The width peaks at T of about 0.4, which for 17 segments is index 6 (T = 0.38). The middle
    // segment is index 8, so the bounds accept 5 to 7 and reject a symmetric profile.
    EXPECT_LT(Thickest, 8u);
    EXPECT_GT(Thickest, 4u);
}

TEST_F(FEffectsTest, ArcSegmentsLightUpOneAfterAnotherOrAllAtOnceWithoutSweepTime)
{
    const struct
    {
        float Sweep;
        int32 ShownAfterFirstTick;
    } Cases[] = {
        {0.f, 8},     // every segment at once
        {0.5f, 1},    // delays 0.03125, 0.09375, ...: only the first by Age 0.0625
        {0.25f, 2},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Sweep);
        AGlimmerfenFX::SpawnArc(World(), FVector::ZeroVector, FRotator(0, 0, 90), 100.f, -45.f, 45.f, FLinearColor(1.f, 0.f, 0.f, 1.f), 30.f, 1.f,
                                Case.Sweep);
        AGlimmerfenFX* FX = OnlyEffect();
        ASSERT_EQ(FX->Particles.size(), 8u);
        Step();
        int32 Shown = 0;
        for (int32 I = 0; I < 8; ++I)
        {
            const bool bShown = FX->Particles[I].Mesh->IsVisible();
            Shown += bShown;
            // The count alone would accept any segments being lit. Requiring the one before each
            // lit segment to be lit as well rules out gaps.
            if (I > 0 && bShown)
            {
                EXPECT_TRUE(FX->Particles[I - 1].Mesh->IsVisible());  // in order
            }
        }
        EXPECT_EQ(Shown, Case.ShownAfterFirstTick);
        FX->Destroy();
        Step();
    }
}

TEST_F(FEffectsTest, ArcAndRingAreOrientedByTheirRotation)
{
    const FRotator Tilt(0, 0, 90);  // rolled onto its side: the local XY plane becomes world XZ
    AGlimmerfenFX::SpawnArc(World(), FVector(0, 0, 500), Tilt, 100.f, 0.f, 90.f, FLinearColor(1.f, 1.f, 1.f, 1.f), 30.f, 1.f, 0.f);
    AGlimmerfenFX::SpawnRing(World(), FVector(0, 0, 500), FLinearColor(1.f, 1.f, 1.f, 1.f), 100.f, 100.f, 1.f, 0.1f, 8, Tilt);
    for (AGlimmerfenFX* FX : LiveEffects())
    {
        EXPECT_TRUE(FX->GetActorRotation().Equals(Tilt, 1e-9));
        // Component locations are in world space, so this covers the actor's rotation as well as
        // the segment's own offset. The effects were raised only along Z, so an untilted one would
        // show up here as a Y away from 0.
        for (const FGlimmerfenFXParticle& P : FX->Particles)
            EXPECT_NEAR(P.Mesh->GetComponentLocation().Y, 0.0, 1e-6);
    }
    // Without this check the loop above would pass on an empty list.
    EXPECT_EQ(LiveEffects().size(), 2u);
}

// Fewer than three segments, negative counts included, become three. Unlike the arc, the first
// segment lies exactly at angle 0 with no half-step offset, and all segments start together.
TEST_F(FEffectsTest, RingSegmentRules)
{
    const struct
    {
        int32 Segments;
        int32 Expected;
        float StartRadius, EndRadius, Duration;
    } Cases[] = {
        {1, 3, 50.f, 250.f, 0.5f},
        {2, 3, 50.f, 250.f, 0.5f},
        {-4, 3, 50.f, 250.f, 0.5f},
        {3, 3, 50.f, 250.f, 0.5f},
        {16, 16, 300.f, 100.f, 0.25f},  // a shrinking ring
        {12, 12, 80.f, 80.f, 0.4f},     // the segments stay put
        {6, 6, 40.f, 140.f, 0.f},       // no duration: speed over 0.01 s, life floored
    };
    const FLinearColor Color(0.2f, 0.4f, 1.f, 0.6f);
    const float Thickness = 0.12f;
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(testing::Message() << Case.Segments << " segments, " << Case.StartRadius << " to " << Case.EndRadius);
        AGlimmerfenFX::SpawnRing(World(), FVector(0, 0, 20), Color, Case.StartRadius, Case.EndRadius, Case.Duration, Thickness, Case.Segments,
                                 FRotator::ZeroRotator);
        AGlimmerfenFX* FX = OnlyEffect();
        ASSERT_NE(FX, nullptr);
        ASSERT_EQ(int32(FX->Particles.size()), Case.Expected);
        // The length comes from the larger of the two radii, so the segments can close the circle
        // where it is widest. For 16 segments and radius 300 it is 2 * pi * 300 / 16 / 100, about
        // 1.18.
        const double L = 2.0 * PI * std::max(Case.StartRadius, Case.EndRadius) / Case.Expected / 100.0;
        // The sign gives the direction: 300 to 100 in 0.25 s is -800, inward. With zero duration
        // the divisor is 0.01, so 40 to 140 gives 10000 units per second for a life of 0.01 s.
        const double W = (Case.EndRadius - Case.StartRadius) / std::max(Case.Duration, 0.01f);
        for (int32 I = 0; I < Case.Expected; ++I)
        {
            SCOPED_TRACE(I);
            const FGlimmerfenFXParticle& P = FX->Particles[I];
            const double A = 2.0 * PI * I / Case.Expected;
            const FVector Radial(std::cos(A), std::sin(A), 0.0);
            EXPECT_VEC_NEAR(P.Location, Radial * double(Case.StartRadius), 1e-4);
            EXPECT_VEC_NEAR(AxisOf(P.Rotation, EAxis::X), FVector(-std::sin(A), std::cos(A), 0.0), 1e-6);
            EXPECT_VEC_NEAR(AxisOf(P.Rotation, EAxis::Z), FVector(0, 0, 1), 1e-6);
            EXPECT_VEC_NEAR(P.Velocity, Radial * W, 1e-3);
            // A segment starts at 55 percent of its full length and reaches all of it just as its
            // thickness and height run down to 0.
            EXPECT_VEC_NEAR(P.Scale, FVector(0.55 * L, Thickness, 0.45 * Thickness), 1e-6);
            EXPECT_VEC_NEAR(P.EndScale, FVector(L, 0.0, 0.0), 1e-6);
            EXPECT_EQ(P.Lifetime, std::max(Case.Duration, 0.01f));
            EXPECT_EQ(P.ScaleEaseOut, 0.f);
            EXPECT_EQ(P.Delay, 0.f);
            // The start colour is halfway from Color to white, alpha included: 0.2 becomes 0.6,
            // 0.4 becomes 0.7, 1 stays 1 and 0.6 becomes 0.8.
            ExpectColorNear(P.StartColor, FLinearColor(0.6f, 0.7f, 1.f, 0.8f));
            EXPECT_EQ(P.EndColor, Color);
            EXPECT_EQ(P.Mesh->GetStaticMesh(), FX->CubeMesh);
        }
        FX->Destroy();
        Step();
    }
}

TEST_F(FEffectsTest, RingOfEqualRadiiStaysInPlaceWhileItsSegmentsLengthenAndThin)
{
    AGlimmerfenFX::SpawnRing(World(), FVector::ZeroVector, FLinearColor(1.f, 1.f, 1.f, 1.f), 100.f, 100.f, 1.f, 0.2f, 8, FRotator::ZeroRotator);
    AGlimmerfenFX* FX = OnlyEffect();
    const FVector Start = FX->Particles[0].Scale;
    Step(8);  // halfway, linear
    const FGlimmerfenFXParticle& P = FX->Particles[0];
    EXPECT_VEC_NEAR(P.Mesh->GetRelativeLocation(), FVector(100, 0, 0), 1e-9);
    // Eight ticks are 0.5 s of a 1 s life. The length goes from 0.432 towards 0.785 and is about
    // 0.609 here; the thickness has halved from 0.2 to 0.1 and the height from 0.09 to 0.045.
    const FVector S = P.Mesh->GetRelativeScale3D();
    EXPECT_NEAR(S.X, (Start.X + P.EndScale.X) / 2.0, 1e-6);
    EXPECT_GT(S.X, Start.X);
    EXPECT_NEAR(S.Y, 0.1, 1e-6);
    EXPECT_NEAR(S.Z, 0.045, 1e-6);
}

// The test repeats the burst's random draws by hand and compares the results. Adding, removing or
// reordering a draw in the burst shifts every later value, so this sequence has to change together
// with it.
TEST_F(FEffectsTest, BurstDrawsEachParticleInTheDocumentedOrder)
{
    const FLinearColor Color(0.2f, 0.4f, 0.f, 0.5f);
    const float Speed = 400.f, Size = 0.3f, Lifetime = 0.6f, Gravity = -900.f, Bias = 0.5f;

    // The same draws the burst makes, from the same seed.
    FMath::SRand(Seed);
    struct FExpected
    {
        FVector Dir;
        float Size, Yaw, Pitch, SpinYaw, SpinPitch, Speed, Life;
    } Expected[3];
    for (FExpected& E : Expected)
    {
        FVector D;
        // Points are drawn in a cube and retried until they fall inside the unit ball and at least
        // 0.01 from its centre. This keeps directions uniform and avoids normalising a near-zero
        // vector. Each retry uses three more draws, so the loop must match the burst's exactly.
        for (;;)
        {
            D.X = 2.0 * FMath::FRand() - 1.0;
            D.Y = 2.0 * FMath::FRand() - 1.0;
            D.Z = 2.0 * FMath::FRand() - 1.0;
            const double Sq = D.SizeSquared();
            if (Sq <= 1.0 && Sq >= 0.0001)
                break;
        }
        D = D.GetSafeNormal();
        // An upward z passes unchanged; a downward one becomes |z| * (2 * Bias - 1). With Bias
        // 0.5, -0.8 becomes 0.4 - 0.4 = 0. That shortens the vector, hence the second
        // normalisation.
        D.Z = std::abs(D.Z) * Bias + (1.0 - Bias) * D.Z;
        E.Dir = D.GetSafeNormal();
        // The remaining draws are factors: size 0.6 to 1.25, speed 0.5 to 1.2 and life 0.7 to 1.2
        // times the requested value. Both spins range from -360 to 360 degrees.
        E.Size = 0.6f + 0.65f * FMath::FRand();
        E.Yaw = 360.f * FMath::FRand();
        E.Pitch = 360.f * FMath::FRand();
        E.SpinYaw = 720.f * FMath::FRand() - 360.f;
        E.SpinPitch = 720.f * FMath::FRand() - 360.f;
        E.Speed = 0.5f + 0.7f * FMath::FRand();
        E.Life = 0.7f + 0.5f * FMath::FRand();
    }

    // Seeding again rewinds the generator, so the burst sees the same numbers as the loop above.
    FMath::SRand(Seed);
    AGlimmerfenFX::SpawnBurst(World(), FVector(0, 0, 100), Color, 3, Speed, Size, Lifetime, Gravity, Bias, EGlimmerfenFXShape::Cone);
    AGlimmerfenFX* FX = OnlyEffect();
    ASSERT_NE(FX, nullptr);
    ASSERT_EQ(FX->Particles.size(), 3u);
    for (int32 I = 0; I < 3; ++I)
    {
        SCOPED_TRACE(I);
        const FExpected& E = Expected[I];
        const FGlimmerfenFXParticle& P = FX->Particles[I];
        EXPECT_VEC_NEAR(P.Location, E.Dir * 6.0, 1e-6);
        EXPECT_VEC_NEAR(P.Velocity, E.Dir * double(Speed * E.Speed), 1e-3);
        EXPECT_TRUE(P.Rotation.Equals(FRotator(E.Pitch, E.Yaw, 0), 1e-4));
        EXPECT_TRUE(P.Spin.Equals(FRotator(E.SpinPitch, E.SpinYaw, 0), 1e-4));
        EXPECT_VEC_NEAR(P.Scale, FVector(Size * E.Size, Size * E.Size, Size * E.Size), 1e-6);
        EXPECT_EQ(P.EndScale, FVector::ZeroVector);
        EXPECT_NEAR(P.Lifetime, Lifetime * E.Life, 1e-6);
        EXPECT_EQ(P.Gravity, Gravity);
        EXPECT_EQ(P.Drag, 2.5f);
        EXPECT_EQ(P.ScaleEaseOut, 1.f);
        EXPECT_FALSE(P.bFaceVelocity);
        // The start colour is 45 percent of the way to white, alpha included: 0.2 + 0.45 * 0.8 =
        // 0.56, and 0 becomes 0.45.
        ExpectColorNear(P.StartColor, FLinearColor(0.56f, 0.67f, 0.45f, 0.725f));
        EXPECT_EQ(P.EndColor, Color);
        // No tick has run yet, so the material must already carry the start colour from the spawn
        // itself.
        ExpectColorNear(ColorOf(P), P.StartColor);
        EXPECT_EQ(P.Mesh->GetStaticMesh(), FX->ConeMesh);
    }
}

TEST_F(FEffectsTest, BurstUpwardBiasFoldsDirectionsIntoTheUpperHalf)
{
    const struct
    {
        float Bias;
        bool bExpectAnyDown;
        double MeanZLo, MeanZHi;  // mean vertical part of the directions over 200 particles
    } Cases[] = {
        {1.f, false, 0.4, 0.6},     // the lower half mirrored up: the mean of |z| is 0.5
        {0.f, true, -0.12, 0.12},   // uniform on the sphere
        {0.25f, true, 0.0, 0.3},    // a downward z keeps half its value
        {0.5f, false, 0.15, 0.5},   // from a half on, the lower half is folded flat or up
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Bias);
        // Each case draws the same directions, so only the bias differs between them and the mean
        // over 200 particles cannot drift out of its range from run to run.
        FMath::SRand(Seed);
        AGlimmerfenFX::SpawnBurst(World(), FVector::ZeroVector, FLinearColor(1.f, 1.f, 1.f, 1.f), 200, 300.f, 0.1f, 1.f, 0.f, Case.Bias,
                                  EGlimmerfenFXShape::Sphere);
        AGlimmerfenFX* FX = OnlyEffect();
        ASSERT_EQ(FX->Particles.size(), 200u);
        int32 Down = 0;
        double MeanZ = 0;
        for (const FGlimmerfenFXParticle& P : FX->Particles)
        {
            // The comparison is strict because at Bias 0.5 a folded direction has a z of exactly
            // 0, which must not count as down. Gravity is 0 and no tick has run, so this is still
            // the launch velocity.
            Down += P.Velocity.Z < 0.0;
            MeanZ += P.Velocity.GetSafeNormal().Z / 200.0;
            EXPECT_NEAR(P.Location.Size(), 6.0, 1e-6);  // every direction is a unit vector
        }
        EXPECT_EQ(Down > 0, Case.bExpectAnyDown);
        EXPECT_GT(MeanZ, Case.MeanZLo);
        EXPECT_LT(MeanZ, Case.MeanZHi);
        FX->Destroy();
        Step();
    }
}

TEST_F(FEffectsTest, BurstUnderGravityFallsBack)
{
    FMath::SRand(Seed);
    // With Bias 1 no particle starts downward, so a falling one has been turned by gravity. The
    // fastest possible climb is 300 * 1.2 = 360; leaving drag aside, 0.5 s at -900 takes off 450,
    // so even that one is falling.
    AGlimmerfenFX::SpawnBurst(World(), FVector::ZeroVector, FLinearColor(1.f, 1.f, 1.f, 1.f), 30, 300.f, 0.1f, 1.f, -900.f, 1.f, EGlimmerfenFXShape::Cube);
    AGlimmerfenFX* FX = OnlyEffect();
    Step(8);  // 0.5 s: every particle has a life of at least 0.7 s
    for (const FGlimmerfenFXParticle& P : FX->Particles)
    {
        ASSERT_FALSE(P.bFinished);
        EXPECT_LT(P.Velocity.Z, 0.0);
    }
}

TEST_F(FEffectsTest, EmptyBurstOrDustLeavesAnActorThatGoesOnItsFirstTick)
{
    // A negative count behaves like zero. The actor is still spawned in both cases and is only
    // removed by its first tick, so it is counted once before the step and again after it.
    for (int32 Count : {0, -5})
    {
        AGlimmerfenFX::SpawnBurst(World(), FVector::ZeroVector, FLinearColor(1.f, 1.f, 1.f, 1.f), Count, 300.f, 0.1f, 1.f, 0.f, 0.f, EGlimmerfenFXShape::Cube);
        AGlimmerfenFX::SpawnDust(World(), FVector::ZeroVector, Count, 0.2f);
        ASSERT_EQ(LiveEffects().size(), 2u);
        for (AGlimmerfenFX* FX : LiveEffects())
            EXPECT_TRUE(FX->Particles.empty());
        Step();
        EXPECT_TRUE(LiveEffects().empty());
    }
}

TEST_F(FEffectsTest, DustPuffsSpreadAlongTheGroundAndDriftUp)
{
    const float Size = 0.25f;
    FMath::SRand(Seed);
    struct FExpected
    {
        double Angle, SizeFactor, H, V;
        float Life;
    } Expected[4];
    // The draws per puff are angle, size, outward speed, upward speed and life, in that order.
    // Rotation and spin take none, so a draw added for them would shift all the values after it.
    for (FExpected& E : Expected)
    {
        E.Angle = 2.0 * PI * FMath::FRand();
        E.SizeFactor = 0.7f + 0.6f * FMath::FRand();
        E.H = 80.0 + 140.0 * FMath::FRand();
        E.V = 30.0 + 60.0 * FMath::FRand();
        E.Life = 0.3f + 0.2f * FMath::FRand();
    }
    FMath::SRand(Seed);
    AGlimmerfenFX::SpawnDust(World(), FVector(0, 0, 0), 4, Size);
    AGlimmerfenFX* FX = OnlyEffect();
    ASSERT_EQ(FX->Particles.size(), 4u);
    for (int32 I = 0; I < 4; ++I)
    {
        SCOPED_TRACE(I);
        const FExpected& E = Expected[I];
        const FGlimmerfenFXParticle& P = FX->Particles[I];
        EXPECT_VEC_NEAR(P.Location, FVector(10 * std::cos(E.Angle), 10 * std::sin(E.Angle), 6), 1e-4);
        EXPECT_VEC_NEAR(P.Velocity, FVector(E.H * std::cos(E.Angle), E.H * std::sin(E.Angle), E.V), 1e-3);
        EXPECT_NEAR(P.Scale.X, Size * E.SizeFactor, 1e-6);
        EXPECT_NEAR(P.Lifetime, E.Life, 1e-6);
        EXPECT_TRUE(P.Rotation.IsNearlyZero(0));
        EXPECT_TRUE(P.Spin.IsNearlyZero(0));
        // Positive gravity pushes upward, the opposite of the -900 used for a falling burst. It
        // keeps the puffs drifting up while the strong drag brakes their outward motion.
        EXPECT_EQ(P.Gravity, 40.f);
        EXPECT_EQ(P.Drag, 5.f);
        EXPECT_EQ(P.ScaleEaseOut, 0.f);
        EXPECT_EQ(P.StartColor, FLinearColor(0.82f, 0.76f, 0.66f, 1.f));
        EXPECT_EQ(P.EndColor, FLinearColor(0.95f, 0.93f, 0.9f, 1.f));
        EXPECT_EQ(P.Mesh->GetStaticMesh(), FX->SphereMesh);
    }
}

TEST_F(FEffectsTest, FlashIsALightAloneThatEndsItsActor)
{
    const struct
    {
        float Duration;
        float ExpectEnd;
        int32 TicksAlive;  // ticks after which the actor still lives
    } Cases[] = {
        {0.f, 0.01f, 0},     // floored to 0.01 s: over by the first tick
        {-1.f, 0.01f, 0},
        {0.25f, 0.25f, 3},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Duration);
        AGlimmerfenFX::SpawnFlash(World(), FVector(0, 0, 50), FLinearColor(1.f, 0.8f, 0.3f, 1.f), 8000.f, 500.f, Case.Duration);
        TWeakObjectPtr<AGlimmerfenFX> FX = OnlyEffect();
        ASSERT_TRUE(FX.IsValid());
        EXPECT_TRUE(FX->Particles.empty());
        ASSERT_NE(FX->Light, nullptr);
        EXPECT_EQ(FX->LightEndTime, Case.ExpectEnd);
        EXPECT_EQ(FX->Light->GetIntensity(), 8000.f);
        EXPECT_EQ(FX->Light->GetAttenuationRadius(), 500.f);
        EXPECT_VEC_NEAR(FX->Light->GetRelativeLocation(), FVector::ZeroVector, 1e-12);
        // With a count of 0 the first check comes before any tick, so even a floored flash exists
        // until the next update. No Destroy is needed in this loop because each flash has ended
        // its own actor.
        Step(Case.TicksAlive);
        EXPECT_TRUE(Alive(FX));
        Step();
        EXPECT_FALSE(Alive(FX));
    }
}

// The rounding is floor(Amount + 0.5), which is not symmetric around zero: -2.5 gives floor(-2.0)
// = -2, while -2.6 gives floor(-2.1) = -3.
TEST_F(FEffectsTest, DamageNumberRoundsHalvesUp)
{
    const struct
    {
        float Amount;
        const char* Text;
    } Cases[] = {
        {12.5f, "13"},
        {0.4f, "0"},
        {0.5f, "1"},
        {99.49f, "99"},
        {-2.5f, "-2"},
        {-2.6f, "-3"},
        {1e12f, "2147483647"},  // saturates rather than overflowing
    };
    for (const auto& Case : Cases)
    {
        AGlimmerfenFX::SpawnDamageNumber(World(), FVector::ZeroVector, Case.Amount, FLinearColor(1.f, 0.2f, 0.2f, 1.f), 40.f);
        AGlimmerfenFX* FX = OnlyEffect();
        ASSERT_NE(FX, nullptr);
        ASSERT_NE(FX->Text, nullptr);
        EXPECT_EQ(FX->Text->GetText().ToString(), FString(Case.Text)) << Case.Amount;
        FX->Destroy();
        Step();
    }
}

TEST_F(FEffectsTest, DamageNumberStartsNearItsPointAndRisesSlowingForEightTenthsOfASecond)
{
    const FVector Where(500, -200, 120);
    FMath::SRand(Seed);
    // The height is drawn first, then Y, then X. The offset is up to 15 units upward and up to 20
    // either way sideways. Drawing X first would give a different offset from the same seed.
    const double Dz = 15.0 * FMath::FRand();
    const double Dy = 40.0 * FMath::FRand() - 20.0;
    const double Dx = 40.0 * FMath::FRand() - 20.0;
    FMath::SRand(Seed);
    AGlimmerfenFX::SpawnDamageNumber(World(), Where, 27.f, FLinearColor(1.f, 0.5f, 0.f, 1.f), 45.f);
    TWeakObjectPtr<AGlimmerfenFX> FX = OnlyEffect();
    ASSERT_TRUE(FX.IsValid());
    EXPECT_VEC_NEAR(FX->GetActorLocation(), Where + FVector(Dx, Dy, Dz), 1e-4);
    EXPECT_EQ(FX->TextSize, 45.f);
    EXPECT_EQ(FX->TextRiseSpeed, 160.f);
    EXPECT_EQ(FX->TextEndTime, 0.8f);
    EXPECT_EQ(FX->Text->GetTextRenderColor(), FLinearColor(1.f, 0.5f, 0.f, 1.f).ToFColor(true));
    EXPECT_TRUE(FX->Particles.empty());

    Step();
    // The first tick moves the text by the full 160 * 0.0625 = 10 units, so the rise is applied
    // before the speed is reduced.
    EXPECT_NEAR(FX->Text->GetRelativeLocation().Z, 160.0 * Dt, 1e-4);
    Step(11);  // Age 0.75
    ASSERT_TRUE(Alive(FX));
    // The size scales with the remaining time over 0.2 s: (0.8 - 0.75) / 0.2 = 0.25, so 45 has
    // shrunk to 11.25.
    EXPECT_NEAR(FX->Text->GetWorldSize(), 45.f * 0.25f, 1e-3);  // shrinking over the last 0.2 s
    EXPECT_LT(FX->TextRiseSpeed, 160.f * 0.2f);
    Step();  // Age 0.8125
    EXPECT_FALSE(Alive(FX));
}
