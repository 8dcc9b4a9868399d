// The effect actor's integrator at fixed steps: delays, lifetimes, scale easing and its floor,
// colour fade, motion, light fade and end, floating text pop, rise and life, attachment.
#include "EffectsTestFixture.h"

#include "Core/Math/RotationMatrix.h"
#include "Framework/Assets/MaterialInstanceDynamic.h"
#include "Framework/Assets/StaticMesh.h"
#include "Framework/GameplayStatics.h"
#include "Framework/PlayerCameraManager.h"
#include "Framework/PlayerController.h"
#include "Framework/PointLightComponent.h"
#include "Framework/TextRenderComponent.h"

#include <cmath>
#include <limits>

namespace
{
FLinearColor ColorOf(const FGlimmerfenFXParticle& P)
{
    FLinearColor C(-1.f, -1.f, -1.f, -1.f);
    if (P.Material)
        P.Material->GetVectorParameterValue(FName("Color"), C);
    return C;
}
}  // namespace

TEST_F(FEffectsTest, NewActorTicksLastCannotBeDamagedAndSharesTheBasicShapes)
{
    AGlimmerfenFX* A = SpawnBare();
    AGlimmerfenFX* B = SpawnBare();
    ASSERT_NE(A, nullptr);
    ASSERT_NE(B, nullptr);
    EXPECT_EQ(A->PrimaryActorTick.TickGroup, TG_PostUpdateWork);
    EXPECT_TRUE(A->IsActorTickEnabled());
    EXPECT_FALSE(A->CanBeDamaged());
    EXPECT_NEAR(A->GetLifeSpan(), 8.f, 1e-4);
    EXPECT_EQ(A->GetRootComponent(), A->Root);
    EXPECT_EQ(A->Root->GetFName(), FName("Root"));
    EXPECT_EQ(A->Age, 0.f);
    EXPECT_EQ(A->Light, nullptr);
    EXPECT_EQ(A->Text, nullptr);
    for (UStaticMesh* AGlimmerfenFX::*Mesh : {&AGlimmerfenFX::SphereMesh, &AGlimmerfenFX::CubeMesh, &AGlimmerfenFX::CylinderMesh, &AGlimmerfenFX::ConeMesh})
    {
        EXPECT_NE(A->*Mesh, nullptr);
        EXPECT_EQ(A->*Mesh, B->*Mesh);
    }
    ASSERT_NE(A->PartMaterial, nullptr);
    EXPECT_EQ(A->PartMaterial, B->PartMaterial);
    EXPECT_NE(A->SphereMesh, A->CubeMesh);
}

TEST_F(FEffectsTest, AddParticleBuildsAQuietComponentOfTheChosenShapeWithItsOwnColour)
{
    AGlimmerfenFX* FX = SpawnBare();
    const struct
    {
        EGlimmerfenFXShape Shape;
        UStaticMesh* Expected;
    } Cases[] = {
        {EGlimmerfenFXShape::Sphere, FX->SphereMesh},
        {EGlimmerfenFXShape::Cube, FX->CubeMesh},
        {EGlimmerfenFXShape::Cylinder, FX->CylinderMesh},
        {EGlimmerfenFXShape::Cone, FX->ConeMesh},
        {static_cast<EGlimmerfenFXShape>(7), FX->SphereMesh},  // unknown values draw a sphere
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(int(Case.Shape));
        FGlimmerfenFXParticleParams P;
        P.Shape = Case.Shape;
        P.Offset = FVector(1, 2, 3);
        P.Rotation = FRotator(10, 20, 30);
        P.Scale = FVector(0.2, 0.3, 0.4);
        P.StartColor = FLinearColor(0.1f, 0.2f, 0.3f, 0.4f);
        UStaticMeshComponent* Mesh = FX->AddParticle(P);
        ASSERT_NE(Mesh, nullptr);
        EXPECT_EQ(Mesh->GetStaticMesh(), Case.Expected);
        EXPECT_EQ(Mesh->GetOwner(), FX);
        EXPECT_EQ(Mesh->GetAttachParent(), FX->Root);
        EXPECT_TRUE(Mesh->IsRegistered());
        EXPECT_EQ(Mesh->GetCollisionEnabledFlag(), ECollisionEnabled::NoCollision);
        EXPECT_FALSE(Mesh->GetGenerateOverlapEvents());
        EXPECT_FALSE(Mesh->CanEverAffectNavigation());
        EXPECT_FALSE(Mesh->CastShadow);
        EXPECT_TRUE(Mesh->IsVisible());
        EXPECT_VEC_NEAR(Mesh->GetRelativeLocation(), FVector(1, 2, 3), 1e-9);
        EXPECT_TRUE(Mesh->GetRelativeRotation().Equals(FRotator(10, 20, 30), 1e-9));
        EXPECT_VEC_NEAR(Mesh->GetRelativeScale3D(), FVector(0.2, 0.3, 0.4), 1e-9);

        const FGlimmerfenFXParticle& Record = FX->Particles.back();
        EXPECT_EQ(Record.Mesh.Get(), Mesh);
        ASSERT_NE(Record.Material, nullptr);
        EXPECT_EQ(Mesh->GetMaterial(0), Record.Material);
        EXPECT_EQ(Record.Material->GetParent(), FX->PartMaterial);
        EXPECT_EQ(ColorOf(Record), FLinearColor(0.1f, 0.2f, 0.3f, 0.4f));
        EXPECT_FALSE(Record.bFinished);
    }
    EXPECT_EQ(FX->Particles.size(), std::size(Cases));
}

