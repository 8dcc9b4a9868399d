/*
 * Reads ini text into sections and keys held in memory, answers typed lookups on them and writes
 * them back as text. LoadFromFile hands a file's text to ParseText, which applies it line by line
 * to the same store that SetString and SetArray change. Sections and entries sit in vectors that
 * keep first-seen order, each with a map from the lower-case name to a vector index. The getters
 * go through FindEntry and leave Out untouched when they return false.
 */
#include "Core/ConfigFile.h"

#include "Core/Log.h"
#include "Core/Paths.h"

#include <algorithm>
#include <charconv>
#include <cmath>

DEFINE_LOG_CATEGORY(LogConfig);

namespace
{
// Section, key and file names compare ignoring case.
std::string Lower(std::string_view Text) { return FString(Text).ToLower().Str(); }

// Returns a view into the caller's text, not a copy, so that text must outlive the result.
// ParseText splits lines at '\n' alone; dropping '\r' here is what makes CRLF files read the same.
std::string_view Trim(std::string_view Text)
{
    const auto IsSpace = [](char C) { return C == ' ' || C == '\t' || C == '\r' || C == '\n' || C == '\v' || C == '\f'; };
    while (!Text.empty() && IsSpace(Text.front()))
        Text.remove_prefix(1);
    while (!Text.empty() && IsSpace(Text.back()))
        Text.remove_suffix(1);
    return Text;
}

// A value wholly inside double quotes loses them; \" and \\ inside stand for " and \.
FString Unquote(std::string_view Value)
{
    if (Value.size() < 2 || Value.front() != '"' || Value.back() != '"')
        return FString(Value);
    std::string Out;
    const std::string_view Inner = Value.substr(1, Value.size() - 2);
    for (size_t I = 0; I < Inner.size(); ++I)
    {
        // A backslash before any other character stays, as does one at the very end of Inner:
        // "C:\dir" reads as C:\dir, while "a\"b" reads as a"b.
        if (Inner[I] == '\\' && I + 1 < Inner.size() && (Inner[I + 1] == '"' || Inner[I + 1] == '\\'))
            ++I;
        Out += Inner[I];
    }
    return Out;
}

// Quotes a value that would not read back as written.
FString QuoteIfNeeded(const FString& Value)
{
    const std::string& S = Value.Str();
    // ParseText would trim blanks at the edges, and Unquote would strip a pair of outer quotes, so
    // such values need quoting. Quotes or backslashes further in do not, because Unquote leaves an
    // unquoted value alone.
    const bool bNeedsQuotes = S.empty() || S != Trim(S) || S.front() == '"';
    if (!bNeedsQuotes)
        return Value;
    std::string Out = "\"";
    for (const char C : S)
    {
        if (C == '"' || C == '\\')
            Out += '\\';
        Out += C;
    }
    Out += '"';
    return Out;
}
}

bool FConfigFile::LoadFromFile(const FString& Path)
{
    FString Text;
    FString Error;
    if (!FPaths::LoadFileToString(Path.Str(), Text, FPaths::MaxConfigFileBytes, &Error))
    {
        GF_LOG(LogConfig, Warning, "Cannot read config file '%s': it %s.", *Path, *Error);
        return false;
    }
    // The result is ignored because malformed lines do not make the load fail. Path prefixes their
    // warnings and becomes part of each touched entry's Origin.
    ParseText(Text.Str(), Path);
    return true;
}

