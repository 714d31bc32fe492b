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
// With --compare standard output holds the comparison of all seven methods
// instead of a log: an aligned table, or with --csv one CSV table.
//
// Exit status: 0 after a run, a comparison or a build, 1 when the surface
// cannot be built, 2 for a bad command line.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "cli/options.h"
#include "numeric/compare.h"
#include "numeric/csv_table.h"
#include "numeric/known_minima.h"
#include "numeric/number_format.h"
#include "numeric/problem.h"
#include "numeric/program_info.h"
#include "numeric/runs.h"
#include "numeric/state.h"
#include "view/mesh/surface.h"

namespace relieflab::cli {
namespace {

bool IsSimplexRun(const Options& o) { return o.method && IsSimplexMethod(*o.method); }

// The build figures, one "name: value" line each: on standard output, or
// with --csv on standard error in full precision.
void PrintBuild(bool csv) {
    std::ostream& out = csv ? std::cerr : std::cout;
    auto line = [&out](const char* name, const std::string& value) { out << name << ": " << value << '\n'; };
    auto general = [csv](double v) { return csv ? FullPrecisionText(v) : GeneralNumberText(v, 15); };
    line("Centre", general(MeshCentre.X1) + " " + general(MeshCentre.X2));
    line("ExtentX1", general(ExtentX1));
    line("ExtentX2", general(ExtentX2));
    line("TopLevel", general(TopLevel));
    line("RingCount", std::to_string(RingCount));
    line("GridStep", general(GridStep));
}

// One line per record 0..StepCount in the step table's formats: x1 and x2
// with 6 significant digits and 4 decimals, F and the norm with 8 and 6;
// with --csv the log's CSV table.
void PrintLog(bool csv, bool withSimplices) {
    if (csv) {
        WriteLogCsv(std::cout, withSimplices);
    } else {
        for (std::int32_t i = 0; i <= StepCount && i < StepLogSize; ++i) {
            const TStepRecord& r = StepLog[static_cast<std::size_t>(i)];
            std::cout << i << '\t' << FixedNumberText(r.X1, 6, 4) << '\t' << FixedNumberText(r.X2, 6, 4)
                      << '\t' << FixedNumberText(r.F, 8, 6) << '\t' << FixedNumberText(r.GradNorm, 8, 6)
                      << '\t' << r.Note << '\n';
        }
    }
    (csv ? std::cerr : std::cout) << "StepCount: " << StepCount << '\n';
}

// One row per method: steps, nf, ng, nh, the final point, f, |grad f|, the
// distance to the nearest known minimum, how the run ended, the time in
// milliseconds. CSV in full precision (an empty distance when no minimum is
// known); otherwise columns aligned with blanks, the numbers in 8 (points,
// values) or 3 (norms, distances) significant digits.
void PrintComparison(const std::vector<MethodResult>& rows, bool csv) {
    const bool known = FunctionMinima().Count > 0;
    if (csv) {
        WriteComparisonCsv(std::cout, rows, known);
        return;
    }
    const std::vector<std::string> heading = {"method",   "name",  "steps",  "nf", "ng",
                                              "nh",       "x1",    "x2",     "f",  "grad_norm",
                                              "distance", "ended", "time_ms"};
    std::vector<std::vector<std::string>> table;
    for (const MethodResult& r : rows) {
        auto number = [](double v, int digits) { return GeneralNumberText(v, digits); };
        table.push_back({std::to_string(r.Method), std::string(MethodKey(r.Method)), std::to_string(r.Steps),
                         std::to_string(r.Counts.Values), std::to_string(r.Counts.Gradients),
                         std::to_string(r.Counts.Hessians), number(r.X1, 8), number(r.X2, 8), number(r.F, 8),
                         number(r.GradNorm, 3), known ? number(r.Distance, 3) : "-", ComparisonEnded(r),
                         GeneralNumberText(r.Seconds * 1e3, 3)});
    }
    // Text columns flush left, numbers flush right.
    std::vector<std::size_t> width(heading.size());
    for (std::size_t c = 0; c < heading.size(); ++c) width[c] = heading[c].size();
    for (const auto& row : table)
        for (std::size_t c = 0; c < row.size(); ++c) width[c] = std::max(width[c], row[c].size());
    auto left = [](std::size_t c) { return c == 1 || c == 11; };
    auto print = [&](const std::vector<std::string>& row) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c) {
            const std::string pad(width[c] - row[c].size(), ' ');
            if (c) line += "  ";
            line += left(c) ? row[c] + pad : pad + row[c];
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        std::cout << line << '\n';
    };
    print(heading);
    for (const auto& row : table) print(row);
}

int Main(const std::vector<std::string>& args) {
    Options options;
    try {
        options = ParseOptions(args);
    } catch (const UsageError& e) {
        std::cerr << "relieflab-run: " << e.what() << '\n';
        return 2;
    }
    if (options.help) {
        std::cout << UsageText;
        return 0;
    }

    ResetState();
    ApplyOptions(options);
    SetSingularMatrixHook([](std::string_view message) { std::cerr << message << '\n'; });

    if (options.build) {
        const std::string problem = BuildSurface(FuncKind);  // with MethodKind as the window starts: 0
        if (!problem.empty()) {
            std::cerr << problem << '\n';
            return 1;
        }
        PrintBuild(options.csv);
    }
    if (options.compare) {
        PrintComparison(CompareMethods(StartPoint(options)), options.csv);
        return 0;
    }
    if (options.method) {
        MethodKind = *options.method;
        RunMethod(MethodKind, StartPoint(options));
    }
    PrintLog(options.csv, options.csv && IsSimplexRun(options));
    if (options.method) {
        const std::string notice = RunNotice(MethodKind);
        if (!notice.empty()) std::cerr << notice << '\n';
    }
    return 0;
}

}  // namespace
}  // namespace relieflab::cli

int main(int argc, char** argv) {
    if (const auto status = relieflab::AnswerProgramInfo(
            argc, argv, {"relieflab-run", LABS_VERSION, relieflab::cli::UsageText}, std::cout))
        return *status;
    std::vector<std::string> args(argv + 1, argv + argc);
    return relieflab::cli::Main(args);
}
