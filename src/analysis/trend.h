#pragma once
// The trend chart (走势图) of the special number: one row per draw of a window of the newest
// draws, one column per number 01..49 and per class of the chart's sections (the signs, the wave
// colours, the number elements, the tails, the heads and the two-way classes), and four summary
// rows. A cell is a hit when the draw's special number belongs to the column's class, judged as
// the omission analysis judges it (the recorded sign and element for those classes), and holds
// the column's omission at that draw otherwise.
//
// Every column is a row of the omission table: the cells are its omission series and the summary
// figures 出现次数, 平均遗漏 and 最大遗漏 are its omission figures over the same window, so the chart
// and the omission analysis never disagree. Only 最大连出 (the longest run of consecutive hits) is
// the chart's own. A draw that could not hit a column (48 before 2002-07-04, say) leaves its cell
// empty and does not count in the column's omission.

#include "analysis/omission.h"
#include "records/record_file.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace helvord::analysis {

// A group of adjacent columns under one title.
struct TrendSection {
    std::string name;      // "号码", "生肖", "波色", "五行", "尾数", "头数", "单双" ... (GBK)
    std::size_t first = 0; // its first column
    std::size_t count = 0;
};

enum class TrendSectionKind : std::uint8_t {
    Number,  // 01..49
    Zodiac,  // the twelve signs, 鼠 .. 猪
    Wave,    // 红波 蓝波 绿波
    Element, // 金 木 水 火 土 (the recorded element)
    Tail,    // 0尾 .. 9尾
    Head,    // 0头 .. 4头
    TwoWay,  // a catalogue family of two classes: 单双, 大小, 合单双, 天地肖 ...
};

// One column of the chart.
struct TrendColumn {
    std::size_t row = 0;     // its row in omissionRows()
    std::size_t section = 0; // index into trendSections()
    TrendSectionKind kind = TrendSectionKind::Number;
    int indexInSection = 0; // 0-based position in its section (a number's value − 1)
    std::string label;      // the column title: "07", "鼠", "红波", "金", "0尾", "0头", "单" (GBK)
    std::string hitText;    // what a hit cell shows: "07", "鼠", "红", "金", "0尾", "0头", "单" (GBK)
};

// The columns in chart order, built once: 01..49, the signs in the order of the cycle, the wave
// colours, the elements, the tails, the heads, then 单双, 大小, 合单双 and the catalogue's other
// families of two classes in catalogue order.
std::span<const TrendColumn> trendColumns();
std::span<const TrendSection> trendSections();
inline constexpr std::size_t kTrendNumberColumns = 49;

// The titles of the summary rows, in order (GBK).
enum class TrendSummaryRow : std::uint8_t { Hits, AverageOmission, MaxOmission, MaxRun };
inline constexpr int kTrendSummaryRows = 4;
const std::string& trendSummaryTitle(TrendSummaryRow row); // "出现次数" "平均遗漏" "最大遗漏" "最大连出"

class TrendTable {
public:
    TrendTable() = default;
    // The chart over the newest `last` draws of the index (0 or more than the history: all;
    // kSinceFortyNine: the draws from the first drawn from 49 numbers on, the range "2002-07-04 起").
    // Under 正码 and 七码 a cell is a hit when one of those numbers belongs to the column's class.
    TrendTable(const OmissionIndex& index, int last, DrawScope scope = DrawScope::Special);

    int draws() const { return draws_; }
    DrawScope scope() const { return scope_; }
    // The history position of the window's first draw (history size − draws).
    int firstDraw() const { return firstDraw_; }
    static int columnCount() { return static_cast<int>(trendColumns().size()); }

    // The column's omission at the draw (0-based in the window, oldest first): 0 on a hit,
    // kNotDrawable on a draw that could not hit it, else the draws since its last hit in the
    // window that could have hit it (the first draw of the window counts from 0).
    int omission(int draw, int column) const;
    bool hit(int draw, int column) const { return omission(draw, column) == 0; }
    // The window position of the first draw drawn from 49 numbers (on or after 2002-07-04), when
    // the history holds draws from fewer numbers before it and that draw is in the window; −1
    // otherwise.
    int boundaryDraw() const { return boundaryDraw_; }
    // When the draw is the first of a range of numbers in the history (01..47 from 1996-06-13,
    // 01..49 from 2002-07-04) with an earlier draw before it: {how many numbers from it on, how
    // many before}; {0, 0} otherwise.
    struct EraStart {
        int count = 0;
        int previous = 0;
    };
    EraStart eraStart(int draw) const;
    // How many numbers the draw was drawn from: 45, 47 or 49.
    int numberCount(int draw) const;
    // The number column the draw's special number hits (0..48), −1 for a line without a special
    // number 01..49 and for every draw under 正码 and 七码 (which hit several number columns).
    int numberColumn(int draw) const { return numberColumns_[static_cast<std::size_t>(draw)]; }

    // The column's omission figures over the window, as the omission table has them.
    const OmissionFigures& figures(int column) const { return figures_[static_cast<std::size_t>(column)]; }
    // The longest run of consecutive draws of the window that hit the column.
    int maxRun(int column) const { return maxRuns_[static_cast<std::size_t>(column)]; }
    // The summary cell as shown: a whole number, the average with one decimal.
    std::string summaryText(TrendSummaryRow row, int column) const;

    // The text of a draw cell: the column's hit text on a hit, the omission otherwise.
    std::string cellText(int draw, int column) const;

private:
    int draws_ = 0;
    int firstDraw_ = 0;
    DrawScope scope_ = DrawScope::Special;
    int boundaryDraw_ = -1;
    std::vector<std::pair<int, EraStart>> eraStarts_; // window position, ascending
    int firstCount_ = 49;                             // the number count of the window's first draw
    // Per column the window positions of its hits, ascending: a cell's omission is the distance to
    // the column's last hit at or before it, so a long history costs a few hits per draw, not a
    // cell for every column.
    std::vector<std::vector<std::int32_t>> hits_;
    // Per column the window positions of the draws that could not hit it, ascending (empty for
    // all but the few columns a draw from 45 or 47 numbers cannot reach).
    std::vector<std::vector<std::int32_t>> notDrawable_;
    std::vector<std::int8_t> numberColumns_;
    std::vector<OmissionFigures> figures_;
    std::vector<int> maxRuns_;
};

// The whole chart as text: a title line ("期数" and the column titles), one line per draw (its key,
// then the cells), then the four summary lines; fields separated by TAB, lines ended by LF, GBK.
// `history` is the history the index was built from.
std::string trendText(const TrendTable& table, const records::DrawHistory& history);
// The same table as CSV in UTF-8, records ended by CR LF.
std::string trendCsv(const TrendTable& table, const records::DrawHistory& history);

} // namespace helvord::analysis
