#pragma once
// The two arrangements of the board's twelve columns: by number (slot 1 first) or in the order of
// the zodiac cycle (鼠 牛 虎 兔 …).

#include "model/ball_number.h"

#include <array>
#include <string>

namespace helvord::board {

enum class Arrangement { ByNumber, ByZodiac };

constexpr int kFirstColumnX = 20;
constexpr int kColumnStep = 42;
constexpr int kCountLabelXByNumber = 146;
constexpr int kCountLabelXByZodiac = 20;

// The slot standing in column c (0..11).
constexpr ZodiacSlot slotOfColumn(Arrangement arrangement, int column)
{
    constexpr std::array<ZodiacSlot, 12> byZodiac = {5, 4, 3, 2, 1, 12, 11, 10, 9, 8, 7, 6};
    return arrangement == Arrangement::ByNumber ? column + 1 : byZodiac[static_cast<std::size_t>(column)];
}

constexpr int columnX(int column) { return kFirstColumnX + kColumnStep * column; }

constexpr int countLabelX(Arrangement arrangement)
{
    return arrangement == Arrangement::ByNumber ? kCountLabelXByNumber : kCountLabelXByZodiac;
}

// The stored value "排列" (GBK): only "生肖" selects the zodiac arrangement.
Arrangement arrangementFromSetting(const std::string& value);

// What the arrangement moves: a column (zodiac button and number buttons of a slot), the count
// label, and the two settings check boxes that choose it.
class ArrangementSurface {
public:
    virtual ~ArrangementSurface() = default;
    virtual void processEvents() = 0;
    virtual void setSlotColumnX(ZodiacSlot slot, int x) = 0;
    virtual void setCountLabelX(int x) = 0;
    virtual bool zodiacBoxChecked() const = 0; // F选择框_挑码面版排列1生肖
    virtual bool numberBoxChecked() const = 0; // F选择框_挑码面版排列2号码
    virtual void setZodiacBoxChecked(bool checked) = 0;
    virtual void setNumberBoxChecked(bool checked) = 0;
};

void arrangeByZodiac(ArrangementSurface& surface);
void arrangeByNumber(ArrangementSurface& surface);

// Click handlers of the two settings boxes; the toolkit has already flipped the clicked box.
void zodiacBoxClicked(ArrangementSurface& surface);
void numberBoxClicked(ArrangementSurface& surface);

// The start-up step: applies the stored value.
void applyStoredArrangement(ArrangementSurface& surface, const std::string& value);

} // namespace helvord::board
