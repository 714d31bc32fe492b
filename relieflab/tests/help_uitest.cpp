// The help: every page shipped in both languages, its links resolved, every
// method, function and line search with its page and named there as the
// window names it, every label of the problem dialogs named on the page
// their F1 opens; and the help window as a student reaches it: F1 and
// "Помощь > Справка" in the main window, F1 in a problem dialog, F1 and the
// row's menu in the comparison window.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QTableView>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

#include "dialogs/coefficients_dialog.h"
#include "dialogs/constraints_dialog.h"
#include "dialogs/interaction.h"
#include "dialogs/line_search_dialog.h"
#include "dialogs/method_settings_dialog.h"
#include "dialogs/shown_text.h"
#include "dialogs/start_point_dialog.h"
#include "dialogs/tolerance_dialog.h"
#include "numeric/session.h"
#include "scripted_interaction.h"
#include "shown_window.h"
#include "view/comparison_window.h"
#include "view/help_window.h"
#include "view/language.h"
#include "view/main_window.h"
#include "view/scene.h"

using namespace relieflab;

namespace {

QString read_page(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

// The page's text as a reader sees it (tags gone, entities read).
QString plain_text(const QString& html) {
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

QString page_text(std::string_view page) { return plain_text(read_page(help_resource(page))); }

// The anchors a page defines (id and name attributes).
QSet<QString> anchors_of(const QString& html) {
    QSet<QString> anchors;
    static const QRegularExpression anchor(QStringLiteral("(?:id|name)\\s*=\\s*\"([^\"]+)\""));
    for (const auto& m : anchor.globalMatch(html)) anchors.insert(m.captured(1));
    return anchors;
}

// What a problem dialog names for the student: its labels, its check boxes
// and radio buttons, its buttons but "Закрыть" and "OK"; a label that
// spells out a formula ("Квадратичная :   ax^2+...") by the name before its
// colon, and the lone coordinates "x1" and "x2" not at all.
QStringList dialog_names(QDialog& dialog) {
    QStringList names;
    const auto add = [&names](QString text) {
        text.remove(QLatin1Char('&'));
        text = text.section(QStringLiteral(" :"), 0, 0).trimmed();
        if (text.endsWith(QLatin1Char(':'))) text.chop(1);
        if (text.isEmpty() || text == QStringLiteral("x1") || text == QStringLiteral("x2")) return;
        names << text;
    };
    const auto* problem = qobject_cast<problem_dialog*>(&dialog);
    for (QLabel* label : dialog.findChildren<QLabel*>()) add(label->text());
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        const bool closes =
            (problem && button == problem->close_button()) || button->text() == QStringLiteral("OK");
        if (!closes) add(button->text());
    }
    add(dialog.windowTitle());
    return names;
}

// F1 on `window` (made active, as a student's click does), at its focus.
void press_help(QWidget& window) {
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QWidget* focus = window.focusWidget() ? window.focusWidget() : &window;
    QTest::keyClick(focus, Qt::Key_F1);
    QCoreApplication::processEvents();
}

}  // namespace

class HelpTest : public QObject {
    Q_OBJECT

    std::unique_ptr<main_window> window_;
    std::unique_ptr<testing::ScriptedInteraction> interaction_;

    main_window& w() { return *window_; }

    // The help window shows `page`, and its text names `name`.
    static void expect_help(const std::string& page, const QString& name = {}) {
        QCoreApplication::processEvents();
        help_window* help = current_help_window();
        QVERIFY(help);
        QVERIFY(help->isVisible());
        QVERIFY2(help->page() == page, help->page().c_str());
        if (!name.isEmpty())
            QVERIFY2(help->browser()->toPlainText().contains(name),
                     qPrintable(name + " in " + help->windowTitle()));
    }

private slots:
    void initTestCase() {
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        QVERIFY(use_language(language::russian));  // as the program starts
    }
    void init() { QVERIFY(testing::show_fresh_window(window_, interaction_)); }
    void cleanup() {
        interaction_.reset();
        window_.reset();
        QVERIFY(use_language(language::russian));
        if (help_window* help = current_help_window()) help->close();
    }

