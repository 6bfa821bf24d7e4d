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
// with the class's size in the tables of its own year; and a draw counts with the class's numbers
// among those it could produce ÷ how many it was drawn from (01..45 before 1996-06-13, 01..47
// before 2002-07-04, 01..49 from then on: number_range.h).
//
// A row's omission counts only the draws that could have hit it: a draw whose range holds none of
// the row's numbers (48 and 49 before 2002-07-04, 46 and 47 before 1996-06-13, a class made only
// of such numbers in that draw's year) is left out of its 当前遗漏, 最大遗漏 and 平均遗漏, as if it
// had not taken place for that row. The year of a draw is the one whose table gives its special
// number the recorded sign, out of the year of its date and the year before (a draw before the
// lunar new year belongs to the year before); a line that does not tell (no date, no number, a
// sign neither year gives) takes the year of the nearest draw before it, or after it at the
// start of the history.

#include "analysis/randomness.h"
#include "model/attribute_catalogue.h"
#include "model/ball_number.h"
#include "model/year_table.h"
#include "records/record_file.h"

#include <array>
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

// Which numbers of a draw the omission, the expected shares and the randomness check look at.
// Under 正码 and 七码 a number row is hit when the number is among them, and a class row when at
// least one of them belongs to the class (the 平特 rule: a class counts once per draw however many
// of the numbers fall in it). The flat numbers' signs and elements are those of the draw's own
// year tables; the special number keeps its recorded sign and element.
enum class DrawScope : std::uint8_t {
    Special, // 特码: the special number alone
    Flat,    // 正码: the six flat numbers
    All,     // 七码: the six flat numbers and the special number
};
inline constexpr std::array<DrawScope, 3> kDrawScopes = {DrawScope::Special, DrawScope::Flat, DrawScope::All};
// How many numbers of a draw the scope looks at: 1, 6 or 7.
constexpr int drawnNumbers(DrawScope scope)
{
    return scope == DrawScope::Special ? 1 : scope == DrawScope::Flat ? 6 : 7;
}
// "特码", "正码", "七码" (GBK).
std::string drawScopeName(DrawScope scope);
// The scope named in UTF-8 ("特码", "正码", "七码"); nothing for any other text.
std::optional<DrawScope> drawScopeFromUtf8(std::string_view name);

// The chance that at least one of `drawn` numbers drawn without replacement from `count` lies in a
// class of `classSize` of them: 1 − C(count − classSize, drawn) / C(count, drawn); classSize ÷ count
// for one number drawn.
double atLeastOneChance(int classSize, int count, int drawn);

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
    // Every figure counts only the draws of the window that could hit the row.
    int hits = 0;    // 出现: draws of the window that hit
    int current = 0; // 当前遗漏: draws after the newest hit; all the row's draws when none hit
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
    DrawScope scope = DrawScope::Special; // the numbers of each draw that were looked at
    int year = kBuiltInYear;           // the lunar year of the window's newest draw (built-in when empty)
    std::vector<OmissionFigures> rows; // parallel to omissionRows()
    std::vector<int> sizes;            // 码数: each row's size in the tables of `year`
    std::vector<double> expected;      // 理论出现率: each row's expected share over the window

    // The class's numbers in the tables of `year`.
    NumberSet numbersOf(std::size_t row) const;
    int size(std::size_t row) const { return sizes.at(row); }
    // The mean over the window's draws of the class's share of the numbers the draw could
    // produce in its own year (its numbers among 01..45 ÷ 45 before 1996-06-13, among 01..47 ÷ 47
    // before 2002-07-04, its size ÷ 49 from then on); for an empty window its size in `year` ÷ 49.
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

// A series value (OmissionIndex::series) and a trend cell for a draw that could not hit the row.
inline constexpr int kNotDrawable = -1;

// What the randomness check expects of a draw: a share for each number it could produce (1/45
// of 01..45 before 1996-06-13, 1/47 of 01..47 before 2002-07-04, 1/49 from then on), or 1/49 of
// every number for every draw (a contrast that shows what ignoring the early ranges does).
enum class ExpectedRange : std::uint8_t { OwnDraw, FortyNineForAll };

// The randomness check under 正码 and 七码 counts each of the k numbers of a draw into its class.
// Drawn without replacement from N, those counts vary less than k independent draws would, by
// (N − k) ÷ (N − 1); Pearson's statistic is scaled up by the inverse before its p-value is read
// (over draws from different ranges, by the ratio of the summed variances). Unscaled keeps the
// plain statistic, a contrast that shows what the scaling corrects. With one number drawn both
// are the same.
enum class VarianceScale : std::uint8_t { WithoutReplacement, Unscaled };

// The families of the randomness check, in its order: the numbers, the twelve signs (by the
// recorded sign), the three waves, the five number elements (by the recorded element), the ten
// tails and the five heads.
inline constexpr std::size_t kCheckedFamilyCount = 6;

