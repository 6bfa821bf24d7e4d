// The background transfers of the update against the maker's server on 127.0.0.1 and against a
// server that stops sending: the events and their order, the bytes written, the bounds in time,
// and stopping.

#include "kit/maker_server.h"
#include "platform/downloader.h"
#include "update_stalling_server.h"
#include "update_test_keys.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include "current_user_windows.h"
#include "held_file_windows.h"

#include <windows.h>
#include <aclapi.h>
#else
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#endif

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <random>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using helvord::kit::MakerServer;
using helvord::platform::BackgroundDownloader;
using helvord::platform::BackgroundRead;
using helvord::testing::readText;
using helvord::testing::StallingServer;
using helvord::testing::writeText;
using Clock = std::chrono::steady_clock;

// Collects what a worker hands over and lets the test wait for the end.
class Recorder {
public:
    void event(int code, double value)
    {
        const std::lock_guard lock(mutex_);
        events_.push_back({code, value});
        ended_ = ended_ || code == BackgroundDownloader::kEndedEvent;
        changed_.notify_all();
    }
    void read(std::string bytes)
    {
        const std::lock_guard lock(mutex_);
        body_ = std::move(bytes);
        ended_ = true;
        changed_.notify_all();
    }
    bool waitForEnd(std::chrono::milliseconds limit)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit, [this] { return ended_; });
    }
    std::vector<std::pair<int, double>> events()
    {
        const std::lock_guard lock(mutex_);
        return events_;
    }
    std::string body()
    {
        const std::lock_guard lock(mutex_);
        return body_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::pair<int, double>> events_;
    std::string body_;
    bool ended_ = false;
};

class TransferTest : public ::testing::Test {
protected:
    TransferTest()
    {
        std::random_device random;
        folder_ = fs::temp_directory_path() / ("helvord-transfer-" + std::to_string(random()));
        fs::create_directories(folder_ / "server" / "down");
        fs::create_directories(folder_ / "run");
    }
    ~TransferTest() override { fs::remove_all(folder_); }

    fs::path folder_;
};

#ifdef _WIN32
// True when the file's access list lets in the user running this process and nobody else (the
// system's own account aside, which Wine lists for the owner's group).
bool onlyTheOwnerMayOpen(const fs::path& file)
{
    const std::vector<unsigned char> user = helvord::testing::currentUser();
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    PACL acl = nullptr;
    if (user.empty()
        || GetNamedSecurityInfoW(file.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &acl,
                                 nullptr, &descriptor)
               != ERROR_SUCCESS) {
        return false;
    }
    const PSID owner = reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid;
    SID_IDENTIFIER_AUTHORITY ntAuthority = SECURITY_NT_AUTHORITY;
    PSID system = nullptr;
    AllocateAndInitializeSid(&ntAuthority, 1, SECURITY_LOCAL_SYSTEM_RID, 0, 0, 0, 0, 0, 0, 0, &system);
    bool ownerIn = false;
    bool othersIn = acl == nullptr; // no list at all: everybody may open it
    for (DWORD i = 0; acl != nullptr && i < acl->AceCount; ++i) {
        void* ace = nullptr;
        if (!GetAce(acl, i, &ace) || static_cast<ACE_HEADER*>(ace)->AceType != ACCESS_ALLOWED_ACE_TYPE) {
            continue;
        }
        PSID who = &static_cast<ACCESS_ALLOWED_ACE*>(ace)->SidStart;
        if (EqualSid(who, owner)) {
            ownerIn = true;
        } else if (system == nullptr || !EqualSid(who, system)) {
            othersIn = true;
        }
    }
    if (system != nullptr) {
        FreeSid(system);
    }
    LocalFree(descriptor);
    return ownerIn && !othersIn;
}
#endif

std::string programBytes(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i * 7 + i / 1000) % 256);
    }
    return bytes;
}

