#include "Framework/SkeletalMeshComponent.h"
#include "Object/Reflect.h"

#include "Framework/Actor.h"
#include "Framework/Assets/BasicShapes.h"
#include "Framework/Assets/MaterialInstanceDynamic.h"
#include "Framework/Assets/SkeletalMesh.h"
#include "Framework/Assets/StaticMesh.h"
#include "Framework/MeshAnimator.h"
#include "Framework/StaticMeshComponent.h"
#include "Object/ObjectLoading.h"

GF_IMPLEMENT_CLASS(USkeletalMeshComponent, "/Script/Engine")

USkeletalMeshComponent::USkeletalMeshComponent()
{
    PrimaryComponentTick.bCanEverTick = true;
    SetCollisionProfileName(FName("CharacterMesh"), false);
    SetGenerateOverlapEvents(false);
    SetCanEverAffectNavigation(false);
}

void USkeletalMeshComponent::StaticReflect(UClass& C)
{
    C.AddProperty("SkeletalMesh", &USkeletalMeshComponent::SkeletalMesh, CPF_Edit);
    C.AddProperty("AnimClass", &USkeletalMeshComponent::AnimClass, CPF_Edit);
}

void USkeletalMeshComponent::SetSkeletalMesh(USkeletalMesh* NewMesh)
{
    SkeletalMesh = NewMesh;
    ResetPose();
    if (HasBegunPlay())
        BuildParts();
}

void USkeletalMeshComponent::SetAnimInstanceClass(UClass* NewClass)
{
    AnimClass = NewClass;
    if (AnimInstance)
        AnimInstance->MarkAsGarbage();
    AnimInstance = NewClass ? NewObject<UMeshAnimator>(this, NewClass) : nullptr;
    if (AnimInstance)
        AnimInstance->NativeInitializeAnimation();
}

int32 USkeletalMeshComponent::GetBoneIndex(FName BoneName) const
{
    return SkeletalMesh && !BoneName.IsNone() ? SkeletalMesh->FindBoneIndex(BoneName) : INDEX_NONE;
}

FTransform USkeletalMeshComponent::GetBoneComponentTransform(int32 BoneIndex) const
{
    return BoneIndex >= 0 && BoneIndex < int32(ComponentPose.size()) ? ComponentPose[BoneIndex] : FTransform::Identity;
}

FTransform USkeletalMeshComponent::GetSocketTransform(FName InSocketName) const
{
    const int32 Bone = GetBoneIndex(InSocketName);
    if (Bone == INDEX_NONE)
        return GetComponentTransform();
    return ComponentPose[Bone] * GetComponentTransform();
}

UStaticMeshComponent* USkeletalMeshComponent::GetPartComponent(int32 BoneIndex) const
{
    return BoneIndex >= 0 && BoneIndex < int32(Parts.size()) ? Parts[BoneIndex] : nullptr;
}

void USkeletalMeshComponent::ResetPose()
{
    const int32 Count = SkeletalMesh ? SkeletalMesh->GetNumBones() : 0;
    LocalPose.resize(Count);
    for (int32 I = 0; I < Count; ++I)
        LocalPose[I] = SkeletalMesh->GetRefLocalTransform(I);
    RefreshComponentSpace();
}

void USkeletalMeshComponent::RefreshComponentSpace()
{
    ComponentPose.resize(LocalPose.size());
    for (size_t I = 0; I < LocalPose.size(); ++I)
    {
        const int32 Parent = SkeletalMesh->GetParentIndex(int32(I));
        ComponentPose[I] = Parent == INDEX_NONE ? LocalPose[I] : LocalPose[I] * ComponentPose[Parent];
    }
}

