/*
 * Maps each method_kind to its display name and to a new method object of dimension 2, with one
 * switch for each mapping. Neither switch has a default case, so a kind added to method_kind and
 * method_kinds needs a case in both. A value outside the enumerators, such as one cast from a
 * number, falls through to the return after the switch.
 */
#include "methods/method_catalogue.h"

#include "methods/first_order_methods.h"
#include "methods/gradient_methods.h"
#include "methods/newton_methods.h"
#include "methods/simplex_methods.h"
#include "methods/steepest_descent_method.h"
#include "methods/trust_region_method.h"
#include "resources/translation.h"

namespace contourlab {

std::string method_name(method_kind kind) {
    // Each name goes through LAB_TR with the context "methods"; the literal is the text handed to
    // it.
    switch (kind) {
        case method_kind::steepest_descent: return LAB_TR("methods", "Наискорейшего спуска");
        case method_kind::conjugate_gradients:
            return LAB_TR("methods", "Сопряженного градиента (Флетчера-Ривса)");
        case method_kind::newton: return LAB_TR("methods", "Ньютона");
        case method_kind::generalized_newton: return LAB_TR("methods", "Ньютона обобщенный");
        case method_kind::davidon_fletcher_powell:
            return LAB_TR("methods", "Дэвидона-Флетчера-Пауэлла (ДФП)");
        case method_kind::regular_simplex:
            return LAB_TR("methods", "Регулярного симплекса (Спенли-Хекста-Химсворта)");
        case method_kind::nelder_mead:
            return LAB_TR("methods", "Деформируемого многогранника (Нелдера-Мида)");
        case method_kind::bfgs: return LAB_TR("methods", "Бройдена-Флетчера-Гольдфарба-Шанно (БФГШ)");
        case method_kind::trust_region: return LAB_TR("methods", "Доверительной области (ломаная)");
        case method_kind::gradient_descent:
            return LAB_TR("methods", "Градиентного спуска с постоянным шагом");
        case method_kind::momentum: return LAB_TR("methods", "Тяжелого шарика (Поляка)");
        case method_kind::nesterov: return LAB_TR("methods", "Ускоренного градиента Нестерова");
        case method_kind::adam: return LAB_TR("methods", "Adam (Кингмы-Ба)");
    }
    // Reached only by a value that names no enumerator, so the caller gets an empty name.
    return {};
}

// Ownership passes to the caller; the constructors shown for the simplex methods load their own
// default parameters, so nothing more is called here.
std::unique_ptr<minimization_method> create_method(method_kind kind) {
    // Every kind is built for two variables.
    constexpr std::uint8_t n = 2;
    switch (kind) {
        case method_kind::steepest_descent: return std::make_unique<steepest_descent_method>(n);
        case method_kind::conjugate_gradients: return std::make_unique<conjugate_gradients_method>(n);
        case method_kind::newton: return std::make_unique<newton_method>(n);
        case method_kind::generalized_newton: return std::make_unique<generalized_newton_method>(n);
        case method_kind::davidon_fletcher_powell: return std::make_unique<davidon_fletcher_powell_method>(n);
        case method_kind::regular_simplex: return std::make_unique<regular_simplex_method>(n);
        case method_kind::nelder_mead: return std::make_unique<nelder_mead_method>(n);
        case method_kind::bfgs: return std::make_unique<bfgs_method>(n);
        case method_kind::trust_region: return std::make_unique<trust_region_method>(n);
        case method_kind::gradient_descent: return std::make_unique<gradient_descent_method>(n);
        case method_kind::momentum: return std::make_unique<momentum_method>(n);
        case method_kind::nesterov: return std::make_unique<nesterov_method>(n);
        case method_kind::adam: return std::make_unique<adam_method>(n);
    }
    // The same out-of-range case as in method_name; callers must test for null before use.
    return nullptr;
}

}  // namespace contourlab
