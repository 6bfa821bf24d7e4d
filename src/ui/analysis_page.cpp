#include "ui/pages.h"

#include "ui/fonts.h"
#include "ui/web_pane.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>

namespace helvord::ui {

QWidget* makeAnalysisPage()
{
    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);
    layout->addWidget(pageTitleLabel(QStringLiteral("分析预测"), page), 0, 0, 1, 2);
    auto* result = new QPlainTextEdit(page);
    result->setObjectName(QStringLiteral("C编辑框_分析结果"));
    result->setReadOnly(false);
    layout->addWidget(result, 1, 0, 2, 1);
    layout->addWidget(namedWebPane(QStringLiteral("C超文本浏览框1"), page), 1, 1);
    layout->addWidget(namedWebPane(QStringLiteral("C超文本浏览框2"), page), 2, 1);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    return page;
}

} // namespace helvord::ui
