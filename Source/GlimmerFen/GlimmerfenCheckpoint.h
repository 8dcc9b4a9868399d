// AGlimmerfenCheckpoint: a campfire. A ring of stones with crossed logs, a flame, a light and a flag
// pole, all built from basic shapes in the constructor under an overlap box. When the living hero
// walks into the box the campfire saves the progress at its respawn point, heals the hero and tells
// whoever listens on OnPlayerReached (the course makes it the respawn campfire). The first time it
// also lights: the flame and light ease up, the flag rises into the banner colour, the crackle loop
// starts and, past the first 1.5 s of the level and after a good save, a toast announces the save.
#pragma once

#include "Core/Math/LinearColor.h"
#include "Core/Math/Transform.h"
#include "Core/Text.h"
#include "Framework/Actor.h"
#include "Object/Delegate.h"

#include <vector>

class UAudioComponent;
class UBoxComponent;
class UMaterialInstanceDynamic;
class UPointLightComponent;
class UPrimitiveComponent;
class UStaticMesh;
class UStaticMeshComponent;
struct FHitResult;

class AGlimmerfenCheckpoint : public AActor
{
    GF_CLASS(AGlimmerfenCheckpoint, AActor)
public:
    AGlimmerfenCheckpoint();
    static void StaticReflect(UClass& C);

    FText CheckpointName;  // shown in toasts; "Campfire" by default
    FLinearColor BannerColor = FLinearColor(0.05f, 0.6f, 0.58f, 1.f);  // flag when lit, ring of the lighting effect

    // Broadcast with this campfire on every accepted overlap (the living hero, or another player
    // character), after the save and the heal.
    TMulticastDelegate<void(AGlimmerfenCheckpoint*)> OnPlayerReached;

    // Where a hero respawns here: 190 cm in front of the fire along the actor's yaw and 50 cm below
    // the trigger centre (110 cm above the ground), facing that yaw (pitch and roll dropped), unit scale.
    FTransform GetRespawnTransform() const;
    bool IsActivated() const { return bActivated; }
    // Lights the campfire without a message; nothing when it is lit already.
    void Activate();

    void OnConstruction(const FTransform& Transform) override;
    void BeginPlay() override;
    void Tick(float DeltaSeconds) override;

    UBoxComponent* GetTriggerBox() const { return TriggerBox; }
    USceneComponent* GetFlamePivot() const { return FlamePivot; }
    USceneComponent* GetFlagPivot() const { return FlagPivot; }
    UPointLightComponent* GetFireLight() const { return FireLight; }
    UMaterialInstanceDynamic* GetFlagMaterial() const { return FlagMaterial; }
    UAudioComponent* GetFireLoop() const { return FireLoop; }
    float GetFireAmount() const { return FireAmount; }
    float GetFlagAmount() const { return FlagAmount; }

    // Seconds of world time into the level before which lighting is silent (no chime, no toast).
    static constexpr double SilentStartSeconds = 1.5;

protected:
    // Bound to the trigger box's begin-overlap.
    void OnTriggerOverlap(UPrimitiveComponent* OverlappedComponent, AActor* OtherActor, UPrimitiveComponent* OtherComp, int32 OtherBodyIndex,
                          bool bFromSweep, const FHitResult& SweepResult);
    // The lighting effects; the chime and the toast only with bShowMessage.
    void OnActivated(bool bShowMessage);
    // One body part under Parent (constructor only); remembered with its colour in PartColors.
    UStaticMeshComponent* AddPart(FName Name, UStaticMesh* Mesh, USceneComponent* Parent, const FVector& Location, const FVector& Scale,
                                  const FLinearColor& Color, const FRotator& Rotation = FRotator::ZeroRotator);
    // Gives every part a dynamic material of its colour (the flag tip shares the flag's).
    void CreatePartMaterials();

    UBoxComponent* TriggerBox = nullptr;       // root; the overlap volume, half size (260, 260, 160)
    USceneComponent* VisualRoot = nullptr;     // the ground, 160 cm below the trigger centre
    USceneComponent* FlamePivot = nullptr;     // scaled and turned by Tick
    UStaticMeshComponent* FlameOuter = nullptr;
    UStaticMeshComponent* FlameInner = nullptr;
    USceneComponent* FlagPivot = nullptr;      // raised by Tick
    UStaticMeshComponent* Flag = nullptr;
    UPointLightComponent* FireLight = nullptr;
    UMaterialInstanceDynamic* FlameOuterMaterial = nullptr;
    UMaterialInstanceDynamic* FlameInnerMaterial = nullptr;
    UMaterialInstanceDynamic* FlagMaterial = nullptr;
    UAudioComponent* FireLoop = nullptr;       // the crackle once lit

    struct FPartColor
    {
        UStaticMeshComponent* Mesh = nullptr;
        FLinearColor Color;
    };
    std::vector<FPartColor> PartColors;  // every part AddPart made, in creation order

    bool bActivated = false;   // lit; never cleared
    float FireAmount = 0.f;    // 0 unlit .. 1 lit, eases toward bActivated at 4/s
    float FlagAmount = 0.f;    // 0 lowered .. 1 raised, eases at 2/s
};
