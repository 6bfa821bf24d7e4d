#include "records/records_handlers.h"

#include "records/draw_record.h"
#include "records/record_check.h"
#include "records/rc4.h"
#include "records/record_password.h"
#include "text/gbk.h"

#include <algorithm>
#include <utility>

namespace helvord::records {

using namespace helvord::literals;

namespace messages {
std::string noRecordFile() { return "错误！找不到开奖记录，请更新数据。"_gbk; }
std::string loading() { return "正在努力导入开奖记录，请稍候..."_gbk; }
std::string loaded() { return "导入开奖记录成功！^_^"_gbk; }
std::string offline() { return "未与互联网连接！@_@ 请检查网络连接！"_gbk; }
std::string checking() { return "正在检查开奖记录，请耐心等待。。。"_gbk; }
std::string readFailed() { return "读取开奖记录失败！@_@ 请重新更新或检查网络连接！"_gbk; }
std::string updated() { return "更新开奖记录成功！^_^"_gbk; }
std::string upToDate() { return "开奖记录是最新的！"_gbk; }
std::string noBackup() { return "找不到备份文件！@_@ 恢复失败！"_gbk; }
std::string restoring() { return "正在恢复上一次备份的开奖记录，请耐心等待几分钟。。。"_gbk; }
std::string restored() { return "恢复到上一次备份成功！^_^"_gbk; }
std::string appearanceSaved() { return "设置开奖记录字体颜色、大小成功！"_gbk; }
std::string updateNotWritten(std::string_view fileName)
{
    return "更新开奖记录失败！@_@ "_gbk + shell::cannotWriteText(fileName);
}
std::string restoreNotWritten(std::string_view fileName)
{
    return "恢复失败！@_@ "_gbk + shell::cannotWriteText(fileName);
}
std::string backupUnreadable()
{
    return "恢复失败！@_@ 无法读取文件："_gbk + recordBackupFileName();
}
std::string recordUnreadable()
{
    return "恢复失败！@_@ 无法读取文件："_gbk + recordFileName();
}
std::string restoreKeptInSwapFile()
{
    return restoreNotWritten(recordBackupFileName()) + "，原来的开奖记录已存为："_gbk + recordSwapFileName();
}
std::string restoreQuestionCaption()
{
    return "提醒"_gbk;
}
std::string addNotWritten(std::string_view fileName)
{
    return "添加开奖记录失败！@_@ "_gbk + shell::cannotWriteText(fileName);
}
std::string addUnreadable()
{
    return "添加开奖记录失败！@_@ 无法读取文件："_gbk + recordFileName();
}
std::string addBusy()
{
    return "正在更新或恢复开奖记录，请稍后再添加。"_gbk;
}
} // namespace messages

namespace {

// A key of seven digits (year and period), the only kind whose order tells which draw is newer.
bool isDrawKey(std::string_view key)
{
    return key.size() == 7 &&
           std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

RestoreLoss restoreLoss(const DrawHistory& current, const DrawHistory& backup)
{
    RestoreLoss loss;
    if (backup.size() < current.size()) {
        loss.fewerDraws = current.size() - backup.size();
    }
    loss.backupNewest = backup.empty() ? std::string() : std::string(lineKey(backup.back()));
    loss.currentNewest = current.empty() ? std::string() : std::string(lineKey(current.back()));
    // Keys of equal length compare as their year and period do.
    loss.olderNewestDraw = isDrawKey(loss.backupNewest) && isDrawKey(loss.currentNewest) &&
                           loss.backupNewest < loss.currentNewest;
    return loss;
}

std::string restoreQuestion(const RestoreLoss& loss)
{
    std::string text = "备份中的开奖记录比当前的"_gbk;
    text += loss.fewerDraws > 0 ? "少 "_gbk + std::to_string(loss.fewerDraws) + " 期"_gbk : "旧"_gbk;
    if (loss.olderNewestDraw) {
        text += "（备份最新一期："_gbk + loss.backupNewest + "，当前最新一期："_gbk + loss.currentNewest +
                "）"_gbk;
    }
    return text + "，确定恢复吗？"_gbk;
}

std::string recordSwapFileName()
{
    return recordFileName() + ".tmp";
}

GridAppearance storedGridAppearance(const settings::SettingsFile& settings)
{
    return {settings.readColour(settings::keys::recordFontColour), settings.readNumber(settings::keys::recordFontSize)};
}

std::string stepFontSizeText(std::string_view text, bool up)
{
    const long long value = text::readNumber(text) + (up ? 1 : -1);
    if (!up && value < 8) {
        return "30";
    }
    if (up && value > 30) {
        return "8";
    }
    return std::to_string(value);
}

RecordsHandlers::RecordsHandlers(RecordsServices services, RecordsSurface& surface, std::string runDirectory,
                                 std::string recordUrl)
    : services_(services), surface_(surface), runDirectory_(std::move(runDirectory)), recordUrl_(std::move(recordUrl)),
      history_(std::make_shared<const DrawHistory>())
{
}

std::string RecordsHandlers::recordFilePath() const
{
    return shell::joinPath(runDirectory_, text::toUtf8(recordFileName()));
}

std::string RecordsHandlers::backupFilePath() const
{
    return shell::joinPath(runDirectory_, text::toUtf8(recordBackupFileName()));
}

std::string RecordsHandlers::swapFilePath() const
{
    return shell::joinPath(runDirectory_, text::toUtf8(recordSwapFileName()));
}

void RecordsHandlers::showStatus(const std::string& text, int periodMs)
{
    shell::statusFlash(surface_.recordStatus(), text, periodMs);
}

void RecordsHandlers::showRecordsPage()
{
    if (!services_.files.exists(recordFilePath())) {
        showStatus(messages::noRecordFile());
        return;
    }
    if (surface_.recordGrid().rowCount() > 0) {
        return; // loaded before in this run
    }
    showStatus(messages::loading());
    loadIntoGrid();
}

bool RecordsHandlers::loadIntoGrid()
{
    history_ = std::make_shared<const DrawHistory>(
        loadDrawHistory(services_.files, recordFilePath(), recordPassword(services_.settings)));
    surface_.historyLoaded();
    if (history_->empty()) {
        // Nothing to show: the grid keeps only its title row.
        surface_.recordGrid().showHistory(history_, false);
        showStatus(messages::readFailed());
        return false;
    }
    refreshRecordGrid();
    return true;
}

void RecordsHandlers::refreshRecordGrid()
{
    surface_.processEvents();
    surface_.recordGrid().showHistory(history_, surface_.detailsChecked());
    surface_.restoreWindow();
    showStatus(messages::loaded());
    surface_.applyGridAppearance(storedGridAppearance(services_.settings));
}

void RecordsHandlers::updateDrawRecords()
{
    if (updating_ || restoring_) {
        return;
    }
    surface_.processEvents();
    updating_ = true;
    surface_.setUpdateButtonsEnabled(false);
    if (!services_.connection.isOnline()) {
        showStatus(messages::offline());
        surface_.setUpdateButtonsEnabled(true);
        updating_ = false;
        return;
    }
    surface_.processEvents();
    // The download runs in the background and may take as long as the server holds its answer:
    // the message stays until the result replaces it.
    showStatus(messages::checking(), shell::kFlashUntilReplaced);
    services_.downloader.start(recordUrl_, [this](std::string body) { finishUpdate(body); });
}

void RecordsHandlers::finishUpdate(const std::string& body)
{
    showStatus(updateFromBody(body));
    surface_.setUpdateButtonsEnabled(true);
    updating_ = false;
}

std::string RecordsHandlers::updateFromBody(const std::string& body)
{
    if (!isRecordFileBody(body, recordPassword(services_.settings))) {
        return messages::readFailed();
    }
    // The record file as it was becomes the backup unless a backup exists already (an existing
    // backup is never replaced). It is copied rather than moved, and the new file replaces the
    // old one in one step, so at every moment a complete record file exists. A backup that cannot
    // be written stops the update: the old record file would otherwise be lost.
    const std::string recordPath = recordFilePath();
    if (!keepBackup(std::nullopt)) {
        return messages::updateNotWritten(recordBackupFileName());
    }
    if (!services_.files.writeAtomically(recordPath, body)) {
        return messages::updateNotWritten(recordFileName());
    }
    // The message compares the grid's last row, after new rows were added for the new lines,
    // with the newest draw of the file. The file holds the body just written, so the history is
    // read from the body rather than from the disk again.
    const RecordGrid& grid = surface_.recordGrid();
    auto loaded = std::make_shared<const DrawHistory>(parseDrawHistory(body, recordPassword(services_.settings)));
    const DrawHistory& lines = *loaded;
    const bool sameLastDraw = !lines.empty() && lines.size() <= grid.rowCount()
        && grid.cellText(grid.rowCount() - 1, 1) == lineKey(lines.back());
    history_ = std::move(loaded);
    surface_.historyLoaded();
    if (history_->empty()) {
        surface_.recordGrid().showHistory(history_, false);
        return messages::readFailed();
    }
    refreshRecordGrid();
    return sameLastDraw ? messages::upToDate() : messages::updated();
}

void RecordsHandlers::restoreDrawRecords()
{
    // The question below runs a modal loop: no second restore or update may start meanwhile.
    if (updating_ || restoring_) {
        return;
    }
    restoring_ = true;
    surface_.processEvents();
    const RestoreStep step = putBackupInPlace();
    if (step.outcome == RestoreStep::InPlace) {
        surface_.recordGrid().clear();
        showStatus(messages::restoring(), kRecordProgressStatusMs);
        const bool shown = loadIntoGrid();
        showStatus(shown ? messages::restored() : messages::readFailed());
    } else if (step.outcome == RestoreStep::Failed) {
        showStatus(step.failure);
    }
    restoring_ = false;
}

RecordsHandlers::RestoreStep RecordsHandlers::putBackupInPlace()
{
    shell::FileSystem& files = services_.files;
    const std::string backupPath = backupFilePath();
    const std::string recordPath = recordFilePath();
    const auto failed = [](std::string message) {
        return RestoreStep{RestoreStep::Failed, std::move(message)};
    };
    if (!files.exists(backupPath)) {
        return failed(messages::noBackup());
    }
    const auto backup = files.readAll(backupPath);
    if (!backup) {
        return failed(messages::backupUnreadable());
    }
    if (!files.exists(recordPath)) {
        // Nothing to keep: the backup moves into place.
        if (!files.renameNoReplace(backupPath, recordPath)) {
            return failed(messages::restoreNotWritten(recordFileName()));
        }
        return {RestoreStep::InPlace, {}};
    }
    // The record file is never replaced unread: what cannot be read cannot be kept.
    const auto current = files.readAll(recordPath);
    if (!current) {
        return failed(messages::recordUnreadable());
    }
    const std::string password = recordPassword(services_.settings);
    const RestoreLoss loss =
        restoreLoss(parseDrawHistory(*current, password), parseDrawHistory(*backup, password));
    if (loss.any() && shell::askUser(services_.boxes, services_.window, restoreQuestion(loss),
                                     messages::restoreQuestionCaption(), shell::Buttons::YesNoDefaultNo,
                                     shell::Icon::Question) != shell::Answer::Yes) {
        return {RestoreStep::Declined, {}};
    }
    if (auto message = swapWithBackup(*current, *backup)) {
        return failed(std::move(*message));
    }
    return {RestoreStep::InPlace, {}};
}

// The record file and the backup exchange their contents in three steps, each undone when a
// later one fails, so a failure leaves both files as they were:
//   1. the current records go to the swap file beside them (fails: nothing changed);
//   2. the backup's bytes replace the record file in one step (fails: the swap file is removed);
//   3. the swap file is renamed over the backup in one step (fails: the current records are
//      written back as the record file and the swap file is removed).
// Between steps 2 and 3 the current records exist only in the swap file; a crash there leaves
// them in it. Should the step back of 3 fail too, the swap file is kept and the message names it.
std::optional<std::string> RecordsHandlers::swapWithBackup(const std::string& current,
                                                           const std::string& backup)
{
    shell::FileSystem& files = services_.files;
    const std::string swapPath = swapFilePath();
    const std::string recordPath = recordFilePath();
    if (!files.writeAtomically(swapPath, current)) {
        return messages::restoreNotWritten(recordSwapFileName());
    }
    if (!files.writeAtomically(recordPath, backup)) {
        static_cast<void>(files.remove(swapPath));
        return messages::restoreNotWritten(recordFileName());
    }
    if (!files.renameReplacing(swapPath, backupFilePath())) {
        if (!files.writeAtomically(recordPath, current)) {
            return messages::restoreKeptInSwapFile();
        }
        static_cast<void>(files.remove(swapPath));
        return messages::restoreNotWritten(recordBackupFileName());
    }
    return std::nullopt;
}

bool RecordsHandlers::keepBackup(const std::optional<std::string>& current)
{
    const std::string recordPath = recordFilePath();
    const std::string backupPath = backupFilePath();
    if (services_.files.exists(backupPath) || !services_.files.exists(recordPath)) {
        return true;
    }
    const auto old = current ? current : services_.files.readAll(recordPath);
    return !old || services_.files.writeAtomically(backupPath, *old);
}

std::optional<std::string> RecordsHandlers::recordFileBytes()
{
    const std::string path = recordFilePath();
    if (!services_.files.exists(path)) {
        return std::string();
    }
    return services_.files.readAll(path);
}

std::optional<DrawHistory> RecordsHandlers::recordFileHistory()
{
    const auto bytes = recordFileBytes();
    return bytes ? std::optional(parseDrawHistory(*bytes, recordPassword(services_.settings))) : std::nullopt;
}

AddingPlan RecordsHandlers::checkEnteredDraws(const DrawHistory& history, const EnteredDraws& entered) const
{
    return planAdding(history, entered, addingRules_);
}

RecordsHandlers::AddingOutcome RecordsHandlers::addEnteredDraws(const EnteredDraws& entered, bool replaceConflicts)
{
    AddingOutcome outcome;
    if (updating_ || restoring_) {
        outcome.message = messages::addBusy();
        return outcome;
    }
    const auto bytes = recordFileBytes();
    if (!bytes) {
        outcome.message = messages::addUnreadable();
        return outcome;
    }
    const std::string password = recordPassword(services_.settings);
    const DrawHistory history = parseDrawHistory(*bytes, password);
    outcome.plan = planAdding(history, entered, addingRules_);
    outcome.message = addingSummary(outcome.plan, replaceConflicts);
    if (!changesHistory(outcome.plan, replaceConflicts)) {
        return outcome;
    }
    if (!keepBackup(bytes)) {
        outcome.message = messages::addNotWritten(recordBackupFileName());
        return outcome;
    }
    auto added =
        std::make_shared<const DrawHistory>(historyWithAdded(history, outcome.plan, replaceConflicts));
    if (!services_.files.writeAtomically(recordFilePath(), rc4(password, recordTextOf(*added)))) {
        outcome.message = messages::addNotWritten(recordFileName());
        return outcome;
    }
    outcome.written = true;
    history_ = std::move(added);
    surface_.historyLoaded();
    surface_.processEvents();
    surface_.recordGrid().showHistory(history_, surface_.detailsChecked());
    surface_.applyGridAppearance(storedGridAppearance(services_.settings));
    showStatus(outcome.message);
    return outcome;
}

void RecordsHandlers::saveGridAppearance(std::string_view fontSizeText, std::uint32_t colour)
{
    surface_.processEvents();
    using settings::SettingValue;
    const bool stored = services_.settings.write({{settings::keys::recordFontSize, std::string(fontSizeText)},
                                                  SettingValue::number(settings::keys::recordFontColour, colour)});
    showStatus(stored ? messages::appearanceSaved() : settings::SettingsFile::saveFailedText());
}

} // namespace helvord::records
