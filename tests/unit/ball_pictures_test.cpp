#include "board/ball_pictures.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

using helvord::board::BallPictures;

// Logical screen width and height: bytes 6..9 of a GIF, little-endian.
int screenWidth(std::string_view gif)
{
    return static_cast<unsigned char>(gif[6]) | static_cast<unsigned char>(gif[7]) << 8;
}

int screenHeight(std::string_view gif)
{
    return static_cast<unsigned char>(gif[8]) | static_cast<unsigned char>(gif[9]) << 8;
}

std::vector<std::string_view> allPictures()
{
    std::vector<std::string_view> pictures;
    for (int n = 1; n <= 49; ++n) {
        pictures.push_back(BallPictures::live(n));
    }
    pictures.push_back(BallPictures::killed());
    return pictures;
}

TEST(BallPictures, EveryPictureIsA36By36Gif89a)
{
    const auto pictures = allPictures();
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const std::string_view gif = pictures[i];
        SCOPED_TRACE(i < 49 ? "live " + std::to_string(i + 1) : std::string("killed"));
        ASSERT_GT(gif.size(), 10U);
        EXPECT_EQ(gif.substr(0, 6), "GIF89a");
        EXPECT_EQ(screenWidth(gif), 36);
        EXPECT_EQ(screenHeight(gif), 36);
        EXPECT_EQ(gif.back(), ';') << "the trailer ends every GIF";
    }
}

// A number's state is read back by comparing bytes, so no two pictures may be equal.
TEST(BallPictures, AllFiftyEncodingsDiffer)
{
    const auto pictures = allPictures();
    const std::set<std::string_view> distinct(pictures.begin(), pictures.end());
    EXPECT_EQ(distinct.size(), pictures.size());
}

TEST(BallPictures, NumbersOutsideOneToFortyNineHaveNoPicture)
{
    EXPECT_TRUE(BallPictures::live(0).empty());
    EXPECT_TRUE(BallPictures::live(50).empty());
    EXPECT_TRUE(BallPictures::live(-1).empty());
}

} // namespace
