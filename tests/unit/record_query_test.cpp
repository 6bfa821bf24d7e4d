// The record query over a small history: every kind of query text, the following draws at the
// turn of a year and at the last line, a draw listed twice, the check boxes after a query, and the
// lines it feeds into the statistics input.

#include "records/record_query.h"
#include "text/gbk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace helvord::records;
using namespace helvord::literals;

std::string line(const char* key, const char* date, const char* flats, const char* special)
{
    return std::string(key) + " " + date + " " + flats + " " + special + " " + "龙 土"_gbk;
}

// Index: key, date, flats in drawing order, special.
const DrawHistory& fixture()
{
    static const DrawHistory history{
        line("2013150", "20131229", "01,02,03,04,05,06", "12"), // 0
        line("2013151", "20131231", "06,11,20,33,41,48", "08"), // 1  08, p106; next line is 2014's first
        line("2014001", "20140102", "17,06,22,30,39,44", "07"), // 2
        line("2014002", "20140104", "06,15,23,27,35,40", "08"), // 3  08, p106
        line("2014003", "20140108", "09,13,06,28,31,45", "08"), // 4  08, p306, 0108
        line("2014004", "20140111", "02,19,24,29,38,47", "49"), // 5
        line("2015001", "20150108", "06,10,14,18,36,43", "33"), // 6  p106, 0108
        line("2015002", "20150110", "05,21,26,32,37,46", "08"), // 7  08, the last line
    };
    return history;
}

std::vector<QueryRow> found(std::initializer_list<std::size_t> lines)
{
    std::vector<QueryRow> rows;
    for (const std::size_t l : lines) {
        rows.push_back({l, false});
    }
    return rows;
}

constexpr QueryRow S(std::size_t l) { return {l, true}; }  // a following draw
constexpr QueryRow F(std::size_t l) { return {l, false}; } // a draw found

struct KindCase {
    std::string text;
    QueryKind kind;
    std::vector<QueryRow> alone;    // 显示下一期 unchecked
    std::vector<QueryRow> withNext; // 显示下一期 checked
};

TEST(RecordQuery, EveryKindOfQueryText)
{
    const std::string chinese = "特码"_gbk;          // 4 bytes
    const std::string fullWidth = "０８"_gbk;         // 4 bytes
    const std::string pasted(4096, '8');
    const KindCase cases[] = {
        {"08", QueryKind::specialNumber, found({1, 3, 4, 7}), {F(1), F(3), S(4), F(4), S(5), F(7)}},
        {"49", QueryKind::specialNumber, found({5}), found({5})}, // 2015001 does not follow 2014004
        {"p106", QueryKind::flatAtPosition, found({1, 3, 6}), {F(1), F(3), S(4), F(6), S(7)}},
        {"p306", QueryKind::flatAtPosition, found({4}), {F(4), S(5)}},
        {"p206", QueryKind::flatAtPosition, found({2}), {F(2), S(3)}},
        {"p706", QueryKind::none, {}, {}},
        {"p006", QueryKind::none, {}, {}},
        {"P106", QueryKind::monthAndDay, {}, {}},
        {"2014", QueryKind::year, found({2, 3, 4, 5}), found({2, 3, 4, 5})},
        {"1993", QueryKind::year, {}, {}},
        {"0108", QueryKind::monthAndDay, found({4, 6}), {F(4), S(5), F(6), S(7)}},
        {"001", QueryKind::period, found({2, 6}), {F(2), S(3), F(6), S(7)}},
        {"150", QueryKind::period, found({0}), {F(0), S(1)}},
        {"151", QueryKind::period, found({1}), found({1})},
        {"018", QueryKind::period, {}, {}},
        {"", QueryKind::none, {}, {}},
        {"0", QueryKind::none, {}, {}},
        {"20140", QueryKind::none, {}, {}},
        {"8 ", QueryKind::specialNumber, {}, {}},
        {"中"_gbk, QueryKind::specialNumber, {}, {}},
        {"马"_gbk, QueryKind::specialNumber, {}, {}},
        {chinese, QueryKind::monthAndDay, {}, {}},
        {fullWidth, QueryKind::monthAndDay, {}, {}},
        {pasted, QueryKind::none, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 8));
        EXPECT_EQ(recordQueryKind(c.text), c.kind);
        const QueryResult alone = queryDrawHistory(fixture(), c.text, {false, false});
        EXPECT_EQ(alone.kind, c.kind);
        EXPECT_EQ(alone.rows, c.alone);
        EXPECT_FALSE(alone.stripedRows);
        const QueryResult withNext = queryDrawHistory(fixture(), c.text, {true, false});
        EXPECT_EQ(withNext.rows, c.withNext);
        // Stripes once a draw is found with 显示下一期 on; a year query turns that box off.
        EXPECT_EQ(withNext.stripedRows, !c.withNext.empty() && c.kind != QueryKind::year);
        // Success only over rows; an empty grid says that nothing matched.
        const std::string expected = c.alone.empty() ? queryNothingFoundMessage() : querySuccessMessage();
        EXPECT_EQ(queryEndMessage(alone), expected);
        EXPECT_EQ(queryEndMessage(withNext), expected);
    }
}

