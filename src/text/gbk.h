#pragma once
// GBK byte strings: the program's one text form. Every system text, file and report is GBK bytes
// in a std::string; positions and lengths count bytes, and scanning moves over whole characters.
//
// A character is two bytes when its first byte is a lead byte (0x81..0xFE) and a byte follows it;
// every other byte is a character of its own. A lone lead byte at the very end of a text is
// therefore one single-byte character: it is kept, compared and counted as it is, never dropped
// and never joined with anything that follows in another text.

#include <cstddef>
#include <string>
#include <string_view>

namespace helvord::text {

constexpr bool isLeadByte(unsigned char b) { return b >= 0x81 && b <= 0xFE; }

// Bytes taken by the character that starts at pos (1 or 2; 0 at or past the end).
constexpr std::size_t charLength(std::string_view s, std::size_t pos)
{
    if (pos >= s.size()) {
        return 0;
    }
    return (isLeadByte(static_cast<unsigned char>(s[pos])) && pos + 1 < s.size()) ? 2 : 1;
}

// UTF-8 to GBK. A character without a GBK form becomes '?'; malformed UTF-8 bytes become '?'.
std::string fromUtf8(std::string_view utf8);

// GBK to UTF-8. A two-byte pair that is no GBK character, and a lone lead byte, become U+FFFD.
std::string toUtf8(std::string_view gbk);

// Position of the first occurrence of needle that starts on a character boundary at or after
// from (from must itself be a boundary); npos when there is none. An empty needle is found at from.
std::size_t find(std::string_view haystack, std::string_view needle, std::size_t from = 0);

inline bool contains(std::string_view haystack, std::string_view needle)
{
    return find(haystack, needle) != std::string_view::npos;
}

// Number of non-overlapping occurrences of needle, scanning left to right over whole characters.
std::size_t count(std::string_view haystack, std::string_view needle);

// Every non-overlapping occurrence of from replaced by to, left to right over whole characters.
std::string replaceAll(std::string_view haystack, std::string_view from, std::string_view to);

// The leading numeric part of a text read as a number: optional blanks, an optional sign, then
// ASCII or full-width digits (A3 B0..A3 B9). An empty or non-numeric text reads as 0.
long long readNumber(std::string_view s);

// Each ASCII digit of s written as its full-width GBK form; other bytes are copied unchanged.
std::string fullWidthDigits(std::string_view s);

} // namespace helvord::text

namespace helvord::literals {
// "号码数："_gbk: a UTF-8 source literal as GBK bytes.
inline std::string operator""_gbk(const char* s, std::size_t n)
{
    return text::fromUtf8(std::string_view(s, n));
}
} // namespace helvord::literals
