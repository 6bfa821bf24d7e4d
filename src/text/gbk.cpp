#include "text/gbk.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace helvord::text {
namespace {

#include "text/gbk_table.inc"

constexpr std::size_t kTrailCount = 191; // trail bytes 0x40..0xFE

char32_t gbkPairToUnicode(unsigned char lead, unsigned char trail)
{
    if (!isLeadByte(lead) || trail < 0x40 || trail == 0xFF) {
        return 0;
    }
    return kGbkToUnicode[(lead - 0x81) * kTrailCount + (trail - 0x40)];
}

// Reverse of the table, sorted by code point: built once on first use.
const std::vector<std::pair<char16_t, std::uint16_t>>& unicodeToGbk()
{
    static const auto table = [] {
        std::vector<std::pair<char16_t, std::uint16_t>> t;
        t.reserve(22000);
        for (std::size_t i = 0; i < std::size(kGbkToUnicode); ++i) {
            if (kGbkToUnicode[i] != 0) {
                const auto lead = static_cast<std::uint16_t>(0x81 + i / kTrailCount);
                const auto trail = static_cast<std::uint16_t>(0x40 + i % kTrailCount);
                t.emplace_back(kGbkToUnicode[i], static_cast<std::uint16_t>((lead << 8) | trail));
            }
        }
        // Keep the first (lowest) GBK code of a code point that has two.
        std::stable_sort(t.begin(), t.end(), [](auto a, auto b) { return a.first < b.first; });
        t.erase(std::unique(t.begin(), t.end(), [](auto a, auto b) { return a.first == b.first; }),
                t.end());
        return t;
    }();
    return table;
}

void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one UTF-8 sequence at pos; returns the code point (or 0xFFFFFFFF when malformed) and
// advances pos past it.
char32_t nextUtf8(std::string_view s, std::size_t& pos)
{
    const auto b0 = static_cast<unsigned char>(s[pos]);
    std::size_t len = 0;
    char32_t cp = 0;
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
    } else {
        ++pos;
        return 0xFFFFFFFF;
    }
    if (pos + len > s.size()) {
        ++pos;
        return 0xFFFFFFFF;
    }
    for (std::size_t i = 1; i < len; ++i) {
        const auto b = static_cast<unsigned char>(s[pos + i]);
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return 0xFFFFFFFF;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    pos += len;
    return cp;
}

bool isFullWidthDigit(std::string_view s, std::size_t pos)
{
    return pos + 1 < s.size() && static_cast<unsigned char>(s[pos]) == 0xA3 &&
           static_cast<unsigned char>(s[pos + 1]) >= 0xB0 && static_cast<unsigned char>(s[pos + 1]) <= 0xB9;
}

} // namespace

std::string fromUtf8(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    const auto& table = unicodeToGbk();
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const char32_t cp = nextUtf8(utf8, pos);
        if (cp < 0x80) {
            out += static_cast<char>(cp);
            continue;
        }
        const auto it = std::lower_bound(table.begin(), table.end(), cp,
                                         [](auto entry, char32_t c) { return entry.first < c; });
        if (cp <= 0xFFFF && it != table.end() && it->first == cp) {
            out += static_cast<char>(it->second >> 8);
            out += static_cast<char>(it->second & 0xFF);
        } else {
            out += '?';
        }
    }
    return out;
}

std::string toUtf8(std::string_view gbk)
{
    std::string out;
    out.reserve(gbk.size() * 3 / 2);
    for (std::size_t pos = 0; pos < gbk.size();) {
        const std::size_t len = charLength(gbk, pos);
        const auto b0 = static_cast<unsigned char>(gbk[pos]);
        if (len == 1) {
            appendUtf8(out, b0 < 0x80 ? char32_t{b0} : char32_t{0xFFFD});
        } else {
            const char32_t cp = gbkPairToUnicode(b0, static_cast<unsigned char>(gbk[pos + 1]));
            appendUtf8(out, cp != 0 ? cp : char32_t{0xFFFD});
        }
        pos += len;
    }
    return out;
}

std::size_t find(std::string_view haystack, std::string_view needle, std::size_t from)
{
    if (needle.empty()) {
        return from <= haystack.size() ? from : std::string_view::npos;
    }
    const char first = needle.front();
    std::size_t pos = from;
    while (pos + needle.size() <= haystack.size()) {
        // Jump to the next byte equal to the needle's first byte, then walk character boundaries
        // up to it; a candidate inside a two-byte character is skipped.
        const std::size_t hit = haystack.find(first, pos);
        if (hit == std::string_view::npos || hit + needle.size() > haystack.size()) {
            return std::string_view::npos;
        }
        while (pos < hit) {
            pos += charLength(haystack, pos);
        }
        if (pos == hit && haystack.compare(pos, needle.size(), needle) == 0) {
            return pos;
        }
        if (pos == hit) {
            pos += charLength(haystack, pos);
        }
    }
    return std::string_view::npos;
}

std::size_t count(std::string_view haystack, std::string_view needle)
{
    if (needle.empty()) {
        return 0;
    }
    std::size_t n = 0;
    for (std::size_t pos = find(haystack, needle); pos != std::string_view::npos;
         pos = find(haystack, needle, pos + needle.size())) {
        ++n;
    }
    return n;
}

std::string replaceAll(std::string_view haystack, std::string_view from, std::string_view to)
{
    if (from.empty()) {
        return std::string(haystack);
    }
    std::string out;
    out.reserve(haystack.size());
    std::size_t last = 0;
    for (std::size_t pos = find(haystack, from); pos != std::string_view::npos;
         pos = find(haystack, from, last)) {
        out.append(haystack.substr(last, pos - last));
        out.append(to);
        last = pos + from.size();
    }
    out.append(haystack.substr(last));
    return out;
}

long long readNumber(std::string_view s)
{
    std::size_t pos = 0;
    while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t')) {
        ++pos;
    }
    bool negative = false;
    if (pos < s.size() && (s[pos] == '-' || s[pos] == '+')) {
        negative = s[pos] == '-';
        ++pos;
    }
    long long value = 0;
    constexpr long long kLimit = 1'000'000'000'000'000LL; // saturate rather than overflow
    while (pos < s.size()) {
        int digit = -1;
        if (s[pos] >= '0' && s[pos] <= '9') {
            digit = s[pos] - '0';
            pos += 1;
        } else if (isFullWidthDigit(s, pos)) {
            digit = static_cast<unsigned char>(s[pos + 1]) - 0xB0;
            pos += 2;
        } else {
            break;
        }
        if (value < kLimit) {
            value = value * 10 + digit;
        }
    }
    return negative ? -value : value;
}

std::string fullWidthDigits(std::string_view s)
{
    std::string out;
    out.reserve(s.size() * 2);
    for (char c : s) {
        if (c >= '0' && c <= '9') {
            out += static_cast<char>(0xA3);
            out += static_cast<char>(0xB0 + (c - '0'));
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace helvord::text
