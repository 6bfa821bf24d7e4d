/*
 * Checks the embedded ball pictures and the program icons at byte level. The 49 live pictures and
 * the killed picture from BallPictures must each be a GIF89a with a 36 by 36 logical screen and a
 * closing trailer, all fifty must differ, and numbers outside 1..49 must give an empty picture.
 * The window icon PNG is read from the embedded files and its size taken from the IHDR chunk. The
 * Windows icon file is walked entry by entry, and each offset is checked against the running end
 * of the pictures before it, so the pictures must sit back to back and fill the file exactly.
 */
#include "assets/embedded.h"
#include "board/ball_pictures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

using helvord::board::BallPictures;

// Logical screen width and height: bytes 6..9 of a GIF, little-endian.
int screenWidth(std::string_view gif)
{
    // The low byte comes first. For example, bytes 0x24 0x00 give 36.
    return static_cast<unsigned char>(gif[6]) | static_cast<unsigned char>(gif[7]) << 8;
}

int screenHeight(std::string_view gif)
{
    return static_cast<unsigned char>(gif[8]) | static_cast<unsigned char>(gif[9]) << 8;
}

std::vector<std::string_view> allPictures()
{
    std::vector<std::string_view> pictures;
    // Indices 0 to 48 hold numbers 1 to 49 and index 49 holds the killed picture. The SCOPED_TRACE
    // in the test relies on this layout.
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
        // Requiring more than ten bytes keeps the reads at offsets 6 to 9 in range.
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
    // string_view compares by content, so two equal encodings at different addresses still
    // collapse into one entry.
    const std::set<std::string_view> distinct(pictures.begin(), pictures.end());
    EXPECT_EQ(distinct.size(), pictures.size());
}

TEST(BallPictures, NumbersOutsideOneToFortyNineHaveNoPicture)
{
    EXPECT_TRUE(BallPictures::live(0).empty());
    EXPECT_TRUE(BallPictures::live(50).empty());
    EXPECT_TRUE(BallPictures::live(-1).empty());
}

// Reads count bytes from the highest address down, shifting each one in. For example, bytes 0x10
// 0x02 give 0x0210, which is 528.
std::uint32_t littleEndian(std::string_view bytes, std::size_t at, int count)
{
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) {
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

std::uint32_t bigEndian32(std::string_view bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

// Width and height from a PNG's header chunk, which follows the 8-byte signature.
struct PngSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

PngSize pngSize(std::string_view png)
{
    static constexpr std::string_view signature("\x89PNG\r\n\x1a\n", 8);
    // Returns a zero size for data that is too short, lacks the signature, or does not have IHDR
    // as its first chunk type. Width and height follow the 8-byte signature, the 4-byte chunk
    // length and the 4-byte type.
    if (png.size() < 24 || png.substr(0, 8) != signature || png.substr(12, 4) != "IHDR") {
        return {};
    }
    return {bigEndian32(png, 16), bigEndian32(png, 20)};
}

TEST(ProgramIcon, WindowIconIsA256PixelPng)
{
    const PngSize size = pngSize(helvord::embeddedFile("app/helvord.png"));
    EXPECT_EQ(size.width, 256u);
    EXPECT_EQ(size.height, 256u);
}

// The Windows icon file: a header (0, 1, count), one 16-byte entry per picture (width and height,
// 0 meaning 256; 32 bits per pixel; size and offset of its data), then the pictures, each a PNG of
// the entry's size; together they fill the file exactly.
TEST(ProgramIcon, WindowsIconFileHoldsSevenPngSizes)
{
    std::ifstream in(HELVORD_ICON_FILE, std::ios::binary);
    ASSERT_TRUE(in) << HELVORD_ICON_FILE;
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(file.size(), 6u);
    EXPECT_EQ(littleEndian(file, 0, 2), 0u);
    EXPECT_EQ(littleEndian(file, 2, 2), 1u);
    const std::uint32_t count = littleEndian(file, 4, 2);
    ASSERT_EQ(count, 7u);
    const std::vector<std::uint32_t> sides{16, 24, 32, 48, 64, 128, 256};
    // Picture data starts right after the 6-byte header and the entries: 6 + 16 × 7 = 118 bytes.
    std::size_t expectedOffset = 6 + 16 * count;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t entry = 6 + 16 * i;
        // A width or height byte of 0 stands for 256, so the 256-pixel entry is read correctly.
        const std::uint32_t width = littleEndian(file, entry, 1) == 0 ? 256 : littleEndian(file, entry, 1);
        const std::uint32_t height = littleEndian(file, entry + 1, 1) == 0 ? 256 : littleEndian(file, entry + 1, 1);
        EXPECT_EQ(width, sides[i]);
        EXPECT_EQ(height, sides[i]);
        // The bits per pixel sit at byte 6 of each entry.
        EXPECT_EQ(littleEndian(file, entry + 6, 2), 32u);
        const std::uint32_t size = littleEndian(file, entry + 8, 4);
        const std::uint32_t offset = littleEndian(file, entry + 12, 4);
        ASSERT_EQ(offset, expectedOffset);
        // This is checked before the substring is taken, so an entry pointing past the end stops
        // the test.
        ASSERT_LE(offset + size, file.size());
        const PngSize png = pngSize(std::string_view(file).substr(offset, size));
        EXPECT_EQ(png.width, sides[i]);
        EXPECT_EQ(png.height, sides[i]);
        // The next entry must start where this picture ends. After the last entry, the running
        // offset must equal the file size.
        expectedOffset += size;
    }
    EXPECT_EQ(expectedOffset, file.size());
}

} // namespace
