// The signs of the lunar year of today's date, through the real window: the zodiac buttons, the
// kill options, the tooltips, the attribute page, the statistics and the board's year label; a
// window that passes a lunar new year while it runs; a year pinned on the settings page.

#include "support/test_window.h"

#include "text/gbk.h"
#include "ui/board/pick_board_page.h"
#include "ui/common/qt_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>

using namespace helvord;
using namespace helvord::testing;

class SignYearTest : public QObject {
    Q_OBJECT

private:
    static QPushButton* slot(WindowFixture& f, int p)
    {
        return findNamed<QPushButton>(&f.window(), QStringLiteral("肖") + twoDigits(p));
    }
    static QString slotCaptions(WindowFixture& f)
    {
        QString captions;
        for (int p = 1; p <= 12; ++p) {
            captions += slot(f, p)->text();
        }
        return captions;
    }
    static QString yearLabel(WindowFixture& f)
    {
        return findNamed<QLabel>(&f.window(), QStringLiteral("A标签_生肖年份"))->text();
    }
    static QList<int> liveNumbers(WindowFixture& f)
    {
        QList<int> live;
        for (int n = 1; n <= 49; ++n) {
            if (f.window().pickBoardPage().board().isLive(n)) {
                live << n;
            }
        }
        return live;
    }
    // The window's lunar-year check, run now rather than at the next minute.
    static void checkYearNow(WindowFixture& f)
    {
        auto* timer = findNamed<QTimer>(&f.window(), QStringLiteral("A时钟_生肖年份"));
        QVERIFY(timer);
        QSignalSpy ticks(timer, &QTimer::timeout);
        timer->setInterval(1);
        QVERIFY(ticks.wait(2000));
        timer->setInterval(60 * 1000);
    }

private slots:
    // 2026-12-14 is in the year of the horse (from 2026-02-17): 01 is 马, 47 猴, 鼠 07 19 31 43.
    void todaysSignsEverywhere()
    {
        WindowFixture f(shell::LocalDateTime{2026, 12, 14, 20, 0, 0});
        QCOMPARE(slotCaptions(f), QStringLiteral("马蛇龙兔虎牛鼠猪狗鸡猴羊"));
        QCOMPARE(slot(f, 11)->text(), QStringLiteral("猴")); // 11 23 35 47
        QCOMPARE(yearLabel(f), QStringLiteral("生肖年份：2026 马年"));
        QVERIFY2(findNamed<QLabel>(&f.window(), QStringLiteral("A标签_生肖年份"))
                     ->toolTip()
                     .contains(QStringLiteral("2026-02-17 至 2027-02-05")),
                 qPrintable(findNamed<QLabel>(&f.window(), QStringLiteral("A标签_生肖年份"))->toolTip()));

        // The button captioned 鼠 strikes this year's 鼠.
        QPushButton* rat = slot(f, 7);
        QCOMPARE(rat->text(), QStringLiteral("鼠"));
        QTest::mouseClick(rat, Qt::LeftButton);
        QList<int> expected;
        for (int n = 1; n <= 49; ++n) {
            if (n != 7 && n != 19 && n != 31 && n != 43) {
                expected << n;
            }
        }
        QCOMPARE(liveNumbers(f), expected);
        // A kill option made of signs, and its tooltip: 家畜 is 牛 马 羊 鸡 狗 猪.
        auto* tame = findNamed<QCheckBox>(&f.window(), QStringLiteral("A选择框_家畜"));
        QVERIFY(tame);
        QTest::mouseClick(tame, Qt::LeftButton, {}, QPoint(6, tame->height() / 2));
        for (int n : {1, 6, 8, 9, 10, 12, 49}) {
            QVERIFY2(!f.window().pickBoardPage().board().isLive(n), qPrintable(QString::number(n)));
        }
        for (int n : {2, 3, 4, 5, 11}) {
            QVERIFY2(f.window().pickBoardPage().board().isLive(n), qPrintable(QString::number(n)));
        }
        // The statistics' sign button tells this year's numbers.
        const QString ratTip = findNamed<QPushButton>(&f.window(), QStringLiteral("T按钮_鼠"))->toolTip();
        QVERIFY2(ratTip.contains(QStringLiteral("鼠： 07 19 31 43 ")), qPrintable(ratTip));

        // The attribute page lists this year's signs and the element table of 2026.
        const QString page = findNamed<QPlainTextEdit>(&f.window(), QStringLiteral("E编辑框"))->toPlainText();
        QVERIFY(page.contains(QStringLiteral("[2026年五行]")));
        QVERIFY(!page.contains(QStringLiteral("[2027年五行]")));

        // The statistics count 鼠 as this year's four numbers.
        QTest::mouseClick(findNamed<QToolButton>(&f.window(), QStringLiteral("图形按钮2_统计器")),
                          Qt::LeftButton);
        findNamed<QPlainTextEdit>(&f.window(), QStringLiteral("T编辑框_统计内容框"))
            ->setPlainText(QStringLiteral("鼠"));
        QTest::mouseClick(findNamed<QPushButton>(&f.window(), QStringLiteral("T按钮_统计")), Qt::LeftButton);
        const QString result =
            findNamed<QPlainTextEdit>(&f.window(), QStringLiteral("T编辑框_统计结果框"))->toPlainText();
        QVERIFY2(result.contains(QStringLiteral("〖０１次〗07 19 31 43  (共４码)")), qPrintable(result));
    }

