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

constexpr std::uint8_t kNoZodiac = kZodiacCount;
constexpr std::uint8_t kNoElement = kElementCount;

std::uint16_t signMask(const std::vector<Zodiac>& signs)
{
    std::uint16_t mask = 0;
    for (const Zodiac sign : signs) {
        mask = static_cast<std::uint16_t>(mask | (1U << static_cast<unsigned>(sign)));
    }
    return mask;
}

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
                row.elements = static_cast<std::uint8_t>(1U << static_cast<unsigned>(kElements.at(i)));
            }
        }
    }
    return rows;
}

// For every value a draw can have (number 0..49, sign 0..12, element 0..5) the rows it hits, so a
// draw touches only its own rows.
struct HitLists {
    std::array<std::vector<std::uint16_t>, BallNumber::kMax + 1> byNumber;
    std::array<std::vector<std::uint16_t>, kZodiacCount + 1> byZodiac;
    std::array<std::vector<std::uint16_t>, kElementCount + 1> byElement;
};

const HitLists& hitLists()
{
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
    if (line.size() < 37) {
        return 0;
    }
    const long long n = text::readNumber(line.substr(35, 2));
    return BallNumber::isValid(n) ? static_cast<std::uint8_t>(n) : 0;
}

std::uint8_t zodiacOf(std::string_view line)
{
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
    return expectedShare(row) >= interval.low && expectedShare(row) <= interval.high;
}

std::string averageText(const OmissionFigures& figures)
{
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
    std::vector<std::size_t> all(table.rows.size());
    for (std::size_t r = 0; r < all.size(); ++r) {
        all[r] = r;
    }
    return omissionCsv(table, all);
}

std::string omissionCsv(const OmissionTable& table, std::span<const std::size_t> order)
{
    const auto rows = omissionRows();
    std::string out =
        "类别,名称,码数,出现,当前遗漏,最大遗漏,平均遗漏,理论出现率,实际出现率,95%区间下限,95%区间上限\r\n";
    for (const std::size_t r : order) {
        const OmissionFigures& f = table.rows.at(r);
        const OmissionRowInfo& info = rows[r];
        const ShareInterval interval = table.shareInterval(r);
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

OmissionIndex::OmissionIndex(const records::DrawHistory& history)
{
    draws_.reserve(history.size());
    const std::vector<int> counts = numberCounts(history);
    for (std::size_t i = 0; i < history.size(); ++i) {
        const std::string& line = history[i];
        Draw& d = draws_.emplace_back();
        d.range = static_cast<std::uint8_t>(counts[i]);
        d.number = specialOf(line);
        if (d.number == 0) {
            ++malformed_;
            continue; // hits nothing, whatever else the line says
        }
        d.zodiac = zodiacOf(line);
        d.element = elementOf(line);
        const int dateYear = dateYearOf(line);
        if (d.zodiac != kNoZodiac && dateYear != 0) {
            d.year =
                lunarYearOfSign(dateYear, BallNumber(d.number), static_cast<Zodiac>(d.zodiac)).value_or(0);
        }
    }

    // A line that does not tell its year takes the year of the draw before it; lines before the
    // first that tells take that one's year.
    int carried = 0;
    for (Draw& d : draws_) {
        if (d.year == 0) {
            d.year = carried;
        } else {
            carried = d.year;
        }
    }
    const auto told = std::find_if(draws_.begin(), draws_.end(), [](const Draw& d) { return d.year != 0; });
    const int first = told == draws_.end() ? kBuiltInYear : told->year;
    for (auto d = draws_.begin(); d != told; ++d) {
        d->year = first;
    }
    firstFortyNine_ =
        static_cast<int>(std::find_if(draws_.begin(), draws_.end(),
                                      [](const Draw& d) { return d.range == BallNumber::kMax; }) -
                         draws_.begin());

    // The rows each lunar year and smaller range cannot hit: those whose numbers in that year's
    // tables all lie beyond the range. A history holds a few such pairs (the years to 2002).
    const auto rows = omissionRows();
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
                if ((rows[r].numbersIn(year) & possible).empty()) {
                    u.rows.push_back(static_cast<std::uint16_t>(r));
                    u.mask[r] = true;
                }
            }
            found = keys.end() - 1;
        }
        d.unreachable = static_cast<std::uint16_t>(found - keys.begin());
    }
}

bool OmissionIndex::drawable(std::size_t row, int index) const
{
    return !unreachable_[draws_.at(static_cast<std::size_t>(index)).unreachable].mask.at(row);
}

int OmissionIndex::windowSize(int last) const
{
    const int all = drawCount();
    if (last == kSinceFortyNine) {
        return all - firstFortyNine_;
    }
    return last <= 0 || last > all ? all : last;
}

