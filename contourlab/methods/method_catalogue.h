#pragma once
// The catalogue of the minimization methods: their kinds in the order the
// window's selector lists them and the runner numbers them, and for each
// kind its display name and a new object of dimension 2. A selector's row
// or a runner's number becomes a kind in method_kind_at and nowhere else.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "methods/minimization_method.h"

namespace contourlab {

enum class method_kind : std::uint8_t {
    steepest_descent,
    conjugate_gradients,
    newton,
    generalized_newton,
    davidon_fletcher_powell,
    regular_simplex,
    nelder_mead,
    bfgs,
    trust_region,
    gradient_descent,
    momentum,
    nesterov,
    adam,
};

inline constexpr int method_count = 13;
// Every kind, in catalogue order.
inline constexpr method_kind method_kinds[method_count] = {method_kind::steepest_descent,
                                                           method_kind::conjugate_gradients,
                                                           method_kind::newton,
                                                           method_kind::generalized_newton,
                                                           method_kind::davidon_fletcher_powell,
                                                           method_kind::regular_simplex,
                                                           method_kind::nelder_mead,
                                                           method_kind::bfgs,
                                                           method_kind::trust_region,
                                                           method_kind::gradient_descent,
                                                           method_kind::momentum,
                                                           method_kind::nesterov,
                                                           method_kind::adam};

// The kind at a catalogue index (0..12); none for any other index.
constexpr std::optional<method_kind> method_kind_at(int index) {
    if (index < 0 || index >= method_count) return std::nullopt;
    return method_kinds[index];
}
// The catalogue index of a kind.
constexpr int index_of(method_kind kind) { return static_cast<int>(kind); }

// The display name: "Наискорейшего спуска", ...
std::string method_name(method_kind kind);
// A new method of dimension 2 with its default parameters.
std::unique_ptr<minimization_method> create_method(method_kind kind);

}  // namespace contourlab
