#include "numeric/constraints.h"

#include "numeric/problem.h"

namespace relieflab {

constraint_record linear_constraint = start_linear_constraint;
constraint_record x1_bound = start_x1_bound;
constraint_record x2_bound = start_x2_bound;
constraint_record quad_constraint = start_quad_constraint;
std::uint16_t constraint_flags = 0;
std::array<std::uint8_t, 5> constraint_is_equality = {};
std::array<double, 5> active_a = {};
std::array<double, 5> active_b = {};
std::array<double, 5> active_c = {};
std::array<std::uint8_t, max_dim + 1> packed_index = {not_packed, 1,          2,          not_packed,
                                                      not_packed, not_packed, not_packed, not_packed,
                                                      not_packed, not_packed, not_packed};
double constraint_line_table[line_table_rows][3] = {};

namespace {

// Packed position of extended position k, or 0 when k is not in use.
int packed_position(int k) {
    const int pos = packed_index[k];
    return pos >= 1 && pos < not_packed ? pos : 0;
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

constraint_terms constraints(const fixed_vector& p) {
    constraint_terms q;
    q.x1 = p(1);
    q.x2 = p(2);
    for (int k = 1; k <= 4; ++k) {
        q.pos[k] = packed_position(2 + k);
        q.on[k] = q.pos[k] != 0;
        if (!q.on[k]) continue;
        q.l[k] = p(2 + k);
        q.a[k] = active_a[k];
        q.b[k] = active_b[k];
        q.c[k] = active_c[k];
        const bool equality = constraint_is_equality[k] == 1;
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

lagrange_terms terms(const fixed_vector& p) {
    lagrange_terms q;
    static_cast<constraint_terms&>(q) = constraints(p);
    const first_partials grad = gradient_at(q.x1, q.x2);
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

// Writes value at packed position pos of v when it lies within v's Count.
void set_packed(fixed_vector& v, int pos, double value) {
    if (pos >= 1 && pos <= active_count(v)) v(pos) = value;
}

fixed_vector move_packed(const fixed_vector& p, const fixed_vector& d, double sign) {
    fixed_vector r;
    r.count = p.count;
    for (int k = 1; k <= max_dim; ++k) {
        const int pos = packed_position(k);
        if (pos != 0) r(k) = p(k) + sign * d(pos);
    }
    return r;
}

}  // namespace

fixed_vector constraint_setup(fixed_vector start) {
    fixed_vector p = start;
    for (int k = 3; k <= max_dim; ++k) p(k) = 0.0;
    packed_index.fill(not_packed);
    packed_index[1] = 1;
    packed_index[2] = 2;
    active_a.fill(0.0);
    active_b.fill(0.0);
    active_c.fill(0.0);

    struct entry {
        std::uint16_t flag;
        int slot;
        const constraint_record* record;  // non-owning: one of the four globals
    };
    const entry order[] = {{linear_flag, linear_slot, &linear_constraint},
                           {x1_bound_flag, x1_bound_slot, &x1_bound},
                           {x2_bound_flag, x2_bound_slot, &x2_bound},
                           {quad_flag, quad_slot, &quad_constraint}};
    int next = 2;
    for (const entry& entry : order) {
        if ((constraint_flags & entry.flag) == 0) continue;
        ++next;
        packed_index[2 + entry.slot] = static_cast<std::uint8_t>(next);
        p(2 + entry.slot) = 1.0;
        const constraint_record& r = *entry.record;
        // The boundary of each constraint as entered: the left-hand side
        // minus the right-hand side. 0.0 - C keeps a value of 0 a plain +0.
        switch (entry.slot) {
            case x1_bound_slot:  // A x1 - C
                active_a[entry.slot] = r.a, active_b[entry.slot] = 0.0, active_c[entry.slot] = 0.0 - r.c;
                break;
            case x2_bound_slot:  // A x2 - C
                active_a[entry.slot] = 0.0, active_b[entry.slot] = r.a, active_c[entry.slot] = 0.0 - r.c;
                break;
            default:  // A x1 + B x2 + C - Z, A x1^2 + B x2 + C - Z
                active_a[entry.slot] = r.a, active_b[entry.slot] = r.b, active_c[entry.slot] = r.c - r.z;
                break;
        }
    }
    p.count = static_cast<std::uint8_t>(next);
    return p;
}

fixed_vector pack_point(fixed_vector p) {
    fixed_vector r;
    r.count = p.count;
    for (int k = 1; k <= max_dim; ++k) {
        const int pos = packed_position(k);
        if (pos != 0) r(pos) = p(k);
    }
    return r;
}

fixed_vector add_packed(fixed_vector p, fixed_vector d) { return move_packed(p, d, 1.0); }

fixed_vector subtract_packed(fixed_vector p, fixed_vector d) { return move_packed(p, d, -1.0); }

double lagrange_residual(fixed_vector p) {
    const lagrange_terms q = terms(p);
    double r = sqr(q.t1) + sqr(q.t2);
    for (int k = 1; k <= 4; ++k)
        if (q.on[k]) r = r + sqr(q.g[k]) * sqr(q.w[k]);
    return r;
}

fixed_vector lagrange_residual_gradient(fixed_vector p) {
    const lagrange_terms q = terms(p);
    const second_partials h = hessian_at(q.x1, q.x2);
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

fixed_vector lagrange_gradient(fixed_vector p) {
    const constraint_terms q = constraints(p);
    const double x1 = q.x1, x2 = q.x2;
    const first_partials grad = gradient_at(x1, x2);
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

fixed_matrix lagrange_hessian(fixed_vector p) {
    const constraint_terms q = constraints(p);
    const double x1 = q.x1, x2 = q.x2;
    const second_partials h = hessian_at(x1, x2);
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

void set_constraints(std::span<const constraint_entry> entries) {
    constraint_flags = 0;
    for (const constraint_entry& c : entries) {
        int slot = 0;
        constraint_record* record = nullptr;  // non-owning: one of the four globals
        switch (c.flag) {
            case linear_flag: slot = linear_slot, record = &linear_constraint; break;
            case x1_bound_flag: slot = x1_bound_slot, record = &x1_bound; break;
            case x2_bound_flag: slot = x2_bound_slot, record = &x2_bound; break;
            case quad_flag: slot = quad_slot, record = &quad_constraint; break;
            default: continue;
        }
        constraint_flags |= c.flag;
        *record = c.record;
        if (c.flag == x1_bound_flag || c.flag == x2_bound_flag) record->b = record->z = 0.0;
        constraint_is_equality[slot] = c.equality ? 1 : 0;
    }
    build_constraint_line_table();
}

void build_constraint_line_table() {
    for (auto& row : constraint_line_table)
        for (double& cell : row) cell = 0.0;
    for (int r = 0; r < line_table_rows; ++r) {
        const int i = r - 12;
        if (constraint_flags & linear_flag) {
            const constraint_record& k = linear_constraint;
            constraint_line_table[r][0] = (k.z - k.b * i - k.c) / k.a;
        }
        if (constraint_flags & quad_flag) {
            const constraint_record& k = quad_constraint;
            const double t = (i * i * i) / 250.0;
            constraint_line_table[r][1] = (k.z - k.a * sqr(t) - k.c) / k.b;
        }
    }
}

}  // namespace relieflab
