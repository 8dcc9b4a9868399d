// AGlimmerfenFX: a short-lived actor that draws one procedural effect and removes itself.
//
// An effect is a list of mesh particles built from the engine's basic shapes, plus an optional point
// light and an optional floating text; the actor integrates all of them in its own tick on its own
// clock (Age, seconds of dilated time since its first tick) and destroys itself on the first tick on
// which nothing is pending or alive, or at the latest when its 8-second life span ends. The static
// Spawn* functions build the game's stock effects; each spawns one actor and fills it in the call.
#pragma once

#include "Core/Math/LinearColor.h"
#include "Core/Math/Rotator.h"
#include "Core/Math/Vector.h"
#include "Core/String.h"
#include "Framework/Actor.h"
#include "GlimmerFen/GlimmerfenFXParticle.h"
#include "GlimmerFen/GlimmerfenFXParticleParams.h"
#include "GlimmerFen/GlimmerfenFXShape.h"

#include <vector>

class UMaterialInterface;
class UPointLightComponent;
class UStaticMesh;
class UStaticMeshComponent;
class UTextRenderComponent;

class AGlimmerfenFX : public AActor
{
    GF_CLASS(AGlimmerfenFX, AActor)
public:
    // Ticks in the post-update-work group, cannot be damaged, lives at most 8 s. The basic meshes and
    // their material are loaded once per process and shared by every effect actor.
    AGlimmerfenFX();
    static void StaticReflect(UClass& C);

    static constexpr float MaxLifeSpan = 8.f;           // s: the engine removes the actor after this
    static constexpr float MinParticleLifetime = 0.01f;  // s
    static constexpr float MinPartDuration = 0.01f;      // s: shortest light or text
    static constexpr double MinDrawnScale = 0.001;       // a particle never shrinks below this per axis

    USceneComponent* Root = nullptr;              // "Root", the root component
    std::vector<FGlimmerfenFXParticle> Particles;  // in the order they were added
    UPointLightComponent* Light = nullptr;        // made by the first SetLight
    UTextRenderComponent* Text = nullptr;         // made by the first AddFloatingText
    UStaticMesh* SphereMesh = nullptr;            // shared assets; null when one does not load
    UStaticMesh* CubeMesh = nullptr;
    UStaticMesh* CylinderMesh = nullptr;
    UStaticMesh* ConeMesh = nullptr;
    UMaterialInterface* PartMaterial = nullptr;

    // Adds a particle: a new mesh component under Root without collision, shadows or navigation
    // influence, placed at Params.Offset. A delayed particle (Delay > 0) starts hidden at scale 0.001
    // and appears on the first tick at which Age >= Delay. Returns the component.
    UStaticMeshComponent* AddParticle(const FGlimmerfenFXParticleParams& Params);
    // Lights the effect: full Intensity (candelas) until the last 1/6 s of Duration (s, at least
    // 0.01), then a linear fade to 0. Radius is the attenuation radius (cm), Offset relative to the
    // actor. A later call restarts the light with the new values.
    void SetLight(const FLinearColor& Color, float Intensity, float Radius, float Duration, const FVector& Offset);
    // Shows a floating text centred on the actor: it pops from 40 % to 135 % of Size (cm) in
    // 0.08 s of the actor's clock and settles at 100 % by 0.2 s, rises at RiseSpeed (cm/s) easing
    // toward a fifth of it, faces the camera of player 0, and shrinks away over the last 0.2 s of
    // Duration (s, at least 0.01). The actor is never removed while its text shows.
    void AddFloatingText(const FString& InText, const FLinearColor& Color, float Size, float Duration, float RiseSpeed);

    void Tick(float DeltaSeconds) override;
    void EndPlay(EEndPlayReason::Type Reason) override;

