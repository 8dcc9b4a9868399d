// Logging: categories, verbosity filtering and sinks.
//
// GF_LOG(Category, Verbosity, fmt, ...) formats a printf-style line only when the category lets that
// verbosity through, then hands it to every output under one mutex, so lines from different
// threads never interleave. The outputs are stderr ("Category: Verbosity: message", and
// "Category: message" for Log lines), an optional log file (the same with a timestamp) and any
// sinks added at run time (tests capture through one). A Fatal line is written out, then aborts.
#pragma once

#include "Core/CoreTypes.h"
#include "Core/LogCategory.h"
#include "Core/LogLine.h"
#include "Core/LogVerbosity.h"
#include "Core/String.h"

#include <functional>
#include <string_view>

// Called for every emitted line, under the log mutex: it must not block for long. A sink that logs
// itself does not recurse; its nested lines go to stderr only.
using FLogSink = std::function<void(const FLogLine&)>;

class FLog
{
public:
    // Formats and emits a line; no filtering here (GF_LOG filters first).
    [[gnu::format(printf, 3, 4)]] static void Logf(const FLogCategory& Category, ELogVerbosity Verbosity, const char* Format, ...);
    // Emits a line as given. Fatal aborts after every output has it.
    static void Emit(const FLogCategory& Category, ELogVerbosity Verbosity, std::string_view Message);

    // Adds a sink; returns its handle (never 0).
    static int32 AddSink(FLogSink Sink);
    // Removes a sink; once this returns the sink is not running and will not be called again.
    static void RemoveSink(int32 Handle);

    // Turns the stderr output on or off (on by default).
    static void SetStderrEnabled(bool bEnabled);
    static bool IsStderrEnabled();
    // Silencing is counted, so nested captures restore correctly; stderr is quiet while any holds it.
    static void PushStderrSilence();
    static void PopStderrSilence();

    // Opens (truncates) a log file; parent folders are created. Replaces any file already open.
    // Returns false, with a Warning on stderr and sinks, when it cannot be opened.
    static bool OpenFile(const FString& Path);
    static void CloseFile();
    static bool IsFileOpen();
    static FString GetFilePath();

    // "Category: Verbosity: message", or "Category: message" for Log lines.
    static FString FormatLine(const FLogLine& Line);
};

// Logs a printf-style line: GF_LOG(LogTemp, Warning, "x %d", 1). The arguments are not evaluated
// when the category does not let the verbosity through.
#define GF_LOG(CategoryName, Verbosity, Format, ...)                                                   \
    do                                                                                                  \
    {                                                                                                   \
        if ((CategoryName).IsActive(ELogVerbosity::Verbosity))                                          \
            FLog::Logf((CategoryName), ELogVerbosity::Verbosity, Format __VA_OPT__(, ) __VA_ARGS__);     \
    } while (0)

// True when GF_LOG on this category and verbosity would emit a line.
#define GF_LOG_ACTIVE(CategoryName, Verbosity) ((CategoryName).IsActive(ELogVerbosity::Verbosity))

// The engine's general category (default Log).
DECLARE_LOG_CATEGORY_EXTERN(LogTemp, Log, All);
