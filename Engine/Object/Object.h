// UObject: the root of every reflected engine and game type.
//
// Every object has a name, an outer and a class. An object is owned by its outer: the outer holds it
// in a std::unique_ptr and destroys it with itself (objects made without an outer belong to the
// transient package and live until the process ends or they are destroyed explicitly). Objects are
// made only through NewObject or CreateDefaultSubobject, never by `new` or on the stack. Weak
// pointers (TWeakObjectPtr) name an object by slot and serial number and read null as soon as the
// object is marked as garbage, even while its memory lives on until its owner frees it.
#pragma once

#include "Core/CoreTypes.h"
#include "Core/Name.h"
#include "Core/String.h"

#include <memory>
#include <vector>

class UClass;
class UObject;
class UWorld;

// Object flags; a table of bits.
enum EObjectFlags : uint32
{
    RF_NoFlags = 0,
    RF_Transient = 1u << 0,           // never saved with a level or a save game
    RF_ClassDefaultObject = 1u << 1,  // the class's default object
    RF_DefaultSubObject = 1u << 2,    // made by CreateDefaultSubobject in its owner's constructor
    RF_Garbage = 1u << 3,             // destroyed or being destroyed: IsValid says false, weak pointers read null
};

// What NewObject hands to the object being constructed: read by UObject's constructor, so that the
// derived constructor already sees its name, outer and class (and can make default sub-objects).
struct FObjectInitializer
{
    UClass* Class = nullptr;
    UObject* Outer = nullptr;
    FName Name;
    uint32 Flags = RF_NoFlags;
};

class UObject
{
public:
    UObject();
    virtual ~UObject();
    UObject(const UObject&) = delete;
    UObject& operator=(const UObject&) = delete;

    using ThisClass = UObject;
    static UClass* StaticClass();
    static void StaticReflect(UClass&) {}

    UClass* GetClass() const { return Class; }
    FName GetFName() const { return Name; }
    FString GetName() const { return Name.ToString(); }
    UObject* GetOuter() const { return Outer; }
    // "Outer.Name" chain from the outermost object down, for messages.
    FString GetPathName() const;
    bool IsA(const UClass* SomeBase) const;
    template <class T>
    bool IsA() const { return IsA(T::StaticClass()); }
    template <class T>
    T* GetTypedOuter() const;

    uint32 GetFlags() const { return Flags; }
    bool HasAnyFlags(uint32 Mask) const { return (Flags & Mask) != 0; }
    void SetFlags(uint32 Mask) { Flags |= Mask; }
    bool IsTemplate() const { return HasAnyFlags(RF_ClassDefaultObject); }

    // The world this object lives in: by default the first outer that knows one.
    virtual UWorld* GetWorld() const;

    // Called once the constructor has run and config properties have been applied.
    virtual void PostInitProperties() {}
    // Called when the object is marked as garbage, before its memory is freed.
    virtual void BeginDestroy() {}

    // Marks this object and everything it owns as garbage (weak pointers read null from now on);
    // the memory stays until the owner frees it. Calls BeginDestroy once per object.
    void MarkAsGarbage();
    bool IsGarbage() const { return HasAnyFlags(RF_Garbage); }

    // Frees this object now: it is marked as garbage and removed from its outer, which deletes it.
    // Never call this on an object whose member function is still running below you; actors and
    // components have deferred destruction for that.
    void ConditionalDestroy();

    // Makes a sub-object of class T owned by this object, named uniquely among its siblings (a clash
    // is an Error and gets a numbered suffix). Made in constructors; found again by name later.
    template <class T>
    T* CreateDefaultSubobject(FName SubobjectName);

    // Objects this one owns (made with this as outer); the order is not kept when one is freed.
    const std::vector<std::unique_ptr<UObject>>& GetOwnedObjects() const { return Owned; }
    // Finds an owned object by name (names compare ignoring case); a hash lookup, not a scan.
    UObject* FindOwnedObject(FName InName) const;
    // The object a content call names as its "Target" (see ProcessContentEvent): by default the owned
    // object of that name.
    virtual UObject* FindContentTarget(FName InName) const { return FindOwnedObject(InName); }
    // A name no object owned by this one has: Base with the lowest number from First up that this
    // owner has not handed out for that base yet (numbers are counted per owner and per base, so a
    // new level starts again from 0 and generated names never grow the name table).
    FName MakeUniqueOwnedName(FName Base, int32 First = 0);

    // Slot and serial in the global object table; used by weak pointers.
    int32 GetObjectIndex() const { return Index; }
    uint32 GetSerialNumber() const { return Serial; }

    // Lookup from a weak pointer's slot: the object, or null when gone or garbage.
    static UObject* ResolveIndex(int32 Index, uint32 Serial);
    // Number of live objects (tests use this to check that nothing leaks).
    static int32 GetLiveObjectCount();

private:
    friend class UClass;
    friend UObject* StaticConstructObject(const FObjectInitializer& Init);
    void AdoptOwned(std::unique_ptr<UObject> Child);
    std::unique_ptr<UObject> ReleaseOwned(UObject* Child);

    UClass* Class = nullptr;
    UObject* Outer = nullptr;
    FName Name;
    uint32 Flags = RF_NoFlags;
    int32 Index = INDEX_NONE;
    uint32 Serial = 0;
    int32 SlotInOuter = INDEX_NONE;
    std::vector<std::unique_ptr<UObject>> Owned;
    // The owned objects by name and the next number per base name; made with the first child.
    struct FOwnedNames;
    std::unique_ptr<FOwnedNames> OwnedNames;
};

// True for a non-null object that is not garbage.
inline bool IsValid(const UObject* Object) { return Object && !Object->IsGarbage(); }

template <class T>
T* UObject::GetTypedOuter() const
{
    for (UObject* O = Outer; O; O = O->GetOuter())
        if (T* Typed = dynamic_cast<T*>(O))
            return Typed;
    return nullptr;
}

// Casts an object pointer to a derived class or interface; null when it is not one.
template <class To, class From>
To* Cast(From* Src)
{
    return Src ? dynamic_cast<To*>(Src) : nullptr;
}

template <class To, class From>
To* CastChecked(From* Src)
{
    To* Result = Cast<To>(Src);
    if (!Result && Src)
        std::abort();
    return Result;
}
