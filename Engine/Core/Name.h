// FName: an interned, case-insensitive name with an optional number part.
//
// A name is a base text and a number. Every distinct base spelling (ignoring ASCII case) is stored
// once in a process-global table; the name itself is the base's small integer index there plus the
// number, so copying, comparing and hashing a name are integer operations. Text that ends in '_'
// and a decimal number without leading zeros ("Cube_12") is split into the base "Cube" and that
// number, so generated unique names ("Cube_0", "Cube_1", ...) all share one table entry and add
// nothing to the table. The first spelling registered for a base is the one ToString() returns for
// ever after.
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

    // The base of another name with a number: FName(FName("Cube"), 5) reads "Cube_5". A number below
    // zero gives the base alone.
    FName(FName Base, int32 InNumber);

    // Returns the registered name for this text, or NAME_None when its base was never registered.
    // Does not grow the table, so it suits lookups of names that come from files.
    static FName FindExisting(std::string_view Text);
    // Entries of the process-wide table (tests use this to check that it stays flat).
    static size_t GetNameTableSize();

    // The first spelling registered for this name ("" for NAME_None).
    FString ToString() const;
    bool IsNone() const { return Index == 0 && Number == 0; }
    // True when the index refers to an entry of the table; every name made through the constructors
    // is valid, NAME_None included.
    bool IsValid() const;
    // The table index of the base text: stable for the life of the process, not across runs.
    uint32 GetComparisonIndex() const { return Index; }
    // The number part: -1 when there is none, else the number the text ends in.
    int32 GetNumber() const { return int32(Number) - 1; }
    // The name without its number part.
    FName GetPlainName() const { FName Base; Base.Index = Index; return Base; }

    // Ordering by text, ignoring ASCII case (for sorted, human-facing output).
    bool LexicalLess(const FName& Other) const;

    // Same name, ignoring ASCII case: an integer compare.
    friend bool operator==(const FName& A, const FName& B) { return A.Index == B.Index && A.Number == B.Number; }
    // Compares against text without registering it; ignores ASCII case.
    friend bool operator==(const FName& A, const char* B);

private:
    uint32 Index = 0;  // 0 is the empty base (NAME_None when there is no number)
    uint32 Number = 0; // 0: no number part; N: the text ends in "_<N-1>"
};

// The empty name.
inline constexpr FName NAME_None{};

template <>
struct std::hash<FName>
{
    size_t operator()(const FName& N) const noexcept
    {
        return std::hash<uint64>()((uint64(N.GetComparisonIndex()) << 32) | uint32(N.GetNumber() + 1));
    }
};
