/*
 * Exercises the logging system by emitting lines through GF_LOG and checking what reaches a
 * capture, a sink, stderr or a log file. A line first has to pass its category's threshold; tests
 * then read it back from an FLogCapture, which records while it is in scope and by default also
 * silences stderr. Categories, sinks and the open file are global state, so the fixture resets
 * verbosities and tests remove their sinks and close the file themselves. The last tests cover the
 * abort on Fatal, run in child processes, and the conversion of verbosity names.
 */
#include "Core/Log.h"
#include "Core/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>
#include <vector>

// A category declared as a header would declare it, and defined once.
DECLARE_LOG_CATEGORY_EXTERN(LogTestDeclared, Warning, All);
DEFINE_LOG_CATEGORY(LogTestDeclared);

// The default is Log and the ceiling is All, so tests can move this threshold in both directions
// at run time.
DEFINE_LOG_CATEGORY_STATIC(LogTestFilter, Log, All);
// Compile-time ceiling Warning: Log is asked for but can never be reached.
DEFINE_LOG_CATEGORY_STATIC(LogTestCapped, Log, Warning);

namespace
{
class FLogTest : public ::testing::Test
{
protected:
    // Runs even when an ASSERT ends a test early, so a threshold changed by one test cannot decide
    // which lines the next one sees.
    void TearDown() override
    {
        LogTestFilter.ResetVerbosity();
        LogTestCapped.ResetVerbosity();
        LogTemp.ResetVerbosity();
    }
};

// "[2024-05-01T09:03:07.250] " followed by the expected text.
bool IsTimestampedLine(const std::string& Line, const std::string& Expected)
{
    // Each 'd' stands for one digit and every other character must match itself. The stamp is 26
    // characters long, including the trailing space.
    const std::string Pattern = "[dddd-dd-ddTdd:dd:dd.ddd] ";
    // The length test must come first: compare throws when its start position is past the end of
    // the string, and the loop below indexes Line without a bounds check.
    if (Line.size() != Pattern.size() + Expected.size() || Line.compare(Pattern.size(), std::string::npos, Expected) != 0)
        return false;
    // Only the shape is checked, not the ranges, so a month of 99 would pass. The cast matters
    // because isdigit is undefined for negative char values.
    for (size_t I = 0; I < Pattern.size(); ++I)
        if (Pattern[I] == 'd' ? !std::isdigit(static_cast<unsigned char>(Line[I])) : Line[I] != Pattern[I])
            return false;
    return true;
}

// Makes argument evaluation observable: the counter rises once for each time GF_LOG really
// evaluates its arguments.
int32 CountedArgument(int32& Calls)
{
    ++Calls;
    return 42;
}
}

TEST_F(FLogTest, LinesBelowTheCategoryVerbosityAreNotEmittedNorFormatted)
{
    FLogCapture Capture;
    int32 Calls = 0;
    GF_LOG(LogTestFilter, Verbose, "verbose %d", CountedArgument(Calls));
    GF_LOG(LogTestFilter, VeryVerbose, "very verbose %d", CountedArgument(Calls));
    EXPECT_EQ(Calls, 0) << "arguments of a suppressed line must not be evaluated";
    GF_LOG(LogTestFilter, Log, "log %d", CountedArgument(Calls));
    GF_LOG(LogTestFilter, Display, "display");
    GF_LOG(LogTestFilter, Warning, "warning");
    GF_LOG(LogTestFilter, Error, "error %s", "text");
    // Only the Log line both passes the threshold and uses the counter. A macro that evaluated its
    // arguments twice would give 2 here.
    EXPECT_EQ(Calls, 1);

    const std::vector<FLogLine> Lines = Capture.Lines();
    // Log, Display, Warning and Error pass, in that order; the two verbose lines are absent.
    // ASSERT is used because the indexing below needs all four entries.
    ASSERT_EQ(Lines.size(), 4u);
    EXPECT_EQ(Lines[0].Category, FName("LogTestFilter"));
    EXPECT_EQ(Lines[0].Verbosity, ELogVerbosity::Log);
    EXPECT_EQ(Lines[0].Message, "log 42");
    EXPECT_EQ(Lines[3].Verbosity, ELogVerbosity::Error);
    EXPECT_EQ(Lines[3].Message, "error text");
    // Contains matches part of the message, but category and verbosity must fit as well: "warn" is
    // found under Warning and not under Error.
    EXPECT_TRUE(Capture.Contains(LogTestFilter, ELogVerbosity::Warning, "warn"));
    EXPECT_FALSE(Capture.Contains(LogTestFilter, ELogVerbosity::Error, "warn"));
    EXPECT_FALSE(Capture.Contains("LogTemp", ELogVerbosity::Error, "error"));
    EXPECT_EQ(Capture.CountMessage("Verbose"), 0);
    EXPECT_FALSE(GF_LOG_ACTIVE(LogTestFilter, Verbose));
    EXPECT_TRUE(GF_LOG_ACTIVE(LogTestFilter, Log));
}

