#include "ui/main_window.h"

#include "model/year_table.h"
#include "ui/common/sign_year.h"

#include "assets/embedded.h"
#include "model/attribute_help.h"
#include "platform/character_folding.h"
#include "platform/local_files.h"
#include "platform/network.h"
#include "platform/system_clock.h"
#include "stats/class_word_table.h"
#include "text/gbk.h"
#include "ui/analysis/analysis_page.h"
#include "ui/attributes/attributes_page.h"
#include "ui/board/pick_board_page.h"
#include "ui/common/fonts.h"
#include "ui/common/qt_clipboard.h"
#include "ui/common/qt_message_boxes.h"
#include "ui/common/qt_text.h"
#include "ui/common/tooltip_balloon.h"
#include "ui/memo/memo_page.h"
#include "ui/records/record_query_panel.h"
#include "ui/records/records_page.h"
#include "ui/settings/settings_page.h"
#include "ui/stats/statistics_page.h"
#include "ui/update/update_page.h"
#include "ui/web/live_draw_page.h"
#include "ui/web/shell_pages.h"
#include "ui/web/web_pane.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace helvord::ui {

namespace {

// The window's designed size: the pages place their controls inside it.
constexpr QSize kDesignedSize(1060, 740);

const char* const kPageTitles[shell::kPageCount] = {
    "挑码", "统计器", "分析预测", "开奖直播", "备忘录", "开奖记录", "号码属性", "软件设置", "帮助", "更新", "报单",
};

QPixmap embeddedPixmap(const std::string& name)
{
    const std::string_view bytes = embeddedFile(name);
    QPixmap pixmap;
    pixmap.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<uint>(bytes.size()), "PNG");
    return pixmap;
}

QIcon navIcon(int button)
{
    const std::string stem = std::string("nav/") + (button < 10 ? "0" : "") + std::to_string(button);
    QIcon icon;
    icon.addPixmap(embeddedPixmap(stem + ".png"), QIcon::Normal, QIcon::Off);
    icon.addPixmap(embeddedPixmap(stem + "_checked.png"), QIcon::Normal, QIcon::On);
    return icon;
}

} // namespace

QIcon programIcon()
{
    return QIcon(embeddedPixmap("app/helvord.png"));
}

