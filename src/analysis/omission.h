#pragma once
// Omission (遗漏) of the special number: for the numbers 01..49 and every class of the attribute
// catalogue, how many draws of a window of the newest draws hit it, how many draws have passed
// since its newest hit, its longest absence and its average absence.
//
// A draw hits a row when its special number belongs to the row's class. Classes made of zodiac
// signs (the signs, 家畜/野兽 and the other sign groups, 金肖 .. 土肖) are judged by the zodiac the
// line records for that draw, the number elements (金号 .. 土号) by the recorded element, so every
// past draw counts under the assignment of its own year; all other classes by the number itself.
// A line whose special number is not one of "01".."49" still counts as a draw, one that hits no
// row at all; a valid number with an unknown recorded sign or element hits no sign or element row.
//
// The expected share of a row is what a fair draw would give it, judged like its hits: a sign or
// element class holds different numbers from one lunar year to the next, so every draw counts
// with the class's size in the tables of its own year; and a draw before 2002-07-04 was drawn
// from 01..47 (number_range.h), so it counts with the class's numbers among those ÷ 47, later
// draws with the class's size ÷ 49. The year of a draw is the one whose table gives its special
// number the recorded sign, out of the year of its date and the year before (a draw before the
// lunar new year belongs to the year before); a line that does not tell (no date, no number, a
// sign neither year gives) takes the year of the nearest draw before it, or after it at the
// start of the history.

#include "analysis/randomness.h"
#include "model/attribute_catalogue.h"
#include "model/ball_number.h"
#include "model/year_table.h"
#include "records/record_file.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace helvord::analysis {

enum class OmissionBasis : std::uint8_t {
    Number,  // the special number itself
    Zodiac,  // the zodiac recorded in the line
    Element, // the five-element recorded in the line
};

// One row of the omission table. Texts are GBK.
struct OmissionRowInfo {
    std::string family; // "号码" for the numbers, otherwise the catalogue family ("尾数", "波色")
    std::string label;  // "07"; a class as in its tooltip: "0尾", "01合", "红波", "龙", "金号"
    OmissionBasis basis = OmissionBasis::Number;
    std::optional<BallNumber> number;        // the number rows only
    std::optional<AttributeFamily> familyId; // the catalogue family; nothing for the number rows
    NumberSet numbers;                       // the numbers of the class in the built-in year
    std::uint16_t signs = 0;                 // Zodiac basis: bit i for the sign at index i of the cycle
    std::uint8_t elements = 0; // Element basis: bit i for the element at index i (金 木 水 火 土)

    // The numbers of the class in a year's tables: its signs' or its element's numbers there; the
    // same in every year for the other rows.
    NumberSet numbersIn(const YearTable& year) const;
};

// The rows in table order: 01..49, then every catalogue class family by family. Built once.
std::span<const OmissionRowInfo> omissionRows();
inline constexpr std::size_t kOmissionNumberRows = 49;

// The figures of one row over a window of draws.
struct OmissionFigures {
    int hits = 0;    // 出现: draws of the window that hit
    int current = 0; // 当前遗漏: draws after the newest hit; the window's size when none hit
    int max = 0;     // 最大遗漏: longest run of draws without a hit, leading and current run included
    int averageTenths = 0; // 平均遗漏 × 10: (draws − hits) ÷ (hits + 1), rounded half up to one decimal

    double average() const { return averageTenths / 10.0; }
    bool operator==(const OmissionFigures&) const = default;
};

// True when the row's current absence is as long as its longest one in the window: the row is
// "due" by its own record. A row hit by the newest draw is never at its longest absence.
constexpr bool atLongestAbsence(const OmissionFigures& f)
{
    return f.current > 0 && f.current >= f.max;
}

struct OmissionTable {
    int draws = 0;                     // size of the window
    int year = kBuiltInYear;           // the lunar year of the window's newest draw (built-in when empty)
    std::vector<OmissionFigures> rows; // parallel to omissionRows()
    std::vector<int> sizes;            // 码数: each row's size in the tables of `year`
    std::vector<double> expected;      // 理论出现率: each row's expected share over the window

    // The class's numbers in the tables of `year`.
    NumberSet numbersOf(std::size_t row) const;
    int size(std::size_t row) const { return sizes.at(row); }
    // The mean over the window's draws of the class's share of the numbers the draw could
    // produce in its own year (its numbers among 01..47 ÷ 47 before 2002-07-04, its size ÷ 49
    // from then on); for an empty window its size in `year` ÷ 49.
    double expectedShare(std::size_t row) const { return expected.at(row); }
    // hits ÷ draws (0 for an empty window).
    double observedShare(std::size_t row) const;
    // The 95 % Wilson score interval of the row's share: where the share of a fair draw lies
    // that would likely give the hits seen.
    ShareInterval shareInterval(std::size_t row) const;
    // True when the expected share lies within shareInterval: the hits seen are within chance.
    bool withinChance(std::size_t row) const;
};

