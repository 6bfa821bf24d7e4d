/*
 * Serves an analysis::OmissionTable to Qt views, with one row per entry of
 * analysis::omissionRows() and one column per Column value. data() dispatches by role: display()
 * builds the shown text and sortValue() gives a comparable value for kSortRole. The other roles
 * add alignment, colours, bold fonts and tooltips taken from the row's figures and the table's
 * share statistics. setTable() swaps in new figures and signals either a data change or a full
 * reset. Row r of the table and row r of omissionRows() are always read together, so both must
 * list the same rows in the same order.
 */
#include "ui/analysis/omission_model.h"

#include "ui/analysis/omission_style.h"
#include "ui/common/qt_text.h"

#include <QBrush>
#include <QFont>

namespace helvord::ui {

namespace {

// What a share outside its interval means and does not: a fair draw puts about one row in twenty
// outside by chance, and the past is no guide to the next draw.
QString chanceOutsideText()
{
    return QStringLiteral("即使开奖完全公平，每 20 个号码或类别中也约有 1 个纯属偶然落在区间外"
                          "（49 个号码中约 2–3 个）；落在区间外也不说明下一期更容易或更难开出。");
}

QString percent(double share)
{
    // The share is a fraction, so 0.0204 becomes "2.04%", always with two decimals.
    return QString::number(share * 100.0, 'f', 2) + QLatin1Char('%');
}

// "1.68–2.52%": the two ends of a share's interval in percent.
QString percentRange(const analysis::ShareInterval& interval)
{
    // The low end is formatted without its own percent sign and joined by an en dash, so only the
    // high end carries one.
    return QString::number(interval.low * 100.0, 'f', 2) + QChar(0x2013) + percent(interval.high);
}

} // namespace

OmissionTableModel::OmissionTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void OmissionTableModel::setTable(analysis::OmissionTable table)
{
    // The rows are always the same numbers and classes; only their figures change.
    const bool sameRows = table.rows.size() == table_.rows.size();
    // beginResetModel must run before table_ is replaced, while views can still read the old rows.
    // A table of another length needs a reset because dataChanged cannot announce added or removed
    // rows.
    if (!sameRows) {
        beginResetModel();
    }
    table_ = std::move(table);
    if (sameRows) {
        // With no rows, rowCount() - 1 is -1 and the index would be invalid, so nothing is
        // signalled.
        if (!table_.rows.empty()) {
            // One signal spans every cell, since any figure of any row may have changed.
            emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
        }
    } else {
        endResetModel();
    }
}

int OmissionTableModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: only the invisible root has children.
    return parent.isValid() ? 0 : static_cast<int>(table_.rows.size());
}

int OmissionTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

// Row and column are taken as already checked by data(). Average shows the text from
// analysis::averageText, while sortValue uses the tenths, so sorting that column stays numeric.
QVariant OmissionTableModel::display(int row, int column) const
{
    const auto& info = analysis::omissionRows()[static_cast<std::size_t>(row)];
    const auto& f = table_.rows[static_cast<std::size_t>(row)];
    switch (column) {
    case Family:
        return fromGbk(info.family);
    case Label:
        return fromGbk(info.label);
    case Size:
        return table_.size(static_cast<std::size_t>(row));
    case Hits:
        return f.hits;
    case Current:
        return f.current;
    case Max:
        return f.max;
    case Average:
        return QString::fromStdString(analysis::averageText(f));
    case Expected:
        // Both shares are fractions turned into percent text here; sorting uses the raw fractions
        // instead.
        return percent(table_.expectedShare(static_cast<std::size_t>(row)));
    case Observed:
        return percent(table_.observedShare(static_cast<std::size_t>(row)));
    case Interval:
        return percentRange(table_.shareInterval(static_cast<std::size_t>(row)));
    default:
        return {};
    }
}

// Text columns sort by the row's own position, so sorting by Family or Label restores table order.
// Interval sorts by the low end of its interval.
QVariant OmissionTableModel::sortValue(int row, int column) const
{
    const auto& f = table_.rows[static_cast<std::size_t>(row)];
    switch (column) {
    case Family:
    case Label:
        return row;
    case Size:
        return table_.size(static_cast<std::size_t>(row));
    case Hits:
        return f.hits;
    case Current:
        return f.current;
    case Max:
        return f.max;
    case Average:
        return f.averageTenths;
    case Expected:
        return table_.expectedShare(static_cast<std::size_t>(row));
    case Observed:
        return table_.observedShare(static_cast<std::size_t>(row));
    case Interval:
        return table_.shareInterval(static_cast<std::size_t>(row)).low;
    default:
        return {};
    }
}

