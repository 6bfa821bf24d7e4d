// The records page through the real window: the grid's columns and colours, the page entry, the
// update from a real maker's server on 127.0.0.1 and the restore from the backup, refused
// downloads, a silent server, off line, the grid's colour and font size, and a record file
// replaced while the process is killed.

#include "support/test_window.h"

#include "board/ball_pictures.h"
#include "kit/maker_server.h"
#include "platform/local_files.h"
#include "records/rc4.h"
#include "records/record_csv.h"
#include "records/record_file.h"
#include "platform/lunar_calendar.h"
#include "ui/records/add_draws_dialog.h"
#include "text/gbk.h"
#include "ui/main_window.h"
#include "ui/records/record_appearance_controls.h"
#include "ui/records/record_table_model.h"
#include "ui/records/record_table_view.h"
#include "ui/records/records_page.h"

#include <QAbstractItemModelTester>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>

using namespace helvord;
using namespace helvord::testing;

namespace {

const QString kRecordName = QStringLiteral("开奖记录.Vyx");
const QString kBackupName = QStringLiteral("开奖记录.Vyx.bak");
const QString kIniName = QStringLiteral("Borvane.ini");

QByteArray bytesOf(const std::string& s)
{
    return QByteArray(s.data(), qsizetype(s.size()));
}

// A record line (UTF-8 in, GBK out): key, date, flats in drawing order, special, zodiac, element.
std::string line(const char* key, const char* special = "49", const char* zodiac = "龙", const char* element = "土",
                 const char* flats = "05,12,34,01,45,23", const char* date = "20240118")
{
    return text::fromUtf8(std::string(key) + "," + date + "," + flats + "," + special + "," + zodiac + "," + element);
}

// Draws 2024001 .. 2024000+n with a special number cycling through 01..49.
std::vector<std::string> draws(int n, int firstSpecial = 1)
{
    static const char* zodiacs[] = {"鼠", "牛", "虎", "兔", "龙", "蛇", "马", "羊", "猴", "鸡", "狗", "猪"};
    std::vector<std::string> lines;
    for (int i = 1; i <= n; ++i) {
        const std::string key = "2024" + QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')).toStdString();
        const std::string special = twoDigits((firstSpecial + i - 2) % 49 + 1).toStdString();
        lines.push_back(line(key.c_str(), special.c_str(), zodiacs[i % 12], "金"));
    }
    return lines;
}

QByteArray gbkText(const char* utf8)
{
    return bytesOf(text::fromUtf8(utf8));
}

QByteArray iniWithDetails(bool on, const char* extra = "")
{
    return gbkText((std::string("[开奖记录参数]\r\n开奖记录显示详细项目=") + (on ? "真" : "假") + "\r\n" + extra).c_str());
}

// The program's window in a temporary run directory, talking to a server on 127.0.0.1.
class RecordsWindow {
public:
    // serverBase empty: a maker's server over a temporary folder of its own.
    explicit RecordsWindow(const QList<QPair<QString, QByteArray>>& runFiles = {}, std::string serverBase = {})
    {
        for (const auto& [fileName, bytes] : runFiles) {
            writeRun(fileName, bytes);
        }
        QDir(serverDir_.path()).mkpath(QStringLiteral("soft"));
        if (serverBase.empty()) {
            server_ = std::make_unique<kit::MakerServer>(serverDir_.path().toStdString());
            serverBase = server_->baseUrl();
        }
        connection.online = true;
        ui::WindowServices services =
            doubledServices(runDir_.path(), serverBase, boxes, connection, clipboard, clock, nullptr);
        services.config.webAddressLine = text::fromUtf8("官方网址：127.0.0.1");
        services.files = &files;
        window_ = std::make_unique<ui::MainWindow>(services);
        window_->show();
        if (!QTest::qWaitForWindowExposed(window_.get())) {
            qWarning("window not exposed");
        }
        window_->start();
    }

    ui::MainWindow& window() { return *window_; }
    ui::RecordsPage& page() { return window_->recordsPage(); }
    kit::MakerServer& server() { return *server_; }
    ui::RecordTableView* grid() { return findNamed<ui::RecordTableView>(window_.get(), QStringLiteral("G高级表格")); }
    ui::RecordTableModel* model() { return grid()->recordModel(); }
    QPushButton* button(const char* name) { return findNamed<QPushButton>(window_.get(), QString::fromUtf8(name)); }
    QLabel* status() { return findNamed<QLabel>(window_.get(), QStringLiteral("G标签_开奖记录提示")); }
    // The caption of the status label while it is shown (on whatever page is current).
    QString statusText() { return status()->isHidden() ? QString() : status()->text(); }

