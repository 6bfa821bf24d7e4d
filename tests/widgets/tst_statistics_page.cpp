// The statistics page's input side: token buttons, the segment range, the clear buttons, the hint.

#include "support/test_window.h"

#include "ui/qt_text.h"
#include "ui/statistics_page.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

using namespace helvord;
using namespace helvord::testing;

class StatisticsPageTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<WindowFixture> f;
    QWidget* win() { return &f->window(); }
    QPushButton* button(const QString& name) { return findNamed<QPushButton>(win(), name); }
    QPlainTextEdit* input() { return findNamed<QPlainTextEdit>(win(), QStringLiteral("T编辑框_统计内容框")); }
    QPlainTextEdit* result() { return findNamed<QPlainTextEdit>(win(), QStringLiteral("T编辑框_统计结果框")); }
    QLabel* hint() { return findNamed<QLabel>(win(), QStringLiteral("T标签_统计器提示")); }
    void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    void segment(const QString& from, const QString& to)
    {
        findNamed<QLineEdit>(win(), QStringLiteral("T编辑框_段数1"))->setText(from);
        findNamed<QLineEdit>(win(), QStringLiteral("T编辑框_段数2"))->setText(to);
        click(button(QStringLiteral("T按钮_段")));
    }

private slots:
    void init()
    {
        f = std::make_unique<WindowFixture>();
        click(findNamed<QToolButton>(win(), QStringLiteral("图形按钮2_统计器")));
    }
    void cleanup() { f.reset(); }

    void all164TokenButtons()
    {
        const std::vector<std::string> words = ui::statisticsClassWords();
        QCOMPARE(words.size(), std::size_t{115});
        int found = 0;
        for (int n = 1; n <= 49; ++n) {
            QPushButton* b = button(QStringLiteral("T按钮%1").arg(n));
            QVERIFY(b);
            QCOMPARE(b->text(), QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')));
            ++found;
        }
        for (const std::string& word : words) {
            QString caption = ui::fromGbk(word);
            QString name = QStringLiteral("T按钮_") + caption;
            if (caption == QStringLiteral("红") || caption == QStringLiteral("蓝") || caption == QStringLiteral("绿")) {
                name += QStringLiteral("波");
            }
            QPushButton* b = button(name);
            QVERIFY2(b, qPrintable(name));
            QCOMPARE(b->text(), caption);
            QVERIFY2(b->width() >= b->fontMetrics().horizontalAdvance(caption), qPrintable(name));
            ++found;
        }
        QCOMPARE(found, 164);
    }

    void tokensAppendCaptionAndBlank()
    {
        for (int i = 0; i < 10; ++i) {
            click(button(QStringLiteral("T按钮5")));
        }
        click(button(QStringLiteral("T按钮_红波")));
        click(button(QStringLiteral("T按钮_3余0")));
        click(button(QStringLiteral("T按钮_鼠")));
        QCOMPARE(input()->toPlainText(), QStringLiteral("05 ").repeated(10) + QStringLiteral("红 3余0 鼠 "));
    }

    void segmentRanges()
    {
        segment(QStringLiteral("3"), QStringLiteral("7"));
        segment(QStringLiteral("13"), QStringLiteral("12"));
        QCOMPARE(input()->toPlainText(), QStringLiteral("03 04 05 06 07 13 12 "));
        QVERIFY(!hint()->isVisible());
    }

    void rejectedSegments_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("message");
        QTest::newRow("first empty") << QString() << QStringLiteral("5") << QStringLiteral("请输入段数 --->");
        QTest::newRow("both empty") << QString() << QString() << QStringLiteral("请输入段数 --->");
        QTest::newRow("zero") << QStringLiteral("0") << QStringLiteral("5") << QStringLiteral("请输入正确的段数 --->");
        QTest::newRow("fifty") << QStringLiteral("5") << QStringLiteral("50") << QStringLiteral("请输入正确的段数 --->");
        QTest::newRow("equal") << QStringLiteral("5") << QStringLiteral("5") << QStringLiteral("请输入正确的段数 --->");
    }
    void rejectedSegments()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, message);
        input()->setPlainText(QStringLiteral("01 "));
        segment(from, to);
        QCOMPARE(input()->toPlainText(), QStringLiteral("01 "));
        QVERIFY(hint()->isVisible());
        QCOMPARE(hint()->text(), message);
        QTRY_VERIFY(findNamed<QLineEdit>(win(), QStringLiteral("T编辑框_段数1"))->hasFocus());
    }

    void hintVanishesAtTheTickAlreadyDue()
    {
        auto* timer = findNamed<QTimer>(win(), QStringLiteral("T时钟"));
        QVERIFY(timer && !timer->isActive());
        segment(QString(), QString());
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 5000);
        QTest::qWait(300);
        const int due = timer->remainingTime();
        segment(QStringLiteral("0"), QStringLiteral("1"));
        QCOMPARE(hint()->text(), QStringLiteral("请输入正确的段数 --->"));
        QVERIFY(timer->remainingTime() <= due); // not restarted
        // The tick hides the label and stops the timer.
        QTRY_VERIFY_WITH_TIMEOUT(!hint()->isVisible(), 7000);
        QVERIFY(!timer->isActive());
    }

    void clearButtons()
    {
        input()->setPlainText(QStringLiteral("01 "));
        result()->setPlainText(QStringLiteral("report"));
        click(button(QStringLiteral("T按钮_清空上")));
        QVERIFY(input()->toPlainText().isEmpty());
        QCOMPARE(result()->toPlainText(), QStringLiteral("report"));
        input()->setPlainText(QStringLiteral("01 "));
        click(button(QStringLiteral("T按钮_清空下")));
        QCOMPARE(input()->toPlainText(), QStringLiteral("01 "));
        QVERIFY(result()->toPlainText().isEmpty());
        result()->setPlainText(QStringLiteral("report"));
        click(button(QStringLiteral("T按钮_清空")));
        QVERIFY(input()->toPlainText().isEmpty() && result()->toPlainText().isEmpty());
    }
};

QTEST_MAIN(StatisticsPageTest)
#include "tst_statistics_page.moc"
