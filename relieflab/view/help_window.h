#pragma once
// The program's help: HTML pages shipped inside the program as Qt
// resources, :/help/<language code>/<page>.html, shown in one help window
// per program, a text browser with back, forward and the contents page, in
// the interface's language (and again in the new one when the language
// changes). No network and no outside browser are involved.
//
// Pages are named without their ".html": "index" (the contents),
// "method_<key>" for each method, "function_<key>" for each function,
// "line_search", "view", "constraints", "playback", "comparison", "runner",
// "keys"; a name may carry an anchor ("view#keys"). The names of the
// methods' and functions' pages are made here and nowhere else.
//
// F1 opens the page of what the student looks at: a window or dialog says
// which with add_help_key.

#include <QString>
#include <QWidget>
#include <functional>
#include <string>
#include <string_view>

#include "numeric/problem.h"

class QAction;
class QTextBrowser;

namespace relieflab {

inline constexpr std::string_view help_contents_page = "index";
inline constexpr std::string_view help_comparison_page = "comparison";
inline constexpr std::string_view help_line_search_page = "line_search";
inline constexpr std::string_view help_constraints_page = "constraints";
inline constexpr std::string_view help_view_page = "view";

// "method_steepest_descent", ..., "method_nelder_mead".
std::string help_page(method_kind method);
// "function_quadratic", "function_biquadratic", "function_rosenbrock".
std::string help_page(function_kind function);

// The resource path of a page of the current language,
// ":/help/ru/view.html" (the anchor left out).
QString help_resource(std::string_view page);

class help_window final : public QWidget {
    Q_OBJECT
public:
    explicit help_window(QWidget* parent = nullptr);

    // Shows `page` (with its anchor, if any) in the current language.
    void open_page(std::string_view page);
    // The page shown, as open_page takes it: "method_newton", "view#keys".
    std::string page() const;

    QTextBrowser* browser() const { return browser_; }
    QAction* back_action() const { return back_; }
    QAction* forward_action() const { return forward_; }
    QAction* contents_action() const { return contents_; }

protected:
    // A new interface language: the page shown again in it.
    void changeEvent(QEvent* event) override;

private:
    void show_title();

    // Owned by Qt's parent chain.
    QTextBrowser* browser_ = nullptr;
    QAction* back_ = nullptr;
    QAction* forward_ = nullptr;
    QAction* contents_ = nullptr;
};

// Shows the program's help window at `page`, raised and active; the window
// is made at the first call and lives until the application quits.
void show_help(std::string_view page);
// The help window, or null before the first show_help.
help_window* current_help_window();

// F1 anywhere in the window `widget` (a dialog, a window of its own) opens
// the page `page` names at the moment the key is pressed.
void add_help_key(QWidget& widget, std::function<std::string()> page);

}  // namespace relieflab