TEST_F(FLogTest, RuntimeVerbosityIsCappedByCompileTimeVerbosity)
{
    // Runtime changes move the threshold both ways.
    LogTestFilter.SetVerbosity(ELogVerbosity::VeryVerbose);
    EXPECT_TRUE(LogTestFilter.IsActive(ELogVerbosity::VeryVerbose));
    LogTestFilter.SetVerbosity(ELogVerbosity::Error);
    EXPECT_FALSE(LogTestFilter.IsActive(ELogVerbosity::Warning));
    EXPECT_TRUE(LogTestFilter.IsActive(ELogVerbosity::Error));
    LogTestFilter.SetVerbosity(ELogVerbosity::NoLogging);
    EXPECT_FALSE(LogTestFilter.IsActive(ELogVerbosity::Error));
    EXPECT_TRUE(LogTestFilter.IsActive(ELogVerbosity::Fatal)) << "Fatal always gets through";
    // NoLogging is a threshold setting, not a level a line can have, so asking whether it is
    // active gives false.
    EXPECT_FALSE(LogTestFilter.IsActive(ELogVerbosity::NoLogging));
    LogTestFilter.ResetVerbosity();
    EXPECT_EQ(LogTestFilter.GetVerbosity(), ELogVerbosity::Log);

    // The compile-time verbosity clamps both the default and every runtime setting.
    EXPECT_EQ(LogTestCapped.GetDefaultVerbosity(), ELogVerbosity::Warning);
    EXPECT_EQ(LogTestCapped.GetCompileTimeVerbosity(), ELogVerbosity::Warning);
    LogTestCapped.SetVerbosity(ELogVerbosity::All);
    // All is asked for, but the ceiling holds the result at Warning.
    EXPECT_EQ(LogTestCapped.GetVerbosity(), ELogVerbosity::Warning);

    FLogCapture Capture;
    GF_LOG(LogTestCapped, Display, "display");
    GF_LOG(LogTestCapped, Log, "log");
    GF_LOG(LogTestCapped, Warning, "warning");
    // Display and Log are less severe than the ceiling and are dropped, which leaves one line.
    ASSERT_EQ(Capture.Lines().size(), 1u);
    EXPECT_TRUE(Capture.Contains("LogTestCapped", ELogVerbosity::Warning, "warning"));
}

TEST_F(FLogTest, DeclaredCategoriesUseTheirDeclaredVerbosities)
{
    // The default and the ceiling are independent: this category starts at Warning although its
    // ceiling is All.
    EXPECT_EQ(LogTestDeclared.GetDefaultVerbosity(), ELogVerbosity::Warning);
    EXPECT_EQ(LogTestDeclared.GetCompileTimeVerbosity(), ELogVerbosity::All);
    EXPECT_EQ(LogTestDeclared.GetCategoryName().ToString(), "LogTestDeclared");
    // The engine's general category lets Log through but not Verbose.
    EXPECT_TRUE(GF_LOG_ACTIVE(LogTemp, Log));
    EXPECT_FALSE(GF_LOG_ACTIVE(LogTemp, Verbose));
}

