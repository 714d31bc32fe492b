/*
 * Runs the regular-simplex and Nelder-Mead searches on vertices kept as the columns of vertices_.
 * Each step begins with sort_vertices, which evaluates every vertex and refreshes value_table_,
 * worst_ and centroid_. The acceptance test and reduce read that table, so the sort must come
 * first. spread then evaluates each vertex again to give the progress measure. A changed setting
 * goes through rebuild, which restarts the simplex at the best vertex.
 */
#include "methods/simplex_methods.h"

#include <cmath>
#include <utility>

#include "algebra/float_faults.h"
#include "resources/strings.h"

namespace contourlab {

// ---- regular simplex -------------------------------------------------------

regular_simplex_method::regular_simplex_method(std::uint8_t dimension)
    : minimization_method(dimension),
      vertices_(dimension, std::uint8_t(dimension + 1)),
      work_(dimension, 1),
      centroid_(dimension, 1),
      worst_copy_(dimension, 1),
      value_table_(2, std::uint8_t(dimension + 1)) {
    regular_simplex_method::set_default_parameters();
}

void regular_simplex_method::set_default_parameters() { side_ = 2; }

const matrix* regular_simplex_method::get_simplex(std::uint8_t& worst) const {
    worst = worst_;
    return &vertices_;
}

void regular_simplex_method::get_vertex(int k, matrix& v) const {
    for (int i = 1; i <= dimension_; ++i) v.set(i, 1, vertices_.get(i, k));
}

void regular_simplex_method::put_vertex(int k, const matrix& v) {
    for (int i = 1; i <= dimension_; ++i) vertices_.set(i, k, v.get(i, 1));
}

void regular_simplex_method::start(const matrix& x0) {
    // Vertex 1 at the origin and vertex j + 1 at p e_j + q (1 - e_j): all
    // edges have unit length.
    const long double n = dimension_;
    // For n = 2, root = sqrt(3), p ≈ 0.966 and q ≈ 0.259, which gives the vertices (0,0),
    // (0.966,0.259) and (0.259,0.966), each pair one unit apart.
    const long double root = std::sqrt(n + 1);
    const long double p = (root + n - 1) / (n * std::sqrt(2.0L));
    const long double q = (root - 1) / (n * std::sqrt(2.0L));
    for (int i = 1; i <= dimension_; ++i) {
        vertices_.set(i, 1, 0);
        for (int j = 2; j <= dimension_ + 1; ++j) vertices_.set(i, j, j - 1 == i ? p : q);
    }
    // Every edge becomes side_ long; a side of 0 puts all the vertices on x0 after the shift.
    vertices_.scale(side_);
    for (int i = 1; i <= dimension_; ++i)
        for (int j = 1; j <= dimension_ + 1; ++j) vertices_.set(i, j, vertices_.get(i, j) + x0.get(i, 1));
    // This needs a function, because the sort evaluates every vertex; it also sets worst_ for
    // get_simplex.
    sort_vertices(centroid_);
}

void regular_simplex_method::sort_vertices(matrix& c) {
    const int count = dimension_ + 1;
    for (int k = 1; k <= count; ++k) {
        get_vertex(k, c);
        value_table_.set(1, k, function_.value(c));
        // The vertex number is kept as a long double so that it moves with its value in the swaps;
        // lround turns it back into an integer.
        value_table_.set(2, k, k);
    }
    // Selection sort, largest value first; a later value replaces the
    // candidate only when strictly greater (or unordered).
    for (int p = 1; p <= count; ++p) {
        int largest = p;
        for (int k = p + 1; k <= count; ++k) {
            const long double v = value_table_.get(1, k), best = value_table_.get(1, largest);
            // When either value is NaN, the later vertex becomes the candidate.
            if (v > best || std::isunordered(v, best)) largest = k;
        }
        if (largest != p)
            for (int row = 1; row <= 2; ++row) {
                const long double t = value_table_.get(row, p);
                value_table_.set(row, p, value_table_.get(row, largest));
                value_table_.set(row, largest, t);
            }
    }
    // Column 1 now holds the largest value, which is the worst vertex, and column n + 1 holds the
    // best.
    worst_ = std::uint8_t(std::lround(value_table_.get(2, 1)));
    for (int i = 1; i <= dimension_; ++i) c.set(i, 1, 0);
    for (int k = 1; k <= count; ++k) {
        if (k == worst_) continue;
        get_vertex(k, work_);
        c.add(work_);
    }
    // The mean of the n vertices other than the worst; for n = 2 it is the midpoint of the two
    // better ones.
    c.scale(1.0L / dimension_);
}

void regular_simplex_method::reduce(matrix& x) {
    note_ = load_string(str_note_reduction);
    // This reads the table of the last sort_vertices call, so reduce is only valid after a sort.
    const int best = int(std::lround(value_table_.get(2, dimension_ + 1)));
    get_vertex(best, x);
    for (int k = 1; k <= dimension_ + 1; ++k) {
        if (k == best) continue;
        get_vertex(k, work_);
        work_.subtract(x);
        work_.scale(0.5L);
        // v := best + (v - best) / 2; for example, best (0,0) and v (2,0) give (1,0).
        work_.add(x);
        put_vertex(k, work_);
    }
}

long double regular_simplex_method::spread(long double f_ref) {
    long double sum = 0;
    for (int k = 1; k <= dimension_ + 1; ++k) {
        get_vertex(k, work_);
        const long double deviation = function_.value(work_) - f_ref;
        sum += deviation * deviation;
    }
    // Example with n = 2, vertex values 3, 1 and 1, and f_ref = 1: sqrt(4 / 3) ≈ 1.155.
    const long double r = std::sqrt(sum / (dimension_ + 1));
    check_float_faults();
    return r;
}

int regular_simplex_method::find_best() {
    get_vertex(1, work_);
    long double best_value = function_.value(work_);
    int best = 1;
    for (int k = 2; k <= dimension_ + 1; ++k) {
        get_vertex(k, worst_copy_);
        const long double v = function_.value(worst_copy_);
        // The strict test keeps the first vertex on ties; work_ changes only on an improvement, so
        // it ends holding the best vertex, while worst_copy_ is left as scratch.
        if (v < best_value) {
            best_value = v;
            best = k;
            work_.assign(worst_copy_);
        }
    }
    return best;
}

void regular_simplex_method::rebuild() {
    // Without a function nothing can be evaluated, so the old simplex stays.
    if (!function_.value) return;
    find_best();
    // The copy keeps x0 separate from work_, which the sort inside start overwrites.
    const matrix best(work_);
    start(best);
}

long double regular_simplex_method::step(matrix& x) {
    sort_vertices(centroid_);
    get_vertex(worst_, worst_copy_);
    note_.clear();
    // Example: c = (1,0) and v_w = (0,2) give x = (2,-2).
    x.assign(centroid_);  // reflection 2c - v_w
    x.subtract(worst_copy_);
    x.add(centroid_);
    const long double f_r = function_.value(x);
    // The test against the worst value is strict; the new vertex is ranked by the sort at the
    // start of the next step.
    if (f_r < value_table_.get(1, 1)) put_vertex(worst_, x);
    else reduce(x);
    return spread(f_r);
}

bool regular_simplex_method::set_side(long double side) {
    // 0 is accepted.
    if (!std::isfinite(side) || side < 0) return false;  // no comparison with NaN: it would raise a flag
    side_ = side;
    return true;
}

void regular_simplex_method::copy_parameters(const minimization_method& other) {
    // The cast also succeeds for a Nelder-Mead object, and only its side is taken.
    if (const auto* simplex = dynamic_cast<const regular_simplex_method*>(&other)) side_ = simplex->side();
}

void regular_simplex_method::edit_parameters(method_dialogs& dialogs) {
    long double side = side_;
    if (!dialogs.ask_positive_real(load_string(str_simplex_side_prompt), 2, side)) return;
    if (set_side(side)) rebuild();
}

// ---- Nelder-Mead -----------------------------------------------------------

nelder_mead_method::nelder_mead_method(std::uint8_t dimension) : regular_simplex_method(dimension) {
    // The base constructor has already set side 2; this call adds the three coefficients.
    nelder_mead_method::set_default_parameters();
}

void nelder_mead_method::set_default_parameters() {
    alpha_ = 1;
    beta_ = 0.5L;
    gamma_ = 2;
    regular_simplex_method::set_default_parameters();
}

// Every branch below sets note_, so the note needs no clearing first.
long double nelder_mead_method::step(matrix& x) {
    sort_vertices(centroid_);
    get_vertex(worst_, worst_copy_);
    const long double f_best = value_table_.get(1, dimension_ + 1);
    const long double f_worst = value_table_.get(1, 1);

    x.assign(centroid_);  // reflection c + alpha (c - v_w)
    x.subtract(worst_copy_);
    x.scale(alpha_);
    // With alpha 1 this equals the regular method's 2c - v_w; for example, c = (1,0) and v_w =
    // (0,2) give (2,-2).
    x.add(centroid_);
    const long double f_r = function_.value(x);

    if (f_r <= f_best) {
        work_.assign(x);  // expansion c + gamma (x_r - c)
        work_.subtract(centroid_);
        work_.scale(gamma_);
        work_.add(centroid_);
        // With gamma 2 the example gives (3,-4); it must beat the best value strictly, otherwise x
        // keeps the reflected point.
        if (function_.value(work_) < f_best) {
            x.assign(work_);
            note_ = load_string(str_note_expansion);
        } else {
            note_ = load_string(str_note_reflection);
        }
        put_vertex(worst_, x);
    } else if (f_r >= f_worst) {
        note_ = load_string(str_note_contraction);
        x.assign(worst_copy_);  // contraction c + beta (v_w - c)
        x.subtract(centroid_);
        x.scale(beta_);
        // With beta 0.5 the example gives (0.5,1).
        x.add(centroid_);
        put_vertex(worst_, x);
    } else {
        reduce(x);
    }
    // f_r is the reflected value even when an expansion, a contraction or a reduction made the
    // move.
    return spread(f_r);
}

bool nelder_mead_method::set_settings(const nelder_mead_settings& s) {
    // Only finiteness is tested, so a negative side is taken here, whereas set_side refuses one.
    for (long double v : {s.alpha, s.beta, s.gamma, s.side})
        if (!std::isfinite(v)) return false;
    alpha_ = s.alpha;
    beta_ = s.beta;
    gamma_ = s.gamma;
    side_ = s.side;
    return true;
}

void nelder_mead_method::copy_parameters(const minimization_method& other) {
    // A plain regular-simplex object fails the cast, so not even its side is copied.
    if (const auto* nelder_mead = dynamic_cast<const nelder_mead_method*>(&other))
        set_settings(nelder_mead->settings());
}

void nelder_mead_method::edit_parameters(method_dialogs& dialogs) {
    nelder_mead_settings s = settings();
    // A refused entry returns before rebuild, while confirmed and defaults both end in rebuild.
    switch (dialogs.edit_nelder_mead(s)) {
        case dialog_result::confirmed:
            if (!set_settings(s)) return;
            break;
        case dialog_result::defaults: set_default_parameters(); break;
        case dialog_result::cancelled: return;
    }
    rebuild();
}

}  // namespace contourlab
