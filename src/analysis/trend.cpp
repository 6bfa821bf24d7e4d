/*
 * Builds the trend chart's column layout once from the attribute catalogue and the omission rows,
 * then fills a TrendTable from an OmissionIndex. Each column points at one omission-table row. The
 * constructor reads that row's series over the window but keeps only the hit positions, the
 * positions that could not hit, the table's figures and the longest run. A cell's omission is
 * later recomputed from those sorted positions by binary search. forEachLine walks the title, draw
 * and summary lines once, and trendText and trendCsv differ only in separator, encoding and line
 * end.
 */
#include "analysis/trend.h"

#include "model/attribute_catalogue.h"
#include "records/draw_record.h"
#include "text/gbk.h"

#include <algorithm>
#include <array>

namespace helvord::analysis {

using namespace helvord::literals;

namespace {

struct ChartLayout {
    std::vector<TrendColumn> columns;
    std::vector<TrendSection> sections;
};

// The row of omissionRows() that holds a catalogue class: the 49 number rows, then the classes in
// catalogue order.
std::size_t omissionRowOf(const AttributeCatalogue& catalogue, const AttributeClass& c)
{
    // c must be an element of catalogue.classes(), because its index is its pointer distance from
    // that array's start; the third class, for example, lands on row 49 + 2 = 51.
    return kOmissionNumberRows + static_cast<std::size_t>(&c - catalogue.classes().data());
}

ChartLayout buildLayout()
{
    const AttributeCatalogue& catalogue = attributeCatalogue();
    const auto rows = omissionRows();
    ChartLayout layout;

    // A section starts at the current column count with a count of 0, and addColumn then grows it.
    const auto beginSection = [&layout](const std::string& name) {
        TrendSection& s = layout.sections.emplace_back();
        s.name = name;
        s.first = layout.columns.size();
    };
    const auto addColumn = [&layout](std::size_t row, TrendSectionKind kind, std::string label,
                                     std::string hitText) {
        // Columns always join the last section, so beginSection must run before the first
        // addColumn of each section.
        TrendSection& s = layout.sections.back();
        TrendColumn& c = layout.columns.emplace_back();
        c.row = row;
        c.section = layout.sections.size() - 1;
        c.kind = kind;
        // The position is read before the increment, so a section's first column gets index 0.
        c.indexInSection = static_cast<int>(s.count++);
        c.label = std::move(label);
        c.hitText = std::move(hitText);
    };
    // label and hitText are callables that map each class of the family to its title and its hit
    // text.
    const auto addFamily = [&](AttributeFamily family, TrendSectionKind kind, const std::string& name,
                               auto label, auto hitText) {
        beginSection(name);
        for (const AttributeClass& c : catalogue.classesOf(family)) {
            addColumn(omissionRowOf(catalogue, c), kind, label(c), hitText(c));
        }
    };
    const auto ownLabel = [](const AttributeClass& c) { return c.label; };
    const auto pageLabel = [](const AttributeClass& c) { return c.pageLabel; };

    beginSection("号码"_gbk);
    for (std::size_t n = 0; n < kOmissionNumberRows; ++n) {
        addColumn(n, TrendSectionKind::Number, rows[n].label, rows[n].label);
    }

    // The signs in the order of the cycle; the omission table holds them by slot, which moves
    // from one year to the next.
    beginSection("生肖"_gbk);
    const auto slots = catalogue.classesOf(AttributeFamily::Slot);
    for (std::size_t z = 0; z < kZodiacCount; ++z) {
        const auto sign = static_cast<Zodiac>(z);
        // The slot whose only sign is this one is found, so each sign's column follows that slot's
        // omission row in whatever order the slots lie.
        const auto slot = std::find_if(slots.begin(), slots.end(), [sign](const AttributeClass& c) {
            return c.signs.size() == 1 && c.signs.front() == sign;
        });
        addColumn(omissionRowOf(catalogue, *slot), TrendSectionKind::Zodiac, zodiacName(sign),
                  zodiacName(sign));
    }

    // Waves take their own label as the title and the page label as the hit text; elements use the
    // page label for both.
    addFamily(AttributeFamily::Wave, TrendSectionKind::Wave, "波色"_gbk, ownLabel, pageLabel);
    addFamily(AttributeFamily::NumberElement, TrendSectionKind::Element, "五行"_gbk, pageLabel, pageLabel);
    addFamily(AttributeFamily::Tail, TrendSectionKind::Tail, "尾数"_gbk, ownLabel, ownLabel);
    addFamily(AttributeFamily::Head, TrendSectionKind::Head, "头数"_gbk, ownLabel, ownLabel);

    // The two-way families: the three every chart has first, then the others in catalogue order.
    // "单笔画生肖" and "双笔画生肖" show as "单笔画" and "双笔画" under their section's title.
    const std::string signsWord = "生肖"_gbk;
    // For example, "单笔画生肖" becomes "单笔画"; a label that is just "生肖" is kept whole, because it must
    // be longer than the suffix.
    const auto shortLabel = [&signsWord](const AttributeClass& c) {
        return c.label.size() > signsWord.size() && c.label.ends_with(signsWord)
                   ? c.label.substr(0, c.label.size() - signsWord.size())
                   : c.label;
    };
    std::vector<AttributeFamily> twoWay = {AttributeFamily::Parity, AttributeFamily::Size,
                                           AttributeFamily::SumParity};
    for (const AttributeFamilyInfo& family : catalogue.families()) {
        // Two-class families already listed first are skipped, so 单双, 大小 and 合单双 each appear once.
        if (family.count == 2 && std::find(twoWay.begin(), twoWay.end(), family.id) == twoWay.end()) {
            twoWay.push_back(family.id);
        }
    }
    for (const AttributeFamily family : twoWay) {
        addFamily(family, TrendSectionKind::TwoWay, catalogue.family(family).name, shortLabel, shortLabel);
    }
    return layout;
}

const ChartLayout& layout()
{
    // The function-local static is built on the first call and then shared by every later call.
    static const ChartLayout chart = buildLayout();
    return chart;
}

} // namespace

std::span<const TrendColumn> trendColumns()
{
    return layout().columns;
}

std::span<const TrendSection> trendSections()
{
    return layout().sections;
}

const std::string& trendSummaryTitle(TrendSummaryRow row)
{
    static const std::array<std::string, kTrendSummaryRows> titles = {"出现次数"_gbk, "平均遗漏"_gbk,
                                                                      "最大遗漏"_gbk, "最大连出"_gbk};
    // at() throws for a value outside the four summary rows.
    return titles.at(static_cast<std::size_t>(row));
}

TrendTable::TrendTable(const OmissionIndex& index, int last, DrawScope scope)
    : draws_(index.windowSize(last)), firstDraw_(index.drawCount() - draws_), scope_(scope)
{
    const int boundary = index.firstFortyNineDraw();
    // The boundary is kept only when earlier draws exist and it falls inside the window; with 3000
    // draws and a window of 500 (first draw 2500), boundary 2700 becomes position 200.
    if (boundary > 0 && boundary < index.drawCount() && boundary >= firstDraw_) {
        boundaryDraw_ = boundary - firstDraw_;
    }
    if (draws_ > 0) {
        // The window's first draw sets the starting count, and eraStarts_ records only changes
        // after it.
        firstCount_ = index.numberCount(firstDraw_);
    }
    // Starting at 1 keeps d − 1 valid; comparing with the draw before the window lets an era that
    // begins exactly at the window's first draw be recorded at position 0.
    for (int d = std::max(firstDraw_, 1); d < index.drawCount(); ++d) {
        if (index.numberCount(d) != index.numberCount(d - 1)) {
            eraStarts_.emplace_back(d - firstDraw_, EraStart{index.numberCount(d), index.numberCount(d - 1)});
        }
    }

    const auto columns = trendColumns();
    const OmissionTable omission = index.table(last, scope);
    const auto size = static_cast<std::size_t>(draws_);

    hits_.resize(columns.size());
    notDrawable_.resize(columns.size());
    figures_.reserve(columns.size());
    maxRuns_.reserve(columns.size());
    numberColumns_.assign(size, -1);
    std::vector<int> series;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        // One series buffer is reused for every column, and each call refills it over the window.
        index.series(columns[c].row, last, series, scope);
        figures_.push_back(omission.rows.at(columns[c].row));
        std::vector<std::int32_t>& hits = hits_[c];
        hits.reserve(static_cast<std::size_t>(figures_.back().hits));

        int run = 0;
        int longest = 0;
        for (std::size_t d = 0; d < size; ++d) {
            if (series[d] == kNotDrawable) {
                // Not one of the column's draws: it neither ends nor extends a run.
                notDrawable_[c].push_back(static_cast<std::int32_t>(d));
                continue;
            }
            // A non-zero omission is a miss, which ends the current run of consecutive hits.
            if (series[d] != 0) {
                run = 0;
                continue;
            }
            hits.push_back(static_cast<std::int32_t>(d));
            longest = std::max(longest, ++run);
            // Only number columns under the special scope record a single number column per draw;
            // other scopes leave −1.
            if (c < kTrendNumberColumns && scope == DrawScope::Special) {
                numberColumns_[d] = static_cast<std::int8_t>(c);
            }
        }
        maxRuns_.push_back(longest);
    }
}

