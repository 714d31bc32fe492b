// Saving from the windows, driven through the menu actions, buttons and
// keys with a scripted user answering the save dialog: the step table
// against the runner's CSV, the map as PNG against the window's picture and
// as SVG, the comparison's table and map, the clipboard, and the failures
// that must leave no file behind.

#include "plot/draw/qt_map_view.h"
#include "scripted_user.h"
#include "support/runner_process.h"
#include "ui/application.h"
#include "ui/comparison_map.h"
#include "ui/comparison_window.h"
#include "ui/main_window.h"
#include "ui/map_area.h"
#include "ui/map_widget.h"
#include "ui/results_model.h"
#include "ui/results_view.h"
#include "ui/status_panels.h"
#include "window_fixture.h"

#include <QAction>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <vector>

using namespace contourlab;
using contourlab::testing::message;
using contourlab::testing::point_answer;
using contourlab::testing::scripted_session;
using enum contourlab::function_kind;
using enum contourlab::method_kind;
using contourlab::testing_support::run_runner;

namespace {

// The filter strings are handed back as the filter the scripted user picked in the save dialog, so
// they must match the dialog's filter text exactly.
const QString csv_filter = QStringLiteral("Таблица CSV (*.csv)");
const QString png_filter = QStringLiteral("Рисунок PNG (*.png)");
const QString svg_filter = QStringLiteral("Рисунок SVG (*.svg)");

// Returns an empty array when the file cannot be opened, so a missing file shows up later as an
// empty table or an SVG that fails to parse.
QByteArray contents(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// The `# ` lines and the rest of a saved table.
struct saved_table {
    QStringList header;
    QByteArray rows;
};
// Takes the consecutive lines that begin with '#' at the very start as the header, each without
// its newline, and keeps everything after them as rows; "# a\n# b\nx,y\n" gives the header {"# a",
// "# b"} and the rows "x,y\n".
saved_table split_table(const QByteArray& bytes) {
    saved_table t;
    qsizetype at = 0;
    while (at < bytes.size() && bytes[at] == '#') {
        const qsizetype end = bytes.indexOf('\n', at);
        t.header << QString::fromUtf8(bytes.mid(at, end - at));
        at = end + 1;
    }
    t.rows = bytes.mid(at);
    return t;
}

// The polylines of an SVG file with the stroke they are drawn in (their
// own or that of the group around them), and the picture's size.
struct svg_polylines {
    // Width and height read from the root element's viewBox; stays empty if that attribute does
    // not have exactly four parts.
    QSize size;
    // The point count is the number of space-separated "x,y" pairs, so "1,2 3,4 5,6" counts 3.
    std::vector<std::pair<QString, int>> lines;  // stroke, number of points
    // False when the XML reader reported an error, including an empty input.
    bool well_formed = false;
};
svg_polylines read_svg(const QByteArray& bytes) {
    svg_polylines out;
    QXmlStreamReader xml(bytes);
    // One stroke per open element, seeded with an empty string so the root element has an
    // inherited value to fall back on.
    std::vector<QString> strokes{QString()};
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QXmlStreamAttributes a = xml.attributes();
            const QString stroke = a.hasAttribute(QStringLiteral("stroke"))
                                       ? a.value(QStringLiteral("stroke")).toString()
                                       : strokes.back();
            // Each start element pushes and each end element pops, which keeps the top of the
            // stack equal to the stroke in force at the current depth.
            strokes.push_back(stroke);
            if (xml.name() == QStringLiteral("svg")) {
                const QStringList box = a.value(QStringLiteral("viewBox")).toString().split(QLatin1Char(' '));
                // A viewBox of "0 0 300 300" gives a 300 by 300 size; only the third and fourth
                // numbers are used.
                if (box.size() == 4) out.size = QSize(box[2].toInt(), box[3].toInt());
            }
            if (xml.name() == QStringLiteral("polyline"))
                out.lines.emplace_back(stroke, int(a.value(QStringLiteral("points"))
                                                       .toString()
                                                       .split(QLatin1Char(' '), Qt::SkipEmptyParts)
                                                       .size()));
        } else if (xml.isEndElement()) {
            // Pops even for elements without their own stroke, because every start element pushed
            // one.
            strokes.pop_back();
        }
    }
    // Checked after the loop, since the reader stops at the first error and atEnd() then turns
    // true.
    out.well_formed = !xml.hasError();
    return out;
}

