#include "ui/pages.h"

#include "ui/fonts.h"
#include "ui/web_pane.h"

#include <QLabel>
#include <QVBoxLayout>

namespace helvord::ui {

QWidget* makeLiveDrawPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(pageTitleLabel(QStringLiteral("开奖直播"), page));
    layout->addWidget(namedWebPane(QStringLiteral("B超文本浏览框4"), page), 3);
    layout->addWidget(namedWebPane(QStringLiteral("B超文本浏览框"), page), 1);
    return page;
}

} // namespace helvord::ui
