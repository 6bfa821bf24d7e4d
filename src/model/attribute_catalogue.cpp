/*
 * Builds, for one year, the single list of named attribute classes and looks them up.
 * buildCatalogue drives a Builder family by family: each beginFamily records where its classes
 * start, and each add counts one more, so every family is one contiguous run of classes_. Zodiac
 * and element classes take their numbers from the YearTable, and the rest come from fixed lists or
 * from predicates over BallNumber. The constructor then moves the runs out and indexes each
 * class's label, tooltip and page labels, statistics token and kill name in byLabel_, which find,
 * numbersOf and classOf read. attributeCatalogue hands out the catalogue of the year in use.
 */
#include "model/attribute_catalogue.h"

#include "text/gbk.h"

#include <array>
#include <functional>
#include <utility>

namespace helvord {
namespace {

using namespace helvord::literals;

using Z = Zodiac;

// Expects 0..99, as the digit-sum values 1..13 and slots 1..12 are: 7 gives "07", 13 gives "13".
std::string twoDigits(int v)
{
    return {static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
}

// A zodiac class: a fixed list of signs, the same in every year.
struct ZodiacClassDef {
    const char* label;
    // Kept in this order in AttributeClass::signs, which the tooltips and the page list as given.
    std::vector<Zodiac> signs;
};

// 五行肖, 金肖 .. 土肖.
const std::array<ZodiacClassDef, 5> kZodiacElementClasses = {{
    {"金肖", {Z::Monkey, Z::Rooster}},
    {"木肖", {Z::Tiger, Z::Rabbit}},
    {"水肖", {Z::Rat, Z::Pig}},
    {"火肖", {Z::Snake, Z::Horse}},
    {"土肖", {Z::Ox, Z::Dragon, Z::Goat, Z::Dog}},
}};

// The paired zodiac classes, each family with its two classes.
struct ZodiacPairDef {
    AttributeFamily family;
    const char* name;
    // UTF-8 caption of the group box shared by both classes of the pair.
    const char* killGroup;
    std::array<ZodiacClassDef, 2> classes;
};

// UTF-8 captions of the kill group boxes, converted to GBK in setKill. Several families share one
// box, as segments, 天地肖 and 前后肖 all use the first.
constexpr const char* kGroupSegmentsZodiac = "杀段数、天地肖、前后肖";
constexpr const char* kGroupParityWild = "杀单双、家野、半单双";
constexpr const char* kGroupZodiacTraits = "杀阴阳肖、吉凶肖、单双笔画肖";
constexpr const char* kGroupTails = "杀大小尾、尾数";
constexpr const char* kGroupSums = "杀合数";
constexpr const char* kGroupSumTails = "杀合尾";
constexpr const char* kGroupElements = "杀五行";
constexpr const char* kGroupWaveHead = "杀波色、头数（门数）";
constexpr const char* kGroupHalfHead = "杀半头";
constexpr const char* kGroupSizeHalfWave = "杀大小、半波";
constexpr const char* kGroupMod34 = "杀模三、模四";
constexpr const char* kGroupMod6 = "杀模六";
constexpr const char* kGroupMod7 = "杀模七";

// clang-format off
const std::array<ZodiacPairDef, 6> kZodiacPairs = {{
    {AttributeFamily::HeavenEarth, "天地肖", kGroupSegmentsZodiac,
     {{{"天肖", {Z::Ox, Z::Rabbit, Z::Dragon, Z::Horse, Z::Monkey, Z::Pig}},
       {"地肖", {Z::Rat, Z::Tiger, Z::Snake, Z::Goat, Z::Rooster, Z::Dog}}}}},
    {AttributeFamily::FrontBack, "前后肖", kGroupSegmentsZodiac,
     {{{"前肖", {Z::Rat, Z::Ox, Z::Tiger, Z::Rabbit, Z::Dragon, Z::Snake}},
       {"后肖", {Z::Horse, Z::Goat, Z::Monkey, Z::Rooster, Z::Dog, Z::Pig}}}}},
    {AttributeFamily::DomesticWild, "家野", kGroupParityWild,
     {{{"家畜", {Z::Ox, Z::Horse, Z::Goat, Z::Rooster, Z::Dog, Z::Pig}},
       {"野兽", {Z::Rat, Z::Tiger, Z::Rabbit, Z::Dragon, Z::Snake, Z::Monkey}}}}},
    {AttributeFamily::YinYang, "阴阳肖", kGroupZodiacTraits,
     {{{"阴肖", {Z::Rat, Z::Dragon, Z::Snake, Z::Horse, Z::Dog, Z::Pig}},
       {"阳肖", {Z::Ox, Z::Tiger, Z::Rabbit, Z::Goat, Z::Monkey, Z::Rooster}}}}},
    {AttributeFamily::Fortune, "吉凶肖", kGroupZodiacTraits,
     {{{"吉肖", {Z::Rabbit, Z::Dragon, Z::Snake, Z::Horse, Z::Goat, Z::Rooster}},
       {"凶肖", {Z::Rat, Z::Ox, Z::Tiger, Z::Monkey, Z::Dog, Z::Pig}}}}},
    {AttributeFamily::Strokes, "笔画肖", kGroupZodiacTraits,
     {{{"单笔画生肖", {Z::Rat, Z::Dragon, Z::Snake, Z::Horse, Z::Rooster, Z::Pig}},
       {"双笔画生肖", {Z::Ox, Z::Tiger, Z::Rabbit, Z::Goat, Z::Monkey, Z::Dog}}}}},
}};
// clang-format on

// 码类: fixed position lists of the attribute page, independent of the year.
struct PositionClassDef {
    const char* label;
    NumberSet numbers;
};

const std::array<PositionClassDef, 12> kPositionClasses = {{
    {"东　码", {31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42}},
    {"南　码", {19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30}},
    {"西　码", {7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}},
    {"北　码", {1, 2, 3, 4, 5, 6, 43, 44, 45, 46, 47, 48, 49}},
    {"前落码", {1, 2, 3, 4, 5, 6, 7, 8, 17, 18, 19, 20, 21, 22, 23, 24, 33, 34, 35, 36, 37, 38, 39, 40}},
    {"后落码",
     {9, 10, 11, 12, 13, 14, 15, 16, 25, 26, 27, 28, 29, 30, 31, 32, 41, 42, 43, 44, 45, 46, 47, 48, 49}},
    {"内围码",
     {9, 10, 11, 12, 13, 16, 17, 18, 19, 20, 23, 24, 25, 26, 27, 30, 31, 32, 33, 34, 37, 38, 39, 40, 41}},
    {"外围码", {1, 2, 3, 4, 5, 6, 7, 8, 14, 15, 21, 22, 28, 29, 35, 36, 42, 43, 44, 45, 46, 47, 48, 49}},
    {"楼上码", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 25, 26, 27, 28}},
    {"楼下码",
     {22, 23, 24, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49}},
    {"左边码", {1, 2, 3, 4, 8, 9, 10, 11, 15, 16, 17, 18, 22, 23, 24, 29, 30, 31, 36, 37, 38, 43, 44, 45}},
    {"右边码",
     {5, 6, 7, 12, 13, 14, 19, 20, 21, 25, 26, 27, 28, 32, 33, 34, 35, 39, 40, 41, 42, 46, 47, 48, 49}},
}};

// Indexed by head digit 0..4 to build the Head tooltip label, as 0 gives "0头（一门）".
constexpr std::array<const char*, 5> kGateNames = {"一门", "二门", "三门", "四门", "五门"};

// Collects the classes family by family. Labels are given in UTF-8 and stored as GBK.
class Builder {
public:
    // Holds only a reference, so the YearTable must outlive the builder.
    explicit Builder(const YearTable& year) : year_(year) {}

