// The window's two languages and what it remembers between starts: a student
// walks through the main window, its menus, every dialog and prompt, a run
// with its messages, the save dialogs and the comparison window, while
// every text shown is collected; in English none may be Cyrillic, and
// Russian shows the same texts again after English was in use; in Russian
// the save dialog as the program shows it and a failed save's message
// speak Russian throughout. The translation file is complete and up to
// date with the sources; --lang is read from a table of command lines; the
// language chosen in the menu, the main window's and the comparison
// window's geometry come back at the next start.

#include "scripted_user.h"
#include "ui/application.h"
#include "ui/comparison_window.h"
#include "ui/dialogs.h"
#include "ui/language.h"
#include "ui/main_window.h"
#include "ui/map_area.h"
#include "ui/method_settings_dialogs.h"
#include "window_fixture.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QXmlStreamReader>

#include <memory>
#include <vector>

using namespace contourlab;
using contourlab::testing::point_answer;
using contourlab::testing::scripted_session;
using enum contourlab::function_kind;
using enum contourlab::method_kind;
using contourlab::testing::scripted_user;

Q_DECLARE_METATYPE(std::optional<contourlab::language>)

namespace {

const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));

QStringList with_cyrillic(const QStringList& texts) { return texts.filter(cyrillic); }

// Every text a widget tree shows: window titles, labels, buttons, group
// boxes, combo box items, progress texts, menus and actions, table headings
// and cells, chart axes and series, and every tool tip; each with the class
// that shows it, so that a failure names the place. With `shown_only`,
// only the widgets on the screen, and no actions (they show in menus).
QStringList texts_of(QWidget* root, bool shown_only = false) {
    QStringList out;
    const auto add = [&out](const QObject* where, const QString& text) {
        if (!text.trimmed().isEmpty())
            out << QStringLiteral("%1: %2").arg(where->metaObject()->className(), text);
    };
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        if (shown_only && !w->isVisible()) continue;
        if (w->isWindow() || qobject_cast<QDockWidget*>(w)) add(w, w->windowTitle());
        add(w, w->toolTip());
        if (auto* label = qobject_cast<QLabel*>(w)) add(w, label->text());
        if (auto* button = qobject_cast<QAbstractButton*>(w)) add(w, button->text());
        if (auto* group = qobject_cast<QGroupBox*>(w)) add(w, group->title());
        if (auto* edit = qobject_cast<QLineEdit*>(w)) add(w, edit->placeholderText());
        if (auto* progress = qobject_cast<QProgressBar*>(w)) add(w, progress->text());
        if (auto* menu = qobject_cast<QMenu*>(w)) add(w, menu->title());
        if (auto* box = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < box->count(); ++i) add(w, box->itemText(i));
        if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model()) {
            const QAbstractItemModel* m = view->model();
            const QModelIndex top = view->rootIndex();  // a folder's files, in a file dialog
            for (int role : {int(Qt::DisplayRole), int(Qt::ToolTipRole)}) {
                for (int c = 0; c < m->columnCount(top); ++c)
                    add(w, m->headerData(c, Qt::Horizontal, role).toString());
                for (int r = 0; r < m->rowCount(top); ++r)
                    for (int c = 0; c < m->columnCount(top); ++c)
                        add(w, m->data(m->index(r, c, top), role).toString());
            }
        }
        if (auto* chart = qobject_cast<QChartView*>(w)) {
            for (const QAbstractAxis* axis : chart->chart()->axes()) add(w, axis->titleText());
            for (const QAbstractSeries* series : chart->chart()->series()) add(w, series->name());
        }
    }
    if (shown_only) return out;
    for (const QAction* a : root->findChildren<QAction*>()) {
        add(a, a->text());
        add(a, a->toolTip());
    }
    return out;
}

// A dialog step of the scripted user that keeps the dialog's texts and
// closes it with `result`, after `before` has done what it does.
std::function<int(QDialog&)> read_dialog(QStringList& texts, int result = QDialog::Rejected,
                                         std::function<void(QDialog&)> before = {}) {
    return [&texts, result, before](QDialog& dialog) {
        texts += texts_of(&dialog);
        if (before) before(dialog);
        return result;
    };
}

