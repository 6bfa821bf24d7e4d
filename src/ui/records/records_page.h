#pragma once
// Page 5, 开奖记录: the draw history in the grid G高级表格, the update from the maker's server and
// the restore from the backup, the draws the player adds, the grids' text colour and font size, and room for the query
// (its group box and the query grid, which lies over the records grid) and for more buttons.

#include "records/records_handlers.h"
#include "system/connection.h"
#include "system/file_system.h"
#include "system/message_boxes.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTimer;

namespace helvord::ui {

class AddDrawsDialog;
class ColourButton;
class FontSizeBox;
class RecordTableModel;
class RecordTableView;
class StatusFlashLabel;
class ThreadRecordDownloader;

struct RecordsPageContext {
    shell::FileSystem& files;
    settings::SettingsFile& settings;
    shell::ConnectionTest& connection;
    // The restore's question, shown with the window's always-on-top state switched off around it.
    shell::MessageBoxes& boxes;
    shell::TopmostWindow& window;
    std::string runDirectory; // UTF-8 path
    std::string recordUrl;    // the record file on the maker's server
    // F选择框_开奖记录显示详细项目.
    std::function<bool()> detailsChecked;
};

class RecordsPage : public QWidget, private records::RecordsSurface {
    Q_OBJECT
public:
    explicit RecordsPage(RecordsPageContext context, QWidget* parent = nullptr);
    ~RecordsPage() override;

    // The navigation button's entry step.
    void showRecordsPage();
    // The start-up step of the settings: the column count of every record grid (19 or 8).
    void setRecordGridColumns(int columns);

    // The draw history as last loaded (empty before the first load).
    const records::DrawHistory& history() const;
    std::shared_ptr<const records::DrawHistory> sharedHistory() const;

    // Shared with the query on this page.
    void showRecordStatus(const std::string& gbk, int periodMs = records::kRecordStatusMs);
    // The stored colour and font height on every record grid, the focus on their last rows.
    void applyGridAppearance();
    bool detailsChecked() const override;
    // Adds a grid (the query grid) at the records grid's place: it gets the column count and the
    // appearance of the records grid from now on. raiseGrid shows one of the grids on top.
    void addGrid(RecordTableView* view);
    void raiseGrid(RecordTableView* view);
    RecordTableView* recordGridView() const { return view_; }
    RecordTableModel* recordModel() const { return model_; }
    // The query group "查询数据（平码、特码、期数、日期、年份）", empty, with a horizontal layout.
    QGroupBox* queryGroup() const { return queryGroup_; }
    // The buttons beside the groups, in two columns: the record file's (更新数据, 恢复, 添加开奖)
    // and the windows over the history (遗漏分析, 走势图, ...); a window's button goes at the end of
    // the second.
    void addWindowButton(QPushButton* button);

    records::RecordsHandlers& handlers() { return *handlers_; }

signals:
    // The history was loaded again: on the first visit, after an update and after a restore.
    void historyChanged();

private:
    // RecordsSurface
    void processEvents() override;
    shell::FlashSurface& recordStatus() override;
    void setUpdateButtonsEnabled(bool enabled) override;
    records::RecordGrid& recordGrid() override;
    void applyGridAppearance(const records::GridAppearance& appearance) override;
    void restoreWindow() override;
    void historyLoaded() override;

    void buildAppearanceGroup(QGroupBox* group);
    void stepFontSize(bool up);
    void setGridsTextColour(const QColor& colour);
    void setGridsFontHeight(long long height);

    RecordsPageContext context_;
    RecordTableModel* model_ = nullptr;
    RecordTableView* view_ = nullptr;
    std::vector<RecordTableView*> grids_;
    int gridColumns_;
    QStackedWidget* gridStack_ = nullptr;
    QGroupBox* queryGroup_ = nullptr;
    QGridLayout* buttonGrid_ = nullptr;
    int windowButtons_ = 0;
    QPushButton* updateButton_ = nullptr;
    QPushButton* restoreButton_ = nullptr;
    QPushButton* addButton_ = nullptr;
    QPointer<AddDrawsDialog> addDialog_;
    ColourButton* colourButton_ = nullptr;
    FontSizeBox* fontSizeBox_ = nullptr;
    QLabel* statusLabel_ = nullptr;
    QTimer* statusTimer_ = nullptr;
    StatusFlashLabel* flash_ = nullptr;
    std::unique_ptr<ThreadRecordDownloader> downloader_;
    std::unique_ptr<records::RecordsHandlers> handlers_;
};

} // namespace helvord::ui
