// The update's handlers over a recording page, transfers completed by hand, an in-memory run
// directory and a verifier that answers from a table: the offer, the cancel, the download's
// progress and end, the refusals, the close and the installation.

#include "settings_memory_files.h"
#include "shell/app_shell.h"
#include "text/gbk.h"
#include "update/install_plan.h"
#include "update/update_service.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace helvord;
using namespace helvord::literals;
using update::UpdateService;
using State = UpdateService::State;

// kRun matches config.runDirectory below, and kTmp is the download's name inside it.
const std::string kRun = "/run";
const std::string kTmp = "/run/Borvane.exe.tmp";
// Only used as a URL prefix: HandTransfers records requested URLs and never connects.
const std::string kServer = "http://127.0.0.1:1";
// The new version's program as installed: its name carries this system's executable suffix.
const std::string kInstalled = "/run/Helvord2024 build 20240301" + std::string(update::kExecutableSuffix);
// This system's program on the server: never the other system's.
#ifdef _WIN32
const std::string kProgramPath = "/down/Borvane.exe";
#else
const std::string kProgramPath = "/down/helvord-linux";
#endif

class RecordingPage : public update::UpdateSurface {
public:
    // Runs at most one pending event. std::exchange clears it before the call, so a processEvents
    // reached from inside that event does not run it again.
    void processEvents() override
    {
        ++eventRuns;
        if (pendingEvent) {
            std::exchange(pendingEvent, nullptr)();
        }
    }
    void stopCheckTimer() override { checkTimerRunning = false; }
    void setCurrentPage(int p) override { page = p; }
    void setNavButtonsEnabled(bool enabled) override { navEnabled = enabled; }
    void setLatestVersionText(const std::string& t) override { latest = t; }
    void setCurrentVersionText(const std::string& t) override { current = t; }
    void appendNotes(const std::string& t) override { notes += t; }
    void setDownloadEnabled(bool enabled) override { downloadEnabled = enabled; }
    void setCancelEnabled(bool enabled) override { cancelEnabled = enabled; }
    void setProgressVisible(bool visible) override { progressVisible = visible; }
    void setProgressPosition(int percent) override { position = percent; }
    int progressPosition() const override { return position; }
    void setProgressText(const std::string& t) override { progressText = t; }
    void setProgressPeriod(int ms) override { progressPeriod = ms; }
    void showUpdateMessage(const std::string& t) override { message = t; }
    // onClose runs inside the close request, as the window's own close handling would; tests use
    // it to call installUpdate there. The return value says whether the close went ahead.
    bool closeWindow() override
    {
        ++closeRequests;
        if (onClose) {
            onClose();
        }
        return closes;
    }

    int eventRuns = 0;
    // An event waiting in the queue: handled by the next processEvents.
    std::function<void()> pendingEvent;
    bool checkTimerRunning = true;
    int page = 0;
    bool navEnabled = true;
    std::string latest, current, notes, progressText, message;
    bool downloadEnabled = true, cancelEnabled = true, progressVisible = false;
    int position = 0, progressPeriod = 0, closeRequests = 0;
    bool closes = true;
    std::function<void()> onClose;
};

// Requests are kept until the test answers them.
class HandTransfers : public update::UpdateTransfers {
public:
    // Each read waits in a queue until answerRead answers the oldest one.
    void readResource(const std::string& url, ReadDone done) override { reads.push_back({url, std::move(done)}); }
    // Records every request but keeps only the latest event callback, which tests call directly to
    // report size and end.
    bool startDownload(const std::string& url, const std::string& destination, DownloadEvent onEvent) override
    {
        downloads.push_back({url, destination});
        event = std::move(onEvent);
        return canStart;
    }
    std::uint64_t bytesDone() const override { return bytes; }
    void stopAll() override { ++stops; }

    // The request is popped before its callback runs, so a read issued by the callback sits alone
    // at the front of the queue. ASSERT_FALSE only returns from this function, and the caller
    // carries on.
    void answerRead(const std::string& answer)
    {
        ASSERT_FALSE(reads.empty());
        auto finish = std::move(reads.front().second);
        reads.pop_front();
        finish(answer);
    }

    std::deque<std::pair<std::string, ReadDone>> reads;
    std::vector<std::pair<std::string, std::string>> downloads;
    DownloadEvent event;
    std::uint64_t bytes = 0;
    bool canStart = true;
    int stops = 0;
};

