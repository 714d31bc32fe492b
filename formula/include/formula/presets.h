#pragma once
// The classic test functions of two variables as formulas, each with its
// usual square region and its known minima.
//
// The minima are given to the precision of long double (21 significant
// digits). Where they have a closed form it is stated beside them, and
// the digits are its value; the others (Himmelblau's three non-integer
// minima, the camels', Styblinski-Tang's) were computed by Newton's method
// on the exact gradient with 50-digit arithmetic, and a test checks that
// the gradient vanishes at every listed point within rounding and that
// the function takes the listed value there.
//
// Sources of the functions, regions and minima: Himmelblau, Applied
// Nonlinear Programming (1972); Dixon and Szego, Towards Global
// Optimisation 2 (1978) for the six-hump camel and Goldstein-Price;
// Goldstein and Price, Math. Comp. 25 (1971); Styblinski and Tang, Neural
// Networks 3 (1990); Jamil and Yang, A literature survey of benchmark
// functions for global optimization problems (2013), and Surjanovic and
// Bingham's Virtual Library of Simulation Experiments, for the rest and for
// the usual regions. McCormick's local minimum and Rastrigin's absence of
// listed local minima (it has one near every point of the integer lattice)
// are as the closed form gives them.

#include <span>
#include <string_view>

namespace formula {

struct minimum {
    long double x1;
    long double x2;
    long double value;
    bool global;
};

struct preset {
    std::string_view id;       // for command lines: "himmelblau", "six_hump_camel"
    std::string_view name_ru;  // as a function list shows it: "Химмельблау"
    std::string_view name_en;  // "Himmelblau"
    std::string_view text;     // the formula, in the grammar of expression.h
    // The usual region: the square with this centre and side.
    long double centre_x1;
    long double centre_x2;
    long double side;
    std::span<const minimum> minima;  // the global ones first
};

// Himmelblau, Beale, Booth, Matyas, three-hump camel, six-hump camel,
// Goldstein-Price, McCormick, Styblinski-Tang, Rastrigin, in this order.
std::span<const preset> presets();

// The preset with this id, or null.
const preset* find_preset(std::string_view id);

}  // namespace formula
