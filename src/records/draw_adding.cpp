/*
 * Checks typed or pasted draws against a draw history and builds the new history and the texts
 * reporting the result. planAdding reads every history line once through knownDrawOf, sorts the
 * entered draws by key and gives each one a verdict, a place and, for Added and Conflict, a record
 * line. Within one call it remembers the draws already added, so repeats of a key inside the text
 * are judged against their first line. historyWithAdded takes that plan and splices it into the
 * history. changesHistory, checkedDrawText and addingSummary read the same plan for the caller's
 * messages. The date helpers count days on the proleptic Gregorian calendar.
 */
#include "records/draw_adding.h"

#include "records/draw_record.h"
#include "text/gbk.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace helvord::records {

using namespace helvord::literals;

namespace {

// Days since 1970-01-01 of a Gregorian day (the civil-calendar count of days).
long long dayNumber(const EnteredDate& date)
{
    // January and February count as months 11 and 12 of the year before, so the leap day falls at
    // the end of a shifted year; 146097 is the number of days in a 400-year Gregorian cycle.
    const int y = date.year - (date.month <= 2 ? 1 : 0);
    // Floors the division for negative years, so era is the cycle that really holds y and
    // yearOfEra stays in 0..399.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yearOfEra = y - era * 400;
    const int m = date.month;
    // Maps March..February to 0..11; (153 * m + 2) / 5 gives the days before each month of that
    // shifted year, e.g. m = 3 gives 0 and m = 4 gives 31.
    const long long dayOfYear = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + date.day - 1;
    const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // Subtracting 719468 makes the count 0 at the day the header comment names, so earlier days
    // come out negative.
    return era * 146097 + dayOfEra - 719468;
}

// The inverse of dayNumber: splits the count into a 400-year era, a year of the era and a day of
// the March-based year, then moves January and February back into the following civil year.
EnteredDate dateOfDayNumber(long long days)
{
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long dayOfEra = days - era * 146097;
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long mp = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day};
}

// 0 Sunday .. 6 Saturday.
int weekday(const EnteredDate& date)
{
    const long long days = dayNumber(date); // 1970-01-01 was a Thursday
    // The inner % can be negative for days before the epoch; adding 7 and taking % again keeps the
    // result in 0..6. Day 0 gives (0 + 4) % 7 = 4, a Thursday.
    return static_cast<int>(((days + 4) % 7 + 7) % 7);
}

// The value with leading zeros up to width digits (built by appending: no insert at the front).
std::string padded(int value, std::size_t width)
{
    const std::string digits = std::to_string(value);
    // Longer values are never cut: padded(7, 3) gives "007", and padded(1234, 3) gives "1234".
    std::string text(digits.size() < width ? width - digits.size() : 0, '0');
    text += digits;
    return text;
}

std::string twoDigits(int value)
{
    return padded(value, 2);
}

// Keeps the entered order of the flat numbers, e.g. "01 03 07 31 32 49 + 47".
std::string numbersText(const std::array<int, 6>& flats, int special)
{
    std::string text;
    for (const int n : flats) {
        text += twoDigits(n) + " ";
    }
    return text + "+ " + twoDigits(special);
}

// What a line of the history tells about its draw; a line whose key or date cannot be read has
// none of them and stays where it is.
struct KnownDraw {
    std::optional<std::pair<int, int>> key; // year, period
    std::optional<EnteredDate> date;
    std::array<int, 6> flats{};
    int special = 0;
};

std::optional<int> digitsOf(std::string_view text)
{
    // Only ASCII digits pass, so a sign, a space or an empty slice gives nullopt rather than a
    // partial number.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    int value = 0;
    for (const char c : text) {
        value = value * 10 + (c - '0');
    }
    return value;
}

// A key needs exactly 7 digits, read as year and period ("2026087" gives 2026 and 87). A date
// needs exactly 8 digits that form a real day. The numbers are copied whether or not key and date
// could be read.
KnownDraw knownDrawOf(std::string_view line)
{
    KnownDraw known;
    const DrawRecord record = parseDrawRecord(line);
    if (record.key.size() == 7) {
        const auto year = digitsOf(std::string_view(record.key).substr(0, 4));
        const auto period = digitsOf(std::string_view(record.key).substr(4, 3));
        if (year && period) {
            known.key = {*year, *period};
        }
    }
    if (record.date.size() == 8) {
        const auto year = digitsOf(std::string_view(record.date).substr(0, 4));
        const auto month = digitsOf(std::string_view(record.date).substr(4, 2));
        const auto day = digitsOf(std::string_view(record.date).substr(6, 2));
        if (year && month && day && isRealDay(*year, *month, *day)) {
            known.date = EnteredDate{*year, *month, *day};
        }
    }
    known.flats = record.flats;
    known.special = record.specialNumber;
    return known;
}

