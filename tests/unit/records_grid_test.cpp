// The download check, the rows of the record grids, the font-size spinner, and the page handlers
// that need no network (page entry, restore with its question and its failures, saving the
// appearance).

#include "records/rc4.h"
#include "records/record_check.h"
#include "records/record_file.h"
#include "records/record_grid.h"
#include "records/records_handlers.h"
#include "settings_memory_files.h"
#include "text/gbk.h"

#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace helvord;
using namespace helvord::records;
using namespace helvord::literals;

// A record line: key, date, flats, special, zodiac and element (UTF-8), with blanks between.
std::string recordLine(const std::string& key, const std::string& special = "49", const char* zodiac = "龙",
                       const char* element = "土")
{
    // The date and flats are fixed. The zodiac and element are turned from UTF-8 into GBK, two
    // bytes each, so with a seven-byte key the line is 43 bytes and the element fills its last
    // two.
    return key + " 20240118 05,12,34,01,45,23 " + special + " " + text::fromUtf8(zodiac) + " " + text::fromUtf8(element);
}

// Every line, the last one too, ends in CR LF before the whole text goes through rc4 with the
// default password.
std::string encrypt(const std::vector<std::string>& lines)
{
    std::string plain;
    for (const auto& line : lines) {
        plain += line + "\r\n";
    }
    return rc4(defaultRecordPassword(), plain);
}

// The fields are checked at fixed byte places. Any change of length before the zodiac, such as a
// six-digit key, moves every later field off its place.
TEST(RecordCheck, WellFormedLines)
{
    EXPECT_TRUE(isWellFormedRecordLine(recordLine("2024018")));
    EXPECT_TRUE(isWellFormedRecordLine("2024018,20240118,05,12,34,01,45,23,01,鼠,金"_gbk));
    // Bytes 41 up to the last two are not read.
    EXPECT_TRUE(isWellFormedRecordLine(recordLine("2024018") .insert(41, "anything")));
    const std::string bad[] = {
        "",
        recordLine("2024A18"),                                      // key not digits
        recordLine("202401"),                                       // key too short: everything shifts
        "2024018 2024011x 05,12,34,01,45,23 49 龙 土"_gbk,          // date
        "2024018 20240118 05,12,34,00,45,23 49 龙 土"_gbk,          // a flat of 00
        "2024018 20240118 05,12,34,01,45,50 49 龙 土"_gbk,          // a flat of 50
        "2024018 20240118 05,12,34,1 ,45,23 49 龙 土"_gbk,          // a flat of one digit
        recordLine("2024018", "00"),
        recordLine("2024018", "50"),
        recordLine("2024018", "49", "金"),                          // no zodiac at 39-40
        recordLine("2024018", "49", "龙", "龙"),                    // no element at the end
        "2024018 20240118 05,12,34,01,45,23 49 龙"_gbk,             // the zodiac is no element
        std::string(200, '7'),
    };
    for (const auto& line : bad) {
        EXPECT_FALSE(isWellFormedRecordLine(line)) << text::toUtf8(line);
    }
}

// Plaintext of exactly n bytes made of well-formed lines (filler inside the unread bytes).
std::string plainOfSize(std::size_t n)
{
    // The filler goes in at byte 41, just before the element, in the part that is not read. base
    // is the line plus its CR LF, 45 bytes, so n = 1307 asks for 1262 filler bytes; n must be at
    // least base.
    std::string line = recordLine("2024001");
    const std::size_t base = line.size() + 2;
    line.insert(41, std::string(n - base, 'x'));
    return line + "\r\n";
}

