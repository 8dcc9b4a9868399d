#include "Framework/PrimitiveComponent.h"

#include "Core/Log.h"
#include "Framework/Actor.h"
#include "Framework/Assets/MaterialInstanceDynamic.h"

#include <algorithm>

GF_IMPLEMENT_CLASS(UPrimitiveComponent, "/Script/Engine")
DEFINE_LOG_CATEGORY_STATIC(LogPrimitiveComponent, Log, All);

UPrimitiveComponent::UPrimitiveComponent()
{
    SetCollisionProfileName(FName("BlockAllDynamic"), false);
}

void UPrimitiveComponent::StaticReflect(UClass& C)
{
    C.AddProperty("bGenerateOverlapEvents", &UPrimitiveComponent::bGenerateOverlapEvents, CPF_Edit);
    C.AddProperty("CastShadow", &UPrimitiveComponent::CastShadow, CPF_Edit);
    C.AddProperty("TranslucencySortPriority", &UPrimitiveComponent::TranslucencySortPriority, CPF_Edit);
}

void UPrimitiveComponent::SetCollisionProfileName(FName InProfileName, bool bUpdateOverlaps)
{
    const FCollisionProfile* Profile = FCollisionProfile::Find(InProfileName);
    if (!Profile)
    {
        GF_LOG(LogPrimitiveComponent, Warning, "%s: unknown collision profile '%s'", *GetName(), *InProfileName.ToString());
        return;
    }
    CollisionProfileName = Profile->Name;
    CollisionEnabled = Profile->CollisionEnabled;
    ObjectType = Profile->ObjectType;
    Responses = Profile->Responses;
    MarkCollisionSettingsDirty();
}

void UPrimitiveComponent::SetCollisionEnabled(ECollisionEnabled::Type NewType)
{
    if (CollisionEnabled == NewType)
        return;
    CollisionEnabled = NewType;
    MarkCollisionSettingsDirty();
}

ECollisionEnabled::Type UPrimitiveComponent::GetCollisionEnabled() const
{
    const AActor* Actor = GetOwner();
    if (Actor && !Actor->GetActorEnableCollision())
        return ECollisionEnabled::NoCollision;
    return CollisionEnabled;
}

void UPrimitiveComponent::SetCollisionObjectType(ECollisionChannel Channel)
{
    if (ObjectType == Channel)
        return;
    ObjectType = Channel;
    MarkCollisionSettingsDirty();
}

void UPrimitiveComponent::SetCollisionResponseToChannel(ECollisionChannel Channel, ECollisionResponse NewResponse)
{
    if (Responses.GetResponse(Channel) == NewResponse)
        return;
    Responses.SetResponse(Channel, NewResponse);
    MarkCollisionSettingsDirty();
}

void UPrimitiveComponent::SetCollisionResponseToAllChannels(ECollisionResponse NewResponse)
{
    SetCollisionResponseToChannels(FCollisionResponseContainer(NewResponse));
}

void UPrimitiveComponent::SetCollisionResponseToChannels(const FCollisionResponseContainer& NewResponses)
{
    if (Responses == NewResponses)
        return;
    Responses = NewResponses;
    MarkCollisionSettingsDirty();
}

void UPrimitiveComponent::SetGenerateOverlapEvents(bool bInGenerateOverlapEvents)
{
    if (bGenerateOverlapEvents == bInGenerateOverlapEvents)
        return;
    bGenerateOverlapEvents = bInGenerateOverlapEvents;
    MarkCollisionSettingsDirty();
}

void UPrimitiveComponent::SetCanEverAffectNavigation(bool bRelevant) { bCanEverAffectNavigation = bRelevant; }

void UPrimitiveComponent::IgnoreActorWhenMoving(AActor* Actor, bool bShouldIgnore)
{
    if (!Actor)
        return;
    auto It = std::find_if(MoveIgnoreActors.begin(), MoveIgnoreActors.end(), [Actor](const TWeakObjectPtr<AActor>& A) { return A.Get() == Actor; });
    if (bShouldIgnore && It == MoveIgnoreActors.end())
        MoveIgnoreActors.emplace_back(Actor);
    else if (!bShouldIgnore && It != MoveIgnoreActors.end())
        MoveIgnoreActors.erase(It);
}

