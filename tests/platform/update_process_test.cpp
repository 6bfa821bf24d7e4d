// The running program as a process: its executable, making a file executable and starting a
// program without waiting for it.

#include "platform/process.h"
#include "update_test_keys.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#ifdef _WIN32
#include "current_user_windows.h"

#include <windows.h>
#include <aclapi.h>
#include <sddl.h>
#endif

#include <fstream>
#include <iterator>

#include <chrono>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using helvord::testing::readText;
using helvord::testing::writeText;

TEST(UpdateProcess, AStartedProgramRunsInItsFolderWithoutBeingWaitedFor)
{
#ifdef _WIN32
    GTEST_SKIP() << "a shell script and the execute bit; Windows: AStartedWindowsProgramRunsInItsFolder";
#else
    std::random_device random;
    const fs::path folder_ = fs::temp_directory_path() / ("helvord-process-" + std::to_string(random()));
    fs::create_directories(folder_ / "run");
    const fs::path program = folder_ / "run" / "Helvord2024 build 20240301";
    writeText(program, "#!/bin/sh\nsleep 1\npwd > started.txt\n");
    helvord::platform::SystemProcess process([] {});
    ASSERT_TRUE(process.makeExecutable(program.string()));
    struct stat status {};
    ASSERT_EQ(stat(program.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0755U);

    const fs::path marker = folder_ / "run" / "started.txt";
    ASSERT_TRUE(process.startProgram(program.string(), (folder_ / "run").string()));
    EXPECT_FALSE(fs::exists(marker)); // the program sleeps a second before it writes
    for (int i = 0; i < 200 && !fs::exists(marker); ++i) {
        std::this_thread::sleep_for(50ms);
    }
    ASSERT_TRUE(fs::exists(marker));
    EXPECT_EQ(readText(marker), fs::canonical(folder_ / "run").string() + "\n");

    EXPECT_FALSE(process.startProgram((folder_ / "run" / "missing").string(), (folder_ / "run").string()));
    EXPECT_EQ(fs::canonical(helvord::platform::runningExecutablePath()), fs::canonical("/proc/self/exe"));
    EXPECT_EQ(helvord::platform::SystemProcess([] {}, "/x/helvord").executablePath(), "/x/helvord");
    fs::remove_all(folder_);
#endif
}

#ifdef _WIN32
fs::path native(const std::string& utf8)
{
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

// The stand-in program (tests/tools/started_marker.cpp) as a downloaded new version in a folder
// with a Chinese name: started there, not waited for, writing its folder a second later.
TEST(UpdateProcess, AStartedWindowsProgramRunsInItsFolder)
{
    std::random_device random;
    const fs::path folder = fs::temp_directory_path() / ("helvord-process-" + std::to_string(random()));
    const fs::path run = folder / native("运行");
    fs::create_directories(run);
    const fs::path program = run / "Helvord2024 build 20240301.exe";
    fs::copy_file(HELVORD_STARTED_MARKER, program);
    const std::u8string programText = program.u8string();
    const std::string programPath(programText.begin(), programText.end());
    const std::u8string runText = run.u8string();
    const std::string runPath(runText.begin(), runText.end());

    helvord::platform::SystemProcess process([] {});
    EXPECT_TRUE(process.makeExecutable(programPath)); // no execute bit: the file only has to be there
    EXPECT_FALSE(process.makeExecutable(runPath + "/missing.exe"));

    const fs::path marker = run / "started.txt";
    ASSERT_TRUE(process.startProgram(programPath, runPath));
    EXPECT_FALSE(fs::exists(marker)); // the program sleeps a second before it writes
    for (int i = 0; i < 200 && !fs::exists(marker); ++i) {
        std::this_thread::sleep_for(50ms);
    }
    ASSERT_TRUE(fs::exists(marker));
    std::this_thread::sleep_for(200ms); // written and closed
    std::ifstream in(marker, std::ios::binary);
    std::string written(std::istreambuf_iterator<char>(in), {});
    in.close();
    ASSERT_FALSE(written.empty());
    written.pop_back();
    EXPECT_TRUE(fs::equivalent(native(written), run)) << written;

    EXPECT_FALSE(process.startProgram(runPath + "/missing.exe", runPath));
    const fs::path self = native(helvord::platform::runningExecutablePath());
    EXPECT_EQ(self.filename(), "helvord_platform_tests.exe");
    EXPECT_TRUE(fs::exists(self));
    EXPECT_EQ(helvord::platform::SystemProcess([] {}, "C:/x/helvord.exe").executablePath(), "C:/x/helvord.exe");
    std::error_code ec;
    for (int i = 0; i < 50 && fs::remove_all(folder, ec) == static_cast<std::uintmax_t>(-1); ++i) {
        std::this_thread::sleep_for(100ms); // the program may still be ending
    }
}

// The string form of the SID of the user running this process.
std::wstring userSid()
{
    const std::vector<unsigned char> user = helvord::testing::currentUser();
    wchar_t* text = nullptr;
    if (user.empty() || !ConvertSidToStringSidW(reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid, &text)) {
        return {};
    }
    std::wstring sid(text);
    LocalFree(text);
    return sid;
}

// One entry of an access list: who, what, and its flags (inheritance).
struct Entry {
    std::wstring sid;
    DWORD mask = 0;
    BYTE flags = 0;
};

// A file's or folder's access list as read back from the system.
struct AccessList {
    bool read = false;
    bool isProtected = false; // nothing inherited from the folder
    std::vector<Entry> allowed;

    // Who may do what, whatever the flags: the pairs of SID and rights, sorted.
    std::set<std::pair<std::wstring, DWORD>> grants(BYTE neededFlag = 0) const
    {
        std::set<std::pair<std::wstring, DWORD>> out;
        for (const Entry& entry : allowed) {
            if ((entry.flags & neededFlag) == neededFlag) {
                out.insert({entry.sid, entry.mask});
            }
        }
        return out;
    }
};

AccessList accessListOf(const fs::path& path)
{
    AccessList list;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    PACL acl = nullptr;
    if (GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &acl,
                              nullptr, &descriptor)
        != ERROR_SUCCESS) {
        return list;
    }
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    list.read = acl != nullptr && GetSecurityDescriptorControl(descriptor, &control, &revision);
    list.isProtected = (control & SE_DACL_PROTECTED) != 0;
    for (DWORD i = 0; acl != nullptr && i < acl->AceCount; ++i) {
        void* ace = nullptr;
        wchar_t* sid = nullptr;
        if (!GetAce(acl, i, &ace) || static_cast<ACE_HEADER*>(ace)->AceType != ACCESS_ALLOWED_ACE_TYPE
            || !ConvertSidToStringSidW(&static_cast<ACCESS_ALLOWED_ACE*>(ace)->SidStart, &sid)) {
            list.read = false; // a denying entry, or one not understood: not what this test builds
            continue;
        }
        const auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
        list.allowed.push_back({sid, allowed->Mask, allowed->Header.AceFlags});
        LocalFree(sid);
    }
    LocalFree(descriptor);
    return list;
}

// Wine keeps no access lists of its own: it makes one up from the file's Unix permission bits, so
// it never reports a protected list or an inherited entry (its inheritance shows only in the
// entries a file gets from its folder).
bool runningUnderWine()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// The verified download keeps the protected owner-only access list it was created with when it
// is renamed into the program's folder; making it executable gives it its folder's list instead:
// exactly the entries the folder passes on to its files (everyone may read and run it), and on
// Windows a list that is not protected, every entry marked inherited.
TEST(UpdateProcess, TheInstalledProgramTakesItsFoldersAccessList)
{
    std::random_device random;
    const fs::path folder = fs::temp_directory_path() / ("helvord-access-" + std::to_string(random()));
    const fs::path run = folder / native("运行");
    fs::create_directories(run);
    const std::wstring user = userSid();
    ASSERT_FALSE(user.empty());
    constexpr DWORD readAndRun = FILE_GENERIC_READ | FILE_GENERIC_EXECUTE;

    // The program's folder as a folder on an NTFS volume: its user may do anything, everyone may
    // read and run its files, and the entries pass on to the files in it.
    PSECURITY_DESCRIPTOR folderSd = nullptr;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(
        (L"D:P(A;OICI;FA;;;" + user + L")(A;OICI;FRFX;;;WD)").c_str(), SDDL_REVISION_1, &folderSd, nullptr));
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    PACL folderAcl = nullptr;
    ASSERT_TRUE(GetSecurityDescriptorDacl(folderSd, &present, &folderAcl, &defaulted));
    std::wstring runName = run.wstring();
    ASSERT_EQ(SetNamedSecurityInfoW(runName.data(), SE_FILE_OBJECT,
                                    DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                    folderAcl, nullptr),
              static_cast<DWORD>(ERROR_SUCCESS));
    LocalFree(folderSd);
    const AccessList folderList = accessListOf(run);
    ASSERT_TRUE(folderList.read);
    const auto passedOn = folderList.grants(OBJECT_INHERIT_ACE);
    ASSERT_TRUE(passedOn.count({L"S-1-1-0", readAndRun})) << "everyone may read and run the folder's files";

    // The download as the downloader creates it: a protected list with one entry, its user's.
    const fs::path program = run / native("开奖助手.exe");
    PSECURITY_DESCRIPTOR ownerOnly = nullptr;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW((L"D:P(A;;FA;;;" + user + L")").c_str(),
                                                                     SDDL_REVISION_1, &ownerOnly, nullptr));
    SECURITY_ATTRIBUTES attributes{sizeof attributes, ownerOnly, FALSE};
    const HANDLE file = CreateFileW(program.c_str(), GENERIC_WRITE, 0, &attributes, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    LocalFree(ownerOnly);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);

    const bool wine = runningUnderWine();
    const AccessList before = accessListOf(program);
    ASSERT_TRUE(before.read);
    EXPECT_NE(before.grants(), passedOn);
    for (const Entry& entry : before.allowed) {
        EXPECT_TRUE(entry.sid == user || entry.sid == L"S-1-5-18") << "only its user (and the system)";
    }
    if (!wine) {
        EXPECT_TRUE(before.isProtected);
        EXPECT_TRUE(before.grants(INHERITED_ACE).empty());
    }

    const std::u8string programText = program.u8string();
    helvord::platform::SystemProcess process([] {});
    EXPECT_TRUE(process.makeExecutable(std::string(programText.begin(), programText.end())));

    const AccessList after = accessListOf(program);
    ASSERT_TRUE(after.read);
    EXPECT_EQ(after.grants(), passedOn);
    EXPECT_FALSE(after.isProtected);
    if (!wine) {
        EXPECT_EQ(after.grants(INHERITED_ACE), passedOn) << "every entry inherited";
    } else {
        ::testing::Test::RecordProperty("access_flags", "Wine keeps no protection or inheritance flags");
    }
    fs::remove_all(folder);
}
#endif

} // namespace
