// The settings page through the real window: the first start, loading odd settings files, the
// style boxes and their cycle, always-on-top, save and restore, and the colour schemes.

#include "support/test_window.h"

#include "text/gbk.h"
#include "ui/settings/appearance.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QWindow>

using namespace helvord;
using namespace helvord::testing;
using settings::AppearanceStyle;

namespace {

// Index i names the box of AppearanceStyle(i), because checkedStyle's result is cast straight to
// AppearanceStyle. This is why clicking the blue box gives 1 in
// refusedWritesAreReportedAndChangeNothing and the silver one is index 3. The order here must
// follow the enum's order.
const char* const kStyleBoxes[] = {"F选择框_标准风格", "F选择框_蓝色风格", "F选择框_绿色风格", "F选择框_银色风格"};

// The names are kept as UTF-8 char literals, as kStyleBoxes holds them, and are converted here so
// that each test can pass them as plain strings.
QCheckBox* box(WindowFixture& f, const char* name)
{
    return findNamed<QCheckBox>(&f.window(), QString::fromUtf8(name));
}

// Whether the window is on top; the shown native window must say the same as the widget.
bool onTop(WindowFixture& f)
{
    // The widget's flag is the answer. The check below also makes a stale native window fail the
    // test.
    const bool widget = f.window().windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    const QWindow* shown = f.window().windowHandle();
    // A window without a native handle counts as a disagreement too. qFail records the failure but
    // does not return from the caller, so the test goes on with the widget's value.
    if (!shown || shown->flags().testFlag(Qt::WindowStaysOnTopHint) != widget) {
        QTest::qFail("the window and its native window disagree about always-on-top", __FILE__, __LINE__);
    }
    return widget;
}

// The one checked style box, or -1 when none or several are checked.
int checkedStyle(WindowFixture& f)
{
    // Stays -1 if the loop finds no checked box.
    int found = -1;
    for (int i = 0; i < 4; ++i) {
        if (box(f, kStyleBoxes[i])->isChecked()) {
            // If boxes 0 and 2 are checked, found is already 0 when i reaches 2, so the result is
            // -1 and not either index.
            if (found >= 0) {
                return -1;
            }
            found = i;
        }
    }
    return found;
}

// This is the sRGB relative luminance used by the WCAG contrast rules. Each channel in 0..1 is
// linearised and then weighted, so white gives 1.0 and black gives 0.0.
double luminance(QColor c)
{
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// The ratio runs from 1 for equal colours up to 21 for white on black, which is (1 + 0.05) / (0 +
// 0.05). The order of the two arguments does not matter.
double contrast(QColor a, QColor b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

// Each test builds its own WindowFixture. The application's style and palette outlive the fixture,
// so init resets them.
class SettingsTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test function and every data row. Without it, a scheme applied by one test
    // would still be in force when the next test captures the system style and palette.
    void init() { ui::applyAppearance(AppearanceStyle::Standard); }

    void firstStartWritesAndAppliesTheDefaults()
    {
        // Read before the fixture exists, so the value is the style the application had before the
        // window started.
        const QString systemStyle = QApplication::style()->name();
        WindowFixture f;
        // The defaults must match byte for byte: GBK text, CRLF line ends, the three sections in
        // this order, and a blank line between sections.
        QCOMPARE(readRunFile(f, "Borvane.ini"),
                 gbkBytes("[软件设置参数]\r\n置顶=真\r\n风格=标准\r\n排列=号码\r\n显示=假\r\n生肖年份=自动\r\n\r\n"
                          "[开奖记录参数]\r\n开奖记录显示详细项目=假\r\n\r\n[统计器]\r\n统计时过滤括号内容=真\r\n"));
        // The window is on top from the first start on, as the ticked box says.
        QVERIFY(box(f, "F选择框_窗口置顶")->isChecked());
        // onTop also checks that the native window carries the hint, not only the widget flags.
        QVERIFY(onTop(f));
        QCOMPARE(checkedStyle(f), 0);
        // Standard keeps the system style. The other schemes switch to fusion, as styleBoxesCycle
        // checks.
        QCOMPARE(QApplication::style()->name(), systemStyle);
        QVERIFY(box(f, "F选择框_挑码面版排列2号码")->isChecked());
        QVERIFY(!box(f, "F选择框_挑码面版排列1生肖")->isChecked());
        QVERIFY(box(f, "F选择框_统计时过滤括号内容")->isChecked());
        QVERIFY(!box(f, "F选择框_挑码结果只显示号码")->isChecked());
        QVERIFY(!box(f, "F选择框_开奖记录显示详细项目")->isChecked());
        QVERIFY(!box(f, "D选择框_自动备份")->isChecked());
        // The status label stays hidden until a save or a restore reports something.
        QVERIFY(!findNamed<QLabel>(&f.window(), QStringLiteral("F标签_软件设置提示"))->isVisible());
    }

    // countLabelX and h49X are the x positions of "A标签10" and "H49". They are 146 and 20 under the
    // number arrangement and 20 and 188 under the zodiac one, so they show which layout was
    // applied.
    void startUpAppliesTheFile_data()
    {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<bool>("onTop");
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("countLabelX");
        QTest::addColumn<int>("h49X");
        // Only the value 真 turns 置顶 on, so "1" reads as false. The rows with no 置顶 key also expect
        // false. A settings file that lacks the key therefore gives the opposite of the first
        // start's default.
        QTest::newRow("置顶 1 reads as false") << "[软件设置参数]\r\n置顶=1\r\n" << false << 0 << 146 << 20;
        QTest::newRow("置顶 真") << "[软件设置参数]\r\n置顶=真\r\n" << true << 0 << 146 << 20;
        // An unknown style value falls back to index 0, the standard look.
        QTest::newRow("unknown style 红色") << "[软件设置参数]\r\n风格=红色\r\n" << false << 0 << 146 << 20;
        QTest::newRow("green style") << "[软件设置参数]\r\n风格=绿色\r\n" << false << 2 << 146 << 20;
        QTest::newRow("zodiac arrangement") << "[软件设置参数]\r\n排列=生肖\r\n" << false << 0 << 20 << 188;
        QTest::newRow("number arrangement") << "[软件设置参数]\r\n排列=号码\r\n" << false << 0 << 146 << 20;
    }
    void startUpAppliesTheFile()
    {
        QFETCH(QString, ini);
        QFETCH(bool, onTop);
        QFETCH(int, style);
        QFETCH(int, countLabelX);
        QFETCH(int, h49X);
        const QString systemStyle = QApplication::style()->name();
        // ini is held as a QString; it is turned back into UTF-8 and then written to the file as
        // GBK, the encoding the program reads.
        WindowFixture f({{QStringLiteral("Borvane.ini"), gbkBytes(ini.toUtf8().constData())}});
        // The helper is qualified with :: because the fetched bool onTop hides it inside this
        // function.
        QCOMPARE(::onTop(f), onTop);
        QCOMPARE(box(f, "F选择框_窗口置顶")->isChecked(), onTop);
        QCOMPARE(checkedStyle(f), style);
        QCOMPARE(ui::currentAppearance(), AppearanceStyle(style));
        // Standard is recognised by the untouched system style. A scheme is recognised by its
        // Window colour, which the application palette must take over.
        if (style == 0) {
            QCOMPARE(QApplication::style()->name(), systemStyle);
        } else {
            QCOMPARE(QApplication::palette().color(QPalette::Window),
                     ui::schemePalette(AppearanceStyle(style)).color(QPalette::Window));
        }
        QCOMPARE(findNamed<QLabel>(&f.window(), QStringLiteral("A标签10"))->x(), countLabelX);
        QCOMPARE(findNamed<QWidget>(&f.window(), QStringLiteral("H49"))->x(), h49X);
        // The two arrangement boxes must agree with the layout: 20 means the zodiac box is
        // checked, and 146 means the number box is.
        QCOMPARE(box(f, "F选择框_挑码面版排列1生肖")->isChecked(), countLabelX == 20);
        QCOMPARE(box(f, "F选择框_挑码面版排列2号码")->isChecked(), countLabelX == 146);
    }

    // The loop makes eight rows. For i = 3, "uncheck 3" ends at (3 + 1) % 4 = 0, and "check 1"
    // starts from box 3 and ends at 1. The names "check 2, 3, 0, 1" never repeat.
    void styleBoxesCycle_data()
    {
        QTest::addColumn<int>("checkedBefore");
        QTest::addColumn<int>("clicked");
        QTest::addColumn<int>("after");
        for (int i = 0; i < 4; ++i) {
            // Unchecking the checked box moves on in the cycle 标准 → 蓝色 → 绿色 → 银色 → 标准.
            QTest::addRow("uncheck %d", i) << i << i << (i + 1) % 4;
            // Checking another box chooses it.
            QTest::addRow("check %d", (i + 2) % 4) << i << (i + 2) % 4 << (i + 2) % 4;
        }
    }
    void styleBoxesCycle()
    {
        QFETCH(int, checkedBefore);
        QFETCH(int, clicked);
        QFETCH(int, after);
        WindowFixture f;
        // The starting state is set without a click, so only the click below goes through the
        // user's path.
        for (int i = 0; i < 4; ++i) {
            box(f, kStyleBoxes[i])->setChecked(i == checkedBefore);
        }
        // The file is read after the setup, so the final compare shows that the click itself wrote
        // nothing.
        const QByteArray fileBefore = readRunFile(f, "Borvane.ini");
        QCheckBox* target = box(f, kStyleBoxes[clicked]);
        // Page 7 is the settings page, the page navigation button 8 shows, so the boxes are on
        // screen when clicked.
        f.window().setCurrentPage(7);
        // The click lands 8 pixels in from the left edge and halfway down the box, not at the
        // widget's centre.
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(8, target->height() / 2));
        QCOMPARE(checkedStyle(f), after);
        QCOMPARE(ui::currentAppearance(), AppearanceStyle(after));
        // Every scheme except standard also switches the application style to fusion. Standard's
        // style is covered by silverUncheckedReturnsToTheSystemLook.
        if (after != 0) {
            QCOMPARE(QApplication::palette().color(QPalette::Window),
                     ui::schemePalette(AppearanceStyle(after)).color(QPalette::Window));
            QCOMPARE(QApplication::style()->name(), QStringLiteral("fusion"));
        }
        QCOMPARE(readRunFile(f, "Borvane.ini"), fileBefore); // nothing written until saved
    }

    // Silver is the last step of the cycle, so unchecking it leads to (3 + 1) % 4 = 0. Leaving a
    // scheme must bring back the exact style and palette the application had before the window
    // started.
    void silverUncheckedReturnsToTheSystemLook()
    {
        const QString systemStyle = QApplication::style()->name();
        // Captured before the fixture, whose start applies silver from the file.
        const QColor systemWindow = QApplication::palette().color(QPalette::Window);
        WindowFixture f({{QStringLiteral("Borvane.ini"), gbkBytes("[软件设置参数]\r\n风格=银色\r\n")}});
        QCOMPARE(ui::currentAppearance(), AppearanceStyle::Silver);
        f.window().setCurrentPage(7);
        QCheckBox* silver = box(f, "F选择框_银色风格");
        QTest::mouseClick(silver, Qt::LeftButton, {}, QPoint(8, silver->height() / 2));
        QCOMPARE(checkedStyle(f), 0);
        QCOMPARE(QApplication::style()->name(), systemStyle);
        QCOMPARE(QApplication::palette().color(QPalette::Window), systemWindow);
    }

    // The box changes both the widget flag and the native window at the moment it is clicked. It
    // writes nothing; the file changes only through the save button.
    void topmostBoxActsAtOnceWithoutWriting()
    {
        WindowFixture f;
        const QByteArray fileBefore = readRunFile(f, "Borvane.ini");
        f.window().setCurrentPage(7);
        QCheckBox* topmost = box(f, "F选择框_窗口置顶");
        QVERIFY(topmost->isChecked() && onTop(f));
        QTest::mouseClick(topmost, Qt::LeftButton, {}, QPoint(8, topmost->height() / 2));
        QVERIFY(!topmost->isChecked() && !onTop(f));
        QTest::mouseClick(topmost, Qt::LeftButton, {}, QPoint(8, topmost->height() / 2));
        QVERIFY(topmost->isChecked() && onTop(f));
        QCOMPARE(readRunFile(f, "Borvane.ini"), fileBefore);
    }

    // The existing file starts with a comment line and an unrelated section. Saving must keep both
    // and add the settings sections after them, separated by a blank line.
    void saveAndRestoreWriteTheBoxes()
    {
        const QString systemStyle = QApplication::style()->name();
        const QColor systemWindow = QApplication::palette().color(QPalette::Window);
        WindowFixture f({{QStringLiteral("Borvane.ini"), gbkBytes("; mine\r\n[开奖网址]\r\n网址1=http://x/\r\n")}});
        f.window().setCurrentPage(7);
        // Set without a click. The !onTop(f) check further down shows that the window follows the
        // box even then.
        box(f, "F选择框_窗口置顶")->setChecked(false);
        QCheckBox* blue = box(f, "F选择框_蓝色风格");
        QTest::mouseClick(blue, Qt::LeftButton, {}, QPoint(8, blue->height() / 2));
        box(f, "F选择框_挑码结果只显示号码")->setChecked(true);
        box(f, "F选择框_开奖记录显示详细项目")->setChecked(true);
        box(f, "F选择框_统计时过滤括号内容")->setChecked(false);
        QTest::mouseClick(findNamed<QPushButton>(&f.window(), QStringLiteral("F按钮_保存")), Qt::LeftButton);
        // Each box maps to one key here. 置顶=假 comes from the unticked box, 风格=蓝色 from the blue
        // click, and 显示=真 from "F选择框_挑码结果只显示号码". The other two keys mirror their boxes, while 排列
        // and 生肖年份 keep their defaults.
        QCOMPARE(readRunFile(f, "Borvane.ini"),
                 gbkBytes("; mine\r\n[开奖网址]\r\n网址1=http://x/\r\n\r\n"
                          "[软件设置参数]\r\n置顶=假\r\n风格=蓝色\r\n排列=号码\r\n显示=真\r\n生肖年份=自动\r\n\r\n"
                          "[开奖记录参数]\r\n开奖记录显示详细项目=真\r\n\r\n[统计器]\r\n统计时过滤括号内容=假\r\n"));
        auto* status = findNamed<QLabel>(&f.window(), QStringLiteral("F标签_软件设置提示"));
        auto* timer = findNamed<QTimer>(&f.window(), QStringLiteral("F时钟"));
        QVERIFY(status->isVisible());
        QCOMPARE(status->text(), QStringLiteral("保存成功！＾_＾"));
        // A 5000 ms timer is started to hide the status message again.
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 5000);

        // Restoring while blue is applied and the window is not on top: the boxes and the file say
        // standard and on top, and the window follows them at once.
        QCOMPARE(ui::currentAppearance(), AppearanceStyle::Blue);
        QVERIFY(!onTop(f));
        // Restore rewrites only the settings keys, so 网址1 survives. It also resets the boxes, the
        // scheme and the always-on-top state, not just the file.
        QTest::mouseClick(findNamed<QPushButton>(&f.window(), QStringLiteral("F按钮_恢复默认设置")), Qt::LeftButton);
        QCOMPARE(checkedStyle(f), 0);
        QVERIFY(readRunFile(f, "Borvane.ini").contains(gbkBytes("风格=标准\r\n")));
        QVERIFY(readRunFile(f, "Borvane.ini").contains(gbkBytes("网址1=http://x/\r\n")));
        QCOMPARE(ui::currentAppearance(), AppearanceStyle::Standard);
        QCOMPARE(QApplication::style()->name(), systemStyle);
        QCOMPARE(QApplication::palette().color(QPalette::Window), systemWindow);
        QVERIFY(box(f, "F选择框_窗口置顶")->isChecked());
        QVERIFY(onTop(f));
        QCOMPARE(status->text(), QStringLiteral("恢复成默认设置成功！＾_＾"));
        // setInterval restarts a running timer with the new interval, so the label hides almost at
        // once. Without it, QTRY_VERIFY's default wait of five seconds would race the 5000 ms
        // timer.
        timer->setInterval(1);
        QTRY_VERIFY(!status->isVisible());
        // The timer is inactive once it has hidden the label, so it does not keep firing.
        QVERIFY(!timer->isActive());
    }