int polylines_in(const svg_polylines& svg, const QColor& colour) {
    int n = 0;
    // The stroke text is parsed by QColor, so "#000000" and "black" both match black; each match
    // adds the bool as 0 or 1.
    for (const auto& [stroke, points] : svg.lines) n += QColor(stroke) == colour;
    return n;
}

// Entries of a folder other than . and ..
// What a folder holds; in /proc without the processes' own folders, which
// come and go with whatever else runs meanwhile.
QStringList entries(const QString& folder) {
    QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // Only names that parse as a positive number, the process folders, are dropped; names such as
    // "self" give 0 and stay.
    if (folder == QStringLiteral("/proc")) names.removeIf([](const QString& n) { return n.toUInt() > 0; });
    return names;
}

}  // namespace

// Each test opens a fresh main window through the fixture and a fresh temporary folder, answers
// save dialogs through the scripted user's queues, and then reads the written files back.
class exports_test : public QObject {
    Q_OBJECT

    contourlab::testing::window_fixture fixture_;
    // Created in init and destroyed in cleanup, so every test writes into its own empty folder.
    std::unique_ptr<QTemporaryDir> dir_;

    main_window& w() { return fixture_.window(); }
    contourlab::testing::scripted_user& script() { return fixture_.script(); }
    QString in_dir(const QString& name) const { return dir_->filePath(name); }

