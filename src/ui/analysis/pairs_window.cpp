/*
 * Builds the pairs window: two tabs, each pairing a heat map with a sortable table over one
 * PairMatrix, one tab per PairKind. refresh() recomputes both matrices from the shared
 * OmissionIndex for the chosen window and points each model and map at them. It then starts a
 * background simulation whose result reaches chances_ only if generation_ has not moved on.
 * showSummary() writes the draw counts and each matrix's statistic, and adds the Monte Carlo
 * p-value and verdict once the simulation is done. Models and maps keep raw pointers into
 * matrices_, so they are detached before a matrix is replaced.
 */
#include "ui/analysis/pairs_window.h"

#include "ui/analysis/analysis_exports.h"
#include "ui/common/escape_close.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QThread>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

namespace helvord::ui {

// The pairs of a matrix as a table: 号码1, 号码2, 次数, 理论次数, 当前遗漏, 最大遗漏.
class PairTableModel : public QAbstractTableModel {
public:
    // The role the proxy sorts by, so numeric columns sort by value and not by their display text;
    // as text, "10.00" would sort before "9.00".
    static constexpr int kSortRole = Qt::UserRole + 1;
    // ColumnCount follows the six real columns, so it equals their number.
    enum Column { Low, High, Hits, Expected, Current, Max, ColumnCount };

    explicit PairTableModel(analysis::PairKind kind, QObject* parent)
        : QAbstractTableModel(parent), kind_(kind)
    {
    }

