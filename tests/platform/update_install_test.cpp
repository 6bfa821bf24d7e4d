// The installation on this system's files and processes: the update's service with the real run
// directory (a folder with a Chinese name), the real process starter and the running program's
// path as the system writes it (on Windows with "\" and a drive, as GetModuleFileNameW gives it;
// the run directory with "/", as the window has it). A new program that starts replaces the old
// one; a download that is no program of this system (a text file) does not start: both names are
// put back and the player is told in a box before the process ends.

#include "platform/local_files.h"
#include "platform/process.h"
#include "text/gbk.h"
#include "update/install_plan.h"
#include "update/update_service.h"
#include "update_test_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace helvord;
using namespace std::chrono_literals;
using helvord::testing::readText;
using helvord::testing::writeText;

std::string utf8(const fs::path& path, bool nativeSeparators)
{
    const std::u8string text = nativeSeparators ? fs::path(path).make_preferred().u8string() : path.generic_u8string();
    return std::string(text.begin(), text.end());
}

fs::path native(const std::string& utf8Text)
{
    return fs::path(std::u8string(utf8Text.begin(), utf8Text.end()));
}

// The page as far as the installation needs it: the close is refused, so the test installs.
class QuietPage : public update::UpdateSurface {
public:
    void processEvents() override {}
    void stopCheckTimer() override {}
    void setCurrentPage(int) override {}
    void setNavButtonsEnabled(bool) override {}
    void setLatestVersionText(const std::string&) override {}
    void setCurrentVersionText(const std::string&) override {}
    void appendNotes(const std::string&) override {}
    void setDownloadEnabled(bool) override {}
    void setCancelEnabled(bool) override {}
    void setProgressVisible(bool) override {}
    void setProgressPosition(int percent) override { position_ = percent; }
    int progressPosition() const override { return position_; }
    void setProgressText(const std::string&) override {}
    void setProgressPeriod(int) override {}
    void showUpdateMessage(const std::string&) override {}
    bool closeWindow() override { return false; }

private:
    int position_ = 0;
};

// The server's answers at once: the version description, the program (written to its target,
// announced and ended whole) and a signature, which the verifier takes.
class ImmediateTransfers : public update::UpdateTransfers {
public:
    explicit ImmediateTransfers(std::string program) : program_(std::move(program)) {}
    void readResource(const std::string& url, ReadDone done) override
    {
        done(url.find("hvwinup") != std::string::npos ? "20240301 note@\n" : "signature");
    }
    bool startDownload(const std::string& url, const std::string& destination, DownloadEvent onEvent) override
    {
        urls.push_back(url);
        writeText(native(destination), program_);
        onEvent(update::kTotalSizeEvent, static_cast<double>(program_.size()));
        onEvent(update::kEndedEvent, update::kEndedWhole);
        return true;
    }
    std::uint64_t bytesDone() const override { return program_.size(); }
    void stopAll() override {}
    std::vector<std::string> urls;

private:
    std::string program_;
};

class Online : public shell::ConnectionTest {
public:
    bool isOnline() override { return true; }
};

class TakesEverySignature : public update::SignatureVerifier {
public:
    update::Verdict verify(const std::string&, const std::string&) override { return update::Verdict::Valid; }
};

class RecordingBoxes : public shell::MessageBoxes {
public:
    shell::Answer show(const std::string& text, const std::string&, shell::Buttons, shell::Icon) override
    {
        told.push_back(text::toUtf8(text));
        return shell::Answer::Ok;
    }
    std::vector<std::string> told;
};

class NotOnTop : public shell::TopmostWindow {
public:
    void setAlwaysOnTop(bool) override {}
    bool alwaysOnTop() const override { return false; }
    bool alwaysOnTopWanted() const override { return false; }
};

#ifdef _WIN32
const char* const kRunningName = "helvord.exe";
const char* const kInstalledName = "Helvord2024 build 20240301.exe";
#else
const char* const kRunningName = "helvord";
const char* const kInstalledName = "Helvord2024 build 20240301";
#endif

