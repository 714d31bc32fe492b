#include "view/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <optional>

#include "dialogs/about.h"
#include "dialogs/interaction.h"
#include "dialogs/koef.h"
#include "dialogs/number_text.h"
#include "dialogs/nx0.h"
#include "dialogs/ogran.h"
#include "dialogs/oomin.h"
#include "dialogs/save_file.h"
#include "dialogs/shown_text.h"
#include "dialogs/wwod.h"
#include "numeric/constraints.h"
#include "numeric/convergence.h"
#include "numeric/csv_table.h"
#include "numeric/playback.h"
#include "numeric/problem.h"
#include "numeric/runs.h"
#include "numeric/session.h"
#include "numeric/step_log.h"
#include "view/compare_window.h"
#include "view/convergence_plot.h"
#include "view/formula_text.h"
#include "view/mesh/lens.h"
#include "view/mesh/pick.h"
#include "view/scene.h"
#include "view/step_table.h"
#include "view/window_geometry.h"

namespace relieflab {

namespace {

constexpr int table_panel_width = 301;  // at least

// Where the settings keep the windows' places.
const QString main_geometry_key = QStringLiteral("geometry/main");
const QString compare_geometry_key = QStringLiteral("geometry/comparison");

constexpr int tool_button_size = 22;

QToolButton* tool_button(QStyle::StandardPixmap icon, const QString& hint, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(tool_button_size, tool_button_size);
    return button;
}

// The formula and pointer readout of the status bar. When the bar is too
// narrow beside a notice, the text loses its beginning (the formula), shown
// with an ellipsis, never the coordinates and the value at its end; the
// whole text is the tooltip. It never widens the window.
class readout_label final : public QLabel {
public:
    readout_label() { setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred); }
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRect area = contentsRect();
        painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(text(), Qt::ElideLeft, area.width()));
    }
};

// A drop-down list just wide enough for its longest item.
void fit_to_items(QComboBox* box) {
    int text = 0;
    for (int i = 0; i < box->count(); ++i)
        text = std::max(text, box->fontMetrics().horizontalAdvance(box->itemText(i)));
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    box->setFixedWidth(std::max(box->sizeHint().width(), text + 30));
}

}  // namespace

