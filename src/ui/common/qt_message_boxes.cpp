#include "ui/common/qt_message_boxes.h"

#include "ui/common/qt_text.h"

#include <QAbstractButton>
#include <QMessageBox>

namespace helvord::ui {

namespace {

// One button of a box and what pressing it answers.
struct ButtonAnswer {
    QMessageBox::StandardButton button;
    shell::Answer answer;
};

// Every kind of box in one table: its buttons in order, the button Enter presses, and the answer
// of a box closed without a button (Escape, the window's close box): its most cautious choice.
struct BoxKind {
    std::vector<ButtonAnswer> buttons;
    QMessageBox::StandardButton defaultButton;
    shell::Answer closedAnswer;
};

BoxKind boxKind(shell::Buttons buttons)
{
    using shell::Answer;
    switch (buttons) {
    case shell::Buttons::Ok:
        return {{{QMessageBox::Ok, Answer::Ok}}, QMessageBox::Ok, Answer::Ok};
    case shell::Buttons::OkCancel:
        return {{{QMessageBox::Ok, Answer::Ok}, {QMessageBox::Cancel, Answer::Cancel}}, QMessageBox::Ok,
                Answer::Cancel};
    case shell::Buttons::YesNo:
        return {{{QMessageBox::Yes, Answer::Yes}, {QMessageBox::No, Answer::No}}, QMessageBox::Yes, Answer::No};
    case shell::Buttons::YesNoDefaultNo:
        return {
            {{QMessageBox::Yes, Answer::Yes}, {QMessageBox::No, Answer::No}}, QMessageBox::No, Answer::No};
    case shell::Buttons::YesNoCancel:
        return {{{QMessageBox::Yes, Answer::Yes}, {QMessageBox::No, Answer::No}, {QMessageBox::Cancel, Answer::Cancel}},
                QMessageBox::Yes, Answer::Cancel};
    }
    return {{{QMessageBox::Ok, Answer::Ok}}, QMessageBox::Ok, Answer::Ok};
}

QMessageBox::Icon qtIcon(shell::Icon icon)
{
    switch (icon) {
    case shell::Icon::None:
        return QMessageBox::NoIcon;
    case shell::Icon::Information:
        return QMessageBox::Information;
    case shell::Icon::Question:
        return QMessageBox::Question;
    case shell::Icon::Warning:
        return QMessageBox::Warning;
    case shell::Icon::Error:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

} // namespace

shell::Answer QtMessageBoxes::show(const std::string& text, const std::string& caption, shell::Buttons buttons,
                                   shell::Icon icon)
{
    const BoxKind kind = boxKind(buttons);
    // The program's boxes have no owner window.
    QMessageBox box(qtIcon(icon), fromGbk(caption), fromGbk(text), QMessageBox::NoButton);
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    for (const ButtonAnswer& entry : kind.buttons) {
        box.addButton(entry.button);
    }
    box.setDefaultButton(kind.defaultButton);
    box.exec();
    // The answer is read from the button pressed, never from the dialog's result code.
    const QMessageBox::StandardButton pressed = box.standardButton(box.clickedButton());
    for (const ButtonAnswer& entry : kind.buttons) {
        if (entry.button == pressed) {
            return entry.answer;
        }
    }
    return kind.closedAnswer;
}

} // namespace helvord::ui
