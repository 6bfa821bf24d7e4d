#pragma once
// Esc closes a secondary window (the omission analysis, the trend chart and the other windows
// opened beside the main window), as it does in every desktop program. The main window does not
// use it: Esc never closes the program.

class QWidget;

namespace helvord::ui {

// From now on a press of Esc in window that no control of it took for itself (an open list, an
// editor in a table) closes the window as its close button does. A dialog already closes on Esc
// (as a cancel); for one this changes nothing.
void closeOnEscape(QWidget* window);

} // namespace helvord::ui
