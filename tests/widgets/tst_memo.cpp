// The memo page through the real window: loading and saving the file with its backups, the
// report hand-off, the date stamp, the font dialog, the file list, the context menu and the
// close question.

#include "support/test_window.h"

#include "text/gbk.h"
#include "ui/memo/memo_page.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

using namespace helvord;
using namespace helvord::testing;

namespace {

QByteArray gbkBytes(const QString& text)
{
    // Converts through UTF-8 into the byte string text::fromUtf8 returns. The explicit size keeps
    // any zero byte inside the text. Literal arguments reach here through QString's implicit
    // conversion.
    const std::string bytes = text::fromUtf8(text.toUtf8().constData());
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

// Name of the memo file in the run folder, which 保存 writes whatever file is shown.
const QString kMemoName = QStringLiteral("备忘录.txt");
// Name of the settings file that holds the 备忘录参数 and 开奖网址 sections.
const QString kIniName = QStringLiteral("Borvane.ini");
// The text of a.txt with the date stamp of the fixture's clock, as the memo file keeps it.
const QByteArray kStamped = gbkBytes(QStringLiteral("aa\r\n【2024-2-10 9:5:3】\r\n"));

QByteArray readRunFile(WindowFixture& f, const QString& name)
{
    QFile file(f.runDirectory() + QLatin1Char('/') + name);
    // An unreadable or absent file yields the marker "<missing>". A missing file therefore never
    // matches an expected empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeRunFile(WindowFixture& f, const QString& name, const QByteArray& bytes)
{
    QFile file(f.runDirectory() + QLatin1Char('/') + name);
    // QVERIFY here only leaves this helper, so the calling test goes on even when the file could
    // not be opened.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QStringList backups(WindowFixture& f)
{
    // Matches backup names such as 备忘录(20240210090503备份).txt but not the memo file itself.
    return QDir(f.runDirectory()).entryList({QStringLiteral("备忘录(*备份).txt")}, QDir::Files);
}

QPlainTextEdit* memoBox(WindowFixture& f)
{
    // The memo's text box, looked up by object name on each call.
    return findNamed<QPlainTextEdit>(&f.window(), QStringLiteral("D编辑框"));
}

template <class T = QPushButton>
T* control(WindowFixture& f, const char* name)
{
    // Defaults to QPushButton because most controls looked up on the memo page are buttons.
    return findNamed<T>(&f.window(), QString::fromUtf8(name));
}

void clickNav(WindowFixture& f, int button)
{
    // button is 1-based. clickNav(f, 5) presses names[4], "图形按钮5_备忘录", which the tests use to
    // reach the memo page.
    static const char* const names[] = {"图形按钮1_首页", "图形按钮2_统计器", "图形按钮3_分析预测", "图形按钮4_开奖直播",
                                        "图形按钮5_备忘录"};
    QTest::mouseClick(control<QToolButton>(f, names[button - 1]), Qt::LeftButton);
}

// What the user types at the end (Qt Test types Latin-1 only; the rest goes in as an edit).
void typeAtEnd(QPlainTextEdit* box, const QString& text)
{
    box->setFocus();
    // Moving the cursor first makes both the key clicks and insertPlainText land at the end,
    // whatever the earlier cursor.
    box->moveCursor(QTextCursor::End);
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(box, c.toLatin1());
        } else {
            box->insertPlainText(c);
        }
    }
}

QString statusText(WindowFixture& f)
{
    // Reads the label text whether or not it is shown. Callers check visibility on their own.
    return control<QLabel>(f, "D标签_备忘录提示")->text();
}

} // namespace

class MemoTest : public QObject {
    Q_OBJECT

private slots:
    // Checks the settings the ini gives the memo: auto-backup, bold, italic, underline,
    // strike-out, family, size and colour. The colour value 255 shows as pure red.
    void loadTakesFontOptionAndTextUpToByte26()
    {
        WindowFixture f({{kIniName, gbkBytes("[备忘录参数]\r\n加粗=真\r\n倾斜=真\r\n删除线=假\r\n下划线=真\r\n"
                                             "字体名称=Noto Sans CJK SC\r\n字体大小=15\r\n字体颜色=255\r\n"
                                             "自动备份=真\r\n")},
                         {kMemoName, gbkBytes("第一行\r\n第二行") + '\x1a' + gbkBytes("藏起来")}});
        QPlainTextEdit* box = memoBox(f);
        // CR LF pairs become single line breaks, and the byte 0x1a ends the shown text, so "藏起来"
        // is not loaded.
        QCOMPARE(box->toPlainText(), QStringLiteral("第一行\n第二行"));
        QVERIFY(!box->document()->isModified());
        QVERIFY(control<QCheckBox>(f, "D选择框_自动备份")->isChecked());
        QVERIFY(box->font().bold() && box->font().italic() && box->font().underline() && !box->font().strikeOut());
        QCOMPARE(box->font().pointSize(), 15);
        QCOMPARE(box->font().family(), QStringLiteral("Noto Sans CJK SC"));
        QCOMPARE(box->palette().color(QPalette::Text), QColor(255, 0, 0));
        // characterCount() counts the final paragraph separator, so one less is the position after
        // the last character: the cursor starts at the end.
        QCOMPARE(box->textCursor().position(), box->document()->characterCount() - 1);

        // Saving writes only what was shown, with CR LF line ends, keeping the previous file as a backup.
        QTest::mouseClick(control(f, "D按钮_保存"), Qt::LeftButton);
        QCOMPARE(readRunFile(f, kMemoName), gbkBytes("第一行\r\n第二行"));
        QCOMPARE(backups(f).size(), 1);
        // The backup name carries a 14-digit stamp between the parentheses.
        QVERIFY(QRegularExpression(QStringLiteral("^备忘录\\(\\d{14}备份\\)\\.txt$")).match(backups(f).front()).hasMatch());
        // The backup is the old file byte for byte, including the part after 0x1a that the box
        // never showed.
        QCOMPARE(readRunFile(f, backups(f).front()), gbkBytes("第一行\r\n第二行") + '\x1a' + gbkBytes("藏起来"));
        QCOMPARE(statusText(f), QStringLiteral("保存备忘录内容到文件成功！＾_＾"));
        QVERIFY(!control<QLabel>(f, "D标签_备忘录提示")->isHidden());
        // D时钟3 has an interval of 5000 ms, as on the live-draw page.
        QCOMPARE(control<QTimer>(f, "D时钟3")->interval(), 5000);
        QVERIFY(box->document()->isModified() == false); // a save leaves the flag as it was
    }

