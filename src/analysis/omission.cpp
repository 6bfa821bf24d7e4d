/*
 * Builds omission statistics over a draw history: hits, current gap, longest gap and mean gap per
 * row. The rows are the 49 numbers followed by every class of the attribute catalogue.
 * OmissionIndex's constructor parses each line once into a Draw holding its special and flat
 * numbers, sign, element, lunar year, range and unreachable set. table, series, the randomness
 * checks and the simulation then read only those Draws. Rows are matched through lazily built
 * static hit lists that map a number, sign or element to row indices. Those lists share their row
 * order with omissionRows. A scope selects the special number, the six flat numbers, or all seven.
 */
#include "analysis/omission.h"

#include "analysis/number_range.h"

#include "model/attribute_catalogue.h"
#include "text/gbk.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <random>
#include <utility>

namespace helvord::analysis {

using namespace helvord::literals;

namespace {

// These sentinels sit one past the last sign and element. The hit lists have an extra slot at that
// index that is never filled, so looking up a missing value hits nothing.
constexpr std::uint8_t kNoZodiac = kZodiacCount;
constexpr std::uint8_t kNoElement = kElementCount;

// Each sign sets the bit at its enum value, and numbersIn and hitLists later read those bits back
// the same way.
std::uint16_t signMask(const std::vector<Zodiac>& signs)
{
    std::uint16_t mask = 0;
    for (const Zodiac sign : signs) {
        mask = static_cast<std::uint16_t>(mask | (1U << static_cast<unsigned>(sign)));
    }
    return mask;
}

// Rows 0..48 are the numbers 01..49 in order, followed by each family's classes in catalogue
// order. Row indices are stored as uint16_t elsewhere.
std::vector<OmissionRowInfo> buildRows()
{
    const AttributeCatalogue& catalogue = attributeCatalogue();
    std::vector<OmissionRowInfo> rows;
    rows.reserve(kOmissionNumberRows + catalogue.classes().size());

    const std::string numberFamily = "号码"_gbk;
    for (int n = BallNumber::kMin; n <= BallNumber::kMax; ++n) {
        OmissionRowInfo& row = rows.emplace_back();
        row.family = numberFamily;
        row.label = twoDigitText(BallNumber(n));
        row.number = BallNumber(n);
        row.numbers.insert(BallNumber(n));
    }

    for (const AttributeFamilyInfo& family : catalogue.families()) {
        const auto classes = catalogue.classesOf(family.id);
        for (std::size_t i = 0; i < classes.size(); ++i) {
            const AttributeClass& c = classes[i];
            OmissionRowInfo& row = rows.emplace_back();
            row.family = family.name;
            row.familyId = family.id;
            row.label = c.tooltipLabel;
            row.numbers = c.numbers;
            if (!c.signs.empty()) {
                row.basis = OmissionBasis::Zodiac;
                row.signs = signMask(c.signs);
            } else if (family.id == AttributeFamily::NumberElement) {
                // The number-element family holds one class per element, in the order of kElements.
                row.basis = OmissionBasis::Element;
                // The class's position i picks its element from kElements; at() throws if the
                // family holds more classes than kElements has.
                row.elements = static_cast<std::uint8_t>(1U << static_cast<unsigned>(kElements.at(i)));
            }
        }
    }
    return rows;
}

// For every value a draw can have (number 0..49, sign 0..12, element 0..5) the rows it hits, so a
// draw touches only its own rows.
struct HitLists {
    // This is indexed by number value. Slot 0 stays empty because number rows hold only 01..49, so
    // a number read as 0 hits nothing.
    std::array<std::vector<std::uint16_t>, BallNumber::kMax + 1> byNumber;
    std::array<std::vector<std::uint16_t>, kZodiacCount + 1> byZodiac;
    std::array<std::vector<std::uint16_t>, kElementCount + 1> byElement;
};

const HitLists& hitLists()
{
    // The lists are built on first use. A row sits in exactly one kind of list, chosen by its
    // basis, and in each list at most once.
    static const HitLists lists = [] {
        HitLists l;
        const auto rows = omissionRows();
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const OmissionRowInfo& row = rows[r];
            const auto index = static_cast<std::uint16_t>(r);
            switch (row.basis) {
            case OmissionBasis::Number:
                for (const BallNumber n : row.numbers) {
                    l.byNumber.at(static_cast<std::size_t>(n.value())).push_back(index);
                }
                break;
            case OmissionBasis::Zodiac:
                for (std::size_t z = 0; z < kZodiacCount; ++z) {
                    // A row with several signs is listed under each one.
                    if ((row.signs >> z) & 1U) {
                        l.byZodiac.at(z).push_back(index);
                    }
                }
                break;
            case OmissionBasis::Element:
                for (std::size_t e = 0; e < kElementCount; ++e) {
                    if ((row.elements >> e) & 1U) {
                        l.byElement.at(e).push_back(index);
                    }
                }
                break;
            }
        }
        return l;
    }();
    return lists;
}

// The special number of a line when bytes 36-37 are one of "01".."49", read as the records grid
// reads it; 0 otherwise.
std::uint8_t specialOf(std::string_view line)
{
    // This mirrors the backtest's reading: two bytes at offset 35, and 0 for anything outside
    // 01..49.
    if (line.size() < 37) {
        return 0;
    }
    const long long n = text::readNumber(line.substr(35, 2));
    return BallNumber::isValid(n) ? static_cast<std::uint8_t>(n) : 0;
}

// The six flat numbers of a line (bytes 18-19, 21-22 .. 33-34), each 0 when it is not one of
// "01".."49".
std::array<std::uint8_t, 6> flatOf(std::string_view line)
{
    std::array<std::uint8_t, 6> flat{};
    for (std::size_t k = 0; k < flat.size(); ++k) {
        // The offsets are 17, 20, ..., 32. A line too short for a slot leaves that slot and the
        // later ones 0.
        const std::size_t at = 17 + 3 * k;
        if (line.size() >= at + 2) {
            const long long n = text::readNumber(line.substr(at, 2));
            flat[k] = BallNumber::isValid(n) ? static_cast<std::uint8_t>(n) : 0;
        }
    }
    return flat;
}

std::uint8_t zodiacOf(std::string_view line)
{
    // The sign name is the two bytes at offset 38.
    if (line.size() < 40) {
        return kNoZodiac;
    }
    const auto sign = zodiacFromName(line.substr(38, 2));
    return sign ? static_cast<std::uint8_t>(*sign) : kNoZodiac;
}

std::uint8_t elementOf(std::string_view line)
{
    if (line.size() < 2) {
        return kNoElement;
    }
    // The element name is taken from the last two bytes of the line.
    const auto element = elementFromName(line.substr(line.size() - 2));
    return element ? static_cast<std::uint8_t>(*element) : kNoElement;
}

// The calendar year of the line's date (bytes 9-12); 0 when they are not four digits.
int dateYearOf(std::string_view line)
{
    if (line.size() < 12) {
        return 0;
    }
    int year = 0;
    for (const char c : line.substr(8, 4)) {
        if (c < '0' || c > '9') {
            return 0;
        }
        year = year * 10 + (c - '0');
    }
    return year;
}

} // namespace