TEST(RecordQuery, EndMessages)
{
    EXPECT_EQ(queryEndMessage(queryDrawHistory(fixture(), "08", {})), "查询数据成功！^_^"_gbk);
    EXPECT_EQ(queryEndMessage(queryDrawHistory(fixture(), "马"_gbk, {})), "没有找到符合条件的开奖记录！"_gbk);
    EXPECT_EQ(queryEndMessage(queryDrawHistory({}, "08", {})), "没有找到符合条件的开奖记录！"_gbk);
}

TEST(RecordQuery, TheEmptyHistoryFindsNothing)
{
    const QueryResult r = queryDrawHistory({}, "08", {true, true});
    EXPECT_TRUE(r.rows.empty());
    EXPECT_TRUE(r.statisticsText.empty());
    EXPECT_TRUE(r.clearsStatisticsInput);
    EXPECT_TRUE(r.runsStatistics);
}

TEST(RecordQuery, ExpectedPeriodHasThreeDigits)
{
    EXPECT_EQ(expectedNextPeriod(18), "019");
    EXPECT_EQ(expectedNextPeriod(8), "009");
    EXPECT_EQ(expectedNextPeriod(99), "100");
    EXPECT_EQ(expectedNextPeriod(150), "151");
    EXPECT_EQ(expectedNextPeriod(999), "000");

    const DrawHistory history{
        line("2014009", "20140130", "01,02,03,04,05,06", "08"),
        line("2014010", "20140201", "01,02,03,04,05,06", "11"),
        line("2014099", "20140830", "01,02,03,04,05,06", "08"),
        line("2014100", "20140901", "01,02,03,04,05,06", "22"),
        line("2014100", "20140902", "01,02,03,04,05,06", "08"), // a repeated period: no successor
        line("2014100", "20140903", "01,02,03,04,05,06", "30"),
    };
    const QueryResult r = queryDrawHistory(history, "08", {true, true});
    EXPECT_EQ(r.rows, (std::vector<QueryRow>{F(0), S(1), F(2), S(3), F(4)}));
    EXPECT_EQ(r.statisticsText, "11 单 小 合双 合小 小尾 \r\n22 双 小 合双 合小 小尾 \r\n"_gbk);
}

TEST(RecordQuery, StatisticsLineForEachNumber)
{
    const std::pair<const char*, const char*> cases[] = {
        {"07", "07 单 小 合单 合大 大尾 \r\n"},
        {"08", "08 双 小 合双 合大 大尾 \r\n"},
        {"10", "10 双 小 合单 合小 小尾 \r\n"},
        {"24", "24 双 小 合双 合小 小尾 \r\n"},
        {"25", "25 单 大 合单 合大 大尾 \r\n"},
        {"49", "49 单 大 合单 合大 大尾 \r\n"},
        {"33", "33 单 大 合双 合小 小尾 \r\n"},
    };
    for (const auto& [q, expected] : cases) {
        EXPECT_EQ(statisticsLine(q), helvord::text::fromUtf8(expected)) << q;
    }
}

