#pragma once
// Draws the player types or pastes, one a line, in the forms that draw broadcasts and results
// pages print them:
//   "2026/087 2026-08-11 05 12 19 23 38 41 + 09"
//   "2026087期：05,12,19,23,38,41 特09"            (a line without a date names none)
//   "2026-08-08,2026,86,1,3,7,31,32,49,47"          (the draw table's CSV form)
// Full-width digits and separators read as their ASCII forms. Each line gives the draw's year and
// period, its date when it names one, its six flat numbers in the order given and its special
// number, or the reason it could not be read. Whether a draw fits the history (its key, its date,
// the numbers of its range) is checked against the history, not here.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace helvord::records {

// A calendar day as a line names it.
struct EnteredDate {
    int year = 0;
    int month = 0;
    int day = 0;
    bool operator==(const EnteredDate&) const = default;
};

struct EnteredDraw {
    int line = 0; // 1-based line of the text
    int year = 0;
    int period = 0; // 1..999
    std::optional<EnteredDate> date;
    std::array<int, 6> flats{}; // 1..49, in the order given
    int special = 0;            // 1..49

    bool operator==(const EnteredDraw&) const = default;
};

struct UnreadLine {
    int line = 0;
    std::string reason; // GBK
    bool operator==(const UnreadLine&) const = default;
};

struct EnteredDraws {
    std::vector<EnteredDraw> draws;
    std::vector<UnreadLine> unread; // lines with text that is no draw; empty lines are skipped
};

// Reads every line of a UTF-8 text. The draw table's header line and empty lines are skipped.
EnteredDraws parseEnteredDraws(std::string_view utf8);

// The bytes of a pasted text or a chosen file as UTF-8: taken as UTF-8 when they are valid UTF-8
// (a byte-order mark dropped), as GBK otherwise.
std::string enteredText(std::string_view bytes);

} // namespace helvord::records