TEST_F(FEffectsTest, LifetimeAndDelayAreFloored)
{
    const float NaN = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        float Lifetime, Delay;
        float ExpectLifetime, ExpectDelay;
    } Cases[] = {
        {0.5f, 0.25f, 0.5f, 0.25f},
        {0.f, 0.f, 0.01f, 0.f},
        {-3.f, -1.f, 0.01f, 0.f},
        {NaN, NaN, 0.01f, 0.f},
    };
    AGlimmerfenFX* FX = SpawnBare();
    for (const auto& Case : Cases)
    {
        FGlimmerfenFXParticleParams P;
        P.Lifetime = Case.Lifetime;
        P.Delay = Case.Delay;
        FX->AddParticle(P);
        EXPECT_EQ(FX->Particles.back().Lifetime, Case.ExpectLifetime);
        EXPECT_EQ(FX->Particles.back().Delay, Case.ExpectDelay);
    }
}

TEST_F(FEffectsTest, DelayedParticleWaitsHiddenAtTinyScaleThenAppearsAtItsInterpolatedScale)
{
    AGlimmerfenFX* FX = SpawnBare();
    FGlimmerfenFXParticleParams P;
    P.Delay = 0.3f;
    P.Lifetime = 1.f;
    P.Scale = FVector(1, 1, 1);
    P.EndScale = FVector::ZeroVector;
    P.ScaleEaseOut = 0.f;
    UStaticMeshComponent* Mesh = FX->AddParticle(P);
    EXPECT_FALSE(Mesh->IsVisible());
    EXPECT_VEC_NEAR(Mesh->GetRelativeScale3D(), FVector(0.001, 0.001, 0.001), 1e-12);

    Step(4);  // Age 0.25: still pending, and the actor lives on for it
    EXPECT_TRUE(Alive(FX));
    EXPECT_FALSE(Mesh->IsVisible());
    EXPECT_VEC_NEAR(Mesh->GetRelativeScale3D(), FVector(0.001, 0.001, 0.001), 1e-12);

    Step();  // Age 0.3125: shown, 0.0125 s into its life
    EXPECT_TRUE(Mesh->IsVisible());
    EXPECT_VEC_NEAR(Mesh->GetRelativeScale3D(), FVector(0.9875, 0.9875, 0.9875), 1e-6);
}

TEST_F(FEffectsTest, ZeroLifetimeParticleEndsOnItsFirstShownTickAndTakesItsComponentAndActorAlong)
{
    TWeakObjectPtr<AGlimmerfenFX> FX = SpawnBare();
    FGlimmerfenFXParticleParams P;
    P.Lifetime = 0.f;
    TWeakObjectPtr<UStaticMeshComponent> Mesh = FX->AddParticle(P);
    Step();
    EXPECT_FALSE(Mesh.IsValid());
    EXPECT_FALSE(Alive(FX));
}

