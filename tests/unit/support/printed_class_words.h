#pragma once
// The class-word rows printed with their numbers in the statistics counter's table (the zodiac,
// element and colour rows and a few digit-sum rows), as UTF-8 word and number text.

#include <utility>
#include <vector>

namespace helvord::testing {

inline const std::vector<std::pair<const char*, const char*>>& printedClassWordRows()
{
    static const std::vector<std::pair<const char*, const char*>> rows = {
        {"鼠", " 05 17 29 41 "},
        {"牛", " 04 16 28 40 "},
        {"虎", " 03 15 27 39 "},
        {"兔", " 02 14 26 38 "},
        {"龙", " 01 13 25 37 49 "},
        {"蛇", " 12 24 36 48 "},
        {"马", " 11 23 35 47 "},
        {"羊", " 10 22 34 46 "},
        {"猴", " 09 21 33 45 "},
        {"鸡", " 08 20 32 44 "},
        {"狗", " 07 19 31 43 "},
        {"猪", " 06 18 30 42 "},
        {"金", " 02 03 10 11 24 25 32 33 40 41 "},
        {"木", " 06 07 14 15 22 23 36 37 44 45 "},
        {"水", " 12 13 20 21 28 29 42 43 "},
        {"火", " 01 08 09 16 17 30 31 38 39 46 47 "},
        {"土", " 04 05 18 19 26 27 34 35 48 49 "},
        {"红", " 01 02 07 08 12 13 18 19 23 24 29 30 34 35 40 45 46 "},
        {"绿", " 05 06 11 16 17 21 22 27 28 32 33 38 39 43 44 49 "},
        {"蓝", " 03 04 09 10 14 15 20 25 26 31 36 37 41 42 47 48 "},
        {"11合", " 29 38 47 "},
        {"10合", " 19 28 37 46 "},
        {"1合", " 01 10 "},
    };
    return rows;
}

} // namespace helvord::testing
