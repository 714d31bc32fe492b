// The help: every page shipped in both languages, its links and pictures
// resolved, every method, function and method setting with its page and
// named there in that language; and the help window as a student reaches
// it: F1 and "? > Справка" in the main window, F1 in a method's settings
// dialog, F1 and the row's menu in the comparison window.

#include "methods/line_search_method.h"
#include "methods/simplex_methods.h"
#include "resources/strings.h"
#include "scripted_user.h"
#include "ui/application.h"
#include "ui/comparison_model.h"
#include "ui/comparison_window.h"
#include "ui/help_window.h"
#include "ui/language.h"
#include "ui/main_window.h"
#include "ui/method_settings_dialogs.h"
#include "window_fixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>

using namespace contourlab;
using contourlab::testing::point_answer;

Q_DECLARE_METATYPE(contourlab::method_kind)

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

// The anchors a page defines (id and name attributes).
QSet<QString> anchors_of(const QString& html) {
    QSet<QString> anchors;
    static const QRegularExpression anchor(QStringLiteral("(?:id|name)\\s*=\\s*\"([^\"]+)\""));
    for (const auto& m : anchor.globalMatch(html)) anchors.insert(m.captured(1));
    return anchors;
}

// The texts a settings dialog shows for its settings: labels, group titles,
// radio buttons, without a closing colon.
QStringList setting_labels(QWidget& dialog) {
    QStringList labels;
    const auto add = [&labels](QString text) {
        text.remove(QLatin1Char('&'));
        text = text.trimmed();
        if (text.endsWith(QLatin1Char(':'))) text.chop(1);
        // "α ≅ 1" and "0,4 ≤ β ≤ 0,6": the coefficient's letter.
        for (const QString& letter : {QStringLiteral("α"), QStringLiteral("β"), QStringLiteral("γ")})
            if (text.contains(letter)) text = letter;
        if (!text.isEmpty()) labels << text.trimmed();
    };
    for (QLabel* l : dialog.findChildren<QLabel*>()) add(l->text());
    for (QAbstractButton* b : dialog.findChildren<QAbstractButton*>())
        if (b->isCheckable()) add(b->text());
    return labels;
}

}  // namespace

class help_test : public QObject {
    Q_OBJECT

    contourlab::testing::window_fixture fixture_;

    main_window& w() { return fixture_.window(); }
    contourlab::testing::scripted_user& script() { return fixture_.script(); }
    void act(QAction* action) { fixture_.act(action); }

    // The help window shows `page`: its name, and a text that names `name`.
    // F1 on `window` (made active, as a student's click does) and its focus.
    static void press_help(QWidget& window) {
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The key as the platform delivers it to the window.
        QTest::keyClick(window.windowHandle(), Qt::Key_F1);
        QCoreApplication::processEvents();
    }

    void expect_help(const std::string& page, const QString& name = {}) {
        QCoreApplication::processEvents();
        help_window* help = current_help_window();
        QVERIFY(help);
        QVERIFY(help->isVisible());
        QVERIFY2(help->page() == page, help->page().c_str());
        if (!name.isEmpty())
            QVERIFY2(help->browser->toPlainText().contains(name),
                     qPrintable(name + " in " + help->windowTitle()));
    }

private slots:
    void initTestCase() { contourlab::testing::window_fixture::prepare(); }
    void init() { QVERIFY(fixture_.open(300, QSize(900, 600))); }
    void cleanup() {
        fixture_.close();
        QVERIFY(use_language(language::russian));
        if (help_window* help = current_help_window()) help->close();
    }

