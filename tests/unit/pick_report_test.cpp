// The shortlist report's three layouts, byte for byte, and the reset.

#include "board/ball_pictures.h"
#include "board/pick_report.h"
#include "text/gbk.h"

#include <gtest/gtest.h>

#include <array>

using namespace helvord;
using namespace helvord::board;

namespace {

// Stands in for both the board and reset surfaces: it stores pictures, slot check states and hover
// colours in arrays, ignores count text and event pumping, and counts every kill option set to
// unchecked.
class FakeBoard : public BoardSurface, public ResetSurface {
public:
    FakeBoard()
    {
        // Fills indexes 1 to 49 with each number's live picture, so a new board starts with every
        // number live; index 0 of the 50-entry array stays unused.
        for (int n = 1; n <= 49; ++n) {
            pictures[std::size_t(n)] = std::string(BallPictures::live(n));
        }
    }
    void setNumberPicture(int n, std::string_view gif) override { pictures[std::size_t(n)] = std::string(gif); }
    std::string_view numberPicture(int n) const override { return pictures[std::size_t(n)]; }
    void setSlotChecked(int slot, bool checked) override { slotChecked_[std::size_t(slot)] = checked; }
    bool slotChecked(int slot) const override { return slotChecked_[std::size_t(slot)]; }
    void setSlotHoverColour(int slot, int rgb) override { colours[std::size_t(slot)] = rgb; }
    void setCountText(const std::string&) override {}
    void processEvents() override {}
    // Only calls that uncheck add to the count; a call that checks leaves it unchanged.
    void setKillOptionChecked(const KillOption&, bool checked) override { unchecked += checked ? 0 : 1; }

    std::array<std::string, 50> pictures;
    std::array<bool, 13> slotChecked_{};
    std::array<int, 13> colours{};
    int unchecked = 0;
};

// Expected texts are written as UTF-8 literals and converted here, so they compare byte for byte
// with the GBK report.
std::string g(const char* utf8)
{
    return text::fromUtf8(utf8);
}

// The remaining count goes into the report as given, so a test can pass a count that differs from
// the board.
PickReportInputs inputs(PickLayout layout, int remaining)
{
    PickReportInputs in;
    in.layout = layout;
    in.windowTitle = "Helvord2024 build 20240210";
    in.webAddressLine = g("官方网址：www.example.test");
    in.remainingCount = remaining;
    // Year, month, day, hour, minute and second, which print as 【2024-02-10 08:05:09】 in the
    // expected footers.
    in.time = {2024, 2, 10, 8, 5, 9};
    return in;
}

// Header shared by every layout: CR LF, the window title, the web address line, then a blank line,
// all converted to GBK through g.
const char* const kHead = "\r\nHelvord2024 build 20240210\r\n官方网址：www.example.test\r\n\r\n";

TEST(PickReport, NumbersOnly)
{
    FakeBoard surface;
    PickBoard board(surface);
    std::string all;
    // Builds "01 02 … 49 ": numbers below 10 get a leading zero, and each number is followed by
    // one space.
    for (int n = 1; n <= 49; ++n) {
        all += n < 10 ? "0" : "";
        all += std::to_string(n) + " ";
    }
    EXPECT_EQ(buildPickReport(board, inputs(PickLayout::NumbersOnly, 49)),
              g(kHead) + g("挑码结果：") + all + g("(共４９码)\r\n\r\n【2024-02-10 08:05:09】\r\n"));

    for (int n = 1; n <= 49; ++n) {
        board.strike(n);
    }
    // With every number struck, the list is empty and the count reads as full-width zero.
    EXPECT_EQ(buildPickReport(board, inputs(PickLayout::NumbersOnly, 0)),
              g(kHead) + g("挑码结果：(共０码)\r\n\r\n【2024-02-10 08:05:09】\r\n"));
}

TEST(PickReport, RowLayouts)
{
    FakeBoard surface;
    PickBoard board(surface);
    // Leaves only 1, 12, 17 and 49 live.
    for (int n = 1; n <= 49; ++n) {
        if (n != 1 && n != 49 && n != 17 && n != 12) {
            board.strike(n);
        }
    }
    // The count is the latest recount's, which may trail the board.
    const std::string byNumber = buildPickReport(board, inputs(PickLayout::ByNumber, 5));
    // Each zodiac row keeps fixed-width columns, so struck numbers leave blanks; 17 sits one
    // column in, and 01 and 49 share a row.
    EXPECT_EQ(byNumber, g(kHead) + g("龙：01          49 \r\n兔：            \r\n虎：            \r\n牛：            \r\n"
                                     "鼠：   17       \r\n猪：            \r\n狗：            \r\n鸡：            \r\n"
                                     "猴：            \r\n羊：            \r\n马：            \r\n蛇：12          \r\n"
                                     "\r\n号码数：5码\r\n\r\n【2024-02-10 08:05:09】\r\n"));
    // Same rows as ByNumber in another order, here starting from 鼠 and ending at 猪.
    const std::string byZodiac = buildPickReport(board, inputs(PickLayout::ByZodiac, 0));
    EXPECT_EQ(byZodiac, g(kHead) + g("鼠：   17       \r\n牛：            \r\n虎：            \r\n兔：            \r\n"
                                     "龙：01          49 \r\n蛇：12          \r\n马：            \r\n羊：            \r\n"
                                     "猴：            \r\n鸡：            \r\n狗：            \r\n猪：            \r\n"
                                     "\r\n号码数：0码\r\n\r\n【2024-02-10 08:05:09】\r\n"));
}

TEST(PickReport, TimeStampPadsEveryPartAfterTheYear)
{
    // The year prints as is; month, day, hour, minute and second are padded to two digits.
    EXPECT_EQ(pickTimeStamp({2024, 12, 31, 23, 59, 58}), "2024-12-31 23:59:58");
    EXPECT_EQ(pickTimeStamp({2025, 1, 2, 0, 0, 0}), "2025-01-02 00:00:00");
}

TEST(PickReport, ResetUnchecksEverythingAndRestoresEveryNumber)
{
    FakeBoard surface;
    PickBoard board(surface);
    // Strikes both by slot and by number so that the reset has to restore each kind.
    board.strikeSlot(3);
    board.strike(40);
    resetBoard(board, surface, surface);
    for (int n = 1; n <= 49; ++n) {
        EXPECT_TRUE(board.isLive(n)) << n;
    }
    EXPECT_FALSE(surface.slotChecked(3));
    EXPECT_EQ(surface.colours[3], kStruckSlotColour); // the caption colour stays until the next release
    // Every kill option the reset touches is unchecked; this test pins the total at 120.
    EXPECT_EQ(surface.unchecked, 120);
}

} // namespace

