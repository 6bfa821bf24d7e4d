/*
 * Serves a TrendTable to Qt views: one row per draw, then kTrendSummaryRows summary rows, and one
 * column per trend column. The constructor converts each column's hit text, label and section name
 * from GBK once, and caches its colour. data() and headerData() then only index those vectors.
 * setTable swaps the table and its row keys under a model reset, and setShowOmission only toggles
 * whether missed cells show their count. Custom roles expose hits, omission counts, section names
 * and era boundaries.
 */
#include "ui/analysis/trend_model.h"

#include "analysis/number_range.h"

#include "ui/analysis/trend_style.h"
#include "ui/common/qt_text.h"

namespace helvord::ui {

TrendTableModel::TrendTableModel(QObject* parent) : QAbstractTableModel(parent)
{
    // Every cached vector below is indexed by column, in trendColumns() order.
    const auto columns = analysis::trendColumns();
    const auto sections = analysis::trendSections();
    for (const analysis::TrendColumn& c : columns) {
        hitColours_.push_back(trend_style::hitColour(c));
        hitTexts_.push_back(fromGbk(c.hitText));
        labels_.push_back(fromGbk(c.label));
        sectionNames_.push_back(fromGbk(sections[c.section].name));
    }
    // Titles are cached in TrendSummaryRow order, so a summary row's offset past the draws indexes
    // them.
    for (int s = 0; s < analysis::kTrendSummaryRows; ++s) {
        summaryTitles_.push_back(
            fromGbk(analysis::trendSummaryTitle(static_cast<analysis::TrendSummaryRow>(s))));
    }
}

// Taken by value and moved in. The reset tells views that row and column counts may have changed.
void TrendTableModel::setTable(analysis::TrendTable table, QStringList keys)
{
    beginResetModel();
    table_ = std::move(table);
    keys_ = std::move(keys);
    endResetModel();
}

void TrendTableModel::setShowOmission(bool show)
{
    // Skips a repaint when nothing changes.
    if (show == showOmission_) {
        return;
    }
    showOmission_ = show;
    // Only draw rows change; summary rows do not depend on the setting. An empty table is skipped,
    // since index(-1, …) would be invalid.
    if (table_.draws() > 0) {
        emit dataChanged(index(0, 0), index(table_.draws() - 1, columnCount() - 1), {Qt::DisplayRole});
    }
}

int TrendTableModel::rowCount(const QModelIndex& parent) const
{
    // An empty table shows no rows at all, not even summary rows.
    return parent.isValid() || table_.draws() == 0 ? 0 : table_.draws() + analysis::kTrendSummaryRows;
}

int TrendTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : analysis::TrendTable::columnCount();
}

QVariant TrendTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) {
        return {};
    }
    const int row = index.row();
    const int column = index.column();
    if (isSummaryRow(row)) {
        // With 30 draws, row 31 is summary row 1.
        const auto summary = static_cast<analysis::TrendSummaryRow>(row - table_.draws());
        switch (role) {
        case Qt::DisplayRole:
            return QString::fromStdString(table_.summaryText(summary, column)); // ASCII digits
        case Qt::TextAlignmentRole:
            return Qt::AlignCenter;
        case Qt::BackgroundRole:
            return trend_style::summaryRow();
        default:
            return {};
        }
    }
    // 0 means a hit, a positive count means draws missed, and kNotDrawable means the number could
    // not be drawn that draw.
    const int omission = table_.omission(row, column);
    // Cells that could not be drawn show nothing and have no background. Only a tooltip and the
    // roles say why, and they count as not hit.
    if (omission == analysis::kNotDrawable) {
        switch (role) {
        case Qt::ToolTipRole:
            return QStringLiteral("%1 期只从 01–%2 中摇出，开不出%3，不计遗漏")
                .arg(key(row))
                .arg(table_.numberCount(row))
                .arg(labels_[static_cast<std::size_t>(column)]);
        case kOmissionRole:
            return omission;
        case kHitRole:
            return false;
        default:
            return {};
        }
    }
    switch (role) {
    case Qt::DisplayRole:
        // A hit shows the column's hit mark. A miss shows its count only while omission display is
        // on, and empty text otherwise.
        return omission == 0 ? QVariant(hitText(column))
                             : (showOmission_ ? QVariant(QString::number(omission)) : QVariant(QString()));
    case Qt::ToolTipRole:
        return omission == 0
                   ? QStringLiteral("%1 期开出 %2").arg(key(row), labels_[static_cast<std::size_t>(column)])
                   : QStringLiteral("%1 期：%2 已遗漏 %3 期")
                         .arg(key(row), labels_[static_cast<std::size_t>(column)])
                         .arg(omission);
    case Qt::TextAlignmentRole:
        return Qt::AlignCenter;
    case Qt::BackgroundRole:
        return omission == 0 ? QVariant(hitColour(column)) : QVariant();
    case Qt::ForegroundRole:
        return omission == 0 ? trend_style::hitText() : trend_style::omissionText();
    case kHitRole:
        return omission == 0;
    case kOmissionRole:
        return omission;
    default:
        return {};
    }
}

QVariant TrendTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= columnCount()) {
            return {};
        }
        const auto s = static_cast<std::size_t>(section);
        switch (role) {
        case Qt::DisplayRole:
            return labels_[s];
        case kSectionRole:
            return sectionNames_[s];
        case Qt::ToolTipRole:
            return sectionNames_[s] + QStringLiteral("：") + labels_[s];
        default:
            return {};
        }
    }
    // Vertical header: draw keys, then summary titles.
    if (section < 0 || section >= rowCount()) {
        return {};
    }
    // On a boundary row the header's tooltip describes the change in how many numbers were drawn.
    const bool boundary = isBoundaryRow(section);
    switch (role) {
    case Qt::DisplayRole:
        return isSummaryRow(section) ? summaryTitles_[static_cast<std::size_t>(section - table_.draws())]
                                     : key(section);
    case kBoundaryRole:
        return boundary;
    case Qt::ToolTipRole:
        if (!boundary) {
            return {};
        }
        {
            const analysis::TrendTable::EraStart era = table_.eraStart(section);
            // Finds the era with the same number count to show its start date. If none matches,
            // the row's key stands in.
            const auto from =
                std::find_if(analysis::kNumberEras.begin(), analysis::kNumberEras.end(),
                             [&](const analysis::NumberEra& e) { return e.count == era.count; });
            const QString day = from == analysis::kNumberEras.end()
                                    ? key(section)
                                    : QStringLiteral("%1-%2-%3（%4）")
                                          .arg(from->from.year, 4, 10, QLatin1Char('0'))
                                          .arg(from->from.month, 2, 10, QLatin1Char('0'))
                                          .arg(from->from.day, 2, 10, QLatin1Char('0'))
                                          .arg(key(section));
            return QStringLiteral("自 %1 起从 %2 个号码中开出；此前为 %3 个号码（01-%3）")
                .arg(day)
                .arg(era.count)
                .arg(era.previous);
        }
    default:
        return {};
    }
}

} // namespace helvord::ui
