// The live-draw page through the real window: its three states, what the upper area shows in
// each, where the live views are sent, and the stored addresses (saved, and read at start-up).

#include "support/test_window.h"

#include "text/gbk.h"
#include "ui/web/web_pane.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

using namespace helvord;
using namespace helvord::testing;

namespace {

// The address the site view B超文本浏览框4 holds after the first visit to the page. Stopping before any
// broadcast also sends the three live views here.
const QString kSiteAddress = QStringLiteral("http://127.0.0.1:9/#Borvane");

} // namespace

// Each slot builds its own WindowFixture, so no case sees the files, window or settings of
// another.
class LiveDrawTest : public QObject {
    Q_OBJECT

private:
    // Looks a child of the fixture's window up by its UTF-8 object name through findNamed. T
    // defaults to QWidget, so callers that need a type's own members name that type.
    template <class T = QWidget> static T* control(WindowFixture& f, const char* name)
    {
        return findNamed<T>(&f.window(), QString::fromUtf8(name));
    }
    // Finds a pane by its view name rather than its object name, through ui::WebPane::find.
    static ui::WebPane* pane(WindowFixture& f, const QString& viewName)
    {
        return ui::WebPane::find(&f.window(), viewName);
    }
    // Maps 1 to 3 onto the live panes. For example, live(f, 2) looks up "B超文本浏览框2".
    static ui::WebPane* live(WindowFixture& f, int which)
    {
        return pane(f, QStringLiteral("B超文本浏览框%1").arg(which));
    }
    static void click(WindowFixture& f, const char* name)
    {
        // A missing button makes QVERIFY fail the test and return from this helper only, so the
        // calling slot runs on.
        auto* button = control<QPushButton>(f, name);
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents(); // lays out what the click showed
    }
    static void showLiveDrawPage(WindowFixture& f)
    {
        // Unlike click, this does not process events after the press; the checks that follow read
        // only addresses and widget state.
        QTest::mouseClick(control<QToolButton>(f, "图形按钮4_开奖直播"), Qt::LeftButton);
    }
    static void setAddresses(WindowFixture& f, const QStringList& texts)
    {
        // texts needs at least three entries. Entry i goes to the edit box numbered i + 1.
        for (int i = 0; i < 3; ++i) {
            control<QLineEdit>(f, QStringLiteral("B编辑框_开奖网址%1").arg(i + 1).toUtf8().constData())
                ->setText(texts[i]);
        }
    }
    // The control the user sees in the middle of a third of the upper area (0 top .. 2 bottom):
    // the topmost of the area's own controls there.
    static QString seenAt(WindowFixture& f, int third)
    {
        QWidget* area = live(f, 1)->parentWidget();
        // Uses the horizontal middle and the vertical middle of each sixth pair. With a height of
        // 600, thirds 0, 1 and 2 probe y = 100, 300 and 500.
        const QPoint point(area->width() / 2, area->height() * (2 * third + 1) / 6);
        // childAt gives the deepest widget under the point. Climbing to the area's direct child
        // reports a pane rather than a view inside it.
        QWidget* w = area->childAt(point);
        while (w && w->parentWidget() != area) {
            w = w->parentWidget();
        }
        // A pane is named by its view name and any other child by its object name. When nothing
        // lies under the point, the result is an empty string.
        if (auto* pane = qobject_cast<ui::WebPane*>(w)) {
            return pane->viewName();
        }
        return w ? w->objectName() : QString();
    }
    // Visible on the page (the page itself being shown).
    static bool shown(WindowFixture& f, const char* name) { return control(f, name)->isVisible(); }
    // Reads only the control's own enabled state, so it holds whether or not the page is shown.
    static bool enabled(WindowFixture& f, const char* name) { return control(f, name)->isEnabled(); }

private slots:
    void webViewsCarryTheirNames()
    {
        WindowFixture f;
        for (const char* name :
             {"B超文本浏览框1", "B超文本浏览框2", "B超文本浏览框3", "B超文本浏览框4", "B超文本浏览框"}) {
            auto* view = control<AddressWebView>(f, name);
            QVERIFY2(view, name);
            // The view's parent must be the very pane registered under the same name, so object
            // name and view name agree for every view.
            QCOMPARE(static_cast<ui::WebPane*>(view->parentWidget()), pane(f, QString::fromUtf8(name)));
        }
        QCOMPARE(control<QGroupBox>(f, "B分组框")->title(), QStringLiteral("设置开奖网址"));
        QCOMPARE(control<QPushButton>(f, "B按钮_现场直播")->text(), QStringLiteral("现场直播"));
        QCOMPARE(control<QPushButton>(f, "B按钮_停止直播")->text(), QStringLiteral("停止直播"));
        QCOMPARE(control<QPushButton>(f, "B按钮_设置开奖网址")->text(), QStringLiteral("设置开奖网址"));
        QCOMPARE(control<QPushButton>(f, "B按钮_保存")->text(), QStringLiteral("保存"));
        QCOMPARE(control<QPushButton>(f, "B按钮_关闭")->text(), QStringLiteral("关闭"));
        QVERIFY(control<QLabel>(f, "B标签_设置开奖网址提示"));
        QVERIFY(control<QTimer>(f, "B时钟"));
    }

