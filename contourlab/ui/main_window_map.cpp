// The main window's commands on the map: drawing it, its settings (the
// region, the grid, the level steps, the offset), the zoom, and the readout
// of the point under the mouse.

#include "plot/draw/qt_map_view.h"
#include "resources/strings.h"
#include "task/truncate_digits.h"
#include "ui/dialogs.h"
#include "ui/locale_text.h"
#include "ui/main_window.h"
#include "ui/map_area.h"
#include "ui/map_widget.h"
#include "ui/prompts.h"
#include "ui/status_panels.h"

#include <QAction>

namespace contourlab {

void main_window::write_setting_captions() {
    const level_lines_drawer& d = view_->drawer();
    command("map_area")->setText(string_table_text(str_area_caption, real_text(d.area_size())));
    command("map_grid")->setText(string_table_text(str_grid_caption, QString::number(d.grid_size())));
    command("map_levels")->setText(string_table_text(str_levels_caption, QString::number(d.level_steps())));
    command("run_tolerance")
        ->setText(string_table_text(str_tolerance_caption, real_text(task_->stop_tolerance())));
}

void main_window::toggle_map() {
    QAction* draw = command("map_draw");
    if (!draw->isChecked()) {
        view_->clear_picture();
        task_->set_map_shown(false);
        map_->picture().update();
        return;
    }
    bool ok = false;
    task_->set_map_computing(true);
    update_controls();
    try {
        ok = view_->draw_map();
    } catch (...) {
        task_->set_map_computing(false);
        task_->set_map_shown(false);
        draw->setChecked(false);
        update_controls();
        throw;
    }
    task_->set_map_computing(false);
    activateWindow();  // the cancel dialog had the focus
    draw->setChecked(ok);
    task_->set_map_shown(ok);
    update_controls();
    map_->picture().update();
}

void main_window::ask_area_size() {
    if (ask_setting(string_table_text(str_area_prompt), view_->drawer().area_size(),
                    optimization_task::default_area_size, [this](long double s) { view_->set_area_size(s); }))
        write_setting_captions();
}

void main_window::ask_grid_size() {
    if (ask_setting(string_table_text(str_grid_prompt), view_->drawer().grid_size(),
                    optimization_task::default_grid_size,
                    [this](std::int32_t s) { view_->set_grid_size(s); }))
        write_setting_captions();
}

void main_window::ask_level_steps() {
    if (ask_setting(string_table_text(str_levels_prompt), view_->drawer().level_steps(),
                    optimization_task::default_level_steps,
                    [this](std::int32_t s) { view_->set_level_steps(s); }))
        write_setting_captions();
}

void main_window::ask_offset() {
    const point2 offset = view_->drawer().offset();
    long double x1 = offset.x1, x2 = offset.x2;
    edit_point(string_table_text(str_offset_caption), x1, x2);
    view_->set_offset(x1, x2);
}

void main_window::start_at_mouse_point() {
    const point2 p = view_->pixel_to_point(mouse_x_, mouse_y_, map_->picture().width());
    set_start_point(p.x1, p.x2);
}

void main_window::zoom_larger() { map_->zoom_to(view_->zoom() + 1); }

void main_window::zoom_smaller() { map_->zoom_to(view_->zoom() - 1); }

void main_window::show_mouse_point(int x, int y) {
    const point2 p = view_->pixel_to_point(x, y, map_->picture().width());
    mouse_x_ = x;
    mouse_y_ = y;
    QString text = QStringLiteral("x1 = %1   x2 = %2").arg(real_text(p.x1), 4).arg(real_text(p.x2), 4);
    // Far out (a huge region) F may overflow: the readout then shows the
    // coordinates only, rather than an error box for every mouse move.
    if (const auto value = task_->value_at(p.x1, p.x2))
        text += QStringLiteral("   F = ") + real_text(truncate_digits(4, *value));
    status_->show_mouse(text);
}

}  // namespace contourlab
