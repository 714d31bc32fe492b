#include "view/convergence_plot.h"

#include <QChart>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <limits>

namespace relieflab {

const QColor convergence_plot::grad_colour(0, 70, 220);
const QColor convergence_plot::gap_colour(0, 150, 0);
const QColor convergence_plot::tolerance_colour(110, 110, 110);
const QColor convergence_plot::marker_colour(220, 0, 0);

namespace {

// The y range of everything drawn: both curves and the tolerance, with a
// margin; a plain default when nothing is finite.
void y_range(const convergence_series& s, double& low, double& high) {
    low = std::numeric_limits<double>::infinity();
    high = -low;
    auto take = [&](double v) {
        if (!std::isfinite(v)) return;
        low = std::min(low, v);
        high = std::max(high, v);
    };
    for (double v : s.log_grad) take(v);
    for (double v : s.log_gap) take(v);
    take(s.log_tolerance);
    if (!(low <= high)) {
        low = -4;
        high = 2;
    }
    low = std::floor(low - 0.5);
    high = std::ceil(high + 0.5);
}

// Pieces of one curve drawn as lines, each a series of its own; a curve
// broken into more is drawn as dots.
constexpr std::size_t max_pieces = 24;

// The tick spacing for `span` units with at most about `ticks` ticks: 1, 2
// or 5 times a power of ten, and never below 1 (steps and powers of ten are
// whole numbers).
double tick_interval(double span, int ticks) {
    const double raw = std::max(span / ticks, 1.0);
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double m : {1.0, 2.0, 5.0})
        if (m * power >= raw) return m * power;
    return 10 * power;
}

// Ticks at whole multiples of the interval, counted from 0.
void set_ticks(QValueAxis* axis, int ticks) {
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    axis->setTickInterval(tick_interval(axis->max() - axis->min(), ticks));
}

}  // namespace

convergence_plot::convergence_plot(QWidget* parent) : QChartView(parent) {
    chart_ = new QChart;
    chart_->setBackgroundRoundness(0);
    chart_->setMargins(QMargins(2, 2, 2, 2));
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    chart_->legend()->setFont(small);
    chart_->legend()->setAlignment(Qt::AlignRight);
    axis_x_ = new QValueAxis;
    axis_x_->setTitleText(tr("Шаг"));
    axis_x_->setLabelFormat(QStringLiteral("%.0f"));
    axis_y_ = new QValueAxis;
    axis_y_->setTitleText(QStringLiteral("log₁₀"));
    axis_y_->setLabelFormat(QStringLiteral("%.0f"));
    for (QValueAxis* axis : {axis_x_, axis_y_}) {
        axis->setLabelsFont(small);
        axis->setTitleFont(small);
    }
    chart_->addAxis(axis_x_, Qt::AlignBottom);
    chart_->addAxis(axis_y_, Qt::AlignLeft);
    setChart(chart_);  // the view owns the chart
    set_series({});
}

QLineSeries* convergence_plot::add_line(const QColor& colour, Qt::PenStyle style, const QString& name) {
    auto* line = new QLineSeries;
    QPen pen(colour);
    pen.setWidth(2);
    pen.setStyle(style);
    line->setPen(pen);
    line->setName(name);
    chart_->addSeries(line);
    line->attachAxis(axis_x_);
    line->attachAxis(axis_y_);
    // Only the first piece of each curve has a legend entry.
    if (name.isEmpty())
        for (QLegendMarker* marker : chart_->legend()->markers(line)) marker->setVisible(false);
    return line;
}

void convergence_plot::set_series(convergence_series series) {
    series_ = std::move(series);
    drawn_width_ = -1;
    redraw();
}

void convergence_plot::set_position(std::int32_t position) {
    position_ = position;
    place_marker();
}

void convergence_plot::resizeEvent(QResizeEvent* event) {
    QChartView::resizeEvent(event);
    // Thinned for another width: a wider plot shows more of the curve.
    if (std::abs(width() - drawn_width_) > 32) redraw();
}

