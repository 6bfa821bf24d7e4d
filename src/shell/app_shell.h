#pragma once
// Start-up, navigation between the eleven pages, the close question and the hand-over while the
// window is destroyed.

#include "shell/app_config.h"
#include "system/connection.h"
#include "system/message_boxes.h"

#include <functional>
#include <string>
#include <string_view>

namespace helvord::shell {

// Pages of the tab control AAAAA高级选择夹, in order.
enum Page : int {
    PickBoardPage = 0,
    StatisticsPage = 1,
    AnalysisPage = 2,
    LiveDrawPage = 3,
    MemoPage = 4,
    RecordsPage = 5,
    AttributesPage = 6,
    SettingsPage = 7,
    HelpPage = 8,
    UpdatePage = 9,
    OrderReportPage = 10,
};
constexpr int kPageCount = 11;
constexpr int kNavButtonCount = 10;
constexpr int kPickBoardNavButton = 1;   // 图形按钮1_首页
constexpr int kStatisticsNavButton = 2;  // 图形按钮2_统计器
constexpr int kMemoNavButton = 5;        // 图形按钮5_备忘录

// objectName of navigation button b (1..10).
std::string_view navButtonName(int button);
// Page shown by navigation button b (1..10).
int pageOfNavButton(int button);

// What the start says once when the run directory cannot be written (GBK): nothing the player
// sets or keeps would be saved.
std::string unwritableFolderText();

// The question about unsaved memo text, "内容已经被修改，是否保存？" with Yes, No and Cancel: asked
// before the window closes, and before a file of the memo's list replaces the memo's text.
Answer askToSaveMemo(MessageBoxes& boxes, TopmostWindow& window);

// What the shell reads and writes in the window.
class ShellSurface : public TopmostWindow {
public:
    virtual void processEvents() = 0;
    virtual void setNavButtonChecked(int button, bool checked) = 0;
    virtual void setCurrentPage(int page) = 0;
    virtual void focusControl(std::string_view name) = 0;
    virtual void bringToFront(std::string_view name) = 0;
    virtual void navigateWebView(std::string_view name, const std::string& url) = 0;
    virtual bool memoModified() const = 0;
    virtual void destroyWindow() = 0;
};

// The steps other subsystems plug into the shell. An empty function is a step that has nothing
// to do yet.
struct ShellSteps {
    // Before start-up step 2: true when files can be made in the run directory.
    std::function<bool()> runFolderWritable;
    // Start-up step 2; folderReported: the player has just been told that the run directory
    // cannot be written, so a failed write of the first start says nothing more.
    std::function<void(bool folderReported)> loadSettings;
    std::function<void()> loadMemo;              // start-up step 3
    std::function<void()> installTooltips;       // start-up step 4
    std::function<void()> setAnalysisDateToday;  // start-up step 5
    std::function<bool()> saveMemo;              // the close question's Yes; false when not saved
    std::function<void()> installPendingUpdate;  // while the window is destroyed
    std::function<void(int button)> afterShowPage; // page-specific entry steps owned by other pages
};

class AppShell {
public:
    AppShell(const AppConfig& config, ShellSurface& surface, MessageBoxes& boxes, ConnectionTest& connection,
             ShellSteps steps = {});

    // The window's created event.
    void start();
    // A click on navigation button b (1..10).
    void showPage(int button);
    // The window's can-be-closed event; true when the close goes on. A Yes whose save fails keeps
    // the window open on the memo page, whose status line tells why.
    bool closeRequested();
    // The window's will-be-destroyed event.
    void windowDestroying();

    // Marker words of the pages whose web views have been loaded ("帮助=开 "), GBK.
    const std::string& visitedPages() const { return visited_; }

private:
    // Loads a page's web views once: true when marker was not yet in visited_ (and is now).
    bool firstVisit(const std::string& marker);

    AppConfig config_;
    ShellSurface& surface_;
    MessageBoxes& boxes_;
    ConnectionTest& connection_;
    ShellSteps steps_;
    std::string visited_;
};

} // namespace helvord::shell