class Connection : public shell::ConnectionTest {
public:
    bool isOnline() override { return online; }
    bool online = true;
};

// A signature is good for a file when the table says so for the file's current content.
class TableVerifier : public update::SignatureVerifier {
public:
    explicit TableVerifier(helvord::testing::MemoryFileSystem& files) : files_(files) {}
    // Judges the file's content at call time. A missing file gives Unreadable, and an unknown
    // signature or different content gives BadSignature. Example: good["sig"] = "new program" with
    // "new progran" on disk gives BadSignature.
    update::Verdict verify(const std::string& path, const std::string& signature) override
    {
        ++calls;
        const auto content = files_.readAll(path);
        if (!content) {
            return update::Verdict::Unreadable;
        }
        const auto it = good.find(signature);
        return it != good.end() && it->second == *content ? update::Verdict::Valid : update::Verdict::BadSignature;
    }
    std::map<std::string, std::string> good; // signature -> the content it signs
    // Counts checks, so a test can show a file was dropped without being verified.
    int calls = 0;

private:
    helvord::testing::MemoryFileSystem& files_;
};

class RecordingProcess : public update::ProcessControl {
public:
    std::string executablePath() override { return path; }
    bool makeExecutable(const std::string& program) override
    {
        madeExecutable.push_back(program);
        return true;
    }
    // Records the program and the directory it was started in; the outcome comes from starts.
    bool startProgram(const std::string& program, const std::string& dir) override
    {
        started.push_back(program);
        startedIn = dir;
        return starts;
    }
    void endProcess() override { ++ends; }
    // The folder differs from the run directory, but the name "helvord" matches the "/run/helvord"
    // the fixture seeds.
    std::string path = "/opt/somewhere/helvord";
    bool starts = true; // false: the start fails (no such file, not a program of this system)
    std::vector<std::string> madeExecutable, started;
    std::string startedIn;
    int ends = 0;
};

// Every box the update shows, answered with OK.
class RecordingBoxes : public shell::MessageBoxes {
public:
    struct Shown {
        std::string text, caption;
        shell::Buttons buttons;
        shell::Icon icon;
    };
    shell::Answer show(const std::string& text, const std::string& caption, shell::Buttons buttons,
                       shell::Icon icon) override
    {
        shown.push_back({text, caption, buttons, icon});
        // Every box is answered with OK, so no test depends on a choice made in a box.
        return shell::Answer::Ok;
    }
    std::vector<Shown> shown;
};

class Window : public shell::TopmostWindow {
public:
    void setAlwaysOnTop(bool on) override { onTop = on; }
    bool alwaysOnTop() const override { return onTop; }
    bool alwaysOnTopWanted() const override { return false; }
    bool onTop = false;
};

class UpdateServiceTest : public ::testing::Test {
protected:
    // Seeds the run directory with the running program "old program", the content later checked
    // under its original and ".bak" names.
    UpdateServiceTest()
    {
        config.runDirectory = kRun;
        config.serverBaseUrl = kServer;
        files.files["/run/helvord"] = "old program";
    }

    UpdateService& service()
    {
        // Built on first use, so a test can set the doubles (process.path, for example) before the
        // service exists. service_ is declared after every double, so it is destroyed before the
        // objects it was given.
        if (!service_) {
            service_ = std::make_unique<UpdateService>(
                config, update::UpdateServices{page, transfers, connection, files, verifier, process, boxes, window});
        }
        return *service_;
    }

    // A check tick must issue exactly one read. Answering it with a version and "@"-separated
    // notes must leave the service in Offered.
    void offer(const std::string& description = "20240301 first@second@\n")
    {
        service().checkTick();
        ASSERT_EQ(transfers.reads.size(), 1U);
        transfers.answerRead(description);
        ASSERT_EQ(service().state(), State::Offered);
    }

    // A download of content that ends as the server (and the writing of the file) would end it.
    void download(const std::string& content, double announced, double ended = update::kEndedWhole)
    {
        service().startDownload();
        files.files[kTmp] = content;
        transfers.bytes = content.size();
        transfers.event(update::kTotalSizeEvent, announced);
        transfers.event(update::kEndedEvent, ended);
    }

    shell::AppConfig config;
    RecordingPage page;
    HandTransfers transfers;
    Connection connection;
    helvord::testing::MemoryFileSystem files;
    TableVerifier verifier{files};
    RecordingProcess process;
    RecordingBoxes boxes;
    Window window;
    std::unique_ptr<UpdateService> service_;
};

