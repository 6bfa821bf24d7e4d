#include "ui/records/trend_button.h"

#include "ui/analysis/trend_window.h"
#include "ui/records/records_page.h"

#include <QBoxLayout>
#include <QPointer>
#include <QPushButton>

#include <memory>

namespace helvord::ui {

QPushButton* addTrendButton(RecordsPage& page)
{
    auto* button = new QPushButton(QStringLiteral("走势图"), &page);
    button->setObjectName(QStringLiteral("G按钮_走势图"));
    button->setToolTip(QStringLiteral("特码的走势图：每期开出的号码、生肖、波色、五行、尾数、头数和两分类别，"
                                      "以及各列的遗漏"));
    page.buttonColumn()->addWidget(button);

    // Shared by the two connections; the page owns the window once it exists.
    auto window = std::make_shared<QPointer<TrendWindow>>();
    QObject::connect(button, &QPushButton::clicked, &page, [&page, window] {
        if (!*window) {
            *window = new TrendWindow(&page);
            (*window)->setHistory(page.history());
        }
        (*window)->show();
        (*window)->raise();
        (*window)->activateWindow();
    });
    QObject::connect(&page, &RecordsPage::historyChanged, &page, [&page, window] {
        if (*window) {
            (*window)->setHistory(page.history());
        }
    });
    return button;
}

} // namespace helvord::ui
