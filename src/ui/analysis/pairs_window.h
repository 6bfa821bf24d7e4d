#pragma once
// The pairs window (连码), opened from the records page beside the omission and trend windows: for
// every pair of numbers how often both were among the six flat numbers of a draw (tab 连码) or one
// was the special number and the other a flat number (tab 二中特), against the count a fair draw
// gives, with the pair's current and longest omission; a 49 × 49 heat map (lower triangle) and a
// table sortable by each column. The whole matrix is judged by one Monte Carlo p-value, simulated
// on a thread of its own and shown when done.

#include "analysis/pairs.h"
#include "records/record_file.h"

#include <QWidget>

#include <array>
#include <optional>

class QComboBox;
class QLabel;
class QSortFilterProxyModel;
class QTabWidget;
class QTableView;

namespace helvord::ui {

class PairHeatMap;
class PairTableModel;

class PairsWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr std::array<int, 6> kWindowChoices = {50, 100, 200, 500, analysis::kSinceFortyNine, 0};

    // A top-level window of its own even with a parent (which only ties their lifetimes).
    explicit PairsWindow(QWidget* parent = nullptr);
    ~PairsWindow() override;

    void setWindowChoice(int draws);
    int windowChoice() const;
    // The matrix of a tab: 0 连码, 1 二中特.
    const analysis::PairMatrix& matrix(analysis::PairKind kind) const;
    // The Monte Carlo chances of the shown window, once simulated.
    std::optional<std::array<analysis::PairChance, 2>> chances() const { return chances_; }

public slots:
    void setHistory(const helvord::records::DrawHistory& history);

private:
    void refresh();
    void showSummary();

    records::DrawHistory history_;
    analysis::OmissionIndex index_;
    std::array<analysis::PairMatrix, 2> matrices_;
    std::optional<std::array<analysis::PairChance, 2>> chances_;
    unsigned generation_ = 0; // a simulation for an older history or window is dropped

    QComboBox* windowBox_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QLabel* summary_ = nullptr;
    std::array<PairHeatMap*, 2> maps_{};
    std::array<PairTableModel*, 2> models_{};
    std::array<QTableView*, 2> tables_{};
};

} // namespace helvord::ui
