/*
 * Drives the main window: each command changes the window's session (problem, start point, method,
 * playback), and repaint() then carries that state into view_state, the step table, the counters,
 * the notice, the command table, the convergence plot and the scene. The problem dialogs are
 * created once in the constructor, bound to the session's problem or constraints, and run modally
 * through current_interaction(). The log itself comes from run_chosen_method(), which the playback
 * calls back whenever it needs a run. Window places are read from and written to the settings only
 * after remember_between_starts() has set remember_.
 */
#include "view/main_window.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QTableView>
#include <chrono>
#include <cstring>

#include "dialogs/about_box.h"
#include "dialogs/coefficients_dialog.h"
#include "dialogs/constraints_dialog.h"
#include "dialogs/file_export.h"
#include "dialogs/interaction.h"
#include "dialogs/line_search_dialog.h"
#include "dialogs/method_settings_dialog.h"
#include "dialogs/shown_text.h"
#include "dialogs/start_point_dialog.h"
#include "dialogs/tolerance_dialog.h"
#include "numeric/convergence.h"
#include "numeric/csv_table.h"
#include "numeric/end_diagnosis.h"
#include "view/command_table.h"
#include "view/comparison_window.h"
#include "view/convergence_plot.h"
#include "view/formula_text.h"
#include "view/help_window.h"
#include "view/scene.h"
#include "view/step_table.h"
#include "view/window_geometry.h"

namespace relieflab {

namespace {

// Where the settings keep the windows' places.
const QString main_geometry_key = QStringLiteral("geometry/main");
const QString comparison_geometry_key = QStringLiteral("geometry/comparison");

}  // namespace

main_window::main_window() {
    // The hooks are passed to every build and run. A singular matrix met during a run is reported
    // in a message box and does not end the run.
    hooks_.singular_matrix = [this](std::string_view message) {
        current_interaction().inform(shown_message(message));
    };
    setWindowTitle(QStringLiteral("relieflab"));
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    // make_plot_dock has to run before make_menus_and_tool_bar, because commands() takes
    // plot_dock_'s toggle action for the View menu.
    setCentralWidget(make_central_widget());
    make_plot_dock();
    make_status_bar();

    // The dialogs, created once, in this order.
    line_search_dialog_ = std::make_unique<line_search_dialog>(session_.problem, this);
    coefficients_dialog_ = std::make_unique<coefficients_dialog>(session_.problem, this);
    tolerance_dialog_ = std::make_unique<tolerance_dialog>(session_.problem, this);
    constraints_dialog_ = std::make_unique<constraints_dialog>(session_.constraints, this);
    start_point_dialog_ = std::make_unique<start_point_dialog>(this);
    method_settings_dialog_ = std::make_unique<method_settings_dialog>(session_.problem, this);
    about_ = std::make_unique<about_box>(this);
    comparison_ = std::make_unique<comparison_window>(session_, this);
    connect(comparison_.get(), &comparison_window::method_taken, this, &main_window::take_method);
    // finished fires when the comparison window is dismissed. closeEvent saves its place only
    // while it is still visible, so a window closed earlier is saved here.
    connect(comparison_.get(), &QDialog::finished, this, [this] {
        if (remember_) save_window_geometry(*comparison_, comparison_geometry_key);
    });

    // F1 in a problem dialog opens the page of what it sets: the chosen
    // method's stop rule for the tolerance, the function's formula for the
    // coefficients.
    add_help_key(*line_search_dialog_, [] { return std::string(help_line_search_page); });
    // The page is chosen when F1 is pressed, not here, so it follows the method chosen at that
    // moment.
    add_help_key(*tolerance_dialog_, [this] {
        return session_.method ? help_page(*session_.method) : std::string(help_contents_page);
    });
    add_help_key(*coefficients_dialog_, [this] {
        // The page follows the function selected in the list, even before that function is built.
        // function_at returns nothing for a row that has no function, and then the contents page
        // is opened.
        const std::optional<function_kind> shown = function_at(function_box_->currentIndex());
        return shown ? help_page(*shown) : std::string(help_contents_page);
    });
    add_help_key(*constraints_dialog_, [] { return std::string(help_constraints_page); });
    add_help_key(*method_settings_dialog_, [this] { return help_page(method_settings_dialog_->method()); });
    add_help_key(*start_point_dialog_, [] { return std::string(help_view_page); });
    add_help_key(*comparison_, [this] {
        const std::optional<method_kind> row = comparison_->selected_method();
        return row ? help_page(*row) : std::string(help_comparison_page);
    });

    make_menus_and_tool_bar();
    resize(924, 703);
    // The window is centred on the screen's available area. remember_between_starts() may then
    // move it to its saved place.
    if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
    // repaint() fills in the start row, the table, the labels and the commands once everything
    // above exists.
    repaint();
}

main_window::~main_window() = default;

void main_window::remember_between_starts() {
    remember_ = true;
    restore_window_geometry(*this, main_geometry_key);
}

void main_window::closeEvent(QCloseEvent* event) {
    if (remember_) {
        save_window_geometry(*this, main_geometry_key);
        if (comparison_->isVisible()) save_window_geometry(*comparison_, comparison_geometry_key);
    }
    QMainWindow::closeEvent(event);
}

// Actions that open a submenu are skipped in the first search, so a menu title matches only
// through the menu bar's own actions. For example, the File menu's title returns that menu's
// action.
QAction* main_window::action(const QString& text) const {
    for (QAction* action : findChildren<QAction*>())
        if (action->text() == text && !action->menu()) return action;
    for (QAction* top : menuBar()->actions())
        if (top->text() == text) return top;
    return nullptr;
}

QString main_window::status_text() const { return status_label_->text(); }

QString main_window::notice_text() const { return notice_label_->text(); }

void main_window::set_status_text(const QString& text) {
    status_label_->setText(text);
    // The tooltip repeats the text, so it can still be read on hover when the label is too narrow
    // to show all of it.
    status_label_->setToolTip(text);
}

void main_window::focus_scene() { scene_->setFocus(Qt::OtherFocusReason); }

void main_window::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The scene takes the focus as soon as the window is shown, so keypad keys reach it without a
    // click.
    focus_scene();
}