TEST_F(FEffectsTest, ParticleEndsExactlyWhenItsLifeIsOver)
{
    AGlimmerfenFX* FX = SpawnBare();
    FGlimmerfenFXParticleParams Short;
    Short.Lifetime = 0.25f;  // shown from Age 0 to 0.25
    FGlimmerfenFXParticleParams Late;
    Late.Delay = 0.125f;
    Late.Lifetime = 0.25f;  // shown from Age 0.125 to 0.375
    FX->AddParticle(Short);
    FX->AddParticle(Late);
    TWeakObjectPtr<AGlimmerfenFX> Weak = FX;

    Step(3);  // Age 0.1875
    EXPECT_FALSE(FX->Particles[0].bFinished);
    Step();  // Age 0.25: t = 1 for the first
    EXPECT_TRUE(FX->Particles[0].bFinished);
    EXPECT_FALSE(FX->Particles[0].Mesh.IsValid());
    EXPECT_EQ(FX->Particles[0].Material, nullptr);
    EXPECT_FALSE(FX->Particles[1].bFinished);
    EXPECT_EQ(FX->GetComponents().size(), 2u);  // root and the late particle
    Step(1);  // Age 0.3125
    EXPECT_TRUE(Alive(Weak));
    Step(1);  // Age 0.375: the last one ends, and with it the actor
    EXPECT_FALSE(Alive(Weak));
}

TEST_F(FEffectsTest, ScaleBlendsLinearAndEaseOutByWeightAndNeverDropsBelowTheFloor)
{
    // Lifetime 1 s, checked after 4 and 12 ticks: t = 0.25 and t = 0.75.
    const struct
    {
        float EaseOut;
        double From, To;
        double AtQuarter, AtThreeQuarters;
    } Cases[] = {
        {0.f, 1.0, 3.0, 1.5, 2.5},            // linear
        {1.f, 1.0, 3.0, 1.875, 2.875},        // 1 - (1 - t)^2: 0.4375, 0.9375
        {0.5f, 1.0, 3.0, 1.6875, 2.6875},     // halfway between the two
        {0.f, 1.0, -1.0, 0.5, 0.001},         // passes through zero: floored
        {1.f, 0.5, 0.0, 0.28125, 0.03125},    // shrinking to nothing
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(testing::Message() << "ease " << Case.EaseOut << " to " << Case.To);
        AGlimmerfenFX* FX = SpawnBare();
        FGlimmerfenFXParticleParams P;
        P.Lifetime = 1.f;
        P.Scale = FVector(Case.From, Case.From, Case.From);
        P.EndScale = FVector(Case.To, Case.To, Case.To);
        P.ScaleEaseOut = Case.EaseOut;
        UStaticMeshComponent* Mesh = FX->AddParticle(P);
        Step(4);
        EXPECT_NEAR(Mesh->GetRelativeScale3D().X, Case.AtQuarter, 1e-6);
        Step(8);
        EXPECT_NEAR(Mesh->GetRelativeScale3D().Z, Case.AtThreeQuarters, 1e-6);
        FX->Destroy();
    }
}

TEST_F(FEffectsTest, ScaleEndingAtZeroStopsAtTheFloorOnEveryAxis)
{
    AGlimmerfenFX* FX = SpawnBare();
    FGlimmerfenFXParticleParams P;
    P.Lifetime = 1.f;
    P.Scale = FVector(0.001, 2.0, 0.0005);
    P.EndScale = FVector::ZeroVector;
    UStaticMeshComponent* Mesh = FX->AddParticle(P);
    for (int32 I = 0; I < 15; ++I)  // up to t = 0.9375
    {
        Step();
        const FVector S = Mesh->GetRelativeScale3D();
        EXPECT_GE(S.X, 0.001);
        EXPECT_GE(S.Y, 0.001);
        EXPECT_GE(S.Z, 0.001);
    }
    EXPECT_EQ(Mesh->GetRelativeScale3D().X, 0.001);
    EXPECT_EQ(Mesh->GetRelativeScale3D().Z, 0.001);
}

