/*
 * Simulates an effect actor's particles, light and text and ends the actor when they are over.
 * AddParticle, SetLight and AddFloatingText create components under Root and record start values;
 * Tick later derives what is drawn from those records and from Age, the one clock that delays,
 * lifetimes and end times are measured on. An actor needs at least one part before its first tick,
 * since Tick destroys it once no particle, light or text is left. EndPlay and
 * HandleAttachParentDestroyed cover the two orders in which the effect and the actor carrying it
 * can go away.
 */
#include "GlimmerFen/GlimmerfenFX.h"

#include "Object/Reflect.h"
#include "GlimmerFen/GlimmerfenBasicShapes.h"

#include "Core/Math/MathUtility.h"
#include "Core/Text.h"
#include "Framework/Assets/BasicShapes.h"
#include "Framework/Assets/MaterialInstanceDynamic.h"
#include "Framework/Assets/MaterialInterface.h"
#include "Framework/Assets/StaticMesh.h"
#include "Framework/GameplayStatics.h"
#include "Framework/PlayerCameraManager.h"
#include "Framework/PlayerController.h"  // completes the camera manager's owner pointer
#include "Framework/PointLightComponent.h"
#include "Framework/StaticMeshComponent.h"
#include "Framework/TextRenderComponent.h"

#include <algorithm>
#include <cmath>

GF_IMPLEMENT_CLASS(AGlimmerfenFX, "/Script/GlimmerFen")

namespace
{
// Value, or Min when Value is below it or not a number.
float AtLeast(float Value, float Min) { return Value >= Min ? Value : Min; }

// AddParticle sets the birth colour and Tick the fade through this name, so PartMaterial must
// expose a vector parameter called the same.
const FName ColorParameterName("Color");
}  // namespace

AGlimmerfenFX::AGlimmerfenFX()
{
    PrimaryActorTick.bCanEverTick = true;
    PrimaryActorTick.TickGroup = TG_PostUpdateWork;
    bCanBeDamaged = false;
    // Caps the parts too: a particle whose Delay plus Lifetime exceeds 8 s is cut off with the
    // actor.
    InitialLifeSpan = MaxLifeSpan;

    Root = CreateDefaultSubobject<USceneComponent>("Root");
    SetRootComponent(Root);

    const FGlimmerfenBasicShapes& Assets = FGlimmerfenBasicShapes::Get();
    SphereMesh = Assets.Sphere;
    CubeMesh = Assets.Cube;
    CylinderMesh = Assets.Cylinder;
    ConeMesh = Assets.Cone;
    PartMaterial = Assets.Material;
}

void AGlimmerfenFX::StaticReflect(UClass& C)
{
    C.AddProperty("Root", &AGlimmerfenFX::Root, CPF_VisibleAnywhere);
    C.AddProperty("Particles", &AGlimmerfenFX::Particles, CPF_Transient);
    C.AddProperty("Light", &AGlimmerfenFX::Light, CPF_Instanced | CPF_Transient);
    C.AddProperty("Text", &AGlimmerfenFX::Text, CPF_Instanced | CPF_Transient);
    C.AddProperty("SphereMesh", &AGlimmerfenFX::SphereMesh, CPF_Edit);
    C.AddProperty("CubeMesh", &AGlimmerfenFX::CubeMesh, CPF_Edit);
    C.AddProperty("CylinderMesh", &AGlimmerfenFX::CylinderMesh, CPF_Edit);
    C.AddProperty("ConeMesh", &AGlimmerfenFX::ConeMesh, CPF_Edit);
    C.AddProperty("PartMaterial", &AGlimmerfenFX::PartMaterial, CPF_Edit);
    // Content's hit and impact reactions (the sample games' content events) call these by name.
    C.AddStaticFunction("SpawnBurst", &AGlimmerfenFX::SpawnBurst);
    C.AddStaticFunction("SpawnFlash", &AGlimmerfenFX::SpawnFlash);
    C.AddStaticFunction("SpawnDamageNumber", &AGlimmerfenFX::SpawnDamageNumber);
}

