// Record files that are not what the maker publishes: empty, cut short, binary, tens of megabytes of
// noise, lines too short, too long or not GBK. Reading them never fails: every line becomes one
// row, cut by position, and what a line lacks stays empty.

#include "records/draw_record.h"
#include "records/rc4.h"
#include "records/record_csv.h"
#include "records/record_file.h"
#include "text/gbk.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

namespace {

using namespace helvord::records;
using namespace helvord::literals;

std::string encrypt(const std::string& plain)
{
    return rc4(defaultRecordPassword(), plain);
}

// Every line of a history parsed, as the grid and the command line do; the number of rows.
std::size_t parseAll(const DrawHistory& lines)
{
    std::size_t rows = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto columns = recordColumnTexts(parseDrawRecord(lines[i]), static_cast<long long>(i) + 1);
        EXPECT_EQ(columns[1], lineKey(lines[i]));
        ++rows;
    }
    return rows;
}

std::string joinedWithCrLf(const DrawHistory& lines)
{
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text += (i == 0 ? "" : "\r\n") + lines[i];
    }
    return text;
}

std::string threeDrawsPlain()
{
    return "2024016,20240208,05,07,09,20,22,25,13,兔,木\r\n"
           "2024017,20240214,10,12,13,24,25,48,15,虎,木\r\n"
           "2024018,20240217,09,23,26,27,36,41,24,蛇,金\r\n"_gbk;
}

TEST(RecordFileBadInput, EmptyAndZeroFirstByteGiveNoLines)
{
    EXPECT_TRUE(parseDrawHistory("", defaultRecordPassword()).empty());
    // A file whose first byte decrypts to zero has an empty text, whatever follows.
    EXPECT_TRUE(parseDrawHistory(encrypt(std::string("\0", 1) + threeDrawsPlain()), defaultRecordPassword()).empty());
}

TEST(RecordFileBadInput, TruncatedFileKeepsWholeLinesAndCutsTheLast)
{
    const std::string plain = threeDrawsPlain();
    const std::string file = encrypt(plain);
    const std::size_t lineLength = plain.find("\r\n") + 2; // 45 bytes per line with its CR LF
    struct Case {
        std::size_t length;
        std::size_t lines;
        std::string lastLine;
    };
    const Case cases[] = {
        {0, 0, ""},
        {3, 1, "202"},
        {lineLength - 1, 1, plain.substr(0, lineLength - 1)},            // CR without its LF
        {lineLength, 1, plain.substr(0, lineLength - 2)},                // exactly one line
        {lineLength + 42, 2, plain.substr(lineLength, 42)},              // ends with the lead byte of 木
        {2 * lineLength + 39, 3, plain.substr(2 * lineLength, 39)},      // ends with the lead byte of 蛇
    };
    for (const auto& c : cases) {
        const DrawHistory lines = parseDrawHistory(std::string_view(file).substr(0, c.length), defaultRecordPassword());
        ASSERT_EQ(lines.size(), c.lines) << c.length;
        if (!lines.empty()) {
            EXPECT_EQ(lines.back(), c.lastLine) << c.length;
            EXPECT_EQ(parseAll(lines), c.lines);
        }
    }
    // A draw cut after its key and date still shows them; the rest of its row is empty.
    const DrawRecord cut = parseDrawRecord(plain.substr(lineLength, 17));
    EXPECT_EQ(cut.key, "2024017");
    EXPECT_EQ(cut.date, "20240214");
    EXPECT_EQ(cut.flatText, "");
    EXPECT_EQ(cut.special, "");
    EXPECT_FALSE(cut.hasBall());
}

