/*
 * Classifies a query by its byte length and leading characters, then scans the history, comparing
 * the query with a fixed-position field of each line. With following draws shown, a found line's
 * next line is listed after it only when its period equals expectedNextPeriod of the found one.
 * When feeding, that next draw's number at the queried position becomes a statistics line, built
 * by appendStatisticsLine from the GBK words in FeedWords.
 */
#include "records/record_query.h"

#include "records/draw_record.h"
#include "text/gbk.h"

namespace helvord::records {

using namespace helvord::literals;

namespace {


// First byte of the N-th flat number (N from 1) in drawing order: 18, 21, 24, 27, 30, 33.
std::size_t flatPosition(int n)
{
    // Called only with a digit that recordQueryKind checked to be 1..6; "p3" gives 18 + 6 = 24.
    return 18 + 3 * static_cast<std::size_t>(n - 1);
}

struct FeedWords {
    std::string dan = "单 "_gbk, shuang = "双 "_gbk, da = "大 "_gbk, xiao = "小 "_gbk;
    std::string heDan = "合单 "_gbk, heShuang = "合双 "_gbk, heDa = "合大 "_gbk, heXiao = "合小 "_gbk;
    std::string daWei = "大尾 \r\n"_gbk, xiaoWei = "小尾 \r\n"_gbk;
};

const FeedWords& feedWords()
{
    static const FeedWords words;
    return words;
}

bool matches(QueryKind kind, std::string_view query, std::string_view line)
{
    switch (kind) {
    case QueryKind::specialNumber: return recordField(line, 36, 2) == query;
    case QueryKind::period: return recordField(line, 5, 3) == query;
    // query[1] is the position digit and the last two bytes the number: "p307" compares bytes
    // 24-25 of the line with "07".
    case QueryKind::flatAtPosition: return recordField(line, flatPosition(query[1] - '0'), 2) == query.substr(2);
    case QueryKind::year: return recordField(line, 9, 4) == query;
    case QueryKind::monthAndDay: return recordField(line, 13, 4) == query;
    case QueryKind::none: return false;
    }
    return false;
}

} // namespace

QueryKind recordQueryKind(std::string_view q)
{
    switch (q.size()) {
    case 2: return QueryKind::specialNumber;
    case 3: return QueryKind::period;
    case 4:
        // A 'p' query with a position outside 1..6 finds nothing rather than falling through to
        // month and day.
        if (q[0] == 'p') {
            return q[1] >= '1' && q[1] <= '6' ? QueryKind::flatAtPosition : QueryKind::none;
        }
        if (q.starts_with("19") || q.starts_with("20")) {
            return QueryKind::year;
        }
        return QueryKind::monthAndDay;
    default: return QueryKind::none;
    }
}

std::string expectedNextPeriod(long long period)
{
    // Examples: 18 gives "0019" and so "019"; 999 gives "001000" and so "000".
    const std::string text = "00" + std::to_string(period + 1);
    return text.substr(text.size() - 3);
}

namespace {

void appendStatisticsLine(std::string& out, std::string_view q)
{
    const FeedWords& w = feedWords();
    // s is the whole number, a its first digit, b its second (0 for a one-byte q); for "07": s =
    // 7, a = 0, b = 7, giving 单 小 合单 合大 大尾.
    const long long s = text::readNumber(q);
    const long long a = text::readNumber(q.substr(0, 1));
    const long long b = q.size() > 1 ? text::readNumber(q.substr(1, 1)) : 0;
    out += q;
    out += ' ';
    out += s % 2 != 0 ? w.dan : w.shuang;
    out += s > 24 ? w.da : w.xiao;
    out += (a + b) % 2 != 0 ? w.heDan : w.heShuang;
    out += a + b > 6 ? w.heDa : w.heXiao;
    out += b > 4 ? w.daWei : w.xiaoWei;
}

} // namespace

std::string statisticsLine(std::string_view q)
{
    std::string line;
    appendStatisticsLine(line, q);
    return line;
}

std::string queryWaitMessage()
{
    return "正在查询数据，请稍候。。。"_gbk;
}

std::string querySuccessMessage()
{
    return "查询数据成功！^_^"_gbk;
}

std::string queryNothingFoundMessage()
{
    return "没有找到符合条件的开奖记录！"_gbk;
}

std::string queryEndMessage(const QueryResult& result)
{
    // Success depends only on whether any row was listed.
    return result.rows.empty() ? queryNothingFoundMessage() : querySuccessMessage();
}

QueryResult queryDrawHistory(const DrawHistory& history, std::string_view query, QueryOptions options)
{
    QueryResult result;
    result.kind = recordQueryKind(query);
    QueryOptions& boxes = result.optionsAfter;
    boxes = options;
    if (result.kind == QueryKind::year) {
        boxes = {};
    }
    if (result.kind == QueryKind::period || result.kind == QueryKind::monthAndDay) {
        boxes.feedStatistics = false;
    }
    // Only these two kinds say which number of the following draw to count; any other query gives
    // the statistics nothing and so leaves the player's text in the input alone.
    const bool feedingKind = result.kind == QueryKind::specialNumber || result.kind == QueryKind::flatAtPosition;
    result.clearsStatisticsInput = feedingKind && boxes.showNext && boxes.feedStatistics;
    const bool feeds = result.clearsStatisticsInput;

    for (std::size_t i = 0; i < history.size(); ++i) {
        const std::string& line = history[i];
        if (!matches(result.kind, query, line)) {
            continue;
        }
        result.rows.push_back({i, false});
        if (!boxes.showNext) {
            continue;
        }
        // Stripes are set only once a draw is found with 显示下一期 checked, so an empty result stays
        // white.
        result.stripedRows = true;
        if (i + 1 == history.size()) {
            break;
        }
        // For a period query the found field equals the query, so either source gives the same
        // number.
        const long long period = text::readNumber(result.kind == QueryKind::period ? query : recordField(line, 5, 3));
        const std::string& next = history[i + 1];
        // Example: a draw of period 018 is followed only by a line whose period is 019.
        if (recordField(next, 5, 3) != expectedNextPeriod(period)) {
            continue; // the turn of a year, or a gap: the draw is listed alone
        }
        // A successor that itself matches is listed again as a found draw on the next pass.
        result.rows.push_back({i + 1, true});
        if (feeds) {
            const std::string_view q = result.kind == QueryKind::flatAtPosition
                                           ? recordField(next, flatPosition(query[1] - '0'), 2)
                                           : recordField(next, 36, 2);
            // A following number that reads as 0 adds no statistics line.
            if (text::readNumber(q) != 0) {
                appendStatisticsLine(result.statisticsText, q);
            }
        }
    }
    // Depends only on the adjusted box, so a query that fed nothing, such as one of kind none with
    // 加入统计 checked, still runs statistics.
    result.runsStatistics = boxes.feedStatistics;
    return result;
}

} // namespace helvord::records