// "12.3": an average omission as shown and printed.
std::string averageText(const OmissionFigures& figures);

// One line per row, "LABEL<TAB>HITS<TAB>CURRENT<TAB>MAX<TAB>AVERAGE" and LF; GBK.
std::string omissionText(const OmissionTable& table);

// The whole table as CSV in UTF-8: a header line, then one record per row with the family, the
// label, the class size (in the newest draw's year), the four figures, the expected and
// observed shares and the two ends of the share's 95 % interval (fractions with four decimals).
// Fields are quoted where needed; records end with CR LF.
std::string omissionCsv(const OmissionTable& table);
// The same with only the given rows (indices into the table), in the given order.
std::string omissionCsv(const OmissionTable& table, std::span<const std::size_t> rows);
// One CSV field: quoted, with its quotes doubled, when it holds a comma, a quote, CR, LF or
// leading or trailing blanks; as it is otherwise.
std::string csvField(std::string_view field);

// The window of every draw from the first one drawn from 49 numbers (2002-07-04) on, as a `last`.
inline constexpr int kSinceFortyNine = -1;

// What the randomness check expects of a draw: a share for each number it could produce (1/47
// of 01..47 before 2002-07-04, 1/49 from then on), or 1/49 of every number for every draw (a
// contrast that shows what ignoring the early range does).
enum class ExpectedRange : std::uint8_t { OwnDraw, FortyNineForAll };

// The families of the randomness check, in its order: the numbers, the twelve signs (by the
// recorded sign), the three waves, the five number elements (by the recorded element), the ten
// tails and the five heads.
inline constexpr std::size_t kCheckedFamilyCount = 6;

// The draw history reduced to what omission needs: per draw the rows it hits. Built once per
// history (linear in its length); every window and series is then computed from it.
class OmissionIndex {
public:
    OmissionIndex() = default;
    explicit OmissionIndex(const records::DrawHistory& history);

    int drawCount() const { return static_cast<int>(draws_.size()); }
    // Lines whose special number is not one of "01".."49".
    int malformedCount() const { return malformed_; }

    // The table over the newest `last` draws: kSinceFortyNine the draws from firstFortyNineDraw()
    // on; 0, any other number below 1 or more than the history means all of them.
    OmissionTable table(int last = 0) const;
    // The chi-square check of every checked family over the same window: the hits of its classes
    // against the counts a fair draw gives them over the draws that name a value of the family.
    std::vector<FamilyCheck> randomnessCheck(int last = 0,
                                             ExpectedRange range = ExpectedRange::OwnDraw) const;
    // A row's omission after each draw of the window, oldest first: 0 on a draw that hits it,
    // else one more than after the draw before (the first draw of the window counts from 0).
    std::vector<int> series(std::size_t row, int last = 0) const;
    // The same into `out`, whose storage is reused: for a caller that takes many series in turn.
    void series(std::size_t row, int last, std::vector<int>& out) const;

    // The window actually used for `last` draws (0 when kSinceFortyNine finds no such draw).
    int windowSize(int last) const;

    // The index (from 0, oldest first) of the first draw drawn from 49 numbers, as
    // firstFortyNineDraw of number_range.h gives it; drawCount() when there is none.
    int firstFortyNineDraw() const { return firstFortyNine_; }

private:
    // Per row, the hits a fair draw would give it over the draws from `first` on: each draw adds
    // the row's share of the numbers it could produce, in the tables of its own year. With
    // `namedOnly` a draw counts only for the rows whose value it names (a valid number, a
    // readable sign, a readable element).
    std::vector<double> expectedHits(std::size_t first, ExpectedRange range, bool namedOnly) const;

    struct Draw {
        std::uint8_t number = 0;  // 1..49, 0 when the line has none
        std::uint8_t zodiac = 12; // index of the recorded sign, 12 when unknown
        std::uint8_t element = 5; // index of the recorded element, 5 when unknown
        int year = 0;             // the lunar year whose tables the line carries
        std::uint8_t range = 49;  // how many numbers the draw was drawn from (47 or 49)
    };
    std::vector<Draw> draws_;
    int malformed_ = 0;
    int firstFortyNine_ = 0;
};

} // namespace helvord::analysis