std::string drawScopeName(DrawScope scope)
{
    // Special falls through to the return after the switch, which also answers any value outside
    // the enum.
    switch (scope) {
    case DrawScope::Special:
        break;
    case DrawScope::Flat:
        return "正码"_gbk;
    case DrawScope::All:
        return "七码"_gbk;
    }
    return "特码"_gbk;
}

// This compares the UTF-8 form of each scope name and gives nothing for a name that matches none.
std::optional<DrawScope> drawScopeFromUtf8(std::string_view name)
{
    for (const DrawScope scope : kDrawScopes) {
        if (text::toUtf8(drawScopeName(scope)) == name) {
            return scope;
        }
    }
    return std::nullopt;
}

// Gives the chance that at least one of `drawn` numbers, drawn without replacement from `count`,
// falls in a class of classSize numbers. For example, with class 4, count 49 and 7 drawn, missAll
// = (42·41·40·39)/(49·48·47·46) ≈ 0.528, so the result is ≈ 0.472.
double atLeastOneChance(int classSize, int count, int drawn)
{
    if (count <= 0 || classSize <= 0) {
        return 0.0;
    }
    if (drawn == 1) {
        return static_cast<double>(classSize) / count;
    }
    // C(count − size, drawn) / C(count, drawn) as the product of (count − size − i) / (count − i).
    double missAll = 1.0;
    for (int i = 0; i < drawn; ++i) {
        // Once the class covers every number still left, max(0, …) makes a factor 0, and the
        // chance becomes 1.
        missAll *= std::max(0, count - classSize - i) / static_cast<double>(count - i);
    }
    return 1.0 - missAll;
}

// Calls hit once for each row the draw hits. scratch.mark must arrive all zero and sized to the
// row count, and it is left all zero again on return.
template <class Hit>
void OmissionIndex::forEachHit(const Draw& d, DrawScope scope, HitScratch& scratch, Hit hit) const
{
    const HitLists& lists = hitLists();
    if (scope == DrawScope::Special) {
        // One number: its rows are all different.
        if (d.number != 0) {
            std::for_each(lists.byNumber[d.number].begin(), lists.byNumber[d.number].end(), hit);
            std::for_each(lists.byZodiac[d.zodiac].begin(), lists.byZodiac[d.zodiac].end(), hit);
            std::for_each(lists.byElement[d.element].begin(), lists.byElement[d.element].end(), hit);
        }
        return;
    }
    // With several numbers, the same row can be reached through different numbers, signs or
    // elements. mark keeps each row to one call, in the order it was first reached.
    const auto visit = [&scratch](const std::vector<std::uint16_t>& list) {
        for (const std::uint16_t r : list) {
            if (scratch.mark[r] == 0) {
                scratch.mark[r] = 1;
                scratch.touched.push_back(r);
            }
        }
    };
    for (std::size_t k = 0; k < d.flat.size(); ++k) {
        if (d.flat[k] != 0) {
            visit(lists.byNumber[d.flat[k]]);
            visit(lists.byZodiac[d.flatZodiac[k]]);
            visit(lists.byElement[d.flatElement[k]]);
        }
    }
    if (scope == DrawScope::All && d.number != 0) {
        visit(lists.byNumber[d.number]);
        visit(lists.byZodiac[d.zodiac]);
        visit(lists.byElement[d.element]);
    }
    for (const std::uint16_t r : scratch.touched) {
        scratch.mark[r] = 0;
        hit(r);
    }
    scratch.touched.clear();
}