QVariant OmissionTableModel::data(const QModelIndex& index, int role) const
{
    // Rejects indexes beyond this table's rows or columns before the row is used to index both row
    // lists.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= ColumnCount) {
        return {};
    }
    const int row = index.row();
    const int column = index.column();
    const auto& info = analysis::omissionRows()[static_cast<std::size_t>(row)];
    const auto& f = table_.rows[static_cast<std::size_t>(row)];
    // Computed once, because the background, foreground, font and tooltip branches all depend on
    // it.
    const bool longest = analysis::atLongestAbsence(f);

    switch (role) {
    case Qt::DisplayRole:
        return display(row, column);
    case kSortRole:
        return sortValue(row, column);
    case kLongestAbsenceRole:
        return longest;
    case Qt::TextAlignmentRole:
        // Family and Label are the only columns at or before Label, so text is left aligned and
        // figures right aligned.
        return column <= Label ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                               : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        if (longest) {
            return QBrush(omission_style::longestAbsenceBackground());
        }
        return {};
    case Qt::ForegroundRole:
        // The checks run in order, so a number's label keeps its wave colour even on a
        // longest-absence row. Only rows with info.number set get a wave colour.
        if (column == Label && info.number) {
            return QBrush(omission_style::waveColour(*info.number));
        }
        if (longest && (column == Current || column == Max)) {
            return QBrush(omission_style::longestAbsenceText());
        }
        // With zero draws the outside-chance colour is skipped entirely.
        if (column == Interval && table_.draws > 0 && !table_.withinChance(static_cast<std::size_t>(row))) {
            return QBrush(omission_style::outsideChanceText());
        }
        return {};
    case Qt::FontRole:
        if (longest || (column == Label && info.number)) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return {};
    case Qt::ToolTipRole: {
        // The Interval column gets a tooltip about the interval itself. With no draws in the
        // window it only notes that the range holds none.
        if (column == Interval) {
            const auto r = static_cast<std::size_t>(row);
            if (table_.draws == 0) {
                return QStringLiteral("本范围内没有开奖");
            }
            return QStringLiteral("出现率的 95% 区间（Wilson）：%1\n%2 期出现 %3 次；理论出现率 %4 %5")
                .arg(percentRange(table_.shareInterval(r)))
                .arg(table_.draws)
                .arg(f.hits)
                .arg(percent(table_.expectedShare(r)),
                     table_.withinChance(r) ? QStringLiteral("在区间内：冷热都在随机波动之内")
                                            : QStringLiteral("在区间外：") + chanceOutsideText());
        }
        // Every other column describes the row: its label, the numbers it covers in list form, and
        // their count.
        const NumberSet numbers = table_.numbersOf(static_cast<std::size_t>(row));
        QString tip = fromGbk(info.label) + QStringLiteral("：") +
                      QString::fromStdString(numbers.listForm()) +
                      QStringLiteral("（%1码）").arg(numbers.size());
        // Rows of any basis other than Number add how the current scope decides membership and
        // which year's mapping the listed numbers follow.
        if (info.basis != analysis::OmissionBasis::Number) {
            const bool sign = info.basis == analysis::OmissionBasis::Zodiac;
            switch (table_.scope) {
            case analysis::DrawScope::Special:
                tip += sign ? QStringLiteral("\n按每期开奖记录所载的特码生肖计算")
                            : QStringLiteral("\n按每期开奖记录所载的特码五行计算");
                break;
            case analysis::DrawScope::Flat:
                tip += sign ? QStringLiteral("\n平码按每期所属年份的生肖计算")
                            : QStringLiteral("\n平码按每期所属年份的五行计算");
                break;
            case analysis::DrawScope::All:
                tip += sign ? QStringLiteral("\n特码按开奖记录所载的生肖、平码按每期所属年份的生肖计算")
                            : QStringLiteral("\n特码按开奖记录所载的五行、平码按每期所属年份的五行计算");
                break;
            }
            tip += QStringLiteral("；所列号码为最新一期所属的%1年的对应，"
                                  "理论出现率按每期所属年份的码数计算")
                       .arg(table_.year);
        }
        tip += QStringLiteral("\n1996-06-13 以前的开奖只从 01–45 中摇出，2002-07-04 以前只从 01–47 中摇出："
                              "理论出现率按每期可开出的号码计算，遗漏只计可能开出的期数");
        // The same condition that tints the row is spelled out at the end of the tip.
        if (longest) {
            tip += QStringLiteral("\n当前遗漏已达本范围内的最大遗漏");
        }
        return tip;
    }
    default:
        return {};
    }
}

QVariant OmissionTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // This is checked first, because the fallback below would otherwise hand this tooltip request
    // to the base class.
    if (orientation == Qt::Horizontal && role == Qt::ToolTipRole && section == Interval) {
        return QStringLiteral("实际出现率的 95% 区间（Wilson）：理论出现率落在区间外时以橙字标出。\n") +
               chanceOutsideText();
    }
    // Vertical headers, and every role other than display for horizontal ones, go to the base
    // class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    switch (section) {
    case Family:
        return QStringLiteral("类别");
    case Label:
        return QStringLiteral("名称");
    case Size:
        return QStringLiteral("码数");
    case Hits:
        return QStringLiteral("出现");
    case Current:
        return QStringLiteral("当前遗漏");
    case Max:
        return QStringLiteral("最大遗漏");
    case Average:
        return QStringLiteral("平均遗漏");
    case Expected:
        return QStringLiteral("理论出现率");
    case Observed:
        return QStringLiteral("实际出现率");
    case Interval:
        return QStringLiteral("95%区间");
    default:
        return {};
    }
}

} // namespace helvord::ui