TEST_F(TransferTest, ADownloadReportsItsTotalThenItsWholeEnd)
{
    const std::string program = programBytes(3 * 1024 * 1024 + 17);
    writeText(folder_ / "server" / "down" / "Borvane.exe", program);
    MakerServer server((folder_ / "server").string());
    BackgroundDownloader downloader;
    Recorder recorder;
    const fs::path target = folder_ / "run" / "Borvane.exe.tmp";
    writeText(target, "an older, longer file that is truncated first" + std::string(5000000, 'x'));
    ASSERT_TRUE(downloader.addTask(server.baseUrl() + "/down/Borvane.exe", target.string(),
                                   [&](int code, double value) { recorder.event(code, value); }));
    ASSERT_TRUE(recorder.waitForEnd(30s));
    const auto events = recorder.events();
    ASSERT_EQ(events.size(), 2U);
    EXPECT_EQ(events[0], std::make_pair(3, static_cast<double>(program.size())));
    EXPECT_EQ(events[1], std::make_pair(4, 1.0));
    EXPECT_EQ(downloader.bytesDone(), program.size());
    EXPECT_TRUE(readText(target) == program);
    // Nobody else may read or change the download before it is checked.
#ifdef _WIN32
    EXPECT_TRUE(onlyTheOwnerMayOpen(target));
#else
    struct stat status {};
    ASSERT_EQ(stat(target.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600U);
#endif

    // The component takes the next task once the last one has ended.
    Recorder again;
    ASSERT_TRUE(downloader.addTask(server.baseUrl() + "/down/missing.exe", target.string(),
                                   [&](int code, double value) { again.event(code, value); }));
    ASSERT_TRUE(again.waitForEnd(30s));
    // An error answer ends the task as failed, and its body is never taken for the file.
    EXPECT_EQ(again.events(), (std::vector<std::pair<int, double>>{{4, 0.0}}));
    EXPECT_EQ(fs::file_size(target), 0U);
}

TEST_F(TransferTest, AStalledDownloadIsAbandoned)
{
    const std::string part(40000, 'p');
    StallingServer server({}, {{"/down/Borvane.exe", StallingServer::okHeader(100000) + part}});
    BackgroundDownloader::Limits limits;
    limits.stallTime = 1s;
    BackgroundDownloader downloader(limits);
    Recorder recorder;
    const auto started = Clock::now();
    ASSERT_TRUE(downloader.addTask(server.baseUrl() + "/down/Borvane.exe", (folder_ / "run" / "t").string(),
                                   [&](int code, double value) { recorder.event(code, value); }));
    ASSERT_TRUE(recorder.waitForEnd(20s)) << "the stalled transfer was never abandoned";
    EXPECT_LT(Clock::now() - started, 10s);
    EXPECT_EQ(recorder.events(), (std::vector<std::pair<int, double>>{{3, 100000.0}, {4, 0.0}}));
    EXPECT_EQ(downloader.bytesDone(), part.size());
}

// The stall watch runs from the start: a server that takes the request and never answers is
// abandoned as one that stops in the middle of the body.
TEST_F(TransferTest, ADownloadWhoseAnswerNeverComesIsAbandoned)
{
    StallingServer server({}, {{"/down/Borvane.exe", ""}});
    BackgroundDownloader::Limits limits;
    limits.stallTime = 1s;
    BackgroundDownloader downloader(limits);
    Recorder recorder;
    const auto started = Clock::now();
    ASSERT_TRUE(downloader.addTask(server.baseUrl() + "/down/Borvane.exe", (folder_ / "run" / "t").string(),
                                   [&](int code, double value) { recorder.event(code, value); }));
    ASSERT_TRUE(recorder.waitForEnd(20s)) << "the silent transfer was never abandoned";
    EXPECT_LT(Clock::now() - started, 10s);
    EXPECT_EQ(recorder.events(), (std::vector<std::pair<int, double>>{{4, 0.0}}));
    EXPECT_EQ(downloader.bytesDone(), 0U);
}

TEST_F(TransferTest, StoppingEndsARunningDownloadAtOnce)
{
    StallingServer server({}, {{"/down/Borvane.exe", StallingServer::okHeader(100000) + "abc"}});
    BackgroundDownloader downloader; // the stall limit of 30 s would take far longer
    Recorder recorder;
    ASSERT_TRUE(downloader.addTask(server.baseUrl() + "/down/Borvane.exe", (folder_ / "run" / "t").string(),
                                   [&](int code, double value) { recorder.event(code, value); }));
    while (downloader.bytesDone() < 3) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_FALSE(downloader.addTask(server.baseUrl() + "/x", (folder_ / "run" / "u").string(), [](int, double) {}));
    const auto stopping = Clock::now();
    downloader.stop();
    EXPECT_LT(Clock::now() - stopping, 5s);
    EXPECT_EQ(recorder.events().back(), std::make_pair(4, 0.0));
}

// A target that cannot be created, or that fills up: the task ends as not written (value 2),
// which the update tells apart from a transfer that failed.
TEST_F(TransferTest, ATargetThatCannotBeCreatedEndsAsNotWritten)
{
    BackgroundDownloader downloader;
    Recorder recorder;
    ASSERT_TRUE(downloader.addTask("http://127.0.0.1:9/down/Borvane.exe", (folder_ / "no-such-folder" / "t").string(),
                                   [&](int code, double value) { recorder.event(code, value); }));
    ASSERT_TRUE(recorder.waitForEnd(30s));
    EXPECT_EQ(recorder.events(), (std::vector<std::pair<int, double>>{{4, BackgroundDownloader::kEndedNotWritten}}));
}

TEST_F(TransferTest, ATargetThatFillsUpEndsAsNotWritten)
{
#ifdef _WIN32
    GTEST_SKIP() << "a full disk is simulated with a POSIX file size limit (RLIMIT_FSIZE), which Windows lacks";
#else
    BackgroundDownloader downloader;
    // A file size limit stops the writing after 64 KiB of the 1 MiB, as a full disk would.
    writeText(folder_ / "server" / "down" / "Borvane.exe", programBytes(1024 * 1024));
    MakerServer server((folder_ / "server").string());
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    const rlimit small{64 * 1024, before.rlim_max};
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN); // a write over the limit fails instead
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    Recorder full;
    const bool added = downloader.addTask(server.baseUrl() + "/down/Borvane.exe", (folder_ / "run" / "t").string(),
                                          [&](int code, double value) { full.event(code, value); });
    const bool ended = added && full.waitForEnd(30s);
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    ASSERT_TRUE(ended);
    EXPECT_EQ(full.events().back(), std::make_pair(4, BackgroundDownloader::kEndedNotWritten));
#endif
}