// This checks a single row the same way forEachHit does for all rows, and series relies on it.
bool OmissionIndex::hits(const Draw& d, const OmissionRowInfo& row, DrawScope scope) const
{
    const auto one = [&row](std::uint8_t number, std::uint8_t zodiac, std::uint8_t element) {
        if (number == 0) {
            return false;
        }
        switch (row.basis) {
        case OmissionBasis::Number:
            return row.numbers.contains(static_cast<int>(number));
        case OmissionBasis::Zodiac:
            return zodiac != kNoZodiac && ((row.signs >> zodiac) & 1U) != 0;
        case OmissionBasis::Element:
            return element != kNoElement && ((row.elements >> element) & 1U) != 0;
        }
        return false;
    };
    if (scope != DrawScope::Special) {
        for (std::size_t k = 0; k < d.flat.size(); ++k) {
            if (one(d.flat[k], d.flatZodiac[k], d.flatElement[k])) {
                return true;
            }
        }
    }
    // Flat leaves the special number out, while Special and All include it.
    return scope != DrawScope::Flat && one(d.number, d.zodiac, d.element);
}

// Number rows have fixed numbers. Sign and element rows take the union of that year's numbers for
// each set bit, so the same row can cover different numbers in different years.
NumberSet OmissionRowInfo::numbersIn(const YearTable& year) const
{
    NumberSet set;
    switch (basis) {
    case OmissionBasis::Number:
        return numbers;
    case OmissionBasis::Zodiac:
        for (std::size_t z = 0; z < kZodiacCount; ++z) {
            if ((signs >> z) & 1U) {
                set |= year.numbersOf(static_cast<Zodiac>(z));
            }
        }
        break;
    case OmissionBasis::Element:
        for (std::size_t e = 0; e < kElementCount; ++e) {
            if ((elements >> e) & 1U) {
                set |= year.numbersOf(static_cast<Element>(e));
            }
        }
        break;
    }
    return set;
}

std::span<const OmissionRowInfo> omissionRows()
{
    // The rows are built once and kept for the program's life, so the returned span stays valid.
    static const std::vector<OmissionRowInfo> rows = buildRows();
    return rows;
}

NumberSet OmissionTable::numbersOf(std::size_t row) const
{
    return omissionRows()[row].numbersIn(YearTable(year));
}

double OmissionTable::observedShare(std::size_t row) const
{
    return draws == 0 ? 0.0 : static_cast<double>(rows.at(row).hits) / draws;
}

ShareInterval OmissionTable::shareInterval(std::size_t row) const
{
    return wilsonInterval(rows.at(row).hits, draws);
}

bool OmissionTable::withinChance(std::size_t row) const
{
    const ShareInterval interval = shareInterval(row);
    // Both ends of the interval count as within chance.
    return expectedShare(row) >= interval.low && expectedShare(row) <= interval.high;
}

std::string averageText(const OmissionFigures& figures)
{
    // Tenths are printed with one decimal, so 37 becomes "3.7".
    return std::to_string(figures.averageTenths / 10) + "." + std::to_string(figures.averageTenths % 10);
}

std::string omissionText(const OmissionTable& table)
{
    const auto rows = omissionRows();
    std::string out;
    out.reserve(table.rows.size() * 24);
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        const OmissionFigures& f = table.rows[r];
        out += rows[r].label;
        // The columns are hits, current gap and longest gap, then the mean gap.
        for (const int value : {f.hits, f.current, f.max}) {
            out += '\t';
            out += std::to_string(value);
        }
        out += '\t';
        out += averageText(f);
        out += '\n';
    }
    return out;
}

std::string csvField(std::string_view field)
{
    // A field is quoted when it holds a comma, a quote, CR or LF, or starts or ends with a space;
    // inner quotes are doubled, so a"b becomes "a""b".
    const bool quote = field.find_first_of(",\"\r\n") != std::string_view::npos ||
                       (!field.empty() && (field.front() == ' ' || field.back() == ' '));
    if (!quote) {
        return std::string(field);
    }
    std::string out = "\"";
    for (const char c : field) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    out += '"';
    return out;
}

namespace {

// Four decimals with a point, whatever the process's locale says.
std::string fraction(double share)
{
    std::array<char, 32> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), share, std::chars_format::fixed, 4);
    return std::string(buffer.data(), result.ptr);
}

} // namespace

std::string omissionCsv(const OmissionTable& table)
{
    // The identity order gives every row in table order.
    std::vector<std::size_t> all(table.rows.size());
    for (std::size_t r = 0; r < all.size(); ++r) {
        all[r] = r;
    }
    return omissionCsv(table, all);
}

std::string omissionCsv(const OmissionTable& table, std::span<const std::size_t> order)
{
    const auto rows = omissionRows();
    // This header goes out without the _gbk conversion, like the UTF-8-converted names below, and
    // each line ends in CR LF.
    std::string out =
        "类别,名称,码数,出现,当前遗漏,最大遗漏,平均遗漏,理论出现率,实际出现率,95%区间下限,95%区间上限\r\n";
    for (const std::size_t r : order) {
        const OmissionFigures& f = table.rows.at(r);
        const OmissionRowInfo& info = rows[r];
        const ShareInterval interval = table.shareInterval(r);
        // order picks which rows appear and in what sequence; at() throws for an index past the
        // table.
        const std::array<std::string, 11> fields = {csvField(text::toUtf8(info.family)),
                                                    csvField(text::toUtf8(info.label)),
                                                    std::to_string(table.size(r)),
                                                    std::to_string(f.hits),
                                                    std::to_string(f.current),
                                                    std::to_string(f.max),
                                                    averageText(f),
                                                    fraction(table.expectedShare(r)),
                                                    fraction(table.observedShare(r)),
                                                    fraction(interval.low),
                                                    fraction(interval.high)};
        for (std::size_t i = 0; i < fields.size(); ++i) {
            out += i == 0 ? "" : ",";
            out += fields[i];
        }
        out += "\r\n";
    }
    return out;
}

