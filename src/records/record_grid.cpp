/*
 * Keeps one GridRow per shown row, each naming a history line, and derives every cell from that
 * line on demand. showHistory compares a new history with the rows for the records grid, while
 * reset and appendRow build the query grid row by row. Each row change is bracketed by
 * GridListener calls before and after it. Cell lookups go through record(), which parses one line
 * and keeps it until the row's line or the history changes.
 */
#include "records/record_grid.h"

#include <algorithm>
#include <utility>

namespace helvord::records {

namespace {

// A shared empty history, so history() can return a reference while no history is set.
const DrawHistory& emptyHistory()
{
    static const DrawHistory none;
    return none;
}

} // namespace

RecordGrid::RecordGrid(GridKind kind) : kind_(kind) {}

const DrawHistory& RecordGrid::history() const
{
    return history_ ? *history_ : emptyHistory();
}

// Example: rows showing A,B,C and a new history A,X,C,D rewrite row 1, keep rows 0 and 2, append
// row 3, report rowsChanged(1,1) and rowsAboutToBeInserted(3,3), and return 2.
std::size_t RecordGrid::showHistory(std::shared_ptr<const DrawHistory> history, bool details)
{
    // A null history counts as an empty one, which removes every row.
    if (!history) {
        history = std::make_shared<const DrawHistory>();
    }
    const std::shared_ptr<const DrawHistory> old = std::move(history_);
    const std::size_t lines = history->size();

    if (rows_.size() > lines) {
        if (listener_) {
            listener_->rowsAboutToBeRemoved(lines, rows_.size() - 1);
        }
        rows_.resize(lines);
        history_ = history;
        forgetCachedRecord();
        if (listener_) {
            listener_->rowsRemoved();
        }
    }

    // Rows kept: rewritten only when their line changed. Changed rows are reported as one span
    // from the first to the last of them.
    history_ = history;
    // The cache is keyed by line index alone, so it must be dropped whenever the history behind
    // the indices changes.
    forgetCachedRecord();
    std::size_t written = 0;
    std::size_t firstChanged = kNoLine;
    std::size_t lastChanged = 0;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        GridRow& row = rows_[i];
        // A row stays only if it already showed line i and that line's text is unchanged; a row
        // filled from another line, or with no previous history, is rewritten.
        const bool same = old && row.line < old->size() && row.line == i && (*old)[row.line] == (*history)[i];
        if (same) {
            continue;
        }
        row = GridRow{i, details};
        ++written;
        firstChanged = std::min(firstChanged, i);
        lastChanged = i;
    }
    if (written > 0 && listener_) {
        // The span may include unchanged rows that lie between the first and last rewritten ones.
        listener_->rowsChanged(firstChanged, lastChanged);
    }

    if (lines > rows_.size()) {
        const std::size_t first = rows_.size();
        if (listener_) {
            listener_->rowsAboutToBeInserted(first, lines - 1);
        }
        rows_.reserve(lines);
        for (std::size_t i = first; i < lines; ++i) {
            rows_.push_back(GridRow{i, details});
        }
        written += lines - first;
        if (listener_) {
            listener_->rowsInserted();
        }
    }
    return written;
}

void RecordGrid::clear()
{
    if (rows_.empty()) {
        return;
    }
    if (listener_) {
        listener_->rowsAboutToBeRemoved(0, rows_.size() - 1);
    }
    rows_.clear();
    rows_.shrink_to_fit();
    forgetCachedRecord();
    if (listener_) {
        listener_->rowsRemoved();
    }
}

void RecordGrid::reset(std::shared_ptr<const DrawHistory> history)
{
    clear();
    // Dropped again because line indices now refer to the new history.
    history_ = std::move(history);
    forgetCachedRecord();
}

void RecordGrid::appendRow(std::size_t line, bool details)
{
    const std::size_t at = rows_.size();
    if (listener_) {
        listener_->rowsAboutToBeInserted(at, at);
    }
    rows_.push_back(GridRow{line, details});
    if (listener_) {
        listener_->rowsInserted();
    }
}

void RecordGrid::setAlternatingColours(Rgb odd, Rgb even)
{
    // Unchanged colours send no repaint; otherwise every row is reported changed.
    if (odd == oddColour_ && even == evenColour_) {
        return;
    }
    oddColour_ = odd;
    evenColour_ = even;
    if (!rows_.empty() && listener_) {
        listener_->rowsChanged(0, rows_.size() - 1);
    }
}

const DrawRecord& RecordGrid::record(std::size_t row) const
{
    const std::size_t line = rows_[row].line;
    if (line != cachedLine_) {
        const DrawHistory& lines = history();
        // A line beyond the history parses as empty text.
        cachedRecord_ = parseDrawRecord(line < lines.size() ? std::string_view(lines[line]) : std::string_view());
        cachedTexts_ = recordColumnTexts(cachedRecord_, 0);
        cachedLine_ = line;
    }
    return cachedRecord_;
}

long long RecordGrid::rowNumber(std::size_t row) const
{
    const std::size_t number = kind_ == GridKind::Records ? rows_[row].line + 1 : row + 1;
    return static_cast<long long>(number);
}

std::string RecordGrid::cellText(std::size_t row, int column) const
{
    if (column < 0 || column >= kRecordColumnCount) {
        return {};
    }
    if (column == 0) {
        return std::to_string(rowNumber(row));
    }
    const DrawRecord& r = record(row);
    if (column == kSpecialColumn) {
        return r.hasBall() ? std::string() : r.special;
    }
    if (column >= kFirstDetailColumn && !rows_[row].detailed) {
        return {};
    }
    // cachedTexts_ holds this row's texts only because record(row) above refreshed it.
    return cachedTexts_[static_cast<std::size_t>(column)];
}

int RecordGrid::ballNumber(std::size_t row) const
{
    const DrawRecord& r = record(row);
    return r.hasBall() ? r.specialNumber : 0;
}

std::string RecordGrid::specialText(std::size_t row) const
{
    return record(row).special;
}

std::optional<Rgb> RecordGrid::cellBackground(std::size_t row, int column) const
{
    if (kind_ == GridKind::Query) {
        // Row index 0 is the first row, counted as odd, so it takes oddColour_; query rows ignore
        // the column and the details flag.
        return (row + 1) % 2 == 1 ? oddColour_ : evenColour_;
    }
    // Records grid cells left of the coloured columns, or in rows filled without details, keep the
    // grid's own background.
    if (column < kFirstColouredColumn || !rows_[row].detailed) {
        return std::nullopt;
    }
    return recordCellBackground(record(row), column);
}

} // namespace helvord::records
