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
        if (const uint32 Found = Find(Lower))
            return Found;
        std::unique_lock Lock(Mutex);
        // Another thread may have added it between the two locks.
        const auto [It, bAdded] = IndexByLowerText.try_emplace(std::move(Lower), static_cast<uint32>(Spellings.size()));
        if (bAdded)
            Spellings.emplace_back(Text);
        return It->second;
    }
};
}

FName::FName(const char* Text) : Index(Text ? FNameTable::Get().FindOrAdd(Text) : 0u) {}

FName::FName(std::string_view Text) : Index(FNameTable::Get().FindOrAdd(Text)) {}

FName::FName(const FString& Text) : Index(FNameTable::Get().FindOrAdd(Text.Str())) {}

FName FName::FindExisting(std::string_view Text)
{
    FName Out;
    Out.Index = IsNoneText(Text) ? 0u : FNameTable::Get().Find(ToLowerAscii(Text));
    return Out;
}

FString FName::ToString() const
{
    if (Index == 0)
        return FString();
    FNameTable& Table = FNameTable::Get();
    std::shared_lock Lock(Table.Mutex);
    return Index < Table.Spellings.size() ? FString(Table.Spellings[Index]) : FString();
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
    if (A.Index == 0)
        return IsNoneText(Text);
    FNameTable& Table = FNameTable::Get();
    std::shared_lock Lock(Table.Mutex);
    return A.Index < Table.Spellings.size() && EqualsIgnoreAsciiCase(Table.Spellings[A.Index], Text);
}