void main_window::repaint() {
    // When follow() returns true, the notice left by the last command is dropped.
    if (session_.follow()) notice_.clear();
    const playback& play = session_.playback;
    if (!play.has_log()) {
        // Nothing of a run is shown: neither its selected row nor its timing.
        step_view_->clearSelection();
        timing_label_->clear();
    }
    state_.show_path = play.has_log();
    state_.current_step = play.position();
    const fixed_vector& start = session_.start;
    const shown_start_point shown = state_.start_display;
    // The start row is made of the start point's two coordinates and f at that point.
    state_.start_display = {start(1), start(2), target_value(session_.problem, start)};
    // The two rows are compared byte for byte. Moving the start from (1, 1) to (2, 1) changes the
    // bytes, so the generation rises and the columns are fitted again.
    if (std::memcmp(&shown, &state_.start_display, sizeof shown) != 0) ++table_generation_;

    table_->refresh();
    // Columns fitted again only when the listed rows changed.
    if (fitted_generation_ != table_generation_ || fitted_rows_ != table_->rowCount()) {
        fit_step_columns(*step_view_, *table_);
        fitted_generation_ = table_generation_;
        fitted_rows_ = table_->rowCount();
    }
    // Only the F, ∇F and ∇²F counts of the last run the window made are shown, and only while
    // there is a log.
    log_steps_label_->setText(QString::number(play.log_steps()));
    position_label_->setText(QString::number(play.position()));
    if (play.has_log())
        counts_label_->setText(tr("Вычислений  F: %1   ∇F: %2   ∇²F: %3")
                                   .arg(run_counts_.values)
                                   .arg(run_counts_.gradients)
                                   .arg(run_counts_.hessians));
    else counts_label_->clear();
    notice_label_->setText(notice_);
    commands_->refresh(session_);
    update_plot();
    scene_->refresh();
}

