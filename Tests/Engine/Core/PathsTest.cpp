/*
 * Exercises path joining and splitting, folder lookup, and reading and writing files in a real
 * temporary folder. Tests on the fixture start with an empty folder and end with the path settings
 * cleared, because those settings outlive a single test. Most save tests write, read back through
 * Load, and then list the folder with OtherFiles to show that no temporary file remains. Failures
 * are provoked through the operating system itself: a file-size limit, folder permissions, a FIFO
 * and a sparse file. Environment variables, limits and signal handlers belong to the whole
 * process, so each test that changes one puts it back.
 */
#include "Core/LogCapture.h"
#include "Core/Paths.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// Sets or unsets an environment variable for one scope, restoring it afterwards.
class FScopedEnv
{
public:
    // A null Value unsets the variable. The old text is copied before the change, because setenv
    // or unsetenv may invalidate the pointer that getenv returned.
    FScopedEnv(const char* InName, const char* Value) : Name(InName)
    {
        if (const char* Old = std::getenv(Name))
            Previous = Old;
        if (Value)
            ::setenv(Name, Value, 1);
        else
            ::unsetenv(Name);
    }
    ~FScopedEnv()
    {
        // An empty optional means the variable did not exist, which differs from one that held an
        // empty text: the first is removed again, the second is set again.
        if (Previous)
            ::setenv(Name, Previous->c_str(), 1);
        else
            ::unsetenv(Name);
    }

private:
    // Kept as a pointer, not copied, so the name must outlive this object; the tests pass string
    // literals.
    const char* Name;
    std::optional<std::string> Previous;
};

// A fresh temporary folder per test; the path settings go back to their defaults afterwards.
class FPathsTest : public ::testing::Test
{
protected:
    // The process id keeps test programs that run at the same time apart. Tests within one process
    // share the path one after another, so leftovers are removed first, including those of an
    // earlier process that had the same id.
    void SetUp() override
    {
        Root = fs::temp_directory_path() / ("gf_pathstest_" + std::to_string(::getpid()));
        fs::remove_all(Root);
        fs::create_directories(Root);
    }
    void TearDown() override
    {
        FPaths::SetContentDir("");
        FPaths::SetUserDir("");
        // With an error code these calls report problems without throwing, so a failed cleanup
        // does not fail the test.
        std::error_code Error;
        // Affects Root alone, not the folders inside it; a test that locks a subfolder must unlock
        // it itself.
        fs::permissions(Root, fs::perms::owner_all, fs::perm_options::add, Error);
        fs::remove_all(Root, Error);
    }
    // An empty name yields the folder path with a trailing slash, which the read-refusal cases use
    // to name a folder.
    FString PathIn(const char* Name) const { return (Root / Name).string(); }
    // Files in the folder other than the given ones (leftover temporaries).
    std::vector<std::string> OtherFiles(const fs::path& Folder, const std::vector<std::string>& Expected) const
    {
        // Looks only at direct entries and compares bare names. Subfolders count as entries too,
        // so a test that creates one must list it in Expected.
        std::vector<std::string> Out;
        for (const auto& Item : fs::directory_iterator(Folder))
            if (std::find(Expected.begin(), Expected.end(), Item.path().filename().string()) == Expected.end())
                Out.push_back(Item.path().filename().string());
        return Out;
    }
    // A failed load is recorded but does not stop the test; the caller then compares whatever text
    // the load left.
    static FString Load(const FString& Path)
    {
        FString Text;
        EXPECT_TRUE(FPaths::LoadFileToString(Path.Str(), Text)) << *Path;
        return Text;
    }

    fs::path Root;
};
}

TEST(FPathsNameTest, IsSafeFileNameAcceptsOnlyPlainNames)
{
    // Name is a std::string so that the case with an embedded zero byte keeps all 8 characters. As
    // a C string it would end at "nul", which is a plain name.
    struct FCase { std::string Name; bool bSafe; };
    // The pairs mark the borders of the rule: 128 characters pass and 129 do not, a dot may end a
    // name but not begin it, and a space is accepted while a tab is not. The accented name fails
    // because of its bytes outside ASCII.
    const std::vector<FCase> Cases = {
        {"GlimmerfenProgress_0", true},
        {"Slot 1.sav", true},
        {"a-b_c.d", true},
        {"x", true},
        {"trailing.", true},
        {std::string(128, 'a'), true},
        {std::string(129, 'a'), false},
        {"", false},
        {".", false},
        {"..", false},
        {".hidden", false},
        {"../x", false},
        {"a/b", false},
        {"/abs", false},
        {"a\\b", false},
        {"C:evil", false},
        {"tab\tname", false},
        {"new\nline", false},
        {std::string("nul\0byte", 8), false},
        {"caf\xC3\xA9", false},
        {"star*", false},
        {"semi;colon", false},
    };
    for (const FCase& Case : Cases)
        EXPECT_EQ(FPaths::IsSafeFileName(Case.Name), Case.bSafe) << "'" << Case.Name << "'";
}

