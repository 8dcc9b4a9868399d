/*
 * Builds a character's pose from pawn movement and layered montages. UpdateAnimation must run each
 * frame before EvaluatePose: it samples the pawn, advances the montage instances, then fires
 * notifies, removes finished instances and calls their end delegates. EvaluatePose changes no
 * state and turns the sampled speed, run phase and montage weights into offsets on the caller's
 * local pose. Instances are kept in play order, so searches for the newest run backwards and later
 * montages are layered over earlier ones. Root motion piles up during the update until
 * ConsumeRootMotion takes it.
 */
#include "Animation/AnimInstance.h"
#include "Object/Reflect.h"

#include "Animation/AnimMontage.h"
#include "Animation/AnimNotify.h"
#include "Core/Math/MathUtility.h"
#include "Core/Math/Quat.h"
#include "Framework/Assets/SkeletalMesh.h"
#include "Framework/Pawn.h"
#include "Framework/PawnMovementComponent.h"
#include "Framework/SkeletalMeshComponent.h"

#include <algorithm>
#include <cmath>

GF_IMPLEMENT_CLASS(UAnimInstance, "/Script/Engine")

bool TPropertyTraits<FAnimBonePose>::Import(FAnimBonePose& Out, const nlohmann::json& V, const FPropertyContext& Context, FString& OutError)
{
    // The comma expression sets the error text and still returns false.
    if (!V.is_object() || !V.contains("Bone"))
        return OutError = "a bone pose needs \"Bone\"", false;
    if (!TPropertyTraits<FName>::Import(Out.Bone, V["Bone"], Context, OutError))
        return false;
    // Rotation is optional: without it the import succeeds and Out.Rotation keeps the value it
    // came with.
    return !V.contains("Rotation") || TPropertyTraits<FRotator>::Import(Out.Rotation, V["Rotation"], Context, OutError);
}

nlohmann::json TPropertyTraits<FAnimBonePose>::Export(const FAnimBonePose& V)
{
    return {{"Bone", V.Bone.ToString().Str()}, {"Rotation", TPropertyTraits<FRotator>::Export(V.Rotation)}};
}

void UAnimInstance::StaticReflect(UClass& C)
{
    C.AddProperty("IdlePose", &UAnimInstance::IdlePose, CPF_Edit);
    C.AddProperty("RunPoseA", &UAnimInstance::RunPoseA, CPF_Edit);
    C.AddProperty("RunPoseB", &UAnimInstance::RunPoseB, CPF_Edit);
    C.AddProperty("JumpPose", &UAnimInstance::JumpPose, CPF_Edit);
    C.AddProperty("FallPose", &UAnimInstance::FallPose, CPF_Edit);
    C.AddProperty("StrideLength", &UAnimInstance::StrideLength, CPF_Edit);
    C.AddProperty("RunBlendSpeed", &UAnimInstance::RunBlendSpeed, CPF_Edit);
}

APawn* UAnimInstance::TryGetPawnOwner() const
{
    const USkeletalMeshComponent* Mesh = GetOwningComponent();
    return Mesh ? Cast<APawn>(Mesh->GetOwner()) : nullptr;
}

// ----- montages -----

