#pragma once
// The omission analysis window (遗漏分析), opened from the records page beside the main window:
// the omission table of the numbers and every attribute class over a chosen window of the newest
// draws, sortable by each column, and a chart of the numbers' hits and the chosen row's omission
// over time. It shows whatever history it is given and is given the new one after every load,
// update and restore of the records.

#include "analysis/omission.h"
#include "records/record_file.h"
#include "ui/analysis/analysis_exports.h"

#include <QStringList>
#include <QWidget>

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

class QComboBox;
class QLabel;
class QSortFilterProxyModel;
class QTableView;

namespace helvord::ui {

class OmissionChart;
class OmissionTableModel;

class OmissionWindow : public QWidget {
    Q_OBJECT
public:
    // The window sizes offered, newest draws; analysis::kSinceFortyNine the draws from 2002-07-04
    // on (drawn from 49 numbers), 0 every draw.
    static constexpr std::array<int, 6> kWindowChoices = {50, 100, 200, 500, analysis::kSinceFortyNine, 0};

    // A top-level window of its own even with a parent (which only ties their lifetimes); Esc
    // closes it.
    explicit OmissionWindow(QWidget* parent = nullptr);
    ~OmissionWindow() override;

    // Where an export goes: asked of the player with a save dialog unless a test supplies the
    // answer. A file name without an extension gets the one of the chosen filter.
    using SaveChoice = ui::SaveChoice;
    using SavePathChooser = ui::SavePathChooser;
    void setSavePathChooser(SavePathChooser chooser);

    // The number of newest draws the table covers, as offered (0 for all, kSinceFortyNine for the
    // draws from 2002-07-04 on).
    void setWindowChoice(int draws);
    int windowChoice() const;
    // The draws actually covered (the whole history when it is shorter than the choice).
    int windowDraws() const;
    // The numbers of each draw the table looks at: 特码 (the default), 正码 or 七码.
    void setDrawScope(analysis::DrawScope scope);
    analysis::DrawScope drawScope() const;

    const analysis::OmissionTable& table() const;
    // The family-wise chance of the randomness check over the shown window, once simulated (the
    // simulation runs on a thread of its own when a verdict first needs it); nothing until then.
    std::optional<analysis::FamilyWiseChance> familyWiseChance() const;
    // The row (in table order) whose omission the chart shows.
    int chartRow() const { return chartRow_; }

public slots:
    // The records' draw history, oldest first; called again after each update or restore.
    void setHistory(const helvord::records::DrawHistory& history);
    // Save the table as CSV (the rows the table shows, in its order) / the chart as PNG at a path
    // from the chooser. True when written.
    bool exportTableCsv();
    bool exportChartPng();

private:
    void refresh();
    // The summary line: the window, the randomness check and its verdict.
    void showSummary();
    // Starts the simulation of the family-wise chance of the window choice and scope, unless it
    // runs or ran.
    void simulateChance(int choice, analysis::DrawScope scope);
    void showRowInChart(int row);
    void selectTableRow(int row);
    // The rows the table shows, in table order (indices of omissionRows()), top to bottom.
    std::vector<std::size_t> shownRows() const;
    // The path of an export, with the chosen filter's extension; empty when cancelled.
    // "lead" followed by "detail", the detail shortened to fit the status line's fixed width.
    void fitHeaderSections();

    records::DrawHistory history_;
    analysis::OmissionIndex index_;
    SavePathChooser chooseSavePath_;
    QStringList windowKeys_; // year and period of each draw of the window, oldest first
    int chartRow_ = 0;
    // Simulated chances by window choice and scope, for the history of `historyGeneration_`; a
    // simulation finishing for an older history is dropped.
    using ChanceKey = std::pair<int, analysis::DrawScope>;
    std::map<ChanceKey, analysis::FamilyWiseChance> chances_;
    std::set<ChanceKey> simulating_;
    unsigned historyGeneration_ = 0;

    QComboBox* windowBox_ = nullptr;
    QComboBox* scopeBox_ = nullptr;
    QComboBox* familyBox_ = nullptr;
    QLabel* summary_ = nullptr;
    QLabel* status_ = nullptr;
    QTableView* tableView_ = nullptr;
    OmissionTableModel* model_ = nullptr;
    QSortFilterProxyModel* proxy_ = nullptr;
    OmissionChart* chart_ = nullptr;
};

} // namespace helvord::ui
