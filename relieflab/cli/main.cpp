// relieflab-run: runs one method of relieflab on one test function without
// the window and prints the iteration log, for reports and reproducible runs.
//
// Standard output holds the log, with the build figures before it and the
// step count after it; with --csv it holds exactly one CSV table, and the
// build figures and the step count go to standard error. Notices about the
// run (a step limit reached, constraints ignored, a breakdown of the
// arithmetic) and messages always go to standard error.
//
// Exit status: 0 after a run (or a build), 1 when the surface cannot be
// built, 2 for a bad command line.

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "cli/options.h"
#include "numeric/number_format.h"
#include "numeric/problem.h"
#include "numeric/program_info.h"
#include "numeric/runs.h"
#include "numeric/state.h"
#include "view/mesh/surface.h"

namespace relieflab::cli {
namespace {

bool IsSimplexMethod(const Options& o) { return o.method && (*o.method == 5 || *o.method == 6); }

// The build figures, one "name: value" line each: on standard output, or
// with --csv on standard error in full precision.
void PrintBuild(bool csv) {
    std::ostream& out = csv ? std::cerr : std::cout;
    auto line = [&out](const char* name, const std::string& value) { out << name << ": " << value << '\n'; };
    auto general = [csv](double v) {
        if (csv) return FullPrecisionText(v);
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.15g", v);
        return std::string(buf);
    };
    line("Centre", general(MeshCentre.X1) + " " + general(MeshCentre.X2));
    line("ExtentX1", general(ExtentX1));
    line("ExtentX2", general(ExtentX2));
    line("TopLevel", general(TopLevel));
    line("RingCount", std::to_string(RingCount));
    line("GridStep", general(GridStep));
}

// One line per record 0..StepCount in the step table's formats: x1 and x2
// with 6 significant digits and 4 decimals, F and the norm with 8 and 6.
void PrintLog(bool csv, bool withSimplices) {
    if (csv) {
        std::cout << "index,x1,x2,f,grad_norm,note";
        if (withSimplices) std::cout << ",v1_x1,v1_x2,v2_x1,v2_x2,v3_x1,v3_x2";
        std::cout << '\n';
    }
    const char sep = csv ? ',' : '\t';
    for (std::int32_t i = 0; i <= StepCount && i < StepLogSize; ++i) {
        const TStepRecord& r = StepLog[static_cast<std::size_t>(i)];
        std::cout << i << sep;
        if (csv) {
            std::cout << FullPrecisionText(r.X1) << sep << FullPrecisionText(r.X2) << sep
                      << FullPrecisionText(r.F) << sep << FullPrecisionText(r.GradNorm) << sep << r.Note;
        } else {
            std::cout << FixedNumberText(r.X1, 6, 4) << sep << FixedNumberText(r.X2, 6, 4) << sep
                      << FixedNumberText(r.F, 8, 6) << sep << FixedNumberText(r.GradNorm, 8, 6) << sep
                      << r.Note;
        }
        if (withSimplices) {
            // Only the steps have a triangle; the final record has none.
            const bool has = i < SimplexCount;
            for (const TVector& v : SimplexLog[static_cast<std::size_t>(i)])
                for (int k = 1; k <= 2; ++k) std::cout << sep << (has ? FullPrecisionText(v(k)) : "");
        }
        std::cout << '\n';
    }
    (csv ? std::cerr : std::cout) << "StepCount: " << StepCount << '\n';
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
    if (options.method) {
        MethodKind = *options.method;
        RunMethod(MethodKind, StartPoint(options));
    }
    PrintLog(options.csv, options.csv && IsSimplexMethod(options));
    if (options.method) {
        const std::string notice = RunNotice(MethodKind);
        if (!notice.empty()) std::cerr << notice << '\n';
    }
    return 0;
}

}  // namespace
}  // namespace relieflab::cli

int main(int argc, char** argv) {
    if (const auto status =
            relieflab::AnswerProgramInfo(argc, argv, {"relieflab-run", LABS_VERSION, relieflab::cli::UsageText}, std::cout))
        return *status;
    std::vector<std::string> args(argv + 1, argv + argc);
    return relieflab::cli::Main(args);
}
