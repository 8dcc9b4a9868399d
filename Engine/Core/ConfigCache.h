// FConfigCache: the process's configuration, one FConfigFile per name ("Engine", "Game", "Input").
//
// LoadDefaults builds each named file from <ConfigDir>/Default<Name>.ini and then layers the user's
// <UserDir>/Config/<Name>.ini on top with the same line rules, so a user file only needs the lines it
// changes. Loading happens once at start-up on the game thread; after that, reads from any thread are
// safe as long as nobody writes (Set*, Load*, Reset) at the same time.
#pragma once

#include "Core/ConfigFile.h"
#include "Core/CoreTypes.h"
#include "Core/String.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class FConfigCache
{
public:
    // The process-wide cache.
    static FConfigCache& Get();

    // Rebuilds every named file from scratch: each Default<Name>.ini found in ConfigDir, plus the
    // standard names (Engine, Game, Input) even when they have no file, then the user's override
    // <UserDir>/Config/<Name>.ini for each of them when it exists. A missing default file is not an
    // error; an existing file that cannot be read is warned about.
    void LoadDefaults(const FString& ConfigDir, const FString& UserDir);
    // Same with FPaths::UserDir().
    void LoadDefaults(const FString& ConfigDir);

    // Null when no file of that name (ignoring ASCII case) is held.
    FConfigFile* FindConfigFile(std::string_view FileName);
    const FConfigFile* FindConfigFile(std::string_view FileName) const;
    FConfigFile& FindOrAddConfigFile(std::string_view FileName);
    // Names of the held files, in the order they were added.
    std::vector<FString> GetFileNames() const;

    // The FConfigFile getters on the named file; false also when there is no such file.
    bool GetString(std::string_view FileName, std::string_view Section, std::string_view Key, FString& Out) const;
    bool GetBool(std::string_view FileName, std::string_view Section, std::string_view Key, bool& Out) const;
    bool GetInt32(std::string_view FileName, std::string_view Section, std::string_view Key, int32& Out) const;
    bool GetFloat(std::string_view FileName, std::string_view Section, std::string_view Key, float& Out) const;
    bool GetArray(std::string_view FileName, std::string_view Section, std::string_view Key, std::vector<FString>& Out) const;
    // Sets a value in memory (the named file is created if needed); nothing is written to disk.
    void SetString(std::string_view FileName, std::string_view Section, std::string_view Key, const FString& Value);

    // Drops every file (for tests).
    void Reset();

private:
    struct FNamedFile
    {
        FString Name;
        std::unique_ptr<FConfigFile> File;
    };
    std::vector<FNamedFile> Files;
    std::unordered_map<std::string, size_t> FileIndex; // lower-case name -> index in Files
};
