/*
 * Turns a block of pasted or typed text into draws, with a numbered reason for each line that
 * cannot be read. enteredText first strips a UTF-8 byte order mark and passes bytes that are not
 * valid UTF-8 to text::toUtf8. parseEnteredDraws then splits the text into lines, folds full-width
 * characters with halfWidth and hands each remaining line to readLine. readLine accepts either a
 * fixed comma-separated form or a free form of key, optional date and seven numbers. It keeps only
 * lines whose period, day and numbers pass its checks.
 */
#include "records/draw_input.h"

#include "records/record_csv.h"
#include "text/gbk.h"

#include <algorithm>
#include <charconv>
#include <regex>

namespace helvord::records {

using namespace helvord::literals;

namespace {

// Full-width digits, letters' separators and the ideographic space as their ASCII forms, so one
// set of patterns reads both.
std::string halfWidth(std::string_view line)
{
    // Each full-width mark is a three-byte UTF-8 sequence that becomes one ASCII byte, so later
    // regexes see plain separators.
    static const std::array<std::pair<std::string_view, char>, 10> marks = {{
        {"，", ','},
        {"：", ':'},
        {"／", '/'},
        {"－", '-'},
        {"＋", '+'},
        {"　", ' '},
        {"．", '.'},
        {"、", ','},
        {"（", '('},
        {"）", ')'},
    }};
    std::string out;
    out.reserve(line.size());
    for (std::size_t i = 0; i < line.size();) {
        // Full-width digits ０..９ are EF BC 90..99 in UTF-8.
        if (i + 2 < line.size() && static_cast<unsigned char>(line[i]) == 0xEF &&
            static_cast<unsigned char>(line[i + 1]) == 0xBC &&
            static_cast<unsigned char>(line[i + 2]) >= 0x90 &&
            static_cast<unsigned char>(line[i + 2]) <= 0x99) {
            out += static_cast<char>('0' + (static_cast<unsigned char>(line[i + 2]) - 0x90));
            i += 3;
            continue;
        }
        bool replaced = false;
        for (const auto& [wide, ascii] : marks) {
            if (line.substr(i).starts_with(wide)) {
                out += ascii;
                i += wide.size();
                replaced = true;
                break;
            }
        }
        // Bytes that start no known sequence are copied one at a time, so other multibyte
        // characters pass through unchanged.
        if (!replaced) {
            out += line[i++];
        }
    }
    return out;
}

int number(const std::string& digits)
{
    int value = 0;
    // from_chars leaves value at 0 if no digit is read; callers pass only \d matches, which
    // ECMAScript regexes limit to ASCII digits.
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

// Reads one line (half-width already); the reason (GBK) when it is no draw.
std::string readLine(std::string text, EnteredDraw& draw)
{
    // The patterns work on UTF-8 bytes: a Chinese character is a group of bytes, so each one that
    // is optional stands in a group of its own.
    static const std::regex csv(
        R"(^\s*(\d{4})-(\d{1,2})-(\d{1,2})\s*,\s*(\d{4})\s*,\s*(\d{1,3})\s*((?:,\s*\d{1,2}\s*){7})$)");
    static const std::regex date(
        R"((\d{4})\s*(?:-|/|\.|年)\s*(\d{1,2})\s*(?:-|/|\.|月)\s*(\d{1,2})\s*(?:日)?)");
    static const std::regex key(R"(^\s*(?:第\s*)?(\d{4})\s*(?:/|年\s*(?:第)?)?\s*(\d{1,3})\s*(?:期)?)");
    static const std::regex special(R"((?:\+|特别号|特码|特)\s*:?\s*(\d{1,2})\s*$)");
    static const std::regex numbers(R"(\d+)");

    std::smatch m;
    std::vector<int> found;
    if (std::regex_match(text, m, csv)) {
        draw.date = EnteredDate{number(m[1]), number(m[2]), number(m[3])};
        draw.year = number(m[4]);
        draw.period = number(m[5]);
        const std::string rest = m[6];
        for (std::sregex_iterator it(rest.begin(), rest.end(), numbers), end; it != end; ++it) {
            found.push_back(number(it->str()));
        }
        // The csv pattern requires exactly seven comma groups, so found holds seven numbers here;
        // the last is the special number.
        draw.special = found.back();
        found.pop_back();
    } else {
        if (!std::regex_search(text, m, key)) {
            return "没有年份和期数（例如 2026/087 或 2026087期）"_gbk;
        }
        draw.year = number(m[1]);
        draw.period = number(m[2]);
        // Searches the rest of the line, so the key's digits are never taken as a date or as a
        // number.
        text = m.suffix().str();
        if (std::regex_search(text, m, date)) {
            draw.date = EnteredDate{number(m[1]), number(m[2]), number(m[3])};
            // The space keeps the numbers on both sides of a removed date from running together.
            text = m.prefix().str() + ' ' + m.suffix().str();
        }
        std::optional<int> marked;
        if (std::regex_search(text, m, special)) {
            marked = number(m[1]);
            // The special pattern is anchored at the line end, so the mark must come last;
            // everything from the mark on is dropped before the flats are collected.
            text = m.prefix().str();
        }
        for (std::sregex_iterator it(text.begin(), text.end(), numbers), end; it != end; ++it) {
            // Rejects longer runs such as 100 instead of reading them as a number.
            if (it->length() > 2) {
                return "号码应为一到两位数字："_gbk + it->str();
            }
            found.push_back(number(it->str()));
        }
        if (marked) {
            draw.special = *marked;
        } else if (found.size() == 7) {
            // Seven numbers without a mark: the last is the special number, as the results list them.
            draw.special = found.back();
            found.pop_back();
        }
        // The count in the message adds the marked special number, e.g. eight unmarked numbers
        // report 8 and five flats plus a mark report 6.
        if (found.size() != 6 || draw.special == 0) {
            return "应有六个平码和一个特码，这一行有 "_gbk + std::to_string(found.size() + (marked ? 1 : 0)) +
                   " 个号码"_gbk;
        }
    }
    // These checks cover both forms; the csv form's period and date are checked only here.
    if (draw.period < 1 || draw.period > 999) {
        return "期数应为 001 到 999"_gbk;
    }
    if (draw.date && !isRealDay(draw.date->year, draw.date->month, draw.date->day)) {
        return "日期不存在"_gbk;
    }
    // found holds exactly six numbers on both paths by this point, so the copy fills flats
    // exactly.
    std::copy(found.begin(), found.end(), draw.flats.begin());
    std::array<int, 7> all{};
    std::copy(found.begin(), found.end(), all.begin());
    all[6] = draw.special;
    if (std::any_of(all.begin(), all.end(), [](int n) { return n < 1 || n > 49; })) {
        return "号码应在 01 到 49 之间"_gbk;
    }
    // After sorting, equal numbers sit side by side, so adjacent_find detects any repeat among all
    // seven.
    std::sort(all.begin(), all.end());
    if (std::adjacent_find(all.begin(), all.end()) != all.end()) {
        return "七个号码中有重复"_gbk;
    }
    return {};
}

bool isValidUtf8(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // The lead byte sets the sequence length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3,
        // 11110xxx is 4; any other lead byte fails.
        std::size_t length = b < 0x80           ? 1
                             : (b >> 5) == 0x6  ? 2
                             : (b >> 4) == 0xE  ? 3
                             : (b >> 3) == 0x1E ? 4
                                                : 0;
        if (length == 0 || i + length > bytes.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            // Every following byte must have the form 10xxxxxx.
            if ((static_cast<unsigned char>(bytes[i + k]) >> 6) != 0x2) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

} // namespace

EnteredDraws parseEnteredDraws(std::string_view utf8)
{
    EnteredDraws result;
    int lineNumber = 0;
    std::size_t at = 0;
    // The loop runs one step with at == size when the text ends in a newline, giving an empty line
    // that is skipped.
    while (at <= utf8.size()) {
        const std::size_t end = std::min(utf8.find('\n', at), utf8.size());
        std::string_view line = utf8.substr(at, end - at);
        at = end + 1;
        // Blank and header lines still advance the count, so reasons name the line as it stands in
        // the text.
        ++lineNumber;
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        // Only the first line can carry a byte order mark.
        if (lineNumber == 1 && line.starts_with("\xEF\xBB\xBF")) {
            line.remove_prefix(3);
        }
        const std::string text = halfWidth(line);
        if (std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; }) ||
            text.starts_with("date,")) {
            if (end == utf8.size()) {
                break;
            }
            continue;
        }
        EnteredDraw draw;
        draw.line = lineNumber;
        const std::string reason = readLine(text, draw);
        if (reason.empty()) {
            result.draws.push_back(draw);
        } else {
            result.unread.push_back({lineNumber, reason});
        }
        if (end == utf8.size()) {
            break;
        }
    }
    return result;
}

std::string enteredText(std::string_view bytes)
{
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
    }
    return isValidUtf8(bytes) ? std::string(bytes) : text::toUtf8(bytes);
}

} // namespace helvord::records