MainWindow::MainWindow(WindowServices services, QWidget* parent) : QWidget(parent), services_(std::move(services))
{
    if (!services_.messageBoxes) {
        ownMessageBoxes_ = std::make_unique<QtMessageBoxes>();
        services_.messageBoxes = ownMessageBoxes_.get();
    }
    if (!services_.clipboard) {
        ownClipboard_ = std::make_unique<QtClipboard>();
        services_.clipboard = ownClipboard_.get();
    }
    if (!services_.clock) {
        ownClock_ = std::make_unique<platform::SystemClock>();
        services_.clock = ownClock_.get();
    }
    if (!services_.files) {
        ownFiles_ = std::make_unique<platform::LocalFileSystem>();
        services_.files = ownFiles_.get();
    }
    if (!services_.connectionTest) {
        ownConnectionTest_ = std::make_unique<platform::NetworkConnectionTest>(services_.config.connectionTestUrl);
        services_.connectionTest = ownConnectionTest_.get();
    }

    setWindowTitle(QString::fromUtf8(shell::kWindowCaption));
    setWindowIcon(programIcon());
    setFont(defaultFont());

    // The signs of today's lunar year from the first paint on; a year pinned in the settings file
    // replaces them when the settings are loaded.
    setYearInUse(signYearFor(std::nullopt, services_.clock->now()));

    // The navigation row and the pages keep their designed size in one content widget; on a
    // screen too small for the window, fitToScreen puts it into a scroll area.
    outerLayout_ = new QVBoxLayout(this);
    outerLayout_->setContentsMargins(0, 0, 0, 0);
    content_ = new QWidget(this);
    content_->setMinimumSize(kDesignedSize);
    auto* layout = new QVBoxLayout(content_);
    layout->setContentsMargins(6, 4, 6, 6);
    layout->setSpacing(4);
    auto* navRow = new QHBoxLayout;
    navRow->setSpacing(2);
    buildNavigation(navRow);
    layout->addLayout(navRow);
    buildPages();
    layout->addWidget(pages_, 1);
    outerLayout_->addWidget(content_);

    shell::ShellSteps steps;
    steps.runFolderWritable = [this] {
        return shell::canCreateFiles(*services_.files, services_.config.runDirectory);
    };
    steps.loadSettings = [this](bool folderReported) {
        settingsPage_->loadSettings(folderReported ? settings::FolderNotice::Given
                                                   : settings::FolderNotice::NotGiven);
    };
    steps.loadMemo = [this] { memoPage_->loadMemo(); };
    steps.saveMemo = [this] { return memoPage_->saveMemo(); };
    steps.afterShowPage = [this](int button) {
        if (button == shell::kMemoNavButton) {
            memoPage_->enterPage();
        }
        if (shell::pageOfNavButton(button) == shell::RecordsPage) {
            recordsPage_->showRecordsPage();
        }
    };
    steps.installTooltips = [this] { installNavTooltips(); };
    steps.setAnalysisDateToday = [this] { analysisPage_->setAnalysisDateToday(); };
    steps.installPendingUpdate = [this] { updatePage_->service().installUpdate(); };
    shell_ = std::make_unique<shell::AppShell>(services_.config, *this, *services_.messageBoxes,
                                               *services_.connectionTest, std::move(steps));

    wirePickBoardCopy();

    // Starts the update check once, five seconds after start.
    updateTimer_ = new QTimer(this);
    updateTimer_->setObjectName(QStringLiteral("AA时钟"));
    updateTimer_->setInterval(5000);
    connect(updateTimer_, &QTimer::timeout, this, [this] { updatePage_->service().checkTick(); });
    updatePage_->setWindowSteps({
        [this] { processEvents(); },
        [this] { updateTimer_->stop(); },
        [this](int page) { setCurrentPage(page); },
        [this](bool enabled) {
            heldOnUpdatePage_ = !enabled;
            for (int b = 1; b <= shell::kNavButtonCount; ++b) {
                navButtons_[static_cast<std::size_t>(b)]->setEnabled(enabled);
            }
        },
        [this] { return close(); },
    });
    updateTimer_->start();

    // A running window follows a lunar new year: the date is looked at once a minute.
    signYearTimer_ = new QTimer(this);
    signYearTimer_->setObjectName(QStringLiteral("A时钟_生肖年份"));
    signYearTimer_->setInterval(60 * 1000);
    connect(signYearTimer_, &QTimer::timeout, this, [this] { followSignYear(); });
    signYearTimer_->start();
    followSignYear();

    resize(kDesignedSize);
    if (services_.webViews) {
        WebPane::createViewsAfterFirstPaint(this, *services_.webViews,
                                            services_.browser ? *services_.browser : systemBrowser());
    }
}

MainWindow::~MainWindow() = default;

void MainWindow::buildNavigation(QBoxLayout* layout)
{
    for (int b = 1; b <= shell::kNavButtonCount; ++b) {
        auto* button = new QToolButton(this);
        button->setObjectName(name(shell::navButtonName(b)));
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setIcon(navIcon(b));
        button->setIconSize(QSize(92, 40));
        button->setFocusPolicy(Qt::NoFocus);
        // The picture itself marks the current page; the button draws no frame of its own.
        button->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; padding: 1px; }"));
        connect(button, &QToolButton::clicked, this, [this, b] { shell_->showPage(b); });
        navButtons_[static_cast<std::size_t>(b)] = button;
        layout->addWidget(button);
    }
    layout->addStretch(1);
    navButtons_[1]->setChecked(true);
}