// The download's end is often queued right behind its size: when the size's handler lets pending
// events run, the end is handled inside it, and must find the size already taken (a whole file
// refused as incomplete otherwise).
TEST_F(UpdateServiceTest, AnEndQueuedBehindTheSizeFindsTheWholeFile)
{
    offer();
    service().startDownload();
    files.files[kTmp] = "new program";
    transfers.bytes = 11;
    // Stands in for the end event queued behind the size event.
    page.pendingEvent = [this] { transfers.event(update::kEndedEvent, update::kEndedWhole); };
    transfers.event(update::kTotalSizeEvent, 11);
    // If the size handler did not run pending events, the end is run here as the loop's next turn,
    // so the test checks the result either way.
    if (page.pendingEvent) { // the event loop's next turn
        std::exchange(page.pendingEvent, nullptr)();
    }
    // Verifying: the size was accepted and the signature read is now pending.
    EXPECT_EQ(service().state(), State::Verifying);
    EXPECT_EQ(page.message, "");
}

TEST_F(UpdateServiceTest, OffLineStopsTheTimerAndReadsNothing)
{
    connection.online = false;
    service().checkTick();
    EXPECT_FALSE(page.checkTimerRunning);
    EXPECT_TRUE(transfers.reads.empty());
    // Even a tick called by hand after the timer stopped reads nothing.
    service().checkTick();
    EXPECT_TRUE(transfers.reads.empty());
}

TEST_F(UpdateServiceTest, TheCheckRunsOnceAndAnOfferLocksTheNavigation)
{
    service().checkTick();
    service().checkTick();
    // Two ticks, one read: the check runs only once.
    ASSERT_EQ(transfers.reads.size(), 1U);
    EXPECT_EQ(transfers.reads.front().first, kServer + "/soft/hvwinup.txt");
    EXPECT_FALSE(page.checkTimerRunning);
    EXPECT_EQ(page.page, shell::PickBoardPage); // nothing shown before the answer
    transfers.answerRead("20240301 first@@third@\n");
    EXPECT_EQ(page.page, shell::UpdatePage);
    EXPECT_FALSE(page.navEnabled);
    EXPECT_EQ(page.latest, "20240301");
    EXPECT_EQ(page.current, "20240210");
    // Each "@" becomes two "\r\n": "first", "@", "@", "third", "@" gives "first" + 2 CRLF + 2 CRLF
    // + "third" + 2 CRLF.
    EXPECT_EQ(page.notes, "first\r\n\r\n\r\n\r\nthird\r\n\r\n");
}

TEST_F(UpdateServiceTest, NoOfferLeavesEverythingAsItWas)
{
    service().checkTick();
    // An empty answer counts as no offer.
    transfers.answerRead(""); // unreachable server, failed or timed-out read
    EXPECT_EQ(service().state(), State::Idle);
    EXPECT_EQ(page.page, shell::PickBoardPage);
    EXPECT_TRUE(page.navEnabled);
    EXPECT_TRUE(page.notes.empty());
}

TEST_F(UpdateServiceTest, CancelGoesBackToThePickBoardForTheRestOfTheRun)
{
    offer();
    service().cancelUpdate();
    EXPECT_TRUE(page.navEnabled);
    EXPECT_EQ(page.page, shell::PickBoardPage);
    EXPECT_TRUE(page.downloadEnabled);
    // After a cancel, the tick, a manual check and a download request all do nothing.
    service().checkTick();
    service().checkForUpdate();
    EXPECT_TRUE(transfers.reads.empty());
    service().startDownload();
    EXPECT_TRUE(transfers.downloads.empty());
}

TEST_F(UpdateServiceTest, ProgressStaysAtZeroUntilTheTotalIsKnown)
{
    offer();
    files.files[kTmp] = "left over from an earlier run";
    service().startDownload();
    EXPECT_FALSE(files.exists(kTmp)); // the target is deleted before the task starts
    ASSERT_EQ(transfers.downloads.size(), 1U);
    // The URL is the server plus this system's program path, and the destination is the download
    // name in the run directory.
    EXPECT_EQ(transfers.downloads[0], std::make_pair(kServer + kProgramPath, kTmp));
    EXPECT_FALSE(page.downloadEnabled);
    EXPECT_FALSE(page.cancelEnabled);
    EXPECT_TRUE(page.progressVisible);
    EXPECT_EQ(page.progressPeriod, 500);

    transfers.bytes = 300;
    service().progressTick();
    EXPECT_EQ(page.progressText, "0%");
    // A total of 0 still counts as unknown, so the percentage stays 0%.
    transfers.event(update::kTotalSizeEvent, 0);
    service().progressTick();
    EXPECT_EQ(page.progressText, "0%");
    transfers.event(update::kTotalSizeEvent, 800);
    service().progressTick();
    EXPECT_EQ(page.position, 38); // 37.5 rounds to the nearest integer
    EXPECT_EQ(page.progressText, "38%");
    transfers.bytes = 800;
    service().progressTick();
    EXPECT_EQ(page.progressText, "100%");
}

