// The record file's cipher, line splitting and the parsing of a record line into grid columns.

#include "records/draw_record.h"
#include "records/rc4.h"
#include "records/record_file.h"
#include "text/gbk.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace helvord::records;
using namespace helvord::literals;

// Upper-case hex, high nibble first, two digits per byte: a byte of 0x3F gives "3F", so a cipher
// output of n bytes becomes 2n characters.
std::string hex(const std::string& bytes)
{
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Known key and plaintext pairs pin the keystream. Each output keeps the plaintext's length, so 9,
// 5 and 14 bytes give 18, 10 and 28 hex digits.
TEST(Rc4, PublishedTestVectors)
{
    EXPECT_EQ(hex(rc4("Key", "Plaintext")), "BBF316E8D940AF0AD3");
    EXPECT_EQ(hex(rc4("Wiki", "pedia")), "1021BF0420");
    EXPECT_EQ(hex(rc4("Secret", "Attack at dawn")), "459448701A190F4FA514250A38D4");
}

// rc4 with the same key undoes itself. The bytes i*7 run through every char value, zero included,
// because 7 and 256 share no factor; a zero byte in the data therefore neither shortens nor stops
// the cipher.
TEST(Rc4, RecordPasswordRoundTripKeepsLength)
{
    const std::string password = defaultRecordPassword();
    EXPECT_EQ(password.size(), 34u);
    std::string plain;
    for (int i = 0; i < 1000; ++i) {
        plain += static_cast<char>(i * 7);
    }
    const std::string cipher = rc4(password, plain);
    EXPECT_EQ(cipher.size(), plain.size());
    EXPECT_NE(cipher, plain);
    EXPECT_EQ(rc4(password, cipher), plain);
}

// decryptRecordText keeps only what comes before the first zero byte of the plaintext: the CR LF
// before it stays and "ignored" is dropped.
TEST(RecordFile, DecryptStopsAtFirstZeroByte)
{
    const std::string password = defaultRecordPassword();
    const std::string plain = std::string("abc\r\ndef") + '\0' + "ignored";
    EXPECT_EQ(decryptRecordText(rc4(password, plain), password), "abc\r\ndef");
}

// Only a CR LF pair ends a line. A final CR LF adds no empty line, an empty text gives no lines,
// and a lone CR or LF stays inside its line.
TEST(RecordFile, SplitLines)
{
    struct Case {
        std::string text;
        DrawHistory lines;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"\r\n", {""}},
        {"a\nb\rc", {"a\nb\rc"}},
        // A double-byte character whose trail byte is CR is never cut: 0x81 0x0D is no CR LF start.
        {std::string("x\x81\r\ny"), {std::string("x\x81\r\ny")}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(splitRecordLines(c.text), c.lines) << c.text;
    }
}

// The row number comes first, then the key, the date, the flats sorted with a trailing blank, and
// the flats as written. Column 8 is the flats plus the special: 5+12+34+1+45+23 = 120, plus 49
// gives 169. Columns 9 to 11 are the special's tens digit, its unit digit and their sum: 4, 9 and
// 13.
TEST(DrawRecordParse, WorkedExampleWithCommas)
{
    const std::string line = "2024018 20240113 05,12,34,01,45,23 49 龙 土"_gbk;
    const DrawRecord r = parseDrawRecord(line);
    const auto cols = recordColumnTexts(r, 7);
    const std::string expected[] = {
        "7", "2024018", "20240113", "01 05 12 23 34 45 ", "05,12,34,01,45,23", "49", "龙"_gbk, "土"_gbk, "169",
        "4头"_gbk, "9尾"_gbk, "13合"_gbk, "单"_gbk, "大"_gbk, "绿"_gbk, "合单"_gbk, "合大"_gbk, "大尾"_gbk, "野兽"_gbk,
    };
    for (int c = 0; c < kRecordColumnCount; ++c) {
        EXPECT_EQ(cols[static_cast<std::size_t>(c)], expected[c]) << "column " << c;
    }
    EXPECT_EQ(recordCellBackground(r, 12), (Rgb{192, 192, 192}));
    EXPECT_EQ(recordCellBackground(r, 13), (Rgb{192, 192, 192}));
    EXPECT_EQ(recordCellBackground(r, 14), (Rgb{0, 224, 128}));
    EXPECT_EQ(recordCellBackground(r, 18), (Rgb{236, 236, 236}));
    EXPECT_FALSE(recordCellBackground(r, 11).has_value());
}

// These specials sit on either side of the class lines. 24 and 25 differ in size, in unit-digit
// size and in digit-sum parity (6 against 7), while 10 and 01 put a zero in the unit or the tens
// digit.
TEST(DrawRecordParse, DerivedClassesAtTheirBounds)
{
    struct Case {
        const char* special;
        const char* zodiac;
        std::vector<const char*> expected; // columns 9..18
    };
    const Case cases[] = {
        {"10", "牛", {"1头", "0尾", "1合", "双", "小", "蓝", "合单", "合小", "小尾", "家畜"}},
        {"24", "猪", {"2头", "4尾", "6合", "双", "小", "红", "合双", "合小", "小尾", "家畜"}},
        {"25", "鼠", {"2头", "5尾", "7合", "单", "大", "蓝", "合单", "合大", "大尾", "野兽"}},
        {"01", "鸡", {"0头", "1尾", "1合", "单", "小", "红", "合单", "合小", "小尾", "家畜"}},
    };
    for (const auto& c : cases) {
        const std::string line = "2024001 20240101 01 02 03 04 05 06 "_gbk + c.special + " " + helvord::text::fromUtf8(c.zodiac) + " 金"_gbk;
        const auto cols = recordColumnTexts(parseDrawRecord(line), 1);
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(cols[9 + i], helvord::text::fromUtf8(c.expected[i])) << c.special << " column " << 9 + i;
        }
    }
}

// An empty or short line still parses. Missing fields come back empty, and the total of an empty
// line is "0". On a short line the element is still taken from its last two bytes, here "24".
TEST(DrawRecordParse, ShortAndMalformedLinesGiveEmptyFields)
{
    const DrawRecord empty = parseDrawRecord("");
    EXPECT_EQ(empty.key, "");
    EXPECT_EQ(empty.special, "");
    EXPECT_EQ(empty.total, "0");
    EXPECT_FALSE(empty.hasBall());
    EXPECT_FALSE(recordCellBackground(empty, 14).has_value());

    const DrawRecord shortLine = parseDrawRecord("2024018 2024");
    EXPECT_EQ(shortLine.key, "2024018");
    EXPECT_EQ(shortLine.date, "2024");
    EXPECT_EQ(shortLine.flatText, "");
    EXPECT_EQ(shortLine.elementText, "24");

    // 77 reads as a number but has no ball, so the wave stays empty.
    const DrawRecord badSpecial = parseDrawRecord("2024018 20240113 05,12,34,01,45,23 77 x  y"_gbk);
    EXPECT_EQ(badSpecial.specialNumber, 77);
    EXPECT_FALSE(badSpecial.hasBall());
    EXPECT_EQ(badSpecial.wave, "");

    // The special field must be digits alone. A trailing comma, a doubled blank before it, a plus
    // sign or a trailing letter each leave no ball.
    for (const char* field : {"4,", " 4", "+4", "4x"}) {
        const DrawRecord r = parseDrawRecord("2024018 20240113 05,12,34,01,45,23 "_gbk + field + " 龙 土"_gbk);
        EXPECT_FALSE(r.hasBall()) << field;
        EXPECT_EQ(r.wave, "") << field;
    }
}

} // namespace
