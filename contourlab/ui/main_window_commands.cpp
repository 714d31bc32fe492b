// The main window's commands, one entry each (ui/command_table.h): the
// menu bar from left to right with the tool bar in the same order, then
// the map's pop-up menu. The menu items of the catalogues and of the
// languages are made from their lists.

#include "ui/command_table.h"
#include "ui/main_window.h"
#include "ui/map_area.h"
#include "ui/map_widget.h"
#include "ui/pictures.h"

#include <QComboBox>
#include <QDockWidget>
#include <QLabel>

namespace contourlab {

// Builds every entry in display order: each menu's own entry comes before its items, and tool bar
// entries appear in that same order. The method dereferences convergence_dock_ and stores the
// function and method labels and boxes, so the dock and the tool bar widgets must already exist
// when it is called.
std::vector<command_entry> main_window::command_list() {
    using cmd = task_command;
    // Turns a member slot with no arguments into a callable bound to this window, so an entry can
    // name its slot by pointer. Each callable keeps the raw this, so the window must outlive the
    // table that holds them.
    const auto run = [this](void (main_window::*handler)()) {
        return [this, handler] { (this->*handler)(); };
    };
    // An entry that opens a submenu instead of running something. Its name is "menu_" followed by
    // the number, so image_menu (5) gives "menu_5". opens is the number that the submenu's items
    // name in their menu field, and in is the menu it sits in, the menu bar by default.
    const auto menu = [](const QString& title, int number, int in = menu_bar, bool separator_before = false) {
        command_entry c;
        c.name = "menu_" + std::to_string(number);
        c.text = title;
        c.menu = in;
        c.opens = number;
        c.separator_before = separator_before;
        return c;
    };
    std::vector<command_entry> table;
    // Entries are moved in at the back, so the order of the add calls is the order of the table.
    const auto add = [&table](command_entry c) { table.push_back(std::move(c)); };

    add(menu(tr("&Файл"), file_menu));
    // rule ties the entry to one of the task's commands; that is what update_controls asks the
    // task about to decide whether the entry is available.
    add({.name = "file_new",
         .text = tr("Созд&ать"),
         .icon = icon_new,
         .tip = tr("Новая задача"),
         .key = QKeySequence(Qt::CTRL | Qt::Key_N),
         .menu = file_menu,
         .on_tool_bar = true,
         .rule = cmd::file_new,
         .run = run(&main_window::new_problem)});
    // Opening, saving and printing a task are not offered: hidden.
    add({.name = "file_open",
         .text = tr("&Открыть"),
         .icon = icon_open,
         .tip = tr("Загрузить задачу из файла"),
         .key = QKeySequence(Qt::CTRL | Qt::Key_O),
         .visible = false,
         .menu = file_menu,
         .on_tool_bar = true});
    // This entry gives only its looks and is hidden; it has neither a rule nor a run.
    add({.name = "file_save",
         .text = tr("&Сохранить"),
         .icon = icon_save,
         .tip = tr("Сохранить задачу в файле"),
         .key = QKeySequence(Qt::CTRL | Qt::Key_S),
         .visible = false,
         .menu = file_menu,
         .on_tool_bar = true});
    // This entry is both hidden and disabled, and unlike opening and saving it has no tool bar
    // button.
    add({.name = "file_print",
         .text = tr("&Печать"),
         .key = QKeySequence(Qt::CTRL | Qt::Key_P),
         .visible = false,
         .enabled = false,
         .menu = file_menu});
    // This entry is not on the tool bar, so it is reached only from the File menu, below a
    // separator.
    add({.name = "file_save_table",
         .text = tr("Сохранить &таблицу…"),
         .tip = tr("Записать таблицу шагов в файл CSV"),
         .menu = file_menu,
         .separator_before = true,
         .rule = cmd::save_table,
         .run = run(&main_window::save_table)});
    add({.name = "file_save_picture",
         .text = tr("Сохранить &рисунок…"),
         .tip = tr("Записать карту линий уровня в файл PNG или SVG"),
         .menu = file_menu,
         .rule = cmd::save_picture,
         .run = run(&main_window::save_picture)});
    // Leaving goes through close(), so closeEvent runs and the window's geometries are saved as
    // for any other close.
    add({.name = "file_exit",
         .text = tr("В&ыход"),
         .menu = file_menu,
         .separator_before = true,
         .run = [this] { close(); }});

    add(menu(tr("&Вид"), view_menu));
    // Toggling this entry calls only update_controls; the check state it sets is the only thing
    // that pass receives from this entry.
    add({.name = "view_results",
         .text = tr("&Результаты"),
         .icon = icon_results,
         .tip = tr("Показать (скрыть) окно результатов шагов"),
         .checkable = true,
         .checked = true,
         .menu = view_menu,
         .on_tool_bar = true,
         .tool_bar_separator_before = true,
         .run = run(&main_window::update_controls)});
    // The entry supplies Qt's own toggle action of the dock in place of text and a run. That
    // action already shows and hides the dock and stays checked in step with it.
    add({.name = "view_convergence",
         .tip = tr("Показать (скрыть) график сходимости"),
         .menu = view_menu,
         .action = convergence_dock_->toggleViewAction()});
    // This submenu sits inside View, not on the menu bar, with a separator above it (the last
    // argument).
    add(menu(tr("&Масштаб"), zoom_menu, view_menu, true));
    add({.name = "view_zoom_larger",
         .text = tr("&Крупнее"),
         .icon = icon_zoom_larger,
         .tip = tr("Увеличить изображение"),
         .key = QKeySequence(Qt::Key_F8),
         .menu = zoom_menu,
         .on_tool_bar = true,
         .tool_bar_separator_before = true,
         .rule = cmd::zoom_larger,
         .run = run(&main_window::zoom_larger)});
    add({.name = "view_zoom_smaller",
         .text = tr("&Мельче"),
         .icon = icon_zoom_smaller,
         .tip = tr("Уменьшить изображение"),
         .key = QKeySequence(Qt::Key_F9),
         .menu = zoom_menu,
         .on_tool_bar = true,
         .rule = cmd::zoom_smaller,
         .run = run(&main_window::zoom_smaller)});
    // This entry shares the zoom_region rule with the level spacing entries, so the region and the
    // spacing become available together.
    add({.name = "view_region_reset",
         .text = tr("&Исходная область"),
         .tip = tr("Вернуть обычную область функции"),
         .key = QKeySequence(Qt::CTRL | Qt::Key_0),
         .menu = zoom_menu,
         .separator_before = true,
         .rule = cmd::zoom_region,
         .run = run(&main_window::reset_region)});
    // Like the results toggle, this entry and the status bar toggle only call update_controls and
    // leave the check state for that pass.
    add({.name = "view_tool_bar",
         .text = tr("&Панель инструментов"),
         .checkable = true,
         .checked = true,
         .menu = view_menu,
         .separator_before = true,
         .run = run(&main_window::update_controls)});
    add({.name = "view_status_bar",
         .text = tr("&Строка состояния"),
         .checkable = true,
         .checked = true,
         .menu = view_menu,
         .run = run(&main_window::update_controls)});
    // The legend bypasses the task. The entry reads its own check state by looking up its name
    // through command(), so that string must match the entry's name exactly, because an unknown
    // name is a fault.
    add({.name = "view_legend",
         .text = tr("&Легенда карты"),
         .tip = tr("Показать (скрыть) условные обозначения карты"),
         .checkable = true,
         .checked = true,
         .menu = view_menu,
         .run = [this] { map_->picture().set_legend_shown(command("view_legend")->isChecked()); }});
    // Named in both languages, so that a student who reads no Russian finds
    // it; each language by its own name, in either interface.
    add(menu(tr("&Язык (Language)"), language_menu, view_menu, true));
    const std::pair<language, QString> languages[] = {{language::russian, QStringLiteral("Русский")},
                                                      {language::english, QStringLiteral("English")}};
    // The binding is copied into a plain local so that the lambda below captures a language value
    // of its own.
    for (const auto& [shown, text] : languages) {
        const language lang = shown;
        // The names come out as "language_russian" and "language_english". The check starts on the
        // current language, and group 1 keeps these entries apart from the catalogue groups 2 and
        // 3 and the spacing group 4.
        add({.name = "language_" + std::string(lang == language::russian ? "russian" : "english"),
             .text = text,
             .checkable = true,
             .checked = lang == current_language(),
             .menu = language_menu,
             .group = 1,
             .run = [this, lang] { choose_language(lang); }});
    }

    add(menu(tr("&Функция"), function_menu));
    // One checkable entry per function kind, named "function_" plus its key. ExclusiveOptional
    // allows none to be checked, which matches choose_function taking an empty optional.
    for (const function_kind f : function_kinds)
        add({.name = "function_" + std::string(function_key(f)),
             .text = QString::fromStdString(function_name(f)),
             .checkable = true,
             .menu = function_menu,
             .group = 2,
             .group_policy = QActionGroup::ExclusionPolicy::ExclusiveOptional,
             .rule = cmd::choose_function,
             .run = [this, f] { choose_function(f); }});
    // The label and the box are widgets placed on the tool bar, not actions. Because they share
    // the choose_function rule, they are enabled and disabled together with the Function menu
    // items.
    add({.name = "function_label",
         .on_tool_bar = true,
         .tool_bar_separator_before = true,
         .widget = function_label_,
         .rule = cmd::choose_function});
    add({.name = "function_box", .on_tool_bar = true, .widget = function_box_, .rule = cmd::choose_function});
    // The test functions have no parameters to edit: hidden.
    add({.name = "function_parameters",
         .text = tr("&Параметры..."),
         .icon = icon_parameters,
         .tip = tr("Изменить параметры целевой функции"),
         .visible = false,
         .menu = function_menu,
         .on_tool_bar = true,
         .tool_bar_separator_before = true,
         .rule = cmd::function_parameters,
         .run = run(&main_window::edit_function_parameters)});

    add(menu(tr("&Изображение"), image_menu));
    // The settings' texts show their values (write_setting_captions).
    add({.name = "map_area",
         .menu = image_menu,
         .rule = cmd::map_settings,
         .run = run(&main_window::ask_area_size)});
    add({.name = "map_grid",
         .menu = image_menu,
         .rule = cmd::map_settings,
         .run = run(&main_window::ask_grid_size)});
    add({.name = "map_levels",
         .menu = image_menu,
         .rule = cmd::map_settings,
         .run = run(&main_window::ask_level_steps)});
    // The offset setting is hidden but still carries the map settings rule and its slot.
    add({.name = "map_offset",
         .text = tr("Смещение..."),
         .visible = false,
         .menu = image_menu,
         .rule = cmd::map_settings,
         .run = run(&main_window::ask_offset)});
    // The button's check state does not follow the clicks. checked_state reports shown or being
    // computed, so the button stays pressed while the cancel dialog is up, and a second press goes
    // to toggle_map again.
    add({.name = "map_draw",
         .text = tr("П&остроить!"),
         .icon = icon_draw,
         .tip = tr("Изобразить целевую функцию"),
         .key = QKeySequence(Qt::Key_F6),
         .checkable = true,
         .menu = image_menu,
         .separator_before = true,
         .on_tool_bar = true,
         .rule = cmd::draw_map,
         .checked_state = [this] { return task_->map_shown() || task_->map_computing(); },
         .run = run(&main_window::toggle_map)});
    // A submenu inside Image, with no separator above it.
    add(menu(tr("&Линии уровня"), spacing_menu, image_menu));
    const std::pair<level_spacing, QString> spacings[] = {
        {level_spacing::walk, tr("Равномерно по расстоянию")},
        {level_spacing::logarithmic, tr("Логарифмически по F − F*")},
        {level_spacing::path, tr("Через точки пути")}};
    // Walk gives "map_spacing_walk" and path gives "map_spacing_path"; every other spacing, here
    // only logarithmic, gives "map_spacing_log". Walk starts checked.
    for (const auto& [each, text] : spacings) {
        const level_spacing spacing = each;
        add({.name = std::string("map_spacing_") + (spacing == level_spacing::walk   ? "walk"
                                                    : spacing == level_spacing::path ? "path"
                                                                                     : "log"),
             .text = text,
             .checkable = true,
             .checked = spacing == level_spacing::walk,
             .menu = spacing_menu,
             .group = 4,
             .rule = cmd::zoom_region,
             .run = [this, spacing] { choose_spacing(spacing); }});
    }

    add(menu(tr("М&етод"), method_menu));
    // Built the same way as the functions: one checkable entry per method kind, exclusive but
    // optional, which matches choose_method taking an optional.
    for (const method_kind m : method_kinds)
        add({.name = "method_" + std::string(method_key(m)),
             .text = QString::fromStdString(method_name(m)),
             .checkable = true,
             .menu = method_menu,
             .group = 3,
             .group_policy = QActionGroup::ExclusionPolicy::ExclusiveOptional,
             .rule = cmd::choose_method,
             .run = [this, m] { choose_method(m); }});
    // Unlike the function label, this label has no rule, so the task's availability answer does
    // not cover it.
    add({.name = "method_label",
         .on_tool_bar = true,
         .tool_bar_separator_before = true,
         .widget = method_label_});
    add({.name = "method_box", .on_tool_bar = true, .widget = method_box_, .rule = cmd::choose_method});
    // This entry appears both last in the Method menu and on the tool bar after the method box.
    add({.name = "method_settings",
         .text = tr("Параметры..."),
         .icon = icon_parameters,
         .tip = tr("Изменить параметры метода оптимизации"),
         .menu = method_menu,
         .separator_before = true,
         .on_tool_bar = true,
         .tool_bar_separator_before = true,
         .rule = cmd::method_parameters,
         .run = run(&main_window::edit_method_settings)});

    add(menu(tr("&Действия"), actions_menu));
    add({.name = "run_start_point",
         .text = tr("Задать стартовые координаты"),
         .icon = icon_start_point,
         .tip = tr("Установить стартовую точку"),
         .key = QKeySequence(Qt::CTRL | Qt::Key_T),
         .menu = actions_menu,
         .on_tool_bar = true,
         .tool_bar_separator_before = true,
         .rule = cmd::start_point,
         .run = run(&main_window::ask_start_point)});
    // This entry has no text here. It shares the start point rule, so the tolerance and the start
    // point become available together.
    add({.name = "run_tolerance",
         .menu = actions_menu,
         .rule = cmd::start_point,
         .run = run(&main_window::ask_tolerance)});
    add({.name = "run_step",
         .text = tr("&Старт / шаг"),
         .icon = icon_step,
         .tip = tr("Выполнить шаг оптимизации"),
         .key = QKeySequence(Qt::Key_F7),
         .menu = actions_menu,
         .separator_before = true,
         .on_tool_bar = true,
         .rule = cmd::step,
         .run = run(&main_window::step)});
    // This entry has no shortcut. Its check mirrors task_->auto_on(), so when keep_stepping turns
    // automatic stepping off after a failed step, the button is released with it.
    add({.name = "run_auto",
         .text = tr("Автоматический расчет"),
         .icon = icon_auto,
         .tip = tr("Автоматическая оптимизация"),
         .checkable = true,
         .menu = actions_menu,
         .on_tool_bar = true,
         .rule = cmd::auto_step,
         .checked_state = [this] { return task_->auto_on(); },
         .run = run(&main_window::toggle_auto)});
    // Its check mirrors task_->complete_on() in the same way. F5 toggles it, since its run is
    // toggle_complete.
    add({.name = "run_complete",
         .text = tr("Вычислить полностью"),
         .icon = icon_complete,
         .tip = tr("Оптимизировать без участия оператора"),
         .key = QKeySequence(Qt::Key_F5),
         .checkable = true,
         .menu = actions_menu,
         .on_tool_bar = true,
         .rule = cmd::complete,
         .checked_state = [this] { return task_->complete_on(); },
         .run = run(&main_window::toggle_complete)});
    // The shortcut is Ctrl+R; the availability of this entry is the task's restart rule.
    add({.name = "run_restart",
         .text = tr("&Рестарт с точки..."),
         .icon = icon_restart,
         .tip = tr("Сброс результатов оптимизации"),
         .key = QKeySequence(Qt::CTRL | Qt::Key_R),
         .menu = actions_menu,
         .on_tool_bar = true,
         .rule = cmd::restart,
         .run = run(&main_window::restart)});
    // Ctrl+M; the entry sits in Actions below a separator and has its own separator on the tool
    // bar.
    add({.name = "run_compare",
         .text = tr("Сравнить методы"),
         .icon = icon_compare,
         .tip = tr("Все тринадцать методов из стартовой точки: шаги, вычисления, пути и сходимость"),
         .key = QKeySequence(Qt::CTRL | Qt::Key_M),
         .menu = actions_menu,
         .separator_before = true,
         .on_tool_bar = true,
         .tool_bar_separator_before = true,
         .rule = cmd::compare,
         .run = run(&main_window::compare_methods)});

    // The Help menu's title is "?", passed as a literal and not through tr(), so it reads the same
    // in both languages.
    add(menu(QStringLiteral("?"), help_menu));
    // Bound to the platform's standard help key rather than a fixed key.
    add({.name = "help_contents",
         .text = tr("&Справка"),
         .tip = tr("Справка о методе, функции или программе"),
         .key = QKeySequence(QKeySequence::HelpContents),
         .menu = help_menu,
         .run = run(&main_window::help)});
    add({.name = "help_about",
         .text = tr("&О программе..."),
         .menu = help_menu,
         .run = run(&main_window::about)});

    // This menu has no title and is placed in no_menu, so it never appears on the menu bar; its
    // items make up the map's pop-up menu.
    add(menu(QString(), map_menu, no_menu));
    // This entry shares the start point rule with the entry in Actions, so both are offered or
    // withheld together.
    add({.name = "map_start_point",
         .text = tr("Установить как стартовую точку"),
         .icon = icon_start_point,
         .menu = map_menu,
         .rule = cmd::start_point,
         .run = run(&main_window::start_at_mouse_point)});
    // The table is returned in the order the add calls built it.
    return table;
}

}  // namespace contourlab
