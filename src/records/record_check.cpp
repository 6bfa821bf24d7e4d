/*
 * Decides whether a downloaded body is a record file by checking every line's fixed-position
 * fields: digits for the key and the date, two-digit balls 01..49, and a zodiac and an element
 * name from fixed lists. isRecordFileBody decrypts the body with the given password, splits it
 * into lines and requires every line to pass, so one bad line rejects the whole body.
 */
#include "records/record_check.h"

#include "records/record_file.h"
#include "text/gbk.h"

#include <algorithm>
#include <array>
#include <string>

namespace helvord::records {

using namespace helvord::literals;

namespace {

// A body of exactly this many bytes is refused before any decryption.
constexpr std::size_t kRefusedBodySize = 1308;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Bytes [from, from + count) of line (positions from 1) are ASCII digits.
bool digitsAt(std::string_view line, std::size_t from, std::size_t count)
{
    const std::string_view field = line.substr(from - 1, count);
    return field.size() == count && std::all_of(field.begin(), field.end(), isDigit);
}

// Two digits at byte from, read as 01..49.
bool ballAt(std::string_view line, std::size_t from)
{
    if (!digitsAt(line, from, 2)) {
        return false;
    }
    // Only digits reach this point, so "00" and "50".."99" are the values rejected: 49 passes and
    // 50 fails.
    const int n = (line[from - 1] - '0') * 10 + (line[from] - '0');
    return n >= 1 && n <= 49;
}

struct Names {
    std::array<std::string, 12> zodiacs{"鼠"_gbk, "牛"_gbk, "虎"_gbk, "兔"_gbk, "龙"_gbk, "蛇"_gbk,
                                        "马"_gbk, "羊"_gbk, "猴"_gbk, "鸡"_gbk, "狗"_gbk, "猪"_gbk};
    std::array<std::string, 5> elements{"金"_gbk, "木"_gbk, "水"_gbk, "火"_gbk, "土"_gbk};
};

const Names& names()
{
    static const Names n;
    return n;
}

template <std::size_t N>
bool isOneOf(const std::array<std::string, N>& list, std::string_view text)
{
    return std::find(list.begin(), list.end(), text) != list.end();
}

} // namespace

bool isWellFormedRecordLine(std::string_view line)
{
    // The element follows the zodiac (bytes 39-40), so a record line has at least 42 bytes.
    if (line.size() < 42 || !digitsAt(line, 1, 7) || !digitsAt(line, 9, 8)) {
        return false;
    }
    for (std::size_t i = 0; i < 6; ++i) {
        if (!ballAt(line, 18 + 3 * i)) {
            return false;
        }
    }
    // substr(38, 2) is bytes 39-40 in the 1-based count. Each name here is one character, which
    // takes two bytes in GBK, so both comparisons are against whole names.
    return ballAt(line, 36) && isOneOf(names().zodiacs, line.substr(38, 2))
        && isOneOf(names().elements, line.substr(line.size() - 2));
}

bool isRecordFileBody(std::string_view body, std::string_view password)
{
    if (body.empty() || body.size() == kRefusedBodySize) {
        return false;
    }
    // Decryption stops at the first zero byte. A result that is empty gives no lines and fails the
    // !lines.empty() test.
    const DrawHistory lines = splitRecordLines(decryptRecordText(body, password));
    return !lines.empty() && std::all_of(lines.begin(), lines.end(), isWellFormedRecordLine);
}

} // namespace helvord::records
