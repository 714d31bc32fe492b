#pragma once
// The program's string table: every display text of the main window, the
// functions, the matrix messages and the simplex notes, keyed by its id.

#include <string>

namespace contourlab {

// Ids of the string table. Texts with no number of their own take a free id
// in the same range.
enum string_id : int {
    str_tolerance_caption = 65296,     // "Погрешность (%g) ..."
    str_tolerance_prompt = 65297,      // "Введите допустимую погрешность"
    str_status_input = 65298,
    str_status_ready = 65299,
    str_status_drawn = 65300,
    str_status_running = 65301,
    str_status_finished = 65302,       // "..., шагов: %d"
    str_status_ticks = 65303,          // ", тактов: %d"
    str_divergence = 65304,            // "%s" message, "%s" line break, "%1:s" line break again
    str_offset_caption = 65306,
    str_bad_character = 65314,
    str_must_be_positive = 65315,
    str_area_caption = 65322,
    str_area_prompt = 65323,
    str_grid_caption = 65324,
    str_grid_prompt = 65325,
    str_levels_caption = 65326,
    str_levels_prompt = 65327,
};

// The text of an id; an empty string for an id the table does not hold.
const std::string& load_string(int id);

}  // namespace contourlab
