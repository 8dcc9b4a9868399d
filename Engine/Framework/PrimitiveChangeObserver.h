// IPrimitiveChangeObserver: lets a system that derives data from primitives (the navigation mesh)
// learn which ones changed instead of polling them all every frame. A primitive with an observer
// calls it whenever anything the observer could derive from may have changed: its world transform,
// its collision shape or settings, its owner's collision switch, physics simulation, navigation
// relevance, or its registration (destroying an actor unregisters its primitives at once).
#pragma once

class UPrimitiveComponent;

class IPrimitiveChangeObserver
{
public:
    virtual ~IPrimitiveChangeObserver() = default;
    // Called on the game thread, possibly many times a frame for one primitive; must be cheap.
    virtual void OnPrimitiveChanged(UPrimitiveComponent& Primitive) = 0;
};