    void firstSaveCreatesTheFileWithoutBackup()
    {
        WindowFixture f;
        // Auto-backup is on, yet no backup appears because there is no earlier memo file to keep.
        control<QCheckBox>(f, "D选择框_自动备份")->setChecked(true);
        typeAtEnd(memoBox(f), QStringLiteral("号码 01 02"));
        // The Return key starts a new block, which the save writes as CR LF.
        QTest::keyClick(memoBox(f), Qt::Key_Return);
        typeAtEnd(memoBox(f), QStringLiteral("完"));
        QTest::mouseClick(control(f, "D按钮_保存"), Qt::LeftButton);
        QCOMPARE(readRunFile(f, kMemoName), gbkBytes("号码 01 02\r\n完"));
        QVERIFY(backups(f).isEmpty());
        QCOMPARE(statusText(f), QStringLiteral("保存备忘录内容到文件成功！＾_＾"));
        // The typed edits leave the document modified, and saving does not clear the flag.
        QVERIFY(memoBox(f)->document()->isModified());
    }

    void aFailedSaveSaysSoAndKeepsTheText()
    {
        WindowFixture f;
        // A directory where the memo file belongs: the write cannot replace it.
        QVERIFY(QDir(f.runDirectory()).mkdir(kMemoName));
        typeAtEnd(memoBox(f), QStringLiteral("abc"));
        QTest::mouseClick(control(f, "D按钮_保存"), Qt::LeftButton);
        QCOMPARE(statusText(f), QStringLiteral("保存备忘录内容到文件失败！@_@ 请重新进行保存！"));
        QCOMPARE(memoBox(f)->toPlainText(), QStringLiteral("abc"));
        // The failed save leaves the directory in place and does not remove or replace it.
        QVERIFY(QFileInfo(f.runDirectory() + QLatin1Char('/') + kMemoName).isDir());
    }

    void bytesThatAreNoGbkSurviveLoadAndSave()
    {
        // sizeof raw - 1 drops the literal's terminating zero byte.
        const char raw[] = "plain \x80 \xff lone-lead\x81\r\n\x81\x0a";
        QByteArray odd(raw, sizeof raw - 1);
        odd += QStringLiteral("utf-8 文字\r\n").toUtf8(); // a file written in another encoding
        odd += gbkBytes(QStringLiteral("中文")) + "\r\n\x81";
        WindowFixture f({{kMemoName, odd}});
        QTest::mouseClick(control(f, "D按钮_保存"), Qt::LeftButton);
        // Every byte round-trips except the bare LF after the lone 0x81, which the save writes as
        // CR LF.
        QCOMPARE(readRunFile(f, kMemoName), QByteArray(odd).replace("\r\n\x81\x0a", "\r\n\x81\r\n"));
    }

    void largeMemoLoadsAndSavesWhole()
    {
        QByteArray big;
        const QByteArray line = gbkBytes(QStringLiteral("备忘录的一行：01 02 03 04 05 06 07 08 09 10\r\n"));
        // Appends whole lines until the buffer reaches at least 50 MiB, so every line in it is
        // complete.
        while (big.size() < 50 * 1024 * 1024) {
            big += line;
        }
        WindowFixture f({{kMemoName, big}});
        // The file ends with CR LF, which leaves an empty last block. Three lines would give four
        // blocks.
        QCOMPARE(memoBox(f)->document()->blockCount(), big.size() / line.size() + 1);
        QTest::mouseClick(control(f, "D按钮_保存"), Qt::LeftButton);
        // Compares the whole file to the original bytes.
        QVERIFY(readRunFile(f, kMemoName) == big);
    }

