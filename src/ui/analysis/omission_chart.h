#pragma once
// The chart of the omission window, painted by the widget itself: two panels, one above the other.
// The upper one shows how often each number came up in the window, as bars in the numbers' wave
// colours; the lower one the omission of the chosen row after each draw of the window, with its
// maximum and its average as reference lines. Hovering a bar or the line shows its figures;
// clicking a number's bar reports the number.

#include "analysis/omission.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <vector>

namespace helvord::ui {

class OmissionChart : public QWidget {
    Q_OBJECT
public:
    // A value axis: its range and its evenly spaced ticks (the first at min, the last at max).
    struct Axis {
        double min = 0;
        double max = 1;
        int ticks = 5;
    };

    explicit OmissionChart(QWidget* parent = nullptr);

    // Hits of the numbers 01..49 in a window of `draws` draws of `drawn` numbers each.
    void setNumberHits(const std::array<int, BallNumber::kMax>& hits, int draws, int drawn = 1);
    // The omission of the row `label` (shown as given) after each draw of the window; keys[i] is
    // the year and period of draw i.
    void setRowSeries(const QString& label, const std::vector<int>& series, const QStringList& keys,
                      const analysis::OmissionFigures& figures);

    // The hits shown for a number (1..49).
    int shownHits(int number) const;
    // The omission shown after each draw of the window, oldest first.
    const std::vector<int>& omissionSeries() const { return series_; }
    const QString& barTitle() const { return barTitle_; }
    const QString& lineTitle() const { return lineTitle_; }
    // The legend entries of the line panel.
    QStringList lineLegend() const;

    // Where things are painted, in the widget's coordinates: the bar panel's plot area, a number's
    // bar (empty when it has no hits), the line panel's plot area and the point of draw i.
    QRectF barPlotArea() const;
    QRectF barRect(int number) const;
    QRectF linePlotArea() const;
    QPointF omissionPoint(int i) const;
    // The top values of the hits axis and of the omission axis.
    double hitAxisTop() const { return hitAxis_.max; }
    double omissionAxisTop() const { return omissionAxis_.max; }

signals:
    // A number's bar was clicked.
    void numberClicked(int number);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    struct Panel {
        QRectF frame; // the rounded background
        QRectF plot;  // the area inside the axes
    };
    Panel barPanel() const;
    Panel linePanel() const;
    Panel panel(const QRectF& frame, const Axis& valueAxis) const;
    // The number whose column holds `pos` in the bar panel, or 0.
    int numberAt(const QPointF& pos) const;
    // The draw whose point of the line is near `pos`, or -1.
    int drawAt(const QPointF& pos) const;

    void paintBars(QPainter& painter) const;
    void paintLine(QPainter& painter) const;

    std::array<int, BallNumber::kMax> hits_{};
    Axis hitAxis_;
    QString barTitle_;

    std::vector<int> series_;
    QStringList keys_;
    int maximum_ = 0;
    double average_ = 0;
    QString maximumName_;
    QString averageName_;
    Axis drawAxis_;
    Axis omissionAxis_;
    QString lineTitle_;
};

} // namespace helvord::ui
