// The window shell: navigation marks, pages and focus, the help page's choice, the close question.

#include "support/test_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include "text/gbk.h"
#include "ui/web/web_pane.h"

using namespace helvord;
using namespace helvord::testing;

namespace {
// kNavNames[b - 1] is button b. Buttons 1 to 9 show pages 0 to 8, and button 10 shows page 10, so
// page 9, titled 更新, has no button of its own.
const char* const kNavNames[] = {
    "图形按钮1_首页",   "图形按钮2_统计器",   "图形按钮3_分析预测", "图形按钮4_开奖直播", "图形按钮5_备忘录",
    "图形按钮6_开奖记录", "图形按钮7_号码属性", "图形按钮8_软件设置", "图形按钮9_帮助",     "图形按钮10_报单",
};
}

// Every test builds a fresh WindowFixture. f.connection, f.boxes and the run folder are its fakes:
// they decide what is online, answer questions, and refuse writes.
class ShellTest : public QObject {
    Q_OBJECT

private:
    // Takes the 1-based button number used throughout these tests.
    QToolButton* nav(WindowFixture& f, int b)
    {
        return findNamed<QToolButton>(&f.window(), QString::fromUtf8(kNavNames[b - 1]));
    }
    // Returns a plain QWidget; callers cast it when they need the real type.
    QWidget* control(WindowFixture& f, const char* name)
    {
        return findNamed<QWidget>(&f.window(), QString::fromUtf8(name));
    }

private slots:
    void opensOnPickBoard()
    {
        WindowFixture f;
        QCOMPARE(f.window().windowTitle(), QStringLiteral("Helvord2024 build 20240210"));
        auto* pages = findNamed<QTabWidget>(&f.window(), QStringLiteral("AAAAA高级选择夹"));
        QVERIFY(pages);
        // There are eleven pages but only ten buttons, as mapped at kNavNames.
        QCOMPARE(pages->count(), 11);
        QCOMPARE(pages->currentIndex(), 0);
        const QStringList titles = {"挑码", "统计器", "分析预测", "开奖直播", "备忘录", "开奖记录",
                                    "号码属性", "软件设置", "帮助", "更新", "报单"};
        for (int i = 0; i < 11; ++i) {
            QCOMPARE(pages->tabText(i), titles[i]);
        }
        for (int b = 1; b <= 10; ++b) {
            QVERIFY(nav(f, b));
            // At start only button 1 is marked.
            QCOMPARE(nav(f, b)->isChecked(), b == 1);
            QVERIFY(!nav(f, b)->toolTip().isEmpty());
        }
        // The program's icon, drawn from the picture the program carries.
        const QIcon icon = f.window().windowIcon();
        QVERIFY(!icon.isNull());
        // A 256 pixel request really yields 256 pixels, so the icon has a source that large.
        QCOMPARE(icon.pixmap(QSize(256, 256)).size(), QSize(256, 256));
        const QImage small = icon.pixmap(QSize(32, 32)).toImage();
        // At 32 pixels the corner is fully transparent and the centre fully opaque, so the picture
        // is shaped rather than a filled square.
        QVERIFY(qAlpha(small.pixel(0, 0)) == 0 && qAlpha(small.pixel(16, 16)) == 255);
        auto* updateTimer = findNamed<QTimer>(&f.window(), QStringLiteral("AA时钟"));
        QVERIFY(updateTimer && updateTimer->isActive());
        QCOMPARE(updateTimer->interval(), 5000);
    }

