// The analysis page: reports for the date in the lunar date box, the day buttons and the box's
// range, and the result box copied to the clipboard or handed to the memo.

#include "support/test_window.h"

#include "analysis/backtest.h"
#include "analysis/prediction.h"
#include "platform/lunar_calendar.h"
#include "ui/analysis/analysis_page.h"
#include "ui/analysis/lunar_date_box.h"
#include "ui/common/qt_text.h"

#include <QClipboard>
#include <QDateEdit>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <string>
#include <utility>
#include <vector>

using namespace helvord;
using namespace helvord::testing;

namespace {

// Every control of the page, found by name in the real window.
struct AnalysisControls {
    explicit AnalysisControls(WindowFixture& f)
        : page(f.window().findChild<ui::AnalysisPage*>()),
          dateBox(findNamed<ui::LunarDateBox>(&f.window(), QStringLiteral("C农历日期框"))),
          dateLabel(findNamed<QLabel>(&f.window(), QStringLiteral("C标签1"))),
          previousDay(findNamed<QPushButton>(&f.window(), QStringLiteral("C按钮_前一天"))),
          nextDay(findNamed<QPushButton>(&f.window(), QStringLiteral("C按钮_后一天"))),
          predict(findNamed<QPushButton>(&f.window(), QStringLiteral("C按钮_分析预测"))),
          result(findNamed<QPlainTextEdit>(&f.window(), QStringLiteral("C编辑框_分析结果"))),
          clear(findNamed<QPushButton>(&f.window(), QStringLiteral("C按钮_清空"))),
          copy(findNamed<QPushButton>(&f.window(), QStringLiteral("C按钮_复制分析结果"))),
          toMemo(findNamed<QPushButton>(&f.window(), QStringLiteral("C按钮_复制到备忘录"))),
          status(findNamed<QLabel>(&f.window(), QStringLiteral("C标签_提示"))),
          statusTimer(findNamed<QTimer>(&f.window(), QStringLiteral("C时钟")))
    {
    }

    bool complete() const
    {
        return page && dateBox && dateLabel && previousDay && nextDay && predict && result && clear && copy &&
               toMemo && status && statusTimer;
    }

    ui::AnalysisPage* page;
    ui::LunarDateBox* dateBox;
    QLabel* dateLabel;
    QPushButton* previousDay;
    QPushButton* nextDay;
    QPushButton* predict;
    QPlainTextEdit* result;
    QPushButton* clear;
    QPushButton* copy;
    QPushButton* toMemo;
    QLabel* status;
    QTimer* statusTimer;
};

// The report for a date as the fixture's window writes it, in the text box's line breaks.
QString reportShown(const analysis::CalendarDate& date)
{
    const std::string report =
        analysis::predictionReport(date, "Helvord2024 build 20240210", gbk("官方网址：127.0.0.1"));
    return ui::fromGbk(report).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString lunarName(const QDate& date)
{
    return ui::fromGbk(platform::lunarDateText(date.year(), date.month(), date.day()));
}

} // namespace

class AnalysisTest : public QObject {
    Q_OBJECT

private slots:
    void pageAtStartUp()
    {
        WindowFixture f;
        AnalysisControls c(f);
        QVERIFY(c.complete());
        QCOMPARE(c.dateLabel->text(), QStringLiteral("开奖日期："));
        QCOMPARE(c.previousDay->text(), QStringLiteral("←前一天"));
        QCOMPARE(c.nextDay->text(), QStringLiteral("后一天→"));
        QCOMPARE(c.predict->text(), QStringLiteral("分析预测"));
        QCOMPARE(c.clear->text(), QStringLiteral("清空"));
        QCOMPARE(c.copy->text(), QStringLiteral("复制分析结果"));
        QCOMPARE(c.toMemo->text(), QStringLiteral("复制到备忘录"));
        QVERIFY(c.result->toPlainText().isEmpty());
        QVERIFY(c.status->isHidden());
        QVERIFY(!c.statusTimer->isActive());

        // Start-up step 5 shows today (the fixture's clock), with its lunar date beside it.
        QCOMPARE(c.dateBox->date(), QDate(f.clock.time.year, f.clock.time.month, f.clock.time.day));
        QVERIFY(!c.dateBox->lunarText().isEmpty());
        QCOMPARE(c.dateBox->lunarText(), lunarName(c.dateBox->date()));
        QCOMPARE(c.dateBox->minimumDate(), QDate(1901, 2, 19));
        QCOMPARE(c.dateBox->maximumDate(), QDate(2048, 12, 31));
    }

