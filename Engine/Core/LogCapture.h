// FLogCapture: records emitted log lines while it is alive, for tests.
//
// It is a sink added on construction and removed on destruction; by default it also silences
// stderr for its lifetime so test output stays clean. Filtering still applies: a line that its
// category suppresses is never emitted and so never captured.
#pragma once

#include "Core/CoreTypes.h"
#include "Core/LogCategory.h"
#include "Core/LogLine.h"
#include "Core/Name.h"

#include <mutex>
#include <string_view>
#include <vector>

class FLogCapture
{
public:
    explicit FLogCapture(bool bSilenceStderr = true);
    ~FLogCapture();
    FLogCapture(const FLogCapture&) = delete;
    FLogCapture& operator=(const FLogCapture&) = delete;

    // A copy of the lines captured so far, in emission order. Thread-safe.
    std::vector<FLogLine> Lines() const;
    // Lines of this category and verbosity whose message contains the substring (case-sensitive;
    // an empty substring matches every message).
    int32 Count(FName Category, ELogVerbosity Verbosity, std::string_view MessageSubstring = {}) const;
    bool Contains(FName Category, ELogVerbosity Verbosity, std::string_view MessageSubstring = {}) const;
    int32 Count(const FLogCategory& Category, ELogVerbosity Verbosity, std::string_view MessageSubstring = {}) const
    {
        return Count(Category.GetCategoryName(), Verbosity, MessageSubstring);
    }
    bool Contains(const FLogCategory& Category, ELogVerbosity Verbosity, std::string_view MessageSubstring = {}) const
    {
        return Count(Category.GetCategoryName(), Verbosity, MessageSubstring) > 0;
    }
    // Lines of any category and verbosity whose message contains the substring.
    int32 CountMessage(std::string_view MessageSubstring) const;
    bool ContainsMessage(std::string_view MessageSubstring) const { return CountMessage(MessageSubstring) > 0; }
    void Clear();

private:
    mutable std::mutex Mutex;
    std::vector<FLogLine> Captured;
    int32 SinkHandle = 0;
    bool bSilenced = false;
};
