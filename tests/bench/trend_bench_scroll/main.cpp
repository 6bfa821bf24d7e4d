// The frames of the trend chart's grid while it scrolls, over the published history of
// data/draws.csv (or a generated history of DRAWS draws), every draw and every column shown with
// omissions and the polyline: from the newest draws up through the history in steps of STEP
// pixels (66, three rows, unless given), then sideways across all columns. Each frame moves the
// scroll bar and is timed until painted: first as the window repaints after a scroll, then with
// the whole grid and both headers painted at every step, more than any scroll repaints. Prints the median,
// the 99th percentile and the longest frame in milliseconds and how many frames missed the 16.7 ms of a 60 Hz
// display. Run it headless:
//
//   QT_QPA_PLATFORM=offscreen trend_bench_scroll [DRAWS] [STEP]

#include "../trend_bench_history.h"

#include "ui/analysis/trend_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

// The processor time of this process, in milliseconds: for a machine busy with other work.
double processorMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Counts the paints of a widget.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return QObject::eventFilter(watched, event);
    }
};

struct Frames {
    std::vector<double> ms;
    std::vector<double> cpuMs;
    int painted = 0; // frames in which the grid was painted

    static void line(const char* what, std::vector<double> sorted)
    {
        std::sort(sorted.begin(), sorted.end());
        const auto missed =
            std::count_if(sorted.begin(), sorted.end(), [](double t) { return t > 1000.0 / 60; });
        std::printf("  %s: median %.2f ms, 99th percentile %.2f ms, longest %.2f ms, %td over 16.7 ms\n",
                    what, sorted[sorted.size() / 2], sorted[sorted.size() * 99 / 100], sorted.back(), missed);
    }
    void report(const char* what) const
    {
        std::printf("%s, %zu frames, the grid painted in %d:\n", what, ms.size(), painted);
        line("wall", ms);
        line("processor", cpuMs);
    }
};

// Moves the scroll bar through its range in steps, painting the grid and its headers each time:
// all of them (full) or what the scroll leaves to paint, as the window paints it on the screen.
Frames scroll(QTableView& grid, QScrollBar& bar, int from, int to, int step, bool full)
{
    Frames frames;
    PaintCounter counter;
    grid.viewport()->installEventFilter(&counter);
    const int direction = from <= to ? 1 : -1;
    for (int value = from;; value += direction * step) {
        value = direction > 0 ? std::min(value, to) : std::max(value, to);
        QElapsedTimer clock;
        clock.start();
        const double cpuStart = processorMs();
        bar.setValue(value);
        if (full) {
            grid.viewport()->repaint();
            grid.verticalHeader()->viewport()->repaint();
            grid.horizontalHeader()->viewport()->repaint();
        } else {
            QApplication::sendPostedEvents();
            QApplication::processEvents();
        }
        frames.ms.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        frames.cpuMs.push_back(processorMs() - cpuStart);
        frames.painted += counter.paints > 0 ? 1 : 0;
        counter.paints = 0;
        if (value == to) {
            break;
        }
    }
    return frames;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int draws = argc > 1 ? std::max(0, std::atoi(argv[1])) : 0;
    const int step = argc > 2 ? std::max(1, std::atoi(argv[2])) : 66;
    const helvord::records::DrawHistory history = helvord::bench::trendBenchHistory(draws);
    if (history.empty()) {
        return 1;
    }

    helvord::ui::TrendWindow window;
    window.setHistory(history);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fputs("the window was not shown\n", stderr);
        return 1;
    }
    auto* grid = window.findChild<QTableView*>(QStringLiteral("G表格_走势"));
    QApplication::processEvents();

    std::printf("trend grid, %zu draws x %d columns, %d x %d pixels shown\n", history.size(),
                grid->model()->columnCount(), grid->viewport()->width(), grid->viewport()->height());
    QScrollBar& vertical = *grid->verticalScrollBar();
    QScrollBar& horizontal = *grid->horizontalScrollBar();
    // Up through the whole history at the first columns (the numbers and their polyline), then
    // across every column at the newest draws.
    for (const bool full : {false, true}) {
        horizontal.setValue(0);
        vertical.setValue(vertical.maximum());
        QApplication::processEvents();
        scroll(*grid, vertical, vertical.maximum(), vertical.minimum(), step, full)
            .report(full ? "vertical, whole grid painted" : "vertical, as scrolled");
        vertical.setValue(vertical.maximum());
        QApplication::processEvents();
        scroll(*grid, horizontal, horizontal.minimum(), horizontal.maximum(), std::max(1, step / 3), full)
            .report(full ? "horizontal, whole grid painted" : "horizontal, as scrolled");
    }
    return 0;
}
