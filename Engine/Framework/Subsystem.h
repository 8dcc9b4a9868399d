// Subsystems: objects created automatically with their owner (a game instance or a local player),
// one per non-abstract subclass of the owner's subsystem base, and torn down with it.
//
// Creation: every registered class derived from the base is made, its default object is asked
// ShouldCreateSubsystem(owner), and Initialize runs in registration order; a subsystem can ask for
// another to be initialised first through the collection. Deinitialize runs in reverse order.
#pragma once

#include "Object/Class.h"

#include <vector>

class FSubsystemCollectionBase;

class USubsystem : public UObject
{
    GF_CLASS(USubsystem, UObject)
public:
    virtual bool ShouldCreateSubsystem(UObject* Outer) const { return true; }
    virtual void Initialize(FSubsystemCollectionBase& Collection) {}
    virtual void Deinitialize() {}
};

class FSubsystemCollectionBase
{
public:
    // Creates and initialises every subsystem derived from Base for Owner.
    void Initialize(UObject* Owner, UClass* Base);
    void Deinitialize();

    USubsystem* GetSubsystem(const UClass* Class) const;
    template <class T>
    T* GetSubsystem() const { return static_cast<T*>(GetSubsystem(T::StaticClass())); }
    const std::vector<USubsystem*>& GetAll() const { return Subsystems; }

    // Makes sure the subsystem of Class is initialised before the caller continues.
    USubsystem* InitializeDependency(UClass* Class);
    template <class T>
    T* InitializeDependency() { return static_cast<T*>(InitializeDependency(T::StaticClass())); }

private:
    UObject* Owner = nullptr;
    std::vector<USubsystem*> Subsystems;    // in initialisation order
    std::vector<USubsystem*> Initialising;  // guards against dependency cycles
};
