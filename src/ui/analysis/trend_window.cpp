/*
 * Builds the trend chart window: range and scope boxes, toggles for omissions and the polyline,
 * CSV and PNG export buttons, a summary line, the grid, a legend and a status label. setHistory
 * keeps a copy of the draws and builds an OmissionIndex from it. refresh turns the chosen range
 * and scope into a TrendTable, hands it and its draw keys to the model, refits the column widths
 * and rewrites the summary. setUpGrid configures both the visible grid and the off-screen view
 * that chartPicture renders the whole chart through, on the same model. Exports go through a
 * save-path function that setSavePathChooser can replace.
 */
#include "ui/analysis/trend_window.h"

#include "records/draw_record.h"
#include "ui/analysis/trend_model.h"
#include "ui/analysis/trend_style.h"
#include "ui/analysis/trend_view.h"
#include "ui/common/escape_close.h"
#include "ui/common/qt_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace helvord::ui {

namespace {

// Every row has this height, and chartDrawLimit divides the free picture height by it, so the two
// must agree.
constexpr int kRowHeight = 22;
constexpr int kNumberColumnWidth = 26;

// Makes a table view show the chart: the two header rows over the columns, the keys and the
// summary titles beside the rows, white cells painted by the chart's delegate (which draws each
// cell's lines itself). The window's grid and the picture of the whole chart are both made so.
TrendDelegate* setUpGrid(QTableView& view, TrendTableModel& model)
{
    view.setHorizontalHeader(new TrendHeaderView(Qt::Horizontal, model, &view));
    view.setVerticalHeader(new TrendHeaderView(Qt::Vertical, model, &view));
    view.setModel(&model);
    auto* delegate = new TrendDelegate(model, view);
    view.setItemDelegate(delegate);
    view.setWordWrap(false);
    // The built-in grid is off because the delegate paints each cell's bottom and right lines
    // itself.
    view.setShowGrid(false);
    QPalette palette = view.palette();
    palette.setColor(QPalette::Base, Qt::white);
    view.setPalette(palette);
    // Minimum equal to default, so rows and narrow columns cannot shrink below the sizes that the
    // delegate's sizeHint and the picture limits assume.
    view.verticalHeader()->setDefaultSectionSize(kRowHeight);
    view.verticalHeader()->setMinimumSectionSize(kRowHeight);
    view.horizontalHeader()->setDefaultSectionSize(kNumberColumnWidth);
    view.horizontalHeader()->setMinimumSectionSize(kNumberColumnWidth);
    return delegate;
}

// The picture's size when a table view shows all of its rows and columns: the key column and
// the header rows as the view sizes them, then every section.
QSize wholeGridSize(const QTableView& view)
{
    const QHeaderView* rows = view.verticalHeader();
    const QHeaderView* columns = view.horizontalHeader();
    // The larger of minimum and hint is what the view gives its headers; length() sums all
    // sections. For example, a 90-pixel key column beside 1,000 pixels of columns gives a width of
    // 1,090.
    return {std::max(rows->minimumWidth(), rows->sizeHint().width()) + columns->length(),
            std::max(columns->minimumHeight(), columns->sizeHint().height()) + rows->length()};
}

} // namespace

