/*
 * Shows one line series per method on a shared chart, each with a fixed pen (colour from the table
 * above, dashed from the BFGS row on), plus a grey dotted tolerance line. clear resets the stored
 * tolerance, the list of methods and run lengths, and empties every series. add_curve thins a
 * run's lg |grad f| values, drops points that are not finite, replaces that method's series and
 * records the run's length. clear, add_curve and set_all_steps each end in fit_axes, which sets
 * both axes again from what is stored, so the axes never depend on the order of those calls.
 * make_legend builds a separate widget of swatches with the same pens.
 */
#include "view/comparison_plot.h"

#include <QChart>
#include <QGridLayout>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <limits>

#include "dialogs/shown_text.h"

namespace relieflab {

namespace {

// Thirteen colours apart from each other on a white plot: the classical
// seven solid, the newer six dashed.
constexpr QRgb method_colours[method_count] = {
    0x1f77b4,  // steepest descent: blue
    0xff7f0e,  // conjugate gradients: orange
    0x2ca02c,  // Newton: green
    0xd62728,  // generalized Newton: red
    0x9467bd,  // Davidon-Fletcher-Powell: violet
    0x8c564b,  // regular simplex: brown
    0xe377c2,  // Nelder-Mead: pink
    0x17becf,  // BFGS: cyan
    0xbcbd22,  // trust region: olive
    0x7f7f7f,  // gradient descent: grey
    0x000000,  // momentum: black
    0xf5b800,  // Nesterov: amber
    0x007a7a,  // Adam: teal
};

// Points handed to the chart per curve, at most about twice this.
constexpr std::size_t plot_columns = 600;

}  // namespace

QColor comparison_plot::colour(method_kind method) {
    // A row outside the colour table gets black instead of reading past the array.
    const int row = row_of(method);
    return row >= 0 && row < method_count ? QColor(method_colours[row]) : QColor(Qt::black);
}

// Decided by row order alone: every method whose row is at or after BFGS's row gets a dashed pen.
bool comparison_plot::dashed(method_kind method) { return row_of(method) >= row_of(method_kind::bfgs); }

// Each series is created once per row, in row order, and kept for the chart's lifetime; a curve is
// shown later by replacing that series' points, never by adding a series.
comparison_plot::comparison_plot(QWidget* parent) : QChartView(parent) {
    chart_ = new QChart;
    chart_->setBackgroundRoundness(0);
    chart_->setMargins(QMargins(2, 2, 2, 2));
    chart_->legend()->hide();  // the window's own list stands beside the plot
    axis_x_ = new QValueAxis;
    axis_x_->setTitleText(tr("Шаг"));
    axis_x_->setLabelFormat(QStringLiteral("%.0f"));
    axis_y_ = new QValueAxis;
    axis_y_->setTitleText(QStringLiteral("lg |∇f|"));
    axis_y_->setLabelFormat(QStringLiteral("%.0f"));
    chart_->addAxis(axis_x_, Qt::AlignBottom);
    chart_->addAxis(axis_y_, Qt::AlignLeft);
    tolerance_ = new QLineSeries;
    tolerance_->setName(tr("точность"));
    tolerance_->setPen(QPen(QColor(110, 110, 110), 1, Qt::DotLine));
    chart_->addSeries(tolerance_);
    tolerance_->attachAxis(axis_x_);
    tolerance_->attachAxis(axis_y_);
    for (int row = 0; row < method_count; ++row) {
        const method_kind m = *method_at(row);
        auto* series = new QLineSeries;
        series->setName(shown_name(method_name(m)));
        QPen pen(colour(m), 2, dashed(m) ? Qt::DashLine : Qt::SolidLine);
        series->setPen(pen);
        chart_->addSeries(series);
        series->attachAxis(axis_x_);
        series->attachAxis(axis_y_);
        series_[static_cast<std::size_t>(row)] = series;
    }
    setChart(chart_);
    setRenderHint(QPainter::Antialiasing, false);
    setMinimumHeight(260);
    // With no lengths and no finite values, fit_axes falls back to a step axis of 0..10 and a
    // value axis of floor(-4.5)..ceil(2.5), that is -5..3, and leaves the tolerance line empty.
    clear(std::numeric_limits<double>::quiet_NaN());
}

// Series are emptied, not removed, and the all-steps choice is kept across comparisons.
void comparison_plot::clear(double log_tolerance) {
    log_tolerance_ = log_tolerance;
    methods_.clear();
    lengths_.clear();
    for (QLineSeries* series : series_) series->clear();
    fit_axes();
}

namespace {

// A short stroke of a curve's pen, as the plot draws it.
QPixmap stroke(const QPen& pen, int width, int height) {
    // White fill matches the plot's background; the line runs at mid-height, one pixel in from
    // each side.
    QPixmap picture(width, height);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(pen);
    painter.drawLine(1, height / 2, width - 2, height / 2);
    return picture;
}

}  // namespace

// Uses the same colour and dashed rules as the constructor, so the list matches the curves: method
// rows 0..method_count-1, the tolerance in row method_count, and a stretching empty row below that
// keeps the entries at the top.
QWidget* comparison_plot::make_legend(QWidget* parent) {
    auto* legend = new QWidget(parent);
    legend->setObjectName(QStringLiteral("legend"));
    auto* grid = new QGridLayout(legend);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(1);
    auto add = [&](int row, const QPen& pen, const QString& name) {
        auto* swatch = new QLabel(legend);
        swatch->setPixmap(stroke(pen, 30, 10));
        grid->addWidget(swatch, row, 0);
        grid->addWidget(new QLabel(name, legend), row, 1);
    };
    for (int row = 0; row < method_count; ++row) {
        const method_kind m = *method_at(row);
        add(row, QPen(colour(m), 2, dashed(m) ? Qt::DashLine : Qt::SolidLine), shown_name(method_name(m)));
    }
    add(method_count, QPen(QColor(110, 110, 110), 1, Qt::DotLine), tr("точность"));
    grid->setRowStretch(method_count + 1, 1);
    return legend;
}

void comparison_plot::add_curve(method_kind method, const convergence_series& s) {
    const int row = row_of(method);
    if (row < 0 || row >= method_count) return;
    QList<QPointF> points;
    // decimate returns several runs of points; they are joined into one list, and values that are
    // not finite are skipped, so the line bridges such gaps with a straight segment.
    for (const std::vector<plot_point>& line : decimate(s.log_grad, plot_columns))
        for (const plot_point& p : line)
            if (std::isfinite(p.y)) points.append(QPointF(p.x, p.y));
    QLineSeries* series = series_[static_cast<std::size_t>(row)];
    series->replace(points);
    methods_.push_back(method);
    // One less than the number of values, e.g. 51 values give 50 steps; adding the same method
    // twice replaces its points but records a second entry here and in methods_.
    lengths_.push_back(static_cast<std::int32_t>(s.log_grad.size()) - 1);
    fit_axes();
}

void comparison_plot::set_all_steps(bool all) {
    all_steps_ = all;
    fit_axes();
}

std::vector<method_kind> comparison_plot::curves() const { return methods_; }

std::vector<QPointF> comparison_plot::curve_points(method_kind method) const {
    const int row = row_of(method);
    if (row < 0 || row >= method_count) return {};
    // These are the thinned, finite points stored in the series, not the run's full data.
    const QList<QPointF> points = series_[static_cast<std::size_t>(row)]->points();
    return {points.begin(), points.end()};
}

// Reads back the maximum that fit_axes last set.
double comparison_plot::step_axis_end() const { return axis_x_->max(); }

void comparison_plot::fit_axes() {
    // Sorted on a copy, so lengths_ keeps the order the curves came in.
    std::vector<std::int32_t> lengths = lengths_;
    double end = 10;
    if (!lengths.empty()) {
        std::sort(lengths.begin(), lengths.end());
        const double longest = lengths.back();
        // For an even count this takes the upper of the two middle lengths, e.g. index 2 of four.
        const double median = lengths[lengths.size() / 2];
        // Example: lengths 3, 5 and 2000 give median 5 and an end of min(2000, 10) = 10, or 2000
        // with all steps; the end never drops below 1.
        end = std::max(all_steps_ ? longest : std::min(longest, 2 * median), 1.0);
    }
    double low = std::numeric_limits<double>::infinity(), high = -low;
    auto take = [&](double v) {
        if (!std::isfinite(v)) return;
        low = std::min(low, v);
        high = std::max(high, v);
    };
    for (const QLineSeries* series : series_)
        for (const QPointF& p : series->points())
            if (p.x() <= end) take(p.y());
    take(log_tolerance_);
    // True only when nothing finite was taken and low is still infinite.
    if (!(low <= high)) {
        low = -4;
        high = 2;
    }
    axis_x_->setRange(0, end);
    // Ticks at whole steps: 1, 2 or 5 times a power of ten, about five.
    const double raw = std::max(end / 5, 1.0);
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    double interval = 10 * power;
    for (const double m : {1.0, 2.0, 5.0})
        if (m * power >= raw) {
            interval = m * power;
            break;
        }
    axis_x_->setTickType(QValueAxis::TicksDynamic);
    // Anchored at 0 so ticks sit on whole multiples of the interval.
    axis_x_->setTickAnchor(0);
    axis_x_->setTickInterval(interval);
    // Padded by half a decade, then rounded out to whole decades, e.g. low -7.2 and high 1.3 give
    // -8..2.
    axis_y_->setRange(std::floor(low - 0.5), std::ceil(high + 0.5));
    QList<QPointF> line;
    // The tolerance line spans the whole step axis; with a NaN tolerance the empty list clears any
    // earlier line.
    if (std::isfinite(log_tolerance_)) line = {QPointF(0, log_tolerance_), QPointF(end, log_tolerance_)};
    tolerance_->replace(line);
}

}  // namespace relieflab
