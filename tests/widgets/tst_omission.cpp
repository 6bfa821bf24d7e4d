// The omission analysis window: opened from the records page, the table over a window of the newest draws,
// sorting by every column, the rows at their longest absence, the chart of the numbers' hits and of the
// chosen row's omission, following a new history, the expected shares over the published history, the
// header sections and the sort arrow, and the CSV and PNG exports (the rows shown, the file's extension,
// the layout after an export).

#include "support/test_window.h"

#include "analysis/omission.h"
#include "model/year_table.h"
#include "text/gbk.h"
#include "ui/analysis/omission_chart.h"
#include "ui/analysis/omission_model.h"
#include "ui/analysis/omission_style.h"
#include "ui/analysis/omission_window.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace helvord;
using namespace helvord::testing;

namespace {

// A record line for period p of the year: the special number with the sign and element the
// year's table gives it, as the maker records them.
std::string recordLine(int year, int period, int special)
{
    const YearTable table(year);
    const BallNumber n(special);
    std::string p = std::to_string(period);
    p.insert(0, 3 - p.size(), '0');
    return std::to_string(year) + p + ",20240101,02,04,06,08,10,12," + twoDigitText(n) + "," +
           zodiacName(table.zodiacOf(n)) + "," + elementName(table.elementOf(n));
}

// `count` draws with specials from a fixed random sequence, periods 1.. of the year 2023.
records::DrawHistory drawHistory(int count, unsigned seed = 7)
{
    std::mt19937 random(seed);
    records::DrawHistory history;
    for (int i = 0; i < count; ++i) {
        history.push_back(recordLine(2023, i + 1, static_cast<int>(random() % 49) + 1));
    }
    return history;
}

// Six draws: 01 13 37 01 25 07, so 48 is never hit and 07 only by the newest draw.
records::DrawHistory sixDraws()
{
    records::DrawHistory history;
    int period = 1;
    for (const int n : {1, 13, 37, 1, 25, 7}) {
        history.push_back(recordLine(2024, period++, n));
    }
    return history;
}

// The pixel columns of an image that hold anything but the colour of its pixel (0, y).
std::vector<bool> inkedColumns(const QImage& image)
{
    std::vector<bool> inked(static_cast<std::size_t>(image.width()), false);
    for (int y = 0; y < image.height(); ++y) {
        const QRgb background = image.pixel(0, y);
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != background) {
                inked[static_cast<std::size_t>(x)] = true;
            }
        }
    }
    return inked;
}

// The chart as it paints itself, one image pixel per widget pixel.
QImage paintedChart(QWidget* chart)
{
    QImage image(chart->size(), QImage::Format_RGB32);
    chart->render(&image);
    return image;
}

// Whether a pixel within two pixels of `at` is close to `colour` (the line is antialiased).
bool inkNear(const QImage& image, QPoint at, const QColor& colour)
{
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            const QPoint p = at + QPoint(dx, dy);
            if (!image.rect().contains(p)) {
                continue;
            }
            const QColor seen = image.pixelColor(p);
            if (std::abs(seen.red() - colour.red()) <= 40 && std::abs(seen.green() - colour.green()) <= 40 &&
                std::abs(seen.blue() - colour.blue()) <= 40) {
                return true;
            }
        }
    }
    return false;
}

struct Controls {
    explicit Controls(ui::OmissionWindow* w)
        : window(w), table(findNamed<QTableView>(w, QStringLiteral("G表格_遗漏"))),
          chart(findNamed<ui::OmissionChart>(w, QStringLiteral("G图表_遗漏"))),
          range(findNamed<QComboBox>(w, QStringLiteral("G组合框_遗漏范围"))),
          family(findNamed<QComboBox>(w, QStringLiteral("G组合框_遗漏类别"))),
          exportCsv(findNamed<QPushButton>(w, QStringLiteral("G按钮_导出遗漏表格"))),
          exportPng(findNamed<QPushButton>(w, QStringLiteral("G按钮_导出遗漏图表"))),
          summary(findNamed<QLabel>(w, QStringLiteral("G标签_遗漏说明")))
    {
    }
    bool complete() const
    {
        return window && table && chart && range && family && exportCsv && exportPng && summary;
    }

    // The source row shown at a row of the view.
    int sourceRow(int viewRow) const
    {
        const QModelIndex i = table->model()->index(viewRow, ui::OmissionTableModel::Label);
        return table->model()->data(i, ui::OmissionTableModel::kSortRole).toInt();
    }
    int viewRowOf(const QString& label) const
    {
        for (int r = 0; r < table->model()->rowCount(); ++r) {
            if (table->model()->index(r, ui::OmissionTableModel::Label).data().toString() == label) {
                return r;
            }
        }
        return -1;
    }
    QVariant cell(const QString& label, int column, int role = Qt::DisplayRole) const
    {
        return table->model()->index(viewRowOf(label), column).data(role);
    }

    ui::OmissionWindow* window;
    QTableView* table;
    ui::OmissionChart* chart;
    QComboBox* range;
    QComboBox* family;
    QPushButton* exportCsv;
    QPushButton* exportPng;
    QLabel* summary;
};

} // namespace

class OmissionTest : public QObject {
    Q_OBJECT

    // Opens the window over the history, shown and painted.
    std::unique_ptr<ui::OmissionWindow> open(const records::DrawHistory& history)
    {
        auto window = std::make_unique<ui::OmissionWindow>();
        window->setHistory(history);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get())) {
            qWarning("the omission window was not exposed");
        }
        return window;
    }

