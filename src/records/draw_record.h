#pragma once
// One draw cut from a line of the record file by byte position, with the values the records grid
// derives from its special number. Every field is read by position, never by searching for
// separators; bytes missing from a short line give empty fields and numbers of 0.

#include "records/record_file.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace helvord::records {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const Rgb&) const = default;
};

// Number of grid columns with and without the detailed items (columns 8 to 18).
inline constexpr int kRecordColumnCount = 19;
inline constexpr int kBriefRecordColumnCount = 8;
inline constexpr int kSpecialColumn = 5;          // the ball picture
inline constexpr int kFirstDetailColumn = 8;
inline constexpr int kFirstColouredColumn = 12;   // columns 12..18 carry background colours

struct DrawRecord {
    std::string key;                 // bytes 1-7: year and period, "年份/期数"
    std::string date;                // bytes 9-16: yyyymmdd
    std::string flatText;            // bytes 18-34 verbatim, in drawing order
    std::array<int, 6> flats{};      // the six flats in drawing order, as numbers
    std::string special;             // bytes 36-37, "01".."49"
    std::string zodiacText;          // bytes 39-40, as recorded for this draw
    std::string elementText;         // the last two bytes of the line, as recorded

    int specialNumber = 0;           // special read as a number
    std::string sortedFlats;         // "01 05 12 23 34 45 " (each followed by one blank)
    std::string total;               // sum of the flats and the special number
    std::string head;                // "4头"
    std::string tail;                // "9尾"
    std::string digitSum;            // "13合"
    std::string parity;              // 单 / 双
    std::string size;                // 大 / 小
    std::string wave;                // 红 / 绿 / 蓝, empty when special is no number 01..49
    std::string digitSumParity;      // 合单 / 合双
    std::string digitSumSize;        // 合大 / 合小
    std::string tailSize;            // 大尾 / 小尾
    std::string domesticOrWild;      // 家畜 / 野兽

    // True when special is one of "01".."49" (a ball picture exists for it): two ASCII digits, so
    // a malformed field such as "4," or " 4" that reads as a number still shows no ball.
    bool hasBall() const
    {
        return special.size() == 2 && special[0] >= '0' && special[0] <= '9' && special[1] >= '0'
               && special[1] <= '9' && specialNumber >= 1 && specialNumber <= 49;
    }
};

DrawRecord parseDrawRecord(std::string_view line);

// Bytes [from, from + length) of a record line, positions counted from 1; what the line lacks is
// left out, so a short line gives a shorter or empty field.
std::string_view recordField(std::string_view line, std::size_t from, std::size_t length);

// The first seven bytes of a line (or fewer): the key a grid row is compared with.
std::string_view lineKey(std::string_view line);

// The grid's column titles (GBK) and widths in pixels, columns 0..18.
const std::array<std::string, kRecordColumnCount>& recordColumnTitles();
const std::array<int, kRecordColumnCount>& recordColumnWidths();

// Texts of columns 0..18 of a grid row: column 0 the given number, column 5 the special number's
// two digits (the grid shows its ball picture there instead).
std::array<std::string, kRecordColumnCount> recordColumnTexts(const DrawRecord& record, long long number);

// The background colour of a detailed column (12..18) of a records-grid row; none for the other
// columns, and none for column 14 when the special number is in no wave-colour set.
std::optional<Rgb> recordCellBackground(const DrawRecord& record, int column);

} // namespace helvord::records
