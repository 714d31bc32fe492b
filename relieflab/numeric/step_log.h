#pragma once
// The iteration log that every run fills and the window plays back.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "numeric/problem.h"
#include "numeric/texts.h"
#include "numeric/vectors.h"

namespace relieflab {

// Notes of the steps.
constexpr std::string_view note_start = "0";
constexpr std::string_view note_reduction = RELIEFLAB_TR_NOOP("relieflab::Names", "редукция");
constexpr std::string_view note_expansion = RELIEFLAB_TR_NOOP("relieflab::Names", "растяжение");
constexpr std::string_view note_contraction = RELIEFLAB_TR_NOOP("relieflab::Names", "сжатие");
// The trust region: whether the step was accepted and how the radius
// changed, or why no step could be taken.
constexpr std::string_view note_accepted_grown = RELIEFLAB_TR_NOOP("relieflab::Names", "принят; Δ↑");
constexpr std::string_view note_accepted_kept = RELIEFLAB_TR_NOOP("relieflab::Names", "принят; Δ=");
constexpr std::string_view note_accepted_shrunk = RELIEFLAB_TR_NOOP("relieflab::Names", "принят; Δ↓");
constexpr std::string_view note_rejected = RELIEFLAB_TR_NOOP("relieflab::Names", "отклонен; Δ↓");
constexpr std::string_view note_no_decrease = RELIEFLAB_TR_NOOP("relieflab::Names", "нет убывания");
constexpr std::string_view note_step_lost = RELIEFLAB_TR_NOOP("relieflab::Names", "шаг < округления");
// BFGS kept its matrix: the step broke the curvature condition s'y > 0.
constexpr std::string_view note_update_skipped = RELIEFLAB_TR_NOOP("relieflab::Names", "sᵀy ≤ 0: H та же");

struct step_record {
    double x1 = 0;
    double x2 = 0;
    double f = 0;          // target_value of the point (the plain function)
    double grad_norm = 0;  // the norm column; which norm depends on the method
    // Non-owning: always one of the note_* literals above or empty.
    std::string_view note;
};

using simplex = std::array<fixed_vector, 3>;  // best, second, vertex changed by the step

constexpr int step_log_size = 100001;  // indices 0..100000

// How the last run ended.
enum class run_stop {
    none,             // no run since the log was cleared
    tolerance,        // the progress measure met the tolerance
    step_limit,       // the run's step limit ended it first
    singular_matrix,  // Newton's matrix could not be inverted
    not_finite,       // the measure became NaN: the arithmetic broke down
};

// The log of one run: 7 MB of records and up to 26 MB of triangles, so it
// lives on the heap, one per owner (a window's session, the runner, a
// comparison), and every run clears and rewrites it in place.
struct step_log {
    std::array<step_record, step_log_size> records;
    // record_counts[i]: the evaluations the run had made when it wrote
    // record i (the last record of a run holds the run's totals, see
    // run_method). Kept beside the records, not in them, so that clearing
    // the whole log costs no more than the records; like the records,
    // entries 0..step_count are the run's.
    std::array<eval_counts, step_log_size> record_counts;
    // The triangle after each step of a simplex method; entries
    // 0..simplex_count-1 are the last run's (0 after a gradient method).
    // It grows as the simplex runs write it and never shrinks; clear()
    // resets the count, not the triangles.
    std::vector<simplex> simplices;
    // The trust region's radius at each record: that of the step which
    // leaves the record's point (at the last record, the radius after the
    // last step); entries 0..region_count-1 are the last run's (0 after any
    // other method). It grows and is reset like the triangles.
    std::vector<double> regions;
    std::int32_t region_count = 0;
    // After a run: the index of the last record it wrote (records
    // 0..step_count).
    std::int32_t step_count = 0;
    std::int32_t simplex_count = 0;
    run_stop stop = run_stop::none;  // how the run that wrote the log ended
    // The evaluations of the function, its gradient and its Hessian that the
    // run which writes the log has made so far; its totals afterwards.
    eval_counts counts;

    // Zeroes every record (numbers 0, empty note) and the counts of the
    // records the last run wrote; step_count, simplex_count and counts 0,
    // stop none.
    void clear();
    // records[index], or a scratch record that is no part of the log when
    // index lies outside 0..step_log_size-1: no computed index reaches past
    // the array.
    step_record& record_at(std::int32_t index);
    // record_counts[index], or a scratch entry outside the array.
    eval_counts& record_counts_at(std::int32_t index);

private:
    step_record scratch_record_;
    eval_counts scratch_counts_;
};

// Writes x at log.step_count: x1, x2, f = target_value(x), the given norm
// and the evaluations counted so far. f is written for the table only and is
// not counted. The note of the record is kept.
void log_step(step_log& log, const problem& p, const fixed_vector& x, double grad_norm);

}  // namespace relieflab