void UPrimitiveComponent::IgnoreComponentWhenMoving(UPrimitiveComponent* Component, bool bShouldIgnore)
{
    if (!Component)
        return;
    auto It = std::find_if(MoveIgnoreComponents.begin(), MoveIgnoreComponents.end(), [Component](const TWeakObjectPtr<UPrimitiveComponent>& C) { return C.Get() == Component; });
    if (bShouldIgnore && It == MoveIgnoreComponents.end())
        MoveIgnoreComponents.emplace_back(Component);
    else if (!bShouldIgnore && It != MoveIgnoreComponents.end())
        MoveIgnoreComponents.erase(It);
}

bool UPrimitiveComponent::IsOverlappingComponent(const UPrimitiveComponent* Other) const
{
    for (const FOverlapInfo& Info : OverlappingComponents)
        if (Info.GetComponent() == Other)
            return true;
    return false;
}

bool UPrimitiveComponent::IsOverlappingActor(const AActor* Other) const
{
    for (const FOverlapInfo& Info : OverlappingComponents)
        if (const UPrimitiveComponent* C = Info.GetComponent(); C && C->GetOwner() == Other)
            return true;
    return false;
}

void UPrimitiveComponent::GetOverlappingActors(std::vector<AActor*>& OutActors, UClass* ClassFilter) const
{
    OutActors.clear();
    for (const FOverlapInfo& Info : OverlappingComponents)
    {
        const UPrimitiveComponent* C = Info.GetComponent();
        AActor* Actor = C ? C->GetOwner() : nullptr;
        if (!Actor || (ClassFilter && !Actor->IsA(ClassFilter)))
            continue;
        if (std::find(OutActors.begin(), OutActors.end(), Actor) == OutActors.end())
            OutActors.push_back(Actor);
    }
}

void UPrimitiveComponent::GetOverlappingComponents(std::vector<UPrimitiveComponent*>& OutComponents) const
{
    OutComponents.clear();
    for (const FOverlapInfo& Info : OverlappingComponents)
        if (UPrimitiveComponent* C = Info.GetComponent())
            OutComponents.push_back(C);
}

void UPrimitiveComponent::UpdateOverlaps() {}

void UPrimitiveComponent::AddImpulse(FVector Impulse, FName BoneName, bool bVelChange) {}

void UPrimitiveComponent::SetSimulatePhysics(bool bSimulate) { bSimulatePhysics = bSimulate; }

UMaterialInstanceDynamic* UPrimitiveComponent::CreateDynamicMaterialInstance(int32 ElementIndex, UMaterialInterface* SourceMaterial, FName OptionalName)
{
    UMaterialInterface* Current = GetMaterial(ElementIndex);
    if (SourceMaterial)
        Current = SourceMaterial;
    if (!Current)
        return nullptr;
    if (auto* Existing = Cast<UMaterialInstanceDynamic>(Current); Existing && !SourceMaterial)
        return Existing;
    UMaterialInstanceDynamic* Instance = UMaterialInstanceDynamic::Create(Current, this, OptionalName);
    SetMaterial(ElementIndex, Instance);
    return Instance;
}

void UPrimitiveComponent::SetCastShadow(bool bNewCastShadow)
{
    if (CastShadow == bNewCastShadow)
        return;
    CastShadow = bNewCastShadow;
    MarkRenderStateDirty();
}

FBox UPrimitiveComponent::GetBounds() const
{
    const FVector Location = GetComponentLocation();
    return FBox(Location, Location);
}

void UPrimitiveComponent::OnRegister() { Super::OnRegister(); }

void UPrimitiveComponent::OnUnregister()
{
    OverlappingComponents.clear();
    Super::OnUnregister();
}

void UPrimitiveComponent::DispatchBeginOverlap(UPrimitiveComponent* Other, bool bFromSweep, const FHitResult& SweepHit) {}
void UPrimitiveComponent::DispatchEndOverlap(UPrimitiveComponent* Other) {}
void UPrimitiveComponent::DispatchBlockingHit(AActor& OtherActor, UPrimitiveComponent* OtherComp, const FHitResult& Hit) {}

bool UPrimitiveComponent::MoveComponentTo(const FVector& NewRelativeLocation, const FRotator& NewRelativeRotation, bool bSweep, FHitResult* OutHit, ETeleportType Teleport)
{
    if (OutHit)
        *OutHit = FHitResult();
    return Super::MoveComponentTo(NewRelativeLocation, NewRelativeRotation, bSweep, OutHit, Teleport);
}

void UPrimitiveComponent::OnUpdateTransform(ETeleportType Teleport) { Super::OnUpdateTransform(Teleport); }