bool FConfigFile::ParseText(std::string_view Text, const FString& NameForMessages)
{
    if (Text.substr(0, 3) == "\xEF\xBB\xBF") // UTF-8 byte order mark
        Text.remove_prefix(3);

    bool bAllGood = true;
    // Points into Sections, whose elements can move when a section is added. It stays valid
    // because the one call here that adds sections also reassigns it.
    FSection* Current = nullptr;
    int32 LineNumber = 0;
    const auto Warn = [&](const char* Problem, std::string_view Line) {
        bAllGood = false;
        GF_LOG(LogConfig, Warning, "%s:%d: %s, line skipped: '%s'", *NameForMessages, LineNumber, Problem, *FString::ForLog(Line));
    };

    size_t Pos = 0;
    while (Pos <= Text.size())
    {
        // With no further '\n', find gives npos, which min turns into the end of the text; Pos
        // then becomes size + 1 and ends the loop. "A=1\nB=2" yields the ranges [0,3) and [4,7),
        // leaving Pos at 8.
        const size_t End = std::min(Text.find('\n', Pos), Text.size());
        const std::string_view Line = Trim(Text.substr(Pos, End - Pos));
        Pos = End + 1;
        ++LineNumber;

        if (Line.empty() || Line.front() == ';' || Line.front() == '#')
            continue;

        if (Line.front() == '[')
        {
            if (Line.back() != ']')
            {
                Warn("section header without a closing ']'", Line);
                Current = nullptr; // keys up to the next good header must not land in the previous section
                continue;
            }
            const std::string_view Name = Trim(Line.substr(1, Line.size() - 2));
            if (Name.empty())
            {
                Warn("empty section name", Line);
                Current = nullptr;
                continue;
            }
            Current = &FindOrAddSection(Name);
            continue;
        }

        char Op = 0;
        std::string_view Body = Line;
        if (Body.front() == '+' || Body.front() == '-' || Body.front() == '.' || Body.front() == '!')
        {
            Op = Body.front();
            Body.remove_prefix(1);
        }
        // The first '=' splits the line, so A=b=c sets A to b=c. Only '!' may do without one;
        // substr then takes the whole body as the key.
        const size_t Equals = Body.find('=');
        if (Equals == std::string_view::npos && Op != '!')
        {
            Warn("expected Key=Value or [Section]", Line);
            continue;
        }
        const std::string_view Key = Trim(Body.substr(0, Equals));
        if (Key.empty())
        {
            Warn("missing key before '='", Line);
            continue;
        }
        if (!Current)
        {
            Warn("key outside any section", Line);
            continue;
        }
        const FString Value = Equals == std::string_view::npos ? FString() : Unquote(Trim(Body.substr(Equals + 1)));

        // The entry is created before the operator is looked at, so -Key=Value on an unknown key
        // leaves it present without values: HasKey is then true while GetString returns false.
        FEntry& Entry = FindOrAddEntry(*Current, Key);
        Entry.Origin = FString::Printf("%s:%d", *NameForMessages, LineNumber);
        // Starting from K=a, the lines +K=b, +K=a, .K=a and -K=a give {a,b}, {a,b}, {a,b,a} and
        // {b}.
        switch (Op)
        {
        case 0: Entry.Values.assign(1, Value); break;
        case '+':
            if (std::find(Entry.Values.begin(), Entry.Values.end(), Value) == Entry.Values.end())
                Entry.Values.push_back(Value);
            break;
        case '.': Entry.Values.push_back(Value); break;
        case '-': std::erase(Entry.Values, Value); break;
        case '!': Entry.Values.clear(); break;
        default: break;
        }
    }
    return bAllGood;
}

bool FConfigFile::GetString(std::string_view Section, std::string_view Key, FString& Out) const
{
    const FEntry* Entry = FindEntry(Section, Key);
    if (!Entry || Entry->Values.empty())
        return false;
    Out = Entry->Values.front();
    return true;
}

bool FConfigFile::GetBool(std::string_view Section, std::string_view Key, bool& Out) const
{
    const FEntry* Entry = FindEntry(Section, Key);
    if (!Entry || Entry->Values.empty())
        return false;
    const std::string Value = Lower(Trim(Entry->Values.front().Str()));
    if (Value == "true" || Value == "yes" || Value == "on" || Value == "1")
    {
        Out = true;
        return true;
    }
    if (Value == "false" || Value == "no" || Value == "off" || Value == "0")
    {
        Out = false;
        return true;
    }
    WarnBadValue(Section, *Entry, "a bool (true/false, yes/no, on/off, 1/0)");
    return false;
}

namespace
{
// Parses a whole value as a number of type T ("+" sign allowed); floats must be finite.
template <class T>
bool ParseNumber(std::string_view Value, T& Out)
{
    if (!Value.empty() && Value.front() == '+')
        Value.remove_prefix(1);
    T Parsed{};
    const auto [End, Error] = std::from_chars(Value.data(), Value.data() + Value.size(), Parsed);
    // from_chars stops at the first character it cannot use, so the end check is what rejects
    // 12px, or 1.5 for an int32. A number out of range, such as 3000000000 for an int32, comes
    // back as an error.
    if (Value.empty() || Error != std::errc() || End != Value.data() + Value.size())
        return false;
    // from_chars also accepts "inf" and "nan" as floating-point text.
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(Parsed))
            return false;
    Out = Parsed;
    return true;
}
}  // namespace

bool FConfigFile::GetInt32(std::string_view Section, std::string_view Key, int32& Out) const
{
    const FEntry* Entry = FindEntry(Section, Key);
    if (!Entry || Entry->Values.empty())
        return false;
    if (ParseNumber(Trim(Entry->Values.front().Str()), Out))
        return true;
    WarnBadValue(Section, *Entry, "a whole number in 32-bit range");
    return false;
}

bool FConfigFile::GetFloat(std::string_view Section, std::string_view Key, float& Out) const
{
    const FEntry* Entry = FindEntry(Section, Key);
    if (!Entry || Entry->Values.empty())
        return false;
    if (ParseNumber(Trim(Entry->Values.front().Str()), Out))
        return true;
    WarnBadValue(Section, *Entry, "a finite number");
    return false;
}

