#include "resources/strings.h"

#include <unordered_map>

namespace contourlab {

namespace {

const std::unordered_map<int, std::string>& table() {
    static const std::unordered_map<int, std::string> texts = {
        {str_tolerance_caption, "Погрешность (%g) ..."},
        {str_tolerance_prompt, "Введите допустимую погрешность"},
        {str_status_input, "Ввод данных"},
        {str_status_ready, "Данные готовы"},
        {str_status_drawn, "Функция изображена"},
        {str_status_running, "Вычисление"},
        {str_status_finished, "Вычисление закончено, шагов: %d"},
        {str_status_ticks, ", тактов: %d"},
        {str_divergence,
         "Произошла ошибка \"%s\".%sВероятно координаты следующей точки находятся в другой "
         "вселенной.%1:sОчень жаль, но, похоже, метод \"разошелся\""},
        {str_start_point_refused, "В точке (%s; %s) функция не вычисляется: %s. Выберите другую стартовую точку."},
        {str_offset_caption,
         "Введите смещение центра пространства, относительно точки начала координат"},
        {str_cycle, "Решение зациклилось!"},
        {str_start_row, "Старт"},
        {str_heading_gradient, "|Град|"},
        {str_heading_note, "Прим."},
        {str_bad_character, "Введен недопустимый символ!"},
        {str_must_be_positive, "Значение должно быть положительным!"},
        {str_area_caption, "Пространство (%g) ..."},
        {str_area_prompt, "Размер исследуемого пространства"},
        {str_grid_caption, "Шаг сетки (%d) ..."},
        {str_grid_prompt, "Шаг сетки для расчета"},
        {str_levels_caption, "Шаг гиперповерхностей (%d) ..."},
        {str_levels_prompt, "Шаг линий гиперповерхностей"},
        {str_simplex_side_prompt, "Введите размер строны симплекса"},
        {str_float_invalid, "Недопустимая операция с плавающей точкой"},
        {str_float_zero_divide, "Деление на ноль"},
        {str_float_overflow, "Переполнение с плавающей точкой"},
        {str_matrix_out_of_bounds, "Выход за границы матрицы!"},
        {str_matrix_size_mismatch, "Матрицы имеют разные размеры!"},
        {str_unknown_solution, "Неизвестное решение!"},
        {str_function_square, "Квадратичная"},
        {str_function_bisquare, "Биквадратичная"},
        {str_function_rosenbrock, "Розенброка"},
        {str_picture_square, "SQUARE_FUNC_PICT"},
        {str_picture_bisquare, "BISQUARE_FUNC_PICT"},
        {str_picture_rosenbrock, "ROSENBROCK_FUNC_PICT"},
        {str_note_reduction, "Редукция"},
        {str_note_reflection, "Отражение"},
        {str_note_expansion, "Растяжение"},
        {str_note_contraction, "Сжатие"},
    };
    return texts;
}

}  // namespace

const std::string& load_string(int id) {
    static const std::string empty;
    const auto& t = table();
    auto it = t.find(id);
    return it == t.end() ? empty : it->second;
}

}  // namespace contourlab
