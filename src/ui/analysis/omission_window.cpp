/*
 * Builds the omission analysis window: choices of window, draw scope and family, a summary, a
 * sortable filtered table beside an OmissionChart, and a legend with a status label. Changing the
 * window or scope calls refresh(), which fetches a new table from the analysis::OmissionIndex and
 * feeds the model, the chart and the summary. The family box only changes the proxy's filter.
 * Selecting a row plots its series, and clicking a number's bar selects that number's row. A
 * family-wise chance is simulated on a thread when the randomness check departs, then cached per
 * window choice and scope.
 */
#include "ui/analysis/omission_window.h"

#include "records/draw_record.h"
#include "ui/analysis/omission_chart.h"
#include "ui/analysis/omission_model.h"
#include "ui/analysis/omission_style.h"
#include "ui/common/escape_close.h"
#include "ui/common/qt_text.h"

#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace helvord::ui {

namespace {

// The chart's least width when the window opens.
constexpr int kLeastChartWidth = 400;

// The families in table order, each once ("号码", "尾数", ...).
QStringList familyNames()
{
    // Only adjacent equal names are merged, so each family is listed once only as long as its rows
    // are contiguous in analysis::omissionRows().
    QStringList names;
    for (const analysis::OmissionRowInfo& row : analysis::omissionRows()) {
        const QString name = fromGbk(row.family);
        if (names.isEmpty() || names.back() != name) {
            names << name;
        }
    }
    return names;
}

// %1: the room on the right of a header section, in pixels, for the sort arrow.
const char* kTableStyle = R"(
QTableView {
    gridline-color: #e3e7ee;
    selection-background-color: #cfe0fb;
    selection-color: #102040;
    alternate-background-color: #f6f8fb;
    background: #ffffff;
}
QHeaderView::section {
    background: #eef2f7;
    color: #2a3342;
    padding: 4px %1px 4px 6px;
    border: none;
    border-right: 1px solid #dde2ea;
    border-bottom: 1px solid #cfd6e0;
    font-weight: bold;
}
)";

} // namespace

