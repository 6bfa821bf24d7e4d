// Loading, saving and restoring the settings, and the click handlers of the settings page, over
// an in-memory settings file and a recording page.

#include "settings/settings_handlers.h"
#include "settings_memory_files.h"
#include "text/gbk.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <vector>

namespace {

using namespace helvord;
using namespace helvord::literals;
using settings::AppearanceStyle;
using settings::SettingsBox;

constexpr const char* kIniPath = "/run/Borvane.ini";

class RecordingPage : public settings::SettingsSurface {
public:
    RecordingPage()
    {
        // The page as designed: standard style, number arrangement, everything else unchecked.
        boxes[SettingsBox::StandardStyle] = true;
        boxes[SettingsBox::ArrangeByNumber] = true;
    }

    void processEvents() override {}
    bool isChecked(SettingsBox box) const override
    {
        const auto it = boxes.find(box);
        return it != boxes.end() && it->second;
    }
    void setChecked(SettingsBox box, bool checked) override { boxes[box] = checked; }
    void setAlwaysOnTop(bool on) override { onTop = on; }
    void applyStyle(AppearanceStyle style) override { styles.push_back(style); }
    void arrangeBoard(bool byZodiac) override { arrangedByZodiac = byZodiac; }
    void setRecordGridColumns(int columns) override { gridColumns = columns; }
    void setLiveDrawAddress(int which, const std::string& address) override { addresses[which] = address; }
    void showSettingsStatus(const std::string& text) override { statuses.push_back(text); }
    void showWarning(const std::string& text) override { warnings.push_back(text); }
    std::optional<int> signYearChoice() const override { return yearChoice; }
    void setSignYearChoice(std::optional<int> year) override { yearChoice = year; }
    void applySignYear(std::optional<int> year) override { appliedYears.push_back(year); }

    std::vector<SettingsBox> checkedBoxes() const
    {
        std::vector<SettingsBox> out;
        for (const auto& [box, checked] : boxes) {
            if (checked) {
                out.push_back(box);
            }
        }
        return out;
    }

    std::map<SettingsBox, bool> boxes;
    std::optional<bool> onTop;
    std::vector<AppearanceStyle> styles;
    std::optional<bool> arrangedByZodiac;
    std::optional<int> gridColumns;
    std::map<int, std::string> addresses;
    std::vector<std::string> statuses;
    std::vector<std::string> warnings;
    std::optional<int> yearChoice;
    std::vector<std::optional<int>> appliedYears;
};

class SettingsTest : public ::testing::Test {
protected:
    void givenFile(const std::string& utf8) { files.files[kIniPath] = text::fromUtf8(utf8); }
    std::string fileText() { return text::toUtf8(files.files[kIniPath]); }