    // A run folder the program cannot write: save and restore say so, naming the file, and the
    // file and the boxes stay as they were.
    void refusedWritesAreReportedAndChangeNothing()
    {
        const QByteArray ini = gbkBytes("[软件设置参数]\r\n置顶=假\r\n风格=标准\r\n");
        WindowFixture f({{QStringLiteral("Borvane.ini"), ini}});
        f.window().setCurrentPage(7);
        // Writes are refused only after the start. The start-up check of the folder therefore
        // passes and asks no question, which the last line of the test relies on.
        f.files.refuseWrites = true;
        QCheckBox* blue = box(f, "F选择框_蓝色风格");
        // The scheme still changes in memory; only writing it to the file can fail.
        QTest::mouseClick(blue, Qt::LeftButton, {}, QPoint(8, blue->height() / 2));
        box(f, "F选择框_挑码结果只显示号码")->setChecked(true);
        auto* status = findNamed<QLabel>(&f.window(), QStringLiteral("F标签_软件设置提示"));

        QTest::mouseClick(findNamed<QPushButton>(&f.window(), QStringLiteral("F按钮_保存")), Qt::LeftButton);
        QVERIFY(status->isVisible());
        // The failure message names the file that could not be written.
        QCOMPARE(status->text(), QStringLiteral("保存失败！@_@ 无法写入文件：Borvane.ini"));
        QCOMPARE(readRunFile(f, "Borvane.ini"), ini);

        auto* restore = findNamed<QPushButton>(&f.window(), QStringLiteral("F按钮_恢复默认设置"));
        QTest::mouseClick(restore, Qt::LeftButton);
        // A restore that cannot write leaves everything as it was. The blue box (index 1) and the
        // display box stay checked, so the boxes change only when the write succeeds.
        QCOMPARE(status->text(), QStringLiteral("恢复默认设置失败！@_@ 无法写入文件：Borvane.ini"));
        QCOMPARE(readRunFile(f, "Borvane.ini"), ini);
        QCOMPARE(checkedStyle(f), 1);
        QVERIFY(box(f, "F选择框_挑码结果只显示号码")->isChecked());
        // Failed writes are reported in the status label only; no message box is asked.
        QVERIFY(f.boxes.asked.empty());
    }

