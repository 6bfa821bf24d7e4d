#pragma once
// The pieces of the trend chart's grid: its headers (the section titles over the column titles;
// the draw keys, the boundary row and the summary titles) and the delegate that paints its cells
// and the polyline through the numbers' hits.

#include <QHeaderView>
#include <QStaticText>
#include <QStyledItemDelegate>

#include <vector>

class QTableView;

namespace helvord::ui {

class TrendTableModel;

// Horizontal: two rows, the title of each section centred over its columns and each column's
// title under it. Vertical: the draw keys, the first draw from 49 numbers marked, and the titles
// of the summary rows.
class TrendHeaderView : public QHeaderView {
    Q_OBJECT
public:
    TrendHeaderView(Qt::Orientation orientation, const TrendTableModel& model, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    void paintColumnTitle(QPainter* painter, const QRect& rect, int column) const;
    void paintRowTitle(QPainter* painter, const QRect& rect, int row) const;

    const TrendTableModel& model_;
};

class TrendDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    TrendDelegate(const TrendTableModel& model, QTableView& view);

    // Whether the numbers' hits are joined by a line.
    void setPolyline(bool on) { polyline_ = on; }
    bool polyline() const { return polyline_; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    // The parts of the line from the hit of draw `from` to the hit of draw `from + 1` that fall in
    // the cell: each cell paints what crosses it, so any repainted part of the grid joins up.
    void paintSegment(QPainter* painter, const QRect& cell, int from) const;
    QPoint hitCentre(int draw) const;
    // Texts laid out once: the omission values met so far and each column's hit text.
    const QStaticText& omissionText(int omission) const;
    const QStaticText& hitText(int column) const;

    const TrendTableModel& model_;
    QTableView& view_;
    bool polyline_ = true;
    QFont hitFont_;
    QFont omissionFont_;
    QFont summaryFont_;
    mutable std::vector<QStaticText> omissionTexts_;
    mutable std::vector<QStaticText> hitTexts_;
};

} // namespace helvord::ui
