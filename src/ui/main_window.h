#pragma once
// The one window: ten navigation buttons above the tab control AAAAA高级选择夹 with its eleven pages.

#include "settings/settings_file.h"
#include "shell/app_shell.h"
#include "system/clipboard.h"
#include "system/clock.h"
#include "system/file_system.h"
#include "update/update_service.h"

#include <QIcon>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>

class QBoxLayout;
class QTabWidget;
class QTimer;
class QToolButton;
class QPlainTextEdit;
class QCheckBox;

namespace helvord::ui {

class AnalysisPage;
class AttributesPage;
class BalloonTooltip;

// The program's icon: three balls in the wave colours, 256 x 256, reduced as each place needs.
QIcon programIcon();
class MemoPage;
class PickBoardPage;
class RecordsPage;
class SettingsPage;
class StatisticsPage;
class UpdatePage;
class ExternalBrowser;
class WebViewFactory;

// What the window is built with. A null service is replaced by the real one.
struct WindowServices {
    shell::AppConfig config;
    shell::MessageBoxes* messageBoxes = nullptr;
    shell::ConnectionTest* connectionTest = nullptr;
    shell::Clipboard* clipboard = nullptr;
    shell::Clock* clock = nullptr;
    update::ProcessControl* updateProcess = nullptr; // null: this process
    shell::FileSystem* files = nullptr;              // null: the run directory on this machine
    update::TransferLimits updateLimits;
    // Makes the web views after the first paint; the program passes the browser engine's. Without
    // one the pages keep empty places where the views would be; when it makes none (no engine),
    // each place offers to open its page in the system's browser.
    WebViewFactory* webViews = nullptr;
    // Opens a page's address when there is no browser engine; null: the system's default browser.
    ExternalBrowser* browser = nullptr;
};

class MainWindow : public QWidget, public shell::ShellSurface {
    Q_OBJECT
public:
    explicit MainWindow(WindowServices services, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The created event: runs the start-up sequence once. Called right after the window is shown.
    void start();

    shell::AppShell& shell() { return *shell_; }
    PickBoardPage& pickBoardPage() { return *pickBoard_; }
    MemoPage& memoPage() { return *memoPage_; }
    SettingsPage& settingsPage() { return *settingsPage_; }
    RecordsPage& recordsPage() { return *recordsPage_; }
    UpdatePage& updatePage() { return *updatePage_; }
    QTabWidget* pages() const { return pages_; }

    // ShellSurface
    void processEvents() override;
    void setNavButtonChecked(int button, bool checked) override;
    void setCurrentPage(int page) override;
    void focusControl(std::string_view name) override;
    void bringToFront(std::string_view name) override;
    void navigateWebView(std::string_view name, const std::string& url) override;
    bool memoModified() const override;
    void destroyWindow() override;
    void setAlwaysOnTop(bool on) override;
    bool alwaysOnTop() const override;
    bool alwaysOnTopWanted() const override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildNavigation(QBoxLayout* layout);
    void buildPages();
    void installNavTooltips();
    // Makes the pinned year, or today's lunar year, the year in use; when it changed, the board,
    // the attribute page and the tooltips show the new year's signs. The board's label says it.
    void followSignYear();
    void wirePickBoardCopy();
    // A screen whose free area cannot hold the window with its frame gets a window that fills
    // that area, whose content scrolls; on a larger screen the window keeps its designed size.
    void fitToScreen();

    WindowServices services_;
    std::unique_ptr<shell::MessageBoxes> ownMessageBoxes_;
    std::unique_ptr<shell::ConnectionTest> ownConnectionTest_;
    std::unique_ptr<shell::Clipboard> ownClipboard_;
    std::unique_ptr<shell::Clock> ownClock_;
    std::unique_ptr<shell::AppShell> shell_;

    QBoxLayout* outerLayout_ = nullptr;
    QWidget* content_ = nullptr; // the navigation row and the pages
    std::array<QToolButton*, shell::kNavButtonCount + 1> navButtons_{};
    QTabWidget* pages_ = nullptr;
    PickBoardPage* pickBoard_ = nullptr;
    StatisticsPage* statisticsPage_ = nullptr;
    AnalysisPage* analysisPage_ = nullptr;
    // The run directory's files and the settings file, shared by the pages that use them.
    std::unique_ptr<shell::FileSystem> ownFiles_;
    std::unique_ptr<settings::SettingsFile> settingsFile_;
    MemoPage* memoPage_ = nullptr;
    SettingsPage* settingsPage_ = nullptr;
    RecordsPage* recordsPage_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
    QCheckBox* topmostBox_ = nullptr;
    QTimer* updateTimer_ = nullptr;
    QTimer* signYearTimer_ = nullptr;
    std::optional<int> pinnedSignYear_; // 生肖年份 of the settings page; nothing for 自动
    AttributesPage* attributesPage_ = nullptr;
    BalloonTooltip* balloon_ = nullptr;
    UpdatePage* updatePage_ = nullptr;
    // An update offer (or its download) holds the window on the update page: the navigation
    // buttons are disabled and no other step changes the page, so the offer can always be
    // answered.
    bool heldOnUpdatePage_ = false;
    bool fittedToScreen_ = false;
    bool started_ = false;
    bool destroying_ = false;
};

} // namespace helvord::ui
