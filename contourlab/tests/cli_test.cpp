// Runs the real contourlab-run and checks what it prints and how it exits.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "algebra/matrix.h"
#include "functions/function_catalogue.h"
#include "support/runner_process.h"
#include "task/number_text.h"

namespace contourlab {
namespace {

using testing_support::run_result;
using testing_support::split;

run_result run(const std::vector<std::string>& args) { return testing_support::run_runner(args); }

std::string joined(const std::vector<std::string>& args) {
    std::string s;
    for (const auto& a : args) s += a + " ";
    return s;
}

const std::string heading = "\tx1\tx2\tF(x1, x2)\t|Град|\tПрим.";

struct run_case {
    std::vector<std::string> args;
    int status;
    std::string last_line;
    int line_count;  // -1: not checked
    std::string err;
};

TEST(Runner, RunsToTheEndOrToTheStepLimit) {
    const run_case cases[] = {
        // Steepest descent lands on the minimum of the quadratic at once.
        {{"--function", "0", "--method", "0"}, 0, "Вычисление закончено, шагов: 2", 5, ""},
        {{"--function=quadratic", "--method=steepest", "--start=0,0"},
         0,
         "Вычисление закончено, шагов: 2",
         5,
         ""},
        // The first step's length 5 is within a tolerance of 10.
        {{"--function", "0", "--method", "0", "--tolerance", "10"},
         0,
         "Вычисление закончено, шагов: 1",
         4,
         ""},
        {{"--function", "2", "--method", "0", "--start", "-1.2,1", "--max-steps", "10"},
         3,
         "Вычисление",
         13,
         ""},
        {{"--function", "rosenbrock", "--method", "conjugate", "--start", "1e100,1e100"},
         0,
         "",
         -1,
         "contourlab-run: step 43: the run cycled (the point is exactly that of two steps before)\n"},
        // F and its gradient are finite at the start, the first step's line
        // search overflows: the start row, then the message naming the step.
        {{"--function", "rosenbrock", "--method", "conjugate", "--start", "1e500,1e500"},
         1,
         "Функция изображена",
         3,
         "contourlab-run: step 1: floating-point overflow\n"},
        // The first step leaves the extended range: the run diverges, and the
        // gradient for its row cannot be formed either, which is an error.
        {{"--function", "biquadratic", "--method", "conjugate", "--start", "1e600,1e600"},
         1,
         "Вычисление закончено, шагов: 1",
         4,
         "contourlab-run: step 1: the method diverged (an invalid floating-point operation: the new point "
         "is probably beyond the range of numbers)\n"
         "contourlab-run: step 1: |grad F| cannot be computed at the new point (invalid floating-point "
         "operation)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(joined(c.args));
        const run_result r = run(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.err);
        const auto lines = split(r.out, '\n');
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines.front(), heading);
        EXPECT_TRUE(lines[1].starts_with("Старт\t")) << lines[1];
        if (!c.last_line.empty()) {
            EXPECT_EQ(lines.back(), c.last_line);
        } else {
            EXPECT_TRUE(lines.back().starts_with("Вычисление закончено, шагов: ")) << lines.back();
        }
        if (c.line_count >= 0) {
            EXPECT_EQ(static_cast<int>(lines.size()), c.line_count);
        }
    }
}

TEST(Runner, SettingsOptionsReachTheMethod) {
    // Explicit defaults change nothing; other values change the run.
    const std::vector<std::string> nm = {"--function", "2", "--method", "6", "--start", "-1.2,1"};
    const std::vector<std::string> ls = {"--function", "2", "--method", "4", "--start", "-1.2,1"};
    auto with = [](std::vector<std::string> a, std::initializer_list<std::string> more) {
        a.insert(a.end(), more);
        return a;
    };
    const std::string nm_default = run(nm).out;
    EXPECT_EQ(run(with(nm, {"--alpha", "1", "--beta", "0.5", "--gamma", "2", "--side", "2"})).out,
              nm_default);
    EXPECT_NE(run(with(nm, {"--side", "0.5"})).out, nm_default);
    EXPECT_NE(run(with(nm, {"--beta", "0.4"})).out, nm_default);
    const std::string ls_default = run(ls).out;
    EXPECT_EQ(
        run(with(ls, {"--search", "iteration", "--segments", "20", "--search-tolerance", "0.0001"})).out,
        ls_default);
    EXPECT_NE(run(with(ls, {"--search", "golden"})).out, ls_default);
    EXPECT_NE(run(with(ls, {"--segments", "100"})).out, ls_default);
    EXPECT_NE(run({"--function", "2", "--method", "5", "--start", "-1.2,1", "--side", "0.5"}).out,
              run({"--function", "2", "--method", "5", "--start", "-1.2,1"}).out);
}

TEST(Runner, NewerMethodsSettingsReachTheMethod) {
    // For each method: its settings at their defaults change nothing, each
    // other value changes the run.
    struct settings_case {
        const char* method;
        const char* start;  // where the run depends on every setting
        std::vector<std::string> defaults;
        std::vector<std::vector<std::string>> changes;
    };
    const settings_case cases[] = {
        {"bfgs", "-1.2,1", {"--search", "iteration"}, {{"--search", "golden"}, {"--segments", "50"}}},
        // From (-1.2, 1) the radius never grows beyond 1; from (-3, 4) it does.
        {"trust-region",
         "-3,4",
         {"--radius", "1", "--max-radius", "100", "--eta", "0.25"},
         {{"--radius", "0.3"}, {"--max-radius", "1.5"}, {"--eta", "0.9"}}},
        {"gradient", "-1.2,1", {"--rate", "0.001"}, {{"--rate", "0.002"}}},
        {"momentum",
         "-1.2,1",
         {"--rate", "0.001", "--momentum", "0.9"},
         {{"--rate", "0.002"}, {"--momentum", "0.5"}}},
        {"nesterov",
         "-1.2,1",
         {"--rate", "0.001", "--momentum", "0.9"},
         {{"--rate", "0.002"}, {"--momentum", "0.5"}}},
        {"adam",
         "-1.2,1",
         {"--rate", "0.05", "--beta1", "0.9", "--beta2", "0.999", "--epsilon", "1e-8"},
         {{"--rate", "0.01"}, {"--beta1", "0.5"}, {"--beta2", "0.9"}, {"--epsilon", "0.1"}}},
    };
    for (const settings_case& c : cases) {
        SCOPED_TRACE(c.method);
        const std::vector<std::string> base = {"--function", "rosenbrock",  "--method", c.method, "--start",
                                               c.start,      "--max-steps", "40",       "--csv"};
        const std::string by_default = run(base).out;
        std::vector<std::string> explicit_defaults = base;
        explicit_defaults.insert(explicit_defaults.end(), c.defaults.begin(), c.defaults.end());
        EXPECT_EQ(run(explicit_defaults).out, by_default);
        for (const auto& change : c.changes) {
            std::vector<std::string> changed = base;
            changed.insert(changed.end(), change.begin(), change.end());
            EXPECT_NE(run(changed).out, by_default) << change[0];
        }
    }
}

struct bad_case {
    std::vector<std::string> args;
    std::string names;  // what the message must name: the option and its value
};

TEST(Runner, BadArgumentsAreNamed) {
    const std::vector<std::string> q = {"--function", "0", "--method", "0"};
    auto with = [](std::vector<std::string> a, std::initializer_list<std::string> more) {
        a.insert(a.end(), more);
        return a;
    };
    const bad_case cases[] = {
        {{"--function", "9", "--method", "0"}, "--function 9"},
        {{"--function", "quad", "--method", "0"}, "--function quad"},
        {{"--method", "0"}, "--function"},
        {{"--function", "0"}, "--method"},
        {{"--function", "0", "--method", "13"}, "--method 13"},
        {{"--function", "0", "--method", "-1"}, "--method -1"},
        {{"--function", "0", "--method"}, "--method"},
        {with(q, {"--start", "1"}), "--start 1"},
        {with(q, {"--start", "a,b"}), "--start a,b"},
        {with(q, {"--start", "1e5000,0"}), "--start 1e5000,0"},
        {with(q, {"--start", "1,2,3"}), "--start 1,2,3"},
        {with(q, {"--tolerance", "-1"}), "--tolerance -1"},
        {with(q, {"--tolerance", "1,5"}), "--tolerance 1,5"},
        {with(q, {"--max-steps", "0"}), "--max-steps 0"},
        {with(q, {"--max-steps", "1.5"}), "--max-steps 1.5"},
        {with(q, {"--search", "golden"}), "--search golden"},
        {with(q, {"--side", "1"}), "--side 1"},
        {with(q, {"--alpha", "1"}), "--alpha 1"},
        {with(q, {"--bogus", "1"}), "--bogus"},
        {with(q, {"--csv=yes"}), "--csv yes"},
        {{"--function", "0", "--method", "1", "--search", "fast"}, "--search fast"},
        {{"--function", "0", "--method", "1", "--segments", "5"}, "--segments 5"},
        {{"--function", "0", "--method", "1", "--segments", "1001"}, "--segments 1001"},
        {{"--function", "0", "--method", "1", "--search", "golden", "--segments", "20"}, "--segments 20"},
        {{"--function", "0", "--method", "1", "--search", "uniform", "--search-tolerance", "0.1"},
         "--search-tolerance 0.1"},
        {{"--function", "0", "--method", "4", "--alpha", "1"}, "--alpha 1"},
        {{"--function", "0", "--method", "5", "--side", "-1"}, "--side -1"},
        {{"--function", "0", "--method", "5", "--gamma", "2"}, "--gamma 2"},
        {{"--function", "0", "--method", "6", "--beta", "x"}, "--beta x"},
        // A search that could never stop, and numbers beyond the extended range.
        {{"--function", "0", "--method", "1", "--search-tolerance", "0"},
         "--search-tolerance 0: must be positive"},
        {{"--function", "0", "--method", "4", "--search-tolerance=-1e-3"}, "--search-tolerance -1e-3"},
        {with(q, {"--tolerance", "1e5000"}), "--tolerance 1e5000: not a finite number"},
        {{"--function", "0", "--method", "6", "--alpha", "-1e5000"}, "--alpha -1e5000"},
        // Arguments that would break the line are shown escaped.
        {with(q, {"--start", "1,\n2"}), "--start \"1,\\n2\""},
        {with(q, {"--new\nline"}), "\"--new\\nline\": unknown option"},
        {{"--function", "0\r", "--method", "0"}, "--function \"0\\r\""},
        // A comparison runs every method, and a setting must suit each.
        {{"--compare", "--function", "0", "--method", "0"}, "--method"},
        {{"--compare=yes", "--function", "0"}, "--compare yes"},
        {{"--compare"}, "--function"},
        {{"--compare", "--function", "0", "--side", "-1"}, "--side -1"},
        {{"--compare", "--function", "0", "--search", "golden", "--segments", "20"}, "--segments 20"},
        // The newer methods' settings: each belongs to its methods and
        // takes what their dialogs take.
        {{"--function", "0", "--method", "newton", "--rate", "0.1"},
         "--rate 0.1: the method newton has no such setting"},
        {{"--function", "0", "--method", "gradient", "--momentum", "0.5"},
         "--momentum 0.5: the method gradient has no such setting"},
        {{"--function", "0", "--method", "momentum", "--beta1", "0.5"}, "--beta1 0.5"},
        {{"--function", "0", "--method", "adam", "--radius", "1"}, "--radius 1"},
        {{"--function", "0", "--method", "gradient", "--rate", "0"}, "--rate 0: must be positive"},
        {{"--function", "0", "--method", "nesterov", "--momentum", "1"},
         "--momentum 1: expected a number from 0 up to (not including) 1"},
        {{"--function", "0", "--method", "adam", "--beta2", "-0.1"}, "--beta2 -0.1"},
        {{"--function", "0", "--method", "adam", "--epsilon", "0"}, "--epsilon 0: must be positive"},
        {{"--function", "0", "--method", "trust-region", "--eta", "1"}, "--eta 1"},
        {{"--function", "0", "--method", "trust-region", "--radius", "200"},
         "--radius 200: larger than the largest radius (100)"},
        {{"--function", "0", "--method", "trust-region", "--max-radius", "0.5"},
         "--max-radius 0.5: smaller than the initial radius (1)"},
        {{"--compare", "--function", "0", "--rate=-1"}, "--rate -1: must be positive"},
        // Negative Nelder-Mead coefficients, refused as the window refuses them.
        {{"--function", "0", "--method", "nelder-mead", "--beta", "-0.5"},
         "--beta -0.5: must not be negative"},
        {{"--compare", "--function", "0", "--gamma", "-2"}, "--gamma -2: must not be negative"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(joined(c.args));
        const run_result r = run(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(r.err.starts_with("contourlab-run: ")) << r.err;
        EXPECT_NE(r.err.find(c.names), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    }
}

// A run that never reaches its tolerance writes its rows as it takes its
// steps and keeps only the newest: its memory does not grow with the steps
// (the whole table of 100000 steps would take some 35 MB).
TEST(Runner, LongRunsKeepTheirMemoryBounded) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator holds freed memory back";
#endif
    for (const bool csv : {false, true}) {
        SCOPED_TRACE(csv ? "csv" : "table");
        std::vector<std::string> args = {"--function",  "rosenbrock", "--method",    "simplex",
                                         "--tolerance", "0",          "--max-steps", "100000"};
        if (csv) args.push_back("--csv");
        const run_result r = testing_support::run_runner(args, false);
        EXPECT_EQ(r.status, 3);
        EXPECT_EQ(r.err, "");
        EXPECT_LT(testing_support::peak_child_memory_kib(), 16 * 1024);
    }
}

// The table streamed row by row is the table the window shows.
TEST(Runner, StreamedTableHasEveryRow) {
    const run_result r =
        run({"--function", "rosenbrock", "--method", "simplex", "--tolerance", "0", "--max-steps", "1000"});
    EXPECT_EQ(r.status, 3);
    const auto lines = split(r.out, '\n');
    ASSERT_EQ(lines.size(), 1003u);  // heading, start, 1000 steps, status
    EXPECT_EQ(lines[0], heading);
    for (int k = 1; k <= 1000; ++k)
        ASSERT_TRUE(lines[static_cast<std::size_t>(k) + 1].starts_with(std::to_string(k) + "\t")) << k;
    EXPECT_EQ(lines.back(), "Вычисление");
}

TEST(Runner, CsvNumbersReadBackExactly) {
    const std::vector<std::string> args = {"--function", "rosenbrock", "--method",    "steepest",
                                           "--start",    "-1.2,1",     "--max-steps", "200"};
    auto csv_args = args;
    csv_args.push_back("--csv");
    const run_result csv = run(csv_args);
    const run_result table = run(args);
    EXPECT_EQ(csv.status, 3);
    const auto lines = split(csv.out, '\n');
    const auto table_lines = split(table.out, '\n');
    ASSERT_EQ(lines.size(), 202u);
    ASSERT_EQ(table_lines.size(), 203u);  // heading, start, 200 steps, status
    EXPECT_EQ(lines[0], "step,x1,x2,f,grad_norm,measure,note,nf,ng,nh");

    const auto rosenbrock = create_function(function_kind::rosenbrock);
    matrix p(2, 1);
    for (std::size_t k = 1; k < lines.size(); ++k) {
        SCOPED_TRACE(lines[k]);
        const auto fields = split(lines[k], ',');
        ASSERT_EQ(fields.size(), 10u);
        EXPECT_EQ(fields[0], std::to_string(k - 1));
        // Steepest descent takes a gradient and a Hessian per step and no
        // value: the counts so far.
        EXPECT_EQ(fields[7], "0");
        EXPECT_EQ(fields[8], std::to_string(k - 1));
        EXPECT_EQ(fields[9], std::to_string(k - 1));
        std::vector<long double> x;
        for (int i = 1; i <= 5; ++i) {
            if (i == 5 && k == 1) {
                EXPECT_EQ(fields[5], "");  // the start row has no measure
                continue;
            }
            const auto v = parse_real(fields[static_cast<std::size_t>(i)]);
            ASSERT_TRUE(v.has_value());
            EXPECT_EQ(format_exact(*v), fields[static_cast<std::size_t>(i)]);
            x.push_back(*v);
        }
        // F of the printed point is exactly the printed F.
        p.set(1, 1, x[0]);
        p.set(2, 1, x[1]);
        EXPECT_EQ(rosenbrock->value(p), x[2]);
        // The table shows the same numbers, rounded to their digits.
        const auto cells = split(table_lines[k], '\t');
        ASSERT_GE(cells.size(), 4u);
        EXPECT_EQ(cells[1], format_general(x[0], '.', 4));
        EXPECT_EQ(cells[3], format_general(x[2], '.', 6));
    }
}

const char* const method_keys[] = {"steepest", "conjugate",   "newton", "newton-general", "dfp",
                                   "simplex",  "nelder-mead", "bfgs",   "trust-region",   "gradient",
                                   "momentum", "nesterov",    "adam"};
constexpr std::size_t methods = std::size(method_keys);

// The CSV rows of a comparison after the heading, split into fields.
std::vector<std::vector<std::string>> comparison_rows(const run_result& r) {
    std::vector<std::vector<std::string>> rows;
    const auto lines = split(r.out, '\n');
    if (lines.empty()) return rows;
    EXPECT_EQ(lines[0], "method,steps,nf,ng,nh,x1,x2,f,grad_norm,distance,end,end_point,time_ms");
    for (std::size_t k = 1; k < lines.size(); ++k) rows.push_back(split(lines[k], ','));
    return rows;
}

// Each row of a comparison is the run of that method alone: its last CSV
// row has the same step number, point and counts.
TEST(RunnerCompare, EachRowIsTheRunOfThatMethodAlone) {
    const std::vector<std::string> problem = {"--function", "rosenbrock", "--start", "-1.2,1", "--csv"};
    std::vector<std::string> args = problem;
    args.insert(args.begin(), "--compare");
    const run_result r = run(args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    const auto rows = comparison_rows(r);
    ASSERT_EQ(rows.size(), methods);
    for (std::size_t m = 0; m < rows.size(); ++m) {
        SCOPED_TRACE(method_keys[m]);
        const auto& row = rows[m];
        ASSERT_EQ(row.size(), 13u);
        EXPECT_EQ(row[0], method_keys[m]);
        EXPECT_EQ(row[10], "tolerance");
        std::vector<std::string> alone_args = problem;
        alone_args.insert(alone_args.end(), {"--method", method_keys[m]});
        const run_result alone = run(alone_args);
        EXPECT_EQ(alone.status, 0);
        const auto last = split(split(alone.out, '\n').back(), ',');
        ASSERT_EQ(last.size(), 10u);
        EXPECT_EQ(row[1], last[0]);  // steps
        EXPECT_EQ(row[5], last[1]);  // x1, x2, f exactly
        EXPECT_EQ(row[6], last[2]);
        EXPECT_EQ(row[7], last[3]);
        EXPECT_EQ(row[8], last[4]);  // |grad F|
        EXPECT_EQ(row[2], last[7]);  // nf, ng, nh
        EXPECT_EQ(row[3], last[8]);
        EXPECT_EQ(row[4], last[9]);
    }
    // Newton lands next to (1, 1).
    EXPECT_LT(std::abs(*parse_real(rows[2][9])), 1e-9L);
}

// The column end_point says what the final point is, whatever the end:
// runs that all end on their tolerance, at a minimum, a maximum, a saddle.
TEST(RunnerCompare, EndPointColumnClassifiesTheFinalPoint) {
    struct end_point_case {
        const char* function;
        const char* start;
        std::vector<std::pair<std::size_t, const char*>> method_points;  // method index, end_point
    };
    const end_point_case cases[] = {
        // The regular simplex and Nelder-Mead stop far from (1, 1), but where
        // the function curves upward.
        {"rosenbrock", "-1.2,1", {{5, "minimum"}, {6, "minimum"}, {7, "minimum"}}},
        // Steepest descent climbs to the local maximum; generalized Newton
        // stays at the start, where F curves downward too.
        {"biquadratic", "0.3,0.2", {{0, "maximum"}, {3, "maximum"}, {4, "minimum"}}},
        // On the axis x1 = 0 the gradient methods keep x1 = 0 and reach the saddle.
        {"biquadratic", "0,1", {{0, "saddle"}, {2, "saddle"}, {5, "minimum"}}},
    };
    for (const end_point_case& c : cases) {
        SCOPED_TRACE(std::string(c.function) + " from " + c.start);
        const run_result r = run({"--compare", "--csv", "--function", c.function, "--start", c.start});
        EXPECT_EQ(r.status, 0);
        const auto rows = comparison_rows(r);
        ASSERT_EQ(rows.size(), methods);
        for (const auto& [m, point] : c.method_points) {
            SCOPED_TRACE(method_keys[m]);
            ASSERT_EQ(rows[m].size(), 13u);
            EXPECT_EQ(rows[m][10], "tolerance");
            EXPECT_EQ(rows[m][11], point);
        }
    }
}

// A single run that reaches its tolerance anywhere but a clean minimum
// says so on the standard error, and still exits as finished; a clean end
// says nothing.
TEST(Runner, AnEndThatIsNoMinimumIsNoticed) {
    struct notice_case {
        std::vector<std::string> args;
        std::string err;
    };
    const notice_case cases[] = {
        {{"--function", "biquadratic", "--method", "steepest", "--start", "0.3,0.2"},
         "contourlab-run: step 11: the end point is a maximum (Hessian eigenvalues -35.78 and -17.89); "
         "F rose from 20.52 to 22; the nearest known minimum is 2.59 away\n"},
        {{"--function", "rosenbrock", "--method", "nelder-mead", "--start", "-1.2,1"},
         "contourlab-run: step 44: the end point is not a stationary point: |grad F| = 7.125 is far above "
         "the tolerance 1E-5 (Hessian eigenvalues 15.81 and 200.3); the nearest known minimum is 1.426 "
         "away\n"},
        {{"--function", "biquadratic", "--method", "newton", "--start", "0,1"},
         "contourlab-run: step 16: the end point is a saddle point (Hessian eigenvalues -41.74 and 71.55); "
         "the nearest known minimum is 1.545 away\n"},
        {{"--function", "rosenbrock", "--method", "bfgs", "--start", "-1.2,1"}, ""},
        {{"--function", "quadratic", "--method", "nelder-mead", "--csv"}, ""},
    };
    for (const notice_case& c : cases) {
        SCOPED_TRACE(c.args[1] + " " + c.args[3]);
        const run_result r = run(c.args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, c.err);
    }
}

TEST(RunnerCompare, SettingsReachEveryMethodThatHasThem) {
    const std::vector<std::string> base = {"--compare", "--csv", "--function", "2", "--start", "-1.2,1"};
    auto without_time = [](const run_result& r) {
        std::vector<std::vector<std::string>> rows = comparison_rows(r);
        for (auto& row : rows) row.pop_back();
        return rows;
    };
    const auto defaults = without_time(run(base));
    std::vector<std::string> side = base;
    side.insert(side.end(), {"--side", "0.5", "--max-steps", "300"});
    std::vector<std::string> limited = base;
    limited.insert(limited.end(), {"--max-steps", "300"});
    const auto with_side = without_time(run(side));
    const auto with_limit = without_time(run(limited));
    ASSERT_EQ(with_side.size(), methods);
    ASSERT_EQ(with_limit.size(), methods);
    // The step limit ends the long runs and only those.
    for (std::size_t m = 0; m < methods; ++m) {
        SCOPED_TRACE(method_keys[m]);
        if (std::stoi(defaults[m][1]) > 300) {
            EXPECT_EQ(with_limit[m][1], "300");
            EXPECT_EQ(with_limit[m][10], "step_limit");
        } else {
            EXPECT_EQ(with_limit[m], defaults[m]);
        }
        // The side is a setting of the two simplex methods only.
        if (m == 5 || m == 6) EXPECT_NE(with_side[m], with_limit[m]);
        else EXPECT_EQ(with_side[m], with_limit[m]);
    }
}

TEST(RunnerCompare, AFaultIsReportedAndTheComparisonGoesOn) {
    // F and its gradient are finite at the start; the first line search of
    // conjugate gradients, DFP and BFGS overflows, and so does the point after
    // the first fixed step of gradient descent, momentum and Nesterov; the
    // other methods run.
    const run_result r = run({"--compare", "--function", "rosenbrock", "--start", "1e500,1e500"});
    EXPECT_EQ(r.status, 0);
    const auto lines = split(r.out, '\n');
    ASSERT_EQ(lines.size(), methods + 1);
    EXPECT_TRUE(lines[0].starts_with("method  ")) << lines[0];
    EXPECT_EQ(
        r.err,
        "contourlab-run: conjugate: step 1: floating-point overflow\n"
        "contourlab-run: dfp: step 1: floating-point overflow\n"
        "contourlab-run: bfgs: step 1: floating-point overflow\n"
        "contourlab-run: gradient: step 1: floating-point overflow\n"
        "contourlab-run: momentum: step 1: floating-point overflow\n"
        "contourlab-run: nesterov: step 1: floating-point overflow\n"
        "contourlab-run: adam: step 3: the run cycled (the point is exactly that of two steps before)\n");
    for (std::size_t m = 0; m < methods; ++m) {
        SCOPED_TRACE(method_keys[m]);
        const bool faults = m == 1 || m == 4 || m == 7 || (m >= 9 && m <= 11);
        // Aligned text: the method, the counts, the end, the time.
        std::istringstream words(lines[m + 1]);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        ASSERT_GE(w.size(), 7u) << lines[m + 1];
        EXPECT_EQ(w[0], method_keys[m]);
        if (faults) {
            EXPECT_EQ(w[1], "0");
            EXPECT_EQ(w[w.size() - 3], "fault");
        } else {
            EXPECT_NE(w[w.size() - 3], "fault");
        }
        // Columns aligned: every row as long as the heading.
        EXPECT_EQ(lines[m + 1].size(), lines[0].size()) << lines[m + 1];
    }
}

// What the runner refuses before computing, and what it says when a
// computation fails: the exit status and the whole message, one English
// line each (the window's own texts never reach the standard error).
TEST(Runner, RefusalsAndFailuresNameWhatFailed) {
    struct failure_case {
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    const failure_case cases[] = {
        // F or its gradient beyond the extended range at the start: no run
        // could take its first step.
        {{"--function", "2", "--method", "0", "--start", "1e4930,-1e4930"},
         2,
         "--start 1e4930,-1e4930: F cannot be computed there (floating-point overflow)"},
        {{"--function", "0", "--method", "nelder-mead", "--start=1e4000,0"},
         2,
         "--start 1e4000,0: F cannot be computed there (floating-point overflow)"},
        {{"--function", "biquadratic", "--method", "newton", "--start", "1e1000,0"},
         2,
         "--start 1e1000,0: |grad F| cannot be computed there (floating-point overflow)"},
        {{"--compare", "--function", "rosenbrock", "--start", "1e4000,0"},
         2,
         "--start 1e4000,0: F cannot be computed there (floating-point overflow)"},
        // A first simplex beyond the range of numbers.
        {{"--function", "0", "--method", "nelder-mead", "--side", "1e4000"},
         2,
         "--side 1e4000: the first simplex of nelder-mead cannot be computed (invalid floating-point "
         "operation)"},
        {{"--compare", "--function", "0", "--side=1e4000"},
         2,
         "--side 1e4000: the first simplex of simplex cannot be computed (invalid floating-point operation)"},
        // A setting the method does not have is named by the method's key.
        {{"--function", "0", "--method", "steepest", "--side", "1"},
         2,
         "--side 1: the method steepest has no such setting"},
        // Level lines: a region beyond the range of numbers, or too small
        // for the walk of the levels to move, fails from the first line.
        {{"--levels", "--function", "1", "--area", "1e4000", "--grid", "10", "--csv"},
         2,
         "--grid 10 --level-steps 30 --area 1e4000 --offset 0,0: the first level line cannot be computed "
         "(invalid floating-point operation)"},
        {{"--levels", "--function", "1", "--area", "1e-4950", "--grid", "10", "--csv"},
         2,
         "--grid 10 --level-steps 30 --area 1e-4950 --offset 0,0: the first level line cannot be computed "
         "(invalid floating-point operation)"},
        {{"--levels", "--function", "rosenbrock", "--area", "1e4000"},
         2,
         "--grid 10000 --level-steps 30 --area 1e4000 --offset 0,0: the first level line cannot be computed "
         "(floating-point overflow)"},
        // Within the roots the runner computes, beyond the points it prints
        // (the whole CSV would be some 500 MB).
        {{"--levels", "--function", "1", "--area", "1e300", "--grid", "425", "--level-steps", "100000",
          "--csv"},
         2,
         "--grid 425 --level-steps 100000 --area 1e300 --offset 0,0: 5959503 points of level lines, more "
         "than the 1048576 the runner prints"},
        // Every option takes its value after '=' too, --levels' among them.
        {{"--levels", "--function=1", "--grid=10", "--area=3.3"},
         0,
         "--grid 10 --level-steps 30 --area 3.3 --offset 0,0: no level line crosses the region"},
        {{"--levels=yes", "--function", "1"}, 2, "--levels yes: takes no value"},
        // A missing option is said alike in every mode.
        {{"--method", "0"}, 2, "--function: missing option"},
        {{"--levels", "--grid", "10"}, 2, "--function: missing option"},
        {{"--levels", "--function", "1", "--csv=1"}, 2, "--csv 1: takes no value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(joined(c.args));
        const run_result r = run(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, "contourlab-run: " + c.err + "\n");
        if (c.status == 2) {
            EXPECT_EQ(r.out, "");
        }
    }
}

// Output that cannot be written is a failure of its own, whatever the run
// did: status 4 and the reason, never a silent 0.
TEST(Runner, UnwritableOutputFailsWithItsReason) {
    const std::vector<std::string> cases[] = {
        {"--function", "2", "--method", "0", "--start", "-1.2,1", "--csv"},
        {"--function", "2", "--method", "0", "--start", "-1.2,1"},
        {"--function", "2", "--method", "simplex", "--tolerance", "0", "--max-steps", "100000"},
        {"--compare", "--function", "0", "--csv"},
        {"--levels", "--function", "0", "--grid", "100"},
        {"--levels", "--function", "2", "--csv"},
        {"--help"},
        {"--version"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(joined(args));
        const run_result r = testing_support::run_runner_into(args, "/dev/full");
        EXPECT_EQ(r.status, 4);
        EXPECT_EQ(r.err, "contourlab-run: the standard output cannot be written: No space left on device\n");
    }
}

}  // namespace
}  // namespace contourlab
