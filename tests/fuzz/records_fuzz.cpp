// libFuzzer target for reading record files: decryption, line splitting and record parsing must
// take any bytes. The first byte chooses what the rest is:
//   0: a record file as downloaded (encrypted bytes);
//   1: the plaintext of a record file, encrypted here first, so the fuzzer shapes the lines itself;
//   2: a draw table for the maker's kit; a table that is accepted must come back, draw by draw,
//      from the record lines made of it.
// Any broken invariant traps.

#include "records/draw_record.h"
#include "records/rc4.h"
#include "records/record_csv.h"
#include "records/record_file.h"

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using namespace helvord::records;

void check(bool condition)
{
    if (!condition) {
        __builtin_trap();
    }
}

void readRecordFile(std::string_view fileBytes)
{
    static const std::string password = defaultRecordPassword();
    const std::string text = decryptRecordText(fileBytes, password);
    check(text.size() <= fileBytes.size() && text.find('\0') == std::string::npos);

    const DrawHistory lines = splitRecordLines(text);
    // The lines joined with CR LF give the text back, but for one final CR LF.
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        joined += (i == 0 ? "" : "\r\n") + lines[i];
    }
    check(joined == text || joined + "\r\n" == text);
    check(lines.empty() == text.empty());

    for (std::size_t i = 0; i < lines.size(); ++i) {
        const DrawRecord record = parseDrawRecord(lines[i]);
        check(record.key == lineKey(lines[i]));
        check(record.key.size() <= 7 && record.date.size() <= 8 && record.flatText.size() <= 17);
        check(record.special.size() <= 2 && record.zodiacText.size() <= 2 && record.elementText.size() <= 2);
        // A ball is shown exactly for the fields "01".."49", and every one of them has a wave colour.
        check(record.hasBall() == (record.wave.size() == 2));
        const auto columns = recordColumnTexts(record, static_cast<long long>(i) + 1);
        check(columns[0] == std::to_string(i + 1));
        for (int column = 0; column < kRecordColumnCount; ++column) {
            const auto background = recordCellBackground(record, column);
            check(!background || (column >= kFirstColouredColumn && column < kRecordColumnCount));
        }
        check(tabbedRecordLine(columns).ends_with('\n'));
        check(csvRecordLine(columns).ends_with("\r\n"));
    }
}

void readDrawTable(std::string_view csv)
{
    std::string error;
    const auto rows = parseDrawCsv(csv, error);
    check(rows.has_value() == error.empty());
    if (!rows) {
        return;
    }
    // Every day belongs to its own Gregorian year here; the calendar's own rule is the CLI's.
    const LunarCycleYearLookup sameYear = [](int year, int, int) -> std::optional<int> {
        return static_cast<int>(((year - 1984) % 60 + 60) % 60) + 1;
    };
    const auto text = buildRecordText(*rows, sameYear, error);
    check(text.has_value());
    const DrawHistory lines = splitRecordLines(*text);
    check(lines.size() == rows->size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const DrawRow& row = (*rows)[i];
        const DrawRecord record = parseDrawRecord(lines[i]);
        check(record.specialNumber == row.special && record.hasBall());
        check(record.flats == row.flats);
        check(std::stoi(record.key.substr(0, 4)) == row.year && std::stoi(record.key.substr(4)) == row.period);
        check(record.zodiacText.size() == 2 && record.elementText.size() == 2);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 3) {
    case 0: readRecordFile(input); break;
    case 1: readRecordFile(rc4(defaultRecordPassword(), input)); break;
    default: readDrawTable(input); break;
    }
    return 0;
}
