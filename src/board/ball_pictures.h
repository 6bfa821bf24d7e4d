#pragma once
// The pictures of the pick board and the records grid: one live ball per number and one killed
// picture shared by all numbers. All 50 encodings differ, because a number's state is decided by
// comparing the bytes its button shows with these.

#include <string_view>

namespace helvord::board {

class BallPictures {
public:
    // The live picture of number n (1..49): GIF bytes built into the program.
    static std::string_view live(int n);
    // The killed picture: GIF bytes built into the program.
    static std::string_view killed();
};

} // namespace helvord::board
