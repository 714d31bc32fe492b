#pragma once
// The program's pictures, drawn with QPainter at start: the tool bar and menu
// icons (numbered as in the window's image list), the formula pictures of the
// test functions, and the program icon.

#include <QIcon>
#include <QImage>
#include <QString>

namespace contourlab {

// Icon numbers of the image list shared by menu items and tool buttons.
enum icon_number : int {
    icon_new = 0,
    icon_open = 1,
    icon_save = 2,
    icon_zoom_larger = 3,
    icon_zoom_smaller = 4,
    icon_results = 5,
    icon_parameters = 6,
    icon_draw = 7,
    icon_step = 8,
    icon_restart = 9,
    icon_start_point = 10,
    icon_auto = 12,
    icon_complete = 13,
    icon_compare = 14,
};

QIcon image_list_icon(int number);

// The formula picture of a resource name ("SQUARE_FUNC_PICT",
// "BISQUARE_FUNC_PICT", "ROSENBROCK_FUNC_PICT"): black on white, `height`
// pixels high. A null image for any other name.
QImage formula_picture(const QString& resource_name, int height = 20);

QIcon program_icon();
// The cancel dialog's picture button: a hand pointing at the text.
QIcon pointing_hand_icon();

}  // namespace contourlab
