// UTrailComponent: a trail of fading puffs behind its owner. While the trail is on, it leaves a
// puff, a basic-shape sphere, at its own world location every PuffInterval seconds of game time
// (the first at once); each puff, of Color, stays where it was left and shrinks from PuffScale to
// nothing over PuffLifetime, then hides until it is used again. Turning the
// trail off leaves no more puffs; those out finish their fade. The puffs are static mesh components
// of the owner in world space (no collision, no shadow), made on first use, at most MaxPuffs; when
// all are out, the oldest is taken again. UGameplayStatics::SetActorTrail makes and switches one for
// content.
#pragma once

#include "Core/Math/LinearColor.h"
#include "Framework/SceneComponent.h"

#include <vector>

class UMaterialInstanceDynamic;
class UStaticMeshComponent;

class UTrailComponent : public USceneComponent
{
    GF_CLASS(UTrailComponent, USceneComponent)
public:
    static constexpr int32 MaxPuffs = 32;

    UTrailComponent();
    static void StaticReflect(UClass& C);

    float PuffInterval = 0.03f;  // s between two puffs, at least 0.005
    float PuffLifetime = 0.4f;   // s a puff lasts, at least 0.01
    float PuffScale = 0.3f;      // basic-mesh units (1 = 100 cm across) of a new puff
    FLinearColor Color{1.f, 1.f, 1.f, 1.f};  // linear, of the puffs left from now on

    void SetTrailActive(bool bInActive);
    bool IsTrailActive() const { return bTrailActive; }
    // Puffs still fading (shown).
    int32 GetLivePuffCount() const;

    void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

private:
    struct FPuff
    {
        UStaticMeshComponent* Mesh = nullptr;          // owned by the owner actor
        UMaterialInstanceDynamic* Material = nullptr;  // owned by Mesh
        float Age = 0.f;                               // s
        bool bLive = false;
    };
    void LeavePuff();
    void ScalePuff(FPuff& Puff) const;

    std::vector<FPuff> Puffs;
    float SinceLastPuff = 0.f;  // s
    bool bTrailActive = false;
};