TEST(RecordQuery, FollowingDrawsFeedTheStatistics)
{
    const QueryResult special = queryDrawHistory(fixture(), "08", {true, true});
    EXPECT_TRUE(special.clearsStatisticsInput);
    EXPECT_TRUE(special.runsStatistics);
    EXPECT_EQ(special.optionsAfter, (QueryOptions{true, true}));
    // Following draws 4 (special 08, itself a draw found) and 5 (49).
    EXPECT_EQ(special.statisticsText, "08 双 小 合双 合大 大尾 \r\n49 单 大 合单 合大 大尾 \r\n"_gbk);

    // p1: the first flat in drawing order of the following draws 4 and 7.
    const QueryResult position = queryDrawHistory(fixture(), "p106", {true, true});
    EXPECT_EQ(position.statisticsText, "09 单 小 合单 合大 大尾 \r\n05 单 小 合单 合小 大尾 \r\n"_gbk);
    const QueryResult third = queryDrawHistory(fixture(), "p306", {true, true});
    EXPECT_EQ(third.statisticsText, "24 双 小 合双 合小 小尾 \r\n"_gbk);

    // Without 显示下一期 nothing is listed after a draw and nothing is fed.
    const QueryResult alone = queryDrawHistory(fixture(), "08", {false, true});
    EXPECT_TRUE(alone.statisticsText.empty());
    EXPECT_FALSE(alone.clearsStatisticsInput);
}

TEST(RecordQuery, FollowingNumberReadAsZeroIsSkipped)
{
    const DrawHistory history{
        line("2016001", "20160102", "01,02,03,04,05,06", "08"),
        line("2016002", "20160104", "00,02,03,04,05,06", "xx"),
        line("2016003", "20160106", "01,02,03,04,05,06", "08"),
        "2016004",                                              // cut short: no special number
        line("2016005", "20160110", "01,02,03,04,05,06", "08"),
        line("2016006", "20160112", "01,02,03,04,05,06", "03"),
    };
    const QueryResult r = queryDrawHistory(history, "08", {true, true});
    // The following draws are listed all the same; only their statistics lines are skipped.
    EXPECT_EQ(r.rows, (std::vector<QueryRow>{F(0), S(1), F(2), S(3), F(4), S(5)}));
    EXPECT_EQ(r.statisticsText, "03 单 小 合单 合小 小尾 \r\n"_gbk);
    const QueryResult p1 = queryDrawHistory(history, "p101", {true, true});
    EXPECT_EQ(p1.statisticsText, "01 单 小 合单 合小 小尾 \r\n"_gbk);
}

// Which queries empty the statistics input, and the check boxes they leave.
TEST(RecordQuery, CheckBoxesAndTheStatisticsInput)
{
    struct Case {
        std::string text;
        QueryOptions before;
        QueryOptions after;
        bool clears;
    };
    const Case cases[] = {
        {"08", {true, true}, {true, true}, true},
        {"p106", {true, true}, {true, true}, true},
        {"08", {true, false}, {true, false}, false},
        {"08", {false, true}, {false, true}, false},
        {"2014", {true, true}, {false, false}, false},
        {"2014", {true, false}, {false, false}, false},
        {"001", {true, true}, {true, false}, false},
        {"018", {true, true}, {true, false}, false}, // finds nothing and still unchecks
        {"0108", {true, true}, {true, false}, false},
        {"P106", {true, true}, {true, false}, false},
        {"p706", {true, true}, {true, true}, false},
        {"", {true, true}, {true, true}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + (c.before.showNext ? " next" : "") + (c.before.feedStatistics ? " feed" : ""));
        const QueryResult r = queryDrawHistory(fixture(), c.text, c.before);
        EXPECT_EQ(r.optionsAfter, c.after);
        EXPECT_EQ(r.clearsStatisticsInput, c.clears);
        EXPECT_EQ(r.runsStatistics, c.after.feedStatistics);
        if (!c.clears) {
            EXPECT_TRUE(r.statisticsText.empty());
        }
    }
}

} // namespace
