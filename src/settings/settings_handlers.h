#pragma once
// The settings page's handlers: loading the settings at start-up, the save and restore buttons,
// the four appearance-style boxes and the always-on-top box. (The two board-arrangement boxes
// belong to the pick board, which handles their clicks.)
// The page holds the option values in its check boxes; only the save actions write the file, and
// every one of them tells whether the file was written.

#include "settings/settings_file.h"

#include <optional>
#include <string>
#include <string_view>

namespace helvord::settings {

enum class AppearanceStyle { Standard = 0, Blue = 1, Green = 2, Silver = 3 };

enum class SettingsBox {
    Topmost,           // F选择框_窗口置顶
    StandardStyle,     // F选择框_标准风格
    BlueStyle,         // F选择框_蓝色风格
    GreenStyle,        // F选择框_绿色风格
    SilverStyle,       // F选择框_银色风格
    ResultNumbersOnly, // F选择框_挑码结果只显示号码
    ArrangeByZodiac,   // F选择框_挑码面版排列1生肖
    ArrangeByNumber,   // F选择框_挑码面版排列2号码
    FilterBrackets,    // F选择框_统计时过滤括号内容
    RecordDetails,     // F选择框_开奖记录显示详细项目
};

// The control name of a box (UTF-8).
std::string_view boxName(SettingsBox box);
// The check box of a style.
SettingsBox styleBox(AppearanceStyle style);

// Record grids: columns with and without the detailed items.
inline constexpr int kRecordColumnsDetailed = 19;
inline constexpr int kRecordColumnsPlain = 8;

// What the settings handlers read and change in the window.
class SettingsSurface {
public:
    virtual ~SettingsSurface() = default;
    virtual void processEvents() = 0;
    virtual bool isChecked(SettingsBox box) const = 0;
    virtual void setChecked(SettingsBox box, bool checked) = 0;
    virtual void setAlwaysOnTop(bool on) = 0;
    virtual void applyStyle(AppearanceStyle style) = 0;
    // The board's start-up arrangement: moves the count label A标签10 (x 20 by zodiac, 146 by
    // number) and the board's columns.
    virtual void arrangeBoard(bool byZodiac) = 0;
    // Both record grids, G高级表格 and G高级表格_查询.
    virtual void setRecordGridColumns(int columns) = 0;
    // B编辑框_开奖网址1 .. 3; value is GBK.
    virtual void setLiveDrawAddress(int which, const std::string& address) = 0;
    // StatusFlash on F标签_软件设置提示 with F时钟, 5000 ms; text is GBK.
    virtual void showSettingsStatus(const std::string& text) = 0;
    // A message box with the warning icon and an OK button; text is GBK.
    virtual void showWarning(const std::string& text) = 0;
    // F组合框_生肖年份: 自动 (nothing) or a pinned year.
    virtual std::optional<int> signYearChoice() const = 0;
    virtual void setSignYearChoice(std::optional<int> year) = 0;
    // Makes the choice the year whose signs the window shows, at once.
    virtual void applySignYear(std::optional<int> year) = 0;
};

// Whether the player has been told at this start that the run directory cannot be written.
enum class FolderNotice { NotGiven, Given };

// Start-up: reads every key of the settings page and the live-draw addresses and applies them.
// A missing file gets the defaults written and applied as restoreDefaults does, without a message,
// and nothing else is read; when they cannot be written a warning box says so, unless the folder
// notice has been given (one message, not two).
void loadSettings(SettingsFile& file, SettingsSurface& surface, FolderNotice notice = FolderNotice::NotGiven);
// F按钮_保存: copies the page's boxes into the file in one write; the status line says whether it
// was stored.
void saveSettings(SettingsFile& file, SettingsSurface& surface);
// F按钮_恢复默认设置 (withMessage) and the first start: writes the defaults, sets the boxes and
// applies the two that act on the window at once, always-on-top and the standard style. (The
// board's arrangement and the record grids' columns keep to the next start.) When the button's
// write fails, the boxes and the window stay as they were and the status line says so.
void restoreDefaults(SettingsFile& file, SettingsSurface& surface, bool withMessage);

// Click handlers, run after the click has changed the box.
void styleBoxClicked(SettingsSurface& surface, SettingsBox box);
void topmostBoxClicked(SettingsSurface& surface);
// F组合框_生肖年份 took another choice: it takes effect at once (F按钮_保存 stores it).
void signYearChosen(SettingsSurface& surface);

} // namespace helvord::settings