    void reportIsAppendedWithoutUndoAndSaved()
    {
        WindowFixture f;
        // Starts on the third page so the report's hand-off has a page to move away from.
        clickNav(f, 3);
        typeAtEnd(memoBox(f), QStringLiteral("mine"));
        f.window().memoPage().appendReport(text::fromUtf8("\r\n报告\r\n"), 3);
        auto* pages = control<QTabWidget>(f, "AAAAA高级选择夹");
        // appendReport shows tab index 4, checks the fifth navigation button and unchecks the
        // third.
        QCOMPARE(pages->currentIndex(), 4);
        QVERIFY(control<QToolButton>(f, "图形按钮5_备忘录")->isChecked());
        QVERIFY(!control<QToolButton>(f, "图形按钮3_分析预测")->isChecked());
        // The report is saved at once, behind the typed text, without pressing 保存.
        QCOMPARE(readRunFile(f, kMemoName), gbkBytes(QStringLiteral("mine\r\n报告\r\n")));
        QVERIFY(memoBox(f)->document()->isModified());
        // Undo cannot take the report back out.
        memoBox(f)->undo();
        // After undo the box still holds both the typed text and the report.
        QCOMPARE(memoBox(f)->toPlainText(), QStringLiteral("mine\n报告\n"));
        QCOMPARE(memoBox(f)->textCursor().position(), memoBox(f)->document()->characterCount() - 1);
    }

    void dateTimeStampIsAppended()
    {
        WindowFixture f;
        typeAtEnd(memoBox(f), QStringLiteral("x"));
        // The cursor is at the start, yet the stamp lands after the text on a line of its own.
        memoBox(f)->moveCursor(QTextCursor::Start);
        QTest::mouseClick(control(f, "D按钮_插入日期时间"), Qt::LeftButton);
        const QString text = memoBox(f)->toPlainText();
        // The pattern lets the hour, minute and second each have one or two digits, and lets the
        // later parts be absent.
        QVERIFY2(QRegularExpression(QStringLiteral("^x\n【\\d{4}-\\d{1,2}-\\d{1,2} (\\d{1,2}:(\\d{1,2}:(\\d{1,2})?)?)?】\n$"))
                     .match(text)
                     .hasMatch(),
                 qPrintable(text));
        QVERIFY(memoBox(f)->document()->isModified());
    }

    void backupBoxIsWrittenAtOnce()
    {
        WindowFixture f;
        // Shows the memo page so the check box can take a real mouse click.
        f.window().setCurrentPage(4);
        auto* backup = control<QCheckBox>(f, "D选择框_自动备份");
        // Clicks 8 pixels from the left so the press lands on the indicator at any width.
        QTest::mouseClick(backup, Qt::LeftButton, {}, QPoint(8, backup->height() / 2));
        // Each click writes the ini at once, so no save is needed for the option to be kept.
        QVERIFY(readRunFile(f, kIniName).endsWith(gbkBytes("[备忘录参数]\r\n自动备份=真\r\n")));
        QTest::mouseClick(backup, Qt::LeftButton, {}, QPoint(8, backup->height() / 2));
        QVERIFY(readRunFile(f, kIniName).endsWith(gbkBytes("[备忘录参数]\r\n自动备份=假\r\n")));
    }

    void fontDialogChoiceIsShownAndStored()
    {
        WindowFixture f;
        const QByteArray iniBefore = readRunFile(f, kIniName);
        const QFont fontBefore = memoBox(f)->font();
        // Answers the font dialog once it is open (the handler lets events run before opening it).
        const auto answerDialog = [](bool accept, std::function<void(QDialog*)> fill = {}) {
            auto* poll = new QTimer;
            poll->setInterval(10);
            QObject::connect(poll, &QTimer::timeout, [=, tries = 0]() mutable {
                auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                if (!dialog && ++tries < 500) {
                    return;
                }
                poll->stop();
                poll->deleteLater();
                // On a timeout dialog is null and QVERIFY records the failure inside the timer
                // slot; the modal loop is not ended here.
                QVERIFY(dialog);
                QCOMPARE(dialog->objectName(), QStringLiteral("D通用对话框"));
                if (fill) {
                    fill(dialog);
                }
                accept ? dialog->accept() : dialog->reject();
            });
            poll->start();
        };
        // Cancel leaves both the ini and the memo font as they were.
        answerDialog(false);
        QTest::mouseClick(control(f, "D按钮_设置字体"), Qt::LeftButton);
        QCOMPARE(readRunFile(f, kIniName), iniBefore);
        QCOMPARE(memoBox(f)->font(), fontBefore);

        answerDialog(true, [](QDialog* dialog) {
            QFont chosen(QStringLiteral("Noto Sans CJK SC"));
            chosen.setPointSize(14);
            chosen.setBold(true);
            chosen.setStrikeOut(true);
            dialog->findChild<QFontDialog*>()->setCurrentFont(chosen);
            auto* colours = dialog->findChild<QComboBox*>(QStringLiteral("D通用对话框_颜色"));
            // The colour is chosen in the combo box D通用对话框_颜色 by the text 红色. It is stored as 255
            // and shown as (255, 0, 0).
            colours->setCurrentIndex(colours->findText(QStringLiteral("红色")));
        });
        QTest::mouseClick(control(f, "D按钮_设置字体"), Qt::LeftButton);
        // An accepted choice writes all seven font keys at once, with each flag set to 真 or 假.
        QVERIFY(readRunFile(f, kIniName).endsWith(
            gbkBytes("[备忘录参数]\r\n加粗=真\r\n倾斜=假\r\n删除线=真\r\n下划线=假\r\n字体名称=Noto Sans CJK SC\r\n"
                     "字体大小=14\r\n字体颜色=255\r\n")));
        QVERIFY(memoBox(f)->font().bold() && memoBox(f)->font().strikeOut());
        QCOMPARE(memoBox(f)->font().pointSize(), 14);
        QCOMPARE(memoBox(f)->palette().color(QPalette::Text), QColor(255, 0, 0));

        // The dialog opens with its last choice, also after a cancelled change.
        answerDialog(false, [](QDialog* dialog) {
            QFont other(QStringLiteral("Noto Serif CJK SC"));
            other.setPointSize(30);
            dialog->findChild<QFontDialog*>()->setCurrentFont(other);
        });
        QTest::mouseClick(control(f, "D按钮_设置字体"), Qt::LeftButton);
        // The cancelled 30-point choice changes nothing, and the next accepted dialog brings back
        // the bold 14-point font.
        QCOMPARE(memoBox(f)->font().pointSize(), 14);
        answerDialog(true);
        QTest::mouseClick(control(f, "D按钮_设置字体"), Qt::LeftButton);
        QVERIFY(memoBox(f)->font().bold());
        QCOMPARE(memoBox(f)->font().pointSize(), 14);

        // A run folder the program cannot write: the memo shows the font, and the status line
        // says it is not kept.
        const QByteArray iniKept = readRunFile(f, kIniName);
        f.files.refuseWrites = true;
        answerDialog(true, [](QDialog* dialog) {
            QFont other(QStringLiteral("Noto Serif CJK SC"));
            other.setPointSize(20);
            dialog->findChild<QFontDialog*>()->setCurrentFont(other);
        });
        QTest::mouseClick(control(f, "D按钮_设置字体"), Qt::LeftButton);
        // The chosen font is applied to the memo even though the ini cannot be written.
        QCOMPARE(memoBox(f)->font().pointSize(), 20);
        QCOMPARE(statusText(f), QStringLiteral("保存失败！@_@ 无法写入文件：Borvane.ini"));
        // The ini keeps its bytes from before the refused write.
        QCOMPARE(readRunFile(f, kIniName), iniKept);
    }

