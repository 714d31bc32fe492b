// The main window's commands on the run: the start point and the
// tolerance, the steps (one by one, automatic, complete), the restart, the
// settings of the method and of the function, and saving the run's table
// and the map.

#include "resources/strings.h"
#include "ui/dialogs.h"
#include "ui/file_export.h"
#include "ui/help_window.h"
#include "ui/locale_text.h"
#include "ui/main_window.h"
#include "ui/map_area.h"
#include "ui/map_widget.h"
#include "ui/prompts.h"

#include "methods/minimization_method.h"
#include "plot/draw/qt_map_view.h"

#include <QAction>
#include <QDateTime>
#include <QPainter>

#include <sstream>

namespace contourlab {

void main_window::edit_method_settings() {
    minimization_method* method = task_->method();
    if (!method) return;
    // Neither the timer nor a complete run may step while the dialog is open.
    const bool auto_was = task_->auto_on(), complete_was = task_->complete_on();
    task_->set_auto(false);
    task_->set_complete(false);
    struct restore {
        optimization_task& task;
        bool automatic, complete;
        ~restore() {
            task.set_auto(automatic);
            task.set_complete(complete);
        }
    } guard{*task_, auto_was, complete_was};
    // F1 in the method's dialogs opens its page.
    const auto kind = chosen_method();
    const help_topic topic(kind ? help_page(*kind) : std::string(help_contents_page));
    std::unique_ptr<minimization_method> before = kind ? create_method(*kind) : nullptr;
    if (before) before->copy_parameters(*method);
    method->edit_parameters(*method_dialogs_);
    // Settings with which the method cannot even start from the start point
    // are refused, as the runner refuses them, and the old ones come back.
    if (!before) return;
    std::unique_ptr<minimization_method> probe = create_method(*kind);
    probe->copy_parameters(*method);
    if (const auto refusal = task_->method_start_refusal(*probe)) {
        method->copy_parameters(*before);
        messages_->warning(*refusal);
    }
}

void main_window::edit_function_parameters() {
    if (objective_function* f = task_->function()) f->edit_parameters();
}

void main_window::ask_tolerance() {
    if (ask_setting(string_table_text(str_tolerance_prompt), task_->stop_tolerance(),
                    optimization_task::default_stop_tolerance,
                    [this](long double t) { task_->set_stop_tolerance(t); }))
        write_setting_captions();
}

void main_window::ask_start_point() {
    long double x1 = task_->start_point().get(1, 1), x2 = task_->start_point().get(2, 1);
    if (edit_point(std::nullopt, x1, x2)) {
        set_start_point(x1, x2);
    } else {
        // Also after a cancel: the marker is drawn again in place.
        task_->set_start_point(x1, x2);
        show_changes();
    }
}

// A point where the function cannot be evaluated is refused with a warning;
// the start point, its row and its marker stay as they were.
void main_window::set_start_point(long double x1, long double x2) {
    if (const auto refusal = task_->start_point_refusal(x1, x2)) {
        messages_->warning(*refusal);
        return;
    }
    task_->set_start_point(x1, x2);
    show_changes();
}

void main_window::step() {
    task_->action_step();
    show_changes();
}

void main_window::toggle_auto() { task_->set_auto(command("run_auto")->isChecked()); }

void main_window::toggle_complete() {
    task_->set_complete(command("run_complete")->isChecked());
    keep_stepping(&optimization_task::action_complete, &optimization_task::set_complete);
}

// A step that fails with an exception (division by zero, overflow) ends the
// automatic or complete run before the error box shows: otherwise the timer
// would fail again behind the box every second.
void main_window::keep_stepping(void (optimization_task::*steps)(), void (optimization_task::*toggle)(bool)) {
    try {
        ((*task_).*steps)();
    } catch (...) {
        ((*task_).*toggle)(false);
        show_changes();
        throw;
    }
    show_changes();
}

void main_window::restart() {
    task_->action_restart();
    command("run_auto")->setChecked(false);
    command("run_complete")->setChecked(false);
    show_changes();
}

void main_window::auto_step() {
    keep_stepping(&optimization_task::action_auto_step, &optimization_task::set_auto);
}

void main_window::save_table() {
    if (!task_->available(task_command::save_table) || rows_.empty()) return;
    const auto target =
        ask_table_target(export_name(chosen_function(), chosen_method(), QStringLiteral("table")));
    if (!target) return;
    run_description d;
    d.function = chosen_function();
    d.function_object = task_->function();
    d.method = chosen_method();
    d.method_object = task_->method();
    d.start = {task_->start_point().get(1, 1), task_->start_point().get(2, 1)};
    d.tolerance = task_->stop_tolerance();
    d.date = QDateTime::currentDateTime().toString(Qt::ISODate).toStdString();
    std::ostringstream out;
    write_description(out, d);
    rows_.write_csv(out);
    save_file(target->path, QByteArray::fromStdString(out.str()));
}

void main_window::save_picture() {
    if (!task_->available(task_command::save_picture)) return;
    const auto target =
        ask_picture_target(export_name(chosen_function(), chosen_method(), QStringLiteral("map")));
    if (!target) return;
    // The picture with the map widget's ticks, markers and legend.
    const QImage& picture = view_->picture();
    QByteArray bytes;
    if (target->type == 0) {
        bytes = png_bytes(map_->picture().shown_image());
    } else {
        bytes = svg_bytes(picture.size(), tr("Линии уровня"), [this, &picture](QPainter& painter) {
            view_->paint_vector(painter);
            map_->picture().paint_marks(painter, picture.width());
        });
    }
    save_file(target->path, bytes);
}

}  // namespace contourlab