class UpdateInstall : public ::testing::Test {
protected:
    UpdateInstall()
    {
        std::random_device random;
        folder_ = fs::temp_directory_path() / ("helvord-install-" + std::to_string(random()));
        run_ = folder_ / native("彩票 助手");
        fs::create_directories(run_);
        writeText(run_ / kRunningName, kOldProgram);
    }
    ~UpdateInstall() override
    {
        std::error_code ec;
        for (int i = 0; i < 50 && fs::remove_all(folder_, ec) == static_cast<std::uintmax_t>(-1); ++i) {
            std::this_thread::sleep_for(100ms); // a started program may still be ending
        }
    }

    // The whole update with program as the server's new program, then the installation at close.
    void update(const std::string& program)
    {
        shell::AppConfig config;
        config.runDirectory = utf8(run_, false);
        config.serverBaseUrl = "http://127.0.0.1:9";
        QuietPage page;
        ImmediateTransfers transfers(program);
        Online online;
        platform::LocalFileSystem files;
        TakesEverySignature verifier;
        NotOnTop window;
        // The running program's path as the system gives it.
        platform::SystemProcess process([this] { ++ends; }, utf8(run_ / kRunningName, true));
        update::UpdateService service(
            config, update::UpdateServices{page, transfers, online, files, verifier, process, boxes, window});
        service.checkTick();
        ASSERT_EQ(service.state(), update::UpdateService::State::Offered);
        service.startDownload();
        ASSERT_EQ(service.state(), update::UpdateService::State::Ready);
        ASSERT_EQ(transfers.urls, std::vector<std::string>{config.serverBaseUrl + update::kDownloadPath});
        service.installUpdate();
    }

    std::vector<std::string> runFiles() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(run_)) {
            const std::u8string name = entry.path().filename().u8string();
            names.emplace_back(name.begin(), name.end());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    static constexpr const char* kOldProgram = "the old program";
    fs::path folder_;
    fs::path run_;
    RecordingBoxes boxes;
    int ends = 0;
};

TEST_F(UpdateInstall, ANewProgramOfThisSystemReplacesTheOldOne)
{
#ifdef _WIN32
    // The stand-in (tests/tools/started_marker.cpp) writes the folder it runs in a second later.
    const std::string program = readText(HELVORD_STARTED_MARKER);
#else
    const std::string program = "#!/bin/sh\npwd > started.txt\n";
#endif
    update(program);
    EXPECT_TRUE(boxes.told.empty());
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(fs::exists(run_ / kRunningName));
    EXPECT_EQ(readText(run_ / (std::string(kRunningName) + ".bak")), kOldProgram);
    EXPECT_EQ(readText(run_ / kInstalledName), program);
    EXPECT_FALSE(fs::exists(run_ / "Borvane.exe.tmp"));
    const fs::path marker = run_ / "started.txt";
    for (int i = 0; i < 200 && !fs::exists(marker); ++i) {
        std::this_thread::sleep_for(50ms);
    }
    ASSERT_TRUE(fs::exists(marker)); // the new program ran, in the run directory
}

TEST_F(UpdateInstall, ADownloadThatIsNoProgramPutsBothNamesBackAndIsTold)
{
    const std::string program = "这不是程序，只是一个文本文件。\n";
    update(program);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(readText(run_ / kRunningName), kOldProgram);
    EXPECT_EQ(readText(run_ / "Borvane.exe.tmp"), program);
    EXPECT_EQ(runFiles(), (std::vector<std::string>{"Borvane.exe.tmp", kRunningName}));
    ASSERT_EQ(boxes.told.size(), 1U);
    EXPECT_EQ(boxes.told[0], "更新失败：下载的新版本无法启动。原来的程序已恢复为 " + std::string(kRunningName)
                                 + "，下载的文件已改回 Borvane.exe.tmp。程序现在关闭，请重新启动 " + kRunningName + "。");
}

} // namespace