float UAnimInstance::Montage_Play(UAnimMontage* MontageToPlay, float InPlayRate, EMontagePlayReturnType::Type ReturnValueType, float InTimeToStartMontageAt,
                                  bool bStopAllMontages)
{
    // Zero tells the caller that nothing started. A rate of zero or less is refused, as the
    // playhead only runs forward and the rate is a divisor below.
    if (!MontageToPlay || MontageToPlay->GetPlayLength() <= 0.f || InPlayRate <= 0.f)
        return 0.f;
    MontageToPlay->EnsureNotifies();
    // Even with bStopAllMontages false, an older run of the same montage is blended out, so at
    // most one instance per montage is playing. Instances already blending out are skipped, or
    // their fade would start over.
    for (const auto& Instance : Instances)
        if (!Instance->bBlendingOut && (bStopAllMontages || Instance->Montage == MontageToPlay))
            BeginBlendOut(*Instance, Instance->Montage->BlendOutTime, true);
    auto Instance = std::make_unique<FMontageInstance>();
    Instance->Montage = MontageToPlay;
    Instance->PlayRate = InPlayRate;
    Instance->Position = std::clamp(InTimeToStartMontageAt, 0.f, MontageToPlay->GetPlayLength());
    Instance->BlendTime = std::max(0.f, MontageToPlay->BlendInTime);
    // Without a blend-in time the montage shows at full weight at once, even before the first
    // update.
    Instance->Weight = Instance->BlendTime > 0.f ? 0.f : 1.f;
    Instances.push_back(std::move(Instance));
    const float Length = MontageToPlay->GetPlayLength();
    // Duration counts the play rate: a 2 s montage at rate 2 returns 1, while the other return
    // type gives 2.
    return ReturnValueType == EMontagePlayReturnType::Duration ? Length / InPlayRate : Length;
}

// Finds the newest instance that is not blending out; a null montage matches any. The callers that
// go through here therefore ignore a montage that is fading.
UAnimInstance::FMontageInstance* UAnimInstance::FindPlaying(const UAnimMontage* Montage) const
{
    for (auto It = Instances.rbegin(); It != Instances.rend(); ++It)
        if (!(*It)->bBlendingOut && (!Montage || (*It)->Montage == Montage))
            return It->get();
    return nullptr;
}

void UAnimInstance::Montage_JumpToSection(FName SectionName, const UAnimMontage* Montage)
{
    FMontageInstance* Instance = FindPlaying(Montage);
    if (!Instance)
        return;
    const int32 Section = Instance->Montage->GetSectionIndex(SectionName);
    if (Section == INDEX_NONE)
        return;
    float Start = 0.f, End = 0.f;
    Instance->Montage->GetSectionStartAndEnd(Section, Start, End);
    // Only the playhead moves: notifies and root motion between the old and new positions are
    // skipped, since AdvancePlayhead alone collects them.
    Instance->Position = Start;
}

// The delegate belongs to the running instance, not to the asset, so it has to be set after
// Montage_Play and again for each new play. With no matching instance the call does nothing.
void UAnimInstance::Montage_SetEndDelegate(FOnMontageEnded& InOnMontageEnded, UAnimMontage* Montage)
{
    if (FMontageInstance* Instance = FindPlaying(Montage))
        Instance->OnMontageEnded = InOnMontageEnded;
}

// Only starts the fade. Even with a blend time of 0 the instance stays in the list until the next
// UpdateAnimation, which removes it and calls its end delegate.
void UAnimInstance::Montage_Stop(float InBlendOutTime, const UAnimMontage* Montage)
{
    for (const auto& Instance : Instances)
        if (!Instance->bBlendingOut && (!Montage || Instance->Montage == Montage))
            BeginBlendOut(*Instance, InBlendOutTime, true);
}

bool UAnimInstance::Montage_IsPlaying(const UAnimMontage* Montage) const { return FindPlaying(Montage) != nullptr; }

// Unlike Montage_IsPlaying, this also counts instances that are still blending out.
bool UAnimInstance::Montage_IsActive(const UAnimMontage* Montage) const
{
    return std::any_of(Instances.begin(), Instances.end(), [Montage](const auto& I) { return !Montage || I->Montage == Montage; });
}

UAnimMontage* UAnimInstance::GetCurrentActiveMontage() const
{
    const FMontageInstance* Instance = FindPlaying(nullptr);
    return Instance ? Instance->Montage : nullptr;
}

float UAnimInstance::Montage_GetPosition(const UAnimMontage* Montage) const
{
    const FMontageInstance* Instance = FindPlaying(Montage);
    return Instance ? Instance->Position : 0.f;
}