    // The first start in a folder the program cannot write: the settings page is out of sight,
    // so a box says that nothing can be kept (the folder's box, which the start shows in place of
    // the settings' own warning); the window opens in its default state.
    void firstStartInAFolderThatCannotBeWrittenSaysSo()
    {
        // Writes are refused from construction onward, so the start-up check of the folder fails.
        WindowFixture f({}, WindowFixture::Writes::Refused);
        // Exactly one box is asked. The folder warning stands in for the settings page's own
        // first-start warning and does not come beside it.
        QCOMPARE(f.boxes.asked.size(), std::size_t(1));
        QCOMPARE(f.boxes.asked[0].text, shell::unwritableFolderText());
        QCOMPARE(f.boxes.asked[0].caption, gbk("提醒"));
        QVERIFY(f.boxes.asked[0].buttons == shell::Buttons::Ok);
        QVERIFY(f.boxes.asked[0].icon == shell::Icon::Warning);
        // No settings file is created, yet the defaults below are still applied in memory.
        QVERIFY(!QFile::exists(f.runDirectory() + QStringLiteral("/Borvane.ini")));
        QVERIFY(box(f, "F选择框_窗口置顶")->isChecked());
        QVERIFY(onTop(f));
        QCOMPARE(checkedStyle(f), 0);
        QVERIFY(f.window().isVisible());
    }

