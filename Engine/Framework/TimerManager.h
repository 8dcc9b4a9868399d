// FTimerManager: timers on a world's game time.
//
// Timers advance by the world's dilated delta after every actor has ticked, and not at all while the
// game is paused. Setting a timer on a handle that is already armed replaces the old timer; a rate of
// 0 or less clears it. A looping timer whose period is shorter than the frame fires once per period
// it covered. Timers bound to an object are dropped once that object is garbage.
#pragma once

#include "Core/CoreTypes.h"
#include "Object/Delegate.h"

#include <functional>
#include <vector>

// Names one timer; zero means none. A handle outlives its timer safely: it then reads inactive.
class FTimerHandle
{
public:
    bool IsValid() const { return Id != 0; }
    void Invalidate() { Id = 0; }
    friend bool operator==(FTimerHandle A, FTimerHandle B) { return A.Id == B.Id; }

private:
    friend class FTimerManager;
    uint64 Id = 0;
};

using FTimerDelegate = TDelegate<void()>;

class FTimerManager
{
public:
    // Arms InOutHandle to call Method on Object after FirstDelay (Rate when negative) seconds, then
    // every Rate seconds if bLoop.
    template <class C>
    void SetTimer(FTimerHandle& InOutHandle, C* Object, void (C::*Method)(), float Rate, bool bLoop = false, float FirstDelay = -1.f)
    {
        FTimerDelegate D;
        D.BindUObject(Object, Method);
        SetTimer(InOutHandle, std::move(D), Rate, bLoop, FirstDelay);
    }
    void SetTimer(FTimerHandle& InOutHandle, FTimerDelegate Delegate, float Rate, bool bLoop = false, float FirstDelay = -1.f);
    void SetTimer(FTimerHandle& InOutHandle, std::function<void()> Callback, float Rate, bool bLoop = false, float FirstDelay = -1.f);
    // Calls Callback on the next timer update (the end of this frame's ticks, or the next frame's).
    FTimerHandle SetTimerForNextTick(std::function<void()> Callback);

    // Cancels the timer and invalidates the handle.
    void ClearTimer(FTimerHandle& InOutHandle);
    void ClearAllTimersForObject(const void* Object);
    void PauseTimer(FTimerHandle Handle);
    void UnPauseTimer(FTimerHandle Handle);

    bool IsTimerActive(FTimerHandle Handle) const;   // armed and not paused
    bool IsTimerPaused(FTimerHandle Handle) const;
    bool TimerExists(FTimerHandle Handle) const;
    float GetTimerRemaining(FTimerHandle Handle) const;  // s until it fires; -1 when there is no such timer
    float GetTimerElapsed(FTimerHandle Handle) const;    // s since it was armed or last fired; -1 when none
    float GetTimerRate(FTimerHandle Handle) const;

    // Advances every timer by DeltaSeconds of game time and fires the due ones, earliest first.
    void Tick(float DeltaSeconds);
    // Drops every timer (world teardown).
    void ClearAll();
    int32 GetNumTimers() const;

private:
    struct FTimer
    {
        uint64 Id = 0;
        FTimerDelegate Delegate;
        double ExpireTime = 0;  // on this manager's clock
        float Rate = 0;
        bool bLoop = false;
        bool bPaused = false;
        double PausedRemaining = 0;
        bool bCleared = false;
    };
    FTimer* Find(FTimerHandle Handle);
    const FTimer* Find(FTimerHandle Handle) const;

    std::vector<FTimer> Timers;
    double Now = 0;
    uint64 NextId = 0;
};
