#include "board/pick_board.h"

#include "board/ball_pictures.h"
#include "model/ball_number.h"
#include "text/gbk.h"

namespace helvord::board {

using namespace helvord::literals;

PickBoard::PickBoard(BoardSurface& surface) : surface_(surface) {}

bool PickBoard::isLive(int n) const
{
    const std::string_view shown = surface_.numberPicture(n);
    const std::string_view live = BallPictures::live(n);
    // A killed picture is far shorter than any live one, so most checks end at the length.
    return shown.size() == live.size() && shown == live;
}

void PickBoard::strike(int n)
{
    surface_.setNumberPicture(n, BallPictures::killed());
}

void PickBoard::restore(int n)
{
    surface_.setNumberPicture(n, BallPictures::live(n));
}

void PickBoard::strike(const NumberSet& numbers)
{
    for (BallNumber n : numbers) {
        strike(n.value());
    }
}

void PickBoard::restore(const NumberSet& numbers)
{
    for (BallNumber n : numbers) {
        restore(n.value());
    }
}

void PickBoard::toggle(int n)
{
    if (isLive(n)) {
        strike(n);
    } else {
        restore(n);
    }
}

void PickBoard::strikeSlot(int slot)
{
    surface_.setSlotChecked(slot, true);
    surface_.setSlotHoverColour(slot, kStruckSlotColour);
    strike(numbersOfSlot(slot));
}

void PickBoard::releaseSlot(int slot)
{
    surface_.setSlotChecked(slot, false);
    surface_.setSlotHoverColour(slot, 0);
    restore(numbersOfSlot(slot));
}

void PickBoard::recount()
{
    surface_.processEvents();
    int live = 0;
    for (int n = 1; n <= 49; ++n) {
        if (isLive(n)) {
            ++live;
        }
    }
    remaining_ = live;
    static const std::string prefix = "号码数："_gbk;
    static const std::string suffix = "码"_gbk;
    surface_.setCountText(prefix + std::to_string(live) + suffix);
}

} // namespace helvord::board
