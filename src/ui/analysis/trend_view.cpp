/*
 * Paints the trend chart's grid for a QTableView showing a TrendTableModel. TrendHeaderView draws
 * the two-band column titles and the row titles, and TrendDelegate draws every cell. Both read the
 * model's table for boundary rows, summary rows, omissions, hit colours and hit texts, and take
 * their colours from trend_style, so headers and cells get matching tints and lines. The delegate
 * lays out its texts once, caching QStaticText in mutable vectors filled on first use. It draws
 * the polyline piecewise: each number cell strokes only the segments between neighbouring draws'
 * hits that cross it, clipped to itself, so any repainted region joins up.
 */
#include "ui/analysis/trend_view.h"

#include "analysis/trend.h"
#include "ui/analysis/trend_model.h"
#include "ui/analysis/trend_style.h"

#include <QPainter>
#include <QTableView>

#include <algorithm>

namespace helvord::ui {

namespace {

// Left and right inset of a row title's text; sizeHint adds it twice so that the widest title
// still fits inside the rect that paintRowTitle narrows by it.
constexpr int kHeaderPadding = 6;

// The columns of the column's section, first and last.
std::pair<int, int> sectionSpan(int column)
{
    // The column's section comes from trendColumns, and the span from that section's first column
    // and count. For example, first = 49 and count = 12 give {49, 60}.
    const analysis::TrendSection& s =
        analysis::trendSections()[analysis::trendColumns()[static_cast<std::size_t>(column)].section];
    return {static_cast<int>(s.first), static_cast<int>(s.first + s.count) - 1};
}

// True only on a section's last column, where both the header and the cells draw the darker
// section line on the right instead of the grid line.
bool endsSection(int column)
{
    return sectionSpan(column).second == column;
}

} // namespace

// The sizes come from the window's defaults and fitting, and the header is only drawn, never used
// for selection or resizing. The bold font set here is also the one fitColumns measures titles
// with.
TrendHeaderView::TrendHeaderView(Qt::Orientation orientation, const TrendTableModel& model, QWidget* parent)
    : QHeaderView(orientation, parent), model_(model)
{
    setSectionResizeMode(QHeaderView::Fixed);
    setHighlightSections(false);
    setSectionsClickable(false);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
}

QSize TrendHeaderView::sizeHint() const
{
    const QFontMetrics metrics(font());
    if (orientation() == Qt::Horizontal) {
        // Two text lines with 6 pixels of room each: one for the section-title band and one for
        // the column-title band that paintColumnTitle splits the rect into.
        return {length(), 2 * (metrics.height() + 6)};
    }
    // As wide as the widest of a draw key and a summary title, whatever the rows hold.
    const int text = std::max(metrics.horizontalAdvance(QStringLiteral("2026888")),
                              metrics.horizontalAdvance(QStringLiteral("最大连出")));
    // length() is the sum of all rows, so the vertical header is as tall as the whole grid, which
    // wholeGridSize relies on.
    return {text + 2 * kHeaderPadding + 4, length()};
}

void TrendHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    // The clip is saved and restored around each section because paintColumnTitle draws a section
    // title wider than its own column; the clip cuts that text to this column's rect.
    painter->save();
    painter->setClipRect(rect, Qt::IntersectClip);
    if (orientation() == Qt::Horizontal) {
        paintColumnTitle(painter, rect, logicalIndex);
    } else {
        paintRowTitle(painter, rect, logicalIndex);
    }
    painter->restore();
}

void TrendHeaderView::paintColumnTitle(QPainter* painter, const QRect& rect, int column) const
{
    // Upper half for the section title, lower half for the column title. With an odd height the
    // extra pixel goes to the lower band.
    const int half = rect.height() / 2;
    const QRect top(rect.left(), rect.top(), rect.width(), half);
    const QRect bottom(rect.left(), rect.top() + half, rect.width(), rect.height() - half);
    painter->fillRect(top, trend_style::sectionTitleBand());
    painter->fillRect(bottom, trend_style::header());

    // The section's title, centred over all its columns: each column paints the part over it.
    const auto [first, last] = sectionSpan(column);
    // Viewport positions of the section's outer columns, possibly off screen. Every column of the
    // section computes the same text rect, so the title is centred once across all of them and
    // each column paints only its own clipped slice.
    const int left = sectionViewportPosition(first);
    const int right = sectionViewportPosition(last) + sectionSize(last);
    painter->setPen(trend_style::headerText());
    painter->drawText(QRect(left, top.top(), right - left, top.height()), Qt::AlignCenter,
                      model_.headerData(column, Qt::Horizontal, TrendTableModel::kSectionRole).toString());
    painter->drawText(bottom, Qt::AlignCenter, model_.headerData(column, Qt::Horizontal).toString());

    // A lighter line between the two bands and on each column's right, then full-strength lines
    // under the whole header and at a section's right edge.
    painter->setPen(trend_style::sectionLine().lighter(125));
    painter->drawLine(bottom.topLeft(), bottom.topRight());
    painter->drawLine(bottom.topRight(), bottom.bottomRight());
    painter->setPen(trend_style::sectionLine());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    if (endsSection(column)) {
        painter->drawLine(rect.topRight(), rect.bottomRight());
    }
}