FName UAnimInstance::Montage_GetCurrentSection(const UAnimMontage* Montage) const
{
    const FMontageInstance* Instance = FindPlaying(Montage);
    return Instance ? Instance->Montage->GetSectionName(Instance->Montage->GetSectionIndexFromPosition(Instance->Position)) : FName();
}

float UAnimInstance::Montage_GetWeight(const UAnimMontage* Montage) const
{
    for (auto It = Instances.rbegin(); It != Instances.rend(); ++It)
        if (!Montage || (*It)->Montage == Montage)
            return (*It)->Weight;
    return 0.f;
}

// Restarts the blend clock, which the blend-in used until now. bInterrupted is kept for the end
// delegate: true when stopped or replaced, false when the montage ran to its end.
void UAnimInstance::BeginBlendOut(FMontageInstance& Instance, float BlendTime, bool bInterrupted)
{
    Instance.bBlendingOut = true;
    Instance.bInterrupted = bInterrupted;
    Instance.BlendTime = std::max(0.f, BlendTime);
    Instance.BlendElapsed = 0.f;
}

// Moves the playhead section by section, since one tick may cross several. Notifies are only
// collected here and fired later by UpdateAnimation, so no outside code runs while an instance is
// being advanced.
void UAnimInstance::AdvancePlayhead(FMontageInstance& Instance, float DeltaSeconds, std::vector<std::pair<size_t, UAnimMontage*>>& OutNotifies)
{
    UAnimMontage& Montage = *Instance.Montage;
    const auto CollectNotifies = [&](float From, float To, bool bIncludeEnd) {
        for (size_t N = 0; N < Montage.Notifies.size(); ++N)
        {
            const float T = Montage.Notifies[N].Time;
            // Within a section the window is half open: in a step from 0.2 to 0.3, a notify at 0.3
            // is left to the next step, which starts there.
            if (T >= From && (T < To || (bIncludeEnd && T <= To)))
                OutNotifies.emplace_back(N, &Montage);
        }
    };
    float Remaining = DeltaSeconds * Instance.PlayRate;
    // A section linked to itself with no length would loop for ever: a few laps per tick at most.
    for (int32 Laps = 0; Remaining > 0.f && Laps < 64; ++Laps)
    {
        const int32 Section = Montage.GetSectionIndexFromPosition(Instance.Position);
        float Start = 0.f, End = Montage.GetPlayLength();
        if (Section != INDEX_NONE)
            Montage.GetSectionStartAndEnd(Section, Start, End);
        // Cuts the step at the section's end: at 0.9 in a section ending at 1.0 with 0.3 left, it
        // steps 0.1 and carries 0.2 into the next section. The inner max keeps a playhead past the
        // end from stepping backwards.
        const float Step = std::min(Remaining, std::max(0.f, End - Instance.Position));
        const float From = Instance.Position;
        const float To = From + Step;
        const bool bReachesEnd = To >= End;
        CollectNotifies(From, To, bReachesEnd);
        if (Montage.HasRootMotion())
        {
            // Summed per step, before the playhead jumps to another section. A difference taken
            // over the whole tick would undo the travel whenever a section loops back.
            PendingRootMotion += Montage.GetRootMotionAt(To) - Montage.GetRootMotionAt(From);
            bHasPendingRootMotion = true;
        }
        Instance.Position = To;
        Remaining -= Step;
        if (!bReachesEnd)
            break;
        bool bRunsOn = false;
        const int32 Next = Montage.GetNextSectionIndex(Section, bRunsOn);
        if (Next == INDEX_NONE)
        {
            // The playhead stays at the end while the weight fades, so the last pose is held.
            BeginBlendOut(Instance, Montage.BlendOutTime, false);
            return;
        }
        float NextStart = 0.f, NextEnd = 0.f;
        Montage.GetSectionStartAndEnd(Next, NextStart, NextEnd);
        Instance.Position = NextStart;
    }
}