// Every line gets a Draw, malformed ones included, so draw indices match history line indices.
OmissionIndex::OmissionIndex(const records::DrawHistory& history)
{
    draws_.reserve(history.size());
    const std::vector<int> counts = numberCounts(history);
    for (std::size_t i = 0; i < history.size(); ++i) {
        const std::string& line = history[i];
        Draw& d = draws_.emplace_back();
        d.range = static_cast<std::uint8_t>(counts[i]);
        d.flat = flatOf(line);
        d.number = specialOf(line);
        // A malformed line gets no sign, element or year from its text; its year is filled by the
        // carrying below.
        if (d.number == 0) {
            ++malformed_;
            continue; // hits nothing, whatever else the line says
        }
        d.zodiac = zodiacOf(line);
        d.element = elementOf(line);
        const int dateYear = dateYearOf(line);
        // The lunar year comes from the date's year, the special number and its recorded sign;
        // when lunarYearOfSign gives nothing, 0 marks it for carrying.
        if (d.zodiac != kNoZodiac && dateYear != 0) {
            d.year =
                lunarYearOfSign(dateYear, BallNumber(d.number), static_cast<Zodiac>(d.zodiac)).value_or(0);
        }
    }

    // A line that does not tell its year takes the year of the draw before it; lines before the
    // first that tells take that one's year.
    int carried = 0;
    // This first pass carries a year forward; lines before the first known year stay 0 because
    // carried is still 0.
    for (Draw& d : draws_) {
        if (d.year == 0) {
            d.year = carried;
        } else {
            carried = d.year;
        }
    }
    const auto told = std::find_if(draws_.begin(), draws_.end(), [](const Draw& d) { return d.year != 0; });
    // When no line tells a year, every draw takes kBuiltInYear.
    const int first = told == draws_.end() ? kBuiltInYear : told->year;
    for (auto d = draws_.begin(); d != told; ++d) {
        d->year = first;
    }
    // The flat numbers' signs and elements in the tables of the draw's year.
    {
        // Consecutive draws usually share a year, so a table is rebuilt only when the year
        // changes.
        std::optional<YearTable> table;
        for (Draw& d : draws_) {
            if (!table || table->year() != d.year) {
                table.emplace(d.year);
            }
            for (std::size_t k = 0; k < d.flat.size(); ++k) {
                // Flat numbers have no recorded sign or element, so both are looked up in the draw
                // year's tables.
                d.flatZodiac[k] = kNoZodiac;
                d.flatElement[k] = kNoElement;
                if (d.flat[k] != 0) {
                    const BallNumber n(d.flat[k]);
                    d.flatZodiac[k] = static_cast<std::uint8_t>(table->zodiacOf(n));
                    d.flatElement[k] = static_cast<std::uint8_t>(table->elementOf(n));
                }
            }
        }
    }
    // This gives draws_.size() when no draw comes from 49 numbers, which makes the kSinceFortyNine
    // window empty.
    firstFortyNine_ =
        static_cast<int>(std::find_if(draws_.begin(), draws_.end(),
                                      [](const Draw& d) { return d.range == BallNumber::kMax; }) -
                         draws_.begin());

    // The rows each lunar year and smaller range cannot hit: those whose numbers in that year's
    // tables all lie beyond the range. A history holds a few such pairs (the years to 2002).
    const auto rows = omissionRows();
    // Entry 0 holds no rows and pairs with the key {0, 49}. Draws from 49 numbers skip the loop
    // and keep their initial unreachable index.
    unreachable_.emplace_back().mask.assign(rows.size(), false);
    std::vector<std::pair<int, int>> keys{{0, BallNumber::kMax}}; // parallel to unreachable_
    for (Draw& d : draws_) {
        if (d.range == BallNumber::kMax) {
            continue;
        }
        const std::pair key{d.year, static_cast<int>(d.range)};
        auto found = std::find(keys.begin(), keys.end(), key);
        if (found == keys.end()) {
            keys.push_back(key);
            Unreachable& u = unreachable_.emplace_back();
            u.mask.assign(rows.size(), false);
            const YearTable year(d.year);
            const NumberSet possible = possibleNumbers(d.range);
            for (std::size_t r = 0; r < rows.size(); ++r) {
                // A row is unreachable when none of its numbers in that year fall in 01..range, as
                // with the row for 48 in a 45-number draw.
                if ((rows[r].numbersIn(year) & possible).empty()) {
                    u.rows.push_back(static_cast<std::uint16_t>(r));
                    u.mask[r] = true;
                }
            }
            // The new entry is the last one, so its index into unreachable_ matches its index in
            // keys.
            found = keys.end() - 1;
        }
        d.unreachable = static_cast<std::uint16_t>(found - keys.begin());
    }
}

bool OmissionIndex::drawable(std::size_t row, int index) const
{
    return !unreachable_[draws_.at(static_cast<std::size_t>(index)).unreachable].mask.at(row);
}

// kSinceFortyNine counts from the first 49-number draw, a last of 0 or less or beyond the history
// takes every draw, and otherwise the newest `last` draws are used. So 1000 draws with last 100
// give 100.
int OmissionIndex::windowSize(int last) const
{
    const int all = drawCount();
    if (last == kSinceFortyNine) {
        return all - firstFortyNine_;
    }
    return last <= 0 || last > all ? all : last;
}

