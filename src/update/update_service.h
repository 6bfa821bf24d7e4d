#pragma once
// The online update: the version check a few seconds after start, the offer on the update page,
// the background download with its progress, the check of the download's signature and, while
// the window is destroyed, the replacement of the running program by the new one.

#include "shell/app_config.h"
#include "system/connection.h"
#include "system/file_system.h"
#include "system/message_boxes.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace helvord::update {

// Server path of the version description, which both systems read.
inline constexpr const char* kVersionFilePath = "/soft/hvwinup.txt";
// Each system's program and its signature on the maker's server: a Windows program never
// downloads the Linux one, nor the other way round.
inline constexpr const char* kWindowsProgramPath = "/down/Borvane.exe";
inline constexpr const char* kWindowsSignaturePath = "/down/Borvane.exe.minisig";
inline constexpr const char* kLinuxProgramPath = "/down/helvord-linux";
inline constexpr const char* kLinuxSignaturePath = "/down/helvord-linux.minisig";
// This system's.
#ifdef _WIN32
inline constexpr const char* kDownloadPath = kWindowsProgramPath;
inline constexpr const char* kSignaturePath = kWindowsSignaturePath;
#else
inline constexpr const char* kDownloadPath = kLinuxProgramPath;
inline constexpr const char* kSignaturePath = kLinuxSignaturePath;
#endif

constexpr int kProgressPeriodMs = 500;

// Events of the download component.
constexpr int kTotalSizeEvent = 3; // value: the total size of the file in bytes
constexpr int kEndedEvent = 4;     // value: one of the three below
constexpr double kEndedWhole = 1;      // the whole answer arrived and was written
constexpr double kEndedNotWritten = 2; // the download target could not be created or written
constexpr double kEndedFailed = 0;     // any other failure, or stopped

// Bounds of the transfers: none of them can hold the program for ever.
struct TransferLimits {
    // The whole read of the version description (and of the signature), connection included.
    std::chrono::milliseconds readTimeout{15000};
    std::chrono::milliseconds connectTimeout{10000};
    // A download that moves fewer than stallBytesPerSecond over stallTime is abandoned.
    std::chrono::milliseconds stallTime{30000};
    long stallBytesPerSecond = 256;
    std::uint64_t maxDownloadBytes = std::uint64_t{512} * 1024 * 1024;
};

// What the update reads and writes in the window: the page's controls and the few window steps.
class UpdateSurface {
public:
    virtual ~UpdateSurface() = default;
    virtual void processEvents() = 0;
    virtual void stopCheckTimer() = 0; // AA时钟
    virtual void setCurrentPage(int page) = 0;
    // All ten navigation buttons, 图形按钮1_首页 to 图形按钮10_报单 (their marks are left alone).
    // While they are disabled the window stays on the update page: no other step changes the
    // page, so an offer can always be answered with 下载更新 or 取消更新.
    virtual void setNavButtonsEnabled(bool enabled) = 0;
    virtual void setLatestVersionText(const std::string& text) = 0; // Z标签_最新版本
    virtual void setCurrentVersionText(const std::string& text) = 0; // Z标签_当前版本
    virtual void appendNotes(const std::string& gbk) = 0;            // Z编辑框_更新内容, at the end
    virtual void setDownloadEnabled(bool enabled) = 0;               // Z按钮_下载更新
    virtual void setCancelEnabled(bool enabled) = 0;                 // Z按钮_取消更新
    virtual void setProgressVisible(bool visible) = 0;               // Z进度条 and Z标签_进度
    virtual void setProgressPosition(int percent) = 0;
    virtual int progressPosition() const = 0;
    virtual void setProgressText(const std::string& text) = 0;
    virtual void setProgressPeriod(int ms) = 0; // Z时钟1; 0 stops it
    // The update page's message line; an empty text hides it.
    virtual void showUpdateMessage(const std::string& gbk) = 0;
    // Closes the window the way the user does, close question included. False when the close was
    // refused (the window stays open).
    virtual bool closeWindow() = 0;
};

// The background transfers. Every completion is handed to the caller on the GUI thread, in the
// order it happened.
class UpdateTransfers {
public:
    using ReadDone = std::function<void(std::string bytes)>;
    using DownloadEvent = std::function<void(int event, double value)>;

    virtual ~UpdateTransfers() = default;
    // Reads a small resource whole, within the read time-out; empty bytes on any failure.
    virtual void readResource(const std::string& url, ReadDone done) = 0;
    // Starts the download of url into destination; false when it cannot be started.
    virtual bool startDownload(const std::string& url, const std::string& destination, DownloadEvent onEvent) = 0;
    // Bytes of the running (or last) download written so far.
    virtual std::uint64_t bytesDone() const = 0;
    // Stops every running transfer and waits for it; nothing is handed over afterwards.
    virtual void stopAll() = 0;
};

// Whether a signature made by the maker's key covers a file.
enum class Verdict { Valid, Malformed, OtherKey, BadSignature, Unreadable };
class SignatureVerifier {
public:
    virtual ~SignatureVerifier() = default;
    // signature: the text of the signature file published beside the program.
    virtual Verdict verify(const std::string& filePath, const std::string& signature) = 0;
};

// The running program as a process.
class ProcessControl {
public:
    virtual ~ProcessControl() = default;
    virtual std::string executablePath() = 0;                 // UTF-8 path of the running program
    // Owner, group and others may run it: the download's owner-only access goes (on Windows the
    // file takes its folder's access list).
    virtual bool makeExecutable(const std::string& path) = 0;
    // Starts the program in workingDirectory without waiting for it; false when it did not start
    // (no such file, not a program of this system, not executable).
    virtual bool startProgram(const std::string& path, const std::string& workingDirectory) = 0;
    virtual void endProcess() = 0;
};

struct UpdateServices {
    UpdateSurface& surface;
    UpdateTransfers& transfers;
    shell::ConnectionTest& connection;
    shell::FileSystem& files;
    SignatureVerifier& verifier;
    ProcessControl& process;
    // The one box of the update: an installation that did not start the new program says so
    // before the window goes.
    shell::MessageBoxes& boxes;
    shell::TopmostWindow& window;
};

class UpdateService {
public:
    enum class State { Idle, Checking, Offered, Cancelled, Downloading, Verifying, Ready, Installed };
    // Why a download was refused.
    enum class Refusal { Incomplete, NotWritten, NoSignature, BadSignature };

    UpdateService(const shell::AppConfig& config, UpdateServices services);

    // The first tick of AA时钟: the connection test, then the check (once per run).
    void checkTick();
    void checkForUpdate();
    void startDownload();  // Z按钮_下载更新
    void cancelUpdate();   // Z按钮_取消更新
    void onDownloadEvent(int event, double value);
    void progressTick();   // Z时钟1
    // The window is being destroyed: installs a download of this run that was verified, and
    // ends the process; otherwise removes the download target and returns. An installation that
    // did not start the new program leaves the old one under its own name and tells the player
    // in a message box before the process ends.
    void installUpdate();

    State state() const { return state_; }
    double totalSize() const { return total_; }

private:
    void onVersionFile(const std::string& bytes);
    void onSignature(const std::string& signature);
    void downloadFailed(Refusal why);
    bool downloadIsComplete();
    std::string downloadPath() const;

    shell::AppConfig config_;
    UpdateServices services_;
    State state_ = State::Idle;
    bool checkStarted_ = false;
    bool installing_ = false;
    std::string latestVersion_;
    std::string signature_;
    double total_ = 0;
};

} // namespace helvord::update
