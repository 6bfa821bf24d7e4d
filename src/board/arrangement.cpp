/*
 * Switches the board between arranging by zodiac and arranging by number through an
 * ArrangementSurface, and keeps its two check boxes and the count label's position in step with
 * the choice. arrange places each of the kZodiacSlotCount slot columns at its x position. choose,
 * called from the box click handlers, arranges first and then sets the boxes.
 * applyStoredArrangement does the same from a stored setting, but sets the boxes before arranging.
 */
#include "board/arrangement.h"

#include "text/gbk.h"

#include <string>

namespace helvord::board {

namespace {

void arrange(ArrangementSurface& surface, Arrangement arrangement)
{
    surface.processEvents();
    for (int column = 0; column < kZodiacSlotCount; ++column) {
        // Each chart column position gets the slot that the arrangement puts there.
        surface.setSlotColumnX(slotOfColumn(arrangement, column), columnX(column));
    }
}

void choose(ArrangementSurface& surface, Arrangement arrangement)
{
    if (arrangement == Arrangement::ByZodiac) {
        arrangeByZodiac(surface);
    } else {
        arrangeByNumber(surface);
    }
    surface.setZodiacBoxChecked(arrangement == Arrangement::ByZodiac);
    surface.setNumberBoxChecked(arrangement == Arrangement::ByNumber);
    surface.setCountLabelX(countLabelX(arrangement));
}

} // namespace

Arrangement arrangementFromSetting(const std::string& value)
{
    static const std::string zodiac = text::fromUtf8("生肖");
    // Only the GBK text "生肖" selects the zodiac order; any other value, the empty one included,
    // selects the number order.
    return value == zodiac ? Arrangement::ByZodiac : Arrangement::ByNumber;
}

void arrangeByZodiac(ArrangementSurface& surface)
{
    arrange(surface, Arrangement::ByZodiac);
}

void arrangeByNumber(ArrangementSurface& surface)
{
    arrange(surface, Arrangement::ByNumber);
}

void zodiacBoxClicked(ArrangementSurface& surface)
{
    // A checked zodiac box means zodiac and an unchecked one means number, so the two boxes act as
    // a pair with exactly one checked afterwards.
    choose(surface, surface.zodiacBoxChecked() ? Arrangement::ByZodiac : Arrangement::ByNumber);
}

void numberBoxClicked(ArrangementSurface& surface)
{
    choose(surface, surface.numberBoxChecked() ? Arrangement::ByNumber : Arrangement::ByZodiac);
}

void applyStoredArrangement(ArrangementSurface& surface, const std::string& value)
{
    const Arrangement arrangement = arrangementFromSetting(value);
    surface.setZodiacBoxChecked(arrangement == Arrangement::ByZodiac);
    surface.setNumberBoxChecked(arrangement == Arrangement::ByNumber);
    surface.setCountLabelX(countLabelX(arrangement));
    if (arrangement == Arrangement::ByZodiac) {
        arrangeByZodiac(surface);
    } else {
        arrangeByNumber(surface);
    }
}

} // namespace helvord::board
