#pragma once
// Colours of the trend chart, in one place so the cells, the headers and the legend agree.

#include "analysis/trend.h"
#include "ui/analysis/omission_style.h"

#include <QColor>

namespace helvord::ui::trend_style {

// The colour of a hit cell: a number's wave colour; a wave colour's own; each element its own
// (金 gold, 木 green, 水 blue, 火 red, 土 brown); a sign, a tail and a head its section's colour;
// the two classes of a two-way section a warm and a cool colour.
inline QColor hitColour(const analysis::TrendColumn& column)
{
    using analysis::TrendSectionKind;
    switch (column.kind) {
    case TrendSectionKind::Number:
        return omission_style::waveColour(BallNumber(column.indexInSection + 1));
    case TrendSectionKind::Wave:
        return omission_style::waveColour(kWaveColours.at(static_cast<std::size_t>(column.indexInSection)));
    case TrendSectionKind::Element: {
        static const QColor elements[] = {QColor(0xC9, 0x8B, 0x00), QColor(0x2E, 0x8B, 0x3E),
                                          QColor(0x1F, 0x6F, 0xC0), QColor(0xD2, 0x3A, 0x2E),
                                          QColor(0x8A, 0x5A, 0x2B)};
        return elements[column.indexInSection % 5];
    }
    case TrendSectionKind::Zodiac:
        return QColor(0x8E, 0x44, 0xAD);
    case TrendSectionKind::Tail:
        return QColor(0x00, 0x83, 0x8F);
    case TrendSectionKind::Head:
        return QColor(0xC2, 0x5B, 0x12);
    case TrendSectionKind::TwoWay:
        return column.indexInSection == 0 ? QColor(0xD8, 0x45, 0x6B) : QColor(0x35, 0x6A, 0xC4);
    }
    return QColor(0x55, 0x55, 0x55);
}

// The text on a hit cell.
inline QColor hitText()
{
    return Qt::white;
}
// A cell's omission, quiet.
inline QColor omissionText()
{
    return QColor(0xB4, 0xB9, 0xC2);
}
// The polyline through the numbers' hits.
inline QColor polyline()
{
    return QColor(0x44, 0x4C, 0x5C, 0xB0);
}
// The first draw of a range of numbers (47 from 1996-06-13, 49 from 2002-07-04): a tinted row
// under a line in this colour.
inline QColor boundaryLine()
{
    return QColor(0xD3, 0x2F, 0x2F);
}
inline QColor boundaryRow()
{
    return QColor(0xFF, 0xF3, 0xE6);
}
// A cell of a draw that could not produce the column's numbers (48 before 2002-07-04).
inline QColor notDrawable()
{
    return {0xEE, 0xEF, 0xF2};
}
// The summary rows.
inline QColor summaryRow()
{
    return QColor(0xEE, 0xF3, 0xFA);
}
inline QColor summaryText()
{
    return QColor(0x1F, 0x2D, 0x45);
}
// Headers and the line between two sections.
inline QColor header()
{
    return QColor(0xEE, 0xF2, 0xF7);
}
inline QColor sectionTitleBand()
{
    return QColor(0xE4, 0xEA, 0xF2);
}
inline QColor headerText()
{
    return QColor(0x2A, 0x33, 0x42);
}
inline QColor sectionLine()
{
    return QColor(0x9A, 0xA5, 0xB5);
}
inline QColor gridLine()
{
    return QColor(0xE6, 0xE9, 0xEE);
}

} // namespace helvord::ui::trend_style