TEST_F(UpdateServiceTest, AVerifiedDownloadClosesTheWindowAndIsInstalled)
{
    offer();
    verifier.good["sig"] = "new program";
    page.onClose = [this] { service().installUpdate(); }; // the close path destroys the window
    download("new program", 11);
    // A period of 0 means the progress timer is stopped once the download ends.
    EXPECT_EQ(page.progressPeriod, 0);
    EXPECT_EQ(page.progressText, "100%");
    ASSERT_EQ(transfers.reads.size(), 1U);
    // The signature is read from the program's path plus ".minisig".
    EXPECT_EQ(transfers.reads.front().first, kServer + kProgramPath + ".minisig");
    EXPECT_EQ(page.closeRequests, 0); // nothing closes before the signature is checked
    transfers.answerRead("sig");

    // After a valid signature, the single close request runs installUpdate. The old program ends
    // up under ".bak", and the new one is made executable, started in the run directory and left
    // running while this process ends.
    EXPECT_EQ(page.closeRequests, 1);
    EXPECT_EQ(service().state(), State::Installed);
    EXPECT_EQ(files.files.count(kTmp), 0U);
    EXPECT_EQ(files.files["/run/helvord.bak"], "old program");
    EXPECT_EQ(files.files[kInstalled], "new program");
    EXPECT_EQ(process.madeExecutable, std::vector<std::string>{kInstalled});
    EXPECT_EQ(process.started, std::vector<std::string>{kInstalled});
    EXPECT_EQ(process.startedIn, kRun);
    EXPECT_EQ(process.ends, 1);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(UpdateServiceTest, TheOldBackupNameIsDeletedFirst)
{
    // "/run/Borvane.exe.bak" is the plan's old-backup name, cleared by the installation.
    files.files["/run/Borvane.exe.bak"] = "older backup";
    offer();
    verifier.good["sig"] = "new";
    download("new", 3);
    // With the close refused, installation waits for the explicit installUpdate below.
    page.closes = false;
    transfers.answerRead("sig");
    service().installUpdate();
    EXPECT_FALSE(files.exists("/run/Borvane.exe.bak"));
    EXPECT_EQ(process.ends, 1);
}

// announced is the total-size event's value and ended the end event's value.
struct Refusal {
    const char* name;
    std::string content;
    double announced;
    double ended;
    std::string signature; // answered by the signature read; empty: none published
    const char* message;   // UTF-8
};

class UpdateRefusalTest : public UpdateServiceTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(UpdateRefusalTest, LeavesTheProgramOpenAndUnchanged)
{
    const Refusal& c = GetParam();
    verifier.good["sig"] = "new program";
    offer();
    download(c.content, c.announced, c.ended);
    // Only a download that passed the size and end checks asks for its signature, so the read is
    // answered only when one was issued.
    if (!transfers.reads.empty()) {
        transfers.answerRead(c.signature);
    }
    EXPECT_EQ(page.closeRequests, 0);
    // Back to Offered, with the download file removed and the page ready for another try.
    EXPECT_EQ(service().state(), State::Offered);
    EXPECT_FALSE(files.exists(kTmp));
    EXPECT_EQ(text::toUtf8(page.message), c.message);
    EXPECT_TRUE(page.downloadEnabled);
    EXPECT_TRUE(page.cancelEnabled);
    EXPECT_FALSE(page.progressVisible);
    EXPECT_EQ(page.progressPeriod, 0);

    // Nothing is installed at the close either, and the download can be tried again.
    service().installUpdate();
    EXPECT_EQ(process.ends, 0);
    EXPECT_TRUE(process.started.empty());
    EXPECT_EQ(files.files["/run/helvord"], "old program");
}

const char* const kIncomplete = "更新失败：新版本没有完整下载，程序未作任何更改。请稍后再试。";
const char* const kNotWritten = "更新失败：无法写入文件：Borvane.exe.tmp，程序未作任何更改。";
const char* const kUnsigned = "更新失败：找不到新版本的签名，下载的文件已删除，程序未作任何更改。";
const char* const kBadSignature = "更新失败：新版本的签名校验未通过，下载的文件已删除，程序未作任何更改。";

INSTANTIATE_TEST_SUITE_P(
    Downloads, UpdateRefusalTest,
    ::testing::Values(Refusal{"failed_transfer", "new program", 11, update::kEndedFailed, "sig", kIncomplete},
                      Refusal{"not_written", "new pro", 11, update::kEndedNotWritten, "sig", kNotWritten},
                      Refusal{"shorter_than_announced", "new prog", 11, update::kEndedWhole, "sig", kIncomplete},
                      Refusal{"no_total_announced", "new program", 0, update::kEndedWhole, "sig", kIncomplete},
                      Refusal{"tampered", "new progran", 11, update::kEndedWhole, "sig", kBadSignature},
                      Refusal{"unsigned", "new program", 11, update::kEndedWhole, "", kUnsigned},
                      Refusal{"signature_of_another_file", "new program", 11, update::kEndedWhole, "other",
                              kBadSignature}),
    [](const auto& tested) { return std::string(tested.param.name); });

// A refused download that cannot be removed again is not said to be removed; it is never installed.
TEST_F(UpdateServiceTest, ARefusedDownloadThatStaysIsNotCalledRemoved)
{
    verifier.good["sig"] = "new program";
    offer();
    // The refused download cannot be deleted, so the message must name it as not deletable.
    files.readOnly.insert(kTmp);
    download("new progran", 11);
    transfers.answerRead("sig");
    EXPECT_EQ(text::toUtf8(page.message),
              "更新失败：新版本的签名校验未通过，下载的文件无法删除（Borvane.exe.tmp），程序未作任何更改。");
    service().installUpdate();
    EXPECT_EQ(process.ends, 0);
    EXPECT_EQ(files.files["/run/helvord"], "old program");
}

TEST_F(UpdateServiceTest, ADownloadThatCannotStartCanBeTriedAgain)
{
    offer();
    // A refused start re-enables the download button and shows a message. The second attempt below
    // must succeed without leaving a failure message.
    transfers.canStart = false;
    service().startDownload();
    EXPECT_TRUE(page.downloadEnabled);
    EXPECT_FALSE(page.message.empty());
    transfers.canStart = true;
    verifier.good["sig"] = "new";
    download("new", 3);
    transfers.answerRead("sig");
    EXPECT_EQ(page.closeRequests, 1);
    EXPECT_TRUE(page.message.empty() || page.message.find("失败"_gbk) == std::string::npos);
}

TEST_F(UpdateServiceTest, ARefusedCloseInstallsAtTheNextClose)
{
    offer();
    verifier.good["sig"] = "new";
    page.closes = false; // the user answers Cancel to the close question
    download("new", 3);
    transfers.answerRead("sig");
    EXPECT_EQ(page.closeRequests, 1);
    // Ready: verified and waiting for a close that goes ahead.
    EXPECT_EQ(service().state(), State::Ready);
    EXPECT_TRUE(page.navEnabled); // the memo can be reached and saved meanwhile
    EXPECT_FALSE(page.message.empty());
    EXPECT_FALSE(page.downloadEnabled);
    EXPECT_EQ(process.ends, 0);

    service().installUpdate();
    EXPECT_EQ(files.files[kInstalled], "new");
    EXPECT_EQ(process.ends, 1);
}

TEST_F(UpdateServiceTest, AFileChangedAfterItsCheckIsNotInstalled)
{
    offer();
    verifier.good["sig"] = "new";
    page.closes = false;
    download("new", 3);
    transfers.answerRead("sig");
    // The verifier reads the file's current content, so a check made at install time would see
    // "bad". The test requires the file to be removed and the old program kept.
    files.files[kTmp] = "bad"; // same size, other bytes
    service().installUpdate();
    EXPECT_FALSE(files.exists(kTmp));
    EXPECT_EQ(files.files["/run/helvord"], "old program");
    EXPECT_TRUE(process.started.empty());
    EXPECT_EQ(process.ends, 0);
}

TEST_F(UpdateServiceTest, ALeftOverDownloadIsNeverInstalled)
{
    // No download happened this run. The file is deleted without a single verifier call.
    files.files[kTmp] = "from an earlier run";
    service().installUpdate();
    EXPECT_FALSE(files.exists(kTmp));
    EXPECT_EQ(verifier.calls, 0);
    EXPECT_TRUE(process.started.empty());
    EXPECT_EQ(process.ends, 0);
}

TEST_F(UpdateServiceTest, AClosedWindowStopsARunningDownloadAndDeletesItsFile)
{
    offer();
    service().startDownload();
    files.files[kTmp] = "half";
    service().installUpdate();
    EXPECT_GE(transfers.stops, 1);
    EXPECT_FALSE(files.exists(kTmp));
    EXPECT_EQ(process.ends, 0);
    // An end event that still arrives changes nothing.
    transfers.event(update::kEndedEvent, 1);
    EXPECT_TRUE(transfers.reads.empty());
}

TEST_F(UpdateServiceTest, ANewProgramThatCannotTakeItsNameIsNotStarted)
{
    // The installed name is taken before the update starts, so the rename of the download fails at
    // install time.
    files.files[kInstalled] = "somebody else's file";
    offer();
    verifier.good["sig"] = "new";
    page.closes = false;
    download("new", 3);
    transfers.answerRead("sig");
    service().installUpdate();
    EXPECT_EQ(files.files["/run/helvord"], "old program"); // moved back
    EXPECT_FALSE(files.exists("/run/helvord.bak"));
    EXPECT_EQ(files.files[kInstalled], "somebody else's file");
    EXPECT_TRUE(process.started.empty());
    // The process still ends, after one box explains what happened.
    EXPECT_EQ(process.ends, 1);
    ASSERT_EQ(boxes.shown.size(), 1U);
    EXPECT_EQ(text::toUtf8(boxes.shown[0].text),
              "更新失败：下载的新版本无法改名为 " + kInstalled.substr(5)
                  + "（已有同名文件，或无法改名），下载的文件已删除。原来的程序未作更改。程序现在关闭，请重新启动 helvord。");
}

// The running program's path as Windows gives it (GetModuleFileNameW: a drive, "\", Chinese
// folders): the running program is moved aside in the run directory, not beside a name made of the
// whole path.
TEST_F(UpdateServiceTest, AWindowsPathMovesTheRunningProgramAside)
{
    // A Windows-style path with backslashes still yields the name "helvord", so the backup is
    // "/run/helvord.bak".
    process.path = "C:\\Users\\玩家\\彩票助手\\helvord";
    offer();
    verifier.good["sig"] = "new program";
    page.closes = false;
    download("new program", 11);
    transfers.answerRead("sig");
    service().installUpdate();
    EXPECT_EQ(files.files, (std::map<std::string, std::string>{{"/run/helvord.bak", "old program"},
                                                               {kInstalled, "new program"}}));
    EXPECT_EQ(process.started, std::vector<std::string>{kInstalled});
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(process.ends, 1);
}

// A new program that does not start (not a program of this system, say): both names are put back,
// so the player still has the old program to start, and a box says so before the process ends.
TEST_F(UpdateServiceTest, AFailedStartPutsBothNamesBackAndTellsThePlayer)
{
    offer();
    verifier.good["sig"] = "new program";
    page.onClose = [this] { service().installUpdate(); };
    window.onTop = true;
    process.starts = false;
    download("new program", 11);
    transfers.answerRead("sig");
    // The start was attempted on the installed name before both renames were undone.
    EXPECT_EQ(process.started, std::vector<std::string>{kInstalled});
    EXPECT_EQ(files.files, (std::map<std::string, std::string>{{"/run/helvord", "old program"},
                                                               {kTmp, "new program"}}));
    ASSERT_EQ(boxes.shown.size(), 1U);
    EXPECT_EQ(text::toUtf8(boxes.shown[0].text),
              "更新失败：下载的新版本无法启动。原来的程序已恢复为 helvord，下载的文件已改回 Borvane.exe.tmp。"
              "程序现在关闭，请重新启动 helvord。");
    // The box is shown with the "提醒" caption, an OK button and a warning icon, before the process
    // ends.
    EXPECT_EQ(text::toUtf8(boxes.shown[0].caption), "提醒");
    EXPECT_EQ(boxes.shown[0].buttons, shell::Buttons::Ok);
    EXPECT_EQ(boxes.shown[0].icon, shell::Icon::Warning);
    EXPECT_EQ(process.ends, 1);
}

} // namespace
