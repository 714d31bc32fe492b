#pragma once
// The program's help: HTML pages shipped inside the program as Qt
// resources, :/help/<language code>/<page>.html, shown in one help window
// per program, a text browser with back, forward and the contents page, in
// the interface's language (and again in the new one when the language
// changes). No network and no outside browser are involved.
//
// Pages are named without their ".html": "index" (the contents),
// "method_<key>" for each method, "function_<key>" for each function,
// "line_search", "map", "comparison", "runner", "keys"; a name may carry an
// anchor ("map#colours"). The names of the methods' and functions' pages
// are made here and nowhere else.
//
// F1 opens the page of what the student looks at: a window or dialog says
// which with add_help_key. A modal dialog opened on behalf of a subject (a
// method's settings dialog, the simplex side prompt) takes the subject of
// the help_topic in force when it is made.

#include "functions/function_catalogue.h"
#include "methods/method_catalogue.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <string>
#include <string_view>

class QAction;
class QTextBrowser;
class QUrl;

namespace contourlab {

inline constexpr std::string_view help_contents_page = "index";
inline constexpr std::string_view help_comparison_page = "comparison";

// "method_steepest_descent", ..., "method_nelder_mead", "method_bfgs", ...,
// "method_adam".
std::string help_page(method_kind method);
// "function_quadratic", "function_biquadratic", "function_rosenbrock".
std::string help_page(function_kind function);

// The resource path of a page of the current language, ":/help/ru/map.html"
// (the anchor left out).
QString help_resource(std::string_view page);

class help_window : public QWidget {
    Q_OBJECT
public:
    explicit help_window(QWidget* parent = nullptr);

    // Shows `page` (with its anchor, if any) in the current language.
    void open_page(std::string_view page);
    // The page shown, as open_page takes it: "method_newton", "map#colours".
    std::string page() const;

    QTextBrowser* browser;
    QAction* back_action;
    QAction* forward_action;
    QAction* contents_action;

protected:
    // A new interface language: the page shown again in it.
    void changeEvent(QEvent* event) override;

private:
    void show_title();
};

// Shows the program's help window at `page`, raised and active; the window
// is made at the first call and lives until the application quits. Shown
// from a modal dialog, it stays usable while the dialog waits.
void show_help(std::string_view page);
// The help window, or null before the first show_help.
help_window* current_help_window();

// F1 anywhere in the window `widget` (a dialog, a window of its own) opens
// the page `page` names at the moment the key is pressed, whatever F1
// means in the window's parent.
void add_help_key(QWidget& widget, std::function<std::string()> page);

// While a help_topic lives, dialogs made on its behalf (a method's
// settings) open its page on F1; topics nest.
class help_topic {
public:
    explicit help_topic(std::string page);
    ~help_topic();
    help_topic(const help_topic&) = delete;
    help_topic& operator=(const help_topic&) = delete;

    // The page of the innermost topic in force, or empty.
    static std::string current();

private:
    std::string previous_;
};

}  // namespace contourlab