    void fileListOpensAndDeletesTextFiles()
    {
        // c.dat is left out of the list, and a.TXT is offered alongside b.txt.
        WindowFixture f({{kMemoName, "memo"}, {QStringLiteral("b.txt"), "bee\r\nline"}, {QStringLiteral("a.TXT"), "aa"},
                         {QStringLiteral("c.dat"), "no"}});
        clickNav(f, 5);
        auto* list = control<QListWidget>(f, "D文件框");
        auto* path = control<QLineEdit>(f, "D编辑框_路径");
        QStringList names;
        for (int i = 0; i < list->count(); ++i) {
            names << list->item(i)->text();
        }
        // The list is ordered a.TXT, b.txt, then the memo file.
        QCOMPARE(names, (QStringList{QStringLiteral("a.TXT"), QStringLiteral("b.txt"), kMemoName}));
        // At start the path box names the memo file.
        QCOMPARE(path->text(), f.runDirectory() + QLatin1Char('/') + kMemoName);

        // Choosing a file replaces unsaved text once the player lets it go; the save still writes
        // the memo file.
        typeAtEnd(memoBox(f), QStringLiteral(" unsaved"));
        // The single No answers the unsaved-text question, so the typed text is dropped and b.txt
        // loads unmodified.
        f.boxes.answers = {shell::Answer::No};
        list->setCurrentRow(1);
        QCOMPARE(memoBox(f)->toPlainText(), QStringLiteral("bee\nline"));
        QVERIFY(!memoBox(f)->document()->isModified());
        QCOMPARE(path->text(), f.runDirectory() + QStringLiteral("/b.txt"));
        QCOMPARE(f.boxes.asked.size(), std::size_t(1));
        f.boxes.asked.clear();
        QTest::mouseClick(control(f, "D按钮_保存"), Qt::LeftButton);
        // The save writes the memo file with b.txt's text, not b.txt itself.
        QCOMPARE(readRunFile(f, kMemoName), QByteArray("bee\r\nline"));

        // Delete: Cancel keeps the file; OK deletes it, refreshes the list and reloads the memo.
        f.boxes.answers = {shell::Answer::Cancel};
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(f.boxes.asked.size(), std::size_t(1));
        // The question ends with the full path of the selected file.
        QVERIFY(f.boxes.asked[0].text == gbk("确认彻底删除此文件？\r\n\r\n") + (f.runDirectory() + "/b.txt").toStdString());
        QVERIFY(f.boxes.asked[0].caption == gbk("删除文件"));
        QVERIFY(QFile::exists(f.runDirectory() + "/b.txt"));

        // Two answers are needed: one for the confirmation and one for the success notice.
        f.boxes.answers = {shell::Answer::Ok, shell::Answer::Ok};
        QTest::keyClick(list, Qt::Key_Delete);
        QVERIFY(!QFile::exists(f.runDirectory() + "/b.txt"));
        QVERIFY(f.boxes.asked.back().text == gbk("删除成功"));
        QVERIFY(f.boxes.asked.back().caption == gbk("信息："));
        QCOMPARE(list->count(), 2);
        QCOMPARE(path->text(), f.runDirectory() + QLatin1Char('/') + kMemoName);
        // The memo file has held b.txt's text since the earlier save, so reloading it shows that
        // text.
        QCOMPARE(memoBox(f)->toPlainText(), QStringLiteral("bee\nline"));

        // Another key does nothing.
        const std::size_t asked = f.boxes.asked.size();
        // Only Delete opens the question; Backspace asks nothing.
        QTest::keyClick(list, Qt::Key_Backspace);
        QCOMPARE(f.boxes.asked.size(), asked);
    }

