/*
 * Holds the defaults shared by all methods, a dot product helper, and the table that maps a method
 * index to its name and to a new method object for two variables.
 */
#include "methods/method_abstract.h"

#include "algebra/float_faults.h"
#include "algebra/matrix.h"
#include "methods/fast_descent_method.h"
#include "methods/gradient_methods.h"
#include "methods/newton_methods.h"
#include "methods/simplex_methods.h"
#include "resources/translation.h"

namespace contourlab {

// Only the note is reset; subclasses extend this with their own state.
void method_abstract::start(const matrix&) { note_.clear(); }

// Methods without a simplex return null and leave the count untouched.
const matrix* method_abstract::get_simplex(std::uint8_t&) const { return nullptr; }

long double method_abstract::dot(const matrix& a, const matrix& b) {
    long double sum = 0;
    // Sums over the rows of a's first column; b needs at least as many rows.
    for (int i = 1; i <= a.rows(); ++i) sum += a.get(i, 1) * b.get(i, 1);
    check_float_faults();
    return sum;
}

std::string method_name(int index) {
    // The cast sends negative indices to the default case, so they get an empty name like indices
    // past 6.
    switch (static_cast<unsigned>(index)) {
        case 0: return LAB_TR("methods", "Наискорейшего спуска");
        case 1: return LAB_TR("methods", "Сопряженного градиента (Флетчера-Ривса)");
        case 2: return LAB_TR("methods", "Ньютона");
        case 3: return LAB_TR("methods", "Ньютона обобщенный");
        case 4: return LAB_TR("methods", "Дэвидона-Флетчера-Пауэлла (ДФП)");
        case 5: return LAB_TR("methods", "Регулярного симплекса (Спенли-Хекста-Химсворта)");
        case 6: return LAB_TR("methods", "Деформируемого многогранника (Нелдера-Мида)");
        default: return {};
    }
}

std::unique_ptr<method_abstract> create_method(int index) {
    // Every method is created for two variables; the indices follow method_name, and an unknown
    // index gives null.
    constexpr std::uint8_t n = 2;
    switch (static_cast<unsigned>(index)) {
        case 0: return std::make_unique<fast_descent_method>(n);
        case 1: return std::make_unique<conjugate_gradients_method>(n);
        case 2: return std::make_unique<newton_method>(n);
        case 3: return std::make_unique<newton_common_method>(n);
        case 4: return std::make_unique<dfp_method>(n);
        case 5: return std::make_unique<regular_simplex_method>(n);
        case 6: return std::make_unique<nelder_mid_method>(n);
        default: return nullptr;
    }
}

}  // namespace contourlab
