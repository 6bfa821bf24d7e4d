// Time of the trend chart window from its construction to its first painted grid (every draw,
// every column, omissions and the polyline shown), over the published history of data/draws.csv
// (4,374 draws) or a generated history of DRAWS draws, RUNS times (7 unless given). Prints each
// run, the first and the median of the others in milliseconds; with PICTURE, also saves the
// painted window there as PNG. Run it headless:
//
//   QT_QPA_PLATFORM=offscreen trend_bench_window [RUNS] [DRAWS] [PICTURE]

#include "../paint_watcher.h"
#include "../trend_bench_history.h"

#include "ui/analysis/trend_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

using helvord::bench::PaintWatcher;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const int draws = argc > 2 ? std::max(0, std::atoi(argv[2])) : 0;
    const helvord::records::DrawHistory history = helvord::bench::trendBenchHistory(draws);
    if (history.empty()) {
        return 1;
    }

    // The program opens this window from its main window, which has loaded the fonts and the style
    // by then: a painted window with Chinese text stands in for it before the clock starts.
    {
        QLabel mainWindow(QStringLiteral("开奖记录 走势图 号码属性"));
        PaintWatcher painted;
        mainWindow.installEventFilter(&painted);
        mainWindow.show();
        while (!painted.painted) {
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        }
    }

    std::vector<double> times;
    int columns = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        const std::clock_t cpuStart = std::clock();
        helvord::ui::TrendWindow window;
        window.setHistory(history);
        auto* grid = window.findChild<QTableView*>(QStringLiteral("G表格_走势"));
        PaintWatcher cells;
        PaintWatcher keys;
        PaintWatcher titles;
        grid->viewport()->installEventFilter(&cells);
        grid->verticalHeader()->viewport()->installEventFilter(&keys);
        grid->horizontalHeader()->viewport()->installEventFilter(&titles);
        window.show();
        while (!(cells.painted && keys.painted && titles.painted)) {
            if (clock.elapsed() > 30'000) {
                std::fputs("the window did not paint within 30 s\n", stderr);
                return 1;
            }
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        // The processor time of this process alone, for a machine busy with other work.
        const double cpuMs = 1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        times.push_back(ms);
        columns = grid->model()->columnCount();
        std::printf("run %d: %.1f ms (processor %.1f ms)\n", run + 1, ms, cpuMs);
        if (argc > 3 && run == runs - 1 && !window.grab().save(QString::fromLocal8Bit(argv[3]), "PNG")) {
            std::fprintf(stderr, "cannot save the picture to %s\n", argv[3]);
            return 1;
        }
    }
    std::printf("trend window, %zu draws x %d columns: first open %.1f ms", history.size(), columns,
                times.front());
    if (times.size() > 1) {
        std::vector<double> later(times.begin() + 1, times.end());
        std::sort(later.begin(), later.end());
        std::printf("; later opens median %.1f ms over %zu runs (min %.1f, max %.1f)",
                    later[later.size() / 2], later.size(), later.front(), later.back());
    }
    std::printf("\n");
    return 0;
}
