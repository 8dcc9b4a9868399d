/*
 * Hooks a sink into FLog that copies each line it receives into Captured, and unhooks it on
 * destruction. The sink and the queries share Captured under Mutex, so a test can query while
 * other threads log.
 */
#include "Core/LogCapture.h"

#include "Core/Log.h"

FLogCapture::FLogCapture(bool bSilenceStderr) : bSilenced(bSilenceStderr)
{
    if (bSilenced)
        FLog::PushStderrSilence();
    SinkHandle = FLog::AddSink([this](const FLogLine& Line) {
        std::lock_guard Lock(Mutex);
        Captured.push_back(Line);
    });
}

FLogCapture::~FLogCapture()
{
    // The sink's lambda holds this, so it has to go before the members it writes to are destroyed.
    FLog::RemoveSink(SinkHandle);
    if (bSilenced)
        FLog::PopStderrSilence();
}

std::vector<FLogLine> FLogCapture::Lines() const
{
    std::lock_guard Lock(Mutex);
    return Captured;
}

int32 FLogCapture::Count(FName Category, ELogVerbosity Verbosity, std::string_view MessageSubstring) const
{
    std::lock_guard Lock(Mutex);
    int32 N = 0;
    for (const FLogLine& Line : Captured)
        if (Line.Category == Category && Line.Verbosity == Verbosity && Line.Message.Contains(MessageSubstring, false))
            ++N;
    return N;
}

bool FLogCapture::Contains(FName Category, ELogVerbosity Verbosity, std::string_view MessageSubstring) const
{
    // Takes no lock itself: Count locks Mutex, and locking a std::mutex twice on one thread is
    // undefined.
    return Count(Category, Verbosity, MessageSubstring) > 0;
}

int32 FLogCapture::CountMessage(std::string_view MessageSubstring) const
{
    std::lock_guard Lock(Mutex);
    int32 N = 0;
    for (const FLogLine& Line : Captured)
        if (Line.Message.Contains(MessageSubstring, false))
            ++N;
    return N;
}

void FLogCapture::Clear()
{
    std::lock_guard Lock(Mutex);
    Captured.clear();
}
