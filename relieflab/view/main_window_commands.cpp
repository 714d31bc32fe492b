// The main window's commands: every menu and tool bar item, in the order of
// the menu bar from left to right; the tool bar's order is that of
// tool_bar_order. Items without a command are shown, greyed out.

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QStyle>

#include "dialogs/shown_text.h"
#include "view/command_table.h"
#include "view/main_window.h"

namespace relieflab {

namespace {

// The menus, numbered.
enum menu_number {
    // The menu numbers are used both as an entry's menu and as the menu an entry opens. The enum
    // order is the menu bar's order from left to right.
    file_menu,
    view_menu,
    language_menu,
    functions_menu,
    methods_menu,
    parameters_menu,
    actions_menu,
    help_menu
};

// A fixed gap between groups of the tool bar.
QWidget* gap(int width) {
    auto* gap = new QWidget;
    // A fixed width keeps the gap the same whatever the tool bar's width.
    gap->setFixedWidth(width);
    return gap;
}

// What takes the rest of the tool bar.
QWidget* stretch() {
    auto* stretch = new QWidget;
    // An expanding size policy lets this widget take the spare width. As the last tool bar item
    // (order 17), it keeps every item before it packed to the left.
    stretch->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return stretch;
}

}  // namespace

// Each entry says where it appears (menu, tool bar and its order), what it does (run) and, through
// rule, which session command decides whether the session can give it. Entries without run are
// only shown.
std::vector<command_entry> main_window::commands() {
    auto menu = [](const QString& title, int number) {
        // A menu title sits on the menu bar itself, and opens holds the number of the menu it
        // opens.
        command_entry entry{.text = title, .menu = menu_bar};
        entry.opens = number;
        return entry;
    };
    auto shown_only = [](const QString& text, int in) {
        // Disabled and without run, so the item is visible but does nothing.
        return command_entry{.text = text, .enabled = false, .menu = in};
    };
    auto tool_bar_widget = [](QWidget* widget, int order) {
        // The widget is shown on the tool bar at the given order. It has no text and no menu.
        return command_entry{.tool_bar_order = order, .widget = widget};
    };
    std::vector<command_entry> table;

    table.push_back(menu(tr("Файл"), file_menu));
    // Shown greyed out and has no command.
    table.push_back(shown_only(tr("Создать"), file_menu));
    table.push_back({.name = "save_table",
                     .text = tr("Сохранить таблицу…"),
                     .tip = tr("Журнал итераций в файл CSV"),
                     .menu = file_menu,
                     .rule = session_command::save_table,
                     .run = [this] { save_table(); }});
    table.push_back({.name = "save_picture",
                     .text = tr("Сохранить рисунок…"),
                     .tip = tr("Текущий кадр в файл PNG"),
                     .menu = file_menu,
                     .rule = session_command::save_picture,
                     .run = [this] { save_picture(); }});
    table.push_back(
        {.name = "exit", .text = tr("Выход"), .menu = file_menu, .separator_before = true, .run = [this] {
             // close() runs closeEvent, which saves the window places when remember_ is set.
             close();
         }});

    table.push_back(menu(tr("Вид"), view_menu));
    // QT_TR_NOOP marks these four titles for translation, and tr(item) translates each one when
    // the table is built.
    for (const char* item : {QT_TR_NOOP("Результаты"), QT_TR_NOOP("Масштаб"),
                             QT_TR_NOOP("Панель инструментов"), QT_TR_NOOP("Строка статуса")})
        table.push_back(shown_only(tr(item), view_menu));
    // The dock's own toggle action keeps the item's check mark in step with whether the dock is
    // shown.
    table.push_back({.name = "plot",
                     .menu = view_menu,
                     .separator_before = true,
                     .action = plot_dock_->toggleViewAction()});
    // The interface language, each named in itself in either interface, so
    // that a student who reads only one of them finds it.
    command_entry languages{.text = tr("Язык"), .menu = view_menu};
    // The Language item sits in the View menu and opens language_menu.
    languages.opens = language_menu;
    table.push_back(languages);
    // Both language items share group 1. Each is checked by the language shown at this start, not
    // by the choice saved for the next start.
    for (const language item : {language::russian, language::english}) {
        table.push_back(
            {.name = "language_" + std::string(language_code(item)),
             .text = item == language::russian ? QStringLiteral("Русский") : QStringLiteral("English"),
             .checkable = true,
             .checked = current_language() == item,
             .menu = language_menu,
             .group = 1,
             .run = [this, item] { choose_language(item); }});
    }

    table.push_back(menu(tr("Функции"), functions_menu));
    // One item for each row of the function list. The text is copied from function_box_, so the
    // menu and the list name the functions alike.
    for (int row = 0; row < function_count; ++row) {
        const function_kind function = *function_at(row);
        table.push_back({.name = "function_" + std::to_string(row),
                         .text = function_box_->itemText(row),
                         .menu = functions_menu,
                         .rule = session_command::build_surface,
                         .run = [this, function] { choose_function(function); }});
    }

    table.push_back({.name = "constraints",
                     .text = tr("Ограничения"),
                     .menu = menu_bar,
                     .rule = session_command::edit_constraints,
                     .run = [this] { edit_constraints(); }});

    table.push_back(menu(tr("Методы"), methods_menu));
    for (int row = 0; row < method_count; ++row) {
        // The generalised Newton method and the deformable polyhedron are
        // chosen in the tool bar only.
        const method_kind method = *method_at(row);
        // These two methods get a menu item that is disabled, has no rule and has no run. The tool
        // bar's method list still offers them.
        const bool in_menu = method != method_kind::generalized_newton && method != method_kind::nelder_mead;
        command_entry item{.name = "method_" + std::to_string(row),
                           .text = method_box_->itemText(row),
                           .enabled = in_menu,
                           .menu = methods_menu};
        if (in_menu) {
            item.rule = session_command::run_method;
            item.run = [this, method] { choose_method_and_run(method); };
        }
        table.push_back(item);
    }

    table.push_back(menu(tr("Параметры"), parameters_menu));
    // The tool bar order comes from tool_bar_order, not from the menus: start point 7, run 8, step
    // 9, restart 10, 2D/3D 11. So the tool bar puts run before step, while the Actions menu lists
    // step first.
    table.push_back({.name = "start_point",
                     .text = tr("Начальная точка"),
                     .icon = QStyle::SP_FileDialogContentsView,
                     .menu = parameters_menu,
                     .on_tool_bar = true,
                     .tool_bar_order = 7,
                     .rule = session_command::set_start_point,
                     .run = [this] { ask_start_point(); }});
    table.push_back({.name = "coefficients",
                     .text = tr("Коэффициенты"),
                     .menu = parameters_menu,
                     .separator_before = true,
                     .rule = session_command::edit_coefficients,
                     .run = [this] { edit_coefficients(); }});
    table.push_back({.name = "tolerance",
                     .text = tr("Погрешность"),
                     .menu = parameters_menu,
                     .rule = session_command::edit_tolerance,
                     .run = [this] { edit_tolerance(); }});
    table.push_back({.name = "line_search",
                     .text = tr("Методы одномерной минимизации"),
                     .menu = parameters_menu,
                     .rule = session_command::edit_line_search,
                     .run = [this] { edit_line_search(); }});
    // Its rule, edit_method_settings, is the same one edit_method_settings() checks before it
    // reads the chosen method.
    table.push_back({.name = "method_settings",
                     .text = tr("Параметры метода…"),
                     .tip = tr("Настройки выбранного метода: доверительной области, шага, Adam"),
                     .menu = parameters_menu,
                     .rule = session_command::edit_method_settings,
                     .run = [this] { edit_method_settings(); }});

    table.push_back(menu(tr("Действия"), actions_menu));
    table.push_back({.name = "step",
                     .text = tr("Старт/шаг"),
                     .icon = QStyle::SP_MediaPlay,
                     .menu = actions_menu,
                     .on_tool_bar = true,
                     .tool_bar_order = 9,
                     .rule = session_command::step,
                     .run = [this] { step_forward(); }});
    table.push_back({.name = "run",
                     .text = tr("Автоматический расчет"),
                     .icon = QStyle::SP_MediaSeekForward,
                     .menu = actions_menu,
                     .on_tool_bar = true,
                     .tool_bar_order = 8,
                     .rule = session_command::run_method,
                     .run = [this] { run_method(); }});
    table.push_back({.name = "restart",
                     .text = tr("Рестарт"),
                     .icon = QStyle::SP_MediaSkipBackward,
                     .menu = actions_menu,
                     .on_tool_bar = true,
                     .tool_bar_order = 10,
                     .rule = session_command::restart,
                     .run = [this] { restart(); }});
    // Pressed in the flat view.
    table.push_back({.name = "view",
                     .text = QStringLiteral("2D/3D"),
                     .tip = tr("Плоский вид / объемный вид"),
                     .checkable = true,
                     .menu = actions_menu,
                     .on_tool_bar = true,
                     .tool_bar_order = 11,
                     .checked_state = [this] { return !state_.perspective; },
                     .run = [this] { toggle_view(); }});
    // It has the same rule that compare_methods() checks, and that method sets a notice when the
    // rule fails.
    table.push_back({.name = "compare",
                     .text = tr("Сравнить методы"),
                     .tip = tr("Все тринадцать методов из начальной точки, рядом"),
                     .menu = actions_menu,
                     .separator_before = true,
                     .rule = session_command::compare_methods,
                     .run = [this] { compare_methods(); }});

    table.push_back(menu(tr("Помощь"), help_menu));
    // QKeySequence::HelpContents is the platform's help key (F1 on most systems), and it opens the
    // page of whatever the window shows.
    table.push_back({.name = "help",
                     .text = tr("Справка"),
                     .tip = tr("Справка о методе, функции или программе"),
                     .key = QKeySequence(QKeySequence::HelpContents),
                     .menu = help_menu,
                     .run = [this] { show_context_help(); }});
    table.push_back(
        {.name = "about", .text = tr("О программе"), .menu = help_menu, .run = [this] { show_about(); }});

    // The tool bar's own items: the two lists with their build command, and
    // the counters of the log shown.
    table.push_back(tool_bar_widget(function_label_, 1));
    // Orders 1 to 6 put each list after its label, with the build button and a gap between the
    // function group and the method group.
    table.push_back(tool_bar_widget(function_box_, 2));
    // The build button has no menu number; the Functions menu items select a function and build it
    // instead.
    table.push_back({.name = "build",
                     .text = tr("Построить f(x,y)"),
                     .icon = QStyle::SP_BrowserReload,
                     .on_tool_bar = true,
                     .tool_bar_order = 3,
                     .rule = session_command::build_surface,
                     .run = [this] { build_surface(); }});
    table.push_back(tool_bar_widget(gap(3), 4));
    table.push_back(tool_bar_widget(method_label_, 5));
    table.push_back(tool_bar_widget(method_box_, 6));
    // Orders 12 to 16 put a gap after the run controls, then each counter after its caption.
    table.push_back(tool_bar_widget(gap(3), 12));
    table.push_back(tool_bar_widget(log_steps_caption_, 13));
    table.push_back(tool_bar_widget(log_steps_label_, 14));
    table.push_back(tool_bar_widget(position_caption_, 15));
    table.push_back(tool_bar_widget(position_label_, 16));
    table.push_back(tool_bar_widget(stretch(), 17));
    return table;
}

}  // namespace relieflab
