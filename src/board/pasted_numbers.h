#pragma once
// Kill or keep the numbers of a pasted list (the group 杀码、出码 of the pick board).

#include "board/pick_board.h"

#include <string>
#include <string_view>

namespace helvord::board {

// The hint the list box shows until the player pastes a list (GBK).
const std::string& pastedNumbersHint();

// True when the GBK text mentions n: its two ASCII digits ("07") occur anywhere in it, or, when
// they do not, its two full-width digits ("０７"); separators play no part.
bool mentionsNumber(std::string_view text, int n);

// 杀码 strikes the mentioned numbers, 出码 restores them; without the cumulative flag every other
// number gets the opposite, so the board shows exactly the list or exactly its complement.
void applyPastedNumbers(PickBoard& board, BoardSurface& surface, std::string_view text, bool killMode,
                        bool cumulative);

} // namespace helvord::board