OmissionWindow::OmissionWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("G窗口_遗漏分析"));
    setWindowTitle(QStringLiteral("遗漏分析"));
    setWindowModality(Qt::NonModal);
    // The size is set before the splitter widths are worked out below, since that calculation
    // reads width() before any layout has run.
    resize(1220, 760);
    closeOnEscape(this);

    auto* windowLabel = new QLabel(QStringLiteral("统计范围："), this);
    windowBox_ = new QComboBox(this);
    windowBox_->setObjectName(QStringLiteral("G组合框_遗漏范围"));
    // Each item keeps its draw count as item data; windowChoice() and setWindowChoice() go through
    // that data, not the index.
    for (const int draws : kWindowChoices) {
        windowBox_->addItem(windowChoiceText(draws), draws);
    }
    windowBox_->setCurrentIndex(windowBox_->count() - 1); // every draw

    auto* scopeLabel = new QLabel(QStringLiteral("号码："), this);
    scopeBox_ = drawScopeBox(QStringLiteral("G组合框_遗漏号码范围"), this);

    auto* familyLabel = new QLabel(QStringLiteral("类别："), this);
    familyBox_ = new QComboBox(this);
    familyBox_->setObjectName(QStringLiteral("G组合框_遗漏类别"));
    familyBox_->addItem(QStringLiteral("全部类别"));
    // Item 0 stands for no filter. The family names follow in table order, so an item's text
    // equals the Family column's text.
    familyBox_->addItems(familyNames());
    familyBox_->setMaxVisibleItems(30);

    auto* exportCsv =
        namedButton(QStringLiteral("G按钮_导出遗漏表格"), QStringLiteral("导出表格 (CSV)"), this);
    auto* exportPng =
        namedButton(QStringLiteral("G按钮_导出遗漏图表"), QStringLiteral("导出图表 (PNG)"), this);

    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("G标签_遗漏说明"));
    summary_->setStyleSheet(QStringLiteral("color: #3a4455;"));
    summary_->setTextFormat(Qt::PlainText);
    summary_->setWordWrap(true);

    model_ = new OmissionTableModel(this);
    proxy_ = new QSortFilterProxyModel(this);
    proxy_->setSourceModel(model_);
    // The proxy sorts on kSortRole, so figure columns sort by value rather than by their text. It
    // filters on the Family column's display text.
    proxy_->setSortRole(OmissionTableModel::kSortRole);
    proxy_->setFilterKeyColumn(OmissionTableModel::Family);

    tableView_ = new QTableView(this);
    tableView_->setObjectName(QStringLiteral("G表格_遗漏"));
    tableView_->setModel(proxy_);
    tableView_->setSortingEnabled(true);
    // Sorting Family ascending sorts by table position, so the view opens in table order.
    tableView_->sortByColumn(OmissionTableModel::Family, Qt::AscendingOrder);
    tableView_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tableView_->setSelectionMode(QAbstractItemView::SingleSelection);
    tableView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tableView_->setAlternatingRowColors(true);
    tableView_->setWordWrap(false);
    tableView_->verticalHeader()->hide();
    tableView_->verticalHeader()->setDefaultSectionSize(24);
    tableView_->horizontalHeader()->setHighlightSections(false);
    tableView_->horizontalHeader()->setStretchLastSection(true);
    // Runs only after the model is set, because the section widths depend on header text read from
    // the model.
    fitHeaderSections();

    chart_ = new OmissionChart(this);
    chart_->setObjectName(QStringLiteral("G图表_遗漏"));

    auto* legend = new QLabel(this);
    legend->setText(
        QStringLiteral("<span style='background:%1; color:%2; font-weight:bold;'>&nbsp;橙底粗体&nbsp;</span>"
                       "&nbsp;当前遗漏已达本范围内的最大遗漏。生肖类按每期记录所载的生肖、"
                       "号码五行按所载的五行计算。遗漏只计该号码或类别可能开出的期数"
                       "（1996-06-13 前只从 01–45、2002-07-04 前只从 01–47 中摇出）。"
                       "95%区间为橙字时，理论出现率落在区间之外。"
                       "点选一行看它的遗漏走势，点柱子跳到该号码。")
            .arg(omission_style::longestAbsenceBackground().name(),
                 omission_style::longestAbsenceText().name()));
    legend->setWordWrap(true);
    legend->setStyleSheet(QStringLiteral("color: #5a6372;"));
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("G标签_遗漏提示"));
    status_->setTextFormat(Qt::PlainText);
    // A fixed width, so that no message moves the legend, the table or the chart: a path too long
    // for it is shortened in the middle, and the whole message is its tooltip.
    const QFontMetrics statusMetrics(status_->font());
    // The width follows the label's font, not its content: the prefix's advance plus 36 widths of
    // 'x'.
    status_->setFixedWidth(statusMetrics.horizontalAdvance(QStringLiteral("表格已导出到 ")) +
                           36 * statusMetrics.horizontalAdvance(QLatin1Char('x')));

    auto* top = new QHBoxLayout;
    top->addWidget(windowLabel);
    top->addWidget(windowBox_);
    top->addSpacing(12);
    top->addWidget(scopeLabel);
    top->addWidget(scopeBox_);
    top->addSpacing(12);
    top->addWidget(familyLabel);
    top->addWidget(familyBox_);
    top->addStretch(1);
    top->addWidget(exportCsv);
    top->addWidget(exportPng);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(tableView_);
    splitter->addWidget(chart_);
    splitter->setStretchFactor(0, 5);
    splitter->setStretchFactor(1, 6);
    splitter->setChildrenCollapsible(false);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(legend, 1);
    bottom->addWidget(status_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 8);
    layout->addLayout(top);
    layout->addWidget(summary_);
    layout->addWidget(splitter, 1);
    layout->addLayout(bottom);

    // The table's side as wide as its columns and its scroll bar, so that no column is cut off (the
    // chart keeping a useful width); the chart takes the rest.
    const QMargins margins = layout->contentsMargins();
    // For example, with the window 1220 px wide, 10 px margins on each side and a 6 px handle, the
    // splitter has 1194 px.
    const int splitterWidth = width() - margins.left() - margins.right() - splitter->handleWidth();
    const int columnsWidth = tableView_->horizontalHeader()->length() +
                             tableView_->verticalScrollBar()->sizeHint().width() +
                             2 * tableView_->frameWidth();
    // The table gets its columns' full width unless that would leave the chart less than
    // kLeastChartWidth. For example, 769 px of columns against 1194 − 400 = 794 gives the table
    // 769 px and the chart 425 px.
    const int tableWidth = std::min(columnsWidth, splitterWidth - kLeastChartWidth);
    splitter->setSizes({tableWidth, splitterWidth - tableWidth});

    // The boxes are connected only after their initial index is set, so construction triggers no
    // refresh before the single refresh() at the end.
    connect(windowBox_, &QComboBox::currentIndexChanged, this, [this] { refresh(); });
    connect(scopeBox_, &QComboBox::currentIndexChanged, this, [this] { refresh(); });
    connect(familyBox_, &QComboBox::currentIndexChanged, this, [this](int index) {
        const QString family = index <= 0 ? QString() : familyBox_->itemText(index);
        // The anchored, escaped pattern matches the whole family name, so a name that prefixes
        // another, or holds pattern characters, selects only its own rows. Index 0 clears the
        // filter.
        proxy_->setFilterRegularExpression(
            family.isEmpty() ? QRegularExpression()
                             : QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(family) +
                                                  QLatin1Char('$')));
    });
    connect(tableView_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid()) {
                    // The chart and the index are addressed by source row, so the proxy row is
                    // mapped back first.
                    showRowInChart(proxy_->mapToSource(current).row());
                }
            });
    // Number n is taken as source row n - 1, relying on the numbers 01..49 being the first rows in
    // table order.
    connect(chart_, &OmissionChart::numberClicked, this, [this](int number) { selectTableRow(number - 1); });
    connect(exportCsv, &QPushButton::clicked, this, [this] { exportTableCsv(); });
    connect(exportPng, &QPushButton::clicked, this, [this] { exportChartPng(); });

    chooseSavePath_ = saveDialogChooser(this);

    refresh();
}

