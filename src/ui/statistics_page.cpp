#include "ui/pages.h"

#include "ui/fonts.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QLabel>
#include <QVBoxLayout>

namespace helvord::ui {

QWidget* makeStatisticsPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(pageTitleLabel(QStringLiteral("统计器"), page));
    auto* label = new QLabel(QStringLiteral("统计数据："), page);
    label->setObjectName(QStringLiteral("T标签2"));
    layout->addWidget(label);
    auto* input = new QPlainTextEdit(page);
    input->setObjectName(QStringLiteral("T编辑框_统计内容框"));
    layout->addWidget(input, 1);
    return page;
}

} // namespace helvord::ui