TEST_F(FLogTest, LineFormatsOnStderrAndInTheFile)
{
    // The verbosity is written between category and message, except for Log, which gets no label.
    EXPECT_EQ(FLog::FormatLine({FName("LogTemp"), ELogVerbosity::Warning, "Coyote Jump"}), "LogTemp: Warning: Coyote Jump");
    EXPECT_EQ(FLog::FormatLine({FName("LogTemp"), ELogVerbosity::Log, "Save progress: Succeeded"}), "LogTemp: Save progress: Succeeded");
    EXPECT_EQ(FLog::FormatLine({FName("LogTemp"), ELogVerbosity::Display, "d"}), "LogTemp: Display: d");

    // A capture that does not silence lets stderr through; the default one keeps it quiet.
    {
        FLogCapture Loud(false);
        ::testing::internal::CaptureStderr();
        GF_LOG(LogTemp, Warning, "Coyote Jump");
        GF_LOG(LogTemp, Log, "Save progress: %s", "Succeeded");
        // Google Test allows one stderr capture at a time, so each CaptureStderr needs its
        // GetCapturedStderr before the next one starts.
        const std::string Err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(Err, "LogTemp: Warning: Coyote Jump\nLogTemp: Save progress: Succeeded\n");
    }
    {
        FLogCapture Quiet;
        ::testing::internal::CaptureStderr();
        GF_LOG(LogTemp, Error, "hidden from stderr");
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        // Silencing affects stderr only; the line is still recorded.
        EXPECT_EQ(Quiet.Count(LogTemp, ELogVerbosity::Error), 1);
    }

    // The process id keeps test runs that execute at the same time out of each other's directory.
    const std::filesystem::path Dir = std::filesystem::temp_directory_path() / ("gf_logtest_" + std::to_string(::getpid()));
    // The test creates neither directory, so OpenFile has to create the missing parents for the
    // assertion below to hold.
    const std::filesystem::path File = Dir / "nested" / "Game.log";
    {
        FLogCapture Quiet;
        ASSERT_TRUE(FLog::OpenFile(File.string()));
        EXPECT_TRUE(FLog::IsFileOpen());
        GF_LOG(LogTemp, Warning, "to the file %d", 3);
        GF_LOG(LogTestFilter, Log, "second");
        // Closing comes before the file is read back, and the line logged afterwards must not
        // reach it. That is why two lines are expected below, not three.
        FLog::CloseFile();
        GF_LOG(LogTemp, Warning, "after close");
    }
    std::ifstream In(File);
    std::vector<std::string> FileLines;
    for (std::string Line; std::getline(In, Line);)
        FileLines.push_back(Line);
    ASSERT_EQ(FileLines.size(), 2u);
    EXPECT_TRUE(IsTimestampedLine(FileLines[0], "LogTemp: Warning: to the file 3")) << FileLines[0];
    EXPECT_TRUE(IsTimestampedLine(FileLines[1], "LogTestFilter: second")) << FileLines[1];
    std::filesystem::remove_all(Dir);
}

TEST_F(FLogTest, OpeningAnUnwritableFileFailsWithAWarning)
{
    FLogCapture Capture;
    // /proc is managed by the kernel and refuses new directories even to root, so this fails
    // whatever rights the test runs with.
    EXPECT_FALSE(FLog::OpenFile("/proc/no_such_dir/Game.log"));
    EXPECT_FALSE(FLog::IsFileOpen());
    // The warning has to name the path, so that a user can tell which file could not be opened.
    EXPECT_TRUE(Capture.Contains(LogTemp, ELogVerbosity::Warning, "/proc/no_such_dir/Game.log"));
}

TEST_F(FLogTest, SinksSeeEveryLineUntilRemoved)
{
    FLogCapture Quiet;
    std::vector<FString> Seen;
    // The sink holds a reference to Seen, so it must be removed before Seen goes out of scope.
    const int32 Handle = FLog::AddSink([&Seen](const FLogLine& Line) { Seen.push_back(Line.Message); });
    // Zero is never expected as a handle, so callers can use it to mean that no sink is
    // registered.
    EXPECT_NE(Handle, 0);
    GF_LOG(LogTemp, Log, "one");
    FLog::RemoveSink(Handle);
    GF_LOG(LogTemp, Log, "two");
    ASSERT_EQ(Seen.size(), 1u);
    EXPECT_EQ(Seen[0], "one");
}

TEST_F(FLogTest, ASinkThatLogsDoesNotDeadlock)
{
    FLogCapture Capture;
    // The sink logs from inside its own call, which would hang if a non-recursive lock were held
    // while sinks run. Reacting to "outer" alone also keeps the nested line from triggering
    // another one.
    const int32 Handle = FLog::AddSink([](const FLogLine& Line) {
        if (Line.Message == "outer")
            GF_LOG(LogTemp, Log, "nested");
    });
    GF_LOG(LogTemp, Log, "outer");
    FLog::RemoveSink(Handle);
    // The nested line goes to stderr only, so sinks are never re-entered.
    EXPECT_EQ(Capture.CountMessage("outer"), 1);
    EXPECT_EQ(Capture.CountMessage("nested"), 0);
}