main_window::main_window() {
    // Every run starts from a point: the session's default one until the
    // user sets another.
    hooks_.singular_matrix = [this](std::string_view message) {
        current_interaction().inform(this, shown_message(message));
    };

    setWindowTitle(QStringLiteral("relieflab"));
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);

    auto* central = new QWidget(this);
    central->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(build_tool_bar());

    auto* middle = new QHBoxLayout;
    middle->setSpacing(0);
    scene_ = new scene_view(&session_, &state_, central);
    scene_->setMouseTracking(true);
    scene_->setFocusPolicy(Qt::StrongFocus);
    scene_->installEventFilter(this);
    middle->addWidget(scene_, 1);

    auto* panel1 = new QWidget(central);
    panel1->setFixedWidth(table_panel_width);
    QFont bold = panel1->font();
    bold.setBold(true);
    panel1->setFont(bold);
    auto* panel1_layout = new QVBoxLayout(panel1);
    panel1_layout->setContentsMargins(0, 0, 0, 0);
    table_ = std::make_unique<step_table_model>(&session_.log(), &state_);
    sg1_ = new QTableView(panel1);
    sg1_->setModel(table_.get());
    QFont small = sg1_->font();
    small.setPixelSize(10);
    small.setBold(false);
    sg1_->setFont(small);
    QFont small_heading = small;
    small_heading.setBold(true);
    sg1_->horizontalHeader()->setFont(small_heading);
    // Columns are fitted to what they hold (fit_step_columns); a column that the
    // user narrows ends its texts in an ellipsis, never cuts off a sign or a
    // leading digit, and the cell's tooltip shows the whole text.
    sg1_->setTextElideMode(Qt::ElideRight);
    sg1_->setWordWrap(false);
    sg1_->verticalHeader()->hide();
    sg1_->verticalHeader()->setDefaultSectionSize(20);
    sg1_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    sg1_->setSelectionBehavior(QAbstractItemView::SelectRows);
    sg1_->setSelectionMode(QAbstractItemView::SingleSelection);
    sg1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sg1_->setShowGrid(true);
    sg1_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    panel1->setFixedWidth(std::max(table_panel_width, typical_step_table_width(*sg1_)));
    connect(sg1_, &QTableView::clicked, this, [this] { focus_scene(); });
    panel1_layout->addWidget(sg1_);
    middle->addWidget(panel1);
    column->addLayout(middle, 1);

    // The line below the view: the timing of the run shown and what it
    // evaluated.
    auto* bottom = new QWidget(central);
    bottom->setFixedHeight(19);
    bottom->setAutoFillBackground(true);
    QPalette grey = bottom->palette();
    grey.setColor(QPalette::Window, QColor(212, 208, 200));
    grey.setColor(QPalette::WindowText, Qt::black);
    bottom->setPalette(grey);
    auto* bottom_row = new QHBoxLayout(bottom);
    bottom_row->setContentsMargins(0, 0, 0, 0);
    bottom_row->setSpacing(24);
    panel3_ = new QLabel(bottom);
    QFont small_bold = panel3_->font();
    small_bold.setBold(true);
    small_bold.setPointSizeF(small_bold.pointSizeF() * 0.85);
    panel3_->setFont(small_bold);
    bottom_row->addWidget(panel3_);
    counts_label_ = new QLabel(bottom);
    counts_label_->setFont(small_bold);
    counts_label_->setToolTip(
        tr("Сколько раз прогон вычислил функцию F, её градиент ∇F и матрицу "
           "вторых производных ∇²F"));
    bottom_row->addWidget(counts_label_);
    bottom_row->addStretch(1);
    column->addWidget(bottom);
    setCentralWidget(central);

    // The convergence plot of the log, below the view; the student can hide
    // it, move it to another side or float it.
    plot_ = new convergence_plot;
    plot_->setMinimumHeight(150);
    plot_dock_ = new QDockWidget(tr("График сходимости"), this);
    plot_dock_->setObjectName(QStringLiteral("convergence"));
    plot_dock_->setAutoFillBackground(true);
    plot_dock_->setPalette(grey);
    plot_dock_->setWidget(plot_);
    addDockWidget(Qt::BottomDockWidgetArea, plot_dock_);
    resizeDocks({plot_dock_}, {190}, Qt::Vertical);

    status_label_ = new readout_label;
    QFont status_font = status_label_->font();
    status_font.setBold(true);
    status_label_->setFont(status_font);
    statusBar()->addWidget(status_label_, 1);
    notice_label_ = new QLabel;
    notice_label_->setFont(status_font);
    notice_label_->setContentsMargins(0, 0, 6, 0);
    QPalette warning = notice_label_->palette();
    warning.setColor(QPalette::WindowText, QColor(160, 0, 0));
    notice_label_->setPalette(warning);
    statusBar()->addPermanentWidget(notice_label_);
    statusBar()->setFixedHeight(24);
    statusBar()->setSizeGripEnabled(false);
    statusBar()->setAutoFillBackground(true);
    statusBar()->setPalette(grey);

    build_menus();
    menuBar()->setAutoFillBackground(true);
    menuBar()->setPalette(grey);

    resize(924, 703);
    if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());

    // The dialogs, created once, in this order.
    oomin_ = std::make_unique<line_search_dialog>(session_.problem, this);
    koef_ = std::make_unique<coefficients_dialog>(session_.problem, this);
    wwod_ = std::make_unique<tolerance_dialog>(session_.problem, this);
    ogr_ = std::make_unique<constraints_dialog>(session_.constraints, this);
    nx0_ = std::make_unique<start_point_dialog>(this);
    about_ = std::make_unique<about_box>(this);
    compare_ = std::make_unique<compare_window>(session_, this);
    connect(compare_.get(), &compare_window::method_taken, this, &main_window::take_method);
    connect(compare_.get(), &QDialog::finished, this, [this] {
        if (remember_) save_window_geometry(*compare_, compare_geometry_key);
    });
    repaint();
}