    // A click in the file list while the memo holds unsaved text asks the close question first:
    // Yes saves (with the backup) and opens the file, No opens it and drops the text, Cancel keeps
    // the memo and the list as they were; a Yes whose save fails keeps them too.
    void unsavedTextIsNotLostToAClickInTheList_data()
    {
        // Columns: the answer given; whether b.txt is removed before its click; whether writes are
        // refused; whether b.txt ends up open; and the memo file's bytes afterwards.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("fileGone");
        QTest::addColumn<bool>("writesRefused");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<QByteArray>("memoFileAfter");
        // On Yes the memo file gets a.txt's stamped text, since the save writes what is shown.
        QTest::newRow("yes") << int(shell::Answer::Yes) << false << false << true << kStamped;
        QTest::newRow("no") << int(shell::Answer::No) << false << false << true << QByteArray("memo");
        QTest::newRow("cancel") << int(shell::Answer::Cancel) << false << false << false
                                << QByteArray("memo");
        QTest::newRow("yes, then a file that cannot be read")
            << int(shell::Answer::Yes) << true << false << true << kStamped;
        QTest::newRow("no, then a file that cannot be read")
            << int(shell::Answer::No) << true << false << true << QByteArray("memo");
        QTest::newRow("yes, but the save fails")
            << int(shell::Answer::Yes) << false << true << false << QByteArray("memo");
    }
    void unsavedTextIsNotLostToAClickInTheList()
    {
        QFETCH(int, answer);
        QFETCH(bool, fileGone);
        QFETCH(bool, writesRefused);
        QFETCH(bool, opened);
        QFETCH(QByteArray, memoFileAfter);
        // The ini turns auto-backup on, so a Yes that saves also writes a backup of "memo".
        WindowFixture f({{kIniName, gbkBytes("[备忘录参数]\r\n自动备份=真\r\n")},
                         {kMemoName, "memo"},
                         {QStringLiteral("a.txt"), "aa"},
                         {QStringLiteral("b.txt"), "bee"}});
        clickNav(f, 5);
        auto* list = control<QListWidget>(f, "D文件框");
        auto* path = control<QLineEdit>(f, "D编辑框_路径");
        auto* note = control<QLabel>(f, "D标签_保存位置");
        // Clicks the centre of the row in the viewport, the way a user selects a row, and not
        // through setCurrentRow.
        const auto clickFile = [list](int row) {
            const QRect item = list->visualItemRect(list->item(row));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
        };
        // Rows are a.txt, b.txt and the memo file, in that order.
        QCOMPARE(list->count(), 3);
        QVERIFY(note->isHidden());

        // An unchanged memo: the file opens at once, and the page says where 保存 still writes.
        clickFile(0);
        QVERIFY(f.boxes.asked.empty());
        QCOMPARE(memoBox(f)->toPlainText(), QStringLiteral("aa"));
        QCOMPARE(path->text(), QDir::toNativeSeparators(f.runDirectory() + QStringLiteral("/a.txt")));
        QVERIFY(note->isVisible());
        QCOMPARE(note->text(), QStringLiteral("保存将写入 备忘录.txt"));
        QCOMPARE(control(f, "D按钮_保存")->toolTip(), QStringLiteral("保存将写入 备忘录.txt"));

        QTest::mouseClick(control(f, "D按钮_插入日期时间"), Qt::LeftButton);
        // The stamp comes from the fixture's clock, with no leading zeros in its fields.
        const QString changed = QStringLiteral("aa\n【2024-2-10 9:5:3】\n");
        QCOMPARE(memoBox(f)->toPlainText(), changed);
        if (fileGone) {
            QVERIFY(QFile::remove(f.runDirectory() + QStringLiteral("/b.txt")));
        }
        f.files.refuseWrites = writesRefused;
        f.boxes.answers = {shell::Answer(answer)};
        clickFile(1);

        QCOMPARE(f.boxes.asked.size(), std::size_t(1));
        QVERIFY(f.boxes.asked[0].text == gbk("内容已经被修改，是否保存？"));
        QVERIFY(f.boxes.asked[0].caption == gbk("提醒"));
        QVERIFY(f.boxes.asked[0].buttons == shell::Buttons::YesNoCancel);
        QCOMPARE(readRunFile(f, kMemoName), memoFileAfter);
        // Only Yes with writable files saves. A refused Yes leaves the memo file and the backups
        // untouched.
        const bool saved = answer == int(shell::Answer::Yes) && !writesRefused;
        QCOMPARE(backups(f).size(), saved ? 1 : 0);
        if (saved) {
            QCOMPARE(readRunFile(f, backups(f).front()), QByteArray("memo"));
            // The backup written by the save shows in the list at once.
            QVERIFY(!list->findItems(backups(f).front(), Qt::MatchExactly).isEmpty());
        }
        if (opened) {
            // A file gone by the time of the click opens as empty text, while the path box still
            // names it.
            QCOMPARE(memoBox(f)->toPlainText(), fileGone ? QString() : QStringLiteral("bee"));
            QVERIFY(!memoBox(f)->document()->isModified());
            QCOMPARE(path->text(), QDir::toNativeSeparators(f.runDirectory() + QStringLiteral("/b.txt")));
            if (!fileGone) {
                QCOMPARE(list->currentItem()->text(), QStringLiteral("b.txt"));
            } else if (saved) {
                // The save read the folder again: the file that went is no longer offered, and no
                // other file is selected in its place.
                QVERIFY(list->findItems(QStringLiteral("b.txt"), Qt::MatchExactly).isEmpty());
                QVERIFY(list->selectedItems().isEmpty());
            }
        } else {
            // When b.txt is not opened, the edited text, its modified flag, the path and the a.txt
            // selection all remain.
            QCOMPARE(memoBox(f)->toPlainText(), changed);
            QVERIFY(memoBox(f)->document()->isModified());
            QCOMPARE(path->text(), QDir::toNativeSeparators(f.runDirectory() + QStringLiteral("/a.txt")));
            QCOMPARE(list->selectedItems().size(), 1);
            QCOMPARE(list->selectedItems().front()->text(), QStringLiteral("a.txt"));
            QCOMPARE(list->currentItem()->text(), QStringLiteral("a.txt"));
        }
        if (writesRefused) {
            // The backup is the first file a save with auto-backup writes, so its name is the one
            // reported.
            QCOMPARE(
                statusText(f),
                QStringLiteral("保存备忘录内容到文件失败！@_@ 无法写入文件：备忘录(20240210090503备份).txt"));
        }
        // The note stays in every row because the shown file is not the memo file.
        QVERIFY(note->isVisible());

        // Back on the memo file, the note goes.
        f.files.refuseWrites = false;
        f.boxes.answers = {shell::Answer::No};
        clickFile(list->count() - 1);
        // The last row is the memo file. Choosing it hides the note and clears the save button's
        // tool tip.
        QCOMPARE(list->currentItem()->text(), kMemoName);
        QCOMPARE(path->text(), QDir::toNativeSeparators(f.runDirectory() + QLatin1Char('/') + kMemoName));
        QVERIFY(note->isHidden());
        QCOMPARE(control(f, "D按钮_保存")->toolTip(), QString());
    }