    helvord::testing::MemoryFileSystem files;
    settings::SettingsFile file{files, "/run"};
    RecordingPage page;
};

const char* const kDefaultsFile = "[软件设置参数]\r\n置顶=真\r\n风格=标准\r\n排列=号码\r\n显示=假\r\n生肖年份=自动\r\n\r\n"
                                  "[开奖记录参数]\r\n开奖记录显示详细项目=假\r\n\r\n"
                                  "[统计器]\r\n统计时过滤括号内容=真\r\n";

TEST_F(SettingsTest, FirstStartWritesTheSixDefaultsAndAppliesWhatActsOnTheWindow)
{
    settings::loadSettings(file, page);
    EXPECT_EQ(fileText(), kDefaultsFile);
    const std::vector<SettingsBox> expected = {SettingsBox::Topmost, SettingsBox::StandardStyle,
                                               SettingsBox::ArrangeByNumber, SettingsBox::FilterBrackets};
    EXPECT_EQ(page.checkedBoxes(), expected);
    // The window is on top and in the system's look, as the boxes show, from this start on.
    EXPECT_EQ(page.onTop, true);
    EXPECT_EQ(page.styles, std::vector<AppearanceStyle>{AppearanceStyle::Standard});
    EXPECT_FALSE(page.arrangedByZodiac.has_value());
    EXPECT_FALSE(page.gridColumns.has_value());
    EXPECT_TRUE(page.addresses.empty());
    EXPECT_TRUE(page.statuses.empty());
    EXPECT_TRUE(page.warnings.empty());
}

TEST_F(SettingsTest, LoadAppliesEachKey)
{
    givenFile("[软件设置参数]\r\n置顶=真\r\n风格=绿色\r\n排列=生肖\r\n显示=真\r\n"
              "[开奖记录参数]\r\n开奖记录显示详细项目=真\r\n[统计器]\r\n统计时过滤括号内容=真\r\n"
              "[开奖网址]\r\n网址1=http://a.example/\r\n网址3=\"http://c.example/\"\r\n");
    settings::loadSettings(file, page);
    EXPECT_EQ(page.onTop, true);
    EXPECT_EQ(page.styles, std::vector<AppearanceStyle>{AppearanceStyle::Green});
    EXPECT_EQ(page.arrangedByZodiac, true);
    EXPECT_EQ(page.gridColumns, 19);
    const std::vector<SettingsBox> expected = {SettingsBox::Topmost, SettingsBox::GreenStyle,
                                               SettingsBox::ResultNumbersOnly, SettingsBox::ArrangeByZodiac,
                                               SettingsBox::FilterBrackets, SettingsBox::RecordDetails};
    EXPECT_EQ(page.checkedBoxes(), expected);
    EXPECT_EQ(page.addresses, (std::map<int, std::string>{{1, "http://a.example/"}, {2, ""}, {3, "http://c.example/"}}));
}

TEST_F(SettingsTest, LoadReadsOddValuesAsFalseOrLeavesTheBoxes)
{
    struct Case {
        const char* name;
        const char* file;
        bool onTop;
        std::vector<AppearanceStyle> applied;
        std::vector<SettingsBox> checked;
        bool byZodiac;
        int columns;
    };
    const std::vector<SettingsBox> designed = {SettingsBox::StandardStyle, SettingsBox::ArrangeByNumber};
    const Case cases[] = {
        {"an empty file", "", false, {}, designed, false, 8},
        {"置顶 = 1 is not true", "[软件设置参数]\r\n置顶=1\r\n", false, {}, designed, false, 8},
        {"an unknown style changes no box", "[软件设置参数]\r\n风格=红色\r\n", false, {}, designed, false, 8},
        {"an empty style is the standard one", "[软件设置参数]\r\n风格=\r\n", false, {}, designed, false, 8},
        {"the standard style is not applied", "[软件设置参数]\r\n风格=标准\r\n", false, {}, designed, false, 8},
        {"blue", "[软件设置参数]\r\n风格=蓝色\r\n", false, {AppearanceStyle::Blue},
         {SettingsBox::BlueStyle, SettingsBox::ArrangeByNumber}, false, 8},
        {"silver, with blanks around", "[软件设置参数]\r\n风格 = 银色 \r\n", false, {AppearanceStyle::Silver},
         {SettingsBox::SilverStyle, SettingsBox::ArrangeByNumber}, false, 8},
        {"排列 号码", "[软件设置参数]\r\n排列=号码\r\n", false, {}, designed, false, 8},
        {"排列 other than 生肖", "[软件设置参数]\r\n排列=生肖x\r\n", false, {}, designed, false, 8},
        {"真 only counts exactly", "[开奖记录参数]\r\n开奖记录显示详细项目=真真\r\n", false, {}, designed, false, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingPage fresh;
        givenFile(c.file);
        settings::loadSettings(file, fresh);
        EXPECT_EQ(fresh.onTop, c.onTop);
        EXPECT_EQ(fresh.styles, c.applied);
        EXPECT_EQ(fresh.checkedBoxes(), c.checked);
        EXPECT_EQ(fresh.arrangedByZodiac, c.byZodiac);
        EXPECT_EQ(fresh.gridColumns, c.columns);
    }
}

TEST_F(SettingsTest, SaveCopiesTheBoxesIntoTheFile)
{
    givenFile("[软件设置参数]\r\n风格=蓝色\r\n[开奖网址]\r\n网址1=x\r\n");
    page.boxes = {{SettingsBox::Topmost, true},        {SettingsBox::GreenStyle, true},
                  {SettingsBox::SilverStyle, true},    {SettingsBox::ArrangeByZodiac, true},
                  {SettingsBox::ResultNumbersOnly, true}, {SettingsBox::RecordDetails, false}};
    settings::saveSettings(file, page);
    // Several style boxes: the last one written stays. Keys of other sections are kept.
    EXPECT_EQ(fileText(), "[软件设置参数]\r\n风格=银色\r\n置顶=真\r\n排列=生肖\r\n显示=真\r\n生肖年份=自动\r\n"
                          "[开奖网址]\r\n网址1=x\r\n\r\n"
                          "[开奖记录参数]\r\n开奖记录显示详细项目=假\r\n\r\n[统计器]\r\n统计时过滤括号内容=假\r\n");
    EXPECT_EQ(page.statuses, std::vector<std::string>{"保存成功！＾_＾"_gbk});
    EXPECT_EQ(files.writes, 1) << "the values of one save are stored together or not at all";

    // No style box and no arrangement box checked: both keys keep what the file holds.
    page.boxes.clear();
    settings::saveSettings(file, page);
    EXPECT_EQ(file.read(settings::keys::style), "银色"_gbk);
    EXPECT_EQ(file.read(settings::keys::arrangement), "生肖"_gbk);
    EXPECT_EQ(file.read(settings::keys::topmost), "假"_gbk);
}

TEST_F(SettingsTest, RestoreDefaultsAppliesTheStyleAndAlwaysOnTopAtOnce)
{
    givenFile("[软件设置参数]\r\n风格=蓝色\r\n置顶=假\r\n[开奖网址]\r\n网址1=x\r\n");
    page.boxes = {{SettingsBox::BlueStyle, true}, {SettingsBox::ArrangeByZodiac, true},
                  {SettingsBox::RecordDetails, true}};
    page.onTop = false;
    settings::restoreDefaults(file, page, true);
    EXPECT_EQ(file.read(settings::keys::style), "标准"_gbk);
    EXPECT_EQ(file.read(settings::keys::topmost), "真"_gbk);
    EXPECT_EQ(file.read(settings::keys::liveDrawAddress1), "x");
    const std::vector<SettingsBox> expected = {SettingsBox::Topmost, SettingsBox::StandardStyle,
                                               SettingsBox::ArrangeByNumber, SettingsBox::FilterBrackets};
    EXPECT_EQ(page.checkedBoxes(), expected);
    EXPECT_EQ(page.styles, std::vector<AppearanceStyle>{AppearanceStyle::Standard});
    EXPECT_EQ(page.onTop, true);
    // The board's arrangement and the grids' columns wait for the next start.
    EXPECT_FALSE(page.arrangedByZodiac.has_value());
    EXPECT_FALSE(page.gridColumns.has_value());
    EXPECT_EQ(page.statuses, std::vector<std::string>{"恢复成默认设置成功！＾_＾"_gbk});
}

// A settings file that cannot be written: every action says so, naming the file, and the file
// (and for the button, the boxes) stay as they were.
TEST_F(SettingsTest, AFileThatCannotBeWrittenIsReportedAndKeptAsItWas)
{
    const char* const before = "[软件设置参数]\r\n风格=蓝色\r\n";
    givenFile(before);
    files.readOnly.insert(kIniPath);
    page.boxes = {{SettingsBox::GreenStyle, true}, {SettingsBox::RecordDetails, true}};
    settings::saveSettings(file, page);
    settings::restoreDefaults(file, page, true);
    EXPECT_EQ(fileText(), before);
    EXPECT_EQ(page.statuses, (std::vector<std::string>{"保存失败！@_@ 无法写入文件：Borvane.ini"_gbk,
                                                       "恢复默认设置失败！@_@ 无法写入文件：Borvane.ini"_gbk}));
    EXPECT_EQ(page.checkedBoxes(), (std::vector<SettingsBox>{SettingsBox::GreenStyle, SettingsBox::RecordDetails}));
    EXPECT_TRUE(page.styles.empty());
    EXPECT_FALSE(page.onTop.has_value());
    EXPECT_TRUE(page.warnings.empty());
}

TEST_F(SettingsTest, AFirstStartThatCannotWriteTheDefaultsWarns)
{
    files.readOnly.insert(kIniPath);
    settings::loadSettings(file, page);
    EXPECT_FALSE(files.exists(kIniPath));
    // The page starts in its default state all the same.
    const std::vector<SettingsBox> defaults = {SettingsBox::Topmost, SettingsBox::StandardStyle,
                                               SettingsBox::ArrangeByNumber, SettingsBox::FilterBrackets};
    EXPECT_EQ(page.checkedBoxes(), defaults);
    EXPECT_EQ(page.onTop, true); // and the window does what they show
    EXPECT_EQ(page.warnings, std::vector<std::string>{"保存失败！@_@ 无法写入文件：Borvane.ini"_gbk});
    EXPECT_TRUE(page.statuses.empty());
}

// The start has just told the player that the folder cannot be written: the same failure of the
// defaults' write says nothing more, and the page still starts in its default state.
TEST_F(SettingsTest, AFirstStartAfterTheFolderNoticeSaysNothingMore)
{
    files.readOnly.insert(kIniPath);
    settings::loadSettings(file, page, settings::FolderNotice::Given);
    EXPECT_FALSE(files.exists(kIniPath));
    const std::vector<SettingsBox> defaults = {SettingsBox::Topmost, SettingsBox::StandardStyle,
                                               SettingsBox::ArrangeByNumber, SettingsBox::FilterBrackets};
    EXPECT_EQ(page.checkedBoxes(), defaults);
    EXPECT_TRUE(page.warnings.empty());
    EXPECT_TRUE(page.statuses.empty());
}

TEST(SettingsClicks, StyleBoxesCycleAndNeverAllUncheck)
{
    struct Case {
        SettingsBox clicked;
        bool checkedByClick;
        AppearanceStyle result;
    };
    const Case cases[] = {
        {SettingsBox::StandardStyle, true, AppearanceStyle::Standard},
        {SettingsBox::StandardStyle, false, AppearanceStyle::Blue},
        {SettingsBox::BlueStyle, true, AppearanceStyle::Blue},
        {SettingsBox::BlueStyle, false, AppearanceStyle::Green},
        {SettingsBox::GreenStyle, true, AppearanceStyle::Green},
        {SettingsBox::GreenStyle, false, AppearanceStyle::Silver},
        {SettingsBox::SilverStyle, true, AppearanceStyle::Silver},
        {SettingsBox::SilverStyle, false, AppearanceStyle::Standard},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(settings::boxName(c.clicked)) + (c.checkedByClick ? " checked" : " unchecked"));
        RecordingPage page;
        page.boxes = {{SettingsBox::StandardStyle, true}, {SettingsBox::BlueStyle, true},
                      {SettingsBox::GreenStyle, true}, {SettingsBox::SilverStyle, true}};
        page.boxes[c.clicked] = c.checkedByClick;
        settings::styleBoxClicked(page, c.clicked);
        EXPECT_EQ(page.checkedBoxes(), std::vector<SettingsBox>{settings::styleBox(c.result)});
        EXPECT_EQ(page.styles, std::vector<AppearanceStyle>{c.result});
    }
}

// 生肖年份: 自动, or a year the player pins, read, saved, restored and applied at once.
TEST(SignYear, ValuesThatPinAYear)
{
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"自动", std::nullopt}, {"", std::nullopt},     {"2026", 2026},         {"1901", 1901},
        {"2099", 2099},         {"1900", std::nullopt}, {"2100", std::nullopt}, {"２０２６", std::nullopt},
        {"2026年", std::nullopt}, {" 2026", std::nullopt}, {"-202", std::nullopt},
    };
    for (const auto& [value, year] : cases) {
        EXPECT_EQ(settings::pinnedSignYear(text::fromUtf8(value)), year) << value;
    }
    EXPECT_EQ(text::toUtf8(settings::signYearText(std::nullopt)), "自动");
    EXPECT_EQ(settings::signYearText(2027), "2027");
}