    // 回测 sets the prediction for every dated draw of the records against its special number:
    // without records it asks for them; with them it appends the report below the others.
    void backtestOverTheRecords()
    {
        {
            WindowFixture f;
            AnalysisControls c(f);
            QVERIFY(c.complete());
            auto* backtest = findNamed<QPushButton>(&f.window(), QStringLiteral("C按钮_回测"));
            QVERIFY(backtest);
            QCOMPARE(backtest->text(), QStringLiteral("回测"));
            QTest::mouseClick(backtest, Qt::LeftButton);
            QVERIFY(c.result->toPlainText().isEmpty());
            QVERIFY(!c.status->isHidden());
            QCOMPARE(c.status->text(), QStringLiteral("请先在开奖记录页导入或更新开奖记录，再回测。"));
        }
        const auto line = [](const char* date, const char* special) {
            return std::string("2024001,") + date + ",02,04,06,08,10,12," + special + "," +
                   text::fromUtf8("龙") + "," + text::fromUtf8("金");
        };
        const records::DrawHistory history = {line("20240210", "25"), line("20240118", "13"),
                                              line("19950620", "37")};
        WindowFixture f({{QStringLiteral("开奖记录.Vyx"), recordFileOf(history)}});
        AnalysisControls c(f);
        QVERIFY(c.complete());
        auto* recordsNav = findNamed<QToolButton>(&f.window(), QStringLiteral("图形按钮6_开奖记录"));
        auto* analysisNav = findNamed<QToolButton>(&f.window(), QStringLiteral("图形按钮3_分析预测"));
        QVERIFY(recordsNav && analysisNav);
        recordsNav->click();
        analysisNav->click();
        c.dateBox->setDate(QDate(2024, 2, 10));
        QTest::mouseClick(c.predict, Qt::LeftButton);
        const QString report = reportShown({2024, 2, 10});
        QTest::mouseClick(findNamed<QPushButton>(&f.window(), QStringLiteral("C按钮_回测")), Qt::LeftButton);
        const QString backtest = ui::fromGbk(analysis::backtestReport(analysis::backtestPrediction(history)))
                                     .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QCOMPARE(c.result->toPlainText(), report + backtest);
        QVERIFY(backtest.contains(QStringLiteral("共 3 期")));
        QVERIFY(backtest.contains(QStringLiteral("杀肖：杀中特码 2/3 = 66.67%")));
        QVERIFY(backtest.contains(QStringLiteral("结论：")));
    }

    void reportsAccumulate()
    {
        WindowFixture f;
        AnalysisControls c(f);
        QVERIFY(c.complete());
        c.dateBox->setDate(QDate(2024, 2, 10));
        QTest::mouseClick(c.predict, Qt::LeftButton);
        const QString first = reportShown({2024, 2, 10});
        QCOMPARE(c.result->toPlainText(), first);
        QVERIFY(first.contains(QStringLiteral("\nHelvord2024 build 20240210\n官方网址：127.0.0.1\n")));
        QVERIFY(first.contains(QStringLiteral("\n预测杀肖：01 03 07 肖\n")));

        c.dateBox->setDate(QDate(2024, 1, 18));
        QTest::mouseClick(c.predict, Qt::LeftButton);
        QCOMPARE(c.result->toPlainText(), first + reportShown({2024, 1, 18}));
    }

