/*
 * Creates one instance for each eligible class under a base and tears the set down again.
 * Initialize walks the registered classes and hands each to InitializeDependency, which a
 * subsystem may also call from its own Initialize, so creation can recurse. A subsystem joins the
 * list only after its Initialize has returned, so dependencies stand before those that asked for
 * them, and teardown walks the list backwards.
 */
#include "Framework/Subsystem.h"

#include "Core/Log.h"

#include <algorithm>

DEFINE_LOG_CATEGORY_STATIC(LogSubsystem, Log, All);

GF_IMPLEMENT_CLASS_FLAGS(USubsystem, "/Script/Engine", CLASS_Abstract)

void FSubsystemCollectionBase::Initialize(UObject* InOwner, UClass* Base)
{
    Owner = InOwner;
    for (UClass* Class : UClass::GetAllClasses())
        if (Class != Base && Class->IsChildOf(Base) && Class->CanInstantiate())
            InitializeDependency(Class);
}

USubsystem* FSubsystemCollectionBase::InitializeDependency(UClass* Class)
{
    if (USubsystem* Existing = GetSubsystem(Class))
        return Existing;
    // A class found here is still inside its own Initialize further up the stack. If A asks for B
    // and B asks for A, B gets the half-initialised A back instead of recursing without end.
    for (USubsystem* S : Initialising)
        if (S->GetClass() == Class)
        {
            GF_LOG(LogSubsystem, Error, "Subsystem dependency cycle through %s.", *Class->GetName());
            return S;
        }
    const auto* Default = static_cast<const USubsystem*>(Class->GetDefaultObject());
    if (!Default || !Default->ShouldCreateSubsystem(Owner))
        return nullptr;
    auto* Subsystem = NewObject<USubsystem>(Owner, Class);
    if (!Subsystem)
        return nullptr;
    Initialising.push_back(Subsystem);
    Subsystem->Initialize(*this);
    Initialising.pop_back();
    Subsystems.push_back(Subsystem);
    return Subsystem;
}

USubsystem* FSubsystemCollectionBase::GetSubsystem(const UClass* Class) const
{
    for (USubsystem* S : Subsystems)
        if (S->GetClass()->IsChildOf(Class))
            return S;
    return nullptr;
}

void FSubsystemCollectionBase::Deinitialize()
{
    // Two passes, so that each subsystem's Deinitialize runs while the others still exist.
    for (auto It = Subsystems.rbegin(); It != Subsystems.rend(); ++It)
        (*It)->Deinitialize();
    for (auto It = Subsystems.rbegin(); It != Subsystems.rend(); ++It)
        (*It)->ConditionalDestroy();
    Subsystems.clear();
}