TEST_F(FLogTest, LinesFromManyThreadsArriveWhole)
{
    FLogCapture Capture;
    constexpr int32 NumThreads = 8;
    constexpr int32 LinesPerThread = 400;
    std::vector<std::thread> Threads;
    // T is captured by value because the loop changes it while earlier threads may still be
    // running.
    for (int32 T = 0; T < NumThreads; ++T)
        Threads.emplace_back([T] {
            for (int32 I = 0; I < LinesPerThread; ++I)
                GF_LOG(LogTestFilter, Log, "thread %d line %d payload %s", T, I, "0123456789abcdef");
        });
    // All threads must be joined before the lines are read, or the count of 8 * 400 = 3200 could
    // be checked too early.
    for (std::thread& Thread : Threads)
        Thread.join();
    const std::vector<FLogLine> Lines = Capture.Lines();
    ASSERT_EQ(Lines.size(), static_cast<size_t>(NumThreads * LinesPerThread));
    // Holds, per thread, the line number expected next. Lines of different threads may interleave
    // freely: 3/0, 5/0, 3/1 is accepted, while 3/1 before 3/0 is not.
    std::vector<int32> NextLine(NumThreads, 0);
    for (const FLogLine& Line : Lines)
    {
        int T = -1, I = -1;
        // A result of 2 means both numbers were parsed. A message torn by another thread would
        // normally fail here or at the payload check below.
        ASSERT_EQ(std::sscanf(*Line.Message, "thread %d line %d payload", &T, &I), 2) << *Line.Message;
        // Guards the index into NextLine, so it has to be an ASSERT that stops the test.
        ASSERT_TRUE(T >= 0 && T < NumThreads);
        EXPECT_EQ(I, NextLine[T]++) << "lines of one thread keep their order";
        EXPECT_TRUE(Line.Message.EndsWith("payload 0123456789abcdef", false));
    }
}

TEST_F(FLogTest, NestedCapturesBothRecordAndRestoreStderr)
{
    {
        FLogCapture Outer;
        {
            FLogCapture Inner;
            GF_LOG(LogTemp, Warning, "both");
            // Captures do not take lines from each other: the inner one sees the line here, and
            // the outer one is checked for the same line below.
            EXPECT_EQ(Inner.CountMessage("both"), 1);
        }
        GF_LOG(LogTemp, Warning, "outer only");
        EXPECT_EQ(Outer.CountMessage("both"), 1);
        EXPECT_EQ(Outer.CountMessage("outer only"), 1);
        ::testing::internal::CaptureStderr();
        // The inner capture has ended, but the outer one still silences stderr. Simply switching
        // stderr back on when any capture ends would fail here.
        GF_LOG(LogTemp, Warning, "still quiet");
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    }
    ::testing::internal::CaptureStderr();
    GF_LOG(LogTemp, Warning, "loud again");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "LogTemp: Warning: loud again\n");
}

// Google Test runs suites whose names end in DeathTest before the others, so the suffix matters.
// The fixture is not needed, because the verbosity change below happens only in the child process.
TEST(FLogDeathTest, FatalLogsTheLineThenAborts)
{
    // In this style the child re-executes the test binary instead of continuing from a bare fork,
    // which is more robust when threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child must die and its stderr must match the pattern, so this proves both the abort and
    // that the line was written first.
    EXPECT_DEATH(GF_LOG(LogTemp, Fatal, "cannot continue: %d", 7), "LogTemp: Fatal: cannot continue: 7");
    // Even a category set to NoLogging, inside a silencing capture, still reports a Fatal line.
    EXPECT_DEATH(
        {
            FLogCapture Quiet;
            LogTestFilter.SetVerbosity(ELogVerbosity::NoLogging);
            GF_LOG(LogTestFilter, Fatal, "fatal anyway");
        },
        "LogTestFilter: Fatal: fatal anyway");
}

TEST(FLogVerbosityTest, NamesParseBack)
{
    // Relies on the enumerators from 0 to VeryVerbose having no gaps, since each number is cast
    // straight to the enum.
    for (uint8 V = 0; V <= static_cast<uint8>(ELogVerbosity::VeryVerbose); ++V)
    {
        ELogVerbosity Parsed = ELogVerbosity::Log;
        ASSERT_TRUE(ParseLogVerbosity(LexToString(static_cast<ELogVerbosity>(V)), Parsed));
        EXPECT_EQ(Parsed, static_cast<ELogVerbosity>(V));
    }
    ELogVerbosity Parsed = ELogVerbosity::Log;
    // Letter case and surrounding spaces are ignored.
    EXPECT_TRUE(ParseLogVerbosity(" veryverbose ", Parsed));
    EXPECT_EQ(Parsed, ELogVerbosity::VeryVerbose);
    EXPECT_TRUE(ParseLogVerbosity("all", Parsed));
    EXPECT_EQ(Parsed, ELogVerbosity::All);
    // Set to a value that differs from the earlier result, to show that a failed parse leaves the
    // output untouched.
    Parsed = ELogVerbosity::Error;
    EXPECT_FALSE(ParseLogVerbosity("Loud", Parsed));
    EXPECT_EQ(Parsed, ELogVerbosity::Error);
}
