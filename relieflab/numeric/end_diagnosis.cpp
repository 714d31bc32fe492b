/*
 * Decides what kind of point a finished run ended at and phrases the verdict. diagnose_end
 * recomputes f at the first and last records, the gradient there and, when those are finite, the
 * Hessian, all on a local counter. symmetric_eigenvalues and classify_eigenvalues then turn the
 * Hessian into a minimum, saddle, maximum or degenerate class. The verdict is worded twice:
 * translated texts through core_text, and fixed English ones in diagnosis_notice.
 */
#include "numeric/end_diagnosis.h"

#include <algorithm>
#include <cmath>

#include "numeric/number_format.h"
#include "numeric/texts.h"

namespace relieflab {

namespace {

// Four significant digits: what a statement about a number needs.
std::string short_number(double x) { return general_number_text(x, 4); }

}  // namespace

// Eigenvalues of [[a, b], [b, c]] are mean ± radius. For a = 2, b = 0, c = 1: mean 1.5, radius
// 0.5, far = 2, near = 2/2 = 1, giving {1, 2}.
eigenvalue_pair symmetric_eigenvalues(double a, double b, double c) {
    const double mean = (a + c) / 2;
    const double radius = std::hypot((a - c) / 2, b);
    // The eigenvalue away from zero first: mean and radius added with the
    // same sign do not cancel.
    const double far = mean >= 0 ? mean + radius : mean - radius;
    // far is zero only when mean and radius both are, i.e. for the zero matrix, which would
    // otherwise divide by zero.
    if (far == 0) return {0, 0};
    // The second eigenvalue is the determinant divided by the first, which avoids subtracting two
    // nearly equal numbers.
    const double near = (a * c - b * b) / far;
    return far > near ? eigenvalue_pair{near, far} : eigenvalue_pair{far, near};
}

end_point_kind classify_eigenvalues(double low, double high) {
    const double scale = std::max(std::fabs(low), std::fabs(high));
    // An eigenvalue within degenerate_share of the larger magnitude counts as zero; the zero
    // matrix is degenerate as well.
    const double zero = degenerate_share * scale;
    if (scale == 0 || std::fabs(low) <= zero || std::fabs(high) <= zero) return end_point_kind::degenerate;
    // With both eigenvalues clear of zero the signs decide: both positive a minimum, both negative
    // a maximum, mixed a saddle.
    if (low > 0) return end_point_kind::minimum;
    if (high < 0) return end_point_kind::maximum;
    return end_point_kind::saddle;
}

std::optional<end_diagnosis> diagnose_end(const run_settings& settings, const step_log& log) {
    // No diagnosis for a run that never stopped, a step count outside the log, or a problem
    // without a function.
    if (log.stop == run_stop::none || log.step_count < 0 || log.step_count >= step_log_size ||
        !settings.problem.function)
        return std::nullopt;
    // With constraints active, the end point is diagnosed only when the method ignores them.
    if (settings.constraints.active != 0 && !ignores_constraints(settings.method, settings.constraints))
        return std::nullopt;
    const problem& p = settings.problem;
    const step_record& first = log.records[0];
    const step_record& last = log.records[static_cast<std::size_t>(log.step_count)];
    // Evaluations here land in this local counter, so the run's own counts stay unchanged.
    eval_counts uncounted;
    end_diagnosis d;
    d.start_value = target_value(p, make_vector(2, first.x1, first.x2), uncounted);
    d.end_value = target_value(p, make_vector(2, last.x1, last.x2), uncounted);
    const first_partials g = gradient_at(p, last.x1, last.x2, uncounted);
    d.gradient_norm = std::hypot(g.g1, g.g2);
    d.tolerance = p.tolerance;
    d.value_rose = d.end_value > d.start_value;
    // The test is against a multiple of the tolerance, so a gradient just above the tolerance is
    // not flagged.
    d.gradient_far = d.gradient_norm > gradient_far_factor * d.tolerance;
    d.distance = distance_to_nearest(function_minima(p), last.x1, last.x2);
    // Where f or its gradient is no number, neither is the arithmetic of its
    // second derivatives to be trusted.
    if (!std::isfinite(last.x1) || !std::isfinite(last.x2) || !std::isfinite(d.end_value) ||
        !std::isfinite(d.gradient_norm))
        return d;
    // Reached only with finite point, value and gradient; any early return leaves kind empty,
    // reported as an unknown kind.
    const second_partials h = hessian_at(p, last.x1, last.x2, uncounted);
    const eigenvalue_pair e = symmetric_eigenvalues(h.h11, h.h12, h.h22);
    if (!std::isfinite(e.low) || !std::isfinite(e.high)) return d;
    d.low_eigenvalue = e.low;
    d.high_eigenvalue = e.high;
    d.kind = classify_eigenvalues(e.low, e.high);
    return d;
}

std::string_view end_point_key(end_point_kind kind) {
    switch (kind) {
        case end_point_kind::minimum: return "minimum";
        case end_point_kind::saddle: return "saddle";
        case end_point_kind::maximum: return "maximum";
        case end_point_kind::degenerate: return "degenerate";
    }
    return {};
}

std::string end_point_text(end_point_kind kind) {
    switch (kind) {
        case end_point_kind::minimum: return core_text("relieflab::Messages", "минимум");
        case end_point_kind::saddle: return core_text("relieflab::Messages", "седловая точка");
        case end_point_kind::maximum: return core_text("relieflab::Messages", "максимум");
        case end_point_kind::degenerate: return core_text("relieflab::Messages", "вырожденная точка");
    }
    return {};
}

std::string diagnosis_text(const end_diagnosis& d) {
    std::string text;
    // A far gradient overrides the Hessian class in the message.
    if (d.gradient_far) text = core_text("relieflab::Messages", "не стационарная точка: |grad f| ≫ ε");
    else if (d.kind) text = end_point_text(*d.kind);
    else text = core_text("relieflab::Messages", "вид точки неизвестен");
    if (d.value_rose) text += core_text("relieflab::Messages", "; f выросла");
    // The distance is appended only for a diagnosis that is not clean and has a known minimum.
    if (!std::isnan(d.distance) && !d.clean())
        text += fill_text(core_text("relieflab::Messages", "; до минимума %1"), {short_number(d.distance)});
    return text;
}

std::string end_point_notice(const run_settings& settings, const step_log& log) {
    // Only runs stopped by the tolerance get a notice; no diagnosis or a clean one gives an empty
    // string.
    if (log.stop != run_stop::tolerance) return {};
    const std::optional<end_diagnosis> d = diagnose_end(settings, log);
    if (!d || d->clean()) return {};
    return fill_text(core_text("relieflab::Messages", "Конечная точка: %1"), {diagnosis_text(*d)});
}

std::string diagnosis_notice(const end_diagnosis& d) {
    if (d.clean()) return {};
    // Indexed by the integer value of *d.kind, so this order has to match end_point_kind's order.
    static const char* const names[] = {"a minimum", "a saddle point", "a maximum", "a degenerate point"};
    const std::string hessian = d.kind ? "Hessian eigenvalues " + short_number(d.low_eigenvalue) + " and " +
                                             short_number(d.high_eigenvalue)
                                       : std::string("the Hessian cannot be computed there");
    std::string text;
    if (d.gradient_far)
        text = "the end point is not a stationary point: |grad f| = " + short_number(d.gradient_norm) +
               " is far above the tolerance " + short_number(d.tolerance) + " (" + hessian + ")";
    else if (d.kind)
        text = std::string("the end point is ") + names[static_cast<int>(*d.kind)] + " (" + hessian + ")";
    else text = "the kind of the end point is not known (" + hessian + ")";
    if (d.value_rose)
        text += "; f rose from " + short_number(d.start_value) + " to " + short_number(d.end_value);
    // A NaN distance, meaning no minimum is known, leaves this part out.
    if (!std::isnan(d.distance))
        text += "; the nearest known minimum is " + short_number(d.distance) + " away";
    return text;
}

}  // namespace relieflab
