// Numbers read and written by the core keep their decimal point under a
// locale that writes a decimal comma, which a window program running in a
// Russian environment has (tables saved as CSV, numbers typed beyond the
// range of extended reals).

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>

#include "decimal_comma_locale.h"
#include "task/known_minima.h"
#include "task/method_comparison.h"
#include "task/number_text.h"
#include "task/optimization_task.h"
#include "task/run_export.h"

namespace contourlab {
namespace {

class DecimalComma : public ::testing::Test {
protected:
    void SetUp() override {
        if (!locale_.active()) GTEST_SKIP() << "no Russian locale and none can be built (package locales)";
    }
    testing::decimal_comma_locale locale_;
};

TEST_F(DecimalComma, NumbersBeyondTheExtendedRangeReadAsInfinityOrZero) {
    constexpr long double inf = std::numeric_limits<long double>::infinity();
    const struct {
        const char* text;
        long double value;
    } cases[] = {{"1.5e99999", inf}, {"-2.5E5000", -inf}, {"1.5e-99999", 0.0L}, {"12.5e4940", inf}};
    for (const auto& c : cases) EXPECT_EQ(parse_real(c.text), c.value) << c.text;
}

TEST_F(DecimalComma, SavedComparisonKeepsOneFieldPerColumn) {
    method_comparison comparison(function_kind::quadratic, {1, 1}, optimization_task::default_stop_tolerance);
    comparison.set_step_limit(50);
    ASSERT_TRUE(comparison.run());
    std::ostringstream out;
    write_comparison(out, comparison, true);
    std::istringstream lines(out.str());
    std::string line;
    ASSERT_TRUE(std::getline(lines, line));
    const auto fields = [](const std::string& l) { return std::count(l.begin(), l.end(), ',') + 1; };
    const auto columns = fields(line);
    int rows = 0;
    while (std::getline(lines, line)) {
        ++rows;
        EXPECT_EQ(fields(line), columns) << line;
        const std::string time = line.substr(line.rfind(',') + 1);
        EXPECT_NE(time.find('.'), std::string::npos) << line;  // milliseconds with three decimals
    }
    EXPECT_EQ(rows, method_count);
}

}  // namespace
}  // namespace contourlab