// Gives, per row, the expected hit count over draws_[first..], summed as weight × chance for each
// run of draws that share a lunar year and range. With one number drawn, a sign row holding 4 of
// 49 numbers adds 4/49 per draw.
std::vector<double> OmissionIndex::expectedHits(std::size_t first, ExpectedRange range, bool namedOnly,
                                                DrawScope scope) const
{
    const int drawn = drawnNumbers(scope);
    const auto rows = omissionRows();
    std::vector<double> expected(rows.size(), 0.0);
    // The draws of one lunar year and one range come one after another: each run is weighed once.
    for (std::size_t i = first; i < draws_.size();) {
        const Draw& head = draws_[i];
        std::size_t end = i;
        std::array<long long, 3> named{}; // draws naming a number, a sign, an element
        // A run ends when the year or range changes, and a year that comes back later starts a run
        // of its own.
        while (end < draws_.size() && draws_[end].year == head.year && draws_[end].range == head.range) {
            const Draw& d = draws_[end];
            named[0] += d.number != 0 ? 1 : 0;
            named[1] += d.number != 0 && d.zodiac != kNoZodiac ? 1 : 0;
            named[2] += d.number != 0 && d.element != kNoElement ? 1 : 0;
            ++end;
        }
        const auto all = static_cast<long long>(end - i);
        const NumberSet possible =
            range == ExpectedRange::FortyNineForAll ? NumberSet::all() : possibleNumbers(head.range);
        const double perNumber = 1.0 / possible.size();
        const YearTable year(head.year);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            // named is indexed by the row's basis, so its order (number, sign, element) must
            // follow OmissionBasis's values.
            const long long weight = !namedOnly ? all : named.at(static_cast<std::size_t>(rows[r].basis));
            if (weight == 0) {
                continue;
            }
            const int inRange = (rows[r].numbersIn(year) & possible).size();
            expected[r] +=
                drawn == 1 ? static_cast<double>(weight) * inRange * perNumber
                           : static_cast<double>(weight) * atLeastOneChance(inRange, possible.size(), drawn);
        }
        i = end;
    }
    return expected;
}

OmissionTable OmissionIndex::table(int last, DrawScope scope) const
{
    const int size = windowSize(last);
    const std::size_t rowCount = omissionRows().size();

    OmissionTable table;
    table.draws = size;
    table.scope = scope;
    table.rows.assign(rowCount, OmissionFigures{});
    // Positions count a row's own draws: the window's draws that could hit it. skipped[r] is how
    // many draws so far could not, so draw i is the row's draw i − skipped[r].
    std::vector<int> newest(rowCount, -1); // the row's position of its newest hit so far
    std::vector<int> skipped(rowCount, 0);

    // The window is the newest `size` draws.
    const std::size_t first = draws_.size() - static_cast<std::size_t>(size);
    HitScratch scratch(rowCount);
    for (int i = 0; i < size; ++i) {
        const Draw& d = draws_[first + static_cast<std::size_t>(i)];
        forEachHit(d, scope, scratch, [&](std::uint16_t r) {
            OmissionFigures& f = table.rows[r];
            // The gap since the newest hit is position − newest − 1. With newest at −1, the first
            // hit's gap is the number of misses before it.
            const int position = i - skipped[r];
            f.max = std::max(f.max, position - newest[r] - 1);
            ++f.hits;
            newest[r] = position;
        });
        // A line whose recorded values hit a row its range cannot reach still counts as that
        // row's draw: what the line records wins over the range.
        for (const std::uint16_t r : unreachable_[d.unreachable].rows) {
            if (newest[r] != i - skipped[r]) {
                ++skipped[r];
            }
        }
    }

    for (std::size_t r = 0; r < rowCount; ++r) {
        OmissionFigures& f = table.rows[r];
        // The row's own draw count leaves out the skipped draws. Own 10 with the newest hit at 6
        // gives a current gap of 3, and no hit at all gives a current gap equal to own.
        const int own = size - skipped[r];
        f.current = own - 1 - newest[r];
        f.max = std::max(f.max, f.current);
        // (draws - hits) / (hits + 1) rounded half up to tenths, in integers.
        f.averageTenths = (20 * (own - f.hits) + (f.hits + 1)) / (2 * (f.hits + 1));
    }

    // Sizes in the newest draw's year; expected shares from the window's draws, each with the
    // tables of its own year and the numbers it could produce.
    const auto rows = omissionRows();
    // Row sizes use the newest draw's year, and an empty window falls back to kBuiltInYear.
    table.year = size == 0 ? kBuiltInYear : draws_.back().year;
    const YearTable newestYear(table.year);
    table.sizes.resize(rowCount);
    for (std::size_t r = 0; r < rowCount; ++r) {
        table.sizes[r] = rows[r].numbersIn(newestYear).size();
    }
    // With no draws to average over, each share is the row's chance in a 49-number draw.
    if (size == 0) {
        table.expected.resize(rowCount);
        for (std::size_t r = 0; r < rowCount; ++r) {
            table.expected[r] = atLeastOneChance(table.sizes[r], BallNumber::kMax, drawnNumbers(scope));
        }
    } else {
        // Expected counts become shares by dividing by the window's draw count.
        table.expected = expectedHits(first, ExpectedRange::OwnDraw, false, scope);
        for (double& share : table.expected) {
            share /= size;
        }
    }
    return table;
}