// Takes both arrays by value, so sorting ignores the order of the flats without touching the
// caller's arrays.
bool sameNumbers(std::array<int, 6> a, int specialA, std::array<int, 6> b, int specialB)
{
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b && specialA == specialB;
}

bool before(const EnteredDate& a, const EnteredDate& b)
{
    return std::tie(a.year, a.month, a.day) < std::tie(b.year, b.month, b.day);
}

// A draw the plan has placed, for the order checks of the draws after it.
struct Placed {
    EnteredDate date;
    int line = 0;
    std::array<int, 6> flats{};
    int special = 0;
    std::size_t place = 0; // the history line it goes before
};

} // namespace

EnteredDate nextDrawDay(const EnteredDate& after)
{
    // Steps forward one day at a time and returns the first Tuesday (2), Thursday (4) or Saturday
    // (6). The loop ends within three steps, e.g. after a Saturday it stops on the Tuesday three
    // days later.
    long long days = dayNumber(after);
    for (;;) {
        ++days;
        const int day = weekday(dateOfDayNumber(days));
        if (day == 2 || day == 4 || day == 6) {
            return dateOfDayNumber(days);
        }
    }
}

NextDraw nextDrawAfter(const DrawHistory& history, const EnteredDate& today)
{
    // Walks from the end of the history and uses the last line whose key and date both read. Lines
    // that cannot be read are passed over.
    for (auto it = history.rbegin(); it != history.rend(); ++it) {
        const KnownDraw known = knownDrawOf(*it);
        if (known.key && known.date) {
            EnteredDraw newest;
            newest.year = known.key->first;
            newest.period = known.key->second;
            newest.date = known.date;
            return nextDrawAfter(newest);
        }
    }
    return {today, today.year, 1};
}

NextDraw nextDrawAfter(const EnteredDraw& draw)
{
    // An undated draw counts from January 1 of its key's year. When the next draw day lies in
    // another year, the period starts again at 1; otherwise it is period + 1, held at 999.
    const EnteredDate date = nextDrawDay(draw.date.value_or(EnteredDate{draw.year, 1, 1}));
    if (date.year != draw.year) {
        return {date, date.year, 1};
    }
    return {date, draw.year, std::min(draw.period + 1, 999)};
}

std::size_t AddingPlan::count(AddVerdict verdict) const
{
    // Counts by a linear scan, so each call walks every checked draw.
    return static_cast<std::size_t>(
        std::count_if(draws.begin(), draws.end(), [verdict](const CheckedDraw& d) { return d.verdict == verdict; }));
}