OmissionWindow::~OmissionWindow() = default;

void OmissionWindow::setSavePathChooser(SavePathChooser chooser)
{
    chooseSavePath_ = std::move(chooser);
}

void OmissionWindow::setWindowChoice(int draws)
{
    // A draw count that is not among the choices leaves the selection unchanged.
    const int index = windowBox_->findData(draws);
    if (index >= 0) {
        windowBox_->setCurrentIndex(index);
    }
}

int OmissionWindow::windowChoice() const
{
    return windowBox_->currentData().toInt();
}

void OmissionWindow::setDrawScope(analysis::DrawScope scope)
{
    scopeBox_->setCurrentIndex(scopeBox_->findData(static_cast<int>(scope)));
}

analysis::DrawScope OmissionWindow::drawScope() const
{
    return static_cast<analysis::DrawScope>(scopeBox_->currentData().toInt());
}

int OmissionWindow::windowDraws() const
{
    // The number of draws the current choice covers in the loaded history, as the index reports
    // it.
    return index_.windowSize(windowChoice());
}

const analysis::OmissionTable& OmissionWindow::table() const
{
    return model_->table();
}

void OmissionWindow::setHistory(const records::DrawHistory& history)
{
    history_ = history;
    // The index is rebuilt from the member copy of the history.
    index_ = analysis::OmissionIndex(history_);
    // Bumping the generation makes a simulation still running drop its result. Clearing
    // simulating_ lets the same key be simulated again on the new data.
    ++historyGeneration_;
    chances_.clear();
    simulating_.clear();
    refresh();
}

std::optional<analysis::FamilyWiseChance> OmissionWindow::familyWiseChance() const
{
    const auto found = chances_.find({windowChoice(), drawScope()});
    // Only a finished simulation for the current choice and scope is returned; one still running
    // yields nullopt.
    return found == chances_.end() ? std::nullopt : std::optional(found->second);
}

void OmissionWindow::simulateChance(int choice, analysis::DrawScope scope)
{
    const ChanceKey key{choice, scope};
    // A key already computed or already in flight is not started a second time.
    if (chances_.contains(key) || simulating_.contains(key)) {
        return;
    }
    simulating_.insert(key);
    // The thread works on its own copy of the index, so a new history or a closed window does
    // not pull the data from under it; its result comes back to this thread through the queued
    // finished signal and is dropped when the history changed meanwhile.
    auto result = std::make_shared<analysis::FamilyWiseChance>();
    QThread* thread = QThread::create([index = index_, choice, scope, result] {
        *result = index.simulateFamilyWiseChance(choice, analysis::kFamilyWiseHistories,
                                                 analysis::kFamilyWiseSeed, scope);
    });
    const unsigned generation = historyGeneration_;
    // Connected with this as context, so the lambda runs on this window's thread, and is
    // disconnected if the window is destroyed first.
    connect(thread, &QThread::finished, this, [this, key, generation, result] {
        // A stale result leaves simulating_ untouched, since setHistory() already cleared it.
        if (generation != historyGeneration_) {
            return;
        }
        simulating_.erase(key);
        chances_[key] = *result;
        // The summary is rewritten only if the simulated choice and scope are still the ones
        // shown; otherwise the result waits in chances_.
        if (key == ChanceKey{windowChoice(), drawScope()}) {
            showSummary();
        }
    });
    // The QThread object deletes itself once its work has finished.
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start(QThread::LowPriority);
}

