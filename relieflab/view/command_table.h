#pragma once
// A window's commands as data. One entry of the table says everything about
// one command: its name, what it shows (text, icon, tip), how it is given
// (key, checkable), where it appears (its menu, the tool bar) and what it
// runs; when it is available is not the window's to say: the entry names
// the session's command (session_command) whose availability it follows.
// command_table turns the entries into actions, menus and a tool bar, and
// refreshes them in one loop.
//
// The menus are entries too: an entry that opens a menu puts it into the
// menu bar or into another menu (a submenu), and the entries that name it
// fill it in the table's order; an action entry whose menu is the menu bar
// stands in the menu bar itself. A widget of the tool bar (a label, a combo
// box, a spacer) is an entry with the widget and no action. The tool bar
// takes its entries in the order of their tool_bar_order (the table's
// order among equals), so that a command keeps its place in its menu and
// its own place on the tool bar.

#include <QActionGroup>
#include <QKeySequence>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "numeric/session.h"

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;
class QWidget;

namespace relieflab {

// The menus of a window, numbered by the window; no_menu is none.
inline constexpr int no_menu = -1;
// The menu bar as the parent of the window's menus.
inline constexpr int menu_bar = -2;

struct command_entry {
    // The action's object name: tests and the window find the action by it.
    std::string name{};
    QString text{};
    int icon = -1;  // a QStyle::StandardPixmap; -1 none
    QString tip{};  // empty: the text
    QKeySequence key{};
    bool checkable = false;
    bool checked = false;  // at first
    bool enabled = true;   // at first; the refresh sets it when `rule` is given

    // Where it appears: the menu it goes into (after a separator, or not)
    // and whether it goes onto the tool bar, and where there.
    int menu = no_menu;
    bool separator_before = false;
    bool on_tool_bar = false;
    int tool_bar_order = 0;
    // An entry that opens a menu: the menu's number (the text is its
    // title); the entries that name it as their menu go into it.
    int opens = no_menu;
    // A tool bar widget in place of an action (not owned: the tool bar
    // takes it).
    QWidget* widget = nullptr;
    // An action made elsewhere (a dock's toggle) that the entry places.
    QAction* action = nullptr;
    // Commands with the same group above 0 are one exclusive choice.
    int group = 0;

    // The session's command whose availability the entry follows; none:
    // available whenever it is enabled at first.
    std::optional<session_command> rule{};
    // For a checkable entry that shows a state: the state, read at every
    // refresh; empty: the action keeps its own check.
    std::function<bool()> checked_state{};
    // What the command does when it is triggered; none for an item that is
    // only shown (greyed out).
    std::function<void()> run{};
};

class command_table {
public:
    // Makes an action for every command entry (a child of `window`), the
    // menus of the menu bar, and fills `tool_bar`.
    command_table(QMainWindow& window, QToolBar& tool_bar, std::vector<command_entry> entries);

    // The action of the entry with that name; null when there is none.
    QAction* action(std::string_view name) const;
    // A menu that an entry opens; null when no entry opens it.
    QMenu* menu(int number) const;

    // Enables every entry that follows a rule as the session's available()
    // answers for that rule, and checks every entry that shows a state as it
    // is now.
    void refresh(const session& session) const;

private:
    struct built {
        command_entry entry;
        QAction* action = nullptr;  // owned by the window (or by the tool bar for a widget)
    };
    std::vector<built> built_;
    std::vector<std::pair<int, QMenu*>> menus_;  // owned by the window
};

}  // namespace relieflab
