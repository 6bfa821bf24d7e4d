// The record query through the window: the query grid over the records grid, its rows and
// colours, 取消查询, the Enter key, the two check boxes, and the following draws fed into the
// statistics page and counted there.

#include "support/test_window.h"

#include "platform/character_folding.h"
#include "records/rc4.h"
#include "records/record_file.h"
#include "stats/statistics_engine.h"
#include "text/gbk.h"
#include "ui/common/qt_text.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

using namespace helvord;
using namespace helvord::testing;

namespace {

std::string recordLine(const char* key, const char* date, const char* flats, const char* special, const char* signs)
{
    return std::string(key) + " " + date + " " + flats + " " + special + " " + text::fromUtf8(signs);
}

// Line 2 (2013151) is followed by 2014's first draw, line 4 follows line 3 and is found itself,
// line 8 is the last line.
QByteArray recordFile()
{
    const std::string plain = recordLine("2013150", "20131229", "01,02,03,04,05,06", "12", "猴 木") + "\r\n" +
                              recordLine("2013151", "20131231", "06,11,20,33,41,48", "08", "猪 金") + "\r\n" +
                              recordLine("2014001", "20140102", "17,06,22,30,39,44", "07", "马 土") + "\r\n" +
                              recordLine("2014002", "20140104", "06,15,23,27,35,40", "08", "牛 火") + "\r\n" +
                              recordLine("2014003", "20140108", "09,13,06,28,31,45", "08", "龙 水") + "\r\n" +
                              recordLine("2014004", "20140111", "02,19,24,29,38,47", "49", "鼠 土") + "\r\n" +
                              recordLine("2015001", "20150108", "06,10,14,18,36,43", "33", "兔 金") + "\r\n" +
                              recordLine("2015002", "20150110", "05,21,26,32,37,46", "08", "羊 木") + "\r\n";
    const std::string cipher = records::rc4(records::defaultRecordPassword(), plain);
    return QByteArray(cipher.data(), static_cast<qsizetype>(cipher.size()));
}

// The settings with the detailed items on: both grids get 19 columns.
QByteArray settingsWithDetails()
{
    const std::string ini = text::fromUtf8("[开奖记录参数]\r\n开奖记录显示详细项目=真\r\n");
    return QByteArray(ini.data(), static_cast<qsizetype>(ini.size()));
}

const QColor kGreen(0, 224, 128);
const QColor kWhite(255, 255, 255);

} // namespace

class RecordQueryTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<WindowFixture> f;
    QWidget* win() { return &f->window(); }
    QLineEdit* queryBox() { return findNamed<QLineEdit>(win(), QStringLiteral("G编辑框_数据")); }
    QCheckBox* showNext() { return findNamed<QCheckBox>(win(), QStringLiteral("G选择框_同时显示下一期开奖记录")); }
    QCheckBox* feed() { return findNamed<QCheckBox>(win(), QStringLiteral("G选择框_加入统计")); }
    QTableView* queryGrid() { return findNamed<QTableView>(win(), QStringLiteral("G高级表格_查询")); }
    QTableView* recordsGrid() { return findNamed<QTableView>(win(), QStringLiteral("G高级表格")); }
    QLabel* status() { return findNamed<QLabel>(win(), QStringLiteral("G标签_开奖记录提示")); }
    QPlainTextEdit* statsInput() { return findNamed<QPlainTextEdit>(win(), QStringLiteral("T编辑框_统计内容框")); }
    QPlainTextEdit* statsResult() { return findNamed<QPlainTextEdit>(win(), QStringLiteral("T编辑框_统计结果框")); }
    void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // A check box takes clicks on its indicator and caption, not on the free space beside them.
    void click(QCheckBox* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2)); }
    void query(const QString& text)
    {
        queryBox()->setText(text);
        click(findNamed<QPushButton>(win(), QStringLiteral("G按钮_查询")));
    }
    QString cell(int row, int column)
    {
        const QAbstractItemModel* m = queryGrid()->model();
        return m->data(m->index(row, column)).toString();
    }
    QColor background(int row, int column)
    {
        const QAbstractItemModel* m = queryGrid()->model();
        return m->data(m->index(row, column), Qt::BackgroundRole).value<QBrush>().color();
    }
    // The grid shown on top at the common place of both grids.
    QWidget* topGrid()
    {
        auto* stack = qobject_cast<QStackedWidget*>(queryGrid()->parentWidget());
        return stack ? stack->currentWidget() : nullptr;
    }
    // The status label stays readable above the grids: shown, and covered by neither.
    bool statusAboveGrids()
    {
        QWidget* place = queryGrid()->parentWidget();
        const QRect grids(place->mapTo(win(), QPoint()), place->size());
        const QRect label(status()->mapTo(win(), QPoint()), status()->size());
        return status()->isVisible() && !grids.intersects(label);
    }
    void showRecordsPage() { click(findNamed<QToolButton>(win(), QStringLiteral("图形按钮6_开奖记录"))); }

