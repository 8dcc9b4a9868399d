/*
 * Holds named config files in a list, with a map from lower-case name to list position. Entries
 * are only appended until Reset empties both containers, so a stored position stays correct.
 * LoadDefaults rebuilds the set and loads the files from disk; after that the typed getters look a
 * file up and pass the request on, without creating anything, while SetString adds the file when
 * it is absent.
 */
#include "Core/ConfigCache.h"

#include "Core/Log.h"
#include "Core/Paths.h"

#include <algorithm>
#include <filesystem>

namespace
{
// Section, key and file names compare ignoring case.
std::string Lower(std::string_view Text) { return FString(Text).ToLower().Str(); }

// The file names every run has, whether or not their ini files exist.
constexpr const char* StandardFileNames[] = {"Engine", "Game", "Input"};
}

FConfigCache& FConfigCache::Get()
{
    // Never deleted, so it stays usable by code that runs during static destruction.
    static FConfigCache* Cache = new FConfigCache();
    return *Cache;
}

void FConfigCache::LoadDefaults(const FString& ConfigDir) { LoadDefaults(ConfigDir, FPaths::UserDir()); }

void FConfigCache::LoadDefaults(const FString& ConfigDir, const FString& UserDir)
{
    // Destroys the held files, so pointers and references obtained before this call dangle.
    Reset();
    std::vector<FString> Names(std::begin(StandardFileNames), std::end(StandardFileNames));

    // Every Default<Name>.ini in the folder names a file, in a stable (sorted) order.
    std::vector<FString> Found;
    std::error_code Error;
    if (FPaths::DirectoryExists(ConfigDir.Str()))
    {
        // The error_code forms end the scan on a failure instead of throwing; names found up to
        // then are kept.
        for (std::filesystem::directory_iterator It(ConfigDir.Str(), Error), End; !Error && It != End; It.increment(Error))
        {
            const FString FileName = It->path().filename().string();
            // 11 is the length of "Default" (7) plus ".ini" (4), so a bare "Default.ini" has no
            // name left and is skipped. "DefaultAudio.ini" has 16 characters and yields the 5 from
            // position 7, "Audio".
            if (FileName.StartsWith("Default", false) && FileName.EndsWith(".ini", true) && FileName.Len() > 11)
                Found.push_back(FileName.Mid(7, FileName.Len() - 11));
        }
    }
    else
    {
        GF_LOG(LogConfig, Warning, "Config folder '%s' does not exist; using built-in defaults only.", *ConfigDir);
    }
    // Directory iteration order is unspecified; sorting makes the order in which files are added
    // repeatable.
    std::sort(Found.begin(), Found.end());
    // Skips names already listed, such as "Engine" found through DefaultEngine.ini, so no file is
    // loaded twice into the same entry.
    for (const FString& Name : Found)
        if (std::none_of(Names.begin(), Names.end(), [&](const FString& N) { return N.Equals(Name.Str(), true); }))
            Names.push_back(Name);

    for (const FString& Name : Names)
    {
        FConfigFile& File = FindOrAddConfigFile(Name.Str());
        const FString DefaultPath = FPaths::Combine(ConfigDir, "Default" + Name + ".ini");
        if (FPaths::FileExists(DefaultPath.Str()))
            File.LoadFromFile(DefaultPath);
        // Has to follow the default load, because both go into the same FConfigFile and the later
        // lines are applied on top. An empty UserDir leaves the defaults alone.
        if (!UserDir.IsEmpty())
        {
            const FString UserPath = FPaths::Combine(UserDir, "Config", Name + ".ini");
            if (FPaths::FileExists(UserPath.Str()))
            {
                if (File.LoadFromFile(UserPath))
                    GF_LOG(LogConfig, Log, "Applied user config '%s'.", *UserPath);
            }
        }
    }
}

// The result stays valid while other files are added, because each FConfigFile has its own
// allocation and only the list of owners moves.
FConfigFile* FConfigCache::FindConfigFile(std::string_view FileName)
{
    const auto It = FileIndex.find(Lower(FileName));
    return It == FileIndex.end() ? nullptr : Files[It->second].File.get();
}

const FConfigFile* FConfigCache::FindConfigFile(std::string_view FileName) const
{
    const auto It = FileIndex.find(Lower(FileName));
    return It == FileIndex.end() ? nullptr : Files[It->second].File.get();
}

FConfigFile& FConfigCache::FindOrAddConfigFile(std::string_view FileName)
{
    // Files.size() is the position the new entry takes in the push below. For a known name the map
    // is left unchanged and the first spelling stays: asking for "engine" after "Engine" returns
    // the same file, and GetFileNames still reports "Engine".
    const auto [It, bAdded] = FileIndex.try_emplace(Lower(FileName), Files.size());
    if (bAdded)
        Files.push_back(FNamedFile{FString(FileName), std::make_unique<FConfigFile>()});
    return *Files[It->second].File;
}

std::vector<FString> FConfigCache::GetFileNames() const
{
    std::vector<FString> Out;
    for (const FNamedFile& F : Files)
        Out.push_back(F.Name);
    return Out;
}

// Like the getters below, stops at a missing file and then leaves Out untouched.
bool FConfigCache::GetString(std::string_view FileName, std::string_view Section, std::string_view Key, FString& Out) const
{
    const FConfigFile* File = FindConfigFile(FileName);
    return File && File->GetString(Section, Key, Out);
}

bool FConfigCache::GetBool(std::string_view FileName, std::string_view Section, std::string_view Key, bool& Out) const
{
    const FConfigFile* File = FindConfigFile(FileName);
    return File && File->GetBool(Section, Key, Out);
}

bool FConfigCache::GetInt32(std::string_view FileName, std::string_view Section, std::string_view Key, int32& Out) const
{
    const FConfigFile* File = FindConfigFile(FileName);
    return File && File->GetInt32(Section, Key, Out);
}

bool FConfigCache::GetFloat(std::string_view FileName, std::string_view Section, std::string_view Key, float& Out) const
{
    const FConfigFile* File = FindConfigFile(FileName);
    return File && File->GetFloat(Section, Key, Out);
}

bool FConfigCache::GetArray(std::string_view FileName, std::string_view Section, std::string_view Key, std::vector<FString>& Out) const
{
    const FConfigFile* File = FindConfigFile(FileName);
    return File && File->GetArray(Section, Key, Out);
}

void FConfigCache::SetString(std::string_view FileName, std::string_view Section, std::string_view Key, const FString& Value)
{
    FindOrAddConfigFile(FileName).SetString(Section, Key, Value);
}

// Both containers must be emptied together: a leftover index entry would make a lookup read past
// the end of Files.
void FConfigCache::Reset()
{
    Files.clear();
    FileIndex.clear();
}
