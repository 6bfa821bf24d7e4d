#include "ui/pages.h"

#include "ui/fonts.h"

#include <QPlainTextEdit>
#include <QLabel>
#include <QVBoxLayout>

namespace helvord::ui {

QWidget* makeMemoPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(pageTitleLabel(QStringLiteral("备忘录"), page));
    auto* memo = new QPlainTextEdit(page);
    memo->setObjectName(QStringLiteral("D编辑框"));
    memo->setFont(cjkFont(Face::Song, 11));
    layout->addWidget(memo, 1);
    return page;
}

} // namespace helvord::ui