int TrendTable::omission(int draw, int column) const
{
    const std::vector<std::int32_t>& hits = hits_[static_cast<std::size_t>(column)];
    // Traced: with hits {2, 5} and no skipped draws, draw 4 finds since 2 and returns 2, and draw
    // 0 finds no earlier hit and returns 1.
    const auto after = std::upper_bound(hits.begin(), hits.end(), draw);
    // Without a hit before it in the window, a draw counts from the window's start.
    const int since = after == hits.begin() ? -1 : *(after - 1);
    const std::vector<std::int32_t>& skipped = notDrawable_[static_cast<std::size_t>(column)];
    if (skipped.empty()) {
        return draw - since;
    }
    if (std::binary_search(skipped.begin(), skipped.end(), draw)) {
        return kNotDrawable;
    }
    // The draws after the last hit that could not hit the column do not count.
    const auto uncounted = std::upper_bound(skipped.begin(), skipped.end(), draw) -
                           std::upper_bound(skipped.begin(), skipped.end(), since);
    return draw - since - static_cast<int>(uncounted);
}

int TrendTable::numberCount(int draw) const
{
    // eraStarts_ is ascending, so the last start at or before the draw sets the count.
    int count = firstCount_;
    for (const auto& [position, era] : eraStarts_) {
        if (position > draw) {
            break;
        }
        count = era.count;
    }
    return count;
}