    // The reset around the pointer swap makes views drop every cached index. The matrix is owned
    // elsewhere and must outlive the model, or be swapped out first.
    void setMatrix(const analysis::PairMatrix* matrix)
    {
        beginResetModel();
        matrix_ = matrix;
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override
    {
        // A null matrix gives no rows, which is how refresh() empties the table while it rebuilds
        // the matrix.
        return parent.isValid() || !matrix_ ? 0 : static_cast<int>(matrix_->rows.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : ColumnCount;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
            return {};
        }
        switch (section) {
        case Low:
            return QStringLiteral("号码1");
        case High:
            return QStringLiteral("号码2");
        case Hits:
            return kind_ == analysis::PairKind::Flat ? QStringLiteral("同开次数")
                                                     : QStringLiteral("二中特次数");
        case Expected:
            return QStringLiteral("理论次数");
        case Current:
            return QStringLiteral("当前遗漏");
        case Max:
            return QStringLiteral("最大遗漏");
        default:
            return {};
        }
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!matrix_ || !index.isValid()) {
            return {};
        }
        // at() throws rather than reading past the rows if a stale index slips through.
        const analysis::PairRow& row = matrix_->rows.at(static_cast<std::size_t>(index.row()));
        if (role == kSortRole) {
            switch (index.column()) {
            case Low:
                // Sorting by 号码1 orders by the low number, then the high one: pair 3-17 gives 317
                // and comes before 4-5 at 405, because 100 exceeds any number.
                return row.low * 100 + row.high;
            case High:
                // Sorting by 号码2 orders by the high number first: 5-12 gives 1205 and comes after
                // 1-11 at 1101.
                return row.high * 100 + row.low;
            case Hits:
                return row.hits;
            case Expected:
                return row.expected;
            case Current:
                return row.current;
            case Max:
                return row.max;
            default:
                return {};
            }
        }
        if (role == Qt::TextAlignmentRole) {
            return int(Qt::AlignCenter);
        }
        if (role != Qt::DisplayRole) {
            return {};
        }
        switch (index.column()) {
        case Low:
            return QString::asprintf("%02d", row.low);
        case High:
            return QString::asprintf("%02d", row.high);
        case Hits:
            return row.hits;
        case Expected:
            // Shown with two decimals; sorting uses the raw double from kSortRole.
            return QString::number(row.expected, 'f', 2);
        case Current:
            return row.current;
        case Max:
            return row.max;
        default:
            return {};
        }
    }

private:
    analysis::PairKind kind_;
    const analysis::PairMatrix* matrix_ = nullptr;
};

// The heat map: one cell per pair below the diagonal, row the larger number, column the smaller;
// red where the pair came more often than a fair draw gives, blue where less.
class PairHeatMap : public QWidget {
public:
    explicit PairHeatMap(QWidget* parent) : QWidget(parent)
    {
        setMouseTracking(true);
        // 49 * 7 + 40 is 383, so the map is at least 383 px square.
        setMinimumSize(49 * 7 + 40, 49 * 7 + 40);
    }
    void setMatrix(const analysis::PairMatrix* matrix)
    {
        matrix_ = matrix;
        update();
    }
    // The colour of a pair's cell: its hits over its expected count, 1 white.
    static QColor cellColour(const analysis::PairRow& row)
    {
        // A pair with no expected count gets grey, which also avoids dividing by zero.
        if (row.expected <= 0.0) {
            return QColor(0xe6, 0xe6, 0xe6);
        }
        // Worked example: 12 hits against 10 expected gives a ratio of 1.2 and a shade of
        // round(0.2 * 2 * 215) = 86, so the cell is (255, 169, 169). Any ratio of 1.5 or more is
        // clamped to the full shade (255, 40, 40), and 0.5 or less to (40, 40, 255).
        const double ratio = std::clamp(row.hits / row.expected, 0.5, 1.5);
        const int shade = static_cast<int>(std::lround(std::abs(ratio - 1.0) * 2 * 215));
        return ratio >= 1.0 ? QColor(255, 255 - shade, 255 - shade) : QColor(255 - shade, 255 - shade, 255);
    }
    QRectF cellRect(int low, int high) const
    {
        const double side = cellSide();
        // low runs 1–48 and high 2–49, giving a 48 × 48 grid. Pair 1-2 sits at the top-left and
        // pair 48-49 at the bottom-right.
        return {kMargin + (low - 1) * side, kMargin + (high - 2) * side, side, side};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        if (!matrix_ || matrix_->rows.empty()) {
            return;
        }
        for (const analysis::PairRow& row : matrix_->rows) {
            painter.fillRect(cellRect(row.low, row.high), cellColour(row));
        }
        painter.setPen(QColor(0x5a, 0x63, 0x72));
        QFont font = painter.font();
        // The label font grows with the cells but never drops below 5 pt.
        font.setPointSizeF(std::max(5.0, cellSide() * 0.55));
        painter.setFont(font);
        // Labels go on every fourth number: 1, 5, …, 49. Column labels stop at 45, because no
        // column has low 49. Row labels start at 5, because no row has high 1.
        for (int n = 1; n <= 49; n += 4) {
            if (n <= 48) {
                // cellRect(n, 49) is the bottom row; shifting it down one cell puts the label just
                // under the grid.
                painter.drawText(cellRect(n, 49).translated(0, cellSide()), Qt::AlignCenter,
                                 QString::asprintf("%02d", n));
            }
            if (n >= 2) {
                painter.drawText(QRectF(0, cellRect(1, n).top(), kMargin - 2, cellSide()),
                                 Qt::AlignRight | Qt::AlignVCenter, QString::asprintf("%02d", n));
            }
        }
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!matrix_ || matrix_->rows.empty()) {
            return;
        }
        const double side = cellSide();
        // Inverts cellRect: the cursor's column gives low and its row gives high, each cut to a
        // whole cell.
        const int low = static_cast<int>((event->position().x() - kMargin) / side) + 1;
        const int high = static_cast<int>((event->position().y() - kMargin) / side) + 2;
        // Only cells of the lower triangle inside the grid get a tip. low < high also forces high
        // ≥ 2 and leaves out the diagonal and the upper triangle.
        if (low >= 1 && high <= 49 && low < high) {
            const analysis::PairRow& row = matrix_->at(low, high);
            QToolTip::showText(event->globalPosition().toPoint(),
                               QStringLiteral("%1-%2：%3 次，理论 %4 次，当前遗漏 %5，最大遗漏 %6")
                                   .arg(low, 2, 10, QLatin1Char('0'))
                                   .arg(high, 2, 10, QLatin1Char('0'))
                                   .arg(row.hits)
                                   .arg(row.expected, 0, 'f', 2)
                                   .arg(row.current)
                                   .arg(row.max),
                               this);
        } else {
            // Hides a tip left over from a cell the cursor has left.
            QToolTip::hideText();
        }
    }

private:
    static constexpr double kMargin = 24.0;
    // The smaller side less both margins, split over 48 cells, at least 2 px. At the minimum size
    // of 383 px this gives (383 - 48) / 48 ≈ 6.98.
    double cellSide() const { return std::max(2.0, (std::min(width(), height()) - 2 * kMargin) / 48.0); }

    const analysis::PairMatrix* matrix_ = nullptr;
};

