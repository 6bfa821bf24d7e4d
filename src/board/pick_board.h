#pragma once
// The pick board: 49 number buttons whose pictures are the board's state, 12 zodiac-slot buttons,
// and the periodic recount of the numbers still in play.

#include "model/ball_number.h"

#include <string>
#include <string_view>

namespace helvord::board {

// What the board reads and writes in the window.
class BoardSurface {
public:
    virtual ~BoardSurface() = default;
    // The picture shown by number button n (H01..H49), as GIF bytes.
    virtual void setNumberPicture(int n, std::string_view gif) = 0;
    virtual std::string_view numberPicture(int n) const = 0;
    // Zodiac button p (肖01..肖12): checked flag and the caption colour under the pointer (0xRRGGBB).
    virtual void setSlotChecked(int slot, bool checked) = 0;
    virtual bool slotChecked(int slot) const = 0;
    virtual void setSlotHoverColour(int slot, int rgb) = 0;
    // The count label A标签10 (GBK).
    virtual void setCountText(const std::string& text) = 0;
    virtual void processEvents() = 0;
};

constexpr int kStruckSlotColour = 0x808080;

class PickBoard {
public:
    explicit PickBoard(BoardSurface& surface);

    // True when button n shows exactly the live picture of n (lengths compared first).
    bool isLive(int n) const;
    void strike(int n);
    void restore(int n);
    // The same for each member of a set, in ascending order.
    void strike(const NumberSet& numbers);
    void restore(const NumberSet& numbers);
    void toggle(int n);
    void strikeSlot(int slot);
    void releaseSlot(int slot);

    // The tick of A时钟1: counts the live numbers into remainingCount() and the count label.
    void recount();
    int remainingCount() const { return remaining_; }

private:
    BoardSurface& surface_;
    int remaining_ = 0;
};

} // namespace helvord::board