TrendTable::EraStart TrendTable::eraStart(int draw) const
{
    // Only a draw where an era begins matches; every other draw gets {0, 0}.
    const auto found = std::find_if(eraStarts_.begin(), eraStarts_.end(),
                                    [draw](const auto& start) { return start.first == draw; });
    return found == eraStarts_.end() ? EraStart{} : found->second;
}

std::string TrendTable::summaryText(TrendSummaryRow row, int column) const
{
    const OmissionFigures& f = figures(column);
    switch (row) {
    case TrendSummaryRow::Hits:
        return std::to_string(f.hits);
    case TrendSummaryRow::AverageOmission:
        return averageText(f);
    case TrendSummaryRow::MaxOmission:
        return std::to_string(f.max);
    case TrendSummaryRow::MaxRun:
        return std::to_string(maxRun(column));
    }
    // Reached only for a value outside the enum's four rows, and then returns empty.
    return {};
}

std::string TrendTable::cellText(int draw, int column) const
{
    const int value = omission(draw, column);
    if (value == kNotDrawable) {
        return {};
    }
    return value == 0 ? trendColumns()[static_cast<std::size_t>(column)].hitText : std::to_string(value);
}

namespace {

// The table's fields line by line: the title line, the draws, the summary lines.
template <typename Line>
void forEachLine(const TrendTable& table, const records::DrawHistory& history, Line line)
{
    const auto columns = trendColumns();
    std::vector<std::string> fields;
    fields.reserve(columns.size() + 1);

    fields.push_back("期数"_gbk);
    for (const TrendColumn& c : columns) {
        fields.push_back(c.label);
    }
    line(fields);

    for (int d = 0; d < table.draws(); ++d) {
        fields.clear();
        // The history must be the one the index was built from, because the window's positions are
        // read from it through at().
        fields.emplace_back(records::lineKey(history.at(static_cast<std::size_t>(table.firstDraw() + d))));
        for (int c = 0; c < TrendTable::columnCount(); ++c) {
            fields.push_back(table.cellText(d, c));
        }
        line(fields);
    }

    for (int s = 0; s < kTrendSummaryRows; ++s) {
        const auto row = static_cast<TrendSummaryRow>(s);
        fields.clear();
        fields.push_back(trendSummaryTitle(row));
        for (int c = 0; c < TrendTable::columnCount(); ++c) {
            fields.push_back(table.summaryText(row, c));
        }
        line(fields);
    }
}

} // namespace

std::string trendText(const TrendTable& table, const records::DrawHistory& history)
{
    std::string out;
    // A rough size guess of about three bytes per cell plus a few lines, used only to limit
    // reallocation.
    out.reserve(static_cast<std::size_t>(table.draws() + 5) * trendColumns().size() * 3);
    forEachLine(table, history, [&out](const std::vector<std::string>& fields) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            out += i == 0 ? "" : "\t";
            out += fields[i];
        }
        out += '\n';
    });
    return out;
}

std::string trendCsv(const TrendTable& table, const records::DrawHistory& history)
{
    std::string out;
    out.reserve(static_cast<std::size_t>(table.draws() + 5) * trendColumns().size() * 3);
    forEachLine(table, history, [&out](const std::vector<std::string>& fields) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            out += i == 0 ? "" : ",";
            // Each GBK field is converted to UTF-8 before it is quoted for CSV.
            out += csvField(text::toUtf8(fields[i]));
        }
        out += "\r\n";
    });
    return out;
}

} // namespace helvord::analysis