TEST(RecordFileBadInput, BinaryAndNoiseAreReadLineByLine)
{
    std::mt19937_64 random(20240210);
    // Random bytes, eight from each draw; without zeroes, a zero byte becomes 1.
    const auto noise = [&](std::size_t size, bool zeroes) {
        std::string bytes(size, '\0');
        std::uint64_t bits = 0;
        for (std::size_t i = 0; i < size; ++i) {
            bits = i % 8 == 0 ? random() : bits >> 8;
            const auto byte = static_cast<unsigned char>(bits & 0xFF);
            bytes[i] = static_cast<char>(byte == 0 && !zeroes ? 1 : byte);
        }
        return bytes;
    };
    // Raw noise as a downloaded file: the text ends at the first zero byte of its decryption.
    const std::string raw = noise(4096, true);
    const std::string rawText = decryptRecordText(raw, defaultRecordPassword());
    EXPECT_LT(rawText.size(), raw.size());
    EXPECT_EQ(joinedWithCrLf(parseDrawHistory(raw, defaultRecordPassword())), rawText);

    // 50 MB whose decryption holds no zero byte: all of it is text, cut at every CR LF.
    std::string plain = noise(50u * 1024 * 1024, false);
    for (std::size_t at = 1000; at < plain.size(); at += 1'000'003) {
        plain.replace(at, 2, "\r\n"); // about fifty long lines (besides the CR LF the noise holds)
    }
    const DrawHistory lines = parseDrawHistory(encrypt(plain), defaultRecordPassword());
    EXPECT_GE(lines.size(), 50u);
    const std::string joined = joinedWithCrLf(lines);
    EXPECT_TRUE(joined == plain || joined + "\r\n" == plain);
    EXPECT_EQ(parseAll(lines), lines.size());
}

TEST(RecordFileBadInput, LinesThatAreShortLongOrNotGbkBecomeRowsCutByPosition)
{
    const std::string longTail(1 << 20, 'x');
    const std::string plain = "2024016,20240208,05,07,09,20,22,25,13,兔,木\r\n"_gbk + // a good line
                              "x\r\n" +                                                  // short
                              "2024017,20240214,10,12,13,24,25,48,15,虎,"_gbk + longTail + "土"_gbk + "\r\n" +
                              "2024018,20240217,09,23,26,27,36,41,24,\x80\xff,\xff\r\n" + // no GBK characters
                              "2024019,20240220,10,26,27,29,30,45,37,\xc1\xfa,\x81";     // lone lead byte at the end
    const DrawHistory lines = parseDrawHistory(encrypt(plain), defaultRecordPassword());
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(parseAll(lines), 5u);

    const DrawRecord shortLine = parseDrawRecord(lines[1]);
    EXPECT_EQ(shortLine.key, "x");
    EXPECT_EQ(shortLine.elementText, "x");
    EXPECT_EQ(shortLine.total, "0");

    const DrawRecord longLine = parseDrawRecord(lines[2]);
    EXPECT_EQ(longLine.key, "2024017");
    EXPECT_EQ(longLine.special, "15");
    EXPECT_EQ(longLine.zodiacText, "虎"_gbk);
    EXPECT_EQ(longLine.elementText, "土"_gbk);

    const DrawRecord notGbk = parseDrawRecord(lines[3]);
    EXPECT_EQ(notGbk.special, "24");
    EXPECT_EQ(notGbk.zodiacText, "\x80\xff");
    EXPECT_EQ(notGbk.elementText, ",\xff");
    EXPECT_EQ(notGbk.domesticOrWild, "野兽"_gbk);
    // The export writes what cannot be converted as U+FFFD, and stays one line.
    const std::string csv = csvRecordLine(recordColumnTexts(notGbk, 4));
    EXPECT_NE(csv.find("\xEF\xBF\xBD"), std::string::npos);
    EXPECT_EQ(csv.find('\n'), csv.size() - 1);

    const DrawRecord loneLead = parseDrawRecord(lines[4]);
    EXPECT_EQ(loneLead.zodiacText, "龙"_gbk);
    EXPECT_EQ(loneLead.elementText, ",\x81");
}

} // namespace
