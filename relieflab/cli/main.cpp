// relieflab-run: runs one method of relieflab on one test function without
// the window and prints the iteration log, for reports and reproducible runs.
//
// Standard output holds the log, with the build figures before it and the
// step count after it; with --csv it holds exactly one CSV table (each
// record with the evaluations counted when it was written), and the build
// figures and the step count go to standard error. Notices about the run
// (a step limit reached, constraints ignored, a breakdown of the
// arithmetic) and messages always go to standard error.
//
// With --compare standard output holds the comparison of all thirteen methods
// instead of a log: an aligned table, or with --csv one CSV table.
//
// Every message on standard error is English and starts with
// "relieflab-run: ".
//
// Exit status: 0 after a run, a comparison or a build, 1 when the surface
// cannot be built, 2 for a bad command line, 4 when standard output could
// not be written (whatever else happened).

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "cli/options.h"
#include "cli/runner_messages.h"
#include "numeric/compare.h"
#include "numeric/csv_table.h"
#include "numeric/known_minima.h"
#include "numeric/number_format.h"
#include "numeric/problem.h"
#include "numeric/program_info.h"
#include "numeric/runs.h"
#include "numeric/session.h"
#include "numeric/standard_output.h"
#include "numeric/surface.h"

namespace relieflab::cli {
namespace {

bool is_simplex_run(const runner_options& o) { return o.method && is_simplex_method(*o.method); }

// The build figures, one "name: value" line each: on standard output, or
// with --csv on standard error in full precision.
void print_build(const surface_samples& surface, bool csv, std::ostream& standard) {
    std::ostream& out = csv ? std::cerr : standard;
    auto line = [&out](const char* name, const std::string& value) { out << name << ": " << value << '\n'; };
    auto general = [csv](double v) { return csv ? full_precision_text(v) : general_number_text(v, 15); };
    line("Centre", general(surface.centre.x1) + " " + general(surface.centre.x2));
    line("ExtentX1", general(surface.extent_x1));
    line("ExtentX2", general(surface.extent_x2));
    line("TopLevel", general(surface.top_level));
    line("RingCount", std::to_string(surface.ring_count));
    line("GridStep", general(surface.grid_step));
}

// One line per record 0..step_count in the step table's formats: x1 and x2
// with 6 significant digits and 4 decimals, F and the norm with 8 and 6;
// with --csv the log's CSV table.
void print_log(const step_log& log, bool csv, bool with_simplices, std::ostream& out) {
    if (csv) {
        write_log_csv(out, log, with_simplices);
    } else {
        for (std::int32_t i = 0; i <= log.step_count && i < step_log_size; ++i) {
            const step_record& r = log.records[static_cast<std::size_t>(i)];
            out << i << '\t' << fixed_number_text(r.x1, 6, 4) << '\t' << fixed_number_text(r.x2, 6, 4) << '\t'
                << fixed_number_text(r.f, 8, 6) << '\t' << fixed_number_text(r.grad_norm, 8, 6) << '\t'
                << r.note << '\n';
        }
    }
    (csv ? std::cerr : out) << "StepCount: " << log.step_count << '\n';
}

// One row per method: steps, nf, ng, nh, the final point, f, |grad f|, the
// distance to the nearest known minimum, how the run ended, what its end
// point is, the time in milliseconds. CSV in full precision (an empty distance when no minimum is
// known); otherwise columns aligned with blanks, the numbers in 8 (points,
// values) or 3 (norms, distances) significant digits.
void print_comparison(const std::vector<method_result>& rows, bool known, bool csv, std::ostream& out) {
    if (csv) {
        write_comparison_csv(out, rows, known);
        return;
    }
    const std::vector<std::string> heading = {"method",   "name",  "steps",     "nf",     "ng",
                                              "nh",       "x1",    "x2",        "f",      "grad_norm",
                                              "distance", "ended", "end_point", "time_ms"};
    std::vector<std::vector<std::string>> table;
    for (const method_result& r : rows) {
        auto number = [](double v, int digits) { return general_number_text(v, digits); };
        table.push_back({std::to_string(row_of(r.method)), std::string(method_key(r.method)),
                         std::to_string(r.steps), std::to_string(r.counts.values),
                         std::to_string(r.counts.gradients), std::to_string(r.counts.hessians),
                         number(r.x1, 8), number(r.x2, 8), number(r.f, 8), number(r.grad_norm, 3),
                         known ? number(r.distance, 3) : "-", comparison_ended(r), comparison_end_point(r),
                         general_number_text(r.seconds * 1e3, 3)});
    }
    // Text columns flush left, numbers flush right.
    std::vector<std::size_t> width(heading.size());
    for (std::size_t c = 0; c < heading.size(); ++c) width[c] = heading[c].size();
    for (const auto& row : table)
        for (std::size_t c = 0; c < row.size(); ++c) width[c] = std::max(width[c], row[c].size());
    auto left = [](std::size_t c) { return c == 1 || c == 11 || c == 12; };
    auto print = [&](const std::vector<std::string>& row) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c) {
            const std::string pad(width[c] - row[c].size(), ' ');
            if (c) line += "  ";
            line += left(c) ? row[c] + pad : pad + row[c];
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out << line << '\n';
    };
    print(heading);
    for (const auto& row : table) print(row);
}

void notice(std::string_view text) { std::cerr << message_prefix << text << '\n'; }

int main(const std::vector<std::string>& args, std::ostream& out) {
    runner_options options;
    try {
        options = parse_options(args);
    } catch (const usage_error& e) {
        notice(e.what());
        return 2;
    }
    if (options.help) {
        out << usage_text;
        return 0;
    }

    session s;
    apply_options(options, s);
    const run_hooks hooks{[](std::string_view) { notice(singular_matrix_notice); }};

    if (options.build) {
        const surface_refusal refused = try_build_surface(s.problem, s.surface(), s.log(), hooks);
        if (refused != surface_refusal::none) {
            notice(surface_refusal_notice(refused));
            return 1;
        }
        print_build(s.surface(), options.csv, out);
    }
    if (options.compare) {
        const bool known = function_minima(s.problem).count > 0;
        print_comparison(compare_methods(s.problem, s.constraints, s.start, s.log()), known, options.csv,
                         out);
        return 0;
    }
    if (options.method) s.run(hooks);
    print_log(s.log(), options.csv, options.csv && is_simplex_run(options), out);
    if (options.method)
        for (const std::string& text : run_notices(s.settings(), s.log())) notice(text);
    return 0;
}

}  // namespace
}  // namespace relieflab::cli

int main(int argc, char** argv) {
    relieflab::standard_output output;
    auto status = relieflab::answer_program_info(
        argc, argv, {"relieflab-run", LABS_VERSION, relieflab::cli::usage_text}, output.stream());
    if (!status)
        status = relieflab::cli::main(std::vector<std::string>(argv + 1, argv + argc), output.stream());
    // Whatever the run did, output that did not reach its file is a failure
    // of its own: a script must not take a truncated table for a whole one.
    if (const std::string reason = output.finish(); !reason.empty()) {
        std::cerr << relieflab::cli::message_prefix << "the standard output cannot be written: " << reason
                  << '\n';
        return 4;
    }
    return *status;
}