    void dayButtons_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<QDate>("expected");
        QTest::addColumn<QString>("lunar");
        QTest::newRow("into a leap day")
            << QDate(2024, 3, 1) << false << QDate(2024, 2, 29) << "甲辰年正月二十";
        QTest::newRow("into a new year")
            << QDate(2023, 12, 31) << true << QDate(2024, 1, 1) << "癸卯年冬月二十";
        QTest::newRow("into a lunar year")
            << QDate(2024, 2, 9) << true << QDate(2024, 2, 10) << "甲辰年正月初一";
        QTest::newRow("into a leap month")
            << QDate(2023, 3, 21) << true << QDate(2023, 3, 22) << "癸卯年闰二月初一";
        QTest::newRow("first day stays")
            << QDate(1901, 2, 19) << false << QDate(1901, 2, 19) << "辛丑年正月初一";
        QTest::newRow("last day stays")
            << QDate(2048, 12, 31) << true << QDate(2048, 12, 31) << "戊辰年冬月廿七";
    }
    void dayButtons()
    {
        QFETCH(QDate, start);
        QFETCH(bool, forward);
        QFETCH(QDate, expected);
        QFETCH(QString, lunar);
        WindowFixture f;
        AnalysisControls c(f);
        QVERIFY(c.complete());
        c.dateBox->setDate(start);
        QTest::mouseClick(forward ? c.nextDay : c.previousDay, Qt::LeftButton);
        QCOMPARE(c.dateBox->date(), expected);
        QCOMPARE(c.dateBox->lunarText(), lunar);
        QVERIFY(c.result->toPlainText().isEmpty()); // a step makes no report
    }

