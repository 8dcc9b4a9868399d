/*
 * Reads std::chrono::steady_clock, either as seconds since the first use or as raw ticks with
 * their length.
 */
#include "Core/PlatformTime.h"

#include <chrono>

namespace
{
using FClock = std::chrono::steady_clock;

// The process's time origin, fixed on first use.
FClock::time_point StartTime()
{
    static const FClock::time_point Start = FClock::now();
    return Start;
}
}

double FPlatformTime::Seconds()
{
    // Fetched before the second now(), so the first call gives zero or slightly more, never a
    // negative value.
    const FClock::time_point Start = StartTime();
    return std::chrono::duration<double>(FClock::now() - Start).count();
}

uint64 FPlatformTime::Cycles64() { return static_cast<uint64>(FClock::now().time_since_epoch().count()); }

double FPlatformTime::GetSecondsPerCycle64()
{
    return static_cast<double>(FClock::period::num) / static_cast<double>(FClock::period::den);
}
