// The memo store and its tools over an in-memory run directory, a clock set by hand and a
// recording page.

#include "memo/memo_store.h"
#include "memo/memo_tools.h"
#include "settings_memory_files.h"
#include "shell/app_shell.h"
#include "text/gbk.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <vector>

namespace {

using namespace helvord;
using namespace helvord::literals;

const std::string kRun = "/run";
const std::string kMemo = "/run/备忘录.txt";
const std::string kIni = "/run/Borvane.ini";

// A path as the page shows it: with the system's separators.
std::string shown(const std::string& path)
{
    return shell::displayPath(path);
}

class HandClock : public shell::Clock {
public:
    shell::LocalDateTime now() const override { return time; }
    shell::LocalDateTime time{2024, 2, 10, 8, 5, 9};
};

class RecordingMemoPage : public memo::MemoSurface, public shell::TopmostWindow {
public:
    void processEvents() override {}
    std::string memoText() const override { return text; }
    void replaceMemoText(const std::string& t) override
    {
        text = t;
        modified = false;
    }
    void appendToMemo(const std::string& t) override
    {
        text += t;
        modified = modified || !t.empty();
        ++appends;
    }
    void setMemoFont(const memo::MemoFont& f) override { font = f; }
    void setMemoTextColour(std::uint32_t c) override { colour = c; }
    bool memoModified() const override { return modified; }
    bool autoBackupChecked() const override { return autoBackup; }
    void setAutoBackupChecked(bool checked) override { autoBackup = checked; }
    void showMemoStatus(const std::string& t) override { statuses.push_back(text::toUtf8(t)); }
    void setCurrentPage(int p) override { page = p; }
    void setNavButtonChecked(int button, bool checked) override { navChecked[button] = checked; }
    void setPathText(const std::string& p) override { path = p; }
    void setSaveTargetNote(const std::string& note) override { saveNote = text::toUtf8(note); }
    void setFileListDirectory(const std::string& d) override
    {
        listDirectory = d;
        ++listRefreshes;
    }
    void refreshFileList() override { ++listReads; }
    std::string selectedFileName() const override { return selected; }
    std::optional<memo::FontChoice> chooseFont() override { return fontChoice; }
    void setAlwaysOnTop(bool on) override { onTop = on; }
    bool alwaysOnTop() const override { return onTop; }
    bool alwaysOnTopWanted() const override { return false; }

    std::string text;
    bool modified = false;
    int appends = 0;
    std::optional<memo::MemoFont> font;
    std::optional<std::uint32_t> colour;
    bool autoBackup = false;
    std::vector<std::string> statuses; // UTF-8
    int page = 0;
    std::map<int, bool> navChecked;
    std::string path;
    std::string saveNote; // UTF-8
    std::string listDirectory;
    int listRefreshes = 0;
    int listReads = 0; // refreshFileList
    std::string selected;
    std::optional<memo::FontChoice> fontChoice;
    bool onTop = false;
};

class ScriptedBoxes : public shell::MessageBoxes {
public:
    shell::Answer show(const std::string& t, const std::string& caption, shell::Buttons, shell::Icon) override
    {
        asked.push_back(text::toUtf8(caption) + "|" + text::toUtf8(t));
        const shell::Answer a = answers.empty() ? shell::Answer::Cancel : answers.front();
        if (!answers.empty()) {
            answers.pop_front();
        }
        return a;
    }
    std::deque<shell::Answer> answers;
    std::vector<std::string> asked; // "caption|text", UTF-8
};

const char* const kSaved = "保存备忘录内容到文件成功！＾_＾";
const char* const kFailed = "保存备忘录内容到文件失败！@_@ 请重新进行保存！";

class MemoTest : public ::testing::Test {
protected:
    std::string backupPath(const char* stamp) { return kRun + "/备忘录(" + stamp + "备份).txt"; }