main_window::~main_window() = default;

QWidget* main_window::build_tool_bar() {
    auto* panel4 = new QWidget;
    panel4->setFixedHeight(26);
    panel4->setAutoFillBackground(true);
    QPalette grey = panel4->palette();
    grey.setColor(QPalette::Window, QColor(212, 208, 200));
    panel4->setPalette(grey);
    QFont bold = panel4->font();
    bold.setBold(true);
    panel4->setFont(bold);
    auto* row = new QHBoxLayout(panel4);
    row->setContentsMargins(2, 0, 2, 0);
    row->setSpacing(1);

    row->addWidget(new QLabel(tr("Функция"), panel4));
    combo_function_ = new QComboBox(panel4);
    combo_function_->setEditable(true);
    combo_function_->setInsertPolicy(QComboBox::NoInsert);
    QFont plain = combo_function_->font();
    plain.setBold(false);
    combo_function_->setFont(plain);
    for (int i = 0; i < function_count; ++i)
        combo_function_->addItem(shown_name(function_name(*function_at(i))));
    fit_to_items(combo_function_);
    combo_function_->setCurrentIndex(-1);
    combo_function_->setEditText(QString());
    // The function changes with the next build; until then the log still
    // belongs to the surface shown.
    connect(combo_function_, &QComboBox::activated, this, [this] { focus_scene(); });
    row->addWidget(combo_function_);

    auto* build = tool_button(QStyle::SP_BrowserReload, tr("Построить f(x,y)"), panel4);
    connect(build, &QToolButton::clicked, this, &main_window::button1_click);
    row->addWidget(build);
    row->addSpacing(3);

    row->addWidget(new QLabel(tr("Метод"), panel4));
    combo_method_ = new QComboBox(panel4);
    combo_method_->setEditable(true);
    combo_method_->setInsertPolicy(QComboBox::NoInsert);
    combo_method_->setFont(plain);
    for (int i = 0; i < method_count; ++i) combo_method_->addItem(shown_name(method_name(*method_at(i))));
    fit_to_items(combo_method_);  // every method name shows whole
    combo_method_->setCurrentIndex(-1);
    combo_method_->setEditText(QString());
    connect(combo_method_, &QComboBox::currentIndexChanged, this,
            [this](int row) { session_.method = method_at(row); });
    // Another method: the log of the last one is dropped.
    connect(combo_method_, &QComboBox::activated, this, [this] {
        repaint();
        focus_scene();
    });
    row->addWidget(combo_method_);

    auto* run = tool_button(QStyle::SP_DialogApplyButton, QStringLiteral("min f(x,y)"), panel4);
    run->hide();
    connect(run, &QToolButton::clicked, this, &main_window::button2_click);
    row->addWidget(run);
    auto* start = tool_button(QStyle::SP_FileDialogContentsView, tr("Начальная точка"), panel4);
    connect(start, &QToolButton::clicked, this, &main_window::n17_click);
    row->addWidget(start);
    auto* automatic = tool_button(QStyle::SP_MediaSeekForward, tr("Автоматический расчет"), panel4);
    connect(automatic, &QToolButton::clicked, this, &main_window::speed_button4_click);
    row->addWidget(automatic);
    auto* step = tool_button(QStyle::SP_MediaPlay, tr("Старт/шаг"), panel4);
    connect(step, &QToolButton::clicked, this, &main_window::speed_button5_click);
    row->addWidget(step);
    auto* restart = tool_button(QStyle::SP_MediaSkipBackward, tr("Рестарт"), panel4);
    connect(restart, &QToolButton::clicked, this, &main_window::speed_button6_click);
    row->addWidget(restart);

    // The view switch shows its name; pressed in the flat view.
    view_toggle_ = new QAction(QStringLiteral("2D/3D"), this);
    view_toggle_->setCheckable(true);
    view_toggle_->setToolTip(tr("Плоский вид / объемный вид"));
    connect(view_toggle_, &QAction::triggered, this, &main_window::speed_button7_click);
    auto* toggle = new QToolButton(panel4);
    toggle->setDefaultAction(view_toggle_);
    toggle->setToolButtonStyle(Qt::ToolButtonTextOnly);
    toggle->setAutoRaise(true);
    toggle->setFocusPolicy(Qt::NoFocus);
    toggle->setFixedHeight(tool_button_size);
    row->addWidget(toggle);
    row->addSpacing(3);

    // The length of the log shown, and the step the playback has reached (the
    // steps listed); room for the longest logs, so that the tool bar never
    // widens the window.
    const int count_width = QFontMetrics(bold).horizontalAdvance(QStringLiteral("99999")) + 2;
    row->addWidget(new QLabel(tr("Кол-во итераций:"), panel4));
    label4_ = new QLabel(QStringLiteral("0"), panel4);
    label4_->setFixedWidth(count_width);
    row->addWidget(label4_);
    row->addWidget(new QLabel(tr("шаг:"), panel4));
    label7_ = new QLabel(QStringLiteral("0"), panel4);
    label7_->setFixedWidth(count_width);
    row->addWidget(label7_);
    row->addStretch(1);

    // The buttons that carry the build, run and constraints commands, and the
    // check box that switches the wireframe faces; none of them is shown.
    auto* button1 = new QPushButton(tr("Построить f(x,y)"), panel4);
    auto* button2 = new QPushButton(QStringLiteral("min f(x,y)"), panel4);
    auto* button3 = new QPushButton(tr("Ограничения"), panel4);
    connect(button1, &QPushButton::clicked, this, &main_window::button1_click);
    connect(button2, &QPushButton::clicked, this, &main_window::button2_click);
    connect(button3, &QPushButton::clicked, this, &main_window::button3_click);
    check_wireframe_ = new QCheckBox(tr("Вид f(x,y)"), panel4);
    connect(check_wireframe_, &QCheckBox::toggled, this, [this](bool on) {
        state_.wireframe = on;
        repaint();
    });
    for (QWidget* hidden : {static_cast<QWidget*>(button1), static_cast<QWidget*>(button2),
                            static_cast<QWidget*>(button3), static_cast<QWidget*>(check_wireframe_)})
        hidden->hide();
    return panel4;
}