#ifdef _WIN32
// On Windows a file that another program holds open without sharing its deletion cannot be
// removed: the download cannot have a new file of its own, and must neither write into the old
// one nor call that a transfer failure.
TEST_F(TransferTest, ATargetHeldOpenElsewhereEndsAsNotWritten)
{
    const fs::path target = folder_ / "run" / "Borvane.exe.tmp";
    writeText(target, "held");
    const HANDLE held = CreateFileW(target.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    BackgroundDownloader downloader;
    Recorder recorder;
    ASSERT_TRUE(downloader.addTask("http://127.0.0.1:9/down/Borvane.exe", target.string(),
                                   [&](int code, double value) { recorder.event(code, value); }));
    const bool ended = recorder.waitForEnd(30s);
    CloseHandle(held);
    ASSERT_TRUE(ended);
    EXPECT_EQ(recorder.events(), (std::vector<std::pair<int, double>>{{4, BackgroundDownloader::kEndedNotWritten}}));
    EXPECT_EQ(readText(target), "held");
}

// The last download's file held for a moment (300 ms, without sharing, as a scanner looking at
// it): the new file of this task is created once it lets go, and the download is whole.
TEST_F(TransferTest, ATargetHeldForAMomentIsWrittenOnceLetGo)
{
    const std::string program = programBytes(256 * 1024 + 5);
    writeText(folder_ / "server" / "down" / "Borvane.exe", program);
    MakerServer server((folder_ / "server").string());
    const fs::path target = folder_ / "run" / "Borvane.exe.tmp";
    writeText(target, "the last download");
    BackgroundDownloader downloader;
    Recorder recorder;
    {
        helvord::testing::HeldFile held(target, 300ms);
        ASSERT_TRUE(held.isHeld());
        ASSERT_TRUE(downloader.addTask(server.baseUrl() + "/down/Borvane.exe", target.string(),
                                       [&](int code, double value) { recorder.event(code, value); }));
        ASSERT_TRUE(recorder.waitForEnd(30s));
    }
    const std::vector<std::pair<int, double>> whole{{3, static_cast<double>(program.size())},
                                                    {4, BackgroundDownloader::kEndedWhole}};
    EXPECT_EQ(recorder.events(), whole);
    EXPECT_TRUE(readText(target) == program);
    EXPECT_TRUE(onlyTheOwnerMayOpen(target));
}
#endif

TEST_F(TransferTest, AReadReturnsTheWholeResourceOrNothing)
{
    writeText(folder_ / "server" / "soft" / "hvwinup.txt", "20240301 note@\n");
    MakerServer server((folder_ / "server").string());
    for (const auto& [path, expected] : std::vector<std::pair<std::string, std::string>>{
             {"/soft/hvwinup.txt", "20240301 note@\n"}, {"/soft/missing.txt", ""}}) {
        BackgroundRead read;
        Recorder recorder;
        ASSERT_TRUE(read.start(server.baseUrl() + path, [&](std::string bytes) { recorder.read(std::move(bytes)); }));
        ASSERT_TRUE(recorder.waitForEnd(30s));
        EXPECT_EQ(recorder.body(), expected) << path;
    }

    BackgroundRead::Limits small;
    small.maxBytes = 10;
    BackgroundRead limited(small);
    Recorder recorder;
    ASSERT_TRUE(limited.start(server.baseUrl() + "/soft/hvwinup.txt",
                              [&](std::string bytes) { recorder.read(std::move(bytes)); }));
    ASSERT_TRUE(recorder.waitForEnd(30s));
    EXPECT_EQ(recorder.body(), "");
}

// The connect time-out bounds the connection only: a server that takes longer than that to
// answer a request it has received is still read, within the total time-out.
TEST_F(TransferTest, AnAnswerSlowerThanTheConnectTimeoutIsStillRead)
{
    writeText(folder_ / "server" / "soft" / "hvwinup.txt", "20240301 note@\n");
    MakerServer server((folder_ / "server").string());
    BackgroundRead::Limits limits;
    limits.connectTimeout = 300ms;
    limits.totalTimeout = 10s;
    BackgroundRead read(limits);
    Recorder recorder;
    server.hold();
    ASSERT_TRUE(read.start(server.baseUrl() + "/soft/hvwinup.txt",
                           [&](std::string bytes) { recorder.read(std::move(bytes)); }));
    std::this_thread::sleep_for(1s);
    server.release();
    ASSERT_TRUE(recorder.waitForEnd(20s));
    EXPECT_EQ(recorder.body(), "20240301 note@\n");
}

TEST_F(TransferTest, ASilentServerGivesNothingWithinTheReadTimeout)
{
    StallingServer server({}, {{"/soft/hvwinup.txt", ""}});
    BackgroundRead::Limits limits;
    limits.totalTimeout = 700ms;
    BackgroundRead read(limits);
    Recorder recorder;
    const auto started = Clock::now();
    ASSERT_TRUE(read.start(server.baseUrl() + "/soft/hvwinup.txt",
                           [&](std::string bytes) { recorder.read(std::move(bytes)); }));
    ASSERT_TRUE(recorder.waitForEnd(20s));
    EXPECT_EQ(recorder.body(), "");
    EXPECT_LT(Clock::now() - started, 10s);
}

// The defaults as they are stated: a silent server ends the read after 15 s, a stalled download
// is abandoned after 30 s. Slow by nature, so run by hand:
//   helvord_platform_tests --gtest_also_run_disabled_tests --gtest_filter='*DefaultBounds*'
TEST_F(TransferTest, DISABLED_DefaultBounds)
{
    StallingServer server({}, {{"/soft/hvwinup.txt", ""},
                               {"/down/Borvane.exe", StallingServer::okHeader(100000) + std::string(1000, 'p')}});
    BackgroundRead read;
    Recorder readRecorder;
    auto started = Clock::now();
    ASSERT_TRUE(read.start(server.baseUrl() + "/soft/hvwinup.txt",
                           [&](std::string bytes) { readRecorder.read(std::move(bytes)); }));
    ASSERT_TRUE(readRecorder.waitForEnd(60s));
    const auto readTook = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);
    std::printf("silent server: read ended after %lld ms\n", static_cast<long long>(readTook.count()));
    EXPECT_GE(readTook, 14900ms);
    EXPECT_LT(readTook, 16500ms);

    BackgroundDownloader downloader;
    Recorder downloadRecorder;
    started = Clock::now();
    ASSERT_TRUE(downloader.addTask(server.baseUrl() + "/down/Borvane.exe", (folder_ / "run" / "t").string(),
                                   [&](int code, double value) { downloadRecorder.event(code, value); }));
    ASSERT_TRUE(downloadRecorder.waitForEnd(120s));
    const auto downloadTook = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);
    std::printf("stalled download: abandoned after %lld ms\n", static_cast<long long>(downloadTook.count()));
    EXPECT_GE(downloadTook, 29000ms);
    EXPECT_LT(downloadTook, 33000ms);
}

} // namespace
