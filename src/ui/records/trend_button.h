#pragma once
// The records page's button G按钮_走势图 ("走势图"): opens the trend chart window over the page's
// draw history and gives the window every history the page loads afterwards.

class QPushButton;

namespace helvord::ui {

class RecordsPage;

// Adds the button at the end of the page's button column. The window is made on the first click,
// as a top-level window owned by the page.
QPushButton* addTrendButton(RecordsPage& page);

} // namespace helvord::ui
