#include "ui/convergence_plot.h"

#include <QChart>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QMouseEvent>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <limits>

namespace contourlab {

namespace {

constexpr double no_level = std::numeric_limits<double>::quiet_NaN();

// A tick interval of 1, 2 or 5 times a power of ten giving about five ticks
// over the range (a whole one for a range of 5 or more).
double tick_interval(double range) {
    const double rough = range / 5;
    if (!(rough > 0) || !std::isfinite(rough)) return 1;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (double m : {1.0, 2.0, 5.0})
        if (m * power >= rough) return m * power;
    return 10 * power;
}

// The smallest round number (1, 1.5, 2, 3, 4, 5, 6 or 8 times a power of
// ten) at or above x >= 1: a growing run moves the end of the step axis only
// now and then, and laying out an axis again costs more than the curves.
double round_up(double x) {
    if (!(x > 1)) return 1;
    const double power = std::pow(10.0, std::floor(std::log10(x)));
    for (double m : {1.0, 1.5, 2.0, 3.0, 4.0, 5.0, 6.0, 8.0})
        if (m * power >= x) return m * power;
    return 10 * power;
}

void set_range(QValueAxis* axis, double low, double high) {
    const double interval = tick_interval(high - low);
    if (axis->min() == low && axis->max() == high && axis->tickInterval() == interval) return;
    // The axis lays out its ticks at every change: a wide range with the
    // old, smaller interval would make thousands of tick items for a moment,
    // so an interval that grows is set before the range, one that shrinks
    // after it.
    axis->setTickAnchor(0);
    if (interval > axis->tickInterval()) {
        axis->setTickInterval(interval);
        axis->setRange(low, high);
    } else {
        axis->setRange(low, high);
        axis->setTickInterval(interval);
    }
}

}  // namespace

convergence_plot::convergence_plot(QWidget* parent) : QChartView(parent), tolerance_level_(no_level) {
    auto* c = new QChart;
    c->setMargins(QMargins(4, 4, 4, 4));
    c->setBackgroundRoundness(0);
    c->legend()->setAlignment(Qt::AlignRight);
    c->legend()->setShowToolTips(true);
    steps_axis_ = new QValueAxis;
    steps_axis_->setTitleText(tr("Шаг"));
    steps_axis_->setLabelFormat(QStringLiteral("%g"));
    steps_axis_->setTickType(QValueAxis::TicksDynamic);
    log_axis_ = new QValueAxis;
    log_axis_->setTitleText(tr("Десятичный логарифм"));
    log_axis_->setLabelFormat(QStringLiteral("%g"));
    log_axis_->setTickType(QValueAxis::TicksDynamic);
    // Titles a little smaller than the chart's default, so that a low dock
    // still has room for the upright one.
    for (QValueAxis* axis : {steps_axis_, log_axis_}) {
        QFont title = axis->titleFont();
        title.setPointSizeF(title.pointSizeF() * 0.9);
        axis->setTitleFont(title);
    }
    c->addAxis(steps_axis_, Qt::AlignBottom);
    c->addAxis(log_axis_, Qt::AlignLeft);
    log_steps_axis_ = new QLogValueAxis(this);
    log_steps_axis_->setTitleText(tr("Шаг + 1 (логарифмическая шкала)"));
    log_steps_axis_->setLabelFormat(QStringLiteral("%g"));
    log_steps_axis_->setBase(10);
    setChart(c);  // the view owns the chart
    setRenderHint(QPainter::Antialiasing);
    // A rectangle drawn with the mouse zooms in, the right button zooms out;
    // the ticks follow the range shown.
    setRubberBand(QChartView::RectangleRubberBand);
    setToolTip(tr("Выделите область мышью, чтобы увеличить её; правая кнопка мыши уменьшает"));
    for (QValueAxis* axis : {steps_axis_, log_axis_})
        connect(axis, &QValueAxis::rangeChanged, this, [axis](qreal low, qreal high) {
            const double interval = tick_interval(high - low);
            if (axis->tickInterval() != interval) axis->setTickInterval(interval);
        });
    tolerance_line_ = new_series(tr("Погрешность"), QPen(QColor(110, 110, 110), 1, Qt::DashLine), true);
}

QLineSeries* convergence_plot::new_series(const QString& name, const QPen& pen, bool in_legend) {
    auto* s = new QLineSeries;
    s->setName(name);
    s->setPen(pen);
    chart()->addSeries(s);
    s->attachAxis(step_axis());
    s->attachAxis(log_axis_);
    for (QLegendMarker* m : chart()->legend()->markers(s)) m->setVisible(in_legend);
    return s;
}

int convergence_plot::whole_titles_height() const {
    const QFontMetrics title(log_axis_->titleFont()), labels(log_axis_->labelsFont());
    // The upright title, the step axis's labels and title below the area,
    // and the chart's margins.
    const QMargins m = chart()->margins();
    return title.horizontalAdvance(log_axis_->titleText()) + 3 * labels.height() + 2 * title.height() +
           m.top() + m.bottom() + 14;
}

QAbstractAxis* convergence_plot::step_axis() const {
    return log_steps_ ? static_cast<QAbstractAxis*>(log_steps_axis_) : steps_axis_;
}

void convergence_plot::set_log_steps(bool on) {
    if (on == log_steps_) return;
    QAbstractAxis* old_axis = step_axis();
    log_steps_ = on;
    QAbstractAxis* new_axis = step_axis();
    chart()->removeAxis(old_axis);  // detaches every series; the chart gives up ownership
    old_axis->setParent(this);
    chart()->addAxis(new_axis, Qt::AlignBottom);
    for (QAbstractSeries* s : chart()->series()) s->attachAxis(new_axis);
    stale_ = true;
}

void convergence_plot::set_legend_shown(bool shown) { chart()->legend()->setVisible(shown); }

void convergence_plot::show_everything() {
    chart()->zoomReset();
    stale_ = true;
    refresh();
}

void convergence_plot::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        show_everything();
        event->accept();
        return;
    }
    QChartView::mouseReleaseEvent(event);
}