    void showRecords()
    {
        findNamed<QToolButton>(window_.get(), QStringLiteral("图形按钮6_开奖记录"))->click();
    }
    // Clicks 更新数据 and waits until the update has ended (the buttons are enabled again).
    void update(int timeoutMs = 15000)
    {
        button("G按钮_更新数据")->click();
        QTRY_VERIFY_WITH_TIMEOUT(button("G按钮_更新数据")->isEnabled(), timeoutMs);
    }
    void publish(const QByteArray& body)
    {
        QFile file(serverDir_.filePath(QStringLiteral("soft/kaijiangjilu.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(body);
    }
    void writeRun(const QString& name, const QByteArray& bytes)
    {
        QFile file(runDir_.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray readRun(const QString& name)
    {
        QFile file(runDir_.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    bool runFileExists(const QString& name) { return QFile::exists(runDir_.filePath(name)); }
    QString runDirectory() const { return runDir_.path(); }

    // Texts of the grid's column c, row by row.
    QStringList column(int c)
    {
        QStringList texts;
        for (int r = 0; r < model()->rowCount(); ++r) {
            texts << model()->index(r, c).data().toString();
        }
        return texts;
    }

    ScriptedMessageBoxes boxes;
    FakeConnectionTest connection;
    FakeClipboard clipboard;
    FakeClock clock;
    RefusingFiles files; // files.refuseWrites: a run folder the program cannot write

private:
    QTemporaryDir runDir_;
    QTemporaryDir serverDir_;
    std::unique_ptr<kit::MakerServer> server_;
    std::unique_ptr<ui::MainWindow> window_;
};

QColor backgroundOf(const QModelIndex& index)
{
    return index.data(Qt::BackgroundRole).value<QBrush>().color();
}

// A socket on 127.0.0.1 that the kernel completes connections for, and that never answers.
struct SilentServer {
    SilentServer()
    {
        fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 16) != 0
            || getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            qFatal("cannot listen on 127.0.0.1");
        }
        url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    }
    ~SilentServer() { close(fd); }
    int fd = -1;
    std::string url;
};

// The maker's record file of a draw table (the rows after the header line), with the zodiac and
// element of each draw's lunar year, as helvord-cli encrypt-records makes it.
QByteArray makerFile(const char* rows)
{
    std::string error;
    const auto table = records::parseDrawCsv(std::string(records::kDrawCsvHeader) + "\n" + rows, error);
    const auto text = records::buildRecordText(*table, platform::lunarCycleYear, error);
    return bytesOf(records::rc4(records::defaultRecordPassword(), *text));
}

const char* const kFirstRows = "2024-02-06,2024,15,3,7,13,18,19,31,23\n"
                               "2024-02-08,2024,16,5,7,9,20,22,25,13\n";
const char* const kSeventeenth = "2024-02-14,2024,17,10,12,13,24,25,48,15\n";
const char* const kLaterRows = "2024-02-17,2024,18,8,28,33,36,37,46,4\n"
                               "2024-02-20,2024,19,2,18,34,35,37,49,33\n";

} // namespace

class RecordsTest : public QObject {
    Q_OBJECT

private slots:
    // The grid's cells for the worked examples: texts, colours and the ball picture.
    void gridColumnsAndColours()
    {
        RecordsWindow w({{kIniName, iniWithDetails(true)},
                         {kRecordName, recordFileOf({line("2024018"), line("2024019", "10", "牛", "水"),
                                                     line("2024020", "24", "猪", "金", "01,02,03,04,05,06"),
                                                     line("2024021", "25", "鼠", "火")})}});
        QAbstractItemModelTester tester(w.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        w.showRecords();
        auto* model = w.model();
        QCOMPARE(model->columnCount(), 19);
        QCOMPARE(model->rowCount(), 4);
        QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("年份/期数"));
        QCOMPARE(model->headerData(18, Qt::Horizontal).toString(), QStringLiteral("家野"));
        QCOMPARE(w.grid()->columnWidth(3), 160);
        QCOMPARE(w.grid()->columnWidth(18), 70);

        const QStringList first = {"1", "2024018", "20240118", "01 05 12 23 34 45 ", "05,12,34,01,45,23", "", "龙",
                                   "土", "169", "4头", "9尾", "13合", "单", "大", "绿", "合单", "合大", "大尾", "野兽"};
        for (int c = 0; c < 19; ++c) {
            QCOMPARE(model->index(0, c).data().toString(), first[c]);
        }
        const QColor grey(192, 192, 192), light(236, 236, 236);
        QCOMPARE(backgroundOf(model->index(0, 12)), grey);
        QCOMPARE(backgroundOf(model->index(0, 13)), grey);
        QCOMPARE(backgroundOf(model->index(0, 14)), QColor(0, 224, 128));
        QCOMPARE(backgroundOf(model->index(0, 18)), light);
        QVERIFY(!model->index(0, 11).data(Qt::BackgroundRole).isValid());

        // Special number 10: 1头 0尾 1合 双 小 蓝 合单 合小 小尾, 家畜 on 牛.
        QCOMPARE(w.column(9)[1] + w.column(10)[1] + w.column(11)[1] + w.column(12)[1] + w.column(13)[1]
                     + w.column(14)[1] + w.column(15)[1] + w.column(16)[1] + w.column(17)[1] + w.column(18)[1],
                 QStringLiteral("1头0尾1合双小蓝合单合小小尾家畜"));
        QCOMPARE(backgroundOf(model->index(1, 14)), QColor(0, 136, 255));
        QCOMPARE(backgroundOf(model->index(1, 12)), light);
        // The bounds: 24 小 and 25 大, digit sums 6 合小 and 7 合大, tails 4 小尾 and 5 大尾.
        QCOMPARE(w.column(13).mid(2), QStringList({"小", "大"}));
        QCOMPARE(w.column(16).mid(2), QStringList({"合小", "合大"}));
        QCOMPARE(w.column(17).mid(2), QStringList({"小尾", "大尾"}));
        QCOMPARE(w.column(8)[2], QStringLiteral("45"));
        QCOMPARE(backgroundOf(model->index(2, 14)), QColor(255, 128, 192));

        // Column 5: the pick board's live ball of the special number, drawn centred.
        QImage expected;
        const std::string_view gif = board::BallPictures::live(49);
        QVERIFY(expected.loadFromData(reinterpret_cast<const uchar*>(gif.data()), int(gif.size()), "GIF"));
        const QPixmap ball = model->index(0, 5).data(Qt::DecorationRole).value<QPixmap>();
        QCOMPARE(ball.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 QPixmap::fromImage(expected).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied));
        QCOMPARE(model->index(1, 5).data(Qt::AccessibleTextRole).toString(), QStringLiteral("10"));
        QCOMPARE(model->index(0, 5).data(Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::Alignment(Qt::AlignCenter));
    }

    // 19 columns at start-up, but the box unchecked when the rows are filled: no detailed texts
    // and no colours. Without the setting the grid has 8 columns.
    void detailedItemsFollowTheBoxAndTheSetting()
    {
        {
            RecordsWindow w(
                {{kIniName, iniWithDetails(true)}, {kRecordName, recordFileOf({line("2024018")})}});
            findNamed<QCheckBox>(&w.window(), QStringLiteral("F选择框_开奖记录显示详细项目"))->setChecked(false);
            w.showRecords();
            QCOMPARE(w.model()->columnCount(), 19);
            for (int c = 8; c < 19; ++c) {
                QVERIFY2(w.model()->index(0, c).data().toString().isEmpty(), qPrintable(QString::number(c)));
                QVERIFY(!w.model()->index(0, c).data(Qt::BackgroundRole).isValid());
            }
            QCOMPARE(w.model()->index(0, 7).data().toString(), QStringLiteral("土"));
        }
        RecordsWindow plain(
            {{kIniName, iniWithDetails(false)}, {kRecordName, recordFileOf({line("2024018")})}});
        plain.showRecords();
        QCOMPARE(plain.model()->columnCount(), 8);
    }

    // The page entry: an error without a record file, the records loaded on the first visit only,
    // the focus on the newest draw.
    void pageEntryLoadsOnce()
    {
        RecordsWindow w;
        QSignalSpy changed(&w.page(), &ui::RecordsPage::historyChanged);
        w.showRecords();
        QCOMPARE(w.window().pages()->currentIndex(), 5);
        QCOMPARE(w.statusText(), QStringLiteral("错误！找不到开奖记录，请更新数据。"));
        QCOMPARE(w.model()->rowCount(), 0);
        QCOMPARE(changed.count(), 0);

        w.writeRun(kRecordName, recordFileOf(draws(30)));
        w.showRecords();
        QCOMPARE(w.statusText(), QStringLiteral("导入开奖记录成功！^_^"));
        QCOMPARE(w.model()->rowCount(), 30);
        QCOMPARE(w.page().history().size(), std::size_t(30));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(w.grid()->currentIndex().row(), 29);
        QCOMPARE(w.grid()->currentIndex().column(), 0);
        QVERIFY(w.grid()->hasFocus());
        QCOMPARE(w.column(0).last(), QStringLiteral("30"));

        w.writeRun(kRecordName, recordFileOf(draws(31)));
        w.showRecords();
        QCOMPARE(w.model()->rowCount(), 30);
        QCOMPARE(changed.count(), 1);
    }

    // Record files that are no good: shown as far as they go, never a crash.
    void badRecordFiles_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("rows");
        QTest::newRow("empty") << QByteArray() << 0;
        std::string zeroFirst(1, '\0');
        zeroFirst += line("2024001");
        QTest::newRow("text ends at once") << bytesOf(records::rc4(records::defaultRecordPassword(), zeroFirst)) << 0;
        const QByteArray whole = recordFileOf(draws(3));
        QTest::newRow("truncated") << whole.left(whole.size() - 20) << 3;
        QTest::newRow("short, long and not GBK lines")
            << bytesOf(records::rc4(records::defaultRecordPassword(),
                                    "2024\r\n" + line("2024002") + std::string(5000, 'x') + "\r\n\x81\xff\xfe\x80\x81"))
            << 3;
        std::string noise(3 * 1024 * 1024, '\0');
        unsigned state = 12345;
        for (char& c : noise) {
            state = state * 1103515245u + 12345u;
            c = char(state >> 24);
        }
        QTest::newRow("noise") << bytesOf(noise) << -1;
    }
    void badRecordFiles()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, rows);
        RecordsWindow w({{kIniName, iniWithDetails(true)}, {kRecordName, file}});
        w.showRecords();
        if (rows >= 0) {
            QCOMPARE(w.model()->rowCount(), rows);
        }
        if (w.model()->rowCount() == 0) {
            QCOMPARE(w.statusText(), QStringLiteral("读取开奖记录失败！@_@ 请重新更新或检查网络连接！"));
        } else {
            QCOMPARE(w.statusText(), QStringLiteral("导入开奖记录成功！^_^"));
        }
        // Every cell of the first and the last rows can be asked for and drawn.
        for (int r : {0, w.model()->rowCount() - 1}) {
            for (int c = 0; r >= 0 && c < w.model()->columnCount(); ++c) {
                for (int role : {Qt::DisplayRole, Qt::DecorationRole, Qt::BackgroundRole, Qt::AccessibleTextRole}) {
                    w.model()->index(r, c).data(role);
                }
            }
        }
        QVERIFY(!w.grid()->grab().isNull());
    }

    // Update and restore against the maker's server, with the backup rule.
    void updateAndRestoreSequence()
    {
        RecordsWindow w;
        QAbstractItemModelTester tester(w.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy changed(&w.page(), &ui::RecordsPage::historyChanged);
        const QByteArray a = recordFileOf(draws(3)), b = recordFileOf(draws(5)), c = recordFileOf(draws(6));

        // First update: no record file, no backup.
        w.publish(a);
        w.button("G按钮_更新数据")->click();
        QVERIFY(!w.button("G按钮_更新数据")->isEnabled());
        QVERIFY(!w.button("G按钮_恢复")->isEnabled());
        QTRY_VERIFY(w.button("G按钮_更新数据")->isEnabled());
        QVERIFY(w.button("G按钮_恢复")->isEnabled());
        QCOMPARE(w.statusText(), QStringLiteral("更新开奖记录成功！^_^"));
        QCOMPARE(w.readRun(kRecordName), a);
        QVERIFY(!w.runFileExists(kBackupName));
        QCOMPARE(w.model()->rowCount(), 3);
        QCOMPARE(changed.count(), 1);

        w.button("G按钮_恢复")->click();
        QCOMPARE(w.statusText(), QStringLiteral("找不到备份文件！@_@ 恢复失败！"));
        QCOMPARE(w.readRun(kRecordName), a);

        // Second update: the first file becomes the backup. Third: the backup stays.
        w.publish(b);
        w.update();
        QCOMPARE(w.statusText(), QStringLiteral("更新开奖记录成功！^_^"));
        QCOMPARE(w.readRun(kBackupName), a);
        QCOMPARE(w.readRun(kRecordName), b);
        QCOMPARE(w.model()->rowCount(), 5);
        QCOMPARE(w.grid()->currentIndex().row(), 4);
        w.publish(c);
        w.update();
        QCOMPARE(w.readRun(kBackupName), a);
        QCOMPARE(w.readRun(kRecordName), c);
        QCOMPARE(w.column(1).last(), QStringLiteral("2024006"));

        // The same last draw again.
        w.update();
        QCOMPARE(w.statusText(), QStringLiteral("开奖记录是最新的！"));
        QCOMPARE(w.readRun(kRecordName), c);
        QCOMPARE(changed.count(), 4);

        // Restore: the backup (three draws fewer, asked first) and the record file exchange
        // places, the grid shows the restored file.
        w.boxes.answers = {shell::Answer::Yes};
        w.button("G按钮_恢复")->click();
        QCOMPARE(w.boxes.asked.size(), std::size_t(1));
        QCOMPARE(w.statusText(), QStringLiteral("恢复到上一次备份成功！^_^"));
        QCOMPARE(w.readRun(kRecordName), a);
        QCOMPARE(w.readRun(kBackupName), c);
        QCOMPARE(w.model()->rowCount(), 3);
        QCOMPARE(w.page().history().size(), std::size_t(3));
        QCOMPARE(changed.count(), 5);

        // An update now keeps the backup it finds: the newer file the restore put there.
        w.update();
        QCOMPARE(w.readRun(kRecordName), c);
        QCOMPARE(w.readRun(kBackupName), c);
        QCOMPARE(w.model()->rowCount(), 6);
    }

    // 恢复 through the page: the question before losing draws (No changes nothing), the exchange
    // of the two files, and a second 恢复 that undoes the first.
    void restoreExchangesTheFilesAndAsksBeforeLosingDraws()
    {
        const QByteArray current = recordFileOf(draws(5)), older = recordFileOf(draws(2));
        RecordsWindow w({{kRecordName, current}, {kBackupName, older}});
        w.showRecords();
        QCOMPARE(w.model()->rowCount(), 5);
        const QString loadedText = w.statusText();

        w.boxes.answers = {shell::Answer::No};
        w.button("G按钮_恢复")->click();
        QCOMPARE(w.boxes.asked.size(), std::size_t(1));
        const ScriptedMessageBoxes::Asked& asked = w.boxes.asked[0];
        QVERIFY(asked.text ==
                gbk("备份中的开奖记录比当前的少 3 期（备份最新一期：2024002，当前最新一期：2024005），"
                    "确定恢复吗？"));
        QVERIFY(asked.caption == gbk("提醒"));
        QVERIFY(asked.buttons == shell::Buttons::YesNoDefaultNo);
        QVERIFY(asked.icon == shell::Icon::Question);
        QCOMPARE(w.readRun(kRecordName), current);
        QCOMPARE(w.readRun(kBackupName), older);
        QCOMPARE(w.model()->rowCount(), 5);
        QCOMPARE(w.column(1).last(), QStringLiteral("2024005"));
        QCOMPARE(w.statusText(), loadedText); // no failure reported

        w.boxes.answers = {shell::Answer::Yes};
        w.button("G按钮_恢复")->click();
        QCOMPARE(w.boxes.asked.size(), std::size_t(2));
        QCOMPARE(w.statusText(), QStringLiteral("恢复到上一次备份成功！^_^"));
        QCOMPARE(w.readRun(kRecordName), older);
        QCOMPARE(w.readRun(kBackupName), current);
        QVERIFY(!w.runFileExists(QStringLiteral("开奖记录.Vyx.tmp")));
        QCOMPARE(w.column(1), QStringList({"2024001", "2024002"}));

        // The backup now holds more draws: no question, and the first file is back.
        w.button("G按钮_恢复")->click();
        QCOMPARE(w.boxes.asked.size(), std::size_t(2));
        QCOMPARE(w.statusText(), QStringLiteral("恢复到上一次备份成功！^_^"));
        QCOMPARE(w.readRun(kRecordName), current);
        QCOMPARE(w.readRun(kBackupName), older);
        QCOMPARE(w.model()->rowCount(), 5);
        QCOMPARE(QDir(w.runDirectory()).entryList(QDir::Files | QDir::Hidden),
                 QStringList({kIniName, kRecordName, kBackupName}));
    }

    // A corrected line is rewritten even when the last draw is the same; rows beyond a shorter
    // file go.
    void staleRowsAreRewrittenOrRemoved()
    {
        RecordsWindow w({{kIniName, iniWithDetails(true)},
                         {kRecordName, recordFileOf({line("2024001", "07"), line("2024002", "08"),
                                                     line("2024003", "09")})}});
        w.showRecords();
        QCOMPARE(w.column(8), QStringList({"127", "128", "129"}));

        w.publish(recordFileOf({line("2024001", "07"), line("2024002", "40", "牛"), line("2024003", "09")}));
        w.update();
        QCOMPARE(w.statusText(), QStringLiteral("开奖记录是最新的！"));
        QCOMPARE(w.column(8), QStringList({"127", "160", "129"}));
        QCOMPARE(w.column(6)[1], QStringLiteral("牛"));
        QCOMPARE(w.model()->index(1, 5).data(Qt::AccessibleTextRole).toString(), QStringLiteral("40"));

        w.publish(recordFileOf({line("2024001", "07"), line("2024002", "40", "牛")}));
        w.update();
        QCOMPARE(w.statusText(), QStringLiteral("更新开奖记录成功！^_^"));
        QCOMPARE(w.column(1), QStringList({"2024001", "2024002"}));
        QCOMPARE(w.grid()->currentIndex().row(), 1);
    }

    // Downloads that are no record file change nothing.
    void refusedDownloads_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("published");
        // Well-formed lines whose file has exactly 1308 bytes.
        std::string padded = line("2024004");
        padded.insert(41, std::string(1308 - padded.size() - 2, 'x'));
        QTest::newRow("1308 bytes") << recordFileOf({padded}) << true;
        QTest::newRow("html page") << QByteArray("<!DOCTYPE html><html><head><title>Wi-Fi login</title></head>"
                                                 "<body><form>Sign in</form></body></html>")
                                   << true;
        QTest::newRow("garbage") << QByteArray(4000, '\x37') << true;
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("no file on the server") << QByteArray() << false;
    }
    void refusedDownloads()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, published);
        const QByteArray current = recordFileOf(draws(3));
        RecordsWindow w({{kRecordName, current}});
        w.showRecords();
        if (published) {
            w.publish(body);
        }
        w.update();
        QCOMPARE(w.statusText(), QStringLiteral("读取开奖记录失败！@_@ 请重新更新或检查网络连接！"));
        QCOMPARE(w.readRun(kRecordName), current);
        QVERIFY(!w.runFileExists(kBackupName));
        QCOMPARE(w.model()->rowCount(), 3);
    }

