/*
 * A fixed table of ten two-variable test functions for minimisation. Each entry has an id, names
 * in Russian and English, a formula in the students' grammar, three numbers and a list of known
 * minima, each given as a point, its value and a flag. In every list the flag is true exactly on
 * the entries with the lowest value. presets() hands out the whole table in order, and find_preset
 * picks one entry by id.
 */
#include "formula/presets.h"

#include <algorithm>
#include <array>

namespace formula {

namespace {

// Himmelblau: four minima of value 0, (3, 2) and three algebraic ones.
constexpr std::array<minimum, 4> himmelblau = {{
    {3.0L, 2.0L, 0.0L, true},
    {-2.80511808695274485305L, 3.13131251825057296580L, 0.0L, true},
    {-3.77931025337774689189L, -3.28318599128616941227L, 0.0L, true},
    {3.58442834033049174494L, -1.84812652696440355354L, 0.0L, true},
}};

// Beale, Booth and Matyas have one minimum each, of value 0. For Booth at (1, 3): 1 + 6 - 7 = 0
// and 2 + 3 - 5 = 0.
constexpr std::array<minimum, 1> beale = {{{3.0L, 0.5L, 0.0L, true}}};
constexpr std::array<minimum, 1> booth = {{{1.0L, 3.0L, 0.0L, true}}};
constexpr std::array<minimum, 1> matyas = {{{0.0L, 0.0L, 0.0L, true}}};

// Three-hump camel: the local minima have x1^2 = 2.1 + sqrt(0.91), x2 = -x1/2.
constexpr std::array<minimum, 3> three_hump_camel = {{
    {0.0L, 0.0L, 0.0L, true},
    {1.74755234583028889857L, -0.873776172915144449287L, 0.298638442236859819757L, false},
    {-1.74755234583028889857L, 0.873776172915144449287L, 0.298638442236859819757L, false},
}};

// Six-hump camel: the first two entries are the pair of global minima, of value about -1.0316. The
// four local minima that follow also come in pairs, mirrored through the origin.
constexpr std::array<minimum, 6> six_hump_camel = {{
    {0.0898420131003180624225L, -0.712656403020739633397L, -1.03162845348987735042L, true},
    {-0.0898420131003180624225L, 0.712656403020739633397L, -1.03162845348987735042L, true},
    {-1.70360671496998084877L, 0.796083568672625119026L, -0.215463824383717637578L, false},
    {1.70360671496998084877L, -0.796083568672625119026L, -0.215463824383717637578L, false},
    {1.60710475292019722976L, 0.568651454884131371393L, 2.10425031031125827461L, false},
    {-1.60710475292019722976L, -0.568651454884131371393L, 2.10425031031125827461L, false},
}};

// Goldstein–Price: the global minimum 3 is at (0, -1). There x1 + x2 + 1 = 0, so the first factor
// is 1, and the second is 30 + 3^2*(18 - 48 + 27) = 30 - 27 = 3.
constexpr std::array<minimum, 4> goldstein_price = {{
    {0.0L, -1.0L, 3.0L, true},
    {-0.6L, -0.4L, 30.0L, false},
    {1.8L, 0.2L, 84.0L, false},
    {1.2L, 0.8L, 840.0L, false},
}};

// McCormick: x1 - x2 = 1 and x1 + x2 = -2 pi/3 (+ 2 pi): the global minimum
// (1/2 - pi/3, -1/2 - pi/3) of value -sqrt(3)/2 - pi/3, and in the region
// (1/2 + 2 pi/3, -1/2 + 2 pi/3) of value 2 pi/3 - sqrt(3)/2.
constexpr std::array<minimum, 2> mccormick = {{
    {-0.547197551196597746154L, -1.54719755119659774615L, -1.91322295498103639292L, true},
    {2.59439510239319549231L, 1.59439510239319549231L, 1.22836969860875684554L, false},
}};

// Styblinski-Tang: each coordinate a root of 4 t^3 - 32 t + 5 = 0, the
// lower one -2.9035... (global) or the upper one 2.7468....
constexpr std::array<minimum, 4> styblinski_tang = {{
    {-2.90353402777117709512L, -2.90353402777117709512L, -78.3323314075428309278L, true},
    {2.74680277099083699245L, -2.90353402777117709512L, -64.1956123590553580709L, false},
    {-2.90353402777117709512L, 2.74680277099083699245L, -64.1956123590553580709L, false},
    {2.74680277099083699245L, 2.74680277099083699245L, -50.0588933105678852140L, false},
}};

// Rastrigin: the minimum 0 is at the origin, where both cosines are 1, so 20 - 10 - 10 = 0.
constexpr std::array<minimum, 1> rastrigin = {{{0.0L, 0.0L, 0.0L, true}}};

// The order of these entries is the order presets() returns. Formulas use the parser's grammar
// (x1, x2, ^, pi), so each must parse as written.
const std::array<preset, 10> table = {{
    {"himmelblau", "Химмельблау", "Himmelblau", "(x1^2 + x2 - 11)^2 + (x1 + x2^2 - 7)^2", 0, 0, 10,
     himmelblau},
    {"beale", "Била", "Beale", "(1.5 - x1 + x1*x2)^2 + (2.25 - x1 + x1*x2^2)^2 + (2.625 - x1 + x1*x2^3)^2", 0,
     0, 9, beale},
    {"booth", "Бута", "Booth", "(x1 + 2*x2 - 7)^2 + (2*x1 + x2 - 5)^2", 0, 0, 20, booth},
    {"matyas", "Матьяса", "Matyas", "0.26*(x1^2 + x2^2) - 0.48*x1*x2", 0, 0, 20, matyas},
    {"three_hump_camel", "Трёхгорбого верблюда", "Three-hump camel",
     "2*x1^2 - 1.05*x1^4 + x1^6/6 + x1*x2 + x2^2", 0, 0, 10, three_hump_camel},
    {"six_hump_camel", "Шестигорбого верблюда", "Six-hump camel",
     "(4 - 2.1*x1^2 + x1^4/3)*x1^2 + x1*x2 + (-4 + 4*x2^2)*x2^2", 0, 0, 4, six_hump_camel},
    {"goldstein_price", "Голдстейна — Прайса", "Goldstein–Price",
     "(1 + (x1 + x2 + 1)^2*(19 - 14*x1 + 3*x1^2 - 14*x2 + 6*x1*x2 + 3*x2^2))"
     "*(30 + (2*x1 - 3*x2)^2*(18 - 32*x1 + 12*x1^2 + 48*x2 - 36*x1*x2 + 27*x2^2))",
     0, 0, 4, goldstein_price},
    {"mccormick", "Маккормика", "McCormick", "sin(x1 + x2) + (x1 - x2)^2 - 1.5*x1 + 2.5*x2 + 1", 1.25, 0.5, 7,
     mccormick},
    {"styblinski_tang", "Стыблинского — Танга", "Styblinski–Tang",
     "(x1^4 - 16*x1^2 + 5*x1 + x2^4 - 16*x2^2 + 5*x2)/2", 0, 0, 10, styblinski_tang},
    {"rastrigin", "Растригина", "Rastrigin", "20 + x1^2 - 10*cos(2*pi*x1) + x2^2 - 10*cos(2*pi*x2)", 0, 0,
     10.24, rastrigin},
}};

}  // namespace

// The span views the static table, so it stays valid for the whole run.
std::span<const preset> presets() { return table; }

// Linear search for an exact id match. It returns a pointer into the static table, or nullptr when
// no id matches.
const preset* find_preset(std::string_view id) {
    const auto found = std::find_if(table.begin(), table.end(), [&](const preset& p) { return p.id == id; });
    return found == table.end() ? nullptr : &*found;
}

}  // namespace formula
