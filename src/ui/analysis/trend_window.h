#pragma once
// The trend chart window (走势图), opened from the records page beside the omission window: per
// draw of a chosen window of the newest draws, its hit in every column of the numbers and the
// classes, and the omission of every other column; four summary rows under the draws. It shows
// whatever history it is given and is given the new one after every load, update and restore of
// the records.

#include "analysis/omission.h"
#include "analysis/trend.h"
#include "records/record_file.h"
#include "ui/analysis/analysis_exports.h"

#include <QImage>
#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QTableView;

namespace helvord::ui {

class TrendDelegate;
class TrendTableModel;

class TrendWindow : public QWidget {
    Q_OBJECT
public:
    // The window offered from the first draw from 49 numbers on ("2002-07-04 起").
    static constexpr int kFromFortyNine = analysis::kSinceFortyNine;
    // The window sizes offered, newest draws; 0 is every draw.
    static constexpr std::array<int, 7> kWindowChoices = {30, 50, 100, 200, 500, 0, kFromFortyNine};

    // A top-level window of its own even with a parent (which only ties their lifetimes); Esc
    // closes it.
    explicit TrendWindow(QWidget* parent = nullptr);
    ~TrendWindow() override;

    // Where an export goes: asked of the player with a save dialog unless a test supplies the
    // answer. A file name without an extension gets the one of the chosen filter.
    using SaveChoice = ui::SaveChoice;
    using SavePathChooser = ui::SavePathChooser;
    void setSavePathChooser(SavePathChooser chooser);

    // The window as offered: a number of newest draws, 0 for all, kFromFortyNine.
    void setWindowChoice(int choice);
    int windowChoice() const;
    // The numbers of each draw the chart looks at: 特码 (the default), 正码 or 七码. Only 特码 draws
    // the line through the numbers.
    void setDrawScope(analysis::DrawScope scope);
    analysis::DrawScope drawScope() const;
    // The draws the chart covers.
    int windowDraws() const;

    const analysis::TrendTable& table() const;

    // The largest picture an export makes of the chart: at most this many pixels (the picture is
    // held whole in memory while it is written, four bytes a pixel) and no side longer than the
    // painter's coordinates reach.
    static constexpr qint64 kChartPixelLimit = 50'000'000;
    static constexpr int kChartSideLimit = 32767;
    // The size of the whole chart of the range: the key column and every column, both header rows,
    // every draw and the summary rows.
    QSize chartPictureSize() const;
    // The whole chart of the range as the grid paints it; null above the limit.
    QImage chartPicture() const;
    // The most draws whose chart stays within the limit at the present column widths.
    int chartDrawLimit() const;

public slots:
    // The records' draw history, oldest first; called again after each update or restore.
    void setHistory(const helvord::records::DrawHistory& history);
    // Save the whole table of the window as CSV / the whole chart as PNG at a path from the
    // chooser; a chart above the picture limit is refused with a message that states the limit.
    // True when written.
    bool exportTableCsv();
    bool exportChartPng();

private:
    void refresh();
    void fitColumns();
    static bool chartPictureFits(QSize size);
    QString chartPictureLimitText() const;

    records::DrawHistory history_;
    analysis::OmissionIndex index_;
    SavePathChooser chooseSavePath_;

    QComboBox* windowBox_ = nullptr;
    QComboBox* scopeBox_ = nullptr;
    QCheckBox* showOmission_ = nullptr;
    QCheckBox* polyline_ = nullptr;
    QLabel* summary_ = nullptr;
    QLabel* status_ = nullptr;
    QTableView* tableView_ = nullptr;
    TrendTableModel* model_ = nullptr;
    TrendDelegate* delegate_ = nullptr;
};

} // namespace helvord::ui
