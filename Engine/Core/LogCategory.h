// FLogCategory: a named channel of log lines with its own verbosity filter.
//
// A category has a default verbosity (what it lets through at start-up), a compile-time verbosity
// (a ceiling the run-time setting can never exceed) and a run-time verbosity that can be changed
// while the program runs. Categories are constant-initialised, so they can be used from any static
// initialiser regardless of the order in which translation units start up.
#pragma once

#include "Core/CoreTypes.h"
#include "Core/LogVerbosity.h"
#include "Core/Name.h"

#include <atomic>

class FLogCategory
{
public:
    // Name must be a string with static lifetime (the macros pass a literal).
    constexpr FLogCategory(const char* InName, ELogVerbosity InDefault, ELogVerbosity InCompileTime)
        : Name(InName)
        , CompileTimeVerbosity(InCompileTime)
        , DefaultVerbosity(InDefault < InCompileTime ? InDefault : InCompileTime)
        , Verbosity(InDefault < InCompileTime ? InDefault : InCompileTime)
    {
    }
    FLogCategory(const FLogCategory&) = delete;
    FLogCategory& operator=(const FLogCategory&) = delete;

    FName GetCategoryName() const { return FName(Name); }
    const char* GetNameString() const { return Name; }

    // True when a line of this verbosity is emitted: at or below both the run-time and the
    // compile-time verbosity. Fatal lines are always emitted (they abort); NoLogging never is.
    bool IsActive(ELogVerbosity LineVerbosity) const
    {
        if (LineVerbosity == ELogVerbosity::Fatal)
            return true;
        return LineVerbosity != ELogVerbosity::NoLogging && LineVerbosity <= Verbosity.load(std::memory_order_relaxed);
    }
    bool IsSuppressed(ELogVerbosity LineVerbosity) const { return !IsActive(LineVerbosity); }

    ELogVerbosity GetVerbosity() const { return Verbosity.load(std::memory_order_relaxed); }
    // Sets the run-time verbosity, clamped to the compile-time verbosity. Thread-safe.
    void SetVerbosity(ELogVerbosity NewVerbosity)
    {
        Verbosity.store(NewVerbosity < CompileTimeVerbosity ? NewVerbosity : CompileTimeVerbosity, std::memory_order_relaxed);
    }
    // Back to the default verbosity.
    void ResetVerbosity() { Verbosity.store(DefaultVerbosity, std::memory_order_relaxed); }
    ELogVerbosity GetDefaultVerbosity() const { return DefaultVerbosity; }
    ELogVerbosity GetCompileTimeVerbosity() const { return CompileTimeVerbosity; }

private:
    const char* Name;
    ELogVerbosity CompileTimeVerbosity;
    ELogVerbosity DefaultVerbosity; // already clamped to the compile-time verbosity
    std::atomic<ELogVerbosity> Verbosity;
};

// Declares a category in a header. Verbosities are bare words: DECLARE_LOG_CATEGORY_EXTERN(LogFoo, Log, All).
// The declaration carries the verbosities so the one DEFINE_LOG_CATEGORY in a .cpp file can use them.
#define DECLARE_LOG_CATEGORY_EXTERN(CategoryName, DefaultVerbosity, CompileTimeVerbosity)                       \
    extern FLogCategory CategoryName;                                                                            \
    inline constexpr ELogVerbosity CategoryName##_DefaultVerbosity = ELogVerbosity::DefaultVerbosity;             \
    inline constexpr ELogVerbosity CategoryName##_CompileTimeVerbosity = ELogVerbosity::CompileTimeVerbosity

// Defines a category declared with DECLARE_LOG_CATEGORY_EXTERN (in exactly one .cpp file).
#define DEFINE_LOG_CATEGORY(CategoryName) \
    constinit FLogCategory CategoryName(#CategoryName, CategoryName##_DefaultVerbosity, CategoryName##_CompileTimeVerbosity)

// Declares and defines a category private to one .cpp file.
#define DEFINE_LOG_CATEGORY_STATIC(CategoryName, DefaultVerbosity, CompileTimeVerbosity) \
    static constinit FLogCategory CategoryName(#CategoryName, ELogVerbosity::DefaultVerbosity, ELogVerbosity::CompileTimeVerbosity)
