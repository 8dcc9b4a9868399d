// FConfigFile: the contents of one or more layered ini files.
//
// An ini file is a list of [Section] blocks of Key=Value lines. Parsing applies each line to what the
// file already holds, so reading a second file on top of the first layers it: plain Key=Value
// replaces the key's value(s), +Key=Value adds a value unless it is already there, .Key=Value adds
// one even if it is, -Key=Value removes every equal value and !Key empties the key. Section names and
// keys match ignoring ASCII case; values are kept as written. Bad lines are reported and skipped,
// never fatal.
#pragma once

#include "Core/CoreTypes.h"
#include "Core/LogCategory.h"
#include "Core/String.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class FConfigFile
{
public:
    // Reads the file and applies it on top of the current contents. Returns false, with a Warning
    // naming the path, when the file cannot be read (nothing changes then). Malformed lines are
    // warned about and skipped; the rest still applies and the result is true.
    bool LoadFromFile(const FString& Path);
    // Applies ini text on top of the current contents. NameForMessages (usually the file path)
    // prefixes every warning, with the 1-based line number: "DefaultGame.ini:7: ...". Returns
    // true when every line was understood.
    //
    // Line forms (whitespace around keys and values is trimmed):
    //   [Section Name]   starts a section; the name may hold '/', '.', ':' and spaces
    //   ; comment        or # comment: ignored (only as the whole line; a ';' after a value is kept)
    //   Key=Value        sets the key to this single value; a value wholly in double quotes is
    //                    unquoted, and inside the quotes a backslash makes the next '"' or backslash
    //                    literal
    //   +Key=Value       adds Value to the key's array unless an equal value is already there
    //   .Key=Value       adds Value even when it is a duplicate
    //   -Key=Value       removes every value equal to Value
    //   !Key             empties the key (an "=anything" after it is ignored); the key stays present
    bool ParseText(std::string_view Text, const FString& NameForMessages);

    // The first value of the key; false when the section, the key or any value is missing.
    bool GetString(std::string_view Section, std::string_view Key, FString& Out) const;
    // true/false, yes/no, on/off, 1/0 in any case. A value that does not parse counts as not found
    // and is reported with a Warning naming its file and line.
    bool GetBool(std::string_view Section, std::string_view Key, bool& Out) const;
    // A whole decimal number in int32 range (an optional sign, nothing after the digits).
    bool GetInt32(std::string_view Section, std::string_view Key, int32& Out) const;
    // A finite decimal number ("1.5", "-2", "3e2").
    bool GetFloat(std::string_view Section, std::string_view Key, float& Out) const;
    // Every value of the key in order; true when the key is present, even if emptied by '!' or '-'.
    bool GetArray(std::string_view Section, std::string_view Key, std::vector<FString>& Out) const;

    // Sets the key to exactly this value / these values (creating the section if needed).
    void SetString(std::string_view Section, std::string_view Key, const FString& Value);
    void SetArray(std::string_view Section, std::string_view Key, const std::vector<FString>& Values);

    bool HasSection(std::string_view Section) const;
    bool HasKey(std::string_view Section, std::string_view Key) const;
    // Section names in the order they first appeared.
    std::vector<FString> GetSectionNames() const;
    // Keys of a section in the order they first appeared.
    std::vector<FString> GetKeys(std::string_view Section) const;

    // Writes the contents back as ini text that parses to the same contents: single values as
    // Key=Value, arrays as one .Key=Value line per value (after a !Key line).
    FString ToText() const;
    void Empty();

private:
    struct FEntry
    {
        FString Key;                 // spelling of the first write
        std::vector<FString> Values;
        FString Origin;              // "file:line" of the last change, for messages
    };
    struct FSection
    {
        FString Name;
        std::vector<FEntry> Entries;
        std::unordered_map<std::string, size_t> EntryIndex; // lower-case key -> index in Entries
    };

    const FSection* FindSection(std::string_view Section) const;
    FSection& FindOrAddSection(std::string_view Section);
    const FEntry* FindEntry(std::string_view Section, std::string_view Key) const;
    FEntry& FindOrAddEntry(FSection& Section, std::string_view Key);
    void WarnBadValue(std::string_view Section, const FEntry& Entry, const char* Expected) const;

    std::vector<FSection> Sections;
    std::unordered_map<std::string, size_t> SectionIndex; // lower-case name -> index in Sections
};

// Ini reading problems (unreadable files, malformed lines, values of the wrong type).
DECLARE_LOG_CATEGORY_EXTERN(LogConfig, Log, All);