void MainWindow::buildPages()
{
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("AAAAA高级选择夹"));
    // Pages change only through the navigation steps, so the tab headers stay hidden.
    pages_->tabBar()->hide();
    pages_->setDocumentMode(true);

    pickBoard_ = new PickBoardPage;
    shell::FileSystem& files = *services_.files;
    settingsFile_ = std::make_unique<settings::SettingsFile>(files, services_.config.runDirectory);
    memoPage_ = new MemoPage(files, *settingsFile_, *this, *services_.messageBoxes, services_.config.runDirectory,
                             services_.clock);
    memoPage_->setShowSelectionOnBoard([this](const std::string& text) { pickBoard_->showSelectionOnBoard(text); });
    settingsPage_ = new SettingsPage(*settingsFile_, *this, *services_.messageBoxes,
                                     QString::fromStdString(services_.config.serverBaseUrl));
    settingsPage_->setSignYearStep([this](std::optional<int> year) {
        pinnedSignYear_ = year;
        followSignYear();
    });
    settingsPage_->setArrangeBoard([this](bool byZodiac) {
        pickBoard_->applyStoredArrangement(text::fromUtf8(byZodiac ? "生肖" : "号码"));
    });
    pickBoard_->connectArrangementBoxes(settingsPage_->box(settings::SettingsBox::ArrangeByZodiac),
                                        settingsPage_->box(settings::SettingsBox::ArrangeByNumber));
    statisticsPage_ = new StatisticsPage(stats::classWords());
    statisticsPage_->setContext({
        [this] { return settingsPage_->box(settings::SettingsBox::FilterBrackets)->isChecked(); },
        [] () -> const stats::FoldingTable& { return platform::characterFolding(); },
        [this] { return toGbk(windowTitle()); },
        services_.config.webAddressLine,
        services_.clipboard,
        services_.clock,
        [this](const std::string& text, int button) { memoPage_->appendReport(text, button); },
    });
    analysisPage_ = new AnalysisPage(services_.config.webAddressLine, services_.clipboard, services_.clock);
    analysisPage_->setAppendReport(
        [this](const std::string& text, int button) { memoPage_->appendReport(text, button); });
    recordsPage_ = new RecordsPage(
        {files, *settingsFile_, *services_.connectionTest, *services_.messageBoxes, *this,
         services_.config.runDirectory, services_.config.serverUrl(records::kRecordFilePath),
         [this] { return settingsPage_->box(settings::SettingsBox::RecordDetails)->isChecked(); }});
    analysisPage_->setHistorySource(
        [this]() -> const records::DrawHistory& { return recordsPage_->history(); });
    settingsPage_->setRecordGridColumnsStep([this](int columns) { recordsPage_->setRecordGridColumns(columns); });
    installRecordQuery(*recordsPage_, *statisticsPage_);
    const QString site = QUrl(QString::fromStdString(services_.config.serverBaseUrl)).host();
    const QString serverBase = QString::fromStdString(services_.config.serverBaseUrl);
    QWidget* const pageWidgets[shell::kPageCount] = {
        pickBoard_,
        statisticsPage_,
        analysisPage_,
        new LiveDrawPage(*settingsFile_),
        memoPage_,
        recordsPage_,
        attributesPage_ = new AttributesPage,
        settingsPage_,
        makeHelpPage(site),
        updatePage_ = new UpdatePage(services_.config, *services_.connectionTest, files, services_.updateProcess,
                                     services_.updateLimits, *services_.messageBoxes, *this),
        makeOrderReportPage(serverBase),
    };
    for (int page = 0; page < shell::kPageCount; ++page) {
        pages_->addTab(pageWidgets[page], QString::fromUtf8(kPageTitles[page]));
    }
    memo_ = findChild<QPlainTextEdit*>(QStringLiteral("D编辑框"));
    topmostBox_ = findChild<QCheckBox*>(QStringLiteral("F选择框_窗口置顶"));
    pages_->setCurrentIndex(shell::PickBoardPage);
}

void MainWindow::wirePickBoardCopy()
{
    PickBoardPage::CopyContext context{
        [this] {
            board::PickReportInputs inputs;
            if (settingsPage_->box(settings::SettingsBox::ResultNumbersOnly)->isChecked()) {
                inputs.layout = board::PickLayout::NumbersOnly;
            } else if (settingsPage_->box(settings::SettingsBox::ArrangeByZodiac)->isChecked()) {
                inputs.layout = board::PickLayout::ByZodiac;
            } else {
                inputs.layout = board::PickLayout::ByNumber;
            }
            inputs.windowTitle = toGbk(windowTitle());
            inputs.webAddressLine = services_.config.webAddressLine;
            inputs.remainingCount = pickBoard_->board().remainingCount();
            inputs.time = services_.clock->now();
            return inputs;
        },
        board::CopyServices{*services_.clipboard, *services_.messageBoxes, *this,
                            [this](const std::string& report) {
                                memoPage_->appendReport(report, shell::kPickBoardNavButton);
                            }},
    };
    pickBoard_->setCopyContext(std::move(context));
}

// bindAttributeTooltips: the tooltips of the kill options, the statistics tokens, the help boxes
// and the navigation buttons, shown by the balloon A气球提示框1.
void MainWindow::installNavTooltips()
{
    if (!balloon_) {
        balloon_ = new BalloonTooltip(this);
    }
    const TooltipFooter footer{services_.config.webAddressLine, services_.config.contactLine};
    bindAttributeTooltips(this, *balloon_, attributeTooltips(attributeCatalogue(), footer));
}

