/*
 * Turns text into a pair of integers and back through one shared table. Construction splits off a
 * trailing number, then looks up the lower-cased base and adds it if absent; FindExisting takes
 * the same path but never adds. Index 0 doubles as the empty name and as "not found", so none-like
 * text is filtered out before the table is asked. The list of spellings and the map grow together
 * under the exclusive lock, and an index is never reused.
 */
#include "Core/Name.h"

#include <mutex>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{
char LowerAscii(char C) { return (C >= 'A' && C <= 'Z') ? static_cast<char>(C - 'A' + 'a') : C; }

std::string ToLowerAscii(std::string_view Text)
{
    std::string Out(Text);
    for (char& C : Out)
        C = LowerAscii(C);
    return Out;
}

bool EqualsIgnoreAsciiCase(std::string_view A, std::string_view B)
{
    if (A.size() != B.size())
        return false;
    for (size_t I = 0; I < A.size(); ++I)
        if (LowerAscii(A[I]) != LowerAscii(B[I]))
            return false;
    return true;
}

bool IsNoneText(std::string_view Text) { return Text.empty() || EqualsIgnoreAsciiCase(Text, "none"); }

// Splits "Base_123" into the base "Base" and the stored number 124 (the number plus one). Text that
// does not end in '_' and 1 to 9 digits without a leading zero, or whose base would be empty or
// "None", keeps the whole text as its base and stores 0 (no number).
struct FSplitName
{
    // A view into the caller's text, valid only as long as that text is.
    std::string_view Base;
    uint32 Number = 0;
};

FSplitName SplitNumber(std::string_view Text)
{
    size_t Digits = 0;
    while (Digits < Text.size() && Text[Text.size() - 1 - Digits] >= '0' && Text[Text.size() - 1 - Digits] <= '9')
        ++Digits;
    // Nine digits always fit in uint32, even plus one. The last test demands an underscore and at
    // least one base character: "_12" gives 2 + 1 >= 3 and stays whole.
    if (Digits == 0 || Digits > 9 || Digits + 1 >= Text.size())
        return {Text, 0};
    const size_t Underscore = Text.size() - Digits - 1;
    // "Cube_07" stays whole because the number 7 would print back as "Cube_7"; "Cube_0" has a
    // single digit and is split.
    if (Text[Underscore] != '_' || (Digits > 1 && Text[Underscore + 1] == '0'))
        return {Text, 0};
    const std::string_view Base = Text.substr(0, Underscore);
    // Splitting "None_3" would leave a base that maps to index 0, and the text could not be
    // recovered.
    if (IsNoneText(Base))
        return {Text, 0};
    uint32 Value = 0;
    for (size_t I = Underscore + 1; I < Text.size(); ++I)
        Value = Value * 10 + uint32(Text[I] - '0');
    // For "Cube_12", Digits is 2, Underscore is 4 and Value is 12, so the result is "Cube" with
    // 13.
    return {Base, Value + 1};
}

// The interning table. Readers (ToString, lookups) share the lock; registering a new name takes it
// exclusively. It is never destroyed, so names stay usable in static destructors and at exit.
struct FNameTable
{
    std::shared_mutex Mutex;
    std::vector<std::string> Spellings{std::string()}; // index 0 is NAME_None
    std::unordered_map<std::string, uint32> IndexByLowerText{{std::string(), 0u}};

    static FNameTable& Get()
    {
        static FNameTable* Table = new FNameTable();
        return *Table;
    }

    uint32 Find(const std::string& Lower)
    {
        std::shared_lock Lock(Mutex);
        const auto It = IndexByLowerText.find(Lower);
        return It == IndexByLowerText.end() ? 0u : It->second;
    }

    uint32 FindOrAdd(std::string_view Text)
    {
        if (IsNoneText(Text))
            return 0;
        std::string Lower = ToLowerAscii(Text);
        // The common case, a known name, needs just the shared lock. None-like text has already
        // returned, so a zero here can only mean "not found".
        if (const uint32 Found = Find(Lower))
            return Found;
        std::unique_lock Lock(Mutex);
        // Another thread may have added it between the two locks.
        const auto [It, bAdded] = IndexByLowerText.try_emplace(std::move(Lower), static_cast<uint32>(Spellings.size()));
        // The map entry was given Spellings.size() as its index, so the spelling must be appended
        // under the same lock to land at that position.
        if (bAdded)
            Spellings.emplace_back(Text);
        return It->second;
    }
};
}

FName::FName(const char* Text) : FName(Text ? std::string_view(Text) : std::string_view()) {}

FName::FName(std::string_view Text)
{
    if (IsNoneText(Text))
        return;
    const FSplitName Split = SplitNumber(Text);
    Index = FNameTable::Get().FindOrAdd(Split.Base);
    Number = Split.Number;
}

FName::FName(const FString& Text) : FName(std::string_view(Text.Str())) {}

// Any number on Base is dropped: FName("Cube_3") with 5 reads "Cube_5".
FName::FName(FName Base, int32 InNumber) : Index(Base.Index), Number(InNumber < 0 ? 0u : uint32(InNumber) + 1u) {}

FName FName::FindExisting(std::string_view Text)
{
    FName Out;
    if (IsNoneText(Text))
        return Out;
    const FSplitName Split = SplitNumber(Text);
    Out.Index = FNameTable::Get().Find(ToLowerAscii(Split.Base));
    // Without this, an unknown "Foo_4" would carry a number on index 0 and not equal NAME_None.
    Out.Number = Out.Index == 0 ? 0u : Split.Number;
    return Out;
}

size_t FName::GetNameTableSize()
{
    FNameTable& Table = FNameTable::Get();
    std::shared_lock Lock(Table.Mutex);
    return Table.Spellings.size();
}

FString FName::ToString() const
{
    if (IsNone())
        return FString();
    FNameTable& Table = FNameTable::Get();
    std::string Text;
    {
        // The text is copied under the lock because a concurrent registration may reallocate the
        // vector.
        std::shared_lock Lock(Table.Mutex);
        if (Index < Table.Spellings.size())
            Text = Table.Spellings[Index];
    }
    if (Number != 0)
        Text += "_" + std::to_string(Number - 1);
    return FString(std::move(Text));
}

bool FName::IsValid() const
{
    FNameTable& Table = FNameTable::Get();
    std::shared_lock Lock(Table.Mutex);
    return Index < Table.Spellings.size();
}

bool FName::LexicalLess(const FName& Other) const
{
    const std::string A = ToLowerAscii(ToString().Str());
    const std::string B = ToLowerAscii(Other.ToString().Str());
    return A < B;
}

bool operator==(const FName& A, const char* B)
{
    const std::string_view Text = B ? std::string_view(B) : std::string_view();
    if (A.IsNone() || IsNoneText(Text))
        return A.IsNone() && IsNoneText(Text);
    const FSplitName Split = SplitNumber(Text);
    // Checked first because it needs no lock.
    if (Split.Number != A.Number)
        return false;
    FNameTable& Table = FNameTable::Get();
    std::shared_lock Lock(Table.Mutex);
    return A.Index < Table.Spellings.size() && EqualsIgnoreAsciiCase(Table.Spellings[A.Index], Split.Base);
}