TEST(FPathsNameTest, CombineAndFileNameParts)
{
    EXPECT_EQ(FPaths::Combine("a", "b", "c.ini"), "a/b/c.ini");
    // Slashes on both sides of a joint collapse into one.
    EXPECT_EQ(FPaths::Combine("a/", "/b"), "a/b");
    // The leading slash of an absolute path survives, and an empty part adds no separator of its
    // own.
    EXPECT_EQ(FPaths::Combine("/root", "", "x"), "/root/x");
    EXPECT_EQ(FPaths::Combine("", "x"), "x");
    // A part made of nothing but a slash adds nothing, not even a trailing separator.
    EXPECT_EQ(FPaths::Combine("a", "/"), "a");
    EXPECT_EQ(FPaths::Combine(FString("dir"), std::string("f")), "dir/f");

    struct FCase { const char* Path; const char* Clean; const char* Base; const char* Ext; const char* Dir; };
    // The extension begins at the last dot of the file name, so "c.tar.gz" splits into "c.tar" and
    // "gz". A dot in a folder name does not count, and neither does one that begins the file name.
    // A path ending in a slash has an empty file name, and the parent of "/top" stays "/" instead
    // of becoming empty.
    const std::vector<FCase> Cases = {
        {"a/b/c.tar.gz", "c.tar.gz", "c.tar", "gz", "a/b"},
        {"c.txt", "c.txt", "c", "txt", ""},
        {"/abs/name", "name", "name", "", "/abs"},
        {"dir.d/file", "file", "file", "", "dir.d"},
        {"a/.profile", ".profile", ".profile", "", "a"},
        {"a/b/", "", "", "", "a/b"},
        {"/top", "top", "top", "", "/"},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(FPaths::GetCleanFilename(Case.Path), Case.Clean) << Case.Path;
        EXPECT_EQ(FPaths::GetBaseFilename(Case.Path), Case.Base) << Case.Path;
        EXPECT_EQ(FPaths::GetExtension(Case.Path), Case.Ext) << Case.Path;
        EXPECT_EQ(FPaths::GetPath(Case.Path), Case.Dir) << Case.Path;
    }
    // The second argument keeps the dot in the result.
    EXPECT_EQ(FPaths::GetExtension("x/y.sav", true), ".sav");
}

TEST_F(FPathsTest, ContentDirComesFromTheSettingThenTheEnvironmentThenTheBuild)
{
    {
        // Each block ends before the next begins, so the variable is restored between the two
        // settings.
        FScopedEnv Env("GF_CONTENT_DIR", "/from/env/");
        // The trailing slash is dropped, so the folder can be joined and compared in one form.
        EXPECT_EQ(FPaths::ContentDir(), "/from/env");
        EXPECT_EQ(FPaths::ConfigDir(), "/from/env/Config");
        FPaths::SetContentDir("/set/at/startup");
        EXPECT_EQ(FPaths::ContentDir(), "/set/at/startup");
        FPaths::SetContentDir("");
        // The variable takes effect again once the setting is cleared, so the setting only hides
        // it.
        EXPECT_EQ(FPaths::ContentDir(), "/from/env");
    }
    {
        // With neither a setting nor the variable, the result depends on the build: a folder fixed
        // at compile time if the macro is defined, otherwise Content beside the executable.
        FScopedEnv Env("GF_CONTENT_DIR", nullptr);
#ifdef GF_DEFAULT_CONTENT_DIR
        EXPECT_EQ(FPaths::ContentDir(), FString(GF_DEFAULT_CONTENT_DIR));
#else
        EXPECT_EQ(FPaths::ContentDir(), FPaths::Combine(FPaths::ExecutableDir(), "Content"));
#endif
    }
    EXPECT_TRUE(FPaths::DirectoryExists(FPaths::ExecutableDir().Str()));
}

