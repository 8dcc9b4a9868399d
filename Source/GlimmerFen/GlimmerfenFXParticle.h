// One live particle of an effect actor, stored by value in AGlimmerfenFX::Particles. Only Mesh and
// Material are reflected; the rest is the particle's simulation state in the actor's local space.
#pragma once

#include "Core/Math/LinearColor.h"
#include "Core/Math/Rotator.h"
#include "Core/Math/Vector.h"
#include "Object/Property.h"
#include "Object/WeakObjectPtr.h"

class UMaterialInstanceDynamic;
class UStaticMeshComponent;

struct FGlimmerfenFXParticle
{
    // The particle's component, owned by the effect actor. Reads null once the component is
    // destroyed, by the actor at the end of the particle's life or by anyone else.
    TWeakObjectPtr<UStaticMeshComponent> Mesh;
    // The component's dynamic material (owned by the component), coloured through "Color"; cleared
    // together with Mesh when the particle finishes.
    UMaterialInstanceDynamic* Material = nullptr;
    FVector Location = FVector::ZeroVector;     // cm, relative to the actor
    FVector Velocity = FVector::ZeroVector;     // cm/s
    FRotator Rotation = FRotator::ZeroRotator;  // degrees
    FRotator Spin = FRotator::ZeroRotator;      // degrees/s
    FVector Scale = FVector::OneVector;         // at birth
    FVector EndScale = FVector::ZeroVector;     // at the end of life
    FLinearColor StartColor = FLinearColor(1.f, 1.f, 1.f, 1.f);
    FLinearColor EndColor = FLinearColor(1.f, 1.f, 1.f, 1.f);
    float Lifetime = 0.5f;     // s, at least 0.01
    float Delay = 0.f;         // s on the actor's clock, at least 0
    float Gravity = 0.f;       // cm/s²
    float Drag = 0.f;          // 1/s
    float ScaleEaseOut = 1.f;  // 0 linear .. 1 full ease-out
    bool bFaceVelocity = false;
    bool bFinished = false;  // the life ended and the component was destroyed
};

// Reflection of the particle record: {"Mesh": reference, "Material": reference}.
template <>
struct TPropertyTraits<FGlimmerfenFXParticle>
{
    static bool Import(FGlimmerfenFXParticle& Out, const nlohmann::json& V, const FPropertyContext& Context, FString& OutError);
    static nlohmann::json Export(const FGlimmerfenFXParticle& V);
};
