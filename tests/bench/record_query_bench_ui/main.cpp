// From the click on 查询 to the painted query grid, through the real window (headless): a history
// of 10,000 generated draws in which every fifth special number is 08, so a query for 08 with
// 显示下一期 finds about 2,000 draws and lists each with the draw that follows it. With 加入统计 the
// time includes the statistics run that the query starts before the grid is painted.
//
//   record_query_bench_ui [repetitions]     (prints the time of each repetition, then the median)

#include "../record_query_bench_history.h"

#include "support/test_window.h"

#include "records/rc4.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace helvord;

namespace {

// Notes when the viewport it watches has been painted.
class PaintWatcher : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            painted = true;
        }
        return QObject::eventFilter(watched, event);
    }
};

QByteArray recordFile()
{
    std::string plain;
    for (const std::string& line : bench::generatedDrawHistory(10'000, 5)) {
        plain += line + "\r\n";
    }
    const std::string cipher = records::rc4(records::defaultRecordPassword(), plain);
    return QByteArray(cipher.data(), static_cast<qsizetype>(cipher.size()));
}

template <class T>
T* named(QWidget* root, const char* name)
{
    T* found = root->findChild<T*>(QString::fromUtf8(name));
    if (found == nullptr) {
        std::fprintf(stderr, "no control named %s\n", name);
        std::exit(1);
    }
    return found;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;

    testing::WindowFixture fixture({{QStringLiteral("开奖记录.Vyx"), recordFile()}});
    QWidget* win = &fixture.window();
    named<QToolButton>(win, "图形按钮6_开奖记录")->click();
    QTableView* records = named<QTableView>(win, "G高级表格");
    QElapsedTimer loading;
    loading.start();
    while (records->model()->rowCount() < 10'000 && loading.elapsed() < 60'000) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    if (records->model()->rowCount() < 10'000) {
        std::fprintf(stderr, "the records grid did not load\n");
        return 1;
    }

    QTableView* grid = named<QTableView>(win, "G高级表格_查询");
    PaintWatcher watcher;
    grid->viewport()->installEventFilter(&watcher);
    named<QLineEdit>(win, "G编辑框_数据")->setText(QStringLiteral("08"));
    QCheckBox* showNext = named<QCheckBox>(win, "G选择框_同时显示下一期开奖记录");
    QCheckBox* feed = named<QCheckBox>(win, "G选择框_加入统计");
    QPushButton* button = named<QPushButton>(win, "G按钮_查询");

    for (const bool withStatistics : {false, true}) {
        if (!showNext->isChecked()) {
            showNext->click();
        }
        if (feed->isChecked() != withStatistics) {
            feed->click();
        }
        std::vector<double> times;
        for (int i = 0; i < repetitions; ++i) {
            named<QPushButton>(win, "G按钮_取消查询")->click();
            QApplication::processEvents();
            watcher.painted = false;
            QElapsedTimer clock;
            clock.start();
            button->click();
            while (!watcher.painted && clock.elapsed() < 10'000) {
                QApplication::processEvents();
            }
            times.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
            std::printf("%s: %d rows, %.1f ms\n", withStatistics ? "with statistics" : "rows only",
                        static_cast<int>(grid->model()->rowCount()), times.back());
        }
        std::printf("%s: median %.1f ms over %d clicks\n", withStatistics ? "with statistics" : "rows only",
                    median(times), repetitions);
    }
    return 0;
}