AddingPlan planAdding(const DrawHistory& history, const EnteredDraws& entered, const AddingRules& rules)
{
    AddingPlan plan;
    // Lines the reader could not parse are carried along unchanged, so the summary can count them.
    plan.unread = entered.unread;

    std::vector<KnownDraw> known;
    known.reserve(history.size());
    std::map<std::pair<int, int>, std::size_t> byKey;
    for (std::size_t i = 0; i < history.size(); ++i) {
        known.push_back(knownDrawOf(history[i]));
        if (known.back().key) {
            // emplace keeps the first index when the history holds a key twice, so a later line
            // with that key is never chosen as a place.
            byKey.emplace(*known.back().key, i);
        }
    }

    std::vector<EnteredDraw> draws = entered.draws;
    // The stable sort keeps lines with equal keys in text order, so the first of them is the one
    // placedByKey records. Ascending keys also make lastPlaced the highest key placed so far.
    std::stable_sort(draws.begin(), draws.end(), [](const EnteredDraw& a, const EnteredDraw& b) {
        return std::tie(a.year, a.period) < std::tie(b.year, b.period);
    });

    // The dated draw before and after a place of the history (by index), for the date order.
    const auto datedBefore = [&](std::size_t place) -> std::optional<EnteredDate> {
        // Counts down from place - 1 to 0; testing i-- > 0 stops at zero without the unsigned
        // index wrapping. Place 0 gives nullopt.
        for (std::size_t i = place; i-- > 0;) {
            if (known[i].date) {
                return known[i].date;
            }
        }
        return std::nullopt;
    };
    const auto datedFrom = [&](std::size_t place) -> std::optional<EnteredDate> {
        for (std::size_t i = place; i < known.size(); ++i) {
            if (known[i].date) {
                return known[i].date;
            }
        }
        return std::nullopt;
    };

    // The new draws so far, by key; lastPlaced is the one with the highest key (draws come in key
    // order), the one a new draw follows when both go into the same place.
    std::map<std::pair<int, int>, Placed> placedByKey;
    // Points into a node of placedByKey; std::map insertions never move existing nodes, so the
    // pointer stays valid for the whole loop.
    const Placed* lastPlaced = nullptr;

    for (const EnteredDraw& draw : draws) {
        CheckedDraw checked;
        checked.draw = draw;
        const std::pair<int, int> key{draw.year, draw.period};
        const auto refuse = [&](std::string reason) {
            checked.verdict = AddVerdict::Refused;
            checked.reason = std::move(reason);
            plan.draws.push_back(checked);
        };

        // Only draws judged Added are stored in placedByKey, so this branch handles a key that an
        // earlier line of this text already adds. place is history.size() because no history line
        // holds the key.
        if (const auto earlier = placedByKey.find(key); earlier != placedByKey.end()) {
            const Placed& first = earlier->second;
            const bool same = sameNumbers(first.flats, first.special, draw.flats, draw.special) &&
                              (!draw.date || *draw.date == first.date);
            checked.place = history.size();
            if (same) {
                checked.draw.date = first.date;
                checked.verdict = AddVerdict::Duplicate;
                checked.reason = "与第 "_gbk + std::to_string(first.line) + " 行相同"_gbk;
                plan.draws.push_back(checked);
            } else {
                refuse("与第 "_gbk + std::to_string(first.line) + " 行同一期，号码或日期不同"_gbk);
            }
            continue;
        }

        // Where the draw goes: its own key's line, or before the first line with a later key.
        std::size_t place = history.size();
        const auto recorded = byKey.find(key);
        if (recorded != byKey.end()) {
            // Example: history keys 085 at index 3 and 088 at index 5; entering 087 finds no
            // record, and upper_bound gives 088, so the draw goes before index 5. A key above
            // every recorded key keeps history.size() and goes to the end.
            place = recorded->second;
        } else if (const auto later = byKey.upper_bound(key); later != byKey.end()) {
            place = later->second; // lines without a key just before it stay before it too
        }

        // The draw before it: a new draw going into the same place, else the history's line
        // before the place. The date: as named, as recorded for its key, or the next draw day
        // after the draw before it.
        const std::optional<EnteredDate> previous =
            lastPlaced && lastPlaced->place == place ? std::optional(lastPlaced->date) : datedBefore(place);
        // A recorded key entered without a date takes the recorded date, and dateAssumed stays
        // false. A recorded line without a readable date falls through to the next-draw-day guess.
        if (recorded != byKey.end() && !draw.date && known[place].date) {
            checked.draw.date = known[place].date;
        } else if (!draw.date) {
            if (!previous) {
                refuse("没有开奖日期，也没有可推算日期的上一期"_gbk);
                continue;
            }
            // The guess follows the draw before it; two undated new draws at one place therefore
            // take successive draw days.
            checked.draw.date = nextDrawDay(*previous);
            checked.dateAssumed = true;
        }
        const EnteredDate date = *checked.draw.date;

        if (recorded != byKey.end()) {
            const KnownDraw& line = known[place];
            checked.place = place;
            if (sameNumbers(line.flats, line.special, draw.flats, draw.special) &&
                (!line.date || *line.date == date)) {
                checked.verdict = AddVerdict::Duplicate;
                plan.draws.push_back(checked);
                continue;
            }
        }

        // Runs after the duplicate test, so a draw identical to its recorded line is skipped
        // before any date or range check.
        if (date.year != draw.year) {
            refuse("日期 "_gbk + dateText(date) + " 不在 "_gbk + std::to_string(draw.year) + " 年"_gbk +
                   (checked.dateAssumed ? "（没有写日期，按上一期之后的开奖日推算），请写明开奖日期"_gbk : ""));
            continue;
        }
        // For a recorded key, previous is the dated line before that key's own line, since
        // datedBefore(place) starts below the place.
        if (previous && before(date, *previous)) {
            refuse("日期 "_gbk + dateText(date) + " 早于上一期的 "_gbk + dateText(*previous));
            continue;
        }
        // A recorded key starts the search after its own line, because that line is the one it
        // would replace. A new draw starts at the line it goes before.
        const std::optional<EnteredDate> next = datedFrom(recorded != byKey.end() ? place + 1 : place);
        if (next && before(*next, date)) {
            refuse("日期 "_gbk + dateText(date) + " 晚于下一期的 "_gbk + dateText(*next));
            continue;
        }
        // With no lookup given, every day allows 49 numbers. Lower bounds and repeats are not
        // checked here.
        const int count = rules.numberCount ? rules.numberCount(date.year, date.month, date.day) : 49;
        std::array<int, 7> all{};
        std::copy(draw.flats.begin(), draw.flats.end(), all.begin());
        all[6] = draw.special;
        if (const auto high = std::find_if(all.begin(), all.end(), [count](int n) { return n > count; });
            high != all.end()) {
            refuse("号码 "_gbk + twoDigits(*high) + " 超出当时的号码范围 01-"_gbk + std::to_string(count) + "（"_gbk +
                   dateText(date) + "）"_gbk);
            continue;
        }
        // A missing lookup, a day it cannot answer, or a cycle year that lunarYearOfDay rejects
        // all refuse the draw, since the record line needs the lunar year.
        const std::optional<int> cycleYear = rules.lunar ? rules.lunar(date.year, date.month, date.day) : std::nullopt;
        const std::optional<int> lunarYear = cycleYear ? lunarYearOfDay(date.year, *cycleYear) : std::nullopt;
        if (!lunarYear) {
            refuse("无法确定 "_gbk + dateText(date) + " 的农历年份"_gbk);
            continue;
        }
        DrawRow row;
        row.year = draw.year;
        row.period = draw.period;
        row.dateYear = date.year;
        row.dateMonth = date.month;
        row.dateDay = date.day;
        row.flats = draw.flats;
        row.special = draw.special;
        checked.recordLine = recordLineOf(row, *lunarYear);
        checked.place = place;
        // Conflict draws are not stored in placedByKey and do not move lastPlaced, so a later line
        // with the same key is again compared with the recorded line.
        if (recorded != byKey.end()) {
            const KnownDraw& line = known[place];
            checked.verdict = AddVerdict::Conflict;
            checked.reason = "记录："_gbk + numbersText(line.flats, line.special) +
                             (line.date ? " "_gbk + dateText(*line.date) : std::string());
        } else {
            checked.verdict = AddVerdict::Added;
            // emplace returns the node of the new key; lastPlaced is taken from that node.
            lastPlaced = &placedByKey.emplace(key, Placed{date, draw.line, draw.flats, draw.special, place})
                              .first->second;
        }
        plan.draws.push_back(checked);
    }
    return plan;
}

