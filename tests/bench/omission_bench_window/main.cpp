// Time of the omission window from its construction to its first painted table and chart, over
// a generated history of DRAWS draws (4,374 unless given), RUNS times (7 unless given). Prints
// each run, the first and the median of the others in milliseconds; with PICTURE, also saves the painted
// window there as PNG. Run it headless:
//
//   QT_QPA_PLATFORM=offscreen omission_bench_window [RUNS] [DRAWS] [PICTURE]

#include "../omission_bench.h"
#include "../paint_watcher.h"

#include "ui/analysis/omission_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTableView>
#include <QWidget>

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
    const int draws = argc > 2 ? std::max(1, std::atoi(argv[2])) : 4374;
    const helvord::records::DrawHistory history = helvord::bench::omissionHistory(draws);

    // The program opens this window from its main window, which has loaded the fonts and the style
    // by then: a painted window with Chinese text stands in for it before the clock starts.
    {
        QLabel mainWindow(QStringLiteral("开奖记录 遗漏分析 号码属性"));
        PaintWatcher painted;
        mainWindow.installEventFilter(&painted);
        mainWindow.show();
        while (!painted.painted) {
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        }
    }

    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        const std::clock_t cpuStart = std::clock();
        helvord::ui::OmissionWindow window;
        window.setHistory(history);
        PaintWatcher table;
        PaintWatcher chart;
        window.findChild<QTableView*>(QStringLiteral("G表格_遗漏"))->viewport()->installEventFilter(&table);
        window.findChild<QWidget*>(QStringLiteral("G图表_遗漏"))->installEventFilter(&chart);
        window.show();
        while (!(table.painted && chart.painted)) {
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
        std::printf("run %d: %.1f ms (processor %.1f ms)\n", run + 1, ms, cpuMs);
        if (argc > 3 && run == runs - 1 && !window.grab().save(QString::fromLocal8Bit(argv[3]), "PNG")) {
            std::fprintf(stderr, "cannot save the picture to %s\n", argv[3]);
            return 1;
        }
    }
    // The first run also pays for what the window's own controls set up once.
    std::printf("omission window, %d draws: first open %.1f ms", draws, times.front());
    if (times.size() > 1) {
        std::vector<double> later(times.begin() + 1, times.end());
        std::sort(later.begin(), later.end());
        std::printf("; later opens median %.1f ms over %zu runs (min %.1f, max %.1f)",
                    later[later.size() / 2], later.size(), later.front(), later.back());
    }
    std::printf("\n");
    return 0;
}
