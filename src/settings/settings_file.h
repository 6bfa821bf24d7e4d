#pragma once
// The settings file Borvane.ini of the run directory: every section and key the program uses,
// their encodings and the values that restoring the defaults writes.

#include "settings/profile.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace helvord::settings {

enum class ValueKind {
    Boolean, // "真" or "假"; only "真" reads as true
    Choice,  // one of a few fixed words
    Colour,  // decimal text of a colour value 0x00BBGGRR
    Number,  // decimal text; read as the leading numeric part
    Text,    // stored unchanged
};

// Section and key names and the restore-defaults value are UTF-8 source text; an empty
// restore-defaults value means restoring the defaults leaves the key alone.
struct SettingKey {
    std::string_view section;
    std::string_view key;
    ValueKind kind;
    std::string_view restoreDefault;
};

namespace keys {
inline constexpr SettingKey topmost{"软件设置参数", "置顶", ValueKind::Boolean, "真"};
inline constexpr SettingKey style{"软件设置参数", "风格", ValueKind::Choice, "标准"};
inline constexpr SettingKey arrangement{"软件设置参数", "排列", ValueKind::Choice, "号码"};
inline constexpr SettingKey resultNumbersOnly{"软件设置参数", "显示", ValueKind::Boolean, "假"};
inline constexpr SettingKey recordDetails{"开奖记录参数", "开奖记录显示详细项目", ValueKind::Boolean, "假"};
inline constexpr SettingKey recordFontColour{"开奖记录参数", "字体颜色", ValueKind::Colour, ""};
inline constexpr SettingKey recordFontSize{"开奖记录参数", "字体大小", ValueKind::Number, ""};
// The password of the record file; read only. Without it (or with an empty value) the program
// uses the password every record file has been encrypted with.
inline constexpr SettingKey recordPassword{"开奖记录参数", "记录密码", ValueKind::Text, ""};
inline constexpr SettingKey filterBrackets{"统计器", "统计时过滤括号内容", ValueKind::Boolean, "真"};
inline constexpr SettingKey memoBold{"备忘录参数", "加粗", ValueKind::Boolean, ""};
inline constexpr SettingKey memoItalic{"备忘录参数", "倾斜", ValueKind::Boolean, ""};
inline constexpr SettingKey memoStrikeOut{"备忘录参数", "删除线", ValueKind::Boolean, ""};
inline constexpr SettingKey memoUnderline{"备忘录参数", "下划线", ValueKind::Boolean, ""};
inline constexpr SettingKey memoFontFace{"备忘录参数", "字体名称", ValueKind::Text, ""};
inline constexpr SettingKey memoFontSize{"备忘录参数", "字体大小", ValueKind::Number, ""};
inline constexpr SettingKey memoFontColour{"备忘录参数", "字体颜色", ValueKind::Colour, ""};
inline constexpr SettingKey memoAutoBackup{"备忘录参数", "自动备份", ValueKind::Boolean, ""};
inline constexpr SettingKey liveDrawAddress1{"开奖网址", "网址1", ValueKind::Text, ""};
inline constexpr SettingKey liveDrawAddress2{"开奖网址", "网址2", ValueKind::Text, ""};
inline constexpr SettingKey liveDrawAddress3{"开奖网址", "网址3", ValueKind::Text, ""};
// The lunar year whose signs and elements the program shows: "自动" (the year of today's date) or
// a year 1901..2099.
inline constexpr SettingKey signYear{"软件设置参数", "生肖年份", ValueKind::Text, "自动"};
} // namespace keys

// Every key of the file. Restoring the defaults writes the keys that have a value, in this order.
inline constexpr std::array kSettingKeys = {
    keys::topmost,          keys::style,          keys::arrangement,      keys::resultNumbersOnly,
    keys::recordDetails,    keys::recordFontColour, keys::recordFontSize, keys::filterBrackets,
    keys::memoBold,         keys::memoItalic,     keys::memoStrikeOut,    keys::memoUnderline,
    keys::memoFontFace,     keys::memoFontSize,   keys::memoFontColour,   keys::memoAutoBackup,
    keys::liveDrawAddress1, keys::liveDrawAddress2, keys::liveDrawAddress3, keys::recordPassword,
    keys::signYear,
};

// The year a value of 生肖年份 pins: a year 1901..2099 written in digits; nothing for "自动" and for
// anything else (missing, empty, not a year), which all mean the year of today's date.
std::optional<int> pinnedSignYear(std::string_view value);
// The value that stores a choice: the year's digits, or "自动" (GBK).
std::string signYearText(std::optional<int> year);

// "真" or "假", GBK.
std::string booleanText(bool on);

// One value of a save: a key and its new text (GBK) in the key's encoding.
struct SettingValue {
    SettingKey key;
    std::string value;

    static SettingValue boolean(const SettingKey& key, bool on) { return {key, booleanText(on)}; }
    static SettingValue number(const SettingKey& key, long long n) { return {key, std::to_string(n)}; }
};

class SettingsFile {
public:
    static constexpr std::string_view fileName = "Borvane.ini";
    // "保存失败！@_@ 无法写入文件：Borvane.ini": what a save of settings says when the file could
    // not be written (GBK).
    static std::string saveFailedText();

    SettingsFile(shell::FileSystem& files, const std::string& runDirectory);

    bool exists() const;
    // Values are GBK text. Read results follow the encodings: a missing key reads as the empty
    // text, false, or 0.
    std::string read(const SettingKey& key) const;
    bool readBoolean(const SettingKey& key) const;
    long long readNumber(const SettingKey& key) const;
    std::uint32_t readColour(const SettingKey& key) const;

    // True when the file holds the value afterwards; false when it could not be written (it is
    // then as it was), which the caller tells the user with saveFailedText().
    [[nodiscard]] bool write(const SettingKey& key, std::string_view value);
    [[nodiscard]] bool writeBoolean(const SettingKey& key, bool on);
    [[nodiscard]] bool writeNumber(const SettingKey& key, long long value);
    // The values of one save, in order, as one replacement of the file: all of them are stored,
    // or (false) none.
    [[nodiscard]] bool write(const std::vector<SettingValue>& values);

    ProfileFile& profile() { return profile_; }

private:
    ProfileFile profile_;
};

} // namespace helvord::settings
