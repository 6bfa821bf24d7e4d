#include "ui/update/update_page.h"

#include "platform/downloader.h"
#include "platform/process.h"
#include "platform/signature.h"
#include "ui/common/page_title.h"
#include "ui/common/qt_text.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

#include <atomic>

namespace helvord::ui {

// The download component's events reach the update as they are.
static_assert(platform::BackgroundDownloader::kTotalSizeEvent == update::kTotalSizeEvent
              && platform::BackgroundDownloader::kEndedEvent == update::kEndedEvent
              && platform::BackgroundDownloader::kEndedWhole == update::kEndedWhole
              && platform::BackgroundDownloader::kEndedNotWritten == update::kEndedNotWritten
              && platform::BackgroundDownloader::kEndedFailed == update::kEndedFailed);

// The background transfers. The workers' callbacks run on their own threads; each one is posted
// to the page, so it runs on the GUI thread, and posted events to one receiver arrive in the
// order they were posted. A transfer stopped by stopAll hands nothing over any more.
class UpdatePage::Transfers final : public update::UpdateTransfers {
public:
    Transfers(QObject* receiver, const update::TransferLimits& limits)
        : receiver_(receiver),
          read_(platform::BackgroundRead::Limits{limits.connectTimeout, limits.readTimeout, kMaxReadBytes}),
          downloader_(platform::BackgroundDownloader::Limits{limits.connectTimeout, limits.stallTime,
                                                              limits.stallBytesPerSecond, limits.maxDownloadBytes})
    {
    }
    ~Transfers() override { stopAll(); }

    void readResource(const std::string& url, ReadDone done) override
    {
        const unsigned generation = generation_;
        const bool started = read_.start(url, [this, generation, done](std::string bytes) {
            post([this, generation, done, bytes = std::move(bytes)] {
                if (generation == generation_) {
                    done(bytes);
                }
            });
        });
        if (!started) {
            post([done] { done({}); });
        }
    }

    bool startDownload(const std::string& url, const std::string& destination, DownloadEvent onEvent) override
    {
        const unsigned generation = generation_;
        return downloader_.addTask(url, destination, [this, generation, onEvent](int event, double value) {
            post([this, generation, onEvent, event, value] {
                if (generation == generation_) {
                    onEvent(event, value);
                }
            });
        });
    }

    std::uint64_t bytesDone() const override { return downloader_.bytesDone(); }

    void stopAll() override
    {
        ++generation_;
        downloader_.stop();
        read_.stop();
    }

private:
    // The version description with its notes, or a signature: small files.
    static constexpr std::size_t kMaxReadBytes = std::size_t{1024} * 1024;

    template <class Fn>
    void post(Fn&& fn)
    {
        QMetaObject::invokeMethod(receiver_, std::forward<Fn>(fn), Qt::QueuedConnection);
    }

    QObject* receiver_;
    std::atomic<unsigned> generation_{0};
    platform::BackgroundRead read_;
    platform::BackgroundDownloader downloader_;
};

UpdatePage::UpdatePage(const shell::AppConfig& config, shell::ConnectionTest& connection, shell::FileSystem& files,
                       update::ProcessControl* process, const update::TransferLimits& limits,
                       shell::MessageBoxes& boxes, shell::TopmostWindow& window, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pageTitleLabel(QStringLiteral("更新"), this));
    auto* group = new QGroupBox(QStringLiteral("在线更新"), this);
    group->setObjectName(QStringLiteral("Z分组框_自动更新"));
    layout->addWidget(group, 1);