    // Every link of every page leads to a page of the same language (and to
    // an anchor there, when it names one); both languages have the same
    // pages, the contents among them; nothing comes from outside.
    void every_link_resolves() {
        const QStringList russian =
            QDir(QStringLiteral(":/help/ru")).entryList({QStringLiteral("*.html")}, QDir::Files);
        QVERIFY(russian.contains(QStringLiteral("index.html")));
        for (const QString& code : {QStringLiteral("ru"), QStringLiteral("en")}) {
            const QDir folder(QStringLiteral(":/help/") + code);
            const QStringList pages = folder.entryList({QStringLiteral("*.html")}, QDir::Files);
            QCOMPARE(pages, russian);
            static const QRegularExpression reference(QStringLiteral("(href|src)\\s*=\\s*\"([^\"]*)\""));
            for (const QString& page : pages) {
                const QString html = read_page(folder.filePath(page));
                QVERIFY2(!html.isEmpty(), qPrintable(code + '/' + page));
                QVERIFY2(html.contains(QStringLiteral("lang=\"") + code + '"'),
                         qPrintable(code + '/' + page));
                for (const auto& m : reference.globalMatch(html)) {
                    const QString target = m.captured(2);
                    const QString where = code + '/' + page + " -> " + target;
                    QVERIFY2(!target.contains(QStringLiteral("://")), qPrintable(where));
                    const QString file = target.section(QLatin1Char('#'), 0, 0);
                    const QString anchor = target.section(QLatin1Char('#'), 1);
                    const QString path = file.isEmpty() ? folder.filePath(page) : folder.filePath(file);
                    QVERIFY2(QFile::exists(path), qPrintable(where));
                    if (!anchor.isEmpty())
                        QVERIFY2(anchors_of(read_page(path)).contains(anchor), qPrintable(where));
                }
            }
        }
    }

    // Each method, function and line search has its page in each language,
    // which names it as the window does; every problem dialog's labels are
    // named on the page its F1 opens.
    void everything_is_named_on_its_page() {
        for (const language lang : {language::russian, language::english}) {
            QVERIFY(use_language(lang));
            const QString code = QString::fromLatin1(language_code(lang).data());
            const auto expect_named = [&code](std::string_view page, const QString& name) {
                QVERIFY2(
                    page_text(page).contains(name, Qt::CaseInsensitive),
                    qPrintable(code + ": " + name + " on " + QString::fromLatin1(page.data(), page.size())));
            };
            for (int row = 0; row < function_count; ++row) {
                const function_kind f = *function_at(row);
                expect_named(help_page(f), shown_name(function_name(f)));
            }
            for (int row = 0; row < method_count; ++row) {
                const method_kind m = *method_at(row);
                expect_named(help_page(m), shown_name(method_name(m)));
            }
            for (int row = 0; row < line_search_count; ++row)
                expect_named(help_line_search_page, shown_name(line_search_name(*line_search_at(row))));

            // The dialogs, made in this language, and their pages.
            session s;
            line_search_dialog line_search(s.problem);
            tolerance_dialog tolerance(s.problem);
            coefficients_dialog coefficients(s.problem);
            constraints_dialog constraints(s.constraints);
            start_point_dialog start;
            for (const QString& name : dialog_names(line_search)) expect_named(help_line_search_page, name);
            for (const QString& name : dialog_names(constraints)) expect_named(help_constraints_page, name);
            for (const QString& name : dialog_names(start)) expect_named(help_view_page, name);
            for (int row = 0; row < method_count; ++row)
                for (const QString& name : dialog_names(tolerance))
                    expect_named(help_page(*method_at(row)), name);
            // The settings dialog of each method that has one: the fields it
            // shows and its button that loads the defaults, on the method's page.
            method_settings_dialog method_settings(s.problem);
            for (int row = 0; row < method_count; ++row) {
                const method_kind m = *method_at(row);
                if (!has_own_settings(m)) continue;
                method_settings.set_method(m);
                for (int k = 0; k < method_settings_dialog::field_count; ++k) {
                    const auto kind = method_settings_dialog::field_kind(k);
                    if (!method_settings.shows(kind)) continue;
                    QString name = method_settings.label(kind)->text();
                    name.chop(1);  // the colon
                    expect_named(help_page(m), name);
                }
                expect_named(help_page(m), method_settings.defaults_button()->text());
                expect_named(help_page(m), method_settings.windowTitle());
            }
            // Each function's page names its row of the coefficients and the
            // button that loads the default sets.
            const QStringList rows = dialog_names(coefficients);
            for (int row = 0; row < function_count; ++row) {
                const function_kind f = *function_at(row);
                QVERIFY2(rows.contains(shown_name(function_name(f))), qPrintable(rows.join(u'|')));
                expect_named(help_page(f), shown_name(function_name(f)));
                expect_named(help_page(f), coefficients.default_button()->text());
            }
        }
    }

