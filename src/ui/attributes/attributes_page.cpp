#include "ui/attributes/attributes_page.h"

#include "model/attribute_help.h"
#include "ui/common/fonts.h"
#include "ui/common/qt_text.h"

#include <QPlainTextEdit>

namespace helvord::ui {

namespace {

constexpr int kBoxX = 16;
constexpr int kBoxY = 16;
constexpr int kBoxWidth = 932;
constexpr int kBoxHeight = 612;

// 宋体 in a fixed-pitch cut: the page pads its lines with blanks to equal widths counted in
// columns (an ASCII character one, a Chinese character two), which only lines up in a face whose
// Latin letters are exactly half as wide as its Chinese ones.
QFont pageFont()
{
    QFont font = cjkFont(Face::Song, 10);
    QStringList families = font.families();
    families.prepend(QStringLiteral("Noto Sans Mono CJK SC"));
    font.setFamilies(families);
    font.setFixedPitch(true);
    return font;
}

} // namespace

AttributesPage::AttributesPage(QWidget* parent) : QWidget(parent)
{
    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("E编辑框"));
    text_->setGeometry(kBoxX, kBoxY, kBoxWidth, kBoxHeight);
    text_->setFont(pageFont());
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    showYearInUse();
    text_->setReadOnly(true);
}

void AttributesPage::showYearInUse()
{
    // The box keeps bare LF; the page's text is the same with CR LF (toGbkCrLf).
    text_->setPlainText(fromGbk(attributePageText()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

} // namespace helvord::ui
