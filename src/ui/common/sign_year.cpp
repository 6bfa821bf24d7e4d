#include "ui/common/sign_year.h"

#include "model/year_table.h"
#include "platform/lunar_calendar.h"
#include "ui/common/qt_text.h"


namespace helvord::ui {

namespace {

QString dayText(const std::optional<analysis::CalendarDate>& day)
{
    return day ? QStringLiteral("%1-%2-%3")
                     .arg(day->year, 4, 10, QLatin1Char('0'))
                     .arg(day->month, 2, 10, QLatin1Char('0'))
                     .arg(day->day, 2, 10, QLatin1Char('0'))
               : QStringLiteral("?");
}

} // namespace

int signYearFor(std::optional<int> pinned, const shell::LocalDateTime& now)
{
    return platform::signYearFor(pinned, now.year, now.month, now.day);
}

QString signYearCaption(int year)
{
    return QStringLiteral("生肖年份：%1 %2年").arg(year).arg(fromGbk(zodiacName(zodiacOfYear(year))));
}

QString signYearTooltip(int year, bool pinned)
{
    const QString days = QStringLiteral("农历%1年：%2 至 %3")
                             .arg(year)
                             .arg(dayText(platform::lunarNewYear(year)), dayText(platform::lunarYearEnd(year)));
    return days + (pinned ? QStringLiteral("\n在软件设置中选定；生肖、五行都按该年排列")
                          : QStringLiteral("\n按今天的农历年份，过了农历新年自动换成新一年的生肖、五行"));
}

} // namespace helvord::ui
