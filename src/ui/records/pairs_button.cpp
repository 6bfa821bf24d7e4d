#include "ui/records/pairs_button.h"

#include "ui/analysis/pairs_window.h"
#include "ui/records/history_window_button.h"

namespace helvord::ui {

QPushButton* addPairsButton(RecordsPage& page)
{
    return addHistoryWindowButton<PairsWindow>(
        page, QStringLiteral("连码分析"), QStringLiteral("G按钮_连码"),
        QStringLiteral("每两个号码同为平码（连码）或一为特码一为平码（二中特）的次数、理论次数和遗漏"));
}

} // namespace helvord::ui