void UAnimInstance::NativeUpdateAnimation(float DeltaSeconds)
{
    const APawn* Pawn = TryGetPawnOwner();
    // Without a pawn the sampled values, run phase included, stay as they were.
    if (!Pawn)
        return;
    const FVector Velocity = Pawn->GetVelocity();
    Speed = float(Velocity.Size2D());
    VerticalSpeed = float(Velocity.Z);
    const UPawnMovementComponent* Movement = Pawn->FindComponentByClass<UPawnMovementComponent>();
    bIsInAir = Movement && Movement->IsFalling();
    // The phase follows distance, not time, so the legs keep pace with the ground: at speed 400
    // and stride 200, a 0.1 s tick covers 40, a fifth of a cycle. fmod keeps it below two pi,
    // where a growing float would lose precision.
    if (StrideLength > 0.f)
        RunPhase = std::fmod(RunPhase + DeltaSeconds * Speed / StrideLength * 2.f * float(PI), 2.f * float(PI));
}

void UAnimInstance::UpdateAnimation(float DeltaSeconds)
{
    NativeUpdateAnimation(DeltaSeconds);
    std::vector<std::pair<size_t, UAnimMontage*>> Passed;
    std::vector<std::unique_ptr<FMontageInstance>> Finished;
    // Instances are advanced by index: a notify or delegate may play or stop montages.
    for (size_t I = 0; I < Instances.size(); ++I)
    {
        FMontageInstance& Instance = *Instances[I];
        Instance.BlendElapsed += DeltaSeconds;
        if (!Instance.bBlendingOut)
        {
            // With a blend time of 0.2 s, the first 0.05 s tick gives a weight of 0.25. The zero
            // test avoids a division by zero.
            Instance.Weight = Instance.BlendTime > 0.f ? std::min(1.f, Instance.BlendElapsed / Instance.BlendTime) : 1.f;
            AdvancePlayhead(Instance, DeltaSeconds, Passed);
        }
        else
            Instance.Weight = Instance.BlendTime > 0.f ? std::max(0.f, 1.f - Instance.BlendElapsed / Instance.BlendTime) : 0.f;
    }
    USkeletalMeshComponent* Mesh = GetOwningComponent();
    // Walks the collected list and not Instances, so a notify that plays a montage cannot disturb
    // the loop.
    for (const auto& [Index, Montage] : Passed)
        if (UAnimNotify* Notify = Montage->Notifies[Index].Notify)
            Notify->Notify(Mesh, Montage);
    // Runs after the notifies, so a montage that one of them stops with no blend time ends in this
    // same update.
    for (size_t I = 0; I < Instances.size();)
        if (Instances[I]->bBlendingOut && Instances[I]->BlendElapsed >= Instances[I]->BlendTime)
        {
            Finished.push_back(std::move(Instances[I]));
            Instances.erase(Instances.begin() + std::ptrdiff_t(I));
        }
        else
            ++I;
    // Finished instances have already left the list, so a delegate may start the next montage
    // without upsetting this loop, and the ended instance no longer counts as active.
    for (const auto& Instance : Finished)
        Instance->OnMontageEnded.ExecuteIfBound(Instance->Montage, Instance->bInterrupted);
}

// Hands over the motion gathered since the last call and clears it, so it is applied once. The
// result says whether a montage with root motion advanced, which can be true with a zero delta.
bool UAnimInstance::ConsumeRootMotion(FVector& OutLocalDelta)
{
    OutLocalDelta = PendingRootMotion;
    const bool bHad = bHasPendingRootMotion;
    PendingRootMotion = FVector::ZeroVector;
    bHasPendingRootMotion = false;
    return bHad;
}

// ----- pose -----

