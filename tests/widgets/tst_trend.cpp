// The trend chart window: opened from the records page beside the omission window and following a
// restore, the grid over a hand-made history (hit cells on their colours, the omissions and their
// check box, the polyline, the boundary row, the summary rows), the ranges offered, the key column
// and the header rows held in place while the grid scrolls, the summary rows against the omission
// analysis over the published history, and the CSV and PNG exports.

#include "support/test_window.h"

#include "analysis/omission.h"
#include "analysis/trend.h"
#include "model/year_table.h"
#include "text/gbk.h"
#include "ui/analysis/omission_style.h"
#include "ui/analysis/omission_window.h"
#include "ui/analysis/trend_model.h"
#include "ui/analysis/trend_style.h"
#include "ui/analysis/trend_window.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

using namespace helvord;
using namespace helvord::testing;

namespace {

// A record line of 2002: key, date, flat numbers, the special number, its recorded sign and
// element (UTF-8).
std::string recordLine(int period, const char* date, const char* special, const char* zodiac,
                       const char* element)
{
    std::string p = std::to_string(period);
    p.insert(0, 3 - p.size(), '0');
    return "2002" + p + "," + date + ",02,04,06,08,10,12," + special + "," + text::fromUtf8(zodiac) + "," +
           text::fromUtf8(element);
}

// Twelve draws around the change to 49 numbers on 2002-07-04 (draw 7); draw 4 has no special
// number, draw 6 records 猴 and 土 for 26.
records::DrawHistory twelveDraws()
{
    return {
        recordLine(1, "20020618", "01", "马", "金"),  recordLine(2, "20020620", "01", "马", "金"),
        recordLine(3, "20020622", "13", "马", "木"),  recordLine(4, "20020625", "49", "马", "水"),
        recordLine(5, "20020627", "xx", "马", "火"),  recordLine(6, "20020629", "25", "马", "火"),
        recordLine(7, "20020702", "26", "猴", "土"),  recordLine(8, "20020704", "07", "鼠", "金"),
        recordLine(9, "20020706", "07", "鼠", "金"),  recordLine(10, "20020709", "07", "鼠", "金"),
        recordLine(11, "20020711", "38", "蛇", "木"), recordLine(12, "20020713", "12", "羊", "水"),
    };
}

// `count` draws of 2023 with specials from a fixed sequence, each with its year's sign and element.
records::DrawHistory drawHistory(int count)
{
    const YearTable table(2023);
    records::DrawHistory history;
    for (int i = 0; i < count; ++i) {
        const BallNumber n((i * 17) % 49 + 1);
        std::string p = std::to_string(i + 1);
        p.insert(0, 3 - p.size(), '0');
        history.push_back("2023" + p + ",20230601,02,04,06,08,10,12," + twoDigitText(n) + "," +
                          zodiacName(table.zodiacOf(n)) + "," + elementName(table.elementOf(n)));
    }
    return history;
}

// Two pictures of the same size whose pixels agree but for the shading of the polyline's edges,
// which the painter smooths a little differently where a line runs on out of the picture.
bool alike(const QImage& a, const QImage& b)
{
    if (a.size() != b.size()) {
        qWarning("pictures of %dx%d and %dx%d", a.width(), a.height(), b.width(), b.height());
        return false;
    }
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > 8 || std::abs(qGreen(p) - qGreen(q)) > 8 ||
                std::abs(qBlue(p) - qBlue(q)) > 8) {
                qWarning("pictures differ at %d,%d", x, y);
                return false;
            }
        }
    }
    return true;
}

struct Controls {
    explicit Controls(ui::TrendWindow* w)
        : window(w), grid(findNamed<QTableView>(w, QStringLiteral("G表格_走势"))),
          range(findNamed<QComboBox>(w, QStringLiteral("G组合框_走势范围"))),
          showOmission(findNamed<QCheckBox>(w, QStringLiteral("G选择框_显示遗漏"))),
          polyline(findNamed<QCheckBox>(w, QStringLiteral("G选择框_折线"))),
          exportCsv(findNamed<QPushButton>(w, QStringLiteral("G按钮_导出走势表格"))),
          exportPng(findNamed<QPushButton>(w, QStringLiteral("G按钮_导出走势图表"))),
          summary(findNamed<QLabel>(w, QStringLiteral("G标签_走势说明")))
    {
    }
    bool complete() const
    {
        return window && grid && range && showOmission && polyline && exportCsv && exportPng && summary;
    }