std::vector<double> OmissionIndex::expectedHits(std::size_t first, ExpectedRange range, bool namedOnly) const
{
    const auto rows = omissionRows();
    std::vector<double> expected(rows.size(), 0.0);
    // The draws of one lunar year and one range come one after another: each run is weighed once.
    for (std::size_t i = first; i < draws_.size();) {
        const Draw& head = draws_[i];
        std::size_t end = i;
        std::array<long long, 3> named{}; // draws naming a number, a sign, an element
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
            const long long weight = !namedOnly ? all : named.at(static_cast<std::size_t>(rows[r].basis));
            if (weight != 0) {
                expected[r] +=
                    static_cast<double>(weight) * (rows[r].numbersIn(year) & possible).size() * perNumber;
            }
        }
        i = end;
    }
    return expected;
}

OmissionTable OmissionIndex::table(int last) const
{
    const int size = windowSize(last);
    const std::size_t rowCount = omissionRows().size();
    const HitLists& lists = hitLists();

    OmissionTable table;
    table.draws = size;
    table.rows.assign(rowCount, OmissionFigures{});
    // Positions count a row's own draws: the window's draws that could hit it. skipped[r] is how
    // many draws so far could not, so draw i is the row's draw i − skipped[r].
    std::vector<int> newest(rowCount, -1); // the row's position of its newest hit so far
    std::vector<int> skipped(rowCount, 0);

    const std::size_t first = draws_.size() - static_cast<std::size_t>(size);
    for (int i = 0; i < size; ++i) {
        const Draw& d = draws_[first + static_cast<std::size_t>(i)];
        if (d.number != 0) {
            const auto hit = [&](std::uint16_t r) {
                OmissionFigures& f = table.rows[r];
                const int position = i - skipped[r];
                f.max = std::max(f.max, position - newest[r] - 1);
                ++f.hits;
                newest[r] = position;
            };
            std::for_each(lists.byNumber[d.number].begin(), lists.byNumber[d.number].end(), hit);
            std::for_each(lists.byZodiac[d.zodiac].begin(), lists.byZodiac[d.zodiac].end(), hit);
            std::for_each(lists.byElement[d.element].begin(), lists.byElement[d.element].end(), hit);
        }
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
        const int own = size - skipped[r];
        f.current = own - 1 - newest[r];
        f.max = std::max(f.max, f.current);
        // (draws - hits) / (hits + 1) rounded half up to tenths, in integers.
        f.averageTenths = (20 * (own - f.hits) + (f.hits + 1)) / (2 * (f.hits + 1));
    }

    // Sizes in the newest draw's year; expected shares from the window's draws, each with the
    // tables of its own year and the numbers it could produce.
    const auto rows = omissionRows();
    table.year = size == 0 ? kBuiltInYear : draws_.back().year;
    const YearTable newestYear(table.year);
    table.sizes.resize(rowCount);
    for (std::size_t r = 0; r < rowCount; ++r) {
        table.sizes[r] = rows[r].numbersIn(newestYear).size();
    }
    if (size == 0) {
        table.expected.resize(rowCount);
        for (std::size_t r = 0; r < rowCount; ++r) {
            table.expected[r] = table.sizes[r] / 49.0;
        }
    } else {
        table.expected = expectedHits(first, ExpectedRange::OwnDraw, false);
        for (double& share : table.expected) {
            share /= size;
        }
    }
    return table;
}

namespace {

// The families of the randomness check, in its order.
struct CheckedFamily {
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
                if (rows[r].familyId == kCheckedFamilies[f].id) {
                    out[f].push_back(r);
                }
            }
        }
        return out;
    }();
    return families;
}

} // namespace

std::vector<FamilyCheck> OmissionIndex::randomnessCheck(int last, ExpectedRange range) const
{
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
            check.draws += static_cast<int>(hits);
        }
        check.test = chiSquareTest(observedCounts, expectedCounts);
    }
    return checks;
}

