#include "ui/common/sign_year.h"

#include "model/year_table.h"
#include "platform/lunar_calendar.h"
#include "ui/common/qt_text.h"

#include <algorithm>

namespace helvord::ui {

namespace {

// The position 1..60 of the lunar year that began in `year` in the sexagenary cycle (1984 is 甲子).
int cyclePosition(int year)
{
    return ((year - 1984) % 60 + 60) % 60 + 1;
}

QString dayText(const QDate& day)
{
    return day.isValid() ? day.toString(QStringLiteral("yyyy-MM-dd")) : QStringLiteral("?");
}

} // namespace

std::optional<int> lunarYearOn(int year, int month, int day)
{
    const auto lunar = platform::lunarDate(year, month, day);
    if (!lunar) {
        return std::nullopt;
    }
    return lunar->cycleYear == cyclePosition(year) ? year : year - 1;
}

QDate lunarNewYearDay(int lunarYear)
{
    // 正月初一 falls between 01-21 and 02-20.
    for (QDate day(lunarYear, 1, 19); day.isValid() && day <= QDate(lunarYear, 2, 22); day = day.addDays(1)) {
        const auto lunar = platform::lunarDate(day.year(), day.month(), day.day());
        if (lunar && lunar->month == 1 && !lunar->leapMonth && lunar->day == 1) {
            return day;
        }
    }
    return {};
}

int signYearFor(std::optional<int> pinned, const shell::LocalDateTime& now)
{
    if (pinned) {
        return *pinned;
    }
    if (const auto lunar = lunarYearOn(now.year, now.month, now.day)) {
        return *lunar;
    }
    return std::clamp(now.year, kFirstSignYear, kLastSignYear);
}

QString signYearCaption(int year)
{
    return QStringLiteral("生肖年份：%1 %2年").arg(year).arg(fromGbk(zodiacName(zodiacOfYear(year))));
}

QString signYearTooltip(int year, bool pinned)
{
    const QDate first = lunarNewYearDay(year);
    const QDate next = lunarNewYearDay(year + 1);
    const QString days = QStringLiteral("农历%1年：%2 至 %3")
                             .arg(year)
                             .arg(dayText(first), dayText(next.isValid() ? next.addDays(-1) : QDate()));
    return days + (pinned ? QStringLiteral("\n在软件设置中选定；生肖、五行都按该年排列")
                          : QStringLiteral("\n按今天的农历年份，过了农历新年自动换成新一年的生肖、五行"));
}

} // namespace helvord::ui