TEST_F(FEffectsTest, ColourFadesLinearlyInEveryChannelIncludingAlphaWhateverTheScaleEasing)
{
    AGlimmerfenFX* FX = SpawnBare();
    FGlimmerfenFXParticleParams P;
    P.Lifetime = 1.f;
    P.ScaleEaseOut = 1.f;
    P.StartColor = FLinearColor(1.f, 0.f, 0.2f, 1.f);
    P.EndColor = FLinearColor(0.f, 0.5f, 1.f, 0.f);
    FX->AddParticle(P);
    Step(4);  // t = 0.25
    const FLinearColor C = ColorOf(FX->Particles[0]);
    EXPECT_NEAR(C.R, 0.75f, 1e-6);
    EXPECT_NEAR(C.G, 0.125f, 1e-6);
    EXPECT_NEAR(C.B, 0.4f, 1e-6);
    EXPECT_NEAR(C.A, 0.75f, 1e-6);
}

TEST_F(FEffectsTest, MotionIntegratesGravityThenDragThenPositionInTheActorsFrame)
{
    // The actor is turned 90 degrees: local +X velocity moves the particle along world +Y.
    AGlimmerfenFX* FX = SpawnBare(FVector(1000, 0, 0), FRotator(0, 90, 0));
    FGlimmerfenFXParticleParams P;
    P.Lifetime = 2.f;
    P.Offset = FVector(0, 0, 50);
    P.Velocity = FVector(100, 0, 0);
    P.Gravity = -980.f;
    P.Drag = 2.f;
    UStaticMeshComponent* Mesh = FX->AddParticle(P);

    FVector V(100, 0, 0);
    FVector L(0, 0, 50);
    const double Damp = std::exp(-2.0 * double(Dt));
    for (int32 I = 0; I < 3; ++I)
    {
        V.Z += -980.0 * Dt;
        V *= Damp;
        L += V * double(Dt);
    }
    Step(3);
    EXPECT_VEC_NEAR(FX->Particles[0].Velocity, V, 1e-4);
    EXPECT_VEC_NEAR(Mesh->GetRelativeLocation(), L, 1e-4);
    EXPECT_VEC_NEAR(Mesh->GetComponentLocation(), FVector(1000 - L.Y, L.X, L.Z), 1e-4);
    EXPECT_LT(L.Z, 50.0);  // it fell
}

TEST_F(FEffectsTest, ZeroOrNegativeDragLeavesTheVelocityAlone)
{
    for (float Drag : {0.f, -5.f})
    {
        AGlimmerfenFX* FX = SpawnBare();
        FGlimmerfenFXParticleParams P;
        P.Lifetime = 2.f;
        P.Velocity = FVector(160, 0, 0);
        P.Drag = Drag;
        FX->AddParticle(P);
        Step(2);
        EXPECT_VEC_NEAR(FX->Particles[0].Location, FVector(20, 0, 0), 1e-9);
        FX->Destroy();
    }
}

TEST_F(FEffectsTest, VelocityFacingParticleFollowsItsVelocityAndSpinsOnceItHasStopped)
{
    const struct
    {
        const char* Name;
        bool bFace;
        FVector Velocity;
        FRotator Expected;  // after two ticks of spin (10, 20, 30) deg/s from rotation (0, 45, 0)
    } Cases[] = {
        {"facing, moving up and along +Y", true, FVector(0, 100, 100), FRotator(45, 90, 0)},
        {"facing, moving straight down", true, FVector(0, 0, -10), FRotator(-90, 0, 0)},
        {"facing, velocity decayed to nothing", true, FVector(1e-5, -1e-5, 1e-5), FRotator(1.25, 47.5, 3.75)},
        {"not facing", false, FVector(0, 100, 100), FRotator(1.25, 47.5, 3.75)},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        AGlimmerfenFX* FX = SpawnBare();
        FGlimmerfenFXParticleParams P;
        P.Lifetime = 2.f;
        P.Rotation = FRotator(0, 45, 0);
        P.Spin = FRotator(10, 20, 30);
        P.Velocity = Case.Velocity;
        P.bFaceVelocity = Case.bFace;
        UStaticMeshComponent* Mesh = FX->AddParticle(P);
        Step(2);
        EXPECT_TRUE(Mesh->GetRelativeRotation().Equals(Case.Expected, 1e-6)) << Mesh->GetRelativeRotation().ToString().Str();
        FX->Destroy();
    }
}

