#include "ui/analysis/analysis_page.h"

#include "analysis/backtest.h"
#include "text/gbk.h"

#include "platform/system_clock.h"
#include "ui/analysis/lunar_date_box.h"
#include "ui/common/qt_clipboard.h"
#include "ui/common/qt_text.h"
#include "ui/common/status_flash_label.h"
#include "ui/web/shell_pages.h"
#include "ui/web/web_pane.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

namespace helvord::ui {

namespace {

QPushButton* namedButton(const QString& objectName, const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    return button;
}

} // namespace

AnalysisPage::AnalysisPage(std::string webAddressLine, shell::Clipboard* clipboard, const shell::Clock* clock,
                           QWidget* parent)
    : QWidget(parent)
{
    if (!clipboard) {
        ownClipboard_ = std::make_unique<QtClipboard>();
        clipboard = ownClipboard_.get();
    }
    if (!clock) {
        ownClock_ = std::make_unique<platform::SystemClock>();
        clock = ownClock_.get();
    }

    auto* dateLabel = new QLabel(QStringLiteral("开奖日期："), this);
    dateLabel->setObjectName(QStringLiteral("C标签1"));
    dateBox_ = new LunarDateBox(this);
    dateBox_->setObjectName(QStringLiteral("C农历日期框"));
    auto* previousDay = namedButton(QStringLiteral("C按钮_前一天"), QStringLiteral("←前一天"), this);
    auto* nextDay = namedButton(QStringLiteral("C按钮_后一天"), QStringLiteral("后一天→"), this);
    auto* predict = namedButton(QStringLiteral("C按钮_分析预测"), QStringLiteral("分析预测"), this);
    auto* backtest = namedButton(QStringLiteral("C按钮_回测"), QStringLiteral("回测"), this);
    backtest->setToolTip(QStringLiteral("按开奖记录中每期的日期推算预测，与该期特码对照，并与随机猜测比较"));

    result_ = new QPlainTextEdit(this);
    result_->setObjectName(QStringLiteral("C编辑框_分析结果"));

    auto* clear = namedButton(QStringLiteral("C按钮_清空"), QStringLiteral("清空"), this);
    auto* copy = namedButton(QStringLiteral("C按钮_复制分析结果"), QStringLiteral("复制分析结果"), this);
    auto* toMemo = namedButton(QStringLiteral("C按钮_复制到备忘录"), QStringLiteral("复制到备忘录"), this);
    auto* statusLabel = new QLabel(QStringLiteral("分析结果已经复制到剪贴板。"), this);
    statusLabel->setObjectName(QStringLiteral("C标签_提示"));
    statusLabel->setStyleSheet(QStringLiteral("color: #c00000;"));
    auto* statusTimer = new QTimer(this);
    statusTimer->setObjectName(QStringLiteral("C时钟"));
    status_ = new StatusFlashLabel(statusLabel, statusTimer, this);

    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(dateLabel);
    dateRow->addWidget(dateBox_);
    dateRow->addWidget(previousDay);
    dateRow->addWidget(nextDay);
    dateRow->addWidget(predict);
    dateRow->addWidget(backtest);
    dateRow->addStretch(1);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(clear);
    buttonRow->addWidget(copy);
    buttonRow->addWidget(toMemo);
    buttonRow->addWidget(statusLabel);
    buttonRow->addStretch(1);

    auto* left = new QVBoxLayout;
    left->addLayout(dateRow);
    left->addWidget(result_, 1);
    left->addLayout(buttonRow);

    auto* layout = new QGridLayout(this);
    layout->addLayout(left, 0, 0, 2, 1);
    layout->addWidget(namedWebPane(QStringLiteral("C超文本浏览框1"), this), 0, 1);
    layout->addWidget(namedWebPane(QStringLiteral("C超文本浏览框2"), this), 1, 1);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);

    handlers_ = std::make_unique<analysis::PredictionHandlers>(*this, *status_, *clipboard, *clock,
                                                               std::move(webAddressLine));
    connect(predict, &QPushButton::clicked, this, [this] { handlers_->appendPredictionReport(); });
    connect(previousDay, &QPushButton::clicked, this, [this] { handlers_->previousDay(); });
    connect(nextDay, &QPushButton::clicked, this, [this] { handlers_->nextDay(); });
    connect(clear, &QPushButton::clicked, this, [this] { handlers_->clearResults(); });
    connect(copy, &QPushButton::clicked, this, [this] { handlers_->copyResults(); });
    connect(toMemo, &QPushButton::clicked, this, [this] { handlers_->copyResultsToMemo(); });
    connect(backtest, &QPushButton::clicked, this, [this] { appendBacktestReport(); });
}

void AnalysisPage::setHistorySource(HistorySource source)
{
    historySource_ = std::move(source);
}

void AnalysisPage::appendBacktestReport()
{
    if (!historySource_ || historySource_().empty()) {
        status_->show(text::fromUtf8("请先在开奖记录页导入或更新开奖记录，再回测。"));
        return;
    }
    appendResultText(analysis::backtestReport(analysis::backtestPrediction(historySource_())));
}

AnalysisPage::~AnalysisPage() = default;

void AnalysisPage::setAppendReport(analysis::AppendReport appendReport)
{
    handlers_->setAppendReport(std::move(appendReport));
}

void AnalysisPage::setAnalysisDateToday()
{
    handlers_->setDrawDateToday();
}

void AnalysisPage::processEvents()
{
    QApplication::processEvents();
}

std::string AnalysisPage::windowCaption() const
{
    return toGbk(window()->windowTitle());
}

analysis::CalendarDate AnalysisPage::drawDate() const
{
    const QDate date = dateBox_->date();
    return {date.year(), date.month(), date.day()};
}

void AnalysisPage::setDrawDate(const analysis::CalendarDate& date)
{
    dateBox_->setDate(QDate(date.year, date.month, date.day));
}

void AnalysisPage::moveDrawDate(int days)
{
    dateBox_->stepDays(days);
}

// The text box ends each line with a paragraph break, while the reports, the clipboard text and
// the memo break lines with CR LF: line ends are turned back into CR LF when the text is read.
std::string AnalysisPage::resultText() const
{
    return toGbkCrLf(result_->toPlainText());
}

void AnalysisPage::setResultText(const std::string& text)
{
    result_->setPlainText(fromGbk(text));
}

void AnalysisPage::appendResultText(const std::string& text)
{
    QTextCursor cursor = result_->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(fromGbk(text));
    result_->setTextCursor(cursor);
    result_->ensureCursorVisible();
}

} // namespace helvord::ui