TEST_F(FPathsTest, UserDirDefaultsFollowXdgThenHome)
{
    {
        // Both variables are set here, so the result shows which one wins.
        FScopedEnv Xdg("XDG_DATA_HOME", "/xdg/data");
        FScopedEnv Home("HOME", "/home/player");
        EXPECT_EQ(FPaths::UserDir(), "/xdg/data/glimmerfen");
        EXPECT_EQ(FPaths::SaveDir(), "/xdg/data/glimmerfen/SaveGames");
        EXPECT_EQ(FPaths::LogDir(), "/xdg/data/glimmerfen/Logs");
    }
    {
        // A relative value is passed over as if unset, and the lookup moves on to HOME.
        FScopedEnv Xdg("XDG_DATA_HOME", "relative/ignored");
        FScopedEnv Home("HOME", "/home/player");
        EXPECT_EQ(FPaths::UserDir(), "/home/player/.local/share/glimmerfen");
    }
    {
        FScopedEnv Xdg("XDG_DATA_HOME", nullptr);
        FScopedEnv Home("HOME", nullptr);
        // With neither variable the folder is relative to the working directory, so it moves with
        // the place the program is started from.
        EXPECT_EQ(FPaths::UserDir(), "./glimmerfen-user");
        FPaths::SetUserDir("/custom/user/");
        EXPECT_EQ(FPaths::UserDir(), "/custom/user");
        EXPECT_EQ(FPaths::SaveDir(), "/custom/user/SaveGames");
    }
}

TEST_F(FPathsTest, SavesAndLoadsTextAndBytes)
{
    const FString TextPath = FPaths::Combine(Root.string(), "new", "deeper", "notes.txt");
    EXPECT_TRUE(FPaths::SaveStringToFile("first", TextPath.Str())) << "missing folders are created";
    EXPECT_EQ(Load(TextPath), "first");
    // The lengths go from short to long to empty. The last step would expose a save that wrote
    // over the start of the old file and left its tail.
    EXPECT_TRUE(FPaths::SaveStringToFile("second, longer than the first", TextPath.Str()));
    EXPECT_EQ(Load(TextPath), "second, longer than the first");
    EXPECT_TRUE(FPaths::SaveStringToFile("", TextPath.Str()));
    EXPECT_EQ(Load(TextPath), "");
    EXPECT_TRUE(OtherFiles(fs::path(TextPath.Str()).parent_path(), {"notes.txt"}).empty()) << "no temporary file is left behind";

    // The pattern runs through all 256 byte values, because 31 is odd. Index 5 would hold 5 * 31 +
    // 7 = 162; it is set to zero so that code treating the data as text would stop near the start.
    std::vector<uint8> Bytes(200000);
    for (size_t I = 0; I < Bytes.size(); ++I)
        Bytes[I] = static_cast<uint8>(I * 31 + 7);
    Bytes[5] = 0;
    const FString BinPath = PathIn("data.bin");
    EXPECT_TRUE(FPaths::SaveArrayToFile(Bytes, BinPath.Str()));
    // Starts with content, to show that a load replaces the array and does not append to it.
    std::vector<uint8> Read = {1, 2, 3};
    EXPECT_TRUE(FPaths::LoadFileToArray(BinPath.Str(), Read));
    EXPECT_EQ(Read, Bytes);
    EXPECT_TRUE(FPaths::FileExists(BinPath.Str()));
    EXPECT_FALSE(FPaths::DirectoryExists(BinPath.Str()));
}

TEST_F(FPathsTest, MissingOrUnreadableFilesLoadAsNothing)
{
    // The stale content proves that a failed load clears its output, so a caller that ignores the
    // result does not go on with old data.
    FString Text = "stale";
    EXPECT_FALSE(FPaths::LoadFileToString(PathIn("missing.txt").Str(), Text));
    EXPECT_TRUE(Text.IsEmpty());
    std::vector<uint8> Bytes = {1};
    EXPECT_FALSE(FPaths::LoadFileToArray(Root.string(), Bytes)) << "a folder is not a file";
    EXPECT_TRUE(Bytes.empty());
    EXPECT_FALSE(FPaths::FileExists(""));
}

