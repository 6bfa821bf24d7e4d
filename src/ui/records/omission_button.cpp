#include "ui/records/omission_button.h"

#include "ui/analysis/omission_window.h"
#include "ui/records/history_window_button.h"

namespace helvord::ui {

QPushButton* addOmissionButton(RecordsPage& page)
{
    return addHistoryWindowButton<OmissionWindow>(
        page, QStringLiteral("遗漏分析"), QStringLiteral("G按钮_遗漏分析"),
        QStringLiteral("每个号码和每个属性类别的特码遗漏：当前遗漏、最大遗漏、平均遗漏和走势图"));
}

} // namespace helvord::ui
