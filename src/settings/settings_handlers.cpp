#include "settings/settings_handlers.h"

#include "text/gbk.h"

#include <array>
#include <utility>
#include <vector>

namespace helvord::settings {

using namespace helvord::literals;

namespace {

struct StyleEntry {
    AppearanceStyle style;
    SettingsBox box;
    std::string_view word; // the value of 风格, UTF-8
};

// In the order of the cycle that unchecking the checked box moves along.
constexpr std::array<StyleEntry, 4> kStyles = {{
    {AppearanceStyle::Standard, SettingsBox::StandardStyle, "标准"},
    {AppearanceStyle::Blue, SettingsBox::BlueStyle, "蓝色"},
    {AppearanceStyle::Green, SettingsBox::GreenStyle, "绿色"},
    {AppearanceStyle::Silver, SettingsBox::SilverStyle, "银色"},
}};

// Checks the box of one style and unchecks the three others.
void checkOnlyStyle(SettingsSurface& surface, AppearanceStyle style)
{
    for (const StyleEntry& entry : kStyles) {
        surface.setChecked(entry.box, entry.style == style);
    }
}

} // namespace

std::string_view boxName(SettingsBox box)
{
    switch (box) {
    case SettingsBox::Topmost: return "F选择框_窗口置顶";
    case SettingsBox::StandardStyle: return "F选择框_标准风格";
    case SettingsBox::BlueStyle: return "F选择框_蓝色风格";
    case SettingsBox::GreenStyle: return "F选择框_绿色风格";
    case SettingsBox::SilverStyle: return "F选择框_银色风格";
    case SettingsBox::ResultNumbersOnly: return "F选择框_挑码结果只显示号码";
    case SettingsBox::ArrangeByZodiac: return "F选择框_挑码面版排列1生肖";
    case SettingsBox::ArrangeByNumber: return "F选择框_挑码面版排列2号码";
    case SettingsBox::FilterBrackets: return "F选择框_统计时过滤括号内容";
    case SettingsBox::RecordDetails: return "F选择框_开奖记录显示详细项目";
    }
    return {};
}

SettingsBox styleBox(AppearanceStyle style)
{
    return kStyles[static_cast<std::size_t>(style)].box;
}

namespace {

// restoreDefaults; warnOnFailure: a failed write of the first start is told in a warning box.
void writeDefaults(SettingsFile& file, SettingsSurface& surface, bool withMessage, bool warnOnFailure)
{
    surface.processEvents();
    std::vector<SettingValue> values;
    for (const SettingKey& key : kSettingKeys) {
        if (!key.restoreDefault.empty()) {
            values.push_back({key, text::fromUtf8(key.restoreDefault)});
        }
    }
    const bool written = file.write(values);
    if (withMessage && !written) {
        // The button did nothing: the file and the boxes are as they were.
        surface.showSettingsStatus("恢复默认设置失败！@_@ "_gbk
                                   + shell::cannotWriteText(text::fromUtf8(SettingsFile::fileName)));
        return;
    }
    const std::pair<SettingsBox, bool> boxes[] = {
        {SettingsBox::Topmost, true},           {SettingsBox::StandardStyle, true},
        {SettingsBox::ArrangeByNumber, true},   {SettingsBox::FilterBrackets, true},
        {SettingsBox::BlueStyle, false},        {SettingsBox::GreenStyle, false},
        {SettingsBox::SilverStyle, false},      {SettingsBox::ArrangeByZodiac, false},
        {SettingsBox::ResultNumbersOnly, false}, {SettingsBox::RecordDetails, false},
    };
    for (const auto& [box, checked] : boxes) {
        surface.setChecked(box, checked);
    }
    // The window does what the boxes now show, as a click on them would make it: on top, in the
    // system's look (a blue, green or silver look would otherwise stay until the next start).
    surface.setAlwaysOnTop(true);
    surface.applyStyle(AppearanceStyle::Standard);
    // The signs follow today's date again: what the box shows is what the window shows.
    surface.setSignYearChoice(std::nullopt);
    surface.applySignYear(std::nullopt);
    if (withMessage) {
        surface.showSettingsStatus("恢复成默认设置成功！＾_＾"_gbk);
    } else if (!written && warnOnFailure) {
        // The first start in a folder that cannot be written: nothing the user sets will be kept,
        // and the settings page is not in sight, so the user is told in a box.
        surface.showWarning(SettingsFile::saveFailedText());
    }
}

} // namespace

void loadSettings(SettingsFile& file, SettingsSurface& surface, FolderNotice notice)
{
    surface.processEvents();
    if (!file.exists()) {
        writeDefaults(file, surface, false, notice == FolderNotice::NotGiven);
        return;
    }

    const bool onTop = file.readBoolean(keys::topmost);
    surface.setAlwaysOnTop(onTop);
    surface.setChecked(SettingsBox::Topmost, onTop);

    const std::string style = file.read(keys::style);
    if (style.empty()) {
        checkOnlyStyle(surface, AppearanceStyle::Standard);
    } else {
        for (const StyleEntry& entry : kStyles) {
            if (style == text::fromUtf8(entry.word)) {
                // The program starts in the system's look, so the standard style needs no applying.
                if (entry.style != AppearanceStyle::Standard) {
                    surface.applyStyle(entry.style);
                }
                checkOnlyStyle(surface, entry.style);
            }
        }
        // Any other word leaves the boxes in their designed states.
    }

    const bool byZodiac = file.read(keys::arrangement) == "生肖"_gbk;
    surface.setChecked(SettingsBox::ArrangeByZodiac, byZodiac);
    surface.setChecked(SettingsBox::ArrangeByNumber, !byZodiac);
    surface.arrangeBoard(byZodiac);

    surface.setChecked(SettingsBox::ResultNumbersOnly, file.readBoolean(keys::resultNumbersOnly));

    const bool details = file.readBoolean(keys::recordDetails);
    surface.setChecked(SettingsBox::RecordDetails, details);
    surface.setRecordGridColumns(details ? kRecordColumnsDetailed : kRecordColumnsPlain);

    surface.setChecked(SettingsBox::FilterBrackets, file.readBoolean(keys::filterBrackets));

    const SettingKey* const addresses[] = {&keys::liveDrawAddress1, &keys::liveDrawAddress2, &keys::liveDrawAddress3};
    for (int i = 0; i < 3; ++i) {
        surface.setLiveDrawAddress(i + 1, file.read(*addresses[i]));
    }

    const std::optional<int> year = pinnedSignYear(file.read(keys::signYear));
    surface.setSignYearChoice(year);
    surface.applySignYear(year);
}

void saveSettings(SettingsFile& file, SettingsSurface& surface)
{
    surface.processEvents();
    const auto boxValue = [&surface](const SettingKey& key, SettingsBox box) {
        return SettingValue::boolean(key, surface.isChecked(box));
    };
    std::vector<SettingValue> values;
    values.push_back(boxValue(keys::topmost, SettingsBox::Topmost));
    // Several checked boxes: the last one written stays. None checked: the key is left alone.
    for (const StyleEntry& entry : kStyles) {
        if (surface.isChecked(entry.box)) {
            values.push_back({keys::style, text::fromUtf8(entry.word)});
        }
    }
    if (surface.isChecked(SettingsBox::ArrangeByZodiac)) {
        values.push_back({keys::arrangement, "生肖"_gbk});
    }
    if (surface.isChecked(SettingsBox::ArrangeByNumber)) {
        values.push_back({keys::arrangement, "号码"_gbk});
    }
    values.push_back(boxValue(keys::resultNumbersOnly, SettingsBox::ResultNumbersOnly));
    values.push_back(boxValue(keys::recordDetails, SettingsBox::RecordDetails));
    values.push_back(boxValue(keys::filterBrackets, SettingsBox::FilterBrackets));
    values.push_back({keys::signYear, signYearText(surface.signYearChoice())});
    surface.showSettingsStatus(file.write(values) ? "保存成功！＾_＾"_gbk : SettingsFile::saveFailedText());
}

void restoreDefaults(SettingsFile& file, SettingsSurface& surface, bool withMessage)
{
    writeDefaults(file, surface, withMessage, true);
}

void styleBoxClicked(SettingsSurface& surface, SettingsBox box)
{
    surface.processEvents();
    for (std::size_t i = 0; i < kStyles.size(); ++i) {
        if (kStyles[i].box != box) {
            continue;
        }
        // Unchecking the checked box moves on to the next style of the cycle, so the four boxes
        // never end up all unchecked.
        const StyleEntry& chosen = surface.isChecked(box) ? kStyles[i] : kStyles[(i + 1) % kStyles.size()];
        checkOnlyStyle(surface, chosen.style);
        surface.applyStyle(chosen.style);
        return;
    }
}

void topmostBoxClicked(SettingsSurface& surface)
{
    surface.processEvents();
    surface.setAlwaysOnTop(surface.isChecked(SettingsBox::Topmost));
}

void signYearChosen(SettingsSurface& surface)
{
    surface.processEvents();
    surface.applySignYear(surface.signYearChoice());
}

} // namespace helvord::settings
