// The web views on the browser engine, against a maker's server on this machine: the window's
// views load their pages at start-up, on the first visit of their page and when the help page
// finds the machine on line; the pages' scripts run; the live views play the typed addresses and
// stop on the site's; only web addresses are loaded; a failed load shows the program's own page, and
// so does a server's error answer without text, with the status in words; the engine speaks
// Chinese.

#include "support/test_window.h"

#include "kit/maker_server.h"
#include "ui/common/translations.h"
#include "ui/web/web_engine_module.h"
#include "ui/web/web_pane.h"

#include <httplib.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>

#include <unistd.h>

#include <memory>
#include <string>
#include <thread>

using namespace helvord;
using namespace helvord::testing;

namespace {

constexpr int kLoadTimeoutMs = 60000;

// A page whose script rewrites a paragraph and then makes the title from it, so that the title
// read back shows the script ran: "NAME ran /PATH".
QByteArray page(const QString& name)
{
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>static</title></head>"
                          "<body><p id=\"state\">static</p><script>"
                          "var state = document.getElementById('state');"
                          "state.textContent = 'ran ' + location.pathname;"
                          "document.title = '%1 ' + state.textContent;</script></body></html>")
        .arg(name)
        .toUtf8();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The engine's view, seen through the toolkit's properties: the program reaches it only through
// the module, so the test does the same.
QString viewTitle(QWidget* view)
{
    return view->property("title").toString();
}

QString viewAddress(QWidget* view)
{
    return view->property("url").toUrl().toString();
}

} // namespace

class WebTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir site_;
    QTemporaryDir runDirectory_;
    std::unique_ptr<kit::MakerServer> server_;
    QString base_;
    ui::EngineWebViewModule engine_{ui::EngineWebViewModule::programModulePaths()};
    ScriptedMessageBoxes boxes_;
    FakeConnectionTest connection_;
    FakeClipboard clipboard_;
    FakeClock clock_;
    std::unique_ptr<ui::MainWindow> window_;

    QWidget* view(const QString& name)
    {
        QWidget* found = window_->findChild<QWidget*>(name);
        return found && found->inherits("QWebEngineView") ? found : nullptr;
    }
    void nav(const char* name)
    {
        QTest::mouseClick(window_->findChild<QToolButton*>(QString::fromUtf8(name)), Qt::LeftButton);
    }
    void click(const char* name)
    {
        QTest::mouseClick(window_->findChild<QPushButton*>(QString::fromUtf8(name)), Qt::LeftButton);
    }
    // A view of its own in a shown window of its own, outside the program's window.
    struct OwnView {
        QWidget holder;
        ui::WebPane* pane = nullptr;
        QWidget* view = nullptr;
    };
    void makeOwnView(OwnView& own)
    {
        own.pane = new ui::WebPane(QStringLiteral("test view"), &own.holder);
        own.pane->createView(engine_);
        own.view = own.holder.findChild<QWidget*>(QStringLiteral("test view"));
        QVERIFY(own.view && own.view->inherits("QWebEngineView"));
        own.holder.resize(600, 400);
        own.holder.show();
        QVERIFY(QTest::qWaitForWindowExposed(&own.holder));
    }
    // Waits for the named view to show the page of that name, its script run; checks its address.
    void expectPage(const QString& name, const QString& pageName, const QString& expected)
    {
        QWidget* v = view(name);
        QVERIFY2(v, qPrintable(name));
        const QString path = QUrl(expected).path();
        QTRY_COMPARE_WITH_TIMEOUT(viewTitle(v), pageName + QStringLiteral(" ran ") + path, kLoadTimeoutMs);
        QCOMPARE(viewAddress(v), expected);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(site_.isValid() && runDirectory_.isValid());
        const struct {
            const char* path;
            const char* title;
        } pages[] = {
            {"index.html", "site"},
            {"soft/soft.htm", "home"},
            {"soft/kaijiangriqi.htm", "draw dates"},
            {"soft/FenXiYuCe.htm", "analysis"},
            {"soft/HeZuoHuoBan.htm", "partners"},
            {"soft/help.html", "help"},
            {"live1.htm", "live one"},
            {"live2.htm", "live two"},
        };
        for (const auto& p : pages) {
            QVERIFY(
                writeFile(site_.filePath(QString::fromLatin1(p.path)), page(QString::fromLatin1(p.title))));
        }
        server_ = std::make_unique<kit::MakerServer>(site_.path().toStdString());
        base_ = QString::fromStdString(server_->baseUrl());

        window_ = std::make_unique<ui::MainWindow>(doubledServices(runDirectory_.path(), server_->baseUrl(), boxes_,
                                                                   connection_, clipboard_, clock_, &engine_));
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        window_->start();
    }

    void cleanupTestCase()
    {
        // The engine's pages go before the application does.
        window_.reset();
        server_.reset();
    }

    void viewsAreTheEnginesAndCarryTheNames()
    {
        const char* const names[] = {"A超文本浏览框",  "C超文本浏览框1", "C超文本浏览框2",
                                     "B超文本浏览框1", "B超文本浏览框2", "B超文本浏览框3",
                                     "B超文本浏览框4", "B超文本浏览框",  "I超文本浏览框_帮助"};
        for (const char* name : names) {
            QTRY_VERIFY2_WITH_TIMEOUT(view(QString::fromUtf8(name)), name, kLoadTimeoutMs);
        }
    }

    void homeViewLoadsAtStartUp()
    {
        expectPage(QStringLiteral("A超文本浏览框"), QStringLiteral("home"),
                   base_ + QStringLiteral("/soft/soft.htm"));
        // Pages not yet visited have loaded nothing.
        QVERIFY(viewAddress(view(QStringLiteral("C超文本浏览框1"))).isEmpty());
        QVERIFY(viewAddress(view(QStringLiteral("B超文本浏览框4"))).isEmpty());
        QVERIFY(viewAddress(view(QStringLiteral("I超文本浏览框_帮助"))).isEmpty());
    }

    void pagesLoadTheirViewsOnTheFirstVisit()
    {
        nav("图形按钮3_分析预测");
        expectPage(QStringLiteral("C超文本浏览框1"), QStringLiteral("draw dates"),
                   base_ + QStringLiteral("/soft/kaijiangriqi.htm#Borvane"));
        expectPage(QStringLiteral("C超文本浏览框2"), QStringLiteral("analysis"),
                   base_ + QStringLiteral("/soft/FenXiYuCe.htm#Borvane"));
        nav("图形按钮4_开奖直播");
        expectPage(QStringLiteral("B超文本浏览框4"), QStringLiteral("site"),
                   base_ + QStringLiteral("/#Borvane"));
        expectPage(QStringLiteral("B超文本浏览框"), QStringLiteral("partners"),
                   base_ + QStringLiteral("/soft/HeZuoHuoBan.htm#Borvane"));

        connection_.online = false;
        nav("图形按钮9_帮助");
        QTest::qWait(200);
        QVERIFY(viewAddress(view(QStringLiteral("I超文本浏览框_帮助"))).isEmpty());
        connection_.online = true;
        nav("图形按钮9_帮助");
        expectPage(QStringLiteral("I超文本浏览框_帮助"), QStringLiteral("help"),
                   base_ + QStringLiteral("/soft/help.html#vorn"));
    }

    void liveViewsPlayTheTypedAddressesAndStopOnTheSite()
    {
        nav("图形按钮4_开奖直播");
        const QString host = QUrl(base_).authority();
        const QString typed[] = {base_ + QStringLiteral("/live1.htm"), host + QStringLiteral("/live2.htm"),
                                 QString()};
        for (int i = 0; i < 3; ++i) {
            window_->findChild<QLineEdit*>(QStringLiteral("B编辑框_开奖网址%1").arg(i + 1))
                ->setText(typed[i]);
        }
        click("B按钮_现场直播");
        expectPage(QStringLiteral("B超文本浏览框1"), QStringLiteral("live one"),
                   base_ + QStringLiteral("/live1.htm"));
        // Typed without a scheme: loaded as http.
        expectPage(QStringLiteral("B超文本浏览框2"), QStringLiteral("live two"),
                   base_ + QStringLiteral("/live2.htm"));
        QTRY_COMPARE_WITH_TIMEOUT(viewAddress(view(QStringLiteral("B超文本浏览框3"))),
                                  QStringLiteral("about:blank"), kLoadTimeoutMs);
        QVERIFY(view(QStringLiteral("B超文本浏览框1"))->isVisible());
        QVERIFY(!view(QStringLiteral("B超文本浏览框4"))->isVisible());

        click("B按钮_停止直播");
        for (int which = 1; which <= 3; ++which) {
            expectPage(QStringLiteral("B超文本浏览框%1").arg(which), QStringLiteral("site"),
                       base_ + QStringLiteral("/#Borvane"));
        }
        QVERIFY(view(QStringLiteral("B超文本浏览框4"))->isVisible());
    }

    void onlyWebAddressesAreLoaded_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("loaded");
        QTest::addColumn<QString>("pageName");
        const QString host = QUrl(QString::fromStdString(server_->baseUrl())).authority();
        QTest::newRow("http") << base_ + QStringLiteral("/live1.htm") << base_ + QStringLiteral("/live1.htm")
                              << QStringLiteral("live one");
        QTest::newRow("no scheme") << host + QStringLiteral("/live2.htm")
                                   << base_ + QStringLiteral("/live2.htm") << QStringLiteral("live two");
        const QString secret = QUrl::fromLocalFile(site_.filePath(QStringLiteral("secret.htm"))).toString();
        QTest::newRow("file") << secret << QStringLiteral("about:blank") << QString();
        QTest::newRow("ftp") << QStringLiteral("ftp://") + host + QStringLiteral("/live1.htm")
                             << QStringLiteral("about:blank") << QString();
        QTest::newRow("javascript") << QStringLiteral("javascript:document.title='script'")
                                    << QStringLiteral("about:blank") << QString();
        QTest::newRow("empty") << QString() << QStringLiteral("about:blank") << QString();
    }
    void onlyWebAddressesAreLoaded()
    {
        QFETCH(QString, address);
        QFETCH(QString, loaded);
        QFETCH(QString, pageName);
        QVERIFY(writeFile(site_.filePath(QStringLiteral("secret.htm")), page(QStringLiteral("secret"))));

        QWidget holder;
        auto* pane = new ui::WebPane(QStringLiteral("test view"), &holder);
        pane->createView(engine_);
        QWidget* v = holder.findChild<QWidget*>(QStringLiteral("test view"));
        QVERIFY(v && v->inherits("QWebEngineView"));
        holder.resize(400, 300);
        holder.show();
        QSignalSpy finished(v, SIGNAL(loadFinished(bool)));
        pane->navigate(address);
        QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), kLoadTimeoutMs);
        QCOMPARE(viewAddress(v), loaded);
        QCOMPARE(pane->currentAddress(), loaded);
        if (!pageName.isEmpty()) {
            QTRY_COMPARE_WITH_TIMEOUT(viewTitle(v), pageName + QStringLiteral(" ran ") + QUrl(loaded).path(),
                                      kLoadTimeoutMs);
        } else {
            // Neither the local file nor the script of the address was loaded.
            QTest::qWait(200);
            QVERIFY2(!viewTitle(v).contains(QStringLiteral("secret")) &&
                         !viewTitle(v).contains(QStringLiteral("script")),
                     qPrintable(viewTitle(v)));
        }
    }
    // An address where nothing listens: the program's own page, in Chinese, names the address and
    // opens it again on request, which loads the page once a server answers there. The view still
    // reports the address it was sent to.
    void failedLoadShowsTheProgramsPage()
    {
        int port = 0;
        {
            kit::MakerServer gone(site_.path().toStdString());
            port = gone.port();
        }
        const QString address = QStringLiteral("http://127.0.0.1:%1/live1.htm").arg(port);
        OwnView own;
        makeOwnView(own);
        if (QTest::currentTestFailed()) {
            return;
        }
        own.pane->navigate(address);
        QTRY_COMPARE_WITH_TIMEOUT(viewTitle(own.view), QStringLiteral("无法打开网页"), kLoadTimeoutMs);
        QCOMPARE(own.pane->currentAddress(), address);

        // Its text, selected whole with the keyboard once the page takes keys.
        own.holder.activateWindow();
        own.view->setFocus();
        QWidget* input = own.view->focusProxy() ? own.view->focusProxy() : own.view;
        const auto selectAll = [&] {
            QTest::keyClick(input, Qt::Key_A, Qt::ControlModifier);
            return own.view->property("selectedText").toString();
        };
        QTRY_VERIFY_WITH_TIMEOUT(selectAll().contains(address), 10000);
        QVERIFY(selectAll().contains(QStringLiteral("重新打开")));

        // Its link, reached with the keyboard, once a server answers at the address.
        kit::MakerServer back(site_.path().toStdString(), port);
        QTest::keyClick(input, Qt::Key_Tab);
        QTest::keyClick(input, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(viewTitle(own.view), QStringLiteral("live one ran /live1.htm"),
                                  kLoadTimeoutMs);
        QCOMPARE(own.pane->currentAddress(), address);
    }

    // A server that answers with an error status and no text: the program's page names the
    // status in words and the address, and offers to open it again, instead of a blank view.
    void httpErrorWithoutTextShowsTheProgramsPage_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("title");
        QTest::newRow("404, empty") << 404 << QByteArray() << QStringLiteral("网页不存在 (404)");
        QTest::newRow("500, empty") << 500 << QByteArray() << QStringLiteral("服务器出错 (500)");
        QTest::newRow("403, blank lines")
            << 403 << QByteArray("\r\n  \r\n") << QStringLiteral("禁止访问 (403)");
        QTest::newRow("503, markup without text") << 503 << QByteArray("<html><body><p> </p></body></html>")
                                                  << QStringLiteral("服务暂不可用 (503)");
        QTest::newRow("408, empty") << 408 << QByteArray() << QStringLiteral("请求超时 (408)");
        QTest::newRow("other status") << 418 << QByteArray() << QStringLiteral("网页出错 (418)");
    }

    void httpErrorWithoutTextShowsTheProgramsPage()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, title);
        httplib::Server server;
        server.Get("/page.htm", [&](const httplib::Request&, httplib::Response& response) {
            response.status = status;
            response.set_content(body.toStdString(), "text/html; charset=utf-8");
        });
        const int port = server.bind_to_any_port("127.0.0.1");
        QVERIFY(port > 0);
        std::thread serving([&server] { server.listen_after_bind(); });
        const QString address = QStringLiteral("http://127.0.0.1:%1/page.htm").arg(port);
        OwnView own;
        makeOwnView(own);
        if (!QTest::currentTestFailed()) {
            own.pane->navigate(address);
            QTRY_COMPARE_WITH_TIMEOUT(viewTitle(own.view), title, kLoadTimeoutMs);
        }
        server.stop();
        serving.join();
        if (QTest::currentTestFailed()) {
            return;
        }
        QCOMPARE(own.pane->currentAddress(), address);
        own.holder.activateWindow();
        own.view->setFocus();
        QWidget* input = own.view->focusProxy() ? own.view->focusProxy() : own.view;
        const auto selectAll = [&] {
            QTest::keyClick(input, Qt::Key_A, Qt::ControlModifier);
            return own.view->property("selectedText").toString();
        };
        QTRY_VERIFY_WITH_TIMEOUT(selectAll().contains(address), 10000);
        const QString text = selectAll();
        QVERIFY2(text.contains(title) && text.contains(QStringLiteral("重新打开")), qPrintable(text));
    }

    // A server's own error page with text is shown as the server sent it: the program's page does
    // not replace it, then or after the next answer.
    void serversOwnErrorPageIsShownAsSent()
    {
        httplib::Server server;
        server.Get("/own.htm", [](const httplib::Request&, httplib::Response& response) {
            response.status = 500;
            response.set_content("<!DOCTYPE html><html><head><title>site's own</title></head>"
                                 "<body><p>Sorry, try later.</p></body></html>",
                                 "text/html; charset=utf-8");
        });
        server.Get("/gone.htm",
                   [](const httplib::Request&, httplib::Response& response) { response.status = 404; });
        const int port = server.bind_to_any_port("127.0.0.1");
        QVERIFY(port > 0);
        std::thread serving([&server] { server.listen_after_bind(); });
        OwnView own;
        makeOwnView(own);
        QStringList titles;
        if (!QTest::currentTestFailed()) {
            QSignalSpy finished(own.view, SIGNAL(loadFinished(bool)));
            QSignalSpy titleChanges(own.view, SIGNAL(titleChanged(QString)));
            own.pane->navigate(QStringLiteral("http://127.0.0.1:%1/own.htm").arg(port));
            QTRY_VERIFY_WITH_TIMEOUT(finished.size() >= 1, kLoadTimeoutMs);
            QCOMPARE(viewTitle(own.view), QStringLiteral("site's own"));
            // The next answer, one without text, comes after whatever the first one brought.
            own.pane->navigate(QStringLiteral("http://127.0.0.1:%1/gone.htm").arg(port));
            QTRY_COMPARE_WITH_TIMEOUT(viewTitle(own.view), QStringLiteral("网页不存在 (404)"),
                                      kLoadTimeoutMs);
            for (const QList<QVariant>& change : std::as_const(titleChanges)) {
                titles << change.at(0).toString();
            }
        }
        server.stop();
        serving.join();
        QVERIFY2(titles.contains(QStringLiteral("site's own")), qPrintable(titles.join(QLatin1Char('|'))));
        QVERIFY2(!titles.contains(QStringLiteral("服务器出错 (500)")),
                 qPrintable(titles.join(QLatin1Char('|'))));
    }

    // The pages are asked for in Chinese, and the engine's own texts are Chinese: a page reports
    // the Accept-Language it was asked with and the engine's message for an empty required field.
    // The views' context menus come from the toolkit's Chinese catalogue.
    void theEngineSpeaksChinese()
    {
        httplib::Server server;
        server.Get("/", [](const httplib::Request& request, httplib::Response& response) {
            std::string language = request.get_header_value("Accept-Language");
            std::erase_if(language, [](char c) { return c == '\'' || c == '\\' || c == '<'; });
            response.set_content("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>-</title></head>"
                                 "<body><script>var field = document.createElement('input');"
                                 "field.required = true;"
                                 "document.title = '" +
                                     language + "|' + field.validationMessage;</script></body></html>",
                                 "text/html; charset=utf-8");
        });
        const int port = server.bind_to_any_port("127.0.0.1");
        QVERIFY(port > 0);
        std::thread serving([&server] { server.listen_after_bind(); });
        OwnView own;
        makeOwnView(own);
        if (!QTest::currentTestFailed()) {
            own.pane->navigate(QStringLiteral("http://127.0.0.1:%1/").arg(port));
            QTRY_VERIFY_WITH_TIMEOUT(viewTitle(own.view).contains(QLatin1Char('|')), kLoadTimeoutMs);
        }
        server.stop();
        serving.join();
        if (QTest::currentTestFailed()) {
            return;
        }
        const QStringList reported = viewTitle(own.view).split(QLatin1Char('|'));
        QVERIFY2(reported.at(0).startsWith(QLatin1String("zh-CN")), qPrintable(reported.at(0)));
        QCOMPARE(reported.at(1), QStringLiteral("请填写此字段。"));
        QCOMPARE(QCoreApplication::translate("RenderViewContextMenuQt", "Reload"),
                 QStringLiteral("重新加载"));
    }
};

int main(int argc, char* argv[])
{
    // The engine refuses to run as root with its sandbox; only this test process turns it off.
    if (geteuid() == 0) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    // As the program starts.
    ui::useChineseLocale();
    QApplication app(argc, argv);
    ui::installToolkitTranslations(app);
    QTEST_SET_MAIN_SOURCE_PATH
    WebTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_web.moc"