namespace {

// Stands in for the clipboard, the message box and the topmost window, keeping what the copy
// writes or asks.
class RecordingServices : public shell::Clipboard, public shell::MessageBoxes, public shell::TopmostWindow {
public:
    void setText(const std::string& gbk) override { clipboard = gbk; }
    shell::Answer show(const std::string& text, const std::string&, shell::Buttons buttons, shell::Icon) override
    {
        asked = text;
        // Records whether the window was topmost at the moment the question was shown.
        askedOnTop = onTop;
        EXPECT_EQ(buttons, shell::Buttons::YesNo);
        return answer;
    }
    void setAlwaysOnTop(bool on) override { onTop = on; }
    bool alwaysOnTop() const override { return onTop; }
    bool alwaysOnTopWanted() const override { return wanted; }

    std::string clipboard;
    std::string asked;
    shell::Answer answer = shell::Answer::No;
    bool onTop = true;
    bool askedOnTop = true;
    bool wanted = true;
};

TEST(PickReport, CopyPutsTheReportOnTheClipboardAndOffersItToTheMemo)
{
    // Runs the copy with each answer, since only Yes should pass the report to the memo callback.
    for (const shell::Answer answer : {shell::Answer::Yes, shell::Answer::No}) {
        FakeBoard surface;
        PickBoard board(surface);
        RecordingServices services;
        services.answer = answer;
        std::string memo;
        CopyServices copy{services, services, services, [&memo](const std::string& r) { memo += r; }};
        const std::string report = copyRemaining(board, surface, inputs(PickLayout::NumbersOnly, 49), copy);
        EXPECT_EQ(services.clipboard, report);
        EXPECT_EQ(services.asked, text::fromUtf8("挑码结果已经复制到剪贴板，是否保存到备忘录？"));
        // The window is taken off topmost while the question shows, then put back because wanted
        // is true.
        EXPECT_FALSE(services.askedOnTop);
        EXPECT_TRUE(services.onTop); // back on top: the settings ask for it
        EXPECT_EQ(memo, answer == shell::Answer::Yes ? report : std::string());
    }
}

} // namespace
