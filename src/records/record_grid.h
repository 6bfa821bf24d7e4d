#pragma once
// The rows of a record grid as data: which line of the draw history each row shows and whether
// it was filled with the detailed items. The toolkit's table model draws its cells from here and
// hears about every change through GridListener, so the grid can hold 100,000 draws without
// storing a text per cell.
//
// Two kinds of grid share this: the records grid G高级表格 (row i shows line i, column 0 its line
// number, colours per cell in columns 12 to 18) and the query grid G高级表格_查询 (rows show the
// lines a query found, column 0 the row's running number, colours alternating by row).

#include "records/draw_record.h"
#include "records/record_file.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace helvord::records {

enum class GridKind { Records, Query };

struct GridRow {
    std::size_t line = 0;  // index into the history, from 0
    bool detailed = false; // filled while F选择框_开奖记录显示详细项目 was checked
};

// Told about row changes before and after they happen, as item views need.
class GridListener {
public:
    virtual ~GridListener() = default;
    virtual void rowsAboutToBeInserted(std::size_t first, std::size_t last) = 0;
    virtual void rowsInserted() = 0;
    virtual void rowsAboutToBeRemoved(std::size_t first, std::size_t last) = 0;
    virtual void rowsRemoved() = 0;
    virtual void rowsChanged(std::size_t first, std::size_t last) = 0;
};

class RecordGrid {
public:
    explicit RecordGrid(GridKind kind);

    GridKind kind() const { return kind_; }
    void setListener(GridListener* listener) { listener_ = listener; }

    // Rows below the title row.
    std::size_t rowCount() const { return rows_.size(); }
    const GridRow& row(std::size_t index) const { return rows_[index]; }
    // The history the rows refer to (empty until the first fill or query).
    const DrawHistory& history() const;

    // The records grid's filling: afterwards the grid shows exactly the given history. A row
    // whose line is the one it already shows keeps what it showed (its detailed items included);
    // a row whose line changed is rewritten, rows beyond the history are removed and new lines
    // appended, both with the detailed items as `details` says. Returns the number of rows
    // written.
    std::size_t showHistory(std::shared_ptr<const DrawHistory> history, bool details);

    // Leaves only the title row. The history stays.
    void clear();

    // The query grid: drops every row and takes the history later rows refer to.
    void reset(std::shared_ptr<const DrawHistory> history);
    // Appends a row showing line (from 0) of the history; column 0 shows the new row's number.
    void appendRow(std::size_t line, bool details);
    // The query grid's row colours, for all rows now and later: odd rows (1, 3, ...) and even ones.
    void setAlternatingColours(Rgb odd, Rgb even);

    // Column 0: the line number (records grid) or the running row number (query grid).
    long long rowNumber(std::size_t row) const;
    // GBK text of a cell, columns 0..18. Column 5 is empty when the special number has a ball
    // picture (the picture shows it) and holds the field as it stands otherwise; the detailed
    // columns 8..18 are empty in a row filled without them.
    std::string cellText(std::size_t row, int column) const;
    // The special number 1..49 whose ball column 5 shows, or 0 when there is none.
    int ballNumber(std::size_t row) const;
    // The special number's field as it stands (bytes 36-37 of the line).
    std::string specialText(std::size_t row) const;
    // The background of a cell, or none for the grid's own background.
    std::optional<Rgb> cellBackground(std::size_t row, int column) const;

private:
    const DrawRecord& record(std::size_t row) const;
    void forgetCachedRecord() const { cachedLine_ = kNoLine; }

    static constexpr std::size_t kNoLine = static_cast<std::size_t>(-1);

    GridKind kind_;
    GridListener* listener_ = nullptr;
    std::shared_ptr<const DrawHistory> history_;
    std::vector<GridRow> rows_;
    Rgb oddColour_{255, 255, 255};
    Rgb evenColour_{255, 255, 255};

    // Views ask for many cells of one row in turn; the row's record is parsed once for them.
    mutable std::size_t cachedLine_ = kNoLine;
    mutable DrawRecord cachedRecord_;
    mutable std::array<std::string, kRecordColumnCount> cachedTexts_;
};

} // namespace helvord::records
