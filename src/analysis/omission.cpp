#include "analysis/omission.h"

#include "analysis/number_range.h"

#include "model/attribute_catalogue.h"
#include "text/gbk.h"

#include <algorithm>
#include <array>
#include <charconv>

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

// How many numbers each sign and each element holds in one year's tables, or summed over the
// tables of several draws; a row's size is then the sum over its signs or its element.
struct ClassSizes {
    std::array<long long, kZodiacCount> signs{};
    std::array<long long, kElementCount> elements{};
    long long tables = 0; // how many tables are summed: the weight of the rows of fixed numbers

    void add(const YearTable& table, long long times)
    {
        for (std::size_t z = 0; z < kZodiacCount; ++z) {
            signs[z] += times * table.numbersOf(static_cast<Zodiac>(z)).size();
        }
        for (std::size_t e = 0; e < kElementCount; ++e) {
            elements[e] += times * table.numbersOf(static_cast<Element>(e)).size();
        }
        tables += times;
    }

    long long of(const OmissionRowInfo& row) const
    {
        long long size = 0;
        switch (row.basis) {
        case OmissionBasis::Number:
            return tables * row.numbers.size();
        case OmissionBasis::Zodiac:
            for (std::size_t z = 0; z < kZodiacCount; ++z) {
                size += ((row.signs >> z) & 1U) != 0 ? signs[z] : 0;
            }
            return size;
        case OmissionBasis::Element:
            for (std::size_t e = 0; e < kElementCount; ++e) {
                size += ((row.elements >> e) & 1U) != 0 ? elements[e] : 0;
            }
            return size;
        }
        return size;
    }
};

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
    std::string out = "类别,名称,码数,出现,当前遗漏,最大遗漏,平均遗漏,理论出现率,实际出现率\r\n";
    for (const std::size_t r : order) {
        const OmissionFigures& f = table.rows.at(r);
        const OmissionRowInfo& info = rows[r];
        const std::array<std::string, 9> fields = {csvField(text::toUtf8(info.family)),
                                                   csvField(text::toUtf8(info.label)),
                                                   std::to_string(table.size(r)),
                                                   std::to_string(f.hits),
                                                   std::to_string(f.current),
                                                   std::to_string(f.max),
                                                   averageText(f),
                                                   fraction(table.expectedShare(r)),
                                                   fraction(table.observedShare(r))};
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
}

int OmissionIndex::windowSize(int last) const
{
    const int all = drawCount();
    return last <= 0 || last > all ? all : last;
}

OmissionTable OmissionIndex::table(int last) const
{
    const int size = windowSize(last);
    const std::size_t rowCount = omissionRows().size();
    const HitLists& lists = hitLists();

    OmissionTable table;
    table.draws = size;
    table.rows.assign(rowCount, OmissionFigures{});
    std::vector<int> newest(rowCount, -1); // position in the window of a row's newest hit so far

    const std::size_t first = draws_.size() - static_cast<std::size_t>(size);
    for (int i = 0; i < size; ++i) {
        const Draw& d = draws_[first + static_cast<std::size_t>(i)];
        if (d.number == 0) {
            continue;
        }
        const auto hit = [&](std::uint16_t r) {
            OmissionFigures& f = table.rows[r];
            f.max = std::max(f.max, i - newest[r] - 1);
            ++f.hits;
            newest[r] = i;
        };
        std::for_each(lists.byNumber[d.number].begin(), lists.byNumber[d.number].end(), hit);
        std::for_each(lists.byZodiac[d.zodiac].begin(), lists.byZodiac[d.zodiac].end(), hit);
        std::for_each(lists.byElement[d.element].begin(), lists.byElement[d.element].end(), hit);
    }

    for (std::size_t r = 0; r < rowCount; ++r) {
        OmissionFigures& f = table.rows[r];
        f.current = size - 1 - newest[r];
        f.max = std::max(f.max, f.current);
        // (size - hits) / (hits + 1) rounded half up to tenths, in integers.
        f.averageTenths = (20 * (size - f.hits) + (f.hits + 1)) / (2 * (f.hits + 1));
    }

    // Sizes in the newest draw's year; expected shares from the tables of the window's draws,
    // each draw with its own year's (the draws of a year come one after another).
    const auto rows = omissionRows();
    table.year = size == 0 ? kBuiltInYear : draws_.back().year;
    ClassSizes newestYear;
    newestYear.add(YearTable(table.year), 1);
    ClassSizes window;
    for (std::size_t i = first; i < draws_.size();) {
        std::size_t end = i;
        while (end < draws_.size() && draws_[end].year == draws_[i].year) {
            ++end;
        }
        window.add(YearTable(draws_[i].year), static_cast<long long>(end - i));
        i = end;
    }
    table.sizes.resize(rowCount);
    table.expected.resize(rowCount);
    for (std::size_t r = 0; r < rowCount; ++r) {
        table.sizes[r] = static_cast<int>(newestYear.of(rows[r]));
        table.expected[r] =
            size == 0 ? table.sizes[r] / 49.0 : static_cast<double>(window.of(rows[r])) / (49.0 * size);
    }
    return table;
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
        run = hit ? 0 : run + 1;
        out.push_back(run);
    }
}

} // namespace helvord::analysis
