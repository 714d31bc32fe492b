// The main window's commands on the map: drawing it, its settings (the
// region, the grid, the level steps, the offset), the zoom, and the readout
// of the point under the mouse.
//
// The region is zoomed and panned by recomputing the map for a new side and
// centre; the magnification of F8 and F9 stays what it was, an enlargement
// of the picture. A zoom keeps the world point under the pointer (the wheel)
// or puts the middle of a rectangle in the middle; each wheel notch makes
// the side 0.8 times as long (or 1.25 times). Sides are kept between
// min_region_side and max_region_side, so that the level equations stay
// well within the extended precision and range.

#include "plot/draw/qt_map_view.h"
#include "resources/strings.h"
#include "task/truncate_digits.h"
#include "ui/dialogs.h"
#include "ui/locale_text.h"
#include "ui/main_window.h"
#include "ui/map_area.h"
#include "ui/map_widget.h"
#include "ui/prompts.h"
#include "ui/results_view.h"
#include "ui/status_panels.h"

#include <QAction>

#include <cmath>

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
    if (view_->drawer().spacing() == level_spacing::path) view_->set_path_levels(path_values());
    if (!map_size_allowed()) {
        draw->setChecked(false);
        update_controls();
        return;
    }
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
    std::int32_t grid = view_->drawer().grid_size();
    if (!input_bounded_integer(string_table_text(str_grid_prompt), grid, optimization_task::default_grid_size,
                               max_grid_size))
        return;
    view_->set_grid_size(grid);
    write_setting_captions();
}