namespace {

// The families of the randomness check, in its order.
struct CheckedFamily {
    // The empty id matches rows with no familyId, which in buildRows are the number rows.
    std::optional<AttributeFamily> id; // nothing for the numbers
    const char* name;
};
constexpr std::array<CheckedFamily, kCheckedFamilyCount> kCheckedFamilies = {{
    {std::nullopt, "号码"},
    {AttributeFamily::Slot, "生肖"},
    {AttributeFamily::Wave, "波色"},
    {AttributeFamily::NumberElement, "五行"},
    {AttributeFamily::Tail, "尾数"},
    {AttributeFamily::Head, "头数"},
}};

// Per checked family, its rows in table order (the cells of its test).
const std::array<std::vector<std::size_t>, kCheckedFamilyCount>& checkedFamilyRows()
{
    static const auto families = [] {
        std::array<std::vector<std::size_t>, kCheckedFamilyCount> out;
        const auto rows = omissionRows();
        for (std::size_t f = 0; f < kCheckedFamilies.size(); ++f) {
            for (std::size_t r = 0; r < rows.size(); ++r) {
                // A family's cells follow table row order, and that order fixes the cell indices
                // used by familyCells and cellsOf.
                if (rows[r].familyId == kCheckedFamilies[f].id) {
                    out[f].push_back(r);
                }
            }
        }
        return out;
    }();
    return families;
}

// Per row, its checked family (index into kCheckedFamilies, −1 for the rows of no checked family)
// and its cell in that family's test.
struct FamilyCells {
    std::vector<int> familyOfRow;
    std::vector<int> cellOfRow;
};

const FamilyCells& familyCells()
{
    // This inverts checkedFamilyRows so that a row index finds its family and cell in constant
    // time.
    static const FamilyCells cells = [] {
        FamilyCells c;
        const std::size_t rowCount = omissionRows().size();
        c.familyOfRow.assign(rowCount, -1);
        c.cellOfRow.assign(rowCount, -1);
        const auto& familyRows = checkedFamilyRows();
        for (std::size_t f = 0; f < kCheckedFamilyCount; ++f) {
            for (std::size_t i = 0; i < familyRows[f].size(); ++i) {
                c.familyOfRow[familyRows[f][i]] = static_cast<int>(f);
                c.cellOfRow[familyRows[f][i]] = static_cast<int>(i);
            }
        }
        return c;
    }();
    return cells;
}

// The cell of every checked family that a number with that sign and element falls into, found
// through the rows it hits; kNoCell for a family whose value it does not name.
constexpr std::uint8_t kNoCell = 0xFF;
using Cells = std::array<std::uint8_t, kCheckedFamilyCount>;

// When several rows of one family are hit, the last one reached sets the cell; number 0 and the
// sentinel sign and element hit nothing.
Cells cellsOf(std::uint8_t number, std::uint8_t zodiac, std::uint8_t element)
{
    Cells cells;
    cells.fill(kNoCell);
    const HitLists& lists = hitLists();
    const FamilyCells& map = familyCells();
    const auto take = [&](const std::vector<std::uint16_t>& hit) {
        for (const std::uint16_t r : hit) {
            if (map.familyOfRow[r] >= 0) {
                cells[static_cast<std::size_t>(map.familyOfRow[r])] =
                    static_cast<std::uint8_t>(map.cellOfRow[r]);
            }
        }
    };
    take(lists.byNumber.at(number));
    take(lists.byZodiac.at(zodiac));
    take(lists.byElement.at(element));
    return cells;
}

// The variance of k numbers drawn from N without replacement over that of k independent draws.
double withoutReplacementShare(int count, int drawn)
{
    // For N = 49 and k = 7 this is 42/48 = 0.875; for k = 1 it is 1.
    return count <= 1 ? 1.0 : static_cast<double>(count - drawn) / (count - 1);
}

} // namespace