void main_window::build_menus() {
    QMenuBar* bar = menuBar();
    auto add = [this](QMenu* menu, const QString& text, auto handler) {
        QAction* action = menu->addAction(text);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    // Items without a command are shown, greyed out.
    auto inert = [](QMenu* menu, const QString& text) { menu->addAction(text)->setEnabled(false); };

    QMenu* file = bar->addMenu(tr("Файл"));
    inert(file, tr("Создать"));
    save_table_action_ = add(file, tr("Сохранить таблицу…"), &main_window::save_table_click);
    save_table_action_->setToolTip(tr("Журнал итераций в файл CSV"));
    add(file, tr("Сохранить рисунок…"), &main_window::save_picture_click)
        ->setToolTip(tr("Текущий кадр в файл PNG"));
    file->addSeparator();
    add(file, tr("Выход"), [this] { close(); });

    QMenu* view = bar->addMenu(tr("Вид"));
    for (const char* item : {QT_TR_NOOP("Результаты"), QT_TR_NOOP("Масштаб"),
                             QT_TR_NOOP("Панель инструментов"), QT_TR_NOOP("Строка статуса")})
        inert(view, tr(item));
    view->addSeparator();
    view->addAction(plot_dock_->toggleViewAction());

    // The interface language, each named in the language shown.
    QMenu* language = view->addMenu(tr("Язык"));
    auto* languages = new QActionGroup(language);
    russian_ = language->addAction(tr("Русский"));
    english_ = language->addAction(QStringLiteral("English"));
    for (QAction* item : {russian_, english_}) {
        item->setCheckable(true);
        languages->addAction(item);
    }
    (current_language() == language::english ? english_ : russian_)->setChecked(true);
    connect(russian_, &QAction::triggered, this, [this] { choose_language(language::russian); });
    connect(english_, &QAction::triggered, this, [this] { choose_language(language::english); });

    QMenu* functions = bar->addMenu(tr("Функции"));
    for (int i = 0; i < 3; ++i) {
        QAction* action = functions->addAction(combo_function_->itemText(i));
        connect(action, &QAction::triggered, this, [this, i] { choose_function(i); });
    }

    QAction* constraints = bar->addAction(tr("Ограничения"));
    connect(constraints, &QAction::triggered, this, &main_window::button3_click);

    QMenu* methods = bar->addMenu(tr("Методы"));
    for (const int i : {0, 1, 2, 3, 4, 5, 6}) {
        QAction* action = methods->addAction(combo_method_->itemText(i));
        // The generalised Newton method and the deformable polyhedron are
        // chosen in the tool bar only.
        if (i == 3 || i == 6) {
            action->setEnabled(false);
            continue;
        }
        connect(action, &QAction::triggered, this, [this, i] { choose_method_and_run(i); });
    }

    QMenu* params = bar->addMenu(tr("Параметры"));
    add(params, tr("Начальная точка"), &main_window::n17_click);
    params->addSeparator();
    add(params, tr("Коэффициенты"), &main_window::coefficients_click);
    add(params, tr("Погрешность"), &main_window::tolerance_click);
    add(params, tr("Методы одномерной минимизации"), &main_window::line_search_click);

    QMenu* actions = bar->addMenu(tr("Действия"));
    add(actions, tr("Старт/шаг"), &main_window::speed_button5_click);
    add(actions, tr("Автоматический расчет"), &main_window::speed_button4_click);
    add(actions, tr("Рестарт"), &main_window::speed_button6_click);
    actions->addAction(view_toggle_);
    actions->addSeparator();
    compare_action_ = add(actions, tr("Сравнить методы"), &main_window::compare_click);
    compare_action_->setToolTip(tr("Все семь методов из начальной точки, рядом"));

    QMenu* help = bar->addMenu(tr("Помощь"));
    add(help, tr("О программе"), &main_window::about_click);
}

void main_window::choose_language(language language) {
    (language == language::english ? english_ : russian_)->setChecked(true);
    remember_language(language);
    if (language == current_language()) return;
    // Said in the language chosen, which the student reads best.
    current_interaction().inform(
        this, text_in(language, "relieflab::main_window",
                      QT_TR_NOOP("Язык интерфейса сменится при следующем запуске программы.")));
}

void main_window::remember_between_starts() {
    remember_ = true;
    restore_window_geometry(*this, main_geometry_key);
}

void main_window::closeEvent(QCloseEvent* event) {
    if (remember_) {
        save_window_geometry(*this, main_geometry_key);
        if (compare_->isVisible()) save_window_geometry(*compare_, compare_geometry_key);
    }
    QMainWindow::closeEvent(event);
}

QAction* main_window::action(const QString& text) const {
    for (QAction* action : findChildren<QAction*>())
        if (action->text() == text && !action->menu()) return action;
    for (QAction* top : menuBar()->actions())
        if (top->text() == text) return top;
    return nullptr;
}

QString main_window::status_text() const { return status_label_->text(); }

QString main_window::notice_text() const { return notice_label_->text(); }

void main_window::set_status_text(const QString& text) {
    status_label_->setText(text);
    status_label_->setToolTip(text);
}

void main_window::focus_scene() { scene_->setFocus(Qt::OtherFocusReason); }

void main_window::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    focus_scene();
}