    // Every link of every page leads to a page of the same language (and to
    // an anchor there, when it names one); every picture is shipped.
    void every_link_resolves() {
        for (const QString& code : {QStringLiteral("ru"), QStringLiteral("en")}) {
            const QDir folder(QStringLiteral(":/help/") + code);
            const QStringList pages = folder.entryList({QStringLiteral("*.html")}, QDir::Files);
            QVERIFY2(pages.contains(QStringLiteral("index.html")), qPrintable(code));
            QCOMPARE(pages,
                     QDir(QStringLiteral(":/help/ru")).entryList({QStringLiteral("*.html")}, QDir::Files));
            static const QRegularExpression reference(QStringLiteral("(href|src)\\s*=\\s*\"([^\"]*)\""));
            for (const QString& page : pages) {
                const QString html = read_page(folder.filePath(page));
                QVERIFY2(!html.isEmpty(), qPrintable(code + '/' + page));
                for (const auto& m : reference.globalMatch(html)) {
                    const QString target = m.captured(2);
                    const QString where = code + '/' + page + " -> " + target;
                    QVERIFY2(!target.contains(QStringLiteral("://")),
                             qPrintable(where));  // nothing from outside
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

    // Each method, function and method setting has its page, in each
    // language, and the page names it as the window does in that language.
    void every_method_function_and_setting_has_its_page() {
        for (const language lang : {language::russian, language::english}) {
            QVERIFY(use_language(lang));
            const QString code = QString::fromLatin1(language_code(lang).data());
            for (const function_kind f : function_kinds) {
                const QString text = plain_text(read_page(help_resource(help_page(f))));
                const QString name = QString::fromStdString(function_name(f));
                QVERIFY2(text.contains(name, Qt::CaseInsensitive), qPrintable(code + ": " + name));
            }
            for (const method_kind m : method_kinds) {
                const QString text = plain_text(read_page(help_resource(help_page(m))));
                QVERIFY2(!text.isEmpty(), qPrintable(code + ": " + QString::fromStdString(help_page(m))));
                // The menu's name, up to its parenthesis ("Ньютона обобщенный").
                const QString name =
                    QString::fromStdString(method_name(m)).section(QStringLiteral(" ("), 0, 0);
                QVERIFY2(text.contains(name, Qt::CaseInsensitive), qPrintable(code + ": " + name));

                // The settings its dialog shows, named on its page.
                QStringList labels;
                if (m == method_kind::conjugate_gradients || m == method_kind::generalized_newton ||
                    m == method_kind::davidon_fletcher_powell || m == method_kind::bfgs) {
                    line_search_dialog dialog(line_search_settings{});
                    labels = setting_labels(dialog);
                } else if (m == method_kind::nelder_mead) {
                    nelder_mead_dialog dialog(nelder_mead_settings{});
                    labels = setting_labels(dialog);
                } else if (m == method_kind::regular_simplex) {
                    labels << QString::fromStdString(load_string(str_simplex_side_prompt));
                } else if (m == method_kind::trust_region) {
                    trust_region_dialog dialog(trust_region_settings{});
                    labels = setting_labels(dialog);
                } else if (m == method_kind::gradient_descent || m == method_kind::momentum ||
                           m == method_kind::nesterov) {
                    fixed_step_dialog dialog(fixed_step_settings{}, m != method_kind::gradient_descent);
                    labels = setting_labels(dialog);
                } else if (m == method_kind::adam) {
                    adam_dialog dialog(adam_settings{});
                    labels = setting_labels(dialog);
                }
                for (const QString& label : labels)
                    QVERIFY2(text.contains(label, Qt::CaseInsensitive),
                             qPrintable(code + ": " + label + " on " + QString::fromStdString(help_page(m))));
            }
        }
    }

    // F1 and "? > Справка" open the page of what the window shows; the
    // window follows the interface's language.
    void the_main_window_opens_its_page() {
        press_help(w());
        expect_help("index");
        act(w().function_command(function_kind::rosenbrock));
        act(w().command("help_contents"));
        expect_help("function_rosenbrock", QStringLiteral("Розенброка"));
        act(w().method_command(method_kind::newton));
        press_help(w());
        expect_help("method_newton", QStringLiteral("Ньютона"));

        // The contents and back again, as the tool bar does it.
        help_window* help = current_help_window();
        help->contents_action->trigger();
        QCOMPARE(help->page(), std::string("index"));
        QVERIFY(help->back_action->isEnabled());
        help->back_action->trigger();
        QCOMPARE(help->page(), std::string("method_newton"));

        // The same page in English once the interface is English.
        QVERIFY(use_language(language::english));
        QCoreApplication::processEvents();
        QCOMPARE(help->page(), std::string("method_newton"));
        QVERIFY2(help->browser->toPlainText().contains(QStringLiteral("Newton")),
                 qPrintable(help->windowTitle()));
        QVERIFY(!help->browser->toPlainText().contains(QStringLiteral("Ньютона")));
        QCOMPARE(help->back_action->text(), QStringLiteral("Back"));
    }

    // F1 in a method's settings dialog opens that method's page, and the
    // help answers the mouse while the dialog waits for its answer.
    void a_settings_dialog_opens_its_methods_page_data() {
        QTest::addColumn<method_kind>("method");
        QTest::addColumn<QString>("name");
        QTest::newRow("line search") << method_kind::davidon_fletcher_powell << QStringLiteral("Дэвидона");
        QTest::newRow("Nelder-Mead") << method_kind::nelder_mead << QStringLiteral("Нелдера");
    }
    void a_settings_dialog_opens_its_methods_page() {
        QFETCH(method_kind, method);
        QFETCH(QString, name);
        act(w().method_command(method));
        std::string shown, after_click;
        script().dialog_steps.push_back([&](QDialog& dialog) {
            dialog.setWindowModality(Qt::ApplicationModal);  // as exec() shows it
            dialog.show();
            press_help(dialog);
            help_window* help = current_help_window();
            if (!help || !QTest::qWaitForWindowExposed(help)) return int(QDialog::Rejected);
            shown = help->page();
            // A click as the platform delivers it, which a window that a
            // modal dialog blocks never receives.
            QWidget* contents = help->findChild<QToolBar*>()->widgetForAction(help->contents_action);
            QTest::mouseClick(help->windowHandle(), Qt::LeftButton, {},
                              contents->mapTo(help, contents->rect().center()));
            QCoreApplication::processEvents();
            after_click = help->page();
            return int(QDialog::Rejected);
        });
        act(w().command("method_settings"));
        QCOMPARE(shown, help_page(method));
        QCOMPARE(after_click, std::string(help_contents_page));
        current_help_window()->back_action->trigger();
        expect_help(help_page(method), name);
    }

    // In the comparison, F1 and the row's menu open the row's method.
    void a_comparison_row_opens_its_methods_page() {
        act(w().function_command(function_kind::quadratic));
        act(w().command("run_compare"));
        comparison_window* form = w().comparison();
        QVERIFY(form && !form->running());
        QVERIFY(!form->table->toolTip().isEmpty());

        form->table->setFocus();
        press_help(*form);
        expect_help("comparison");

        form->table->selectRow(index_of(method_kind::regular_simplex));
        press_help(*form);
        expect_help("method_regular_simplex", QStringLiteral("симплекс"));

        // The right button on a row: its menu, whose first item is the help.
        const QRect row =
            form->table->visualRect(form->model->index(index_of(method_kind::steepest_descent), 0));
        QTimer::singleShot(0, form, [form] {
            QVERIFY(form->row_menu->isVisible());
            form->method_help_action->trigger();
            form->row_menu->close();
        });
        emit form->table->customContextMenuRequested(row.center());
        QTRY_COMPARE(current_help_window()->page(), std::string("method_steepest_descent"));
    }
};

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    lab_application app(argc, argv);  // events reach their handlers through its notify
    help_test test;
    return QTest::qExec(&test, argc, argv);
}
#include "help_uitest.moc"
