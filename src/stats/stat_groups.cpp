#include "stats/stat_groups.h"

#include "text/gbk.h"

#include <initializer_list>
#include <numeric>
#include <string_view>

namespace helvord::stats {
namespace {

std::vector<std::string> gbk(std::initializer_list<std::string_view> utf8)
{
    std::vector<std::string> out;
    out.reserve(utf8.size());
    for (std::string_view w : utf8) {
        out.push_back(text::fromUtf8(w));
    }
    return out;
}

// The words prefix + d + suffix for d from first to last ("0尾" .. "9尾").
std::vector<std::string> digitWords(std::string_view prefix, int first, int last, std::string_view suffix)
{
    std::vector<std::string> out;
    for (int d = first; d <= last; ++d) {
        out.push_back(text::fromUtf8(std::string(prefix) + std::to_string(d) + std::string(suffix)));
    }
    return out;
}

std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<std::size_t> allOf(const std::vector<std::string>& elements)
{
    std::vector<std::size_t> idx(elements.size());
    std::iota(idx.begin(), idx.end(), std::size_t{0});
    return idx;
}

// A group counted in one step after the removals.
StatGroup group(std::string_view titleUtf8, bool halfWidth, std::vector<std::string> elements,
                std::vector<std::string> removed = {})
{
    StatGroup g{text::fromUtf8(titleUtf8), halfWidth, false, std::move(elements), {}, LineEnd::LineBreak, true};
    g.stages.push_back({std::move(removed), allOf(g.elements)});
    return g;
}

std::vector<StatGroup> buildGroups()
{
    const auto halfWaves = gbk({"红单", "红双", "蓝单", "蓝双", "绿单", "绿双"});
    const auto halfHeads = concat(digitWords("", 0, 4, "头单"), digitWords("", 0, 4, "头双"));

    std::vector<StatGroup> groups;

    std::vector<std::string> numbers;
    for (int n = 1; n <= 49; ++n) {
        numbers.push_back({static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)});
    }
    StatGroup overall{text::fromUtf8("【综合统计】(总次数:"), true, true, numbers, {}, LineEnd::LabelCount, false};
    overall.stages.push_back({{}, allOf(overall.elements)});
    groups.push_back(std::move(overall));

    groups.push_back(group("\r\n【生肖统计】(总次数:", false,
                           gbk({"鼠", "牛", "虎", "兔", "龙", "蛇", "马", "羊", "猴", "鸡", "狗", "猪"})));
    groups.push_back(group("\r\n【五行统计】(总次数:", false, gbk({"金", "木", "水", "火", "土"})));
    groups.push_back(group("\r\n【尾数统计】(总次数:", true, digitWords("", 0, 9, "尾")));
    groups.push_back(group("\r\n【波色统计】(总次数:", false, gbk({"红", "绿", "蓝"}), halfWaves));
    groups.push_back(group("\r\n【半波统计】(总次数:", false, halfWaves));
    groups.push_back(group("\r\n【单双统计】(总次数:", false, gbk({"单", "双"}),
                           concat(concat(halfWaves, gbk({"大单", "大双", "小单", "小双", "合单", "合双"})),
                                  concat(digitWords("", 0, 4, "头单"), digitWords("", 0, 4, "头双")))));
    groups.push_back(group("\r\n【大小统计】(总次数:", false, gbk({"大", "小"}),
                           gbk({"大单", "大双", "小单", "小双", "大尾", "小尾", "合大", "合小"})));
    groups.push_back(group("\r\n【半单双统计】(总次数:", false, gbk({"大单", "小单", "大双", "小双"})));
    groups.push_back(group("\r\n【尾数大小统计】(总次数:", false, gbk({"大尾", "小尾"})));
    groups.push_back(group("\r\n【合数单双统计】(总次数:", false, gbk({"合单", "合双"})));
    groups.push_back(group("\r\n【合数大小统计】(总次数:", false, gbk({"合大", "合小"})));

    // 合数: the sum tails go first; then 11合 .. 13合 are counted and deleted before 1合 .. 10合
    // are counted, so that "11合" never also counts as "1合".
    StatGroup sums = group("\r\n【合数统计】(总次数:", true, digitWords("", 1, 13, "合"));
    sums.stages = {
        {digitWords("", 0, 9, "合尾"), {10, 11, 12}},
        {digitWords("", 11, 13, "合"), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    groups.push_back(std::move(sums));

    groups.push_back(group("\r\n【合尾统计】(总次数:", true, digitWords("", 0, 9, "合尾")));
    groups.push_back(group("\r\n【头数统计】(总次数:", true, digitWords("", 0, 4, "头"), halfHeads));
    groups.push_back(group("\r\n【半头统计】(总次数:", true,
                           gbk({"0头单", "0头双", "1头单", "1头双", "2头单", "2头双", "3头单", "3头双", "4头单",
                                "4头双"})));
    groups.push_back(group("\r\n【段数统计】(总次数:", true, digitWords("", 1, 7, "段")));
    groups.push_back(group("\r\n【模三类统计】(总次数:", false, digitWords("3余", 0, 2, "")));
    groups.push_back(group("\r\n【模四类统计】(总次数:", false, digitWords("4余", 0, 3, "")));
    groups.push_back(group("\r\n【模六类统计】(总次数:", false, digitWords("6余", 0, 5, "")));
    groups.push_back(group("\r\n【模七类统计】(总次数:", false, digitWords("7余", 0, 6, "")));
    return groups;
}

} // namespace

const std::vector<StatGroup>& statGroups()
{
    static const std::vector<StatGroup> groups = buildGroups();
    return groups;
}

} // namespace helvord::stats