    void offLine()
    {
        RecordsWindow w;
        w.connection.online = false;
        w.publish(recordFileOf(draws(3)));
        w.update();
        QCOMPARE(w.statusText(), QStringLiteral("未与互联网连接！@_@ 请检查网络连接！"));
        QVERIFY(!w.runFileExists(kRecordName));
        QCOMPARE(w.model()->rowCount(), 0);
    }

    // A server that accepts and never answers: the window keeps running its events, both buttons
    // stay disabled, and the update fails within 30 seconds.
    void silentServer()
    {
        SilentServer silent;
        RecordsWindow w({}, silent.url);
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        ticker.start(100);
        QElapsedTimer clock;
        clock.start();
        w.button("G按钮_更新数据")->click();
        QTest::qWait(1000);
        QVERIFY(!w.button("G按钮_更新数据")->isEnabled());
        QVERIFY(!w.button("G按钮_恢复")->isEnabled());
        QVERIFY2(ticks >= 5, "the event loop ran during the download");
        QTRY_VERIFY_WITH_TIMEOUT(w.button("G按钮_更新数据")->isEnabled(), 30000);
        QVERIFY(clock.elapsed() < 30000);
        QCOMPARE(w.statusText(), QStringLiteral("读取开奖记录失败！@_@ 请重新更新或检查网络连接！"));
        QVERIFY(!w.runFileExists(kRecordName));
    }

