/*
 * Keeps timers in one unsorted list and fires them against a clock, Now, that advances only in
 * Tick. A handle carries just an id, which Find looks up among the entries not yet cleared.
 * Clearing a timer flags its entry and Tick erases flagged entries at its end, so callbacks can
 * clear timers while the list is being worked through. ClearAll instead empties the list at once.
 */
#include "Framework/TimerManager.h"

#include <algorithm>

void FTimerManager::SetTimer(FTimerHandle& InOutHandle, FTimerDelegate Delegate, float Rate, bool bLoop, float FirstDelay)
{
    // Done before the rate check, so a rate of 0 or less still cancels the old timer and leaves
    // the handle invalid.
    ClearTimer(InOutHandle);
    if (Rate <= 0.f)
        return;
    FTimer T;
    // Incremented before use: the first timer gets 1, and 0 stays free to mean no timer.
    T.Id = ++NextId;
    T.Delegate = std::move(Delegate);
    T.Rate = Rate;
    T.bLoop = bLoop;
    // Only a negative FirstDelay falls back to Rate. With Now 10 and Rate 2, a delay of 0.5
    // expires at 10.5, a delay of 0 at 10 and -1 at 12.
    T.ExpireTime = Now + double(FirstDelay >= 0.f ? FirstDelay : Rate);
    Timers.push_back(std::move(T));
    InOutHandle.Id = Timers.back().Id;
}

void FTimerManager::SetTimer(FTimerHandle& InOutHandle, std::function<void()> Callback, float Rate, bool bLoop, float FirstDelay)
{
    FTimerDelegate D;
    D.BindLambda(std::move(Callback));
    SetTimer(InOutHandle, std::move(D), Rate, bLoop, FirstDelay);
}

FTimerHandle FTimerManager::SetTimerForNextTick(std::function<void()> Callback)
{
    FTimerHandle H;
    FTimer T;
    T.Id = ++NextId;
    T.Delegate.BindLambda(std::move(Callback));
    T.Rate = 0.f;
    // Due as soon as Tick next searches the list; as bLoop stays false, it fires once.
    T.ExpireTime = Now;
    Timers.push_back(std::move(T));
    H.Id = Timers.back().Id;
    return H;
}

FTimerManager::FTimer* FTimerManager::Find(FTimerHandle Handle)
{
    if (!Handle.IsValid())
        return nullptr;
    for (FTimer& T : Timers)
        if (T.Id == Handle.Id && !T.bCleared)
            return &T;
    return nullptr;
}

const FTimerManager::FTimer* FTimerManager::Find(FTimerHandle Handle) const
{
    return const_cast<FTimerManager*>(this)->Find(Handle);
}

void FTimerManager::ClearTimer(FTimerHandle& InOutHandle)
{
    if (FTimer* T = Find(InOutHandle))
        T->bCleared = true;
    InOutHandle.Invalidate();
}

void FTimerManager::ClearAllTimersForObject(const void* Object)
{
    for (FTimer& T : Timers)
        if (T.Delegate.IsBoundToObject(Object))
            T.bCleared = true;
}

void FTimerManager::PauseTimer(FTimerHandle Handle)
{
    if (FTimer* T = Find(Handle); T && !T->bPaused)
    {
        T->bPaused = true;
        // The clock runs on during the pause, so the time left is kept instead of the expiry.
        // Paused at 10 with expiry 12, it keeps 2; resumed at 50, it expires at 52.
        T->PausedRemaining = T->ExpireTime - Now;
    }
}

void FTimerManager::UnPauseTimer(FTimerHandle Handle)
{
    if (FTimer* T = Find(Handle); T && T->bPaused)
    {
        T->bPaused = false;
        T->ExpireTime = Now + T->PausedRemaining;
    }
}

bool FTimerManager::IsTimerActive(FTimerHandle Handle) const
{
    const FTimer* T = Find(Handle);
    return T && !T->bPaused;
}

bool FTimerManager::IsTimerPaused(FTimerHandle Handle) const
{
    const FTimer* T = Find(Handle);
    return T && T->bPaused;
}

bool FTimerManager::TimerExists(FTimerHandle Handle) const { return Find(Handle) != nullptr; }

float FTimerManager::GetTimerRemaining(FTimerHandle Handle) const
{
    const FTimer* T = Find(Handle);
    if (!T)
        return -1.f;
    return float(T->bPaused ? T->PausedRemaining : std::max(0.0, T->ExpireTime - Now));
}

float FTimerManager::GetTimerElapsed(FTimerHandle Handle) const
{
    const FTimer* T = Find(Handle);
    if (!T)
        return -1.f;
    return T->Rate - GetTimerRemaining(Handle);
}

float FTimerManager::GetTimerRate(FTimerHandle Handle) const
{
    const FTimer* T = Find(Handle);
    return T ? T->Rate : -1.f;
}

void FTimerManager::Tick(float DeltaSeconds)
{
    Now += double(DeltaSeconds);
    // Fire due timers one at a time, earliest first. A callback may arm, clear or pause any timer,
    // so the list is searched again after every call.
    while (true)
    {
        FTimer* Due = nullptr;
        for (FTimer& T : Timers)
            if (!T.bCleared && !T.bPaused && T.ExpireTime <= Now && (!Due || T.ExpireTime < Due->ExpireTime))
                Due = &T;
        if (!Due)
            break;
        const uint64 Id = Due->Id;
        // Copied because the callback may arm a timer, which can reallocate the list and leave Due
        // dangling. After the call the entry is found again by its id.
        FTimerDelegate Delegate = Due->Delegate;
        // Settled before the call, so a callback that clears or pauses its own timer has the last
        // word. Adding Rate to the old expiry instead of to Now avoids drift and lets short
        // periods catch up: with Rate 0.1 and expiry 1.0, a Tick reaching 1.25 fires for 1.0, 1.1
        // and 1.2.
        if (Due->bLoop && Due->Delegate.IsBound())
            Due->ExpireTime += Due->Rate;
        else
            Due->bCleared = true;
        if (!Delegate.ExecuteIfBound())
        {
            // Bound object gone: drop the timer.
            for (FTimer& T : Timers)
                if (T.Id == Id)
                    T.bCleared = true;
        }
    }
    Timers.erase(std::remove_if(Timers.begin(), Timers.end(), [](const FTimer& T) { return T.bCleared; }), Timers.end());
}

void FTimerManager::ClearAll() { Timers.clear(); }

int32 FTimerManager::GetNumTimers() const
{
    return int32(std::count_if(Timers.begin(), Timers.end(), [](const FTimer& T) { return !T.bCleared; }));
}