TEST_F(FEffectsTest, ParticleAtRestCostsNoTransformUpdate)
{
    AGlimmerfenFX* FX = SpawnBare();
    FGlimmerfenFXParticleParams Still;
    Still.Lifetime = 2.f;
    Still.Rotation = FRotator(10, 20, 30);
    Still.Scale = Still.EndScale = FVector(0.3, 0.3, 0.3);
    UStaticMeshComponent* Mesh = FX->AddParticle(Still);
    FGlimmerfenFXParticleParams Moving = Still;
    Moving.Velocity = FVector(0, 0, 10);
    UStaticMeshComponent* Mover = FX->AddParticle(Moving);
    const uint64 StillRevision = Mesh->GetTransformRevision();
    const uint64 MoverRevision = Mover->GetTransformRevision();
    Step(3);
    EXPECT_EQ(Mesh->GetTransformRevision(), StillRevision);
    EXPECT_EQ(Mover->GetTransformRevision(), MoverRevision + 3);
}

TEST_F(FEffectsTest, LightStaysFullUntilItsLastSixthOfASecondThenFadesAndItsActorEnds)
{
    TWeakObjectPtr<AGlimmerfenFX> FX = SpawnBare();
    FX->SetLight(FLinearColor(1.f, 0.5f, 0.f, 1.f), 1000.f, 300.f, 0.5f, FVector(0, 0, 40));
    UPointLightComponent* Light = FX->Light;
    ASSERT_NE(Light, nullptr);
    EXPECT_EQ(Light->GetAttachParent(), FX->Root);
    EXPECT_FALSE(Light->GetCastShadows());
    EXPECT_EQ(Light->GetIntensityUnits(), ELightUnits::Candelas);
    EXPECT_EQ(Light->GetLightColorSRGB(), FLinearColor(1.f, 0.5f, 0.f, 1.f).ToFColor(true));
    EXPECT_EQ(Light->GetAttenuationRadius(), 300.f);
    EXPECT_VEC_NEAR(Light->GetRelativeLocation(), FVector(0, 0, 40), 1e-9);
    EXPECT_EQ(FX->LightEndTime, 0.5f);

    const float Expected[] = {1000, 1000, 1000, 1000, 1000, 750, 375};  // Ages 1/16 .. 7/16
    for (float Intensity : Expected)
    {
        Step();
        ASSERT_TRUE(Alive(FX));
        EXPECT_NEAR(Light->GetIntensity(), Intensity, 1e-3) << "Age " << FX->Age;
    }
    // Age 0.5: the light is over, turned off on this tick, and nothing else is left. Ticked by hand
    // so that the destroyed actor's memory is still there to read.
    FX->Tick(Dt);
    EXPECT_EQ(Light->GetIntensity(), 0.f);
    EXPECT_FALSE(Alive(FX));
}

TEST_F(FEffectsTest, SecondSetLightRestartsTheLightFromTheActorsClock)
{
    AGlimmerfenFX* FX = SpawnBare();
    FX->SetLight(FLinearColor(1.f, 1.f, 1.f, 1.f), 500.f, 100.f, 0.25f, FVector::ZeroVector);
    UPointLightComponent* First = FX->Light;
    Step(2);  // Age 0.125
    FX->SetLight(FLinearColor(0.f, 0.f, 1.f, 1.f), 2000.f, 800.f, 1.f, FVector(10, 0, 0));
    EXPECT_EQ(FX->Light, First);
    EXPECT_EQ(FX->LightEndTime, 1.125f);
    EXPECT_EQ(FX->LightIntensity, 2000.f);
    Step(8);  // Age 0.625, long after the first light would have ended
    EXPECT_EQ(FX->Light->GetIntensity(), 2000.f);
    EXPECT_VEC_NEAR(FX->Light->GetRelativeLocation(), FVector(10, 0, 0), 1e-9);
}

TEST_F(FEffectsTest, LightKeepsAnActorWhoseParticlesHaveEnded)
{
    TWeakObjectPtr<AGlimmerfenFX> FX = SpawnBare();
    FGlimmerfenFXParticleParams P;
    P.Lifetime = 0.0625f;
    FX->AddParticle(P);
    FX->SetLight(FLinearColor(1.f, 1.f, 1.f, 1.f), 100.f, 100.f, 0.25f, FVector::ZeroVector);
    Step(2);
    EXPECT_TRUE(FX->Particles[0].bFinished);
    EXPECT_TRUE(Alive(FX));
    Step(2);
    EXPECT_FALSE(Alive(FX));
}

