#pragma once
// The program's string table: every display text of the main window, the
// functions, the matrix messages and the simplex notes, keyed by its id.
// Templates number their placeholders %1, %2, ... (resources/text_template.h).

#include <string>

namespace contourlab {

// Ids of the string table. Texts with no number of their own take a free id
// in the same range.
enum string_id : int {
    str_tolerance_caption = 65296,  // "Погрешность (%1) ..."
    str_tolerance_prompt = 65297,   // "Введите допустимую погрешность"
    str_status_input = 65298,
    str_status_ready = 65299,
    str_status_drawn = 65300,
    str_status_running = 65301,
    str_status_finished = 65302,      // "..., шагов: %1"
    str_status_ticks = 65303,         // ", тактов: %1"
    str_divergence = 65304,           // %1 the fault's message, %2 a line break (twice)
    str_start_point_refused = 65305,  // %1 x1, %2 x2, %3 the fault's message
    str_offset_caption = 65306,
    str_cycle = 65307,             // "Решение зациклилось!"
    str_start_row = 65308,         // "Старт", column 0 of the step table's start row
    str_heading_gradient = 65309,  // "|Град|", heading of the gradient-norm column
    str_heading_note = 65310,      // "Прим.", heading of the note column
    str_bad_character = 65314,
    str_must_be_positive = 65315,
    str_area_caption = 65322,
    str_area_prompt = 65323,
    str_grid_caption = 65324,
    str_grid_prompt = 65325,
    str_levels_caption = 65326,
    str_levels_prompt = 65327,
    // Numeric core: faults, matrix and function errors, catalogue texts,
    // simplex notes.
    str_simplex_side_prompt = 65321,  // "Введите размер строны симплекса"
    str_float_invalid = 65328,
    str_float_zero_divide = 65329,
    str_float_overflow = 65330,
    str_matrix_out_of_bounds = 65331,
    str_matrix_size_mismatch = 65332,
    str_unknown_solution = 65333,
    str_function_square = 65334,
    str_function_bisquare = 65335,
    str_function_rosenbrock = 65336,
    str_picture_square = 65337,  // resource names of the formula pictures
    str_picture_bisquare = 65338,
    str_picture_rosenbrock = 65339,
    str_note_reduction = 65340,
    str_note_reflection = 65341,
    str_note_expansion = 65342,
    str_note_contraction = 65343,
};

// The text of an id in the window's language (resources/translation.h); an
// empty string for an id the table does not hold.
std::string load_string(int id);

}  // namespace contourlab