TEST_F(FPathsTest, ReadsAreRefusedWithAReasonForFoldersFifosAndFilesOverTheLimit)
{
    // Opening a FIFO for reading normally waits for a writer. None exists here, so a load that
    // tried it would hang instead of failing.
    ASSERT_EQ(::mkfifo(PathIn("fifo").Str().c_str(), 0600), 0);
    ASSERT_TRUE(FPaths::SaveStringToFile("12345", PathIn("five.txt").Str()));
    // A sparse 4 GB file: refused from its size alone, without reading or allocating it.
    { std::ofstream(PathIn("huge.sav").Str()); }
    // The unsigned 64-bit literal is needed: 4 << 30 is 4294967296, which does not fit a 32-bit
    // int.
    fs::resize_file(PathIn("huge.sav").Str(), 4ull << 30);
    // Reason is compared as a prefix, so the empty one on the loading row matches any error text.
    // The limit is inclusive: 5 bytes load with a limit of 5 and are refused with 4. The last row
    // stops before the limit's number, so it holds for any MaxSaveFileBytes below 4 GB.
    const struct
    {
        const char* Name;
        size_t Limit;
        bool bLoads;
        const char* Reason;
    } Cases[] = {
        {"missing", 100, false, "does not exist"},
        {"", 100, false, "is a folder, not a file"},
        {"fifo", 100, false, "is not a regular file"},
        {"five.txt", 5, true, ""},
        {"five.txt", 4, false, "is too large (5 bytes; the limit is 4)"},
        {"huge.sav", FPaths::MaxSaveFileBytes, false, "is too large (4294967296 bytes"},
    };
    for (const auto& Case : Cases)
    {
        FString Text = "stale";
        FString Error;
        EXPECT_EQ(FPaths::LoadFileToString(PathIn(Case.Name).Str(), Text, Case.Limit, &Error), Case.bLoads) << Case.Name;
        EXPECT_TRUE(Error.StartsWith(Case.Reason)) << Case.Name << ": " << Error;
        // The output is empty exactly when the load fails, whatever the reason for the refusal.
        EXPECT_EQ(Text.IsEmpty(), !Case.bLoads) << Case.Name;
    }
}

TEST_F(FPathsTest, StaleTemporaryFilesOfOurOwnNamingAreRemoved)
{
    // Pid 2^22 + 1 is above any pid Linux hands out by default, so that process is not running.
    const std::vector<std::string> Stale = {"Slot.sav.tmp4194305_0", "Slot.sav.tmp4194305_17"};
    // Each name misses the pattern or its owner still runs. The plain save has no temporary
    // suffix, our own process id is alive, "x" is not a number, "notes.tmp" carries no id,
    // "tmp12_" lacks the number after the underscore, and ".tmp1_2" has no file name in front.
    const std::vector<std::string> Kept = {"Slot.sav", "Slot.sav.tmp" + std::to_string(::getpid()) + "_3", "Slot.sav.tmpx_1",
                                           "notes.tmp", "Slot.sav.tmp12_", ".tmp1_2"};
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the removal runs.
    for (const auto& Name : Stale)
        std::ofstream(Root / Name) << "x";
    for (const auto& Name : Kept)
        std::ofstream(Root / Name) << "x";
    // The result is the number of files removed; a missing folder counts as none.
    EXPECT_EQ(FPaths::RemoveStaleTemporaryFiles(Root.string()), 2);
    for (const auto& Name : Stale)
        EXPECT_FALSE(fs::exists(Root / Name)) << Name;
    for (const auto& Name : Kept)
        EXPECT_TRUE(fs::exists(Root / Name)) << Name << " is not ours or still in use";
    EXPECT_EQ(FPaths::RemoveStaleTemporaryFiles((Root / "missing").string()), 0);
}

TEST_F(FPathsTest, MakeDirectoriesReportsWhetherTheFolderExists)
{
    EXPECT_TRUE(FPaths::MakeDirectories(PathIn("a/b/c").Str()));
    EXPECT_TRUE(FPaths::DirectoryExists(PathIn("a/b/c").Str()));
    EXPECT_TRUE(FPaths::MakeDirectories(PathIn("a/b/c").Str())) << "an existing folder is fine";
    // A regular file blocks the path both as its last part and as a parent, and the call returns
    // false in either case.
    ASSERT_TRUE(FPaths::SaveStringToFile("x", PathIn("file").Str()));
    EXPECT_FALSE(FPaths::MakeDirectories(PathIn("file").Str()));
    EXPECT_FALSE(FPaths::MakeDirectories(PathIn("file/sub").Str()));
    EXPECT_FALSE(FPaths::MakeDirectories(""));
}

TEST_F(FPathsTest, AFailedWriteLeavesTheOldFileUntouched)
{
    // A file-size limit makes the write itself fail part-way, as a full disk would; this works
    // even for root, which ignores permission bits.
    const FString Target = PathIn("GlimmerfenProgress_0.sav");
    ASSERT_TRUE(FPaths::SaveStringToFile("old progress", Target.Str()));

    rlimit Saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &Saved), 0);
    // Passing the limit raises SIGXFSZ, which ends the process by default. Once it is ignored, the
    // write returns an error instead, so this must come before the limit is lowered.
    const auto OldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit Small = Saved;
    // Only the soft limit changes; a process without privileges may raise it again up to the hard
    // limit. The 4096 bytes saved below go far beyond 64, while "old progress" was written before
    // the limit applied.
    Small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &Small), 0);

    // Until the limit is restored the checks use EXPECT, since a failed ASSERT returns at once and
    // would leave the limit on for later tests. The result is kept here and checked afterwards.
    bool bSaved = true;
    {
        FLogCapture Capture;
        bSaved = FPaths::SaveStringToFile(std::string(4096, 'n'), Target.Str());
        EXPECT_TRUE(Capture.Contains(LogPaths, ELogVerbosity::Warning, "GlimmerfenProgress_0.sav"));
    }
    ::setrlimit(RLIMIT_FSIZE, &Saved);
    // Restored after the limit, so the default action cannot strike while writes are still capped.
    std::signal(SIGXFSZ, OldHandler);

    EXPECT_FALSE(bSaved);
    EXPECT_EQ(Load(Target), "old progress");
    EXPECT_TRUE(OtherFiles(Root, {"GlimmerfenProgress_0.sav"}).empty()) << "the temporary file is removed";
}

