#include "settings/settings_file.h"

#include "model/year_table.h"
#include "text/gbk.h"

#include <algorithm>

namespace helvord::settings {

using namespace helvord::literals;

std::string booleanText(bool on)
{
    return on ? "真"_gbk : "假"_gbk;
}

SettingsFile::SettingsFile(shell::FileSystem& files, const std::string& runDirectory)
    : profile_(files, shell::joinPath(runDirectory, std::string(fileName)))
{
}

bool SettingsFile::exists() const
{
    return profile_.exists();
}

std::string SettingsFile::read(const SettingKey& key) const
{
    return profile_.read(text::fromUtf8(key.section), text::fromUtf8(key.key));
}

bool SettingsFile::readBoolean(const SettingKey& key) const
{
    return read(key) == "真"_gbk;
}

long long SettingsFile::readNumber(const SettingKey& key) const
{
    return text::readNumber(read(key));
}

std::uint32_t SettingsFile::readColour(const SettingKey& key) const
{
    // A colour value is 0x00BBGGRR; anything above is no colour the program wrote.
    return static_cast<std::uint32_t>(readNumber(key)) & 0x00FFFFFFu;
}

bool SettingsFile::write(const SettingKey& key, std::string_view value)
{
    return profile_.write(text::fromUtf8(key.section), text::fromUtf8(key.key), value);
}

bool SettingsFile::write(const std::vector<SettingValue>& values)
{
    // The names are converted first, so the views handed to the profile stay valid.
    std::vector<std::string> names;
    names.reserve(values.size() * 2);
    for (const SettingValue& v : values) {
        names.push_back(text::fromUtf8(v.key.section));
        names.push_back(text::fromUtf8(v.key.key));
    }
    std::vector<ProfileValue> profileValues;
    profileValues.reserve(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        profileValues.push_back({names[2 * i], names[2 * i + 1], values[i].value});
    }
    return profile_.write(profileValues);
}

std::string SettingsFile::saveFailedText()
{
    return "保存失败！@_@ "_gbk + shell::cannotWriteText(text::fromUtf8(fileName));
}

bool SettingsFile::writeBoolean(const SettingKey& key, bool on)
{
    return write(key, booleanText(on));
}

bool SettingsFile::writeNumber(const SettingKey& key, long long value)
{
    return write(key, std::to_string(value));
}

std::optional<int> pinnedSignYear(std::string_view value)
{
    if (value.size() != 4 || !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    const int year = (value[0] - '0') * 1000 + (value[1] - '0') * 100 + (value[2] - '0') * 10 + (value[3] - '0');
    if (year < kFirstSignYear || year > kLastSignYear) {
        return std::nullopt;
    }
    return year;
}

std::string signYearText(std::optional<int> year)
{
    return year ? std::to_string(*year) : text::fromUtf8("自动");
}

} // namespace helvord::settings
