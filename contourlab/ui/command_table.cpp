/*
 * Builds the window's menus and tool bar from a list of command entries, taken in order. An entry
 * that opens a menu registers it under its number, so only later entries can be placed into that
 * menu. Each other entry gets a new action, an existing one, or a tool bar widget, and can join a
 * numbered action group. Every built entry keeps its action, for lookup by name and for `refresh`,
 * which reapplies the enabled rules and checked states.
 */
#include "ui/command_table.h"

#include "ui/pictures.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include <map>

namespace contourlab {

command_table::command_table(QMainWindow& window, QToolBar& tool_bar, std::vector<command_entry> entries) {
    std::map<int, QActionGroup*> groups;
    for (command_entry& entry : entries) {
        // Looks only among menus opened by earlier entries; a number not yet opened gives null,
        // and the entry then goes into no menu.
        QMenu* into = menu(entry.menu);
        if (into && entry.separator_before) into->addSeparator();
        QAction* action = nullptr;
        if (entry.opens != no_menu) {
            QMenu* opened = entry.menu == menu_bar ? window.menuBar()->addMenu(entry.text)
                            : into                 ? into->addMenu(entry.text)
                                                   : new QMenu(&window);
            menus_.emplace_back(entry.opens, opened);
            action = opened->menuAction();
        } else if (entry.widget) {
            if (entry.tool_bar_separator_before) tool_bar.addSeparator();
            action = tool_bar.addWidget(entry.widget);
        } else {
            action = entry.action;
            if (!action) {
                action = new QAction(entry.text, &window);
                if (entry.icon >= 0) action->setIcon(image_list_icon(entry.icon));
                // The default tip is the text without its mnemonic marks, e.g. "&Open" becomes
                // "Open".
                action->setToolTip(entry.tip.isEmpty() ? QString(entry.text).remove(QLatin1Char('&'))
                                                       : entry.tip);
                if (!entry.key.isEmpty()) action->setShortcut(entry.key);
                window.addAction(action);
                action->setCheckable(entry.checkable);
                action->setChecked(entry.checked);
                action->setVisible(entry.visible);
                action->setEnabled(entry.enabled);
            } else if (!entry.tip.isEmpty()) {
                action->setToolTip(entry.tip);
            }
            action->setObjectName(QString::fromStdString(entry.name));
            if (entry.group > 0) {
                // The first entry with a given group number creates the group and sets its policy;
                // later entries' policies are ignored.
                QActionGroup*& group = groups[entry.group];
                if (!group) {
                    group = new QActionGroup(&window);
                    group->setExclusionPolicy(entry.group_policy);
                }
                group->addAction(action);
            }
            if (entry.run) QObject::connect(action, &QAction::triggered, &window, entry.run);
            if (into) into->addAction(action);
            if (entry.on_tool_bar) {
                if (entry.tool_bar_separator_before) tool_bar.addSeparator();
                tool_bar.addAction(action);
            }
        }
        built_.push_back({std::move(entry), action});
    }
}

QAction* command_table::action(std::string_view name) const {
    for (const built& b : built_)
        if (b.entry.name == name) return b.action;
    return nullptr;
}

QMenu* command_table::menu(int number) const {
    for (const auto& [opened, menu] : menus_)
        if (opened == number) return menu;
    return nullptr;
}

void command_table::refresh(const std::function<bool(task_command)>& available) const {
    for (const built& b : built_) {
        if (b.entry.rule) {
            const bool enabled = available(*b.entry.rule);
            // For a widget entry the widget itself is enabled, not the action the tool bar made
            // for it.
            if (b.entry.widget) b.entry.widget->setEnabled(enabled);
            else b.action->setEnabled(enabled);
        }
        if (b.entry.checked_state) b.action->setChecked(b.entry.checked_state());
    }
}

}  // namespace contourlab