    // The window passes the lunar new year of 2027 (2027-02-06 00:00) while it runs: the board
    // takes the goat year's signs without a restart, and a ticked sign option strikes its new
    // numbers instead of its old ones.
    void aRunningWindowFollowsTheLunarNewYear()
    {
        WindowFixture f(shell::LocalDateTime{2027, 2, 5, 23, 59, 30});
        QCOMPARE(slot(f, 1)->text(), QStringLiteral("马"));
        // 家畜 (牛 马 羊 鸡 狗 猪) in 2026: the slots 1 6 8 9 10 12.
        auto* tame = findNamed<QCheckBox>(&f.window(), QStringLiteral("A选择框_家畜"));
        QTest::mouseClick(tame, Qt::LeftButton, {}, QPoint(6, tame->height() / 2));
        QVERIFY(!f.window().pickBoardPage().board().isLive(12));
        QVERIFY(f.window().pickBoardPage().board().isLive(2));
        // A number struck by hand outside the option stays struck.
        f.window().pickBoardPage().board().strike(3);

        f.clock.time = {2027, 2, 6, 0, 0, 30};
        checkYearNow(f);
        QCOMPARE(slotCaptions(f), QStringLiteral("羊马蛇龙兔虎牛鼠猪狗鸡猴"));
        QCOMPARE(yearLabel(f), QStringLiteral("生肖年份：2027 羊年"));
        // 家畜 of 2027: the slots 1 2 7 9 10 11, struck with their numbers; 2026's 6 8 12 given back.
        QVERIFY(tame->isChecked());
        for (int slotNumber : {1, 2, 7, 9, 10, 11}) {
            QVERIFY2(slot(f, slotNumber)->isChecked(), qPrintable(QString::number(slotNumber)));
            QVERIFY(!f.window().pickBoardPage().board().isLive(slotNumber));
        }
        for (int slotNumber : {6, 8, 12}) {
            QVERIFY2(!slot(f, slotNumber)->isChecked(), qPrintable(QString::number(slotNumber)));
            QVERIFY(f.window().pickBoardPage().board().isLive(slotNumber));
        }
        QVERIFY(!f.window().pickBoardPage().board().isLive(3));
        const QString ratTip = findNamed<QPushButton>(&f.window(), QStringLiteral("T按钮_鼠"))->toolTip();
        QVERIFY2(ratTip.contains(QStringLiteral("鼠： 08 20 32 44 ")), qPrintable(ratTip));
        QTRY_COMPARE(findNamed<QLabel>(&f.window(), QStringLiteral("A标签10"))->text(),
                     QStringLiteral("号码数：%1码").arg(f.window().pickBoardPage().board().remainingCount()));
    }

    // A year pinned on the settings page takes effect at once and is saved by F按钮_保存; 自动
    // follows today's date again.
    void aPinnedYearTakesEffectAtOnce()
    {
        WindowFixture f(shell::LocalDateTime{2026, 12, 14, 20, 0, 0});
        auto* years = findNamed<QComboBox>(&f.window(), QStringLiteral("F组合框_生肖年份"));
        QVERIFY(years);
        QCOMPARE(years->currentText(), QStringLiteral("自动"));
        years->setCurrentIndex(years->findText(QStringLiteral("2024")));
        emit years->activated(years->currentIndex());
        QCOMPARE(slot(f, 1)->text(), QStringLiteral("龙"));
        QCOMPARE(yearLabel(f), QStringLiteral("生肖年份：2024 龙年"));
        // The date passing does not move a pinned year.
        f.clock.time = {2027, 3, 1, 12, 0, 0};
        checkYearNow(f);
        QCOMPARE(slot(f, 1)->text(), QStringLiteral("龙"));

        QTest::mouseClick(findNamed<QPushButton>(&f.window(), QStringLiteral("F按钮_保存")), Qt::LeftButton);
        QVERIFY(readRunFile(f, "Borvane.ini").contains(gbkBytes("生肖年份=2024\r\n")));

        years->setCurrentIndex(0);
        emit years->activated(0);
        QCOMPARE(slot(f, 1)->text(), QStringLiteral("羊"));
    }

    // A pinned year in the settings file is the year of the first paint's board after loading.
    void aPinnedYearIsReadAtStart()
    {
        WindowFixture f({{QStringLiteral("Borvane.ini"), gbkBytes("[软件设置参数]\r\n生肖年份=2026\r\n")}});
        QCOMPARE(slot(f, 1)->text(), QStringLiteral("马"));
        QCOMPARE(findNamed<QComboBox>(&f.window(), QStringLiteral("F组合框_生肖年份"))->currentText(),
                 QStringLiteral("2026"));
    }
};

QTEST_MAIN(SignYearTest)
#include "tst_sign_year.moc"
