#include "ui/records/records_page.h"

#include "analysis/number_range.h"
#include "platform/lunar_calendar.h"
#include "text/gbk.h"
#include "ui/common/qt_text.h"
#include "ui/common/status_flash_label.h"
#include "ui/records/add_draws_dialog.h"
#include "ui/records/omission_button.h"
#include "ui/records/pairs_button.h"
#include "ui/records/record_appearance_controls.h"
#include "ui/records/record_downloader.h"
#include "ui/records/record_table_model.h"
#include "ui/records/record_table_view.h"
#include "ui/records/trend_button.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace helvord::ui {

RecordsPage::RecordsPage(RecordsPageContext context, QWidget* parent)
    : QWidget(parent), context_(std::move(context)), gridColumns_(records::kBriefRecordColumnCount)
{
    model_ = new RecordTableModel(records::GridKind::Records, this);
    view_ = new RecordTableView(model_, this);
    view_->setObjectName(QStringLiteral("G高级表格"));
    view_->setGridColumnCount(gridColumns_);
    grids_.push_back(view_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    gridStack_ = new QStackedWidget(this);
    gridStack_->addWidget(view_);
    layout->addWidget(gridStack_, 1);

    statusLabel_ = new QLabel(this);
    statusLabel_->setObjectName(QStringLiteral("G标签_开奖记录提示"));
    statusLabel_->setText(QStringLiteral("读取开奖记录失败！@_@ 请重新更新或检查网络连接！"));
    statusLabel_->setStyleSheet(QStringLiteral("QLabel { color: #c00000; font-weight: bold; }"));
    statusTimer_ = new QTimer(this);
    statusTimer_->setObjectName(QStringLiteral("G时钟1"));
    flash_ = new StatusFlashLabel(statusLabel_, statusTimer_, this);
    // The label keeps its line when hidden, so the grid does not jump when a message comes and goes.
    QSizePolicy keepSpace = statusLabel_->sizePolicy();
    keepSpace.setRetainSizeWhenHidden(true);
    statusLabel_->setSizePolicy(keepSpace);
    layout->addWidget(statusLabel_);

    auto* controls = new QHBoxLayout;
    controls->setSpacing(8);
    layout->addLayout(controls);

    queryGroup_ = new QGroupBox(QStringLiteral("查询数据（平码、特码、期数、日期、年份）"), this);
    queryGroup_->setObjectName(QStringLiteral("G分组框_查询"));
    new QHBoxLayout(queryGroup_);
    controls->addWidget(queryGroup_, 1);

    auto* appearance = new QGroupBox(QStringLiteral("设置开奖记录字体颜色、大小"), this);
    appearance->setObjectName(QStringLiteral("G分组框_字体"));
    buildAppearanceGroup(appearance);
    controls->addWidget(appearance);

    auto* buttons = new QGridLayout;
    buttons->setVerticalSpacing(6);
    buttonGrid_ = buttons;
    updateButton_ = new QPushButton(QStringLiteral("更新数据"), this);
    updateButton_->setObjectName(QStringLiteral("G按钮_更新数据"));
    restoreButton_ = new QPushButton(QStringLiteral("恢复"), this);
    restoreButton_->setObjectName(QStringLiteral("G按钮_恢复"));
    buttons->addWidget(updateButton_, 0, 0);
    buttons->addWidget(restoreButton_, 1, 0);
    buttons->setRowStretch(3, 1);
    controls->addLayout(buttons);

    downloader_ = std::make_unique<ThreadRecordDownloader>();
    records::RecordsSurface& surface = *this;
    handlers_ = std::make_unique<records::RecordsHandlers>(
        records::RecordsServices{context_.files, context_.settings, context_.connection, *downloader_,
                                 context_.boxes, context_.window},
        surface, context_.runDirectory, context_.recordUrl);

    connect(updateButton_, &QPushButton::clicked, this, [this] { handlers_->updateDrawRecords(); });
    connect(restoreButton_, &QPushButton::clicked, this, [this] { handlers_->restoreDrawRecords(); });

    // 遗漏分析: the omission window over this page's history.
    addOmissionButton(*this);
    // 走势图: the trend chart window beside it.
    addTrendButton(*this);
    // 连码分析: the pairs window.
    addPairsButton(*this);

    // 添加开奖: the newest draws typed or pasted by the player, checked with the lunar calendar
    // (the special number's zodiac and element) and the number ranges of the draws' days.
    handlers_->setAddingRules({platform::lunarCycleYear, [](int year, int month, int day) {
                                   return analysis::numberCountOn({year, month, day});
                               }});
    addButton_ = new QPushButton(QStringLiteral("添加开奖"), this);
    addButton_->setObjectName(QStringLiteral("G按钮_添加开奖"));
    addButton_->setToolTip(QStringLiteral("手动添加最新的开奖号码（逐期输入、粘贴文本或打开文件）。"
                                          "之后“更新数据”会用开发者服务器上的开奖记录替换手动添加的记录。"));
    buttonGrid_->addWidget(addButton_, 2, 0);
    connect(addButton_, &QPushButton::clicked, this, [this] {
        // Modal to the window, without a nested event loop; one dialog at a time.
        if (!addDialog_) {
            addDialog_ = new AddDrawsDialog(*this, context_.files, this);
            addDialog_->setAttribute(Qt::WA_DeleteOnClose);
        }
        addDialog_->open();
    });
}

RecordsPage::~RecordsPage()
{
    // The download goes first: its result must not reach handlers that are gone.
    downloader_.reset();
}

void RecordsPage::buildAppearanceGroup(QGroupBox* group)
{
    auto* row = new QHBoxLayout(group);
    row->addWidget(new QLabel(QStringLiteral("颜色："), group));
    colourButton_ = new ColourButton(group);
    colourButton_->setObjectName(QStringLiteral("G颜色选择器"));
    row->addWidget(colourButton_);
    row->addWidget(new QLabel(QStringLiteral("大小："), group));
    fontSizeBox_ = new FontSizeBox(group);
    fontSizeBox_->setObjectName(QStringLiteral("G编辑框_字体大小"));
    fontSizeBox_->setFixedWidth(64);
    row->addWidget(fontSizeBox_);
    auto* save = new QPushButton(QStringLiteral("保存"), group);
    save->setObjectName(QStringLiteral("G按钮_保存"));
    row->addWidget(save);

    // A picked colour and a spinner step change both grids at once; only 保存 stores them.
    connect(colourButton_, &ColourButton::colourPicked, this, &RecordsPage::setGridsTextColour);
    connect(fontSizeBox_, &FontSizeBox::stepped, this, &RecordsPage::stepFontSize);
    connect(save, &QPushButton::clicked, this, [this] {
        handlers_->saveGridAppearance(toGbk(fontSizeBox_->text()), colourValue(colourButton_->colour()));
    });
}

void RecordsPage::addWindowButton(QPushButton* button)
{
    buttonGrid_->addWidget(button, windowButtons_++, 1);
}

void RecordsPage::showRecordsPage()
{
    handlers_->showRecordsPage();
}

void RecordsPage::setRecordGridColumns(int columns)
{
    gridColumns_ = columns;
    for (RecordTableView* grid : grids_) {
        grid->setGridColumnCount(columns);
    }
}

const records::DrawHistory& RecordsPage::history() const
{
    return handlers_->history();
}

std::shared_ptr<const records::DrawHistory> RecordsPage::sharedHistory() const
{
    return handlers_->sharedHistory();
}

void RecordsPage::showRecordStatus(const std::string& gbk, int periodMs)
{
    flash_->show(gbk, periodMs);
}

void RecordsPage::applyGridAppearance()
{
    applyGridAppearance(records::storedGridAppearance(context_.settings));
}

bool RecordsPage::detailsChecked() const
{
    return context_.detailsChecked && context_.detailsChecked();
}

void RecordsPage::addGrid(RecordTableView* view)
{
    view->setGridColumnCount(gridColumns_);
    grids_.push_back(view);
    gridStack_->addWidget(view);
    gridStack_->setCurrentWidget(view_);
}

void RecordsPage::raiseGrid(RecordTableView* view)
{
    gridStack_->setCurrentWidget(view);
}

void RecordsPage::processEvents()
{
    QApplication::processEvents();
}

shell::FlashSurface& RecordsPage::recordStatus()
{
    return *flash_;
}

void RecordsPage::setUpdateButtonsEnabled(bool enabled)
{
    updateButton_->setEnabled(enabled);
    restoreButton_->setEnabled(enabled);
    addButton_->setEnabled(enabled);
}

records::RecordGrid& RecordsPage::recordGrid()
{
    return model_->grid();
}

void RecordsPage::applyGridAppearance(const records::GridAppearance& appearance)
{
    processEvents();
    const QColor colour = colourFromValue(appearance.colour);
    setGridsTextColour(colour);
    setGridsFontHeight(appearance.fontSize);
    for (RecordTableView* grid : grids_) {
        grid->focusLastRow();
    }
    if (auto* shown = gridStack_->currentWidget(); shown && isVisible()) {
        shown->setFocus(Qt::OtherFocusReason);
    }
    colourButton_->setColour(colour);
    fontSizeBox_->setText(QString::number(appearance.fontSize));
}

void RecordsPage::restoreWindow()
{
    QWidget* top = window();
    if (top == this) {
        return;
    }
    if (top->isMinimized() || top->isMaximized() || top->isFullScreen()) {
        top->showNormal();
    }
    if (QScreen* screen = top->screen()) {
        QRect frame = top->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        top->move(frame.topLeft());
    }
}

void RecordsPage::historyLoaded()
{
    emit historyChanged();
}

void RecordsPage::stepFontSize(bool up)
{
    processEvents();
    const std::string stepped = records::stepFontSizeText(toGbk(fontSizeBox_->text()), up);
    fontSizeBox_->setText(fromGbk(stepped));
    setGridsFontHeight(text::readNumber(stepped));
}

void RecordsPage::setGridsTextColour(const QColor& colour)
{
    for (RecordTableView* grid : grids_) {
        grid->setTextColour(colour);
    }
}

void RecordsPage::setGridsFontHeight(long long height)
{
    for (RecordTableView* grid : grids_) {
        grid->setFontHeight(height);
    }
}

} // namespace helvord::ui