// The fair histories simulated for the family-wise chance of the randomness check, and their seed.
inline constexpr int kFamilyWiseHistories = 2000;
inline constexpr std::uint64_t kFamilyWiseSeed = 20021;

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
    // Rows are hit and expected shares weighed as the scope says: a class of m numbers in a
    // draw's year, among the N the draw could produce, is expected to be hit with the chance
    // atLeastOneChance(m, N, k).
    OmissionTable table(int last = 0, DrawScope scope = DrawScope::Special) const;
    // The chi-square check of every checked family over the same window: the hits of its classes
    // against the counts a fair draw gives them over the draws that name a value of the family.
    // Under 正码 and 七码 each of the draw's k numbers counts once in its class (a family's classes
    // share out the numbers), over the draws whose k numbers are all readable and different (and,
    // for the signs and elements under 七码, whose special number has a readable sign or element);
    // the statistic is then scaled as `scale` says.
    std::vector<FamilyCheck> randomnessCheck(int last = 0, ExpectedRange range = ExpectedRange::OwnDraw,
                                             DrawScope scope = DrawScope::Special,
                                             VarianceScale scale = VarianceScale::WithoutReplacement) const;
    // How often chance alone makes the randomness check look like a departure: `histories` fair
    // histories of the window's length are drawn (each draw uniformly from the numbers of its own
    // range, its sign and element from its own year's tables; a fixed seed, so the figure is the
    // same on every run), each is checked like the real one, and the result counts those in which
    // at least one family departs at the 5 % level. The six families come from the same draws, so
    // this share is what the verdict may quote, not 1 − 0.95⁶.
    // Under 正码 and 七码 each simulated draw takes k different numbers of its range, and each
    // family's statistic is scaled as the real check scales it.
    FamilyWiseChance simulateFamilyWiseChance(int last = 0, int histories = kFamilyWiseHistories,
                                              std::uint64_t seed = kFamilyWiseSeed,
                                              DrawScope scope = DrawScope::Special) const;

    // A row's omission after each draw of the window, oldest first: 0 on a draw that hits it,
    // kNotDrawable on a draw that could not hit it (its omission goes on unchanged after it),
    // else one more than after the draw before (the first draw of the window counts from 0).
    std::vector<int> series(std::size_t row, int last = 0, DrawScope scope = DrawScope::Special) const;
    // The same into `out`, whose storage is reused: for a caller that takes many series in turn.
    void series(std::size_t row, int last, std::vector<int>& out, DrawScope scope = DrawScope::Special) const;

    // The six flat numbers of the draw at `index` (from 0, oldest first) in the order drawn, 0 for
    // one that is not "01".."49"; and its special number (0 likewise).
    std::array<std::uint8_t, 6> flatNumbers(int index) const
    {
        return draws_.at(static_cast<std::size_t>(index)).flat;
    }
    int specialNumber(int index) const { return draws_.at(static_cast<std::size_t>(index)).number; }

    // The window actually used for `last` draws (0 when kSinceFortyNine finds no such draw).
    int windowSize(int last) const;

    // The index (from 0, oldest first) of the first draw drawn from 49 numbers, as
    // firstFortyNineDraw of number_range.h gives it; drawCount() when there is none.
    int firstFortyNineDraw() const { return firstFortyNine_; }
    // How many numbers the draw at `index` (from 0, oldest first) was drawn from: 45, 47 or 49.
    int numberCount(int index) const { return draws_.at(static_cast<std::size_t>(index)).range; }
    // True when the draw at `index` could hit the row: some number of the row's class in the
    // draw's year is among those it was drawn from.
    bool drawable(std::size_t row, int index) const;

private:
    // Per row, the hits a fair draw would give it over the draws from `first` on: each draw adds
    // the row's share of the numbers it could produce, in the tables of its own year. With
    // `namedOnly` a draw counts only for the rows whose value it names (a valid number, a
    // readable sign, a readable element).
    std::vector<double> expectedHits(std::size_t first, ExpectedRange range, bool namedOnly,
                                     DrawScope scope = DrawScope::Special) const;
    std::vector<FamilyCheck> scopedRandomnessCheck(int last, ExpectedRange range, DrawScope scope,
                                                   VarianceScale scale) const;

    struct Draw {
        std::uint8_t number = 0;       // 1..49, 0 when the line has none
        std::uint8_t zodiac = 12;      // index of the recorded sign, 12 when unknown
        std::uint8_t element = 5;      // index of the recorded element, 5 when unknown
        int year = 0;                  // the lunar year whose tables the line carries
        std::uint8_t range = 49;       // how many numbers the draw was drawn from (45, 47 or 49)
        std::uint16_t unreachable = 0; // index into unreachable_: the rows it cannot hit
        std::array<std::uint8_t, 6> flat{};        // the flat numbers, 0 when unreadable
        std::array<std::uint8_t, 6> flatZodiac{};  // their signs in the draw's year (12: none)
        std::array<std::uint8_t, 6> flatElement{}; // their elements in the draw's year (5: none)
    };
    // Scratch storage of forEachHit: a mark per row (all 0 between calls) and the rows marked.
    struct HitScratch {
        explicit HitScratch(std::size_t rows) : mark(rows, 0) {}
        std::vector<std::uint8_t> mark;
        std::vector<std::uint16_t> touched;
    };
    // Calls hit(row) once for every row the draw hits under the scope.
    template <class Hit> void forEachHit(const Draw& d, DrawScope scope, HitScratch& scratch, Hit hit) const;
    // True when the draw hits the row under the scope.
    bool hits(const Draw& d, const OmissionRowInfo& row, DrawScope scope) const;
    // The rows a draw cannot hit, for each lunar year and range of fewer than 49 numbers in the
    // history; entry 0 is the empty list of every draw from 49 numbers.
    struct Unreachable {
        std::vector<std::uint16_t> rows;
        std::vector<bool> mask; // by row
    };
    std::vector<Draw> draws_;
    std::vector<Unreachable> unreachable_;
    int malformed_ = 0;
    int firstFortyNine_ = 0;
};

} // namespace helvord::analysis