// The Latin words of `texts` (each "class: text") that are not in `allowed`
// (compared ignoring case), with the text they are in.
QStringList latin_words_but(const QStringList& texts, const QSet<QString>& allowed) {
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]+"));
    QStringList found;
    for (const QString& text : texts) {
        const QString shown = text.section(QStringLiteral(": "), 1);
        for (const auto& m : latin.globalMatch(shown))
            if (!allowed.contains(m.captured().toLower()))
                found << m.captured() + QStringLiteral(" in ") + text;
    }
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

// While it lives, the program's own Qt exchanges (its dialogs and message
// boxes) in place of the scripted user, which comes back afterwards.
class qt_exchanges {
public:
    qt_exchanges() : scripted_(install_interaction(make_qt_interaction())) {}
    ~qt_exchanges() { install_interaction(std::move(scripted_)); }
    qt_exchanges(const qt_exchanges&) = delete;
    qt_exchanges& operator=(const qt_exchanges&) = delete;

private:
    std::unique_ptr<interaction> scripted_;
};

// A setting key of the window (ui/language.cpp).
const QString language_key = QStringLiteral("main_window/language");

}  // namespace

class language_test : public QObject {
    Q_OBJECT

    contourlab::testing::window_fixture fixture_;

    main_window& w() { return fixture_.window(); }
    scripted_user& script() { return fixture_.script(); }

    // The window of the next start, which finds what the last one kept.
    void new_window() { QVERIFY(fixture_.reopen(300)); }
    void close_window() { fixture_.close_window(); }
    void act(QAction* action) { fixture_.act(action); }