void USkeletalMeshComponent::TickPose(float DeltaTime)
{
    if (!SkeletalMesh)
        return;
    if (LocalPose.size() != size_t(SkeletalMesh->GetNumBones()))
        ResetPose();
    if (AnimInstance)
    {
        AnimInstance->UpdateAnimation(DeltaTime);
        // The animator may have been replaced or the mesh changed by a notify.
        if (!SkeletalMesh || !AnimInstance)
            return;
        for (int32 I = 0; I < int32(LocalPose.size()); ++I)
            LocalPose[I] = SkeletalMesh->GetRefLocalTransform(I);
        AnimInstance->EvaluatePose(LocalPose);
    }
    RefreshComponentSpace();
    UpdateParts();
}

bool USkeletalMeshComponent::ConsumeRootMotion(FVector& OutLocalDelta)
{
    OutLocalDelta = FVector::ZeroVector;
    return AnimInstance && AnimInstance->ConsumeRootMotion(OutLocalDelta);
}

void USkeletalMeshComponent::BeginPlay()
{
    Super::BeginPlay();
    if (AnimClass.Get() && !AnimInstance)
        SetAnimInstanceClass(AnimClass.Get());
    ResetPose();
    BuildParts();
}

void USkeletalMeshComponent::EndPlay(EEndPlayReason::Type Reason)
{
    Super::EndPlay(Reason);
    Parts.clear();  // the actor's own teardown destroys them
}

void USkeletalMeshComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
    TickPose(DeltaTime);
}

namespace
{
const char* ShapePath(FName Shape)
{
    if (Shape == FName("Cube"))
        return BasicShapeCubePath;
    if (Shape == FName("Sphere"))
        return BasicShapeSpherePath;
    if (Shape == FName("Cylinder"))
        return BasicShapeCylinderPath;
    if (Shape == FName("Cone"))
        return BasicShapeConePath;
    return nullptr;
}
}  // namespace

void USkeletalMeshComponent::DestroyParts()
{
    for (UStaticMeshComponent* Part : Parts)
        if (IsValid(Part))
            Part->DestroyComponent();
    Parts.clear();
}

void USkeletalMeshComponent::BuildParts()
{
    DestroyParts();
    AActor* Owner = GetOwner();
    if (!SkeletalMesh || !Owner)
        return;
    UMaterialInterface* Material = LoadObject<UMaterialInterface>(nullptr, BasicShapeMaterialPath, true);
    Parts.assign(SkeletalMesh->Bones.size(), nullptr);
    for (size_t I = 0; I < SkeletalMesh->Bones.size(); ++I)
    {
        const FSkeletalBone& Bone = SkeletalMesh->Bones[I];
        const char* Path = ShapePath(Bone.Shape);
        if (!Path)
            continue;
        auto* Part = NewObject<UStaticMeshComponent>(Owner, nullptr, FName(GetName() + "_" + Bone.Name.ToString()));
        if (!Part)
            continue;
        Part->SetCollisionEnabled(ECollisionEnabled::NoCollision);
        Part->SetGenerateOverlapEvents(false);
        Part->SetCanEverAffectNavigation(false);
        Part->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, Path, true));
        if (Material)
            if (UMaterialInstanceDynamic* Dynamic = UMaterialInstanceDynamic::Create(Material, Part))
            {
                Dynamic->SetVectorParameterValue(FName("Color"), Bone.Color);
                Part->SetMaterial(0, Dynamic);
            }
        Part->SetupAttachment(this);
        Part->SetHiddenInGame(IsHiddenInGameFlag());
        Part->RegisterComponent();
        Parts[I] = Part;
    }
    UpdateParts();
}

void USkeletalMeshComponent::UpdateParts()
{
    if (!SkeletalMesh)
        return;
    for (size_t I = 0; I < Parts.size() && I < ComponentPose.size(); ++I)
        if (UStaticMeshComponent* Part = Parts[I])
        {
            const FSkeletalBone& Bone = SkeletalMesh->Bones[I];
            const FTransform PartLocal(Bone.PartRotation, Bone.PartOffset, Bone.PartScale);
            Part->SetRelativeTransform(PartLocal * ComponentPose[I]);
        }
}