    void act(QAction* action) { fixture_.act(action); }
    void click(QPushButton* button) {
        QVERIFY2(button->isEnabled(), qPrintable(button->text()));
        QTest::mouseClick(button, Qt::LeftButton);
        // Lets the work queued by the click run before the test looks at its effects.
        QCoreApplication::processEvents();
    }
    // Function, method, the map and the start point (-1,2; 1), as a student sets them.
    void chosen(function_kind function, method_kind method) {
        act(w().function_command(function));
        act(w().method_command(method));
        act(w().command("map_draw"));
        // The point answer is queued before the command that asks for it; "-1,2" is typed with the
        // locale's decimal comma and is later expected back as -1.2.
        script().dialog_steps.push_back(point_answer(QStringLiteral("-1,2"), QStringLiteral("1")));
        act(w().command("run_start_point"));
    }
    void answer_save(const QString& path, const QString& filter) {
        // Answers are taken in order, one per save dialog; pushing std::nullopt instead answers a
        // dialog with a cancel.
        script().save_answers.push_back(interaction::save_choice{path, filter});
    }
    // The map as the window shows it.
    QImage shown_map() { return w().map().picture().grab().toImage().convertToFormat(QImage::Format_RGB32); }

private slots:
    void initTestCase() { contourlab::testing::window_fixture::prepare(); }

    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        QVERIFY(fixture_.open(300, QSize(900, 600)));
    }

    void cleanup() {
        fixture_.close();
        dir_.reset();
    }

    // The settings column holds a prefix of the expected header line; the Newton row has no
    // settings line at all.
    void saved_table_is_the_runners_csv_data() {
        QTest::addColumn<function_kind>("function");
        QTest::addColumn<method_kind>("method");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("settings");  // the settings line, empty for none
        QTest::newRow("Newton, Rosenbrock")
            << rosenbrock << newton << QStringLiteral("rosenbrock-newton") << QString();
        QTest::newRow("conjugate gradients, biquadratic")
            << biquadratic << conjugate_gradients << QStringLiteral("biquadratic-conjugate")
            << QStringLiteral("# settings: search iteration, segments 20, tolerance ");
        QTest::newRow("Nelder-Mead, quadratic")
            << quadratic << nelder_mead << QStringLiteral("quadratic-nelder-mead")
            << QStringLiteral("# settings: alpha 1, beta 0.5, gamma 2, side 2");
    }
    void saved_table_is_the_runners_csv() {
        QFETCH(function_kind, function);
        QFETCH(method_kind, method);
        QFETCH(QString, name);
        QFETCH(QString, settings);
        chosen(function, method);
        // The table command stays disabled until a run has produced steps.
        QVERIFY(!w().command("file_save_table")->isEnabled());  // nothing run yet
        act(w().command("run_complete"));
        QVERIFY(w().task().finished());

        const QString path = in_dir(QStringLiteral("run.csv"));
        answer_save(path, csv_filter);
        act(w().command("file_save_table"));
        QVERIFY2(script().messages.empty(), qPrintable(script().texts().join(QLatin1Char('|'))));
        QCOMPARE(int(script().save_queries.size()), 1);
        // The suggested file name is the row's name, that is the function and method joined by a
        // dash, plus the extension.
        QCOMPARE(QFileInfo(script().save_queries[0].suggested).fileName(), name + QStringLiteral(".csv"));

        const saved_table saved = split_table(contents(path));
        // The runner receives the catalogue indices of the function and method and the same start
        // point the dialog was given, so its CSV must match the saved rows byte for byte.
        const auto runner = run_runner({"--function", std::to_string(index_of(function)), "--method",
                                        std::to_string(index_of(method)), "--start", "-1.2,1", "--csv"});
        QCOMPARE(runner.status, 0);
        QCOMPARE(saved.rows, QByteArray::fromStdString(runner.out));

        const QStringList& h = saved.header;
        QVERIFY2(h.value(0).startsWith(QStringLiteral("# function: ") + name.section(QLatin1Char('-'), 0, 0) +
                                       " ("),
                 qPrintable(h.join('\n')));
        QVERIFY(h.value(1).startsWith(QStringLiteral("# coefficients: ")));
        QVERIFY(
            h.value(2).startsWith(QStringLiteral("# method: ") + name.section(QLatin1Char('-'), 1) + " ("));
        const int after = settings.isEmpty() ? 3 : 4;
        if (!settings.isEmpty()) QVERIFY2(h.value(3).startsWith(settings), qPrintable(h.value(3)));
        QCOMPARE(h.value(after), QStringLiteral("# start: -1.2, 1"));
        QVERIFY(h.value(after + 1).startsWith(QStringLiteral("# tolerance: 1")));
        QVERIFY(h.value(after + 2).startsWith(QStringLiteral("# date: ")));
        // mid(8) drops the eight characters of "# date: " and leaves the ISO timestamp.
        const QDateTime date = QDateTime::fromString(h.value(after + 2).mid(8), Qt::ISODate);
        // Allows ten minutes between the written date and now.
        QVERIFY2(date.isValid() && std::abs(date.secsTo(QDateTime::currentDateTime())) < 600,
                 qPrintable(h.value(after + 2)));
        QCOMPARE(h.size(), after + 3);
    }

    // Steps taken one by one, a restart and a new run: the table holds the
    // run as it stands, never rows of the run before.
    void saved_table_follows_restarts() {
        chosen(rosenbrock, steepest_descent);
        for (int i = 0; i < 5; ++i) act(w().command("run_step"));
        act(w().command("run_restart"));
        // After the restart the table is disabled again, which shows the earlier five rows were
        // dropped.
        QVERIFY(!w().command("file_save_table")->isEnabled());
        act(w().method_command(newton));
        act(w().command("run_step"));
        act(w().command("run_step"));
        const QString path = in_dir(QStringLiteral("two steps.csv"));
        answer_save(path, csv_filter);
        act(w().command("file_save_table"));
        const QByteArray rows = split_table(contents(path)).rows;
        // Here the runner gets names instead of indices, and --max-steps 2 stops it at the same
        // two steps taken in the window.
        const auto runner = run_runner({"--function", "rosenbrock", "--method", "newton", "--start", "-1.2,1",
                                        "--max-steps", "2", "--csv"});
        QCOMPARE(rows, QByteArray::fromStdString(runner.out));
    }

    void png_is_the_maps_picture() {
        chosen(rosenbrock, nelder_mead);
        for (int i = 0; i < 6; ++i) act(w().command("run_step"));
        // A name without an extension takes the filter's.
        answer_save(in_dir(QStringLiteral("map")), png_filter);
        act(w().command("file_save_picture"));
        QVERIFY(script().messages.empty());
        QCOMPARE(QFileInfo(script().save_queries[0].suggested).fileName(),
                 QStringLiteral("rosenbrock-nelder-mead.png"));
        QImage saved;
        // The name typed as "map" must be found as "map.png".
        QVERIFY(saved.load(in_dir(QStringLiteral("map.png")), "PNG"));
        saved = saved.convertToFormat(QImage::Format_RGB32);
        const QImage& picture = w().view().picture();
        // The sizes are compared first so that a size mismatch reports as such instead of as a
        // failed pixel comparison.
        QCOMPARE(saved.size(), picture.size());
        QCOMPARE(saved, shown_map());
        // Lines, axes, path, simplex and start cross are all in it.
        for (QRgb colour : {qRgb(0, 255, 0), qRgb(255, 0, 0), qRgb(0, 0, 255)}) {
            int n = 0;
            for (int y = 0; y < saved.height(); ++y)
                for (int x = 0; x < saved.width(); ++x) n += saved.pixel(x, y) == colour;
            QVERIFY2(n > 5, qPrintable(QString::number(colour, 16)));
        }

        // The next dialog opens in the folder saved to.
        answer_save(in_dir(QStringLiteral("again.png")), png_filter);
        act(w().command("file_save_picture"));
        // save_queries[1] belongs to the second dialog; the folder it suggests must be the
        // temporary folder written to.
        QCOMPARE(QFileInfo(script().save_queries[1].suggested).absolutePath(),
                 QFileInfo(dir_->path()).absoluteFilePath());
    }

    // The save dialog opens in the folder of the last file written: a save
    // that failed or was cancelled leaves it where it was.
    void dialogs_open_where_a_file_was_last_written() {
        chosen(rosenbrock, newton);
        act(w().command("run_step"));
        const QString written = QFileInfo(in_dir(QStringLiteral("written"))).absoluteFilePath();
        const QString failed = in_dir(QStringLiteral("failed"));
        QVERIFY(QDir().mkpath(written));
        // Makes "taken.png" a folder, so the second picture save fails on a name that already
        // belongs to a folder.
        QVERIFY(QDir().mkpath(QDir(failed).filePath(QStringLiteral("taken.png"))));
        answer_save(QDir(written).filePath(QStringLiteral("map.png")), png_filter);
        act(w().command("file_save_picture"));
        answer_save(QDir(failed).filePath(QStringLiteral("taken.png")), png_filter);  // a folder's name
        act(w().command("file_save_picture"));
        script().save_answers.push_back(std::nullopt);
        act(w().command("file_save_table"));
        script().save_answers.push_back(std::nullopt);
        act(w().command("file_save_picture"));
        // Exactly one warning, from the failed save; the two cancels raise none.
        QCOMPARE(int(script().messages.size()), 1);
        QCOMPARE(int(script().save_queries.size()), 4);
        // Queries 1 to 3 follow the written save, the failed one and one cancel each; all must
        // still suggest the first folder.
        for (int i = 1; i < 4; ++i)
            QCOMPARE(QFileInfo(script().save_queries[std::size_t(i)].suggested).absolutePath(), written);
    }

    // A save that fails in a folder that exists (/proc takes no new file,
    // not even from root) leaves the next dialog in the folder written last,
    // from the main window and from the comparison alike.
    void a_failed_save_is_not_remembered_as_the_folder() {
        chosen(rosenbrock, newton);
        act(w().command("run_step"));
        // Made absolute to compare with absolutePath() of the suggested names.
        const QString written = QFileInfo(dir_->path()).absoluteFilePath();
        answer_save(in_dir(QStringLiteral("first.csv")), csv_filter);
        act(w().command("file_save_table"));
        QVERIFY(script().messages.empty());
        act(w().command("run_compare"));
        comparison_window* form = w().comparison();
        QVERIFY(form && !form->running());
        answer_save(QStringLiteral("/proc/cmp.csv"), csv_filter);
        click(form->save_table_button);
        QCOMPARE(int(script().messages.size()), 1);
        QVERIFY2(script().messages[0].text.contains(QStringLiteral("/proc/cmp.csv")),
                 qPrintable(script().messages[0].text));
        QVERIFY(!QFileInfo::exists(QStringLiteral("/proc/cmp.csv")));
        script().save_answers.push_back(std::nullopt);
        click(form->save_picture_button);
        script().save_answers.push_back(std::nullopt);
        act(w().command("file_save_table"));
        // Four dialogs in all: first.csv, /proc/cmp.csv and the two cancels; only the last two,
        // which come after the failure, are checked.
        QCOMPARE(int(script().save_queries.size()), 4);
        for (int i : {2, 3})
            QCOMPARE(QFileInfo(script().save_queries[std::size_t(i)].suggested).absolutePath(), written);
        script().messages.clear();
    }

    void svg_has_a_polyline_per_line_piece() {
        chosen(biquadratic, steepest_descent);
        act(w().command("run_step"));
        act(w().command("run_step"));
        // The name's extension decides over the filter.
        answer_save(in_dir(QStringLiteral("map.SVG")), png_filter);
        act(w().command("file_save_picture"));
        QVERIFY(script().messages.empty());
        const svg_polylines svg = read_svg(contents(in_dir(QStringLiteral("map.SVG"))));
        QVERIFY(svg.well_formed);
        const int side = w().view().picture().width();
        // The viewBox must be square with the window picture's width as its side.
        QCOMPARE(svg.size, QSize(side, side));
        // The biquadratic is symmetric in both coordinates: every traced
        // line comes four times.
        int pieces = 0;
        // A piece counts only when it has at least two points, the same minimum every polyline
        // must meet below.
        w().view().drawer().for_each_piece(side, [&](std::span<const QPoint> p) { pieces += p.size() > 1; });
        // At least five traced lines times four symmetric copies, and a multiple of four.
        QVERIFY2(pieces >= 4 * 5 && pieces % 4 == 0, qPrintable(QString::number(pieces)));
        QCOMPARE(polylines_in(svg, w().view().drawer().line_colour()), pieces);
        for (const auto& [stroke, points] : svg.lines) QVERIFY(points >= 2);
        // The two axes and the path are there as well.
        QVERIFY(svg.lines.size() > std::size_t(pieces));
    }

    void copy_puts_the_selected_cells_on_the_clipboard() {
        chosen(rosenbrock, newton);
        act(w().command("run_step"));
        act(w().command("run_step"));
        QTableView* table = &w().table();
        // Rows 1-2 (the first two steps), columns x1 to F, selected with the mouse.
        const auto centre = [table](int row, int column) {
            // The model index comes from the table's model, so the click lands on the cell the
            // view currently shows at that row and column.
            return table->visualRect(w_model_index(table, row, column)).center();
        };
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, centre(1, 1));
        // The click followed by a Shift-click selects the rectangle of rows 1 to 2 and columns 1
        // to 3.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::ShiftModifier, centre(2, 3));
        // Cleared first so that text left on the clipboard by something else cannot pass the
        // comparison.
        QGuiApplication::clipboard()->clear();
        // The key press only reaches the table's copy handling when the table has focus.
        table->setFocus();
        QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
        QString expected;
        for (int r = 1; r <= 2; ++r) {
            QStringList cells;
            for (int c = 1; c <= 3; ++c) cells << table->model()->index(r, c).data().toString();
            // Cells within a row are joined by tabs and every row ends in a newline, the final one
            // included: two rows of three cells give "a\tb\tc\nd\te\tf\n".
            expected += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
        }
        QCOMPARE(QGuiApplication::clipboard()->text(), expected);
        // The numbers have the locale's decimal comma.
        QVERIFY2(expected.contains(QLatin1Char(',')) && !expected.contains(QLatin1Char('.')),
                 qPrintable(expected));
    }

    void a_failed_save_leaves_no_file_data() {
        QTest::addColumn<QString>("folder");  // "" for the test's own folder
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        // Root writes into any folder whatever its mode: there the folder is
        // one that takes no new files at all.
        const bool root = geteuid() == 0;
        // Not root: a folder "locked" is created by the test without write permission. Root:
        // /proc, where even root cannot create a file.
        QTest::newRow("unwritable folder") << (root ? QStringLiteral("/proc") : QStringLiteral("locked"))
                                           << QStringLiteral("run.csv") << QString();
        // "folder.csv" is created as a folder beforehand, and the warning must give exactly this
        // reason.
        QTest::newRow("a folder's name")
            << QString() << QStringLiteral("folder.csv") << QStringLiteral("это имя папки");
        // /dev/full is a character device on which every write fails with no space left.
        QTest::newRow("full disk") << QStringLiteral("/dev") << QStringLiteral("full")
                                   << QStringLiteral("на диске нет места");
    }
    void a_failed_save_leaves_no_file() {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(QString, reason);
        if (folder == QStringLiteral("locked")) {
            // Only the name was given; it is placed inside the temporary folder and opened only
            // for reading and listing.
            folder = in_dir(folder);
            QVERIFY(QDir().mkdir(folder));
            QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        } else if (folder.isEmpty()) {
            folder = dir_->path();
            // Creates the folder that takes the name the save will ask for.
            QVERIFY(QDir(folder).mkdir(name));
        }
        const QString path = QDir(folder).filePath(name);
        // Taken before the save, so any file created or replaced during it changes the listing.
        const QStringList before = entries(folder);

        chosen(rosenbrock, newton);
        act(w().command("run_step"));
        // Status text and row count are kept to check that a failed save alters neither.
        const QString status = w().status().status->text();
        const int rows = w().model().rowCount();
        answer_save(path, csv_filter);
        act(w().command("file_save_table"));

        QCOMPARE(int(script().messages.size()), 1);
        const message& m = script().messages[0];
        QCOMPARE(m.kind, message::warning);
        QVERIFY2(m.text.contains(QDir::toNativeSeparators(path)), qPrintable(m.text));
        // The reason is everything from the third line of the warning on; "a\nb\nreason" gives
        // "reason".
        const QString why = m.text.section(QLatin1Char('\n'), 2);
        QVERIFY2(reason.isEmpty() ? !why.trimmed().isEmpty() : why == reason, qPrintable(m.text));
        // Nothing new in the folder, the name as it was.
        QCOMPARE(entries(folder), before);
        const QFileInfo info(path);
        // /dev/full must still be the character device and not a regular file that replaced it.
        if (name == QStringLiteral("full")) {
            struct stat st {};
            QVERIFY(::stat(path.toLocal8Bit().constData(), &st) == 0 && S_ISCHR(st.st_mode));
        } else if (info.exists()) {
            QVERIFY(info.isDir());
            QVERIFY(entries(path).isEmpty());
        }
        // Gives the owner write permission back on the locked folder; folder now holds the full
        // path, hence endsWith.
        if (folder.endsWith(QStringLiteral("locked")))
            QFile::setPermissions(folder,
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

        // The program goes on unchanged, and the next save works.
        QCOMPARE(w().status().status->text(), status);
        QCOMPARE(w().model().rowCount(), rows);
        act(w().command("run_step"));
        const QString good = in_dir(QStringLiteral("good.csv"));
        answer_save(good, csv_filter);
        act(w().command("file_save_table"));
        // Still the single warning from before: the good save adds none.
        QCOMPARE(int(script().messages.size()), 1);
        QVERIFY(!split_table(contents(good)).rows.isEmpty());
    }

    void comparison_saves_its_table_and_map() {
        chosen(rosenbrock, newton);
        act(w().command("run_compare"));
        comparison_window* form = w().comparison();
        QVERIFY(form && !form->running());

        const QString table_path = in_dir(QStringLiteral("comparison.csv"));
        answer_save(table_path, csv_filter);
        click(form->save_table_button);
        QVERIFY2(script().messages.empty(), qPrintable(script().texts().join('|')));
        // The comparison's suggested name is the function name followed by "-comparison".
        QCOMPARE(QFileInfo(script().save_queries[0].suggested).fileName(),
                 QStringLiteral("rosenbrock-comparison.csv"));
        const saved_table saved = split_table(contents(table_path));
        QVERIFY(saved.header.value(0).startsWith(QStringLiteral("# function: rosenbrock (")));
        QVERIFY(saved.header.contains(QStringLiteral("# start: -1.2, 1")));
        // Exactly one date line, wherever it falls in the header.
        QVERIFY(saved.header.filter(QStringLiteral("# date: ")).size() == 1);
        // The runner's comparison, all but the times.
        const auto runner =
            run_runner({"--function", "rosenbrock", "--compare", "--start", "-1.2,1", "--csv"});
        // Drops the last comma-separated field of each line, the time: "newton,12,0.004" becomes
        // "newton,12".
        const auto without_time = [](const QByteArray& csv) {
            QStringList lines = QString::fromUtf8(csv).split(QLatin1Char('\n'));
            for (QString& line : lines) line = line.section(QLatin1Char(','), 0, -2);
            return lines;
        };
        QCOMPARE(without_time(saved.rows), without_time(QByteArray::fromStdString(runner.out)));

        // The map: the picture the window shows, with the legend below it.
        answer_save(in_dir(QStringLiteral("comparison.png")), png_filter);
        click(form->save_picture_button);
        QImage png;
        QVERIFY(png.load(in_dir(QStringLiteral("comparison.png")), "PNG"));
        png = png.convertToFormat(QImage::Format_RGB32);
        const QImage shown = form->map->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The file is sized by export_size, which has room for the legend below the map.
        QCOMPARE(png.size(), form->map->export_size());
        // The top-left part of the file, of the shown map's size, must be the shown map pixel for
        // pixel.
        QCOMPARE(png.copy(QRect(QPoint(0, 0), shown.size())), shown);

        // The PNG filter again, but the ".svg" name decides the format.
        answer_save(in_dir(QStringLiteral("comparison.svg")), png_filter);
        click(form->save_picture_button);
        const svg_polylines svg = read_svg(contents(in_dir(QStringLiteral("comparison.svg"))));
        QVERIFY(svg.well_formed);
        QCOMPARE(svg.size, form->map->export_size());
        int pieces = 0;
        // Pieces are counted at the map's width, the same width the comparison's map is drawn at.
        w().view().drawer().for_each_piece(form->map->width(),
                                           [&](std::span<const QPoint> p) { pieces += p.size() > 1; });
        QVERIFY(pieces > 0);
        // In the lines' black also the two strokes of the start's cross; a
        // piece that leaves the map and comes back is cut at its edge into
        // several polylines.
        QVERIFY(polylines_in(svg, w().view().drawer().line_colour()) >= pieces + 2);
        // Nothing of the map is drawn over the legend below it: no point of
        // a line in the lines' colour lies below the map.
        QXmlStreamReader xml(contents(in_dir(QStringLiteral("comparison.svg"))));
        std::vector<QString> strokes{QString()};
        int points = 0;
        while (!xml.atEnd()) {
            xml.readNext();
            // Pops before the start-element check, so the stack stays in step whatever kind of
            // token was read.
            if (xml.isEndElement()) strokes.pop_back();
            if (!xml.isStartElement()) continue;
            const QXmlStreamAttributes a = xml.attributes();
            strokes.push_back(a.hasAttribute(QStringLiteral("stroke"))
                                  ? a.value(QStringLiteral("stroke")).toString()
                                  : strokes.back());
            // Only polylines in the contour lines' colour are checked; other colours may be drawn
            // anywhere.
            if (xml.name() != QStringLiteral("polyline") ||
                QColor(strokes.back()) != w().view().drawer().line_colour())
                continue;
            for (const QString& p :
                 a.value(QStringLiteral("points")).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                ++points;
                // The second field of "x,y" is the vertical coordinate; it must not pass the map's
                // height, where the legend begins.
                QVERIFY2(p.section(QLatin1Char(','), 1, 1).toDouble() <= form->map->height(), qPrintable(p));
            }
        }
        // More than 100 checked points, so the bound above cannot pass by checking nothing.
        QVERIFY(points > 100);
        QVERIFY(script().messages.empty());
    }

private:
    static QModelIndex w_model_index(QTableView* table, int row, int column) {
        return table->model()->index(row, column);
    }
};

int main(int argc, char** argv) {
    // Falls back to the offscreen platform unless a platform was set outside, so the tests run
    // without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application object is created before the test object, since the windows need it to
    // exist.
    lab_application app(argc, argv);
    exports_test test;
    return QTest::qExec(&test, argc, argv);
}

#include "exports_uitest.moc"