// isRecordFileBody decrypts with the given password and accepts the body only if its text is made
// of well-formed lines. The three sizes show that a plaintext of exactly 1308 bytes is refused
// while 1307 and 1309 pass.
TEST(RecordCheck, DownloadBodies)
{
    const std::string password = defaultRecordPassword();
    EXPECT_TRUE(isRecordFileBody(encrypt({recordLine("2024001"), recordLine("2024002")}), password));
    EXPECT_TRUE(isRecordFileBody(rc4(password, recordLine("2024001")), password)) << "no final CR LF";
    EXPECT_TRUE(isRecordFileBody(rc4(password, plainOfSize(1307)), password));
    EXPECT_TRUE(isRecordFileBody(rc4(password, plainOfSize(1309)), password));
    EXPECT_FALSE(isRecordFileBody(rc4(password, plainOfSize(1308)), password)) << "exactly 1308 bytes";

    // Refused: an empty body, a web page sent as it is or encrypted, 5000 equal bytes, an empty
    // line between records, and a short record. So are a zero byte before the first record, which
    // leaves no text, and records under another password.
    const std::string refused[] = {
        "",
        "<html><head><title>Login</title></head><body>Sign in to continue</body></html>",
        rc4(password, "<html><body>404 Not Found</body></html>"),
        std::string(5000, '\x5a'),
        encrypt({recordLine("2024001"), "", recordLine("2024002")}), // an empty line inside
        encrypt({recordLine("2024001"), "2024002 short"}),
        rc4(password, std::string(1, '\0') + recordLine("2024001")), // text ends before it starts
        rc4("another password", recordLine("2024001") + "\r\n"),
    };
    for (const auto& body : refused) {
        EXPECT_FALSE(isRecordFileBody(body, password)) << body.size() << " bytes";
    }
}

// Records what the grid tells its view.
struct ListenerLog : GridListener {
    // Each notice becomes one entry with an inclusive row range, so a test compares the whole
    // order in which the grid told its view.
    std::vector<std::string> events;
    void rowsAboutToBeInserted(std::size_t first, std::size_t last) override
    {
        events.push_back("insert " + std::to_string(first) + "-" + std::to_string(last));
    }
    void rowsInserted() override { events.push_back("inserted"); }
    void rowsAboutToBeRemoved(std::size_t first, std::size_t last) override
    {
        events.push_back("remove " + std::to_string(first) + "-" + std::to_string(last));
    }
    void rowsRemoved() override { events.push_back("removed"); }
    void rowsChanged(std::size_t first, std::size_t last) override
    {
        events.push_back("change " + std::to_string(first) + "-" + std::to_string(last));
    }
};

// The grid takes the history as a shared pointer to a const list of lines.
std::shared_ptr<const DrawHistory> historyOf(std::vector<std::string> lines)
{
    return std::make_shared<const DrawHistory>(std::move(lines));
}

TEST(RecordGrid, ShowsExactlyTheHistoryAndRewritesOnlyChangedRows)
{
    RecordGrid grid(GridKind::Records);
    ListenerLog log;
    grid.setListener(&log);

    // Both rows are new: one insert notice for rows 0 to 1, then inserted. showHistory returns 2,
    // the rows it wrote, and column 0 numbers the rows from 1.
    EXPECT_EQ(grid.showHistory(historyOf({recordLine("2024001"), recordLine("2024002", "10", "牛", "水")}), false), 2u);
    EXPECT_EQ(log.events, (std::vector<std::string>{"insert 0-1", "inserted"}));
    ASSERT_EQ(grid.rowCount(), 2u);
    EXPECT_EQ(grid.cellText(1, 0), "2");
    EXPECT_EQ(grid.cellText(1, 1), "2024002");
    EXPECT_EQ(grid.cellText(1, 6), "牛"_gbk);
    EXPECT_EQ(grid.cellText(1, 8), "") << "filled without the detailed items";
    EXPECT_FALSE(grid.cellBackground(1, 12).has_value());

    // Detailed items on now; row 1 corrected with the same key, one draw more.
    log.events.clear();
    // Row 0 is the same line and is left as it was. Row 1 keeps its key but changes its other
    // fields, so it is rewritten in place with a change notice, and row 2 is new. The return of 2
    // counts the rows written.
    EXPECT_EQ(grid.showHistory(historyOf({recordLine("2024001"), recordLine("2024002", "11", "羊", "火"),
                                          recordLine("2024003", "25", "鼠", "金")}),
                               true),
              2u);
    EXPECT_EQ(log.events, (std::vector<std::string>{"change 1-1", "insert 2-2", "inserted"}));
    EXPECT_EQ(grid.cellText(0, 8), "") << "an unchanged row keeps what it showed";
    EXPECT_EQ(grid.cellText(1, 6), "羊"_gbk) << "a corrected row is rewritten";
    EXPECT_EQ(grid.cellText(1, 9), "1头"_gbk);
    EXPECT_EQ(grid.cellText(2, 13), "大"_gbk);
    // Special 25 is large, and column 13 gets the grey it had for 49.
    EXPECT_EQ(grid.cellBackground(2, 13), (Rgb{192, 192, 192}));

    // A shorter file: the rows beyond it go.
    log.events.clear();
    // Rows 1 and 2 are gone from the history, so one remove notice covers both and no row is
    // written.
    EXPECT_EQ(grid.showHistory(historyOf({recordLine("2024001")}), true), 0u);
    EXPECT_EQ(log.events, (std::vector<std::string>{"remove 1-2", "removed"}));
    EXPECT_EQ(grid.rowCount(), 1u);

    // clear drops the rows, so the same one-line history is written afresh, now with details:
    // column 8 shows 169.
    grid.clear();
    EXPECT_EQ(grid.rowCount(), 0u);
    EXPECT_EQ(grid.showHistory(historyOf({recordLine("2024001")}), true), 1u) << "cleared rows are written again";
    EXPECT_EQ(grid.cellText(0, 8), "169");
}