    // Every save reads the list again: the memo file's first save and each backup show at once,
    // and the file shown stays selected.
    void savesShowTheirFilesInTheListAtOnce()
    {
        // The memo file does not exist yet, so only a.txt is listed.
        WindowFixture f({{QStringLiteral("a.txt"), "aa"}});
        clickNav(f, 5);
        auto* list = control<QListWidget>(f, "D文件框");
        const auto names = [list] {
            QStringList all;
            for (int i = 0; i < list->count(); ++i) {
                all << list->item(i)->text();
            }
            return all;
        };
        QCOMPARE(names(), QStringList{QStringLiteral("a.txt")});
        list->setCurrentRow(0);
        control<QCheckBox>(f, "D选择框_自动备份")->setChecked(true);
        // The first save creates the memo file without a backup. The refilled list keeps a.txt
        // selected.
        QTest::mouseClick(control(f, "D按钮_保存"), Qt::LeftButton);
        QCOMPARE(names(), (QStringList{QStringLiteral("a.txt"), kMemoName}));
        QCOMPARE(list->selectedItems().size(), 1);
        QCOMPARE(list->selectedItems().front()->text(), QStringLiteral("a.txt"));

        // Moving the clock on a second gives this backup a name of its own.
        f.clock.time.second = 4;
        QTest::mouseClick(control(f, "D按钮_保存"), Qt::LeftButton);
        // The backup sorts between a.txt and the memo file.
        QCOMPARE(names(), (QStringList{QStringLiteral("a.txt"),
                                       QStringLiteral("备忘录(20240210090504备份).txt"), kMemoName}));
        QCOMPARE(list->selectedItems().front()->text(), QStringLiteral("a.txt"));
        QVERIFY(f.boxes.asked.empty()); // refilling the list opened nothing
        QCOMPARE(memoBox(f)->toPlainText(), QStringLiteral("aa"));

        // A report sent from another page is saved too, and its backup shows.
        f.clock.time.second = 5;
        f.window().memoPage().appendReport(text::fromUtf8("报告"), 3);
        // The list now holds a.txt, two backups and the memo file.
        QCOMPARE(list->count(), 4);
        QVERIFY(
            !list->findItems(QStringLiteral("备忘录(20240210090505备份).txt"), Qt::MatchExactly).isEmpty());
    }

