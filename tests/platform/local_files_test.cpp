// The run directory's files on the real file system: atomic replacement, reads that refuse what
// is no plain file, renames that never replace, listings, a directory the program may not write
// to, the reason a failed write gives, and saves interrupted by SIGKILL at random moments. On
// Windows also a read-only file, a file another program holds open (for good, or for a moment as a
// scanner does), and Chinese names through the system's UTF-16 calls.

#include "platform/local_files.h"

#include "memo/memo_store.h"
#include "settings/settings_file.h"
#include "text/gbk.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include "held_file_windows.h"
#include "platform/file_retry_windows.h"

#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <set>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace helvord;
using namespace helvord::literals;

// A path of the file system from the program's UTF-8 path (std::filesystem would read a narrow
// string in the ANSI code page on Windows).
fs::path native(const std::string& utf8)
{
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string utf8Of(const fs::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

class TempDir {
public:
    TempDir()
    {
#ifdef _WIN32
        std::random_device random;
        const fs::path folder = fs::temp_directory_path() / ("helvord-files-" + std::to_string(random()));
        fs::create_directory(folder);
        path_ = utf8Of(folder);
#else
        std::string pattern = (fs::temp_directory_path() / "helvord-files-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
#endif
    }
    ~TempDir()
    {
        std::error_code ec;
        fs::permissions(native(path_), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(native(path_), ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string path(const std::string& name = {}) const { return name.empty() ? path_ : path_ + "/" + name; }

private:
    std::string path_;
};

void put(const std::string& path, const std::string& bytes)
{
    std::ofstream(native(path), std::ios::binary) << bytes;
}

std::string get(const std::string& path)
{
    std::ifstream in(native(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::set<std::string> entries(const std::string& directory)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(native(directory))) {
        names.insert(utf8Of(entry.path().filename()));
    }
    return names;
}

// A memo page holding a text, for saving without a window.
class TextOnlyMemo : public memo::MemoSurface {
public:
    void processEvents() override {}
    std::string memoText() const override { return text; }
    void replaceMemoText(const std::string& t) override { text = t; }
    void appendToMemo(const std::string& t) override { text += t; }
    void setMemoFont(const memo::MemoFont&) override {}
    void setMemoTextColour(std::uint32_t) override {}
    bool memoModified() const override { return false; }
    bool autoBackupChecked() const override { return backup; }
    void setAutoBackupChecked(bool checked) override { backup = checked; }
    void showMemoStatus(const std::string& t) override { status = t; }
    void setCurrentPage(int) override {}
    void setNavButtonChecked(int, bool) override {}
    void setPathText(const std::string&) override {}
    void setSaveTargetNote(const std::string&) override {}
    void setFileListDirectory(const std::string&) override {}
    void refreshFileList() override {}
    std::string selectedFileName() const override { return {}; }
    std::optional<memo::FontChoice> chooseFont() override { return std::nullopt; }

    std::string text;
    bool backup = false;
    std::string status;
};

class NowClock : public shell::Clock {
public:
    shell::LocalDateTime now() const override
    {
        const std::time_t t = std::time(nullptr);
        std::tm local{};
#ifdef _WIN32
        localtime_s(&local, &t);
#else
        localtime_r(&t, &local);
#endif
        return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
    }
};

TEST(LocalFiles, WriteAtomicallyCreatesAndReplacesWithoutLeftovers)
{
    TempDir dir;
    platform::LocalFileSystem files;
    const std::string path = dir.path("备忘录.txt");

    // Byte for byte: NUL, CR LF, a lone LF and Ctrl+Z stay as they are on every system.
    const std::string first("first\0line\r\nA\x1a" "B\n", 15);
    ASSERT_TRUE(files.writeAtomically(path, first));
    EXPECT_EQ(get(path), first);
    ASSERT_TRUE(files.writeAtomically(path, "second"));
    EXPECT_EQ(get(path), "second");
    EXPECT_EQ(entries(dir.path()), std::set<std::string>{"备忘录.txt"});

    // What cannot be replaced is left alone.
    fs::create_directory(native(dir.path("d.txt")));
    EXPECT_FALSE(files.writeAtomically(dir.path("d.txt"), "x"));
    EXPECT_TRUE(fs::is_directory(native(dir.path("d.txt"))));
    EXPECT_FALSE(files.writeAtomically(dir.path("missing/a.txt"), "x"));
    EXPECT_EQ(entries(dir.path()), (std::set<std::string>{"备忘录.txt", "d.txt"}));
}

TEST(LocalFiles, WriteAtomicallyKeepsPermissionsAndFollowsSymbolicLinks)
{
#ifdef _WIN32
    GTEST_SKIP() << "POSIX permission bits and symbolic links; Windows keeps attributes through ReplaceFileW";
#else
    TempDir dir;
    platform::LocalFileSystem files;
    const std::string path = dir.path("备忘录.txt");
    ASSERT_TRUE(files.writeAtomically(path, "first"));
    ::chmod(path.c_str(), 0640);
    ASSERT_TRUE(files.writeAtomically(path, "second"));
    EXPECT_EQ(get(path), "second");
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    // A symbolic link keeps pointing at the file, which gets the new content.
    fs::create_symlink(path, dir.path("link.txt"));
    ASSERT_TRUE(files.writeAtomically(dir.path("link.txt"), "third"));
    EXPECT_TRUE(fs::is_symlink(dir.path("link.txt")));
    EXPECT_EQ(get(path), "third");
    EXPECT_EQ(entries(dir.path()), (std::set<std::string>{"备忘录.txt", "link.txt"}));
#endif
}

TEST(LocalFiles, ReadsOnlyPlainFiles)
{
    TempDir dir;
    platform::LocalFileSystem files;
    put(dir.path("a.txt"), std::string("a\0\x1a" "b\r\n", 6));
    fs::create_directory(native(dir.path("d.txt")));
    std::vector<std::string> refused{"missing.txt", "d.txt"};
#ifndef _WIN32
    ASSERT_EQ(::mkfifo(dir.path("pipe.txt").c_str(), 0600), 0);
    refused.push_back("pipe.txt"); // Windows has no fifo in a folder
#endif

    EXPECT_EQ(files.readAll(dir.path("a.txt")), std::string("a\0\x1a" "b\r\n", 6));
    EXPECT_EQ(files.size(dir.path("a.txt")), 6u);
    EXPECT_TRUE(files.exists(dir.path("a.txt")));
    for (const std::string& name : refused) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(files.exists(dir.path(name)));
        EXPECT_FALSE(files.readAll(dir.path(name)).has_value()); // a fifo without writer must not block
        EXPECT_FALSE(files.size(dir.path(name)).has_value());
    }
    EXPECT_EQ(files.list(dir.path(), ".txt"), std::vector<std::string>{"a.txt"});

    std::string chunks;
    EXPECT_TRUE(platform::readFileInChunks(dir.path("a.txt"), [&](const unsigned char* data, std::size_t size) {
        chunks.append(reinterpret_cast<const char*>(data), size);
    }));
    EXPECT_EQ(chunks, std::string("a\0\x1a" "b\r\n", 6));
    EXPECT_FALSE(platform::readFileInChunks(dir.path("missing.txt"), [](const unsigned char*, std::size_t) {}));
}

TEST(LocalFiles, RenameNeverReplacesAndRemoveTakesFilesOnly)
{
    TempDir dir;
    platform::LocalFileSystem files;
    put(dir.path("a.txt"), "a");
    put(dir.path("b.txt"), "b");

    EXPECT_FALSE(files.renameNoReplace(dir.path("a.txt"), dir.path("b.txt")));
    EXPECT_EQ(get(dir.path("a.txt")), "a");
    EXPECT_EQ(get(dir.path("b.txt")), "b");
    EXPECT_TRUE(files.renameNoReplace(dir.path("a.txt"), dir.path("c.txt")));
    EXPECT_EQ(get(dir.path("c.txt")), "a");
    EXPECT_FALSE(files.renameNoReplace(dir.path("a.txt"), dir.path("e.txt")));

    fs::create_directory(dir.path("d"));
    EXPECT_FALSE(files.remove(dir.path("d")));
    EXPECT_FALSE(files.remove(dir.path("missing.txt")));
    EXPECT_TRUE(files.remove(dir.path("b.txt")));
    EXPECT_EQ(entries(dir.path()), (std::set<std::string>{"c.txt", "d"}));
}

TEST(LocalFiles, ReplacingRenameTakesFilesOverFilesOnly)
{
    TempDir dir;
    platform::LocalFileSystem files;
    put(dir.path("a.txt"), "a");
    put(dir.path("b.txt"), "b");
    fs::create_directory(dir.path("d"));
    fs::create_directory(dir.path("e"));

    EXPECT_TRUE(files.renameReplacing(dir.path("a.txt"), dir.path("b.txt")));
    EXPECT_EQ(get(dir.path("b.txt")), "a");
    EXPECT_TRUE(files.renameReplacing(dir.path("b.txt"), dir.path("c.txt")));
    EXPECT_EQ(get(dir.path("c.txt")), "a");

    EXPECT_FALSE(files.renameReplacing(dir.path("missing.txt"), dir.path("c.txt")));
    EXPECT_FALSE(files.renameReplacing(dir.path("c.txt"), dir.path("d")));
    EXPECT_FALSE(files.renameReplacing(dir.path("d"), dir.path("f")));
    EXPECT_FALSE(files.renameReplacing(dir.path("d"), dir.path("e")));
    EXPECT_EQ(get(dir.path("c.txt")), "a");
    EXPECT_EQ(entries(dir.path()), (std::set<std::string>{"c.txt", "d", "e"}));
}

TEST(LocalFiles, ListsMatchingPlainFilesSorted)
{
    TempDir dir;
    platform::LocalFileSystem files;
    for (const char* name : {"b.txt", "A.TXT", "备忘录.txt", "c.dat", "txt", ".hidden.txt.tmp1"}) {
        put(dir.path(name), "x");
    }
    fs::create_directory(dir.path("folder.txt"));
    EXPECT_EQ(files.list(dir.path(), ".txt"), (std::vector<std::string>{"A.TXT", "b.txt", "备忘录.txt"}));
    EXPECT_TRUE(files.list(dir.path("missing"), ".txt").empty());
}

#ifndef _WIN32
// Runs body as an unprivileged user in a child process (root may write anywhere). The child's
// exit code is body's; 77 means the test cannot drop privileges here.
int runUnprivileged(const std::function<int()>& body)
{
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            ::_exit(77);
        }
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}
#endif

TEST(LocalFiles, AReadOnlyRunDirectoryLosesNothing)
{
#ifdef _WIN32
    GTEST_SKIP() << "POSIX folder permissions and another user; Windows: ARefusedReplacementLosesNothing";
#else
    TempDir dir;
    const std::string memoPath = dir.path("备忘录.txt");
    const std::string iniPath = dir.path("Borvane.ini");
    put(memoPath, "old memo");
    put(iniPath, "[s]\r\nk=1\r\n");
    ::chmod(memoPath.c_str(), 0666);
    ::chmod(iniPath.c_str(), 0666);
    ::chmod(dir.path().c_str(), 0555);

    const int result = runUnprivileged([&] {
        platform::LocalFileSystem files;
        int failures = 0;
        // The files themselves are writable, but no temporary file can be made beside them.
        failures += files.writeAtomically(memoPath, "new") ? 1 : 0;
        settings::SettingsFile settingsFile(files, dir.path());
        failures += settingsFile.profile().write("s", "k", "2") ? 2 : 0;
        NowClock clock;
        TextOnlyMemo page;
        page.text = "new memo";
        page.backup = true;
        memo::MemoStore store(files, settingsFile, clock, page, dir.path());
        // The backup the option asks for is the first file that cannot be written: the save
        // stops there and names it.
        failures += store.saveMemo() ? 4 : 0;
        failures += page.status.starts_with("保存备忘录内容到文件失败！@_@ 无法写入文件：备忘录("_gbk) ? 0 : 8;
        return failures;
    });
    if (result == 77) {
        GTEST_SKIP() << "cannot drop privileges";
    }
    EXPECT_EQ(result, 0);
    EXPECT_EQ(get(memoPath), "old memo");
    EXPECT_EQ(get(iniPath), "[s]\r\nk=1\r\n");
    EXPECT_EQ(entries(dir.path()), (std::set<std::string>{"备忘录.txt", "Borvane.ini"}));

    // A file that may not be written is not replaced either, although its directory is writable.
    ::chmod(dir.path().c_str(), 0777);
    ::chmod(memoPath.c_str(), 0444);
    EXPECT_EQ(runUnprivileged([&] { return platform::LocalFileSystem().writeAtomically(memoPath, "new") ? 1 : 0; }),
              0);
    EXPECT_EQ(get(memoPath), "old memo");
#endif
}

// A write that fails says why, in terms the user can act on, and leaves nothing behind: a folder
// that does not exist, a path through a file, a name that is a folder's; on POSIX a folder the
// user may not write to (as another user: root may write anywhere).
TEST(LocalFiles, FailedWritesSayWhy)
{
    using Reason = platform::WriteFailure::Reason;
    TempDir dir;
    put(dir.path("file.txt"), "kept");
    fs::create_directory(native(dir.path("文件夹.png")));
    const struct {
        std::string path;
        Reason reason;
    } cases[] = {
        {dir.path("missing/走势.csv"), Reason::PathMissing},
        {dir.path("file.txt/走势.csv"), Reason::PathMissing},
        {dir.path("文件夹.png"), Reason::IsFolder},
        {dir.path("folder/"), Reason::PathMissing},
    };
    for (const auto& c : cases) {
        const std::optional<platform::WriteFailure> failure = platform::writeFileAtomically(c.path, "new");
        ASSERT_TRUE(failure) << c.path;
        EXPECT_EQ(failure->reason, c.reason) << c.path;
        EXPECT_NE(failure->code, 0) << c.path;
    }
    EXPECT_EQ(get(dir.path("file.txt")), "kept");
    EXPECT_EQ(entries(dir.path()), (std::set<std::string>{"file.txt", "文件夹.png"}));
    EXPECT_TRUE(fs::is_empty(native(dir.path("文件夹.png"))));
    EXPECT_FALSE(platform::writeFileAtomically(dir.path("走势.csv"), "new"));
    EXPECT_EQ(get(dir.path("走势.csv")), "new");

#ifndef _WIN32
    ::chmod(dir.path().c_str(), 0555);
    const int result = runUnprivileged([&] {
        const std::optional<platform::WriteFailure> failure =
            platform::writeFileAtomically(dir.path("另一个.csv"), "new");
        return failure && failure->reason == Reason::NoPermission && failure->code == EACCES ? 0 : 1;
    });
    ::chmod(dir.path().c_str(), 0777);
    if (result == 77) {
        GTEST_SKIP() << "cannot drop privileges";
    }
    EXPECT_EQ(result, 0);
#endif
}

#ifdef _WIN32
// A read-only file, and a file another program holds open without letting others write or
// delete it, are not replaced: false, the old content stays, no temporary file is left. Once the
// other program lets go, the same write succeeds. Chinese names go through the UTF-16 calls.
TEST(LocalFiles, ARefusedReplacementLosesNothing)
{
    TempDir dir;
    platform::LocalFileSystem files;
    const std::string memoPath = dir.path("备忘录.txt");
    put(memoPath, "old memo");
    const std::wstring wide = native(memoPath).wstring();

    ASSERT_TRUE(::SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(files.writeAtomically(memoPath, "new"));
    EXPECT_EQ(platform::writeFileAtomically(memoPath, "new")->reason,
              platform::WriteFailure::Reason::NoPermission);
    EXPECT_EQ(get(memoPath), "old memo");
    ASSERT_TRUE(::SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL));

    HANDLE held = ::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(files.writeAtomically(memoPath, "new"));
    EXPECT_EQ(platform::writeFileAtomically(memoPath, "new")->reason,
              platform::WriteFailure::Reason::FileInUse);
    EXPECT_EQ(files.readAll(memoPath), "old memo"); // reading shares with the holder
    ::CloseHandle(held);
    EXPECT_EQ(entries(dir.path()), std::set<std::string>{"备忘录.txt"});

    ASSERT_TRUE(files.writeAtomically(memoPath, "new"));
    EXPECT_EQ(get(memoPath), "new");
    ASSERT_TRUE(files.renameNoReplace(memoPath, dir.path("开奖记录.txt")));
    EXPECT_EQ(files.list(dir.path(), ".TXT"), std::vector<std::string>{"开奖记录.txt"});
    EXPECT_EQ(files.size(dir.path("开奖记录.txt")), 3u);
    EXPECT_TRUE(files.remove(dir.path("开奖记录.txt")));
    EXPECT_TRUE(entries(dir.path()).empty());
}

// Only the errors of a file held open elsewhere are tried again: ten tries, the waits between them
// growing from 20 ms, 0.9 s in all; any other error ends at once. The last code is the answer.
TEST(LocalFiles, OnlyAHeldFileIsTriedAgainForAboutASecond)
{
    std::vector<DWORD> waits;
    const auto record = [&](DWORD ms) { waits.push_back(ms); };
    for (const DWORD held : {ERROR_SHARING_VIOLATION, ERROR_LOCK_VIOLATION, ERROR_ACCESS_DENIED,
                             ERROR_UNABLE_TO_MOVE_REPLACEMENT, ERROR_UNABLE_TO_MOVE_REPLACEMENT_2,
                             ERROR_UNABLE_TO_REMOVE_REPLACED}) {
        waits.clear();
        int tries = 0;
        EXPECT_EQ(platform::retryWhileHeld([&] {
            ++tries;
            return held;
        }, record), held);
        EXPECT_EQ(::GetLastError(), held);
        EXPECT_EQ(tries, 10) << held;
        EXPECT_EQ(waits, (std::vector<DWORD>{20, 40, 60, 80, 100, 120, 140, 160, 180})) << held;
    }
    waits.clear();
    int tries = 0;
    EXPECT_EQ(platform::retryWhileHeld(
                  [&] { return ++tries < 3 ? DWORD{ERROR_SHARING_VIOLATION} : DWORD{ERROR_SUCCESS}; }, record),
              DWORD{ERROR_SUCCESS});
    EXPECT_EQ(tries, 3);
    EXPECT_EQ(waits, (std::vector<DWORD>{20, 40}));
    for (const DWORD other : {ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, ERROR_ALREADY_EXISTS, ERROR_FILE_EXISTS,
                              ERROR_DISK_FULL, ERROR_INVALID_NAME, ERROR_WRITE_PROTECT}) {
        waits.clear();
        tries = 0;
        EXPECT_EQ(platform::retryWhileHeld([&] {
            ++tries;
            return other;
        }, record), other);
        EXPECT_EQ(tries, 1) << other;
        EXPECT_TRUE(waits.empty()) << other;
    }
}

// A file that another program holds open without sharing for a moment (300 ms, as a scanner does
// after a save) is replaced once it lets go. Held for longer than the tries (until the write has
// given up), it stays as it was, the write says it is in use (文件被占用) and leaves nothing.
TEST(LocalFiles, AFileHeldForAMomentIsReplacedOnceLetGo)
{
    using namespace std::chrono_literals;
    TempDir dir;
    const std::string path = dir.path("设置.ini");
    put(path, "old");
    {
        helvord::testing::HeldFile held(native(path), 300ms);
        ASSERT_TRUE(held.isHeld());
        const std::optional<platform::WriteFailure> failure = platform::writeFileAtomically(path, "new");
        EXPECT_FALSE(failure) << failure->code;
    }
    EXPECT_EQ(get(path), "new");
    EXPECT_EQ(entries(dir.path()), std::set<std::string>{"设置.ini"});

    {
        helvord::testing::HeldFile held(native(path));
        ASSERT_TRUE(held.isHeld());
        const std::optional<platform::WriteFailure> failure = platform::writeFileAtomically(path, "newer");
        held.letGo();
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->reason, platform::WriteFailure::Reason::FileInUse) << failure->code;
    }
    EXPECT_EQ(get(path), "new");
    EXPECT_EQ(entries(dir.path()), std::set<std::string>{"设置.ini"});
}

// The same for the renames: the file renamed, or the one a replacing rename takes the place of,
// held for a moment is waited for; held for longer, nothing changes.
TEST(LocalFiles, ARenameWaitsForAFileHeldForAMoment)
{
    using namespace std::chrono_literals;
    TempDir dir;
    platform::LocalFileSystem files;
    const std::string download = dir.path("Borvane.exe.tmp");
    const std::string installed = dir.path("开奖助手.exe");
    put(download, "new program");
    {
        helvord::testing::HeldFile held(native(download), 300ms);
        ASSERT_TRUE(held.isHeld());
        EXPECT_TRUE(files.renameNoReplace(download, installed));
    }
    EXPECT_EQ(get(installed), "new program");
    put(download, "newer program");
    {
        helvord::testing::HeldFile held(native(download), 300ms);
        ASSERT_TRUE(held.isHeld());
        EXPECT_TRUE(files.renameReplacing(download, installed));
    }
    EXPECT_EQ(get(installed), "newer program");
    EXPECT_EQ(entries(dir.path()), std::set<std::string>{"开奖助手.exe"});

    put(download, "newest program");
    {
        helvord::testing::HeldFile held(native(download));
        ASSERT_TRUE(held.isHeld());
        EXPECT_FALSE(files.renameNoReplace(download, dir.path("其他.exe")));
        EXPECT_FALSE(files.renameReplacing(download, installed));
    }
    EXPECT_EQ(get(installed), "newer program");
    EXPECT_EQ(get(download), "newest program");
    EXPECT_EQ(entries(dir.path()), (std::set<std::string>{"Borvane.exe.tmp", "开奖助手.exe"}));
}
#endif

// A child saves the memo (with and without backups) and rewrites a settings key in a loop until it
// is killed at a random moment. Whatever the moment, the memo file, every backup and the settings
// file hold one complete version, old or new.
TEST(LocalFiles, SavesKilledAtRandomMomentsLeaveCompleteFiles)
{
#ifdef _WIN32
    GTEST_SKIP() << "kills a forked child with SIGKILL; Windows has neither fork nor signals";
#else
    TempDir dir;
    std::string textA;
    std::string textB;
    for (int i = 0; i < 6000; ++i) {
        textA += "A line of the memo, number " + std::to_string(i) + "\r\n";
        textB += "第二种内容，行 "_gbk + std::to_string(i) + "\r\n";
    }
    const std::string valueA(3000, 'a');
    const std::string valueB(5000, 'b');
    const std::string memoPath = dir.path("备忘录.txt");
    const std::string iniPath = dir.path("Borvane.ini");
    const std::string iniHead = "; kept\r\n[other]\r\nx=1\r\n\r\n";
    put(memoPath, textA);
    put(iniPath, iniHead + "[s]\r\nk=" + valueA + "\r\n");

    constexpr int kRounds = 200;
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> pause(0, 20000); // microseconds
    int memoA = 0;
    int memoB = 0;
    int leftovers = 0;
    for (int round = 0; round < kRounds; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            platform::LocalFileSystem files;
            settings::SettingsFile settingsFile(files, dir.path());
            NowClock clock;
            TextOnlyMemo page;
            page.backup = round % 2 == 1;
            memo::MemoStore store(files, settingsFile, clock, page, dir.path());
            for (int i = 0;; ++i) {
                page.text = i % 2 == 0 ? textB : textA;
                store.saveMemo();
                static_cast<void>(settingsFile.profile().write("s", "k", i % 2 == 0 ? valueB : valueA));
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        const std::string memo = get(memoPath);
        ASSERT_TRUE(memo == textA || memo == textB) << "round " << round << ": memo of " << memo.size() << " bytes";
        (memo == textA ? memoA : memoB) += 1;
        const std::string ini = get(iniPath);
        ASSERT_TRUE(ini == iniHead + "[s]\r\nk=" + valueA + "\r\n" || ini == iniHead + "[s]\r\nk=" + valueB + "\r\n")
            << "round " << round << ": settings file of " << ini.size() << " bytes";
        for (const std::string& name : entries(dir.path())) {
            if (name.front() == '.') {
                // A temporary file of the save that was cut off: never under a name the program reads.
                fs::remove(dir.path(name));
                ++leftovers;
            } else if (name != "备忘录.txt" && name != "Borvane.ini") {
                const std::string backup = get(dir.path(name));
                ASSERT_TRUE(backup == textA || backup == textB) << name << " of " << backup.size() << " bytes";
            }
        }
    }
    std::cout << kRounds << " kills: memo left with the first text " << memoA << " times, with the second " << memoB
              << " times; " << leftovers << " temporary files of cut-off saves removed\n";
    RecordProperty("kills", kRounds);
    EXPECT_GT(memoA + memoB, 0);
#endif
}

} // namespace
