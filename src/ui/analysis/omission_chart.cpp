#include "ui/analysis/omission_chart.h"

#include "ui/analysis/omission_style.h"

#include <QFont>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace helvord::ui {

namespace {

// Share of the widget's height taken by the bar panel.
constexpr double kBarShare = 0.46;
// Space between the widget's edge and a panel's background, and inside the background.
constexpr double kPanelInset = 9;
constexpr double kPanelPaddingX = 8;
constexpr double kPanelPaddingY = 6;
constexpr double kTickLength = 4;
// Space between the title and the legend, between the legend and the plot area, and between the
// bottom axis's labels and its title.
constexpr double kLegendGap = 12;
constexpr double kPlotGap = 12;
constexpr double kAxisTitleGap = 6;
// Share of a number's column taken by its bar.
constexpr double kBarWidth = 0.72;
// How far from the line (in pixels) the pointer still shows a draw's omission.
constexpr double kLineHoverDistance = 8;

const QColor kPanelBackground(0xFC, 0xFC, 0xFD);
const QColor kPanelBorder(0xD8, 0xDC, 0xE3);
const QColor kTitleColour(0x22, 0x2B, 0x3A);
const QColor kGridColour(0xE6, 0xE9, 0xEE);
const QColor kAxisLineColour(0xA0, 0xA7, 0xB3);
const QColor kLabelColour(0x44, 0x4B, 0x57);
const QColor kLegendColour(0x22, 0x2B, 0x3A);

// The numbers that name their bars under the bar panel: forty-nine labels do not fit.
constexpr std::array kLabelledNumbers = {1, 5, 10, 15, 20, 25, 30, 35, 40, 45, 49};

const std::array<QString, 3>& waveNames()
{
    static const std::array<QString, 3> names = {QStringLiteral("红波"), QStringLiteral("蓝波"),
                                                 QStringLiteral("绿波")};
    return names;
}

// A round upper bound for an axis that must show `value`, with room above it.
int roundUp(int value)
{
    if (value < 5) {
        return 5;
    }
    const int step = value < 20 ? 5 : value < 100 ? 10 : value < 500 ? 50 : 100;
    return (value / step + 1) * step;
}

// 1, 2 or 5 times a power of ten near x: the least not below x when `ceiling`, else the nearest.
double niceNumber(double x, bool ceiling)
{
    const double z = std::pow(10.0, std::floor(std::log10(x)));
    const double q = x / z;
    double nice = 10;
    if (ceiling) {
        nice = q <= 1.0 ? 1 : q <= 2.0 ? 2 : q <= 5.0 ? 5 : 10;
    } else {
        nice = q < 1.5 ? 1 : q < 3.0 ? 2 : q < 7.0 ? 5 : 10;
    }
    return nice * z;
}

// A value axis from 0 to at least `top`, widened to a round step so that every tick has a round
// label: 0..10 in steps of 2, 0..15 in steps of 5 and so on.
OmissionChart::Axis niceAxis(int top)
{
    constexpr int kTicks = 5;
    const double max = roundUp(top);
    const double step = niceNumber(niceNumber(max, true) / (kTicks - 1), false);
    const double ticks = std::ceil(max / step);
    return {0, ticks * step, static_cast<int>(ticks) + 1};
}

double tickValue(const OmissionChart::Axis& axis, int k)
{
    return axis.ticks < 2 ? axis.min : axis.min + (axis.max - axis.min) * k / (axis.ticks - 1);
}

QString tickLabel(double value)
{
    return QString::number(static_cast<qint64>(value));
}

QFont titleFont(const QFont& base)
{
    QFont font = base;
    font.setBold(true);
    font.setPointSizeF(10.5);
    return font;
}

QFont labelFont(const QFont& base)
{
    QFont font = base;
    font.setPointSizeF(8);
    return font;
}

QFont axisTitleFont(const QFont& base)
{
    QFont font = labelFont(base);
    font.setBold(true);
    return font;
}

struct LegendEntry {
    QString name;
    QColor colour;
};

// The legend centred in `area`: round markers for the bars' sets, square ones for the lines.
void paintLegend(QPainter& painter, const QRectF& area, const std::vector<LegendEntry>& entries, bool round)
{
    const QFontMetricsF metrics(painter.font());
    const double marker = std::round(metrics.height() * 0.55);
    const double gap = 4;
    const double spacing = 10;
    double width = 0;
    for (const LegendEntry& e : entries) {
        width += marker + gap + metrics.horizontalAdvance(e.name) + spacing;
    }
    width -= spacing;
    double x = area.center().x() - width / 2;
    for (const LegendEntry& e : entries) {
        const QRectF box(x, area.center().y() - marker / 2, marker, marker);
        painter.setPen(QPen(e.colour.darker(round ? 100 : 150), 1));
        painter.setBrush(e.colour);
        if (round) {
            painter.drawEllipse(box);
        } else {
            painter.drawRect(box);
        }
        x += marker + gap;
        const double textWidth = metrics.horizontalAdvance(e.name);
        painter.setPen(kLegendColour);
        painter.drawText(QRectF(x, area.top(), textWidth + 1, area.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, e.name);
        x += textWidth + spacing;
    }
}

} // namespace

OmissionChart::OmissionChart(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    hitAxis_ = niceAxis(0);
    omissionAxis_ = niceAxis(0);
    drawAxis_ = Axis{1, 1, 1};
    setMinimumSize(420, 420);
}

void OmissionChart::setNumberHits(const std::array<int, BallNumber::kMax>& hits, int draws, int drawn)
{
    hits_ = hits;
    hitAxis_ = niceAxis(*std::max_element(hits.begin(), hits.end()));
    barTitle_ = QStringLiteral("各号码出现次数 · 最近 %1 期 · 每码平均 %2 次")
                    .arg(draws)
                    .arg(draws * drawn / 49.0, 0, 'f', 1);
    update();
}

int OmissionChart::shownHits(int number) const
{
    return BallNumber::isValid(number) ? hits_[static_cast<std::size_t>(number - 1)] : 0;
}

void OmissionChart::setRowSeries(const QString& label, const std::vector<int>& series,
                                 const QStringList& keys, const analysis::OmissionFigures& figures)
{
    series_ = series;
    keys_ = keys;
    maximum_ = figures.max;
    average_ = figures.average();
    maximumName_ = QStringLiteral("最大遗漏 %1").arg(figures.max);
    averageName_ = QStringLiteral("平均遗漏 %1").arg(QString::fromStdString(analysis::averageText(figures)));
    const int peak = series.empty() ? 0 : *std::max_element(series.begin(), series.end());
    omissionAxis_ = niceAxis(std::max(peak, figures.max));
    drawAxis_ = Axis{1, std::max(1.0, static_cast<double>(series.size())), series.size() > 1 ? 5 : 1};
    lineTitle_ = QStringLiteral("「%1」遗漏走势 · 当前遗漏 %2 · 出现 %3 次")
                     .arg(label)
                     .arg(figures.current)
                     .arg(figures.hits);
    update();
}

QStringList OmissionChart::lineLegend() const
{
    QStringList names{QStringLiteral("遗漏")};
    for (const QString& name : {maximumName_, averageName_}) {
        if (!name.isEmpty()) {
            names << name;
        }
    }
    return names;
}

OmissionChart::Panel OmissionChart::panel(const QRectF& frame, const Axis& valueAxis) const
{
    const QFontMetricsF title(titleFont(font()));
    const QFontMetricsF legend(font());
    const QFontMetricsF labels(labelFont(font()));
    const QFontMetricsF axisTitle(axisTitleFont(font()));
    const QRectF inner = frame.adjusted(kPanelPaddingX, kPanelPaddingY, -kPanelPaddingX, -kPanelPaddingY);

    const double top =
        inner.top() + 2 + title.height() + kLegendGap + legend.height() + kPlotGap + labels.height() / 2;
    double labelWidth = 0;
    for (int k = 0; k < valueAxis.ticks; ++k) {
        labelWidth = std::max(labelWidth, labels.horizontalAdvance(tickLabel(tickValue(valueAxis, k))));
    }
    const double left = inner.left() + axisTitle.height() + 4 + labelWidth + 3 + kTickLength;
    const double right = inner.right() - labels.horizontalAdvance(QStringLiteral("000")) / 2;
    const double bottom =
        inner.bottom() - axisTitle.height() - kAxisTitleGap - labels.height() - 1 - kTickLength;
    return Panel{frame, QRectF(QPointF(left, top), QPointF(right, std::max(top + 1, bottom)))};
}

OmissionChart::Panel OmissionChart::barPanel() const
{
    const double height = std::floor(this->height() * kBarShare);
    const QRectF frame =
        QRectF(0, 0, width(), height).adjusted(kPanelInset, kPanelInset, -kPanelInset, -kPanelInset);
    return panel(frame, hitAxis_);
}

OmissionChart::Panel OmissionChart::linePanel() const
{
    const double top = std::floor(height() * kBarShare);
    const QRectF frame = QRectF(0, top, width(), height() - top)
                             .adjusted(kPanelInset, kPanelInset, -kPanelInset, -kPanelInset);
    return panel(frame, omissionAxis_);
}

QRectF OmissionChart::barPlotArea() const
{
    return barPanel().plot;
}

QRectF OmissionChart::linePlotArea() const
{
    return linePanel().plot;
}

QRectF OmissionChart::barRect(int number) const
{
    const int hits = shownHits(number);
    if (hits <= 0) {
        return {};
    }
    const QRectF plot = barPlotArea();
    const double column = plot.width() / BallNumber::kMax;
    const double centre = plot.left() + (number - 0.5) * column;
    const double height = plot.height() * (hits - hitAxis_.min) / (hitAxis_.max - hitAxis_.min);
    return QRectF(centre - column * kBarWidth / 2, plot.bottom() - height, column * kBarWidth, height);
}

QPointF OmissionChart::omissionPoint(int i) const
{
    const QRectF plot = linePlotArea();
    const double span = drawAxis_.max - drawAxis_.min;
    const double x = span > 0 ? plot.left() + plot.width() * (i + 1 - drawAxis_.min) / span : plot.left();
    const double value =
        i >= 0 && static_cast<std::size_t>(i) < series_.size() ? series_[static_cast<std::size_t>(i)] : 0;
    const double y =
        plot.bottom() - plot.height() * (value - omissionAxis_.min) / (omissionAxis_.max - omissionAxis_.min);
    return {x, y};
}

int OmissionChart::numberAt(const QPointF& pos) const
{
    const QRectF plot = barPlotArea();
    if (!plot.contains(pos)) {
        return 0;
    }
    const int number = static_cast<int>((pos.x() - plot.left()) / (plot.width() / BallNumber::kMax)) + 1;
    return std::clamp(number, BallNumber::kMin, BallNumber::kMax);
}

int OmissionChart::drawAt(const QPointF& pos) const
{
    const QRectF plot = linePlotArea();
    if (series_.empty() ||
        !plot.adjusted(-kLineHoverDistance, -kLineHoverDistance, kLineHoverDistance, kLineHoverDistance)
             .contains(pos)) {
        return -1;
    }
    const double span = drawAxis_.max - drawAxis_.min;
    const double value =
        span > 0 ? drawAxis_.min + (pos.x() - plot.left()) / plot.width() * span : drawAxis_.min;
    const int i =
        std::clamp(static_cast<int>(std::lround(value)) - 1, 0, static_cast<int>(series_.size()) - 1);
    return std::abs(omissionPoint(i).y() - pos.y()) <= kLineHoverDistance ? i : -1;
}

namespace {

// The background, title and legend of a panel, its grid, axis lines, ticks, labels and axis titles.
// `xTicks` are the bottom axis's labels with their positions; `verticalGrid` draws grid lines at them.
struct AxisPainting {
    QString valueTitle;
    QString positionTitle;
    std::vector<std::pair<double, QString>> xTicks;
    bool verticalGrid = false;
};

void paintFrame(QPainter& painter, const QWidget& widget, const QRectF& frame, const QRectF& plot,
                const QString& title, const std::vector<LegendEntry>& legend, bool roundMarkers,
                const OmissionChart::Axis& valueAxis, const AxisPainting& axes)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(kPanelBorder, 1));
    painter.setBrush(kPanelBackground);
    painter.drawRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);

    const QFont base = widget.font();
    const QFontMetricsF titleMetrics(titleFont(base));
    const QRectF inner = frame.adjusted(kPanelPaddingX, kPanelPaddingY, -kPanelPaddingX, -kPanelPaddingY);
    const QRectF titleRect(inner.left(), inner.top() + 2, inner.width(), titleMetrics.height());
    painter.setFont(titleFont(base));
    painter.setPen(kTitleColour);
    painter.drawText(titleRect, Qt::AlignCenter, title);

    painter.setFont(base);
    const QRectF legendRect(inner.left(), titleRect.bottom() + kLegendGap, inner.width(),
                            QFontMetricsF(base).height());
    paintLegend(painter, legendRect, legend, roundMarkers);

    // Grid and axis lines on whole pixels, so that they stay sharp.
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QFont labels = labelFont(base);
    const QFontMetricsF labelMetrics(labels);
    painter.setFont(labels);
    for (int k = 0; k < valueAxis.ticks; ++k) {
        const double value = tickValue(valueAxis, k);
        const double y =
            plot.bottom() - plot.height() * (value - valueAxis.min) / (valueAxis.max - valueAxis.min);
        if (k > 0) {
            painter.setPen(QPen(kGridColour, 1));
            painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        }
        painter.setPen(QPen(kAxisLineColour, 1));
        painter.drawLine(QPointF(plot.left() - kTickLength, y), QPointF(plot.left(), y));
        painter.setPen(kLabelColour);
        const QRectF labelRect(frame.left(), y - labelMetrics.height() / 2,
                               plot.left() - kTickLength - 3 - frame.left(), labelMetrics.height());
        painter.drawText(labelRect, Qt::AlignRight | Qt::AlignVCenter, tickLabel(value));
    }
    for (const auto& [x, text] : axes.xTicks) {
        if (axes.verticalGrid && x > plot.left() + 0.5) {
            painter.setPen(QPen(kGridColour, 1));
            painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        }
        painter.setPen(QPen(kAxisLineColour, 1));
        painter.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + kTickLength));
        painter.setPen(kLabelColour);
        const double width = labelMetrics.horizontalAdvance(text) + 2;
        painter.drawText(QRectF(x - width / 2, plot.bottom() + kTickLength + 1, width, labelMetrics.height()),
                         Qt::AlignCenter, text);
    }
    painter.setPen(QPen(kAxisLineColour, 1));
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());

    const QFont axisTitle = axisTitleFont(base);
    const QFontMetricsF axisTitleMetrics(axisTitle);
    painter.setFont(axisTitle);
    painter.setPen(kLabelColour);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const double titleTop = plot.bottom() + kTickLength + 1 + labelMetrics.height() + kAxisTitleGap;
    painter.drawText(QRectF(plot.left(), titleTop, plot.width(), axisTitleMetrics.height()), Qt::AlignCenter,
                     axes.positionTitle);
    painter.save();
    painter.translate(inner.left(), plot.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-plot.height() / 2, 0, plot.height(), axisTitleMetrics.height()), Qt::AlignCenter,
                     axes.valueTitle);
    painter.restore();
}

} // namespace