    void deleteConfirmedRemovesTheSelectedFileOrFails()
    {
        WindowFixture f({{kMemoName, gbkBytes("备忘")}, {QStringLiteral("a.txt"), "aa"}});
        clickNav(f, 5);
        auto* list = control<QListWidget>(f, "D文件框");
        auto* path = control<QLineEdit>(f, "D编辑框_路径");
        QCOMPARE(list->count(), 2);

        // Nothing selected: the question names the folder itself, and confirming fails.
        QVERIFY(list->selectedItems().isEmpty());
        f.boxes.answers = {shell::Answer::Ok, shell::Answer::Ok};
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(f.boxes.asked.size(), std::size_t(2));
        QVERIFY(f.boxes.asked[0].text == gbk("确认彻底删除此文件？\r\n\r\n") + (f.runDirectory() + "/").toStdString());
        // The question offers OK and Cancel. The follow-up notice has a single OK and the
        // information icon.
        QVERIFY(f.boxes.asked[0].buttons == shell::Buttons::OkCancel);
        QVERIFY(f.boxes.asked[1].text == gbk("删除失败"));
        QVERIFY(f.boxes.asked[1].caption == gbk("信息："));
        QVERIFY(f.boxes.asked[1].buttons == shell::Buttons::Ok);
        QVERIFY(f.boxes.asked[1].icon == shell::Icon::Information);
        QCOMPARE(list->count(), 2);
        QCOMPARE(memoBox(f)->toPlainText(), QStringLiteral("备忘"));
        QVERIFY(QDir(f.runDirectory()).exists());

        // a.txt selected and shown: OK deletes it, says so, refreshes the list and shows the memo file again.
        list->setCurrentRow(0);
        QCOMPARE(list->currentItem()->text(), QStringLiteral("a.txt"));
        QCOMPARE(memoBox(f)->toPlainText(), QStringLiteral("aa"));
        QCOMPARE(path->text(), f.runDirectory() + QStringLiteral("/a.txt"));
        f.boxes.asked.clear();
        f.boxes.answers = {shell::Answer::Ok, shell::Answer::Ok};
        QTest::keyClick(list, Qt::Key_Delete);
        QVERIFY(!QFile::exists(f.runDirectory() + QStringLiteral("/a.txt")));
        QCOMPARE(f.boxes.asked.size(), std::size_t(2));
        QVERIFY(f.boxes.asked[0].text == gbk("确认彻底删除此文件？\r\n\r\n") + (f.runDirectory() + "/a.txt").toStdString());
        QVERIFY(f.boxes.asked[1].text == gbk("删除成功"));
        QVERIFY(f.boxes.asked[1].caption == gbk("信息："));
        // After the deletion only the memo file is left, and it is loaded into the box again.
        QCOMPARE(list->count(), 1);
        QCOMPARE(list->item(0)->text(), kMemoName);
        QCOMPARE(path->text(), f.runDirectory() + QLatin1Char('/') + kMemoName);
        QCOMPARE(memoBox(f)->toPlainText(), QStringLiteral("备忘"));
    }

    void statusLineMovesNothing()
    {
        WindowFixture f;
        clickNav(f, 5);
        auto* status = control<QLabel>(f, "D标签_备忘录提示");
        const QList<QWidget*> around = {control<QListWidget>(f, "D文件框"), control<QCheckBox>(f, "D选择框_自动备份"),
                                        control(f, "D按钮_保存"), memoBox(f), control<QLineEdit>(f, "D编辑框_路径")};
        const auto geometries = [&] {
            QList<QRect> all;
            for (QWidget* w : around) {
                all << w->geometry();
            }
            return all;
        };
        // The status label starts hidden. Showing it must not move any of the five widgets around
        // it.
        QVERIFY(status->isHidden());
        const QList<QRect> before = geometries();
        for (const QString& message : {QStringLiteral("保存备忘录内容到文件成功！＾_＾"),
                                       QStringLiteral("保存备忘录内容到文件失败！@_@ 请重新进行保存！")}) {
            f.window().memoPage().showMemoStatus(text::fromUtf8(message.toUtf8().constData()));
            QVERIFY(status->isVisible());
            // Processing events lets any layout change take effect before the geometries are
            // compared.
            QApplication::processEvents();
            QCOMPARE(geometries(), before);
            // The whole message shows in its place.
            const QRect needed = status->fontMetrics().boundingRect(QRect(0, 0, status->contentsRect().width(), 1000),
                                                                    Qt::TextWordWrap, message);
            QVERIFY2(needed.height() <= status->contentsRect().height(), qPrintable(message));
        }
    }