DrawHistory historyWithAdded(const DrawHistory& history, const AddingPlan& plan, bool replaceConflicts)
{
    // The multimap keeps draws with one place in insertion order, which is the plan's key order.
    std::multimap<std::size_t, const CheckedDraw*> inserts;
    std::map<std::size_t, const CheckedDraw*> replacements;
    for (const CheckedDraw& draw : plan.draws) {
        if (draw.verdict == AddVerdict::Added) {
            inserts.emplace(draw.place, &draw); // plan.draws is in key order, kept by the multimap
        } else if (draw.verdict == AddVerdict::Conflict && replaceConflicts) {
            // When two conflicts name the same recorded line, emplace keeps the first in key
            // order.
            replacements.emplace(draw.place, &draw);
        }
    }
    DrawHistory result;
    result.reserve(history.size() + inserts.size());
    // Runs one step past the last line, so inserts whose place is history.size() are appended
    // after every recorded line.
    for (std::size_t i = 0; i <= history.size(); ++i) {
        const auto [from, to] = inserts.equal_range(i);
        for (auto it = from; it != to; ++it) {
            result.push_back(it->second->recordLine);
        }
        if (i < history.size()) {
            const auto replaced = replacements.find(i);
            result.push_back(replaced != replacements.end() ? replaced->second->recordLine : history[i]);
        }
    }
    return result;
}

