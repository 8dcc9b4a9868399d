// FName: an interned, case-insensitive name.
//
// Every distinct spelling (ignoring ASCII case) is stored once in a process-global table and a name
// is just its small integer index there, so copying, comparing and hashing a name are integer
// operations. The first spelling registered for a name is the one ToString() returns for ever after.
#pragma once

#include "Core/CoreTypes.h"
#include "Core/String.h"

#include <functional>
#include <string_view>

class FName
{
public:
    // The empty name, NAME_None.
    constexpr FName() = default;
    // Interns the text. A null pointer, "" and "None" (any case) give NAME_None, so content that
    // spells out the none name reads back as NAME_None. Thread-safe.
    FName(const char* Text);
    FName(std::string_view Text);
    FName(const FString& Text);

    // Returns the registered name for this text, or NAME_None when no such name was ever made.
    // Does not grow the table, so it suits lookups of names that come from files.
    static FName FindExisting(std::string_view Text);

    // The first spelling registered for this name ("" for NAME_None).
    FString ToString() const;
    bool IsNone() const { return Index == 0; }
    // True when the index refers to an entry of the table; every name made through the constructors
    // is valid, NAME_None included.
    bool IsValid() const;
    // The table index: stable for the life of the process, not across runs.
    uint32 GetComparisonIndex() const { return Index; }

    // Ordering by text, ignoring ASCII case (for sorted, human-facing output).
    bool LexicalLess(const FName& Other) const;

    // Same name, ignoring ASCII case: an integer compare.
    friend bool operator==(const FName& A, const FName& B) { return A.Index == B.Index; }
    // Compares against text without registering it; ignores ASCII case.
    friend bool operator==(const FName& A, const char* B);

private:
    uint32 Index = 0; // 0 is NAME_None
};

// The empty name.
inline constexpr FName NAME_None{};

template <>
struct std::hash<FName>
{
    size_t operator()(const FName& N) const noexcept { return std::hash<uint32>()(N.GetComparisonIndex()); }
};