void OmissionChart::paintBars(QPainter& painter) const
{
    const Panel p = barPanel();
    std::vector<LegendEntry> legend;
    for (std::size_t c = 0; c < kWaveColours.size(); ++c) {
        legend.push_back({waveNames()[c], omission_style::waveColour(kWaveColours[c])});
    }
    AxisPainting axes{QStringLiteral("出现次数"), QStringLiteral("号码"), {}, false};
    const double column = p.plot.width() / BallNumber::kMax;
    for (const int n : kLabelledNumbers) {
        axes.xTicks.emplace_back(std::round(p.plot.left() + (n - 0.5) * column),
                                 QString::fromStdString(twoDigitText(BallNumber(n))));
    }
    paintFrame(painter, *this, p.frame, p.plot, barTitle_, legend, true, hitAxis_, axes);

    painter.setRenderHint(QPainter::Antialiasing, true);
    for (int n = BallNumber::kMin; n <= BallNumber::kMax; ++n) {
        const QRectF bar = barRect(n);
        if (bar.isEmpty()) {
            continue;
        }
        const QColor colour = omission_style::waveColour(BallNumber(n));
        painter.setPen(QPen(colour.darker(115), 1));
        painter.setBrush(colour);
        painter.drawRect(bar.adjusted(0.5, 0.5, -0.5, 0));
    }
}