TEST(RecordGrid, BallColumnAndMalformedSpecialNumbers)
{
    RecordGrid grid(GridKind::Records);
    grid.showHistory(historyOf({recordLine("2024001", "07"), recordLine("2024002", "77"), "short"}), true);
    // With a ball for the special, the text column stays empty while the number stays in
    // ballNumber and in specialText. 77, which has no ball, shows as written and ballNumber gives
    // 0.
    EXPECT_EQ(grid.ballNumber(0), 7);
    EXPECT_EQ(grid.cellText(0, kSpecialColumn), "") << "the picture shows the number";
    EXPECT_EQ(grid.specialText(0), "07");
    EXPECT_EQ(grid.ballNumber(1), 0);
    EXPECT_EQ(grid.cellText(1, kSpecialColumn), "77") << "no ball for 77: the field as it stands";
    EXPECT_FALSE(grid.cellBackground(1, 14).has_value());
    // "short" has no blanks, so all of it lands in the key column and every later field is empty.
    EXPECT_EQ(grid.cellText(2, 1), "short");
    EXPECT_EQ(grid.cellText(2, 2), "");
    EXPECT_EQ(grid.ballNumber(2), 0);
}

TEST(RecordGrid, QueryRowsNumberThemselvesAndAlternateColours)
{
    RecordGrid grid(GridKind::Query);
    grid.reset(historyOf({recordLine("2024001"), recordLine("2024002"), recordLine("2024003")}));
    grid.appendRow(2, true);
    grid.appendRow(0, false);
    EXPECT_EQ(grid.cellText(0, 0), "1");
    EXPECT_EQ(grid.cellText(0, 1), "2024003");
    EXPECT_EQ(grid.cellText(1, 0), "2");
    EXPECT_EQ(grid.cellText(1, 1), "2024001");
    // The row appended with true shows the derived columns; the one appended with false leaves
    // them empty.
    EXPECT_EQ(grid.cellText(0, 12), "单"_gbk);
    EXPECT_EQ(grid.cellText(1, 12), "");
    const Rgb white{255, 255, 255};
    const Rgb green{0, 224, 128};
    EXPECT_EQ(grid.cellBackground(0, 12), white) << "no per-cell colours in the query grid";
    // After setAlternatingColours the rows take the two colours in turn, with the first colour on
    // row 0.
    grid.setAlternatingColours(green, white);
    EXPECT_EQ(grid.cellBackground(0, 3), green);
    EXPECT_EQ(grid.cellBackground(1, 3), white);
    // An empty history clears every row.
    grid.reset(historyOf({}));
    EXPECT_EQ(grid.rowCount(), 0u);
}

