// Saving tables and pictures through the menus and buttons: the log's CSV
// file against the runner's own table, the saved frame against the frame on
// the screen, the comparison's table and picture, and files that cannot be
// written (no file left, the reason shown, the window unchanged).

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <memory>

#include "numeric/constraints.h"
#include "numeric/problem.h"
#include "numeric/session.h"
#include "numeric/step_log.h"
#include "scripted_interaction.h"
#include "shown_window.h"
#include "view/comparison_window.h"
#include "view/main_window.h"
#include "view/scene.h"

#ifndef RUNNER_PATH
#error "RUNNER_PATH must name the relieflab-run executable"
#endif

using namespace relieflab;

namespace {

const QString save_table = QStringLiteral("Сохранить таблицу…");
const QString save_picture = QStringLiteral("Сохранить рисунок…");

QByteArray read_all(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A saved CSV file split into its '#' lines and the table after them.
struct SavedCsv {
    QStringList comments;
    QByteArray table;
    QString comment(const QString& key) const {
        for (const QString& line : comments)
            if (line.startsWith(QStringLiteral("# ") + key + QStringLiteral(": ")))
                return line.mid(key.size() + 4);
        return {};
    }
};

SavedCsv split(const QByteArray& bytes) {
    SavedCsv csv;
    qsizetype at = 0;
    while (at < bytes.size() && bytes[at] == '#') {
        const qsizetype end = bytes.indexOf('\n', at);
        csv.comments << QString::fromUtf8(bytes.mid(at, end - at));
        at = end + 1;
    }
    csv.table = bytes.mid(at);
    return csv;
}

// What the runner prints on standard output for the command line that a
// saved file's header gives to repeat its run.
QByteArray runner_output(const QString& command) {
    QStringList args = command.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (args.isEmpty() || args.takeFirst() != QStringLiteral("relieflab-run"))
        return "bad command: " + command.toUtf8();
    QProcess runner;
    runner.start(QStringLiteral(RUNNER_PATH), args);
    runner.waitForFinished(60000);
    return runner.readAllStandardOutput();
}

// Every field of a comparison table but the run's time (the last column).
QByteArray without_times(const QByteArray& table) {
    QByteArray out;
    for (const QByteArray& line : table.split('\n')) out += line.left(line.lastIndexOf(',')) + '\n';
    return out;
}

}  // namespace

class SaveTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);  // settings of our own
        QCoreApplication::setOrganizationName(QStringLiteral("minimization-labs-tests"));
        QCoreApplication::setApplicationName(QStringLiteral("relieflab_save_uitest"));
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));  // "," in the window, "." in files
    }
    void init() {
        QSettings().clear();
        QVERIFY(folder_.isValid());
        QVERIFY(testing::show_fresh_window(window_, interaction_));
    }
    void cleanup() {
        interaction_.reset();
        window_.reset();
    }

    // The saved log is the table the runner prints for the run its header
    // names, byte for byte, after '#' lines that describe the problem.
    void saved_log_is_the_runners_table_data() {
        QTest::addColumn<function_kind>("function");
        QTest::addColumn<method_kind>("method");
        QTest::addColumn<bool>("constrained");
        QTest::addColumn<QString>("name");
        QTest::newRow("quadratic DFP") << function_kind::quadratic << method_kind::davidon_fletcher_powell
                                       << false << QStringLiteral("quadratic-dfp.csv");
        QTest::newRow("simplex with its triangles")
            << function_kind::quadratic << method_kind::regular_simplex << false
            << QStringLiteral("quadratic-simplex.csv");
        QTest::newRow("Rosenbrock Newton") << function_kind::rosenbrock << method_kind::newton << false
                                           << QStringLiteral("rosenbrock-newton.csv");
        QTest::newRow("constrained steepest descent")
            << function_kind::quadratic << method_kind::steepest_descent << true
            << QStringLiteral("quadratic-steepest.csv");
    }
    void saved_log_is_the_runners_table() {
        QFETCH(function_kind, function);
        QFETCH(method_kind, method);
        QFETCH(bool, constrained);
        QFETCH(QString, name);
        main_window& w = *window_;
        QAction* save = w.action(save_table);
        QVERIFY(save);
        QVERIFY(!save->isEnabled());  // nothing run yet
        const std::string_view shown = function_name(function);
        w.action(QString::fromUtf8(shown.data(), qsizetype(shown.size())))->trigger();
        testing::set_start_through_dialog(w, *interaction_, -1.5, 0.5);
        if (constrained) {
            const constraint_entry entries[] = {{linear_flag, {10, 5, 10, 0}, true},
                                                {x2_bound_flag, {1, 0, 0.5, 0}, false}};
            set_constraints(w.session().constraints, entries);
        }
        testing::select_method(w, method);
        w.action(QStringLiteral("Автоматический расчет"))->trigger();
        QVERIFY(save->isEnabled());
        const std::int32_t steps = w.session().log().step_count;

        const QString path = folder_.filePath(name);
        interaction_->save_answer = path;
        save->trigger();
        QTest::qWait(0);
        QVERIFY2(interaction_->warnings.isEmpty(), qPrintable(interaction_->warnings.join('\n')));
        // The suggested name is made of the function and the method.
        QCOMPARE(QFileInfo(interaction_->save_suggestions.value(0)).fileName(), name);

        const SavedCsv csv = split(read_all(path));
        QVERIFY(!csv.table.isEmpty());
        QCOMPARE(csv.table, runner_output(csv.comment(QStringLiteral("command"))));
        QCOMPARE(csv.table.count('\n'), steps + 2);  // the heading and records 0..step_count
        QVERIFY(QDateTime::fromString(csv.comment(QStringLiteral("date")), Qt::ISODate).isValid());
        QCOMPARE(csv.comment(QStringLiteral("start")), QStringLiteral("-1.5,0.5"));
        QCOMPARE(csv.comment(QStringLiteral("tolerance")), QStringLiteral("0.001"));
        QCOMPARE(csv.comment(QStringLiteral("constraints")),
                 constrained ? QStringLiteral("linear:10,5,10,0:= x2:1,0.5:=>") : QStringLiteral("none"));
        QVERIFY(csv.comment(QStringLiteral("function")).startsWith(QStringLiteral("quadratic, ")) ==
                (function == function_kind::quadratic));
        QCOMPARE(csv.comment(QStringLiteral("method")).section(QLatin1Char(' '), 0, 0),
                 QString::number(row_of(method)));
        QCOMPARE(w.session().log().step_count, steps);  // saving leaves the log alone

        // The next save dialog opens in the folder of this file.
        interaction_->save_answer.clear();
        save->trigger();
        QTest::qWait(0);
        QCOMPARE(QFileInfo(interaction_->save_suggestions.value(1)).absolutePath(),
                 QFileInfo(path).absolutePath());
    }

    // The saved frame has the scene's size and the pixels the screen shows.
    void saved_frame_is_the_frame_on_the_screen() {
        main_window& w = *window_;
        w.action(QStringLiteral("Розенброка"))->trigger();
        testing::select_method(w, method_kind::conjugate_gradients);
        w.action(QStringLiteral("Автоматический расчет"))->trigger();
        QTest::qWait(100);
        const QString path = folder_.filePath(QStringLiteral("frame.png"));
        interaction_->save_answer = path;
        w.action(save_picture)->trigger();
        QTest::qWait(0);
        QVERIFY2(interaction_->warnings.isEmpty(), qPrintable(interaction_->warnings.join('\n')));
        QCOMPARE(QFileInfo(interaction_->save_suggestions.value(0)).fileName(),
                 QStringLiteral("rosenbrock-conjugate.png"));

        const QImage saved(path);
        scene_view* scene = w.scene();
        QCOMPARE(saved.size(), scene->size() * scene->devicePixelRatio());
        const QPoint origin = scene->mapToGlobal(QPoint(0, 0));
        const QImage shown = scene->screen()
                                 ->grabWindow(0, origin.x(), origin.y(), scene->width(), scene->height())
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        const QImage frame = saved.convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), frame.size());
        int differ = 0, coloured = 0;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x) {
                differ += frame.pixel(x, y) != shown.pixel(x, y);
                coloured += (frame.pixel(x, y) & 0xffffff) != 0;
            }
        QCOMPARE(differ, 0);
        QVERIFY(coloured > 1000);  // the surface, not an empty frame
    }

    // A file that cannot be written: the warning names it and the reason,
    // nothing is left behind and the window goes on as it was.
    void unwritable_files_leave_nothing_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("table");
        for (const bool table : {true, false}) {
            const char* what = table ? "table" : "picture";
            // The C library's reasons in the window's words.
            QTest::addRow("unwritable folder, %s", what)
                << QStringLiteral("folder") << QStringLiteral("нет права на запись") << table;
            QTest::addRow("a directory, %s", what)
                << QStringLiteral("directory") << QStringLiteral("directory") << table;
            QTest::addRow("full disk, %s", what)
                << QStringLiteral("full") << QStringLiteral("на диске нет места") << table;
        }
    }
    void unwritable_files_leave_nothing() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QFETCH(bool, table);
        main_window& w = *window_;
        w.action(QStringLiteral("Квадратичная"))->trigger();
        testing::select_method(w, method_kind::steepest_descent);
        w.action(QStringLiteral("Автоматический расчет"))->trigger();
        const std::int32_t steps = w.session().log().step_count;
        const QString status = w.status_text();

        QString path;
        if (kind == QStringLiteral("folder")) {
            // sysfs takes no new files, not even from root.
            if (!QFileInfo(QStringLiteral("/sys")).isDir()) QSKIP("no /sys");
            path = QStringLiteral("/sys/relieflab-save-test.csv");
        } else if (kind == QStringLiteral("directory")) {
            path = folder_.path();
        } else {
            // A device that is always full. Whoever may make devices gets a
            // private one (a new one for each case), so that a fault that replaced
            // the device could never touch /dev/full; only a user who cannot
            // replace anything in /dev writes to /dev/full itself.
            static int made = 0;
            path = folder_.filePath(QStringLiteral("full-%1").arg(++made));
            if (::mknod(path.toLocal8Bit().constData(), S_IFCHR | 0666, makedev(1, 7)) != 0) {
                QCOMPARE(errno, EPERM);
                QVERIFY(::geteuid() != 0);
                path = QStringLiteral("/dev/full");
            }
        }
        const QStringList before =
            QDir(folder_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        interaction_->save_answer = path;
        w.action(table ? save_table : save_picture)->trigger();
        QTest::qWait(0);

        QCOMPARE(interaction_->warnings.size(), 1);
        const QString& warning = interaction_->warnings.first();
        QVERIFY2(warning.contains(path) && warning.contains(reason, Qt::CaseInsensitive),
                 qPrintable(warning));
        if (kind == QStringLiteral("folder")) QVERIFY(!QFileInfo::exists(path));
        if (kind == QStringLiteral("full")) {
            struct stat info {};
            QCOMPARE(::stat(path.toLocal8Bit().constData(), &info), 0);
            QVERIFY(S_ISCHR(info.st_mode));  // written in place, never replaced
        }
        // No temporary or partial file beside the others.
        QCOMPARE(QDir(folder_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 before);
        QCOMPARE(w.session().log().step_count, steps);
        QCOMPARE(w.status_text(), status);
        QVERIFY(w.action(save_table)->isEnabled());
        // The next dialog does not open where nothing could be saved.
        interaction_->save_answer.clear();
        w.action(save_table)->trigger();
        QTest::qWait(0);
        QVERIFY(QFileInfo(interaction_->save_suggestions.value(1)).absolutePath() !=
                QFileInfo(path).absolutePath());
    }

    // The comparison's table: its rows are the runner's comparison of the
    // problem its header names (all but the times).
    void comparison_table_is_the_runners_comparison() {
        main_window& w = *window_;
        comparison_window& c = start_comparison(w);
        QTRY_VERIFY_WITH_TIMEOUT(!c.running(), 60000);
        QTest::qWait(50);
        const QString path = folder_.filePath(QStringLiteral("comparison.csv"));
        interaction_->save_answer = path;
        QTest::mouseClick(c.save_table_button(), Qt::LeftButton);
        QVERIFY2(interaction_->warnings.isEmpty(), qPrintable(interaction_->warnings.join('\n')));
        QCOMPARE(QFileInfo(interaction_->save_suggestions.value(0)).fileName(),
                 QStringLiteral("rosenbrock-comparison.csv"));
        const SavedCsv csv = split(read_all(path));
        QVERIFY(csv.comment(QStringLiteral("command")).endsWith(QStringLiteral("--compare --csv")));
        QCOMPARE(csv.table.count('\n'), 14);  // the heading and thirteen methods
        QCOMPARE(without_times(csv.table),
                 without_times(runner_output(csv.comment(QStringLiteral("command")))));
    }

    // The comparison's picture: the caption and the table as the window
    // shows them.
    void comparison_picture_is_the_table_shown() {
        main_window& w = *window_;
        comparison_window& c = start_comparison(w);
        QTRY_VERIFY_WITH_TIMEOUT(!c.running(), 60000);
        QTest::qWait(50);
        const QString path = folder_.filePath(QStringLiteral("comparison.png"));
        interaction_->save_answer = path;
        QTest::mouseClick(c.save_picture_button(), Qt::LeftButton);
        QVERIFY2(interaction_->warnings.isEmpty(), qPrintable(interaction_->warnings.join('\n')));
        const QImage saved(path);
        const QRect shown = c.caption()->geometry().united(c.table()->geometry());
        QCOMPARE(saved.size(), shown.size() * c.devicePixelRatio());
        QCOMPARE(saved.convertToFormat(QImage::Format_RGB32),
                 c.grab(shown).toImage().convertToFormat(QImage::Format_RGB32));
    }

private:
    // Rosenbrock from the start (-1.2, 1), all thirteen methods compared.
    comparison_window& start_comparison(main_window& w) {
        w.action(QStringLiteral("Розенброка"))->trigger();
        testing::set_start_through_dialog(w, *interaction_, -1.2, 1);
        w.action(QStringLiteral("Сравнить методы"))->trigger();
        return *w.comparison();
    }

    QTemporaryDir folder_;
    std::unique_ptr<main_window> window_;
    std::unique_ptr<testing::ScriptedInteraction> interaction_;
};

QTEST_MAIN(SaveTest)
#include "save_uitest.moc"
