/*
 * Turns formula text into an expression. It parses the text, finds exact forms, checks complexity
 * and takes five exact derivatives, then builds a shared graph of F and the derivatives together
 * with their printed texts. A failure comes back as an error value with Russian and English
 * messages; parse_or_throw turns that into an exception.
 */
#include "formula/expression.h"

#include <array>
#include <new>
#include <string>

#include "graph.h"
#include "symbolic.h"
#include "syntax_tree.h"

namespace formula {

namespace {

struct message_pair {
    const char* russian;
    const char* english;
};

// Indexed by error_code.
constexpr std::array<message_pair, error_code_count> messages = {{
    {"Формула пуста", "The formula is empty"},
    {"Формула длиннее 4096 символов", "The formula is longer than 4096 characters"},
    {"Вложенность глубже 200 уровней", "Nested deeper than 200 levels"},
    {"Недопустимый символ «%1»", "Unexpected character '%1'"},
    {"Дробную часть числа отделяет точка, а не запятая", "Use a decimal point, not a comma"},
    {"Неизвестное имя «%1»", "Unknown name '%1'"},
    {"После «%1» нужен аргумент в скобках", "'%1' needs its argument in parentheses"},
    {"Пропущен операнд", "Missing operand"},
    {"Пропущен знак операции", "Missing operator"},
    {"Скобка не закрыта", "Unclosed parenthesis"},
    {"Лишняя закрывающая скобка", "Unmatched closing parenthesis"},
    {"Число «%1» вне допустимого диапазона", "Number '%1' is out of range"},
    {"Выражение «%1» не определено", "'%1' is undefined"},
    {"Не удаётся продифференцировать «%1»", "Cannot differentiate '%1'"},
    {"Формула слишком сложна", "The formula is too complex"},
}};

}  // namespace

std::string_view message_template(error_code code, language lang) {
    const auto& m = messages[std::size_t(code)];
    return lang == language::russian ? m.russian : m.english;
}

std::string message(const error& e, language lang) {
    std::string text(message_template(e.code, lang));
    const auto at = text.find("%1");
    // Only the first %1 is replaced: fragment "foo" turns "Unknown name '%1'" into "Unknown name
    // 'foo'"; a template without %1 comes back unchanged.
    if (at != std::string::npos) text.replace(at, 2, e.fragment);
    return text;
}

parse_error::parse_error(error e)
    : std::runtime_error(message(e, language::english) + " (position " + std::to_string(e.position) + ")"),
      error_(std::move(e)) {}

const std::string& expression::text() const { return graph_->text; }
const std::array<std::string, 2>& expression::gradient_texts() const { return graph_->gradient_texts; }
const std::array<std::string, 3>& expression::hessian_texts() const { return graph_->hessian_texts; }

std::variant<expression, error> parse(std::string_view text) {
    using namespace detail;
    try {
        const syntax_tree tree = parse_syntax(text);
        const variables& v = variables::shared();
        // forms has one exact form per syntax-tree node, so forms[tree.root] is F.
        const std::vector<GiNaC::ex> forms = exact_forms(tree, v);
        check_complexity(forms[tree.root]);
        // The derivatives come in root order g1, g2, h11, h12, h22; the loops below rely on it
        // when they add i to root_g1 and split the texts two and three.
        const std::array<GiNaC::ex, 5> d = derivatives(tree, forms, v);

        auto g = std::make_shared<graph>();
        g->text = std::string(text);
        graph_builder builder(*g);
        // F is lowered from its syntax tree and the derivatives from their exact forms, all
        // through one builder, so any subexpression they share becomes one node.
        g->roots[root_f] = lower_syntax(tree, forms, builder);
        exact_lowering lowering(builder, v);
        for (int i = 0; i < 5; ++i) g->roots[root_g1 + i] = lowering.lower(d[std::size_t(i)]);
        for (int i = 0; i < 2; ++i) g->gradient_texts[std::size_t(i)] = print(d[std::size_t(i)], v);
        for (int i = 0; i < 3; ++i) g->hessian_texts[std::size_t(i)] = print(d[std::size_t(2 + i)], v);
        return expression(std::move(g));
    } catch (formula_failure& f) {
        // A message that expects a fragment but received none shows the whole formula.
        if (f.error.fragment.empty() &&
            message_template(f.error.code, language::english).find("%1") != std::string_view::npos)
            f.error.fragment = std::string(text);
        return f.error;
    } catch (const std::bad_alloc&) {
        // Running out of memory is no fault of the formula, so it reaches the caller.
        throw;
    } catch (const std::exception&) {
        // GiNaC refused something none of the checks above foresaw: the
        // formula has no derivatives we can build.
        return error{error_code::no_derivative, 0, std::string(text)};
    }
}

expression parse_or_throw(std::string_view text) {
    auto result = parse(text);
    if (auto* e = std::get_if<error>(&result)) throw parse_error(std::move(*e));
    return std::get<expression>(std::move(result));
}

}  // namespace formula
