// The window's languages: the --lang option, the English translation file,
// every text of the windows, menus, dialogs and messages in English, the
// Russian texts unchanged once English has been applied and taken away, the
// language item of the menu (each language named in itself), the save
// dialog and a failed save's message Russian throughout in Russian, the
// About box's version, --help and --version to a full device, and the
// windows' places kept between starts.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QXmlStreamReader>
#include <QtTest>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "dialogs/coefficients_dialog.h"
#include "dialogs/constraints_dialog.h"
#include "dialogs/dialog_parts.h"
#include "dialogs/interaction.h"
#include "dialogs/line_search_dialog.h"
#include "dialogs/start_point_dialog.h"
#include "dialogs/tolerance_dialog.h"
#include "numeric/session.h"
#include "scripted_interaction.h"
#include "view/comparison_window.h"
#include "view/language.h"
#include "view/main_window.h"

using namespace relieflab;

namespace {

const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));

// Every text a person can see in `root` and below: window titles, labels,
// buttons, fields, list items, tooltips, the actions of menus (and their
// submenus), table headings and cells, the plot's axis titles and legend.
void collect_texts(QWidget& root, QStringList& texts) {
    auto add = [&texts](const QString& text) {
        if (!text.trimmed().isEmpty()) texts << text;
    };
    std::function<void(QMenu*)> menu_texts = [&](QMenu* menu) {
        add(menu->title());
        for (QAction* action : menu->actions()) {
            add(action->text());
            add(action->toolTip());
            if (action->menu()) menu_texts(action->menu());
        }
    };
    QList<QWidget*> widgets = root.findChildren<QWidget*>();
    widgets.prepend(&root);
    for (QWidget* w : widgets) {
        if (w->isWindow()) add(w->windowTitle());
        add(w->toolTip());
        for (QAction* action : w->actions()) {
            add(action->text());
            add(action->toolTip());
        }
        if (auto* label = qobject_cast<QLabel*>(w)) add(label->text());
        if (auto* button = qobject_cast<QAbstractButton*>(w)) add(button->text());
        if (auto* field = qobject_cast<QLineEdit*>(w)) add(field->text());
        if (auto* dock = qobject_cast<QDockWidget*>(w)) add(dock->windowTitle());
        if (auto* box = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < box->count(); ++i) add(box->itemText(i));
        if (auto* bar = qobject_cast<QMenuBar*>(w))
            for (QAction* top : bar->actions()) {
                add(top->text());
                if (top->menu()) menu_texts(top->menu());
            }
        if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model()) {
            const QAbstractItemModel& m = *view->model();
            for (int role : {int(Qt::DisplayRole), int(Qt::ToolTipRole)}) {
                for (int c = 0; c < m.columnCount(); ++c)
                    add(m.headerData(c, Qt::Horizontal, role).toString());
                for (int r = 0; r < m.rowCount(); ++r)
                    for (int c = 0; c < m.columnCount(); ++c) add(m.index(r, c).data(role).toString());
            }
        }
        if (auto* chart_view = qobject_cast<QChartView*>(w)) {
            for (QAbstractAxis* axis : chart_view->chart()->axes()) add(axis->titleText());
            for (QAbstractSeries* series : chart_view->chart()->series()) add(series->name());
        }
    }
}

// The texts of the widgets of `root` that are on the screen: labels,
// buttons, fields, list items and the files a view lists (under its root).
void collect_shown_texts(QWidget& root, QStringList& texts) {
    auto add = [&texts](const QString& text) {
        if (!text.trimmed().isEmpty()) texts << text;
    };
    QList<QWidget*> widgets = root.findChildren<QWidget*>();
    widgets.prepend(&root);
    for (QWidget* w : widgets) {
        if (!w->isVisible()) continue;
        if (w->isWindow()) add(w->windowTitle());
        add(w->toolTip());
        if (auto* label = qobject_cast<QLabel*>(w)) add(label->text());
        if (auto* button = qobject_cast<QAbstractButton*>(w)) add(button->text());
        if (auto* field = qobject_cast<QLineEdit*>(w)) add(field->text());
        if (auto* box = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < box->count(); ++i) add(box->itemText(i));
        if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model()) {
            const QAbstractItemModel& m = *view->model();
            const QModelIndex top = view->rootIndex();
            // A list shows one column of its model; a table or tree all of
            // them, under their headings.
            auto* list = qobject_cast<QListView*>(view);
            const int first = list ? list->modelColumn() : 0;
            const int last = list ? list->modelColumn() : m.columnCount(top) - 1;
            if (!list)
                for (int c = first; c <= last; ++c) add(m.headerData(c, Qt::Horizontal).toString());
            for (int r = 0; r < m.rowCount(top); ++r)
                for (int c = first; c <= last; ++c) add(m.index(r, c, top).data().toString());
        }
    }
}

