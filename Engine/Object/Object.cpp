/*
 * Creates, names, finds and frees objects that form a tree of owners. StaticConstructObject
 * settles the outer and a unique name, pushes the initialiser on a per-thread stack and runs the
 * class factory; the base constructor reads the top of that stack and claims a slot in a global
 * table. After that the new object is handed to its outer and given its defaults.
 * ConditionalDestroy first marks the subtree as garbage, then takes the object out of its outer,
 * and the destructor frees the slot.
 */
#include "Object/Object.h"

#include "Core/Log.h"
#include "Object/Class.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

// ByName holds plain pointers to objects kept alive by Owned, so an entry has to go before its
// object does. NextNumber is not lowered when a child is freed.
struct UObject::FOwnedNames
{
    std::unordered_map<FName, UObject*> ByName;
    std::unordered_map<FName, int32> NextNumber;  // by base name (no number part)
};

DEFINE_LOG_CATEGORY_STATIC(LogObject, Log, All);

namespace
{
struct FObjectSlot
{
    UObject* Object = nullptr;
    uint32 Serial = 0;
};

// The global object table: weak pointers name a slot and the serial it had. Game thread only.
struct FObjectTable
{
    std::vector<FObjectSlot> Slots;
    std::vector<int32> Free;
    uint32 NextSerial = 0;
    int32 Live = 0;
};

FObjectTable& Table()
{
    static FObjectTable T;
    return T;
}

// The initialisers of the objects being constructed, innermost last.
thread_local std::vector<const FObjectInitializer*> GConstructing;
}  // namespace

GF_IMPLEMENT_CLASS(UObject, "/Script/CoreUObject")

UObject::UObject()
{
    if (GConstructing.empty())
    {
        std::fprintf(stderr, "UObject constructed outside NewObject; objects must be made with NewObject or CreateDefaultSubobject\n");
        std::abort();
    }
    // The innermost construction is on top: a sub-object made inside a constructor pushes its own
    // initialiser and pops it before the outer constructor goes on.
    const FObjectInitializer& Init = *GConstructing.back();
    Class = Init.Class;
    Outer = Init.Outer;
    Name = Init.Name;
    Flags = Init.Flags;

    FObjectTable& T = Table();
    if (!T.Free.empty())
    {
        Index = T.Free.back();
        T.Free.pop_back();
    }
    else
    {
        Index = int32(T.Slots.size());
        T.Slots.emplace_back();
    }
    // Each object takes a new serial, starting at 1, so a reused slot does not revive old weak
    // pointers: after slot 5 passes from serial 9 to 10, a lookup of (5, 9) gives null.
    Serial = ++T.NextSerial;
    T.Slots[size_t(Index)] = {this, Serial};
    ++T.Live;
}

UObject::~UObject()
{
    // Children go first, newest first, while this object's base part is still whole.
    while (!Owned.empty())
    {
        std::unique_ptr<UObject> Child = std::move(Owned.back());
        Owned.pop_back();
        // Child has left the list but is still alive here, so its name can be read; lookups made
        // from its destructor no longer find it.
        if (OwnedNames)
            OwnedNames->ByName.erase(Child->Name);
        Child.reset();
    }
    FObjectTable& T = Table();
    T.Slots[size_t(Index)] = {};
    T.Free.push_back(Index);
    --T.Live;
}

UObject* UObject::ResolveIndex(int32 InIndex, uint32 InSerial)
{
    const FObjectTable& T = Table();
    if (InIndex < 0 || size_t(InIndex) >= T.Slots.size())
        return nullptr;
    const FObjectSlot& Slot = T.Slots[size_t(InIndex)];
    if (Slot.Serial != InSerial || !Slot.Object || Slot.Object->IsGarbage())
        return nullptr;
    return Slot.Object;
}

int32 UObject::GetLiveObjectCount() { return Table().Live; }

FString UObject::GetPathName() const
{
    FString Path = GetName();
    for (const UObject* O = Outer; O && O != GetTransientPackage(); O = O->Outer)
        Path = O->GetName() + "." + Path;
    return Path;
}

bool UObject::IsA(const UClass* SomeBase) const { return Class && Class->IsChildOf(SomeBase); }

UWorld* UObject::GetWorld() const { return Outer ? Outer->GetWorld() : nullptr; }

void UObject::MarkAsGarbage()
{
    if (IsGarbage())
        return;
    // The flag is set before BeginDestroy, so a call back into this method returns at once.
    // BeginDestroy runs here before it runs for the children.
    Flags |= RF_Garbage;
    BeginDestroy();
    for (const auto& Child : Owned)
        Child->MarkAsGarbage();
}

void UObject::ConditionalDestroy()
{
    MarkAsGarbage();
    // The temporary pointer deletes this object at the end of the statement, so no member may be
    // used after it. The transient package has no outer and is only marked.
    if (Outer)
        Outer->ReleaseOwned(this).reset();
}

