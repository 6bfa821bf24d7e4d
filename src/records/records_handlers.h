#pragma once
// The records page's handlers: showing the page (the first visit loads the draw history into the
// grid), the update from the maker's server, the restore from the backup, and the grid's text
// colour and font size.

#include "records/draw_adding.h"
#include "records/record_file.h"
#include "records/record_grid.h"
#include "settings/settings_file.h"
#include "shell/status_flash.h"
#include "system/connection.h"
#include "system/file_system.h"
#include "system/message_boxes.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace helvord::records {

// Messages of the records page (GBK).
namespace messages {
std::string noRecordFile();     // 错误！找不到开奖记录，请更新数据。
std::string loading();          // 正在努力导入开奖记录，请稍候...
std::string loaded();           // 导入开奖记录成功！^_^
std::string offline();          // 未与互联网连接！@_@ 请检查网络连接！
std::string checking();         // 正在检查开奖记录，请耐心等待。。。
std::string readFailed();       // 读取开奖记录失败！@_@ 请重新更新或检查网络连接！
std::string updated();          // 更新开奖记录成功！^_^
std::string upToDate();         // 开奖记录是最新的！
std::string noBackup();         // 找不到备份文件！@_@ 恢复失败！
std::string restoring();        // 正在恢复上一次备份的开奖记录，请耐心等待几分钟。。。
std::string restored();         // 恢复到上一次备份成功！^_^
std::string appearanceSaved();  // 设置开奖记录字体颜色、大小成功！
// Failures that name their file (fileName GBK).
std::string updateNotWritten(std::string_view fileName);  // 更新开奖记录失败！@_@ 无法写入文件：…
std::string restoreNotWritten(std::string_view fileName); // 恢复失败！@_@ 无法写入文件：…
std::string backupUnreadable(); // 恢复失败！@_@ 无法读取文件：开奖记录.Vyx.bak
std::string recordUnreadable(); // 恢复失败！@_@ 无法读取文件：开奖记录.Vyx
// A restore whose last step back failed too: the records the restore would have replaced are
// kept in the swap file, and the message says so:
// 恢复失败！@_@ 无法写入文件：开奖记录.Vyx.bak，原来的开奖记录已存为：开奖记录.Vyx.tmp
std::string restoreKeptInSwapFile();
std::string restoreQuestionCaption(); // 提醒
// Adding draws: 添加开奖记录失败！@_@ 无法写入文件：… / 无法读取文件：开奖记录.Vyx
std::string addNotWritten(std::string_view fileName);
std::string addUnreadable();
std::string addBusy(); // 正在更新或恢复开奖记录，请稍后再添加。
} // namespace messages

// What putting the backup in place of the record file would lose, judged by the draws of each.
struct RestoreLoss {
    std::size_t fewerDraws = 0;   // how many draws the backup has fewer than the record file
    bool olderNewestDraw = false; // the backup's newest draw comes before the record file's
    std::string backupNewest;     // keys (年份/期数) of the newest draws (GBK), "" without lines
    std::string currentNewest;
    bool any() const { return fewerDraws > 0 || olderNewestDraw; }
};
RestoreLoss restoreLoss(const DrawHistory& current, const DrawHistory& backup);

// The question a restore asks before it loses draws (GBK):
// 备份中的开奖记录比当前的少 374 期，确定恢复吗？
// 备份中的开奖记录比当前的少 374 期（备份最新一期：2024100，当前最新一期：2024474），确定恢复吗？
// 备份中的开奖记录比当前的旧（备份最新一期：2024100，当前最新一期：2024474），确定恢复吗？
std::string restoreQuestion(const RestoreLoss& loss);

// The file a restore keeps the replaced record file in while it swaps (GBK): 开奖记录.Vyx.tmp.
std::string recordSwapFileName();

inline constexpr int kRecordStatusMs = 5000;
inline constexpr int kRecordProgressStatusMs = 10000;

// The text colour and font height of the record grids as the settings file holds them.
struct GridAppearance {
    std::uint32_t colour = 0; // 0x00BBGGRR
    long long fontSize = 0;   // 0 when the key is missing or holds no number
};
GridAppearance storedGridAppearance(const settings::SettingsFile& settings);

// One press on the spinner of G编辑框_字体大小: the box's text read as a number (0 when empty or
// not a number) minus or plus 1, wrapping below 8 to "30" and above 30 to "8".
std::string stepFontSizeText(std::string_view text, bool up);

// Reads the record file from the maker's server away from the GUI thread: done runs later, on
// the GUI thread, with the body (empty on any failure).
class RecordDownloader {
public:
    virtual ~RecordDownloader() = default;
    virtual void start(const std::string& url, std::function<void(std::string body)> done) = 0;
};