    // The walk: everything a student sees in one session, in the language
    // that is current. Numbers (step counts, times, ticks) are left out, so
    // that two walks compare.
    QStringList walk() {
        QStringList texts;
        if (!fixture_.open(300)) QTest::qFail("no window", __FILE__, __LINE__);
        texts += texts_of(&w());
        scripted_user& s = script();

        // Every menu opened.
        for (QAction* top : w().menuBar()->actions())
            if (QMenu* menu = top->menu()) {
                menu->popup(w().mapToGlobal(QPoint(0, 0)));
                QCoreApplication::processEvents();
                texts += texts_of(menu);
                menu->hide();
            }

        act(w().function_command(rosenbrock));
        act(w().method_command(nelder_mead));
        // The four prompts of the settings, one with a wrong entry and a
        // negative one first; then the map; the point dialog with a wrong entry.
        s.answers = {QStringLiteral("abc"), QStringLiteral("-1"), std::nullopt,
                     std::nullopt,          std::nullopt,         std::nullopt};
        for (QAction* a : {w().command("map_area"), w().command("map_grid"), w().command("map_levels"),
                           w().command("run_tolerance")})
            act(a);
        act(w().command("map_draw"));
        s.dialog_steps.push_back(read_dialog(texts, QDialog::Accepted, [](QDialog& d) {
            dynamic_cast<start_point_dialog&>(d).x1->setText(QStringLiteral("abc"));
        }));
        act(w().command("run_start_point"));

        // The methods' settings: the Nelder-Mead coefficients with a wrong
        // entry, the line search, the regular simplex's side prompt.
        s.dialog_steps.push_back(read_dialog(texts, QDialog::Rejected, [](QDialog& d) {
            auto& form = dynamic_cast<nelder_mead_dialog&>(d);
            form.alpha_box->setText(QStringLiteral("x"));
            form.accept();
        }));
        act(w().command("method_settings"));
        act(w().method_command(conjugate_gradients));
        s.dialog_steps.push_back(read_dialog(texts));
        act(w().command("method_settings"));
        act(w().method_command(regular_simplex));
        s.answers.push_back(std::nullopt);
        act(w().command("method_settings"));
        s.dialog_steps.push_back(read_dialog(texts));
        act(w().command("help_about"));

        // A start point where the function cannot be evaluated, then a run
        // of Nelder-Mead to its end, with its notes in the table.
        s.dialog_steps.push_back(point_answer(QStringLiteral("1E3000"), QStringLiteral("0")));
        act(w().command("run_start_point"));
        s.dialog_steps.push_back(point_answer(QStringLiteral("-1,2"), QStringLiteral("1")));
        act(w().command("run_start_point"));
        act(w().method_command(nelder_mead));
        act(w().command("run_step"));
        act(w().command("run_complete"));
        texts += texts_of(&w());

        // The table saved under a folder's name, which fails with a message;
        // the picture's dialog cancelled.
        QTemporaryDir folder;
        s.save_answers = {interaction::save_choice{folder.path(), QString()}, std::nullopt};
        act(w().command("file_save_table"));
        act(w().command("file_save_picture"));

        // The comparison window after its run, and its save dialogs.
        act(w().command("run_compare"));
        if (comparison_window* form = w().comparison()) {
            texts += texts_of(form);
            s.save_answers = {std::nullopt, std::nullopt};
            form->save_table_button->click();
            form->save_picture_button->click();
        } else {
            QTest::qFail("no comparison window", __FILE__, __LINE__);
        }

        // The form shown while the map is computed, and its other button.
        {
            cancel_dialog cancel(&w());
            bool flag = false;
            cancel.show_for(flag);
            texts += texts_of(&cancel);
            cancel.wrong_button->click();
        }
        texts << exception_text(std::make_exception_ptr(42));

        for (const auto& q : s.queries) texts << q.caption << q.prompt;
        for (const auto& q : s.save_queries) texts << q.caption << q.filters << q.filter;
        texts += s.texts();
        if (s.unexpected != 0) QTest::qFail("an exchange the walk did not foresee", __FILE__, __LINE__);
        fixture_.drop_window();
        texts.replaceInStrings(folder.path(), QStringLiteral("FOLDER"));
        return texts.replaceInStrings(QRegularExpression(QStringLiteral("[-+]?\\d+([.,]\\d+)?(E[-+]?\\d+)?")),
                                      QStringLiteral("#"));
    }

private slots:
    void initTestCase() { contourlab::testing::window_fixture::prepare(); }
    void init() { fixture_.start(); }

    void cleanup() {
        QVERIFY(use_language(language::russian));
        fixture_.discard();
    }

    void english_shows_no_russian_text() {
        QVERIFY(use_language(language::english));
        QStringList texts = walk();
        // The language menu names Russian in Russian, in either interface.
        texts.removeAll(QStringLiteral("QAction: Русский"));
        QVERIFY2(with_cyrillic(texts).isEmpty(), qPrintable(with_cyrillic(texts).join(u'\n')));
        // What the walk saw: the menus, a core text, a message, the notes of
        // the run, the comparison's table.
        for (const char* seen :
             {"QMenu: &File", "QAction: Steepest descent", "An invalid character was entered!",
              "The value must be positive!", "Invalid character!", "Not this one!", "Reflection",
              "Floating-point overflow", "Tolerance reached", "F evals", "Save &table…", "CSV table (*.csv)",
              "this is the name of a folder"})
            QVERIFY2(texts.filter(QString::fromUtf8(seen)).size() > 0, seen);
    }

    void russian_is_the_same_after_english() {
        const QStringList before = walk();
        QVERIFY(before.filter(QStringLiteral("QMenu: &Файл")).size() > 0);
        QVERIFY(use_language(language::english));
        const QStringList english = walk();
        QVERIFY(use_language(language::russian));
        const QStringList after = walk();
        QCOMPARE(after, before);
        QCOMPARE(english.size(), before.size());
    }

