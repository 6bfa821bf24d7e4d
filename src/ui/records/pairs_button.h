#pragma once
// The records page's button G按钮_连码 ("连码分析"): opens the pairs window over the page's draw
// history and gives the window every history the page loads afterwards.

class QPushButton;

namespace helvord::ui {

class RecordsPage;

// Adds the button at the end of the page's button column.
QPushButton* addPairsButton(RecordsPage& page);

} // namespace helvord::ui
