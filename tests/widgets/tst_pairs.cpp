// The pairs window (连码): opened from the records page over the published history, its two tabs
// against the logic's matrices, sorting by a column, the range box and the Monte Carlo p-value
// that arrives from the simulation.

#include "support/test_window.h"

#include "analysis/pairs.h"
#include "ui/analysis/pairs_window.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

#include <algorithm>
#include <optional>
#include <string>

using namespace helvord;
using namespace helvord::testing;

namespace {

} // namespace

class PairsTest : public QObject {
    Q_OBJECT

private slots:
    void opensFromTheRecordsPageWithBothMatricesAndTheirPValue()
    {
        const records::DrawHistory history = publishedHistory(HELVORD_DRAWS_CSV);
        QCOMPARE(history.size(), std::size_t{4374});
        WindowFixture f({{QStringLiteral("开奖记录.Vyx"), recordFileOf(history)}});
        findNamed<QToolButton>(&f.window(), QStringLiteral("图形按钮6_开奖记录"))->click();
        auto* button = findNamed<QPushButton>(&f.window(), QStringLiteral("G按钮_连码"));
        QVERIFY(button);
        button->click();
        auto* window = findNamed<ui::PairsWindow>(&f.window(), QStringLiteral("G窗口_连码"));
        QVERIFY(window);
        QVERIFY(window->isWindow());
        QTRY_VERIFY(window->isVisible());

        const analysis::OmissionIndex index(history);
        auto* tabs = findNamed<QTabWidget>(window, QStringLiteral("G选项卡_连码"));
        auto* summary = findNamed<QLabel>(window, QStringLiteral("G标签_连码说明"));
        QVERIFY(tabs && summary);
        QCOMPARE(tabs->count(), 2);
        for (const auto& [name, kind] : {std::pair{"G表格_连码", analysis::PairKind::Flat},
                                         std::pair{"G表格_二中特", analysis::PairKind::WithSpecial}}) {
            auto* table = findNamed<QTableView>(window, QString::fromUtf8(name));
            QVERIFY(table);
            const analysis::PairMatrix expected = analysis::pairMatrix(index, 0, kind);
            QCOMPARE(window->matrix(kind).rows, expected.rows);
            QCOMPARE(table->model()->rowCount(), static_cast<int>(analysis::kPairCount));
            // The first row is 01-02 as the cli prints it; sorted by the count, the most frequent pair.
            const auto cell = [table](int row, int column) {
                return table->model()->index(row, column).data();
            };
            QCOMPARE(cell(0, 0).toString(), QStringLiteral("01"));
            QCOMPARE(cell(0, 1).toString(), QStringLiteral("02"));
            QCOMPARE(cell(0, 2).toInt(), expected.at(1, 2).hits);
            QCOMPARE(cell(0, 3).toString(), QString::number(expected.at(1, 2).expected, 'f', 2));
            table->sortByColumn(2, Qt::DescendingOrder);
            const auto most = std::max_element(expected.rows.begin(), expected.rows.end(),
                                               [](const auto& a, const auto& b) { return a.hits < b.hits; });
            QCOMPARE(cell(0, 2).toInt(), most->hits);
            table->sortByColumn(5, Qt::DescendingOrder);
            const auto longest = std::max_element(expected.rows.begin(), expected.rows.end(),
                                                  [](const auto& a, const auto& b) { return a.max < b.max; });
            QCOMPARE(cell(0, 5).toInt(), longest->max);
        }

        // The p-value comes from the simulation in the background, said to be Monte Carlo.
        QTRY_VERIFY_WITH_TIMEOUT(window->chances().has_value(), 20000);
        const auto chances =
            analysis::simulatePairChances(index, 0,
                                          {window->matrix(analysis::PairKind::Flat).statistic,
                                           window->matrix(analysis::PairKind::WithSpecial).statistic});
        QCOMPARE((*window->chances())[0].asLarge, chances[0].asLarge);
        QCOMPARE((*window->chances())[1].asLarge, chances[1].asLarge);
        QVERIFY2(
            summary->text().contains(QStringLiteral("蒙特卡罗 p=%1").arg(chances[0].pValue(), 0, 'f', 3)),
            qPrintable(summary->text()));

        // The newest 100 draws: new matrices, and the p-value is simulated again for them.
        window->setWindowChoice(100);
        QCOMPARE(window->matrix(analysis::PairKind::Flat).draws, 100);
        QVERIFY(!window->chances().has_value());
        QVERIFY(summary->text().contains(QStringLiteral("正在用公平模拟开奖估算")));
        QTRY_VERIFY_WITH_TIMEOUT(window->chances().has_value(), 20000);
        QCOMPARE(window->matrix(analysis::PairKind::Flat).rows,
                 analysis::pairMatrix(index, 100, analysis::PairKind::Flat).rows);

        // Esc from its table or the window closes it; the main window stays.
        checkEscapeClosesOnlyTheWindow(window, findNamed<QTableView>(window, QStringLiteral("G表格_连码")),
                                       button, &f.window());
    }
};

QTEST_MAIN(PairsTest)
#include "tst_pairs.moc"
