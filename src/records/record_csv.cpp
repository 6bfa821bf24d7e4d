/*
 * Turns the draw table CSV into record-file plaintext, and turns grid columns back into CSV or
 * tab-separated text. parseDrawCsv checks the header and passes each row to readRow, requiring
 * dates and keys to rise from line to line. buildRecordText asks the lunar lookup for each row's
 * cycle year and converts it with lunarYearOfDay into the Gregorian year in which that lunar year
 * began. recordLineOf then writes the row with that year's zodiac and element table. The CSV
 * exports convert GBK to UTF-8 first.
 */
#include "records/record_csv.h"

#include "model/ball_number.h"
#include "model/year_table.h"
#include "text/gbk.h"

#include <algorithm>
#include <charconv>
#include <tuple>

namespace helvord::records {

namespace {

constexpr int kCycleStartYear = 1984; // 甲子

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A field of 1..maxDigits ASCII digits read as a number; nothing for anything else.
std::optional<int> digitsField(std::string_view field, std::size_t minDigits, std::size_t maxDigits)
{
    // The length limits are checked before the digits, so an empty field, or "1234" where 1..3
    // digits are allowed, fails without being parsed. With at most four digits in every call here,
    // from_chars cannot overflow an int.
    if (field.size() < minDigits || field.size() > maxDigits || !std::all_of(field.begin(), field.end(), isDigit)) {
        return std::nullopt;
    }
    int value = 0;
    std::from_chars(field.data(), field.data() + field.size(), value);
    return value;
}

bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month)
{
    static constexpr std::array<int, 12> days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // month must be 1..12, and isRealDay checks that first. February 2024 has 29 days; February
    // 1900 has 28, because 1900 is divisible by 100 but not by 400.
    return month == 2 && isLeapYear(year) ? 29 : days[static_cast<std::size_t>(month - 1)];
}

std::vector<std::string_view> splitFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    // Each comma ends one field: "a,,b," gives four fields, the last one empty, and a line without
    // commas gives one field.
    for (;;) {
        const std::size_t comma = line.find(',', start);
        fields.push_back(line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) {
            return fields;
        }
        start = comma + 1;
    }
}

// The fault of a data line, or an empty text when the row is good.
std::string readRow(std::string_view line, DrawRow& row)
{
    const auto fields = splitFields(line);
    if (fields.size() != 10) {
        return "expected 10 fields, found " + std::to_string(fields.size());
    }
    const std::string_view date = fields[0];
    // The year is parsed only when the date is exactly 10 bytes with dashes at indices 4 and 7,
    // and the month and day are parsed only after it, so "2024-2-14" fails the length test.
    const auto dateYear = date.size() == 10 && date[4] == '-' && date[7] == '-' ? digitsField(date.substr(0, 4), 4, 4)
                                                                                  : std::nullopt;
    const auto month = dateYear ? digitsField(date.substr(5, 2), 2, 2) : std::nullopt;
    const auto day = dateYear ? digitsField(date.substr(8, 2), 2, 2) : std::nullopt;
    if (!dateYear || !month || !day || !isRealDay(*dateYear, *month, *day)) {
        return "the date '" + std::string(date) + "' is no day of the form yyyy-mm-dd";
    }
    const auto year = digitsField(fields[1], 4, 4);
    // Four digits below 1000, such as "0999", are refused, which matches the lower bound of
    // isRealDay.
    if (!year || *year < 1000) {
        return "the year '" + std::string(fields[1]) + "' is not four digits";
    }
    const auto period = digitsField(fields[2], 1, 3);
    if (!period || *period < 1) {
        return "the period '" + std::string(fields[2]) + "' is not a number 1..999";
    }
    std::array<int, 7> numbers{};
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        // Fields 3..9 hold n1..n6 and the special; both "7" and "07" read as 7.
        const auto n = digitsField(fields[3 + i], 1, 2);
        if (!n || !BallNumber::isValid(*n)) {
            return "the number '" + std::string(fields[3 + i]) + "' is not 1..49";
        }
        numbers[i] = *n;
    }
    // Sorting a copy finds any repeat among all seven numbers, the special included, while the row
    // keeps the listed order.
    auto sorted = numbers;
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) {
        return "a number appears twice in one draw";
    }
    // row is written only after every check has passed, so a faulty line leaves it untouched.
    row.dateYear = *dateYear;
    row.dateMonth = *month;
    row.dateDay = *day;
    row.year = *year;
    row.period = *period;
    std::copy_n(numbers.begin(), 6, row.flats.begin());
    row.special = numbers[6];
    return {};
}

std::string zeroPadded(int value, int width)
{
    std::string digits = std::to_string(value);
    if (digits.size() < static_cast<std::size_t>(width)) {
        // This only pads: a value wider than width is kept whole.
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    }
    return digits;
}

std::string dateText(const DrawRow& row)
{
    return zeroPadded(row.dateYear, 4) + "-" + zeroPadded(row.dateMonth, 2) + "-" + zeroPadded(row.dateDay, 2);
}

} // namespace

bool isRealDay(int year, int month, int day)
{
    return year >= 1000 && month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month);
}