TEST_F(SettingsTest, SignYearIsLoadedSavedRestoredAndAppliedAtOnce)
{
    givenFile("[软件设置参数]\r\n生肖年份=2026\r\n");
    settings::loadSettings(file, page);
    EXPECT_EQ(page.yearChoice, 2026);
    EXPECT_EQ(page.appliedYears, (std::vector<std::optional<int>>{2026}));

    page.yearChoice = 2027;
    settings::signYearChosen(page);
    EXPECT_EQ(page.appliedYears.back(), 2027);
    EXPECT_EQ(fileText(), "[软件设置参数]\r\n生肖年份=2026\r\n"); // chosen, not yet saved
    settings::saveSettings(file, page);
    EXPECT_NE(fileText().find("生肖年份=2027"), std::string::npos) << fileText();

    settings::restoreDefaults(file, page, true);
    EXPECT_EQ(page.yearChoice, std::nullopt);
    EXPECT_EQ(page.appliedYears.back(), std::nullopt);
    EXPECT_NE(fileText().find("生肖年份=自动"), std::string::npos) << fileText();

    // Anything that is not a year follows today's date.
    givenFile("[软件设置参数]\r\n生肖年份=马\r\n");
    settings::loadSettings(file, page);
    EXPECT_EQ(page.appliedYears.back(), std::nullopt);
}