    // Walks the states in order: site view, live, stopped, group open, saved, closed, and live
    // again. Each check covers the three thirds, the three buttons and the group box.
    void buttonsWalkTheThreeStates()
    {
        WindowFixture f;
        showLiveDrawPage(f);
        // The first visit loads the two fixed views; the live views wait for their button.
        QCOMPARE(pane(f, QStringLiteral("B超文本浏览框4"))->currentAddress(), kSiteAddress);
        QCOMPARE(pane(f, QStringLiteral("B超文本浏览框"))->currentAddress(),
                 QStringLiteral("http://127.0.0.1:9/soft/HeZuoHuoBan.htm#Borvane"));
        // No live view loads until B按钮_现场直播 is pressed.
        QVERIFY(live(f, 1)->currentAddress().isEmpty());

        // seen holds what seenAt reports for each third. start, stop and set hold the enabled
        // states of the three buttons, and group holds whether B分组框 is shown.
        struct State {
            const char* seen[3]; // what the upper area shows, top to bottom
            bool start, stop, set, group;
        };
        // The site view fills all three thirds with every button enabled. Live shows the three
        // live views with only stop enabled. The open group disables all three buttons.
        const State siteView{{"B超文本浏览框4", "B超文本浏览框4", "B超文本浏览框4"}, true, true, true, false};
        const State liveState{
            {"B超文本浏览框1", "B超文本浏览框2", "B超文本浏览框3"}, false, true, false, false};
        const State groupOpen{{"B分组框", "B分组框", "B分组框"}, false, false, false, true};
        // A mismatch in a third reports the stage name and the widget actually seen there.
        const auto check = [&](const State& s, const char* where) {
            for (int third = 0; third < 3; ++third) {
                QVERIFY2(
                    seenAt(f, third) == QString::fromUtf8(s.seen[third]),
                    qPrintable(
                        QStringLiteral("%1: %2 seen at third %3").arg(where, seenAt(f, third)).arg(third)));
            }
            QVERIFY2(enabled(f, "B按钮_现场直播") == s.start, where);
            QVERIFY2(enabled(f, "B按钮_停止直播") == s.stop, where);
            QVERIFY2(enabled(f, "B按钮_设置开奖网址") == s.set, where);
            QVERIFY2(shown(f, "B分组框") == s.group, where);
        };

        check(siteView, "start");
        QVERIFY(!shown(f, "B标签_设置开奖网址提示"));
        click(f, "B按钮_现场直播");
        check(liveState, "live");
        QVERIFY(!shown(f, "B超文本浏览框4"));
        click(f, "B按钮_停止直播");
        check(siteView, "stopped");
        // The site view covers the live views, which are still shown beneath it.
        QVERIFY(shown(f, "B超文本浏览框1"));
        // Opening the group hides all four views, not just the site view.
        click(f, "B按钮_设置开奖网址");
        check(groupOpen, "group");
        for (const char* view : {"B超文本浏览框1", "B超文本浏览框2", "B超文本浏览框3", "B超文本浏览框4"}) {
            QVERIFY2(!shown(f, view), view);
        }
        // A successful save keeps the group open; only B按钮_关闭 leaves it.
        click(f, "B按钮_保存");
        check(groupOpen, "saved");
        click(f, "B按钮_关闭");
        check(siteView, "closed");
        // Unlike stopping, closing the group leaves the live views hidden under the site view.
        QVERIFY(!shown(f, "B超文本浏览框1"));
        QVERIFY(shown(f, "B超文本浏览框")); // the partner view below never changes
        click(f, "B按钮_现场直播");
        check(liveState, "live again");
    }

    void liveViewsPlayTheBoxesAndStopOnTheSiteAddress()
    {
        WindowFixture f;
        showLiveDrawPage(f);
        setAddresses(f, {QStringLiteral("https://live.example/a?x=1"), QString(),
                         QStringLiteral("直播.example:8080/kj")});
        click(f, "B按钮_现场直播");
        QCOMPARE(live(f, 1)->currentAddress(), QStringLiteral("https://live.example/a?x=1"));
        QCOMPARE(live(f, 2)->currentAddress(), QStringLiteral("about:blank"));
        QCOMPARE(live(f, 3)->currentAddress(),
                 QUrl(QStringLiteral("http://直播.example:8080/kj")).toString(QUrl::FullyEncoded));

        // Leaving the page and coming back reloads nothing.
        auto* site = control<AddressWebView>(f, "B超文本浏览框4");
        // Goes to the first page and back to the live-draw page. The load counters must stay at
        // one.
        QTest::mouseClick(control<QToolButton>(f, "图形按钮1_首页"), Qt::LeftButton);
        showLiveDrawPage(f);
        QCOMPARE(site->loads, 1);
        QCOMPARE(control<AddressWebView>(f, "B超文本浏览框1")->loads, 1);

        // The user followed a link in the site view; stopping sends the live views there.
        site->load(QUrl(QStringLiteral("http://127.0.0.1:9/news.htm")));
        click(f, "B按钮_停止直播");
        for (int which = 1; which <= 3; ++which) {
            QCOMPARE(live(f, which)->currentAddress(), QStringLiteral("http://127.0.0.1:9/news.htm"));
        }
    }

