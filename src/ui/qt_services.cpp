#include "ui/qt_services.h"

#include "ui/qt_text.h"

#include <QMessageBox>

namespace helvord::ui {

shell::Answer QtMessageBoxes::show(const std::string& text, const std::string& caption, shell::Buttons buttons,
                                   shell::Icon icon)
{
    QMessageBox::StandardButtons standard = QMessageBox::Ok;
    switch (buttons) {
    case shell::Buttons::Ok:
        standard = QMessageBox::Ok;
        break;
    case shell::Buttons::OkCancel:
        standard = QMessageBox::Ok | QMessageBox::Cancel;
        break;
    case shell::Buttons::YesNo:
        standard = QMessageBox::Yes | QMessageBox::No;
        break;
    case shell::Buttons::YesNoCancel:
        standard = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        break;
    }
    QMessageBox::Icon qtIcon = QMessageBox::NoIcon;
    switch (icon) {
    case shell::Icon::None:
        break;
    case shell::Icon::Information:
        qtIcon = QMessageBox::Information;
        break;
    case shell::Icon::Question:
        qtIcon = QMessageBox::Question;
        break;
    case shell::Icon::Warning:
        qtIcon = QMessageBox::Warning;
        break;
    case shell::Icon::Error:
        qtIcon = QMessageBox::Critical;
        break;
    }
    // The program's boxes have no owner window.
    QMessageBox box(qtIcon, fromGbk(caption), fromGbk(text), standard);
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return shell::Answer::Yes;
    case QMessageBox::No:
        return shell::Answer::No;
    case QMessageBox::Cancel:
        return shell::Answer::Cancel;
    default:
        // A box closed without a button press answers its most cautious choice.
        if (buttons == shell::Buttons::YesNo) {
            return shell::Answer::No;
        }
        return buttons == shell::Buttons::Ok ? shell::Answer::Ok : shell::Answer::Cancel;
    }
}

} // namespace helvord::ui
