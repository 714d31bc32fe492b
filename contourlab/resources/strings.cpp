/*
 * Maps string ids to their source texts and gives them out translated. The table is built once, on
 * the first call of table(), as a function-local static, and every load_string call reads it.
 * Entries marked with LAB_TR_NOOP are plain literals after expansion and are collected by the
 * translation tools. The picture-name entries are unmarked but still pass through translated() on
 * lookup, so with no translator installed they come back byte for byte.
 */
#include "resources/strings.h"

#include "resources/translation.h"

#include <unordered_map>

namespace contourlab {

namespace {

const std::unordered_map<int, const char*>& table() {
    // The keys are the string_id values; each id appears once.
    static const std::unordered_map<int, const char*> texts = {
        {str_tolerance_caption, LAB_TR_NOOP("strings", "Погрешность (%1) ...")},
        {str_tolerance_prompt, LAB_TR_NOOP("strings", "Введите допустимую погрешность")},
        {str_status_input, LAB_TR_NOOP("strings", "Ввод данных")},
        {str_status_ready, LAB_TR_NOOP("strings", "Данные готовы")},
        {str_status_drawn, LAB_TR_NOOP("strings", "Функция изображена")},
        {str_status_running, LAB_TR_NOOP("strings", "Вычисление")},
        {str_status_finished, LAB_TR_NOOP("strings", "Вычисление закончено, шагов: %1")},
        {str_status_ticks, LAB_TR_NOOP("strings", ", время: %1 мс")},
        {str_divergence,
         LAB_TR_NOOP("strings",
                     "Произошла ошибка \"%1\".%2Вероятно координаты следующей точки находятся в другой "
                     "вселенной.%2Очень жаль, но, похоже, метод \"разошелся\"")},
        {str_start_point_refused,
         LAB_TR_NOOP("strings",
                     "В точке (%1; %2) функция не вычисляется: %3. Выберите другую стартовую точку.")},
        {str_offset_caption,
         LAB_TR_NOOP("strings", "Введите смещение центра пространства, относительно точки начала координат")},
        {str_cycle, LAB_TR_NOOP("strings", "Решение зациклилось!")},
        {str_start_row, LAB_TR_NOOP("strings", "Старт")},
        {str_heading_gradient, LAB_TR_NOOP("strings", "|Град|")},
        {str_heading_note, LAB_TR_NOOP("strings", "Прим.")},
        {str_bad_character, LAB_TR_NOOP("strings", "Введен недопустимый символ!")},
        {str_must_be_positive, LAB_TR_NOOP("strings", "Значение должно быть положительным!")},
        {str_area_caption, LAB_TR_NOOP("strings", "Пространство (%1) ...")},
        {str_area_prompt, LAB_TR_NOOP("strings", "Размер исследуемого пространства")},
        {str_grid_caption, LAB_TR_NOOP("strings", "Шаг сетки (%1) ...")},
        {str_grid_prompt, LAB_TR_NOOP("strings", "Шаг сетки для расчета")},
        {str_levels_caption, LAB_TR_NOOP("strings", "Шаг гиперповерхностей (%1) ...")},
        {str_levels_prompt, LAB_TR_NOOP("strings", "Шаг линий гиперповерхностей")},
        {str_simplex_side_prompt, LAB_TR_NOOP("strings", "Введите размер строны симплекса")},
        {str_float_invalid, LAB_TR_NOOP("strings", "Недопустимая операция с плавающей точкой")},
        {str_float_zero_divide, LAB_TR_NOOP("strings", "Деление на ноль")},
        {str_float_overflow, LAB_TR_NOOP("strings", "Переполнение с плавающей точкой")},
        {str_matrix_out_of_bounds, LAB_TR_NOOP("strings", "Выход за границы матрицы!")},
        {str_matrix_size_mismatch, LAB_TR_NOOP("strings", "Матрицы имеют разные размеры!")},
        {str_unknown_solution, LAB_TR_NOOP("strings", "Неизвестное решение!")},
        {str_function_square, LAB_TR_NOOP("strings", "Квадратичная")},
        {str_function_bisquare, LAB_TR_NOOP("strings", "Биквадратичная")},
        {str_function_rosenbrock, LAB_TR_NOOP("strings", "Розенброка")},
        {str_picture_square, "SQUARE_FUNC_PICT"},
        {str_picture_bisquare, "BISQUARE_FUNC_PICT"},
        {str_picture_rosenbrock, "ROSENBROCK_FUNC_PICT"},
        {str_note_reduction, LAB_TR_NOOP("strings", "Редукция")},
        {str_note_reflection, LAB_TR_NOOP("strings", "Отражение")},
        {str_note_expansion, LAB_TR_NOOP("strings", "Растяжение")},
        {str_note_contraction, LAB_TR_NOOP("strings", "Сжатие")},
    };
    return texts;
}

}  // namespace

// An unknown id yields an empty string without asking the translator. A known id is translated in
// the "strings" context, matching the context given to LAB_TR_NOOP.
std::string load_string(int id) {
    const auto& t = table();
    auto it = t.find(id);
    return it == t.end() ? std::string() : translated("strings", it->second);
}

}  // namespace contourlab
