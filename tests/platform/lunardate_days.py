#!/usr/bin/env python3
"""Prints the lunar date of every day from FIRST to LAST (YYYY-MM-DD) by Debian's python3-lunardate,
a lunar calendar table kept apart from the lunar-date library the program's table comes from, one
line a day: the day, the Gregorian year in which its lunar year began, the month, 1 for a leap
month or 0, and the day of the month, TAB-separated (the lines of `helvord-cli lunar`)."""

import datetime
import sys

import lunardate


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: lunardate_days.py FIRST LAST")
    day = datetime.date.fromisoformat(sys.argv[1])
    last = datetime.date.fromisoformat(sys.argv[2])
    out = []
    while day <= last:
        lunar = lunardate.LunarDate.fromSolarDate(day.year, day.month, day.day)
        out.append("%s\t%d\t%d\t%d\t%d\n" % (day.isoformat(), lunar.year, lunar.month,
                                             1 if lunar.isLeapMonth else 0, lunar.day))
        day += datetime.timedelta(days=1)
    sys.stdout.write("".join(out))


if __name__ == "__main__":
    main()
