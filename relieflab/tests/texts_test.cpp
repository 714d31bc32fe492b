// The core's texts: templates filled after they are translated, and the
// translator a window installs reaching every message the core composes,
// while without one every text is exactly as written.

#include <gtest/gtest.h>

#include <string>

#include "numeric/line_search.h"
#include "numeric/problem.h"
#include "numeric/runs.h"
#include "numeric/step_log.h"
#include "numeric/surface.h"
#include "numeric/texts.h"
#include "numeric_fixture.h"

namespace relieflab {
namespace {

TEST(fill_text, ReplacesEachPlaceholderOnce) {
    EXPECT_EQ(fill_text("в %1 шагов", {"5000"}), "в 5000 шагов");
    EXPECT_EQ(fill_text("%2, then %1", {"a", "b"}), "b, then a");
    // An argument's own placeholder is text, not filled again.
    EXPECT_EQ(fill_text("%1 and %2", {"%2", "x"}), "%2 and x");
    // A placeholder without its argument, lone percent signs.
    EXPECT_EQ(fill_text("%1 of %3", {"1", "2"}), "1 of %3");
    EXPECT_EQ(fill_text("100%", {}), "100%");
    EXPECT_EQ(fill_text("%", {"x"}), "%");
}

// Marks every text it is given, so that a test sees which texts went
// through it and in which order translation and filling happened.
std::string marked(const char* context, const char* text) { return std::string(context) + "[" + text + "]"; }

class CoreTexts : public testing::NumericState {
protected:
    void TearDown() override { set_text_translator(nullptr); }
    std::string notice() const { return run_notice(settings(method_kind::steepest_descent, {}), log); }
};

TEST_F(CoreTexts, MessagesAreTranslatedBeforeTheyAreFilled) {
    const std::string limit = std::to_string(step_limit_of(method_kind::steepest_descent));
    log.stop = run_stop::step_limit;
    const std::string russian = "Остановлено по пределу в " + limit + " шагов: точность не достигнута";
    EXPECT_EQ(notice(), russian);
    const std::string line_step = line_step_problem(line_search_kind::sequential, 0.0);
    EXPECT_EQ(line_step, "шаг должен быть положительным числом");
    problem.function = function_kind::quadratic;
    problem.coefficients.quadratic[0] = -1;
    const std::string surface = surface_problem(problem);

    set_text_translator(&marked);
    EXPECT_EQ(notice(),
              "relieflab::Messages[Остановлено по пределу в " + limit + " шагов: точность не достигнута]");
    log.stop = run_stop::not_finite;
    EXPECT_EQ(notice(), "relieflab::Messages[Вычисление прервано: получено нечисловое значение]");
    EXPECT_EQ(line_step_problem(line_search_kind::sequential, 0.0), "relieflab::Messages[" + line_step + "]");
    EXPECT_EQ(line_step_problem(line_search_kind::sequential, 1e-12)
                  .rfind("relieflab::Messages[шаг слишком мал: поиск проверял бы больше ", 0),
              0u);
    EXPECT_EQ(surface_problem(problem), "relieflab::Messages[" + surface + "]");

    // Taken away again: as written.
    set_text_translator(nullptr);
    EXPECT_EQ(surface_problem(problem), surface);
}

// Names and notes are kept as written in the log and the problem, and
// translated where they are shown, in their context.
TEST_F(CoreTexts, NamesAndNotesTranslatedWhereShown) {
    EXPECT_EQ(translated_text(names_context, method_name(method_kind::steepest_descent)),
              "Наискорейшего спуска");
    set_text_translator(&marked);
    EXPECT_EQ(translated_text(names_context, function_name(function_kind::rosenbrock)),
              "relieflab::Names[Розенброка]");
    EXPECT_EQ(translated_text(names_context, note_reduction), "relieflab::Names[редукция]");
    EXPECT_EQ(translated_text(messages_context, singular_matrix_message),
              "relieflab::Messages[матрица вырождена]");
    EXPECT_EQ(translated_text(names_context, std::string_view()), "");  // a step without a note
    EXPECT_EQ(method_name(method_kind::steepest_descent), "Наискорейшего спуска");
}

}  // namespace
}  // namespace relieflab