void TrendHeaderView::paintRowTitle(QPainter* painter, const QRect& rect, int row) const
{
    const bool summary = model_.isSummaryRow(row);
    const bool boundary = model_.isBoundaryRow(row);
    painter->fillRect(rect, summary ? trend_style::summaryRow()
                                    : (boundary ? trend_style::boundaryRow() : trend_style::header()));
    painter->setPen(boundary ? trend_style::boundaryLine() : trend_style::headerText());
    painter->drawText(rect.adjusted(kHeaderPadding, 0, -kHeaderPadding, 0), Qt::AlignVCenter | Qt::AlignLeft,
                      model_.headerData(row, Qt::Vertical).toString());
    painter->setPen(trend_style::sectionLine());
    painter->drawLine(rect.topRight(), rect.bottomRight());
    if (boundary) {
        painter->fillRect(QRect(rect.left(), rect.top(), rect.width(), 2), trend_style::boundaryLine());
    } else if (summary && row == model_.table().draws()) {
        painter->drawLine(rect.topLeft(), rect.topRight());
    } else {
        painter->setPen(trend_style::gridLine());
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    }
}

TrendDelegate::TrendDelegate(const TrendTableModel& model, QTableView& view)
    : QStyledItemDelegate(&view), model_(model), view_(view)
{
    hitFont_ = view.font();
    hitFont_.setBold(true);
    omissionFont_ = view.font();
    // Omission texts are one point smaller than the view font but never below 6 points. A font
    // sized in pixels reports a point size of -1, which also ends at 6.
    omissionFont_.setPointSizeF(std::max(6.0, omissionFont_.pointSizeF() - 1.0));
    summaryFont_ = view.font();
}

QSize TrendDelegate::sizeHint(const QStyleOptionViewItem& /*option*/, const QModelIndex& /*index*/) const
{
    // Every cell asks for the headers' default section sizes, so the delegate never stretches a
    // row or column; the actual widths come from resizeSection in the window.
    return {view_.horizontalHeader()->defaultSectionSize(), view_.verticalHeader()->defaultSectionSize()};
}

QPoint TrendDelegate::hitCentre(int draw) const
{
    // numberColumn gives the column of the draw's number hit. The result is in viewport
    // coordinates, the same space as option.rect of the cells painted in the same pass.
    const int column = model_.table().numberColumn(draw);
    return {view_.columnViewportPosition(column) + view_.columnWidth(column) / 2,
            view_.rowViewportPosition(draw) + view_.rowHeight(draw) / 2};
}

void TrendDelegate::paintSegment(QPainter* painter, const QRect& cell, int from) const
{
    const analysis::TrendTable& table = model_.table();
    // No segment starts before the first draw or ends after the last, and none touches a draw
    // without a number hit (negative column), so the line breaks around such draws.
    if (from < 0 || from + 1 >= table.draws() || table.numberColumn(from) < 0 ||
        table.numberColumn(from + 1) < 0) {
        return;
    }
    const QPoint a = hitCentre(from);
    const QPoint b = hitCentre(from + 1);
    // Only the horizontal extent is tested; the clip set in paint trims the rest. For example,
    // hits at x 40 and x 100 are drawn in a cell spanning 70..95, but not in one spanning
    // 110..135.
    if (std::max(a.x(), b.x()) < cell.left() || std::min(a.x(), b.x()) > cell.right()) {
        return;
    }
    painter->drawLine(a, b);
}

const QStaticText& TrendDelegate::omissionText(int omission) const
{
    // Slots are indexed by the omission value itself and grown to the largest value met so far. An
    // empty text marks a slot not yet laid out; paint asks only for omissions above zero.
    const auto index = static_cast<std::size_t>(omission);
    if (index >= omissionTexts_.size()) {
        omissionTexts_.resize(index + 1);
    }
    QStaticText& text = omissionTexts_[index];
    if (text.text().isEmpty()) {
        text.setText(QString::number(omission));
        text.setTextFormat(Qt::PlainText);
        text.prepare(QTransform(), omissionFont_);
    }
    return text;
}