    void contextMenuCommandsActOnTheMemo()
    {
        WindowFixture f;
        f.window().setCurrentPage(4);
        QPlainTextEdit* box = memoBox(f);
        typeAtEnd(box, QStringLiteral("05 17 29"));
        auto* menu = control<QMenu>(f, "右键菜单");
        QStringList items;
        // Separators are recorded as "-" so the order of groups is checked as well.
        for (QAction* action : menu->actions()) {
            items << (action->isSeparator() ? QStringLiteral("-") : action->text());
        }
        QCOMPARE(items, (QStringList{"★将所选号码在挑码面版上显示★", "-", "撤消(&Z)", "-", "剪切(&X)", "复制(&C)",
                                     "粘贴(&V)", "删除(&D)", "-", "全选(&A)"}));

        // The context-menu request of a right press opens it beside the pointer.
        const QPoint at(30, 12);
        // Sends the event straight to the viewport with local and global positions, as a right
        // press would.
        QContextMenuEvent request(QContextMenuEvent::Mouse, at, box->viewport()->mapToGlobal(at));
        QApplication::sendEvent(box->viewport(), &request);
        // QTRY_VERIFY waits in case the menu opens only after queued events run.
        QTRY_VERIFY(menu->isVisible());
        // The menu opens 3 pixels right of and below the pointer.
        QCOMPARE(menu->pos(), box->viewport()->mapToGlobal(at) + QPoint(3, 3));
        menu->hide();

        // Triggers every action whose text matches, not only the first one found.
        const auto command = [menu](const char* text) {
            for (QAction* action : menu->actions()) {
                if (action->text() == QString::fromUtf8(text)) {
                    action->trigger();
                }
            }
        };
        command("全选(&A)");
        QCOMPARE(box->textCursor().selectedText(), QStringLiteral("05 17 29"));
        command("★将所选号码在挑码面版上显示★");
        // The selected numbers are copied into A编辑框_杀码出码 on another page.
        QCOMPARE(control<QPlainTextEdit>(f, "A编辑框_杀码出码")->toPlainText(), QStringLiteral("05 17 29"));
        command("复制(&C)");
        // Delete removes the selection, and undo brings it back.
        command("删除(&D)");
        QCOMPARE(box->toPlainText(), QString());
        command("撤消(&Z)");
        QCOMPARE(box->toPlainText(), QStringLiteral("05 17 29"));
        command("全选(&A)");
        command("剪切(&X)");
        QCOMPARE(box->toPlainText(), QString());
        command("粘贴(&V)");
        command("粘贴(&V)");
        // Cut fills the clipboard, and each paste adds the whole text, so two pastes give it
        // twice.
        QCOMPARE(box->toPlainText(), QStringLiteral("05 17 2905 17 29"));
    }

    // A run folder the program cannot write: every write of the memo page says so, naming its
    // file, and no text is lost; a close whose save fails keeps the window open on the memo.
    void refusedWritesAreReportedAndLoseNothing()
    {
        WindowFixture f({{kMemoName, "old"}});
        f.files.refuseWrites = true;
        f.window().setCurrentPage(4);
        auto* backup = control<QCheckBox>(f, "D选择框_自动备份");
        // Turning auto-backup on cannot be written to the ini, and the status line names the ini.
        QTest::mouseClick(backup, Qt::LeftButton, {}, QPoint(8, backup->height() / 2));
        QCOMPARE(statusText(f), QStringLiteral("保存失败！@_@ 无法写入文件：Borvane.ini"));
        QVERIFY(backup->isChecked()); // the option holds for this run

        typeAtEnd(memoBox(f), QStringLiteral("new"));
        // With auto-backup on and an old memo file present, the backup is the first write, so its
        // name is reported.
        QTest::mouseClick(control(f, "D按钮_保存"), Qt::LeftButton);
        QCOMPARE(statusText(f),
                 QStringLiteral("保存备忘录内容到文件失败！@_@ 无法写入文件：备忘录(20240210090503备份).txt"));
        QTest::mouseClick(backup, Qt::LeftButton, {}, QPoint(8, backup->height() / 2));
        // With auto-backup now off, the failure text no longer names a file.
        QTest::mouseClick(control(f, "D按钮_保存"), Qt::LeftButton);
        QCOMPARE(statusText(f), QStringLiteral("保存备忘录内容到文件失败！@_@ 请重新进行保存！"));
        QCOMPARE(readRunFile(f, kMemoName), QByteArray("old"));
        QVERIFY(backups(f).isEmpty());

        f.window().setCurrentPage(0);
        f.boxes.answers = {shell::Answer::Yes};
        // The close question's Yes tries a save that fails. close() then returns false and the
        // memo page, tab 4, is shown again.
        QVERIFY(!f.window().close());
        QVERIFY(f.window().isVisible());
        QCOMPARE(control<QTabWidget>(f, "AAAAA高级选择夹")->currentIndex(), 4);
        QCOMPARE(statusText(f), QStringLiteral("保存备忘录内容到文件失败！@_@ 请重新进行保存！"));
        // The text typed at the end of the loaded file is still in the box.
        QCOMPARE(memoBox(f)->toPlainText(), QStringLiteral("oldnew"));

        // Once the folder takes writes again, the same answer saves and closes.
        f.files.refuseWrites = false;
        f.boxes.answers = {shell::Answer::Yes};
        QVERIFY(f.window().close());
        QCOMPARE(readRunFile(f, kMemoName), QByteArray("oldnew"));
    }

    void closeQuestionSavesThroughTheMemo()
    {
        WindowFixture f;
        // Auto-backup is set before the memo file is written, and the window has already loaded
        // with no memo file, so the box starts empty.
        control<QCheckBox>(f, "D选择框_自动备份")->setChecked(true);
        writeRunFile(f, kMemoName, "old");
        typeAtEnd(memoBox(f), QStringLiteral("new"));
        f.boxes.answers = {shell::Answer::Yes};
        QVERIFY(f.window().close());
        // Yes at the close question saves the shown text, which replaces the file written after
        // start-up, and backs up "old".
        QCOMPARE(readRunFile(f, kMemoName), QByteArray("new"));
        QCOMPARE(backups(f).size(), 1);
        QCOMPARE(readRunFile(f, backups(f).front()), QByteArray("old"));
    }
};

QTEST_MAIN(MemoTest)
#include "tst_memo.moc"