// For Flat and All: each whole draw puts every one of its numbers into that number's cell of each
// family, against k times each cell's share of the draw's possible numbers.
std::vector<FamilyCheck> OmissionIndex::scopedRandomnessCheck(int last, ExpectedRange range, DrawScope scope,
                                                              VarianceScale scale) const
{
    const int drawn = drawnNumbers(scope);
    const std::size_t size = static_cast<std::size_t>(windowSize(last));
    const std::size_t first = draws_.size() - size;
    const auto rows = omissionRows();
    const auto& familyRows = checkedFamilyRows();

    std::array<std::vector<double>, kCheckedFamilyCount> observed;
    std::array<std::vector<double>, kCheckedFamilyCount> expected;
    for (std::size_t f = 0; f < kCheckedFamilyCount; ++f) {
        observed[f].assign(familyRows[f].size(), 0.0);
        expected[f].assign(familyRows[f].size(), 0.0);
    }
    std::array<double, kCheckedFamilyCount> independent{};  // Σ k over the counted draws
    std::array<double, kCheckedFamilyCount> drawnWithout{}; // Σ k (N − k) / (N − 1)
    std::array<int, kCheckedFamilyCount> counted{};

    // Per lunar year and range: each checked row's share of the numbers a draw could produce.
    struct Group {
        int year = 0;
        int range = 0;
        std::vector<double> share; // by row
    };
    std::vector<Group> groups;
    for (std::size_t i = first; i < draws_.size(); ++i) {
        const Draw& d = draws_[i];
        std::array<Cells, 7> numberCells{};
        std::array<std::uint8_t, 7> numbers{};
        std::size_t taken = 0;
        if (scope != DrawScope::Special) {
            for (std::size_t k = 0; k < d.flat.size(); ++k) {
                numbers[taken] = d.flat[k];
                numberCells[taken++] = cellsOf(d.flat[k], d.flatZodiac[k], d.flatElement[k]);
            }
        }
        if (scope != DrawScope::Flat) {
            numbers[taken] = d.number;
            numberCells[taken++] = cellsOf(d.number, d.zodiac, d.element);
        }
        // Only draws of k readable, different numbers are k numbers drawn without replacement.
        std::uint64_t seen = 0;
        bool whole = true;
        for (std::size_t k = 0; k < taken; ++k) {
            // seen is a bit per number in a 64-bit word. A 0 or a repeated number drops the draw
            // from every family.
            whole = whole && numbers[k] != 0 && ((seen >> numbers[k]) & 1U) == 0;
            seen |= std::uint64_t{1} << numbers[k];
        }
        if (!whole) {
            continue;
        }

        // Shares are computed once for each year and range pair.
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const Group& g) { return g.year == d.year && g.range == d.range; });
        if (group == groups.end()) {
            Group& g = groups.emplace_back();
            g.year = d.year;
            g.range = d.range;
            g.share.assign(rows.size(), 0.0);
            const NumberSet possible =
                range == ExpectedRange::FortyNineForAll ? NumberSet::all() : possibleNumbers(d.range);
            const YearTable year(d.year);
            for (const auto& family : familyRows) {
                for (const std::size_t r : family) {
                    g.share[r] =
                        static_cast<double>((rows[r].numbersIn(year) & possible).size()) / possible.size();
                }
            }
            group = groups.end() - 1;
        }
        const int count = range == ExpectedRange::FortyNineForAll ? BallNumber::kMax : d.range;
        for (std::size_t f = 0; f < kCheckedFamilyCount; ++f) {
            // A family counts the draw only when every one of its numbers names a cell there; the
            // special number's sign and element come from the line and may be missing.
            const bool named =
                std::all_of(numberCells.begin(), numberCells.begin() + static_cast<std::ptrdiff_t>(taken),
                            [f](const Cells& c) { return c[f] != kNoCell; });
            if (!named) {
                continue;
            }
            for (std::size_t k = 0; k < taken; ++k) {
                observed[f][numberCells[k][f]] += 1.0;
            }
            for (std::size_t c = 0; c < familyRows[f].size(); ++c) {
                expected[f][c] += drawn * group->share[familyRows[f][c]];
            }
            independent[f] += drawn;
            // These sums give the ratio independent / drawnWithout. With all draws at N = 49 and k
            // = 7, that is 7 / 6.125 ≈ 1.143, the factor passed to scaledStatistic.
            drawnWithout[f] += drawn * withoutReplacementShare(count, drawn);
            ++counted[f];
        }
    }

    std::vector<FamilyCheck> checks;
    checks.reserve(kCheckedFamilyCount);
    for (std::size_t f = 0; f < kCheckedFamilyCount; ++f) {
        FamilyCheck& check = checks.emplace_back();
        check.family = text::fromUtf8(kCheckedFamilies[f].name);
        check.draws = counted[f];
        check.test = chiSquareTest(observed[f], expected[f]);
        if (scale == VarianceScale::WithoutReplacement && drawnWithout[f] > 0.0) {
            check.test = scaledStatistic(check.test, independent[f] / drawnWithout[f]);
        }
    }
    return checks;
}

std::vector<FamilyCheck> OmissionIndex::randomnessCheck(int last, ExpectedRange range, DrawScope scope,
                                                        VarianceScale scale) const
{
    // For Special, the window's hit counts from table are tested against expected counts from
    // draws that name each basis.
    if (scope != DrawScope::Special) {
        return scopedRandomnessCheck(last, range, scope, scale);
    }
    const int size = windowSize(last);
    const OmissionTable window = table(last);
    const std::vector<double> expected =
        expectedHits(draws_.size() - static_cast<std::size_t>(size), range, true);

    std::vector<FamilyCheck> checks;
    checks.reserve(kCheckedFamilies.size());
    for (std::size_t f = 0; f < kCheckedFamilies.size(); ++f) {
        std::vector<double> observedCounts;
        std::vector<double> expectedCounts;
        for (const std::size_t r : checkedFamilyRows()[f]) {
            observedCounts.push_back(window.rows[r].hits);
            expectedCounts.push_back(expected[r]);
        }
        FamilyCheck& check = checks.emplace_back();
        check.family = text::fromUtf8(kCheckedFamilies[f].name);
        for (const double hits : observedCounts) {
            // A family's draw count is the sum of its cells' hits.
            check.draws += static_cast<int>(hits);
        }
        check.test = chiSquareTest(observedCounts, expectedCounts);
    }
    return checks;
}