    helvord::testing::MemoryFileSystem files;
    settings::SettingsFile settingsFile{files, kRun};
    HandClock clock;
    RecordingMemoPage page;
    ScriptedBoxes boxes;
    memo::MemoStore store{files, settingsFile, clock, page, kRun};
    memo::MemoTools tools{store, files, settingsFile, clock, page, boxes, page};
};

TEST(MemoTexts, StampsAndNames)
{
    struct Case {
        shell::LocalDateTime time;
        const char* stamp;
    };
    const Case cases[] = {
        {{2024, 2, 10, 8, 5, 9}, "2024-2-10 8:5:9"},
        {{2024, 2, 10, 9, 5, 3}, "2024-2-10 9:5:3"},
        {{2024, 2, 10, 9, 0, 0}, "2024-2-10 9:"},
        {{2024, 2, 10, 0, 0, 0}, "2024-2-10 "},
        {{2024, 12, 31, 0, 5, 0}, "2024-12-31 0:5:"},
        {{2024, 12, 31, 0, 0, 7}, "2024-12-31 0:0:7"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(memo::dateTimeStamp(c.time), c.stamp);
    }
    EXPECT_EQ(text::toUtf8(memo::backupFileName({2024, 2, 10, 8, 5, 9})), "备忘录(20240210080509备份).txt");
    EXPECT_EQ(memo::memoTextOf(std::string("ab\x1a" "cd", 5)), "ab");
    EXPECT_EQ(memo::memoTextOf(std::string("ab\0cd", 5)), "ab");
    EXPECT_EQ(memo::memoTextOf("abcd"), "abcd");
}

TEST_F(MemoTest, LoadTakesFontOptionAndTextUpToByte26)
{
    files.files[kIni] = "[备忘录参数]\r\n加粗=真\r\n倾斜=假\r\n删除线=真\r\n下划线=1\r\n字体名称=黑体\r\n"
                        "字体大小=１２号\r\n字体颜色=255\r\n自动备份=真\r\n"_gbk;
    files.files[kMemo] = "第一行\r\n第二"_gbk + '\x1a' + "之后"_gbk;
    store.loadMemo();
    memo::MemoFont expected;
    expected.bold = true;
    expected.strikeOut = true;
    expected.size = 12;
    expected.face = "黑体"_gbk;
    EXPECT_EQ(page.font, expected);
    EXPECT_EQ(page.colour, 255u);
    EXPECT_TRUE(page.autoBackup);
    EXPECT_EQ(page.text, "第一行\r\n第二"_gbk);
    EXPECT_FALSE(page.modified);

    // The next save writes only what was shown.
    page.autoBackup = false;
    store.saveMemo();
    EXPECT_EQ(files.files[kMemo], "第一行\r\n第二"_gbk);
}

TEST_F(MemoTest, LoadWithoutFilesGivesAnEmptyMemoInTheBoxDefaultFont)
{
    page.text = "old";
    page.autoBackup = true;
    store.loadMemo();
    EXPECT_EQ(page.text, "");
    EXPECT_FALSE(page.autoBackup);
    EXPECT_EQ(page.font->face, "");
    EXPECT_EQ(page.font->size, 0);
    EXPECT_EQ(page.colour, 0u);
    EXPECT_TRUE(files.files.empty()); // loading writes nothing
}

TEST_F(MemoTest, FirstSaveWithBackupOnCreatesTheFileOnly)
{
    page.autoBackup = true;
    page.text = "abc";
    store.saveMemo();
    EXPECT_EQ(files.files, (std::map<std::string, std::string>{{kMemo, "abc"}}));
    EXPECT_EQ(page.statuses, std::vector<std::string>{kSaved});
    EXPECT_EQ(page.listReads, 1) << "the new memo file shows in the list";
}

TEST_F(MemoTest, BackupsKeepThePreviousFileOncePerSecond)
{
    files.files[kMemo] = "v0";
    page.autoBackup = true;
    page.text = "v1";
    store.saveMemo();
    page.text = "v2";
    store.saveMemo(); // same second: the backup name exists, so v1 is overwritten without a copy
    EXPECT_EQ(files.files[backupPath("20240210080509")], "v0");
    EXPECT_EQ(files.files[kMemo], "v2");
    EXPECT_EQ(files.files.size(), 2u);

    clock.time.second = 10;
    page.text = "v3";
    store.saveMemo();
    EXPECT_EQ(files.files[backupPath("20240210080510")], "v2");
    EXPECT_EQ(files.files[kMemo], "v3");

    // Option off: no copy.
    clock.time.second = 11;
    page.autoBackup = false;
    store.saveMemo();
    EXPECT_EQ(files.files.size(), 3u);
    EXPECT_EQ(page.statuses, std::vector<std::string>(4, kSaved));
}

TEST_F(MemoTest, AFailedSaveKeepsThePreviousFileAndSaysSo)
{
    files.files[kMemo] = "v0";
    files.readOnly.insert(kMemo);
    page.autoBackup = true;
    page.text = "v1";
    EXPECT_FALSE(store.saveMemo());
    EXPECT_EQ(files.files[kMemo], "v0");
    EXPECT_EQ(page.statuses, std::vector<std::string>{kFailed});
    EXPECT_EQ(page.text, "v1"); // still there to save again
    // Its backup was made all the same, and shows in the list.
    EXPECT_EQ(files.files[backupPath("20240210080509")], "v0");
    EXPECT_EQ(page.listReads, 1);
}

// The backup the option asks for cannot be written: the save stops before the previous text is
// overwritten, and the message names the backup file.
TEST_F(MemoTest, ABackupThatCannotBeWrittenStopsTheSave)
{
    files.files[kMemo] = "v0";
    files.readOnly.insert(backupPath("20240210080509"));
    page.autoBackup = true;
    page.text = "v1";
    EXPECT_FALSE(store.saveMemo());
    EXPECT_EQ(files.files, (std::map<std::string, std::string>{{kMemo, "v0"}}));
    EXPECT_EQ(page.statuses,
              std::vector<std::string>{"保存备忘录内容到文件失败！@_@ 无法写入文件：备忘录(20240210080509备份).txt"});
}

// The memo's own settings (the backup option, the font) that cannot be stored: the choice holds
// for this run, and the status line says it was not kept.
TEST_F(MemoTest, MemoSettingsThatCannotBeStoredSaySo)
{
    files.readOnly.insert(kIni);
    page.autoBackup = true;
    store.autoBackupClicked();
    memo::FontChoice choice;
    choice.font.bold = true;
    page.fontChoice = choice;
    tools.chooseFont();
    EXPECT_EQ(page.font, choice.font);
    EXPECT_TRUE(files.files.empty());
    EXPECT_EQ(page.statuses, std::vector<std::string>(2, "保存失败！@_@ 无法写入文件：Borvane.ini"));
}

TEST_F(MemoTest, AppendReportShowsTheMemoMovesTheMarkAndSaves)
{
    page.text = "note";
    page.autoBackup = true;
    files.files[kMemo] = "note";
    store.appendReport("\r\nreport\r\n", 3);
    EXPECT_EQ(page.page, shell::MemoPage);
    EXPECT_EQ(page.text, "note\r\nreport\r\n");
    EXPECT_TRUE(page.modified);
    EXPECT_EQ(page.navChecked, (std::map<int, bool>{{3, false}, {5, true}}));
    EXPECT_EQ(files.files[kMemo], "note\r\nreport\r\n");
    EXPECT_EQ(files.files[backupPath("20240210080509")], "note");
}

TEST_F(MemoTest, BackupBoxIsWrittenAtOnce)
{
    page.autoBackup = true;
    store.autoBackupClicked();
    EXPECT_EQ(files.files[kIni], "[备忘录参数]\r\n自动备份=真\r\n"_gbk);
    page.autoBackup = false;
    store.autoBackupClicked();
    EXPECT_EQ(files.files[kIni], "[备忘录参数]\r\n自动备份=假\r\n"_gbk);
}

TEST_F(MemoTest, FontDialogChoiceIsShownAndStored)
{
    tools.chooseFont(); // cancelled
    EXPECT_FALSE(page.font.has_value());
    EXPECT_TRUE(files.files.empty());

    memo::FontChoice choice;
    choice.font.italic = true;
    choice.font.underline = true;
    choice.font.size = 14;
    choice.font.face = "楷体"_gbk;
    choice.colour = 0x00FF0000; // blue
    page.fontChoice = choice;
    tools.chooseFont();
    EXPECT_EQ(page.font, choice.font);
    EXPECT_EQ(page.colour, 0x00FF0000u);
    EXPECT_EQ(files.files[kIni], "[备忘录参数]\r\n加粗=假\r\n倾斜=真\r\n删除线=假\r\n下划线=真\r\n字体名称=楷体\r\n"
                                 "字体大小=14\r\n字体颜色=16711680\r\n"_gbk);

    // What was stored comes back at the next load.
    page.font.reset();
    store.loadMemo();
    EXPECT_EQ(page.font, choice.font);
    EXPECT_EQ(page.colour, 0x00FF0000u);
}

TEST_F(MemoTest, DateTimeStampIsAppendedInBrackets)
{
    page.text = "x";
    clock.time = {2024, 2, 10, 9, 0, 0};
    tools.insertDateTime();
    EXPECT_EQ(text::toUtf8(page.text), "x\r\n【2024-2-10 9:】\r\n");
    EXPECT_TRUE(page.modified);
}

TEST_F(MemoTest, ChoosingAFileOfAnUnchangedMemoShowsItWithoutAsking)
{
    files.files[kRun + "/notes.txt"] = std::string("a\0b", 3);
    page.text = "loaded";
    page.selected = "notes.txt";
    EXPECT_TRUE(tools.fileSelected());
    EXPECT_EQ(page.text, "a");
    EXPECT_FALSE(page.modified);
    EXPECT_EQ(page.path, shown(kRun + "/notes.txt"));
    EXPECT_EQ(page.saveNote, "保存将写入 备忘录.txt");
    EXPECT_TRUE(boxes.asked.empty());

    // The save still writes the memo file.
    store.saveMemo();
    EXPECT_EQ(files.files[kMemo], "a");

    // A file that cannot be read gives an empty memo.
    files.unreadable.insert(kRun + "/notes.txt");
    EXPECT_TRUE(tools.fileSelected());
    EXPECT_EQ(page.text, "");
    EXPECT_EQ(page.path, shown(kRun + "/notes.txt"));

    // The memo file itself needs no note.
    page.selected = "备忘录.txt";
    EXPECT_TRUE(tools.fileSelected());
    EXPECT_EQ(page.text, "a");
    EXPECT_EQ(page.path, shown(kMemo));
    EXPECT_EQ(page.saveNote, "");
}

// Unsaved text is not lost to a click in the list: the close question comes first.
TEST_F(MemoTest, ChoosingAFileAsksFirstAboutUnsavedText)
{
    struct Case {
        const char* name;
        shell::Answer answer;
        bool memoFileWritable;
        bool opened;
        const char* memoText; // afterwards
        const char* memoFile; // afterwards
        bool backupMade;
    };
    const Case cases[] = {
        {"Yes saves with a backup, then opens", shell::Answer::Yes, true, true, "other", "old\r\nadded",
         true},
        {"No drops the changes and opens", shell::Answer::No, true, true, "other", "old", false},
        {"Cancel keeps the memo", shell::Answer::Cancel, true, false, "old\r\nadded", "old", false},
        {"a Yes whose save fails keeps the memo", shell::Answer::Yes, false, false, "old\r\nadded", "old",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        files.files = {{kMemo, "old"}, {kRun + "/other.txt", "other"}};
        files.readOnly.clear();
        if (!c.memoFileWritable) {
            files.readOnly.insert(kMemo);
        }
        boxes.asked.clear();
        boxes.answers = {c.answer};
        page.statuses.clear();
        page.autoBackup = true;
        page.text = "old\r\nadded";
        page.modified = true;
        page.path = shown(kMemo);
        page.saveNote.clear();
        page.selected = "other.txt";

        EXPECT_EQ(tools.fileSelected(), c.opened);
        EXPECT_EQ(boxes.asked, std::vector<std::string>{"提醒|内容已经被修改，是否保存？"});
        EXPECT_EQ(page.text, c.memoText);
        EXPECT_EQ(page.modified, !c.opened);
        EXPECT_EQ(page.path, shown(c.opened ? kRun + "/other.txt" : kMemo));
        EXPECT_EQ(page.saveNote, c.opened ? "保存将写入 备忘录.txt" : "");
        EXPECT_EQ(files.files[kMemo], c.memoFile);
        EXPECT_EQ(files.exists(backupPath("20240210080509")), c.backupMade);
        if (c.answer == shell::Answer::Yes) {
            EXPECT_EQ(page.statuses, std::vector<std::string>{c.memoFileWritable ? kSaved : kFailed});
        }
    }

    // The file cannot be read: Yes still saves first, and the memo shows the file empty.
    files.files = {{kMemo, "old"}};
    files.readOnly.clear();
    files.unreadable.insert(kRun + "/gone.txt");
    boxes.answers = {shell::Answer::Yes};
    page.text = "old\r\nadded";
    page.modified = true;
    page.selected = "gone.txt";
    EXPECT_TRUE(tools.fileSelected());
    EXPECT_EQ(files.files[kMemo], "old\r\nadded");
    EXPECT_EQ(page.text, "");
    EXPECT_EQ(page.path, shown(kRun + "/gone.txt"));
}

TEST_F(MemoTest, DeleteKeyAsksDeletesAndReloads)
{
    files.files[kMemo] = "memo";
    files.files[kRun + "/old.txt"] = "old";
    page.selected = "old.txt";
    page.text = "shown";

    boxes.answers = {shell::Answer::Cancel};
    tools.deleteSelectedFile();
    EXPECT_TRUE(files.exists(kRun + "/old.txt"));
    EXPECT_EQ(boxes.asked,
              std::vector<std::string>{"删除文件|确认彻底删除此文件？\r\n\r\n" + shown("/run/old.txt")});
    EXPECT_EQ(page.text, "shown");

    boxes.asked.clear();
    boxes.answers = {shell::Answer::Ok, shell::Answer::Ok};
    tools.deleteSelectedFile();
    EXPECT_FALSE(files.exists(kRun + "/old.txt"));
    EXPECT_EQ(boxes.asked.back(), "信息：|删除成功");
    EXPECT_EQ(page.listDirectory, kRun);
    EXPECT_EQ(page.path, shown(kMemo));
    EXPECT_EQ(page.text, "memo");

    // No file selected: the question names the directory itself, and the deletion fails.
    boxes.asked.clear();
    page.selected.clear();
    const int refreshes = page.listRefreshes;
    boxes.answers = {shell::Answer::Ok, shell::Answer::Ok};
    tools.deleteSelectedFile();
    EXPECT_EQ(boxes.asked, (std::vector<std::string>{"删除文件|确认彻底删除此文件？\r\n\r\n" + shown("/run/"),
                                                     "信息：|删除失败"}));
    EXPECT_EQ(page.listRefreshes, refreshes);
    EXPECT_EQ(files.files[kMemo], "memo");
}

TEST_F(MemoTest, EnteringThePagePointsTheToolsAtTheRunDirectory)
{
    page.text = "abc";
    tools.enterPage();
    EXPECT_EQ(page.listDirectory, kRun);
    EXPECT_EQ(page.path, shown(kMemo));
    EXPECT_EQ(page.appends, 1);
    EXPECT_FALSE(page.modified);
}

} // namespace
