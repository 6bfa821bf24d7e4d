// The program's message boxes through the real dialogs, headless: every kind of box answered in
// every way, what the box shows, and the toolkit's standard texts in Chinese.

#include "system/message_boxes.h"
#include "text/gbk.h"
#include "ui/common/qt_message_boxes.h"
#include "ui/common/translations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <algorithm>

using namespace helvord;
using shell::Answer;
using shell::Buttons;
using shell::Icon;

// Drives the program's message boxes through real Qt dialogs and checks what they show and return.
// Before each box opens, answerNextBox starts a timer that runs inside the box's modal loop; it
// records the box into a Seen and answers by click, Escape or Enter. Each data row sets the
// buttons, the icon and the expected Answer. The test then compares the Answer with the recorded
// title, text, icon, window flags, parent and sorted captions. initTestCase installs the toolkit
// translations first, which both the Chinese captions and the font dialog check rely on.
Q_DECLARE_METATYPE(shell::Answer)
Q_DECLARE_METATYPE(shell::Buttons)
Q_DECLARE_METATYPE(shell::Icon)

namespace {

// What the user does with the open box.
enum class Act { Click, Escape, Enter };

// What the open box showed.
struct Seen {
    // Stays false when no modal box appears within the polling limit.
    bool opened = false;
    // Starts true and is cleared only when a Click asks for a button the box lacks.
    bool buttonFound = true;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Sorted so the comparison does not depend on the order in which buttons() lists them.
    QStringList captions; // sorted
    bool onTop = false;
    // Starts true, so the test's !seen.owned check passes only after a box was actually seen
    // without a parent.
    bool owned = true;
};

// Waits for the next modal message box, records it and answers it. A box that lacks the button
// to press is closed with Escape so that the test goes on.
void answerNextBox(Act act, QMessageBox::StandardButton button, Seen& seen)
{
    // The timer has no parent and is deleted by its own slot once it stops. At 10 ms per tick with
    // at most 500 empty polls, it gives up after about 5 s.
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, act, button, &seen, tries = 0]() mutable {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // tries counts only polls that found no box. The 500th empty poll falls through, stops the
        // timer and leaves opened false.
        if (!box && ++tries < 500) {
            return;
        }
        poll->stop();
        // deleteLater rather than delete, because this code is running inside the timer's own
        // timeout signal.
        poll->deleteLater();
        if (!box) {
            return;
        }
        // seen is captured by reference, so the caller's Seen must outlive the box; the test's
        // local one lives past show().
        seen.opened = true;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        seen.owned = box->parentWidget() != nullptr;
        for (QAbstractButton* b : box->buttons()) {
            seen.captions << b->text();
        }
        seen.captions.sort();
        switch (act) {
        case Act::Click:
            // Escape and Enter rows pass NoButton, which is only read here. A missing button still
            // gets Escape, so show() returns and the test can go on.
            if (QAbstractButton* target = box->button(button)) {
                QTest::mouseClick(target, Qt::LeftButton);
                return;
            }
            seen.buttonFound = false;
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        case Act::Escape:
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        case Act::Enter:
            QTest::keyClick(box, Qt::Key_Return);
            return;
        }
    });
    poll->start();
}

// Takes the list by value and returns it sorted, so a literal list can be compared with
// Seen::captions.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

class MessageBoxesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(ui::installToolkitTranslations(*QApplication::instance())); }

    void everyBoxAnswersTheButtonPressed_data()
    {
        QTest::addColumn<Buttons>("buttons");
        QTest::addColumn<Icon>("icon");
        // act and button travel as int because Act and StandardButton have no declared metatype
        // here; the test casts them back.
        QTest::addColumn<int>("act");
        QTest::addColumn<int>("button");
        QTest::addColumn<Answer>("answer");

        const auto row = [](const char* name, Buttons buttons, Icon icon, Act act, QMessageBox::StandardButton button,
                            Answer answer) {
            QTest::newRow(name) << buttons << icon << int(act) << int(button) << answer;
        };
        const auto none = QMessageBox::NoButton;
        row("OK: OK", Buttons::Ok, Icon::Information, Act::Click, QMessageBox::Ok, Answer::Ok);
        // With a single OK button, Escape and Enter both give Ok. In "Yes/No, default No: Enter",
        // Enter gives No because No is the default.
        row("OK: Escape", Buttons::Ok, Icon::Error, Act::Escape, none, Answer::Ok);
        row("OK: Enter", Buttons::Ok, Icon::Warning, Act::Enter, none, Answer::Ok);
        row("OK/Cancel: OK", Buttons::OkCancel, Icon::None, Act::Click, QMessageBox::Ok, Answer::Ok);
        row("OK/Cancel: Cancel", Buttons::OkCancel, Icon::Question, Act::Click, QMessageBox::Cancel, Answer::Cancel);
        row("OK/Cancel: Escape", Buttons::OkCancel, Icon::None, Act::Escape, none, Answer::Cancel);
        row("OK/Cancel: Enter", Buttons::OkCancel, Icon::Warning, Act::Enter, none, Answer::Ok);
        row("Yes/No: Yes", Buttons::YesNo, Icon::Question, Act::Click, QMessageBox::Yes, Answer::Yes);
        row("Yes/No: No", Buttons::YesNo, Icon::Information, Act::Click, QMessageBox::No, Answer::No);
        row("Yes/No: Escape", Buttons::YesNo, Icon::Question, Act::Escape, none, Answer::No);
        row("Yes/No: Enter", Buttons::YesNo, Icon::None, Act::Enter, none, Answer::Yes);
        row("Yes/No, default No: Yes", Buttons::YesNoDefaultNo, Icon::Question, Act::Click, QMessageBox::Yes,
            Answer::Yes);
        row("Yes/No, default No: No", Buttons::YesNoDefaultNo, Icon::Warning, Act::Click, QMessageBox::No,
            Answer::No);
        row("Yes/No, default No: Escape", Buttons::YesNoDefaultNo, Icon::Question, Act::Escape, none,
            Answer::No);
        row("Yes/No, default No: Enter", Buttons::YesNoDefaultNo, Icon::Question, Act::Enter, none,
            Answer::No);
        row("Yes/No/Cancel: Yes", Buttons::YesNoCancel, Icon::Question, Act::Click, QMessageBox::Yes, Answer::Yes);
        row("Yes/No/Cancel: No", Buttons::YesNoCancel, Icon::Error, Act::Click, QMessageBox::No, Answer::No);
        row("Yes/No/Cancel: Cancel", Buttons::YesNoCancel, Icon::Warning, Act::Click, QMessageBox::Cancel,
            Answer::Cancel);
        row("Yes/No/Cancel: Escape", Buttons::YesNoCancel, Icon::Question, Act::Escape, none, Answer::Cancel);
        row("Yes/No/Cancel: Enter", Buttons::YesNoCancel, Icon::Information, Act::Enter, none, Answer::Yes);
    }
    void everyBoxAnswersTheButtonPressed()
    {
        QFETCH(Buttons, buttons);
        QFETCH(Icon, icon);
        QFETCH(int, act);
        QFETCH(int, button);
        QFETCH(Answer, answer);

        Seen seen;
        // Must come before show(), which blocks in the box's modal loop; the already started timer
        // fires inside that loop.
        answerNextBox(Act(act), QMessageBox::StandardButton(button), seen);
        ui::QtMessageBoxes boxes;
        const Answer got = boxes.show(text::fromUtf8("确认彻底删除此文件？\r\n\r\n备忘录.txt"), text::fromUtf8("删除文件"),
                                      buttons, icon);
        QVERIFY(seen.opened);
        QVERIFY(seen.buttonFound);
        QCOMPARE(got, answer);

        QCOMPARE(seen.title, QStringLiteral("删除文件"));
        QCOMPARE(seen.text, QStringLiteral("确认彻底删除此文件？\r\n\r\n备忘录.txt"));
        // Indexed by the Icon's integer value, so this table's order must follow Icon's
        // declaration order.
        const QMessageBox::Icon icons[] = {QMessageBox::NoIcon, QMessageBox::Information, QMessageBox::Question,
                                           QMessageBox::Warning, QMessageBox::Critical};
        QCOMPARE(seen.icon, icons[int(icon)]);
        QVERIFY(seen.onTop);
        QVERIFY(!seen.owned);
        // The standard buttons speak the toolkit's Chinese.
        const QStringList captions[] = {
            {QStringLiteral("确定")},
            {QStringLiteral("确定"), QStringLiteral("取消")},
            {QStringLiteral("是(&Y)"), QStringLiteral("否(&N)")},
            {QStringLiteral("是(&Y)"), QStringLiteral("否(&N)"), QStringLiteral("取消")},
            {QStringLiteral("是(&Y)"), QStringLiteral("否(&N)")}};
        // Indexed by the Buttons' integer value, like the table above. Both sides are sorted, and
        // the last entry repeats Yes/No for a box with the same captions.
        QCOMPARE(seen.captions, sorted(captions[int(buttons)]));
    }

    void fontDialogSpeaksChinese()
    {
        QFontDialog dialog;
        // The non-native dialog builds Qt's own widget tree, so its labels, group boxes and
        // buttons can be read as children.
        dialog.setOptions(QFontDialog::DontUseNativeDialog);
        QStringList texts;
        for (const QLabel* label : dialog.findChildren<QLabel*>()) {
            texts << label->text();
        }
        for (const QGroupBox* group : dialog.findChildren<QGroupBox*>()) {
            texts << group->title();
        }
        for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
            texts << button->text();
        }
        // Empty texts are dropped before counting. The lower bound of 8 keeps the Latin check from
        // passing over a dialog that yielded almost no text.
        texts.removeAll(QString());
        QVERIFY(texts.size() >= 8);
        // Latin letters only in keyboard mnemonics such as "(&F)".
        const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
        for (QString text : texts) {
            // The loop works on a copy of each text because remove() changes it. A mnemonic such
            // as "字体(&F)" becomes "字体" before the Latin check.
            text.remove(QRegularExpression(QStringLiteral("\\(&[A-Za-z]\\)")));
            QVERIFY2(!text.contains(latin), qPrintable(text));
        }
    }
};

QTEST_MAIN(MessageBoxesTest)
#include "tst_message_boxes.moc"
