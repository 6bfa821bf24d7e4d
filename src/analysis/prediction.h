#pragma once
// The analysis page's prediction: a fixed arithmetic function of the draw date alone, printed
// as a short report meant for entertainment. It uses no draw data.

#include "analysis/draw_date.h"

#include <array>
#include <string>
#include <string_view>

namespace helvord::analysis {

inline constexpr std::size_t kPredictionSteps = 11;

struct Prediction {
    long long product = 0;                            // year × month × day
    std::array<long long, kPredictionSteps> values{}; // (product + addend) mod modulus, per step
    // GBK texts. The three lists hold each item followed by one blank; items may repeat.
    std::string parity;  // 单 or 双
    std::string size;    // 小 or 大
    std::string heads;   // three digits 0..4, the heads to strike out
    std::string tails;   // three digits 0..9, the tails to strike out
    std::string zodiacs; // three zodiac numbers 01..12, the zodiacs to strike out
};

Prediction predictDraw(int year, int month, int day);

// The report appended to the result box for one date: a line break, the window caption, the
// maker's web-address line, the date and the five predictions, and the notice that it is meant
// for entertainment. caption and webAddressLine are GBK and copied unchanged.
std::string predictionReport(const CalendarDate& date, std::string_view caption,
                             std::string_view webAddressLine);

} // namespace helvord::analysis