// The Latin words of `texts` that are not in `allowed` (compared ignoring
// case), with the text they are in.
QStringList latin_words_but(const QStringList& texts, const QSet<QString>& allowed) {
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]+"));
    QStringList found;
    for (const QString& text : texts)
        for (const auto& m : latin.globalMatch(text))
            if (!allowed.contains(m.captured().toLower()))
                found << m.captured() + QStringLiteral(" in ") + text;
    return found;
}

// The Latin words of file and folder names, lower-case.
QSet<QString> words_of_names(const QStringList& names) {
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]+"));
    QSet<QString> words;
    for (const QString& name : names)
        for (const auto& m : latin.globalMatch(name)) words.insert(m.captured().toLower());
    return words;
}

QStringList with_cyrillic(const QStringList& texts) {
    QStringList found;
    for (const QString& text : texts)
        if (text.contains(cyrillic)) found << text;
    found.removeDuplicates();
    return found;
}

// Texts with their digits blurred: the timings differ from run to run.
QStringList without_digits(QStringList texts) {
    for (QString& text : texts)
        text.replace(QRegularExpression(QStringLiteral("[0-9]+")), QStringLiteral("#"));
    return texts;
}

// A student's session: every menu item in turn (but the language items and
// Exit), each dialog answered and read while it is shown; a few wrong
// entries that the program refuses with a message; a run under constraints
// with a method that ignores them; the comparison of all methods. Returns
// every text seen, in order, and the messages the program gave.
QStringList student_session(QStringList& messages) {
    QStringList texts;
    main_window window;
    testing::ScriptedInteraction interaction;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) qFatal("the window never appeared");
    // What the student types into a dialog before closing it.
    std::function<void(QDialog&)> edit;
    interaction.script = [&](QDialog& d) {
        collect_texts(d, texts);
        if (edit) edit(d);
        if (auto* problem = qobject_cast<problem_dialog*>(&d)) {
            problem->close_button()->click();
        } else if (auto* start = qobject_cast<start_point_dialog*>(&d)) {
            start->ok_button()->click();
        } else {
            d.reject();
        }
        return d.result();
    };
    auto look = [&] {
        QCoreApplication::processEvents();
        collect_texts(window, texts);
    };

    window.step_forward();  // nothing built yet: a notice
    look();
    std::function<void(QMenu*)> walk = [&](QMenu* menu) {
        for (QAction* action : menu->actions()) {
            if (action->menu() || action->isSeparator() || !action->isEnabled())
                continue;  // the language items
            if (action->text() == QStringLiteral("Exit") || action->text() == QStringLiteral("Выход"))
                continue;
            action->trigger();
            if (window.comparison()->isVisible()) {
                QTRY_VERIFY_WITH_TIMEOUT(!window.comparison()->running(), 20000);
                collect_texts(*window.comparison(), texts);
                window.comparison()->close();
            }
            look();
        }
    };
    for (QAction* top : window.menuBar()->actions()) {
        if (top->menu()) walk(top->menu());
        else top->trigger();  // the constraints item
        look();
    }

    // Wrong entries: a tolerance that is not a number, a line search step of
    // zero, a quadratic whose level lines do not close.
    edit = [](QDialog& d) {
        auto& dialog = static_cast<tolerance_dialog&>(d);
        dialog.field()->setText(QStringLiteral("abc"));
        dialog.close_button()->click();
        dialog.field()->setText(QLocale().toString(0.001));
    };
    window.edit_tolerance();
    edit = [](QDialog& d) {
        auto& dialog = static_cast<line_search_dialog&>(d);
        dialog.field(line_search_kind::sequential)->setText(QStringLiteral("0"));
        dialog.close_button()->click();
        dialog.field(line_search_kind::sequential)->setText(QLocale().toString(0.001));
    };
    window.edit_line_search();
    edit = [](QDialog& d) {
        static_cast<coefficients_dialog&>(d)
            .findChild<QLineEdit*>(QStringLiteral("quadratic_a"))
            ->setText("-1");
    };
    window.edit_coefficients();
    window.choose_function(function_kind::quadratic);
    edit = [](QDialog& d) { static_cast<coefficients_dialog&>(d).default_button()->click(); };
    window.edit_coefficients();
    window.choose_function(function_kind::quadratic);
    look();

    // Nelder-Mead under a constraint, which it does not take into account.
    edit = [](QDialog& d) { static_cast<constraints_dialog&>(d).tick(linear_flag)->setChecked(true); };
    window.edit_constraints();
    edit = nullptr;
    testing::select_method(window, method_kind::nelder_mead);
    window.run_method();
    look();
    // Its log saved under the name of a folder: refused with a message.
    interaction.save_answer = QDir::tempPath();
    window.save_table();
    texts << interaction.save_captions << interaction.save_filters;
    messages = interaction.warnings + interaction.notices;
    return texts;
}

}  // namespace

class LanguageTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);  // settings of our own
        QCoreApplication::setOrganizationName(QStringLiteral("minimization-labs"));
        QCoreApplication::setApplicationName(QStringLiteral("relieflab"));
        QSettings().clear();
        QVERIFY(use_language(language::russian));  // as the program starts: Qt's texts in Russian too
    }
    void cleanup() {
        use_language(language::russian);
        QSettings().clear();
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    }

    void language_option_parsing_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("language");  // -1: none given
        QTest::addColumn<QString>("error");
        const QString bad_value = QStringLiteral("--lang '%1': not a language of the window (en or ru)");
        QTest::newRow("none") << QStringList{"-platform", "offscreen"} << -1 << QString();
        QTest::newRow("en") << QStringList{"--lang", "en"} << int(language::english) << QString();
        QTest::newRow("ru") << QStringList{"--lang", "ru"} << int(language::russian) << QString();
        QTest::newRow("joined") << QStringList{"--lang=en"} << int(language::english) << QString();
        QTest::newRow("among Qt's options")
            << QStringList{"-platform", "offscreen", "--lang", "en", "-style", "fusion"}
            << int(language::english) << QString();
        QTest::newRow("last wins") << QStringList{"--lang", "en", "--lang=ru"} << int(language::russian)
                                   << QString();
        QTest::newRow("capitals") << QStringList{"--lang", "EN"} << -1 << bad_value.arg("EN");
        QTest::newRow("another language") << QStringList{"--lang", "de"} << -1 << bad_value.arg("de");
        QTest::newRow("empty joined") << QStringList{"--lang="} << -1 << bad_value.arg("");
        QTest::newRow("no value") << QStringList{"--lang"} << -1
                                  << QStringLiteral("--lang needs a value: en or ru");
        QTest::newRow("a bad one after a good one")
            << QStringList{"--lang", "en", "--lang", "english"} << -1 << bad_value.arg("english");
        QTest::newRow("line break kept on one line")
            << QStringList{"--lang", "en\nru"} << -1 << bad_value.arg("en\\nru");
    }
    void language_option_parsing() {
        QFETCH(QStringList, arguments);
        QFETCH(int, language);
        QFETCH(QString, error);
        std::vector<QByteArray> bytes{"relieflab"};
        for (const QString& a : arguments) bytes.push_back(a.toUtf8());
        std::vector<const char*> argv;
        for (const QByteArray& b : bytes) argv.push_back(b.constData());
        const language_option option = read_language_option(int(argv.size()), argv.data());
        QCOMPARE(QString::fromStdString(option.error), error);
        QCOMPARE(option.chosen ? int(*option.chosen) : -1, language);
    }

    // The program itself: a wrong --lang is one line on standard error and
    // status 2, before any window; --version is still answered first.
    void language_option_of_the_program() {
        QProcess program;
        program.start(QStringLiteral(PROGRAM_PATH), {"--lang", "fr"});
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(program.exitCode(), 2);
        QCOMPARE(QString::fromUtf8(program.readAllStandardError()),
                 QStringLiteral("relieflab: --lang 'fr': not a language of the window (en or ru)\n"));
        QVERIFY(program.readAllStandardOutput().isEmpty());
        program.start(QStringLiteral(PROGRAM_PATH), {"--lang", "fr", "--version"});
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(program.exitCode(), 0);
        QVERIFY(program.readAllStandardOutput().startsWith("relieflab "));
    }

    // --help and --version answer without a window; a text that cannot be
    // written is a failure with its reason, never a silent success.
    void help_and_version_to_a_full_device() {
        for (const QString& option : {QStringLiteral("--help"), QStringLiteral("--version")}) {
            QProcess program;
            program.setStandardOutputFile(QStringLiteral("/dev/full"));
            program.start(QStringLiteral(PROGRAM_PATH), {option});
            QVERIFY(program.waitForFinished(20000));
            QCOMPARE(program.exitStatus(), QProcess::NormalExit);
            QCOMPARE(program.exitCode(), 4);
            QCOMPARE(QString::fromUtf8(program.readAllStandardError()),
                     QStringLiteral(
                         "relieflab: the standard output cannot be written: No space left on device\n"));
        }
    }

    // The About box names the version --version prints, in both languages.
    void about_box_shows_the_version() {
        QProcess runner;
        runner.start(QStringLiteral(RUNNER_PATH), {QStringLiteral("--version")});
        QVERIFY(runner.waitForFinished(20000));
        const QString version = QString::fromUtf8(runner.readAllStandardOutput()).section(u' ', 1).trimmed();
        QVERIFY(!version.isEmpty());
        for (const auto& [lang, text] : {std::pair{language::russian, QStringLiteral("Версия ")},
                                         std::pair{language::english, QStringLiteral("Version ")}}) {
            QVERIFY(use_language(lang));
            main_window window;
            testing::ScriptedInteraction interaction;
            QStringList shown;
            interaction.script = [&shown](QDialog& d) {
                collect_texts(d, shown);
                return int(QDialog::Accepted);
            };
            window.show_about();
            QVERIFY2(shown.contains(text + version), qPrintable(shown.join(u'|')));
        }
    }

    // In Russian, the save dialog the program shows (Qt's own) and the
    // message of a save the system refuses speak Russian: no Latin word but
    // the names of files and folders, the file type's name and "OK". The
    // student types the name and presses Enter, as in any dialog.
    void save_dialog_and_failed_save_are_russian() {
        QVERIFY2(QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) +
                               QStringLiteral("/qtbase_ru.qm")),
                 "Qt's Russian translation is not installed (qt6-translations-l10n)");
        QVERIFY(use_language(language::russian));
        main_window window;
        auto script = std::make_unique<testing::ScriptedInteraction>();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        testing::run_on_quadratic(window, *script, method_kind::newton);
        // A first table saved, so that the dialog opens in a folder of the test's.
        QTemporaryDir folder;
        const QString first = folder.filePath(QStringLiteral("first.csv"));
        script->save_answer = first;
        window.save_table();
        QVERIFY(QFile::exists(first));
        // A name whose file cannot be made, with a reason from the C library
        // that Qt passes on untranslated: a link to a place under a file.
        const QString target = folder.filePath(QStringLiteral("lost.csv"));
        QVERIFY(QFile::link(QDir(first).filePath(QStringLiteral("lost.csv")), target));

        QStringList texts;
        int dialogs = 0, boxes = 0, waited = 0;
        {
            // The program's own Qt exchanges in place of the script.
            std::unique_ptr<interaction> scripted = install_interaction(make_qt_interaction());
            QTimer student;
            student.setInterval(10);
            connect(&student, &QTimer::timeout, this, [&] {
                QWidget* shown = QApplication::activeModalWidget();
                if (!shown || !shown->isVisible()) return;
                if (auto* dialog = qobject_cast<QFileDialog*>(shown)) {
                    // The folder's files listed first (the dialog reads them
                    // in the background).
                    QStringList now;
                    collect_shown_texts(*dialog, now);
                    if (now.filter(QStringLiteral("first.csv")).isEmpty() && ++waited < 300) return;
                    texts += now;
                    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                    QVERIFY(name);
                    name->selectAll();
                    QTest::keyClicks(name, QFileInfo(target).fileName());
                    QTest::keyClick(name, Qt::Key_Return);
                    ++dialogs;
                } else if (auto* box = qobject_cast<QMessageBox*>(shown)) {
                    collect_shown_texts(*box, texts);
                    QTest::keyClick(box, Qt::Key_Return);
                    ++boxes;
                }
            });
            student.start();
            window.save_table();
            install_interaction(std::move(scripted));
        }
        QCOMPARE(dialogs, 1);
        QCOMPARE(boxes, 1);
        QVERIFY2(waited < 300, "the dialog never listed the folder's file");

        // What the student saw: Qt's own texts in Russian, the folder's
        // file, the path refused and a Russian reason.
        for (const char* seen : {"Сохранить таблицу", "Таблицы CSV (*.csv)", "Имя файла", "Отмена",
                                 "first.csv", "Не удалось сохранить файл", "в пути имя файла вместо папки"})
            QVERIFY2(!texts.filter(QString::fromUtf8(seen)).isEmpty(),
                     qPrintable(seen + ("\n" + texts.join(u'\n'))));
        QVERIFY2(!texts.filter(target).isEmpty(), qPrintable(texts.join(u'\n')));
        // The file's size, date and kind are written in the system's locale,
        // as the window's numbers are and the desktop writes them, whatever
        // the window's language.
        const QFileInfo listed(first);
        texts.replaceInStrings(QLocale::system().formattedDataSize(listed.size()), QStringLiteral("#"));
        texts.replaceInStrings(QLocale::system().toString(listed.lastModified(), QLocale::ShortFormat),
                               QStringLiteral("#"));
        texts.replaceInStrings(QMimeDatabase().mimeTypeForFile(listed).comment(), QStringLiteral("#"));
        QSet<QString> allowed = words_of_names({folder.path(), QDir::homePath(), QDir::rootPath(), target,
                                                first, script->save_suggestions.value(0)});
        allowed += {QStringLiteral("csv"), QStringLiteral("ok")};
        const QStringList latin = latin_words_but(texts, allowed);
        QVERIFY2(latin.isEmpty(), qPrintable(latin.join(u'\n')));
    }

    // Every message of the translation is finished, English, and keeps its
    // source's placeholders.
    void translation_file() {
        QFile file(QStringLiteral(TS_FILE));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        QXmlStreamReader xml(&file);
        const QRegularExpression placeholder(QStringLiteral("%L?[0-9]+|%[sdgfn]"));
        auto placeholders = [&](const QString& text) {
            QStringList found;
            for (auto it = placeholder.globalMatch(text); it.hasNext();) found << it.next().captured();
            found.sort();
            return found;
        };
        QString context, source;
        int messages = 0;
        QStringList faults;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement) continue;
            if (xml.name() == QLatin1String("name")) {
                context = xml.readElementText();
            } else if (xml.name() == QLatin1String("source")) {
                source = xml.readElementText();
            } else if (xml.name() == QLatin1String("translation")) {
                ++messages;
                const QString type = xml.attributes().value(QLatin1String("type")).toString();
                const QString text = xml.readElementText();
                const QString where = context + QStringLiteral(": ") + source;
                if (!type.isEmpty()) faults << where + QStringLiteral(" (") + type + QStringLiteral(")");
                else if (text.trimmed().isEmpty()) faults << where + QStringLiteral(" (empty)");
                else if (text.contains(cyrillic)) faults << where + QStringLiteral(" -> ") + text;
                else if (placeholders(text) != placeholders(source))
                    faults << where + QStringLiteral(" -> ") + text + QStringLiteral(" (placeholders)");
            }
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QVERIFY(messages > 100);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // The translation file holds every text the sources mark, and no other:
    // lupdate run over the sources, as the build runs it, finds nothing to
    // add or drop.
    void translation_file_is_up_to_date() {
        QTemporaryDir dir;
        const QString copy = dir.filePath(QStringLiteral("relieflab_en.ts"));
        QVERIFY(QFile::copy(QStringLiteral(TS_FILE), copy));
        QProcess lupdate;
        lupdate.setWorkingDirectory(QStringLiteral(SOURCE_DIR));
        QStringList arguments = QStringLiteral(LUPDATE_OPTIONS).split(u'|');
        arguments << QStringLiteral("-I") << QStringLiteral(".");
        arguments += QStringLiteral(TRANSLATED_FOLDERS).split(u'|');
        arguments << QStringLiteral("-ts") << copy;
        lupdate.start(QStringLiteral(LUPDATE_PATH), arguments);
        QVERIFY(lupdate.waitForFinished(120000));
        QCOMPARE(lupdate.exitCode(), 0);
        const QString report =
            QString::fromUtf8(lupdate.readAllStandardOutput() + lupdate.readAllStandardError());
        QVERIFY2(report.contains(QStringLiteral("(0 new and ")), qPrintable(report));
        QFile before(QStringLiteral(TS_FILE)), after(copy);
        QVERIFY(before.open(QIODevice::ReadOnly) && after.open(QIODevice::ReadOnly));
        QVERIFY2(before.readAll() == after.readAll(),
                 "lupdate changed the file: refresh it with relieflab_ui_lupdate");
    }

    // In English nothing the student meets is Russian; in Russian, once
    // English has been applied and taken away, everything is as it was.
    void session_texts() {
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        QStringList russian_messages;
        const QStringList russian = student_session(russian_messages);
        QVERIFY(russian.contains(QStringLiteral("Наискорейшего спуска")));
        QVERIFY(russian.contains(QStringLiteral("Метод не учитывает ограничения")));

        QVERIFY(use_language(language::english));
        QCOMPARE(current_language(), language::english);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        QStringList english_messages;
        QStringList english = student_session(english_messages);
        // The language menu names Russian in Russian, in either interface.
        english.removeAll(QStringLiteral("Русский"));
        QVERIFY2(with_cyrillic(english).isEmpty(),
                 qPrintable(with_cyrillic(english).join(QLatin1Char('\n'))));
        QVERIFY2(with_cyrillic(english_messages).isEmpty(),
                 qPrintable(with_cyrillic(english_messages).join(QLatin1Char('\n'))));
        // The walk saw the windows, the table's notes, the comparison and the
        // core's messages, each in English.
        for (const char* seen :
             {"Steepest descent", "Build f(x,y)", "Note", "reduction", "Comparison of methods",
              "tolerance reached", "Step", "The method ignores the constraints",
              "Build a function first (menu “Functions”)", "List of constraints", "About"})
            QVERIFY2(english.contains(QString::fromUtf8(seen)), seen);
        QCOMPARE(english_messages.size(), russian_messages.size());
        QVERIFY(english_messages.contains(
            "Surface not built: the level lines of the quadratic function are not closed (a > 0 and 4ab > c² needed)"));
        QVERIFY(english_messages.contains("Sequential search: the step must be a positive number"));
        QVERIFY(english_messages.contains("“abc” is not a number"));
        QVERIFY(english.contains("Save table"));
        QVERIFY(!english_messages.filter(QRegularExpression(QStringLiteral("^Could not save the file “")))
                     .isEmpty());

        QVERIFY(use_language(language::russian));
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        QStringList again_messages;
        const QStringList again = student_session(again_messages);
        QCOMPARE(without_digits(again), without_digits(russian));
        QCOMPARE(again_messages, russian_messages);
    }

    // The language item keeps the choice for the next start and says so in
    // the language chosen; the start after shows it checked.
    void language_item() {
        auto window = std::make_unique<main_window>();
        testing::ScriptedInteraction interaction;
        QMenu* languages = nullptr;
        for (QMenu* menu : window->findChildren<QMenu*>())
            if (menu->title() == QStringLiteral("Язык")) languages = menu;
        QVERIFY(languages);
        QAction* russian = languages->actions().value(0);
        QAction* english = languages->actions().value(1);
        QCOMPARE(russian->text(), QStringLiteral("Русский"));
        QCOMPARE(english->text(), QStringLiteral("English"));
        QVERIFY(russian->isChecked() && !english->isChecked());

        english->trigger();
        QVERIFY(remembered_language() == language::english);
        QVERIFY(english->isChecked() && !russian->isChecked());
        QCOMPARE(interaction.notices,
                 QStringList{"The interface language will change the next time the program starts."});
        QCOMPARE(current_language(), language::russian);  // this start stays Russian

        // Back to the language shown: kept, nothing to announce.
        russian->trigger();
        QVERIFY(remembered_language() == language::russian);
        QCOMPARE(interaction.notices.size(), 1);

        // A start in English (as the program starts with the setting) checks
        // English and names Russian in Russian still.
        english->trigger();
        window.reset();
        QVERIFY(use_language(start_language(std::nullopt)));
        window = std::make_unique<main_window>();
        for (QMenu* menu : window->findChildren<QMenu*>())
            if (menu->title() == QStringLiteral("Language")) languages = menu;
        QVERIFY(languages && languages->title() == QStringLiteral("Language"));
        QCOMPARE(languages->actions().value(0)->text(), QStringLiteral("Русский"));
        QCOMPARE(languages->actions().value(1)->text(), QStringLiteral("English"));
        QVERIFY(languages->actions().value(1)->isChecked());
        // Russian chosen from English: said in Russian.
        languages->actions().value(0)->trigger();
        QCOMPARE(interaction.notices.last(),
                 QStringLiteral("Язык интерфейса сменится при следующем запуске программы."));
    }

    // The main window and the comparison window come back where the student
    // left them; a place no screen shows any more comes back onto the screen.
    void window_places() {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect main_place(screen.left() + 40, screen.top() + 50, 1000, 720);
        QPoint compare_at;
        {
            testing::ScriptedInteraction interaction;
            main_window window;
            window.remember_between_starts();
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            window.setGeometry(main_place);
            window.choose_function(function_kind::quadratic);
            window.compare_methods();
            comparison_window& compare = *window.comparison();
            QVERIFY(QTest::qWaitForWindowExposed(&compare));
            QTRY_VERIFY_WITH_TIMEOUT(!compare.running(), 20000);
            compare.move(screen.left() + 200, screen.top() + 120);
            QTRY_COMPARE(compare.pos(), QPoint(screen.left() + 200, screen.top() + 120));
            compare_at = compare.pos();
            compare.findChildren<QPushButton*>().last()->click();  // "Закрыть"
            QVERIFY(!compare.isVisible());
            compare.move(screen.left() + 300, screen.top() + 300);  // moved after it was closed: not kept
            QTRY_COMPARE(window.geometry(), main_place);
            window.action(QStringLiteral("Выход"))->trigger();
            QVERIFY(!window.isVisible());
        }
        {
            main_window window;
            window.remember_between_starts();
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QCOMPARE(window.geometry(), main_place);
            window.choose_function(function_kind::quadratic);
            window.compare_methods();
            QVERIFY(QTest::qWaitForWindowExposed(window.comparison()));
            QCOMPARE(window.comparison()->pos(), compare_at);
            QTRY_VERIFY_WITH_TIMEOUT(!window.comparison()->running(), 20000);
            // Left beyond every screen's edge.
            window.move(screen.right() + 3000, screen.bottom() + 3000);
            QTRY_COMPARE(window.pos(), QPoint(screen.right() + 3000, screen.bottom() + 3000));
            window.close();
        }
        main_window window;
        window.remember_between_starts();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY2(screen.intersects(window.frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2").arg(window.x()).arg(window.y())));
        QVERIFY(screen.contains(window.frameGeometry().topLeft()));
        window.close();
    }

    // A window the program did not ask to remember leaves the settings alone.
    void places_only_when_asked() {
        {
            main_window window;
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            window.close();
        }
        QVERIFY(QSettings().allKeys().isEmpty());
    }
};

QTEST_MAIN(LanguageTest)
#include "language_uitest.moc"
