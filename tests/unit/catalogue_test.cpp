// The attribute catalogue against the fixed tables of classes: families, labels by place, sets,
// statistics class words and kill check boxes.

#include "model/attribute_catalogue.h"
#include "support/printed_class_words.h"
#include "text/gbk.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace helvord {
namespace {

using namespace helvord::literals;

// Converts a UTF-8 literal to the GBK bytes the catalogue stores.
std::string gbk(const char* utf8)
{
    return text::fromUtf8(utf8);
}

// Splits a UTF-8 list at ASCII blanks (the full-width space inside 东　码 is no separator).
std::vector<std::string> words(const char* utf8)
{
    std::vector<std::string> out;
    std::istringstream in(utf8);
    for (std::string w; in >> w;) {
        out.push_back(text::fromUtf8(w));
    }
    return out;
}

// Reads blank-separated integers until the first word that is not one.
std::vector<int> ints(const char* list)
{
    std::vector<int> out;
    std::istringstream in(list);
    for (int v; in >> v;) {
        out.push_back(v);
    }
    return out;
}

// If the label is not found, it records a failure and returns the first class. The caller keeps a
// valid reference, and its later checks fail instead of dereferencing null.
const AttributeClass& classNamed(const char* utf8)
{
    const AttributeClass* c = attributeCatalogue().find(gbk(utf8));
    if (c == nullptr) {
        ADD_FAILURE() << "no class " << utf8;
        return attributeCatalogue().classes().front();
    }
    return *c;
}

// One family's expected id, GBK name, class labels in order and sizes, with labels and sizes
// matched by position.
struct FamilyRow {
    AttributeFamily id;
    const char* name;
    const char* labels;
    const char* sizes;
};

// The families in catalogue order. The test below checks this order index by index.
const FamilyRow kFamilies[] = {
    {AttributeFamily::Tail, "尾数", "0尾 1尾 2尾 3尾 4尾 5尾 6尾 7尾 8尾 9尾", "4 5 5 5 5 5 5 5 5 5"},
    {AttributeFamily::SumTail, "合尾", "0合尾 1合尾 2合尾 3合尾 4合尾 5合尾 6合尾 7合尾 8合尾 9合尾",
     "4 5 5 5 5 5 5 5 5 5"},
    {AttributeFamily::DigitSum, "合数", "01合 02合 03合 04合 05合 06合 07合 08合 09合 10合 11合 12合 13合",
     "2 3 4 5 5 5 5 5 5 4 3 2 1"},
    {AttributeFamily::NumberElement, "五行", "金号 木号 水号 火号 土号", "10 10 8 11 10"},
    {AttributeFamily::ZodiacElement, "五行肖", "金肖 木肖 水肖 火肖 土肖", "8 8 8 8 17"},
    {AttributeFamily::Slot, "生肖", "01肖 02肖 03肖 04肖 05肖 06肖 07肖 08肖 09肖 10肖 11肖 12肖",
     "5 4 4 4 4 4 4 4 4 4 4 4"},
    {AttributeFamily::HeavenEarth, "天地肖", "天肖 地肖", "25 24"},
    {AttributeFamily::FrontBack, "前后肖", "前肖 后肖", "25 24"},
    {AttributeFamily::DomesticWild, "家野", "家畜 野兽", "24 25"},
    {AttributeFamily::YinYang, "阴阳肖", "阴肖 阳肖", "25 24"},
    {AttributeFamily::Fortune, "吉凶肖", "吉肖 凶肖", "25 24"},
    {AttributeFamily::Strokes, "笔画肖", "单笔画生肖 双笔画生肖", "25 24"},
    {AttributeFamily::Segment, "段数", "1段 2段 3段 4段 5段 6段 7段", "7 7 7 7 7 7 7"},
    {AttributeFamily::Head, "头数（门数）", "0头 1头 2头 3头 4头", "9 10 10 10 10"},
    {AttributeFamily::HalfHead, "半头", "0头双 0头单 1头双 1头单 2头双 2头单 3头双 3头单 4头双 4头单",
     "4 5 5 5 5 5 5 5 5 5"},
    {AttributeFamily::Wave, "波色", "红波 蓝波 绿波", "17 16 16"},
    {AttributeFamily::HalfWave, "半波", "红双 红单 蓝双 蓝单 绿双 绿单", "9 8 8 8 7 9"},
    {AttributeFamily::SizeParity, "半单双", "小双 小单 大双 大单", "12 12 12 13"},
    {AttributeFamily::Mod3, "模三", "3余0 3余1 3余2", "16 17 16"},
    {AttributeFamily::Mod4, "模四", "4余0 4余1 4余2 4余3", "12 13 12 12"},
    {AttributeFamily::Mod6, "模六", "6余0 6余1 6余2 6余3 6余4 6余5", "8 9 8 8 8 8"},
    {AttributeFamily::Mod7, "模七", "7余0 7余1 7余2 7余3 7余4 7余5 7余6", "7 7 7 7 7 7 7"},
    {AttributeFamily::Parity, "单双", "单 双", "25 24"},
    {AttributeFamily::SumParity, "合单双", "合单 合双", "25 24"},
    {AttributeFamily::Size, "大小", "小 大", "24 25"},
    {AttributeFamily::TailSize, "大小尾", "小尾 大尾", "24 25"},
    {AttributeFamily::SumSize, "合大小", "合小 合大", "24 25"},
    {AttributeFamily::Position, "码类",
     "东　码 南　码 西　码 北　码 前落码 后落码 内围码 外围码 楼上码 楼下码 左边码 右边码",
     "12 12 12 13 24 25 25 24 25 24 24 25"},
};

TEST(AttributeCatalogue, FamiliesClassesAndSizesInPageOrder)
{
    const AttributeCatalogue& catalogue = attributeCatalogue();
    // The table, the catalogue and kAttributeFamilyCount must all agree on the family count.
    ASSERT_EQ(catalogue.families().size(), std::size(kFamilies));
    ASSERT_EQ(kAttributeFamilyCount, std::size(kFamilies));
    std::size_t next = 0;
    for (std::size_t f = 0; f < std::size(kFamilies); ++f) {
        const FamilyRow& row = kFamilies[f];
        SCOPED_TRACE(row.name);
        const AttributeFamilyInfo& info = catalogue.families()[f];
        EXPECT_EQ(info.id, row.id);
        EXPECT_EQ(info.name, gbk(row.name));
        // Each family covers a contiguous run of classes. Its first index equals the sum of the
        // counts before it, and the final check at the end ties the last run to the end of the
        // class list.
        EXPECT_EQ(info.first, next);
        next += info.count;

        const std::vector<std::string> labels = words(row.labels);
        const std::vector<int> sizes = ints(row.sizes);
        const auto members = catalogue.classesOf(row.id);
        ASSERT_EQ(members.size(), labels.size());
        ASSERT_EQ(sizes.size(), labels.size());
        for (std::size_t i = 0; i < labels.size(); ++i) {
            EXPECT_EQ(members[i].label, labels[i]);
            EXPECT_EQ(members[i].size(), sizes[i]) << text::toUtf8(labels[i]);
            EXPECT_EQ(members[i].family, row.id);
        }
    }
    EXPECT_EQ(next, catalogue.classes().size());
}

// Skipping Position, each family's union must be all 49 numbers while its sizes sum to 49. An
// overlap would push the sum above 49, so the classes of each family split the numbers without
// sharing any.
TEST(AttributeCatalogue, EveryFamilyButPositionsSplitsTheNumbers)
{
    for (const AttributeFamilyInfo& family : attributeCatalogue().families()) {
        if (family.id == AttributeFamily::Position) {
            continue;
        }
        SCOPED_TRACE(text::toUtf8(family.name));
        NumberSet covered;
        int total = 0;
        for (const AttributeClass& c : attributeCatalogue().classesOf(family.id)) {
            covered |= c.numbers;
            total += c.size();
        }
        EXPECT_EQ(covered, NumberSet::all());
        EXPECT_EQ(total, 49);
    }
}

// Sets printed as lists: the rule edges, the 2024 element table, 五行肖, wave colours and 码类.
TEST(AttributeCatalogue, PrintedSets)
{
    struct Row {
        const char* label;
        const char* numbers;
    };
    const Row rows[] = {
        {"0尾", "10 20 30 40"},
        {"0合尾", "19 28 37 46"},
        {"01合", "01 10"},
        {"10合", "19 28 37 46"},
        {"12合", "39 48"},
        {"13合", "49"},
        {"0头", "01 02 03 04 05 06 07 08 09"},
        {"0头双", "02 04 06 08"},
        {"1段", "01 02 03 04 05 06 07"},
        {"7段", "43 44 45 46 47 48 49"},
        {"金号", "02 03 10 11 24 25 32 33 40 41"},
        {"木号", "06 07 14 15 22 23 36 37 44 45"},
        {"水号", "12 13 20 21 28 29 42 43"},
        {"火号", "01 08 09 16 17 30 31 38 39 46 47"},
        {"土号", "04 05 18 19 26 27 34 35 48 49"},
        {"金肖", "08 09 20 21 32 33 44 45"},
        {"木肖", "02 03 14 15 26 27 38 39"},
        {"水肖", "05 06 17 18 29 30 41 42"},
        {"火肖", "11 12 23 24 35 36 47 48"},
        {"土肖", "01 04 07 10 13 16 19 22 25 28 31 34 37 40 43 46 49"},
        {"红波", "01 02 07 08 12 13 18 19 23 24 29 30 34 35 40 45 46"},
        {"蓝波", "03 04 09 10 14 15 20 25 26 31 36 37 41 42 47 48"},
        {"绿波", "05 06 11 16 17 21 22 27 28 32 33 38 39 43 44 49"},
        {"东　码", "31 32 33 34 35 36 37 38 39 40 41 42"},
        {"南　码", "19 20 21 22 23 24 25 26 27 28 29 30"},
        {"西　码", "07 08 09 10 11 12 13 14 15 16 17 18"},
        {"北　码", "01 02 03 04 05 06 43 44 45 46 47 48 49"},
        {"前落码", "01 02 03 04 05 06 07 08 17 18 19 20 21 22 23 24 33 34 35 36 37 38 39 40"},
        {"后落码", "09 10 11 12 13 14 15 16 25 26 27 28 29 30 31 32 41 42 43 44 45 46 47 48 49"},
        {"内围码", "09 10 11 12 13 16 17 18 19 20 23 24 25 26 27 30 31 32 33 34 37 38 39 40 41"},
        {"外围码", "01 02 03 04 05 06 07 08 14 15 21 22 28 29 35 36 42 43 44 45 46 47 48 49"},
        {"楼上码", "01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 17 18 19 20 21 25 26 27 28"},
        {"楼下码", "22 23 24 29 30 31 32 33 34 35 36 37 38 39 40 41 42 43 44 45 46 47 48 49"},
        {"左边码", "01 02 03 04 08 09 10 11 15 16 17 18 22 23 24 29 30 31 36 37 38 43 44 45"},
        {"右边码", "05 06 07 12 13 14 19 20 21 25 26 27 28 32 33 34 35 39 40 41 42 46 47 48 49"},
    };
    for (const Row& row : rows) {
        // listForm writes numbers with two digits, in rising order, joined by single blanks.
        EXPECT_EQ(classNamed(row.label).numbers.listForm(), row.numbers) << row.label;
    }
    // The position classes come in pairs that split the numbers, the four directions included.
    const auto positions = attributeCatalogue().classesOf(AttributeFamily::Position);
    // The four direction classes cover every number; with sizes 12, 12, 12 and 13 they also cannot
    // overlap. The other eight come in adjacent pairs, such as 前落码 and 后落码, each the complement of
    // the other.
    EXPECT_EQ(positions[0].numbers | positions[1].numbers | positions[2].numbers | positions[3].numbers,
              NumberSet::all());
    for (std::size_t i = 4; i < positions.size(); i += 2) {
        EXPECT_EQ(positions[i].numbers, positions[i + 1].numbers.complement()) << i;
    }
}

// A zodiac class's numbers must equal the union of its signs' numbers in the built-in year table.
// The signs must also appear in the listed order.
TEST(AttributeCatalogue, ZodiacClassesTakeTheirSignsNumbersFromTheBuiltInYear)
{
    struct Row {
        const char* label;
        const char* signs;
    };
    const Row rows[] = {
        {"家畜", "牛 马 羊 鸡 狗 猪"},
        {"野兽", "鼠 虎 兔 龙 蛇 猴"},
        {"天肖", "牛 兔 龙 马 猴 猪"},
        {"地肖", "鼠 虎 蛇 羊 鸡 狗"},
        {"前肖", "鼠 牛 虎 兔 龙 蛇"},
        {"后肖", "马 羊 猴 鸡 狗 猪"},
        {"阴肖", "鼠 龙 蛇 马 狗 猪"},
        {"阳肖", "牛 虎 兔 羊 猴 鸡"},
        {"吉肖", "兔 龙 蛇 马 羊 鸡"},
        {"凶肖", "鼠 牛 虎 猴 狗 猪"},
        {"单笔画生肖", "鼠 龙 蛇 马 鸡 猪"},
        {"双笔画生肖", "牛 虎 兔 羊 猴 狗"},
        {"金肖", "猴 鸡"},
        {"木肖", "虎 兔"},
        {"水肖", "鼠 猪"},
        {"火肖", "蛇 马"},
        {"土肖", "牛 龙 羊 狗"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const AttributeClass& c = classNamed(row.label);
        std::vector<std::string> names;
        NumberSet expected;
        for (Zodiac sign : c.signs) {
            names.push_back(zodiacName(sign));
            expected |= builtInYearTable().numbersOf(sign);
        }
        EXPECT_EQ(names, words(row.signs));
        EXPECT_EQ(c.numbers, expected);
    }
}

// Labels by place, one row per family: own label, tooltip, page, kill box name, caption, group, token.
TEST(AttributeCatalogue, LabelsByPlace)
{
    struct Row {
        const char* label;
        const char* tooltip;
        const char* page;
        // In each row, null killName and token stand for a class with no kill check box or no
        // statistics token. The presence checks below require the optional fields to match.
        const char* killName; // nullptr: no kill check box
        const char* killCaption;
        const char* killGroup;
        const char* token; // nullptr: no statistics token
    };
    const Row rows[] = {
        {"0尾", "0尾", "0尾", "尾0", "0", "杀大小尾、尾数", "0尾"},
        {"9合尾", "9合尾", "9合尾", "9合尾", "9", "杀合尾", "9合尾"},
        {"01合", "01合", "01合", "合1", "1", "杀合数", "1合"},
        {"13合", "13合", "13合", "合13", "13", "杀合数", "13合"},
        {"金号", "金号", "金", "金号", "金", "杀五行", "金"},
        {"土肖", "土肖", "土肖", "土肖", "土", "杀五行", nullptr},
        {"01肖", "龙", "01肖", nullptr, nullptr, nullptr, "龙"},
        {"05肖", "鼠", "05肖", nullptr, nullptr, nullptr, "鼠"},
        {"天肖", "天肖", "天肖", "天肖", "天肖", "杀段数、天地肖、前后肖", nullptr},
        {"后肖", "后肖", "后肖", "后肖", "后肖", "杀段数、天地肖、前后肖", nullptr},
        {"家畜", "家畜", "家畜", "家畜", "家畜", "杀单双、家野、半单双", nullptr},
        {"阳肖", "阳肖", "阳肖", "阳肖", "阳肖", "杀阴阳肖、吉凶肖、单双笔画肖", nullptr},
        {"凶肖", "凶肖", "凶肖", "凶肖", "凶肖", "杀阴阳肖、吉凶肖、单双笔画肖", nullptr},
        {"单笔画生肖", "单笔画生肖", "单笔画生肖", "单笔画生肖", "单笔画生肖", "杀阴阳肖、吉凶肖、单双笔画肖",
         nullptr},
        {"7段", "7段", "7段", "7段", "7", "杀段数、天地肖、前后肖", "7段"},
        {"0头", "0头（一门）", "0头（一门）", "0头", "0头", "杀波色、头数（门数）", "0头"},
        {"4头", "4头（五门）", "4头（五门）", "4头", "4头", "杀波色、头数（门数）", "4头"},
        {"0头双", "0头双", "0头双", "0头双", "0头双", "杀半头", "0头双"},
        {"红波", "红波", "红", "红波", "红波", "杀波色、头数（门数）", "红"},
        {"绿单", "绿单", "绿单", "绿单", "绿单", "杀大小、半波", "绿单"},
        {"大单", "大单", "大单", "大单", "大单", "杀单双、家野、半单双", "大单"},
        {"3余0", "3余0", "3余0", "3余0", "3余0", "杀模三、模四", "3余0"},
        {"4余3", "4余3", "4余3", "4余3", "4余3", "杀模三、模四", "4余3"},
        {"6余5", "6余5", "6余5", "6余5", "6余5", "杀模六", "6余5"},
        {"7余6", "7余6", "7余6", "7余6", "7余6", "杀模七", "7余6"},
        {"双", "双", "双", "双", "双", "杀单双、家野、半单双", "双"},
        {"合单", "合单", "合单", "合单", "合单", "杀合数", "合单"},
        {"大", "大", "大", "大", "大", "杀大小、半波", "大"},
        {"大尾", "大尾", "大尾", "大尾", "大尾", "杀大小尾、尾数", "大尾"},
        {"合小", "合小", "合小", "合小", "合小", "杀合数", "合小"},
        {"东　码", "东　码", "东　码", nullptr, nullptr, nullptr, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const AttributeClass& c = classNamed(row.label);
        EXPECT_EQ(c.label, gbk(row.label));
        EXPECT_EQ(c.tooltipLabel, gbk(row.tooltip));
        EXPECT_EQ(c.pageLabel, gbk(row.page));
        ASSERT_EQ(c.kill.has_value(), row.killName != nullptr);
        if (c.kill) {
            EXPECT_EQ(c.kill->name, gbk(row.killName));
            EXPECT_EQ(c.kill->caption, gbk(row.killCaption));
            EXPECT_EQ(c.kill->group, gbk(row.killGroup));
        }
        ASSERT_EQ(c.statsToken.has_value(), row.token != nullptr);
        if (c.statsToken) {
            EXPECT_EQ(*c.statsToken, gbk(row.token));
        }
    }
    // The slot classes know their slot and the sign on its button.
    EXPECT_EQ(classNamed("12肖").slot, 12);
    // Slot 12 shows a single sign, Snake, in the built-in year.
    EXPECT_EQ(classNamed("12肖").signs, std::vector<Zodiac>{Zodiac::Snake});
}

TEST(AttributeCatalogue, EveryLabelFindsItsOwnClass)
{
    const AttributeCatalogue& catalogue = attributeCatalogue();
    for (const AttributeClass& c : catalogue.classes()) {
        SCOPED_TRACE(text::toUtf8(c.label));
        std::vector<std::string> labels = {c.label, c.tooltipLabel, c.pageLabel};
        if (c.statsToken) {
            labels.push_back(*c.statsToken);
        }
        if (c.kill) {
            labels.push_back(c.kill->name);
        }
        for (const std::string& label : labels) {
            // Any of a class's labels must find that same object, compared by address. No label
            // may therefore resolve to another class.
            EXPECT_EQ(catalogue.find(label), &c) << text::toUtf8(label);
        }
        EXPECT_EQ(catalogue.numbersOf(c.label), c.numbers);
    }
    EXPECT_EQ(catalogue.find("1"), nullptr); // a kill caption shared by several classes
    EXPECT_EQ(catalogue.find(""), nullptr);
    // A doubled 波 is not stripped, so only exact labels are found.
    EXPECT_EQ(catalogue.find("红波波"_gbk), nullptr);
    // numbersOf gives an empty result for a label no class carries.
    EXPECT_FALSE(catalogue.numbersOf("8余0"_gbk));
}

// The statistics class words in table order; rows with fixed lists carry them.
TEST(AttributeCatalogue, StatisticsClassWords)
{
    const char* const wordRows =
        "鼠 牛 虎 兔 龙 蛇 马 羊 猴 鸡 狗 猪 金 木 水 火 土 0尾 1尾 2尾 3尾 4尾 5尾 6尾 7尾 8尾 9尾 "
        "红双 红单 蓝双 蓝单 绿双 绿单 红 绿 蓝 大单 小单 大双 小双 大尾 小尾 合单 合双 合大 合小 大 小 "
        "0合尾 1合尾 2合尾 3合尾 4合尾 5合尾 6合尾 7合尾 8合尾 9合尾 11合 12合 13合 "
        "1合 2合 3合 4合 5合 6合 7合 8合 9合 10合 0头单 1头单 2头单 3头单 4头单 0头双 1头双 2头双 3头双 "
        "4头双 "
        "0头 1头 2头 3头 4头 单 双 1段 2段 3段 4段 5段 6段 7段 3余0 3余1 3余2 4余0 4余1 4余2 4余3 "
        "6余0 6余1 6余2 6余3 6余4 6余5 7余0 7余1 7余2 7余3 7余4 7余5 7余6";
    const std::vector<std::string> tableWords = words(wordRows);
    // The table of statistics words holds 115 entries, the same count the attribute help test
    // expects for its class-word buttons.
    ASSERT_EQ(tableWords.size(), 115U);

    std::set<std::string> catalogueTokens;
    for (const AttributeClass& c : attributeCatalogue().classes()) {
        if (c.statsToken) {
            // Statistics tokens are unique, and as a set they equal the table words.
            EXPECT_TRUE(catalogueTokens.insert(*c.statsToken).second) << text::toUtf8(*c.statsToken);
        }
    }
    EXPECT_EQ(catalogueTokens, std::set<std::string>(tableWords.begin(), tableWords.end()));

    // Each printed row's word must resolve to numbers whose list form matches the printed text.
    for (const auto& [word, printed] : helvord::testing::printedClassWordRows()) {
        const auto numbers = attributeCatalogue().numbersOf(gbk(word));
        ASSERT_TRUE(numbers) << word;
        // The printed row wraps the list in one blank on each side.
        std::string framed(1, ' ');
        framed.append(numbers->listForm()).push_back(' ');
        EXPECT_EQ(framed, printed) << word;
    }

    // 49 sits in exactly these twenty words' classes.
    std::vector<std::string> holding49;
    for (const std::string& word : tableWords) {
        if (attributeCatalogue().numbersOf(word)->contains(49)) {
            holding49.push_back(word);
        }
    }
    EXPECT_EQ(
        holding49,
        words("龙 土 9尾 绿单 绿 大单 大尾 合单 合大 大 3合尾 13合 4头单 4头 单 7段 3余1 4余1 6余1 7余0"));
}

// The kill check boxes grouped as on the pick board; "name:caption" where the caption differs.
TEST(AttributeCatalogue, KillCheckBoxesByGroup)
{
    struct Row {
        const char* group;
        const char* members;
    };
    const Row rows[] = {
        {"杀大小尾、尾数", "小尾 大尾 尾0:0 尾1:1 尾2:2 尾3:3 尾4:4 尾9:9 尾8:8 尾7:7 尾6:6 尾5:5"},
        {"杀合数", "合小 合大 合双 合单 合1:1 合2:2 合3:3 合4:4 合5:5 合10:10 合9:9 合8:8 合7:7 合6:6 "
                   "合11:11 合12:12 合13:13"},
        {"杀大小、半波", "小 大 红单 蓝单 绿单 绿双 蓝双 红双"},
        {"杀半头", "4头双 4头单 3头双 3头单 2头双 2头单 1头双 1头单 0头双 0头单"},
        {"杀合尾", "0合尾:0 1合尾:1 2合尾:2 3合尾:3 4合尾:4 9合尾:9 8合尾:8 7合尾:7 6合尾:6 5合尾:5"},
        {"杀五行", "金号:金 木号:木 水号:水 火号:火 土号:土 土肖:土 火肖:火 水肖:水 木肖:木 金肖:金"},
        {"杀单双、家野、半单双", "野兽 家畜 双 单 小单 小双 大单 大双"},
        {"杀波色、头数（门数）", "0头 1头 2头 3头 4头 红波 蓝波 绿波"},
        {"杀阴阳肖、吉凶肖、单双笔画肖", "双笔画生肖 单笔画生肖 凶肖 阳肖 吉肖 阴肖"},
        {"杀段数、天地肖、前后肖", "天肖 地肖 前肖 后肖 7段:7 6段:6 5段:5 4段:4 3段:3 2段:2 1段:1"},
        {"杀模三、模四", "4余3 4余2 4余1 4余0 3余2 3余1 3余0"},
        {"杀模六", "6余5 6余4 6余3 6余2 6余1 6余0"},
        {"杀模七", "7余6 7余5 7余4 7余3 7余2 7余1 7余0"},
    };
    std::size_t listed = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.group);
        for (const std::string& member : words(row.members)) {
            // A member written "name:caption" is split at the ASCII colon. Without a colon, the
            // caption is the name itself, as for 小尾.
            const std::size_t colon = member.find(':');
            const std::string name = member.substr(0, colon);
            const std::string caption = colon == std::string::npos ? name : member.substr(colon + 1);
            // The class is looked up by its kill check box name. find accepts kill names, as
            // EveryLabelFindsItsOwnClass requires.
            const AttributeClass* c = attributeCatalogue().find(name);
            ASSERT_NE(c, nullptr) << text::toUtf8(name);
            ASSERT_TRUE(c->kill) << text::toUtf8(name);
            EXPECT_EQ(c->kill->name, name);
            EXPECT_EQ(c->kill->caption, caption) << text::toUtf8(name);
            EXPECT_EQ(c->kill->group, gbk(row.group)) << text::toUtf8(name);
            ++listed;
        }
    }
    EXPECT_EQ(listed, 120U);

    std::set<std::string> names;
    for (const AttributeClass& c : attributeCatalogue().classes()) {
        if (c.kill) {
            // Kill names must be unique across the whole catalogue, and there must be 120 of them,
            // the same count as the members listed above.
            EXPECT_TRUE(names.insert(c.kill->name).second) << text::toUtf8(c.kill->name);
        }
    }
    EXPECT_EQ(names.size(), 120U);
}

// Whole zodiac slots inside the sets of the zodiac-family and remainder kill options.
TEST(AttributeCatalogue, SlotsCoveredByKillOptionSets)
{
    struct Row {
        const char* label;
        const char* slots;
    };
    const Row rows[] = {
        {"金肖", "8 9"},
        {"木肖", "2 3"},
        {"水肖", "5 6"},
        {"火肖", "11 12"},
        {"土肖", "1 4 7 10"},
        {"3余0", "3 6 9 12"},
        {"3余1", "1 4 7 10"},
        {"3余2", "2 5 8 11"},
        {"4余0", "4 8 12"},
        {"4余1", "1 5 9"},
        {"4余2", "2 6 10"},
        {"4余3", "3 7 11"},
        {"6余0", "6 12"},
        {"6余1", "1 7"},
        {"6余5", "5 11"},
        {"天肖", "1 2 4 6 9 11"},
        {"地肖", "3 5 7 8 10 12"},
        {"前肖", "1 2 3 4 5 12"},
        {"后肖", "6 7 8 9 10 11"},
        {"家畜", "4 6 7 8 10 11"},
        {"野兽", "1 2 3 5 9 12"},
        {"阴肖", "1 5 6 7 11 12"},
        {"阳肖", "2 3 4 8 9 10"},
        {"吉肖", "1 2 8 10 11 12"},
        {"凶肖", "3 4 5 6 7 9"},
        {"单笔画生肖", "1 5 6 8 11 12"},
        {"双笔画生肖", "2 3 4 7 9 10"},
    };
    for (const Row& row : rows) {
        // slotsCoveredBy gives the slots whose whole number sets lie inside the given set. For
        // example, slot 1 holds 01 13 25 37 49, all of them in 土肖 and, being 1 mod 3, in 3余1, so
        // both list slot 1.
        EXPECT_EQ(slotsCoveredBy(classNamed(row.label).numbers), ints(row.slots)) << row.label;
    }
}

// The class of one number in a family: the record columns derived from the special number.
TEST(AttributeCatalogue, ClassOfANumber)
{
    struct Row {
        int n;
        const char* tokens; // head, tail, digit sum, parity, size, colour, sum parity, sum size, tail size
    };
    // Each row gives, in the order of families below, the token of the class holding the number.
    // For 49, the head is 4 and the tail 9, and 4 + 9 = 13 gives 13合; for 24, 2 + 4 gives 6合.
    const Row rows[] = {
        {49, "4头 9尾 13合 单 大 绿 合单 合大 大尾"},
        {10, "1头 0尾 1合 双 小 蓝 合单 合小 小尾"},
        {24, "2头 4尾 6合 双 小 红 合双 合小 小尾"},
        {25, "2头 5尾 7合 单 大 蓝 合单 合大 大尾"},
    };
    const AttributeFamily families[] = {
        AttributeFamily::Head,      AttributeFamily::Tail,    AttributeFamily::DigitSum,
        AttributeFamily::Parity,    AttributeFamily::Size,    AttributeFamily::Wave,
        AttributeFamily::SumParity, AttributeFamily::SumSize, AttributeFamily::TailSize,
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.n);
        const std::vector<std::string> expected = words(row.tokens);
        for (std::size_t i = 0; i < std::size(families); ++i) {
            const AttributeClass& c = attributeCatalogue().classOf(families[i], BallNumber(row.n));
            // value_or("") makes a class without a token compare as empty, which no expected token
            // is.
            EXPECT_EQ(c.statsToken.value_or(""), expected[i]) << i;
        }
    }
    EXPECT_EQ(attributeCatalogue().classOf(AttributeFamily::DomesticWild, BallNumber(49)).label, "野兽"_gbk);
    // The slot lookup finds slot 1 for 49, the slot whose numbers contain 49.
    EXPECT_EQ(attributeCatalogue().classOf(AttributeFamily::Slot, BallNumber(49)).slot, 1);
}