void main_window::repaint() {
    if (session_.follow()) notice_.clear();
    const playback& play = session_.playback;
    if (!play.has_log()) {
        // Nothing of a run is shown: neither its selected row nor its timing.
        sg1_->clearSelection();
        panel3_->clear();
    }
    state_.show_path = play.has_log();
    state_.current_step = play.position();
    const fixed_vector& start = session_.start;
    const shown_start_point shown = state_.start_display;
    state_.start_display = {start(1), start(2), target_value(session_.problem, start)};
    if (std::memcmp(&shown, &state_.start_display, sizeof shown) != 0) ++table_generation_;

    table_->refresh();
    // Columns fitted again only when the listed rows changed.
    if (fitted_generation_ != table_generation_ || fitted_rows_ != table_->rowCount()) {
        fit_step_columns(*sg1_, *table_);
        fitted_generation_ = table_generation_;
        fitted_rows_ = table_->rowCount();
    }
    label4_->setText(QString::number(play.log_steps()));
    label7_->setText(QString::number(play.position()));
    if (play.has_log())
        counts_label_->setText(tr("Вычислений  F: %1   ∇F: %2   ∇²F: %3")
                                   .arg(run_counts_.values)
                                   .arg(run_counts_.gradients)
                                   .arg(run_counts_.hessians));
    else counts_label_->clear();
    notice_label_->setText(notice_);
    compare_action_->setEnabled(session_.available(session_command::compare_methods));
    save_table_action_->setEnabled(session_.available(session_command::save_table));
    update_plot();
    scene_->refresh();
}

