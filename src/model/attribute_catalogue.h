#pragma once
// The single list of named attribute classes ("红单", "3余0", "天肖", "7段" ...): each with its
// numbers and the label it carries in every place of the program (tooltips, the attribute page,
// the kill check boxes and their group boxes, the statistics tokens). Kill options, tooltips, the
// attribute page, the statistics class words and the record columns all take their classes here.

#include "model/ball_number.h"
#include "model/year_table.h"

#include <cstddef>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace helvord {

// The families, in the order of the attribute page.
enum class AttributeFamily {
    Tail,          // 尾数: 0尾 .. 9尾
    SumTail,       // 合尾: 0合尾 .. 9合尾
    DigitSum,      // 合数: 01合 .. 13合
    NumberElement, // 五行 (numbers, the year's element table): 金号 .. 土号
    ZodiacElement, // 五行肖: 金肖 .. 土肖
    Slot,          // 生肖 (slots): 01肖 .. 12肖
    HeavenEarth,   // 天地肖
    FrontBack,     // 前后肖
    DomesticWild,  // 家野
    YinYang,       // 阴阳肖
    Fortune,       // 吉凶肖
    Strokes,       // 笔画肖
    Segment,       // 段数: 1段 .. 7段
    Head,          // 头数（门数）: 0头 .. 4头
    HalfHead,      // 半头: 0头双 0头单 .. 4头双 4头单
    Wave,          // 波色: 红波 蓝波 绿波
    HalfWave,      // 半波: 红双 红单 蓝双 蓝单 绿双 绿单
    SizeParity,    // 半单双: 小双 小单 大双 大单
    Mod3,          // 模三: 3余0 .. 3余2
    Mod4,          // 模四: 4余0 .. 4余3
    Mod6,          // 模六: 6余0 .. 6余5
    Mod7,          // 模七: 7余0 .. 7余6
    Parity,        // 单双: 单 双
    SumParity,     // 合单双: 合单 合双
    Size,          // 大小: 小 大
    TailSize,      // 大小尾: 小尾 大尾
    SumSize,       // 合大小: 合小 合大
    Position,      // 码类: 东　码 .. 右边码 (attribute page only)
};
constexpr std::size_t kAttributeFamilyCount = 28;

// The kill check box that strikes a class on the pick board.
struct KillCheckBox {
    std::string name; // suffix of the control name "A选择框_" + name ("尾0", "合13", "金号", "红单")
    std::string caption; // shown beside the box, often shorter than the label ("0", "13", "金")
    std::string group;   // caption of the group box holding it ("杀大小尾、尾数")
};

// One named class. All texts are GBK.
struct AttributeClass {
    AttributeFamily family;
    std::string label;        // the class's own label, unique in the catalogue ("01合", "金号", "01肖")
    std::string tooltipLabel; // in tooltips ("0头（一门）"; a slot: its sign, as on the zodiac button)
    std::string pageLabel;    // on the attribute page ("红" for 红波, "金" for 金号, "01肖")
    std::optional<KillCheckBox> kill;      // none for the slots and the 码类 classes
    std::optional<std::string> statsToken; // the statistics class word that expands to it ("1合")
    std::vector<Zodiac> signs;             // zodiac classes: their signs in listed order; a slot: its sign
    ZodiacSlot slot = 0;                   // the slot family only: the slot (button 肖01 .. 肖12)
    NumberSet numbers;

    int size() const { return numbers.size(); }
};

struct AttributeFamilyInfo {
    AttributeFamily id;
    std::string name;      // "尾数", "头数（门数）", "码类"
    std::size_t first = 0; // index of its first class in AttributeCatalogue::classes()
    std::size_t count = 0;
};

class AttributeCatalogue {
public:
    // All sets computed by the rules, the zodiac and element classes under the given year's table.
    explicit AttributeCatalogue(const YearTable& year = yearTableInUse());

    int year() const { return year_; }

    // Every class, family by family, in catalogue order.
    const std::vector<AttributeClass>& classes() const { return classes_; }
    // The families in the order of the attribute page.
    const std::vector<AttributeFamilyInfo>& families() const { return families_; }
    const AttributeFamilyInfo& family(AttributeFamily id) const;
    std::span<const AttributeClass> classesOf(AttributeFamily id) const;

    // The class carrying the label in any place: its own label, tooltip or page label, statistics
    // token or kill check-box name. Kill captions ("0", "金") are not unique and are not searched.
    const AttributeClass* find(std::string_view label) const;
    // The class's numbers by any label as above; none for an unknown label.
    std::optional<NumberSet> numbersOf(std::string_view label) const;

    // The first class of the family, in catalogue order, that holds the number. The families other
    // than 码类 partition 1..49, so there it is the number's class (0头, 9尾, 13合, 单, 红波 ...).
    const AttributeClass& classOf(AttributeFamily id, BallNumber n) const;

private:
    int year_;
    std::vector<AttributeClass> classes_;
    std::vector<AttributeFamilyInfo> families_;
    std::map<std::string, std::size_t, std::less<>> byLabel_;
};

// The catalogue of the year in use, built once for each year on first use.
const AttributeCatalogue& attributeCatalogue();

} // namespace helvord
