// Runs the real relieflab-run and checks its exit codes, messages and output
// against runs of the same problems in this process.

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "numeric/compare.h"
#include "numeric/constraints.h"
#include "numeric/csv_table.h"
#include "numeric/number_format.h"
#include "numeric/playback.h"
#include "numeric/runs.h"
#include "numeric_fixture.h"

#ifndef RUNNER_PATH
#error "RUNNER_PATH must name the relieflab-run executable"
#endif

namespace relieflab {
namespace {

// exit_code is the runner's exit status when it ended normally and -1 when it did not, for
// instance when a signal stopped it.
struct Result {
    int exit_code = -1;
    std::string out, err;
};

// Wraps s in single quotes for the shell and writes each embedded quote as '\'' (close, escaped
// quote, reopen), so it's becomes 'it'\''s' and an argument holding spaces or newlines reaches the
// runner as one word.
std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the runner with its standard output sent to `out_path` when one is
// given (a device such as /dev/full; r.out stays empty), else read into
// r.out.
Result run_runner(const std::vector<std::string>& args, const std::string& out_path = {}) {
    // The file names carry the process id, so test processes running at once do not share them;
    // within one process every call reuses the same names, so calls must not overlap.
    const std::string base = ::testing::TempDir() + "relieflab_cli_" + std::to_string(::getpid());
    const std::string out = out_path.empty() ? base + ".out" : out_path;
    std::string command = quote(RUNNER_PATH);
    for (const std::string& a : args) command += " " + quote(a);
    // Standard output and standard error go to separate files so each can be checked on its own.
    command += " >" + quote(out) + " 2>" + quote(base + ".err");
    // std::system runs the command through the shell; a runner stopped by a signal has no exit
    // status and is recorded as -1.
    const int status = std::system(command.c_str());
    Result r;
    r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Only a temporary file of its own is read and removed; a given device such as /dev/full is
    // left alone and r.out stays empty.
    if (out_path.empty()) {
        r.out = read_file(out);
        std::remove(out.c_str());
    }
    r.err = read_file(base + ".err");
    std::remove((base + ".err").c_str());
    return r;
}

// Splits at newlines; a final newline adds no empty line, so "a\nb\n" gives two lines, while an
// empty line in the middle is kept.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Unlike the line split, a trailing separator yields a final empty field: "a,,b," gives a, empty,
// b, empty. Table lines end in a tab, so their sixth field, the note, is present but empty when
// there is none.
std::vector<std::string> fields_of(const std::string& line, char sep) {
    std::vector<std::string> fields;
    std::size_t begin = 0;
    while (true) {
        const std::size_t end = line.find(sep, begin);
        fields.push_back(line.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
        if (end == std::string::npos) return fields;
        begin = end + 1;
    }
}

struct BadCase {
    std::vector<std::string> args;
    std::string mentions;  // the option and value the message must name
};

// gtest calls PrintTo to show the parameter in a failure message; the arguments are printed joined
// by spaces.
void PrintTo(const BadCase& c, std::ostream* os) {
    for (const std::string& a : c.args) *os << a << ' ';
}

class BadArguments : public ::testing::TestWithParam<BadCase> {};

// A refused argument must give status 2, nothing on standard output and exactly one line on
// standard error naming what was wrong.
TEST_P(BadArguments, ExitTwoWithOneLineNamingTheOption) {
    const BadCase& c = GetParam();
    const Result r = run_runner(c.args);
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_TRUE(r.out.empty()) << r.out;
    const auto lines = lines_of(r.err);
    ASSERT_EQ(lines.size(), 1u) << r.err;
    std::istringstream words(c.mentions);
    // mentions is split at spaces and each word is looked for on its own, so "--function 3" needs
    // both words somewhere in the line, not side by side.
    for (std::string word; words >> word;) EXPECT_NE(lines[0].find(word), std::string::npos) << lines[0];
}

// Unknown function or method numbers and names, a number with a leading zero, missing required
// options or values, malformed starts, coefficients and constraints, steps too small to walk,
// newlines inside arguments, and settings given to a method that lacks them; in the last cases the
// message must name both the option and the method.
INSTANTIATE_TEST_SUITE_P(
    Table, BadArguments,
    ::testing::Values(
        BadCase{{"--function", "3", "--method", "1"}, "--function 3"},
        BadCase{{"--function", "cubic", "--method", "1"}, "--function cubic"},
        BadCase{{"--function", "0", "--method", "13"}, "--method 13"},
        BadCase{{"--function", "0", "--method", "-1"}, "--method -1"},
        BadCase{{"--function", "0", "--method", "01"}, "--method 01"},
        BadCase{{"--function", "0"}, "--method"}, BadCase{{"--method", "1"}, "--function"},
        BadCase{{}, "--function"}, BadCase{{"--function", "0", "--method", "1", "--start", "1"}, "--start 1"},
        BadCase{{"--function", "0", "--method", "1", "--start", "1,2,3"}, "--start 1,2,3"},
        BadCase{{"--function", "0", "--method", "1", "--start", "1,x"}, "--start 1,x"},
        BadCase{{"--function", "0", "--method", "1", "--start", "1,"}, "--start 1,"},
        BadCase{{"--function", "0", "--method", "1", "--epsilon", "0,001"}, "--epsilon 0,001"},
        BadCase{{"--function", "0", "--method", "1", "--epsilon"}, "--epsilon"},
        BadCase{{"--function", "0", "--method", "1", "--line-search", "3"}, "--line-search 3"},
        BadCase{{"--function", "0", "--method", "1", "--line-step", "fast"}, "--line-step fast"},
        BadCase{{"--function", "0", "--method", "1", "--quad", "1,2,3,4,5"}, "--quad 1,2,3,4,5"},
        BadCase{{"--function", "0", "--method", "1", "--biquad", "1,2,3,4,5,6,7"}, "--biquad"},
        BadCase{{"--function", "0", "--method", "1", "--rosen", "1,2,3,4,5,6"}, "--rosen"},
        BadCase{{"--function", "0", "--method", "1", "--constraint", "circle:1,2:="}, "circle:1,2:="},
        BadCase{{"--function", "0", "--method", "1", "--constraint", "linear:1,2,3:="}, "linear:1,2,3:="},
        BadCase{{"--function", "0", "--method", "1", "--constraint", "x1:1,0:<"}, "x1:1,0:<"},
        BadCase{{"--function", "0", "--method", "1", "--constraint", "x2:1,0"}, "x2:1,0"},
        BadCase{{"--function", "0", "--method", "1", "--frobnicate"}, "--frobnicate"},
        BadCase{{"--function", "0", "--method", "1", "--compare"}, "--compare --method"},
        BadCase{{"--compare"}, "--function"},
        // Steps a search cannot walk in bounded time, or at all.
        BadCase{{"--function", "0", "--method", "1", "--line-step", "1e-12"}, "--line-step 1e-12"},
        BadCase{{"--function", "0", "--method", "1", "--line-search", "1", "--line-step", "5e-5"},
                "--line-step 5e-5"},
        BadCase{{"--function", "0", "--method", "1", "--line-step", "0"}, "--line-step 0"},
        BadCase{{"--function", "0", "--method", "3", "--line-search", "2", "--line-step", "-1"},
                "--line-step -1"},
        // A newline in an argument is written as \n: the message stays one line.
        BadCase{{"--function", "0", "--method", "1\n2"}, "--method 1\\n2"},
        BadCase{{"--function", "0", "--method", "1", "--bad\noption"}, "--bad\\noption"},
        // The settings of the newer methods: each in its range, and only for
        // a method that has it.
        BadCase{{"--function", "0", "--method", "14"}, "--method 14"},
        BadCase{{"--function", "0", "--method", "Adam"}, "--method Adam"},
        BadCase{{"--function", "0", "--method", "gradient", "--rate", "0"}, "--rate 0"},
        BadCase{{"--function", "0", "--method", "momentum", "--momentum", "1"}, "--momentum 1"},
        BadCase{{"--function", "0", "--method", "adam", "--beta2", "-0.5"}, "--beta2 -0.5"},
        BadCase{{"--function", "0", "--method", "adam", "--adam-epsilon", "nan"}, "--adam-epsilon nan"},
        BadCase{{"--function", "0", "--method", "8", "--radius", "5", "--max-radius", "2"}, "--radius 5"},
        BadCase{{"--function", "0", "--method", "8", "--eta", "1"}, "--eta 1"},
        BadCase{{"--function", "0", "--method", "1", "--rate", "0.1"}, "--rate conjugate"},
        BadCase{{"--function", "0", "--method", "trust-region", "--momentum", "0.5"},
                "--momentum trust-region"}));

// A method is named by its number or its name, and its settings reach the
// run: the runner's log equals the core's run with the same settings.
TEST(runner_output, NewMethodsByNameWithTheirSettings) {
    // set gives the in-process settings what the case's options give the runner.
    struct named_case {
        std::vector<std::string> args;
        method_kind method;
        void (*set)(method_settings& m);
    };
    // Methods are named by name or by number (7 is bfgs, as the first two cases show), each with
    // its own options where it takes any.
    const named_case cases[] = {
        {{"--method", "bfgs"}, method_kind::bfgs, [](method_settings&) {}},
        {{"--method", "7"}, method_kind::bfgs, [](method_settings&) {}},
        {{"--method", "trust-region", "--radius", "0.5", "--max-radius", "2", "--eta", "0.1"},
         method_kind::trust_region,
         [](method_settings& m) {
             // The three values in the order of --radius, --max-radius and --eta.
             m.trust_region = {0.5, 2, 0.1};
         }},
        {{"--method", "gradient", "--rate", "0.002"},
         method_kind::gradient_descent,
         [](method_settings& m) { m.gradient_descent.rate = 0.002; }},
        {{"--method", "10", "--rate", "0.002", "--momentum", "0.5"},
         method_kind::momentum,
         [](method_settings& m) {
             // Rate first, then momentum, as --rate 0.002 and --momentum 0.5 give them.
             m.momentum = {0.002, 0.5};
         }},
        {{"--method", "nesterov", "--momentum", "0.8"},
         method_kind::nesterov,
         [](method_settings& m) { m.nesterov.momentum = 0.8; }},
        {{"--method", "12", "--rate", "0.1", "--beta1", "0.5", "--beta2", "0.9", "--adam-epsilon", "1e-6"},
         method_kind::adam,
         [](method_settings& m) {
             // Rate, beta1, beta2 and epsilon, in the order of the options above.
             m.adam = {0.1, 0.5, 0.9, 1e-6};
         }},
    };
    // Every case adds its options to the same Rosenbrock problem (function 2) from -1.2,1 with CSV
    // output, and the runner's whole standard output must equal the in-process log written by
    // write_log_csv without the vertex columns.
    for (const named_case& c : cases) {
        std::vector<std::string> args = {"--function", "2", "--start", "-1.2,1", "--csv"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // An ASSERT inside the loop ends the whole test at the first case the runner refuses,
        // leaving the later cases unchecked.
        const Result r = run_runner(args);
        ASSERT_EQ(r.exit_code, 0) << r.err;
        // A fresh session for each case, so settings of an earlier case never carry over to the
        // next.
        session s;
        s.problem.function = function_kind::rosenbrock;
        c.set(s.problem.methods);
        run_method({s.problem, s.constraints, c.method, make_vector(2, -1.2, 1)}, s.log());
        std::ostringstream expected;
        write_log_csv(expected, s.log(), false);
        // c.args[1] is the method as written on the command line, naming the failing case.
        EXPECT_EQ(r.out, expected.str()) << c.args[1];
    }
}

// With --compare a setting goes to every method that has it, and to no
// other.
TEST(runner_output, CompareGivesEachSettingToEveryMethodWithIt) {
    // Both settings are given once; the expected problem below shows which methods receive them.
    const Result r =
        run_runner({"--function", "0", "--compare", "--csv", "--rate", "0.004", "--radius", "0.25"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    session s;
    s.problem.function = function_kind::quadratic;
    method_settings& m = s.problem.methods;
    // The rate goes to gradient descent, momentum, Nesterov and Adam and the radius to the
    // trust-region run alone; every other setting stays at its default.
    m.gradient_descent.rate = m.momentum.rate = m.nesterov.rate = m.adam.rate = 0.004;
    m.trust_region.initial_radius = 0.25;
    // One row per method, in the order the runner's CSV lists them.
    const std::vector<method_result> rows = compare_methods(s.problem, s.constraints, s.start, s.log());
    const auto lines = lines_of(r.out);
    ASSERT_EQ(lines.size(), rows.size() + 1) << r.out;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto f = fields_of(lines[i + 1], ',');
        // Fields 2 and 6 are steps and x1 by the CSV heading; equal step counts and final x1 show
        // each method ran with the settings it should have had.
        EXPECT_EQ(f[2], std::to_string(rows[i].steps)) << lines[i + 1];
        EXPECT_EQ(f[6], full_precision_text(rows[i].x1)) << lines[i + 1];
    }
}

// The table output: one line per record 0..step_count with six tab-separated
// fields in the table's fixed formats, then "StepCount: n".
TEST(runner_output, TableOfConjugateGradients) {
    // Conjugate gradients on the default quadratic from -2,1, written as the tab-separated table
    // rather than CSV.
    const Result r = run_runner({"--function", "0", "--method", "1", "--start", "-2,1"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(r.err.empty());
    const auto lines = lines_of(r.out);
    // Records 0 to 4 and the closing "StepCount: 4" line.
    ASSERT_EQ(lines.size(), 6u) << r.out;
    // Coordinates with four decimals, value and gradient norm with six; the closing tab leaves an
    // empty note field.
    EXPECT_EQ(lines[0], "0\t-2.0000\t1.0000\t57.001000\t0.000000\t");
    EXPECT_EQ(lines[1], "1\t-0.2850\t-1.8700\t-5.154778\t16.386695\t");
    // The last line is the step count, not a record, and is left out of the field check.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        EXPECT_EQ(fields_of(lines[i], '\t').size(), 6u) << lines[i];
    EXPECT_EQ(lines.back(), "StepCount: 4");
}

TEST(runner_output, NotesOfSteepestDescentAndNelderMead) {
    // Steepest descent, with the function named by its name rather than its number.
    Result r = run_runner({"--function", "quadratic", "--method", "0", "--start", "-2,1"});
    ASSERT_EQ(r.exit_code, 0);
    auto lines = lines_of(r.out);
    EXPECT_EQ(fields_of(lines[0], '\t')[5], "0");
    EXPECT_EQ(lines.back(), "StepCount: 17");
    EXPECT_EQ(lines.size(), 19u);  // records 0..17

    // The table has no vertex columns; the notes of the simplex steps are the
    // last field.
    r = run_runner({"--function", "0", "--method", "6", "--start", "-2,1"});
    ASSERT_EQ(r.exit_code, 0);
    lines = lines_of(r.out);
    // A set of the distinct notes, so the check below asks that each of the three occurs at least
    // once and that no other note occurs.
    std::set<std::string> notes;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        const auto fields = fields_of(lines[i], '\t');
        ASSERT_EQ(fields.size(), 6u) << lines[i];
        notes.insert(fields[5]);
    }
    EXPECT_EQ(notes, (std::set<std::string>{"", "растяжение", "сжатие"}));
}

TEST(runner_output, WithoutStartTheRunStartsFromTheDefaultStart) {
    // Without --start the run must match, byte for byte, the run started explicitly at -2,1, and
    // its record 0 sits at -2,1.
    const Result r = run_runner({"--function", "0", "--method", "2"});
    ASSERT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, run_runner({"--function", "0", "--method", "2", "--start", "-2,1"}).out);
    EXPECT_EQ(lines_of(r.out)[0], "0\t-2.0000\t1.0000\t57.001000\t0.000000\t");
}

// A constrained Newton run ends on its wall: the constraint as entered, with
// its right-hand side.
TEST(runner_output, ConstrainedNewtonEndsOnTheStatedConstraint) {
    Result r = run_runner({"--function", "0", "--method", "2", "--constraint", "x1:1,1:=", "--csv"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // The last CSV line is the final record; its second field, x1, must read exactly 1.
    auto lines = lines_of(r.out);
    EXPECT_EQ(fields_of(lines.back(), ',')[1], "1");  // x1 = 1, not -1
    // A linear wall read as 10 x1 + 5 x2 + 10 = 5, as the check below spells out; the final point
    // must meet it to within 1e-9.
    r = run_runner({"--function", "0", "--method", "2", "--constraint", "linear:10,5,10,5:=", "--csv"});
    lines = lines_of(r.out);
    const double x1 = std::strtod(fields_of(lines.back(), ',')[1].c_str(), nullptr);
    const double x2 = std::strtod(fields_of(lines.back(), ',')[2].c_str(), nullptr);
    EXPECT_NEAR(10 * x1 + 5 * x2 + 10, 5.0, 1e-9);
}

// Notices go to standard error, in English: a step limit reached,
// constraints ignored.
TEST(runner_output, NoticesOnStandardError) {
    // Method 5, the regular simplex, under a wall stops at its step limit: exit status 0 all the
    // same, with only the notice on standard error.
    Result r = run_runner({"--function", "0", "--method", "5", "--constraint", "linear:10,5,10,0:="});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err,
              "relieflab-run: stopped at the step limit of 999 steps: the tolerance was not reached\n");
    // Method 6 runs but ignores the constraint, and says so in one notice.
    r = run_runner({"--function", "0", "--method", "6", "--constraint", "linear:10,5,10,0:="});
    EXPECT_EQ(r.err, "relieflab-run: the method does not take the constraints into account\n");
    // An unconstrained conjugate-gradient run leaves standard error empty.
    r = run_runner({"--function", "0", "--method", "1"});
    EXPECT_EQ(r.err, "");
}

// A quadratic without closed level curves has no surface: a message on
// standard error, nothing on standard output, status 1.
TEST(runner_output, BuildRefusedForOpenLevelCurves) {
    // a = 1 and b = -1 make 4ab = -4, not above c^2 = 0, so the level curves are open and --build
    // is refused with status 1 and a single line.
    const Result r = run_runner({"--function", "0", "--build", "--quad", "1,-1,0,0,0,0", "--method", "1"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_NE(r.err.find("not closed"), std::string::npos) << r.err;
    EXPECT_EQ(lines_of(r.err).size(), 1u);
}

TEST(runner_output, SingularMatrixGoesToStandardError) {
    // a = b = 1 and c = 2 make 4ab equal to c^2, so Newton's matrix is singular at the start: the
    // log holds record 0 only, the run still exits 0, and the reason goes to standard error.
    const Result r =
        run_runner({"--function", "0", "--method", "2", "--start", "1,1", "--quad", "1,1,2,1,0,0"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, "relieflab-run: the matrix is singular: Newton's step cannot be taken\n");
    EXPECT_EQ(lines_of(r.out).back(), "StepCount: 0");
}

TEST(runner_output, HelpExitsZero) {
    // Help goes to standard output and lists the options.
    const Result r = run_runner({"--help"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_NE(r.out.find("--function"), std::string::npos);
}

TEST(runner_output, BuildPrintsTheSurfaceFigures) {
    const Result r = run_runner({"--function", "2", "--build"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const auto lines = lines_of(r.out);
    ASSERT_GE(lines.size(), 7u);
    const char* names[] = {"Centre: ", "ExtentX1: ", "ExtentX2: ", "TopLevel: ", "RingCount: ", "GridStep: "};
    // rfind(prefix, 0) == 0 tests whether the line starts with prefix.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(lines[i].rfind(names[i], 0), 0u) << lines[i];
    // Adding 10 skips "ExtentX1: " here and "TopLevel: " in the next check, both ten characters
    // long, to read the number that follows.
    EXPECT_NEAR(std::strtod(lines[1].c_str() + 10, nullptr), 3.0, 1e-6);
    EXPECT_NEAR(std::strtod(lines[3].c_str() + 10, nullptr), 364.0, 1e-3);
    EXPECT_EQ(lines[4], "RingCount: 12");
    // The builder's own run is the log when no method is given.
    EXPECT_EQ(lines[6].rfind("0\t2.0000\t2.0000\t", 0), 0u) << lines[6];
}

// With --csv and --build standard output is still one table; the build
// figures and the step count go to standard error.
TEST(runner_output, CsvBuildKeepsOneTable) {
    const Result r = run_runner({"--function", "2", "--build", "--method", "1", "--start", "-1,1", "--csv"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const auto lines = lines_of(r.out);
    ASSERT_GE(lines.size(), 2u);
    // Nine columns with no vertex columns, since conjugate gradients writes none.
    EXPECT_EQ(lines[0], "index,x1,x2,f,grad_norm,note,nf,ng,nh");
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const auto fields = fields_of(lines[i], ',');
        ASSERT_EQ(fields.size(), 9u) << lines[i];
        // Each data line's index is its place after the heading.
        EXPECT_EQ(fields[0], std::to_string(i - 1));
    }
    const auto err = lines_of(r.err);
    // Six figure lines and the step count line make seven.
    ASSERT_EQ(err.size(), 7u) << r.err;
    EXPECT_EQ(err[0].rfind("Centre: ", 0), 0u) << err[0];
    EXPECT_EQ(err[4], "RingCount: 12");
    // The data lines are records 0..n, so n is the line count less the heading and record 0.
    EXPECT_EQ(err[6], "StepCount: " + std::to_string(lines.size() - 2));
}

// Lines of the CSV output exactly as the runner has always written them
// (the comparison without its last column, the time): any change to the
// writer that the tables share shows here first.
struct FixedCsvCase {
    // name labels the case in gtest's output, through PrintTo and the name generator of the
    // instantiation.
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> lines;  // some lines of standard output, in order
    bool without_time = false;       // the last field of each line dropped
};

void PrintTo(const FixedCsvCase& c, std::ostream* os) { *os << c.name; }

class CsvAsWritten : public ::testing::TestWithParam<FixedCsvCase> {};

// Each expected line must appear in standard output, in the given order but not necessarily side
// by side.
TEST_P(CsvAsWritten, SameText) {
    const FixedCsvCase& c = GetParam();
    std::vector<std::string> args = c.args;
    args.push_back("--csv");
    // --csv is appended here, so every case reads the CSV form.
    const Result r = run_runner(args);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    std::vector<std::string> lines = lines_of(r.out);
    if (c.without_time)
        for (std::string& line : lines) line.erase(line.rfind(','));
    auto at = lines.begin();
    for (const std::string& expected : c.lines) {
        // The search resumes at the previous match itself, not after it, so two equal expected
        // lines in a row could both match one output line.
        at = std::find(at, lines.end(), expected);
        ASSERT_NE(at, lines.end()) << c.name << ": no line, or out of order:\n" << expected;
    }
}

// The figures hold 17 significant digits, the full-precision form that reads back to the same
// double; the comparison case checks its heading without time_ms.
INSTANTIATE_TEST_SUITE_P(
    Table, CsvAsWritten,
    ::testing::Values(
        FixedCsvCase{
            "QuadraticNewton",
            {"--function", "0", "--method", "2", "--start", "-2,1"},
            {"index,x1,x2,f,grad_norm,note,nf,ng,nh", "0,-2,1,57.000999999999998,0,,0,0,0",
             "1,-2.2360714285714289,-4.4722142857142853,-28.001432107142854,37.148882311585091,,0,2,2"}},
        FixedCsvCase{
            "NelderMeadNotesAndTriangles",
            {"--function", "0", "--method", "6", "--start", "-2,1"},
            {"index,x1,x2,f,grad_norm,note,v1_x1,v1_x2,v2_x1,v2_x2,v3_x1,v3_x2,nf,ng,nh",
             "0,-0.13749870154287835,-2.0872461698487106,-4.5332845934410564,16.724138478592916,"
             "растяжение,-0.068148347421863431,1.5176380902050415,-2,1,-0.13749870154287835,"
             "-2.0872461698487106,7,1,0",
             "2,0.38013938866216324,-0.15539451727057418,23.795878576795761,20.924904664761261,"
             "сжатие,-0.13749870154287835,-2.0872461698487106,1.7943529510352583,-1.5696080796436691,"
             "0.38013938866216324,-0.15539451727057418,25,3,0"}},
        FixedCsvCase{
            "RegularSimplexFinalRecordWithoutTriangle",
            {"--function", "0", "--method", "5", "--start", "-2,1"},
            {"26,-2.2361265331503484,-4.4722729638557119,-28.00143209152813,0.0004463969823817603,,,,,,,,"
             "78,79,0"}},
        FixedCsvCase{
            "ComparisonOnAWall",
            {"--function", "0", "--compare", "--constraint", "linear:10,5,10,0:="},
            {"method,name,steps,nf,ng,nh,x1,x2,f,grad_norm,distance,ended,end_point",
             "5,regular simplex,998,0,5995,3997,-0.7550884820597592,-2.0491311091578526,"
             "-11.581752388297708,11.8105243765783,2.8398314330905632,step limit,",
             "6,Nelder-Mead,35,349,36,0,-2.2361583291576035,-4.4723831887718752,-28.001432034958952,"
             "0.00076035713376157498,0.00018994724199236093,tolerance (constraints ignored),minimum"},
            true}),
    [](const ::testing::TestParamInfo<FixedCsvCase>& info) { return std::string(info.param.name); });

// CSV numbers against the same run in this process, digit for digit.
struct CsvCase {
    // name labels the case; set_up and start build in this process the same problem that args give
    // the runner.
    const char* name;
    std::vector<std::string> args;
    void (*set_up)(session& s);  // the same problem for the run in this process
    method_kind method;
    fixed_vector start;
};

void PrintTo(const CsvCase& c, std::ostream* os) { *os << c.name; }

class CsvAgainstCore : public testing::NumericState, public ::testing::WithParamInterface<CsvCase> {};

// Each record of the runner's CSV is compared with the same run made in this process, every number
// in full precision and every evaluation count.
TEST_P(CsvAgainstCore, SameNumbers) {
    const CsvCase& c = GetParam();
    std::vector<std::string> args = c.args;
    args.push_back("--csv");
    const Result r = run_runner(args);
    ASSERT_EQ(r.exit_code, 0) << r.err;

    // set_up shapes the fixture's session before run starts the method from c.start.
    c.set_up(s);
    run(c.method, c.start);
    // Simplex methods add six vertex columns, the three vertices of the triangle, between the note
    // and the counts.
    const bool simplex = is_simplex_method(c.method);
    // Standard output is one table: the heading and records 0..step_count.
    const auto lines = lines_of(r.out);
    // Records 0..step_count plus the heading: a run of 4 steps writes 6 lines.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(log.step_count) + 2) << c.name;
    EXPECT_EQ(lines[0], std::string("index,x1,x2,f,grad_norm,note") +
                            (simplex ? ",v1_x1,v1_x2,v2_x1,v2_x2,v3_x1,v3_x2" : "") + ",nf,ng,nh");
    for (int i = 0; i <= log.step_count; ++i) {
        // Data line i + 1 holds record i.
        const auto f = fields_of(lines[static_cast<std::size_t>(i) + 1], ',');
        ASSERT_EQ(f.size(), simplex ? 15u : 9u) << lines[static_cast<std::size_t>(i) + 1];
        // The evaluations counted when the record was written, the last
        // record the run's totals.
        const eval_counts& counts = log.record_counts[i];
        // The three counts are the last three fields whatever the column set, so they are read
        // from the end.
        EXPECT_EQ(f[f.size() - 3], std::to_string(counts.values)) << c.name << " record " << i;
        EXPECT_EQ(f[f.size() - 2], std::to_string(counts.gradients)) << c.name << " record " << i;
        EXPECT_EQ(f[f.size() - 1], std::to_string(counts.hessians)) << c.name << " record " << i;
        const step_record& rec = log.records[i];
        EXPECT_EQ(f[0], std::to_string(i));
        EXPECT_EQ(f[1], full_precision_text(rec.x1)) << c.name << " record " << i;
        EXPECT_EQ(f[2], full_precision_text(rec.x2)) << c.name << " record " << i;
        EXPECT_EQ(f[3], full_precision_text(rec.f)) << c.name << " record " << i;
        EXPECT_EQ(f[4], full_precision_text(rec.grad_norm)) << c.name << " record " << i;
        EXPECT_EQ(f[5], rec.note);
        if (!simplex) continue;
        for (int v = 0; v < 3; ++v)
            for (int k = 1; k <= 2; ++k) {
                // Vertex v, coordinate k sits at field 6 + 2v + k - 1: v = 1, k = 2 is field 9,
                // v2_x2.
                const std::string& text =
                    f[6 + 2 * static_cast<std::size_t>(v) + static_cast<std::size_t>(k) - 1];
                // Only records below simplex_count have a triangle; later ones, such as the final
                // record of a regular simplex run, leave the six fields empty.
                if (i < log.simplex_count)
                    EXPECT_EQ(text, full_precision_text(log.simplices[i][v](k))) << c.name << " record " << i;
                else EXPECT_TRUE(text.empty()) << c.name << " record " << i;
            }
    }
    // With --csv the step count goes to standard error, keeping standard output a single table.
    const auto err = lines_of(r.err);
    EXPECT_NE(std::find(err.begin(), err.end(), "StepCount: " + std::to_string(log.step_count)), err.end())
        << r.err;
    // 17 significant digits read back to the same double.
    EXPECT_EQ(std::strtod(fields_of(lines[1], ',')[3].c_str(), nullptr), log.records[0].f);
}

// Each case pairs the runner's options with a set-up that builds the same problem; where an option
// repeats a default, as the --biquad and --rosen lists do, the set-up assigns the defaults, so the
// option text must parse to exactly those values.
INSTANTIATE_TEST_SUITE_P(
    Table, CsvAgainstCore,
    ::testing::Values(CsvCase{"QuadraticDfp",
                              {"--function", "0", "--method", "4", "--start", "-2,1"},
                              [](session& s) { s.problem.function = function_kind::quadratic; },
                              method_kind::davidon_fletcher_powell,
                              make_vector(2, -2, 1)},
                      CsvCase{"RosenbrockNewtonSearchKind1",
                              {"--function", "2", "--method", "3", "--start", "2,-1", "--line-search", "1",
                               "--line-step", "0.002"},
                              [](session& s) {
                                  s.problem.function = function_kind::rosenbrock;
                                  s.problem.line_search = line_search_kind::uniform;
                                  // line_search_steps is indexed like --line-search: kind 1 here,
                                  // and index 2 for the dichotomy of a later table.
                                  s.problem.line_search_steps[1] = 0.002;
                              },
                              method_kind::generalized_newton,
                              make_vector(2, 2, -1)},
                      CsvCase{"BiquadraticCoefficientsAndEpsilon",
                              {"--function", "1", "--method", "1", "--start", "0.5,-1.5", "--biquad",
                               "0.6,-0.4,0.3,-0.1,-0.2,-0.2", "--epsilon", "1e-6"},
                              [](session& s) {
                                  s.problem.function = function_kind::biquadratic;
                                  s.problem.coefficients.biquadratic = default_coefficients.biquadratic;
                                  // --epsilon 1e-6 reaches the run as its tolerance.
                                  s.problem.tolerance = 1e-6;
                              },
                              method_kind::conjugate_gradients,
                              make_vector(2, 0.5, -1.5)},
                      CsvCase{"RegularSimplex",
                              {"--function", "0", "--method", "5", "--start", "-2,1"},
                              [](session& s) { s.problem.function = function_kind::quadratic; },
                              method_kind::regular_simplex,
                              make_vector(2, -2, 1)},
                      CsvCase{
                          "NelderMeadRosenbrockDefaults",
                          {"--function", "2", "--method", "6", "--start", "-1,2", "--rosen", "1,-1,1,1,-1"},
                          [](session& s) {
                              s.problem.function = function_kind::rosenbrock;
                              s.problem.coefficients.rosenbrock = default_coefficients.rosenbrock;
                          },
                          method_kind::nelder_mead,
                          make_vector(2, -1, 2)},
                      CsvCase{"ConstrainedSteepestDescentDichotomy",
                              {"--function", "0", "--method", "0", "--start", "-2,1", "--line-search", "2",
                               "--constraint", "linear:10,5,10,0:=", "--constraint", "x2:1,0.5:=>"},
                              [](session& s) {
                                  s.problem.function = function_kind::quadratic;
                                  s.problem.line_search = line_search_kind::dichotomy;
                                  // Each entry is the constraint kind, four numbers and whether it
                                  // is an equality: x2:1,0.5:=> becomes {1, 0, 0.5, 0} and false.
                                  const constraint_entry entries[] = {{linear_flag, {10, 5, 10, 0}, true},
                                                                      {x2_bound_flag, {1, 0, 0.5, 0}, false}};
                                  set_constraints(s.constraints, entries);
                              },
                              method_kind::steepest_descent,
                              make_vector(2, -2, 1)},
                      CsvCase{"ConstrainedNewtonQuadraticInequality",
                              {"--function", "0", "--method", "2", "--start", "1,1", "--constraint",
                               "quadratic:1,-6,-2,0:=>"},
                              [](session& s) {
                                  s.problem.function = function_kind::quadratic;
                                  // Only the kind and the inequality are set, so the runner's
                                  // 1,-6,-2,0 must be the numbers a fresh session already holds in
                                  // the quadratic slot for the records to agree.
                                  s.constraints.active = quadratic_flag;
                                  s.constraints.is_equality[quadratic_slot] = false;
                              },
                              method_kind::newton,
                              make_vector(2, 1, 1)}),
    [](const ::testing::TestParamInfo<CsvCase>& info) { return std::string(info.param.name); });

// The command line in a saved table's header repeats the run: the runner
// given it prints the table this process wrote for the same settings.
struct HeaderCase {
    const char* name;
    void (*set_up)(session& s);
    method_kind method;
    fixed_vector start;
};

void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.name; }

class HeaderCommand : public testing::NumericState, public ::testing::WithParamInterface<HeaderCase> {};

// Writes a saved file in this process, takes the runner command from its header, runs it, and
// demands that standard output equal everything after the command line.
TEST_P(HeaderCommand, RepeatsTheRun) {
    const HeaderCase& c = GetParam();
    c.set_up(s);
    run(c.method, c.start);
    std::ostringstream saved;
    // The fixed timestamp keeps the header text the same on every run.
    write_problem_comments(saved, "test", settings(c.method, c.start), true, "2026-01-01T00:00:00Z");
    write_log_csv(saved, log, is_simplex_method(c.method));

    const std::string text = saved.str();
    // 25 is the length of "# command: relieflab-run ", the prefix skipped before the arguments.
    const std::size_t command = text.find("# command: relieflab-run ");
    ASSERT_NE(command, std::string::npos) << text;
    // end is the newline closing the command line; the arguments are the text between the prefix
    // and it.
    const std::size_t end = text.find('\n', command);
    std::vector<std::string> args;
    // The arguments are split at whitespace with no shell unquoting, so each one the header writes
    // must contain no space or quote.
    std::istringstream words(text.substr(command + 25, end - command - 25));
    for (std::string word; words >> word;) args.push_back(word);
    const Result r = run_runner(args);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // Everything after the command line must be exactly what the runner prints, so no header line
    // may follow the command line.
    EXPECT_EQ(r.out, text.substr(end + 1)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, HeaderCommand,
    ::testing::Values(HeaderCase{"BiquadraticDichotomy",
                                 [](session& s) {
                                     s.problem.function = function_kind::biquadratic;
                                     s.problem.coefficients.biquadratic = default_coefficients.biquadratic;
                                     s.problem.line_search = line_search_kind::dichotomy;
                                     s.problem.line_search_steps[2] = 1e-5;
                                     s.problem.tolerance = 1.0 / 3e4;
                                 },
                                 method_kind::conjugate_gradients, make_vector(2, 0.5, -1.5)},
                      HeaderCase{"RosenbrockUniformSearch",
                                 [](session& s) {
                                     s.problem.function = function_kind::rosenbrock;
                                     // Five Rosenbrock coefficients, as --rosen takes five
                                     // numbers.
                                     s.problem.coefficients.rosenbrock = {2, -1.5, 0.1, 1, -1};
                                     s.problem.line_search = line_search_kind::uniform;
                                     s.problem.line_search_steps[1] = 0.002;
                                 },
                                 method_kind::davidon_fletcher_powell, make_vector(2, -1.2, 1)},
                      HeaderCase{"QuadraticEveryConstraint",
                                 [](session& s) {
                                     s.problem.function = function_kind::quadratic;
                                     // All four constraint kinds at once, only the x2 bound an
                                     // equality.
                                     const constraint_entry entries[] = {
                                         {linear_flag, {10, 5, 10, 0.25}, false},
                                         {x1_bound_flag, {1, 0, -3, 0}, false},
                                         {x2_bound_flag, {2, 0, 0.5, 0}, true},
                                         {quadratic_flag, {1, -6, -2, 0.1}, false}};
                                     set_constraints(s.constraints, entries);
                                 },
                                 method_kind::newton, make_vector(2, 1, 1)},
                      HeaderCase{"TrustRegionWithItsSettings",
                                 [](session& s) {
                                     s.problem.function = function_kind::rosenbrock;
                                     // Initial radius, largest radius and eta, the order the
                                     // comparison header below prints them in.
                                     s.problem.methods.trust_region = {0.3, 7.5, 0.125};
                                 },
                                 method_kind::trust_region, make_vector(2, -1.2, 1)},
                      HeaderCase{"AdamWithItsSettings",
                                 [](session& s) {
                                     s.problem.function = function_kind::biquadratic;
                                     // Rate, beta1, beta2 and epsilon of Adam.
                                     s.problem.methods.adam = {0.01, 0.8, 0.99, 1e-7};
                                 },
                                 method_kind::adam, make_vector(2, 0.5, -1.5)},
                      HeaderCase{"NelderMeadWithTriangles",
                                 [](session& s) { s.problem.function = function_kind::quadratic; },
                                 method_kind::nelder_mead, make_vector(2, -2, 1)}),
    [](const ::testing::TestParamInfo<HeaderCase>& info) { return std::string(info.param.name); });

// A saved comparison's header repeats the methods' own settings where the
// runner can: an option whose methods share one value; methods set apart
// are named in the comment.
TEST(runner_output, ComparisonHeaderRepeatsTheSettings) {
    session s;
    s.problem.function = function_kind::quadratic;
    s.problem.methods.trust_region = {0.5, 4, 0.125};
    // momentum and nesterov share one momentum value, so a single --momentum can repeat both.
    s.problem.methods.momentum.momentum = s.problem.methods.nesterov.momentum = 0.5;
    std::ostringstream saved;
    write_problem_comments(saved, "test", s.settings(), false, "2026-01-01T00:00:00Z");
    const std::string text = saved.str();
    // The header's settings line spells these values out method by method, in the order shown.
    EXPECT_NE(
        text.find("# settings: trust-region: initial radius 0.5, largest radius 4, eta 0.125; momentum: "
                  "momentum 0.5; nesterov: momentum 0.5\n"),
        std::string::npos)
        << text;
    const std::size_t command = text.find("# command: relieflab-run ");
    ASSERT_NE(command, std::string::npos) << text;
    std::vector<std::string> args;
    // The same parse as in the header round trip above: skip the 25-character prefix, split at
    // whitespace.
    std::istringstream words(text.substr(command + 25, text.find('\n', command) - command - 25));
    for (std::string word; words >> word;) args.push_back(word);
    const Result r = run_runner(args);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::vector<method_result> rows = compare_methods(s.problem, s.constraints, s.start, s.log());
    const auto lines = lines_of(r.out);
    ASSERT_EQ(lines.size(), rows.size() + 1);
    // The rerun must reach the same final x1 as this process for every method, which shows the
    // command carried the settings.
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(fields_of(lines[i + 1], ',')[6], full_precision_text(rows[i].x1)) << lines[i + 1];

    // One rate for momentum alone: the others keep theirs, which no single
    // --rate repeats.
    s.problem.methods.momentum.rate = 0.002;
    // The rate of momentum now differs from the others, so no single --rate can stand for all: the
    // header marks the methods set apart and writes no --rate at all.
    std::ostringstream apart;
    write_problem_comments(apart, "test", s.settings(), false, "2026-01-01T00:00:00Z");
    EXPECT_NE(apart.str().find("(set apart: the command gives each option one value)"), std::string::npos);
    EXPECT_EQ(apart.str().find("--rate"), std::string::npos);
}

// The comparison as CSV: one row per method, equal to the comparison in
// this process digit for digit, and how each run ended in words.
struct CompareCase {
    const char* name;
    std::vector<std::string> args;
    void (*set_up)(session& s);
    fixed_vector start;
    std::vector<std::string> ended;  // the "ended" column, method by method
};

void PrintTo(const CompareCase& c, std::ostream* os) { *os << c.name; }

class CompareAgainstCore : public testing::NumericState, public ::testing::WithParamInterface<CompareCase> {};

// The whole comparison CSV against compare_methods in this process, field by field, with nothing
// on standard error.
TEST_P(CompareAgainstCore, SameRows) {
    const CompareCase& c = GetParam();
    std::vector<std::string> args = c.args;
    // --compare and --csv are appended, so every case is a CSV comparison.
    args.push_back("--compare");
    args.push_back("--csv");
    const Result r = run_runner(args);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    c.set_up(s);
    const std::vector<method_result> rows = compare_methods(problem, constraints, c.start, log);
    const auto lines = lines_of(r.out);
    // A heading and thirteen method rows.
    ASSERT_EQ(lines.size(), 14u) << r.out;
    EXPECT_EQ(lines[0], "method,name,steps,nf,ng,nh,x1,x2,f,grad_norm,distance,ended,end_point,time_ms");
    // Rows come in method-number order, the number in the first field.
    for (std::size_t m = 0; m < 13; ++m) {
        const auto f = fields_of(lines[m + 1], ',');
        ASSERT_EQ(f.size(), 14u) << lines[m + 1];
        const method_result& row = rows[m];
        EXPECT_EQ(f[0], std::to_string(m));
        EXPECT_EQ(f[2], std::to_string(row.steps)) << c.name << " method " << m;
        EXPECT_EQ(f[3], std::to_string(row.counts.values)) << c.name << " method " << m;
        EXPECT_EQ(f[4], std::to_string(row.counts.gradients)) << c.name << " method " << m;
        EXPECT_EQ(f[5], std::to_string(row.counts.hessians)) << c.name << " method " << m;
        EXPECT_EQ(f[6], full_precision_text(row.x1)) << c.name << " method " << m;
        EXPECT_EQ(f[7], full_precision_text(row.x2)) << c.name << " method " << m;
        EXPECT_EQ(f[8], full_precision_text(row.f)) << c.name << " method " << m;
        EXPECT_EQ(f[9], full_precision_text(row.grad_norm)) << c.name << " method " << m;
        // A distance that is NaN is written as an empty field.
        EXPECT_EQ(f[10], std::isnan(row.distance) ? "" : full_precision_text(row.distance)) << c.name;
        EXPECT_EQ(f[11], c.ended[m]) << c.name << " method " << m;
        // The end point column must equal comparison_end_point's text for the same row.
        EXPECT_EQ(f[12], comparison_end_point(row)) << c.name << " method " << m;
        // Times differ between runs, so only their sign is checked.
        EXPECT_GE(std::strtod(f[13].c_str(), nullptr), 0.0);
    }
}

// ended lists, by method number, how each run stopped; method 5 reaches its step limit in every
// case.
INSTANTIATE_TEST_SUITE_P(
    Table, CompareAgainstCore,
    ::testing::Values(
        CompareCase{
            "RosenbrockFromTheClassicStart",
            {"--function", "rosenbrock", "--start", "-1.2,1"},
            [](session& s) { s.problem.function = function_kind::rosenbrock; },
            make_vector(2, -1.2, 1),
            {"tolerance", "tolerance", "tolerance", "tolerance", "tolerance", "step limit", "tolerance",
             "tolerance", "tolerance", "tolerance", "tolerance", "tolerance", "tolerance"}},
        // Newton's Hessian is singular at the start; the others go on.
        CompareCase{
            "RosenbrockSingularStart",
            {"--function", "2", "--start", "0,0.05"},
            [](session& s) { s.problem.function = function_kind::rosenbrock; },
            make_vector(2, 0, 0.05),
            {"tolerance", "tolerance", "singular matrix", "singular matrix", "tolerance", "step limit",
             "tolerance", "tolerance", "tolerance", "tolerance", "tolerance", "tolerance", "tolerance"}},
        CompareCase{"QuadraticWithoutMinimum",
                    {"--function", "0", "--quad", "1,-1,0,0,0,0", "--line-search", "2", "--epsilon", "0.1"},
                    [](session& s) {
                        s.problem.function = function_kind::quadratic;
                        s.problem.coefficients.quadratic = {1, -1, 0, 0, 0, 0};
                        s.problem.line_search = line_search_kind::dichotomy;
                        s.problem.tolerance = 0.1;
                    },
                    make_vector(2, -2, 1),
                    {"not a number", "not a number", "tolerance", "tolerance", "tolerance", "step limit",
                     "step limit", "not a number", "step limit", "step limit", "not a number", "not a number",
                     "step limit"}},
        CompareCase{"QuadraticOnAWall",
                    {"--function", "0", "--constraint", "linear:10,5,10,0:="},
                    [](session& s) {
                        s.problem.function = function_kind::quadratic;
                        const constraint_entry wall{linear_flag, {10, 5, 10, 0}, true};
                        // The one entry is passed as {&wall, 1}, its address and a count of one.
                        set_constraints(s.constraints, {&wall, 1});
                    },
                    make_vector(2, -2, 1),
                    {"tolerance", "tolerance", "tolerance", "tolerance", "tolerance", "step limit",
                     "tolerance (constraints ignored)", "tolerance", "tolerance (constraints ignored)",
                     "tolerance", "tolerance", "tolerance", "tolerance"}}),
    [](const ::testing::TestParamInfo<CompareCase>& info) { return std::string(info.param.name); });

// The aligned table: a heading and thirteen rows whose columns line up, the
// numbers flush right under their headings.
TEST(runner_output, ComparisonTableIsAligned) {
    // Function 1 compared in the aligned text table instead of CSV.
    const Result r = run_runner({"--function", "1", "--compare", "--start", "-1.2,1"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const auto lines = lines_of(r.out);
    ASSERT_EQ(lines.size(), 14u) << r.out;
    for (const char* heading : {"steps", "nf", "ng", "nh", "x1", "x2", "grad_norm", "distance"}) {
        // A heading is found with two spaces before it and one after; its last letter marks the
        // column's right edge.
        const std::size_t at = lines[0].find(std::string("  ") + heading + " ");
        ASSERT_NE(at, std::string::npos) << heading;
        const std::size_t end = at + 2 + std::string(heading).size();  // right edge of the column
        for (std::size_t i = 1; i < lines.size(); ++i) {
            ASSERT_GT(lines[i].size(), end) << lines[i];
            // Flush right: the character at the edge's last place is not a space and the one after
            // it is. For "  nf " found at 10, end is 14, so each row needs a non-space at 13 and a
            // space at 14.
            EXPECT_NE(lines[i][end - 1], ' ') << heading << ": " << lines[i];
            EXPECT_EQ(lines[i][end], ' ') << heading << ": " << lines[i];
        }
    }
    // Rows 1 and 7 are methods 0 and 6.
    EXPECT_NE(lines[1].find("steepest descent"), std::string::npos);
    EXPECT_NE(lines[7].find("Nelder-Mead"), std::string::npos);
    EXPECT_NE(lines[1].find("tolerance"), std::string::npos);
}

// Inputs that make the arithmetic break down still end in a run.
TEST(runner_output, NonFiniteInputsDoNotCrash) {
    // A start at the edge of the doubles, all-zero Rosenbrock coefficients, an all-zero wall and a
    // build of an all-zero biquadratic.
    const std::vector<std::vector<std::string>> cases = {
        {"--function", "1", "--method", "6", "--start", "1e308,-1e308"},
        {"--function", "2", "--method", "2", "--rosen", "0,0,0,0,0", "--start", "1,1"},
        {"--function", "0", "--method", "5", "--constraint", "linear:0,0,0,0:=", "--start", "1,1"},
        {"--function", "1", "--build", "--biquad", "0,0,0,0,0,0"},
    };
    for (const auto& args : cases) {
        const Result r = run_runner(args);
        std::string joined;
        for (const auto& a : args) joined += a + " ";
        // Each run must still exit 0 and end its output with the step count line.
        EXPECT_EQ(r.exit_code, 0) << joined << r.err;
        const auto lines = lines_of(r.out);
        ASSERT_FALSE(lines.empty()) << joined;
        EXPECT_EQ(lines.back().rfind("StepCount: ", 0), 0u) << joined;
    }
}

// What the runner refuses and what it says when it cannot do what was
// asked: the exit status and the whole message, one English line. Numbers
// must be numbers (finite, within the doubles, not underflowing to 0), the
// tolerance positive, a walking search's step at least its stated limit;
// a build whose figures are no numbers is refused naming the figure.
struct RefusalCase {
    std::vector<std::string> args;
    int status;
    std::string err;  // after "relieflab-run: "
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    for (const std::string& a : c.args) *os << a << ' ';
}

class Refusals : public ::testing::TestWithParam<RefusalCase> {};

// Standard error must be exactly one prefixed line and standard output empty, whatever the status.
TEST_P(Refusals, StatusAndOneLine) {
    const RefusalCase& c = GetParam();
    const Result r = run_runner(c.args);
    EXPECT_EQ(r.exit_code, c.status);
    EXPECT_EQ(r.err, "relieflab-run: " + c.err + "\n");
    EXPECT_EQ(r.out, "");
}

// Status 2 for values the parser refuses (not finite, out of range, underflowing, zero or too
// small a step) and 1 for builds whose figures cannot be computed or whose level curves are open.
INSTANTIATE_TEST_SUITE_P(
    Table, Refusals,
    ::testing::Values(
        RefusalCase{{"--function", "0", "--compare", "--epsilon", "nan"},
                    2,
                    "bad value for --epsilon: 'nan' (not a finite number)"},
        RefusalCase{{"--function", "0", "--compare", "--epsilon", "-0.001"},
                    2,
                    "bad value for --epsilon: '-0.001' (must be greater than zero)"},
        RefusalCase{{"--function", "0", "--method", "0", "--epsilon", "0"},
                    2,
                    "bad value for --epsilon: '0' (must be greater than zero)"},
        RefusalCase{{"--function", "0", "--method", "0", "--epsilon", "inf"},
                    2,
                    "bad value for --epsilon: 'inf' (not a finite number)"},
        RefusalCase{{"--function", "0", "--method", "0", "--start", "1e400,0"},
                    2,
                    "bad value for --start: '1e400,0' (too large in magnitude: '1e400')"},
        RefusalCase{{"--function", "0", "--method", "0", "--start", "nan,inf"},
                    2,
                    "bad value for --start: 'nan,inf' (not a finite number: 'nan')"},
        RefusalCase{{"--function", "0", "--method", "0", "--quad", "1,1,0,1e-400,0,0"},
                    2,
                    "bad value for --quad: '1,1,0,1e-400,0,0' (too close to zero: '1e-400')"},
        RefusalCase{{"--function", "1", "--method", "0", "--biquad", "1,1,1,1,1,-inf"},
                    2,
                    "bad value for --biquad: '1,1,1,1,1,-inf' (not a finite number: '-inf')"},
        RefusalCase{{"--function", "2", "--method", "0", "--rosen", "1,1,1,1,1e999"},
                    2,
                    "bad value for --rosen: '1,1,1,1,1e999' (too large in magnitude: '1e999')"},
        RefusalCase{{"--function", "0", "--method", "0", "--constraint", "x1:1,NaN:="},
                    2,
                    "bad value for --constraint: 'x1:1,NaN:=' (not a finite number: 'NaN')"},
        RefusalCase{{"--function", "0", "--method", "1", "--line-search", "2", "--line-step", "1e-400"},
                    2,
                    "bad value for --line-step: '1e-400' (too close to zero)"},
        // One limit per walking search, the one the message states.
        RefusalCase{{"--function", "0", "--method", "1", "--line-search", "1", "--line-step", "0.00095"},
                    2,
                    "bad value for --line-step: '0.00095' (too small: the search would compare more than "
                    "10000 points; the step must be at least 0.001)"},
        RefusalCase{{"--function", "0", "--method", "1", "--line-step", "9.9999e-5"},
                    2,
                    "bad value for --line-step: '9.9999e-5' (too small: the search would compare more than "
                    "10000 points; the step must be at least 0.0001)"},
        RefusalCase{{"--function", "0", "--method", "1", "--line-step", "0"},
                    2,
                    "bad value for --line-step: '0' (not a positive number)"},
        // Builds whose figures are no numbers.
        RefusalCase{{"--function", "0", "--quad", "1,1,0,1e300,0,0", "--build"},
                    1,
                    "--build: the surface cannot be built: Centre, the minimum it is built around, could not "
                    "be computed (not a number)"},
        RefusalCase{{"--function", "1", "--biquad", "-6,-4,-3,1,1,0", "--build"},
                    1,
                    "--build: the surface cannot be built: Centre, the minimum it is built around, could not "
                    "be computed (not a number)"},
        RefusalCase{{"--function", "0", "--quad", "1,-1,0,0,0,0", "--build"},
                    1,
                    "--build: the surface cannot be built: the level curves of the quadratic are not closed "
                    "(need a > 0 and 4ab > c^2)"}));

// The steps at the stated limits are taken, and a quadratic form whose 4ab
// underflows in double is still positive definite.
TEST(runner_output, LimitsThemselvesAreAccepted) {
    // The smallest steps allowed, 0.001 for --line-search 1 and 0.0001 for --line-search 0, a
    // subnormal start coordinate, and a quadratic form whose 4ab, 4e-600, underflows to 0: all
    // must run with no message.
    const std::vector<std::vector<std::string>> cases = {
        {"--function", "0", "--method", "1", "--line-search", "1", "--line-step", "0.001"},
        {"--function", "0", "--method", "1", "--line-search", "0", "--line-step", "0.0001"},
        {"--function", "0", "--method", "1", "--start", "1e-310,1"},
        {"--function", "0", "--quad", "1e-300,1e-300,0,0,0,0", "--build"},
    };
    for (const auto& args : cases) {
        const Result r = run_runner(args);
        EXPECT_EQ(r.exit_code, 0) << args.back() << ": " << r.err;
        EXPECT_EQ(r.err, "");
    }
}

// The manual page's Nelder-Mead example is one to teach with: it meets its
// tolerance, well before the step limit.
TEST(runner_output, ManualsNelderMeadExampleConverges) {
    // With --csv the step count alone goes to standard error: 42 steps and no step-limit notice.
    const Result r = run_runner({"--function", "1", "--method", "6", "--start", "-1.2,1", "--csv"});
    ASSERT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, "StepCount: 42\n");
}

// A run whose value is no number never meets its tolerance, whatever its
// gradient says: f = 0 x1^4 is NaN at x1 = 1e300 while every partial
// derivative is 0. The CSV spells every NaN alike.
TEST(runner_output, NanValueIsNeverTheTolerance) {
    const Result r = run_runner(
        {"--function", "1", "--biquad", "0,0,0,0,0,0", "--start", "1e300,1", "--compare", "--csv"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const auto lines = lines_of(r.out);
    ASSERT_EQ(lines.size(), 14u) << r.out;
    for (std::size_t m = 1; m < lines.size(); ++m) {
        const auto fields = fields_of(lines[m], ',');
        ASSERT_EQ(fields.size(), 14u) << lines[m];
        EXPECT_EQ(fields[8], "nan") << lines[m];
        EXPECT_EQ(fields[11], "not a number") << lines[m];
        EXPECT_EQ(fields[12], "") << lines[m];  // no Hessian at a point that is no number
    }
    const Result run = run_runner(
        {"--function", "1", "--biquad", "0,0,0,0,0,0", "--start", "1e300,1", "--method", "0", "--csv"});
    // The single-method run reports the breakdown on standard error yet still exits 0.
    EXPECT_EQ(run.exit_code, 0);
    // The CSV never spells a NaN as "-nan", whatever its sign.
    EXPECT_EQ(run.out.find("-nan"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("relieflab-run: the run stopped: a value is not a number"), std::string::npos)
        << run.err;
}

// A device that is always full. Whoever may make devices gets a private
// one, so that a fault could never touch /dev/full itself; only a user who
// cannot make devices writes to /dev/full.
std::string full_device() {
    // The path carries the process id like the runner's files.
    const std::string path = ::testing::TempDir() + "relieflab_cli_full_" + std::to_string(::getpid());
    // A leftover node of the same name would make mknod fail, so it is removed first.
    std::remove(path.c_str());
    // A character device made with mknod; when it cannot be made, the system's /dev/full is used
    // instead.
    if (::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0) return path;
    return "/dev/full";
}

// Output that cannot be written is a failure of its own, whatever the run
// did: status 4 and the reason, never a silent 0.
TEST(runner_output, UnwritableOutputFailsWithItsReason) {
    const std::string full = full_device();
    const std::vector<std::string> cases[] = {
        {"--function", "0", "--compare", "--csv"},
        {"--function", "0", "--compare"},
        {"--function", "0", "--method", "1"},
        {"--function", "2", "--method", "6", "--start", "-1.2,1", "--csv"},
        {"--function", "2", "--build"},
        {"--help"},
        {"--version"},
    };
    // Each case writes to standard output: comparisons as CSV and as a table, a table log, a CSV
    // log, a build, help and the version.
    for (const auto& args : cases) {
        const Result r = run_runner(args, full);
        // Status 4 in every case, including help, which otherwise exits 0.
        EXPECT_EQ(r.exit_code, 4) << args.back();
        // The last line (with --csv the step count comes before it).
        const auto err = lines_of(r.err);
        ASSERT_FALSE(err.empty()) << args.back();
        EXPECT_EQ(err.back(), "relieflab-run: the standard output cannot be written: No space left on device")
            << args.back();
    }
    // Only the private node is removed; /dev/full itself is never touched.
    if (full != "/dev/full") std::remove(full.c_str());
}

}  // namespace
}  // namespace relieflab
