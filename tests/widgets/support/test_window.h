#pragma once
// Test doubles and a fixture for driving the real main window headless.

#include "records/record_file.h"
#include "support/address_web_views.h"
#include "support/refusing_files.h"
#include "system/clipboard.h"
#include "system/clock.h"
#include "system/connection.h"
#include "system/message_boxes.h"
#include "text/gbk.h"
#include "ui/main_window.h"

#include <QAbstractButton>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace helvord::testing {

// Answers message boxes from a script and records what was asked.
class ScriptedMessageBoxes : public shell::MessageBoxes {
public:
    struct Asked {
        std::string text; // GBK
        std::string caption;
        shell::Buttons buttons;
        shell::Icon icon;
        bool windowWasOnTop;
    };

    shell::Answer show(const std::string& text, const std::string& caption, shell::Buttons buttons,
                       shell::Icon icon) override;

    // The next answers; a box with only an OK button needs none.
    std::deque<shell::Answer> answers;
    std::vector<Asked> asked;
    QWidget* window = nullptr; // when set, its always-on-top state is recorded with each box
};

class FakeConnectionTest : public shell::ConnectionTest {
public:
    bool isOnline() override
    {
        ++calls;
        return online;
    }
    bool online = false;
    int calls = 0;
};

class FakeClipboard : public shell::Clipboard {
public:
    void setText(const std::string& gbk) override
    {
        text = gbk;
        ++writes;
    }
    std::string text; // GBK
    int writes = 0;
};

class FakeClock : public shell::Clock {
public:
    shell::LocalDateTime now() const override { return time; }
    shell::LocalDateTime time{2024, 2, 10, 9, 5, 3};
};

// A main window in a temporary run directory, with scripted dialogs and network, shown and started.
// The window's services made of the test doubles, with its run folder and the maker's server at
// serverBase (the connection test asks serverBase + "/"); webViews as the window's services take it.
ui::WindowServices doubledServices(const QString& runDirectory, const std::string& serverBase,
                                   ScriptedMessageBoxes& boxes, FakeConnectionTest& connection,
                                   FakeClipboard& clipboard, FakeClock& clock, ui::WebViewFactory* webViews);

class WindowFixture {
public:
    enum class Writes { Allowed, Refused };

    WindowFixture();
    // Puts files into the run directory (name, bytes) before the window is built and started;
    // with Writes::Refused the program can change no file of it from its start on.
    explicit WindowFixture(const QList<QPair<QString, QByteArray>>& runFiles, Writes writes = Writes::Allowed);
    // A window started with the clock at `now` (the other fixtures start on 2024-02-10 09:05:03).
    explicit WindowFixture(const shell::LocalDateTime& now);
    ~WindowFixture();

    ui::MainWindow& window() { return *window_; }
    QString runDirectory() const { return dir_.path(); }

    ScriptedMessageBoxes boxes;
    FakeConnectionTest connection;
    FakeClipboard clipboard;
    FakeClock clock;
    AddressWebViews webViews;
    RefusingFiles files; // files.refuseWrites makes every later change of a file fail

private:
    void open();

    QTemporaryDir dir_;
    std::unique_ptr<ui::MainWindow> window_;
};

// The named child of root, or nullptr (and a test failure message) when there is none.
template <class T>
T* findNamed(QObject* root, const QString& objectName)
{
    T* found = root->findChild<T*>(objectName);
    if (!found) {
        qWarning("no control named %s", qPrintable(objectName));
    }
    return found;
}

// The GBK bytes of a UTF-8 text, as the program writes its files.
inline QByteArray gbkBytes(const char* utf8)
{
    const std::string bytes = text::fromUtf8(utf8);
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

// The bytes of a file of the fixture's run directory (its UTF-8 name); empty when there is none.
inline QByteArray readRunFile(WindowFixture& f, const char* utf8Name)
{
    QFile file(f.runDirectory() + QLatin1Char('/') + QString::fromUtf8(utf8Name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// "07": a number as its two-digit control-name suffix.
inline QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// GBK bytes of a UTF-8 literal, for comparing with what the logic saw.
std::string gbk(const char* utf8);

// Esc in a secondary window closes it, pressed in a control of it (given the focus first) and in
// the window itself (shown again by a click on opener in between); Esc in the main window and on
// the opener closes nothing there. Fails the running test otherwise.
void checkEscapeClosesOnlyTheWindow(QWidget* window, QWidget* control, QAbstractButton* opener,
                                    QWidget* mainWindow);

// The record file of a history: every line followed by CR LF, encrypted with the record password.
QByteArray recordFileOf(const records::DrawHistory& lines);

// The published draw history (the draw table at csvPath) as the maker's record file holds it:
// every draw with the sign and element of its special number in the tables of the lunar year its
// date falls in. Empty, with a warning, when the table cannot be read.
records::DrawHistory publishedHistory(const char* csvPath);

} // namespace helvord::testing