TEST_F(FPathsTest, SavesThatCannotReachTheTargetFail)
{
    // Created first, so that it sees the warnings of all the failing saves below.
    FLogCapture Capture;
    // The target is a folder: the rename fails and the folder keeps its contents.
    ASSERT_TRUE(FPaths::SaveStringToFile("inside", PathIn("Slot/keep.txt").Str()));
    EXPECT_FALSE(FPaths::SaveStringToFile("data", PathIn("Slot").Str()));
    EXPECT_EQ(Load(PathIn("Slot/keep.txt")), "inside");
    EXPECT_TRUE(OtherFiles(Root, {"Slot"}).empty());

    // The parent "folder" is a regular file.
    ASSERT_TRUE(FPaths::SaveStringToFile("plain", PathIn("NotAFolder").Str()));
    EXPECT_FALSE(FPaths::SaveStringToFile("data", PathIn("NotAFolder/child.sav").Str()));
    EXPECT_EQ(Load(PathIn("NotAFolder")), "plain");

    // Neither an empty path nor one ending in a slash names a file to write.
    EXPECT_FALSE(FPaths::SaveStringToFile("data", ""));
    EXPECT_FALSE(FPaths::SaveStringToFile("data", PathIn("trailing/").Str()));
    // Four saves fail above, and each must log at least one warning on average; extra warnings are
    // allowed.
    EXPECT_GE(Capture.Count(LogPaths, ELogVerbosity::Warning), 4);
}

TEST_F(FPathsTest, SavingIntoAnUnwritableFolderFails)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root ignores folder permissions; the write-failure test covers this path";
    const FString Target = PathIn("locked/save.sav");
    ASSERT_TRUE(FPaths::SaveStringToFile("old", Target.Str()));
    // Without write permission, entries cannot be created or renamed in the folder. The old file
    // itself stays writable, so a save that overwrote it in place would succeed and fail this
    // test.
    fs::permissions(Root / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    FLogCapture Capture;
    EXPECT_FALSE(FPaths::SaveStringToFile("new", Target.Str()));
    // Must be undone before TearDown, which could not delete the file from a locked folder.
    fs::permissions(Root / "locked", fs::perms::owner_all);
    EXPECT_EQ(Load(Target), "old");
}

TEST_F(FPathsTest, ConcurrentSavesOfOneFileNeverMix)
{
    const FString Target = PathIn("shared.txt");
    constexpr int32 NumThreads = 8;
    std::vector<std::thread> Threads;
    // Each thread touches only its own element, so no lock is needed, and the counts are read
    // after the joins.
    std::vector<int32> Failures(NumThreads, 0);
    for (int32 T = 0; T < NumThreads; ++T)
        Threads.emplace_back([T, &Target, &Failures] {
            // Length and letter both identify the writer: thread 3 saves 50003 times 'd'.
            const std::string Content(50000 + T, static_cast<char>('a' + T));
            for (int32 I = 0; I < 10; ++I)
                if (!FPaths::SaveStringToFile(Content, Target.Str()))
                    ++Failures[T];
        });
    for (std::thread& Thread : Threads)
        Thread.join();
    for (int32 T = 0; T < NumThreads; ++T)
        EXPECT_EQ(Failures[T], 0);
    const FString Final = Load(Target);
    ASSERT_GE(Final.Len(), 50000);
    // The length names the writer whose save landed last. A mixture of two saves would show a
    // wrong letter or an impossible length; which thread wins does not matter.
    const int32 Writer = Final.Len() - 50000;
    ASSERT_LT(Writer, NumThreads);
    EXPECT_EQ(Final.Str(), std::string(50000 + Writer, static_cast<char>('a' + Writer)));
    EXPECT_TRUE(OtherFiles(Root, {"shared.txt"}).empty());
}
