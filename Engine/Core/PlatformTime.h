// FPlatformTime: the process's monotonic high-resolution clock.
//
// Seconds() counts from an arbitrary start (the first use in the process) and never goes back, so
// differences of two readings measure real elapsed time; it is not wall-clock time (see FDateTime).
#pragma once

#include "Core/CoreTypes.h"

class FPlatformTime
{
public:
    // Seconds since an arbitrary start; monotonic, nanosecond resolution. Thread-safe.
    static double Seconds();
    // Raw monotonic counter; multiply a difference by GetSecondsPerCycle64() to get seconds.
    static uint64 Cycles64();
    // Length of one Cycles64() step in seconds.
    static double GetSecondsPerCycle64();
    // Converts a Cycles64() difference to milliseconds.
    static double ToMilliseconds64(uint64 Cycles) { return static_cast<double>(Cycles) * GetSecondsPerCycle64() * 1000.0; }
};