UStaticMeshComponent* AGlimmerfenFX::AddParticle(const FGlimmerfenFXParticleParams& Params)
{
    UStaticMesh* ShapeMesh = SphereMesh;
    switch (Params.Shape)
    {
    case EGlimmerfenFXShape::Cube: ShapeMesh = CubeMesh; break;
    case EGlimmerfenFXShape::Cylinder: ShapeMesh = CylinderMesh; break;
    case EGlimmerfenFXShape::Cone: ShapeMesh = ConeMesh; break;
    default: break;
    }

    auto* Mesh = NewObject<UStaticMeshComponent>(this);
    Mesh->AttachToComponent(Root, FAttachmentTransformRules::KeepRelativeTransform);
    Mesh->SetStaticMesh(ShapeMesh);
    Mesh->SetCollisionEnabled(ECollisionEnabled::NoCollision);
    Mesh->SetGenerateOverlapEvents(false);
    Mesh->SetCanEverAffectNavigation(false);
    Mesh->SetCastShadow(false);

    Mesh->SetRelativeLocationAndRotation(Params.Offset, Params.Rotation);
    // A NaN Delay fails this test and AtLeast turns it into 0 below, so the component and its
    // record agree that the particle shows at once.
    if (Params.Delay > 0.f)
    {
        Mesh->SetRelativeScale3D(FVector(MinDrawnScale, MinDrawnScale, MinDrawnScale));
        Mesh->SetVisibility(false);
    }
    else
        Mesh->SetRelativeScale3D(Params.Scale);

    if (PartMaterial)
        Mesh->SetMaterial(0, PartMaterial);
    Mesh->RegisterComponent();

    // Appending can reallocate Particles, so a reference such as P holds only until the next
    // AddParticle.
    FGlimmerfenFXParticle& P = Particles.emplace_back();
    P.Mesh = Mesh;
    // Made after SetMaterial so that it derives from PartMaterial; each particle gets its own
    // instance, which lets Tick colour them separately.
    P.Material = Mesh->CreateDynamicMaterialInstance(0);
    P.Location = Params.Offset;
    P.Velocity = Params.Velocity;
    P.Rotation = Params.Rotation;
    P.Spin = Params.Spin;
    P.Scale = Params.Scale;
    P.EndScale = Params.EndScale;
    P.StartColor = Params.StartColor;
    P.EndColor = Params.EndColor;
    // The floor keeps Tick's division by Lifetime finite: 0 or NaN becomes 0.01 s.
    P.Lifetime = AtLeast(Params.Lifetime, MinParticleLifetime);
    P.Delay = AtLeast(Params.Delay, 0.f);
    P.Gravity = Params.Gravity;
    P.Drag = Params.Drag;
    P.ScaleEaseOut = Params.ScaleEaseOut;
    P.bFaceVelocity = Params.bFaceVelocity;
    P.bFinished = false;
    if (P.Material)
        P.Material->SetVectorParameterValue(ColorParameterName, P.StartColor);
    return Mesh;
}

void AGlimmerfenFX::SetLight(const FLinearColor& Color, float Intensity, float Radius, float Duration, const FVector& Offset)
{
    if (!Light)
    {
        Light = NewObject<UPointLightComponent>(this, FName("Light"));
        Light->AttachToComponent(Root, FAttachmentTransformRules::KeepRelativeTransform);
        Light->SetCastShadows(false);
        Light->SetIntensityUnits(ELightUnits::Candelas);
        Light->RegisterComponent();
    }
    Light->SetRelativeLocation(Offset);
    Light->SetLightColor(Color, true);
    Light->SetAttenuationRadius(Radius);
    Light->SetIntensity(Intensity);
    LightIntensity = Intensity;
    // Counted from the current Age: a call at Age 1.0 with Duration 0.5 ends the light at 1.5.
    LightEndTime = Age + AtLeast(Duration, MinPartDuration);
}

