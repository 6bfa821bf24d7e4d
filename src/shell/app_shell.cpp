#include "shell/app_shell.h"

#include "text/gbk.h"

#include <array>

namespace helvord::shell {

using namespace helvord::literals;

namespace {

constexpr std::array<std::string_view, kNavButtonCount> kNavButtonNames = {
    "图形按钮1_首页",     "图形按钮2_统计器",   "图形按钮3_分析预测", "图形按钮4_开奖直播",
    "图形按钮5_备忘录",   "图形按钮6_开奖记录", "图形按钮7_号码属性", "图形按钮8_软件设置",
    "图形按钮9_帮助",     "图形按钮10_报单",
};
constexpr std::array<int, kNavButtonCount> kNavButtonPages = {
    PickBoardPage, StatisticsPage, AnalysisPage, LiveDrawPage, MemoPage,
    RecordsPage,   AttributesPage, SettingsPage, HelpPage,     OrderReportPage,
};

} // namespace

std::string_view navButtonName(int button)
{
    return (button >= 1 && button <= kNavButtonCount) ? kNavButtonNames[static_cast<std::size_t>(button - 1)]
                                                      : std::string_view{};
}

int pageOfNavButton(int button)
{
    return (button >= 1 && button <= kNavButtonCount) ? kNavButtonPages[static_cast<std::size_t>(button - 1)] : -1;
}

AppShell::AppShell(const AppConfig& config, ShellSurface& surface, MessageBoxes& boxes, ConnectionTest& connection,
                   ShellSteps steps)
    : config_(config), surface_(surface), boxes_(boxes), connection_(connection), steps_(std::move(steps))
{
}

std::string unwritableFolderText()
{
    return "软件所在的文件夹不能写入，设置、备忘录和开奖记录都无法保存。"
           "请把整个软件文件夹移到自己的文件夹（例如 D:\\Helvord 或“文档”）后再运行。"_gbk;
}

Answer askToSaveMemo(MessageBoxes& boxes, TopmostWindow& window)
{
    return askUser(boxes, window, "内容已经被修改，是否保存？"_gbk, "提醒"_gbk, Buttons::YesNoCancel,
                   Icon::Question);
}

void AppShell::start()
{
    surface_.processEvents();
    // Told once, before the first write fails: every later failed save still says so itself.
    const bool unwritable = steps_.runFolderWritable && !steps_.runFolderWritable();
    if (unwritable) {
        askUser(boxes_, surface_, unwritableFolderText(), "提醒"_gbk, Buttons::Ok, Icon::Warning);
    }
    if (steps_.loadSettings) {
        steps_.loadSettings(unwritable);
    }
    for (const auto* step : {&steps_.loadMemo, &steps_.installTooltips, &steps_.setAnalysisDateToday}) {
        if (*step) {
            (*step)();
        }
    }
    surface_.navigateWebView("A超文本浏览框", config_.serverUrl("/soft/soft.htm"));
}

bool AppShell::firstVisit(const std::string& marker)
{
    if (text::contains(visited_, marker)) {
        return false;
    }
    visited_ += marker + ' ';
    return true;
}

void AppShell::showPage(int button)
{
    const int page = pageOfNavButton(button);
    if (page < 0) {
        return;
    }
    surface_.processEvents();
    for (int b = 1; b <= kNavButtonCount; ++b) {
        surface_.setNavButtonChecked(b, b == button);
    }
    surface_.setCurrentPage(page);

    switch (page) {
    case PickBoardPage:
        surface_.focusControl("H01");
        break;
    case StatisticsPage:
        surface_.focusControl("T编辑框_统计内容框");
        break;
    case AnalysisPage:
        surface_.focusControl("C编辑框_分析结果");
        if (firstVisit("分析预测=开"_gbk)) {
            surface_.navigateWebView("C超文本浏览框1", config_.serverUrl("/soft/kaijiangriqi.htm#Borvane"));
            surface_.navigateWebView("C超文本浏览框2", config_.serverUrl("/soft/FenXiYuCe.htm#Borvane"));
        }
        break;
    case LiveDrawPage:
        if (firstVisit("开奖直播=开"_gbk)) {
            surface_.navigateWebView("B超文本浏览框4", config_.serverUrl("/#Borvane"));
            surface_.navigateWebView("B超文本浏览框", config_.serverUrl("/soft/HeZuoHuoBan.htm#Borvane"));
        }
        break;
    case SettingsPage:
        surface_.focusControl("F分组框1");
        break;
    case HelpPage:
        // Off line the built-in help text stands in for the web page; the next visit tests again.
        if (connection_.isOnline()) {
            surface_.bringToFront("I超文本浏览框_帮助");
            if (firstVisit("帮助=开"_gbk)) {
                surface_.navigateWebView("I超文本浏览框_帮助", config_.serverUrl("/soft/help.html#vorn"));
            }
        } else {
            surface_.bringToFront("I编辑框_帮助");
        }
        break;
    default:
        break;
    }
    if (steps_.afterShowPage) {
        steps_.afterShowPage(button);
    }
}

bool AppShell::closeRequested()
{
    surface_.processEvents();
    if (!surface_.memoModified()) {
        surface_.destroyWindow();
        return true;
    }
    const Answer answer = askToSaveMemo(boxes_, surface_);
    if (answer == Answer::Cancel) {
        return false;
    }
    if (answer == Answer::Yes && steps_.saveMemo && !steps_.saveMemo()) {
        // The text is on no disk: closing now would lose it without a word.
        showPage(kMemoNavButton);
        return false;
    }
    surface_.destroyWindow();
    return true;
}

void AppShell::windowDestroying()
{
    surface_.processEvents();
    if (steps_.installPendingUpdate) {
        steps_.installPendingUpdate();
    }
}

} // namespace helvord::shell
