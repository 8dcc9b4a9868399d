/*
 * Converts verbosities to their names and back, with the parser comparing its input against the
 * names that LexToString prints.
 */
#include "Core/LogVerbosity.h"

#include "Core/String.h"

const char* LexToString(ELogVerbosity Verbosity)
{
    switch (Verbosity)
    {
    case ELogVerbosity::NoLogging: return "NoLogging";
    case ELogVerbosity::Fatal: return "Fatal";
    case ELogVerbosity::Error: return "Error";
    case ELogVerbosity::Warning: return "Warning";
    case ELogVerbosity::Display: return "Display";
    case ELogVerbosity::Log: return "Log";
    case ELogVerbosity::Verbose: return "Verbose";
    case ELogVerbosity::VeryVerbose: return "VeryVerbose";
    }
    return "Unknown";
}

bool ParseLogVerbosity(std::string_view Text, ELogVerbosity& Out)
{
    const FString Trimmed = FString(Text).TrimStartAndEnd();
    // All has the same value as VeryVerbose (7), so LexToString can never produce its name and the
    // loop below would miss it.
    if (Trimmed.Equals("All", true))
    {
        Out = ELogVerbosity::All;
        return true;
    }
    // Walks the values 0 to 7, which relies on the enumerators staying contiguous with VeryVerbose
    // last.
    for (uint8 V = 0; V <= static_cast<uint8>(ELogVerbosity::VeryVerbose); ++V)
    {
        if (Trimmed.Equals(LexToString(static_cast<ELogVerbosity>(V)), true))
        {
            Out = static_cast<ELogVerbosity>(V);
            return true;
        }
    }
    return false;
}
