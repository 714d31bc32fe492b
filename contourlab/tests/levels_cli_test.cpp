// contourlab-run --levels, started as a process: exit statuses and messages
// for bad command lines, and the printed lines checked against the function.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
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

struct usage_case {
    std::vector<std::string> args;
    int status;
    const char* mentioned;  // a text the one-line message must contain
};

TEST(LevelsCli, BadCommandLinesGetOneLineAndStatusTwo) {
    const usage_case cases[] = {
        {{"--levels"}, 2, "--function"},
        {{"--levels", "--function", "3"}, 2, "--function 3"},
        {{"--levels", "--function", "Rosenbrock"}, 2, "Rosenbrock"},
        {{"--levels", "--function", "0", "--bogus"}, 2, "--bogus"},
        {{"--levels", "--function", "0", "--grid"}, 2, "--grid"},
        {{"--levels", "--function", "0", "--grid", "0"}, 2, "--grid 0"},
        {{"--levels", "--function", "0", "--grid", "-5"}, 2, "--grid -5"},
        {{"--levels", "--function", "0", "--grid", "1e3"}, 2, "--grid 1e3"},
        {{"--levels", "--function", "0", "--grid", "99999999999"}, 2, "--grid 99999999999"},
        {{"--levels", "--function", "0", "--grid", "2147483647"}, 2, "--grid 2147483647"},
        {{"--levels", "--function", "0", "--area", "0"}, 2, "--area 0"},
        {{"--levels", "--function", "0", "--area", "-15"}, 2, "--area -15"},
        {{"--levels", "--function", "0", "--area", "7,5"}, 2, "--area 7,5"},
        {{"--levels", "--function", "0", "--area", "inf"}, 2, "--area inf"},
        {{"--levels", "--function", "0", "--area", ""}, 2, "--area"},
        {{"--levels", "--function", "0", "--level-steps", "0"}, 2, "--level-steps 0"},
        {{"--levels", "--function", "0", "--level-steps", "x"}, 2, "--level-steps x"},
        {{"--levels", "--function", "0", "--offset", "1"}, 2, "--offset 1"},
        {{"--levels", "--function", "0", "--offset", "1,2,3"}, 2, "--offset 1,2,3"},
        {{"--levels", "--function", "0", "--offset", "a,b"}, 2, "--offset a,b"},
        // A mirrored function is sampled from 0 out to the shifted region.
        {{"--levels", "--function", "biquadratic", "--offset", "-1e4000,0"}, 2, "--offset"},
        // Beyond the extended range.
        {{"--levels", "--function", "0", "--area", "1e5000"}, 2, "--area 1e5000: not a finite number"},
        {{"--levels", "--function", "0", "--offset", "1e5000,0"}, 2, "--offset 1e5000,0"},
        {{"--levels", "--function", "0", "--offset", "0,-1e5000"}, 2, "--offset 0,-1e5000"},
        // Arguments that would break the line are shown escaped.
        {{"--levels", "--function", "0\n1"}, 2, "--function \"0\\n1\""},
        {{"--levels", "--function", "0", "--bo\tgus"}, 2, "\"--bo\\tgus\": unknown option"},
        {{"--levels", "--function", "0", "--area", "1\r\n"}, 2, "--area \"1\\r\\n\""},
        // More than the runner computes, refused before computing: a grid
        // at the limit of the abscissae, and a walk of some 500000 levels.
        {{"--levels", "--function", "0", "--grid", "16777215"}, 2, "--grid 16777215 --level-steps 30"},
        {{"--levels", "--function", "rosenbrock", "--level-steps", "1000000", "--area", "1e6"},
         2,
         "--level-steps 1000000 --area 1e6"},
        // The spacing: one of three; the path's run needs a method.
        {{"--levels", "--function", "0", "--spacing", "even"}, 2, "--spacing even"},
        {{"--levels", "--function", "0", "--spacing", "path"}, 2, "--method"},
        {{"--levels", "--function", "0", "--method", "newton"}, 2, "--spacing path"},
        {{"--levels", "--function", "0", "--spacing", "path", "--method", "newton", "--start", "1"},
         2,
         "--start 1"},
    };
    for (const auto& c : cases) {
        std::string joined;
        for (const auto& a : c.args) joined += a + ' ';
        SCOPED_TRACE(joined);
        const run_result r = run(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_TRUE(r.out.empty());
        EXPECT_NE(r.err.find(c.mentioned), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

// Settings whose levels never cross the sampled region give no lines: the
// listing is empty (the CSV has its header) and a note says why.
TEST(LevelsCli, NoLineAtAllIsSaidOnErr) {
    for (const bool csv : {false, true}) {
        SCOPED_TRACE(csv ? "csv" : "plain");
        std::vector<std::string> args = {"--levels", "--function", "biquadratic", "--area", "3.3"};
        if (csv) args.push_back("--csv");
        const run_result r = run(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, csv ? "line,level,x1,x2\n" : "");
        EXPECT_NE(r.err.find("--area 3.3"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("no level line"), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

// Every level, root and point at the program's settings, written exactly,
// stays what it was when the lines were first checked against the Parts'
// arithmetic: the CSV of each function, byte for byte (its FNV-1a hash).
TEST(LevelsCli, CsvAtTheDefaultsIsUnchanged) {
    struct golden {
        const char* function;
        std::size_t bytes;
        std::size_t rows;
        std::uint64_t hash;
    };
    const golden cases[] = {
        {"quadratic", 20997279, 303314, 0xfc00cfd999f00ce9},
        {"biquadratic", 2886498, 42076, 0x9e98138a493ea9f8},
        {"rosenbrock", 18807546, 278718, 0xfe251b19886a1921},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.function);
        const run_result r = run({"--levels", "--function", c.function, "--csv"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out.size(), c.bytes);
        EXPECT_EQ(static_cast<std::size_t>(std::count(r.out.begin(), r.out.end(), '\n')), c.rows);
        std::uint64_t hash = 0xcbf29ce484222325;
        for (unsigned char byte : r.out) hash = (hash ^ byte) * 0x100000001b3;
        EXPECT_EQ(hash, c.hash);
    }
}

long double value_at(const objective_function& f, long double x1, long double x2) {
    matrix p(2, 1);
    p.set(1, 1, x1);
    p.set(2, 1, x2);
    return f.value(p);
}

// The levels of the CSV listing, one per line, in order.
std::vector<long double> csv_levels(const std::string& csv) {
    std::vector<long double> levels;
    std::istringstream in(csv);
    std::string row;
    std::getline(in, row);  // the heading
    long last_line = 0;
    while (std::getline(in, row)) {
        const std::vector<std::string> fields = split(row, ',');
        const long line = std::stol(fields.at(0));
        if (line == last_line) continue;
        last_line = line;
        levels.push_back(std::strtold(fields.at(1).c_str(), nullptr));
    }
    return levels;
}

// --spacing: the walk is the default; log gives level_steps levels rising
// by one ratio of F - F*; path draws at the values of the run's rows (the
// runner's own table of the same run).
TEST(LevelsCli, SpacingChoosesTheLevels) {
    const std::vector<std::string> common = {"--levels", "--function", "rosenbrock",
                                             "--grid",   "400",        "--csv"};
    const auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> args = common;
        args.insert(args.end(), more.begin(), more.end());
        return run(args);
    };
    const run_result plain = with({});
    const run_result walk = with({"--spacing", "walk"});
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(walk.out, plain.out);

    const run_result log = with({"--spacing", "log", "--level-steps", "10"});
    ASSERT_EQ(log.status, 0) << log.err;
    const std::vector<long double> logs = csv_levels(log.out);
    ASSERT_EQ(logs.size(), 10u);
    for (std::size_t i = 2; i < logs.size(); ++i)
        EXPECT_NEAR(static_cast<double>(logs[i] / logs[i - 1]), static_cast<double>(logs[1] / logs[0]), 1e-9);
    // Lines where the classic start lies: F(-1.2, 1) = 24.2.
    EXPECT_LT(logs.front(), 1);
    EXPECT_LT(csv_levels(plain.out).front(), 100);
    EXPECT_GT(csv_levels(plain.out).front(), 24.2L);

    const run_result path = with({"--spacing", "path", "--method", "newton", "--start=-1.2,1"});
    ASSERT_EQ(path.status, 0) << path.err;
    const run_result steps =
        run({"--function", "rosenbrock", "--method", "newton", "--start=-1.2,1", "--csv"});
    ASSERT_EQ(steps.status, 0) << steps.err;
    std::vector<long double> values;
    std::istringstream rows(steps.out);
    std::string row;
    std::getline(rows, row);
    while (std::getline(rows, row)) values.push_back(std::strtold(split(row, ',').at(3).c_str(), nullptr));
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    const std::vector<long double> drawn = csv_levels(path.out);
    ASSERT_FALSE(drawn.empty());
    // Each line drawn is at one of the run's values, and every value that
    // is not too close to F* = 0 for the grid has its line.
    for (const long double level : drawn)
        EXPECT_TRUE(std::binary_search(values.begin(), values.end(), level)) << static_cast<double>(level);
    for (const long double value : values)
        if (value > 1e-3L)
            EXPECT_TRUE(std::binary_search(drawn.begin(), drawn.end(), value)) << static_cast<double>(value);
}

// The plain listing: every header announces as many points as follow, every
// number uses '.', every point lies on its level to the printed precision.
TEST(LevelsCli, PlainListingOfEachFunction) {
    const char* names[] = {"quadratic", "biquadratic", "rosenbrock"};
    for (int index = 0; index < function_count; ++index) {
        SCOPED_TRACE(names[index]);
        const auto f = create_function(function_kinds[index]);
        const run_result r = run({"--function", names[index], "--levels", "--grid", "500"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(r.err.empty());
        const auto rows = split(r.out, '\n');
        ASSERT_FALSE(rows.empty());
        std::size_t i = 0;
        int lines = 0;
        while (i < rows.size()) {
            long double level = 0;
            unsigned long count = 0;
            const std::string& header = rows[i++];
            ASSERT_EQ(header.rfind("level ", 0), 0u) << header;
            const auto colon = header.find(": ");
            ASSERT_NE(colon, std::string::npos);
            level = *parse_real(header.substr(6, colon - 6), '.');
            ASSERT_EQ(std::sscanf(header.c_str() + colon + 2, "%lu points", &count), 1) << header;
            ASSERT_GT(count, 0u);
            ++lines;
            for (unsigned long k = 0; k < count; ++k, ++i) {
                ASSERT_LT(i, rows.size());
                const auto xy = split(rows[i], '\t');
                ASSERT_EQ(xy.size(), 2u) << rows[i];
                const auto x1 = parse_real(xy[0], '.');
                const auto x2 = parse_real(xy[1], '.');
                ASSERT_TRUE(x1 && x2) << rows[i];
                const long double v = value_at(*f, *x1, *x2);
                // 15 printed digits: the residual scales with the gradient.
                ASSERT_NEAR(v, level, 1e-9L * (1 + std::fabs(level)) * 1e3) << rows[i];
            }
        }
        EXPECT_GE(lines, 5);
    }
}

// The CSV listing carries exact numbers: the first
// level is the value one diagonal step of 15/30 beyond the minimum, and the
// points satisfy the level equation to rounding.
TEST(LevelsCli, CsvListingIsExact) {
    const auto f = create_function(function_kind::quadratic);
    const run_result r = run({"--levels", "--function", "0", "--csv", "--grid", "500"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto rows = split(r.out, '\n');
    ASSERT_GT(rows.size(), 1u);
    EXPECT_EQ(rows[0], "line,level,x1,x2");
    const point2 s = f->get_solution();
    const long double first_level = value_at(*f, s.x1 + 0.5L, s.x2 + 0.5L);
    int previous_line = 1;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const auto cells = split(rows[i], ',');
        ASSERT_EQ(cells.size(), 4u) << rows[i];
        const int line = std::stoi(cells[0]);
        ASSERT_TRUE(line == previous_line || line == previous_line + 1) << rows[i];
        previous_line = line;
        const long double level = *parse_real(cells[1], '.');
        if (line == 1) {
            ASSERT_EQ(level, first_level);
        }
        const long double v = value_at(*f, *parse_real(cells[2], '.'), *parse_real(cells[3], '.'));
        ASSERT_NEAR(v, level, 1e-12L * (1 + std::fabs(level))) << rows[i];
    }
    EXPECT_GE(previous_line, 10);
}

}  // namespace
}  // namespace contourlab