TEST_F(FEffectsTest, FloatingTextPopsSettlesAndShrinksAwayOnTheActorsClock)
{
    constexpr float D = 1.f / 32.f;  // s, exact
    AGlimmerfenFX* FX = SpawnBare();
    FX->AddFloatingText("SMASH!", FLinearColor(1.f, 0.68f, 0.08f, 1.f), 100.f, 0.5f, 0.f);
    UTextRenderComponent* Text = FX->Text;
    ASSERT_NE(Text, nullptr);
    EXPECT_EQ(Text->GetText().ToString(), FString("SMASH!"));
    EXPECT_EQ(Text->GetTextRenderColor(), FLinearColor(1.f, 0.68f, 0.08f, 1.f).ToFColor(true));
    EXPECT_EQ(Text->GetHorizontalAlignment(), EHTA_Center);
    EXPECT_EQ(Text->GetVerticalAlignment(), EVRTA_TextCenter);
    EXPECT_FALSE(Text->CastShadow);
    EXPECT_EQ(Text->GetCollisionEnabledFlag(), ECollisionEnabled::NoCollision);
    EXPECT_EQ(Text->GetAttachParent(), FX->Root);

    // World size by tick (Age = n / 32): pop 0.4 + 11.875 Age below 0.08 s, then back from 1.35 to 1
    // by 0.2 s; the last 0.2 s of the 0.5 s fade it out.
    const struct
    {
        int32 Tick;
        float Size;
    } Expected[] = {
        {1, 100.f * (0.4f + 11.875f / 32.f)},
        {2, 100.f * (0.4f + 11.875f / 16.f)},
        {3, 100.f * (1.35f - 0.35f * (3.f / 32.f - 0.08f) * 8.333334f)},
        {4, 100.f * (1.35f - 0.35f * 0.375f)},
        {7, 100.f},
        {9, 100.f},
        {10, 100.f * (0.5f - 10.f / 32.f) * 5.f},
        {14, 100.f * (0.5f - 14.f / 32.f) * 5.f},
    };
    int32 Done = 0;
    for (const auto& E : Expected)
    {
        Step(E.Tick - Done, D);
        Done = E.Tick;
        EXPECT_NEAR(Text->GetWorldSize(), E.Size, 1e-3) << "tick " << E.Tick;
        EXPECT_TRUE(Text->IsVisible());
    }
}

TEST_F(FEffectsTest, FloatingTextRisesEasingTowardAFifthOfItsSpeed)
{
    AGlimmerfenFX* FX = SpawnBare();
    FX->AddFloatingText("7", FLinearColor(1.f, 1.f, 1.f, 1.f), 50.f, 2.f, 200.f);
    Step();
    EXPECT_NEAR(FX->Text->GetRelativeLocation().Z, 200.f * Dt, 1e-4);
    // 200 + (40 - 200) × 3 dt
    EXPECT_NEAR(FX->TextRiseSpeed, 200.f - 160.f * 3.f * Dt, 1e-3);
    Step();
    EXPECT_NEAR(FX->Text->GetRelativeLocation().Z, 200.f * Dt + (200.f - 160.f * 3.f * Dt) * Dt, 1e-3);
    double Last = FX->Text->GetRelativeLocation().Z;
    double LastStep = 1e9;
    for (int32 I = 0; I < 20; ++I)
    {
        Step();
        const double Z = FX->Text->GetRelativeLocation().Z;
        EXPECT_GT(Z, Last);
        EXPECT_LT(Z - Last, LastStep);  // slowing
        LastStep = Z - Last;
        Last = Z;
    }
    EXPECT_NEAR(FX->Text->GetRelativeLocation().X, 0.0, 1e-9);
    EXPECT_NEAR(FX->Text->GetRelativeLocation().Y, 0.0, 1e-9);
}

