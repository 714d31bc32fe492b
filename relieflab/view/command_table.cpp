/*
 * Builds a window's actions, menus and tool bar from a list of command entries in one pass in the
 * constructor, then serves lookups and refreshes. Entries are read in table order: an entry that
 * opens a menu adds it to the menu bar or to a parent menu, a widget entry goes only to the tool
 * bar, and any other entry gets an action that is placed into its menu. Tool bar items are
 * collected and added only after all entries, in a stable sort by tool_bar_order. Each entry is
 * kept with its action in built_, which action() and refresh() search.
 */
#include "view/command_table.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>
#include <algorithm>
#include <map>

namespace relieflab {

namespace {

// Creates an action owned by the window from the entry's fields; a negative icon means no icon,
// and an empty tip falls back to the text.
QAction* make_action(QMainWindow& window, const command_entry& entry) {
    auto* action = new QAction(entry.text, &window);
    if (entry.icon >= 0) action->setIcon(window.style()->standardIcon(QStyle::StandardPixmap(entry.icon)));
    action->setToolTip(entry.tip.isEmpty() ? entry.text : entry.tip);
    if (!entry.key.isEmpty()) action->setShortcut(entry.key);
    action->setCheckable(entry.checkable);
    action->setChecked(entry.checked);
    action->setEnabled(entry.enabled);
    return action;
}

}  // namespace

command_table::command_table(QMainWindow& window, QToolBar& tool_bar, std::vector<command_entry> entries) {
    // One exclusive group per group number above 0, made when the first entry with that number
    // arrives.
    std::map<int, QActionGroup*> groups;
    struct tool_bar_item {
        int order;
        QAction* action;
        QWidget* widget;
    };
    std::vector<tool_bar_item> tool_bar_items;
    for (command_entry& entry : entries) {
        // Only menus already opened are found, so the entry that opens a menu must come before the
        // entries that fill it; no_menu and menu_bar give null here.
        QMenu* into = menu(entry.menu);
        if (into && entry.separator_before) into->addSeparator();
        QAction* action = nullptr;
        if (entry.opens != no_menu) {
            QMenu* opened =
                entry.menu == menu_bar ? window.menuBar()->addMenu(entry.text) : into->addMenu(entry.text);
            menus_.emplace_back(entry.opens, opened);
            action = opened->menuAction();
        } else if (entry.widget) {
            // A widget entry keeps a null action, so action() and refresh() skip it.
            tool_bar_items.push_back({entry.tool_bar_order, nullptr, entry.widget});
        } else {
            action = entry.action ? entry.action : make_action(window, entry);
            action->setObjectName(QString::fromStdString(entry.name));
            if (entry.group > 0) {
                QActionGroup*& group = groups[entry.group];
                if (!group) group = new QActionGroup(&window);
                group->addAction(action);
            }
            if (entry.run) QObject::connect(action, &QAction::triggered, &window, entry.run);
            if (entry.menu == menu_bar) window.menuBar()->addAction(action);
            else if (into) into->addAction(action);
            if (entry.on_tool_bar) tool_bar_items.push_back({entry.tool_bar_order, action, nullptr});
        }
        // The entry is moved into built_, so refresh() later reads its rule and checked_state from
        // there.
        built_.push_back({std::move(entry), action});
    }
    // The stable sort keeps table order among equal orders: entries A (1), B (0), C (1) end up on
    // the tool bar as B, A, C.
    std::stable_sort(tool_bar_items.begin(), tool_bar_items.end(),
                     [](const tool_bar_item& a, const tool_bar_item& b) { return a.order < b.order; });
    for (const tool_bar_item& item : tool_bar_items) {
        if (item.widget) tool_bar.addWidget(item.widget);
        else tool_bar.addAction(item.action);
    }
}

QAction* command_table::action(std::string_view name) const {
    // On duplicate names the first entry with an action wins.
    for (const built& b : built_)
        if (b.action && b.entry.name == name) return b.action;
    return nullptr;
}

QMenu* command_table::menu(int number) const {
    for (const auto& [opened, menu] : menus_)
        if (opened == number) return menu;
    return nullptr;
}

void command_table::refresh(const session& session) const {
    for (const built& b : built_) {
        // Widget entries have no action to update.
        if (!b.action) continue;
        // Entries without a rule keep the enabled state they were given at first.
        if (b.entry.rule) b.action->setEnabled(session.available(*b.entry.rule));
        if (b.entry.checked_state) b.action->setChecked(b.entry.checked_state());
    }
}

}  // namespace relieflab