// Qt::Window makes it top-level even with a parent.
PairsWindow::PairsWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("G窗口_连码"));
    setWindowTitle(QStringLiteral("连码分析"));
    setWindowModality(Qt::NonModal);
    resize(1100, 720);
    closeOnEscape(this);

    auto* windowLabel = new QLabel(QStringLiteral("统计范围："), this);
    windowBox_ = new QComboBox(this);
    windowBox_->setObjectName(QStringLiteral("G组合框_连码范围"));
    for (const int draws : kWindowChoices) {
        windowBox_->addItem(windowChoiceText(draws), draws);
    }
    // The last choice is 0, every draw.
    windowBox_->setCurrentIndex(windowBox_->count() - 1); // every draw

    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("G标签_连码说明"));
    summary_->setWordWrap(true);
    summary_->setTextFormat(Qt::PlainText);
    summary_->setStyleSheet(QStringLiteral("color: #3a4455;"));

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("G选项卡_连码"));
    const std::array<QString, 2> titles = {QStringLiteral("连码（两个平码同开）"),
                                           QStringLiteral("二中特（一个特码、一个平码）")};
    // The tab index doubles as the PairKind value: 0 连码, 1 二中特. Titles and object names follow
    // that order.
    for (std::size_t k = 0; k < 2; ++k) {
        const auto kind = static_cast<analysis::PairKind>(k);
        auto* page = new QSplitter(Qt::Horizontal, tabs_);
        maps_[k] = new PairHeatMap(page);
        maps_[k]->setObjectName(k == 0 ? QStringLiteral("G图表_连码") : QStringLiteral("G图表_二中特"));
        // The model and proxy are children of the window, not of the splitter page that holds the
        // views.
        models_[k] = new PairTableModel(kind, this);
        auto* proxy = new QSortFilterProxyModel(this);
        proxy->setSourceModel(models_[k]);
        proxy->setSortRole(PairTableModel::kSortRole);
        tables_[k] = new QTableView(page);
        tables_[k]->setObjectName(k == 0 ? QStringLiteral("G表格_连码") : QStringLiteral("G表格_二中特"));
        tables_[k]->setModel(proxy);
        tables_[k]->setSortingEnabled(true);
        // Opens sorted by 号码1 ascending, so rows run 01-02, 01-03, and so on.
        tables_[k]->sortByColumn(PairTableModel::Low, Qt::AscendingOrder);
        tables_[k]->setSelectionBehavior(QAbstractItemView::SelectRows);
        tables_[k]->setEditTriggers(QAbstractItemView::NoEditTriggers);
        tables_[k]->setAlternatingRowColors(true);
        tables_[k]->verticalHeader()->hide();
        tables_[k]->verticalHeader()->setDefaultSectionSize(22);
        tables_[k]->horizontalHeader()->setStretchLastSection(true);
        page->addWidget(maps_[k]);
        page->addWidget(tables_[k]);
        // Equal stretch splits extra width evenly between the map and the table.
        page->setStretchFactor(0, 1);
        page->setStretchFactor(1, 1);
        tabs_->addTab(page, titles[k]);
    }

    auto* legend = new QLabel(
        QStringLiteral("热图按行列号码找格子（左下三角）：红色表示两码同开次数多于公平开奖的理论次数，"
                       "蓝色表示少于。理论次数按每期可开出的号码计算（1996-06-13 前 01–45，2002-07-04 前 "
                       "01–47），遗漏只计两码都可能开出的期数。整个矩阵的 p 值由 1000 段同样期数的公平模拟"
                       "开奖得出（蒙特卡罗），因为同一期的各组合并不相互独立；过去的冷热不会让下一期更容易开"
                       "出哪组号码。"),
        this);
    legend->setWordWrap(true);
    legend->setStyleSheet(QStringLiteral("color: #5a6372;"));

    auto* top = new QHBoxLayout;
    top->addWidget(windowLabel);
    top->addWidget(windowBox_);
    top->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 8);
    layout->addLayout(top);
    layout->addWidget(summary_);
    layout->addWidget(tabs_, 1);
    layout->addWidget(legend);

    // Any change of choice, including one made through setWindowChoice, rebuilds both matrices.
    connect(windowBox_, &QComboBox::currentIndexChanged, this, [this] { refresh(); });
    // At construction the history is still empty, so the summary shows the no-records prompt.
    refresh();
}

PairsWindow::~PairsWindow() = default;

void PairsWindow::setWindowChoice(int draws)
{
    // A draw count that is not one of the box's choices is ignored and leaves the current choice.
    const int index = windowBox_->findData(draws);
    if (index >= 0) {
        windowBox_->setCurrentIndex(index);
    }
}