    int column(const QString& label) const
    {
        for (int c = 0; c < grid->model()->columnCount(); ++c) {
            if (grid->model()->headerData(c, Qt::Horizontal).toString() == label) {
                return c;
            }
        }
        qWarning("no column %s", qPrintable(label));
        return -1;
    }
    QVariant cell(int row, const QString& label, int role = Qt::DisplayRole) const
    {
        return grid->model()->index(row, column(label)).data(role);
    }
    QString rowTitle(int row) const { return grid->model()->headerData(row, Qt::Vertical).toString(); }
    QImage picture(QWidget* widget) const { return widget->grab().toImage(); }

    ui::TrendWindow* window;
    QTableView* grid;
    QComboBox* range;
    QCheckBox* showOmission;
    QCheckBox* polyline;
    QPushButton* exportCsv;
    QPushButton* exportPng;
    QLabel* summary;
};

} // namespace

class TrendTest : public QObject {
    Q_OBJECT

    // Opens the window over the history, shown and painted.
    std::unique_ptr<ui::TrendWindow> open(const records::DrawHistory& history)
    {
        auto window = std::make_unique<ui::TrendWindow>();
        window->setHistory(history);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get())) {
            qWarning("the trend window was not exposed");
        }
        return window;
    }

private slots:
    // The records page's button, right after the omission window's, opens the window over the
    // loaded history without blocking the main window; a restore reaches the open window.
    void opensFromTheRecordsPageAndFollowsARestore()
    {
        WindowFixture f({{QStringLiteral("开奖记录.Vyx"), recordFileOf(twelveDraws())},
                         {QStringLiteral("开奖记录.Vyx.bak"), recordFileOf(drawHistory(80))}});
        auto* recordsNav = findNamed<QToolButton>(&f.window(), QStringLiteral("图形按钮6_开奖记录"));
        QVERIFY(recordsNav);
        recordsNav->click();
        auto* button = findNamed<QPushButton>(&f.window(), QStringLiteral("G按钮_走势图"));
        auto* omission = findNamed<QPushButton>(&f.window(), QStringLiteral("G按钮_遗漏分析"));
        QVERIFY(button && omission);
        QCOMPARE(button->text(), QStringLiteral("走势图"));
        // Beside the omission button: the next widget of the same column.
        QVERIFY(button->isVisible() && omission->isVisible());
        QCOMPARE(button->geometry().left(), omission->geometry().left());
        QVERIFY(button->geometry().top() > omission->geometry().top());
        QVERIFY(button->geometry().top() - omission->geometry().bottom() < 2 * omission->height());
        QVERIFY(!f.window().findChild<ui::TrendWindow*>());

        button->click();
        auto* window = findNamed<ui::TrendWindow>(&f.window(), QStringLiteral("G窗口_走势图"));
        QVERIFY(window);
        QVERIFY(window->isWindow());
        QTRY_VERIFY(window->isVisible());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QCOMPARE(window->windowDraws(), 12);
        Controls c(window);
        QVERIFY(c.complete());
        QCOMPARE(c.cell(7, QStringLiteral("07")).toString(), QStringLiteral("07"));

        auto* restore = findNamed<QPushButton>(&f.window(), QStringLiteral("G按钮_恢复"));
        QVERIFY(restore);
        restore->click();
        QTRY_COMPARE(window->windowDraws(), 80);
        QCOMPARE(c.grid->model()->rowCount(), 80 + 4);
        QCOMPARE(c.rowTitle(79), QStringLiteral("2023080"));

        // A second click shows the same window again.
        window->close();
        button->click();
        QTRY_VERIFY(window->isVisible());
        QCOMPARE(f.window().findChildren<ui::TrendWindow*>().size(), 1);

        // Esc closes it, from its table as from the window itself, and leaves the main window
        // alone: there Esc closes nothing and asks nothing.
        const std::size_t asked = f.boxes.asked.size();
        checkEscapeClosesOnlyTheWindow(window, c.grid, button, &f.window());
        if (QTest::currentTestFailed()) {
            return;
        }
        QCOMPARE(f.boxes.asked.size(), asked);
    }

    // Every kind of cell over the twelve draws: hits with their text on their colour, omissions in
    // grey, the boundary row, the summary rows, and an empty history.
    void gridOverTheHandMadeHistory()
    {
        auto window = open(twelveDraws());
        Controls c(window.get());
        QVERIFY(c.complete());
        QAbstractItemModelTester tester(c.grid->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(c.grid->model()->rowCount(), 12 + 4);
        QCOMPARE(c.grid->model()->columnCount(), static_cast<int>(analysis::trendColumns().size()));
        QCOMPARE(c.rowTitle(0), QStringLiteral("2002001"));
        QCOMPARE(c.rowTitle(11), QStringLiteral("2002012"));
        const QStringList summaryTitles = {QStringLiteral("出现次数"), QStringLiteral("平均遗漏"),
                                           QStringLiteral("最大遗漏"), QStringLiteral("最大连出")};
        for (int s = 0; s < 4; ++s) {
            QCOMPARE(c.rowTitle(12 + s), summaryTitles[s]);
        }
        QVERIFY(c.summary->text().contains(QStringLiteral("共 12 期")));

        struct Case {
            int row;
            const char* column;
            const char* text;
            bool hit;
            std::optional<QColor> colour; // a hit's background
        };
        const QColor red = ui::omission_style::waveColour(WaveColour::Red);
        const QColor blue = ui::omission_style::waveColour(WaveColour::Blue);
        const QColor green = ui::omission_style::waveColour(WaveColour::Green);
        // clang-format off
        const Case cases[] = {
            {7, "07", "07", true, red},        {3, "49", "49", true, green},     {6, "26", "26", true, blue},
            {6, "07", "7", false, {}},         {4, "49", "", false, {}},         {6, "猴", "猴", true, {}},
            {7, "49", "1", false, {}},
            {6, "蛇", "7", false, {}},         {5, "蓝波", "蓝", true, blue},    {0, "红波", "红", true, red},
            {6, "土", "土", true, {}},         {7, "7尾", "7尾", true, {}},      {3, "4头", "4头", true, {}},
            {0, "单", "单", true, {}},         {6, "合双", "合双", true, {}},    {6, "天肖", "天肖", true, {}},
            {11, "小", "小", true, {}},
            // The summary rows.
            {12, "07", "3", false, {}},        {13, "07", "2.3", false, {}},     {14, "07", "7", false, {}},
            {15, "07", "3", false, {}},        {15, "红波", "3", false, {}},     {13, "马", "1.2", false, {}},
        };
        // clang-format on
        for (const Case& k : cases) {
            const QString label = QString::fromUtf8(k.column);
            QCOMPARE(c.cell(k.row, label).toString(), QString::fromUtf8(k.text));
            QCOMPARE(c.cell(k.row, label, ui::TrendTableModel::kHitRole).toBool(), k.hit);
            if (k.colour) {
                QCOMPARE(c.cell(k.row, label, Qt::BackgroundRole).value<QColor>(), *k.colour);
            }
        }
        // A hit's text is white on its colour; an omission is grey on no colour of its own.
        QCOMPARE(c.cell(6, QStringLiteral("猴"), Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));
        QVERIFY(!c.cell(6, QStringLiteral("07"), Qt::BackgroundRole).isValid());
        const QColor grey = c.cell(6, QStringLiteral("07"), Qt::ForegroundRole).value<QColor>();
        QVERIFY(grey.isValid() && grey.saturation() < 40 && grey.lightness() > 140);
        // 49 could not be drawn before 2002-07-04: an empty cell that says why, left out of the omission.
        QVERIFY2(
            c.cell(4, QStringLiteral("49"), Qt::ToolTipRole).toString().contains(QStringLiteral("01–47")),
            qPrintable(c.cell(4, QStringLiteral("49"), Qt::ToolTipRole).toString()));
        QCOMPARE(c.cell(4, QStringLiteral("49"), ui::TrendTableModel::kOmissionRole).toInt(),
                 analysis::kNotDrawable);
        // The line without a number hits nothing.
        for (int col = 0; col < c.grid->model()->columnCount(); ++col) {
            QVERIFY(!c.grid->model()->index(4, col).data(ui::TrendTableModel::kHitRole).toBool());
        }

        // The first draw from 49 numbers, 2002-07-04, is the one boundary row.
        for (int row = 0; row < c.grid->model()->rowCount(); ++row) {
            QCOMPARE(
                c.grid->model()->headerData(row, Qt::Vertical, ui::TrendTableModel::kBoundaryRole).toBool(),
                row == 7);
        }
        QVERIFY(c.grid->model()
                    ->headerData(7, Qt::Vertical, Qt::ToolTipRole)
                    .toString()
                    .contains(QStringLiteral("2002-07-04")));
        // On the screen: a red line over the row, across the cells and the key.
        c.grid->scrollToTop();
        QApplication::processEvents();
        const QImage cells = c.picture(c.grid->viewport());
        const QImage keys = c.picture(c.grid->verticalHeader());
        const qreal ratio = c.grid->devicePixelRatioF();
        const auto pixel = [&](const QImage& image, int x, int y) {
            return QColor(image.pixel(static_cast<int>(x * ratio), static_cast<int>(y * ratio)));
        };
        const QColor line = ui::trend_style::boundaryLine();
        for (const int row : {6, 7, 8}) {
            const QRect cell =
                c.grid->visualRect(c.grid->model()->index(row, c.column(QStringLiteral("08"))));
            const int keyTop = c.grid->verticalHeader()->sectionViewportPosition(row);
            QCOMPARE(pixel(cells, cell.center().x(), cell.top()) == line, row == 7);
            QCOMPARE(pixel(keys, keys.width() / 2, keyTop) == line, row == 7);
        }

        // An empty history: no rows, no stale figures.
        window->setHistory({});
        QCOMPARE(c.grid->model()->rowCount(), 0);
        QCOMPARE(window->windowDraws(), 0);
    }

    // 显示遗漏 empties the cells that are no hit, on the screen too; 折线 joins the numbers' hits.
    void omissionsAndPolylineShowAndHide()
    {
        auto window = open(twelveDraws());
        Controls c(window.get());
        QVERIFY(c.complete());
        QVERIFY(c.showOmission->isChecked());
        QVERIFY(c.polyline->isChecked());
        c.grid->scrollToTop();
        QApplication::processEvents();

        // The rectangle of the number section from draw 7 (07) to draw 10 (38), and of a class column.
        const auto area = [&](int firstRow, int lastRow, int firstColumn, int lastColumn) {
            const QRect a = c.grid->visualRect(c.grid->model()->index(firstRow, firstColumn));
            const QRect b = c.grid->visualRect(c.grid->model()->index(lastRow, lastColumn));
            return c.picture(c.grid->viewport()).copy(a.united(b));
        };
        const int n07 = c.column(QStringLiteral("07"));
        const int n38 = c.column(QStringLiteral("38"));
        const QImage withLine = area(9, 10, n07, n38);
        const QImage withOmissions = area(0, 11, n07 + 1, n07 + 3);

        // The line from 07 (draw 9) down to 38 (draw 10) goes and comes back with the check box.
        c.polyline->click();
        QApplication::processEvents();
        QVERIFY(!c.polyline->isChecked());
        QVERIFY(area(9, 10, n07, n38) != withLine);
        c.polyline->click();
        QApplication::processEvents();
        QCOMPARE(area(9, 10, n07, n38), withLine);

        c.showOmission->click();
        QApplication::processEvents();
        QCOMPARE(c.cell(6, QStringLiteral("07")).toString(), QString());
        QCOMPARE(c.cell(7, QStringLiteral("07")).toString(), QStringLiteral("07"));
        QCOMPARE(c.cell(12, QStringLiteral("07")).toString(), QStringLiteral("3"));
        const QImage hidden = area(0, 11, n07 + 1, n07 + 3);
        QVERIFY(hidden != withOmissions);
        // Columns 08..10 are never hit: with the omissions hidden and no line through them they are
        // blank but for their grid lines, the same colour everywhere inside a cell.
        const QRect inner = c.grid->visualRect(c.grid->model()->index(0, n07 + 2)).adjusted(3, 3, -3, -3);
        const QImage blank = c.picture(c.grid->viewport()).copy(inner);
        for (int y = 0; y < blank.height(); ++y) {
            for (int x = 0; x < blank.width(); ++x) {
                QCOMPARE(blank.pixel(x, y), blank.pixel(0, 0));
            }
        }
        c.showOmission->click();
        QApplication::processEvents();
        QCOMPARE(c.cell(6, QStringLiteral("07")).toString(), QStringLiteral("7"));
    }

    void rangesOfferedIncludingTheFortyNineNumbers()
    {
        auto window = open(twelveDraws());
        Controls c(window.get());
        QVERIFY(c.complete());
        const QStringList texts = {QStringLiteral("最近 30 期"),   QStringLiteral("最近 50 期"),
                                   QStringLiteral("最近 100 期"),  QStringLiteral("最近 200 期"),
                                   QStringLiteral("最近 500 期"),  QStringLiteral("全部"),
                                   QStringLiteral("2002-07-04 起")};
        QStringList offered;
        for (int i = 0; i < c.range->count(); ++i) {
            offered << c.range->itemText(i);
        }
        QCOMPARE(offered, texts);
        QCOMPARE(c.range->currentText(), QStringLiteral("全部"));

        c.range->setCurrentIndex(c.range->findText(QStringLiteral("2002-07-04 起")));
        QCOMPARE(window->windowDraws(), 5);
        QCOMPARE(c.rowTitle(0), QStringLiteral("2002008"));
        QVERIFY(c.grid->model()->headerData(0, Qt::Vertical, ui::TrendTableModel::kBoundaryRole).toBool());
        QCOMPARE(c.cell(5, QStringLiteral("07")).toString(), QStringLiteral("3")); // 出现次数 of the five

        window->setWindowChoice(30);
        QCOMPARE(window->windowDraws(), 12);
        // Over 100 draws of 2023 alone there is no earlier range: no boundary, all 100 from it.
        window->setHistory(drawHistory(100));
        window->setWindowChoice(50);
        QCOMPARE(window->windowDraws(), 50);
        QCOMPARE(c.rowTitle(0), QStringLiteral("2023051"));
        window->setWindowChoice(ui::TrendWindow::kFromFortyNine);
        QCOMPARE(window->windowDraws(), 100);
        for (int row = 0; row < 100; ++row) {
            QVERIFY(
                !c.grid->model()->headerData(row, Qt::Vertical, ui::TrendTableModel::kBoundaryRole).toBool());
        }
    }

    // The draw keys stay in place while the grid scrolls sideways, the two header rows while it
    // scrolls down; the window opens on the newest draws and the summary rows.
    void keysAndHeadersStayWhileScrolling()
    {
        auto window = open(drawHistory(300));
        Controls c(window.get());
        QVERIFY(c.complete());
        QHeaderView* keys = c.grid->verticalHeader();
        QHeaderView* titles = c.grid->horizontalHeader();
        QVERIFY(keys->isVisible() && titles->isVisible());
        QVERIFY(keys->geometry().right() < c.grid->viewport()->geometry().left());
        QVERIFY(titles->geometry().bottom() < c.grid->viewport()->geometry().top());
        QVERIFY(titles->height() >= 2 * QFontMetrics(titles->font()).height());
        // Opened at the bottom: the newest draw and the last summary row in view.
        QVERIFY(c.grid->verticalScrollBar()->maximum() > 0);
        QCOMPARE(c.grid->verticalScrollBar()->value(), c.grid->verticalScrollBar()->maximum());
        QVERIFY(c.grid->viewport()->rect().contains(c.grid->visualRect(c.grid->model()->index(303, 0))));

        const QImage keysBefore = c.picture(keys);
        const QImage gridBefore = c.picture(c.grid->viewport());
        c.grid->horizontalScrollBar()->setValue(c.grid->horizontalScrollBar()->maximum());
        QApplication::processEvents();
        QVERIFY(c.grid->horizontalScrollBar()->maximum() > 0);
        QVERIFY(c.picture(c.grid->viewport()) != gridBefore);
        QCOMPARE(c.picture(keys), keysBefore);

        const QImage titlesBefore = c.picture(titles);
        c.grid->verticalScrollBar()->setValue(0);
        QApplication::processEvents();
        QCOMPARE(c.picture(titles), titlesBefore);
        QCOMPARE(keys->logicalIndexAt(0), 0);
    }

    // Over the published history, for every range: 出现次数, 平均遗漏 and 最大遗漏 of every column are
    // the omission window's figures of its row, and 最大连出 the longest run of hits in the column.
    void summaryRowsAgreeWithTheOmissionAnalysis()
    {
        const records::DrawHistory history = publishedHistory(HELVORD_DRAWS_CSV);
        QCOMPARE(history.size(), std::size_t{4374});
        auto window = open(history);
        Controls c(window.get());
        QVERIFY(c.complete());
        ui::OmissionWindow omission;
        omission.setHistory(history);

        const auto columns = analysis::trendColumns();
        for (const int choice : {30, 100, 500, 0}) {
            window->setWindowChoice(choice);
            omission.setWindowChoice(choice == 30 ? 50 : choice);
            const analysis::OmissionTable table =
                choice == 30 ? analysis::OmissionIndex(history).table(30) : omission.table();
            const int draws = window->windowDraws();
            QCOMPARE(draws, choice == 0 ? 4374 : choice);
            QCOMPARE(table.draws, draws);
            for (int col = 0; col < c.grid->model()->columnCount(); ++col) {
                const analysis::OmissionFigures& f = table.rows[columns[static_cast<std::size_t>(col)].row];
                const auto summary = [&](int s) {
                    return c.grid->model()->index(draws + s, col).data().toString();
                };
                QCOMPARE(summary(0), QString::number(f.hits));
                QCOMPARE(summary(1), QString::fromStdString(analysis::averageText(f)));
                QCOMPARE(summary(2), QString::number(f.max));
                int run = 0;
                int longest = 0;
                int hits = 0;
                for (int d = 0; d < draws; ++d) {
                    const bool hit =
                        c.grid->model()->index(d, col).data(ui::TrendTableModel::kHitRole).toBool();
                    run = hit ? run + 1 : 0;
                    longest = std::max(longest, run);
                    hits += hit ? 1 : 0;
                }
                QCOMPARE(summary(3), QString::number(longest));
                QCOMPARE(hits, f.hits);
                // The newest draw's cell is the current omission of the omission table.
                QCOMPARE(
                    c.grid->model()->index(draws - 1, col).data(ui::TrendTableModel::kOmissionRole).toInt(),
                    f.current);
            }
        }

        // From 2002-07-04 on: the draws from the first 49-number one, which is marked.
        window->setWindowChoice(ui::TrendWindow::kFromFortyNine);
        const analysis::OmissionIndex index(history);
        QCOMPARE(window->windowDraws(), index.drawCount() - index.firstFortyNineDraw());
        QVERIFY(c.grid->model()->headerData(0, Qt::Vertical, ui::TrendTableModel::kBoundaryRole).toBool());
        QCOMPARE(c.rowTitle(0).left(4), QStringLiteral("2002"));
        const analysis::OmissionTable since = index.table(window->windowDraws());
        const int draws = window->windowDraws();
        for (int col = 0; col < c.grid->model()->columnCount(); ++col) {
            QCOMPARE(c.grid->model()->index(draws + 2, col).data().toString(),
                     QString::number(since.rows[columns[static_cast<std::size_t>(col)].row].max));
        }
    }

    // Under 正码 and 七码 the newest draw hits exactly the number columns of its six or seven
    // numbers, the summary rows are the omission window's figures under the same scope, and the
    // line through the special numbers is off.
    void scopeBoxShowsTheFlatNumbersOrAllSeven()
    {
        const records::DrawHistory history = publishedHistory(HELVORD_DRAWS_CSV);
        auto window = open(history);
        Controls c(window.get());
        QVERIFY(c.complete());
        auto* scope = findNamed<QComboBox>(window.get(), QStringLiteral("G组合框_走势号码范围"));
        QVERIFY(scope);
        QCOMPARE(scope->currentText(), QStringLiteral("特码"));
        QVERIFY(c.polyline->isEnabled());
        ui::OmissionWindow omission;
        omission.setHistory(history);
        window->setWindowChoice(100);
        omission.setWindowChoice(100);

        const std::string& newest = history.back();
        for (const auto& [index, name, numbers] :
             {std::tuple{1, "正码", 6}, std::tuple{2, "七码", 7}, std::tuple{0, "特码", 1}}) {
            scope->setCurrentIndex(index);
            omission.setDrawScope(window->drawScope());
            QCOMPARE(scope->currentText(), QString::fromUtf8(name));
            QCOMPARE(c.polyline->isEnabled(), numbers == 1);
            const int draws = window->windowDraws();
            QCOMPARE(draws, 100);
            std::vector<int> hit;
            for (int col = 0; col < static_cast<int>(analysis::kTrendNumberColumns); ++col) {
                if (c.grid->model()->index(draws - 1, col).data(ui::TrendTableModel::kHitRole).toBool()) {
                    hit.push_back(col + 1);
                }
            }
            std::vector<int> drawn;
            for (std::size_t k = 0; k < 7; ++k) {
                if ((k < 6 && numbers != 1) || (k == 6 && numbers != 6)) {
                    drawn.push_back(std::stoi(newest.substr(17 + 3 * k, 2)));
                }
            }
            std::sort(drawn.begin(), drawn.end());
            QCOMPARE(hit, drawn);
            const auto columns = analysis::trendColumns();
            for (int col = 0; col < c.grid->model()->columnCount(); ++col) {
                const analysis::OmissionFigures& f =
                    omission.table().rows[columns[static_cast<std::size_t>(col)].row];
                QCOMPARE(c.grid->model()->index(draws, col).data().toString(), QString::number(f.hits));
                QCOMPARE(c.grid->model()->index(draws + 2, col).data().toString(), QString::number(f.max));
            }
        }
    }

    void exportsTableAndChart()
    {
        auto window = open(twelveDraws());
        Controls c(window.get());
        QVERIFY(c.complete());
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QString answer;
        QStringList suggested;
        window->setSavePathChooser([&](const QString&, const QString& name, const QString& filter) {
            suggested << name;
            return ui::TrendWindow::SaveChoice{answer, filter};
        });

        // Cancelled: nothing written.
        QTest::mouseClick(c.exportCsv, Qt::LeftButton);
        QCOMPARE(suggested.size(), 1);
        QVERIFY(QDir(dir.path()).isEmpty());

        // The whole table of the window, not only what is in view; a name without an extension
        // gets the filter's.
        window->setWindowChoice(ui::TrendWindow::kFromFortyNine);
        answer = dir.filePath(QStringLiteral("走势"));
        QTest::mouseClick(c.exportCsv, Qt::LeftButton);
        QCOMPARE(suggested.last(), QStringLiteral("走势图_2002-07-04起.csv"));
        QFile csv(answer + QStringLiteral(".csv"));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QByteArray bytes = csv.readAll();
        const QByteArray expected =
            QByteArrayLiteral("\xEF\xBB\xBF") +
            QByteArray::fromStdString(analysis::trendCsv(window->table(), twelveDraws()));
        QCOMPARE(bytes, expected);
        QCOMPARE(bytes.count("\r\n"), 1 + 5 + 4);
        QVERIFY(bytes.contains(QStringLiteral("\r\n2002008,").toUtf8()));
        QVERIFY(bytes.contains(QStringLiteral("\r\n最大连出,").toUtf8()));

        // A path that cannot be written is reported in the program's words, naming the file.
        answer = dir.filePath(QStringLiteral("no-such-folder/走势.csv"));
        QVERIFY(!window->exportTableCsv());
        auto* status = findNamed<QLabel>(window.get(), QStringLiteral("G标签_走势提示"));
        QVERIFY(status);
        QCOMPARE(status->toolTip(), QStringLiteral("表格导出失败：无法写入文件：走势.csv（路径不存在）"));
    }

    // The chart's picture is the whole chart of the range, whatever the grid has in view: both
    // header rows, the key column, every draw from the first, every column and the summary rows,
    // each part as the grid paints it; its suggested name says the range.
    void chartExportIsTheWholeChartOfTheRange()
    {
        auto window = open(drawHistory(300));
        Controls c(window.get());
        QVERIFY(c.complete());
        window->setWindowChoice(100);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("chart.png"));
        QStringList suggested;
        QString caption;
        window->setSavePathChooser([&](const QString& title, const QString& name, const QString& filter) {
            caption = title;
            suggested << name;
            return ui::TrendWindow::SaveChoice{path, filter};
        });
        // The grid shows the newest draws, scrolled sideways.
        c.grid->horizontalScrollBar()->setValue(c.grid->horizontalScrollBar()->maximum() / 2);
        QApplication::processEvents();
        QTest::mouseClick(c.exportPng, Qt::LeftButton);
        QCOMPARE(suggested, QStringList{QStringLiteral("走势图_最近100期.png")});
        QVERIFY2(caption.contains(QStringLiteral("5000 万像素")), qPrintable(caption));
        QImage image(path);
        QVERIFY(!image.isNull());

        QHeaderView* keys = c.grid->verticalHeader();
        QHeaderView* titles = c.grid->horizontalHeader();
        const int rowHeight = c.grid->rowHeight(0);
        QVERIFY(titles->height() >= 2 * QFontMetrics(titles->font()).height());
        QCOMPARE(image.size(),
                 QSize(keys->width() + titles->length(), titles->height() + (100 + 4) * rowHeight));
        QCOMPARE(image.size(), window->chartPictureSize());

        // Its corners as the grid shows them scrolled there: the header rows and the first draw at
        // the top left, the last summary row at the bottom right.
        const QRect view = c.grid->viewport()->rect();
        const auto shown = [&](int horizontal, int vertical) {
            c.grid->horizontalScrollBar()->setValue(horizontal);
            c.grid->verticalScrollBar()->setValue(vertical);
            QApplication::processEvents();
        };
        shown(0, 0);
        QCOMPARE(c.rowTitle(keys->logicalIndexAt(0)), QStringLiteral("2023201"));
        const auto picture = [&](QWidget* widget) {
            return c.picture(widget).convertToFormat(image.format());
        };
        QCOMPARE(image.copy(keys->width(), 0, view.width(), titles->height()), picture(titles));
        QCOMPARE(image.copy(0, titles->height(), keys->width(), view.height()), picture(keys));
        QVERIFY(alike(image.copy(keys->width(), titles->height(), view.width(), view.height()),
                      picture(c.grid->viewport())));
        shown(c.grid->horizontalScrollBar()->maximum(), c.grid->verticalScrollBar()->maximum());
        image.copy(image.width() - view.width(), image.height() - view.height(), view.width(), view.height())
            .save("/tmp/wtui-a.png");
        picture(c.grid->viewport()).save("/tmp/wtui-b.png");
        QVERIFY(alike(image.copy(image.width() - view.width(), image.height() - view.height(), view.width(),
                                 view.height()),
                      picture(c.grid->viewport())));
        QCOMPARE(c.rowTitle(keys->logicalIndexAt(view.height() - 1)), QStringLiteral("最大连出"));
    }

    // A range whose chart would exceed the picture limit is refused before the save dialog, with
    // a message that states the limit; the number of draws it states is the most that still fit.
    void chartExportAboveTheLimitIsRefused()
    {
        // Every draw of a long history: far more than the limit allows.
        auto window = open(drawHistory(900));
        Controls c(window.get());
        QVERIFY(c.complete());
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        int asked = 0;
        window->setSavePathChooser([&](const QString&, const QString& name, const QString& filter) {
            ++asked;
            return ui::TrendWindow::SaveChoice{dir.filePath(name), filter};
        });
        auto* status = findNamed<QLabel>(window.get(), QStringLiteral("G标签_走势提示"));
        QVERIFY(status);

        const int limit = window->chartDrawLimit();
        QVERIFY2(limit >= 500 && limit < 900, qPrintable(QString::number(limit)));
        QTest::mouseClick(c.exportPng, Qt::LeftButton);
        QCOMPARE(asked, 0);
        QVERIFY(QDir(dir.path()).isEmpty());
        const QSize size = window->chartPictureSize();
        QCOMPARE(status->toolTip(),
                 QStringLiteral("图表导出失败：全部的图表有 %1 × %2 像素，超过图片上限（5000 万像素，"
                                "约 %3 期），请选择较少的期数，或导出表格 (CSV)")
                     .arg(size.width())
                     .arg(size.height())
                     .arg(limit));

        // The largest range offered fits; so does the number of draws the message states.
        window->setWindowChoice(500);
        QVERIFY(window->exportChartPng());
        // Read without decoding: the toolkit's reader refuses pictures this large by default.
        QCOMPARE(QImageReader(dir.filePath(QStringLiteral("走势图_最近500期.png"))).size(),
                 window->chartPictureSize());
        window->setHistory(drawHistory(limit));
        window->setWindowChoice(0);
        QVERIFY(window->exportChartPng());
        QCOMPARE(asked, 2);
        const QSize written = QImageReader(dir.filePath(QStringLiteral("走势图_全部.png"))).size();
        QCOMPARE(written, window->chartPictureSize());
        QVERIFY(qint64{written.width()} * written.height() <= ui::TrendWindow::kChartPixelLimit);
    }

    // An export that cannot be written says why in the program's words and names the file, for
    // the table and the chart alike; nothing is written.
    void failedExportsSayWhyInTheProgramsWords_data()
    {
        QTest::addColumn<bool>("chart");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("table, folder is a file")
            << false << QStringLiteral("file/走势.csv")
            << QStringLiteral("表格导出失败：无法写入文件：走势.csv（路径不存在）");
        QTest::newRow("chart, folder is a file")
            << true << QStringLiteral("file/走势.png")
            << QStringLiteral("图表导出失败：无法写入文件：走势.png（路径不存在）");
        QTest::newRow("chart, name of a folder")
            << true << QStringLiteral("folder.png")
            << QStringLiteral("图表导出失败：无法写入文件：folder.png（已有同名的文件夹）");
    }

    void failedExportsSayWhyInTheProgramsWords()
    {
        QFETCH(bool, chart);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        auto window = open(twelveDraws());
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile file(dir.filePath(QStringLiteral("file")));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("kept") == 4);
        file.close();
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.png")));
        window->setSavePathChooser([&](const QString&, const QString&, const QString& filter) {
            return ui::TrendWindow::SaveChoice{dir.filePath(name), filter};
        });
        QVERIFY(!(chart ? window->exportChartPng() : window->exportTableCsv()));
        auto* status = findNamed<QLabel>(window.get(), QStringLiteral("G标签_走势提示"));
        QVERIFY(status);
        QCOMPARE(status->toolTip(), expected);
        QVERIFY2(!status->text().contains(QRegularExpression(QStringLiteral("[A-Za-z]{4,}"))),
                 qPrintable(status->text()));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 (QStringList{QStringLiteral("file"), QStringLiteral("folder.png")}));
        QVERIFY(QDir(dir.filePath(QStringLiteral("folder.png"))).isEmpty());
    }
};

QTEST_MAIN(TrendTest)
#include "tst_trend.moc"