void main_window::update_plot() {
    const playback& play = session_.playback;
    if (!play.has_log()) {
        if (plotted_log_) plot_->set_series({});
        plotted_log_ = false;
    } else if (!plotted_log_ || !same_settings(plotted_settings_, session_.settings())) {
        // A log of the current settings: the same run writes the same log, so
        // the series are computed once per log, not once per playback step.
        plot_->set_series(convergence_of_log(session_.problem, session_.log(), session_.start));
        plotted_log_ = true;
        plotted_settings_ = session_.settings();
    }
    plot_->set_position(play.position());
}

void main_window::set_start_point(double x1, double x2) {
    session_.start = make_vector(2, x1, x2);
    repaint();
}

void main_window::button1_click() {
    const std::string problem = session_.build(function_at(combo_function_->currentIndex()), hooks_);
    notice_.clear();
    ++table_generation_;
    formula_text_ = QStringLiteral("  f(X)=") + formula_of(session_.problem);
    set_status_text(formula_text_);
    repaint();
    if (!problem.empty()) current_interaction().warn(this, QString::fromStdString(problem));
    focus_scene();
}

std::optional<std::int32_t> main_window::run_chosen_method() {
    ++table_generation_;
    if (const std::optional<run_refusal> refused = session_.run_refused()) {
        notice_ = *refused == run_refusal::no_function ? tr("Сначала постройте функцию (меню «Функции»)")
                                                       : tr("Выберите метод в списке «Метод»");
        return std::nullopt;
    }
    const auto t0 = std::chrono::steady_clock::now();
    try {
        session_.run(hooks_);
    } catch (...) {
        notice_.clear();
        return std::nullopt;  // a failed run shows no log
    }
    const auto t1 = std::chrono::steady_clock::now();
    const long long ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(t1 - t0).count();
    panel3_->setText(tr(" Число тактов: %1").arg(ticks));
    run_counts_ = session_.log().counts;
    notice_ = QString::fromStdString(run_notice(session_.settings(), session_.log()));
    return session_.log().step_count;
}

void main_window::show_last_row() {
    const int last_row = table_->rowCount() - 1;
    sg1_->selectRow(last_row);
    sg1_->scrollTo(table_->index(last_row, 0));
}

void main_window::button2_click() { speed_button4_click(); }

void main_window::button3_click() {
    current_interaction().run_dialog(*ogr_);
    repaint();
    focus_scene();
}

void main_window::n17_click() {
    if (current_interaction().run_dialog(*nx0_) != QDialog::Accepted) return;
    set_start_point(nx0_->x1(), nx0_->x2());
}

