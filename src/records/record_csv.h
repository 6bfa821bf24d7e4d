#pragma once
// The maker's side of the record file: the public draw history as a CSV table
// (date,year,period,n1..n6,special) turned into record lines and the encrypted record file, and
// the records written out again as CSV for spreadsheets.
//
// A record line, in GBK bytes:
//   2024017,20240214,10,12,13,24,25,48,15,虎,木
//   key (year + 3-digit period), date yyyymmdd, the six flats as listed, the special number,
//   the special number's zodiac, and its element as the last two bytes; one comma between fields.
// The zodiac and the element are those of the lunar year the draw falls in: a draw before the
// lunar new year still belongs to the previous year's table.

#include "records/draw_record.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace helvord::records {

// One row of the draw table.
struct DrawRow {
    int year = 0;   // the key's year, 4 digits
    int period = 0; // 1..999 within the year
    int dateYear = 0;
    int dateMonth = 0;
    int dateDay = 0;
    std::array<int, 6> flats{}; // as listed in the table
    int special = 0;

    bool operator==(const DrawRow&) const = default;
};

// The header line the draw table starts with.
inline constexpr std::string_view kDrawCsvHeader = "date,year,period,n1,n2,n3,n4,n5,n6,special";

// True for a day of the Gregorian calendar from the year 1000 on.
bool isRealDay(int year, int month, int day);

// Reads the draw table. Every row must have a real date (yyyy-mm-dd), a 4-digit year, a period
// 1..999, seven different numbers 01..49, and a date no earlier than the row before it (the record
// file lists the draws oldest first). Line ends may be LF or CR LF; a UTF-8 byte-order mark and
// empty lines are skipped. On the first bad line: nothing, and error names the line and the fault.
std::optional<std::vector<DrawRow>> parseDrawCsv(std::string_view csv, std::string& error);

// The position 1..60 of a Gregorian day's lunar year in the sexagenary cycle (1 is 甲子); nothing
// when the calendar cannot tell. The calendar itself lives in the platform layer.
using LunarCycleYearLookup = std::function<std::optional<int>(int year, int month, int day)>;

// The Gregorian year in which the lunar year of a day began: the day's own year or the one
// before, whichever sits at cycleYear in the 60-year cycle that starts with 1984 (甲子). Nothing
// when cycleYear is outside 1..60 or fits neither year.
std::optional<int> lunarYearOfDay(int gregorianYear, int cycleYear);

// The record line of a draw (GBK, no line end) with the zodiac and element of the special number
// in the given lunar year's table.
std::string recordLineOf(const DrawRow& row, int lunarYear);

// The plaintext of the record file: one record line per row, each followed by CR LF. Nothing when
// the lunar year of a row's date cannot be found; error names the row's date.
std::optional<std::string> buildRecordText(const std::vector<DrawRow>& rows, const LunarCycleYearLookup& lunar,
                                           std::string& error);

// One CSV field: quoted (inner quotes doubled) when it holds a comma, a quote, CR or LF.
std::string csvField(std::string_view text);

// The records of a history as UTF-8 CSV: the 19 column titles, then one row per line of the
// history with the grid's 19 column texts (column 0 the line number, column 5 the special number's
// two digits); lines end in CR LF.
std::string csvHeaderLine();
std::string csvRecordLine(const std::array<std::string, kRecordColumnCount>& columns);

// The same columns as one line of GBK text: fields separated by TAB, ending in LF. A TAB, CR or
// LF byte inside a field (a damaged record line) is written as a blank, so every record stays one
// line of 19 fields.
std::string tabbedRecordLine(const std::array<std::string, kRecordColumnCount>& columns);

} // namespace helvord::records