    auto* grid = new QGridLayout(group);
    const auto namedLabel = [group](const char* objectName) {
        auto* label = new QLabel(group);
        label->setObjectName(QString::fromUtf8(objectName));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return label;
    };
    grid->addWidget(new QLabel(QStringLiteral("最新版本："), group), 0, 0);
    latestVersion_ = namedLabel("Z标签_最新版本");
    grid->addWidget(latestVersion_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("当前版本："), group), 1, 0);
    currentVersion_ = namedLabel("Z标签_当前版本");
    grid->addWidget(currentVersion_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("更新内容："), group), 2, 0, 1, 2);
    notes_ = new QPlainTextEdit(group);
    notes_->setObjectName(QStringLiteral("Z编辑框_更新内容"));
    notes_->setReadOnly(true);
    grid->addWidget(notes_, 3, 0, 1, 3);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(3, 1);

    progress_ = new QProgressBar(group);
    progress_->setObjectName(QStringLiteral("Z进度条"));
    progress_->setRange(0, 100);
    progress_->setTextVisible(false);
    progress_->hide();
    progressText_ = namedLabel("Z标签_进度");
    progressText_->hide();
    auto* progressRow = new QHBoxLayout;
    progressRow->addWidget(progress_, 1);
    progressRow->addWidget(progressText_);
    grid->addLayout(progressRow, 4, 0, 1, 3);

    message_ = namedLabel("Z标签_更新提示");
    message_->setWordWrap(true);
    message_->setStyleSheet(QStringLiteral("color: #b22;"));
    message_->hide();
    grid->addWidget(message_, 5, 0, 1, 3);

    download_ = new QPushButton(QStringLiteral("下载更新"), group);
    download_->setObjectName(QStringLiteral("Z按钮_下载更新"));
    cancel_ = new QPushButton(QStringLiteral("取消更新"), group);
    cancel_->setObjectName(QStringLiteral("Z按钮_取消更新"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(download_);
    buttons->addWidget(cancel_);
    grid->addLayout(buttons, 6, 0, 1, 3);

    progressTimer_ = new QTimer(this);
    progressTimer_->setObjectName(QStringLiteral("Z时钟1"));

    if (!process) {
        ownProcess_ = std::make_unique<platform::SystemProcess>([] { QCoreApplication::exit(0); });
        process = ownProcess_.get();
    }
    verifier_ = std::make_unique<platform::MinisignVerifier>(config.updatePublicKey);
    transfers_ = std::make_unique<Transfers>(this, limits);
    service_ = std::make_unique<update::UpdateService>(
        config, update::UpdateServices{*this, *transfers_, connection, files, *verifier_, *process, boxes, window});

    connect(download_, &QPushButton::clicked, this, [this] { service_->startDownload(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { service_->cancelUpdate(); });
    connect(progressTimer_, &QTimer::timeout, this, [this] { service_->progressTick(); });
}

// The transfers stop (and their threads end) before the service they report to goes.
UpdatePage::~UpdatePage()
{
    transfers_->stopAll();
}

void UpdatePage::processEvents()
{
    if (steps_.processEvents) {
        steps_.processEvents();
    }
}

void UpdatePage::stopCheckTimer()
{
    if (steps_.stopCheckTimer) {
        steps_.stopCheckTimer();
    }
}

void UpdatePage::setCurrentPage(int page)
{
    if (steps_.setCurrentPage) {
        steps_.setCurrentPage(page);
    }
}

void UpdatePage::setNavButtonsEnabled(bool enabled)
{
    if (steps_.setNavButtonsEnabled) {
        steps_.setNavButtonsEnabled(enabled);
    }
}

void UpdatePage::setLatestVersionText(const std::string& text)
{
    latestVersion_->setText(fromGbk(text));
}

void UpdatePage::setCurrentVersionText(const std::string& text)
{
    currentVersion_->setText(fromGbk(text));
}

void UpdatePage::appendNotes(const std::string& gbk)
{
    QString text = fromGbk(gbk);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QTextCursor cursor(notes_->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
}

void UpdatePage::setDownloadEnabled(bool enabled)
{
    download_->setEnabled(enabled);
}

void UpdatePage::setCancelEnabled(bool enabled)
{
    cancel_->setEnabled(enabled);
}

void UpdatePage::setProgressVisible(bool visible)
{
    progress_->setVisible(visible);
    progressText_->setVisible(visible);
}

void UpdatePage::setProgressPosition(int percent)
{
    progress_->setValue(percent);
}

int UpdatePage::progressPosition() const
{
    return progress_->value();
}

void UpdatePage::setProgressText(const std::string& text)
{
    progressText_->setText(fromGbk(text));
}

void UpdatePage::setProgressPeriod(int ms)
{
    if (ms <= 0) {
        progressTimer_->stop();
    } else if (!progressTimer_->isActive() || progressTimer_->interval() != ms) {
        progressTimer_->start(ms);
    }
}

void UpdatePage::showUpdateMessage(const std::string& gbk)
{
    message_->setText(fromGbk(gbk));
    message_->setVisible(!gbk.empty());
}

bool UpdatePage::closeWindow()
{
    return steps_.closeWindow && steps_.closeWindow();
}

} // namespace helvord::ui
