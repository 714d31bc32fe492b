/*
 * Maps each function kind to its name and formula-picture texts through a table indexed by the
 * kind's catalogue position, and builds a fresh function object of that kind.
 */
#include "functions/function_catalogue.h"

#include "functions/polynomial_functions.h"
#include "resources/strings.h"

namespace contourlab {

namespace {

// The string table's ids of each kind's name and formula picture, in
// catalogue order.
struct texts {
    string_id name;
    string_id picture;
};
// Rows are read by index_of(kind), the enum's numeric value, so their order must match
// function_kind's enumerators: row 2 is Rosenbrock's.
constexpr texts catalogue_texts[function_count] = {{str_function_square, str_picture_square},
                                                   {str_function_bisquare, str_picture_bisquare},
                                                   {str_function_rosenbrock, str_picture_rosenbrock}};

}  // namespace

std::string function_name(function_kind kind) { return load_string(catalogue_texts[index_of(kind)].name); }

std::string function_picture(function_kind kind) {
    return load_string(catalogue_texts[index_of(kind)].picture);
}

std::unique_ptr<objective_function> create_function(function_kind kind) {
    switch (kind) {
        case function_kind::quadratic: return std::make_unique<quadratic_function>();
        case function_kind::biquadratic: return std::make_unique<biquadratic_function>();
        case function_kind::rosenbrock: return std::make_unique<rosenbrock_function>();
    }
    // Reached only for a value outside the three enumerators.
    return nullptr;
}

}  // namespace contourlab