    void navigationMarksPageAndFocus_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("focused");
        QTest::newRow("statistics") << 2 << 1 << QStringLiteral("T编辑框_统计内容框");
        QTest::newRow("analysis") << 3 << 2 << QStringLiteral("C编辑框_分析结果");
        // An empty name means no focus is required for that page.
        QTest::newRow("live draw") << 4 << 3 << QString();
        QTest::newRow("memo") << 5 << 4 << QString();
        QTest::newRow("records") << 6 << 5 << QString();
        QTest::newRow("attributes") << 7 << 6 << QString();
        QTest::newRow("settings") << 8 << 7 << QStringLiteral("F分组框1");
        QTest::newRow("help") << 9 << 8 << QString();
        // Button 10 skips page 9 and lands on page 10.
        QTest::newRow("order report") << 10 << 10 << QString();
        QTest::newRow("home after another page") << 1 << 0 << QStringLiteral("H01");
    }
    void navigationMarksPageAndFocus()
    {
        QFETCH(int, button);
        QFETCH(int, page);
        QFETCH(QString, focused);
        WindowFixture f;
        // Start elsewhere, so that the home row really changes page.
        QTest::mouseClick(nav(f, 8), Qt::LeftButton);
        // This click must move the page, the button mark and the focus together.
        QTest::mouseClick(nav(f, button), Qt::LeftButton);
        auto* pages = findNamed<QTabWidget>(&f.window(), QStringLiteral("AAAAA高级选择夹"));
        QCOMPARE(pages->currentIndex(), page);
        // Exactly one button stays marked, the one clicked.
        for (int b = 1; b <= 10; ++b) {
            QCOMPARE(nav(f, b)->isChecked(), b == button);
        }
        if (!focused.isEmpty()) {
            QWidget* target = findNamed<QWidget>(&f.window(), focused);
            QVERIFY(target);
            // QTRY_VERIFY is used because focus may arrive only after events are processed.
            QTRY_VERIFY(target->hasFocus());
        }
    }

    void clickingTheCurrentButtonKeepsItMarked()
    {
        WindowFixture f;
        // Two clicks on the same button. A plain checkable button would uncheck itself on the
        // second click; here it must stay the only one marked.
        QTest::mouseClick(nav(f, 10), Qt::LeftButton);
        QTest::mouseClick(nav(f, 10), Qt::LeftButton);
        QVERIFY(nav(f, 10)->isChecked());
        for (int b = 1; b <= 9; ++b) {
            QVERIFY(!nav(f, b)->isChecked());
        }
    }

    void helpPageFollowsTheConnectionTest()
    {
        WindowFixture f;
        auto* text = control(f, "I编辑框_帮助");
        auto* view = ui::WebPane::find(&f.window(), QStringLiteral("I超文本浏览框_帮助"));
        QVERIFY(text && view);
        // The plain-text help and the web view share one rectangle, so whichever is in front is
        // the one seen.
        QCOMPARE(text->geometry(), view->geometry());
        // raise() moves a widget to the end of its parent's children, so the last child is the one
        // on top.
        const auto inFront = [](QWidget* w) { return w->parentWidget()->children().last() == w; };

        f.connection.online = false;
        // Offline, the text is shown and nothing is loaded into the view.
        QTest::mouseClick(nav(f, 9), Qt::LeftButton);
        QVERIFY(inFront(text));
        QVERIFY(view->currentAddress().isEmpty());
        const QString help = static_cast<QPlainTextEdit*>(text)->toPlainText();
        for (const char* heading : {"★★★★★ 软件简介 ★★★★★", "★★★★★ 软件声明 ★★★★★", "★★★★★ 使用帮助 ★★★★★",
                                    "★★★★★ 更新记录 ★★★★★", "1.挑码：", "8.软件设置："}) {
            QVERIFY2(help.contains(QString::fromUtf8(heading)), heading);
        }

        // The first visit on line loads the help page; later visits test again but load nothing new.
        f.connection.online = true;
        QTest::mouseClick(nav(f, 9), Qt::LeftButton);
        QVERIFY(inFront(view));
        QCOMPARE(view->currentAddress(), QStringLiteral("http://127.0.0.1:9/soft/help.html#vorn"));
        // visitedPages records a loaded page once, as "name=开 ", in GBK.
        QVERIFY(f.window().shell().visitedPages() == gbk("帮助=开 "));
        QTest::mouseClick(nav(f, 9), Qt::LeftButton);
        QVERIFY(f.window().shell().visitedPages() == gbk("帮助=开 "));
        // Each of the three visits so far tested the connection: offline, online, and online
        // again.
        QCOMPARE(f.connection.calls, 3);

        f.connection.online = false;
        // Going offline after a successful load brings the text back to the front.
        QTest::mouseClick(nav(f, 9), Qt::LeftButton);
        QVERIFY(inFront(text));
    }

    void webViewsLoadOnFirstVisitOnly()
    {
        WindowFixture f;
        auto* home = ui::WebPane::find(&f.window(), QStringLiteral("A超文本浏览框"));
        QVERIFY(home);
        // The home view loads at start, without a visit.
        QCOMPARE(home->currentAddress(), QStringLiteral("http://127.0.0.1:9/soft/soft.htm"));
        auto* analysis = ui::WebPane::find(&f.window(), QStringLiteral("C超文本浏览框1"));
        QVERIFY(analysis);
        QTest::mouseClick(nav(f, 3), Qt::LeftButton);
        QCOMPARE(analysis->currentAddress(), QStringLiteral("http://127.0.0.1:9/soft/kaijiangriqi.htm#Borvane"));
        analysis->navigate(QString()); // stands for the user browsing elsewhere
        QTest::mouseClick(nav(f, 1), Qt::LeftButton);
        QTest::mouseClick(nav(f, 3), Qt::LeftButton);
        // The second visit does not reload the page, so the view keeps where the user went.
        QCOMPARE(analysis->currentAddress(), QStringLiteral("about:blank"));
        QTest::mouseClick(nav(f, 4), Qt::LeftButton);
        // Pages are listed once each, in the order of their first visit. The home view, loaded at
        // start, is not listed.
        QVERIFY(f.window().shell().visitedPages() == gbk("分析预测=开 开奖直播=开 "));
    }

    // A run folder the program cannot write is told once at start, with or without a settings
    // file, and the first start's settings warning is not shown beside it; a folder it can write
    // says nothing and keeps no trace of the probe.
    void unwritableFolderIsToldOnce_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::addColumn<bool>("withSettings");
        QTest::newRow("refused, first start") << true << false;
        QTest::newRow("refused, settings file") << true << true;
        QTest::newRow("writable, first start") << false << false;
        QTest::newRow("writable, settings file") << false << true;
    }
    void unwritableFolderIsToldOnce()
    {
        QFETCH(bool, refused);
        QFETCH(bool, withSettings);
        QList<QPair<QString, QByteArray>> files;
        if (withSettings) {
            // Writes the settings file through text::fromUtf8, the same conversion the message
            // text is read back with below.
            files.append({QStringLiteral("Borvane.ini"),
                          QByteArray(text::fromUtf8("[软件设置参数]\r\n置顶=假\r\n").c_str())});
        }
        WindowFixture f(files, refused ? WindowFixture::Writes::Refused : WindowFixture::Writes::Allowed);
        QCOMPARE(f.boxes.asked.size(), std::size_t(refused ? 1 : 0));
        if (refused) {
            QCOMPARE(f.boxes.asked[0].text, shell::unwritableFolderText());
            // Converts the message to UTF-8 to compare the exact wording.
            QCOMPARE(QString::fromUtf8(text::toUtf8(f.boxes.asked[0].text).c_str()),
                     QStringLiteral(
                         "软件所在的文件夹不能写入，设置、备忘录和开奖记录都无法保存。请把整个软件文件夹移到"
                         "自己的文件夹（例如 D:\\Helvord 或“文档”）后再运行。"));
            QCOMPARE(f.boxes.asked[0].caption, gbk("提醒"));
            QVERIFY(f.boxes.asked[0].buttons == shell::Buttons::Ok);
            QVERIFY(f.boxes.asked[0].icon == shell::Icon::Warning);
            // A later failed save still says so itself, and asks nothing more.
            nav(f, 8)->click();
            QTest::mouseClick(findNamed<QPushButton>(&f.window(), QStringLiteral("F按钮_保存")),
                              Qt::LeftButton);
            QCOMPARE(findNamed<QLabel>(&f.window(), QStringLiteral("F标签_软件设置提示"))->text(),
                     QStringLiteral("保存失败！@_@ 无法写入文件：Borvane.ini"));
            // The failed save adds no second box; it reports in the status label only.
            QCOMPARE(f.boxes.asked.size(), std::size_t(1));
        }
        // The folder holds Borvane.ini when the file was given or when the folder is writable,
        // because a first start writes the defaults. A refused first start leaves the folder
        // empty.
        const QStringList expected =
            withSettings || !refused ? QStringList{QStringLiteral("Borvane.ini")} : QStringList{};
        // QDir::Hidden is included, so a hidden file left by the folder check would also break the
        // compare.
        QCOMPARE(QDir(f.runDirectory()).entryList(QDir::Files | QDir::Hidden), expected);
    }

    void closeWithoutMemoChangesAsksNothing()
    {
        WindowFixture f;
        // With an unmodified memo, close succeeds without asking.
        QVERIFY(f.window().close());
        QVERIFY(f.boxes.asked.empty());
        QVERIFY(!f.window().isVisible());
    }

    void closeQuestionAnswers_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("topmostWanted");
        QTest::addColumn<bool>("closes");
        // Yes and No both close the window; only Cancel keeps it open.
        QTest::newRow("yes") << int(shell::Answer::Yes) << false << true;
        QTest::newRow("no") << int(shell::Answer::No) << false << true;
        QTest::newRow("cancel, not on top") << int(shell::Answer::Cancel) << false << false;
        QTest::newRow("cancel, on top") << int(shell::Answer::Cancel) << true << false;
    }
    void closeQuestionAnswers()
    {
        QFETCH(int, answer);
        QFETCH(bool, topmostWanted);
        QFETCH(bool, closes);
        WindowFixture f;
        auto* topmost = findNamed<QCheckBox>(&f.window(), QStringLiteral("F选择框_窗口置顶"));
        QVERIFY(topmost);
        // Both the box and the window are set, so the window's state is known before the question
        // comes.
        topmost->setChecked(topmostWanted);
        f.window().setAlwaysOnTop(topmostWanted);
        auto* memo = findNamed<QPlainTextEdit>(&f.window(), QStringLiteral("D编辑框"));
        QVERIFY(memo);
        memo->insertPlainText(QStringLiteral("明天关注 05 17"));
        QVERIFY(memo->document()->isModified());

        // Queues the answer the fake box gives to the next question.
        f.boxes.answers.push_back(shell::Answer(answer));
        QCOMPARE(f.window().close(), closes);
        QCOMPARE(f.boxes.asked.size(), std::size_t{1});
        const auto& asked = f.boxes.asked.front();
        QVERIFY(asked.text == gbk("内容已经被修改，是否保存？"));
        QVERIFY(asked.caption == gbk("提醒"));
        QVERIFY(asked.buttons == shell::Buttons::YesNoCancel);
        QVERIFY(asked.icon == shell::Icon::Question);
        // Even in the "cancel, on top" row the window is not on top while the question is shown.
        QVERIFY(!asked.windowWasOnTop);
        QCOMPARE(f.window().isVisible(), !closes);
        if (!closes) {
            // After a cancel, the on-top state returns to what it was before the question.
            QCOMPARE(f.window().windowFlags().testFlag(Qt::WindowStaysOnTopHint), topmostWanted);
            // Cancel leaves the memo's changes unsaved and still marked as modified.
            QVERIFY(memo->document()->isModified());
        }
    }
};

QTEST_MAIN(ShellTest)
#include "tst_shell.moc"
