#pragma once
// Colours of the omission window, in one place so the table, the chart and the legend agree.

#include "model/ball_number.h"

#include <QColor>

namespace helvord::ui::omission_style {

// The ball colours of the numbers' wave colours (红 蓝 绿).
inline QColor waveColour(WaveColour colour)
{
    switch (colour) {
    case WaveColour::Red:
        return QColor(0xE0, 0x3A, 0x3E);
    case WaveColour::Blue:
        return QColor(0x1F, 0x78, 0xD1);
    case WaveColour::Green:
        return QColor(0x2E, 0x9E, 0x4F);
    }
    return Qt::black;
}

inline QColor waveColour(BallNumber n)
{
    return waveColour(helvord::waveColour(n));
}

// A row whose current omission has reached its maximum.
inline QColor longestAbsenceBackground()
{
    return QColor(0xFF, 0xE2, 0x9A);
}
inline QColor longestAbsenceText()
{
    return QColor(0xB0, 0x1E, 0x1E);
}

// A share interval that leaves out the share of a fair draw.
inline QColor outsideChanceText()
{
    return QColor(0xC0, 0x4A, 0x00);
}

// The omission line and its two reference lines.
inline QColor seriesLine()
{
    return QColor(0x2D, 0x4B, 0x8E);
}
inline QColor maximumLine()
{
    return QColor(0xC6, 0x28, 0x28);
}
inline QColor averageLine()
{
    return QColor(0x7A, 0x7A, 0x7A);
}

} // namespace helvord::ui::omission_style
