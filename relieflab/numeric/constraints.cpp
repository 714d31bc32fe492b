#include "numeric/constraints.h"

#include <utility>

namespace relieflab {

namespace {

// Packed position of extended position k, or 0 when k is not in use.
int packed_position(const constraint_layout& layout, int k) {
    const int pos = layout.packed_index[k];
    return pos >= 1 && pos < not_packed ? pos : 0;
}

// The slot of a constraint's flag; 0 for anything else.
int slot_of(std::uint16_t flag) {
    switch (flag) {
        case linear_flag: return linear_slot;
        case x1_bound_flag: return x1_bound_slot;
        case x2_bound_flag: return x2_bound_slot;
        case quadratic_flag: return quadratic_slot;
        default: return 0;
    }
}
// The constraint part of the quantities at one extended point. Slots that
// are not active have on == false and take no part in anything.
struct constraint_terms {
    double x1 = 0, x2 = 0;
    bool on[5] = {};
    int pos[5] = {};   // packed position of each slot
    double l[5] = {};  // multipliers
    double a[5] = {}, b[5] = {}, c[5] = {};
    double w[5] = {};  // 1 for an equality, lambda for an inequality
    double z[5] = {};  // 0 for an equality, lambda for an inequality
    double s[5] = {};  // d w / d lambda: 0 for an equality, 1 for an inequality
    double g[5] = {};  // constraint functions g_k
};

constraint_terms constraints(const constraint_layout& layout, const fixed_vector& p) {
    constraint_terms q;
    q.x1 = p(1);
    q.x2 = p(2);
    for (int k = 1; k <= 4; ++k) {
        q.pos[k] = packed_position(layout, 2 + k);
        q.on[k] = q.pos[k] != 0;
        if (!q.on[k]) continue;
        q.l[k] = p(2 + k);
        q.a[k] = layout.a[k];
        q.b[k] = layout.b[k];
        q.c[k] = layout.c[k];
        const bool equality = layout.is_equality[k];
        q.w[k] = equality ? 1 : q.l[k];
        q.z[k] = equality ? 0 : q.l[k];
        q.s[k] = equality ? 0 : 1;
    }
    const double x1 = q.x1, x2 = q.x2;
    if (q.on[1]) q.g[1] = q.a[1] * x1 + q.b[1] * x2 + q.c[1];
    if (q.on[2]) q.g[2] = q.a[2] * x1 + q.c[2];
    if (q.on[3]) q.g[3] = q.b[3] * x2 + q.c[3];
    if (q.on[4]) q.g[4] = -(q.a[4] * x1 * x1 + q.b[4] * x2 + q.c[4]);
    return q;
}

// t1, t2: the partial derivatives of L = f + sum lambda_k g_k in x1 and x2,
// from the gradient of f at the point (one gradient evaluation).
struct lagrange_terms : constraint_terms {
    double t1 = 0, t2 = 0;
};

lagrange_terms terms(const objective& f, const fixed_vector& p) {
    lagrange_terms q;
    static_cast<constraint_terms&>(q) = constraints(f.layout, p);
    const first_partials grad = gradient_at(f.problem, q.x1, q.x2, f.counts);
    double t1 = grad.g1;
    double t2 = grad.g2;
    if (q.on[1]) t1 += q.l[1] * q.a[1], t2 += q.l[1] * q.b[1];
    if (q.on[2]) t1 += q.l[2] * q.a[2];
    if (q.on[3]) t2 += q.l[3] * q.b[3];
    if (q.on[4]) t1 -= 2 * q.l[4] * q.a[4] * q.x1, t2 -= q.l[4] * q.b[4];
    q.t1 = t1;
    q.t2 = t2;
    return q;
}

// Writes value at packed position pos of v when it lies within v's count.
void set_packed(fixed_vector& v, int pos, double value) {
    if (pos >= 1 && pos <= active_count(v)) v(pos) = value;
}

fixed_vector move_packed(const constraint_layout& layout, const fixed_vector& p, const fixed_vector& d,
                         double sign) {
    fixed_vector r;
    r.count = p.count;
    for (int k = 1; k <= max_dim; ++k) {
        const int pos = packed_position(layout, k);
        if (pos != 0) r(k) = p(k) + sign * d(pos);
    }
    return r;
}

}  // namespace

fixed_vector constraint_setup(const constraint_set& constraints, fixed_vector start,
                              constraint_layout& layout) {
    fixed_vector p = start;
    for (int k = 3; k <= max_dim; ++k) p(k) = 0.0;
    layout = constraint_layout{};
    layout.active = constraints.active;
    layout.is_equality = constraints.is_equality;

    int next = 2;
    for (const std::uint16_t flag : {linear_flag, x1_bound_flag, x2_bound_flag, quadratic_flag}) {
        if ((constraints.active & flag) == 0) continue;
        const int slot = slot_of(flag);
        ++next;
        layout.packed_index[2 + slot] = static_cast<std::uint8_t>(next);
        p(2 + slot) = 1.0;
        const constraint_record& r = constraints.record(slot);
        // The boundary of each constraint as entered: the left-hand side
        // minus the right-hand side. 0.0 - C keeps a value of 0 a plain +0.
        switch (slot) {
            case x1_bound_slot:  // A x1 - C
                layout.a[slot] = r.a, layout.b[slot] = 0.0, layout.c[slot] = 0.0 - r.c;
                break;
            case x2_bound_slot:  // A x2 - C
                layout.a[slot] = 0.0, layout.b[slot] = r.a, layout.c[slot] = 0.0 - r.c;
                break;
            default:  // A x1 + B x2 + C - Z, A x1^2 + B x2 + C - Z
                layout.a[slot] = r.a, layout.b[slot] = r.b, layout.c[slot] = r.c - r.z;
                break;
        }
    }
    p.count = static_cast<std::uint8_t>(next);
    return p;
}

fixed_vector pack_point(const constraint_layout& layout, const fixed_vector& p) {
    fixed_vector r;
    r.count = p.count;
    for (int k = 1; k <= max_dim; ++k) {
        const int pos = packed_position(layout, k);
        if (pos != 0) r(pos) = p(k);
    }
    return r;
}

fixed_vector add_packed(const constraint_layout& layout, const fixed_vector& p, const fixed_vector& d) {
    return move_packed(layout, p, d, 1.0);
}

fixed_vector subtract_packed(const constraint_layout& layout, const fixed_vector& p, const fixed_vector& d) {
    return move_packed(layout, p, d, -1.0);
}

double lagrange_residual(const objective& f, const fixed_vector& p) {
    const lagrange_terms q = terms(f, p);
    double r = sqr(q.t1) + sqr(q.t2);
    for (int k = 1; k <= 4; ++k)
        if (q.on[k]) r = r + sqr(q.g[k]) * sqr(q.w[k]);
    return r;
}

fixed_vector lagrange_residual_gradient(const objective& f, const fixed_vector& p) {
    const lagrange_terms q = terms(f, p);
    const second_partials h = hessian_at(f.problem, q.x1, q.x2, f.counts);
    const double t1 = q.t1, t2 = q.t2;
    // The derivatives of t1 and t2 in x: the Hessian of f plus the second
    // derivatives of the constraints (only the quadratic one has any).
    double e1 = t1 * (h.h11 - 2 * q.l[4] * q.a[4]) + h.h12 * t2;
    double e2 = h.h12 * t1 + h.h22 * t2;
    if (q.on[1]) e1 += q.w[1] * q.w[1] * q.a[1] * q.g[1], e2 += q.w[1] * q.w[1] * q.b[1] * q.g[1];
    if (q.on[2]) e1 += q.w[2] * q.w[2] * q.a[2] * q.g[2];
    if (q.on[3]) e2 += q.w[3] * q.w[3] * q.b[3] * q.g[3];
    if (q.on[4]) e1 -= 2 * q.w[4] * q.w[4] * q.a[4] * q.x1 * q.g[4], e2 -= q.w[4] * q.w[4] * q.b[4] * q.g[4];

    fixed_vector r;
    r.count = p.count;
    set_packed(r, 1, 2 * e1);
    set_packed(r, 2, 2 * e2);
    auto g2 = [&](int k) { return q.g[k] * q.g[k]; };
    if (q.on[1]) set_packed(r, q.pos[1], 2 * (q.z[1] * g2(1) + q.a[1] * t1 + q.b[1] * t2));
    if (q.on[2]) set_packed(r, q.pos[2], 2 * (q.z[2] * g2(2) + q.a[2] * t1));
    if (q.on[3]) set_packed(r, q.pos[3], 2 * (q.z[3] * g2(3) + q.b[3] * t2));
    if (q.on[4]) set_packed(r, q.pos[4], 2 * (q.z[4] * g2(4) - 2 * q.a[4] * q.x1 * t1 - q.b[4] * t2));
    return r;
}

fixed_vector lagrange_gradient(const objective& f, const fixed_vector& p) {
    const constraint_terms q = constraints(f.layout, p);
    const double x1 = q.x1, x2 = q.x2;
    const first_partials grad = gradient_at(f.problem, x1, x2, f.counts);
    double e1 = grad.g1;
    double e2 = grad.g2;
    if (q.on[1]) e1 += q.l[1] * q.a[1], e2 += q.l[1] * q.b[1];
    if (q.on[2]) e1 += q.l[2] * q.a[2];
    if (q.on[3]) e2 += q.l[3] * q.b[3];
    if (q.on[4]) e1 += 2 * q.l[4] * q.a[4] * x1, e2 += q.l[4] * q.b[4];

    fixed_vector r;
    r.count = p.count;
    set_packed(r, 1, e1);
    set_packed(r, 2, e2);
    if (q.on[1]) set_packed(r, q.pos[1], q.w[1] * (q.a[1] * x1 + q.b[1] * x2 + q.c[1]));
    if (q.on[2]) set_packed(r, q.pos[2], q.w[2] * (q.a[2] * x1 + q.c[2]));
    if (q.on[3]) set_packed(r, q.pos[3], q.w[3] * (q.b[3] * x2 + q.c[3]));
    if (q.on[4]) set_packed(r, q.pos[4], q.w[4] * (q.a[4] * x1 * x1 + q.b[4] * x2 + q.c[4]));
    return r;
}

fixed_matrix lagrange_hessian(const objective& f, const fixed_vector& p) {
    const constraint_terms q = constraints(f.layout, p);
    const double x1 = q.x1, x2 = q.x2;
    const second_partials h = hessian_at(f.problem, x1, x2, f.counts);
    fixed_matrix m;
    m.rows = m.cols = p.count;
    const int n = active_count(p);
    auto set = [&](int i, int j, double v) {
        if (i >= 1 && i <= n && j >= 1 && j <= n) m(i, j) = v;
    };
    set(1, 1, h.h11 + (q.on[4] ? 2 * q.l[4] * q.a[4] : 0));
    set(1, 2, h.h12);
    set(2, 1, h.h12);
    set(2, 2, h.h22);
    // The rows of x1 and x2 against the multipliers, and each multiplier's
    // row: its constraint's derivatives times w, and d w / d lambda times the
    // constraint on the diagonal.
    const double dx1[5] = {0, q.a[1], q.a[2], 0, 2 * q.a[4] * x1};
    const double dx2[5] = {0, q.b[1], 0, q.b[3], q.b[4]};
    const double value[5] = {0, q.a[1] * x1 + q.b[1] * x2 + q.c[1], q.a[2] * x1 + q.c[2],
                             q.b[3] * x2 + q.c[3], q.a[4] * x1 * x1 + q.b[4] * x2 + q.c[4]};
    for (int k = 1; k <= 4; ++k) {
        if (!q.on[k]) continue;
        const int pk = q.pos[k];
        set(1, pk, dx1[k]);
        set(2, pk, dx2[k]);
        set(pk, 1, q.w[k] * dx1[k]);
        set(pk, 2, q.w[k] * dx2[k]);
        set(pk, pk, q.s[k] * value[k]);
    }
    return m;
}

fixed_vector anti_gradient(const objective& f, const fixed_vector& x) {
    if (!f.constrained()) return vec_scale(target_gradient(f.problem, x, f.counts), -1.0);
    return vec_scale(lagrange_residual_gradient(f, x), -1.0);
}

const constraint_record& constraint_set::record(int slot) const {
    switch (slot) {
        case linear_slot: return linear;
        case x1_bound_slot: return x1_bound;
        case x2_bound_slot: return x2_bound;
        default: return quadratic;
    }
}

constraint_record& constraint_set::record(int slot) {
    return const_cast<constraint_record&>(std::as_const(*this).record(slot));
}

void set_constraints(constraint_set& constraints, std::span<const constraint_entry> entries) {
    constraints.active = 0;
    for (const constraint_entry& c : entries) {
        const int slot = slot_of(c.flag);
        if (slot == 0) continue;
        constraints.active |= c.flag;
        constraint_record& record = constraints.record(slot);
        record = c.record;
        if (c.flag == x1_bound_flag || c.flag == x2_bound_flag) record.b = record.z = 0.0;
        constraints.is_equality[slot] = c.equality;
    }
}

constraint_line_table line_table_of(const constraint_set& constraints) {
    constraint_line_table table{};
    for (int r = 0; r < line_table_rows; ++r) {
        const int i = r - 12;
        if (constraints.active & linear_flag) {
            const constraint_record& k = constraints.linear;
            table[r][0] = (k.z - k.b * i - k.c) / k.a;
        }
        if (constraints.active & quadratic_flag) {
            const constraint_record& k = constraints.quadratic;
            const double t = (i * i * i) / 250.0;
            table[r][1] = (k.z - k.a * sqr(t) - k.c) / k.b;
        }
    }
    return table;
}

}  // namespace relieflab
