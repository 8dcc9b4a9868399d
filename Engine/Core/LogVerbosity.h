// ELogVerbosity: how important a log line is, from Fatal (most) to VeryVerbose (least).
// A category lets a line through when the line's verbosity is at or below the category's.
#pragma once

#include "Core/CoreTypes.h"

#include <string_view>

enum class ELogVerbosity : uint8
{
    NoLogging = 0, // a category set to this shows nothing but Fatal lines
    Fatal,         // logged, then the process aborts
    Error,
    Warning,
    Display,       // shown to the user on the console
    Log,           // the usual level of a category
    Verbose,
    VeryVerbose,
    All = VeryVerbose,
};

// "Fatal", "Error", "Warning", "Display", "Log", "Verbose", "VeryVerbose" ("NoLogging" for 0).
const char* LexToString(ELogVerbosity Verbosity);
// Parses the names above, ignoring case, plus "All"; false for anything else (Out untouched).
bool ParseLogVerbosity(std::string_view Text, ELogVerbosity& Out);