TEST_F(FEffectsTest, FloatingTextKeepsItsActorUntilItEndsThenHidesAndTheActorGoes)
{
    TWeakObjectPtr<AGlimmerfenFX> FX = SpawnBare();
    FGlimmerfenFXParticleParams P;
    P.Lifetime = 0.125f;
    FX->AddParticle(P);
    FX->AddFloatingText("HIT", FLinearColor(1.f, 1.f, 1.f, 1.f), 40.f, 0.5f, 100.f);
    UTextRenderComponent* Text = FX->Text;
    Step(7);  // Age 0.4375: the particle is long gone, the text still shows
    EXPECT_TRUE(FX->Particles[0].bFinished);
    ASSERT_TRUE(Alive(FX));
    EXPECT_TRUE(Text->IsVisible());
    FX->Tick(Dt);  // Age 0.5, by hand so that the destroyed actor can still be read
    EXPECT_FALSE(Text->IsVisible());
    EXPECT_FALSE(Alive(FX));
}

TEST_F(FEffectsTest, FloatingTextAddedLaterStartsAtFullSizeAndShowsAgainAfterAnEarlierOneEnded)
{
    AGlimmerfenFX* FX = SpawnBare();
    FGlimmerfenFXParticleParams P;
    P.Lifetime = 2.f;  // keeps the actor
    FX->AddParticle(P);
    FX->AddFloatingText("ONE", FLinearColor(1.f, 1.f, 1.f, 1.f), 40.f, 0.125f, 100.f);
    Step(4);  // Age 0.25: the first text is over and hidden
    ASSERT_FALSE(FX->Text->IsVisible());
    FX->AddFloatingText("TWO", FLinearColor(1.f, 1.f, 1.f, 1.f), 60.f, 0.5f, 0.f);
    EXPECT_EQ(FX->TextEndTime, 0.75f);
    EXPECT_EQ(FX->TextOffset, FVector::ZeroVector);
    Step();
    EXPECT_TRUE(FX->Text->IsVisible());
    EXPECT_EQ(FX->Text->GetText().ToString(), FString("TWO"));
    EXPECT_NEAR(FX->Text->GetWorldSize(), 60.f, 1e-4);  // no pop: the actor has lived past 0.2 s
}

TEST_F(FEffectsTest, FloatingTextTurnsItsFaceToThePlayersCamera)
{
    APlayerCameraManager* Camera = UGameplayStatics::GetPlayerCameraManager(World(), 0);
    ASSERT_NE(Camera, nullptr);
    Step(32);  // the player's pawn lands and its camera settles
    AGlimmerfenFX* FX = SpawnBare(Camera->GetCameraLocation() + FVector(300, -300, 100), FRotator(0, 30, 0));
    FX->AddFloatingText("10", FLinearColor(1.f, 1.f, 1.f, 1.f), 40.f, 1.f, 0.f);
    Step(2);
    const FVector ToCamera = Camera->GetCameraLocation() - FX->Text->GetComponentLocation();
    // The text's +X (out of its face) points at the camera, with no roll.
    EXPECT_VEC_NEAR(FX->Text->GetForwardVector(), ToCamera.GetSafeNormal(), 1e-6);
    EXPECT_NEAR(FX->Text->GetComponentRotation().Roll, 0.0, 1e-6);
}

TEST_F(FEffectsTest, ClockRunsOnDilatedTime)
{
    AGlimmerfenFX* FX = SpawnBare();
    FGlimmerfenFXParticleParams P;
    P.Lifetime = 1.f;
    P.Velocity = FVector(100, 0, 0);
    FX->AddParticle(P);
    World()->SetGlobalTimeDilation(0.0625f);  // a hit-stop
    Step(1, 0.5f);
    EXPECT_FLOAT_EQ(FX->Age, 0.03125f);
    EXPECT_NEAR(FX->Particles[0].Location.X, 3.125, 1e-6);
}

TEST_F(FEffectsTest, EngineRemovesAnEffectThatOutlivesEightSeconds)
{
    TWeakObjectPtr<AGlimmerfenFX> FX = SpawnBare();
    FGlimmerfenFXParticleParams P;
    P.Lifetime = 30.f;
    FX->AddParticle(P);
    Step(127, 0.0625f);  // 7.9375 s
    EXPECT_TRUE(Alive(FX));
    Step(2, 0.0625f);
    EXPECT_FALSE(Alive(FX));
}