const QStaticText& TrendDelegate::hitText(int column) const
{
    // Sized once to the model's column count on first use. Each column's text is prepared in the
    // bold hit font, so drawing it skips layout.
    if (hitTexts_.empty()) {
        hitTexts_.resize(static_cast<std::size_t>(model_.columnCount()));
    }
    QStaticText& text = hitTexts_[static_cast<std::size_t>(column)];
    if (text.text().isEmpty()) {
        text.setText(model_.hitText(column));
        text.setTextFormat(Qt::PlainText);
        text.prepare(QTransform(), hitFont_);
    }
    return text;
}

namespace {

// A laid-out text centred in a rectangle.
void drawCentred(QPainter* painter, const QRect& rect, const QStaticText& text)
{
    // Top-left point that centres the laid-out size. For example, a 12 × 10 text in a 26 × 22 cell
    // starts 7 pixels in and 6 pixels down.
    const QSizeF size = text.size();
    painter->drawStaticText(QPointF(rect.left() + (rect.width() - size.width()) / 2.0,
                                    rect.top() + (rect.height() - size.height()) / 2.0),
                            text);
}

} // namespace

void TrendDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const
{
    // Called for every visible cell of every frame: texts come laid out, the clip is set only for
    // the polyline, and the grid lines are the cell's own (a style sheet would slow every cell).
    const QRect cell = option.rect;
    const int row = index.row();
    const int column = index.column();
    const analysis::TrendTable& table = model_.table();

    if (model_.isSummaryRow(row)) {
        painter->fillRect(cell, trend_style::summaryRow());
        if (row == table.draws()) {
            painter->fillRect(QRect(cell.left(), cell.top(), cell.width(), 1), trend_style::sectionLine());
        }
        painter->setFont(summaryFont_);
        painter->setPen(trend_style::summaryText());
        painter->drawText(cell, Qt::AlignCenter, index.data().toString());
    } else {
        // Paint order matters: boundary tint, then the grey for cells that cannot be drawn, then
        // the polyline, then the hit or omission, and last the boundary bar so it stays on top.
        const bool boundary = model_.isBoundaryRow(row);
        if (boundary) {
            painter->fillRect(cell, trend_style::boundaryRow());
        }
        const int omission = table.omission(row, column);
        if (omission == analysis::kNotDrawable) {
            painter->fillRect(cell, trend_style::notDrawable());
        }
        // Only the first kTrendNumberColumns columns carry the polyline and round hits; other
        // sections get square hits.
        const bool number = column < static_cast<int>(analysis::kTrendNumberColumns);
        if (number && polyline_) {
            painter->save();
            painter->setClipRect(cell, Qt::IntersectClip);
            painter->setRenderHint(QPainter::Antialiasing, true);
            painter->setPen(QPen(trend_style::polyline(), 1.6));
            // A cell draws the segment arriving from the previous draw and the one leaving for the
            // next draw. On the first row, row - 1 is -1, which paintSegment rejects.
            paintSegment(painter, cell, row - 1);
            paintSegment(painter, cell, row);
            painter->restore();
        }
        // An omission of 0 marks a hit. For a 26 × 22 cell the circle's diameter d is 22 - 2 = 20.
        if (omission == 0) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(model_.hitColour(column));
            if (number) {
                painter->setRenderHint(QPainter::Antialiasing, true);
                const int d = std::min(cell.width(), cell.height()) - 2;
                painter->drawEllipse(QRect(cell.center().x() - d / 2, cell.center().y() - d / 2, d, d));
                painter->setRenderHint(QPainter::Antialiasing, false);
            } else {
                painter->drawRect(cell.adjusted(1, 1, -1, -1));
            }
            painter->setFont(hitFont_);
            painter->setPen(trend_style::hitText());
            drawCentred(painter, cell, hitText(column));
        } else if (omission > 0 && model_.showOmission()) {
            painter->setFont(omissionFont_);
            painter->setPen(trend_style::omissionText());
            drawCentred(painter, cell, omissionText(omission));
        }
        if (boundary) {
            painter->fillRect(QRect(cell.left(), cell.top(), cell.width(), 2), trend_style::boundaryLine());
        }
    }
    // Lines as one-pixel fills: far cheaper than stroking them.
    painter->fillRect(QRect(cell.left(), cell.bottom(), cell.width(), 1), trend_style::gridLine());
    // The view's own grid is off (see setUpGrid), so these one-pixel fills on each cell's bottom
    // and right edges form the whole grid.
    painter->fillRect(QRect(cell.right(), cell.top(), 1, cell.height()),
                      endsSection(column) ? trend_style::sectionLine() : trend_style::gridLine());
}

} // namespace helvord::ui