UObject* UObject::FindOwnedObject(FName InName) const
{
    if (!OwnedNames)
        return nullptr;
    const auto It = OwnedNames->ByName.find(InName);
    return It == OwnedNames->ByName.end() ? nullptr : It->second;
}

FName UObject::MakeUniqueOwnedName(FName Base, int32 First)
{
    if (!OwnedNames)
        OwnedNames = std::make_unique<FOwnedNames>();
    const FName Plain = Base.GetPlainName();
    int32& Next = OwnedNames->NextNumber[Plain];
    // With a stored 0 and First 1 the first try is number 1; if that is taken, number 2 is used
    // and 3 is stored for next time.
    Next = std::max(Next, First);
    FName Candidate;
    do
        Candidate = FName(Plain, Next++);
    while (OwnedNames->ByName.count(Candidate));
    return Candidate;
}

void UObject::AdoptOwned(std::unique_ptr<UObject> Child)
{
    if (!OwnedNames)
        OwnedNames = std::make_unique<FOwnedNames>();
    OwnedNames->ByName.emplace(Child->Name, Child.get());
    Child->SlotInOuter = int32(Owned.size());
    Owned.push_back(std::move(Child));
}

std::unique_ptr<UObject> UObject::ReleaseOwned(UObject* Child)
{
    const int32 Slot = Child->SlotInOuter;
    if (Slot < 0 || size_t(Slot) >= Owned.size() || Owned[size_t(Slot)].get() != Child)
        return nullptr;
    // Swap with the last: O(1), so tearing down thousands of generated components stays cheap.
    // Owners that need an order (an actor's components) keep their own list.
    if (OwnedNames)
        if (const auto It = OwnedNames->ByName.find(Child->Name); It != OwnedNames->ByName.end() && It->second == Child)
            OwnedNames->ByName.erase(It);
    std::unique_ptr<UObject> Released = std::move(Owned[size_t(Slot)]);
    // [A, B, C] without A becomes [C, B] with C's slot set to 0. When Child is itself the last
    // element its pointer is already null, so this step must be skipped.
    if (size_t(Slot) + 1 != Owned.size())
    {
        Owned[size_t(Slot)] = std::move(Owned.back());
        Owned[size_t(Slot)]->SlotInOuter = Slot;
    }
    Owned.pop_back();
    Released->SlotInOuter = INDEX_NONE;
    return Released;
}

UObject* GetTransientPackage()
{
    static UObject* Package = [] {
        // Built by hand because StaticConstructObject would ask for this very package as the
        // default outer.
        static const FObjectInitializer Init{UObject::StaticClass(), nullptr, FName("TransientPackage"), RF_Transient};
        GConstructing.push_back(&Init);
        UObject* P = new UObject();  // lives for the whole process
        GConstructing.pop_back();
        return P;
    }();
    return Package;
}

UObject* StaticConstructObject(const FObjectInitializer& InInit)
{
    UClass* Class = InInit.Class;
    if (!Class || !Class->CanInstantiate())
    {
        GF_LOG(LogObject, Error, "Cannot make an object of class %s: it is abstract or unknown.", Class ? *Class->GetCppName() : "(null)");
        return nullptr;
    }
    FObjectInitializer Init = InInit;
    if (!Init.Outer)
        Init.Outer = GetTransientPackage();

    // Names are unique among an outer's objects: an unnamed object gets its class name and a
    // number, a clash gets the next free number of its base (and an Error for default sub-objects,
    // whose names code looks up later).
    if (Init.Name.IsNone())
        Init.Name = Init.Outer->MakeUniqueOwnedName(Class->GetFName());
    else if (Init.Outer->FindOwnedObject(Init.Name))
    {
        if (Init.Flags & RF_DefaultSubObject)
            GF_LOG(LogObject, Error, "Duplicate sub-object name '%s' in %s.", *Init.Name.ToString(), *Init.Outer->GetPathName());
        Init.Name = Init.Outer->MakeUniqueOwnedName(Init.Name, 1);
    }

    // The stack keeps the address of this local, so it must be popped before the function returns;
    // FPop does that even when the factory throws.
    GConstructing.push_back(&Init);
    UObject* Raw = nullptr;
    {
        struct FPop
        {
            ~FPop() { GConstructing.pop_back(); }
        } Pop;
        Raw = Class->Factory();
    }
    // The outer owns Raw from here on. PostInitProperties runs last, after both config and content
    // defaults have been applied.
    Init.Outer->AdoptOwned(std::unique_ptr<UObject>(Raw));
    Class->ApplyConfig(Raw);
    Class->ApplyContentDefaults(Raw);
    Raw->PostInitProperties();
    return Raw;
}
