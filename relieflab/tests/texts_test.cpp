// The core's texts: templates filled after they are translated, and the
// translator a window installs reaching every message the core composes,
// while without one every text is exactly as written.

#include <gtest/gtest.h>

#include <string>

#include "numeric/problem.h"
#include "numeric/runs.h"
#include "numeric/step_log.h"
#include "numeric/texts.h"
#include "numeric_fixture.h"
#include "view/mesh/surface.h"

namespace relieflab {
namespace {

TEST(FillText, ReplacesEachPlaceholderOnce) {
    EXPECT_EQ(FillText("в %1 шагов", {"5000"}), "в 5000 шагов");
    EXPECT_EQ(FillText("%2, then %1", {"a", "b"}), "b, then a");
    // An argument's own placeholder is text, not filled again.
    EXPECT_EQ(FillText("%1 and %2", {"%2", "x"}), "%2 and x");
    // A placeholder without its argument, lone percent signs.
    EXPECT_EQ(FillText("%1 of %3", {"1", "2"}), "1 of %3");
    EXPECT_EQ(FillText("100%", {}), "100%");
    EXPECT_EQ(FillText("%", {"x"}), "%");
}

// Marks every text it is given, so that a test sees which texts went
// through it and in which order translation and filling happened.
std::string Marked(const char* context, const char* text) { return std::string(context) + "[" + text + "]"; }

class CoreTexts : public testing::NumericState {
protected:
    void TearDown() override {
        SetTextTranslator(nullptr);
        NumericState::TearDown();
    }
};

TEST_F(CoreTexts, MessagesAreTranslatedBeforeTheyAreFilled) {
    const std::string limit = std::to_string(StepLimitOf(0));
    LogStop = RunStop::StepLimit;
    const std::string russian = "Остановлено по пределу в " + limit + " шагов: точность не достигнута";
    EXPECT_EQ(RunNotice(0), russian);
    const std::string line_step = LineStepProblem(0, 0.0);
    EXPECT_EQ(line_step, "шаг должен быть положительным числом");
    QuadCoef[0] = -1;
    const std::string surface = SurfaceProblem(FuncQuadratic);

    SetTextTranslator(&Marked);
    EXPECT_EQ(RunNotice(0),
              "relieflab::Messages[Остановлено по пределу в " + limit + " шагов: точность не достигнута]");
    LogStop = RunStop::NotFinite;
    EXPECT_EQ(RunNotice(0), "relieflab::Messages[Вычисление прервано: получено нечисловое значение]");
    EXPECT_EQ(LineStepProblem(0, 0.0), "relieflab::Messages[" + line_step + "]");
    EXPECT_EQ(
        LineStepProblem(0, 1e-12).rfind("relieflab::Messages[шаг слишком мал: поиск проверял бы больше ", 0),
        0u);
    EXPECT_EQ(SurfaceProblem(FuncQuadratic), "relieflab::Messages[" + surface + "]");

    // Taken away again: as written.
    SetTextTranslator(nullptr);
    EXPECT_EQ(SurfaceProblem(FuncQuadratic), surface);
}

// Names and notes are kept as written in the log and the problem, and
// translated where they are shown, in their context.
TEST_F(CoreTexts, NamesAndNotesTranslatedWhereShown) {
    EXPECT_EQ(TranslatedText(NamesContext, MethodName(0)), "Наискорейшего спуска");
    SetTextTranslator(&Marked);
    EXPECT_EQ(TranslatedText(NamesContext, FunctionName(2)), "relieflab::Names[Розенброка]");
    EXPECT_EQ(TranslatedText(NamesContext, NoteReduction), "relieflab::Names[редукция]");
    EXPECT_EQ(TranslatedText(MessagesContext, SingularMatrixMessage),
              "relieflab::Messages[матрица вырождена]");
    EXPECT_EQ(TranslatedText(NamesContext, std::string_view()), "");  // a step without a note
    EXPECT_EQ(MethodName(0), "Наискорейшего спуска");
}

}  // namespace
}  // namespace relieflab
