#include "board/ball_pictures.h"

#include "assets/embedded.h"

#include <array>
#include <string>

namespace helvord::board {

std::string_view BallPictures::live(int n)
{
    static const auto pictures = [] {
        std::array<std::string_view, 50> all{};
        for (int i = 1; i <= 49; ++i) {
            const std::string name = std::string("balls/") + (i < 10 ? "0" : "") + std::to_string(i) + ".gif";
            all[static_cast<std::size_t>(i)] = embeddedFile(name);
        }
        return all;
    }();
    return (n >= 1 && n <= 49) ? pictures[static_cast<std::size_t>(n)] : std::string_view{};
}

std::string_view BallPictures::killed()
{
    static const std::string_view picture = embeddedFile("balls/killed.gif");
    return picture;
}

} // namespace helvord::board