TrendWindow::TrendWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("G窗口_走势图"));
    setWindowTitle(QStringLiteral("走势图"));
    setWindowModality(Qt::NonModal);
    resize(1220, 760);
    closeOnEscape(this);

    auto* windowLabel = new QLabel(QStringLiteral("统计范围："), this);
    windowBox_ = new QComboBox(this);
    windowBox_->setObjectName(QStringLiteral("G组合框_走势范围"));
    for (const int choice : kWindowChoices) {
        windowBox_->addItem(windowChoiceText(choice), choice);
    }
    // Starts on every draw, the item whose data is 0; only the kFromFortyNine item gets a tooltip.
    windowBox_->setCurrentIndex(windowBox_->findData(0)); // every draw
    windowBox_->setItemData(windowBox_->findData(kFromFortyNine),
                            QStringLiteral("从 49 个号码中开出的第一期起（此前为 45 或 47 个号码）"),
                            Qt::ToolTipRole);

    auto* scopeLabel = new QLabel(QStringLiteral("号码："), this);
    scopeBox_ = drawScopeBox(QStringLiteral("G组合框_走势号码范围"), this);

    showOmission_ = new QCheckBox(QStringLiteral("显示遗漏"), this);
    showOmission_->setObjectName(QStringLiteral("G选择框_显示遗漏"));
    showOmission_->setChecked(true);
    polyline_ = new QCheckBox(QStringLiteral("折线"), this);
    polyline_->setObjectName(QStringLiteral("G选择框_折线"));
    polyline_->setChecked(true);
    polyline_->setToolTip(QStringLiteral("用折线连接号码区每期开出的特码"));

    auto* exportCsv =
        namedButton(QStringLiteral("G按钮_导出走势表格"), QStringLiteral("导出表格 (CSV)"), this);
    auto* exportPng =
        namedButton(QStringLiteral("G按钮_导出走势图表"), QStringLiteral("导出图表 (PNG)"), this);

    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("G标签_走势说明"));
    summary_->setStyleSheet(QStringLiteral("color: #3a4455;"));

    model_ = new TrendTableModel(this);
    tableView_ = new QTableView(this);
    tableView_->setObjectName(QStringLiteral("G表格_走势"));
    // setUpGrid sets the model before fitColumns reads the header's sections. Until refresh refits
    // them, only titles and hit texts set the widths.
    delegate_ = setUpGrid(*tableView_, *model_);
    tableView_->setSelectionMode(QAbstractItemView::NoSelection);
    tableView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tableView_->setCornerButtonEnabled(false);
    tableView_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    tableView_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    fitColumns();

    auto* legend = new QLabel(this);
    legend->setText(
        QStringLiteral("色块为该期开出的号码或类别（号码按波色着色），灰色数字为到该期为止的遗漏期数。"
                       "生肖按每期记录所载的生肖、五行按所载的五行计算。"
                       "<span style='color:%1; font-weight:bold;'>红线</span>标出号码范围扩大后的第一期："
                       "1996-06-13 起从 47 个号码中开出（此前为 45 个），2002-07-04 起从 49 个。"
                       "浅灰格为该期开不出的号码或类别：遗漏、平均遗漏和最大遗漏只计可能开出的期数。")
            .arg(trend_style::boundaryLine().name()));
    legend->setWordWrap(true);
    legend->setStyleSheet(QStringLiteral("color: #5a6372;"));
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("G标签_走势提示"));
    status_->setTextFormat(Qt::PlainText);
    // A fixed width, so that no message moves the legend or the chart; a path too long for it is
    // shortened in the middle, and the whole message is its tooltip.
    const QFontMetrics statusMetrics(status_->font());
    status_->setFixedWidth(statusMetrics.horizontalAdvance(QStringLiteral("表格已导出到 ")) +
                           36 * statusMetrics.horizontalAdvance(QLatin1Char('x')));

    auto* top = new QHBoxLayout;
    top->addWidget(windowLabel);
    top->addWidget(windowBox_);
    top->addSpacing(12);
    top->addWidget(scopeLabel);
    top->addWidget(scopeBox_);
    top->addSpacing(12);
    top->addWidget(showOmission_);
    top->addWidget(polyline_);
    top->addSpacing(16);
    top->addWidget(summary_, 1);
    top->addWidget(exportCsv);
    top->addWidget(exportPng);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(legend, 1);
    bottom->addWidget(status_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 8);
    layout->addLayout(top);
    layout->addWidget(tableView_, 1);
    layout->addLayout(bottom);

    // A change of range or scope rebuilds the table. The omission toggle goes through the model,
    // while the polyline toggle changes no data and only repaints the viewport.
    connect(windowBox_, &QComboBox::currentIndexChanged, this, [this] { refresh(); });
    connect(scopeBox_, &QComboBox::currentIndexChanged, this, [this] {
        // The line joins one number per draw: the special number's.
        polyline_->setEnabled(drawScope() == analysis::DrawScope::Special);
        refresh();
    });
    connect(showOmission_, &QCheckBox::toggled, this, [this](bool on) { model_->setShowOmission(on); });
    connect(polyline_, &QCheckBox::toggled, this, [this](bool on) {
        delegate_->setPolyline(on);
        tableView_->viewport()->update();
    });
    connect(exportCsv, &QPushButton::clicked, this, [this] { exportTableCsv(); });
    connect(exportPng, &QPushButton::clicked, this, [this] { exportChartPng(); });

    // The default chooser opens a save dialog; setSavePathChooser replaces it.
    chooseSavePath_ = saveDialogChooser(this);

    // Until setHistory is called the history is empty, so this first refresh shows the no-records
    // message.
    refresh();
}

TrendWindow::~TrendWindow() = default;

