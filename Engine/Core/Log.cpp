/*
 * Formats log lines and delivers them to stderr, an optional file and the registered sinks. Logf
 * builds the message and passes it to Emit, which writes to the outputs in that order while
 * holding the mutex of the one shared FLogState. The same mutex guards the sink list and the file,
 * while the stderr switches are atomics that can change without it. A thread-local flag marks a
 * thread already inside the outputs.
 */
#include "Core/Log.h"

#include "Core/DateTime.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

DEFINE_LOG_CATEGORY(LogTemp);

namespace
{
// Lives for the whole process (never destroyed), so logging from static destructors is safe.
struct FLogState
{
    std::mutex Mutex;
    std::vector<std::pair<int32, FLogSink>> Sinks;
    // Counts up and is not stepped back by RemoveSink, so an old handle does not match a newer
    // sink.
    int32 NextSinkHandle = 1;
    std::atomic<bool> bStderrEnabled{true};
    std::atomic<int32> StderrSilencers{0};
    std::FILE* File = nullptr;
    FString FilePath;

    static FLogState& Get()
    {
        static FLogState* State = new FLogState();
        return *State;
    }
};

// Set while this thread is inside the outputs, so a sink that logs does not deadlock or recurse.
thread_local bool tInsideOutputs = false;

bool StderrWanted(const FLogState& State)
{
    return State.bStderrEnabled.load(std::memory_order_relaxed) && State.StderrSilencers.load(std::memory_order_relaxed) == 0;
}
}

void FLog::Logf(const FLogCategory& Category, ELogVerbosity Verbosity, const char* Format, ...)
{
    va_list Args;
    va_start(Args, Format);
    va_list Copy;
    // The measuring pass uses up its va_list, so it gets a copy and Args stays fresh for the
    // second pass.
    va_copy(Copy, Args);
    const int Needed = std::vsnprintf(nullptr, 0, Format, Copy);
    va_end(Copy);
    std::string Message;
    // A negative count means a formatting error; the line is then still emitted, with an empty
    // message.
    if (Needed > 0)
    {
        Message.resize(static_cast<size_t>(Needed));
        std::vsnprintf(Message.data(), Message.size() + 1, Format, Args);
    }
    va_end(Args);
    Emit(Category, Verbosity, Message);
}

void FLog::Emit(const FLogCategory& Category, ELogVerbosity Verbosity, std::string_view Message)
{
    FLogLine Line{Category.GetCategoryName(), Verbosity, FString(Message)};
    const FString Text = FormatLine(Line);
    FLogState& State = FLogState::Get();

    // This thread already holds the mutex here, and locking it again would deadlock.
    if (tInsideOutputs)
    {
        if (StderrWanted(State) || Verbosity == ELogVerbosity::Fatal)
            std::fprintf(stderr, "%s\n", *Text);
    }
    else
    {
        std::lock_guard Lock(State.Mutex);
        tInsideOutputs = true;
        if (StderrWanted(State) || Verbosity == ELogVerbosity::Fatal)
            std::fprintf(stderr, "%s\n", *Text);
        if (State.File)
        {
            std::fprintf(State.File, "[%s] %s\n", *FDateTime::Now().ToString(), *Text);
            // Flushed per line because abort need not flush open streams, so a Fatal line could
            // otherwise be lost from the file.
            std::fflush(State.File);
        }
        // Sinks run with the mutex held, so a sink must not call AddSink, RemoveSink or the file
        // functions, which lock it too.
        for (const auto& [Handle, Sink] : State.Sinks)
            Sink(Line);
        tInsideOutputs = false;
    }

    // Both branches lead here, so a Fatal line logged from within a sink aborts as well.
    if (Verbosity == ELogVerbosity::Fatal)
    {
        std::fflush(stderr);
        std::abort();
    }
}

int32 FLog::AddSink(FLogSink Sink)
{
    FLogState& State = FLogState::Get();
    std::lock_guard Lock(State.Mutex);
    const int32 Handle = State.NextSinkHandle++;
    State.Sinks.emplace_back(Handle, std::move(Sink));
    return Handle;
}

void FLog::RemoveSink(int32 Handle)
{
    FLogState& State = FLogState::Get();
    // Waits for any Emit in progress on another thread, so the sink has finished before it is
    // erased. An unknown handle removes nothing.
    std::lock_guard Lock(State.Mutex);
    std::erase_if(State.Sinks, [Handle](const auto& Entry) { return Entry.first == Handle; });
}

void FLog::SetStderrEnabled(bool bEnabled) { FLogState::Get().bStderrEnabled.store(bEnabled); }

bool FLog::IsStderrEnabled() { return FLogState::Get().bStderrEnabled.load(); }

void FLog::PushStderrSilence() { FLogState::Get().StderrSilencers.fetch_add(1); }

// Must pair with one PushStderrSilence. Only a count of exactly zero lets stderr through: after
// two pushes and one pop it is still quiet.
void FLog::PopStderrSilence() { FLogState::Get().StderrSilencers.fetch_sub(1); }

bool FLog::OpenFile(const FString& Path)
{
    std::error_code Error;
    const std::filesystem::path FsPath(Path.Str());
    if (FsPath.has_parent_path())
        std::filesystem::create_directories(FsPath.parent_path(), Error);
    std::FILE* NewFile = std::fopen(*Path, "w");
    {
        FLogState& State = FLogState::Get();
        std::lock_guard Lock(State.Mutex);
        // The old file is closed only once the new one is open, so a failed open leaves logging to
        // the old file running.
        if (NewFile)
        {
            if (State.File)
                std::fclose(State.File);
            State.File = NewFile;
            State.FilePath = Path;
        }
    }
    // Logged after the block above has released the mutex, since Emit takes it again.
    if (!NewFile)
        GF_LOG(LogTemp, Warning, "Could not open log file '%s'.", *Path);
    return NewFile != nullptr;
}

void FLog::CloseFile()
{
    FLogState& State = FLogState::Get();
    std::lock_guard Lock(State.Mutex);
    if (State.File)
        std::fclose(State.File);
    State.File = nullptr;
    State.FilePath.Reset();
}

bool FLog::IsFileOpen()
{
    FLogState& State = FLogState::Get();
    std::lock_guard Lock(State.Mutex);
    return State.File != nullptr;
}

FString FLog::GetFilePath()
{
    FLogState& State = FLogState::Get();
    std::lock_guard Lock(State.Mutex);
    return State.FilePath;
}

// Uses only the line passed in and no shared state, which lets Emit call it before locking.
FString FLog::FormatLine(const FLogLine& Line)
{
    FString Out = Line.Category.ToString();
    Out += ": ";
    if (Line.Verbosity != ELogVerbosity::Log)
    {
        Out += LexToString(Line.Verbosity);
        Out += ": ";
    }
    Out += Line.Message.Str();
    return Out;
}