FamilyWiseChance OmissionIndex::simulateFamilyWiseChance(int last, int histories, std::uint64_t seed) const
{
    FamilyWiseChance chance;
    const int size = windowSize(last);
    if (size == 0 || histories <= 0) {
        return chance;
    }
    const std::size_t first = draws_.size() - static_cast<std::size_t>(size);
    const auto rows = omissionRows();
    const auto& familyRows = checkedFamilyRows();

    // Every simulated draw names its number, sign and element: each counts for every family.
    const std::vector<double> expectedByRow = expectedHits(first, ExpectedRange::OwnDraw, false);
    std::array<std::vector<double>, kCheckedFamilyCount> expected;
    std::array<double, kCheckedFamilyCount> critical{};
    std::vector<int> cellOfRow(rows.size(), -1);
    std::vector<int> familyOfRow(rows.size(), -1); // index into the checked families; −1 for others
    for (std::size_t f = 0; f < kCheckedFamilyCount; ++f) {
        int cells = 0;
        for (std::size_t c = 0; c < familyRows[f].size(); ++c) {
            const std::size_t r = familyRows[f][c];
            cellOfRow[r] = static_cast<int>(c);
            familyOfRow[r] = static_cast<int>(f);
            expected[f].push_back(expectedByRow[r]);
            cells += expectedByRow[r] > 0.0 ? 1 : 0;
        }
        // A family with fewer than two cells expected to be hit is never tested: it never departs.
        critical[f] = cells < 2 ? std::numeric_limits<double>::infinity() : chiSquareCriticalValue(cells - 1);
    }

    // For each lunar year and range of the window, the cell of every family that each number it
    // could produce falls into, found through the rows it hits as a real draw would.
    const HitLists& lists = hitLists();
    using Cells = std::array<std::uint8_t, kCheckedFamilyCount>;
    struct Group {
        int year = 0;
        int range = 0;
        std::vector<Cells> byNumber; // index 0 .. range − 1 for the numbers 1 .. range
    };
    std::vector<Group> groups;
    std::vector<std::uint16_t> groupOf(static_cast<std::size_t>(size));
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
                Cells cells{};
                const auto take = [&](const std::vector<std::uint16_t>& hit) {
                    for (const std::uint16_t r : hit) {
                        if (familyOfRow[r] >= 0) {
                            cells[static_cast<std::size_t>(familyOfRow[r])] =
                                static_cast<std::uint8_t>(cellOfRow[r]);
                        }
                    }
                };
                const BallNumber number(n);
                take(lists.byNumber[static_cast<std::size_t>(n)]);
                take(lists.byZodiac[static_cast<std::size_t>(year.zodiacOf(number))]);
                take(lists.byElement[static_cast<std::size_t>(year.elementOf(number))]);
                g.byNumber.push_back(cells);
            }
            found = groups.end() - 1;
        }
        groupOf[i - first] = static_cast<std::uint16_t>(found - groups.begin());
    }

    std::mt19937_64 random(seed);
    std::array<std::vector<int>, kCheckedFamilyCount> counts;
    for (std::size_t f = 0; f < kCheckedFamilyCount; ++f) {
        counts[f].resize(familyRows[f].size());
    }
    chance.histories = histories;
    for (int h = 0; h < histories; ++h) {
        for (auto& c : counts) {
            std::fill(c.begin(), c.end(), 0);
        }
        for (const std::uint16_t g : groupOf) {
            const Group& group = groups[g];
            // A uniform number 1 .. range from the upper 32 bits: the same on every system.
            const auto pick = static_cast<std::size_t>(
                ((random() >> 32U) * static_cast<std::uint64_t>(group.range)) >> 32U);
            const Cells& cells = group.byNumber[pick];
            for (std::size_t f = 0; f < kCheckedFamilyCount; ++f) {
                ++counts[f][cells[f]];
            }
        }
        bool departs = false;
        for (std::size_t f = 0; f < kCheckedFamilyCount && !departs; ++f) {
            double statistic = 0.0;
            for (std::size_t c = 0; c < counts[f].size(); ++c) {
                const double e = expected[f][c];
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

std::vector<int> OmissionIndex::series(std::size_t row, int last) const
{
    std::vector<int> out;
    series(row, last, out);
    return out;
}

void OmissionIndex::series(std::size_t row, int last, std::vector<int>& out) const
{
    const OmissionRowInfo& info = omissionRows()[row];
    const int size = windowSize(last);
    out.clear();
    out.reserve(static_cast<std::size_t>(size));
    int run = 0;
    for (std::size_t i = draws_.size() - static_cast<std::size_t>(size); i < draws_.size(); ++i) {
        const Draw& d = draws_[i];
        const bool unreachable = unreachable_[d.unreachable].mask[row];
        bool hit = false;
        if (d.number != 0) {
            switch (info.basis) {
            case OmissionBasis::Number:
                hit = info.numbers.contains(static_cast<int>(d.number));
                break;
            case OmissionBasis::Zodiac:
                hit = d.zodiac != kNoZodiac && ((info.signs >> d.zodiac) & 1U);
                break;
            case OmissionBasis::Element:
                hit = d.element != kNoElement && ((info.elements >> d.element) & 1U);
                break;
            }
        }
        if (unreachable && !hit) {
            out.push_back(kNotDrawable);
            continue;
        }
        run = hit ? 0 : run + 1;
        out.push_back(run);
    }
}

} // namespace helvord::analysis
