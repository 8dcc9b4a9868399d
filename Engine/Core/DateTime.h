// FDateTime: a calendar date and time of day, to the microsecond.
//
// It holds a count of microseconds since 1970-01-01 00:00:00 in whatever time zone it was made for:
// Now() is local time, UtcNow() is UTC. It carries no zone of its own, like a wall clock reading.
#pragma once

#include "Core/CoreTypes.h"
#include "Core/String.h"

class FDateTime
{
public:
    // 1970-01-01 00:00:00.
    FDateTime() = default;
    // Month 1-12, Day 1-31, Hour 0-23, Minute 0-59, Second 0-59, Millisecond 0-999; not validated.
    FDateTime(int32 Year, int32 Month, int32 Day, int32 Hour = 0, int32 Minute = 0, int32 Second = 0, int32 Millisecond = 0);
    static FDateTime FromUnixMicroseconds(int64 Microseconds);

    static FDateTime Now();
    static FDateTime UtcNow();

    int32 GetYear() const;
    int32 GetMonth() const;       // 1-12
    int32 GetDay() const;         // 1-31
    int32 GetHour() const;        // 0-23
    int32 GetMinute() const;      // 0-59
    int32 GetSecond() const;      // 0-59
    int32 GetMillisecond() const; // 0-999
    int64 GetUnixMicroseconds() const { return Micros; }

    // "2024-05-01T09:03:07.250" (ISO 8601 without a zone).
    FString ToString() const;
    // "2024.05.01-09.03.07", safe in file names.
    FString ToFileNameString() const;

    friend bool operator==(const FDateTime& A, const FDateTime& B) { return A.Micros == B.Micros; }
    friend auto operator<=>(const FDateTime& A, const FDateTime& B) { return A.Micros <=> B.Micros; }

private:
    void GetDate(int32& Year, int32& Month, int32& Day) const;
    int64 MicrosOfDay() const;

    int64 Micros = 0;
};