    void oddSettingsFilesLoseNothing_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<bool>("onTop");
        QByteArray big;
        // Each line is about 50 bytes, so the loop stops after some 120 000 lines. The settings
        // section then lies more than 6 MiB into the file.
        for (int i = 0; big.size() < 6 * 1024 * 1024; ++i) {
            big += "key" + QByteArray::number(i) + "=" + QByteArray(40, 'v') + "\r\n";
        }
        QByteArray binary;
        // 7 is odd and so coprime to 256, which makes i * 7 % 256 pass through every byte value.
        // Across 4096 bytes each value, including 0, CR and LF, appears 16 times.
        for (int i = 0; i < 4096; ++i) {
            binary += char(i * 7 % 256);
        }
        const QByteArray top = gbkBytes("[软件设置参数]");
        const QByteArray key = gbkBytes("置顶=真");
        QTest::newRow("large") << "[x]\r\n" + big + top + "\r\n" + key + "\r\n" << true;
        QTest::newRow("binary") << binary + "\r\n" + top + "\r\n" + key + "\r\n" << true;
        QTest::newRow("no final line break") << top + "\r\n" + key << true;
        // The expected value is false, so the first 置顶 in the file wins. The later 真 lines, in the
        // same section and in the repeated section, are ignored.
        QTest::newRow("duplicates") << top + "\r\n" + gbkBytes("置顶=假") + "\r\n" + key + "\r\n" + top + "\r\n" + key
                                    << false;
        // Bare CR and bare LF line ends must both be read as line breaks.
        QTest::newRow("CR only") << "; note\r" + top + "\r" + key + "\r" << true;
        QTest::newRow("LF only") << "; note\n" + top + "\n" + key + "\n" << true;
    }
    void oddSettingsFilesLoseNothing()
    {
        QFETCH(QByteArray, ini);
        QFETCH(bool, onTop);
        WindowFixture f({{QStringLiteral("Borvane.ini"), ini}});
        QCOMPARE(::onTop(f), onTop);
        // Saving rewrites only the keys of the page: every line before them is kept byte for byte.
        QTest::mouseClick(findNamed<QPushButton>(&f.window(), QStringLiteral("F按钮_保存")), Qt::LeftButton);
        const QByteArray after = readRunFile(f, "Borvane.ini");
        // keyAt is where the first 置顶= starts. Everything before it, such as the 6 MiB block, the
        // binary bytes or the comment line, must come out of the save unchanged.
        const qsizetype keyAt = ini.indexOf(gbkBytes("置顶="));
        QVERIFY(after.startsWith(ini.left(keyAt)));
        QVERIFY(after.contains(gbkBytes(onTop ? "置顶=真" : "置顶=假")));
        // None of the inputs has a [统计器] section, so the missing key reads as false, unlike the
        // first start's default of 真. The save still writes the key.
        QVERIFY(after.contains(gbkBytes("统计时过滤括号内容=假")));
    }

    // Only the three schemes are checked; standard uses the system palette.
    void colourSchemesKeepTextsReadable_data()
    {
        QTest::addColumn<int>("style");
        QTest::newRow("blue") << 1;
        QTest::newRow("green") << 2;
        QTest::newRow("silver") << 3;
    }
    void colourSchemesKeepTextsReadable()
    {
        QFETCH(int, style);
        const QPalette p = ui::schemePalette(AppearanceStyle(style));
        // Each pair is text drawn on a background. Link is checked against both Base and Window,
        // because links can appear on either.
        const std::pair<QPalette::ColorRole, QPalette::ColorRole> pairs[] = {
            {QPalette::WindowText, QPalette::Window}, {QPalette::Text, QPalette::Base},
            {QPalette::Text, QPalette::AlternateBase}, {QPalette::ButtonText, QPalette::Button},
            {QPalette::HighlightedText, QPalette::Highlight}, {QPalette::ToolTipText, QPalette::ToolTipBase},
            {QPalette::Link, QPalette::Base}, {QPalette::Link, QPalette::Window},
            {QPalette::PlaceholderText, QPalette::Base},
        };
        for (const auto& [fg, bg] : pairs) {
            // Every pair in the Active group must reach at least 4.5:1 contrast.
            QVERIFY2(contrast(p.color(QPalette::Active, fg), p.color(QPalette::Active, bg)) >= 4.5,
                     qPrintable(QStringLiteral("roles %1 on %2").arg(fg).arg(bg)));
        }
        for (const QPalette::ColorRole bg : {QPalette::Window, QPalette::Button}) {
            // Disabled text only needs 3:1, measured against the active window and button
            // backgrounds.
            QVERIFY(contrast(p.color(QPalette::Disabled, QPalette::WindowText), p.color(QPalette::Active, bg)) >= 3.0);
        }
        // The three schemes differ from each other.
        for (int other = 1; other <= 3; ++other) {
            // For style 2 this compares its Window colour with schemes 1 and 3, so every pair of
            // schemes is covered across the rows.
            if (other != style) {
                QVERIFY(ui::schemePalette(AppearanceStyle(other)).color(QPalette::Window) != p.color(QPalette::Window));
            }
        }
    }

    void informationGroupShowsVersionAndSite()
    {
        WindowFixture f;
        auto* info = findNamed<QGroupBox>(&f.window(), QStringLiteral("F分组框1"));
        QCOMPARE(info->title(), QStringLiteral("软件信息"));
        QStringList texts;
        // findChildren searches at every depth, so labels inside nested layouts or widgets of the
        // group are included.
        for (QLabel* label : info->findChildren<QLabel*>()) {
            texts << label->text();
        }
        QVERIFY(texts.contains(QStringLiteral("软件版本：2024 build 20240210")));
        // value(0) yields an empty string when no label matches, so the next check fails cleanly
        // rather than reading past the list.
        const QString site = texts.filter(QStringLiteral("官方网站：")).value(0);
        QVERIFY(site.contains(QStringLiteral("href=\"http://127.0.0.1:9\"")));
        for (const auto& [group, title] : {std::pair{"F分组框2", "软件风格"}, std::pair{"F分组框3", "挑码面版排列方式"},
                                           std::pair{"F分组框4", "开奖记录、统计器"}}) {
            QCOMPARE(findNamed<QGroupBox>(&f.window(), QString::fromUtf8(group))->title(), QString::fromUtf8(title));
        }
    }
};

// QTEST_MAIN provides the QApplication that the window and the application-wide style need. The
// .moc include is required because the Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(SettingsTest)
#include "tst_settings.moc"
