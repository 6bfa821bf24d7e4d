// The kill options' table and the pasted-list rule, against the tables the pick board is built on.

#include "board/arrangement.h"
#include "board/kill_options.h"
#include "board/pasted_numbers.h"
#include "text/gbk.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace helvord;
using namespace helvord::board;

namespace {

TEST(KillOptions, ThirteenGroupsOf120BoxesInLayoutOrder)
{
    const auto& groups = killGroups();
    ASSERT_EQ(groups.size(), 13U);
    const std::vector<std::pair<std::string, std::size_t>> expected = {
        {"A分组框2", 12}, {"A分组框6", 17}, {"A分组框10", 8}, {"A分组框11", 10}, {"A分组框3", 10},
        {"A分组框1", 10}, {"A分组框9", 8},  {"A分组框4", 8},  {"A分组框15", 6}, {"A分组框8", 11},
        {"A分组框12", 7}, {"A分组框7", 6},  {"A分组框5", 7},
    };
    std::set<std::string> names;
    std::size_t total = 0;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        EXPECT_EQ(groups[g].boxName, expected[g].first);
        EXPECT_EQ(groups[g].options.size(), expected[g].second) << expected[g].first;
        for (const KillOption& option : groups[g].options) {
            names.insert(option.controlName);
            ++total;
        }
    }
    EXPECT_EQ(total, 120U);
    EXPECT_EQ(names.size(), 120U);
    EXPECT_EQ(groups[0].caption, text::fromUtf8("杀大小尾、尾数"));
    EXPECT_EQ(groups[8].caption, text::fromUtf8("杀阴阳肖、吉凶肖、单双笔画肖"));
    // Captions shorter than the class: 尾0 shows "0", 合13 shows "13", the elements their sign.
    const std::map<std::string, std::pair<std::string, std::string>> captions = {
        {"A选择框_尾0", {"0", "0尾"}},       {"A选择框_合13", {"13", "13合"}}, {"A选择框_合1", {"1", "01合"}},
        {"A选择框_金号", {"金", "金号"}},    {"A选择框_金肖", {"金", "金肖"}}, {"A选择框_7段", {"7", "7段"}},
        {"A选择框_9合尾", {"9", "9合尾"}},  {"A选择框_红波", {"红波", "红波"}},
    };
    for (const auto& [control, caption] : captions) {
        const KillOption* option = findKillOption(control);
        ASSERT_NE(option, nullptr) << control;
        EXPECT_EQ(option->caption, text::fromUtf8(caption.first)) << control;
        EXPECT_EQ(option->attribute->label, text::fromUtf8(caption.second)) << control;
    }
    EXPECT_EQ(groups[5].secondRowStart, 5U);
    EXPECT_EQ(groups[5].options[5].controlName, "A选择框_土肖");
}

TEST(KillOptions, SlotsStruckWithTheNumbers)
{
    const std::map<std::string, std::vector<int>> table = {
        {"金肖", {8, 9}},           {"木肖", {2, 3}},           {"水肖", {5, 6}},
        {"火肖", {11, 12}},         {"土肖", {1, 4, 7, 10}},    {"3余0", {3, 6, 9, 12}},
        {"3余1", {1, 4, 7, 10}},    {"3余2", {2, 5, 8, 11}},    {"4余0", {4, 8, 12}},
        {"4余1", {1, 5, 9}},        {"4余2", {2, 6, 10}},       {"4余3", {3, 7, 11}},
        {"天肖", {1, 2, 4, 6, 9, 11}}, {"地肖", {3, 5, 7, 8, 10, 12}}, {"前肖", {1, 2, 3, 4, 5, 12}},
        {"后肖", {6, 7, 8, 9, 10, 11}}, {"家畜", {4, 6, 7, 8, 10, 11}}, {"野兽", {1, 2, 3, 5, 9, 12}},
        {"阴肖", {1, 5, 6, 7, 11, 12}}, {"阳肖", {2, 3, 4, 8, 9, 10}}, {"吉肖", {1, 2, 8, 10, 11, 12}},
        {"凶肖", {3, 4, 5, 6, 7, 9}},   {"单笔画生肖", {1, 5, 6, 8, 11, 12}}, {"双笔画生肖", {2, 3, 4, 7, 9, 10}},
        {"6余0", {6, 12}}, {"6余1", {1, 7}}, {"6余2", {2, 8}}, {"6余3", {3, 9}}, {"6余4", {4, 10}}, {"6余5", {5, 11}},
    };
    int withSlots = 0;
    for (const KillGroup& group : killGroups()) {
        for (const KillOption& option : group.options) {
            const std::string suffix = option.controlName.substr(std::string("A选择框_").size());
            const auto it = table.find(suffix);
            const std::vector<int> expected = it == table.end() ? std::vector<int>{} : it->second;
            EXPECT_EQ(option.zodiacSlots, expected) << suffix;
            withSlots += option.zodiacSlots.empty() ? 0 : 1;
        }
    }
    EXPECT_EQ(withSlots, int(table.size()));
}

TEST(PastedNumbers, MentionedNumbers)
{
    struct Case {
        const char* text;
        std::vector<int> mentioned;
    };
    const Case cases[] = {
        {"2024", {2, 20, 24}},
        {"123", {12, 23}},
        {"5", {}},
        {"５", {}},
        {"05，３３；49,12", {5, 12, 33, 49}},
        {"0５ ３3", {}}, // one ASCII and one full-width digit make no number
        {"０７07", {7}},
        {"50 00 99", {}},
    };
    for (const Case& c : cases) {
        const std::string gbk = text::fromUtf8(c.text);
        std::vector<int> found;
        for (int n = 1; n <= 49; ++n) {
            if (mentionsNumber(gbk, n)) {
                found.push_back(n);
            }
        }
        EXPECT_EQ(found, c.mentioned) << c.text;
    }
    // The hint names no two-digit number.
    for (int n = 1; n <= 49; ++n) {
        EXPECT_FALSE(mentionsNumber(pastedNumbersHint(), n)) << n;
    }
}

TEST(Arrangement, ColumnsAndStoredValue)
{
    const std::vector<int> byZodiac = {5, 4, 3, 2, 1, 12, 11, 10, 9, 8, 7, 6};
    for (int c = 0; c < 12; ++c) {
        EXPECT_EQ(slotOfColumn(Arrangement::ByNumber, c), c + 1);
        EXPECT_EQ(slotOfColumn(Arrangement::ByZodiac, c), byZodiac[std::size_t(c)]);
    }
    EXPECT_EQ(columnX(11), 482);
    EXPECT_EQ(arrangementFromSetting(text::fromUtf8("生肖")), Arrangement::ByZodiac);
    for (const char* other : {"号码", "", "生肖 ", "1"}) {
        EXPECT_EQ(arrangementFromSetting(text::fromUtf8(other)), Arrangement::ByNumber) << other;
    }
}

} // namespace
