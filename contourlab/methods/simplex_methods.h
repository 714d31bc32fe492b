#pragma once
// Direct-search methods over a simplex of n + 1 vertices; they use function
// values only.

#include "algebra/matrix.h"
#include "methods/method_dialogs.h"
#include "methods/minimization_method.h"

namespace contourlab {

// Regular simplex method (Spendley, Hext and Himsworth).
//
// Algorithm: start() builds a regular simplex with edge `side` and its
// first vertex at x0. A step sorts the vertices by value, reflects the
// worst vertex v_w through the centroid c of the others (x_r = 2c - v_w)
// and replaces v_w by x_r when f(x_r) is strictly below f(v_w); otherwise
// it halves the simplex towards its best vertex (note "Редукция") and the
// caller's point becomes that vertex.
// Progress measure: sqrt(sum over the vertices of (f(v) - f(x_r))^2 / (n + 1)),
// the root-mean-square deviation of the vertex values from the value at
// the tried point.
// Stop rule: the measure at or below the caller's tolerance (no cycle check).
// Parameters: side = 2 (asked for with the prompt for a non-negative
// real; a change rebuilds the simplex around its best vertex).
// features(): settings dialog and simplex drawing.
class regular_simplex_method : public minimization_method {
public:
    explicit regular_simplex_method(std::uint8_t dimension);

    // side := 2.
    void set_default_parameters() override;
    void start(const matrix& x0) override;
    const matrix* get_simplex(std::uint8_t& worst) const override;
    long double step(matrix& x) override;
    // The prompt for a non-negative side; a confirmed side rebuilds the
    // simplex around its best vertex.
    void edit_parameters(method_dialogs& dialogs) override;
    std::uint8_t features() const override { return feature_settings | feature_simplex; }
    // The side of another simplex method.
    void copy_parameters(const minimization_method& other) override;

    long double side() const { return side_; }
    // Takes a finite side of at least 0 (false and nothing changed
    // otherwise). The simplex in place keeps its shape: the new side
    // applies from the next start.
    bool set_side(long double side);
    // Vertex k (1..n+1) into / from the n x 1 matrix v.
    void get_vertex(int k, matrix& v) const;
    void put_vertex(int k, const matrix& v);

protected:
    // Evaluates every vertex, sorts value_table_ by value, largest first,
    // sets worst_ and leaves the centroid of all vertices but the worst in c.
    void sort_vertices(matrix& c);
    // Halves every vertex towards the best one of the last sorting; x
    // becomes that best vertex. Note "Редукция".
    void reduce(matrix& x);
    // The progress measure, each vertex evaluated anew.
    long double spread(long double f_ref);
    // Number of the vertex of least value (first one on ties); that vertex
    // is left in work_.
    int find_best();
    // With a function chosen: a new regular simplex of the current side
    // whose first vertex is the best vertex of the old one.
    void rebuild();

    long double side_ = 2;
    std::uint8_t worst_ = 1;
    matrix vertices_;     // n x (n+1), column k is vertex k
    matrix work_;         // n x 1 scratch; the best vertex after find_best
    matrix centroid_;     // n x 1
    matrix worst_copy_;   // n x 1
    matrix value_table_;  // 2 x (n+1): values in descending order, vertex numbers
};

// Nelder-Mead deformable simplex.
//
// Algorithm: with c the centroid of all vertices but the worst v_w, reflect
// x_r = c + alpha (c - v_w). When f(x_r) is at most the best vertex value,
// try the expansion x_e = c + gamma (x_r - c): it replaces v_w when it
// beats the best vertex ("Растяжение"), else x_r does ("Отражение").
// When f(x_r) is at least the worst vertex value, the contraction
// c + beta (v_w - c) replaces v_w whatever its value ("Сжатие"). Otherwise
// (strictly between the best and the worst value) the simplex is halved
// towards its best vertex ("Редукция").
// Progress measure: as the regular simplex, about the reflected value
// f(x_r) whatever the step did.
// Stop rule: the measure at or below the caller's tolerance.
// Parameters: alpha = 1, beta = 0.5, gamma = 2, side = 2 (one dialog; a
// confirmed change or the defaults rebuild the simplex around its best
// vertex).
class nelder_mead_method : public regular_simplex_method {
public:
    explicit nelder_mead_method(std::uint8_t dimension);

    // alpha 1, beta 0.5, gamma 2, side 2.
    void set_default_parameters() override;
    long double step(matrix& x) override;
    // The coefficients dialog: OK takes the entered values, the defaults
    // button restores the defaults; both rebuild the simplex around its
    // best vertex. Cancel changes nothing.
    void edit_parameters(method_dialogs& dialogs) override;
    // The coefficients and side of another Nelder-Mead method.
    void copy_parameters(const minimization_method& other) override;

    nelder_mead_settings settings() const { return {alpha_, beta_, gamma_, side_}; }
    // Takes the four values when all are finite (no range is imposed);
    // false and nothing changed otherwise. As set_side, the simplex in
    // place keeps its shape until the next start.
    bool set_settings(const nelder_mead_settings& s);

private:
    long double alpha_ = 1;
    long double beta_ = 0.5L;
    long double gamma_ = 2;
};

}  // namespace contourlab