private slots:
    void init()
    {
        f = std::make_unique<WindowFixture>(QList<QPair<QString, QByteArray>>{
            {QStringLiteral("开奖记录.Vyx"), recordFile()}, {QStringLiteral("Borvane.ini"), settingsWithDetails()}});
        showRecordsPage();
        QTRY_COMPARE(recordsGrid()->model()->rowCount(), 8);
    }
    void cleanup() { f.reset(); }

    void controlsAtStart()
    {
        auto* group = findNamed<QGroupBox>(win(), QStringLiteral("G分组框_查询"));
        QVERIFY(group);
        QCOMPARE(group->title(), QStringLiteral("查询数据（平码、特码、期数、日期、年份）"));
        QCOMPARE(findNamed<QLabel>(win(), QStringLiteral("G标签1"))->text(), QStringLiteral("请输入数据："));
        QCOMPARE(queryBox()->text(), QStringLiteral("0118"));
        QCOMPARE(findNamed<QPushButton>(win(), QStringLiteral("G按钮_查询"))->text(), QStringLiteral("查  询"));
        QCOMPARE(findNamed<QPushButton>(win(), QStringLiteral("G按钮_取消查询"))->text(), QStringLiteral("取消查询"));
        QCOMPARE(showNext()->text(), QStringLiteral("显示下一期"));
        QCOMPARE(feed()->text(), QStringLiteral("加入统计"));
        QVERIFY(!showNext()->isChecked());
        QVERIFY(!feed()->isChecked());
        QVERIFY(!feed()->isEnabled());
        // Both grids share one place; the records grid is on top until a query.
        QCOMPARE(queryGrid()->parentWidget(), recordsGrid()->parentWidget());
        QCOMPARE(topGrid(), recordsGrid());
    }

    void queryByEnterListsFoundDrawsAndSuccessors()
    {
        const QRect place = recordsGrid()->geometry();
        click(showNext());
        queryBox()->setText(QStringLiteral("08"));
        QTest::keyClick(queryBox(), Qt::Key_Return);

        QCOMPARE(queryGrid()->model()->rowCount(), 6);
        const QStringList keys{"2013151", "2014002", "2014003", "2014003", "2014004", "2015002"};
        for (int row = 0; row < keys.size(); ++row) {
            QCOMPARE(cell(row, 0), QString::number(row + 1));
            QCOMPARE(cell(row, 1), keys[row]);
            // Odd-numbered rows (1, 3, 5) green, by row number, whatever the row holds.
            QCOMPARE(background(row, 1), row % 2 == 0 ? kGreen : kWhite);
            QCOMPARE(background(row, 14), row % 2 == 0 ? kGreen : kWhite);
        }
        QCOMPARE(cell(4, 3), QStringLiteral("02 19 24 29 38 47 "));
        QCOMPARE(cell(4, 4), QStringLiteral("02,19,24,29,38,47"));
        QCOMPARE(cell(4, 6), QStringLiteral("鼠"));
        QCOMPARE(cell(4, 7), QStringLiteral("土"));
        QCOMPARE(queryGrid()->model()->columnCount(), 19);
        const QStringList details{"208", "4头", "9尾", "13合", "单", "大", "绿", "合单", "合大", "大尾", "野兽"};
        for (int column = 8; column < 19; ++column) {
            QCOMPARE(cell(4, column), details[column - 8]);
        }
        QCOMPARE(queryGrid()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("序号"));

        QCOMPARE(topGrid(), queryGrid());
        QVERIFY(queryGrid()->isVisible());
        QCOMPARE(queryGrid()->geometry(), place);
        QVERIFY(statusAboveGrids());
        QCOMPARE(status()->text(), QStringLiteral("查询数据成功！^_^"));
        QVERIFY(queryBox()->isEnabled());
        QVERIFY(showNext()->isEnabled());
        QVERIFY(feed()->isEnabled());

        click(findNamed<QPushButton>(win(), QStringLiteral("G按钮_取消查询")));
        QCOMPARE(topGrid(), recordsGrid());
        QVERIFY(recordsGrid()->isVisible());
        QVERIFY(statusAboveGrids());
        QCOMPARE(queryGrid()->model()->rowCount(), 6); // the result is kept
    }

    void withoutNextAllRowsWhite()
    {
        // Rows filled while the detailed items are off have no detailed texts.
        findNamed<QCheckBox>(win(), QStringLiteral("F选择框_开奖记录显示详细项目"))->setChecked(false);
        query(QStringLiteral("p106"));
        QCOMPARE(queryGrid()->model()->rowCount(), 3);
        for (int row = 0; row < 3; ++row) {
            QCOMPARE(cell(row, 0), QString::number(row + 1));
            QCOMPARE(background(row, 2), kWhite);
            QCOMPARE(background(row, 13), kWhite);
            QCOMPARE(cell(row, 8), QString());
        }
        QCOMPARE(cell(2, 1), QStringLiteral("2015001"));
        query(QStringLiteral("P106"));
        QCOMPARE(queryGrid()->model()->rowCount(), 0);
        QCOMPARE(status()->text(), QStringLiteral("没有找到符合条件的开奖记录！"));
    }

    // The message after a query says whether it found a draw; an empty grid is no success.
    void statusSaysWhetherAnythingWasFound()
    {
        query(QStringLiteral("马"));
        QCOMPARE(topGrid(), queryGrid());
        QCOMPARE(queryGrid()->model()->rowCount(), 0);
        QVERIFY(statusAboveGrids());
        QCOMPARE(status()->text(), QStringLiteral("没有找到符合条件的开奖记录！"));
        QCOMPARE(findNamed<QTimer>(win(), QStringLiteral("G时钟1"))->interval(), 5000);

        query(QStringLiteral("49"));
        QCOMPARE(queryGrid()->model()->rowCount(), 1);
        QCOMPARE(status()->text(), QStringLiteral("查询数据成功！^_^"));

        query(QStringLiteral("018"));
        QCOMPARE(queryGrid()->model()->rowCount(), 0);
        QCOMPARE(status()->text(), QStringLiteral("没有找到符合条件的开奖记录！"));
    }

    void followingDrawsReachTheStatistics()
    {
        click(showNext());
        click(feed());
        statsInput()->setPlainText(QStringLiteral("player's own text 01"));
        query(QStringLiteral("08"));

        QCOMPARE(statsInput()->toPlainText(), QStringLiteral("08 双 小 合双 合大 大尾 \n49 单 大 合单 合大 大尾 \n"));
        const std::string expected = stats::buildReport(gbk("08 双 小 合双 合大 大尾 \r\n49 单 大 合单 合大 大尾 \r\n"),
                                                         false, platform::characterFolding());
        QCOMPARE(ui::toGbkCrLf(statsResult()->toPlainText()), expected);
        QVERIFY(showNext()->isChecked());
        QVERIFY(feed()->isChecked());
    }

    // A period, month-and-day or year query leaves the player's statistics text alone.
    void queriesThatFeedNothingKeepTheStatisticsInput()
    {
        const QString own = QStringLiteral("鼠 05 05");
        for (const QString& text : {QStringLiteral("001"), QStringLiteral("0108"), QStringLiteral("2014")}) {
            if (!showNext()->isChecked()) {
                click(showNext());
            }
            click(feed());
            QVERIFY(feed()->isChecked());
            statsInput()->setPlainText(own);
            statsResult()->setPlainText(QStringLiteral("old report"));
            query(text);
            QVERIFY2(queryGrid()->model()->rowCount() > 0, qPrintable(text));
            QCOMPARE(statsInput()->toPlainText(), own);
            QCOMPARE(statsResult()->toPlainText(), QStringLiteral("old report"));
            QVERIFY(!feed()->isChecked());
        }
    }

    // Before the records page has loaded the history a query finds nothing and says so.
    void queryBeforeTheRecordsAreLoaded()
    {
        f = std::make_unique<WindowFixture>();
        queryBox()->setText(QStringLiteral("08"));
        findNamed<QPushButton>(win(), QStringLiteral("G按钮_查询"))->click();
        QCOMPARE(queryGrid()->model()->rowCount(), 0);
        QCOMPARE(status()->text(), QStringLiteral("没有找到符合条件的开奖记录！"));
        QVERIFY(queryBox()->isEnabled());
    }

    // 加入统计 can never be ticked while 显示下一期 is unchecked.
    void feedBoxFollowsShowNext()
    {
        QVERIFY(!feed()->isEnabled());
        click(feed());
        QVERIFY(!feed()->isChecked());
        click(showNext());
        QVERIFY(feed()->isEnabled());
        click(feed());
        QVERIFY(feed()->isChecked());
        click(showNext());
        QVERIFY(!feed()->isChecked());
        QVERIFY(!feed()->isEnabled());

        click(showNext());
        click(feed());
        query(QStringLiteral("2014"));
        QCOMPARE(queryGrid()->model()->rowCount(), 4);
        QVERIFY(!showNext()->isChecked());
        QVERIFY(!feed()->isChecked());
        QVERIFY(!feed()->isEnabled());
        QCOMPARE(background(0, 1), kWhite);
    }
};

QTEST_MAIN(RecordQueryTest)
#include "tst_record_query.moc"
