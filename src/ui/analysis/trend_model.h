#pragma once
// The trend chart as an item model: one row per draw of the window, oldest first, then the four
// summary rows; one column per chart column. The draw keys and the summary titles are the vertical
// header, which the view keeps in place while it scrolls sideways.

#include "analysis/trend.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>

#include <vector>

namespace helvord::ui {

class TrendTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // True on a draw's hit cell.
    static constexpr int kHitRole = Qt::UserRole + 1;
    // The cell's omission at its draw (0 on a hit); none on the summary rows.
    static constexpr int kOmissionRole = Qt::UserRole + 2;
    // Horizontal header: the title of the column's section ("号码", "生肖" ...). Vertical header:
    // true on the first draw from 49 numbers.
    static constexpr int kSectionRole = Qt::UserRole + 3;
    static constexpr int kBoundaryRole = Qt::UserRole + 4;

    explicit TrendTableModel(QObject* parent = nullptr);

    // The chart and the keys of its draws, oldest first.
    void setTable(analysis::TrendTable table, QStringList keys);
    const analysis::TrendTable& table() const { return table_; }

    // Whether the cells that are no hit show their omission (they are empty otherwise).
    void setShowOmission(bool show);
    bool showOmission() const { return showOmission_; }

    bool isSummaryRow(int row) const { return row >= table_.draws(); }
    // The first draw of a range of numbers (01..47 from 1996-06-13, 01..49 from 2002-07-04).
    bool isBoundaryRow(int row) const { return !isSummaryRow(row) && table_.eraStart(row).count > 0; }
    // The hit colour and text of a column, made once.
    const QColor& hitColour(int column) const { return hitColours_[static_cast<std::size_t>(column)]; }
    const QString& hitText(int column) const { return hitTexts_[static_cast<std::size_t>(column)]; }
    const QString& key(int draw) const { return keys_[draw]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    analysis::TrendTable table_;
    QStringList keys_;
    bool showOmission_ = true;
    std::vector<QColor> hitColours_;
    std::vector<QString> hitTexts_;
    std::vector<QString> labels_;
    std::vector<QString> sectionNames_;
    std::vector<QString> summaryTitles_;
};

} // namespace helvord::ui
