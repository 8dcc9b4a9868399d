/*
 * Converts between calendar fields and a single signed count of microseconds, and formats the
 * result. The constructor packs fields into Micros through DaysFromCivil; the getters split Micros
 * into a day number, which CivilFromDays turns into a date, and a remainder within the day. Both
 * splits round down, so times before 1970 work as well.
 */
#include "Core/DateTime.h"

#include <chrono>
#include <ctime>

namespace
{
constexpr int64 MicrosPerSecond = 1000000;
constexpr int64 MicrosPerDay = 86400 * MicrosPerSecond;

// Days since 1970-01-01 of a proleptic Gregorian date (eras of 400 years keep it exact).
int64 DaysFromCivil(int64 Y, int64 M, int64 D)
{
    // Years are counted from March, which puts the leap day last, so the day offset of each month
    // is the same in every year.
    Y -= M <= 2 ? 1 : 0;
    const int64 Era = (Y >= 0 ? Y : Y - 399) / 400;
    const int64 YearOfEra = Y - Era * 400;
    const int64 DayOfYear = (153 * (M + (M > 2 ? -3 : 9)) + 2) / 5 + D - 1;
    const int64 DayOfEra = YearOfEra * 365 + YearOfEra / 4 - YearOfEra / 100 + DayOfYear;
    // For 2024-05-01, Era is 5, YearOfEra 24, DayOfYear 61 and DayOfEra 8827, giving 730485 + 8827
    // - 719468 = 19844.
    return Era * 146097 + DayOfEra - 719468;
}

void CivilFromDays(int64 Z, int32& OutYear, int32& OutMonth, int32& OutDay)
{
    Z += 719468;
    const int64 Era = (Z >= 0 ? Z : Z - 146096) / 146097;
    const int64 DayOfEra = Z - Era * 146097;
    // The corrections take out leap days before dividing by 365. On the last day of an era, 146096
    // - 100 + 4 - 1 = 145999 gives year 399; without the final term it would give 400.
    const int64 YearOfEra = (DayOfEra - DayOfEra / 1460 + DayOfEra / 36524 - DayOfEra / 146096) / 365;
    const int64 DayOfYear = DayOfEra - (365 * YearOfEra + YearOfEra / 4 - YearOfEra / 100);
    const int64 MonthIndex = (5 * DayOfYear + 2) / 153;
    const int64 Day = DayOfYear - (153 * MonthIndex + 2) / 5 + 1;
    const int64 Month = MonthIndex + (MonthIndex < 10 ? 3 : -9);
    OutYear = static_cast<int32>(YearOfEra + Era * 400 + (Month <= 2 ? 1 : 0));
    OutMonth = static_cast<int32>(Month);
    OutDay = static_cast<int32>(Day);
}

// Plain division rounds toward zero; this rounds down, so one microsecond before 1970 falls on day
// -1, at 23:59:59.
int64 FloorDiv(int64 A, int64 B) { return A / B - ((A % B != 0) && ((A < 0) != (B < 0)) ? 1 : 0); }

int64 UnixMicrosNow()
{
    const auto Now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::microseconds>(Now).count();
}
}

// Fields are simply added up, so Hour 24 carries into the next day. The LL factors keep the sum in
// 64 bits.
FDateTime::FDateTime(int32 Year, int32 Month, int32 Day, int32 Hour, int32 Minute, int32 Second, int32 Millisecond)
    : Micros(DaysFromCivil(Year, Month, Day) * MicrosPerDay + ((Hour * 60LL + Minute) * 60LL + Second) * MicrosPerSecond + Millisecond * 1000LL)
{
}

FDateTime FDateTime::FromUnixMicroseconds(int64 Microseconds)
{
    FDateTime Out;
    Out.Micros = Microseconds;
    return Out;
}

FDateTime FDateTime::UtcNow() { return FromUnixMicroseconds(UnixMicrosNow()); }

FDateTime FDateTime::Now()
{
    const int64 Utc = UnixMicrosNow();
    const std::time_t Seconds = static_cast<std::time_t>(FloorDiv(Utc, MicrosPerSecond));
    std::tm Local{};
    localtime_r(&Seconds, &Local);
    // tm_gmtoff is the local offset east of UTC in seconds, daylight saving included. Shifting the
    // count keeps the fraction of a second.
    return FromUnixMicroseconds(Utc + static_cast<int64>(Local.tm_gmtoff) * MicrosPerSecond);
}

void FDateTime::GetDate(int32& Year, int32& Month, int32& Day) const { CivilFromDays(FloorDiv(Micros, MicrosPerDay), Year, Month, Day); }

int64 FDateTime::MicrosOfDay() const { return Micros - FloorDiv(Micros, MicrosPerDay) * MicrosPerDay; }

int32 FDateTime::GetYear() const
{
    int32 Y, M, D;
    GetDate(Y, M, D);
    return Y;
}

int32 FDateTime::GetMonth() const
{
    int32 Y, M, D;
    GetDate(Y, M, D);
    return M;
}

int32 FDateTime::GetDay() const
{
    int32 Y, M, D;
    GetDate(Y, M, D);
    return D;
}

int32 FDateTime::GetHour() const { return static_cast<int32>(MicrosOfDay() / (3600 * MicrosPerSecond)); }
int32 FDateTime::GetMinute() const { return static_cast<int32>(MicrosOfDay() / (60 * MicrosPerSecond) % 60); }
int32 FDateTime::GetSecond() const { return static_cast<int32>(MicrosOfDay() / MicrosPerSecond % 60); }
int32 FDateTime::GetMillisecond() const { return static_cast<int32>(MicrosOfDay() / 1000 % 1000); }

FString FDateTime::ToString() const
{
    int32 Y, M, D;
    GetDate(Y, M, D);
    return FString::Printf("%04d-%02d-%02dT%02d:%02d:%02d.%03d", Y, M, D, GetHour(), GetMinute(), GetSecond(), GetMillisecond());
}

// Leaves out milliseconds, so two times within the same second give the same name.
FString FDateTime::ToFileNameString() const
{
    int32 Y, M, D;
    GetDate(Y, M, D);
    return FString::Printf("%04d.%02d.%02d-%02d.%02d.%02d", Y, M, D, GetHour(), GetMinute(), GetSecond());
}