// Estimates the share of simulated histories in which at least one family's chi-square exceeds its
// critical value. Each window draw is redrawn uniformly without replacement from its own range,
// and a fixed seed gives the same result every time.
FamilyWiseChance OmissionIndex::simulateFamilyWiseChance(int last, int histories, std::uint64_t seed,
                                                         DrawScope scope) const
{
    FamilyWiseChance chance;
    const int size = windowSize(last);
    if (size == 0 || histories <= 0) {
        return chance;
    }
    const std::size_t first = draws_.size() - static_cast<std::size_t>(size);
    const auto& familyRows = checkedFamilyRows();
    const int drawn = drawnNumbers(scope);

    // Every simulated draw names its numbers, signs and elements: each counts for every family,
    // with k times the share of one number.
    const std::vector<double> expectedByRow = expectedHits(first, ExpectedRange::OwnDraw, false);
    std::array<std::vector<double>, kCheckedFamilyCount> expected;
    std::array<double, kCheckedFamilyCount> critical{};
    for (std::size_t f = 0; f < kCheckedFamilyCount; ++f) {
        int cells = 0;
        for (const std::size_t r : familyRows[f]) {
            // expectedHits is called without a scope, and its share for one number is multiplied
            // by k.
            expected[f].push_back(drawn * expectedByRow[r]);
            cells += expectedByRow[r] > 0.0 ? 1 : 0;
        }
        // A family with fewer than two cells expected to be hit is never tested: it never departs.
        critical[f] = cells < 2 ? std::numeric_limits<double>::infinity() : chiSquareCriticalValue(cells - 1);
    }

    // For each lunar year and range of the window, the cell of every family that each number it
    // could produce falls into, found through the rows it hits as a real draw would.
    struct Group {
        int year = 0;
        int range = 0;
        // byNumber[n − 1] holds the cells of number n, matching the pool values 0 .. range − 1
        // below.
        std::vector<Cells> byNumber; // index 0 .. range − 1 for the numbers 1 .. range
    };
    std::vector<Group> groups;
    std::vector<std::uint16_t> groupOf(static_cast<std::size_t>(size));
    double independent = 0.0;
    double withoutReplacement = 0.0;
    for (std::size_t i = first; i < draws_.size(); ++i) {
        const Draw& d = draws_[i];
        auto found = std::find_if(groups.begin(), groups.end(),
                                  [&](const Group& g) { return g.year == d.year && g.range == d.range; });
        if (found == groups.end()) {
            Group& g = groups.emplace_back();
            g.year = d.year;
            g.range = d.range;
            const YearTable year(d.year);
            for (int n = 1; n <= d.range; ++n) {
                const BallNumber number(n);
                g.byNumber.push_back(cellsOf(static_cast<std::uint8_t>(n),
                                             static_cast<std::uint8_t>(year.zodiacOf(number)),
                                             static_cast<std::uint8_t>(year.elementOf(number))));
            }
            found = groups.end() - 1;
        }
        groupOf[i - first] = static_cast<std::uint16_t>(found - groups.begin());
        independent += drawn;
        withoutReplacement += drawn * withoutReplacementShare(d.range, drawn);
    }
    // The scaled statistic departs when the plain one exceeds the critical value over the factor.
    if (drawn > 1 && withoutReplacement > 0.0) {
        for (double& c : critical) {
            // Rather than scaling every simulated statistic, the critical value is scaled by the
            // inverse factor. With 49-number draws and k = 7, c becomes c × 0.875.
            c *= withoutReplacement / independent;
        }
    }

    std::mt19937_64 random(seed);
    std::array<std::vector<int>, kCheckedFamilyCount> counts;
    for (std::size_t f = 0; f < kCheckedFamilyCount; ++f) {
        counts[f].resize(familyRows[f].size());
    }
    // The numbers 1 .. 49 in order; a draw shuffles its first k places and puts them back.
    std::array<std::uint8_t, BallNumber::kMax> pool{};
    for (std::size_t n = 0; n < pool.size(); ++n) {
        pool[n] = static_cast<std::uint8_t>(n);
    }
    std::array<std::size_t, 7> swapped{};
    chance.histories = histories;
    for (int h = 0; h < histories; ++h) {
        for (auto& c : counts) {
            std::fill(c.begin(), c.end(), 0);
        }
        for (const std::uint16_t g : groupOf) {
            const Group& group = groups[g];
            const auto range = static_cast<std::size_t>(group.range);
            for (std::size_t k = 0; k < static_cast<std::size_t>(drawn); ++k) {
                // A uniform place k .. range − 1 from the upper 32 bits: the same on every system.
                const auto pick = k + static_cast<std::size_t>(
                                          ((random() >> 32U) * static_cast<std::uint64_t>(range - k)) >> 32U);
                std::swap(pool[k], pool[pick]);
                swapped[k] = pick;
                const Cells& cells = group.byNumber[pool[k]];
                for (std::size_t f = 0; f < kCheckedFamilyCount; ++f) {
                    ++counts[f][cells[f]];
                }
            }
            // The swaps are undone in reverse so the pool is back in order before the next draw;
            // the places below range must hold exactly 0 .. range − 1.
            for (std::size_t k = static_cast<std::size_t>(drawn); k-- > 0;) {
                std::swap(pool[k], pool[swapped[k]]);
            }
        }
        bool departs = false;
        // The check stops at the first departing family, since one is enough.
        for (std::size_t f = 0; f < kCheckedFamilyCount && !departs; ++f) {
            double statistic = 0.0;
            for (std::size_t c = 0; c < counts[f].size(); ++c) {
                const double e = expected[f][c];
                // Cells expected to get nothing are left out of the statistic.
                if (e > 0.0) {
                    const double difference = counts[f][c] - e;
                    statistic += difference * difference / e;
                }
            }
            departs = statistic > critical[f];
        }
        chance.departing += departs ? 1 : 0;
    }
    return chance;
}

std::vector<int> OmissionIndex::series(std::size_t row, int last, DrawScope scope) const
{
    std::vector<int> out;
    series(row, last, out, scope);
    return out;
}

// For each draw in the window, the output is the current run of misses, reset to 0 on a hit. A
// draw that could not reach the row and did not hit it gives kNotDrawable and leaves the run as it
// was, as table's skipping does.
void OmissionIndex::series(std::size_t row, int last, std::vector<int>& out, DrawScope scope) const
{
    const OmissionRowInfo& info = omissionRows()[row];
    const int size = windowSize(last);
    out.clear();
    out.reserve(static_cast<std::size_t>(size));
    int run = 0;
    for (std::size_t i = draws_.size() - static_cast<std::size_t>(size); i < draws_.size(); ++i) {
        const Draw& d = draws_[i];
        const bool unreachable = unreachable_[d.unreachable].mask[row];
        const bool hit = hits(d, info, scope);
        if (unreachable && !hit) {
            out.push_back(kNotDrawable);
            continue;
        }
        run = hit ? 0 : run + 1;
        out.push_back(run);
    }
}

} // namespace helvord::analysis