TEST(SettingsClicks, TopmostBoxActsAtOnce)
{
    RecordingPage page;
    page.boxes[SettingsBox::Topmost] = true;
    settings::topmostBoxClicked(page);
    EXPECT_EQ(page.onTop, true);
    page.boxes[SettingsBox::Topmost] = false;
    settings::topmostBoxClicked(page);
    EXPECT_EQ(page.onTop, false);
}

TEST_F(SettingsTest, NumbersAndColoursReadTheLeadingNumericPart)
{
    struct Case {
        const char* value;
        long long number;
    };
    const Case cases[] = {{"12", 12}, {"12号", 12}, {"１２", 12}, {"字号", 0}, {"", 0}, {" 7 ", 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        givenFile(std::string("[开奖记录参数]\r\n字体大小=") + c.value + "\r\n");
        EXPECT_EQ(file.readNumber(settings::keys::recordFontSize), c.number);
    }
    givenFile("[备忘录参数]\r\n字体颜色=255\r\n");
    EXPECT_EQ(file.readColour(settings::keys::memoFontColour), 0x0000FFu);
    givenFile("[备忘录参数]\r\n字体颜色=-1\r\n");
    EXPECT_EQ(file.readColour(settings::keys::memoFontColour), 0xFFFFFFu);
}

} // namespace
