// The window's web views without the browser engine (its module missing, or a file that is no
// module): every view's place says that its page opens in the system's browser, and its button hands
// the place's address to the system's browser, once the place has one.

#include "support/test_window.h"

#include "ui/web/web_engine_module.h"
#include "ui/web/web_pane.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <memory>

using namespace helvord;
using namespace helvord::testing;

namespace {

// Keeps the addresses it is asked to open instead of starting a browser.
class RecordingBrowser : public ui::ExternalBrowser {
public:
    void open(const QUrl& url) override { opened << url.toString(); }
    QStringList opened;
};

const char* const kViewNames[] = {"A超文本浏览框",  "C超文本浏览框1", "C超文本浏览框2",
                                  "B超文本浏览框1", "B超文本浏览框2", "B超文本浏览框3",
                                  "B超文本浏览框4", "B超文本浏览框",  "I超文本浏览框_帮助"};

} // namespace

class WebPaneTest : public QObject {
    Q_OBJECT

private slots:
    void placesWithoutTheEngineOpenTheirPagesInTheSystemsBrowser_data()
    {
        QTest::addColumn<bool>("moduleFileExists");
        QTest::newRow("module missing") << false;
        QTest::newRow("module that does not load") << true;
    }

    void placesWithoutTheEngineOpenTheirPagesInTheSystemsBrowser()
    {
        QFETCH(bool, moduleFileExists);
        QTemporaryDir runDirectory;
        QTemporaryDir moduleFolder;
        QVERIFY(runDirectory.isValid() && moduleFolder.isValid());
        const QString modulePath = moduleFolder.filePath(QStringLiteral("libhelvord_web.so"));
        if (moduleFileExists) {
            QFile module(modulePath);
            QVERIFY(module.open(QIODevice::WriteOnly));
            module.write("not a module\n");
        }
        ui::EngineWebViewModule engine({modulePath});
        RecordingBrowser browser;
        ScriptedMessageBoxes boxes;
        FakeConnectionTest connection;
        FakeClipboard clipboard;
        FakeClock clock;
        const QString base = QStringLiteral("http://127.0.0.1:9");
        ui::WindowServices services = doubledServices(runDirectory.path(), base.toStdString(), boxes,
                                                      connection, clipboard, clock, &engine);
        services.browser = &browser;
        if (moduleFileExists) {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^web views: .*")));
        }
        QTest::ignoreMessage(QtWarningMsg, "web views: the browser engine's module was not found");
        auto window = std::make_unique<ui::MainWindow>(services);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->start();

        // After the first paint every place has its note and its button, and no view.
        for (const char* name : kViewNames) {
            ui::WebPane* pane = ui::WebPane::find(window.get(), QString::fromUtf8(name));
            QVERIFY2(pane, name);
            QTRY_VERIFY2(pane->findChild<QPushButton*>(QStringLiteral("G按钮_系统浏览器")), name);
            auto* note = pane->findChild<QLabel*>(QStringLiteral("G标签_系统浏览器"));
            QVERIFY2(note && note->text().contains(QStringLiteral("系统浏览器")), name);
            QVERIFY(!pane->view());
            QVERIFY(!window->findChild<QWidget*>(QString::fromUtf8(name)));
        }

        // The home place has its address from the start: its button opens it.
        auto button = [&](const char* name) {
            return ui::WebPane::find(window.get(), QString::fromUtf8(name))
                ->findChild<QPushButton*>(QStringLiteral("G按钮_系统浏览器"));
        };
        QPushButton* home = button("A超文本浏览框");
        QVERIFY(home->isVisible());
        QVERIFY(home->isEnabled());
        QTest::mouseClick(home, Qt::LeftButton);
        QCOMPARE(browser.opened, QStringList{base + QStringLiteral("/soft/soft.htm")});

        // A place whose page has not been visited has no address yet: nothing to open.
        QPushButton* forecast = button("C超文本浏览框2");
        QVERIFY(!forecast->isEnabled());
        QTest::mouseClick(forecast, Qt::LeftButton);
        QCOMPARE(browser.opened.size(), 1);
        // The first visit gives it its address, which its button then opens.
        QTest::mouseClick(window->findChild<QToolButton*>(QStringLiteral("图形按钮3_分析预测")),
                          Qt::LeftButton);
        QTRY_VERIFY(forecast->isVisible());
        QVERIFY(forecast->isEnabled());
        QTest::mouseClick(forecast, Qt::LeftButton);
        QCOMPARE(browser.opened.size(), 2);
        QCOMPARE(browser.opened.back(), base + QStringLiteral("/soft/FenXiYuCe.htm#Borvane"));
    }
};

QTEST_MAIN(WebPaneTest)
#include "tst_web_pane.moc"
