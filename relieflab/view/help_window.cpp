/*
 * Shows help pages stored as Qt resources. help_page maps a method or function kind to its page
 * name, help_resource turns a page name into the current language's resource path, and open_page
 * adds the "qrc" scheme and the anchor as the URL fragment before handing the URL to the browser.
 * show_help makes the single help window on first use and keeps it in a QPointer that empties when
 * the window is deleted at quit. On a language change the window reads its page back with page()
 * and opens it again, so page() must return names that open_page accepts.
 */
#include "view/help_window.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "view/language.h"

namespace relieflab {

namespace {

// The one help window of the program; it goes when the application quits.
QPointer<help_window> the_window;

// A page's name and its anchor apart: "view#keys" -> "view", "keys".
std::pair<std::string_view, std::string_view> split_anchor(std::string_view page) {
    // Splits at the first '#': "view#keys" gives "view" and "keys"; without a '#' the anchor is
    // empty.
    const auto hash = page.find('#');
    if (hash == std::string_view::npos) return {page, {}};
    return {page.substr(0, hash), page.substr(hash + 1)};
}

// The size is passed because a string_view need not end in a null character.
QString text_of(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

}  // namespace

std::string help_page(method_kind method) {
    switch (method) {
        case method_kind::steepest_descent: return "method_steepest_descent";
        case method_kind::conjugate_gradients: return "method_conjugate_gradients";
        case method_kind::newton: return "method_newton";
        case method_kind::generalized_newton: return "method_generalized_newton";
        case method_kind::davidon_fletcher_powell: return "method_davidon_fletcher_powell";
        case method_kind::regular_simplex: return "method_regular_simplex";
        case method_kind::nelder_mead: return "method_nelder_mead";
        case method_kind::bfgs: return "method_bfgs";
        case method_kind::trust_region: return "method_trust_region";
        case method_kind::gradient_descent: return "method_gradient";
        case method_kind::momentum: return "method_momentum";
        case method_kind::nesterov: return "method_nesterov";
        case method_kind::adam: return "method_adam";
    }
    // Reached only for a kind outside the listed cases; the contents page is the fallback.
    return std::string(help_contents_page);
}

std::string help_page(function_kind function) {
    switch (function) {
        case function_kind::quadratic: return "function_quadratic";
        case function_kind::biquadratic: return "function_biquadratic";
        case function_kind::rosenbrock: return "function_rosenbrock";
    }
    return std::string(help_contents_page);
}

// Only the name before '#' is used: "view#keys" in English gives ":/help/en/view.html".
QString help_resource(std::string_view page) {
    return QStringLiteral(":/help/") + text_of(language_code(current_language())) + QLatin1Char('/') +
           text_of(split_anchor(page).first) + QStringLiteral(".html");
}

help_window::help_window(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("help_window"));
    // The help never keeps the program running once its main window is closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    browser_ = new QTextBrowser(this);
    browser_->setOpenLinks(true);
    browser_->setOpenExternalLinks(false);

    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The enabled state of back and forward follows the browser's history signals connected below;
    // both start disabled, since there is no history yet.
    back_ = bar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), QString(), browser_,
                           &QTextBrowser::backward);
    back_->setShortcut(QKeySequence::Back);
    forward_ = bar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), QString(), browser_,
                              &QTextBrowser::forward);
    forward_->setShortcut(QKeySequence::Forward);
    contents_ = bar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), QString(), this,
                               [this] { open_page(help_contents_page); });
    contents_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Home));
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QAction::setEnabled);
    // Runs on every source change, including back and forward, so the title always names the page
    // shown.
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] { show_title(); });
    back_->setEnabled(false);
    forward_->setEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(browser_, 1);

    // Texts in the current language.
    QEvent language_change(QEvent::LanguageChange);
    // Called directly so the labels and title get their texts through the same code as later
    // language changes; the source is still empty here, so no page is opened.
    changeEvent(&language_change);
    const QSize screen = QGuiApplication::primaryScreen()->availableSize();
    // At most 760 by 680, shrunk on small screens: a screen 900 pixels wide gives a width of 600.
    resize(std::min(760, screen.width() * 2 / 3), std::min(680, screen.height() * 4 / 5));
}

void help_window::open_page(std::string_view page) {
    const auto [name, anchor] = split_anchor(page);
    // help_resource starts with ":/help/", so this gives "qrc:/help/...".
    QUrl url(QStringLiteral("qrc") + help_resource(name));
    if (!anchor.empty()) url.setFragment(text_of(anchor));
    browser_->setSource(url);
}

std::string help_window::page() const {
    const QUrl url = browser_->source();
    // chopped(5) takes five characters off the file name, which removes ".html" from the URLs that
    // open_page builds.
    std::string name = url.fileName().chopped(5).toStdString();  // without ".html"
    if (url.hasFragment()) name += "#" + url.fragment().toStdString();
    return name;
}

void help_window::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange) return;
    back_->setText(tr("Назад"));
    forward_->setText(tr("Вперед"));
    contents_->setText(tr("Содержание"));
    // The same page in the language now current; the history was the other
    // language's.
    if (!browser_->source().isEmpty()) {
        // The page is read before the history is cleared; open_page then builds its path in the
        // new language.
        const std::string shown = page();
        browser_->clearHistory();
        open_page(shown);
    }
    show_title();
}

void help_window::show_title() {
    const QString title = browser_->documentTitle();
    setWindowTitle(title.isEmpty() ? tr("Справка") : title);
}

void show_help(std::string_view page) {
    if (!the_window) {
        // Made without a parent, so the deleteLater hooked to aboutToQuit is what removes it.
        the_window = new help_window;
        // Parentless: deleted when the application quits.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, the_window.data(), &QObject::deleteLater);
    }
    the_window->open_page(page);
    the_window->show();
    the_window->raise();
    the_window->activateWindow();
}

// Null before the first show_help and again once the window is deleted at quit, since the QPointer
// clears itself.
help_window* current_help_window() { return the_window.data(); }

void add_help_key(QWidget& widget, std::function<std::string()> page) {
    // A child of `widget`, so it lives as long as that widget; the window context fires it while
    // any part of that window has focus, and `page` is called at the key press, so the page
    // matches what is shown at that moment.
    auto* key = new QShortcut(QKeySequence::HelpContents, &widget);
    key->setContext(Qt::WindowShortcut);
    QObject::connect(key, &QShortcut::activated, &widget, [page = std::move(page)] { show_help(page()); });
}

}  // namespace relieflab
