#include "support/test_window.h"

#include "platform/lunar_calendar.h"
#include "records/draw_adding.h"
#include "records/rc4.h"
#include "records/record_csv.h"
#include "text/gbk.h"
#include "ui/web/web_pane.h"

#include <QFile>

#include <algorithm>

namespace helvord::testing {

shell::Answer ScriptedMessageBoxes::show(const std::string& text, const std::string& caption,
                                         shell::Buttons buttons, shell::Icon icon)
{
    const bool onTop = window && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    asked.push_back({text, caption, buttons, icon, onTop});
    if (answers.empty() && buttons == shell::Buttons::Ok) {
        return shell::Answer::Ok;
    }
    if (answers.empty()) {
        qWarning("message box asked with no scripted answer");
        return shell::Answer::Cancel;
    }
    const shell::Answer answer = answers.front();
    answers.pop_front();
    return answer;
}

WindowFixture::WindowFixture()
{
    open();
}

WindowFixture::WindowFixture(const shell::LocalDateTime& now)
{
    clock.time = now;
    open();
}

WindowFixture::WindowFixture(const QList<QPair<QString, QByteArray>>& runFiles, Writes writes)
{
    for (const auto& [fileName, bytes] : runFiles) {
        QFile file(dir_.filePath(fileName));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            qWarning("cannot write %s", qPrintable(fileName));
        }
    }
    files.refuseWrites = writes == Writes::Refused;
    open();
}

ui::WindowServices doubledServices(const QString& runDirectory, const std::string& serverBase,
                                   ScriptedMessageBoxes& boxes, FakeConnectionTest& connection,
                                   FakeClipboard& clipboard, FakeClock& clock, ui::WebViewFactory* webViews)
{
    ui::WindowServices services;
    services.config.runDirectory = runDirectory.toStdString();
    services.config.serverBaseUrl = serverBase;
    services.config.connectionTestUrl = serverBase + "/";
    services.messageBoxes = &boxes;
    services.connectionTest = &connection;
    services.clipboard = &clipboard;
    services.clock = &clock;
    services.webViews = webViews;
    return services;
}

void WindowFixture::open()
{
    // Nothing listens on port 9 of the loopback: every web view fails at once.
    ui::WindowServices services =
        doubledServices(dir_.path(), "http://127.0.0.1:9", boxes, connection, clipboard, clock, &webViews);
    services.config.webAddressLine = text::fromUtf8("官方网址：127.0.0.1");
    services.files = &files;
    window_ = std::make_unique<ui::MainWindow>(services);
    boxes.window = window_.get();
    window_->show();
    window_->activateWindow();
    if (!QTest::qWaitForWindowExposed(window_.get())) {
        qWarning("window not exposed");
    }
    window_->start();
    // The web views are made in a step after the first paint.
    const auto viewsMade = [this] {
        const auto panes = window_->findChildren<ui::WebPane*>();
        return std::all_of(panes.begin(), panes.end(), [](const ui::WebPane* pane) { return pane->view(); });
    };
    if (!QTest::qWaitFor(viewsMade)) {
        qWarning("web views not made");
    }
}

WindowFixture::~WindowFixture() = default;

std::string gbk(const char* utf8)
{
    return text::fromUtf8(utf8);
}

void checkEscapeClosesOnlyTheWindow(QWidget* window, QWidget* control, QAbstractButton* opener,
                                    QWidget* mainWindow)
{
    control->setFocus();
    QTest::keyClick(control, Qt::Key_Escape);
    QVERIFY(!window->isVisible());
    QVERIFY(mainWindow->isVisible());
    opener->click();
    QTRY_VERIFY(window->isVisible());
    QTest::keyClick(window, Qt::Key_Escape);
    QVERIFY(!window->isVisible());
    QTest::keyClick(mainWindow, Qt::Key_Escape);
    QTest::keyClick(opener, Qt::Key_Escape);
    QVERIFY(mainWindow->isVisible());
}

QByteArray recordFileOf(const records::DrawHistory& lines)
{
    const std::string cipher = records::rc4(records::defaultRecordPassword(), records::recordTextOf(lines));
    return QByteArray(cipher.data(), static_cast<qsizetype>(cipher.size()));
}

records::DrawHistory publishedHistory(const char* csvPath)
{
    QFile file(QString::fromUtf8(csvPath));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("cannot read the draw table");
        return {};
    }
    const QByteArray csv = file.readAll();
    std::string error;
    const auto rows =
        records::parseDrawCsv(std::string_view(csv.constData(), static_cast<std::size_t>(csv.size())), error);
    const auto text = rows ? records::buildRecordText(*rows, platform::lunarCycleYear, error) : std::nullopt;
    if (!text) {
        qWarning("the draw table: %s", error.c_str());
        return {};
    }
    return records::splitRecordLines(*text);
}

} // namespace helvord::testing
