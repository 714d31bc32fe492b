#pragma once
// The catalogue of the test functions: their kinds in the order the window's
// selector lists them and the runner numbers them, and for each kind its
// display name, the resource name of its formula picture and a new object.
// A selector's row or a runner's number becomes a kind in function_kind_at
// and nowhere else.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "functions/objective_function.h"

namespace contourlab {

enum class function_kind : std::uint8_t { quadratic, biquadratic, rosenbrock };

inline constexpr int function_count = 3;
// Every kind, in catalogue order.
inline constexpr function_kind function_kinds[function_count] = {
    function_kind::quadratic, function_kind::biquadratic, function_kind::rosenbrock};

// The kind at a catalogue index (0..2); none for any other index.
constexpr std::optional<function_kind> function_kind_at(int index) {
    if (index < 0 || index >= function_count) return std::nullopt;
    return function_kinds[index];
}
// The catalogue index of a kind.
constexpr int index_of(function_kind kind) { return static_cast<int>(kind); }

// "Квадратичная", "Биквадратичная", "Розенброка".
std::string function_name(function_kind kind);
// The resource name of the formula picture: "SQUARE_FUNC_PICT",
// "BISQUARE_FUNC_PICT", "ROSENBROCK_FUNC_PICT".
std::string function_picture(function_kind kind);
// A new function with its defaults loaded.
std::unique_ptr<objective_function> create_function(function_kind kind);

}  // namespace contourlab