void main_window::speed_button4_click() {
    session_.playback.automatic(session_.settings(), [this] { return run_chosen_method(); });
    repaint();
    show_last_row();
    focus_scene();
}

void main_window::speed_button5_click() {
    session_.follow();
    session_.playback.step(session_.settings(), [this] { return run_chosen_method(); });
    repaint();
    show_last_row();
    focus_scene();
}

void main_window::speed_button6_click() {
    session_.playback.restart();
    repaint();
}

void main_window::speed_button7_click() {
    state_.is3_d = !state_.is3_d;
    view_toggle_->setChecked(!state_.is3_d);
    scene_->reset_view();
}

void main_window::coefficients_click() {
    current_interaction().run_dialog(*koef_);
    repaint();
}

void main_window::tolerance_click() {
    current_interaction().run_dialog(*wwod_);
    repaint();
}

void main_window::line_search_click() {
    current_interaction().run_dialog(*oomin_);
    repaint();
}

void main_window::about_click() { current_interaction().run_dialog(*about_); }

void main_window::compare_click() {
    if (!session_.available(session_command::compare_methods)) {
        notice_ = tr("Сначала постройте функцию (меню «Функции»)");
        repaint();
        return;
    }
    if (remember_ && !compare_placed_) restore_window_geometry(*compare_, compare_geometry_key);
    compare_placed_ = true;
    compare_->show();
    compare_->raise();
    compare_->start();
}

void main_window::take_method(method_kind method) {
    combo_method_->setCurrentIndex(row_of(method));
    speed_button4_click();
    activateWindow();
}

void main_window::choose_function(int index) {
    combo_function_->setCurrentIndex(index);
    button1_click();
}

// A run from the methods menu shows its whole log, however the log was
// played before.
void main_window::choose_method_and_run(int index) {
    combo_method_->setCurrentIndex(index);
    speed_button4_click();
}

void main_window::form_mouse_down(Qt::MouseButton button, int x, int y) {
    if (button == Qt::RightButton) {
        // Only a point of the surface becomes the start point.
        const std::optional<surface_point> hit = scene_->surface_at(x, y);
        if (!hit) {
            notice_ = tr("Под указателем нет поверхности: начальная точка не изменена");
            notice_label_->setText(notice_);
            return;
        }
        notice_.clear();
        set_start_point(hit->x1, hit->x2);
    } else if (button == Qt::LeftButton || button == Qt::MiddleButton) {
        // A drag turns the scene by the pointer's movement from here on.
        rotate_drag_ = true;
        last_pointer_x_ = x;
        last_pointer_y_ = y;
    }
}

void main_window::form_mouse_move(int x, int y) {
    if (rotate_drag_ && state_.is3_d) {
        scene_->rotate(x - last_pointer_x_, y - last_pointer_y_);
        last_pointer_x_ = x;
        last_pointer_y_ = y;
        return;
    }
    double x1 = 0.0, x2 = 0.0;
    if (!scene_->unproject(x, y, x1, x2)) return;
    const double v = target_value(session_.problem, make_vector(2, x1, x2));
    set_status_text(formula_text_ + QStringLiteral("          x1:") + fixed_text(x1, 6, 4) +
                    QStringLiteral("  x2:") + fixed_text(x2, 6, 4) + QStringLiteral("   F(X)=") +
                    fixed_text(v, 6, 4));
}

void main_window::form_mouse_up() { rotate_drag_ = false; }

void main_window::form_key_down(int key) {
    switch (key) {
        case 27: close(); return;
        case 101: scene_->reset_view(); return;  // keypad 5: unrotated, zoom 1
        case 107:
        case 187: scene_->zoom(zoom_step); return;  // + on the keypad or the main keyboard
        case 109:
        case 189: scene_->zoom(1.0 / zoom_step); return;  // -
        default: break;
    }
    if (!state_.is3_d) return;
    // Keypad 4 and 6 turn about the model's y axis, 8 and 2 about its x
    // axis, the diagonal keys about both, each by the rotation step.
    int dx = 0, dy = 0;
    switch (key) {
        case 100: dx = -rotation_step; break;
        case 102: dx = rotation_step; break;
        case 104: dy = -rotation_step; break;
        case 98: dy = rotation_step; break;
        case 103:
            dx = -rotation_step;
            dy = -rotation_step;
            break;
        case 99:
            dx = rotation_step;
            dy = rotation_step;
            break;
        case 105:
            dx = rotation_step;
            dy = -rotation_step;
            break;
        case 97:
            dx = -rotation_step;
            dy = rotation_step;
            break;
        default: return;
    }
    scene_->rotate(dx, dy);
}

