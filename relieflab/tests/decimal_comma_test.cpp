// Numbers written by the core keep their decimal point under a locale that
// writes a decimal comma, which the window program running in a Russian
// environment has (the comparison saved as CSV, the runner's table).

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "decimal_comma_locale.h"
#include "numeric/compare.h"
#include "numeric/csv_table.h"
#include "numeric/number_format.h"

namespace relieflab {
namespace {

class DecimalComma : public ::testing::Test {
protected:
    void SetUp() override {
        if (!locale_.active()) GTEST_SKIP() << "no Russian locale and none can be built (package locales)";
    }
    testing::decimal_comma_locale locale_;
};

TEST_F(DecimalComma, GeneralNumbersAsTheCLocaleWritesThem) {
    const struct {
        double value;
        int digits;
        const char* text;
    } cases[] = {
        {1.25, 3, "1.25"}, {0.0012345, 6, "0.0012345"}, {-2.5e-7, 15, "-2.5e-07"}, {1e21, 3, "1e+21"}};
    for (const auto& c : cases) EXPECT_EQ(general_number_text(c.value, c.digits), c.text) << c.value;
}

TEST_F(DecimalComma, SavedComparisonKeepsOneFieldPerColumn) {
    method_result row;
    row.x1 = 0.5;
    row.x2 = -1.25;
    row.f = 0.125;
    row.grad_norm = 1e-4;
    row.distance = 0.75;
    row.stop = run_stop::tolerance;
    row.seconds = 0.0012345;
    std::ostringstream out;
    write_comparison_csv(out, {row}, true);
    std::istringstream lines(out.str());
    std::string heading, line;
    ASSERT_TRUE(std::getline(lines, heading) && std::getline(lines, line));
    EXPECT_EQ(std::count(line.begin(), line.end(), ','), std::count(heading.begin(), heading.end(), ','))
        << line;
    EXPECT_EQ(line.substr(line.rfind(',') + 1), "1.2345");
}

}  // namespace
}  // namespace relieflab
