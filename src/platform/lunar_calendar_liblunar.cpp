#include "platform/lunar_calendar_liblunar.h"

#include <lunar-date/lunar-date.h>

#include <charconv>
#include <memory>
#include <mutex>
#include <string_view>

namespace helvord::platform {

namespace {

// One date object for the whole run, never freed: lunar_date_free leaves a block of the object
// behind (1,776 bytes for every object), which the leak checker of the sanitizer builds reports
// for the table generator and the tests; kept, the block stays reachable. Calls are serialised.
::LunarDate* sharedDate()
{
    static ::LunarDate* const date = lunar_date_new();
    return date;
}
std::mutex& sharedDateMutex()
{
    static std::mutex mutex;
    return mutex;
}

struct GFree {
    void operator()(gchar* text) const { g_free(text); }
};

// Reads one decimal number at the front of text and steps past it and the space after it.
std::optional<int> takeNumber(std::string_view& text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data()) {
        return std::nullopt;
    }
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    if (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    return value;
}

} // namespace

std::optional<LunarDay> liblunarDay(int year, int month, int day)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31 ||
        !g_date_valid_dmy(static_cast<GDateDay>(day), static_cast<GDateMonth>(month),
                          static_cast<GDateYear>(year))) {
        return std::nullopt;
    }
    const std::lock_guard lock(sharedDateMutex());
    ::LunarDate* const date = sharedDate();
    GError* error = nullptr;
    // Noon: the library counts the hour of 23:00 (子时) to the next day.
    lunar_date_set_solar_date(date, static_cast<GDateYear>(year), static_cast<GDateMonth>(month),
                              static_cast<GDateDay>(day), 12, &error);
    if (error != nullptr) {
        g_error_free(error);
        return std::nullopt;
    }
    // The library tells its lunar date only as text: "%(nian)" is the Gregorian year of the lunar
    // year's start, "%(yue)" the month with "*" before a leap month, "%(ri)" the day, in digits.
    const std::unique_ptr<gchar, GFree> text(lunar_date_strftime(date, "%(nian) %(yue) %(ri)"));
    if (!text) {
        return std::nullopt;
    }
    std::string_view rest = text.get();
    LunarDay lunar;
    const std::optional<int> lunarYear = takeNumber(rest);
    lunar.leapMonth = rest.starts_with('*');
    if (lunar.leapMonth) {
        rest.remove_prefix(1);
    }
    const std::optional<int> lunarMonth = takeNumber(rest);
    const std::optional<int> lunarDay = takeNumber(rest);
    if (!lunarYear || !lunarMonth || !lunarDay || !rest.empty() || *lunarMonth < 1 || *lunarMonth > 12 ||
        *lunarDay < 1 || *lunarDay > 30) {
        return std::nullopt;
    }
    lunar.lunarYear = *lunarYear;
    lunar.month = *lunarMonth;
    lunar.day = *lunarDay;
    return lunar;
}

} // namespace helvord::platform