void main_window::form_wheel(int angle_delta) {
    // One notch of a common wheel is 120 eighths of a degree.
    if (angle_delta != 0) scene_->zoom(std::pow(zoom_step, angle_delta / 120.0));
}

int main_window::virtual_key(const QKeyEvent& event) {
    const int key = event.key();
    if (key == Qt::Key_Escape) return 27;
    const bool keypad = event.modifiers() & Qt::KeypadModifier;
    if (key == Qt::Key_Plus) return keypad ? 107 : 187;
    if (key == Qt::Key_Minus) return keypad ? 109 : 189;
    if (key == Qt::Key_Equal) return 187;  // the main keyboard's + without Shift
    if (!keypad) return key == Qt::Key_Space ? 32 : -1;
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return 96 + (key - Qt::Key_0);
    switch (key) {  // the keypad with Num Lock off
        case Qt::Key_End: return 97;
        case Qt::Key_Down: return 98;
        case Qt::Key_PageDown: return 99;
        case Qt::Key_Left: return 100;
        case Qt::Key_Clear: return 101;
        case Qt::Key_Right: return 102;
        case Qt::Key_Home: return 103;
        case Qt::Key_Up: return 104;
        case Qt::Key_PageUp: return 105;
        default: return -1;
    }
}

bool main_window::eventFilter(QObject* watched, QEvent* event) {
    if (watched != scene_) return QMainWindow::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto* e = static_cast<QMouseEvent*>(event);
            form_mouse_down(e->button(), int(e->position().x()), int(e->position().y()));
            return true;
        }
        case QEvent::MouseMove: {
            const auto* e = static_cast<QMouseEvent*>(event);
            form_mouse_move(int(e->position().x()), int(e->position().y()));
            return true;
        }
        case QEvent::MouseButtonRelease: form_mouse_up(); return true;
        case QEvent::KeyPress: {
            const int key = virtual_key(*static_cast<QKeyEvent*>(event));
            if (key == 32) {
                check_wireframe_->toggle();
            } else if (key >= 0) {
                form_key_down(key);
            }
            return key >= 0;
        }
        case QEvent::Wheel: form_wheel(static_cast<QWheelEvent*>(event)->angleDelta().y()); return true;
        default: return QMainWindow::eventFilter(watched, event);
    }
}

void main_window::save_table_click() {
    if (!session_.available(session_command::save_table)) return;
    const run_settings settings = session_.settings();
    const QString path =
        ask_save_path(this, tr("Сохранить таблицу"),
                      QString::fromStdString(file_name_stem(settings.problem.function, settings.method)),
                      QStringLiteral("csv"), tr("Таблицы CSV (*.csv);;Все файлы (*)"));
    if (!path.isEmpty())
        write_whole_file(this, path,
                         csv_with_comments("relieflab iteration log", settings, true, [&](std::ostream& out) {
                             write_log_csv(out, session_.log(), is_simplex_method(settings.method));
                         }));
    focus_scene();
}

void main_window::save_picture_click() {
    const QString path =
        ask_save_path(this, tr("Сохранить рисунок"),
                      QString::fromStdString(file_name_stem(session_.problem.function, session_.method)),
                      QStringLiteral("png"), tr("Рисунки PNG (*.png)"));
    if (!path.isEmpty()) write_whole_file(this, path, png_bytes(scene_->grab_framebuffer()));
    focus_scene();
}

}  // namespace relieflab
