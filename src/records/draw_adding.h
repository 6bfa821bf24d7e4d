#pragma once
// Adding draws the player typed or pasted to the draw history. Every draw is checked against the
// history before anything is written:
//   - its key (year and period) not yet in the history: it is added at its key's place, with a
//     date no earlier than the draw before it and no later than the draw after it, in its key's
//     year, and numbers its day's range could produce (01..45, 01..47 or 01..49);
//   - its key in the history with the same numbers: the same draw again, skipped and counted;
//   - its key in the history with other numbers (or another date): a conflict, which replaces the
//     recorded line only when the player asks for it.
// A draw without a date takes the next draw day after the draw before it. The new record line
// carries the special number's zodiac and element of the lunar year the draw's day falls in, as
// the maker's record lines do.

#include "records/draw_input.h"
#include "records/record_csv.h"
#include "records/record_file.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace helvord::records {

// How many numbers a draw of that day was drawn from: 45, 47 or 49.
using NumberCountLookup = std::function<int(int year, int month, int day)>;

struct AddingRules {
    LunarCycleYearLookup lunar;
    NumberCountLookup numberCount;
};

// The next draw day after a day: the first Tuesday, Thursday or Saturday after it (the days of
// most draws; a draw moved to another day is typed in by the player).
EnteredDate nextDrawDay(const EnteredDate& after);

// The draw the by-hand form starts with: the next draw day after the newest draw of the history
// with the newest period + 1, or period 1 when that day lies in a new year. With no dated draw in
// the history: the given day and period 1 of its year.
struct NextDraw {
    EnteredDate date;
    int year = 0;
    int period = 0;
};
NextDraw nextDrawAfter(const DrawHistory& history, const EnteredDate& today);

// The same, for a draw that follows the given one (the form after an added draw).
NextDraw nextDrawAfter(const EnteredDraw& draw);

enum class AddVerdict {
    Added,     // new: goes into the history
    Duplicate, // the history (or an earlier line) holds the same draw
    Conflict,  // the history holds another draw under its key
    Refused,   // cannot go into the history; reason says why
};

struct CheckedDraw {
    EnteredDraw draw; // its date filled in when the line named none
    bool dateAssumed = false;
    AddVerdict verdict = AddVerdict::Refused;
    std::string reason;     // GBK: why it was refused, or what the history holds for a conflict
    std::string recordLine; // GBK, for Added and Conflict: the line it would be written as
    // Added: the index of the history line it goes before (history.size() at the end).
    // Duplicate and Conflict: the index of the history line with its key (history.size() when an
    // earlier line of the text holds it).
    std::size_t place = 0;
};

struct AddingPlan {
    std::vector<CheckedDraw> draws; // in the order of their keys
    std::vector<UnreadLine> unread;

    std::size_t count(AddVerdict verdict) const;
};

// Checks the read draws against the history.
AddingPlan planAdding(const DrawHistory& history, const EnteredDraws& entered, const AddingRules& rules);

// The history with the plan's new draws at their places and, when replaceConflicts, its
// conflicting lines replaced by the entered ones. Every other line stays byte for byte.
DrawHistory historyWithAdded(const DrawHistory& history, const AddingPlan& plan, bool replaceConflicts);

// True when writing the plan changes the history.
bool changesHistory(const AddingPlan& plan, bool replaceConflicts);

// The plaintext of a record file holding the history: every line followed by CR LF.
std::string recordTextOf(const DrawHistory& history);

// A draw's key and day as the results name them: 2026/087, 2026-08-11.
std::string keyText(int year, int period);
std::string dateText(const EnteredDate& date);

// One line of the result for a checked draw or an unread line (GBK), e.g.
//   第 3 行 2026/087 2026-08-11：添加
//   第 4 行 2026/086：已在开奖记录中，跳过
//   第 5 行 2026/085：与开奖记录不同（记录：01 03 07 31 32 49 + 47），未替换
//   第 6 行：无法读取：七个号码中有重复
std::string checkedDrawText(const CheckedDraw& draw, bool replaceConflicts);
// The part after the colon: 添加, 已在开奖记录中，跳过, ...
std::string verdictText(const CheckedDraw& draw, bool replaceConflicts);
std::string unreadLineText(const UnreadLine& line);

// The summary of a plan as written (GBK), e.g.
//   添加了 2 期开奖记录；1 期已在开奖记录中，跳过；1 行无法读取。
//   没有添加开奖记录：1 期与开奖记录不同，未替换。
// Before writing (Check) the same summary says what adding would do:
//   可添加 2 期开奖记录；1 期已在开奖记录中，跳过；1 行无法读取。
//   没有可添加的开奖记录：1 期与开奖记录不同，未替换。
enum class SummaryOf { Written, Check };
std::string addingSummary(const AddingPlan& plan, bool replaceConflicts, SummaryOf of = SummaryOf::Written);

} // namespace helvord::records
