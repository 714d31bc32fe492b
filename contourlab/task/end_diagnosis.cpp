/*
 * Tells what kind of point a run ended at, as a diagnosis record and as text. diagnose_end fills
 * the record: the values and gradient norm passed in, the distance to the nearest known minimum,
 * and the Hessian's eigenvalues at the end point, which classify_eigenvalues turns into a kind.
 * Three formatters read the same record. diagnosis_text gives the short window line,
 * diagnosis_details the multi-line tooltip, and diagnosis_notice the English runner line, which is
 * empty for a clean record.
 */
#include "task/end_diagnosis.h"

#include <cmath>

#include "algebra/float_faults.h"
#include "algebra/matrix.h"
#include "resources/text_template.h"
#include "resources/translation.h"
#include "task/known_minima.h"
#include "task/number_text.h"

namespace contourlab {

namespace {

// Four significant digits, rounded: what a statement about a number needs.
std::string short_number(long double x, char decimal_point) { return format_general(x, decimal_point, 4); }

}  // namespace

// Example [2 0; 0 -3]: mean -0.5, radius 2.5, far = -0.5 - 2.5 = -3, near = (2 * -3 - 0) / -3 = 2,
// so the result is {-3, 2}.
eigenvalue_pair symmetric_eigenvalues(long double a, long double b, long double c) {
    const long double mean = (a + c) / 2;
    const long double radius = std::hypot((a - c) / 2, b);
    // The eigenvalue away from zero first: mean and radius added with the
    // same sign do not cancel.
    const long double far = mean >= 0 ? mean + radius : mean - radius;
    // far is zero only when mean and radius are both zero, that is for a zero matrix (or one that
    // underflows to it). This avoids dividing by zero below.
    if (far == 0) return {0, 0};
    // The product of the eigenvalues is the determinant ac - b^2, so near comes from one division
    // and not from a subtraction that could cancel.
    const long double near = (a * c - b * b) / far;
    return far > near ? eigenvalue_pair{near, far} : eigenvalue_pair{far, near};
}

end_point_kind classify_eigenvalues(long double low, long double high) {
    const long double scale = std::max(std::fabs(low), std::fabs(high));
    const long double zero = degenerate_share * scale;
    // A zero scale (a zero Hessian) is degenerate before any sign test. For example, low = 1e-7
    // and high = 1 give zero = 1e-6, so the point is degenerate rather than a minimum.
    if (scale == 0 || std::fabs(low) <= zero || std::fabs(high) <= zero) return end_point_kind::degenerate;
    if (low > 0) return end_point_kind::minimum;
    // Here low <= 0 and neither value is near zero, so low is negative. A negative high gives a
    // maximum; otherwise the signs differ, as with -2 and 5, which is a saddle.
    if (high < 0) return end_point_kind::maximum;
    return end_point_kind::saddle;
}

end_diagnosis diagnose_end(const function_descriptor& function, point2 end, long double start_value,
                           long double end_value, long double gradient_norm, long double tolerance) {
    // Comparisons with a value that is not a number raise the invalid
    // flag: nothing here is the caller's fault.
    const float_faults_kept keep;
    // The four passed-in values and both flags are set before any early return, so each return
    // below still reports them.
    end_diagnosis d;
    d.start_value = start_value;
    d.end_value = end_value;
    d.gradient_norm = gradient_norm;
    d.tolerance = tolerance;
    d.value_rose = end_value > start_value;
    d.gradient_far = gradient_norm > gradient_far_factor * tolerance;
    // Without a value function nothing more is known: has_minimum stays false and kind stays
    // empty.
    if (!function.value) return d;
    d.has_minimum = !known_minima(function).empty();
    d.distance = distance_to_minimum(function, end);
    // A non-finite point or a missing Hessian leaves kind empty, and the text then says the kind
    // is unknown.
    if (!std::isfinite(end.x1) || !std::isfinite(end.x2) || !function.hessian) return d;
    try {
        matrix p(2, 1), h(2, 2);
        p.set(1, 1, end.x1);
        p.set(2, 1, end.x2);
        // Lowering the flags first makes the check below report only what the Hessian and the
        // eigenvalue arithmetic raised.
        clear_float_faults();
        function.hessian(p, h);
        // The Hessians are symmetric; the mean of the two off-diagonal
        // entries is the symmetric part of any rounding between them.
        const eigenvalue_pair e =
            symmetric_eigenvalues(h.get(1, 1), (h.get(1, 2) + h.get(2, 1)) / 2, h.get(2, 2));
        // A fault found here ends in the catch below, and the record keeps no eigenvalues and no
        // kind.
        check_float_faults();
        if (!std::isfinite(e.low) || !std::isfinite(e.high)) return d;
        d.low_eigenvalue = e.low;
        d.high_eigenvalue = e.high;
        d.kind = classify_eigenvalues(e.low, e.high);
    } catch (const e_float&) {
    }
    return d;
}

std::string end_point_key(end_point_kind kind) {
    switch (kind) {
        case end_point_kind::minimum: return "minimum";
        case end_point_kind::saddle: return "saddle";
        case end_point_kind::maximum: return "maximum";
        case end_point_kind::degenerate: return "degenerate";
    }
    // Reached only for a value outside the four enumerators, which gives an empty key.
    return {};
}

std::string end_point_text(end_point_kind kind) {
    switch (kind) {
        case end_point_kind::minimum: return LAB_TR("end_diagnosis", "минимум");
        case end_point_kind::saddle: return LAB_TR("end_diagnosis", "седловая точка");
        case end_point_kind::maximum: return LAB_TR("end_diagnosis", "максимум");
        case end_point_kind::degenerate: return LAB_TR("end_diagnosis", "вырожденная точка");
    }
    return {};
}

std::string diagnosis_text(const end_diagnosis& d, char decimal_point, bool with_distance) {
    std::string text;
    // A non-stationary point is reported as such even when kind is set, because the curvature
    // alone does not make it a stationary point.
    if (d.gradient_far) text = LAB_TR("end_diagnosis", "не стационарная точка: |∇F| ≫ ε");
    else if (d.kind) text = end_point_text(*d.kind);
    else text = LAB_TR("end_diagnosis", "вид точки неизвестен");
    if (d.value_rose) text += LAB_TR("end_diagnosis", "; F выросла");
    // The distance is added only when something is wrong, so a clean minimum reads as the kind
    // alone.
    if (with_distance && d.has_minimum && !d.clean())
        text += fill_template(LAB_TR("end_diagnosis", "; до минимума %1"),
                              {short_number(d.distance, decimal_point)});
    return text;
}

std::string diagnosis_details(const end_diagnosis& d, char decimal_point) {
    const auto n = [decimal_point](long double x) { return short_number(x, decimal_point); };
    std::string text;
    if (d.kind)
        text = fill_template(LAB_TR("end_diagnosis",
                                    "Конечная точка: %1 (собственные числа матрицы "
                                    "вторых производных %2 и %3)"),
                             {end_point_text(*d.kind), n(d.low_eigenvalue), n(d.high_eigenvalue)});
    else text = LAB_TR("end_diagnosis", "Матрицу вторых производных в конечной точке вычислить нельзя");
    text += '\n';
    text += fill_template(LAB_TR("end_diagnosis", "F: %1 в начале, %2 в конце"),
                          {n(d.start_value), n(d.end_value)});
    if (d.value_rose) text += LAB_TR("end_diagnosis", " (выросла)");
    text += '\n';
    text += fill_template(LAB_TR("end_diagnosis", "|∇F| = %1 при погрешности %2"),
                          {n(d.gradient_norm), n(d.tolerance)});
    if (d.gradient_far) text += LAB_TR("end_diagnosis", " (больше её более чем в 10000 раз)");
    if (d.has_minimum) {
        text += '\n';
        text +=
            fill_template(LAB_TR("end_diagnosis", "До ближайшего известного минимума %1"), {n(d.distance)});
    }
    return text;
}

std::string diagnosis_notice(const end_diagnosis& d) {
    if (d.clean()) return {};
    const auto n = [](long double x) { return short_number(x, '.'); };
    // Indexed by the enum's underlying value, so this order must match minimum, saddle, maximum,
    // degenerate.
    static const char* const names[] = {"a minimum", "a saddle point", "a maximum", "a degenerate point"};
    const std::string hessian =
        d.kind ? std::string("Hessian eigenvalues ") + n(d.low_eigenvalue) + " and " + n(d.high_eigenvalue)
               : std::string("the Hessian cannot be computed there");
    std::string text;
    if (d.gradient_far)
        text = "the end point is not a stationary point: |grad F| = " + n(d.gradient_norm) +
               " is far above the tolerance " + n(d.tolerance) + " (" + hessian + ")";
    else if (d.kind)
        text = std::string("the end point is ") + names[static_cast<int>(*d.kind)] + " (" + hessian + ")";
    else text = "the kind of the end point is not known (" + hessian + ")";
    if (d.value_rose) text += "; F rose from " + n(d.start_value) + " to " + n(d.end_value);
    // The distance is given even when kind is unset, as long as a known minimum exists.
    if (d.has_minimum) text += "; the nearest known minimum is " + n(d.distance) + " away";
    return text;
}

}  // namespace contourlab
