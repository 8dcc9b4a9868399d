/*
 * Checks two elapsed-time clocks against a real sleep and against each other, then the conversion
 * between calendar fields and microseconds since 1970. Fixed dates pin known results, and a walk
 * over some two hundred years converts each day to fields and back.
 */
#include "Core/DateTime.h"
#include "Core/PlatformTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

TEST(FPlatformTimeTest, ClocksAreMonotonicAndAgree)
{
    const double StartSeconds = FPlatformTime::Seconds();
    const uint64 StartCycles = FPlatformTime::Cycles64();
    double Previous = StartSeconds;
    for (int32 I = 0; I < 1000; ++I)
    {
        const double Now = FPlatformTime::Seconds();
        ASSERT_GE(Now, Previous);
        Previous = Now;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const double ElapsedSeconds = FPlatformTime::Seconds() - StartSeconds;
    // The counts are subtracted as integers before the conversion, because a large 64-bit count
    // may lose its low digits as a double.
    const double ElapsedByCycles = static_cast<double>(FPlatformTime::Cycles64() - StartCycles) * FPlatformTime::GetSecondsPerCycle64();
    // One millisecond below the 20 ms sleep, as slack for clock rounding.
    EXPECT_GE(ElapsedSeconds, 0.019);
    EXPECT_GE(ElapsedByCycles, 0.019);
    // Both clocks measure the same interval (read a moment apart).
    EXPECT_NEAR(ElapsedSeconds, ElapsedByCycles, 0.01);
    EXPECT_GT(FPlatformTime::GetSecondsPerCycle64(), 0.0);
    EXPECT_LE(FPlatformTime::GetSecondsPerCycle64(), 1e-6) << "resolution of a microsecond or better";
}

TEST(FDateTimeTest, CalendarFieldsAndText)
{
    EXPECT_EQ(FDateTime(1970, 1, 1).GetUnixMicroseconds(), 0);
    EXPECT_EQ(FDateTime(2000, 2, 29, 12, 34, 56, 789).ToString(), "2000-02-29T12:34:56.789");
    EXPECT_EQ(FDateTime(2024, 5, 1, 9, 3, 7).ToFileNameString(), "2024.05.01-09.03.07");
    // One millisecond before 1970, so the count is -1000. The fields must round down, not toward
    // zero, to land on the previous day.
    EXPECT_EQ(FDateTime(1969, 12, 31, 23, 59, 59, 999).ToString(), "1969-12-31T23:59:59.999");
    EXPECT_EQ(FDateTime(2001, 1, 1).GetUnixMicroseconds(), 978307200LL * 1000000);

    // Walking day by day across leap and century years, the fields convert back to the same time.
    const int64 DayMicros = 86400LL * 1000000;
    int32 LastDay = 0;
    // The range includes 1900 and 2100, which have no leap day, and 2000, which has one. It begins
    // on the first of a month, so LastDay is set before it is first compared.
    for (int64 Day = FDateTime(1899, 12, 1).GetUnixMicroseconds() / DayMicros; Day < FDateTime(2101, 3, 1).GetUnixMicroseconds() / DayMicros; ++Day)
    {
        const FDateTime T = FDateTime::FromUnixMicroseconds(Day * DayMicros + 3723004000LL); // 01:02:03.004
        const FDateTime Back(T.GetYear(), T.GetMonth(), T.GetDay(), T.GetHour(), T.GetMinute(), T.GetSecond(), T.GetMillisecond());
        ASSERT_EQ(Back, T) << *T.ToString();
        ASSERT_EQ(T.GetHour(), 1);
        ASSERT_EQ(T.GetMillisecond(), 4);
        // A day number either follows the previous one or restarts at 1.
        if (T.GetDay() != 1)
        {
            ASSERT_EQ(T.GetDay(), LastDay + 1) << *T.ToString();
        }
        LastDay = T.GetDay();
    }
    EXPECT_EQ(FDateTime(2100, 2, 28).GetUnixMicroseconds() + DayMicros, FDateTime(2100, 3, 1).GetUnixMicroseconds()) << "2100 is not a leap year";
    EXPECT_EQ(FDateTime(2000, 2, 28).GetUnixMicroseconds() + 2 * DayMicros, FDateTime(2000, 3, 1).GetUnixMicroseconds()) << "2000 is";
}

TEST(FDateTimeTest, NowIsRecent)
{
    const FDateTime Utc = FDateTime::UtcNow();
    EXPECT_GE(Utc.GetYear(), 2024);
    // Local time differs from UTC by a whole zone offset of at most 14 hours.
    const int64 Difference = FDateTime::Now().GetUnixMicroseconds() - Utc.GetUnixMicroseconds();
    // The extra second allows for time passing between the two clock reads.
    EXPECT_LE(std::abs(Difference), 14LL * 3600 * 1000000 + 1000000);
}
