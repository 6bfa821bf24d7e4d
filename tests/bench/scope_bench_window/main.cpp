// Times, over the published history (data/draws.csv), of what the scope boxes and the pairs window
// ask for: the omission and the trend window from construction to their first paint, each switch
// of their scope box (特码 → 正码 → 七码 → 特码) until the table is painted again, the pairs
// window to its first paint, and the pairs matrices with their Monte Carlo p-value (1,000 fair
// histories) until the figure arrives. RUNS times each (5 unless given); prints the median and
// the largest in milliseconds. Run it headless:
//
//   QT_QPA_PLATFORM=offscreen scope_bench_window [RUNS]

#include "../paint_watcher.h"
#include "../trend_bench_history.h"

#include "analysis/pairs.h"
#include "ui/analysis/omission_window.h"
#include "ui/analysis/pairs_window.h"
#include "ui/analysis/trend_window.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

using helvord::bench::PaintWatcher;

namespace {

// Runs `step` and processes events until `done` says so; the milliseconds it took.
double timed(const std::function<void()>& step, const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    step();
    while (!done()) {
        if (clock.elapsed() > 60'000) {
            std::fputs("no result within 60 s\n", stderr);
            std::exit(1);
        }
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// Opens a window over the history until the named table's viewport is painted, then switches its
// scope box through the three scopes and back, each until the table is painted again.
template <class Window>
void openAndSwitch(const helvord::records::DrawHistory& history, const QString& tableName,
                   const QString& boxName, std::map<std::string, std::vector<double>>& times,
                   const std::string& name)
{
    Window* window = nullptr;
    PaintWatcher table;
    times[name + " open"].push_back(timed(
        [&] {
            window = new Window;
            window->setHistory(history);
            window->template findChild<QTableView*>(tableName)->viewport()->installEventFilter(&table);
            window->show();
        },
        [&] { return table.painted; }));
    auto* box = window->template findChild<QComboBox*>(boxName);
    for (const int index : {1, 2, 0}) {
        table.painted = false;
        times[name + " scope switch"].push_back(
            timed([&] { box->setCurrentIndex(index); }, [&] { return table.painted; }));
    }
    delete window;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const helvord::records::DrawHistory history = helvord::bench::publishedHistory(HELVORD_DRAWS_CSV);
    if (history.empty()) {
        return 1;
    }
    {
        // Fonts and style loaded, as in the program when a window opens.
        QLabel mainWindow(QStringLiteral("开奖记录 遗漏分析 走势图 连码分析"));
        PaintWatcher painted;
        mainWindow.installEventFilter(&painted);
        mainWindow.show();
        while (!painted.painted) {
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        }
    }

    std::map<std::string, std::vector<double>> times;
    for (int run = 0; run < runs; ++run) {
        openAndSwitch<helvord::ui::OmissionWindow>(history, QStringLiteral("G表格_遗漏"),
                                                   QStringLiteral("G组合框_遗漏号码范围"), times,
                                                   "omission window");
        openAndSwitch<helvord::ui::TrendWindow>(history, QStringLiteral("G表格_走势"),
                                                QStringLiteral("G组合框_走势号码范围"), times,
                                                "trend window");
        helvord::ui::PairsWindow* pairs = nullptr;
        PaintWatcher table;
        times["pairs window open"].push_back(timed(
            [&] {
                pairs = new helvord::ui::PairsWindow;
                pairs->setHistory(history);
                pairs->findChild<QTableView*>(QStringLiteral("G表格_连码"))
                    ->viewport()
                    ->installEventFilter(&table);
                pairs->show();
            },
            [&] { return table.painted; }));
        delete pairs;
        // The matrices and their p-value as the window computes them, on the calling thread.
        times["pairs matrices and Monte Carlo p-value"].push_back(timed(
            [&] {
                const helvord::analysis::OmissionIndex index(history);
                const auto flat = helvord::analysis::pairMatrix(index, 0, helvord::analysis::PairKind::Flat);
                const auto special =
                    helvord::analysis::pairMatrix(index, 0, helvord::analysis::PairKind::WithSpecial);
                helvord::analysis::simulatePairChances(index, 0, {flat.statistic, special.statistic});
            },
            [] { return true; }));
    }
    std::printf("%zu draws, %d runs\n", history.size(), runs);
    for (auto& [name, values] : times) {
        std::sort(values.begin(), values.end());
        std::printf("%s: median %.1f ms, largest %.1f ms (%zu timings)\n", name.c_str(),
                    values[values.size() / 2], values.back(), values.size());
    }
    return 0;
}
