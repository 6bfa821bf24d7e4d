#pragma once
// The record query: finds draws of the history by special number, period, a flat number at a
// given position of the drawing order, year, or month and day; optionally lists the draw after
// each one found and turns those following draws into lines for the statistics input.
//
// The kind of a query follows from its length in bytes (GBK) and its first characters, and every
// comparison is an exact byte comparison at fixed positions of the record line, so "P106" (upper
// case) or full-width digits find nothing.

#include "records/record_file.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace helvord::records {

enum class QueryKind {
    none,           // any other text: finds nothing
    specialNumber,  // 2 bytes: bytes 36-37 of the line
    period,         // 3 bytes: bytes 5-7
    flatAtPosition, // 4 bytes "p1".."p6" + two digits: the N-th flat in drawing order
    year,           // 4 bytes beginning "19" or "20": bytes 9-12 (the draw date's year)
    monthAndDay,    // any other 4 bytes: bytes 13-16
};

QueryKind recordQueryKind(std::string_view queryText);

// The two check boxes of the query group: 显示下一期 and 加入统计.
struct QueryOptions {
    bool showNext = false;
    bool feedStatistics = false;
    bool operator==(const QueryOptions&) const = default;
};

// One row of the result grid: a draw found, or the draw that follows the one listed before it.
struct QueryRow {
    std::size_t line = 0; // index into the history, from 0
    bool successor = false;
    bool operator==(const QueryRow&) const = default;
};

struct QueryResult {
    QueryKind kind = QueryKind::none;
    std::vector<QueryRow> rows;
    // The check boxes after the query: a year query unchecks both; a period or month-and-day query
    // unchecks 加入统计.
    QueryOptions optionsAfter;
    // Odd-numbered rows (1, 3, 5, ...) are shown green and even ones white; otherwise all white.
    bool stripedRows = false;
    // The statistics input is emptied first only when this query feeds it: a special-number or
    // position query with both boxes checked. Any other query leaves the player's text alone.
    bool clearsStatisticsInput = false;
    // Appended to the statistics input: one line per following draw (see statisticsLine).
    std::string statisticsText;
    // A statistics run follows the query when 加入统计 is still checked at its end.
    bool runsStatistics = false;
};

QueryResult queryDrawHistory(const DrawHistory& history, std::string_view queryText, QueryOptions options);

// The statistics line of a following draw's two-digit number q: q, 单/双, 大/小, 合单/合双,
// 合大/合小, 大尾/小尾, each followed by one blank, then CR LF: "07 单 小 合单 合大 大尾 \r\n".
std::string statisticsLine(std::string_view q);

// The period that must follow a draw of the given period for the next line to be its successor:
// the number plus 1, written with "00" in front, its last three characters ("019", "151", "100").
std::string expectedNextPeriod(long long period);

// The status messages of a query (GBK): while it runs, and when it has ended: success when it
// found a draw, otherwise that nothing matched (an empty grid is no success to report).
std::string queryWaitMessage();         // 正在查询数据，请稍候。。。
std::string querySuccessMessage();      // 查询数据成功！^_^
std::string queryNothingFoundMessage(); // 没有找到符合条件的开奖记录！
std::string queryEndMessage(const QueryResult& result);

} // namespace helvord::records
