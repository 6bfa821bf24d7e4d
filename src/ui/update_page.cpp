#include "ui/pages.h"

#include "ui/fonts.h"

#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace helvord::ui {

QWidget* makeUpdatePage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(pageTitleLabel(QStringLiteral("更新"), page));
    auto* group = new QGroupBox(QStringLiteral("自动更新"), page);
    group->setObjectName(QStringLiteral("Z分组框_自动更新"));
    layout->addWidget(group, 1);
    return page;
}

} // namespace helvord::ui
