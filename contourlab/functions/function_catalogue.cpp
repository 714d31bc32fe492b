#include "functions/function_catalogue.h"

#include "functions/test_functions.h"
#include "resources/strings.h"

namespace contourlab {

std::optional<function_kind> function_kind_at(int index) {
    if (index < 0 || index >= function_count) return std::nullopt;
    return function_kinds[index];
}

std::string function_name(function_kind kind) {
    switch (kind) {
        case function_kind::quadratic: return load_string(str_function_square);
        case function_kind::biquadratic: return load_string(str_function_bisquare);
        case function_kind::rosenbrock: return load_string(str_function_rosenbrock);
    }
    return {};
}

std::string function_picture(function_kind kind) {
    switch (kind) {
        case function_kind::quadratic: return load_string(str_picture_square);
        case function_kind::biquadratic: return load_string(str_picture_bisquare);
        case function_kind::rosenbrock: return load_string(str_picture_rosenbrock);
    }
    return {};
}

std::unique_ptr<objective_function> create_function(function_kind kind) {
    switch (kind) {
        case function_kind::quadratic: return std::make_unique<quadratic_function>();
        case function_kind::biquadratic: return std::make_unique<biquadratic_function>();
        case function_kind::rosenbrock: return std::make_unique<rosenbrock_function>();
    }
    return nullptr;
}

}  // namespace contourlab
