#include "update/update_service.h"

#include "shell/app_shell.h"
#include "text/gbk.h"
#include "update/install_plan.h"
#include "update/version_file.h"

#include <algorithm>
#include <cmath>

namespace helvord::update {

using namespace helvord::literals;

namespace {

// What a refused download says. The signature is checked on a file that was written whole, so
// those texts tell whether that file could be removed again.
std::string refusalText(UpdateService::Refusal why, bool removed)
{
    const std::string removal = removed ? "下载的文件已删除，"_gbk
                                        : "下载的文件无法删除（"_gbk + kDownloadFileName + "），"_gbk;
    switch (why) {
    case UpdateService::Refusal::Incomplete:
        break;
    case UpdateService::Refusal::NotWritten:
        return "更新失败："_gbk + shell::cannotWriteText(kDownloadFileName) + "，程序未作任何更改。"_gbk;
    case UpdateService::Refusal::NoSignature:
        return "更新失败：找不到新版本的签名，"_gbk + removal + "程序未作任何更改。"_gbk;
    case UpdateService::Refusal::BadSignature:
        return "更新失败：新版本的签名校验未通过，"_gbk + removal + "程序未作任何更改。"_gbk;
    }
    return "更新失败：新版本没有完整下载，程序未作任何更改。请稍后再试。"_gbk;
}
std::string closingText()
{
    return "新版本已下载并通过签名校验，关闭程序后安装。"_gbk;
}
std::string installAtCloseText()
{
    return "新版本已下载并通过签名校验，将在关闭程序时安装。"_gbk;
}

} // namespace

UpdateService::UpdateService(const shell::AppConfig& config, UpdateServices services)
    : config_(config), services_(services)
{
}

std::string UpdateService::downloadPath() const
{
    return shell::joinPath(config_.runDirectory, kDownloadFileName);
}

void UpdateService::checkTick()
{
    if (checkStarted_) {
        return;
    }
    checkStarted_ = true;
    services_.surface.processEvents();
    if (!services_.connection.isOnline()) {
        services_.surface.stopCheckTimer();
        return;
    }
    checkForUpdate();
}

void UpdateService::checkForUpdate()
{
    if (state_ != State::Idle) {
        return;
    }
    state_ = State::Checking;
    services_.surface.processEvents();
    services_.surface.stopCheckTimer();
    // The read runs in the background and is bounded in time: a silent server makes no offer
    // and never holds the window.
    services_.transfers.readResource(config_.serverUrl(kVersionFilePath),
                                     [this](const std::string& bytes) { onVersionFile(bytes); });
}

void UpdateService::onVersionFile(const std::string& bytes)
{
    if (state_ != State::Checking) {
        return;
    }
    const std::optional<UpdateOffer> offer = readOffer(bytes, shell::kVersion);
    if (!offer) {
        state_ = State::Idle;
        return;
    }
    state_ = State::Offered;
    latestVersion_ = offer->latestVersion;
    UpdateSurface& surface = services_.surface;
    surface.setCurrentPage(shell::UpdatePage);
    surface.setNavButtonsEnabled(false);
    surface.setLatestVersionText(latestVersion_);
    surface.setCurrentVersionText(shell::kVersion);
    for (const std::string& entry : offer->notes) {
        surface.processEvents();
        surface.appendNotes(entry + "\r\n\r\n");
    }
}

void UpdateService::startDownload()
{
    if (state_ != State::Offered) {
        return;
    }
    state_ = State::Downloading;
    UpdateSurface& surface = services_.surface;
    surface.processEvents();
    surface.setDownloadEnabled(false);
    surface.setCancelEnabled(false);
    surface.showUpdateMessage({});
    // Usually nothing is there; the download replaces whatever is.
    static_cast<void>(services_.files.remove(downloadPath()));
    total_ = 0;
    surface.setProgressPosition(0);
    surface.setProgressText("0%");
    surface.setProgressPeriod(kProgressPeriodMs);
    surface.setProgressVisible(true);
    const bool started = services_.transfers.startDownload(
        config_.serverUrl(kDownloadPath), downloadPath(),
        [this](int event, double value) { onDownloadEvent(event, value); });
    if (!started) {
        downloadFailed(Refusal::Incomplete);
    }
}

void UpdateService::cancelUpdate()
{
    if (state_ != State::Offered) {
        return;
    }
    state_ = State::Cancelled;
    services_.surface.processEvents();
    services_.surface.setNavButtonsEnabled(true);
    services_.surface.setCurrentPage(shell::PickBoardPage);
}

void UpdateService::progressTick()
{
    services_.surface.processEvents();
    int percent = 0;
    // Until the total is known (or when it is 0) the progress stays at 0%.
    if (total_ > 0) {
        const double done = static_cast<double>(services_.transfers.bytesDone());
        percent = static_cast<int>(std::lround(std::clamp(done / total_ * 100.0, 0.0, 100.0)));
    }
    services_.surface.setProgressPosition(percent);
    services_.surface.setProgressText(std::to_string(services_.surface.progressPosition()) + "%");
}

bool UpdateService::downloadIsComplete()
{
    const std::optional<std::uint64_t> size = services_.files.size(downloadPath());
    return total_ > 0 && size && static_cast<double>(*size) == total_;
}

void UpdateService::onDownloadEvent(int event, double value)
{
    if (state_ != State::Downloading) {
        return;
    }
    // The size is taken before pending events run: the download's end may be queued right behind
    // it, and would otherwise be handled first, with no size to compare the file with.
    if (event == kTotalSizeEvent) {
        total_ = value;
        return;
    }
    services_.surface.processEvents();
    if (event != kEndedEvent) {
        return;
    }
    services_.surface.setProgressPeriod(0);
    progressTick();
    if (value == kEndedNotWritten) {
        downloadFailed(Refusal::NotWritten);
        return;
    }
    // Only a download that arrived whole is looked at further: a failed or cut-off transfer
    // ends too, and its file must never be taken for the new program.
    if (value != kEndedWhole || !downloadIsComplete()) {
        downloadFailed(Refusal::Incomplete);
        return;
    }
    state_ = State::Verifying;
    services_.transfers.readResource(config_.serverUrl(kSignaturePath),
                                     [this](const std::string& signature) { onSignature(signature); });
}

void UpdateService::onSignature(const std::string& signature)
{
    if (state_ != State::Verifying) {
        return;
    }
    if (signature.empty()) {
        downloadFailed(Refusal::NoSignature);
        return;
    }
    if (services_.verifier.verify(downloadPath(), signature) != Verdict::Valid) {
        downloadFailed(Refusal::BadSignature);
        return;
    }
    state_ = State::Ready;
    signature_ = signature;
    services_.surface.showUpdateMessage(closingText());
    // The normal close: unsaved memo text is asked about first. When the user keeps the program
    // open, the update waits for the next close of this run, and the pages can be used again
    // meanwhile (the memo among them, so its text can be saved).
    if (!services_.surface.closeWindow()) {
        services_.surface.showUpdateMessage(installAtCloseText());
        services_.surface.setNavButtonsEnabled(true);
    }
}

void UpdateService::downloadFailed(Refusal why)
{
    services_.transfers.stopAll();
    // A file left behind is never installed: only a download of this run that passed the checks is.
    const bool removed = services_.files.remove(downloadPath()) || !services_.files.exists(downloadPath());
    UpdateSurface& surface = services_.surface;
    surface.setProgressPeriod(0);
    surface.setProgressVisible(false);
    surface.showUpdateMessage(refusalText(why, removed));
    surface.setDownloadEnabled(true);
    surface.setCancelEnabled(true);
    state_ = State::Offered;
}

void UpdateService::installUpdate()
{
    if (installing_) {
        return;
    }
    installing_ = true;
    services_.surface.processEvents();
    // The download component is released first, so nothing writes the file from now on.
    services_.transfers.stopAll();
    shell::FileSystem& files = services_.files;
    const std::string download = downloadPath();
    // A download of this run that was verified, still whole and still carrying a good signature
    // (the file is checked again: it may have changed since). Anything else in its place, such as
    // a file left over from an earlier run or a download cut off by the close, is removed.
    const bool ready = state_ == State::Ready && downloadIsComplete()
                    && services_.verifier.verify(download, signature_) == Verdict::Valid;
    if (!ready) {
        // Usually nothing is there; what is can never be installed, as the checks above show.
        static_cast<void>(files.remove(download));
        return;
    }
    state_ = State::Installed;
    ProcessControl& process = services_.process;
    const InstallPlan plan = makeInstallPlan(config_.runDirectory, process.executablePath(), latestVersion_);
    // The window is gone by now: a failure of these steps can no longer be shown.
    static_cast<void>(files.remove(plan.oldBackup));
    const bool movedAside = files.renameNoReplace(plan.running, plan.runningBackup);
    if (files.renameNoReplace(plan.download, plan.installed)) {
        process.makeExecutable(plan.installed);
        process.startProgram(plan.installed, config_.runDirectory);
    } else {
        // The new program could not take its name: the old one gets its name back, so the run
        // directory keeps a program to start, and nothing else is started.
        if (movedAside) {
            static_cast<void>(files.renameNoReplace(plan.runningBackup, plan.running));
        }
        static_cast<void>(files.remove(plan.download));
    }
    process.endProcess();
}

} // namespace helvord::update