    void dateBoxOwnStepsStayInRange_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("key");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("day past the last") << QDate(2048, 12, 31) << int(QDateTimeEdit::DaySection)
                                           << int(Qt::Key_Up) << QDate(2048, 12, 31);
        QTest::newRow("day back from the last") << QDate(2048, 12, 31) << int(QDateTimeEdit::DaySection)
                                                << int(Qt::Key_Down) << QDate(2048, 12, 30);
        QTest::newRow("day rolls into the next month")
            << QDate(2024, 1, 31) << int(QDateTimeEdit::DaySection) << int(Qt::Key_Up) << QDate(2024, 2, 1);
        QTest::newRow("year before the first")
            << QDate(1901, 6, 1) << int(QDateTimeEdit::YearSection) << int(Qt::Key_Down) << QDate(1901, 6, 1);
        QTest::newRow("month past the last") << QDate(2048, 12, 1) << int(QDateTimeEdit::MonthSection)
                                             << int(Qt::Key_Up) << QDate(2048, 12, 1);
        QTest::newRow("month within the range") << QDate(1901, 3, 19) << int(QDateTimeEdit::MonthSection)
                                                << int(Qt::Key_Down) << QDate(1901, 2, 19);
    }
    void dateBoxOwnStepsStayInRange()
    {
        QFETCH(QDate, start);
        QFETCH(int, section);
        QFETCH(int, key);
        QFETCH(QDate, expected);
        WindowFixture f;
        AnalysisControls c(f);
        QVERIFY(c.complete());
        auto* edit = c.dateBox->findChild<QDateEdit*>();
        QVERIFY(edit);
        c.dateBox->setDate(start);
        edit->setCurrentSection(static_cast<QDateTimeEdit::Section>(section));
        QTest::keyClick(edit, static_cast<Qt::Key>(key));
        QCOMPARE(c.dateBox->date(), expected);
        QCOMPARE(c.dateBox->lunarText(), lunarName(expected));
    }

    void datesOutsideTheRangeAreHeldAtItsEnds()
    {
        WindowFixture f;
        AnalysisControls c(f);
        QVERIFY(c.complete());
        c.dateBox->setDate(QDate(1900, 1, 1));
        QCOMPARE(c.dateBox->date(), QDate(1901, 2, 19));
        c.dateBox->setDate(QDate(2050, 1, 1));
        QCOMPARE(c.dateBox->date(), QDate(2048, 12, 31));
    }

    void emptyResultBoxSendsNothing_data()
    {
        QTest::addColumn<bool>("memo");
        QTest::newRow("copy") << false;
        QTest::newRow("copy to memo") << true;
    }
    void emptyResultBoxSendsNothing()
    {
        QFETCH(bool, memo);
        WindowFixture f;
        AnalysisControls c(f);
        QVERIFY(c.complete());
        std::vector<std::pair<std::string, int>> sent;
        c.page->setAppendReport(
            [&sent](const std::string& text, int button) { sent.emplace_back(text, button); });
        auto* pages = findNamed<QTabWidget>(&f.window(), QStringLiteral("AAAAA高级选择夹"));
        QVERIFY(pages);
        const int pageBefore = pages->currentIndex();
        f.clipboard.text = "unchanged";

        QTest::mouseClick(memo ? c.toMemo : c.copy, Qt::LeftButton);
        QCOMPARE(c.status->text(), QStringLiteral("请先进行分析预测。"));
        QVERIFY(!c.status->isHidden());
        QVERIFY(c.statusTimer->isActive());
        QCOMPARE(c.statusTimer->interval(), 5000);
        QVERIFY(f.clipboard.text == "unchanged");
        QVERIFY(sent.empty());
        QCOMPARE(pages->currentIndex(), pageBefore);

        // C时钟's tick hides the message and stops the timer.
        QVERIFY(QMetaObject::invokeMethod(c.statusTimer, "timeout"));
        QVERIFY(c.status->isHidden());
        QVERIFY(!c.statusTimer->isActive());
    }

    void copiesTheWholeBox()
    {
        WindowFixture f;
        AnalysisControls c(f);
        QVERIFY(c.complete());
        c.dateBox->setDate(QDate(2024, 2, 10));
        QTest::mouseClick(c.predict, Qt::LeftButton);
        QTest::mouseClick(c.predict, Qt::LeftButton);
        QTest::mouseClick(c.copy, Qt::LeftButton);
        const QString report = ui::fromGbk(analysis::predictionReport(
            {2024, 2, 10}, "Helvord2024 build 20240210", gbk("官方网址：127.0.0.1")));
        QCOMPARE(ui::fromGbk(f.clipboard.text), report + report);
        QCOMPARE(c.status->text(), QStringLiteral("分析结果已经复制到剪贴板。"));
        QVERIFY(!c.status->isHidden());
    }

    void sendsTheBoxToTheMemoUnchanged()
    {
        WindowFixture f;
        AnalysisControls c(f);
        QVERIFY(c.complete());
        std::vector<std::pair<std::string, int>> sent;
        c.page->setAppendReport(
            [&sent](const std::string& text, int button) { sent.emplace_back(text, button); });
        c.dateBox->setDate(QDate(2024, 1, 18));
        QTest::mouseClick(c.predict, Qt::LeftButton);
        QTest::keyClicks(c.result, QStringLiteral("ok"));
        QTest::mouseClick(c.toMemo, Qt::LeftButton);

        const std::string report = analysis::predictionReport({2024, 1, 18}, "Helvord2024 build 20240210",
                                                              gbk("官方网址：127.0.0.1"));
        QCOMPARE(sent.size(), std::size_t{1});
        QVERIFY(sent[0].first == report + "ok");
        QCOMPARE(sent[0].second, 3); // 图形按钮3_分析预测
        QVERIFY(c.status->isHidden());
    }

    void clearEmptiesTheBox()
    {
        WindowFixture f;
        AnalysisControls c(f);
        QVERIFY(c.complete());
        QTest::mouseClick(c.predict, Qt::LeftButton);
        QVERIFY(!c.result->toPlainText().isEmpty());
        QTest::mouseClick(c.clear, Qt::LeftButton);
        QVERIFY(c.result->toPlainText().isEmpty());
        QTest::mouseClick(c.copy, Qt::LeftButton);
        QCOMPARE(c.status->text(), QStringLiteral("请先进行分析预测。"));
    }
};

QTEST_MAIN(AnalysisTest)
#include "tst_analysis.moc"