void TrendWindow::setSavePathChooser(SavePathChooser chooser)
{
    chooseSavePath_ = std::move(chooser);
}

void TrendWindow::setWindowChoice(int choice)
{
    // A choice not in the box is ignored, leaving the chart as it is. A real change emits
    // currentIndexChanged, which refreshes.
    const int index = windowBox_->findData(choice);
    if (index >= 0) {
        windowBox_->setCurrentIndex(index);
    }
}

int TrendWindow::windowChoice() const
{
    return windowBox_->currentData().toInt();
}

void TrendWindow::setDrawScope(analysis::DrawScope scope)
{
    scopeBox_->setCurrentIndex(scopeBox_->findData(static_cast<int>(scope)));
}

analysis::DrawScope TrendWindow::drawScope() const
{
    return static_cast<analysis::DrawScope>(scopeBox_->currentData().toInt());
}

int TrendWindow::windowDraws() const
{
    return model_->table().draws();
}

const analysis::TrendTable& TrendWindow::table() const
{
    return model_->table();
}

void TrendWindow::setHistory(const records::DrawHistory& history)
{
    history_ = history;
    // The index is rebuilt from the stored copy after every new history, before refresh builds a
    // table from it.
    index_ = analysis::OmissionIndex(history_);
    refresh();
}

void TrendWindow::fitColumns()
{
    // Numbers narrow; each column as wide as its title, its hit text in bold and its summary
    // figures over the window (an average omission of "147.3" needs more than a number's column).
    QHeaderView* header = tableView_->horizontalHeader();
    const QFontMetrics bold(header->font());
    const QFontMetrics plain(tableView_->font());
    const analysis::TrendTable& table = model_->table();
    for (int c = 0; c < model_->columnCount(); ++c) {
        int text = std::max(bold.horizontalAdvance(model_->headerData(c, Qt::Horizontal).toString()),
                            bold.horizontalAdvance(model_->hitText(c)));
        // Summary figures are measured only when the window holds draws.
        if (table.draws() > 0) {
            for (int s = 0; s < analysis::kTrendSummaryRows; ++s) {
                const std::string figure = table.summaryText(static_cast<analysis::TrendSummaryRow>(s), c);
                text = std::max(text, plain.horizontalAdvance(QString::fromStdString(figure)));
            }
        }
        // 8 pixels of margin, and never narrower than a number column. For example, a 30-pixel
        // widest text gives 38, and a 12-pixel one gives 26.
        header->resizeSection(c, std::max(kNumberColumnWidth, text + 8));
    }
}

void TrendWindow::refresh()
{
    // The window from the first 49-number draw may be empty (a history of 47-number draws only).
    analysis::TrendTable table(index_, windowChoice(), drawScope());
    QStringList keys;
    keys.reserve(table.draws());
    for (int d = 0; d < table.draws(); ++d) {
        // firstDraw() + d maps window row d to its index in history_, so the keys run oldest
        // first, like the rows.
        keys << fromGbk(records::lineKey(history_[static_cast<std::size_t>(table.firstDraw() + d)]));
    }
    // Table and keys are moved into the model; from here on they are read through model_->table().
    model_->setTable(std::move(table), std::move(keys));
    // Refit after the new table, because the summary figures, and so the widths, depend on the
    // window.
    fitColumns();

    const analysis::TrendTable& shown = model_->table();
    if (history_.empty()) {
        summary_->setText(QStringLiteral("没有开奖记录：请先在开奖记录页导入或更新数据。"));
    } else if (shown.draws() == 0) {
        summary_->setText(
            QStringLiteral("开奖记录共 %1 期，其中没有 2002-07-04 起的开奖。").arg(index_.drawCount()));
    } else {
        QString text = QStringLiteral("开奖记录共 %1 期，显示 %2 期（%3 至 %4）")
                           .arg(index_.drawCount())
                           .arg(shown.draws())
                           .arg(model_->key(0), model_->key(shown.draws() - 1));
        if (index_.malformedCount() > 0) {
            text += QStringLiteral("；有 %1 行特码无法识别，按未开出计").arg(index_.malformedCount());
        }
        if (shown.scope() != analysis::DrawScope::Special) {
            text += QStringLiteral("；按%1计，有一个号码属于某类即算出现")
                        .arg(fromGbk(analysis::drawScopeName(shown.scope())));
        }
        summary_->setText(text);
    }
    // The newest draws and the summary rows in view.
    tableView_->scrollToBottom();
}

