#include "stats/statistics_input.h"

#include "text/gbk.h"

namespace helvord::stats {

namespace {

std::string twoDigits(long long n)
{
    std::string text = n < 10 ? "0" : "";
    text += std::to_string(n);
    return text;
}

// An endpoint as typed, with a leading "0" when it is one character.
std::string endpointText(std::string_view typed)
{
    std::string text = typed.size() == 1 ? "0" : "";
    text += typed;
    return text;
}

} // namespace

std::string tokenText(std::string_view caption)
{
    return std::string(caption) + ' ';
}

SegmentRange buildSegmentRange(std::string_view first, std::string_view second)
{
    if (first.empty() || second.empty()) {
        return {SegmentRange::Outcome::EmptyEndpoint, {}};
    }
    const long long a = text::readNumber(first);
    const long long b = text::readNumber(second);
    if (a == b || a <= 0 || b <= 0 || a > 49 || b > 49) {
        return {SegmentRange::Outcome::InvalidEndpoints, {}};
    }
    std::string range = endpointText(first) + ' ';
    const long long step = a < b ? 1 : -1;
    for (long long n = a + step; n != b; n += step) {
        range += twoDigits(n) + ' ';
    }
    range += endpointText(second) + ' ';
    return {SegmentRange::Outcome::Appended, std::move(range)};
}

const std::string& emptySegmentHint()
{
    static const std::string hint = text::fromUtf8("请输入段数 --->");
    return hint;
}

const std::string& invalidSegmentHint()
{
    static const std::string hint = text::fromUtf8("请输入正确的段数 --->");
    return hint;
}

} // namespace helvord::stats
