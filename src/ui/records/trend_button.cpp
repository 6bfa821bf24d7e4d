#include "ui/records/trend_button.h"

#include "ui/analysis/trend_window.h"
#include "ui/records/history_window_button.h"

namespace helvord::ui {

QPushButton* addTrendButton(RecordsPage& page)
{
    return addHistoryWindowButton<TrendWindow>(
        page, QStringLiteral("走势图"), QStringLiteral("G按钮_走势图"),
        QStringLiteral(
            "特码的走势图：每期开出的号码、生肖、波色、五行、尾数、头数和两分类别，以及各列的遗漏"));
}

} // namespace helvord::ui