TEST(AttributeCatalogue, AnotherYearMovesOnlyTheYearBoundClasses)
{
    // A catalogue built from another year's table, independent of the shared built-in catalogue.
    const AttributeCatalogue catalogue2023{YearTable(2023)};
    EXPECT_EQ(catalogue2023.year(), 2023);
    EXPECT_EQ(catalogue2023.numbersOf("金号"_gbk)->listForm(), "01 02 09 10 23 24 31 32 39 40");
    EXPECT_EQ(catalogue2023.numbersOf("水"_gbk)->listForm(), "11 12 19 20 27 28 41 42 49");
    // In 2023, 兔 holds the numbers 龙 holds in the built-in year. Each 金肖 number is one below its
    // 2024 value: 08 09 20 21 and so on become 07 08 19 20.
    EXPECT_EQ(catalogue2023.numbersOf("兔"_gbk)->listForm(), "01 13 25 37 49");
    EXPECT_EQ(catalogue2023.numbersOf("金肖"_gbk)->listForm(), "07 08 19 20 31 32 43 44");
    // Position and half-wave classes do not depend on the year, so both catalogues must give the
    // same sets.
    EXPECT_EQ(catalogue2023.numbersOf("东　码"_gbk), attributeCatalogue().numbersOf("东　码"_gbk));
    EXPECT_EQ(catalogue2023.numbersOf("红单"_gbk), attributeCatalogue().numbersOf("红单"_gbk));
}

} // namespace
} // namespace helvord
