// UAnimInstance: poses a skeletal mesh from its pawn's locomotion, with montages played over it.
//
// Locomotion: on the ground the pose blends from IdlePose to a run cycle (RunPoseA and RunPoseB
// alternating, one cycle per StrideLength travelled) as the speed rises to RunBlendSpeed; in the air
// it blends from JumpPose (rising) to FallPose (falling). Poses and montage keys are rotation
// offsets from each bone's reference pose.
//
// Montages, all advanced in the mesh component's tick:
//  - Montage_Play returns the montage's length, or 0 when nothing plays (no montage, no length). It
//    stops every montage already playing (those end as interrupted) and blends in.
//  - A montage that reaches its end blends out over its BlendOutTime; Montage_Stop blends out over
//    the time given. A montage blending out no longer counts as playing (Montage_IsPlaying) and
//    gives no root motion.
//  - The end delegate runs once the blend-out has finished (at a tick, never inside Play or Stop),
//    with bInterrupted true for a stop or a replacement and false for a montage that ran to its end.
//  - A notify fires once each time the playhead passes its time (a jump to a section skips what lies
//    between); a notify at a section's end fires as the playhead reaches that end.
//  - Root motion: the montage's displacement over each tick, for the owner's movement to take.
#pragma once

#include "Core/Math/Rotator.h"
#include "Framework/MeshAnimator.h"
#include "Object/Delegate.h"

#include <memory>
#include <vector>

class APawn;
class UAnimMontage;

// (montage, interrupted)
using FOnMontageEnded = TDelegate<void(UAnimMontage*, bool)>;

// A rotation offset for one bone in a locomotion pose.
struct FAnimBonePose
{
    FName Bone;
    FRotator Rotation = FRotator::ZeroRotator;  // degrees, offset from the reference pose
};

template <>
struct TPropertyTraits<FAnimBonePose>
{
    static bool Import(FAnimBonePose& Out, const nlohmann::json& V, const FPropertyContext& Context, FString& OutError);
    static nlohmann::json Export(const FAnimBonePose& V);
};

namespace EMontagePlayReturnType
{
enum Type : uint8
{
    MontageLength,
    Duration,
};
}

class UAnimInstance : public UMeshAnimator
{
    GF_CLASS(UAnimInstance, UMeshAnimator)
public:
    static void StaticReflect(UClass& C);

    std::vector<FAnimBonePose> IdlePose;
    std::vector<FAnimBonePose> RunPoseA;
    std::vector<FAnimBonePose> RunPoseB;
    std::vector<FAnimBonePose> JumpPose;
    std::vector<FAnimBonePose> FallPose;
    float StrideLength = 160.f;   // cm travelled per run cycle
    float RunBlendSpeed = 300.f;  // cm/s at which the run cycle has full weight

    // Locomotion read from the pawn at each update.
    float Speed = 0.f;          // cm/s, horizontal
    float VerticalSpeed = 0.f;  // cm/s
    bool bIsInAir = false;

    APawn* TryGetPawnOwner() const;

    float Montage_Play(UAnimMontage* MontageToPlay, float InPlayRate = 1.f, EMontagePlayReturnType::Type ReturnValueType = EMontagePlayReturnType::MontageLength,
                       float InTimeToStartMontageAt = 0.f, bool bStopAllMontages = true);
    // Moves the playhead of the montage (the playing one for null) to a section's start; an unknown
    // section changes nothing.
    void Montage_JumpToSection(FName SectionName, const UAnimMontage* Montage = nullptr);
    // Sets the end delegate of the playing instance of the montage (the playing one for null).
    void Montage_SetEndDelegate(FOnMontageEnded& InOnMontageEnded, UAnimMontage* Montage = nullptr);
    // Blends out the montage (every playing montage for null) over InBlendOutTime seconds.
    void Montage_Stop(float InBlendOutTime, const UAnimMontage* Montage = nullptr);
    // True while the montage (any montage for null) plays and is not blending out.
    bool Montage_IsPlaying(const UAnimMontage* Montage) const;
    bool Montage_IsActive(const UAnimMontage* Montage) const;
    UAnimMontage* GetCurrentActiveMontage() const;
    float Montage_GetPosition(const UAnimMontage* Montage) const;
    FName Montage_GetCurrentSection(const UAnimMontage* Montage = nullptr) const;
    // The blend weight of the montage's newest instance (0 when none).
    float Montage_GetWeight(const UAnimMontage* Montage) const;

    // Called at each update before the montages advance; reads the pawn's movement by default.
    virtual void NativeUpdateAnimation(float DeltaSeconds);

    void UpdateAnimation(float DeltaSeconds) override;
    void EvaluatePose(std::vector<FTransform>& InOutLocalPose) const override;
    bool ConsumeRootMotion(FVector& OutLocalDelta) override;

private:
    struct FMontageInstance
    {
        UAnimMontage* Montage = nullptr;
        float Position = 0.f;   // s
        float PlayRate = 1.f;
        float Weight = 0.f;
        float BlendTime = 0.f;  // s of the current blend (in or out)
        float BlendElapsed = 0.f;
        bool bBlendingOut = false;
        bool bInterrupted = false;
        FOnMontageEnded OnMontageEnded;
    };
    FMontageInstance* FindPlaying(const UAnimMontage* Montage) const;
    void BeginBlendOut(FMontageInstance& Instance, float BlendTime, bool bInterrupted);
    // Advances one instance's playhead; the notifies it passes are appended to OutNotifies.
    void AdvancePlayhead(FMontageInstance& Instance, float DeltaSeconds, std::vector<std::pair<size_t, UAnimMontage*>>& OutNotifies);
    void ApplyPose(const std::vector<FAnimBonePose>& Pose, double Weight, std::vector<FTransform>& InOutLocalPose, const std::vector<FTransform>& RefPose) const;
    int32 BoneIndex(FName Bone) const;

    std::vector<std::unique_ptr<FMontageInstance>> Instances;
    float RunPhase = 0.f;  // radians
    FVector PendingRootMotion = FVector::ZeroVector;
    bool bHasPendingRootMotion = false;
};