void main_window::ask_level_steps() {
    std::int32_t steps = view_->drawer().level_steps();
    if (!input_bounded_integer(string_table_text(str_levels_prompt), steps,
                               optimization_task::default_level_steps, max_level_steps))
        return;
    view_->set_level_steps(steps);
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

namespace {

constexpr long double min_region_side = 1e-9L;
constexpr long double max_region_side = 1e9L;
constexpr long double notch_factor = 0.8L;  // the side after one notch toward the map

}  // namespace

// The grid the map samples at most (its abscissae, grid + 1, are bounded by
// the builder), the level steps asked for at most, and the levels a map
// computes at most (measured before it is computed).
const std::int32_t main_window::max_grid_size = std::int32_t(level_lines_builder::max_abscissae - 1);
const std::int32_t main_window::max_level_steps = 1000000;
const std::size_t main_window::max_map_levels = std::size_t{1} << 20;

namespace {}  // namespace

void main_window::connect_map() {
    map_widget& picture = map_->picture();
    picture.set_view(view_.get());
    connect(&picture, &map_widget::wheel_turned, this, &main_window::zoom_region_at);
    connect(&picture, &map_widget::rectangle_chosen, this, &main_window::zoom_to_rectangle);
    connect(&picture, &map_widget::panned, this, &main_window::pan_map);
    connect(&picture, &map_widget::clicked, this, &main_window::start_at_click);
    connect(table_, &results_view::clicked, this, [this](const QModelIndex& index) {
        // Row 0 is the start point, row k the point after step k.
        const auto& entries = rows_.rows();
        const std::size_t row = static_cast<std::size_t>(index.row());
        if (index.row() == 0 && entries.empty())
            map_->picture().set_highlight(
                point2{task_->start_point().get(1, 1), task_->start_point().get(2, 1)});
        else if (row < entries.size())
            map_->picture().set_highlight(point2{entries[row].values.x1, entries[row].values.x2});
        else map_->picture().set_highlight(std::nullopt);
    });
}

point2 main_window::world_at(double x, double y) const {
    // The inverse of the mapping (task/map_transform.h) at the shown side W.
    const map_transform t = view_->transform();
    const long double w = map_->picture().width(), s = t.area();
    return {x * s / w - s / 2 - t.offset().x1 + t.centre().x1,
            s / 2 + t.offset().x2 + t.centre().x2 - y * s / w};
}

bool main_window::apply_region(long double side, point2 centre) {
    if (!task_->available(task_command::zoom_region)) return false;
    if (!std::isfinite(side) || !std::isfinite(centre.x1) || !std::isfinite(centre.x2)) return false;
    side = std::clamp(side, min_region_side, max_region_side);
    if (std::fabs(centre.x1) > max_region_side || std::fabs(centre.x2) > max_region_side) return false;
    map_->picture().set_highlight(std::nullopt);
    view_->set_region(side, centre);
    write_setting_captions();
    if (task_->map_shown()) recompute_shown_map();
    map_->picture().update();
    return true;
}

bool main_window::map_size_allowed() {
    if (!view_->drawer().needs_render()) return true;
    level_lines_builder::size size;
    try {
        size = view_->drawer().measure(max_map_levels);
    } catch (const e_sampling_too_large& e) {
        messages_->warning(e.what());
        return false;
    }
    if (size.levels <= max_map_levels) return true;
    messages_->warning(e_sampling_too_large(e_sampling_too_large::limit::levels).what());
    return false;
}

void main_window::recompute_shown_map() {
    if (view_->drawer().spacing() == level_spacing::path) view_->set_path_levels(path_values());
    QAction* draw = command("map_draw");
    if (!map_size_allowed()) {
        // The region or spacing asked for is not computed: the map goes.
        view_->clear_picture();
        task_->set_map_shown(false);
        draw->setChecked(false);
        update_controls();
        map_->picture().update();
        return;
    }
    task_->set_map_computing(true);
    update_controls();
    bool ok = false;
    try {
        ok = view_->refresh_map();
    } catch (...) {
        task_->set_map_computing(false);
        task_->set_map_shown(false);
        view_->clear_picture();
        draw->setChecked(false);
        update_controls();
        map_->picture().update();
        throw;
    }
    task_->set_map_computing(false);
    activateWindow();  // the cancel dialog had the focus
    task_->set_map_shown(ok);
    draw->setChecked(ok);
    update_controls();
    map_->picture().update();
}

void main_window::zoom_region_at(int x, int y, int eighths) {
    if (!task_->map_shown()) return;
    const long double factor = std::pow(notch_factor, eighths / 120.0L);
    const long double side = view_->drawer().area_size() * factor;
    // The point under the pointer stays there: with the new side S' its
    // offset from the middle scales by S' / S.
    const point2 under = world_at(x, y);
    const point2 middle = world_at(map_->picture().width() / 2.0, map_->picture().width() / 2.0);
    apply_region(side, {view_->centre().x1 + (under.x1 - middle.x1) * (1 - factor),
                        view_->centre().x2 + (under.x2 - middle.x2) * (1 - factor)});
}

void main_window::zoom_to_rectangle(QRect rectangle) {
    if (!task_->map_shown() || rectangle.width() < 2 || rectangle.height() < 2) return;
    const double w = map_->picture().width();
    const long double side =
        view_->drawer().area_size() * std::max(rectangle.width(), rectangle.height()) / w;
    const QPointF c = QRectF(rectangle).center();
    const point2 target = world_at(c.x(), c.y()), middle = world_at(w / 2, w / 2);
    apply_region(side,
                 {view_->centre().x1 + target.x1 - middle.x1, view_->centre().x2 + target.x2 - middle.x2});
}

void main_window::pan_map(int dx, int dy) {
    if (!task_->map_shown()) return;
    const double w = map_->picture().width();
    const point2 target = world_at(w / 2 - dx, w / 2 - dy), middle = world_at(w / 2, w / 2);
    apply_region(view_->drawer().area_size(),
                 {view_->centre().x1 + target.x1 - middle.x1, view_->centre().x2 + target.x2 - middle.x2});
}

void main_window::reset_region() { apply_region(optimization_task::default_area_size, {}); }

void main_window::choose_spacing(level_spacing spacing) {
    view_->set_spacing(spacing);
    if (task_->map_shown() && task_->available(task_command::zoom_region)) recompute_shown_map();
}

void main_window::start_at_click(int x, int y) {
    update_controls();
    if (!task_->available(task_command::start_point)) return;
    mouse_x_ = x;
    mouse_y_ = y;
    start_at_mouse_point();
    show_changes();
}

std::vector<long double> main_window::path_values() const {
    std::vector<long double> values;
    for (const run_rows::entry& e : rows_.rows()) values.push_back(e.values.value);
    if (values.empty() && task_->function()) {
        if (const auto v = task_->value_at(task_->start_point().get(1, 1), task_->start_point().get(2, 1)))
            values.push_back(*v);
    }
    return values;
}

QString main_window::status_with_map(const std::string& text) const {
    QString shown = QString::fromStdString(text);
    const level_lines_drawer& d = view_->drawer();
    if (task_->map_shown() && !task_->map_computing() && !d.dirty() && d.lines().empty() &&
        !d.cancel_requested())
        shown += QStringLiteral(" — ") + tr("ни одна линия уровня не пересекает область");
    return shown;
}

}  // namespace contourlab
