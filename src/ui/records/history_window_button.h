#pragma once
// A button of the records page's window buttons that opens a window of its own over the page's
// draw history (the omission analysis, the trend chart) and gives that window every history the
// page loads, updates or restores afterwards.

#include "ui/records/records_page.h"

#include <QPointer>
#include <QPushButton>

#include <memory>

namespace helvord::ui {

// Window: a QWidget made with the page as parent, with a slot setHistory(const DrawHistory&).
// The window is made on the first click and owned by the page.
template <class Window>
QPushButton* addHistoryWindowButton(RecordsPage& page, const QString& caption, const QString& objectName,
                                    const QString& toolTip)
{
    auto* button = new QPushButton(caption, &page);
    button->setObjectName(objectName);
    button->setToolTip(toolTip);
    page.addWindowButton(button);

    // Shared by the two connections.
    auto window = std::make_shared<QPointer<Window>>();
    QObject::connect(button, &QPushButton::clicked, &page, [&page, window] {
        if (!*window) {
            *window = new Window(&page);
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