void main_window::update_plot() {
    const playback& play = session_.playback;
    if (!play.has_log()) {
        if (plotted_log_) plot_->set_series({});
        // The series are cleared only once, on the first repaint after the log is gone.
        plotted_log_ = false;
    } else if (!plotted_log_ || !same_settings(plotted_settings_, session_.settings())) {
        // A log of the current settings: the same run writes the same log, so
        // the series are computed once per log, not once per playback step.
        plot_->set_series(convergence_of_log(session_.problem, session_.log(), session_.start));
        plotted_log_ = true;
        // The settings are kept so that a log from a later run with other settings is plotted
        // again.
        plotted_settings_ = session_.settings();
    }
    // The marker moves on every repaint, even when the series are reused.
    plot_->set_position(play.position());
}

void main_window::set_start_point(double x1, double x2) {
    // A vector of two components. start(1) and start(2) in repaint() read them back.
    session_.start = make_vector(2, x1, x2);
    repaint();
}

void main_window::build_surface() {
    // build() returns an empty string when the surface was built, and otherwise the reason it was
    // refused.
    const std::string refused = session_.build(function_at(function_box_->currentIndex()), hooks_);
    notice_.clear();
    ++table_generation_;
    formula_text_ = QStringLiteral("  f(X)=") + formula_of(session_.problem);
    set_status_text(formula_text_);
    repaint();
    // The warning comes after repaint(), so the window already shows the new state behind the
    // message box.
    if (!refused.empty()) current_interaction().warn(QString::fromStdString(refused));
    focus_scene();
}

std::optional<std::int32_t> main_window::run_chosen_method() {
    // The generation rises even when the run is refused, so the table's columns are fitted again
    // on the next repaint.
    ++table_generation_;
    if (const std::optional<run_refusal> refused = session_.run_refused()) {
        notice_ = *refused == run_refusal::no_function ? tr("Сначала постройте функцию (меню «Функции»)")
                                                       : tr("Выберите метод в списке «Метод»");
        return std::nullopt;
    }
    // The clock covers only session_.run. Building the notice afterwards is not timed.
    const auto t0 = std::chrono::steady_clock::now();
    try {
        session_.run(hooks_);
    } catch (...) {
        notice_.clear();
        // On a failed run the timing label and the counts keep the values of the last successful
        // run.
        return std::nullopt;  // a failed run shows no log
    }
    const auto t1 = std::chrono::steady_clock::now();
    // Milliseconds with three decimals: a run takes from microseconds to
    // seconds.
    const double ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
    // QLocale puts in the locale's decimal separator: a run of 1234 µs shows as 1.234 or 1,234.
    timing_label_->setText(tr(" Время расчета: %1 мс").arg(QLocale().toString(ms, 'f', 3)));
    run_counts_ = session_.log().counts;
    std::string notice = run_notice(session_.settings(), session_.log());
    if (const std::string end = end_point_notice(session_.settings(), session_.log()); !end.empty())
        notice += (notice.empty() ? "" : ". ") + end;
    notice_ = QString::fromStdString(notice);
    // The playback gets this step count, or nullopt when there is no log to show.
    return session_.log().step_count;
}

void main_window::show_last_row() {
    const int last_row = table_->rowCount() - 1;
    step_view_->selectRow(last_row);
    step_view_->scrollTo(table_->index(last_row, 0));
}

void main_window::run_method() {
    // The playback decides whether to run the method again through the callback, then shows the
    // whole log.
    session_.playback.automatic(session_.settings(), [this] { return run_chosen_method(); });
    repaint();
    show_last_row();
    focus_scene();
}

void main_window::step_forward() {
    session_.follow();
    // Each step may run the method again through the callback and shows one more step of the log.
    session_.playback.step(session_.settings(), [this] { return run_chosen_method(); });
    repaint();
    show_last_row();
    focus_scene();
}

void main_window::restart() {
    session_.playback.restart();
    repaint();
}

void main_window::toggle_view() {
    state_.perspective = !state_.perspective;
    // Only the command table is refreshed, so the 2D/3D button's checked state follows
    // state_.perspective. The scene then resets its own view.
    commands_->refresh(session_);
    scene_->reset_view();
}