private slots:
    // The records page's button opens the window over the loaded history, without blocking the
    // main window; a restore of the records reaches the open window.
    void opensFromTheRecordsPageAndFollowsARestore()
    {
        WindowFixture f({{QStringLiteral("开奖记录.Vyx"), recordFileOf(sixDraws())},
                         {QStringLiteral("开奖记录.Vyx.bak"), recordFileOf(drawHistory(80))}});
        auto* recordsNav = findNamed<QToolButton>(&f.window(), QStringLiteral("图形按钮6_开奖记录"));
        QVERIFY(recordsNav);
        recordsNav->click();
        auto* button = findNamed<QPushButton>(&f.window(), QStringLiteral("G按钮_遗漏分析"));
        QVERIFY(button);
        QCOMPARE(button->text(), QStringLiteral("遗漏分析"));
        QVERIFY(!f.window().findChild<ui::OmissionWindow*>());

        button->click();
        auto* window = findNamed<ui::OmissionWindow>(&f.window(), QStringLiteral("G窗口_遗漏分析"));
        QVERIFY(window);
        QVERIFY(window->isWindow());
        QTRY_VERIFY(window->isVisible());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QCOMPARE(window->windowDraws(), 6);
        Controls c(window);
        QVERIFY(c.complete());
        QCOMPARE(c.cell(QStringLiteral("07"), ui::OmissionTableModel::Max).toInt(), 5);

        // The backup's newest draw is a year older than the record file's: 恢复 asks first.
        auto* restore = findNamed<QPushButton>(&f.window(), QStringLiteral("G按钮_恢复"));
        QVERIFY(restore);
        f.boxes.answers = {shell::Answer::Yes};
        restore->click();
        QCOMPARE(f.boxes.asked.size(), std::size_t(1));
        QTRY_COMPARE(window->windowDraws(), 80);
        QCOMPARE(window->table().rows, analysis::OmissionIndex(drawHistory(80)).table().rows);

        // A second click shows the same window again.
        window->close();
        button->click();
        QTRY_VERIFY(window->isVisible());
        QCOMPARE(f.window().findChildren<ui::OmissionWindow*>().size(), 1);

        // Esc closes it, from its table as from the window itself, and leaves the main window
        // alone: there Esc closes nothing and asks nothing.
        const std::size_t asked = f.boxes.asked.size();
        checkEscapeClosesOnlyTheWindow(window, c.table, button, &f.window());
        if (QTest::currentTestFailed()) {
            return;
        }
        QCOMPARE(f.boxes.asked.size(), asked);
    }

    void tableCoversEveryRowAndFollowsTheHistory()
    {
        auto window = open(sixDraws());
        Controls c(window.get());
        QVERIFY(c.complete());
        QVERIFY(window->isWindow());
        QCOMPARE(window->windowModality(), Qt::NonModal);
        QCOMPARE(c.table->model()->rowCount(), static_cast<int>(analysis::omissionRows().size()));
        QCOMPARE(window->windowDraws(), 6);
        QCOMPARE(c.cell(QStringLiteral("07"), ui::OmissionTableModel::Max).toInt(), 5);
        QCOMPARE(c.cell(QStringLiteral("红波"), ui::OmissionTableModel::Expected).toString(),
                 QStringLiteral("34.69%"));
        QVERIFY(c.summary->text().contains(QStringLiteral("共 6 期")));
        auto* model = window->findChild<ui::OmissionTableModel*>();
        QVERIFY(model);
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);

        // An update brings a longer history: the table, the bars and the summary follow it.
        window->setHistory(drawHistory(300));
        QCOMPARE(window->windowDraws(), 300);
        QVERIFY(c.summary->text().contains(QStringLiteral("共 300 期")));
        const analysis::OmissionTable& table = window->table();
        QCOMPARE(table.draws, 300);
        for (int n = 1; n <= 49; ++n) {
            QCOMPARE(c.chart->shownHits(n), table.rows[static_cast<std::size_t>(n - 1)].hits);
        }
        // A restore to an empty history leaves an empty table, not stale figures.
        window->setHistory({});
        QCOMPARE(window->table().draws, 0);
        QCOMPARE(c.cell(QStringLiteral("07"), ui::OmissionTableModel::Hits).toInt(), 0);
    }

    void barsInWaveColoursAndTheChosenRowsLine()
    {
        auto window = open(drawHistory(120));
        Controls c(window.get());
        QVERIFY(c.complete());
        const analysis::OmissionTable& table = window->table();
        QVERIFY(c.chart->barTitle().contains(QStringLiteral("最近 120 期")));

        // Each number's bar, as painted: in its wave colour only, as tall as its hits on the hits axis.
        QCOMPARE(ui::omission_style::waveColour(BallNumber(1)), QColor(0xE0, 0x3A, 0x3E)); // 红波
        QImage image = paintedChart(c.chart);
        const QRectF plot = c.chart->barPlotArea();
        const double column = plot.width() / 49;
        int barsSeen = 0;
        for (int n = 1; n <= 49; ++n) {
            const int hits = table.rows[static_cast<std::size_t>(n - 1)].hits;
            QCOMPARE(c.chart->shownHits(n), hits);
            const QColor colour = ui::omission_style::waveColour(BallNumber(n));
            const int x = static_cast<int>(plot.left() + (n - 0.5) * column);
            int y = static_cast<int>(plot.bottom()) - 2;
            while (y > plot.top() && image.pixelColor(x, y) == colour) {
                --y;
            }
            const double drawn = plot.bottom() - y;
            const double expected = hits / c.chart->hitAxisTop() * plot.height();
            QVERIFY2(std::abs(drawn - expected) <= 3 || (hits == 0 && drawn <= 3),
                     qPrintable(QStringLiteral("number %1: %2 hits, bar of %3 px, expected %4 px")
                                    .arg(n)
                                    .arg(hits)
                                    .arg(drawn)
                                    .arg(expected)));
            barsSeen += hits > 0 ? 1 : 0;
        }
        QVERIFY(barsSeen > 20);

        // Choosing a row shows its omission over the window: one point per draw, ending at the
        // current omission, peaking at the maximum, and the line painted through every point.
        for (const QString& label : {QStringLiteral("红波"), QStringLiteral("07")}) {
            const int row = c.viewRowOf(label);
            QVERIFY(row >= 0);
            c.table->selectRow(row);
            const int source = c.sourceRow(row);
            QCOMPARE(window->chartRow(), source);
            const std::vector<int>& series = c.chart->omissionSeries();
            QCOMPARE(series.size(), std::size_t{120});
            const analysis::OmissionFigures& f = table.rows[static_cast<std::size_t>(source)];
            QCOMPARE(series.back(), f.current);
            QCOMPARE(*std::max_element(series.begin(), series.end()), f.max);
            QVERIFY(c.chart->lineTitle().contains(QStringLiteral("「%1」").arg(label)));
            QCOMPARE(c.chart->lineLegend(),
                     QStringList({QStringLiteral("遗漏"), QStringLiteral("最大遗漏 %1").arg(f.max),
                                  QStringLiteral("平均遗漏 %1").arg(f.average(), 0, 'f', 1)}));

            image = paintedChart(c.chart);
            const QColor line = ui::omission_style::seriesLine();
            const QRectF linePlot = c.chart->linePlotArea();
            for (int i = 0; i < 120; ++i) {
                const QPointF point = c.chart->omissionPoint(i);
                QVERIFY(linePlot.adjusted(-1, -1, 1, 1).contains(point));
                const double expectedY = linePlot.bottom() - series[static_cast<std::size_t>(i)] /
                                                                 c.chart->omissionAxisTop() *
                                                                 linePlot.height();
                QVERIFY(std::abs(point.y() - expectedY) < 0.5);
                QVERIFY2(inkNear(image, point.toPoint(), line),
                         qPrintable(QStringLiteral("%1: no line at draw %2").arg(label).arg(i + 1)));
            }
        }

        // Hovering a number's bar names its hits; clicking it is the number's click.
        const int number = 7;
        const QPoint inColumn(static_cast<int>(plot.left() + (number - 0.5) * column),
                              static_cast<int>(plot.bottom()) - 1);
        QTest::mouseMove(c.chart, inColumn);
        QTRY_COMPARE(QToolTip::text(), QStringLiteral("07 号：出现 %1 次").arg(table.rows[number - 1].hits));
        QSignalSpy clicked(c.chart, &ui::OmissionChart::numberClicked);
        QTest::mouseClick(c.chart, Qt::LeftButton, {}, inColumn);
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked.front().front().toInt(), number);
        // Hovering the line names the draw and its omission.
        const int draw = 60;
        QTest::mouseMove(c.chart, c.chart->omissionPoint(draw).toPoint());
        QTRY_VERIFY(QToolTip::text().endsWith(
            QStringLiteral(" 期：遗漏 %1").arg(c.chart->omissionSeries()[static_cast<std::size_t>(draw)])));
    }

    void sortsEveryColumnByValue()
    {
        auto window = open(drawHistory(400, 11));
        Controls c(window.get());
        QVERIFY(c.complete());
        QHeaderView* header = c.table->horizontalHeader();
        for (int column = 0; column < ui::OmissionTableModel::ColumnCount; ++column) {
            for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
                // A click on the header sorts ascending first; a second click reverses.
                if (header->sortIndicatorSection() != column || header->sortIndicatorOrder() != order) {
                    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                                    header->height() / 2);
                    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
                    if (header->sortIndicatorOrder() != order) {
                        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
                    }
                }
                QCOMPARE(header->sortIndicatorSection(), column);
                QCOMPARE(header->sortIndicatorOrder(), order);
                double previous = 0;
                for (int r = 0; r < c.table->model()->rowCount(); ++r) {
                    const double value =
                        c.table->model()->index(r, column).data(ui::OmissionTableModel::kSortRole).toDouble();
                    if (r > 0) {
                        QVERIFY2(order == Qt::AscendingOrder ? value >= previous : value <= previous,
                                 qPrintable(QStringLiteral("column %1 row %2").arg(column).arg(r)));
                    }
                    previous = value;
                }
            }
        }
        // Numeric, not textual: sorted by current omission, 9 comes before 10.
        c.table->sortByColumn(ui::OmissionTableModel::Current, Qt::AscendingOrder);
        int previous = -1;
        for (int r = 0; r < c.table->model()->rowCount(); ++r) {
            const int shown = c.table->model()->index(r, ui::OmissionTableModel::Current).data().toInt();
            QVERIFY(shown >= previous);
            previous = shown;
        }
        QVERIFY(previous >= 10);
    }

    void rowsAtTheirLongestAbsenceStandOut()
    {
        auto window = open(sixDraws());
        Controls c(window.get());
        QVERIFY(c.complete());
        const auto role = ui::OmissionTableModel::kLongestAbsenceRole;
        // 48 never came (current 6 = max 6), 01 is at its longest gap (2 = 2); 07 came in the
        // newest draw after a longer wait, 单 comes every time.
        for (const char* label : {"48", "01"}) {
            const QString l = QString::fromUtf8(label);
            QVERIFY2(c.cell(l, 0, role).toBool(), label);
            QVERIFY2(c.cell(l, ui::OmissionTableModel::Hits, Qt::BackgroundRole).value<QBrush>().style() !=
                         Qt::NoBrush,
                     label);
            QVERIFY2(c.cell(l, ui::OmissionTableModel::Current, Qt::FontRole).value<QFont>().bold(), label);
        }
        for (const char* label : {"07", "单"}) {
            const QString l = QString::fromUtf8(label);
            QVERIFY2(!c.cell(l, 0, role).toBool(), label);
            QVERIFY2(!c.cell(l, ui::OmissionTableModel::Hits, Qt::BackgroundRole).isValid(), label);
            QVERIFY2(!c.cell(l, ui::OmissionTableModel::Current, Qt::FontRole).isValid(), label);
        }
    }

    void windowChoiceLimitsTheDraws()
    {
        auto window = open(drawHistory(320));
        Controls c(window.get());
        QVERIFY(c.complete());
        QCOMPARE(c.range->count(), 6);
        QCOMPARE(window->windowChoice(), 0); // every draw at first
        QCOMPARE(c.range->itemText(4), QStringLiteral("2002-07-04 起"));
        struct Case {
            int index;
            int draws;
            const char* summary;
        };
        for (const Case& k : {Case{0, 50, "统计最近 %1 期"}, Case{1, 100, "统计最近 %1 期"},
                              Case{2, 200, "统计最近 %1 期"}, Case{3, 320, "统计最近 %1 期"},
                              Case{4, 320, "统计 2002-07-04 起的 %1 期"}, Case{5, 320, "统计最近 %1 期"}}) {
            c.range->setCurrentIndex(k.index);
            QCOMPARE(window->windowDraws(), k.draws);
            QCOMPARE(window->table().draws, k.draws);
            QCOMPARE(c.chart->omissionSeries().size(), static_cast<std::size_t>(k.draws));
            QVERIFY2(c.summary->text().contains(QString::fromUtf8(k.summary).arg(k.draws)),
                     qPrintable(c.summary->text()));
        }
        // The last 50 draws, as the logic counts them.
        c.range->setCurrentIndex(0);
        const analysis::OmissionTable expected = analysis::OmissionIndex(drawHistory(320)).table(50);
        QCOMPARE(window->table().rows, expected.rows);

        // The family filter narrows the rows; clicking a number's bar brings its row back.
        c.family->setCurrentIndex(c.family->findText(QStringLiteral("波色")));
        QCOMPARE(c.table->model()->rowCount(), 3);
        const QRectF bars = c.chart->barPlotArea();
        QTest::mouseClick(c.chart, Qt::LeftButton, {},
                          QPoint(static_cast<int>(bars.left() + 6.5 * bars.width() / 49),
                                 static_cast<int>(bars.bottom()) - 1));
        QCOMPARE(c.table->model()->rowCount(), static_cast<int>(analysis::omissionRows().size()));
        QCOMPARE(c.table->currentIndex().siblingAtColumn(ui::OmissionTableModel::Label).data().toString(),
                 QStringLiteral("07"));
        QCOMPARE(window->chartRow(), 6);

        // A history all before 2002-07-04 has no draw from 49 numbers: an empty window, said so.
        records::DrawHistory early = drawHistory(10);
        for (std::string& line : early) {
            line.replace(8, 8, "20010301");
        }
        window->setHistory(early);
        c.range->setCurrentIndex(4);
        QCOMPARE(window->windowDraws(), 0);
        QCOMPARE(window->table().draws, 0);
        QVERIFY(c.chart->omissionSeries().empty());
        QVERIFY2(c.summary->text().contains(QStringLiteral("没有 2002-07-04 起")),
                 qPrintable(c.summary->text()));
    }

    // Over the whole published history a sign or element class is expected at the mean of its
    // shares in each draw's own year, not at its share in one year's tables; 码数 is its size in
    // the newest draw's year (2026).
    void expectedSharesOfTheWholeHistory()
    {
        const records::DrawHistory history = publishedHistory(HELVORD_DRAWS_CSV);
        QCOMPARE(history.size(), std::size_t{4374});
        auto window = open(history);
        Controls c(window.get());
        QVERIFY(c.complete());
        QCOMPARE(window->windowDraws(), 4374);
        struct Case {
            const char* label;
            int size;
            const char* expected;
            const char* observed;
        };
        // Draws before 1996-06-13 came from 01..45, those before 2002-07-04 from 01..47: they
        // count with a class's numbers among those.
        const Case cases[] = {
            {"龙", 4, "8.36%", "8.89%"},      {"水号", 9, "19.83%", "19.48%"},
            {"火号", 12, "19.99%", "19.36%"}, {"红波", 17, "34.99%", nullptr},
            {"48", 1, "1.57%", "1.35%"},
        };
        for (const Case& k : cases) {
            const QString label = QString::fromUtf8(k.label);
            QCOMPARE(c.cell(label, ui::OmissionTableModel::Size).toInt(), k.size);
            QCOMPARE(c.cell(label, ui::OmissionTableModel::Expected).toString(),
                     QString::fromUtf8(k.expected));
            if (k.observed) {
                QCOMPARE(c.cell(label, ui::OmissionTableModel::Observed).toString(),
                         QString::fromUtf8(k.observed));
            }
        }
        // The tooltip lists the numbers 码数 counts.
        const QString tip =
            c.cell(QStringLiteral("龙"), ui::OmissionTableModel::Label, Qt::ToolTipRole).toString();
        QVERIFY2(tip.contains(QStringLiteral("03 15 27 39（4码）")), qPrintable(tip));
        QVERIFY2(tip.contains(QStringLiteral("2026")), qPrintable(tip));

        // The share's 95 % interval: 48's holds its expected share, 红波's leaves it out and says so.
        const int interval = ui::OmissionTableModel::Interval;
        QCOMPARE(c.table->model()->headerData(interval, Qt::Horizontal).toString(),
                 QStringLiteral("95%区间"));
        QCOMPARE(c.cell(QStringLiteral("48"), interval).toString(), QStringLiteral("1.05–1.74%"));
        QVERIFY(!c.cell(QStringLiteral("48"), interval, Qt::ForegroundRole).isValid());
        QCOMPARE(c.cell(QStringLiteral("红波"), interval).toString(), QStringLiteral("35.39–38.25%"));
        QVERIFY(c.cell(QStringLiteral("红波"), interval, Qt::ForegroundRole).isValid());
        QVERIFY(c.cell(QStringLiteral("红波"), interval, Qt::ToolTipRole)
                    .toString()
                    .contains(QStringLiteral("区间外")));
        QVERIFY(c.cell(QStringLiteral("48"), interval, Qt::ToolTipRole)
                    .toString()
                    .contains(QStringLiteral("区间内")));
        // About one fair row in twenty lies outside by chance: the column's tooltip says so.
        QVERIFY(c.table->model()
                    ->headerData(interval, Qt::Horizontal, Qt::ToolTipRole)
                    .toString()
                    .contains(QStringLiteral("49 个号码中约 2–3 个")));

        // 46 to 49 count only the draws that could produce them: 46 and 47 from 1996-06-13 on, 48
        // and 49 from 2002-07-04 on.
        for (const auto& [label, max, average] :
             {std::tuple{"46", 227, "48.1"}, {"47", 218, "43.2"}, {"48", 233, "55.1"}, {"49", 392, "53.3"}}) {
            QCOMPARE(c.cell(QString::fromUtf8(label), ui::OmissionTableModel::Max).toInt(), max);
            QCOMPARE(c.cell(QString::fromUtf8(label), ui::OmissionTableModel::Average).toString(),
                     QString::fromUtf8(average));
        }

        // The randomness check over every draw, each judged by its own range, and from 2002-07-04.
        struct Check {
            int index;
            int draws;
            std::vector<const char*> figures;
        };
        const Check checks[] = {
            {5,
             4374,
             {"号码 卡方=51.53 自由度48 p=0.337", "生肖 卡方=10.01 自由度11 p=0.530",
              "波色 卡方=8.96 自由度2 p=0.011", "五行 卡方=2.52 自由度4 p=0.642",
              "尾数 卡方=13.54 自由度9 p=0.140", "头数 卡方=5.16 自由度4 p=0.271",
              "过去开出的特码在波色上分布不均", "不会让下一期更容易开出"}},
            {4, 3363, {"号码 卡方=52.42 自由度48 p=0.307", "波色 卡方=6.59 自由度2 p=0.037"}},
        };
        for (const Check& k : checks) {
            c.range->setCurrentIndex(k.index);
            QCOMPARE(window->windowDraws(), k.draws);
            for (const char* figure : k.figures) {
                QVERIFY2(c.summary->text().contains(QString::fromUtf8(figure)),
                         qPrintable(c.summary->text()));
            }
            // The chance of such a departure in fair histories arrives from the simulation, and
            // stays for the next visit of the same range.
            QTRY_VERIFY2(window->familyWiseChance().has_value(), qPrintable(c.summary->text()));
            QCOMPARE(window->familyWiseChance()->histories, analysis::kFamilyWiseHistories);
            QVERIFY2(c.summary->text().contains(
                         QStringLiteral("在 2000 段同样期数的公平模拟开奖中，有 %1% 也至少有一类显得这样偏离")
                             .arg(qRound(window->familyWiseChance()->share() * 100))),
                     qPrintable(c.summary->text()));
            // The summary shows all its lines and the table all its columns, in the window's own size.
            QCoreApplication::processEvents();
            QVERIFY(c.summary->height() >= c.summary->heightForWidth(c.summary->width()));
            QVERIFY(c.summary->geometry().right() <= window->width());
            QVERIFY(!c.table->horizontalScrollBar()->isVisible());
            QVERIFY(c.table->height() >= 400);
        }
    }

    // The scope box: 特码 at first; 正码 and 七码 count a class once per draw when one of the six or
    // seven numbers belongs to it, expect the chance of at least one among them, and check every
    // drawn number with the scaled statistic, as helvord-cli omission --scope prints it.
    void scopeBoxCountsTheFlatNumbersOrAllSeven()
    {
        const records::DrawHistory history = publishedHistory(HELVORD_DRAWS_CSV);
        QCOMPARE(history.size(), std::size_t{4374});
        const analysis::OmissionIndex index(history);
        auto window = open(history);
        Controls c(window.get());
        QVERIFY(c.complete());
        auto* scope = findNamed<QComboBox>(window.get(), QStringLiteral("G组合框_遗漏号码范围"));
        QVERIFY(scope);
        QCOMPARE(scope->count(), 3);
        QCOMPARE(scope->itemText(0), QStringLiteral("特码"));
        QCOMPARE(scope->itemText(1), QStringLiteral("正码"));
        QCOMPARE(scope->itemText(2), QStringLiteral("七码"));
        QCOMPARE(scope->currentIndex(), 0);
        QCOMPARE(window->drawScope(), analysis::DrawScope::Special);
        const analysis::OmissionTable special = window->table();

        struct Case {
            int index;
            analysis::DrawScope scope;
            const char* expected01; // 理论出现率 of a single number: the mean of k ÷ 45, 47 or 49
            const char* bars;
            std::vector<const char*> summary;
        };
        const Case cases[] = {
            {1,
             analysis::DrawScope::Flat,
             "12.41%",
             "每码平均 535.6 次",
             {"按正码计", "号码 卡方=56.70 自由度48 p=0.182", "过去开出的正码在头数上分布不均"}},
            {2,
             analysis::DrawScope::All,
             "14.48%",
             "每码平均 624.9 次",
             {"按七码计", "卡方按不放回摇出校正"}},
        };
        for (const Case& k : cases) {
            scope->setCurrentIndex(k.index);
            QCOMPARE(window->drawScope(), k.scope);
            QCOMPARE(window->table().scope, k.scope);
            QCOMPARE(window->table().rows, index.table(0, k.scope).rows);
            QCOMPARE(c.cell(QStringLiteral("01"), ui::OmissionTableModel::Expected).toString(),
                     QString::fromUtf8(k.expected01));
            QVERIFY2(c.chart->barTitle().contains(QString::fromUtf8(k.bars)),
                     qPrintable(c.chart->barTitle()));
            for (const char* text : k.summary) {
                QVERIFY2(c.summary->text().contains(QString::fromUtf8(text)), qPrintable(c.summary->text()));
            }
            QCOMPARE(c.chart->omissionSeries(),
                     index.series(static_cast<std::size_t>(window->chartRow()), 0, k.scope));
            QVERIFY(c.cell(QStringLiteral("龙"), ui::OmissionTableModel::Label, Qt::ToolTipRole)
                        .toString()
                        .contains(QStringLiteral("按每期所属年份的生肖")));
        }
        scope->setCurrentIndex(0);
        QCOMPARE(window->table().rows, special.rows);
        QVERIFY(!c.summary->text().contains(QStringLiteral("按正码计")));
    }

    // An export names its file in the status line without moving anything: a long path is
    // shortened to the line's width, and the table and the chart keep their places and sizes.
    void exportToALongPathKeepsTheLayout()
    {
        auto window = open(sixDraws());
        Controls c(window.get());
        QVERIFY(c.complete());
        auto* status = findNamed<QLabel>(window.get(), QStringLiteral("G标签_遗漏提示"));
        QVERIFY(status);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString folder = dir.filePath(QStringLiteral("遗漏分析的导出文件夹_").repeated(6));
        QVERIFY(QDir().mkpath(folder));
        QString path;
        window->setSavePathChooser([&](const QString&, const QString& suggestedName, const QString& filter) {
            path = QDir(folder).filePath(suggestedName);
            return ui::OmissionWindow::SaveChoice{path, filter};
        });

        const auto placeOf = [&](QWidget* widget) {
            return QRect(widget->mapTo(window.get(), QPoint(0, 0)), widget->size());
        };
        const QRect tableBefore = placeOf(c.table);
        const QRect chartBefore = placeOf(c.chart);
        const QSize windowBefore = window->size();
        const QRect statusBefore = placeOf(status);

        for (QPushButton* button : {c.exportCsv, c.exportPng}) {
            QTest::mouseClick(button, Qt::LeftButton);
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            QVERIFY2(QFile::exists(path), qPrintable(path));
            QCOMPARE(window->size(), windowBefore);
            QCOMPARE(placeOf(c.table), tableBefore);
            QCOMPARE(placeOf(c.chart), chartBefore);
            QCOMPARE(placeOf(status), statusBefore);
            // One line, within the status line's width; the whole path in the tooltip.
            QVERIFY2(status->fontMetrics().horizontalAdvance(status->text()) <=
                         status->contentsRect().width(),
                     qPrintable(status->text()));
            QVERIFY(status->text().contains(QChar(0x2026)));
            QVERIFY(status->toolTip().contains(QDir::toNativeSeparators(folder)));
        }
    }

    // The sort arrow sits beside a header's text, never over it: with the arrow shown the text
    // keeps its full width (no character covered or cut off) and the arrow lies to its right.
    void sortArrowLeavesTheHeaderTextWhole()
    {
        auto window = open(drawHistory(60));
        Controls c(window.get());
        QVERIFY(c.complete());
        QHeaderView* header = c.table->horizontalHeader();
        QVERIFY(!c.table->horizontalScrollBar()->isVisible()); // every column fits when the window opens
        const auto sectionImage = [&](int column) {
            QCoreApplication::processEvents();
            const QRect section(header->sectionViewportPosition(column), 0, header->sectionSize(column) - 1,
                                header->height() - 1); // without the right and bottom border lines
            return header->viewport()->grab(section).toImage();
        };
        // The first and last inked column before `end`; -1 when there is none.
        const auto span = [](const std::vector<bool>& inked, std::size_t end) {
            int first = -1, last = -1;
            for (std::size_t x = 0; x < end; ++x) {
                if (inked[x]) {
                    first = first < 0 ? static_cast<int>(x) : first;
                    last = static_cast<int>(x);
                }
            }
            return std::pair{first, last};
        };
        for (int column = 0; column < ui::OmissionTableModel::ColumnCount; ++column) {
            const QString title = c.table->model()->headerData(column, Qt::Horizontal).toString();
            header->setSortIndicator((column + 1) % ui::OmissionTableModel::ColumnCount, Qt::AscendingOrder);
            const std::vector<bool> plain = inkedColumns(sectionImage(column));
            const auto [textFirst, textLast] = span(plain, plain.size());
            QVERIFY2(textFirst >= 0, qPrintable(title));
            for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
                header->setSortIndicator(column, order);
                const std::vector<bool> sorted = inkedColumns(sectionImage(column));
                // The arrow: the last run of inked columns after a blank one.
                std::size_t arrowFirst = sorted.size();
                while (arrowFirst > 0 && !sorted[arrowFirst - 1]) {
                    --arrowFirst;
                }
                while (arrowFirst > 0 && sorted[arrowFirst - 1]) {
                    --arrowFirst;
                }
                const auto [first, last] = span(sorted, arrowFirst);
                QVERIFY2(arrowFirst < sorted.size() && first >= 0, qPrintable(title));
                QVERIFY2(last - first == textLast - textFirst,
                         qPrintable(QStringLiteral("%1: text %2 px wide with the arrow, %3 px without")
                                        .arg(title)
                                        .arg(last - first + 1)
                                        .arg(textLast - textFirst + 1)));
            }
        }
    }

    // A name typed without an extension gets the chosen filter's; one with an extension keeps it.
    void exportAddsTheFiltersExtension()
    {
        auto window = open(sixDraws());
        Controls c(window.get());
        QVERIFY(c.complete());
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString folder = dir.filePath(QStringLiteral("导出.目录")); // a dot in the folder only
        QVERIFY(QDir().mkpath(folder));
        QString typed;
        QStringList filters;
        window->setSavePathChooser([&](const QString&, const QString&, const QString& filter) {
            filters << filter;
            return ui::OmissionWindow::SaveChoice{QDir(folder).filePath(typed), filter};
        });
        struct Case {
            QPushButton* button;
            const char* typed;
            const char* written;
        };
        const Case cases[] = {
            {c.exportCsv, "遗漏表", "遗漏表.csv"}, {c.exportPng, "遗漏图", "遗漏图.png"},
            {c.exportCsv, "表格.csv", "表格.csv"}, {c.exportCsv, "表格.txt", "表格.txt"},
            {c.exportPng, "图表.", "图表.png"},
        };
        for (const Case& k : cases) {
            typed = QString::fromUtf8(k.typed);
            QTest::mouseClick(k.button, Qt::LeftButton);
            const QString written = QDir(folder).filePath(QString::fromUtf8(k.written));
            QVERIFY2(QFile::exists(written), k.written);
            QVERIFY2(typed == QString::fromUtf8(k.written) || !QFile::exists(QDir(folder).filePath(typed)),
                     k.typed);
        }
        QCOMPARE(filters.value(0), QStringLiteral("CSV 表格 (*.csv)"));
        QCOMPARE(filters.value(1), QStringLiteral("PNG 图片 (*.png)"));
        QImage image(QDir(folder).filePath(QStringLiteral("遗漏图.png")));
        QVERIFY(!image.isNull());
    }

    // The CSV holds the rows the table shows, filtered and sorted as shown.
    void exportedRowsAreTheTablesRows()
    {
        auto window = open(drawHistory(200, 5));
        Controls c(window.get());
        QVERIFY(c.complete());
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("遗漏.csv"));
        window->setSavePathChooser([&](const QString&, const QString&, const QString& filter) {
            return ui::OmissionWindow::SaveChoice{path, filter};
        });
        const auto exportedLines = [&] {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                return QStringList();
            }
            const QByteArray bytes = file.readAll();
            if (!bytes.startsWith(QByteArrayLiteral("\xEF\xBB\xBF"))) { // the byte-order mark
                return QStringList();
            }
            QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
            lines.removeLast(); // after the last line end
            return lines;
        };
        const auto shownRows = [&] {
            QStringList rows;
            for (int r = 0; r < c.table->model()->rowCount(); ++r) {
                QStringList fields;
                for (const int column : {ui::OmissionTableModel::Family, ui::OmissionTableModel::Label,
                                         ui::OmissionTableModel::Size, ui::OmissionTableModel::Hits,
                                         ui::OmissionTableModel::Current, ui::OmissionTableModel::Max,
                                         ui::OmissionTableModel::Average}) {
                    fields << c.table->model()->index(r, column).data().toString();
                }
                rows << fields.join(QLatin1Char(','));
            }
            return rows;
        };
        // Cut each exported row after its first seven fields, which the table shows as they are.
        const auto firstSevenFields = [](const QStringList& lines) {
            QStringList out;
            for (const QString& line : lines) {
                out << line.section(QLatin1Char(','), 0, 6);
            }
            return out;
        };

        // A family's rows, sorted by current omission, longest first.
        c.family->setCurrentIndex(c.family->findText(QStringLiteral("生肖")));
        c.table->sortByColumn(ui::OmissionTableModel::Current, Qt::DescendingOrder);
        QCOMPARE(c.table->model()->rowCount(), 12);
        QVERIFY(window->exportTableCsv());
        QStringList lines = exportedLines();
        QCOMPARE(
            lines.value(0),
            QStringLiteral("类别,名称,码数,出现,当前遗漏,最大遗漏,平均遗漏,理论出现率,实际出现率,95%区间下限,"
                           "95%区间上限"));
        lines.removeFirst();
        QCOMPARE(firstSevenFields(lines), shownRows());

        // Every row, sorted by hits.
        c.family->setCurrentIndex(0);
        c.table->sortByColumn(ui::OmissionTableModel::Hits, Qt::AscendingOrder);
        QVERIFY(window->exportTableCsv());
        lines = exportedLines();
        lines.removeFirst();
        QCOMPARE(lines.size(), static_cast<int>(analysis::omissionRows().size()));
        QCOMPARE(firstSevenFields(lines), shownRows());
    }

    void exportsTableAndChart()
    {
        auto window = open(sixDraws());
        Controls c(window.get());
        QVERIFY(c.complete());
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QString answer;
        QStringList asked;
        window->setSavePathChooser([&](const QString& caption, const QString&, const QString& filter) {
            asked << caption;
            return ui::OmissionWindow::SaveChoice{answer, filter};
        });

        // Cancelled: nothing written.
        QTest::mouseClick(c.exportCsv, Qt::LeftButton);
        QCOMPARE(asked.size(), 1);
        QVERIFY(QDir(dir.path()).isEmpty());

        answer = dir.filePath(QStringLiteral("遗漏.csv"));
        QTest::mouseClick(c.exportCsv, Qt::LeftButton);
        QFile csv(answer);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QByteArray bytes = csv.readAll();
        const QByteArray expected = QByteArrayLiteral("\xEF\xBB\xBF") +
                                    QByteArray::fromStdString(analysis::omissionCsv(window->table()));
        QCOMPARE(bytes, expected);
        QVERIFY(bytes.startsWith(QByteArrayLiteral("\xEF\xBB\xBF") +
                                 QStringLiteral("类别,名称,码数,出现,当前遗漏,最大遗漏,平均遗漏").toUtf8()));
        QVERIFY(bytes.contains(QStringLiteral("\r\n号码,07,1,1,0,5,2.5,").toUtf8()));

        answer = dir.filePath(QStringLiteral("遗漏.png"));
        QTest::mouseClick(c.exportPng, Qt::LeftButton);
        QImage image(answer);
        QVERIFY(!image.isNull());
        QCOMPARE(image.size(), c.chart->size() * c.chart->devicePixelRatio());

        // A path that cannot be written is reported in the program's words, naming the file; so
        // is a picture whose name is a folder's.
        answer = dir.filePath(QStringLiteral("no-such-folder/遗漏.csv"));
        QVERIFY(!window->exportTableCsv());
        auto* status = findNamed<QLabel>(window.get(), QStringLiteral("G标签_遗漏提示"));
        QVERIFY(status);
        QCOMPARE(status->toolTip(), QStringLiteral("表格导出失败：无法写入文件：遗漏.csv（路径不存在）"));
        answer = dir.filePath(QStringLiteral("图表"));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("图表.png")));
        QVERIFY(!window->exportChartPng());
        QCOMPARE(status->toolTip(),
                 QStringLiteral("图表导出失败：无法写入文件：图表.png（已有同名的文件夹）"));
        QVERIFY(QDir(dir.filePath(QStringLiteral("图表.png"))).isEmpty());
    }

    // The names the save dialog suggests say the range, for the table and the chart.
    void exportNamesSayTheRange_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("range");
        QTest::newRow("newest 100") << 100 << QStringLiteral("最近100期");
        QTest::newRow("every draw") << 0 << QStringLiteral("全部");
        QTest::newRow("from 49 numbers") << analysis::kSinceFortyNine << QStringLiteral("2002-07-04起");
    }

    void exportNamesSayTheRange()
    {
        QFETCH(int, choice);
        QFETCH(QString, range);
        auto window = open(drawHistory(200, 5));
        Controls c(window.get());
        QVERIFY(c.complete());
        window->setWindowChoice(choice);
        QCOMPARE(window->windowChoice(), choice);
        QStringList suggested;
        window->setSavePathChooser([&](const QString&, const QString& name, const QString&) {
            suggested << name;
            return ui::OmissionWindow::SaveChoice{}; // cancelled
        });
        QTest::mouseClick(c.exportCsv, Qt::LeftButton);
        QTest::mouseClick(c.exportPng, Qt::LeftButton);
        QCOMPARE(suggested, (QStringList{QStringLiteral("遗漏分析_%1.csv").arg(range),
                                         QStringLiteral("遗漏分析图表_%1.png").arg(range)}));
    }
};

QTEST_MAIN(OmissionTest)
#include "tst_omission.moc"