TEST_F(FEffectsTest, ParticleWhoseComponentWasDestroyedElsewhereIsSkippedAndDoesNotKeepTheActor)
{
    TWeakObjectPtr<AGlimmerfenFX> FX = SpawnBare();
    FGlimmerfenFXParticleParams P;
    P.Lifetime = 1.f;
    FX->AddParticle(P);
    FX->AddParticle(P)->DestroyComponent();
    Step(2);
    EXPECT_TRUE(Alive(FX));
    EXPECT_FALSE(FX->Particles[1].Mesh.IsValid());
    FX->Particles[0].Mesh->DestroyComponent();
    Step();
    EXPECT_FALSE(Alive(FX));
}

// Effects that hang on another actor: they follow it, and either side may go first.
class FEffectsAttachTest : public FEffectsTest
{
protected:
    AActor* SpawnCarrier(const FVector& Location)
    {
        AActor* Carrier = World()->SpawnActor<AActor>(AActor::StaticClass(), Location, FRotator::ZeroRotator);
        auto* Root = NewObject<USceneComponent>(Carrier, FName("CarrierRoot"));
        Carrier->SetRootComponent(Root);
        Root->RegisterComponent();
        Root->SetWorldLocation(Location);
        return Carrier;
    }

    AGlimmerfenFX* SpawnOn(AActor* Carrier, float Lifetime)
    {
        AGlimmerfenFX* FX = AGlimmerfenFX::SpawnFXActor(World(), FVector(110, 0, 50), FRotator(0, 45, 0), Carrier);
        FGlimmerfenFXParticleParams P;
        P.Lifetime = Lifetime;
        FX->AddParticle(P);
        return FX;
    }
};

TEST_F(FEffectsAttachTest, AttachedEffectKeepsItsWorldPlacementAndFollowsItsCarrier)
{
    AActor* Carrier = SpawnCarrier(FVector(100, 0, 0));
    AGlimmerfenFX* FX = SpawnOn(Carrier, 1.f);
    EXPECT_EQ(FX->GetAttachParentActor(), Carrier);
    EXPECT_VEC_NEAR(FX->GetActorLocation(), FVector(110, 0, 50), 1e-9);
    EXPECT_NEAR(FX->GetActorRotation().Yaw, 45.0, 1e-9);
    Carrier->SetActorLocation(FVector(100, 500, 0));
    EXPECT_VEC_NEAR(FX->GetActorLocation(), FVector(110, 500, 50), 1e-9);
}

TEST_F(FEffectsAttachTest, EffectStaysInPlaceWhenItsCarrierIsDestroyedFirst)
{
    AActor* Carrier = SpawnCarrier(FVector(100, 0, 0));
    TWeakObjectPtr<AGlimmerfenFX> FX = SpawnOn(Carrier, 0.5f);
    Step();
    Carrier->Destroy();
    EXPECT_EQ(FX->GetAttachParentActor(), nullptr);
    Step(3);  // the carrier's memory is gone by now
    ASSERT_TRUE(Alive(FX));
    EXPECT_VEC_NEAR(FX->GetActorLocation(), FVector(110, 0, 50), 1e-9);
    FX->SetActorLocation(FVector(0, 0, 0));  // moving it reads nothing of the old carrier
    Step(8);
    EXPECT_FALSE(Alive(FX));
}

TEST_F(FEffectsAttachTest, CarrierMovesOnSafelyAfterItsEffectEnded)
{
    AActor* Carrier = SpawnCarrier(FVector(100, 0, 0));
    TWeakObjectPtr<AGlimmerfenFX> FX = SpawnOn(Carrier, 0.0625f);
    Step(3);  // the effect ended and was freed
    EXPECT_FALSE(FX.IsValid());
    EXPECT_TRUE(Carrier->GetRootComponent()->GetAttachChildren().empty());
    Carrier->SetActorLocation(FVector(0, 300, 0));
    Carrier->Destroy();
    Step();
}

TEST_F(FEffectsAttachTest, CarrierOnItsWayOutCarriesNothing)
{
    AActor* Carrier = SpawnCarrier(FVector(100, 0, 0));
    Carrier->Destroy();
    AGlimmerfenFX* FX = SpawnOn(Carrier, 0.5f);
    ASSERT_NE(FX, nullptr);
    EXPECT_EQ(FX->GetAttachParentActor(), nullptr);
    Step(2);
}
