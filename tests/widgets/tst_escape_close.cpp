// Esc closes a secondary window: a press of Esc that no control of the window took closes it as
// its close button does; a control that answers Esc itself keeps it; a dialog stays a dialog.

#include "ui/common/escape_close.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

using namespace helvord;

namespace {

// A window of its own, as the omission and trend windows are, with a text box and a choice.
struct Window {
    Window()
    {
        auto* layout = new QVBoxLayout(widget.get());
        edit = new QLineEdit(widget.get());
        choice = new QComboBox(widget.get());
        choice->addItems({QStringLiteral("50 期"), QStringLiteral("100 期")});
        layout->addWidget(edit);
        layout->addWidget(choice);
    }

    bool show()
    {
        widget->show();
        return QTest::qWaitForWindowExposed(widget.get());
    }

    std::unique_ptr<QWidget> widget = std::make_unique<QWidget>(nullptr, Qt::Window);
    QLineEdit* edit = nullptr;
    QComboBox* choice = nullptr;
};

} // namespace

class EscapeCloseTest : public QObject {
    Q_OBJECT

private slots:
    void escapeClosesTheWindowFromAnyControl_data()
    {
        QTest::addColumn<int>("target"); // 0 the window, 1 the text box, 2 the choice
        QTest::newRow("the window") << 0;
        QTest::newRow("a text box") << 1;
        QTest::newRow("a closed choice") << 2;
    }
    void escapeClosesTheWindowFromAnyControl()
    {
        QFETCH(int, target);
        Window w;
        ui::closeOnEscape(w.widget.get());
        QVERIFY(w.show());
        QWidget* const targets[] = {w.widget.get(), w.edit, w.choice};
        QTest::keyClick(targets[target], Qt::Key_Return);
        QTest::keyClick(targets[target], Qt::Key_A);
        QVERIFY(w.widget->isVisible()); // other keys do nothing of the kind
        QTest::keyClick(targets[target], Qt::Key_Escape);
        QVERIFY(!w.widget->isVisible());
        // Closed, not destroyed: it opens again as it was.
        QVERIFY(w.show());
        QTest::keyClick(w.edit, Qt::Key_Escape);
        QVERIFY(!w.widget->isVisible());
    }

    // An open list keeps its Esc: the first Esc closes the list, the second the window.
    void anOpenListTakesEscapeFirst()
    {
        Window w;
        ui::closeOnEscape(w.widget.get());
        QVERIFY(w.show());
        w.choice->showPopup();
        QWidget* popup = w.choice->view()->window();
        QTRY_VERIFY(popup->isVisible());
        QTest::keyClick(w.choice->view(), Qt::Key_Escape);
        QTRY_VERIFY(!popup->isVisible());
        QVERIFY(w.widget->isVisible());
        QTest::keyClick(w.choice, Qt::Key_Escape);
        QVERIFY(!w.widget->isVisible());
    }

    // A window that is deleted when it closes goes, without harm to the key press that closed it.
    void aWindowDeletedOnCloseGoes()
    {
        QPointer<QWidget> window = new QWidget(nullptr, Qt::Window);
        window->setAttribute(Qt::WA_DeleteOnClose);
        auto* edit = new QLineEdit(window);
        ui::closeOnEscape(window);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTest::keyClick(edit, Qt::Key_Escape);
        QTRY_VERIFY(window.isNull());
    }

    // A dialog closes on Esc by itself, as a cancel: once, with its result, whether the function
    // was called for it or not.
    void aDialogStaysADialog()
    {
        for (const bool called : {false, true}) {
            QDialog dialog;
            auto* edit = new QLineEdit(&dialog);
            if (called) {
                ui::closeOnEscape(&dialog);
            }
            QSignalSpy rejected(&dialog, &QDialog::rejected);
            QSignalSpy finished(&dialog, &QDialog::finished);
            dialog.open();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            QTest::keyClick(edit, Qt::Key_Escape);
            QVERIFY(!dialog.isVisible());
            QCOMPARE(rejected.count(), 1);
            QCOMPARE(finished.count(), 1);
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
        }
    }
};

QTEST_MAIN(EscapeCloseTest)
#include "tst_escape_close.moc"
