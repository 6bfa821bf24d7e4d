#pragma once
// The 120 kill check boxes beside the board, in thirteen group boxes, and the handlers of the
// kill check boxes and the zodiac buttons.

#include "board/pick_board.h"
#include "model/attribute_catalogue.h"

#include <string>
#include <vector>

namespace helvord::board {

struct KillOption {
    const AttributeClass* attribute = nullptr; // the class it strikes
    std::string controlName; // "A选择框_" + suffix, UTF-8 (an objectName)
    std::string caption;     // GBK
    std::vector<ZodiacSlot> zodiacSlots; // zodiac slots struck along with the numbers, ascending
};

struct KillGroup {
    std::string boxName; // "A分组框2", UTF-8 (an objectName)
    std::string caption; // GBK
    std::vector<KillOption> options; // in layout order
    // The 杀五行 group shows its number elements beside "(号码)" and its zodiac elements beside
    // "(生肖)": the index of the first zodiac-element option, or options.size().
    std::size_t secondRowStart = 0;
};

// The thirteen groups in the order of the window layout; 120 options in all.
const std::vector<KillGroup>& killGroups();

// The kill check box with that objectName, or nullptr.
const KillOption* findKillOption(std::string_view controlName);

// A kill check box was clicked; checked is its new state. Unchecking re-opens every number of
// the option and releases its slots, whatever else is checked: the options do not compose as sets.
void applyKillOption(PickBoard& board, BoardSurface& surface, const KillOption& option, bool checked);

// A zodiac button was clicked; checked is its new state.
void applyZodiacButton(PickBoard& board, BoardSurface& surface, ZodiacSlot slot, bool checked);

} // namespace helvord::board
