#pragma once
// The omission table as an item model: one row per number and class, in table order; the view
// sorts and filters it through a proxy that sorts by OmissionTableModel::kSortRole.

#include "analysis/omission.h"

#include <QAbstractTableModel>

namespace helvord::ui {

class OmissionTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        Family,
        Label,
        Size,
        Hits,
        Current,
        Max,
        Average,
        Expected,
        Observed,
        Interval,
        ColumnCount
    };
    // A number for every column: the row's place in table order for the two text columns.
    static constexpr int kSortRole = Qt::UserRole + 1;
    // True on a row whose current omission has reached its maximum.
    static constexpr int kLongestAbsenceRole = Qt::UserRole + 2;

    explicit OmissionTableModel(QObject* parent = nullptr);

    void setTable(analysis::OmissionTable table);
    const analysis::OmissionTable& table() const { return table_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QVariant display(int row, int column) const;
    QVariant sortValue(int row, int column) const;

    analysis::OmissionTable table_;
};

} // namespace helvord::ui