void AGlimmerfenFX::AddFloatingText(const FString& InText, const FLinearColor& Color, float Size, float Duration, float RiseSpeed)
{
    if (!Text)
    {
        Text = NewObject<UTextRenderComponent>(this, FName("Text"));
        Text->AttachToComponent(Root, FAttachmentTransformRules::KeepRelativeTransform);
        Text->SetHorizontalAlignment(EHTA_Center);
        Text->SetVerticalAlignment(EVRTA_TextCenter);
        Text->SetCastShadow(false);
        Text->SetCollisionEnabled(ECollisionEnabled::NoCollision);
        Text->RegisterComponent();
    }
    Text->SetText(FText::FromString(InText));
    Text->SetTextRenderColor(Color.ToFColor(true));
    Text->SetWorldSize(Size);
    // A text that ended earlier was hidden; the new one shows again from the actor's centre.
    Text->SetVisibility(true);
    Text->SetRelativeLocation(FVector::ZeroVector);
    TextSize = Size;
    TextRiseSpeed = RiseSpeed;
    TextEndTime = Age + AtLeast(Duration, MinPartDuration);
    TextOffset = FVector::ZeroVector;
}

void AGlimmerfenFX::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    const float Dt = DeltaSeconds;
    Age += Dt;

    bool bAnyParticle = false;  // pending or alive
    // exp(-Drag * Dt) for the drag last seen: the particles of one effect mostly share theirs.
    float FactorDrag = -1.f;
    // No particle can match the starting FactorDrag of -1, because only drags above 0 reach the
    // comparison; the first of them computes its factor.
    float DragFactor = 1.f;
    for (FGlimmerfenFXParticle& P : Particles)
    {
        if (P.bFinished)
            continue;
        UStaticMeshComponent* Mesh = P.Mesh.Get();
        // A component destroyed from elsewhere does not count as alive, so it cannot keep the
        // actor from removing itself.
        if (!Mesh)
            continue;
        const float Elapsed = Age - P.Delay;
        if (Elapsed < 0.f)
        {
            bAnyParticle = true;  // pending: not shown yet
            continue;
        }
        const float T = Elapsed / P.Lifetime;
        if (T >= 1.f)
        {
            // The entry stays in Particles, which keeps the running loop's iterators valid; later
            // ticks skip it by this flag.
            P.bFinished = true;
            Mesh->DestroyComponent();
            P.Mesh = nullptr;
            P.Material = nullptr;  // owned by the component
            continue;
        }
        bAnyParticle = true;
        if (!Mesh->GetVisibleFlag())
            Mesh->SetVisibility(true);

        // Velocity changes before the position does, so this tick's gravity and drag already act
        // on this tick's move. Gravity runs along the actor's own Z axis and tilts with the actor.
        P.Velocity.Z += P.Gravity * Dt;
        if (P.Drag > 0.f)
        {
            if (P.Drag != FactorDrag)
            {
                FactorDrag = P.Drag;
                // Exponential decay does not depend on the frame rate: drag 2.5 over 0.1 s leaves
                // 0.779 of the speed, in one step or in two of 0.05 s.
                DragFactor = std::exp(-P.Drag * Dt);
            }
            P.Velocity *= DragFactor;
        }
        P.Location += P.Velocity * Dt;
        // Near rest the velocity gives no usable direction, so a facing particle then keeps its
        // last rotation and turns only by Spin.
        const bool bMoving = std::abs(P.Velocity.X) > 0.0001 || std::abs(P.Velocity.Y) > 0.0001 || std::abs(P.Velocity.Z) > 0.0001;
        if (P.bFaceVelocity && bMoving)
            P.Rotation = P.Velocity.Rotation();
        else
            P.Rotation += P.Spin * Dt;

        // Ease-out weight blends linear t with 1 - (1 - t)^2.
        const double C = std::clamp(double(T), 0.0, 1.0);
        // At T 0.5 a full ease-out gives 0.75 and a weight of 0 leaves 0.5. Only the scale is
        // eased; the colour below follows plain T.
        const double Blend = T + P.ScaleEaseOut * ((1.0 - (1.0 - C) * (1.0 - C)) - T);
        const FVector S = P.Scale + (P.EndScale - P.Scale) * Blend;
        const FVector NewScale(std::max(S.X, MinDrawnScale), std::max(S.Y, MinDrawnScale), std::max(S.Z, MinDrawnScale));
        // Location, rotation and scale in one transform write, the rotator kept as simulated (no
        // quaternion round trip); a particle at rest changes nothing and costs no update.
        Mesh->SetRelativeLocationRotationAndScale(P.Location, P.Rotation, NewScale);

        if (P.Material)
            P.Material->SetVectorParameterValue(ColorParameterName, P.StartColor + (P.EndColor - P.StartColor) * T);
    }

    bool bLightAlive = false;
    if (Light)
    {
        // The factor is the time left times 6, capped at 1: 0.1 s left gives 0.6. A light shorter
        // than 1/6 s is therefore below full from its first tick, at most 0.3 for a Duration of
        // 0.05.
        if (Age < LightEndTime)
        {
            // Full until the last 1/6 s, then a linear fade to zero.
            Light->SetIntensity(LightIntensity * std::clamp((LightEndTime - Age) * 6.f, 0.f, 1.f));
            bLightAlive = true;
        }
        else if (Light->GetIntensity() > 0.f)
            Light->SetIntensity(0.f);
    }

    if (Text)
    {
        if (TextEndTime > Age)
        {
            TextOffset.Z += TextRiseSpeed * Dt;
            // The rise speed eases toward a fifth of itself.
            const float Diff = 0.2f * TextRiseSpeed - TextRiseSpeed;
            // The goal moves with the current speed. At 160 cm/s and Dt 0.02, Diff is -128 and 6 %
            // of it leaves 152.32; the next tick aims at a fifth of that. A Diff below 0.0001
            // snaps instead.
            if (Diff * Diff < 1e-8f)
                TextRiseSpeed = 0.2f * TextRiseSpeed;
            else
                TextRiseSpeed += Diff * std::clamp(3.f * Dt, 0.f, 1.f);
            Text->SetRelativeLocation(TextOffset);

            // Two ramps that meet at 1.35: 0.4 + 11.875 × 0.08 is 1.35, and halfway down, at Age
            // 0.14, the factor is 1.175. Both read Age, not the text's own start, so a text added
            // after 0.2 s appears at 100 % without the pop.
            const float Pop = Age < 0.08f ? 0.4f + 11.875f * Age : 1.35f - 0.35f * std::min((Age - 0.08f) * 8.333334f, 1.f);
            const float Fade = std::clamp((TextEndTime - Age) * 5.f, 0.f, 1.f);
            Text->SetWorldSize(TextSize * Pop * Fade);

            if (APlayerCameraManager* Camera = UGameplayStatics::GetPlayerCameraManager(this, 0))
            {
                const FVector ToCamera = Camera->GetCameraLocation() - Text->GetComponentLocation();
                // Set in world space, because the text would otherwise turn with the actor, and
                // after the move above, so that the direction fits the new location.
                Text->SetWorldRotation(ToCamera.Rotation());
            }
            // A showing text keeps the actor alive whatever else has ended.
            return;
        }
        // Hidden rather than destroyed, because AddFloatingText reuses the component. Control then
        // reaches the check below, where the end of the text can end the actor.
        if (Text->GetVisibleFlag())
            Text->SetVisibility(false);
    }

    if (!bAnyParticle && !bLightAlive)
        Destroy();
}

void AGlimmerfenFX::EndPlay(EEndPlayReason::Type Reason)
{
    // Leave the actor we hang on, so it keeps no pointer to our root once we are freed. It is still
    // alive here: had it been destroyed first, HandleAttachParentDestroyed would have detached us.
    if (AActor* Parent = GetAttachParentActor())
    {
        // Undoes the binding made in SpawnFXActor, so the parent's later destruction no longer
        // calls this effect.
        Parent->OnDestroyed.RemoveDynamic(this, &AGlimmerfenFX::HandleAttachParentDestroyed);
        DetachFromActor(FDetachmentTransformRules::KeepWorldTransform);
    }
    Super::EndPlay(Reason);
}

void AGlimmerfenFX::HandleAttachParentDestroyed(AActor* DestroyedActor)
{
    // Acts only while the destroyed actor is still the parent; an effect since attached elsewhere
    // stays attached there.
    if (DestroyedActor && GetAttachParentActor() == DestroyedActor)
        DetachFromActor(FDetachmentTransformRules::KeepWorldTransform);
}