bool changesHistory(const AddingPlan& plan, bool replaceConflicts)
{
    return plan.count(AddVerdict::Added) > 0 || (replaceConflicts && plan.count(AddVerdict::Conflict) > 0);
}

std::string recordTextOf(const DrawHistory& history)
{
    std::string text;
    for (const std::string& line : history) {
        text += line;
        text += "\r\n";
    }
    return text;
}

std::string keyText(int year, int period)
{
    // The period is padded to three digits: period 87 gives "087".
    return std::to_string(year) + "/" + padded(period, 3);
}

std::string dateText(const EnteredDate& date)
{
    return std::to_string(date.year) + "-" + twoDigits(date.month) + "-" + twoDigits(date.day);
}

std::string checkedDrawText(const CheckedDraw& draw, bool replaceConflicts)
{
    // Prints the date only when set; a date filled in by planAdding appears like a typed one.
    std::string text = "第 "_gbk + std::to_string(draw.draw.line) + " 行 "_gbk +
                       keyText(draw.draw.year, draw.draw.period);
    if (draw.draw.date) {
        text += ' ';
        text += dateText(*draw.draw.date);
    }
    return text + "："_gbk + verdictText(draw, replaceConflicts);
}

std::string verdictText(const CheckedDraw& draw, bool replaceConflicts)
{
    // Refused breaks out of the switch, so its reason is appended after the switch.
    switch (draw.verdict) {
    case AddVerdict::Added:
        return draw.dateAssumed ? "添加（没有写日期，按上一期之后的开奖日记入）"_gbk : "添加"_gbk;
    case AddVerdict::Duplicate:
        // An earlier line of the text holds it (reason names that line), or the history does.
        return (draw.reason.empty() ? "已在开奖记录中"_gbk : draw.reason) + "，跳过"_gbk;
    case AddVerdict::Conflict:
        return "与开奖记录不同（"_gbk + draw.reason + "），"_gbk + (replaceConflicts ? "替换"_gbk : "未替换"_gbk);
    case AddVerdict::Refused:
        break;
    }
    return "不能添加："_gbk + draw.reason;
}

std::string unreadLineText(const UnreadLine& line)
{
    return "第 "_gbk + std::to_string(line.line) + " 行：无法读取："_gbk + line.reason;
}

std::string addingSummary(const AddingPlan& plan, bool replaceConflicts, SummaryOf of)
{
    const bool check = of == SummaryOf::Check;
    std::vector<std::string> parts;
    const std::size_t added = plan.count(AddVerdict::Added);
    const std::size_t conflicts = plan.count(AddVerdict::Conflict);
    if (added > 0) {
        parts.push_back((check ? "可添加 "_gbk : "添加了 "_gbk) + std::to_string(added) + " 期开奖记录"_gbk);
    }
    if (conflicts > 0 && replaceConflicts) {
        parts.push_back((check ? "可替换 "_gbk : "替换了 "_gbk) + std::to_string(conflicts) + " 期开奖记录"_gbk);
    }
    if (const std::size_t same = plan.count(AddVerdict::Duplicate); same > 0) {
        parts.push_back(std::to_string(same) + " 期已在开奖记录中，跳过"_gbk);
    }
    if (conflicts > 0 && !replaceConflicts) {
        parts.push_back(std::to_string(conflicts) + " 期与开奖记录不同，未替换"_gbk);
    }
    if (const std::size_t refused = plan.count(AddVerdict::Refused); refused > 0) {
        parts.push_back(std::to_string(refused) + " 期不能添加"_gbk);
    }
    if (!plan.unread.empty()) {
        parts.push_back(std::to_string(plan.unread.size()) + " 行无法读取"_gbk);
    }
    // When nothing changes, a heading opens the text and the first part follows a colon. Otherwise
    // the text starts with the first part and parts are joined by semicolons.
    std::string text = changesHistory(plan, replaceConflicts) ? std::string()
                       : check                              ? "没有可添加的开奖记录"_gbk
                                                            : "没有添加开奖记录"_gbk;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i == 0 && !text.empty()) {
            text += "："_gbk;
        } else if (i > 0) {
            text += "；"_gbk;
        }
        text += parts[i];
    }
    // An empty parts list means no draws and no unread lines; changesHistory is then false, so
    // this is appended to the heading.
    if (parts.empty()) {
        text += "：没有输入开奖号码"_gbk;
    }
    return text + "。"_gbk;
}

} // namespace helvord::records