    // F1 and "Помощь > Справка" open the page of what the window shows:
    // the contents, the built function's, the chosen method's; the help
    // window follows the interface's language.
    void the_main_window_opens_its_page() {
        press_help(w());
        expect_help("index", QStringLiteral("Как проходит расчёт"));

        w().action(QStringLiteral("Розенброка"))->trigger();
        press_help(w());
        expect_help("function_rosenbrock", QStringLiteral("Розенброка"));
        current_help_window()->close();
        // F1 as the window system hands it to the scene's own window.
        w().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w()));
        QTest::keyClick(w().scene()->surface_window(), Qt::Key_F1);
        expect_help("function_rosenbrock");
        current_help_window()->close();

        // The item of the menu, reached from the keyboard: Alt, the last
        // menu, its first item.
        testing::pick_method(w(), method_kind::newton);
        w().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w()));
        QAction* help_item = w().action(QStringLiteral("Справка"));
        QVERIFY(help_item);
        QCOMPARE(help_item->shortcut(), QKeySequence(Qt::Key_F1));
        QMenu* help_menu = nullptr;
        for (QAction* top : w().menuBar()->actions())
            if (top->text() == QStringLiteral("Помощь")) help_menu = top->menu();
        QVERIFY(help_menu);
        QCOMPARE(help_menu->actions().value(0), help_item);
        QTest::keyClick(&w(), Qt::Key_Alt);            // the menu bar takes the keys, at its first menu
        QTest::keyClick(w().menuBar(), Qt::Key_Left);  // round to the last one
        QTest::keyClick(w().menuBar(), Qt::Key_Down);  // opened
        QTRY_VERIFY(help_menu->isVisible());
        QCOMPARE(help_menu->activeAction(), help_item);
        QTest::keyClick(help_menu, Qt::Key_Return);
        QTRY_VERIFY(!help_menu->isVisible());
        expect_help("method_newton", QStringLiteral("Ньютона"));

        // Raised again by F1, one window.
        help_window* help = current_help_window();
        press_help(w());
        QCOMPARE(current_help_window(), help);
        QTRY_VERIFY(help->isActiveWindow());

        // The contents and back again, as the tool bar does it.
        help->contents_action()->trigger();
        QCOMPARE(help->page(), std::string("index"));
        QVERIFY(help->back_action()->isEnabled());
        help->back_action()->trigger();
        QCOMPARE(help->page(), std::string("method_newton"));

        // The same page in English once the interface is English.
        QVERIFY(use_language(language::english));
        QCoreApplication::processEvents();
        QCOMPARE(help->page(), std::string("method_newton"));
        QVERIFY2(help->browser()->toPlainText().contains(QStringLiteral("Newton")),
                 qPrintable(help->windowTitle()));
        QVERIFY(!help->browser()->toPlainText().contains(QStringLiteral("Ньютона")));
        QCOMPARE(help->back_action()->text(), QStringLiteral("Back"));
    }

    // F1 in a problem dialog opens the page of what it sets.
    void a_problem_dialog_opens_its_page_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("name");
        QTest::newRow("line search") << QStringLiteral("Методы одномерной минимизации")
                                     << QStringLiteral("line_search") << QStringLiteral("Дихтомии");
        QTest::newRow("tolerance, the chosen method's stop rule")
            << QStringLiteral("Погрешность") << QStringLiteral("method_davidon_fletcher_powell")
            << QStringLiteral("Девидона");
        QTest::newRow("coefficients, the function in the list")
            << QStringLiteral("Коэффициенты") << QStringLiteral("function_biquadratic")
            << QStringLiteral("Биквадратичная");
        QTest::newRow("constraints") << QStringLiteral("Ограничения") << QStringLiteral("constraints")
                                     << QStringLiteral("Лагранжа");
        QTest::newRow("start point") << QStringLiteral("Начальная точка") << QStringLiteral("view")
                                     << QStringLiteral("Установка Х0");
    }
    void a_problem_dialog_opens_its_page() {
        QFETCH(QString, item);
        QFETCH(QString, page);
        QFETCH(QString, name);
        w().action(QStringLiteral("Биквадратичная"))->trigger();
        testing::pick_method(w(), method_kind::davidon_fletcher_powell);
        interaction_->script = [](QDialog& dialog) {
            press_help(dialog);
            return int(QDialog::Rejected);
        };
        w().action(item)->trigger();
        interaction_->script = nullptr;
        expect_help(page.toStdString(), name);
    }

    // F1 in the chosen method's settings dialog opens that method's page.
    void the_method_settings_dialog_opens_its_methods_page() {
        w().action(QStringLiteral("Биквадратичная"))->trigger();
        testing::pick_method(w(), method_kind::nesterov);
        interaction_->script = [](QDialog& dialog) {
            press_help(dialog);
            return int(QDialog::Rejected);
        };
        w().action(QStringLiteral("Параметры метода…"))->trigger();
        interaction_->script = nullptr;
        QCOMPARE(interaction_->dialogs.last(), QStringLiteral("Параметры шага"));
        expect_help("method_nesterov", QStringLiteral("Инерция β"));
    }

    // While a problem dialog waits for the student (shown as the program
    // shows it, modally), the help page its F1 opened can be used: the help
    // window takes the focus and the keys, which a window blocked by the
    // dialog could not.
    void the_help_stays_usable_beside_its_dialog() {
        std::unique_ptr<interaction> scripted = install_interaction(make_qt_interaction());
        bool helped = false;
        QTimer student;
        student.setInterval(20);
        connect(&student, &QTimer::timeout, this, [&] {
            auto* dialog = qobject_cast<line_search_dialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible()) return;
            student.stop();
            press_help(*dialog);
            help_window* help = current_help_window();
            if (help && help->page() == "line_search") {
                help->activateWindow();
                helped = QTest::qWaitForWindowActive(help);
                const int top = help->browser()->verticalScrollBar()->value();
                QTest::keyClick(help->browser(), Qt::Key_End);
                helped = helped && help->browser()->verticalScrollBar()->value() > top;
            }
            dialog->close_button()->click();
        });
        student.start();
        w().action(QStringLiteral("Методы одномерной минимизации"))->trigger();
        install_interaction(std::move(scripted));
        QVERIFY(helped);
    }

    // In the comparison, F1 and the row's menu open the row's method; F1
    // with no row selected the comparison's page.
    void a_comparison_row_opens_its_methods_page() {
        w().action(QStringLiteral("Квадратичная"))->trigger();
        w().action(QStringLiteral("Сравнить методы"))->trigger();
        comparison_window* form = w().comparison();
        QTRY_VERIFY_WITH_TIMEOUT(!form->running(), 20000);
        QVERIFY(!form->table()->toolTip().isEmpty());

        form->table()->setFocus();
        press_help(*form);
        expect_help("comparison", QStringLiteral("Сравнение"));

        form->table()->selectRow(row_of(method_kind::regular_simplex));
        form->table()->setFocus();
        press_help(*form);
        expect_help("method_regular_simplex", QStringLiteral("Регулярного симплекса"));

        // The right button on a row: its menu, whose first item is the help.
        const QRect row = form->table()->visualRect(
            form->table()->model()->index(row_of(method_kind::steepest_descent), 0));
        QTimer::singleShot(0, form, [form] {
            QVERIFY(form->row_menu()->isVisible());
            QCOMPARE(form->row_menu()->actions().value(0), form->method_help_action());
            form->method_help_action()->trigger();
            form->row_menu()->close();
        });
        emit form->table()->customContextMenuRequested(row.center());
        QTRY_COMPARE(current_help_window()->page(), std::string("method_steepest_descent"));
        form->close();
    }
};

QTEST_MAIN(HelpTest)
#include "help_uitest.moc"
