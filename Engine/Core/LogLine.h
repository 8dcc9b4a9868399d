// FLogLine: one emitted log line as sinks and captures receive it.
#pragma once

#include "Core/LogVerbosity.h"
#include "Core/Name.h"
#include "Core/String.h"

struct FLogLine
{
    FName Category;
    ELogVerbosity Verbosity = ELogVerbosity::Log;
    FString Message; // the formatted message, without category or verbosity prefixes
};
