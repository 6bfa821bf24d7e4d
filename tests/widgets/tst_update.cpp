// The online update end to end: the real window against the maker's server on 127.0.0.1 (or a
// server that stops answering), releases signed at test time with minisign, and a run directory
// holding a small stand-in for the running program. Installing starts the new program for real;
// only the end of this process is recorded instead of done.

#include "support/test_window.h"

#include "../platform/update_stalling_server.h"
#include "../platform/update_test_keys.h"
#include "kit/maker_server.h"
#include "platform/process.h"
#include "text/gbk.h"
#include "ui/update/update_page.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <memory>
#include <optional>

using namespace helvord;
using namespace helvord::testing;
using namespace std::chrono_literals;
namespace fs = std::filesystem;
using State = update::UpdateService::State;

namespace {

const char* const kNavNames[] = {
    "图形按钮1_首页",   "图形按钮2_统计器",   "图形按钮3_分析预测", "图形按钮4_开奖直播", "图形按钮5_备忘录",
    "图形按钮6_开奖记录", "图形按钮7_号码属性", "图形按钮8_软件设置", "图形按钮9_帮助",     "图形按钮10_报单",
};

const std::string kRunningProgram = "#!/bin/sh\nexit 0\n";
// The new program tells that it ran, and where.
const std::string kNewProgram = "#!/bin/sh\npwd > started.txt\n";
const char* const kInstalledName = "Helvord2024 build 20240301";

enum class Signing { Maker, MakerLegacy, Stranger, None, TamperedAfterSigning };

// A run directory with the stand-in for the running program, and a window built over it that
// talks to the server at baseUrl.
class UpdateWindow {
public:
    UpdateWindow(const fs::path& run, const std::string& baseUrl, const std::string& publicKey)
        : run_(run), process_([this] { ++ends; }, (run / "helvord").string())
    {
        writeText(run / "helvord", kRunningProgram);
        ui::WindowServices services = doubledServices(QString::fromStdString(run.string()), baseUrl, boxes,
                                                      connection, clipboard, clock, nullptr);
        services.config.updatePublicKey = publicKey;
        services.updateProcess = &process_;
        services.updateLimits.readTimeout = 2000ms;
        services.updateLimits.connectTimeout = 2000ms;
        services.updateLimits.stallTime = 1s;
        connection.online = true;
        window_ = std::make_unique<ui::MainWindow>(services);
        boxes.window = window_.get();
        window_->show();
        if (!QTest::qWaitForWindowExposed(window_.get())) {
            qWarning("window not exposed");
        }
        window_->start();
    }

    ui::MainWindow& window() { return *window_; }
    update::UpdateService& service() { return window_->updatePage().service(); }
    template <class T = QWidget>
    T* control(const char* name)
    {
        return findNamed<T>(window_.get(), QString::fromUtf8(name));
    }
    QToolButton* nav(int b) { return control<QToolButton>(kNavNames[b - 1]); }
    int page() { return control<QTabWidget>("AAAAA高级选择夹")->currentIndex(); }

    // The first tick of AA时钟, without waiting its five seconds.
    void tick() { control<QTimer>("AA时钟")->setInterval(1); }
    // Runs the check and waits until its answer has been handled.
    bool check()
    {
        tick();
        auto* timer = control<QTimer>("AA时钟");
        return QTest::qWaitFor([timer] { return !timer->isActive(); }, 10000)
            && QTest::qWaitFor([this] { return service().state() != State::Checking; }, 10000);
    }
    QStringList runFiles() const { return QDir(QString::fromStdString(run_.string())).entryList(QDir::Files); }

    ScriptedMessageBoxes boxes;
    FakeConnectionTest connection;
    FakeClipboard clipboard;
    FakeClock clock;
    int ends = 0;

private:
    fs::path run_;
    platform::SystemProcess process_;
    std::unique_ptr<ui::MainWindow> window_;
};

} // namespace

class UpdateTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir keys_;
    std::optional<MinisignKeyPair> maker_;
    std::optional<MinisignKeyPair> stranger_;
    std::unique_ptr<QTemporaryDir> dir_;

    fs::path folder() const { return fs::path(dir_->path().toStdString()); }
    fs::path server() const { return folder() / "server"; }
    fs::path run() const { return folder() / "run"; }
    // This system's program on the server (/down/helvord-linux here).
    fs::path programOnServer() const { return server() / (std::string(update::kDownloadPath).substr(1)); }

    void publish(const std::string& versionFile, Signing signing = Signing::Maker,
                 const std::string& program = kNewProgram)
    {
        writeText(server() / "soft" / "hvwinup.txt", versionFile);
        const fs::path exe = programOnServer();
        const fs::path signature = server() / (std::string(update::kSignaturePath).substr(1));
        writeText(exe, program);
        switch (signing) {
        case Signing::Maker:
        case Signing::MakerLegacy:
            maker_->sign(exe, signature, signing == Signing::MakerLegacy);
            break;
        case Signing::Stranger:
            stranger_->sign(exe, signature);
            break;
        case Signing::None:
            break;
        case Signing::TamperedAfterSigning:
            maker_->sign(exe, signature);
            // Harmless on purpose: were it ever run, it would only leave a file behind.
            writeText(exe, program + "echo tampered > tampered.txt\n");
            break;
        }
    }

    std::unique_ptr<kit::MakerServer> serve() { return std::make_unique<kit::MakerServer>(server().string()); }
    std::unique_ptr<UpdateWindow> window(const std::string& baseUrl)
    {
        return std::make_unique<UpdateWindow>(run(), baseUrl, maker_->publicKeyLine());
    }

    // The offer is on screen: page 9, and all ten navigation buttons locked, so nothing leads
    // away from 下载更新 and 取消更新.
    static void verifyOffered(UpdateWindow& w)
    {
        QCOMPARE(w.page(), 9);
        for (int b = 1; b <= 10; ++b) {
            QVERIFY(!w.nav(b)->isEnabled());
        }
    }

    // A refused download: the reason on the page, the button usable again, the program open and
    // the run directory as it was.
    void verifyRefused(UpdateWindow& w, const QStringList& filesBefore)
    {
        auto* message = w.control<QLabel>("Z标签_更新提示");
        QTRY_VERIFY_WITH_TIMEOUT(message->isVisible(), 15000);
        QVERIFY(message->text().startsWith(QStringLiteral("更新失败")));
        QVERIFY(w.control<QPushButton>("Z按钮_下载更新")->isEnabled());
        QVERIFY(w.control<QPushButton>("Z按钮_取消更新")->isEnabled());
        QVERIFY(!w.control<QProgressBar>("Z进度条")->isVisible());
        QVERIFY(w.window().isVisible());
        QCOMPARE(w.ends, 0);
        QCOMPARE(w.runFiles(), filesBefore);
        QVERIFY(readText(run() / "helvord") == kRunningProgram);
        verifyOffered(w);
    }

    void verifyInstalled(UpdateWindow& w)
    {
        QTRY_COMPARE_WITH_TIMEOUT(w.ends, 1, 15000);
        QVERIFY(!w.window().isVisible());
        QVERIFY(!fs::exists(run() / "Borvane.exe.tmp"));
        QVERIFY(!fs::exists(run() / "helvord"));
        QVERIFY(readText(run() / "helvord.bak") == kRunningProgram);
        QVERIFY(readText(run() / kInstalledName) == kNewProgram);
        QVERIFY((fs::status(run() / kInstalledName).permissions() & fs::perms::owner_exec) != fs::perms::none);
        // The new program really ran, in the run directory.
        QTRY_VERIFY_WITH_TIMEOUT(fs::exists(run() / "started.txt"), 10000);
        QTRY_VERIFY(readText(run() / "started.txt") == fs::canonical(run()).string() + "\n");
    }