void convergence_plot::set_curves(std::vector<curve> curves) {
    for (auto& pieces : pieces_)
        for (QLineSeries* s : pieces) {
            chart()->removeSeries(s);
            delete s;
        }
    pieces_.clear();
    curves_ = std::move(curves);
    for (const curve& c : curves_) pieces_.push_back({new_series(c.name, QPen(c.colour, 2, c.style), true)});
    // The tolerance line last in the legend.
    chart()->removeSeries(tolerance_line_);
    chart()->addSeries(tolerance_line_);
    tolerance_line_->attachAxis(step_axis());
    tolerance_line_->attachAxis(log_axis_);
    for (QLegendMarker* m : chart()->legend()->markers(tolerance_line_))
        m->setVisible(!std::isnan(tolerance_level_));
    seen_revisions_.assign(curves_.size(), std::size_t(-1));
    stale_ = true;
}

void convergence_plot::set_tolerance(long double tolerance) {
    const double level = run_log::log10_of(tolerance);
    if (level == tolerance_level_ || (std::isnan(level) && std::isnan(tolerance_level_))) return;
    tolerance_level_ = level;
    for (QLegendMarker* m : chart()->legend()->markers(tolerance_line_)) m->setVisible(!std::isnan(level));
    stale_ = true;
}

void convergence_plot::set_tolerance_style(const QString& name, const QColor& colour) {
    tolerance_line_->setName(name);
    tolerance_line_->setPen(QPen(colour, 1.5, Qt::DashLine));
}

QColor convergence_plot::tolerance_colour() const { return tolerance_line_->pen().color(); }

void convergence_plot::set_all_steps(bool all) {
    if (all == all_steps_) return;
    all_steps_ = all;
    stale_ = true;
}

double convergence_plot::steps_shown() const { return steps_axis_->max(); }

void convergence_plot::refresh() {
    bool changed = stale_;
    for (std::size_t i = 0; i < curves_.size(); ++i)
        changed = changed || (curves_[i].log && curves_[i].log->revision() != seen_revisions_[i]);
    if (!changed) return;
    stale_ = false;

    double last_step = 1;
    std::vector<double> lengths;  // of the curves with steps
    double low = std::numeric_limits<double>::infinity(), high = -low;
    for (std::size_t i = 0; i < curves_.size(); ++i) {
        const curve& c = curves_[i];
        std::vector<std::vector<curve_point>> segments;
        if (c.log) {
            seen_revisions_[i] = c.log->revision();
            segments = curve_segments(*c.log, c.quantity, max_points);
            last_step = std::max(last_step, double(c.log->size()) - 1);
            if (c.log->size() > 1) lengths.push_back(double(c.log->size()) - 1);
        }
        std::vector<QLineSeries*>& pieces = pieces_[i];
        while (pieces.size() < segments.size())
            pieces.push_back(new_series(c.name, QPen(c.colour, 2, c.style), false));
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            QList<QPointF> points;
            if (k < segments.size()) {
                points.reserve(qsizetype(segments[k].size()));
                for (const curve_point& p : segments[k]) {
                    points.append(QPointF(log_steps_ ? p.step + 1 : p.step, p.value));
                    low = std::min(low, p.value);
                    high = std::max(high, p.value);
                }
            }
            if (!points.isEmpty() || pieces[k]->count() > 0) pieces[k]->replace(points);
        }
    }
    if (std::isnan(tolerance_level_)) {
        tolerance_line_->clear();
    } else {
        tolerance_line_->replace({QPointF(log_steps_ ? 1 : 0, tolerance_level_),
                                  QPointF(round_up(last_step) + (log_steps_ ? 1 : 0), tolerance_level_)});
        low = std::min(low, tolerance_level_);
        high = std::max(high, tolerance_level_);
    }
    if (!(low <= high)) {
        low = -1;
        high = 1;
    }
    double shown = last_step;
    if (!all_steps_ && !lengths.empty()) {
        std::nth_element(lengths.begin(), lengths.begin() + std::ptrdiff_t(lengths.size() / 2),
                         lengths.end());
        shown = std::min(shown, 2 * lengths[lengths.size() / 2]);
    }
    if (log_steps_) log_steps_axis_->setRange(1, std::pow(10.0, std::ceil(std::log10(shown + 1))));
    else set_range(steps_axis_, 0, round_up(shown));
    // Whole powers of ten at both ends, with room above and below the curves.
    set_range(log_axis_, std::floor(low - 0.25), std::ceil(high + 0.25));
}

QList<QPointF> convergence_plot::drawn_points(int curve) const {
    QList<QPointF> all;
    if (curve < 0 || std::size_t(curve) >= pieces_.size()) return all;
    for (const QLineSeries* s : pieces_[std::size_t(curve)]) all += s->points();
    return all;
}

}  // namespace contourlab
