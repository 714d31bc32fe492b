/*
 * Puts every global setting back to its start value: no function, method 0, start coefficients,
 * tolerance and search steps 0.001, no constraint active, logs cleared.
 */
#include "numeric/state.h"

namespace relieflab {

void reset_state() {
    func_kind = func_none;
    method_kind = 0;
    quad_coef = start_quad_coef;
    biquad_coef = start_biquad_coef;
    rosen_coef = start_rosen_coef;
    epsilon = 0.001;
    line_search_kind = 0;
    line_search_step = {0.001, 0.001, 0.001};

    linear_constraint = start_linear_constraint;
    x1_bound = start_x1_bound;
    x2_bound = start_x2_bound;
    quad_constraint = start_quad_constraint;
    constraint_flags = 0;
    constraint_is_equality.fill(0);
    active_a.fill(0.0);
    active_b.fill(0.0);
    active_c.fill(0.0);
    // Only positions 1 and 2 (x1, x2) map to themselves; every other position is unpacked.
    packed_index.fill(not_packed);
    packed_index[1] = 1;
    packed_index[2] = 2;
    for (auto& row : constraint_line_table)
        for (double& cell : row) cell = 0.0;

    clear_step_log();
    simplex_log.fill(simplex{});
}

}  // namespace relieflab
