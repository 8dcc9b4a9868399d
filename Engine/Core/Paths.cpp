/*
 * Resolves the content and user folders, takes path strings apart and joins them, and loads and
 * saves whole files. Folder lookups try an explicitly set path first, then the environment, then a
 * fallback, and the other standard folders are built from those two. Both save functions go
 * through SaveAtomically, which writes a temporary file and renames it over the target; both load
 * functions go through LoadWhole, which enforces a size limit. RemoveStaleTemporaryFiles clears
 * what interrupted saves leave behind and depends on the temporary naming used by SaveAtomically.
 */
#include "Core/Paths.h"

#include "Core/Log.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

DEFINE_LOG_CATEGORY(LogPaths);

namespace
{
namespace fs = std::filesystem;

struct FPathSettings
{
    std::mutex Mutex;
    FString ContentDir; // empty: use the default
    FString UserDir;    // empty: use the default

    static FPathSettings& Get()
    {
        // Never destroyed, so paths can still be asked for in static destructors and at exit.
        static FPathSettings* Settings = new FPathSettings();
        return *Settings;
    }
};

FString WithoutTrailingSlash(FString Path)
{
    std::string& S = Path.Str();
    // Stops at one character so that the root "/" survives; "/data//" becomes "/data".
    while (S.size() > 1 && S.back() == '/')
        S.pop_back();
    return Path;
}

FString GetEnv(const char* Name)
{
    const char* Value = std::getenv(Name);
    return Value ? FString(Value) : FString();
}

fs::path ToPath(std::string_view Path) { return fs::path(std::string(Path)); }

// Index of the first character of the file name part.
size_t FileNameStart(std::string_view Path)
{
    const size_t Slash = Path.find_last_of('/');
    return Slash == std::string_view::npos ? 0 : Slash + 1;
}

bool WriteAll(int Fd, const uint8* Data, size_t Size)
{
    while (Size > 0)
    {
        // write may accept fewer bytes than asked, so the loop advances by what was taken and goes
        // on with the rest.
        const ssize_t Written = ::write(Fd, Data, Size);
        if (Written < 0)
        {
            // A signal arrived before anything was written; the same bytes are tried again.
            if (errno == EINTR)
                continue;
            return false;
        }
        Data += Written;
        Size -= static_cast<size_t>(Written);
    }
    return true;
}

// The order is what protects the old file: write, flush to disk, close, and only then rename.
// Until the rename succeeds the target is untouched, and each failure before that removes the
// temporary.
bool SaveAtomically(const uint8* Data, size_t Size, std::string_view PathText)
{
    const fs::path Target = ToPath(PathText);
    // A path that ends in a slash, such as "saves/", has no file name.
    if (PathText.empty() || !Target.has_filename())
    {
        GF_LOG(LogPaths, Warning, "Cannot save to '%.*s': not a file path.", static_cast<int>(PathText.size()), PathText.data());
        return false;
    }
    const fs::path Folder = Target.has_parent_path() ? Target.parent_path() : fs::path(".");
    if (!FPaths::MakeDirectories(Folder.string()))
    {
        GF_LOG(LogPaths, Warning, "Cannot save '%s': folder '%s' cannot be created.", Target.c_str(), Folder.c_str());
        return false;
    }

    // Unique per process and call, so concurrent saves of the same file never share a temporary.
    static std::atomic<uint32> Counter{0};
    // The temporary sits in the target's own folder because a rename is atomic only within one
    // file system. The first save by process 412 to "slot.sav" uses "slot.sav.tmp412_0";
    // RemoveStaleTemporaryFiles parses this form, so change both together.
    const fs::path Temp = Folder / (Target.filename().string() + FString::Printf(".tmp%d_%u", static_cast<int>(::getpid()), Counter.fetch_add(1)).Str());

    // O_EXCL makes the open fail if the name already exists, instead of writing into another file.
    const int Fd = ::open(Temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (Fd < 0)
    {
        GF_LOG(LogPaths, Warning, "Cannot save '%s': temporary file cannot be created (%s).", Target.c_str(), std::strerror(errno));
        return false;
    }
    const char* Failure = nullptr;
    int FailureErrno = 0;
    if (!WriteAll(Fd, Data, Size))
        Failure = "write failed";
    else if (::fsync(Fd) != 0)
        Failure = "flush failed";
    // Taken before close, which may overwrite errno.
    if (Failure)
        FailureErrno = errno;
    // close runs whatever happened before, so the descriptor is not leaked, but its error is
    // reported only when nothing failed earlier.
    if (::close(Fd) != 0 && !Failure)
    {
        Failure = "close failed";
        FailureErrno = errno;
    }
    // Replaces the target in one step: a reader opening it gets either the whole old file or the
    // whole new one.
    if (!Failure && ::rename(Temp.c_str(), Target.c_str()) != 0)
    {
        Failure = "rename failed";
        FailureErrno = errno;
    }
    if (Failure)
    {
        ::unlink(Temp.c_str());
        GF_LOG(LogPaths, Warning, "Cannot save '%s': %s (%s); the old file is unchanged.", Target.c_str(), Failure, std::strerror(FailureErrno));
        return false;
    }
    // Make the rename itself durable; a failure here no longer endangers either version.
    const int DirFd = ::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (DirFd >= 0)
    {
        ::fsync(DirFd);
        ::close(DirFd);
    }
    return true;
}

// Shared by the string and byte array loaders. On failure Out is empty and OutError, if given,
// holds a phrase meant to follow the file name; on success OutError is not touched.
template <typename TContainer>
bool LoadWhole(std::string_view PathText, TContainer& Out, size_t MaxBytes, FString* OutError)
{
    Out.clear();
    const auto Fail = [&](FString Why) {
        if (OutError)
            *OutError = std::move(Why);
        Out.clear();
        return false;
    };
    // Not blocking: a FIFO or a device in place of a file must not hang the reader.
    const int Fd = PathText.empty() ? -1 : ::open(std::string(PathText).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (Fd < 0)
        return Fail(errno == ENOENT || PathText.empty() ? FString("does not exist") : FString::Printf("cannot be opened (%s)", std::strerror(errno)));
    struct stat Info{};
    // Checked on the open descriptor rather than the path, so the file examined is the one that is
    // read.
    if (::fstat(Fd, &Info) != 0 || !S_ISREG(Info.st_mode))
    {
        ::close(Fd);
        return Fail(S_ISDIR(Info.st_mode) ? "is a folder, not a file" : "is not a regular file");
    }
    // Tested before the resize, so an oversized file never causes a large allocation.
    if (uint64(Info.st_size) > MaxBytes)
    {
        ::close(Fd);
        return Fail(FString::Printf("is too large (%lld bytes; the limit is %zu)", static_cast<long long>(Info.st_size), MaxBytes));
    }
    Out.resize(size_t(Info.st_size));
    size_t Done = 0;
    while (Done < Out.size())
    {
        const ssize_t Read = ::read(Fd, reinterpret_cast<char*>(Out.data()) + Done, Out.size() - Done);
        if (Read < 0 && errno == EINTR)
            continue;
        if (Read < 0)
        {
            // Saved because close may change errno before the message is built.
            const int Errno = errno;
            ::close(Fd);
            return Fail(FString::Printf("cannot be read (%s)", std::strerror(Errno)));
        }
        // The file shrank after its size was taken. If 100 bytes were expected and 60 arrived, the
        // resize at the end trims Out to 60.
        if (Read == 0)
            break;
        Done += size_t(Read);
    }
    // A file that grew past the limit while it was read is refused too.
    char Extra = 0;
    // Out.size() is the size seen at fstat, so one more readable byte means growth, whatever
    // MaxBytes is. After a short read the probe is skipped.
    const bool bGrew = Done == Out.size() && ::read(Fd, &Extra, 1) > 0;
    ::close(Fd);
    if (bGrew)
        return Fail(FString::Printf("is too large (it grew past %zu bytes while read)", Out.size()));
    Out.resize(Done);
    return true;
}
}

FString FPaths::ContentDir()
{
    {
        FPathSettings& Settings = FPathSettings::Get();
        std::lock_guard Lock(Settings.Mutex);
        // An empty setting falls through to the next source. The lock covers only this setting and
        // is released before the environment is read.
        if (!Settings.ContentDir.IsEmpty())
            return Settings.ContentDir;
    }
    const FString FromEnv = GetEnv("GF_CONTENT_DIR");
    if (!FromEnv.IsEmpty())
        return WithoutTrailingSlash(FromEnv);
#ifdef GF_DEFAULT_CONTENT_DIR
    // A default fixed at build time, which ranks below the environment variable.
    if (const FString Built = GF_DEFAULT_CONTENT_DIR; !Built.IsEmpty())
        return WithoutTrailingSlash(Built);
#endif
    return Combine(ExecutableDir(), "Content");
}

FString FPaths::ConfigDir() { return Combine(ContentDir(), "Config"); }

FString FPaths::UserDir()
{
    {
        FPathSettings& Settings = FPathSettings::Get();
        std::lock_guard Lock(Settings.Mutex);
        if (!Settings.UserDir.IsEmpty())
            return Settings.UserDir;
    }
    const FString XdgData = GetEnv("XDG_DATA_HOME");
    // Only an absolute value is accepted; a relative or missing one falls through to HOME.
    if (XdgData.StartsWith("/"))
        return Combine(XdgData, "glimmerfen");
    const FString Home = GetEnv("HOME");
    if (!Home.IsEmpty())
        return Combine(Home, ".local/share/glimmerfen");
    // Last resort, relative to the current working directory.
    return "./glimmerfen-user";
}

FString FPaths::SaveDir() { return Combine(UserDir(), "SaveGames"); }

FString FPaths::LogDir() { return Combine(UserDir(), "Logs"); }

// Takes effect from the next ContentDir call. An empty path removes the override and brings the
// default lookup back.
void FPaths::SetContentDir(const FString& Path)
{
    FPathSettings& Settings = FPathSettings::Get();
    std::lock_guard Lock(Settings.Mutex);
    Settings.ContentDir = WithoutTrailingSlash(Path);
}

void FPaths::SetUserDir(const FString& Path)
{
    FPathSettings& Settings = FPathSettings::Get();
    std::lock_guard Lock(Settings.Mutex);
    Settings.UserDir = WithoutTrailingSlash(Path);
}

FString FPaths::ExecutableDir()
{
    std::error_code Error;
    // Linux exposes the running program as this link. With the error code overload a failure gives
    // "." instead of an exception.
    const fs::path Exe = fs::read_symlink("/proc/self/exe", Error);
    if (Error || !Exe.has_parent_path())
        return ".";
    return Exe.parent_path().string();
}

// Joins with exactly one slash at each seam and skips empty parts: "a/", "/b", "", "c" gives
// "a/b/c". The first non-empty part keeps its leading slash, so an absolute path stays absolute; a
// later part that starts with a slash is appended and does not replace what came before.
FString FPaths::CombineParts(std::initializer_list<std::string_view> Parts)
{
    std::string Out;
    for (std::string_view Part : Parts)
    {
        if (Part.empty())
            continue;
        if (Out.empty())
        {
            Out = Part;
            continue;
        }
        while (!Part.empty() && Part.front() == '/')
            Part.remove_prefix(1);
        if (Part.empty())
            continue;
        if (Out.back() != '/')
            Out += '/';
        Out += Part;
    }
    return Out;
}

FString FPaths::GetCleanFilename(std::string_view Path) { return FString(Path.substr(FileNameStart(Path))); }

FString FPaths::GetBaseFilename(std::string_view Path)
{
    const std::string_view Name = Path.substr(FileNameStart(Path));
    // Only the last dot counts, so "b.tar.gz" gives "b.tar". A dot in first place is part of the
    // name: ".cfg" is returned whole.
    const size_t Dot = Name.find_last_of('.');
    return FString(Dot == std::string_view::npos || Dot == 0 ? Name : Name.substr(0, Dot));
}

FString FPaths::GetExtension(std::string_view Path, bool bIncludeDot)
{
    const std::string_view Name = Path.substr(FileNameStart(Path));
    const size_t Dot = Name.find_last_of('.');
    // The same rule as GetBaseFilename, so the base name plus the extension with its dot always
    // rebuilds the file name.
    if (Dot == std::string_view::npos || Dot == 0)
        return FString();
    return FString(Name.substr(bIncludeDot ? Dot : Dot + 1));
}

FString FPaths::GetPath(std::string_view Path)
{
    const size_t Slash = Path.find_last_of('/');
    if (Slash == std::string_view::npos)
        return FString();
    // The parent of "/a" is the root "/", not an empty string; "a/b" gives "a".
    return FString(Slash == 0 ? Path.substr(0, 1) : Path.substr(0, Slash));
}

bool FPaths::FileExists(std::string_view Path)
{
    std::error_code Error;
    // Follows symbolic links. Errors such as a denied folder read as false rather than throwing.
    return !Path.empty() && fs::is_regular_file(ToPath(Path), Error);
}

bool FPaths::DirectoryExists(std::string_view Path)
{
    std::error_code Error;
    return !Path.empty() && fs::is_directory(ToPath(Path), Error);
}

bool FPaths::MakeDirectories(std::string_view Path)
{
    if (Path.empty())
        return false;
    std::error_code Error;
    fs::create_directories(ToPath(Path), Error);
    // create_directories returns false for a folder that already exists, so success is judged by
    // whether the folder is there afterwards.
    return DirectoryExists(Path);
}

bool FPaths::LoadFileToString(std::string_view Path, FString& Out, size_t MaxBytes, FString* OutError)
{
    return LoadWhole(Path, Out.Str(), MaxBytes, OutError);
}

bool FPaths::LoadFileToArray(std::string_view Path, std::vector<uint8>& Out, size_t MaxBytes, FString* OutError)
{
    return LoadWhole(Path, Out, MaxBytes, OutError);
}

int32 FPaths::RemoveStaleTemporaryFiles(std::string_view Folder)
{
    std::error_code Error;
    int32 Removed = 0;
    // A folder that cannot be opened gives an empty iteration, and the result is 0.
    for (const auto& Entry : fs::directory_iterator(ToPath(Folder), Error))
    {
        // Our own naming only: "<name>.tmp<pid>_<counter>", left by a save that was killed.
        const std::string Name = Entry.path().filename().string();
        // Searches from the end because the target's own name may contain ".tmp", as in
        // "a.tmp.tmp412_0".
        const size_t Tmp = Name.rfind(".tmp");
        if (Tmp == std::string::npos || Tmp == 0)
            continue;
        const std::string Tail = Name.substr(Tmp + 4);
        const size_t Underscore = Tail.find('_');
        const auto AllDigits = [](std::string_view Digits) {
            // Ten digits are enough for the largest uint32 counter, 4294967295.
            return !Digits.empty() && Digits.size() <= 10 && Digits.find_first_not_of("0123456789") == std::string_view::npos;
        };
        // For the tail "412_0" the underscore is at 3 and the halves are "412" and "0". Anything
        // else after ".tmp" is taken for a user's file and kept.
        if (Underscore == std::string::npos || !AllDigits(std::string_view(Tail).substr(0, Underscore)) || !AllDigits(std::string_view(Tail).substr(Underscore + 1)))
            continue;
        // A save of a running process (another instance on the same folder) is still in flight.
        const long Pid = std::strtol(Tail.substr(0, Underscore).c_str(), nullptr, 10);
        // Signal 0 delivers nothing and only tests for the process. Our own id is skipped as well,
        // since another thread may be saving right now.
        if (Pid > 0 && (Pid == long(::getpid()) || ::kill(pid_t(Pid), 0) == 0))
            continue;
        // is_regular_file follows links, so links need a test of their own to be left alone.
        if (!Entry.is_regular_file(Error) || Entry.is_symlink(Error))
            continue;
        if (fs::remove(Entry.path(), Error))
            ++Removed;
    }
    return Removed;
}

bool FPaths::SaveStringToFile(std::string_view Text, std::string_view Path)
{
    return SaveAtomically(reinterpret_cast<const uint8*>(Text.data()), Text.size(), Path);
}

bool FPaths::SaveArrayToFile(const std::vector<uint8>& Bytes, std::string_view Path)
{
    return SaveAtomically(Bytes.data(), Bytes.size(), Path);
}

bool FPaths::IsSafeFileName(std::string_view Name)
{
    if (Name.empty() || Name.size() > 128 || Name.front() == '.')
        return false; // also rules out "." and ".."
    // An allow list of ASCII characters. The slash is not on it, so an accepted name is a single
    // path component and cannot lead into another folder; non-ASCII letters are refused.
    for (const char C : Name)
    {
        const bool bAllowed = (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9') || C == '_' || C == '-' || C == '.' || C == ' ';
        if (!bAllowed)
            return false;
    }
    return true;
}