void MainWindow::followSignYear()
{
    const int year = signYearFor(pinnedSignYear_, services_.clock->now());
    if (setYearInUse(year)) {
        pickBoard_->applyYearInUse();
        attributesPage_->showYearInUse();
        // The tooltips are bound at start-up; before that there is nothing to bind again.
        if (balloon_) {
            installNavTooltips();
        }
    }
    pickBoard_->showSignYear(signYearCaption(year), signYearTooltip(year, pinnedSignYear_.has_value()));
}

void MainWindow::start()
{
    if (started_) {
        return;
    }
    started_ = true;
    shell_->start();
}

void MainWindow::processEvents()
{
    QApplication::processEvents();
}

void MainWindow::setNavButtonChecked(int button, bool checked)
{
    navButtons_[static_cast<std::size_t>(button)]->setChecked(checked);
}

void MainWindow::setCurrentPage(int page)
{
    // A step that was under way when the offer came (a report sent to the memo, say) does not
    // take the window away from it.
    if (heldOnUpdatePage_ && page != shell::UpdatePage) {
        return;
    }
    pages_->setCurrentIndex(page);
}

void MainWindow::focusControl(std::string_view controlName)
{
    if (auto* widget = findChild<QWidget*>(name(controlName))) {
        widget->setFocus(Qt::OtherFocusReason);
    }
}

void MainWindow::bringToFront(std::string_view controlName)
{
    // A web view is stacked with its pane, which holds the view's place on the page.
    if (auto* pane = WebPane::find(this, name(controlName))) {
        pane->raise();
    } else if (auto* widget = findChild<QWidget*>(name(controlName))) {
        widget->raise();
    }
}

void MainWindow::navigateWebView(std::string_view viewName, const std::string& url)
{
    if (auto* pane = WebPane::find(this, name(viewName))) {
        pane->navigate(QString::fromStdString(url));
    }
}

bool MainWindow::memoModified() const
{
    return memo_->document()->isModified();
}

void MainWindow::destroyWindow()
{
    destroying_ = true;
    shell_->windowDestroying();
}

void MainWindow::setAlwaysOnTop(bool on)
{
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on) {
        return;
    }
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, on);
    QWindow* const shown = isVisible() ? windowHandle() : nullptr;
    if (!shown) {
        setWindowFlags(flags);
        return;
    }
    // Told to the shown window itself: changing the widget's flags would hide the window and show
    // it again, so that it flickers around every message box and may lose the keyboard.
    overrideWindowFlags(flags);
    shown->setFlags(flags);
}

bool MainWindow::alwaysOnTop() const
{
    return windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

bool MainWindow::alwaysOnTopWanted() const
{
    return topmostBox_->isChecked();
}

void MainWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The native window exists now (and on Windows knows its frame), but is not on the screen yet.
    if (!fittedToScreen_ && !event->spontaneous()) {
        fittedToScreen_ = true;
        fitToScreen();
    }
}

void MainWindow::fitToScreen()
{
    const QScreen* const screen = this->screen();
    if (!screen) {
        return;
    }
    const QRect area = screen->availableGeometry();
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const QSize room = area.size().shrunkBy(frame);
    if (room.width() >= width() && room.height() >= height()) {
        return;
    }
    // Only then is the content in a scroll area: on a large screen the window stays as designed.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("窗口滚动区"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    outerLayout_->removeWidget(content_);
    scroll->setWidget(content_);
    outerLayout_->addWidget(scroll);
    outerLayout_->activate(); // the window's least size is the scroll area's now
    // A scroll bar takes room from the other direction: the window grows by it where it can, so
    // a screen too low for the window does not make the content scroll across as well.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll);
    QSize wanted = size();
    if (room.height() < wanted.height()) {
        wanted.rwidth() += bar;
    }
    if (room.width() < wanted.width()) {
        wanted.rheight() += bar;
    }
    resize(wanted.boundedTo(room));
    // The whole window on the free area: at its top, centred across.
    const int frameWidth = width() + frame.left() + frame.right();
    move(area.left() + std::max(0, (area.width() - frameWidth) / 2), area.top());
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (destroying_ || shell_->closeRequested()) {
        event->accept();
    } else {
        event->ignore();
    }
}

} // namespace helvord::ui
