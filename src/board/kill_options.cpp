#include "board/kill_options.h"

#include "text/gbk.h"

#include <stdexcept>

namespace helvord::board {

namespace {

struct GroupLayout {
    const char* boxName;
    const char* caption;
    std::vector<const char*> suffixes; // kill check-box names, in layout order
    const char* secondRowFirst = nullptr;
};

// The window layout of the kill groups; captions and numbers come from the catalogue.
const std::vector<GroupLayout>& groupLayouts()
{
    static const std::vector<GroupLayout> layouts = {
        {"A分组框2", "杀大小尾、尾数", {"小尾", "大尾", "尾0", "尾1", "尾2", "尾3", "尾4", "尾9", "尾8", "尾7", "尾6", "尾5"}},
        {"A分组框6", "杀合数", {"合小", "合大", "合双", "合单", "合1", "合2", "合3", "合4", "合5", "合10", "合9", "合8",
                               "合7", "合6", "合11", "合12", "合13"}},
        {"A分组框10", "杀大小、半波", {"小", "大", "红单", "蓝单", "绿单", "绿双", "蓝双", "红双"}},
        {"A分组框11", "杀半头", {"4头双", "4头单", "3头双", "3头单", "2头双", "2头单", "1头双", "1头单", "0头双", "0头单"}},
        {"A分组框3", "杀合尾", {"0合尾", "1合尾", "2合尾", "3合尾", "4合尾", "9合尾", "8合尾", "7合尾", "6合尾", "5合尾"}},
        {"A分组框1", "杀五行", {"金号", "木号", "水号", "火号", "土号", "土肖", "火肖", "水肖", "木肖", "金肖"}, "土肖"},
        {"A分组框9", "杀单双、家野、半单双", {"野兽", "家畜", "双", "单", "小单", "小双", "大单", "大双"}},
        {"A分组框4", "杀波色、头数（门数）", {"0头", "1头", "2头", "3头", "4头", "红波", "蓝波", "绿波"}},
        {"A分组框15", "杀阴阳肖、吉凶肖、单双笔画肖", {"双笔画生肖", "单笔画生肖", "凶肖", "阳肖", "吉肖", "阴肖"}},
        {"A分组框8", "杀段数、天地肖、前后肖", {"天肖", "地肖", "前肖", "后肖", "7段", "6段", "5段", "4段", "3段", "2段", "1段"}},
        {"A分组框12", "杀模三、模四", {"4余3", "4余2", "4余1", "4余0", "3余2", "3余1", "3余0"}},
        {"A分组框7", "杀模六", {"6余5", "6余4", "6余3", "6余2", "6余1", "6余0"}},
        {"A分组框5", "杀模七", {"7余6", "7余5", "7余4", "7余3", "7余2", "7余1", "7余0"}},
    };
    return layouts;
}

// The zodiac families and the remainders 3, 4 and 6 strike whole slots with their numbers; the
// other options (单 and 双 and 模七 among them) strike numbers only.
bool strikesSlots(AttributeFamily family)
{
    switch (family) {
    case AttributeFamily::ZodiacElement:
    case AttributeFamily::HeavenEarth:
    case AttributeFamily::FrontBack:
    case AttributeFamily::DomesticWild:
    case AttributeFamily::YinYang:
    case AttributeFamily::Fortune:
    case AttributeFamily::Strokes:
    case AttributeFamily::Mod3:
    case AttributeFamily::Mod4:
    case AttributeFamily::Mod6:
        return true;
    default:
        return false;
    }
}

std::vector<KillGroup> buildGroups()
{
    const AttributeCatalogue& catalogue = attributeCatalogue();
    std::vector<KillGroup> groups;
    for (const GroupLayout& layout : groupLayouts()) {
        KillGroup group;
        group.boxName = layout.boxName;
        group.caption = text::fromUtf8(layout.caption);
        for (const char* suffix : layout.suffixes) {
            const std::string name = text::fromUtf8(suffix);
            const AttributeClass* attribute = catalogue.find(name);
            if (!attribute || !attribute->kill || attribute->kill->name != name ||
                attribute->kill->group != group.caption) {
                throw std::logic_error("kill option without its class in the catalogue");
            }
            if (layout.secondRowFirst && std::string_view(suffix) == layout.secondRowFirst) {
                group.secondRowStart = group.options.size();
            }
            KillOption option;
            option.attribute = attribute;
            option.controlName = std::string("A选择框_") + suffix;
            option.caption = attribute->kill->caption;
            if (strikesSlots(attribute->family)) {
                option.zodiacSlots = slotsCoveredBy(attribute->numbers);
            }
            group.options.push_back(std::move(option));
        }
        if (!layout.secondRowFirst) {
            group.secondRowStart = group.options.size();
        }
        groups.push_back(std::move(group));
    }
    return groups;
}

} // namespace

const std::vector<KillGroup>& killGroups()
{
    return forYearInUse<std::vector<KillGroup>>(buildGroups);
}

const KillOption* findKillOption(std::string_view controlName)
{
    for (const KillGroup& group : killGroups()) {
        for (const KillOption& option : group.options) {
            if (option.controlName == controlName) {
                return &option;
            }
        }
    }
    return nullptr;
}

void applyKillOption(PickBoard& board, BoardSurface& surface, const KillOption& option, bool checked)
{
    surface.processEvents();
    for (ZodiacSlot slot : option.zodiacSlots) {
        surface.setSlotChecked(slot, checked);
    }
    for (ZodiacSlot slot : option.zodiacSlots) {
        surface.setSlotHoverColour(slot, checked ? kStruckSlotColour : 0);
    }
    if (checked) {
        board.strike(option.attribute->numbers);
    } else {
        board.restore(option.attribute->numbers);
    }
}

void applyZodiacButton(PickBoard& board, BoardSurface& surface, ZodiacSlot slot, bool checked)
{
    surface.processEvents();
    surface.setSlotHoverColour(slot, checked ? kStruckSlotColour : 0);
    if (checked) {
        board.strike(numbersOfSlot(slot));
    } else {
        board.restore(numbersOfSlot(slot));
    }
}

} // namespace helvord::board