void OmissionChart::paintLine(QPainter& painter) const
{
    const Panel p = linePanel();
    std::vector<LegendEntry> legend{{QStringLiteral("遗漏"), omission_style::seriesLine()}};
    if (!maximumName_.isEmpty()) {
        legend.push_back({maximumName_, omission_style::maximumLine()});
        legend.push_back({averageName_, omission_style::averageLine()});
    }
    AxisPainting axes{QStringLiteral("遗漏期数"), QStringLiteral("期（左旧右新）"), {}, true};
    for (int k = 0; k < drawAxis_.ticks; ++k) {
        const double value = tickValue(drawAxis_, k);
        const double span = drawAxis_.max - drawAxis_.min;
        const double x =
            span > 0 ? p.plot.left() + p.plot.width() * (value - drawAxis_.min) / span : p.plot.left();
        axes.xTicks.emplace_back(std::round(x), tickLabel(value));
    }
    paintFrame(painter, *this, p.frame, p.plot, lineTitle_, legend, false, omissionAxis_, axes);
    if (series_.empty()) {
        return;
    }

    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    const auto valueY = [&](double value) {
        return p.plot.bottom() -
               p.plot.height() * (value - omissionAxis_.min) / (omissionAxis_.max - omissionAxis_.min);
    };
    for (const auto& [value, colour] :
         {std::pair{static_cast<double>(maximum_), omission_style::maximumLine()},
          std::pair{average_, omission_style::averageLine()}}) {
        QPen pen(colour);
        pen.setWidthF(1.4);
        pen.setStyle(Qt::DashLine);
        painter.setPen(pen);
        painter.drawLine(QPointF(p.plot.left(), valueY(value)), QPointF(p.plot.right(), valueY(value)));
    }

    // Draws that could not produce the row's numbers have no point: the line starts with the
    // row's first draw that could.
    QPolygonF line;
    line.reserve(static_cast<qsizetype>(series_.size()));
    for (std::size_t i = 0; i < series_.size(); ++i) {
        if (series_[i] != analysis::kNotDrawable) {
            line << omissionPoint(static_cast<int>(i));
        }
    }
    QPen pen(omission_style::seriesLine());
    pen.setWidthF(1.6);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    if (line.size() == 1) {
        painter.drawPoint(line.front());
    } else if (line.size() > 1) {
        painter.drawPolyline(line);
    }
}

void OmissionChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    paintBars(painter);
    paintLine(painter);
}

void OmissionChart::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF pos = event->position();
    if (const int number = numberAt(pos); number > 0) {
        QToolTip::showText(event->globalPosition().toPoint(),
                           QStringLiteral("%1 号：出现 %2 次")
                               .arg(QString::fromStdString(twoDigitText(BallNumber(number))))
                               .arg(shownHits(number)),
                           this);
        return;
    }
    if (const int i = drawAt(pos); i >= 0) {
        const QString key = i < keys_.size() ? keys_[i] : QString::number(i + 1);
        const int value = series_[static_cast<std::size_t>(i)];
        QToolTip::showText(event->globalPosition().toPoint(),
                           value == analysis::kNotDrawable
                               ? QStringLiteral("%1 期：开不出，不计遗漏").arg(key)
                               : QStringLiteral("%1 期：遗漏 %2").arg(key).arg(value),
                           this);
        return;
    }
    QToolTip::hideText();
}

void OmissionChart::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        if (const int number = numberAt(event->position()); number > 0) {
            emit numberClicked(number);
            return;
        }
    }
    QWidget::mousePressEvent(event);
}

void OmissionChart::leaveEvent(QEvent* event)
{
    QToolTip::hideText();
    QWidget::leaveEvent(event);
}

} // namespace helvord::ui
