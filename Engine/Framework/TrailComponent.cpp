/*
 * Leaves sphere meshes at the component's location at a set interval and shrinks them away.
 * TickComponent first ages the live puffs and hides the expired ones, then, while the trail is on,
 * calls LeavePuff once per interval covered. LeavePuff takes a hidden puff, grows the pool, or
 * restarts the oldest one. ScalePuff derives a puff's size from its age alone.
 */
#include "Framework/TrailComponent.h"
#include "Object/Reflect.h"

#include "Framework/Actor.h"
#include "Framework/Assets/BasicShapes.h"
#include "Framework/Assets/MaterialInstanceDynamic.h"
#include "Framework/Assets/MaterialInterface.h"
#include "Framework/Assets/StaticMesh.h"
#include "Framework/StaticMeshComponent.h"
#include "Object/ObjectLoading.h"

#include <algorithm>

GF_IMPLEMENT_CLASS(UTrailComponent, "/Script/Engine")

namespace
{
const FName ColorParameter("Color");
}

UTrailComponent::UTrailComponent() { PrimaryComponentTick.bCanEverTick = true; }

void UTrailComponent::StaticReflect(UClass& C)
{
    C.AddProperty("PuffInterval", &ThisClass::PuffInterval, CPF_Edit);
    C.AddProperty("PuffLifetime", &ThisClass::PuffLifetime, CPF_Edit);
    C.AddProperty("PuffScale", &ThisClass::PuffScale, CPF_Edit);
    C.AddProperty("Color", &ThisClass::Color, CPF_Edit);
    C.AddFunction("SetTrailActive", &ThisClass::SetTrailActive);
}

void UTrailComponent::SetTrailActive(bool bInActive)
{
    // Only the change from off to on primes the accumulator; repeated calls with true leave the
    // spacing as it is.
    if (bInActive && !bTrailActive)
        SinceLastPuff = std::max(PuffInterval, 0.005f);  // the first puff comes at once
    bTrailActive = bInActive;
}

int32 UTrailComponent::GetLivePuffCount() const
{
    return int32(std::count_if(Puffs.begin(), Puffs.end(), [](const FPuff& P) { return P.bLive; }));
}

void UTrailComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
    const float Lifetime = std::max(PuffLifetime, 0.01f);
    // Stands before the check for an inactive trail, so puffs already out go on fading after the
    // trail is switched off.
    for (FPuff& Puff : Puffs)
    {
        if (!Puff.bLive)
            continue;
        Puff.Age += DeltaTime;
        if (Puff.Age >= Lifetime)
        {
            Puff.bLive = false;
            Puff.Mesh->SetVisibility(false);
        }
        else
            ScalePuff(Puff);
    }
    if (!bTrailActive)
        return;
    // The lower bound keeps the loop below finite when PuffInterval is 0 or negative. What is left
    // over carries to the next tick: at interval 0.03, an accumulated 0.07 leaves two puffs, both
    // at the current location, and keeps 0.01.
    const float Interval = std::max(PuffInterval, 0.005f);
    for (SinceLastPuff += DeltaTime; SinceLastPuff >= Interval; SinceLastPuff -= Interval)
        LeavePuff();
}

void UTrailComponent::LeavePuff()
{
    AActor* Owner = GetOwner();
    if (!Owner)
        return;
    FPuff* Puff = nullptr;
    // A hidden puff keeps the age at which it expired; the highest such age wins.
    for (FPuff& P : Puffs)
        if (!P.bLive && (!Puff || P.Age > Puff->Age))
            Puff = &P;
    if (!Puff && int32(Puffs.size()) < MaxPuffs)
    {
        auto* Mesh = NewObject<UStaticMeshComponent>(Owner);
        Mesh->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, BasicShapeSpherePath));
        Mesh->SetMaterial(0, LoadObject<UMaterialInterface>(nullptr, BasicShapeMaterialPath));
        Mesh->SetCollisionEnabled(ECollisionEnabled::NoCollision);
        Mesh->SetGenerateOverlapEvents(false);
        Mesh->SetCanEverAffectNavigation(false);
        Mesh->SetCastShadow(false);
        Mesh->RegisterComponent();
        // The entry starts hidden and the common code below brings it to life. Growing the vector
        // can move the entries, so Puff is taken from it only afterwards.
        Puffs.push_back({Mesh, Mesh->CreateDynamicMaterialInstance(0), 0.f, false});
        Puff = &Puffs.back();
    }
    // Reached only with MaxPuffs entries in the pool, so max_element has something to return.
    if (!Puff)
    {
        // Every puff is out: the oldest starts again here.
        Puff = &*std::max_element(Puffs.begin(), Puffs.end(), [](const FPuff& A, const FPuff& B) { return A.Age < B.Age; });
    }
    Puff->bLive = true;
    Puff->Age = 0.f;
    Puff->Mesh->SetWorldLocation(GetComponentLocation());
    Puff->Mesh->SetVisibility(true);
    if (Puff->Material)
        Puff->Material->SetVectorParameterValue(ColorParameter, Color);
    ScalePuff(*Puff);
}

void UTrailComponent::ScalePuff(FPuff& Puff) const
{
    // Linear shrink: with scale 0.3 and lifetime 0.4, age 0.1 gives Alpha 0.25 and a scale of
    // 0.225. The floor of 0.001 keeps the scale from reaching zero.
    const float Alpha = std::clamp(Puff.Age / std::max(PuffLifetime, 0.01f), 0.f, 1.f);
    Puff.Mesh->SetWorldScale3D(FVector(std::max(double(PuffScale) * (1.0 - Alpha), 0.001)));
}