bool FConfigFile::GetArray(std::string_view Section, std::string_view Key, std::vector<FString>& Out) const
{
    const FEntry* Entry = FindEntry(Section, Key);
    if (!Entry)
        return false;
    // Replaces whatever Out held. An emptied key counts as found here, so a caller can tell a
    // deliberately empty list from a missing key.
    Out = Entry->Values;
    return true;
}

void FConfigFile::SetString(std::string_view Section, std::string_view Key, const FString& Value)
{
    SetArray(Section, Key, {Value});
}

void FConfigFile::SetArray(std::string_view Section, std::string_view Key, const std::vector<FString>& Values)
{
    FEntry& Entry = FindOrAddEntry(FindOrAddSection(Section), Key);
    Entry.Values = Values;
    // Replaces any file position, so WarnBadValue does not point at a line that no longer supplies
    // the value.
    Entry.Origin = "(set at run time)";
}

bool FConfigFile::HasSection(std::string_view Section) const { return FindSection(Section) != nullptr; }

bool FConfigFile::HasKey(std::string_view Section, std::string_view Key) const { return FindEntry(Section, Key) != nullptr; }

std::vector<FString> FConfigFile::GetSectionNames() const
{
    std::vector<FString> Out;
    for (const FSection& S : Sections)
        Out.push_back(S.Name);
    return Out;
}

std::vector<FString> FConfigFile::GetKeys(std::string_view Section) const
{
    std::vector<FString> Out;
    if (const FSection* S = FindSection(Section))
        for (const FEntry& E : S->Entries)
            Out.push_back(E.Key);
    return Out;
}

FString FConfigFile::ToText() const
{
    FString Out;
    for (const FSection& S : Sections)
    {
        if (!Out.IsEmpty())
            Out += '\n';
        Out += "[" + S.Name + "]\n";
        for (const FEntry& E : S.Entries)
        {
            if (E.Values.size() == 1)
            {
                Out += E.Key + "=" + QuoteIfNeeded(E.Values.front()) + "\n";
                continue;
            }
            // The '!' line clears values from an earlier layer, and '.' rather than '+' keeps
            // duplicates: {a,a} becomes !K, .K=a, .K=a. A key without values is written as !K
            // alone, which keeps it present.
            Out += "!" + E.Key + "\n";
            for (const FString& V : E.Values)
                Out += "." + E.Key + "=" + QuoteIfNeeded(V) + "\n";
        }
    }
    return Out;
}

void FConfigFile::Empty()
{
    // Both must be cleared together: an index left in the map would point past the end of the
    // vector.
    Sections.clear();
    SectionIndex.clear();
}

const FConfigFile::FSection* FConfigFile::FindSection(std::string_view Section) const
{
    const auto It = SectionIndex.find(Lower(Trim(Section)));
    return It == SectionIndex.end() ? nullptr : &Sections[It->second];
}

FConfigFile::FSection& FConfigFile::FindOrAddSection(std::string_view Section)
{
    Section = Trim(Section);
    // Sections.size() is the index a new section is about to get; an existing name keeps its old
    // one. Indices survive growth of the vector, pointers do not, so the returned reference is
    // good only until the next section is added.
    const auto [It, bAdded] = SectionIndex.try_emplace(Lower(Section), Sections.size());
    if (bAdded)
        Sections.push_back(FSection{FString(Section), {}, {}});
    return Sections[It->second];
}

const FConfigFile::FEntry* FConfigFile::FindEntry(std::string_view Section, std::string_view Key) const
{
    const FSection* S = FindSection(Section);
    if (!S)
        return nullptr;
    const auto It = S->EntryIndex.find(Lower(Trim(Key)));
    return It == S->EntryIndex.end() ? nullptr : &S->Entries[It->second];
}

FConfigFile::FEntry& FConfigFile::FindOrAddEntry(FSection& Section, std::string_view Key)
{
    Key = Trim(Key);
    // Same scheme as for sections, with one map per section, so equal keys in different sections
    // stay apart.
    const auto [It, bAdded] = Section.EntryIndex.try_emplace(Lower(Key), Section.Entries.size());
    if (bAdded)
        Section.Entries.push_back(FEntry{FString(Key), {}, {}});
    return Section.Entries[It->second];
}

// Entry must hold at least one value, which the callers check first. Expected completes the phrase
// "is not ...", so it brings its own article.
void FConfigFile::WarnBadValue(std::string_view Section, const FEntry& Entry, const char* Expected) const
{
    GF_LOG(LogConfig, Warning, "%s: [%s] %s=%s is not %s; the value is ignored.", *Entry.Origin, *FString::ForLog(Section),
           *FString::ForLog(Entry.Key.Str()), *FString::ForLog(Entry.Values.front().Str()), Expected);
}
