#pragma once
// Page 6, 号码属性: the attribute page, one read-only box E编辑框 with the text that explains every
// attribute class.

#include <QWidget>

class QPlainTextEdit;

namespace helvord::ui {

class AttributesPage : public QWidget {
    Q_OBJECT
public:
    explicit AttributesPage(QWidget* parent = nullptr);

    QPlainTextEdit* textBox() const { return text_; }
    // The text for the year in use (its classes and the element tables up to that year).
    void showYearInUse();

private:
    QPlainTextEdit* text_ = nullptr;
};

} // namespace helvord::ui
