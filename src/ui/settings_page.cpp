#include "ui/pages.h"

#include "ui/fonts.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace helvord::ui {

QWidget* makeSettingsPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(pageTitleLabel(QStringLiteral("软件设置"), page));
    auto* group = new QGroupBox(QStringLiteral("窗口设置"), page);
    group->setObjectName(QStringLiteral("F分组框1"));
    group->setFocusPolicy(Qt::StrongFocus);
    auto* groupLayout = new QVBoxLayout(group);
    auto* topmost = new QCheckBox(QStringLiteral("窗口置顶"), group);
    topmost->setObjectName(QStringLiteral("F选择框_窗口置顶"));
    groupLayout->addWidget(topmost);
    layout->addWidget(group);
    layout->addStretch(1);
    return page;
}

} // namespace helvord::ui
