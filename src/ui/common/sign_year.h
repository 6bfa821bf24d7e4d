#pragma once
// The lunar year whose signs the window shows: today's by the program's lunar calendar (the one of
// the analysis page's date box) unless the player pinned one, and how the board names it.

#include "system/clock.h"

#include <QString>

#include <optional>

namespace helvord::ui {

// The year to show: the pinned one, else the lunar year of the day `now`, else (a day outside the
// calendar) its Gregorian year within the years the tables cover.
int signYearFor(std::optional<int> pinned, const shell::LocalDateTime& now);

// "生肖年份：2026 马年" and its tooltip: the year's first and last day, and whether it follows
// today's date or was chosen on the settings page.
QString signYearCaption(int year);
QString signYearTooltip(int year, bool pinned);

} // namespace helvord::ui
