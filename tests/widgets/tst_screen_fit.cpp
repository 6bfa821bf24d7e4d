// The window on the screen it is shown on: on a screen whose free area holds the window with its
// frame, the designed 1060 x 740 without a scroll bar; on a smaller one, a window inside the free
// area whose content keeps its designed size and scrolls. Run on screens of both kinds (the test
// registration gives each run its screen: 1920 x 1080, and 1280 x 672 as 1920 x 1080 at 150 %
// with a task bar leaves).

#include "support/test_window.h"

#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QWindow>

using namespace helvord;
using namespace helvord::testing;

class ScreenFitTest : public QObject {
    Q_OBJECT

private slots:
    void windowFitsItsScreen()
    {
        WindowFixture f;
        ui::MainWindow& window = f.window();
        const QRect area = window.screen()->availableGeometry();
        const QMargins frame = window.windowHandle()->frameMargins();
        const QSize designed(1060, 740);
        auto* pages = findNamed<QTabWidget>(&window, QStringLiteral("AAAAA高级选择夹"));
        QVERIFY(pages);
        qInfo("screen %dx%d, frame %d %d %d %d", area.width(), area.height(), frame.left(), frame.top(),
              frame.right(), frame.bottom());

        auto* scroll = window.findChild<QScrollArea*>(QStringLiteral("窗口滚动区"));
        if (area.width() >= designed.width() + frame.left() + frame.right() &&
            area.height() >= designed.height() + frame.top() + frame.bottom()) {
            QCOMPARE(window.size(), designed);
            QVERIFY(!scroll);
            // The pages where they always were: inside the window's margins of 6 at the sides and below.
            QCOMPARE(pages->mapTo(&window, QPoint(0, 0)).x(), 6);
            QCOMPARE(pages->width(), designed.width() - 12);
            QCOMPARE(pages->mapTo(&window, QPoint(0, pages->height())).y(), designed.height() - 6);
            return;
        }

        // The whole window, frame and all, on the free area.
        QVERIFY(scroll);
        QTRY_VERIFY(area.contains(window.frameGeometry()));
        // The content keeps its designed size; the window shows part of it.
        QCOMPARE(scroll->widget()->size(), designed);
        const bool tooLow = area.height() < designed.height() + frame.top() + frame.bottom();
        const bool tooNarrow = area.width() < designed.width() + frame.left() + frame.right();
        QScrollBar* down = scroll->verticalScrollBar();
        QScrollBar* across = scroll->horizontalScrollBar();
        // A screen with room for the content one way does not make it scroll that way as well.
        const int bar = down->sizeHint().width();
        if (!tooNarrow && area.width() >= designed.width() + bar + frame.left() + frame.right()) {
            QVERIFY(!across->isVisible());
            QCOMPARE(scroll->viewport()->width(), designed.width());
        }
        if (!tooLow && area.height() >= designed.height() + bar + frame.top() + frame.bottom()) {
            QVERIFY(!down->isVisible());
            QCOMPARE(scroll->viewport()->height(), designed.height());
        }

        // Scrolled to the end, the far corner of the pages comes into sight.
        const QPoint corner(pages->width() - 1, pages->height() - 1);
        const auto cornerInSight = [&] {
            return scroll->viewport()->rect().contains(pages->mapTo(scroll->viewport(), corner));
        };
        QVERIFY(!cornerInSight());
        if (tooLow) {
            QVERIFY(down->isVisible());
            QCOMPARE(down->maximum(), designed.height() - scroll->viewport()->height());
            down->setValue(down->maximum());
        }
        if (tooNarrow) {
            QVERIFY(across->isVisible());
            QCOMPARE(across->maximum(), designed.width() - scroll->viewport()->width());
            across->setValue(across->maximum());
        }
        QVERIFY(cornerInSight());
    }
};

QTEST_MAIN(ScreenFitTest)
#include "tst_screen_fit.moc"