    // A server that holds its answer: from the click on, the label says that the record file is
    // being checked, and nothing hides it before the result replaces it.
    void checkingIsShownUntilTheResult()
    {
        RecordsWindow w({{kRecordName, recordFileOf(draws(3))}});
        w.showRecords();
        QCOMPARE(w.statusText(), QStringLiteral("导入开奖记录成功！^_^"));
        w.publish(recordFileOf(draws(4)));
        w.server().hold();
        w.button("G按钮_更新数据")->click();
        auto* timer = findNamed<QTimer>(&w.window(), QStringLiteral("G时钟1"));
        QCOMPARE(w.statusText(), QStringLiteral("正在检查开奖记录，请耐心等待。。。"));
        QVERIFY(!timer->isActive());
        QTest::qWait(500);
        QCOMPARE(w.statusText(), QStringLiteral("正在检查开奖记录，请耐心等待。。。"));
        QVERIFY(!w.button("G按钮_更新数据")->isEnabled());
        w.server().release();
        QTRY_VERIFY_WITH_TIMEOUT(w.button("G按钮_更新数据")->isEnabled(), 15000);
        QCOMPARE(w.statusText(), QStringLiteral("更新开奖记录成功！^_^"));
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 5000);
        QCOMPARE(w.model()->rowCount(), 4);
    }

    // A run folder the program cannot write: the download works and the writes fail. Every
    // message names the file that could not be written, and the files and the grid stay as they
    // were.
    void refusedWritesAreReportedAndChangeNothing_data()
    {
        QTest::addColumn<bool>("withBackup");
        QTest::addColumn<QString>("updateMessage");
        QTest::addColumn<QString>("restoreMessage");
        // Without a backup the record file is copied to the backup first, and that write fails.
        // With one, the restore first keeps the record file in its swap file, and that write fails.
        QTest::newRow("no backup yet") << false
                                       << QStringLiteral("更新开奖记录失败！@_@ 无法写入文件：开奖记录.Vyx.bak")
                                       << QStringLiteral("找不到备份文件！@_@ 恢复失败！");
        QTest::newRow("a backup") << true
                                  << QStringLiteral("更新开奖记录失败！@_@ 无法写入文件：开奖记录.Vyx")
                                  << QStringLiteral("恢复失败！@_@ 无法写入文件：开奖记录.Vyx.tmp");
    }
    void refusedWritesAreReportedAndChangeNothing()
    {
        QFETCH(bool, withBackup);
        QFETCH(QString, updateMessage);
        QFETCH(QString, restoreMessage);
        const QByteArray current = recordFileOf(draws(3));
        const QByteArray older = recordFileOf(draws(2));
        QList<QPair<QString, QByteArray>> runFiles{{kRecordName, current}};
        if (withBackup) {
            runFiles.append({kBackupName, older});
        }
        RecordsWindow w(runFiles);
        w.showRecords();
        const QByteArray ini = w.readRun(kIniName);
        w.files.refuseWrites = true;
        const auto unchanged = [&] {
            QCOMPARE(w.readRun(kRecordName), current);
            QCOMPARE(w.readRun(kBackupName), withBackup ? older : QByteArray("<missing>"));
            QCOMPARE(w.readRun(kIniName), ini);
            QCOMPARE(w.model()->rowCount(), 3);
        };

        w.publish(recordFileOf(draws(5)));
        w.update();
        QCOMPARE(w.statusText(), updateMessage);
        unchanged();

        // The backup has a draw fewer: the restore asks, and goes on.
        if (withBackup) {
            w.boxes.answers = {shell::Answer::Yes};
        }
        w.button("G按钮_恢复")->click();
        QCOMPARE(w.statusText(), restoreMessage);
        QVERIFY(w.boxes.answers.empty());
        QVERIFY(!w.runFileExists(QStringLiteral("开奖记录.Vyx.tmp")));
        unchanged();

        w.button("G按钮_保存")->click();
        QCOMPARE(w.statusText(), QStringLiteral("保存失败！@_@ 无法写入文件：Borvane.ini"));
        unchanged();
    }

    // Closing the window in the middle of a download does not wait for the server.
    void closingDuringADownload()
    {
        SilentServer silent;
        QElapsedTimer clock;
        {
            RecordsWindow w({}, silent.url);
            w.button("G按钮_更新数据")->click();
            QTest::qWait(200);
            clock.start();
        }
        QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
    }

    // Colour and font size: picked and stepped values reach the grid at once, 保存 stores them,
    // and the next filling applies what is stored.
    void gridAppearance()
    {
        RecordsWindow w({{kRecordName, recordFileOf(draws(3))}});
        w.showRecords();
        auto* colour = findNamed<QPushButton>(&w.window(), QStringLiteral("G颜色选择器"));
        auto* size = findNamed<QAbstractSpinBox>(&w.window(), QStringLiteral("G编辑框_字体大小"));
        QVERIFY(colour && size);
        QCOMPARE(size->text(), QStringLiteral("0"));

        auto* picker = qobject_cast<ui::ColourButton*>(colour);
        QVERIFY(picker);
        picker->setColourDialog([](const QColor&, QWidget*) { return QColor(0, 0, 255); });
        colour->click();
        QCOMPARE(w.model()->index(2, 3).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(0, 0, 255));
        QCOMPARE(w.model()->headerData(3, Qt::Horizontal, Qt::ForegroundRole).value<QBrush>().color(), QColor(0, 0, 255));
        picker->setColourDialog([](const QColor&, QWidget*) { return QColor(); }); // cancelled
        colour->click();
        QCOMPARE(w.model()->index(2, 3).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(0, 0, 255));

        // The spinner wraps at 8 and 30; an empty box steps down to 30 and up to 1.
        const struct {
            const char* start;
            bool up;
            const char* result;
        } steps[] = {{"8", false, "30"}, {"30", true, "8"}, {"", false, "30"}, {"", true, "1"}, {"40", false, "39"}};
        for (const auto& s : steps) {
            size->clear();
            QTest::keyClicks(size, QString::fromUtf8(s.start));
            s.up ? size->stepUp() : size->stepDown();
            QCOMPARE(size->text(), QString::fromUtf8(s.result));
        }
        size->clear();
        QTest::keyClicks(size, QStringLiteral("13"));
        QTest::keyClick(size, Qt::Key_Up);
        QCOMPARE(size->text(), QStringLiteral("14"));
        QCOMPARE(w.model()->index(0, 1).data(Qt::FontRole).value<QFont>().pixelSize(), 14);
        QVERIFY(!QFile::exists(QDir(w.runDirectory()).filePath(kIniName)) || !w.readRun(kIniName).contains(gbkText("字体大小")));

        // A typed value is stored as typed, and the next filling applies it.
        size->clear();
        QTest::keyClicks(size, QStringLiteral("40"));
        QTest::sendKeyEvent(QTest::Click, size, Qt::Key_unknown, QStringLiteral("号"), Qt::NoModifier);
        QCOMPARE(size->text(), QStringLiteral("40号"));
        w.button("G按钮_保存")->click();
        QCOMPARE(w.statusText(), QStringLiteral("设置开奖记录字体颜色、大小成功！"));
        const QByteArray ini = w.readRun(kIniName);
        QVERIFY(ini.contains(gbkText("字体大小=40号")));
        QVERIFY(ini.contains(gbkText("字体颜色=16711680")));
        w.publish(recordFileOf(draws(4)));
        w.update();
        QCOMPARE(size->text(), QStringLiteral("40"));
        QCOMPARE(w.model()->index(3, 1).data(Qt::FontRole).value<QFont>().pixelSize(), 40);
        QCOMPARE(w.model()->index(3, 1).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(0, 0, 255));
        QCOMPARE(picker->colour(), QColor(0, 0, 255));
    }

    // The record file is replaced in one step: a process killed with SIGKILL while it writes
    // leaves the old file or the new one, complete.
    // 添加开奖: a draw by hand, then a text with one draw already added and two new ones. The
    // record file is then the maker's file of the whole table, byte for byte; the file as it was
    // before the first addition is the backup; the grid and the windows follow.
    void addDrawsByHandAndFromText()
    {
        RecordsWindow w({{kRecordName, makerFile(kFirstRows)}});
        w.showRecords();
        QSignalSpy historyChanges(&w.page(), &ui::RecordsPage::historyChanged);
        w.button("G按钮_添加开奖")->click();
        auto* dialog = findNamed<ui::AddDrawsDialog>(&w.page(), QStringLiteral("G窗口_添加开奖"));
        QTRY_VERIFY(dialog->isVisible());
        auto* date = findNamed<QDateEdit>(dialog, QStringLiteral("G日期框_开奖日期"));
        auto* period = findNamed<QSpinBox>(dialog, QStringLiteral("G数字框_期数"));
        // The newest draw was on Thursday 2024-02-08, period 16.
        QCOMPARE(date->date(), QDate(2024, 2, 10));
        QCOMPARE(period->value(), 17);
        auto* add = findNamed<QPushButton>(dialog, QStringLiteral("G按钮_添加"));
        QVERIFY(!add->isEnabled());

        date->setDate(QDate(2024, 2, 14)); // the draw moved past the lunar new year
        const int numbers[] = {10, 12, 13, 24, 25, 48, 15};
        auto* preview = findNamed<QTableWidget>(dialog, QStringLiteral("G表格_添加预览"));
        for (int i = 0; i < 7; ++i) {
            const QString name = i < 6 ? QStringLiteral("G数字框_平码%1").arg(i + 1) : QStringLiteral("G数字框_特码");
            auto* box = findNamed<QSpinBox>(dialog, name);
            // A click into the empty box, then the digits, as a player types them.
            auto* edit = box->findChild<QLineEdit*>();
            QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 4, edit->height() / 2));
            QTest::keyClicks(edit, QString::number(numbers[i]));
            QCOMPARE(box->value(), numbers[i]);
            if (i == 5) {
                QCOMPARE(preview->item(0, 5)->text(), QStringLiteral("无法读取：请填写六个平码和一个特码（还差 1 个）"));
                QVERIFY(!add->isEnabled());
            }
        }
        QCOMPARE(preview->rowCount(), 1);
        QCOMPARE(preview->item(0, 5)->text(), QStringLiteral("添加"));
        QVERIFY(add->isEnabled());
        add->click();
        auto* result = findNamed<QLabel>(dialog, QStringLiteral("G标签_添加结果"));
        QCOMPARE(result->text(), QStringLiteral("添加了 1 期开奖记录。"));
        QCOMPARE(w.readRun(kRecordName), makerFile((std::string(kFirstRows) + kSeventeenth).c_str()));
        QCOMPARE(w.readRun(kBackupName), makerFile(kFirstRows));
        QCOMPARE(w.column(1), QStringList({"2024015", "2024016", "2024017"}));
        QCOMPARE(w.column(6).last(), QStringLiteral("虎")); // 15 in the year of the dragon (13 is 龙)
        QCOMPARE(historyChanges.count(), 1);
        // The form moves on to the next draw day and period, its numbers empty.
        QCOMPARE(date->date(), QDate(2024, 2, 15));
        QCOMPARE(period->value(), 18);
        QCOMPARE(findNamed<QSpinBox>(dialog, QStringLiteral("G数字框_特码"))->value(), 0);

        // From text: the line already added is skipped; full-width digits and a line without a
        // date (it takes the next draw day after the line before it) are read.
        dialog->setEnteredText(QStringLiteral("2024/017 2024-02-14 10 12 13 24 25 48 + 15\n"
                                              "２０２４０１８期　２０２４－０２－１７：08,28,33,36,37,46 特04\n"
                                              "2024019期 02 18 34 35 37 49 特33\n"
                                              "no draw here\n"));
        QCOMPARE(preview->rowCount(), 4);
        QCOMPARE(preview->item(1, 2)->text(), QStringLiteral("2024-02-17"));
        QCOMPARE(preview->item(2, 2)->text(), QStringLiteral("2024-02-20")); // Saturday → Tuesday
        QCOMPARE(preview->item(3, 5)->text().left(5), QStringLiteral("无法读取："));
        QCOMPARE(result->text(), QStringLiteral("可添加 2 期开奖记录；1 期已在开奖记录中，跳过；1 行无法读取。"));
        add->click();
        QCOMPARE(result->text(), QStringLiteral("添加了 2 期开奖记录；1 期已在开奖记录中，跳过；1 行无法读取。"));
        QCOMPARE(w.readRun(kRecordName),
                 makerFile((std::string(kFirstRows) + kSeventeenth + kLaterRows).c_str()));
        QCOMPARE(w.readRun(kBackupName), makerFile(kFirstRows)); // an existing backup stays
        QCOMPARE(w.model()->rowCount(), 5);
        QCOMPARE(historyChanges.count(), 2);
        QVERIFY(!add->isEnabled()); // everything in the text is in the history now
    }

    // A draw that contradicts the history is shown and replaces the recorded one only when the
    // player ticks the box; a write that fails names the file and changes nothing.
    void addDrawsConflictAndRefusedWrite()
    {
        const QByteArray first = makerFile(kFirstRows);
        RecordsWindow w({{kRecordName, first}});
        w.showRecords();
        w.button("G按钮_添加开奖")->click();
        auto* dialog = findNamed<ui::AddDrawsDialog>(&w.page(), QStringLiteral("G窗口_添加开奖"));
        auto* add = findNamed<QPushButton>(dialog, QStringLiteral("G按钮_添加"));
        auto* replace = findNamed<QCheckBox>(dialog, QStringLiteral("G选择框_替换不同记录"));
        auto* result = findNamed<QLabel>(dialog, QStringLiteral("G标签_添加结果"));
        auto* preview = findNamed<QTableWidget>(dialog, QStringLiteral("G表格_添加预览"));
        QVERIFY(!replace->isEnabled());
        dialog->setEnteredText(QStringLiteral("2024/016 2024-02-08 05 07 09 20 22 26 + 13"));
        QVERIFY(replace->isEnabled());
        QVERIFY(!add->isEnabled());
        QCOMPARE(preview->item(0, 5)->text(),
                 QStringLiteral("与开奖记录不同（记录：05 07 09 20 22 25 + 13 2024-02-08），未替换"));

        replace->setChecked(true);
        QVERIFY(add->isEnabled());
        w.files.refuseWrites = true;
        add->click();
        QCOMPARE(result->text(), QStringLiteral("添加开奖记录失败！@_@ 无法写入文件：开奖记录.Vyx.bak"));
        QCOMPARE(w.readRun(kRecordName), first);
        QVERIFY(!w.runFileExists(kBackupName));
        QCOMPARE(w.column(5).size(), 2);

        w.files.refuseWrites = false;
        add->click();
        QCOMPARE(result->text(), QStringLiteral("替换了 1 期开奖记录。"));
        QCOMPARE(w.readRun(kRecordName), makerFile("2024-02-06,2024,15,3,7,13,18,19,31,23\n"
                                                    "2024-02-08,2024,16,5,7,9,20,22,26,13\n"));
        QCOMPARE(w.readRun(kBackupName), first);
        QCOMPARE(w.column(3).last(), QStringLiteral("05 07 09 20 22 26 "));

        // Esc closes the dialog, not the window.
        QTest::keyClick(replace, Qt::Key_Escape);
        QTRY_VERIFY(!dialog->isVisible());
        QVERIFY(w.window().isVisible());
    }

    void killedWhileWriting()
    {
        QTemporaryDir dir;
        const std::string path = dir.filePath(kRecordName).toStdString();
        const std::string older(3 * 1024 * 1024, 'o');
        const std::string newer(4 * 1024 * 1024, 'n');
        platform::LocalFileSystem files;
        QVERIFY(files.writeAtomically(path, older));
        for (int round = 0; round < 6; ++round) {
            const pid_t child = fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                platform::LocalFileSystem childFiles;
                for (int i = 0;; ++i) {
                    static_cast<void>(childFiles.writeAtomically(path, i % 2 == 0 ? newer : older));
                }
            }
            QTest::qSleep(20 + 37 * round);
            kill(child, SIGKILL);
            int status = 0;
            waitpid(child, &status, 0);
            QVERIFY(WIFSIGNALED(status));
            const auto bytes = files.readAll(path);
            QVERIFY(bytes.has_value());
            QVERIFY2(*bytes == older || *bytes == newer, qPrintable(QString::number(bytes->size())));
        }
    }
};

QTEST_MAIN(RecordsTest)
#include "tst_records.moc"