int PairsWindow::windowChoice() const
{
    // The draw count stored as item data by addItem; 0 means every draw.
    return windowBox_->currentData().toInt();
}

const analysis::PairMatrix& PairsWindow::matrix(analysis::PairKind kind) const
{
    // at() throws for a kind outside the two tabs.
    return matrices_.at(static_cast<std::size_t>(kind));
}

void PairsWindow::setHistory(const records::DrawHistory& history)
{
    // history_ is stored first, and the index is then built from the stored copy.
    history_ = history;
    index_ = analysis::OmissionIndex(history_);
    refresh();
}

void PairsWindow::refresh()
{
    const int choice = windowChoice();
    for (std::size_t k = 0; k < 2; ++k) {
        // Models and maps are detached before matrices_[k] is overwritten, so nothing reads a
        // matrix while it is being replaced.
        models_[k]->setMatrix(nullptr);
        maps_[k]->setMatrix(nullptr);
        matrices_[k] = analysis::pairMatrix(index_, choice, static_cast<analysis::PairKind>(k));
        models_[k]->setMatrix(&matrices_[k]);
        maps_[k]->setMatrix(&matrices_[k]);
    }
    // Drops the previous result. Bumping generation_ makes any simulation still running discard
    // its result when it finishes.
    chances_.reset();
    const unsigned generation = ++generation_;
    // With no draws in the window there is nothing to simulate, and showSummary reports that case
    // without a p-value.
    if (matrices_[0].draws > 0) {
        // The simulation works on its own copy of the index; its result is dropped when the
        // history or the window changed meanwhile.
        auto result = std::make_shared<std::array<analysis::PairChance, 2>>();
        const std::array<double, 2> statistics = {matrices_[0].statistic, matrices_[1].statistic};
        // The lambda captures a copy of the index and the statistics, so later calls to setHistory
        // or refresh cannot change what the thread reads.
        QThread* thread = QThread::create([index = index_, choice, statistics, result] {
            *result = analysis::simulatePairChances(index, choice, statistics);
        });
        // Connected with this as context, so the handler runs on this window's thread and may
        // touch chances_ and the labels.
        connect(thread, &QThread::finished, this, [this, generation, result] {
            if (generation == generation_) {
                chances_ = *result;
                showSummary();
            }
        });
        // The thread object deletes itself once it has finished.
        connect(thread, &QThread::finished, thread, &QObject::deleteLater);
        thread->start(QThread::LowPriority);
    }
    // Shows the summary at once with the "simulating" text; the finished handler replaces it.
    showSummary();
}

void PairsWindow::showSummary()
{
    if (history_.empty()) {
        summary_->setText(QStringLiteral("没有开奖记录：请先在开奖记录页导入或更新数据。"));
        return;
    }
    // Records exist, but the chosen window covers no draw.
    if (matrices_[0].draws == 0) {
        summary_->setText(
            QStringLiteral("开奖记录共 %1 期，其中没有 2002-07-04 起的开奖。").arg(index_.drawCount()));
        return;
    }
    QString text =
        QStringLiteral("开奖记录共 %1 期，统计 %2 期。").arg(index_.drawCount()).arg(matrices_[0].draws);
    const std::array<QString, 2> names = {QStringLiteral("连码"), QStringLiteral("二中特")};
    for (std::size_t k = 0; k < 2; ++k) {
        text +=
            QStringLiteral("\n%1：全部组合卡方=%2，").arg(names[k]).arg(matrices_[k].statistic, 0, 'f', 2);
        if (chances_) {
            const analysis::PairChance& c = (*chances_)[k];
            text += QStringLiteral("在 %1 段同样期数的公平模拟开奖中有 %2 段不小于它（蒙特卡罗 p=%3）")
                        .arg(c.histories)
                        .arg(c.asLarge)
                        .arg(c.pValue(), 0, 'f', 3);
            // p below 0.05 gets the deviation verdict, which still states that past counts do not
            // make any pair likelier next draw.
            text += c.pValue() < 0.05
                        ? QStringLiteral("：组合的分布偏离了公平开奖，但这不让下一期更容易开出哪组号码。")
                        : QStringLiteral("：与公平开奖相符。");
        } else {
            text += QStringLiteral("正在用公平模拟开奖估算 p 值（蒙特卡罗）……");
        }
    }
    summary_->setText(text);
}

} // namespace helvord::ui
