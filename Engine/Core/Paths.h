// FPaths: where the game's files live, and safe file reading and writing.
//
// Two folders are set once at start-up and read everywhere: the content folder (read-only game data,
// with Config/ inside) and the user folder (per-user writable data: SaveGames/, Logs/, Config/
// overrides). Saving always goes through a temporary file in the target's folder that is flushed and
// then renamed over the target, so a crash or a full disk never leaves a half-written file behind.
#pragma once

#include "Core/CoreTypes.h"
#include "Core/LogCategory.h"
#include "Core/String.h"

#include <initializer_list>
#include <string_view>
#include <vector>

class FPaths
{
public:
    // The content folder. Set by SetContentDir; otherwise the GF_CONTENT_DIR environment variable,
    // else the build's GF_DEFAULT_CONTENT_DIR, else "<executable dir>/Content". No trailing slash.
    static FString ContentDir();
    // ContentDir()/Config.
    static FString ConfigDir();
    // The user folder. Set by SetUserDir (the launcher's --user-dir); otherwise
    // $XDG_DATA_HOME/glimmerfen (when that is an absolute path), else $HOME/.local/share/glimmerfen,
    // else ./glimmerfen-user. It is not created here; saving creates what it needs.
    static FString UserDir();
    // UserDir()/SaveGames.
    static FString SaveDir();
    // UserDir()/Logs.
    static FString LogDir();
    // An empty path goes back to the default. Thread-safe, but meant for start-up.
    static void SetContentDir(const FString& Path);
    static void SetUserDir(const FString& Path);
    // The folder holding the running executable ("." if it cannot be found).
    static FString ExecutableDir();

    // Joins parts with single '/' separators, skipping empty parts: Combine("a/", "/b", "c.ini") is
    // "a/b/c.ini". A later absolute part does not restart the path.
    template <typename... TParts>
    static FString Combine(const TParts&... Parts) { return CombineParts({std::string_view(Parts)...}); }
    static FString CombineParts(std::initializer_list<std::string_view> Parts);

    // "a/b/c.tar.gz" -> "c.tar.gz".
    static FString GetCleanFilename(std::string_view Path);
    // "a/b/c.tar.gz" -> "c.tar" (path and last extension removed).
    static FString GetBaseFilename(std::string_view Path);
    // "a/b/c.tar.gz" -> "gz" (".gz" with bIncludeDot); "" when there is none. The dot that starts a
    // file name (".profile") is not an extension.
    static FString GetExtension(std::string_view Path, bool bIncludeDot = false);
    // "a/b/c.txt" -> "a/b"; "" for a bare file name.
    static FString GetPath(std::string_view Path);

    static bool FileExists(std::string_view Path);      // a regular file (or a link to one)
    static bool DirectoryExists(std::string_view Path);
    // Creates the folder and its missing parents; true when it exists as a folder afterwards.
    static bool MakeDirectories(std::string_view Path);

    // Limits of the files the game reads (bytes): a file over its limit is refused before any of it
    // is read into memory.
    static constexpr size_t MaxMapFileBytes = 64u << 20;     // maps
    static constexpr size_t MaxAssetFileBytes = 4u << 20;    // input, material, sound and widget assets
    static constexpr size_t MaxConfigFileBytes = 1u << 20;   // ini files, content and user
    static constexpr size_t MaxSaveFileBytes = 1u << 20;     // save slots
    static constexpr size_t DefaultMaxReadBytes = 64u << 20; // anything else

    // Whole-file reads; false (Out emptied) when the file is missing, not a regular file (a folder,
    // a FIFO: never waited on), unreadable or larger than MaxBytes, with the reason in OutError
    // ("does not exist", "is a folder, not a file", "is too large (...)"). Quiet: callers report
    // what a missing file means for them.
    static bool LoadFileToString(std::string_view Path, FString& Out, size_t MaxBytes = DefaultMaxReadBytes, FString* OutError = nullptr);
    static bool LoadFileToArray(std::string_view Path, std::vector<uint8>& Out, size_t MaxBytes = DefaultMaxReadBytes, FString* OutError = nullptr);
    // Removes the temporary files that an interrupted save of ours left in a folder (our own naming
    // only, "<file>.tmp<pid>_<n>", and only those of processes no longer running); the count.
    static int32 RemoveStaleTemporaryFiles(std::string_view Folder);
    // Atomic whole-file writes: the parent folder is created if needed, the data goes to a temporary
    // file beside the target, is flushed to disk and renamed over the target. On any failure the old
    // file is left untouched, the temporary file is removed, a Warning names the path, and false is
    // returned.
    static bool SaveStringToFile(std::string_view Text, std::string_view Path);
    static bool SaveArrayToFile(const std::vector<uint8>& Bytes, std::string_view Path);

    // True only for a plain file name that is safe to put into a path: 1 to 128 characters, each a
    // letter, digit, '_', '-', '.' or ' ', not "." or "..", and not starting with '.'. Names that
    // come from files or callers are checked with this before any path is built from them.
    static bool IsSafeFileName(std::string_view Name);
};

// File access problems (failed saves, unreadable files).
DECLARE_LOG_CATEGORY_EXTERN(LogPaths, Log, All);