// What the handlers read and change on the records page.
class RecordsSurface {
public:
    virtual ~RecordsSurface() = default;
    virtual void processEvents() = 0;
    // G标签_开奖记录提示 with its timer G时钟1.
    virtual shell::FlashSurface& recordStatus() = 0;
    // G按钮_更新数据 and G按钮_恢复.
    virtual void setUpdateButtonsEnabled(bool enabled) = 0;
    // F选择框_开奖记录显示详细项目.
    virtual bool detailsChecked() const = 0;
    // The rows of G高级表格.
    virtual RecordGrid& recordGrid() = 0;
    // After a filling: the stored colour and font height on both grids, their text centred, the
    // focus on the newest draw, and the appearance controls set to the stored values.
    virtual void applyGridAppearance(const GridAppearance& appearance) = 0;
    // After a filling: the window at its normal size, centred on the screen.
    virtual void restoreWindow() = 0;
    // The draw history was loaded again.
    virtual void historyLoaded() = 0;
};

struct RecordsServices {
    shell::FileSystem& files;
    settings::SettingsFile& settings;
    shell::ConnectionTest& connection;
    RecordDownloader& downloader;
    // The question a restore asks before it loses draws.
    shell::MessageBoxes& boxes;
    shell::TopmostWindow& window;
};

class RecordsHandlers {
public:
    // runDirectory: UTF-8 path of the folder of the record file; recordUrl: the record file on the
    // maker's server.
    RecordsHandlers(RecordsServices services, RecordsSurface& surface, std::string runDirectory, std::string recordUrl);

    // Entry step of the records page (its navigation button).
    void showRecordsPage();
    // G按钮_更新数据. Returns at once after starting the download, with "正在检查开奖记录，请耐心
    // 等待。。。" shown until the result; the rest runs when the download ends.
    void updateDrawRecords();
    // G按钮_恢复: exchanges the record file and its backup, so a second restore undoes the first.
    // When the backup holds fewer draws or an older newest draw, asks first (default No; No
    // changes nothing). Without a record file the backup simply becomes the record file.
    void restoreDrawRecords();
    // G按钮_保存 of the appearance group: stores the font-size text as typed and the colour, in
    // one write of the settings file.
    void saveGridAppearance(std::string_view fontSizeText, std::uint32_t colour);
    // fillRecordGrid, titles and applyGridAppearance.
    void refreshRecordGrid();

    // What adding draws needs besides the files: the lunar calendar and the number ranges.
    void setAddingRules(AddingRules rules) { addingRules_ = std::move(rules); }
    // The record file's history as adding draws checks against it: an empty history without a
    // record file, nothing when the file exists and cannot be read.
    std::optional<DrawHistory> recordFileHistory();
    // The draws read from a text or the form, checked against a history with the adding rules.
    AddingPlan checkEnteredDraws(const DrawHistory& history, const EnteredDraws& entered) const;
    // Adds the checked draws (and, when replaceConflicts, replaces the conflicting lines): the
    // record file becomes the backup as before an update, then is replaced in one step; the grid
    // and the windows over the history follow. A failure names its file and changes nothing.
    struct AddingOutcome {
        bool written = false;
        std::string message; // GBK: the summary, or the failure
        AddingPlan plan;
    };
    AddingOutcome addEnteredDraws(const EnteredDraws& entered, bool replaceConflicts);

    bool updating() const { return updating_; }
    const DrawHistory& history() const { return *history_; }
    const std::shared_ptr<const DrawHistory>& sharedHistory() const { return history_; }

    std::string recordFilePath() const;
    std::string backupFilePath() const;
    std::string swapFilePath() const;

private:
    void finishUpdate(const std::string& body);
    // Writes a downloaded body as the record file and shows it; the message of the result.
    std::string updateFromBody(const std::string& body);
    // The record file's bytes: "" without a record file, nothing when it cannot be read.
    std::optional<std::string> recordFileBytes();
    // The backup an update or an addition makes before it replaces the record file: the record
    // file as it was (its bytes in current when the caller has read them) becomes the backup,
    // unless a backup exists already (an existing backup is never replaced) or there is no record
    // file. False when the backup could not be written; a record file that cannot be read is not
    // kept.
    bool keepBackup(const std::optional<std::string>& current);
    // Reads the record file into the history; false (with the failure message shown, the grid at
    // its title row) when it gives no line.
    bool loadIntoGrid();
    void showStatus(const std::string& text, int periodMs = kRecordStatusMs);
    // The restore's file steps: the backup in place, the player's No, or a failure and its message.
    struct RestoreStep {
        enum Outcome { InPlace, Declined, Failed } outcome;
        std::string failure;
    };
    RestoreStep putBackupInPlace();
    // The failure message, or nothing when the files have been exchanged.
    std::optional<std::string> swapWithBackup(const std::string& current, const std::string& backup);

    RecordsServices services_;
    RecordsSurface& surface_;
    std::string runDirectory_;
    std::string recordUrl_;
    std::shared_ptr<const DrawHistory> history_;
    bool updating_ = false;
    bool restoring_ = false;
    AddingRules addingRules_;
};

} // namespace helvord::records