    // Every message of the translation file has a finished English text
    // with no Cyrillic, the source's placeholders and its accelerator.
    // In Russian, the save dialog the program shows (Qt's own) and the
    // message of a save the system refuses speak Russian: no Latin word but
    // the names of files and folders, the file type's name and "OK". The
    // student types the name and presses Enter, as in any dialog.
    void save_dialog_and_failed_save_are_russian() {
        QVERIFY2(QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) +
                               QStringLiteral("/qtbase_ru.qm")),
                 "Qt's Russian translation is not installed");
        QVERIFY(use_language(language::russian));  // as the program starts in Russian
        QVERIFY(fixture_.open(300));
        act(w().function_command(rosenbrock));
        act(w().method_command(newton));
        act(w().command("map_draw"));
        script().dialog_steps.push_back(point_answer(QStringLiteral("-1,2"), QStringLiteral("1")));
        act(w().command("run_start_point"));
        act(w().command("run_step"));
        // A first table saved, so that the dialog opens in a folder of the test's.
        QTemporaryDir folder;
        const QString first = folder.filePath(QStringLiteral("first.csv"));
        script().save_answers.push_back(interaction::save_choice{first, QString()});
        act(w().command("file_save_table"));
        QVERIFY(QFile::exists(first));

        // A name whose file cannot be made, with a reason from the C library
        // that Qt passes on untranslated: a link to a place under a file.
        const QString target = folder.filePath(QStringLiteral("lost.csv"));
        QVERIFY(QFile::link(QDir(first).filePath(QStringLiteral("lost.csv")), target));

        QStringList texts;
        int dialogs = 0, boxes = 0, waited = 0;
        {
            const qt_exchanges qt;
            QTimer student;
            student.setInterval(10);
            connect(&student, &QTimer::timeout, this, [&] {
                QWidget* shown = QApplication::activeModalWidget();
                if (!shown || !shown->isVisible()) return;
                if (auto* dialog = qobject_cast<QFileDialog*>(shown)) {
                    // The folder's files listed first (the dialog reads them
                    // in the background).
                    const QStringList now = texts_of(dialog, true);
                    if (now.filter(QStringLiteral("first.csv")).size() < 2 && ++waited < 300) return;
                    texts += now;
                    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                    QVERIFY(name);
                    name->selectAll();
                    QTest::keyClicks(name, QFileInfo(target).fileName());
                    QTest::keyClick(name, Qt::Key_Return);
                    ++dialogs;
                } else if (auto* box = qobject_cast<QMessageBox*>(shown)) {
                    texts += texts_of(box, true);
                    QTest::keyClick(box, Qt::Key_Return);
                    ++boxes;
                }
            });
            student.start();
            act(w().command("file_save_table"));
        }
        QCOMPARE(dialogs, 1);
        QCOMPARE(boxes, 1);
        QVERIFY2(waited < 300, "the dialog never listed the folder's file");

        // What the student saw: Qt's own texts in Russian, the folder's
        // file, the path refused and a Russian reason.
        for (const char* seen : {"Сохранить таблицу", "Таблица CSV (*.csv)", "Имя файла", "Отмена",
                                 "first.csv", "Не удалось сохранить файл"})
            QVERIFY2(texts.filter(QString::fromUtf8(seen)).size() > 0, qPrintable(texts.join(u'\n')));
        QVERIFY2(texts.filter(target).size() > 0, qPrintable(texts.join(u'\n')));
        // The file's size and date are written in the system's locale, as
        // the desktop writes them, whatever the window's language.
        const QFileInfo listed(first);
        texts.replaceInStrings(QLocale::system().formattedDataSize(listed.size()), QStringLiteral("#"));
        texts.replaceInStrings(QLocale::system().toString(listed.lastModified(), QLocale::ShortFormat),
                               QStringLiteral("#"));
        QSet<QString> allowed =
            words_of_names({folder.path(), QDir::homePath(), QDir::rootPath(), target, first});
        allowed += {QStringLiteral("csv"), QStringLiteral("ok")};
        const QStringList latin = latin_words_but(texts, allowed);
        QVERIFY2(latin.isEmpty(), qPrintable(latin.join(u'\n')));
    }

    void translation_file_is_complete() {
        QFile file(QStringLiteral(TS_FILE));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        const QRegularExpression placeholder(QStringLiteral("%(\\d+:)?[a-zA-Z]|%\\d+"));
        const auto placeholders = [&placeholder](const QString& text) {
            QStringList found;
            for (auto it = placeholder.globalMatch(text); it.hasNext();) found << it.next().captured();
            found.sort();
            return found;
        };
        QString context, source;
        int messages = 0;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement) continue;
            if (xml.name() == u"name") context = xml.readElementText();
            if (xml.name() == u"source") source = xml.readElementText();
            if (xml.name() != u"translation") continue;
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            const QString text = xml.readElementText();
            const QString where = context + QStringLiteral(" / ") + source;
            ++messages;
            QVERIFY2(type.isEmpty(), qPrintable(where + QStringLiteral(": ") + type));
            QVERIFY2(!text.isEmpty(), qPrintable(where));
            QVERIFY2(!text.contains(cyrillic), qPrintable(where + QStringLiteral(" -> ") + text));
            QVERIFY2(placeholders(text) == placeholders(source),
                     qPrintable(where + QStringLiteral(" -> ") + text));
            QVERIFY2(text.count(u'&') == source.count(u'&'),
                     qPrintable(where + QStringLiteral(" -> ") + text));
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QVERIFY(messages > 150);
    }

    // The translation file holds every text the sources mark, and no other:
    // lupdate run over the sources finds nothing to add or drop.
    void translation_file_is_up_to_date() {
        QTemporaryDir dir;
        const QString copy = dir.filePath(QStringLiteral("contourlab_en.ts"));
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
                 "lupdate changed the file: refresh it with contourlab_ui_lupdate");
    }

    void lang_option_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<std::optional<language>>("chosen");
        QTest::addColumn<QString>("error");
        const std::optional<language> none, en = language::english, ru = language::russian;
        QTest::newRow("none") << QStringList{} << none << QString();
        QTest::newRow("en") << QStringList{"--lang", "en"} << en << QString();
        QTest::newRow("ru") << QStringList{"--lang", "ru"} << ru << QString();
        QTest::newRow("joined") << QStringList{"--lang=en"} << en << QString();
        QTest::newRow("last counts") << QStringList{"--lang", "ru", "--lang", "en"} << en << QString();
        QTest::newRow("after Qt's options")
            << QStringList{"-platform", "offscreen", "--lang", "ru"} << ru << QString();
        QTest::newRow("other option") << QStringList{"--language", "en"} << none << QString();
        QTest::newRow("no value") << QStringList{"--lang"} << none
                                  << QStringLiteral("--lang: expected en or ru");
        QTest::newRow("capitals") << QStringList{"--lang", "EN"} << none
                                  << QStringLiteral("--lang EN: expected en or ru");
        QTest::newRow("a name") << QStringList{"--lang=english"} << none
                                << QStringLiteral("--lang english: expected en or ru");
        QTest::newRow("bad after good") << QStringList{"--lang", "en", "--lang", "de"} << none
                                        << QStringLiteral("--lang de: expected en or ru");
        QTest::newRow("line break") << QStringList{"--lang", "e\nn"} << none
                                    << QStringLiteral("--lang \"e\\nn\": expected en or ru");
    }

    void lang_option() {
        QFETCH(QStringList, arguments);
        QFETCH(std::optional<language>, chosen);
        QFETCH(QString, error);
        std::vector<QByteArray> bytes{"contourlab"};
        for (const QString& a : arguments) bytes.push_back(a.toUtf8());
        std::vector<const char*> argv;
        for (const QByteArray& b : bytes) argv.push_back(b.constData());
        const language_option read = read_language_option(int(argv.size()), argv.data());
        QCOMPARE(read.chosen, chosen);
        QCOMPARE(QString::fromStdString(read.error), error);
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
                         "contourlab: the standard output cannot be written: No space left on device\n"));
        }
    }

    // The command line wins over the remembered language, which wins over
    // Russian; a remembered value the program does not know is ignored.
    void start_language_data() {
        QTest::addColumn<QString>("remembered");
        QTest::addColumn<std::optional<language>>("option");
        QTest::addColumn<language>("expected");
        const std::optional<language> none, en = language::english, ru = language::russian;
        QTest::newRow("nothing") << QString() << none << language::russian;
        QTest::newRow("remembered en") << QStringLiteral("en") << none << language::english;
        QTest::newRow("unknown remembered") << QStringLiteral("de") << none << language::russian;
        QTest::newRow("option over remembered") << QStringLiteral("en") << ru << language::russian;
        QTest::newRow("option alone") << QString() << en << language::english;
    }

    void start_language() {
        QFETCH(QString, remembered);
        QFETCH(std::optional<language>, option);
        QFETCH(language, expected);
        if (!remembered.isEmpty()) QSettings().setValue(language_key, remembered);
        QCOMPARE(contourlab::start_language(option), expected);
    }

    // The menu's choice is remembered for the next start and announced in
    // the language chosen; the current language is not switched.
    void language_menu_remembers_the_choice() {
        new_window();
        QCOMPARE(w().language_commands().size(), 2);
        QCOMPARE(w().language_commands()[0]->text(), QStringLiteral("Русский"));
        QCOMPARE(w().language_commands()[1]->text(), QStringLiteral("English"));
        QVERIFY(w().language_commands()[0]->isChecked());
        act(w().language_commands()[1]);
        QCOMPARE(script().texts(),
                 QStringList{QStringLiteral(
                     "The window will change its language the next time the program starts.")});
        QCOMPARE(remembered_language(), std::optional<language>(language::english));
        QCOMPARE(current_language(), language::russian);
        QVERIFY(w().language_commands()[1]->isChecked());
        QCOMPARE(w().command("file_new")->text(), QStringLiteral("Созд&ать"));
        // Back to the language in use: remembered, nothing to announce.
        act(w().language_commands()[0]);
        QCOMPARE(script().texts().size(), 1);
        QCOMPARE(remembered_language(), std::optional<language>(language::russian));
        close_window();

        // In English the other way round: the notice in Russian.
        QVERIFY(use_language(language::english));
        new_window();
        // Each language keeps its own name in either interface.
        QCOMPARE(w().language_commands()[0]->text(), QStringLiteral("Русский"));
        QVERIFY(w().language_commands()[1]->isChecked());
        act(w().language_commands()[0]);
        QCOMPARE(script().texts().size(), 2);
        QCOMPARE(script().texts().back(),
                 QStringLiteral("Язык окна сменится при следующем запуске программы."));
    }

    void windows_come_back_where_they_were() {
        new_window();
        const QRect main_place(QPoint(60, 40), QSize(700, 520));
        w().setGeometry(main_place);
        act(w().function_command(rosenbrock));
        act(w().command("run_compare"));
        QVERIFY(w().comparison());
        const QRect compare_place(QPoint(90, 70), w().comparison()->size() + QSize(40, 30));
        w().comparison()->setGeometry(compare_place);
        QCoreApplication::processEvents();
        close_window();

        new_window();
        QCOMPARE(w().geometry(), main_place);
        act(w().function_command(rosenbrock));
        act(w().command("run_compare"));
        QCOMPARE(w().comparison()->geometry(), compare_place);
    }

    // A window kept where no screen is now (a monitor since removed) opens
    // on the screen.
    void window_kept_off_screen_comes_back_on_screen() {
        new_window();
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        w().setGeometry(QRect(screen.bottomRight() + QPoint(2000, 2000), QSize(700, 520)));
        close_window();
        new_window();
        QVERIFY2(
            screen.intersects(w().frameGeometry()),
            qPrintable(QStringLiteral("%1,%2").arg(w().frameGeometry().x()).arg(w().frameGeometry().y())));
    }
};

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    lab_application app(argc, argv);
    language_test test;
    return QTest::qExec(&test, argc, argv);
}

#include "language_uitest.moc"