void OmissionWindow::refresh()
{
    const int choice = windowChoice();
    // The table must be built first, because windowKeys_, the chart and the summary all read the
    // model's table.
    model_->setTable(index_.table(choice, drawScope()));
    const analysis::OmissionTable& table = model_->table();
    windowKeys_.clear();
    windowKeys_.reserve(table.draws);
    // The window is the last table.draws records, oldest first. With 3000 records and 100 draws, i
    // runs from 2900 to 2999.
    for (std::size_t i = history_.size() - static_cast<std::size_t>(table.draws); i < history_.size(); ++i) {
        windowKeys_ << fromGbk(records::lineKey(history_[i]));
    }

    // Copies the hits of the first kMax rows, relying on them being the numbers 01..49 in order.
    std::array<int, BallNumber::kMax> hits{};
    for (std::size_t n = 0; n < hits.size(); ++n) {
        hits[n] = table.rows[n].hits;
    }
    // Tells the chart how many numbers each draw contributes under the chosen scope.
    chart_->setNumberHits(hits, table.draws, analysis::drawnNumbers(table.scope));
    showSummary();
    // Replots the last chosen row against the new window, so a change of window or scope keeps
    // that row in the chart.
    showRowInChart(chartRow_);
}

void OmissionWindow::showSummary()
{
    const int choice = windowChoice();
    const analysis::OmissionTable& table = model_->table();
    // There are three cases: no history at all, a history with no draws in the window, and a
    // normal window framed by its first and last keys.
    if (history_.empty()) {
        summary_->setText(QStringLiteral("没有开奖记录：请先在开奖记录页导入或更新数据。"));
    } else if (table.draws == 0) {
        summary_->setText(
            QStringLiteral("开奖记录共 %1 期，其中没有 2002-07-04 起（从 49 个号码中摇出）的开奖。")
                .arg(index_.drawCount()));
    } else {
        const std::size_t first = history_.size() - static_cast<std::size_t>(table.draws);
        // The kSinceFortyNine choice gets its own wording; any other choice reads as the latest N
        // draws.
        const QString range = choice == analysis::kSinceFortyNine
                                  ? QStringLiteral("统计 2002-07-04 起的 %1 期")
                                  : QStringLiteral("统计最近 %1 期");
        QString text =
            QStringLiteral("开奖记录共 %1 期，").arg(index_.drawCount()) + range.arg(table.draws) +
            QStringLiteral("（%1 至 %2）")
                .arg(fromGbk(records::lineKey(history_[first])), fromGbk(records::lineKey(history_.back())));
        if (index_.malformedCount() > 0) {
            text += QStringLiteral("；有 %1 行特码无法识别，按未开出计").arg(index_.malformedCount());
        }
        const analysis::DrawScope scope = drawScope();
        // The note on counting a class once per draw applies only to Flat and All. The count word
        // differs between Flat and All.
        if (scope != analysis::DrawScope::Special) {
            text +=
                QStringLiteral("；按%1计：一期的%2个号码中有一个属于某类即算该类出现一次")
                    .arg(fromGbk(analysis::drawScopeName(scope)))
                    .arg(scope == analysis::DrawScope::Flat ? QStringLiteral("六") : QStringLiteral("七"));
        }
        const std::vector<analysis::FamilyCheck> checks =
            index_.randomnessCheck(choice, analysis::ExpectedRange::OwnDraw, scope);
        // A family with zero degrees of freedom carries no test, so it cannot count as departing.
        const bool departs = std::any_of(checks.begin(), checks.end(), [](const analysis::FamilyCheck& c) {
            return c.test.degreesOfFreedom > 0 && c.test.departs();
        });
        const std::optional<analysis::FamilyWiseChance> chance = familyWiseChance();
        // The simulation is needed only when some family departs. This summary is shown at once
        // without it and rewritten when the result arrives.
        if (departs && !chance) {
            simulateChance(choice, scope);
        }
        text += QStringLiteral("。\n随机性检验（卡方拟合优度") +
                (scope == analysis::DrawScope::Special
                     ? QString()
                     : QStringLiteral("，每个号码计入所属类别，卡方按不放回摇出校正")) +
                QStringLiteral("）：") + fromGbk(analysis::randomnessFigures(checks, 3)) +
                QStringLiteral("\n") +
                fromGbk(analysis::randomnessVerdict(
                    checks, chance,
                    scope == analysis::DrawScope::Special ? std::string() : analysis::drawScopeName(scope)));
        summary_->setText(text);
    }
}