    void beginFamily(AttributeFamily id, const char* name)
    {
        // A family starts at the current class count with zero classes. add reads
        // families_.back(), so beginFamily must come before the first add. family() indexes
        // families_ by enum value, so the families must be begun in AttributeFamily order.
        families_.push_back({id, text::fromUtf8(name), classes_.size(), 0});
    }

    // A class whose label is the same in every place, optionally with a kill check box named and
    // captioned by its label and a statistics token equal to its label.
    AttributeClass& add(const std::string& label, NumberSet numbers)
    {
        // The returned reference lives only until the next add, since emplace_back may reallocate
        // classes_. Callers finish setting up a class before adding another.
        AttributeClass& c = classes_.emplace_back();
        c.family = families_.back().id;
        c.label = label;
        c.tooltipLabel = label;
        c.pageLabel = label;
        c.numbers = numbers;
        ++families_.back().count;
        return c;
    }

    AttributeClass& addRule(const std::string& label, const std::function<bool(BallNumber)>& rule)
    {
        // The class holds exactly the numbers the predicate accepts.
        return add(label, NumberSet::matching(rule));
    }

    const YearTable& year() const { return year_; }

    // Both take methods move their vector out, so each is called once, after building is done.
    std::vector<AttributeClass> takeClasses() { return std::move(classes_); }
    std::vector<AttributeFamilyInfo> takeFamilies() { return std::move(families_); }

private:
    const YearTable& year_;
    std::vector<AttributeClass> classes_;
    std::vector<AttributeFamilyInfo> families_;
};

// name and caption arrive already in GBK; only the group is still UTF-8.
void setKill(AttributeClass& c, std::string name, std::string caption, const char* group)
{
    c.kill = KillCheckBox{std::move(name), std::move(caption), text::fromUtf8(group)};
}

// Kill check box named and captioned by the class label, and the label as the statistics token.
void killAndToken(AttributeClass& c, const char* group)
{
    // The label serves as kill name, kill caption and statistics token alike, as with "3余0".
    setKill(c, c.label, c.label, group);
    c.statsToken = c.label;
}

// Union of each sign's numbers under the year's table; an empty sign list gives an empty set.
NumberSet numbersOfSigns(const YearTable& year, const std::vector<Zodiac>& signs)
{
    NumberSet set;
    for (Zodiac sign : signs) {
        set |= year.numbersOf(sign);
    }
    return set;
}

void addZodiacClass(Builder& b, const ZodiacClassDef& def, std::string killCaption, const char* group)
{
    // The label is converted from UTF-8, and the kill name is that label too. Only the caption
    // varies: the element name for 五行肖, the label itself for the paired classes.
    AttributeClass& c = b.add(text::fromUtf8(def.label), numbersOfSigns(b.year(), def.signs));
    c.signs = def.signs;
    setKill(c, c.label, std::move(killCaption), group);
}

void buildCatalogue(Builder& b)
{
    // The recurring words are converted to GBK once for all the loops below.
    const std::string tailWord = "尾"_gbk;
    const std::string sumWord = "合"_gbk;
    const std::string sumTailWord = "合尾"_gbk;
    const std::string headWord = "头"_gbk;
    const std::string oddWord = "单"_gbk;
    const std::string evenWord = "双"_gbk;
    const std::string bigWord = "大"_gbk;
    const std::string smallWord = "小"_gbk;

    b.beginFamily(AttributeFamily::Tail, "尾数");
    for (int t = 0; t <= 9; ++t) {
        const std::string digit = std::to_string(t);
        AttributeClass& c = b.addRule(digit + tailWord, [t](BallNumber n) { return n.tail() == t; });
        // For t = 3: label "3尾", kill name "尾3", caption "3", token "3尾".
        setKill(c, tailWord + digit, digit, kGroupTails);
        c.statsToken = c.label;
    }

    b.beginFamily(AttributeFamily::SumTail, "合尾");
    for (int t = 0; t <= 9; ++t) {
        const std::string digit = std::to_string(t);
        AttributeClass& c = b.addRule(digit + sumTailWord, [t](BallNumber n) { return n.sumTail() == t; });
        // For t = 3: label and kill name "3合尾", caption "3", token "3合尾".
        setKill(c, c.label, digit, kGroupSumTails);
        c.statsToken = c.label;
    }

    b.beginFamily(AttributeFamily::DigitSum, "合数");
    for (int s = 1; s <= 13; ++s) {
        const std::string value = std::to_string(s);
        // The label has two digits ("01合"); the check box and the token do not ("1", "1合").
        AttributeClass& c =
            b.addRule(twoDigits(s) + sumWord, [s](BallNumber n) { return n.digitSum() == s; });
        // The kill name puts the word first ("合1") while the token puts it last ("1合"). Both are
        // indexed, so either finds the class.
        setKill(c, sumWord + value, value, kGroupSums);
        c.statsToken = value + sumWord;
    }

    b.beginFamily(AttributeFamily::NumberElement, "五行");
    for (Element element : kElements) {
        const std::string& name = elementName(element);
        // The numbers follow the year's element table, so this family changes from year to year.
        // The label is e.g. "金号", while page label, kill caption and token are the bare name.
        AttributeClass& c = b.add(name + "号"_gbk, b.year().numbersOf(element));
        c.pageLabel = name;
        setKill(c, c.label, name, kGroupElements);
        c.statsToken = name;
    }

    b.beginFamily(AttributeFamily::ZodiacElement, "五行肖");
    for (std::size_t i = 0; i < kZodiacElementClasses.size(); ++i) {
        // Pairs the two lists by index, so kZodiacElementClasses must follow the order of
        // kElements for each class to get its own element's caption.
        addZodiacClass(b, kZodiacElementClasses[i], elementName(kElements[i]), kGroupElements);
    }

    b.beginFamily(AttributeFamily::Slot, "生肖");
    for (ZodiacSlot slot = 1; slot <= kZodiacSlotCount; ++slot) {
        const Zodiac sign = b.year().zodiacOfSlot(slot);
        // The numbers depend only on the slot; the sign shown for it comes from the year. The
        // label stays "01肖" while the tooltip and token carry the sign's name. No kill box is set.
        AttributeClass& c = b.add(twoDigits(slot) + "肖"_gbk, numbersOfSlot(slot));
        c.tooltipLabel = zodiacName(sign);
        c.statsToken = zodiacName(sign);
        c.signs = {sign};
        c.slot = slot;
    }

    for (const ZodiacPairDef& pair : kZodiacPairs) {
        b.beginFamily(pair.family, pair.name);
        for (const ZodiacClassDef& def : pair.classes) {
            // Each paired class is captioned by its own label and grouped under its pair's box.
            addZodiacClass(b, def, text::fromUtf8(def.label), pair.killGroup);
        }
    }

    b.beginFamily(AttributeFamily::Segment, "段数");
    for (int k = 1; k <= 7; ++k) {
        const std::string value = std::to_string(k);
        AttributeClass& c = b.addRule(value + "段"_gbk, [k](BallNumber n) { return n.segment() == k; });
        setKill(c, c.label, value, kGroupSegmentsZodiac);
        c.statsToken = c.label;
    }

    b.beginFamily(AttributeFamily::Head, "头数（门数）");
    for (int h = 0; h <= 4; ++h) {
        AttributeClass& c =
            b.addRule(std::to_string(h) + headWord, [h](BallNumber n) { return n.head() == h; });
        // Tooltip and page show "2头（三门）" for h = 2, while the kill name and token keep the plain
        // label "2头".
        c.tooltipLabel = c.label + text::fromUtf8("（") +
                         text::fromUtf8(kGateNames[static_cast<std::size_t>(h)]) + text::fromUtf8("）");
        c.pageLabel = c.tooltipLabel;
        killAndToken(c, kGroupWaveHead);
    }

    b.beginFamily(AttributeFamily::HalfHead, "半头");
    for (int h = 0; h <= 4; ++h) {
        // Even before odd, so each head yields "h头双" then "h头单": ten classes in all.
        for (bool odd : {false, true}) {
            AttributeClass& c =
                b.addRule(std::to_string(h) + headWord + (odd ? oddWord : evenWord),
                          [h, odd](BallNumber n) { return n.head() == h && n.isOdd() == odd; });
            killAndToken(c, kGroupHalfHead);
        }
    }

    b.beginFamily(AttributeFamily::Wave, "波色");
    for (WaveColour colour : kWaveColours) {
        const std::string& name = waveColourName(colour);
        AttributeClass& c = b.add(name + "波"_gbk, numbersOf(colour));
        c.pageLabel = name;
        // The kill name and caption keep "红波" while the page label and token drop the 波.
        setKill(c, c.label, c.label, kGroupWaveHead);
        c.statsToken = name;
    }

    b.beginFamily(AttributeFamily::HalfWave, "半波");
    for (WaveColour colour : kWaveColours) {
        for (bool odd : {false, true}) {
            AttributeClass& c = b.add(
                waveColourName(colour) + (odd ? oddWord : evenWord),
                numbersOf(colour) & NumberSet::matching([odd](BallNumber n) { return n.isOdd() == odd; }));
            killAndToken(c, kGroupSizeHalfWave);
        }
    }

    b.beginFamily(AttributeFamily::SizeParity, "半单双");
    for (bool big : {false, true}) {
        for (bool odd : {false, true}) {
            AttributeClass& c =
                b.addRule((big ? bigWord : smallWord) + (odd ? oddWord : evenWord),
                          [big, odd](BallNumber n) { return n.isBig() == big && n.isOdd() == odd; });
            killAndToken(c, kGroupParityWild);
        }
    }

    struct ModFamily {
        AttributeFamily id;
        const char* name;
        int modulus;
        const char* group;
    };
    const std::array<ModFamily, 4> modFamilies = {{
        {AttributeFamily::Mod3, "模三", 3, kGroupMod34},
        {AttributeFamily::Mod4, "模四", 4, kGroupMod34},
        {AttributeFamily::Mod6, "模六", 6, kGroupMod6},
        {AttributeFamily::Mod7, "模七", 7, kGroupMod7},
    }};
    for (const ModFamily& mod : modFamilies) {
        b.beginFamily(mod.id, mod.name);
        for (int r = 0; r < mod.modulus; ++r) {
            const int m = mod.modulus;
            // For m = 7, r = 0: label "7余0", holding 7, 14, ..., 49. The labels stay unique across
            // moduli because the modulus leads.
            AttributeClass& c = b.addRule(std::to_string(m) + "余"_gbk + std::to_string(r),
                                          [m, r](BallNumber n) { return n.value() % m == r; });
            killAndToken(c, mod.group);
        }
    }

    b.beginFamily(AttributeFamily::Parity, "单双");
    // Two-class families list in this order, which is the order classOf tries them.
    killAndToken(b.addRule(oddWord, [](BallNumber n) { return n.isOdd(); }), kGroupParityWild);
    killAndToken(b.addRule(evenWord, [](BallNumber n) { return !n.isOdd(); }), kGroupParityWild);

    b.beginFamily(AttributeFamily::SumParity, "合单双");
    killAndToken(b.addRule(sumWord + oddWord, [](BallNumber n) { return n.digitSum() % 2 == 1; }),
                 kGroupSums);
    killAndToken(b.addRule(sumWord + evenWord, [](BallNumber n) { return n.digitSum() % 2 == 0; }),
                 kGroupSums);

    b.beginFamily(AttributeFamily::Size, "大小");
    killAndToken(b.addRule(smallWord, [](BallNumber n) { return !n.isBig(); }), kGroupSizeHalfWave);
    killAndToken(b.addRule(bigWord, [](BallNumber n) { return n.isBig(); }), kGroupSizeHalfWave);

    b.beginFamily(AttributeFamily::TailSize, "大小尾");
    killAndToken(b.addRule(smallWord + tailWord, [](BallNumber n) { return !n.isBigTail(); }), kGroupTails);
    killAndToken(b.addRule(bigWord + tailWord, [](BallNumber n) { return n.isBigTail(); }), kGroupTails);

    b.beginFamily(AttributeFamily::SumSize, "合大小");
    killAndToken(b.addRule(sumWord + smallWord, [](BallNumber n) { return !n.isBigSum(); }), kGroupSums);
    killAndToken(b.addRule(sumWord + bigWord, [](BallNumber n) { return n.isBigSum(); }), kGroupSums);

    b.beginFamily(AttributeFamily::Position, "码类");
    for (const PositionClassDef& def : kPositionClasses) {
        // No kill or token is set, so these classes are found only by label and get no kill or
        // token-button tooltip.
        b.add(text::fromUtf8(def.label), def.numbers);
    }
}

} // namespace

// Only the year number is kept; the table is used during building and not stored.
AttributeCatalogue::AttributeCatalogue(const YearTable& year) : year_(year.year())
{
    Builder builder(year);
    buildCatalogue(builder);
    classes_ = builder.takeClasses();
    families_ = builder.takeFamilies();

    // Every label of a class finds it; the first class to claim a text keeps it (the catalogue's
    // labels are unique, which the tests check).
    for (std::size_t i = 0; i < classes_.size(); ++i) {
        const AttributeClass& c = classes_[i];
        // try_emplace never overwrites, so a text shared within one class (label equal to page
        // label) is simply skipped, and across classes the earlier class wins.
        byLabel_.try_emplace(c.label, i);
        byLabel_.try_emplace(c.tooltipLabel, i);
        byLabel_.try_emplace(c.pageLabel, i);
        if (c.statsToken) {
            byLabel_.try_emplace(*c.statsToken, i);
        }
        if (c.kill) {
            byLabel_.try_emplace(c.kill->name, i);
        }
    }
}

const AttributeFamilyInfo& AttributeCatalogue::family(AttributeFamily id) const
{
    // Relies on families_ being in enum order. at throws std::out_of_range for an id beyond the
    // built families.
    return families_.at(static_cast<std::size_t>(id));
}

std::span<const AttributeClass> AttributeCatalogue::classesOf(AttributeFamily id) const
{
    const AttributeFamilyInfo& f = family(id);
    // The family's contiguous run of classes; the span stays valid as long as the catalogue does.
    return std::span<const AttributeClass>(classes_).subspan(f.first, f.count);
}

const AttributeClass* AttributeCatalogue::find(std::string_view label) const
{
    // std::less<> lets the map compare a string_view directly, without building a std::string.
    const auto it = byLabel_.find(label);
    // The pointer points into classes_ and lives as long as the catalogue.
    return it == byLabel_.end() ? nullptr : &classes_[it->second];
}

std::optional<NumberSet> AttributeCatalogue::numbersOf(std::string_view label) const
{
    const AttributeClass* c = find(label);
    if (c == nullptr) {
        return std::nullopt;
    }
    // Returns a copy of the class's set, so callers can change it freely.
    return c->numbers;
}

const AttributeClass& AttributeCatalogue::classOf(AttributeFamily id, BallNumber n) const
{
    const std::span<const AttributeClass> members = classesOf(id);
    for (const AttributeClass& c : members) {
        if (c.numbers.contains(n)) {
            return c;
        }
    }
    // Every family covers 1..49 (checked by the tests); keep a defined answer all the same.
    return members.front();
}

const AttributeCatalogue& attributeCatalogue()
{
    // The lambda builds a catalogue from the year table in use; forYearInUse decides when it runs
    // and keeps the result.
    return forYearInUse<AttributeCatalogue>([] { return AttributeCatalogue(yearTableInUse()); });
}

} // namespace helvord