    void stopBeforeAnyBroadcastPointsTheLiveViewsAtTheSite()
    {
        WindowFixture f;
        showLiveDrawPage(f);
        // Stop works even when no live broadcast ran, and it returns the page to the site-view
        // state.
        click(f, "B按钮_停止直播");
        for (int which = 1; which <= 3; ++which) {
            QCOMPARE(live(f, which)->currentAddress(), kSiteAddress);
        }
        QVERIFY(shown(f, "B超文本浏览框4"));
        QVERIFY(enabled(f, "B按钮_现场直播") && enabled(f, "B按钮_设置开奖网址"));
    }

    // A run folder the program cannot write: 保存 says so, naming the file, which stays as it was.
    void refusedSaveSaysSoAndKeepsTheFile()
    {
        const QByteArray ini = gbkBytes("[开奖网址]\r\n网址1=http://old.example/\r\n");
        // The run folder starts with an ini file holding one stored address. The test checks those
        // bytes survive a refused save.
        WindowFixture f({{QStringLiteral("Borvane.ini"), ini}});
        f.files.refuseWrites = true;
        showLiveDrawPage(f);
        click(f, "B按钮_设置开奖网址");
        setAddresses(f, {QStringLiteral("http://new.example/"), QString(), QString()});
        click(f, "B按钮_保存");
        auto* status = control<QLabel>(f, "B标签_设置开奖网址提示");
        QVERIFY(status->isVisible());
        // The failure text names the ini file the save tried to write.
        QCOMPARE(status->text(), QStringLiteral("保存失败！@_@ 无法写入文件：Borvane.ini"));
        QFile file(f.runDirectory() + QStringLiteral("/Borvane.ini"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), ini);
        // A failed save keeps the group open so the edits can be saved again.
        QVERIFY(shown(f, "B分组框"));
    }

    void savedAddressesAreStoredAndReadAtStartUp()
    {
        QByteArray stored;
        {
            WindowFixture f;
            showLiveDrawPage(f);
            click(f, "B按钮_设置开奖网址");
            setAddresses(
                f, {QStringLiteral(" http://直播一.example/ "), QString(), QStringLiteral("kj.example/3")});
            click(f, "B按钮_保存");
            auto* status = control<QLabel>(f, "B标签_设置开奖网址提示");
            QVERIFY(status->isVisible());
            QCOMPARE(status->text(), QStringLiteral("保存成功！＾_＾"));
            auto* timer = control<QTimer>(f, "B时钟");
            QVERIFY(timer->isActive());
            // The status label is driven by a timer of 5000 ms.
            QCOMPARE(timer->interval(), 5000);

            QFile ini(f.runDirectory() + QStringLiteral("/Borvane.ini"));
            QVERIFY(ini.open(QIODevice::ReadOnly));
            stored = ini.readAll();
            // endsWith is used because the ini can hold other sections before this one. On failure
            // the message prints the whole file.
            QVERIFY2(stored.endsWith(gbkBytes(
                         "[开奖网址]\r\n网址1= http://直播一.example/ \r\n网址2=\r\n网址3=kj.example/3\r\n")),
                     stored.constData());
            // Unsaved edits are used by the next broadcast of this run.
            control<QLineEdit>(f, "B编辑框_开奖网址3")->setText(QStringLiteral("unsaved.example"));
            click(f, "B按钮_关闭");
            click(f, "B按钮_现场直播");
            QCOMPARE(live(f, 3)->currentAddress(), QStringLiteral("http://unsaved.example"));
        }
        WindowFixture again({{QStringLiteral("Borvane.ini"), stored}});
        // The profile's reading drops the blanks around a value.
        QCOMPARE(control<QLineEdit>(again, "B编辑框_开奖网址1")->text(),
                 QStringLiteral("http://直播一.example/"));
        QCOMPARE(control<QLineEdit>(again, "B编辑框_开奖网址2")->text(), QString());
        QCOMPARE(control<QLineEdit>(again, "B编辑框_开奖网址3")->text(), QStringLiteral("kj.example/3"));
    }
};

QTEST_MAIN(LiveDrawTest)
#include "tst_live_draw.moc"