void main_window::toggle_wireframe() {
    state_.wireframe = !state_.wireframe;
    repaint();
}

void main_window::ask_start_point() {
    // A cancelled dialog leaves the start point as it was.
    if (current_interaction().run_dialog(*start_point_dialog_) != QDialog::Accepted) return;
    set_start_point(start_point_dialog_->x1(), start_point_dialog_->x2());
}

void main_window::edit_problem(QDialog& dialog) {
    // The window is repainted whether the dialog was accepted or cancelled.
    current_interaction().run_dialog(dialog);
    repaint();
}

void main_window::edit_constraints() {
    edit_problem(*constraints_dialog_);
    focus_scene();
}

void main_window::edit_coefficients() { edit_problem(*coefficients_dialog_); }

void main_window::edit_tolerance() { edit_problem(*tolerance_dialog_); }

void main_window::edit_line_search() { edit_problem(*line_search_dialog_); }

void main_window::edit_method_settings() {
    // The check comes before *session_.method is read, so that value is not read while the command
    // is unavailable.
    if (!session_.available(session_command::edit_method_settings)) return;
    method_settings_dialog_->set_method(*session_.method);
    edit_problem(*method_settings_dialog_);
}

void main_window::show_about() { current_interaction().run_dialog(*about_); }

void main_window::show_context_help() {
    if (session_.method) show_help(help_page(*session_.method));
    else if (session_.problem.function) show_help(help_page(*session_.problem.function));
    else show_help(help_contents_page);
}

void main_window::compare_methods() {
    if (!session_.available(session_command::compare_methods)) {
        notice_ = tr("Сначала постройте функцию (меню «Функции»)");
        repaint();
        return;
    }
    // The saved place is restored only on the first opening in this window's life. Later openings
    // keep the place the window was moved to.
    if (remember_ && !comparison_placed_) restore_window_geometry(*comparison_, comparison_geometry_key);
    comparison_placed_ = true;
    comparison_->show();
    comparison_->raise();
    // Called after show(), so the comparison window is already visible when start() runs.
    comparison_->start();
}

void main_window::take_method(method_kind method) {
    choose_method_and_run(method);
    // After a method is taken in the comparison window, the main window comes forward to show that
    // run.
    activateWindow();
}

void main_window::choose_function(function_kind function) {
    function_box_->setCurrentIndex(row_of(function));
    build_surface();
}

// A run from the methods menu shows its whole log, however the log was
// played before.
void main_window::choose_method_and_run(method_kind method) {
    method_box_->setCurrentIndex(row_of(method));
    run_method();
}

void main_window::choose_language(language chosen) {
    // The choice is saved even when it is the language already shown. The message appears only
    // when the shown language differs from the choice.
    remember_language(chosen);
    if (chosen == current_language()) return;
    // Said in the language chosen, which the student reads best.
    current_interaction().inform(
        text_in(chosen, "relieflab::main_window",
                QT_TR_NOOP("Язык интерфейса сменится при следующем запуске программы.")));
}

void main_window::save_table() {
    if (!session_.available(session_command::save_table)) return;
    // The settings are read once, so the file name stem and the CSV header describe the same run.
    const run_settings settings = session_.settings();
    const auto target =
        ask_table_target(QString::fromStdString(file_name_stem(settings.problem.function, settings.method)));
    if (target)
        save_file(target->path,
                  csv_with_comments("relieflab iteration log", settings, true, [&](std::ostream& out) {
                      // Simplex methods get their own log layout from write_log_csv.
                      write_log_csv(out, session_.log(), is_simplex_method(settings.method));
                  }));
    focus_scene();
}

void main_window::save_picture() {
    const auto target = ask_picture_target(
        QString::fromStdString(file_name_stem(session_.problem.function, session_.method)));
    // The frame is the scene's current framebuffer, encoded as PNG bytes.
    if (target) save_file(target->path, png_bytes(scene_->grab_framebuffer()));
    focus_scene();
}

}  // namespace relieflab
