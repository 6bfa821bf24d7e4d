#include "ui/records/record_query_panel.h"

#include "ui/common/qt_text.h"
#include "ui/records/record_table_model.h"
#include "ui/records/record_table_view.h"
#include "ui/records/records_page.h"
#include "ui/stats/statistics_page.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace helvord::ui {

RecordQueryPanel::RecordQueryPanel(QWidget* parent) : QWidget(parent)
{
    auto* label = new QLabel(QStringLiteral("请输入数据："), this);
    label->setObjectName(QStringLiteral("G标签1"));
    queryBox_ = new QLineEdit(QStringLiteral("0118"), this);
    queryBox_->setObjectName(QStringLiteral("G编辑框_数据"));
    label->setBuddy(queryBox_);
    queryButton_ = new QPushButton(QStringLiteral("查  询"), this);
    queryButton_->setObjectName(QStringLiteral("G按钮_查询"));
    cancelButton_ = new QPushButton(QStringLiteral("取消查询"), this);
    cancelButton_->setObjectName(QStringLiteral("G按钮_取消查询"));
    showNext_ = new QCheckBox(QStringLiteral("显示下一期"), this);
    showNext_->setObjectName(QStringLiteral("G选择框_同时显示下一期开奖记录"));
    feedStatistics_ = new QCheckBox(QStringLiteral("加入统计"), this);
    feedStatistics_->setObjectName(QStringLiteral("G选择框_加入统计"));

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label, 0, 0);
    layout->addWidget(queryBox_, 0, 1);
    layout->addWidget(queryButton_, 0, 2);
    layout->addWidget(cancelButton_, 0, 3);
    layout->addWidget(showNext_, 1, 1);
    layout->addWidget(feedStatistics_, 1, 2, 1, 2);

    syncFeedBox();
    connect(queryButton_, &QPushButton::clicked, this, &RecordQueryPanel::runRecordQuery);
    connect(queryBox_, &QLineEdit::returnPressed, this, &RecordQueryPanel::runRecordQuery);
    connect(cancelButton_, &QPushButton::clicked, this, &RecordQueryPanel::cancelRecordQuery);
    // A click, not a programmatic change: the query sets the boxes itself and then syncs.
    connect(showNext_, &QCheckBox::clicked, this, &RecordQueryPanel::syncFeedBox);
}

void RecordQueryPanel::setContext(Context context)
{
    context_ = std::move(context);
}

void RecordQueryPanel::syncFeedBox()
{
    if (!showNext_->isChecked()) {
        feedStatistics_->setChecked(false);
    }
    feedStatistics_->setEnabled(showNext_->isChecked() && showNext_->isEnabled());
}

void RecordQueryPanel::cancelRecordQuery()
{
    if (context_.raiseRecordsGrid) {
        context_.raiseRecordsGrid();
    }
}

void RecordQueryPanel::runRecordQuery()
{
    // The button stays enabled while a query runs and events are processed, so a second click can
    // arrive; it must not start a second query over the same grid and statistics input.
    if (running_ || !context_.history) {
        return;
    }
    running_ = true;
    QApplication::processEvents();
    const std::string query = toGbk(queryBox_->text());
    const records::QueryOptions options{showNext_->isChecked(), feedStatistics_->isChecked()};
    queryBox_->setEnabled(false);
    showNext_->setEnabled(false);
    feedStatistics_->setEnabled(false);

    if (context_.raiseQueryGrid) {
        context_.raiseQueryGrid();
    }
    if (context_.showRecordStatus) {
        context_.showRecordStatus(records::queryWaitMessage(), 5000);
    }
    QApplication::processEvents();

    // Taken after the events above: an update that ended meanwhile has replaced the history.
    const std::shared_ptr<const records::DrawHistory> history = context_.history();
    const records::QueryResult result =
        records::queryDrawHistory(history ? *history : records::DrawHistory{}, query, options);
    showNext_->setChecked(result.optionsAfter.showNext);
    feedStatistics_->setChecked(result.optionsAfter.feedStatistics);
    if (result.clearsStatisticsInput && context_.clearStatisticsInput) {
        context_.clearStatisticsInput();
    }
    if (context_.showResult) {
        context_.showResult(history, result);
    }
    if (!result.statisticsText.empty() && context_.appendStatisticsInput) {
        context_.appendStatisticsInput(result.statisticsText);
    }

    queryBox_->setEnabled(true);
    showNext_->setEnabled(true);
    syncFeedBox();
    if (context_.applyGridAppearance) {
        context_.applyGridAppearance();
    }
    if (context_.showRecordStatus) {
        context_.showRecordStatus(records::queryEndMessage(result), 5000);
    }
    if (result.runsStatistics && context_.runStatistics) {
        context_.runStatistics();
    }
    running_ = false;
}

RecordQueryPanel* installRecordQuery(RecordsPage& page, StatisticsPage& statistics)
{
    QGroupBox* group = page.queryGroup();
    auto* panel = new RecordQueryPanel(group);
    group->layout()->addWidget(panel);
    auto* model = new RecordTableModel(records::GridKind::Query, panel);
    auto* view = new RecordTableView(model, &page);
    view->setObjectName(QStringLiteral("G高级表格_查询"));
    page.addGrid(view);

    RecordsPage* const p = &page;
    StatisticsPage* const stats = &statistics;
    panel->setContext({
        [p] { return p->sharedHistory(); },
        [p, model, view] {
            model->grid().reset(p->sharedHistory());
            p->raiseGrid(view);
        },
        [p] { p->raiseGrid(p->recordGridView()); },
        [p, model, view](std::shared_ptr<const records::DrawHistory> history, const records::QueryResult& result) {
            view->setRecordGridTitles();
            records::RecordGrid& grid = model->grid();
            grid.reset(std::move(history));
            constexpr records::Rgb white{255, 255, 255};
            constexpr records::Rgb green{0, 224, 128};
            grid.setAlternatingColours(result.stripedRows ? green : white, white);
            const bool details = p->detailsChecked();
            for (const records::QueryRow& row : result.rows) {
                grid.appendRow(row.line, details);
            }
        },
        [p] { p->applyGridAppearance(); },
        [p](const std::string& text, int periodMs) { p->showRecordStatus(text, periodMs); },
        [stats] { stats->input()->clear(); },
        // The box keeps bare LF line ends, as the statistics page reads it back with CR LF.
        [stats](const std::string& gbk) { stats->appendToInput(fromGbk(gbk).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))); },
        [stats] { stats->runStatistics(); },
    });
    return panel;
}

} // namespace helvord::ui