bool TrendWindow::exportTableCsv()
{
    return exportCsv(chooseSavePath_, status_, QStringLiteral("导出走势表格"),
                     QStringLiteral("走势图_%1%2.csv")
                         .arg(windowChoiceFileText(windowChoice()), drawScopeFileText(drawScope())),
                     analysis::trendCsv(table(), history_));
}

QSize TrendWindow::chartPictureSize() const
{
    return wholeGridSize(*tableView_);
}

bool TrendWindow::chartPictureFits(QSize size)
{
    // Both sides must be within the side limit and the area within the pixel limit; the area is
    // taken in 64 bits so that large sides cannot overflow int.
    return size.width() <= kChartSideLimit && size.height() <= kChartSideLimit &&
           qint64{size.width()} * size.height() <= kChartPixelLimit;
}

int TrendWindow::chartDrawLimit() const
{
    const QSize whole = chartPictureSize();
    // Whole height minus all rows leaves the height of the header rows.
    const int frame = whole.height() - tableView_->verticalHeader()->length(); // the header rows
    // Tallest picture allowed at this width, less the header. For instance, a pixel limit of
    // 40,000,000, a side limit of 30,000, a width of 2,000 and a 50-pixel header give min(30,000,
    // 20,000) - 50 = 19,950, which is 906 rows of 22 before the summary rows are taken off.
    const qint64 height =
        std::min<qint64>(kChartSideLimit, kChartPixelLimit / std::max(1, whole.width())) - frame;
    return std::max<int>(0, static_cast<int>(height / kRowHeight) - analysis::kTrendSummaryRows);
}

QString TrendWindow::chartPictureLimitText() const
{
    return QStringLiteral("%1 万像素，约 %2 期").arg(kChartPixelLimit / 10'000).arg(chartDrawLimit());
}

QImage TrendWindow::chartPicture() const
{
    const QSize size = chartPictureSize();
    // A chart too large for the limits gives a null image.
    if (!chartPictureFits(size)) {
        return {};
    }
    // A grid of its own, as large as the whole chart, so that nothing of it is scrolled away; it
    // shares the window's model, fonts, column widths and settings, and is laid out without
    // reaching the screen.
    QTableView sheet;
    // show() lays out the view and its headers, while this attribute keeps the view from appearing
    // on screen.
    sheet.setAttribute(Qt::WA_DontShowOnScreen);
    sheet.setFont(tableView_->font());
    TrendDelegate* delegate = setUpGrid(sheet, *model_);
    // The polyline setting lives in the delegate and must be copied; the omission setting is
    // shared through the model.
    delegate->setPolyline(delegate_->polyline());
    sheet.setFrameShape(QFrame::NoFrame);
    sheet.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sheet.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Column widths are copied because setUpGrid only sets defaults, while fitColumns sized the
    // window's columns; with equal widths the sheet matches chartPictureSize.
    for (int c = 0; c < model_->columnCount(); ++c) {
        sheet.setColumnWidth(c, tableView_->columnWidth(c));
    }
    // No frame, no scroll bars and the whole grid's size, so every row and column lies in the
    // viewport when rendered.
    sheet.resize(size);
    sheet.show();
    QImage picture(size, QImage::Format_RGB32);
    // White first, so any area the view leaves unpainted comes out white.
    picture.fill(Qt::white);
    sheet.render(&picture);
    return picture;
}

bool TrendWindow::exportChartPng()
{
    const QSize size = chartPictureSize();
    // The size is checked before any save path is chosen, so an oversized chart fails with its
    // size and the limit shown in the status label.
    if (!chartPictureFits(size)) {
        showExportStatus(status_, QStringLiteral("图表导出失败："),
                         QStringLiteral("%1的图表有 %2 × %3 像素，超过图片上限（%4），"
                                        "请选择较少的期数，或导出表格 (CSV)")
                             .arg(windowChoiceText(windowChoice()))
                             .arg(size.width())
                             .arg(size.height())
                             .arg(chartPictureLimitText()),
                         Qt::ElideRight, true);
        return false;
    }
    // The picture is handed over as a callback rather than a finished image; chartPicture runs
    // only when that callback is called.
    return exportPng(chooseSavePath_, status_,
                     QStringLiteral("导出走势图表（图片上限：%1）").arg(chartPictureLimitText()),
                     QStringLiteral("走势图_%1%2.png")
                         .arg(windowChoiceFileText(windowChoice()), drawScopeFileText(drawScope())),
                     [this] { return chartPicture(); });
}

} // namespace helvord::ui