    // ----- stock effects -----
    // Every function takes any object of a world first. A null context, a context without a world,
    // a world being torn down or a failed spawn spawn nothing. Sizes are in basic-mesh units
    // (1.0 = 100 cm), times in seconds, angles in degrees. Random draws come from the engine's
    // global 15-bit generator (FMath::FRand), in the order each function documents.

    // Spawns a bare effect actor (always spawns); with AttachTo, it is attached to that actor keeping
    // its world transform, and stays in place when that actor is destroyed first.
    static AGlimmerfenFX* SpawnFXActor(const UObject* WorldContextObject, const FVector& Location, const FRotator& Rotation, AActor* AttachTo);
    // Count particles flung out from Location in random directions at Speed × [0.5, 1.2] (cm/s),
    // Size × [0.6, 1.25], living Lifetime × [0.7, 1.2] s, under Gravity (cm/s²) and drag 2.5/s.
    // UpwardBias 0 leaves the directions uniform on the sphere, 1 folds them all into the upper half.
    // Colour goes from 45 % lightened toward white to Color. Draws per particle: direction x, y, z
    // (repeated until inside the unit ball), size, yaw, pitch, spin yaw, spin pitch, speed, lifetime.
    static void SpawnBurst(const UObject* WorldContextObject, const FVector& Location, const FLinearColor& Color, int32 Count, float Speed,
                           float Size, float Lifetime, float Gravity, float UpwardBias, EGlimmerfenFXShape Shape);
    // Count dust puffs spreading outward along the ground and drifting up, shrinking linearly.
    // Draws per puff: angle, size, horizontal speed, vertical speed, lifetime.
    static void SpawnDust(const UObject* WorldContextObject, const FVector& Location, int32 Count, float Size);
    // A ring of max(Segments, 3) cubes in the actor's XY plane (Rotation tilts it) widening from
    // StartRadius to EndRadius (cm) over Duration (s) while its segments lengthen and thin to nothing.
    static void SpawnRing(const UObject* WorldContextObject, const FVector& Location, const FLinearColor& Color, float StartRadius, float EndRadius,
                          float Duration, float Thickness, int32 Segments, const FRotator& Rotation);
    // A slash trail of round(|End - Start| / 12) cube segments (4 to 32, halves up) along an arc of
    // Radius (cm) from StartAngle to EndAngle (degrees, either direction) in the actor's XY plane;
    // the segments light up in order from StartAngle over SweepTime (s) and drift outward at 120 cm/s.
    static void SpawnArc(const UObject* WorldContextObject, const FVector& Location, const FRotator& Rotation, float Radius, float StartAngle,
                         float EndAngle, const FLinearColor& Color, float Width, float Lifetime, float SweepTime);
    // A light alone, as SetLight at offset zero; the actor removes itself once the light is over.
    static void SpawnFlash(const UObject* WorldContextObject, const FVector& Location, const FLinearColor& Color, float Intensity, float Radius,
                           float Duration);
    // Amount rounded to the nearest integer (halves up), floating up from a random point near
    // Location for 0.8 s at 160 cm/s. Draws: dz in [0, 15], dy, dx in [-20, 20] (cm).
    static void SpawnDamageNumber(const UObject* WorldContextObject, const FVector& Location, float Amount, const FLinearColor& Color, float Size);
    // Destroys an effect at once (a telegraph removed before its time); null does nothing.
    static void DestroyFX(AGlimmerfenFX* FX);

    float Age = 0.f;             // s of (dilated) time the actor has ticked
    float LightEndTime = 0.f;    // s on the actor's clock
    float LightIntensity = 0.f;  // candelas at full strength
    float TextEndTime = 0.f;     // s on the actor's clock
    float TextRiseSpeed = 0.f;   // cm/s, eases toward a fifth of itself
    float TextSize = 0.f;        // cm, world size at 100 %
    FVector TextOffset = FVector::ZeroVector;  // cm above the actor

private:
    // The actor this effect hangs on went away: stay where we are.
    void HandleAttachParentDestroyed(AActor* DestroyedActor);
};