std::optional<std::vector<DrawRow>> parseDrawCsv(std::string_view csv, std::string& error)
{
    // The byte-order mark is dropped so that the header comparison sees plain text.
    if (csv.starts_with("\xEF\xBB\xBF")) {
        csv.remove_prefix(3);
    }
    std::vector<DrawRow> rows;
    bool headerSeen = false;
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    while (start < csv.size()) {
        // A last line without a newline ends at the end of the text; start then moves past
        // csv.size() and the loop stops.
        const std::size_t end = std::min(csv.find('\n', start), csv.size());
        std::string_view line = csv.substr(start, end - start);
        start = end + 1;
        // The line is counted before the empty-line skip, so error messages give the line's place
        // in the file even after blank lines.
        ++lineNumber;
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (line.empty()) {
            continue;
        }
        const auto fail = [&](const std::string& fault) {
            error = "line " + std::to_string(lineNumber) + ": " + fault;
            return std::nullopt;
        };
        if (!headerSeen) {
            // The first non-empty line must be exactly the header; blank lines before it are
            // allowed.
            if (line != kDrawCsvHeader) {
                return fail("expected the header " + std::string(kDrawCsvHeader));
            }
            headerSeen = true;
            continue;
        }
        DrawRow row;
        if (const std::string fault = readRow(line, row); !fault.empty()) {
            return fail(fault);
        }
        if (!rows.empty()) {
            const DrawRow& before = rows.back();
            // Equal dates pass, but year and period must rise strictly. 2024/17 after 2024/17
            // fails, and so does 2023/150 after 2024/17.
            if (std::tie(row.dateYear, row.dateMonth, row.dateDay) <
                std::tie(before.dateYear, before.dateMonth, before.dateDay)) {
                return fail("the date " + dateText(row) + " comes before the date of the line above");
            }
            if (std::tie(row.year, row.period) <= std::tie(before.year, before.period)) {
                return fail("the year and period " + std::to_string(row.year) + "/" + std::to_string(row.period) +
                            " do not follow those of the line above");
            }
        }
        rows.push_back(row);
    }
    // A text of only blank lines, or only a byte-order mark, fails here; a header with no rows
    // gives an empty list.
    if (!headerSeen) {
        error = "the table is empty: expected the header " + std::string(kDrawCsvHeader);
        return std::nullopt;
    }
    return rows;
}

std::optional<int> lunarYearOfDay(int gregorianYear, int cycleYear)
{
    if (cycleYear < 1 || cycleYear > 60) {
        return std::nullopt;
    }
    for (const int year : {gregorianYear, gregorianYear - 1}) {
        // The second remainder keeps the position in 0..59 for years before 1984: 1983 gives -1,
        // then 59. For cycleYear 41, 2024 sits at position 40 and is returned. For a January 2024
        // day still in cycle year 40, 2024 does not match and 2023 is returned.
        const long long position = ((static_cast<long long>(year) - kCycleStartYear) % 60 + 60) % 60;
        if (position == cycleYear - 1) {
            return year;
        }
    }
    return std::nullopt;
}

std::string recordLineOf(const DrawRow& row, int lunarYear)
{
    const YearTable table(lunarYear);
    const BallNumber special(row.special);
    // Period 17 of 2024 becomes the key "2024017", and the date is written without separators, for
    // example "20240214".
    std::string line = zeroPadded(row.year, 4) + zeroPadded(row.period, 3) + "," + zeroPadded(row.dateYear, 4) +
                       zeroPadded(row.dateMonth, 2) + zeroPadded(row.dateDay, 2);
    for (const int flat : row.flats) {
        line += ',';
        line += zeroPadded(flat, 2);
    }
    line += ',';
    line += zeroPadded(row.special, 2);
    line += ',';
    line += zodiacName(table.zodiacOf(special));
    line += ",";
    line += elementName(table.elementOf(special));
    return line;
}

std::optional<std::string> buildRecordText(const std::vector<DrawRow>& rows, const LunarCycleYearLookup& lunar,
                                           std::string& error)
{
    std::string text;
    // This is only a reserve: a record line with two-byte names is 43 bytes, and CR LF adds 2.
    text.reserve(rows.size() * 45);
    for (const DrawRow& row : rows) {
        // An empty lookup function counts as a failed lookup, as does a cycle year that
        // lunarYearOfDay cannot place.
        const std::optional<int> cycleYear = lunar ? lunar(row.dateYear, row.dateMonth, row.dateDay) : std::nullopt;
        const std::optional<int> lunarYear = cycleYear ? lunarYearOfDay(row.dateYear, *cycleYear) : std::nullopt;
        if (!lunarYear) {
            error = "no lunar year for the draw of " + dateText(row);
            return std::nullopt;
        }
        text += recordLineOf(row, *lunarYear);
        text += "\r\n";
    }
    return text;
}

std::string csvField(std::string_view text)
{
    // A field without a comma, quote, CR or LF is written bare; otherwise a"b is written as
    // "a""b".
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        return std::string(text);
    }
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    quoted += '"';
    return quoted;
}

namespace {

template <typename Range>
std::string csvLineOf(const Range& gbkFields)
{
    std::string line;
    bool first = true;
    for (const auto& field : gbkFields) {
        if (!first) {
            line += ',';
        }
        first = false;
        // Each field is converted from GBK to UTF-8 before csvField decides whether to quote it.
        line += csvField(text::toUtf8(field));
    }
    line += "\r\n";
    return line;
}

} // namespace

std::string csvHeaderLine()
{
    return csvLineOf(recordColumnTitles());
}

std::string csvRecordLine(const std::array<std::string, kRecordColumnCount>& columns)
{
    return csvLineOf(columns);
}

std::string tabbedRecordLine(const std::array<std::string, kRecordColumnCount>& columns)
{
    std::string line;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i > 0) {
            line += '\t';
        }
        for (const char c : columns[i]) {
            // Replacing these bytes keeps each record on one line of 19 fields; every other byte
            // is copied unchanged as GBK.
            line += (c == '\t' || c == '\r' || c == '\n') ? ' ' : c;
        }
    }
    line += '\n';
    return line;
}

} // namespace helvord::records