// The text is read by its leading digits, and none reads as 0. Up gives the value plus one unless
// that passes 30, in which case it gives 8; down gives the value minus one unless that falls below
// 8, in which case it gives 30. So 40 goes down to 39 but up to 8, and an empty text goes up to 1
// and down to 30.
TEST(GridAppearance, SpinnerWrapsAtEightAndThirty)
{
    const struct {
        const char* text;
        bool up;
        const char* expected;
    } cases[] = {
        {"8", false, "30"}, {"30", true, "8"}, {"12", true, "13"}, {"12", false, "11"}, {"9", false, "8"},
        {"29", true, "30"}, {"", false, "30"}, {"", true, "1"},    {"abc", true, "1"},  {"40", false, "39"},
        {"40", true, "8"},  {"3", true, "4"},  {"12号", true, "13"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(stepFontSizeText(text::fromUtf8(c.text), c.up), c.expected) << c.text << (c.up ? " up" : " down");
    }
}

// A records page without widgets: the grid and the status as data.
struct PageDouble : RecordsSurface, shell::FlashSurface {
    void processEvents() override {}
    // The page is its own flash surface: each status text is kept in statuses, and its visibility
    // and period are ignored.
    shell::FlashSurface& recordStatus() override { return *this; }
    void setUpdateButtonsEnabled(bool enabled) override { buttonsEnabled = enabled; }
    // The handlers read this when they fill the grid; false leaves the detailed columns empty.
    bool detailsChecked() const override { return details; }
    RecordGrid& recordGrid() override { return grid; }
    // Counts each appearance applied, so a test can tell it happens once per load and not at all
    // on a failed read.
    void applyGridAppearance(const GridAppearance& a) override
    {
        appearance = a;
        ++appearanceApplied;
    }
    void restoreWindow() override {}
    // Counts each history the handlers report as loaded.
    void historyLoaded() override { ++historyChanges; }
    void setFlashText(const std::string& text) override { statuses.push_back(text); }
    void setFlashVisible(bool) override {}
    void setFlashPeriod(int) override {}

    RecordGrid grid{GridKind::Records};
    bool details = true;
    bool buttonsEnabled = true;
    GridAppearance appearance;
    int appearanceApplied = 0;
    int historyChanges = 0;
    std::vector<std::string> statuses;
};

// Offline as the connection test. As the downloader, any start fails the test, since an offline
// update must not download.
struct NoNetwork : shell::ConnectionTest, RecordDownloader {
    bool isOnline() override { return false; }
    void start(const std::string&, std::function<void(std::string)>) override { ADD_FAILURE() << "no download"; }
};

// The run folder in memory, where chosen changes of a file fail: the n-th write, rename or
// removal, counted from 1 since the count was last reset.
struct FailingFiles : helvord::testing::MemoryFileSystem {
    // Each write, rename or removal is counted before it is tried. One whose count is in failing
    // returns false and leaves the memory files as they were.
    bool writeAtomically(const std::string& path, const std::string& bytes) override
    {
        return !failsNow() && MemoryFileSystem::writeAtomically(path, bytes);
    }
    bool remove(const std::string& path) override { return !failsNow() && MemoryFileSystem::remove(path); }
    bool renameNoReplace(const std::string& from, const std::string& to) override
    {
        return !failsNow() && MemoryFileSystem::renameNoReplace(from, to);
    }
    bool renameReplacing(const std::string& from, const std::string& to) override
    {
        return !failsNow() && MemoryFileSystem::renameReplacing(from, to);
    }
    // The count goes up first, so after changes is set to 0 the next change is number 1.
    bool failsNow() { return failing.count(++changes) > 0; }

    std::set<int> failing;
    int changes = 0;
};

// Message boxes answered from a script, on a window that is on top: the box must come with the
// window's always-on-top switched off.
struct ScriptedBoxes : shell::MessageBoxes, shell::TopmostWindow {
    struct Asked {
        std::string text;
        std::string caption;
        shell::Buttons buttons;
        shell::Icon icon;
        bool windowOnTop;
    };
    // Each question is logged with whether the window was on top at that moment. A question with
    // no scripted answer fails the test and is answered No.
    shell::Answer show(const std::string& text, const std::string& caption, shell::Buttons buttons,
                       shell::Icon icon) override
    {
        asked.push_back({text, caption, buttons, icon, onTop});
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected question: " << text::toUtf8(text);
            return shell::Answer::No;
        }
        const shell::Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void setAlwaysOnTop(bool on) override { onTop = on; }
    bool alwaysOnTop() const override { return onTop; }
    // The window wants to be on top, so after a box the handlers can put it back on top; the
    // restore test checks that onTop is true again.
    bool alwaysOnTopWanted() const override { return true; }

    std::deque<shell::Answer> answers;
    std::vector<Asked> asked;
    bool onTop = true;
};

// The records page's handlers over doubles of the page, the files and the message boxes.
struct HandlersBench {
    FailingFiles files;
    // The settings file lives in the same memory files, in the run folder.
    settings::SettingsFile settingsFile{files, "run"};
    NoNetwork network;
    ScriptedBoxes boxes;
    PageDouble page;
    // The network double serves as both the connection test and the downloader, and the boxes
    // double as both the message boxes and the window. The address is never fetched, since no
    // download may start.
    RecordsHandlers handlers{{files, settingsFile, network, network, boxes, boxes},
                             page,
                             "run",
                             "http://127.0.0.1:9/soft/kaijiangjilu.txt"};

    // The record file and the backup as given (absent when empty), the grid showing the record file.
    void startWith(const std::string& record, const std::string& backup)
    {
        // A record file, if given, is loaded into the grid before the backup is placed, so the
        // grid shows the record file. The statuses and the change count are then cleared, leaving
        // each test only its own steps.
        if (!record.empty()) {
            files.files[handlers.recordFilePath()] = record;
            handlers.showRecordsPage();
        }
        if (!backup.empty()) {
            files.files[handlers.backupFilePath()] = backup;
        }
        page.statuses.clear();
        files.changes = 0;
    }
    std::string file(const std::string& path) const
    {
        const auto it = files.files.find(path);
        // An absent file reads as "<missing>", so a single comparison also checks that a file is
        // gone.
        return it == files.files.end() ? "<missing>" : it->second;
    }
    std::string record() const { return file(handlers.recordFilePath()); }
    std::string backup() const { return file(handlers.backupFilePath()); }
    std::string swapFile() const { return file(handlers.swapFilePath()); }
    // The keys the grid shows, row by row.
    std::vector<std::string> gridKeys() const
    {
        std::vector<std::string> keys;
        for (std::size_t row = 0; row < page.grid.rowCount(); ++row) {
            // Column 1 holds the key.
            keys.push_back(page.grid.cellText(row, 1));
        }
        return keys;
    }
};

struct RecordsHandlersTest : ::testing::Test, HandlersBench {};

// The record file of draws with these keys, oldest first.
std::string recordsOf(std::initializer_list<const char*> keys)
{
    // Each key gets recordLine's fixed fields, so these files differ only in their keys.
    std::vector<std::string> lines;
    for (const char* key : keys) {
        lines.push_back(recordLine(key));
    }
    return encrypt(lines);
}

TEST_F(RecordsHandlersTest, PageEntryLoadsOnceAndReportsAMissingFile)
{
    // With no record file, only noRecordFile is said and nothing is loaded.
    handlers.showRecordsPage();
    EXPECT_EQ(page.statuses, std::vector<std::string>{messages::noRecordFile()});
    EXPECT_EQ(page.historyChanges, 0);

    files.files[handlers.recordFilePath()] = encrypt({recordLine("2024001"), recordLine("2024002")});
    ASSERT_TRUE(settingsFile.write(settings::keys::recordFontColour, "255"));
    ASSERT_TRUE(settingsFile.write(settings::keys::recordFontSize, "14"));
    page.statuses.clear();
    // Once the file exists, entering the page reports loading and then loaded, fills the grid, and
    // applies the stored colour and size once.
    handlers.showRecordsPage();
    EXPECT_EQ(page.statuses, (std::vector<std::string>{messages::loading(), messages::loaded()}));
    EXPECT_EQ(page.grid.rowCount(), 2u);
    EXPECT_EQ(handlers.history().size(), 2u);
    EXPECT_EQ(page.appearanceApplied, 1);
    EXPECT_EQ(page.appearance.colour, 255u);
    EXPECT_EQ(page.appearance.fontSize, 14);

    files.files[handlers.recordFilePath()] = encrypt({recordLine("2024001")});
    // After one load the page keeps its history: a changed file is not read on a later visit.
    handlers.showRecordsPage();
    EXPECT_EQ(page.historyChanges, 1) << "the second visit loads nothing";
    EXPECT_EQ(page.grid.rowCount(), 2u);
}

TEST_F(RecordsHandlersTest, RecordFileWithoutLinesKeepsTheTitleRow)
{
    // A zero byte first leaves no text, which gives readFailed, no rows and no appearance applied.
    files.files[handlers.recordFilePath()] = rc4(defaultRecordPassword(), std::string(1, '\0'));
    handlers.showRecordsPage();
    EXPECT_EQ(page.grid.rowCount(), 0u);
    EXPECT_EQ(page.statuses.back(), messages::readFailed());
    EXPECT_EQ(page.appearanceApplied, 0);
}

TEST_F(RecordsHandlersTest, RestoreExchangesTheFilesSoASecondRestoreUndoesIt)
{
    // A restore exchanges the record file and the backup through a swap file, then reloads the
    // grid. Here the backup holds every draw of the record file and one more, so no question
    // comes.
    const std::string current = recordsOf({"2024001", "2024002"});
    const std::string newer = recordsOf({"2024001", "2024002", "2024003"});
    startWith(current, newer);
    // With details off, the grid is refilled without the detailed columns, as column 8 shows.
    page.details = false;
    handlers.restoreDrawRecords();
    EXPECT_TRUE(boxes.asked.empty()) << "a backup with more and newer draws loses nothing";
    EXPECT_EQ(page.statuses,
              (std::vector<std::string>{messages::restoring(), messages::loaded(), messages::restored()}));
    EXPECT_EQ(record(), newer);
    EXPECT_EQ(backup(), current);
    EXPECT_EQ(gridKeys(), (std::vector<std::string>{"2024001", "2024002", "2024003"}));
    EXPECT_EQ(page.grid.cellText(0, 8), "") << "the grid was emptied and filled again without details";
    EXPECT_EQ(handlers.history().size(), 3u);
    EXPECT_EQ(files.files.size(), 2u) << "no swap file stays behind";

    // The second restore would lose the third draw: asked, and Yes puts the first file back.
    boxes.answers = {shell::Answer::Yes};
    page.statuses.clear();
    // Now the backup lacks the newest draw. A Yes/No question with No as default is shown with the
    // window off top, and Yes swaps the files back.
    handlers.restoreDrawRecords();
    ASSERT_EQ(boxes.asked.size(), 1u);
    EXPECT_EQ(
        boxes.asked[0].text,
        "备份中的开奖记录比当前的少 1 期（备份最新一期：2024002，当前最新一期：2024003），确定恢复吗？"_gbk);
    EXPECT_EQ(boxes.asked[0].caption, "提醒"_gbk);
    EXPECT_EQ(boxes.asked[0].buttons, shell::Buttons::YesNoDefaultNo);
    EXPECT_EQ(boxes.asked[0].icon, shell::Icon::Question);
    EXPECT_FALSE(boxes.asked[0].windowOnTop);
    // The window is on top again after the box.
    EXPECT_TRUE(boxes.onTop);
    EXPECT_EQ(page.statuses.back(), messages::restored());
    EXPECT_EQ(record(), current);
    EXPECT_EQ(backup(), newer);
    EXPECT_EQ(gridKeys(), (std::vector<std::string>{"2024001", "2024002"}));
    EXPECT_EQ(files.files.size(), 2u);
}

// A question comes when the backup has fewer draws, and both newest keys are named only when they
// differ. It also comes when the backup's newest key is earlier than the current one, whatever the
// counts, and an empty backup counts as no draws. A backup with at least as many draws and a
// newest key no earlier is restored without asking.
TEST(RecordsRestore, AsksOnlyBeforeLosingDraws)
{
    const struct {
        std::string current;
        std::string backup;
        const char* question; // nullptr: nothing is asked
    } cases[] = {
        {recordsOf({"2024001", "2024002", "2024003"}), recordsOf({"2024002", "2024003"}),
         "备份中的开奖记录比当前的少 1 期，确定恢复吗？"},
        {recordsOf({"2024001", "2024002", "2024003"}), recordsOf({"2024001"}),
         "备份中的开奖记录比当前的少 2 期（备份最新一期：2024001，当前最新一期：2024003），确定恢复吗？"},
        // As many draws, or more, but ending earlier.
        {recordsOf({"2024001", "2024002"}), recordsOf({"2023150", "2023151"}),
         "备份中的开奖记录比当前的旧（备份最新一期：2023151，当前最新一期：2024002），确定恢复吗？"},
        {recordsOf({"2024001"}), recordsOf({"2023149", "2023150", "2023151"}),
         "备份中的开奖记录比当前的旧（备份最新一期：2023151，当前最新一期：2024001），确定恢复吗？"},
        // A backup without a single draw.
        {recordsOf({"2024001", "2024002"}), rc4(defaultRecordPassword(), std::string(1, '\0')),
         "备份中的开奖记录比当前的少 2 期，确定恢复吗？"},
        {recordsOf({"2024001"}), recordsOf({"2024001", "2024002"}), nullptr},
        {recordsOf({"2024001", "2024002"}), recordsOf({"2024001", "2024003"}), nullptr},
        {recordsOf({"2024001", "2024002"}), recordsOf({"2024001", "2024002"}), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.question ? c.question : "not asked");
        // A fresh bench for each case, so answers, files and counts never carry over.
        HandlersBench b;
        b.startWith(c.current, c.backup);
        const std::vector<std::string> shown = b.gridKeys();
        const int loads = b.page.historyChanges;

        // No comes first and must change nothing; then Yes runs the restore, which asks again.
        if (c.question) {
            b.boxes.answers = {shell::Answer::No};
            b.handlers.restoreDrawRecords();
            ASSERT_EQ(b.boxes.asked.size(), 1u);
            EXPECT_EQ(b.boxes.asked[0].text, text::fromUtf8(c.question));
            // No: nothing changed, and nothing is said to have failed.
            EXPECT_EQ(b.record(), c.current);
            EXPECT_EQ(b.backup(), c.backup);
            // Zero changes: not one file step was tried.
            EXPECT_EQ(b.files.changes, 0);
            EXPECT_EQ(b.gridKeys(), shown);
            EXPECT_EQ(b.page.historyChanges, loads);
            EXPECT_TRUE(b.page.statuses.empty());
            b.boxes.answers = {shell::Answer::Yes};
        }
        // Whether asked twice or not at all, the files end up exchanged and the grid shows the
        // backup's draws; the empty backup gives no rows.
        b.handlers.restoreDrawRecords();
        EXPECT_EQ(b.boxes.asked.size(), c.question ? 2u : 0u);
        EXPECT_EQ(b.record(), c.backup);
        EXPECT_EQ(b.backup(), c.current);
        EXPECT_EQ(b.files.files.size(), 2u);
        EXPECT_EQ(b.gridKeys().size(), parseDrawHistory(c.backup, defaultRecordPassword()).size());
    }
}

// Every file step that can fail, failing: the message names the file, and the record file, the
// backup and the grid stay as they were.
TEST(RecordsRestore, FailingAtAnyStepKeepsBothFiles)
{
    const std::string current = recordsOf({"2024001", "2024002"});
    // More and newer draws than the record file: nothing is asked.
    const std::string saved = recordsOf({"2023151", "2024001", "2024002", "2024003"});
    const struct {
        std::set<int> failing; // 1: the swap file, 2: the record file, 3: the backup, 4: the step back
        const char* message;
        const char* swapFile; // what stays in the swap file: "current" or nothing
    } cases[] = {
        {{1}, "恢复失败！@_@ 无法写入文件：开奖记录.Vyx.tmp", nullptr},
        {{2}, "恢复失败！@_@ 无法写入文件：开奖记录.Vyx", nullptr},
        {{2, 3}, "恢复失败！@_@ 无法写入文件：开奖记录.Vyx", "current"}, // nor could the swap file go
        {{3}, "恢复失败！@_@ 无法写入文件：开奖记录.Vyx.bak", nullptr},
    };
    // Each set of failing changes runs in its own bench. The failure is said once and names the
    // file, and the record file, the backup and the grid are as they were before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        HandlersBench b;
        b.startWith(current, saved);
        b.files.failing = c.failing;
        b.handlers.restoreDrawRecords();
        EXPECT_TRUE(b.boxes.asked.empty());
        EXPECT_EQ(b.page.statuses, std::vector<std::string>{text::fromUtf8(c.message)});
        EXPECT_EQ(b.record(), current);
        EXPECT_EQ(b.backup(), saved);
        // The current draws stay in the swap file only when its removal failed as well.
        EXPECT_EQ(b.swapFile(), c.swapFile ? current : "<missing>");
        EXPECT_EQ(b.gridKeys(), (std::vector<std::string>{"2024001", "2024002"}));
    }

    // The step back fails as well: the record file holds the backup's draws, and the records it
    // replaced are kept in the swap file, which the message names.
    {
        // Writing the backup fails, and so does the step back. The record file already holds the
        // saved draws, so the message adds where the old records are.
        HandlersBench b;
        b.startWith(current, saved);
        b.files.failing = {3, 4};
        b.handlers.restoreDrawRecords();
        EXPECT_EQ(
            b.page.statuses,
            std::vector<std::string>{
                "恢复失败！@_@ 无法写入文件：开奖记录.Vyx.bak，原来的开奖记录已存为：开奖记录.Vyx.tmp"_gbk});
        EXPECT_EQ(b.swapFile(), current);
        EXPECT_EQ(b.record(), saved);
        EXPECT_EQ(b.backup(), saved);
    }

    // Without a record file the backup moves into place; a move that fails changes nothing.
    {
        // Without a record file a restore is one move, the first counted change; when that move
        // fails, the backup stays where it is.
        HandlersBench b;
        b.startWith("", saved);
        b.files.failing = {1};
        b.handlers.restoreDrawRecords();
        EXPECT_EQ(b.page.statuses, std::vector<std::string>{"恢复失败！@_@ 无法写入文件：开奖记录.Vyx"_gbk});
        EXPECT_EQ(b.record(), "<missing>");
        EXPECT_EQ(b.backup(), saved);
    }

    // A record file that cannot be read is not replaced: it could not be kept.
    {
        // With the record file unreadable, the restore stops before the first change and names the
        // file it could not read.
        HandlersBench b;
        b.startWith(current, saved);
        b.files.unreadable = {b.handlers.recordFilePath()};
        b.handlers.restoreDrawRecords();
        EXPECT_EQ(b.page.statuses, std::vector<std::string>{"恢复失败！@_@ 无法读取文件：开奖记录.Vyx"_gbk});
        EXPECT_EQ(b.files.changes, 0);
        EXPECT_EQ(b.record(), current);
        EXPECT_EQ(b.backup(), saved);
    }
}