void convergence_plot::redraw() {
    chart_->removeAllSeries();
    marker_line_ = nullptr;
    marker_dots_ = nullptr;
    drawn_points_ = 0;
    drawn_width_ = width();
    const std::size_t steps = series_.log_grad.empty() ? 0 : series_.log_grad.size() - 1;
    double low = 0, high = 0;
    y_range(series_, low, high);
    // Fixed ticks while the range changes: the interval chosen for the old
    // range could put a tick at every step of the new one.
    for (QValueAxis* axis : {axis_x_, axis_y_}) axis->setTickType(QValueAxis::TicksFixed);
    axis_x_->setRange(0, std::max<double>(1, static_cast<double>(steps)));
    axis_y_->setRange(low, high);
    set_ticks(axis_x_, 8);
    set_ticks(axis_y_, 6);

    const std::size_t columns = static_cast<std::size_t>(std::max(width(), 100));
    auto curve = [&](const std::vector<double>& y, const QColor& colour, const QString& name) {
        const std::vector<std::vector<plot_point>> pieces = decimate(y, columns);
        if (pieces.size() > max_pieces) {
            // A curve broken into many pieces (values at the least one, to
            // rounding, between values above it) is drawn as dots: one series
            // instead of one per piece.
            auto* dots = new QScatterSeries;
            dots->setName(name);
            dots->setColor(colour);
            dots->setBorderColor(colour);
            dots->setMarkerSize(4);
            QList<QPointF> points;
            for (const std::vector<plot_point>& piece : pieces)
                for (const plot_point& p : piece) points.append(QPointF(p.x, p.y));
            drawn_points_ += static_cast<std::size_t>(points.size());
            dots->replace(points);
            chart_->addSeries(dots);
            dots->attachAxis(axis_x_);
            dots->attachAxis(axis_y_);
            return;
        }
        bool first = true;
        for (const std::vector<plot_point>& piece : pieces) {
            QList<QPointF> points;
            points.reserve(static_cast<qsizetype>(piece.size()));
            for (const plot_point& p : piece) points.append(QPointF(p.x, p.y));
            drawn_points_ += piece.size();
            QLineSeries* line = add_line(colour, Qt::SolidLine, first ? name : QString());
            line->replace(points);
            // A single point is no line: show it as a dot.
            line->setPointsVisible(piece.size() == 1);
            first = false;
        }
    };
    curve(series_.log_grad, grad_colour, QStringLiteral("log₁₀|grad f|"));
    if (series_.gap_known) curve(series_.log_gap, gap_colour, QStringLiteral("log₁₀(F − F*)"));
    if (std::isfinite(series_.log_tolerance) && steps > 0) {
        QLineSeries* tolerance = add_line(tolerance_colour, Qt::DashLine, tr("точность"));
        tolerance->append(0, series_.log_tolerance);
        tolerance->append(static_cast<double>(steps), series_.log_tolerance);
    }
    if (!series_.log_grad.empty()) {
        marker_line_ = add_line(marker_colour, Qt::SolidLine, QString());
        marker_dots_ = new QScatterSeries;
        marker_dots_->setColor(marker_colour);
        marker_dots_->setBorderColor(marker_colour);
        marker_dots_->setMarkerSize(8);
        chart_->addSeries(marker_dots_);
        marker_dots_->attachAxis(axis_x_);
        marker_dots_->attachAxis(axis_y_);
        for (QLegendMarker* marker : chart_->legend()->markers(marker_dots_)) marker->setVisible(false);
    }
    place_marker();
}

void convergence_plot::place_marker() {
    if (!marker_line_ || !marker_dots_) return;
    const auto last = static_cast<std::int32_t>(series_.log_grad.size()) - 1;
    const std::int32_t k = std::clamp(position_, 0, std::max(last, 0));
    const double x = k;
    marker_line_->replace(QList<QPointF>{{x, axis_y_->min()}, {x, axis_y_->max()}});
    QList<QPointF> dots;
    for (const std::vector<double>* curve : {&series_.log_grad, &series_.log_gap}) {
        if (static_cast<std::size_t>(k) < curve->size() &&
            std::isfinite((*curve)[static_cast<std::size_t>(k)]))
            dots.append(QPointF(x, (*curve)[static_cast<std::size_t>(k)]));
    }
    marker_dots_->replace(dots);
}

}  // namespace relieflab