private slots:
    void initTestCase()
    {
        QVERIFY(keys_.isValid());
        maker_.emplace(fs::path(keys_.path().toStdString()) / "maker");
        stranger_.emplace(fs::path(keys_.path().toStdString()) / "stranger");
    }

    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        fs::create_directories(server());
        fs::create_directories(run());
    }

    void cleanup() { dir_.reset(); }

    void offerShowsTheVersionAndTheNotes_data()
    {
        QTest::addColumn<QByteArray>("description");
        QTest::addColumn<QString>("notes");
        QTest::newRow("two notes, final line feed") << QByteArray("20240301 first@second@\n")
                                                    << QStringLiteral("first\n\nsecond\n\n");
        QTest::newRow("@@ gives an empty entry") << QByteArray("20240301 a@@b@\n") << QStringLiteral("a\n\n\n\nb\n\n");
        QTest::newRow("rest after the last @") << QByteArray("20240301 a@b\n") << QStringLiteral("a\n\nb\n\n");
        QTest::newRow("GBK notes") << QByteArray::fromStdString(gbk("20240301 修正统计@新增走势@\n"))
                                   << QStringLiteral("修正统计\n\n新增走势\n\n");
    }
    void offerShowsTheVersionAndTheNotes()
    {
        QFETCH(QByteArray, description);
        QFETCH(QString, notes);
        publish(description.toStdString());
        auto srv = serve();
        auto w = window(srv->baseUrl());
        QCOMPARE(w->page(), 0);
        QVERIFY(w->check());
        verifyOffered(*w);
        QCOMPARE(w->control<QLabel>("Z标签_最新版本")->text(), QStringLiteral("20240301"));
        QCOMPARE(w->control<QLabel>("Z标签_当前版本")->text(), QStringLiteral("20240210"));
        QCOMPARE(w->control<QPlainTextEdit>("Z编辑框_更新内容")->toPlainText(), notes);
        QVERIFY(!w->control<QProgressBar>("Z进度条")->isVisible());
        QVERIFY(!w->control<QLabel>("Z标签_进度")->isVisible());
        QVERIFY(!w->control<QTimer>("Z时钟1")->isActive());
        QCOMPARE(w->connection.calls, 1);
    }

    void cancelGoesBackToThePickBoard()
    {
        publish("20240301 first@\n");
        auto srv = serve();
        auto w = window(srv->baseUrl());
        QVERIFY(w->check());
        verifyOffered(*w);
        QTest::mouseClick(w->control<QPushButton>("Z按钮_取消更新"), Qt::LeftButton);
        QCOMPARE(w->page(), 0);
        for (int b = 1; b <= 10; ++b) {
            QVERIFY(w->nav(b)->isEnabled());
        }
        QVERIFY(w->control<QPushButton>("Z按钮_下载更新")->isEnabled());
        QVERIFY(!fs::exists(run() / "Borvane.exe.tmp"));
        // The window closes normally afterwards and nothing is installed.
        QVERIFY(w->window().close());
        QCOMPARE(w->ends, 0);
        QVERIFY(fs::exists(run() / "helvord"));
    }

    // Nothing leads away from the offer, not even a step that was under way when it came (a
    // report sent to the memo): it can always be answered. 取消更新 lets the window go.
    void theOfferCanAlwaysBeAnswered()
    {
        publish("20240301 first@\n");
        auto srv = serve();
        auto w = window(srv->baseUrl());
        QVERIFY(w->check());
        verifyOffered(*w);
        QTest::mouseClick(w->nav(10), Qt::LeftButton);
        QCOMPARE(w->page(), 9);
        w->control<QPlainTextEdit>("C编辑框_分析结果")->setPlainText(QStringLiteral("预测"));
        w->control<QPushButton>("C按钮_复制到备忘录")->click();
        QCOMPARE(w->page(), 9);
        QVERIFY(w->control<QPlainTextEdit>("D编辑框")->toPlainText().contains(QStringLiteral("预测")));
        QVERIFY(w->control<QPushButton>("Z按钮_取消更新")->isEnabled());

        QTest::mouseClick(w->control<QPushButton>("Z按钮_取消更新"), Qt::LeftButton);
        QCOMPARE(w->page(), 0);
        QTest::mouseClick(w->nav(10), Qt::LeftButton);
        QCOMPARE(w->page(), 10);
    }

    // A download that cannot be written (a folder stands where the file belongs): the reason,
    // naming the file, on the page, and the offer stands.
    void aDownloadThatCannotBeWrittenSaysSo()
    {
        publish("20240301 first@\n");
        auto srv = serve();
        auto w = window(srv->baseUrl());
        fs::create_directory(run() / "Borvane.exe.tmp");
        QVERIFY(w->check());
        const QStringList before = w->runFiles();
        QTest::mouseClick(w->control<QPushButton>("Z按钮_下载更新"), Qt::LeftButton);
        verifyRefused(*w, before);
        QCOMPARE(w->control<QLabel>("Z标签_更新提示")->text(),
                 QStringLiteral("更新失败：无法写入文件：Borvane.exe.tmp，程序未作任何更改。"));
    }

    void noOffer_data()
    {
        QTest::addColumn<QByteArray>("description"); // null: no version file on the server
        QTest::addColumn<bool>("online");
        QTest::newRow("same version") << QByteArray("20240210 note@\n") << true;
        QTest::newRow("older version") << QByteArray("20231231 note@\n") << true;
        QTest::newRow("malformed version") << QByteArray("2024a301 note@\n") << true;
        QTest::newRow("path in the version") << QByteArray("1e9/../x note@\n") << true;
        QTest::newRow("empty file") << QByteArray("") << true;
        QTest::newRow("no file") << QByteArray() << true;
        QTest::newRow("off line") << QByteArray("20240301 note@\n") << false;
    }
    void noOffer()
    {
        QFETCH(QByteArray, description);
        QFETCH(bool, online);
        if (!description.isNull()) {
            publish(description.toStdString());
        }
        // Off line, nothing may be asked of the server: nothing listens at that address.
        auto srv = online ? serve() : nullptr;
        auto w = window(online ? srv->baseUrl() : "http://127.0.0.1:9");
        w->connection.online = online;
        QVERIFY(w->check());
        QCOMPARE(w->service().state(), State::Idle);
        QCOMPARE(w->page(), 0);
        for (int b = 1; b <= 10; ++b) {
            QVERIFY(w->nav(b)->isEnabled());
        }
        QVERIFY(w->control<QLabel>("Z标签_最新版本")->text().isEmpty());
        QVERIFY(w->control<QPlainTextEdit>("Z编辑框_更新内容")->toPlainText().isEmpty());
    }

    void aSilentServerMakesNoOfferAndTheWindowKeepsWorking()
    {
        StallingServer silent({}, {{"/soft/hvwinup.txt", ""}});
        auto w = window(silent.baseUrl());
        QElapsedTimer clock;
        clock.start();
        w->tick();
        QTRY_VERIFY(w->service().state() == State::Checking);
        // The window's own timers and clicks go on while the server keeps silent.
        bool ticked = false;
        QTimer::singleShot(50, &w->window(), [&] { ticked = true; });
        QTRY_VERIFY(ticked);
        QCOMPARE(w->service().state(), State::Checking);
        QTest::mouseClick(w->nav(2), Qt::LeftButton);
        QCOMPARE(w->page(), 1);
        // The read gives up at its time-out (2 s here): no offer.
        QTRY_VERIFY_WITH_TIMEOUT(w->service().state() == State::Idle, 15000);
        QVERIFY(clock.elapsed() >= 1900);
        QCOMPARE(w->page(), 1);
        QVERIFY(w->nav(1)->isEnabled());
    }

    void aSignedDownloadIsInstalledAndStarted_data()
    {
        QTest::addColumn<bool>("legacy");
        QTest::newRow("hashed signature") << false;
        QTest::newRow("legacy signature") << true;
    }
    void aSignedDownloadIsInstalledAndStarted()
    {
        QFETCH(bool, legacy);
        publish("20240301 first@\n", legacy ? Signing::MakerLegacy : Signing::Maker);
        writeText(run() / "Borvane.exe.bak", "backup of an earlier installation");
        auto srv = serve();
        auto w = window(srv->baseUrl());
        QVERIFY(w->check());
        verifyOffered(*w);
        QTest::mouseClick(w->control<QPushButton>("Z按钮_下载更新"), Qt::LeftButton);
        QVERIFY(!w->control<QPushButton>("Z按钮_下载更新")->isEnabled());
        QVERIFY(!w->control<QPushButton>("Z按钮_取消更新")->isEnabled());
        verifyInstalled(*w);
        QVERIFY(w->boxes.asked.empty()); // an unmodified memo: no close question
        QVERIFY(!fs::exists(run() / "Borvane.exe.bak"));
        QCOMPARE(w->control<QLabel>("Z标签_进度")->text(), QStringLiteral("100%"));
        QCOMPARE(w->control<QProgressBar>("Z进度条")->value(), 100);
        QVERIFY(!w->control<QTimer>("Z时钟1")->isActive());
    }

    void aDownloadThatIsNotTheMakersIsRefused_data()
    {
        QTest::addColumn<int>("signing");
        QTest::addColumn<bool>("programMissing");
        QTest::newRow("tampered") << int(Signing::TamperedAfterSigning) << false;
        QTest::newRow("unsigned") << int(Signing::None) << false;
        QTest::newRow("another key") << int(Signing::Stranger) << false;
        QTest::newRow("no program on the server") << int(Signing::Maker) << true;
    }
    void aDownloadThatIsNotTheMakersIsRefused()
    {
        QFETCH(int, signing);
        QFETCH(bool, programMissing);
        publish("20240301 first@\n", Signing(signing));
        if (programMissing) {
            fs::remove(programOnServer());
        }
        auto srv = serve();
        auto w = window(srv->baseUrl());
        QVERIFY(w->check());
        const QStringList before = w->runFiles();
        QTest::mouseClick(w->control<QPushButton>("Z按钮_下载更新"), Qt::LeftButton);
        verifyRefused(*w, before);

        // Closing now installs nothing.
        QVERIFY(w->window().close());
        QCOMPARE(w->ends, 0);
        QVERIFY(readText(run() / "helvord") == kRunningProgram);
        QVERIFY(!fs::exists(run() / kInstalledName));
        QTest::qWait(300);
        QVERIFY(!fs::exists(run() / "tampered.txt"));
        QVERIFY(!fs::exists(run() / "started.txt"));
    }

    void aStalledDownloadIsAbandoned()
    {
        const std::string description = "20240301 first@\n";
        StallingServer stalling(
            {{"/soft/hvwinup.txt", StallingServer::okHeader(description.size()) + description}},
            {{update::kDownloadPath, StallingServer::okHeader(200000) + std::string(50000, '#')}});
        auto w = window(stalling.baseUrl());
        QVERIFY(w->check());
        verifyOffered(*w);
        const QStringList before = w->runFiles();
        QTest::mouseClick(w->control<QPushButton>("Z按钮_下载更新"), Qt::LeftButton);
        QVERIFY(w->control<QProgressBar>("Z进度条")->isVisible());
        // Part of the file arrived: the progress shows its share of the announced total.
        QTRY_COMPARE_WITH_TIMEOUT(w->control<QLabel>("Z标签_进度")->text(), QStringLiteral("25%"), 10000);
        verifyRefused(*w, before);
    }

    void theCloseQuestionComesBeforeTheInstallation()
    {
        publish("20240301 first@\n");
        auto srv = serve();
        auto w = window(srv->baseUrl());
        auto* memo = w->control<QPlainTextEdit>("D编辑框");
        memo->insertPlainText(QStringLiteral("明天关注 05 17"));
        QVERIFY(w->check());
        w->boxes.answers.push_back(shell::Answer::Cancel);
        QTest::mouseClick(w->control<QPushButton>("Z按钮_下载更新"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(w->boxes.asked.size(), std::size_t{1}, 15000);
        QVERIFY(w->boxes.asked.front().text == gbk("内容已经被修改，是否保存？"));

        // Cancel: the program stays open, unchanged, with its memo text; the pages can be used.
        QVERIFY(w->window().isVisible());
        QCOMPARE(w->ends, 0);
        QVERIFY(readText(run() / "helvord") == kRunningProgram);
        QVERIFY(memo->document()->isModified());
        auto* message = w->control<QLabel>("Z标签_更新提示");
        QVERIFY(message->isVisible());
        QVERIFY(message->text().contains(QStringLiteral("关闭程序时安装")));
        QVERIFY(!w->control<QPushButton>("Z按钮_下载更新")->isEnabled());
        QTest::mouseClick(w->nav(5), Qt::LeftButton);
        QCOMPARE(w->page(), 4);

        // The next close asks again; No closes, and the verified update is installed.
        w->boxes.answers.push_back(shell::Answer::No);
        QVERIFY(w->window().close());
        QCOMPARE(w->boxes.asked.size(), std::size_t{2});
        verifyInstalled(*w);
    }

    // The Linux program is the one a Linux program downloads; the Windows one beside it on the
    // server is never asked for.
    void theLinuxProgramIsDownloadedFromItsOwnPath()
    {
        publish("20240301 first@\n");
        writeText(server() / "down" / "Borvane.exe", "MZ the Windows program");
        QCOMPARE(QString::fromUtf8(update::kDownloadPath), QStringLiteral("/down/helvord-linux"));
        auto srv = serve();
        auto w = window(srv->baseUrl());
        QVERIFY(w->check());
        QTest::mouseClick(w->control<QPushButton>("Z按钮_下载更新"), Qt::LeftButton);
        verifyInstalled(*w);
    }

    // A signed download that does not start (here a text file, no program): the window's close
    // shows the box that says so, both names are back and the program ends as planned.
    void aNewProgramThatDoesNotStartLeavesTheOldOne()
    {
        const std::string notAProgram = "no program, only text\n";
        publish("20240301 first@\n", Signing::Maker, notAProgram);
        auto srv = serve();
        auto w = window(srv->baseUrl());
        QVERIFY(w->check());
        QTest::mouseClick(w->control<QPushButton>("Z按钮_下载更新"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(w->ends, 1, 15000);
        QCOMPARE(w->boxes.asked.size(), std::size_t{1});
        QCOMPARE(QString::fromUtf8(text::toUtf8(w->boxes.asked.front().text)),
                 QStringLiteral("更新失败：下载的新版本无法启动。原来的程序已恢复为 helvord，下载的文件已改回 "
                                "Borvane.exe.tmp。程序现在关闭，请重新启动 helvord。"));
        QVERIFY(w->boxes.asked.front().icon == shell::Icon::Warning);
        QVERIFY(!w->window().isVisible());
        QVERIFY(readText(run() / "helvord") == kRunningProgram);
        QVERIFY(readText(run() / "Borvane.exe.tmp") == notAProgram);
        QVERIFY(!fs::exists(run() / "helvord.bak"));
        QVERIFY(!fs::exists(run() / kInstalledName));
    }

    void aLeftOverDownloadIsNeverInstalled()
    {
        // A complete, correctly signed program left by an earlier run.
        publish("20240210 nothing new@\n");
        fs::copy_file(programOnServer(), run() / "Borvane.exe.tmp");
        auto srv = serve();
        auto w = window(srv->baseUrl());
        QVERIFY(w->check());
        QVERIFY(w->window().close());
        QCOMPARE(w->ends, 0);
        QVERIFY(!fs::exists(run() / "Borvane.exe.tmp"));
        QVERIFY(readText(run() / "helvord") == kRunningProgram);
        QVERIFY(!fs::exists(run() / "started.txt"));
    }
};

QTEST_MAIN(UpdateTest)
#include "tst_update.moc"
