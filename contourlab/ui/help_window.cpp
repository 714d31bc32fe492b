#include "ui/help_window.h"

#include "algebra/float_faults.h"
#include "task/run_export.h"  // the catalogues' keys
#include "ui/language.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

namespace contourlab {

namespace {

// The one help window of the program; it goes when the application quits.
QPointer<help_window> the_window;
std::string topic_page;

// A page's name and its anchor apart: "map#colours" -> "map", "colours".
std::pair<std::string_view, std::string_view> split_anchor(std::string_view page) {
    const auto hash = page.find('#');
    if (hash == std::string_view::npos) return {page, {}};
    return {page.substr(0, hash), page.substr(hash + 1)};
}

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
        case method_kind::gradient_descent: return "method_gradient_descent";
        case method_kind::momentum: return "method_momentum";
        case method_kind::nesterov: return "method_nesterov";
        case method_kind::adam: return "method_adam";
    }
    return std::string(help_contents_page);
}

std::string help_page(function_kind function) { return "function_" + std::string(function_key(function)); }

QString help_resource(std::string_view page) {
    return QStringLiteral(":/help/") + text_of(language_code(current_language())) + QLatin1Char('/') +
           text_of(split_anchor(page).first) + QStringLiteral(".html");
}

help_window::help_window(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("help_window"));
    // The help never keeps the program running once its main window is closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    browser = new QTextBrowser(this);
    browser->setOpenLinks(true);
    browser->setOpenExternalLinks(false);

    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    back_action = bar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), QString(), browser,
                                 &QTextBrowser::backward);
    back_action->setShortcut(QKeySequence::Back);
    forward_action = bar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), QString(), browser,
                                    &QTextBrowser::forward);
    forward_action->setShortcut(QKeySequence::Forward);
    contents_action = bar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), QString(), this,
                                     [this] { open_page(help_contents_page); });
    contents_action->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Home));
    connect(browser, &QTextBrowser::backwardAvailable, back_action, &QAction::setEnabled);
    connect(browser, &QTextBrowser::forwardAvailable, forward_action, &QAction::setEnabled);
    connect(browser, &QTextBrowser::sourceChanged, this, [this] { show_title(); });
    back_action->setEnabled(false);
    forward_action->setEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(browser, 1);

    // Texts in the current language.
    QEvent language_change(QEvent::LanguageChange);
    changeEvent(&language_change);
    const QSize screen = QGuiApplication::primaryScreen()->availableSize();
    resize(std::min(760, screen.width() * 2 / 3), std::min(680, screen.height() * 4 / 5));
}

void help_window::open_page(std::string_view page) {
    const auto [name, anchor] = split_anchor(page);
    QUrl url(QStringLiteral("qrc") + help_resource(name));
    if (!anchor.empty()) url.setFragment(text_of(anchor));
    browser->setSource(url);
}

std::string help_window::page() const {
    const QUrl url = browser->source();
    std::string name = url.fileName().chopped(5).toStdString();  // without ".html"
    if (url.hasFragment()) name += "#" + url.fragment().toStdString();
    return name;
}

void help_window::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange) return;
    back_action->setText(tr("Назад"));
    forward_action->setText(tr("Вперед"));
    contents_action->setText(tr("Содержание"));
    // The same page in the language now current; the history was the other
    // language's.
    if (!browser->source().isEmpty()) {
        const std::string shown = page();
        browser->clearHistory();
        open_page(shown);
    }
    show_title();
}

void help_window::show_title() {
    const QString title = browser->documentTitle();
    setWindowTitle(title.isEmpty() ? tr("Справка") : title);
}

void show_help(std::string_view page) {
    // Laying out a page raises floating-point flags that are no computation's
    // (ui/application.h): they stay out of whatever command is running.
    const float_faults_kept keep;
    if (!the_window) {
        the_window = new help_window;
        // Parentless: deleted when the application quits (or with it).
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, the_window.data(), &QObject::deleteLater);
    }
    // Asked for from a modal dialog (a method's settings), the help is the
    // dialog's transient window, which the dialog's modality leaves free: the
    // student scrolls it and follows its links while the dialog waits.
    // Otherwise it stands on its own.
    QWindow* modal = nullptr;
    if (QWidget* dialog = QApplication::activeModalWidget()) modal = dialog->window()->windowHandle();
    the_window->winId();  // its platform window, made now
    if (QWindow* handle = the_window->windowHandle()) handle->setTransientParent(modal);
    the_window->open_page(page);
    the_window->show();
    the_window->raise();
    the_window->activateWindow();
}

help_window* current_help_window() { return the_window.data(); }

namespace {

// F1 in one window: taken as the key reaches the window from its focus
// widget, before any shortcut is matched, so that a window's own F1 never
// competes with its parent window's (the main window's help command would
// make both ambiguous, and neither would fire).
class help_key final : public QObject {
public:
    help_key(QWidget& window, std::function<std::string()> page) : QObject(&window), page_(std::move(page)) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        if (!static_cast<QKeyEvent*>(event)->matches(QKeySequence::HelpContents)) return false;
        event->accept();
        if (type == QEvent::KeyPress) show_help(page_());
        return true;
    }

private:
    std::function<std::string()> page_;
};

}  // namespace

void add_help_key(QWidget& widget, std::function<std::string()> page) {
    new help_key(widget, std::move(page));
}

help_topic::help_topic(std::string page) : previous_(std::move(topic_page)) { topic_page = std::move(page); }

help_topic::~help_topic() { topic_page = std::move(previous_); }

std::string help_topic::current() { return topic_page; }

}  // namespace contourlab