TEST_F(RecordsHandlersTest, RestoreWithoutARecordFileMovesTheBackup)
{
    // With neither file present, the restore says noBackup. With a backup only, the backup moves
    // in without a question, and a second restore then finds no backup.
    handlers.restoreDrawRecords();
    EXPECT_EQ(page.statuses, std::vector<std::string>{messages::noBackup()});

    const std::string older = recordsOf({"2024001", "2024002"});
    startWith("", older);
    handlers.restoreDrawRecords();
    EXPECT_TRUE(boxes.asked.empty());
    EXPECT_EQ(page.statuses,
              (std::vector<std::string>{messages::restoring(), messages::loaded(), messages::restored()}));
    EXPECT_EQ(record(), older);
    EXPECT_EQ(backup(), "<missing>");
    EXPECT_EQ(gridKeys(), (std::vector<std::string>{"2024001", "2024002"}));

    page.statuses.clear();
    handlers.restoreDrawRecords();
    EXPECT_EQ(page.statuses, std::vector<std::string>{messages::noBackup()});
    EXPECT_EQ(record(), older);
}

TEST_F(RecordsHandlersTest, SaveStoresTheFontSizeAsTyped)
{
    // The size is stored as typed, trailing text included, and the colour as a decimal number.
    // Reading the appearance back takes the size's leading digits, 12.
    handlers.saveGridAppearance("12号"_gbk, 0x00FF8000u);
    EXPECT_EQ(settingsFile.read(settings::keys::recordFontSize), "12号"_gbk);
    EXPECT_EQ(settingsFile.read(settings::keys::recordFontColour), std::to_string(0x00FF8000u));
    EXPECT_EQ(storedGridAppearance(settingsFile).fontSize, 12);
    EXPECT_EQ(page.statuses.back(), messages::appearanceSaved());
}

TEST_F(RecordsHandlersTest, UpdateOffLineTouchesNothing)
{
    // Offline, the one status is offline: the buttons stay enabled, no update is running and no
    // file is made.
    handlers.updateDrawRecords();
    EXPECT_EQ(page.statuses, std::vector<std::string>{messages::offline()});
    EXPECT_TRUE(page.buttonsEnabled);
    EXPECT_FALSE(handlers.updating());
    EXPECT_TRUE(files.files.empty());
}

} // namespace