int32 UAnimInstance::BoneIndex(FName Bone) const
{
    const USkeletalMeshComponent* Mesh = GetOwningComponent();
    return Mesh ? Mesh->GetBoneIndex(Bone) : INDEX_NONE;
}

void UAnimInstance::EvaluatePose(std::vector<FTransform>& InOutLocalPose) const
{
    const size_t Count = InOutLocalPose.size();
    std::vector<FQuat> Offsets(Count, FQuat::Identity);
    std::vector<FVector> LocationOffsets(Count, FVector::ZeroVector);
    // Each call pulls the listed bones from their present offset towards the pose, so order
    // matters: weight 1 replaces what was there, and unlisted bones are untouched. Bones the mesh
    // lacks or the caller's pose does not cover are skipped.
    const auto Blend = [&](const std::vector<FAnimBonePose>& Pose, double Weight) {
        if (Weight <= 0.0)
            return;
        for (const FAnimBonePose& Entry : Pose)
        {
            const int32 Bone = BoneIndex(Entry.Bone);
            if (Bone != INDEX_NONE && size_t(Bone) < Count)
                Offsets[Bone] = FQuat::Slerp(Offsets[Bone], FQuat(Entry.Rotation), Weight);
        }
    };
    if (bIsInAir)
    {
        Blend(JumpPose, 1.0);
        // Vertical speed picks the mix: rising at 400 or more gives the jump pose alone, 0 an even
        // mix, and falling at 400 or more the full fall pose.
        Blend(FallPose, std::clamp(0.5 - double(VerticalSpeed) / 800.0, 0.0, 1.0));
    }
    else
    {
        Blend(IdlePose, 1.0);
        const double RunWeight = RunBlendSpeed > 0.f ? std::clamp(double(Speed) / double(RunBlendSpeed), 0.0, 1.0) : 0.0;
        if (RunWeight > 0.0)
        {
            // The cycle swings between the two run poses; the idle pose fades under it.
            std::vector<FQuat> Saved = Offsets;
            // The run cycle is built from identity, so a bone posed only in idle loses its idle
            // offset as the run weight grows.
            std::fill(Offsets.begin(), Offsets.end(), FQuat::Identity);
            Blend(RunPoseA, 1.0);
            // The sine sweeps pose B's weight: 0.5 at phase 0, 1 at a quarter cycle and 0 at three
            // quarters, where pose A shows alone.
            Blend(RunPoseB, 0.5 + 0.5 * std::sin(double(RunPhase)));
            for (size_t I = 0; I < Count; ++I)
                Offsets[I] = FQuat::Slerp(Saved[I], Offsets[I], RunWeight);
        }
    }
    // Montages go over the locomotion in play order; bones without a track keep the offset from
    // below. At weight 0.5 a bone ends halfway between the two.
    for (const auto& Instance : Instances)
    {
        const double Weight = Instance->Weight;
        if (Weight <= 0.0)
            continue;
        for (const FMontageBoneTrack& Track : Instance->Montage->Tracks)
        {
            const int32 Bone = BoneIndex(Track.Bone);
            if (Bone == INDEX_NONE || size_t(Bone) >= Count)
                continue;
            FRotator Rotation;
            FVector Location;
            UAnimMontage::EvaluateTrack(Track, Instance->Position, Rotation, Location);
            Offsets[Bone] = FQuat::Slerp(Offsets[Bone], FQuat(Rotation), Weight);
            LocationOffsets[Bone] = LocationOffsets[Bone] + (Location - LocationOffsets[Bone]) * Weight;
        }
    }
    for (size_t I = 0; I < Count; ++I)
    {
        FTransform& Local = InOutLocalPose[I];
        // Multiplying on the right turns the bone about its own axes, on top of the pose passed
        // in. The location offset is added unrotated, so it is in the parent's space.
        Local.SetRotation(Local.GetRotation() * Offsets[I]);
        Local.SetTranslation(Local.GetTranslation() + LocationOffsets[I]);
    }
}