void OmissionWindow::showRowInChart(int row)
{
    const auto rows = analysis::omissionRows();
    // A row outside omissionRows() leaves the chart unchanged and chartRow_ as it was.
    if (row < 0 || static_cast<std::size_t>(row) >= rows.size()) {
        return;
    }
    chartRow_ = row;
    const auto source = static_cast<std::size_t>(row);
    // The figures passed are the model's own row, so the chart's maximum and average lines match
    // the table.
    chart_->setRowSeries(fromGbk(rows[source].label), index_.series(source, windowChoice(), drawScope()),
                         windowKeys_, model_->table().rows[source]);
}

void OmissionWindow::selectTableRow(int row)
{
    QModelIndex index = proxy_->mapFromSource(model_->index(row, OmissionTableModel::Label));
    if (!index.isValid()) { // hidden by the family filter
        // Setting item 0 clears the filter through the family box's connection before the row is
        // mapped again.
        familyBox_->setCurrentIndex(0);
        index = proxy_->mapFromSource(model_->index(row, OmissionTableModel::Label));
    }
    // Setting the current index emits currentRowChanged, which plots the row in the chart.
    tableView_->setCurrentIndex(index);
    tableView_->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void OmissionWindow::fitHeaderSections()
{
    // The style draws the sort arrow at the right end of a section whatever its padding says; the
    // right padding keeps that part free, so the text, centred in the rest, never runs under it.
    QHeaderView* header = tableView_->horizontalHeader();
    QStyleOptionHeader option;
    option.initFrom(header);
    option.orientation = Qt::Horizontal;
    option.state |= QStyle::State_Horizontal;
    option.sortIndicator = QStyleOptionHeader::SortDown;
    option.rect = QRect(0, 0, 100, header->sizeHint().height());
    // The arrow's place is measured on a 100 px section that shows a sort indicator, as the
    // current style lays it out.
    const QRect arrow = tableView_->style()->subElementRect(QStyle::SE_HeaderArrow, &option, header);
    constexpr int kPadding = 6;
    constexpr int kArrowGap = 3;
    // The room is the span from the arrow's left edge to the section's right edge plus a gap, and
    // never less than the plain padding. For example, an arrow starting at 84 in a section ending
    // at 99 gives 99 − 84 + 1 + 3 = 19.
    const int room = arrow.isValid() && arrow.left() > option.rect.left()
                         ? std::max(kPadding, option.rect.right() - arrow.left() + 1 + kArrowGap)
                         : kPadding;
    tableView_->setStyleSheet(QString::fromLatin1(kTableStyle).arg(room));

    // Each section as wide as designed, and at least as wide as its bold text, both paddings and
    // its right border line.
    QFont bold = header->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // Designed widths, one per Column in enum order.
    const std::array<int, OmissionTableModel::ColumnCount> widths = {78, 100, 50, 50, 72, 72, 72, 84, 84, 88};
    for (int c = 0; c < OmissionTableModel::ColumnCount; ++c) {
        const int text = metrics.horizontalAdvance(model_->headerData(c, Qt::Horizontal).toString());
        // Each section takes the larger of its designed width and left padding + bold text + room
        // + one border pixel. With a room of 19, a 60 px title needs 6 + 60 + 19 + 1 = 86, which
        // beats a designed 72.
        header->resizeSection(c, std::max(widths[static_cast<std::size_t>(c)], kPadding + text + room + 1));
    }
}

std::vector<std::size_t> OmissionWindow::shownRows() const
{
    std::vector<std::size_t> rows;
    rows.reserve(static_cast<std::size_t>(proxy_->rowCount()));
    // Rows come in proxy order, so an export follows the current sort and family filter.
    for (int r = 0; r < proxy_->rowCount(); ++r) {
        rows.push_back(static_cast<std::size_t>(proxy_->mapToSource(proxy_->index(r, 0)).row()));
    }
    return rows;
}

bool OmissionWindow::exportTableCsv()
{
    // The file name carries the window choice and the scope, and only the rows shown in the table
    // are written.
    return exportCsv(chooseSavePath_, status_, QStringLiteral("导出遗漏表格"),
                     QStringLiteral("遗漏分析_%1%2.csv")
                         .arg(windowChoiceFileText(windowChoice()), drawScopeFileText(drawScope())),
                     analysis::omissionCsv(table(), shownRows()));
}

bool OmissionWindow::exportChartPng()
{
    // The chart is grabbed as it is painted at its on-screen size.
    return exportPng(chooseSavePath_, status_, QStringLiteral("导出遗漏图表"),
                     QStringLiteral("遗漏分析图表_%1%2.png")
                         .arg(windowChoiceFileText(windowChoice()), drawScopeFileText(drawScope())),
                     [this] { return chart_->grab().toImage(); });
}

} // namespace helvord::ui
