// How the main window is put together: the tool bar over the scene and the
// step table, the line with the run's timing and counts below them, the
// convergence plot in a dock, and the status bar.

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "dialogs/shown_text.h"
#include "view/command_table.h"
#include "view/convergence_plot.h"
#include "view/main_window.h"
#include "view/scene.h"
#include "view/step_table.h"

namespace relieflab {

namespace {

constexpr int table_panel_width = 301;  // at least
constexpr int tool_button_size = 22;

// The grey of the tool bar, the timing line, the status bar and the menus.
void paint_grey(QWidget* widget) {
    widget->setAutoFillBackground(true);
    QPalette grey = widget->palette();
    grey.setColor(QPalette::Window, QColor(212, 208, 200));
    grey.setColor(QPalette::WindowText, Qt::black);
    widget->setPalette(grey);
}

QFont bold_font(QFont font) {
    font.setBold(true);
    return font;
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

// An editable drop-down list of catalogue names with nothing chosen, just
// wide enough for its longest item.
QComboBox* name_list(const std::vector<std::string_view>& names) {
    auto* box = new QComboBox;
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    QFont plain = box->font();
    plain.setBold(false);
    box->setFont(plain);
    int text = 0;
    for (const std::string_view name : names) {
        box->addItem(shown_name(name));
        text = std::max(text, box->fontMetrics().horizontalAdvance(box->itemText(box->count() - 1)));
    }
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    box->setFixedWidth(std::max(box->sizeHint().width(), text + 30));
    box->setCurrentIndex(-1);
    box->setEditText(QString());
    return box;
}

}  // namespace

QWidget* main_window::make_central_widget() {
    auto* central = new QWidget(this);
    central->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    tool_bar_ = new QToolBar(central);
    column->addWidget(tool_bar_);

    auto* middle = new QHBoxLayout;
    middle->setSpacing(0);
    scene_ = new scene_view(&session_, &state_, central);
    scene_->setMouseTracking(true);
    scene_->setFocusPolicy(Qt::StrongFocus);
    scene_->installEventFilter(this);
    middle->addWidget(scene_, 1);
    middle->addWidget(make_step_view());
    column->addLayout(middle, 1);
    column->addWidget(make_run_line());
    return central;
}

// The step table on the right, its columns fitted to what they hold
// (fit_step_columns); a column that the user narrows ends its texts in an
// ellipsis, never cuts off a sign or a leading digit, and the cell's tooltip
// shows the whole text.
QTableView* main_window::make_step_view() {
    table_ = std::make_unique<step_table_model>(&session_.log(), &state_);
    step_view_ = new QTableView;
    step_view_->setModel(table_.get());
    QFont small = step_view_->font();
    small.setPixelSize(10);
    step_view_->setFont(small);
    step_view_->horizontalHeader()->setFont(bold_font(small));
    step_view_->setTextElideMode(Qt::ElideRight);
    step_view_->setWordWrap(false);
    step_view_->verticalHeader()->hide();
    step_view_->verticalHeader()->setDefaultSectionSize(20);
    step_view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    step_view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    step_view_->setSelectionMode(QAbstractItemView::SingleSelection);
    step_view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    step_view_->setShowGrid(true);
    step_view_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    step_view_->setFixedWidth(std::max(table_panel_width, typical_step_table_width(*step_view_)));
    connect(step_view_, &QTableView::clicked, this, [this] { focus_scene(); });
    return step_view_;
}

// The line below the view: the timing of the run shown and what it
// evaluated.
QWidget* main_window::make_run_line() {
    auto* line = new QWidget;
    line->setFixedHeight(19);
    paint_grey(line);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(24);
    QFont small_bold = bold_font(line->font());
    small_bold.setPointSizeF(small_bold.pointSizeF() * 0.85);
    timing_label_ = new QLabel;
    counts_label_ = new QLabel;
    counts_label_->setToolTip(
        tr("Сколько раз прогон вычислил функцию F, её градиент ∇F и матрицу "
           "вторых производных ∇²F"));
    for (QLabel* label : {timing_label_, counts_label_}) {
        label->setFont(small_bold);
        row->addWidget(label);
    }
    row->addStretch(1);
    return line;
}

// The convergence plot of the log, below the view; the student can hide it,
// move it to another side or float it.
void main_window::make_plot_dock() {
    plot_ = new convergence_plot;
    plot_->setMinimumHeight(150);
    plot_dock_ = new QDockWidget(tr("График сходимости"), this);
    plot_dock_->setObjectName(QStringLiteral("convergence"));
    paint_grey(plot_dock_);
    plot_dock_->setWidget(plot_);
    addDockWidget(Qt::BottomDockWidgetArea, plot_dock_);
    resizeDocks({plot_dock_}, {190}, Qt::Vertical);
}

// The formula and the pointer readout, and on the right the notice about
// the last command in red.
void main_window::make_status_bar() {
    status_label_ = new readout_label;
    status_label_->setFont(bold_font(status_label_->font()));
    statusBar()->addWidget(status_label_, 1);
    notice_label_ = new QLabel;
    notice_label_->setFont(bold_font(notice_label_->font()));
    notice_label_->setContentsMargins(0, 0, 6, 0);
    QPalette warning = notice_label_->palette();
    warning.setColor(QPalette::WindowText, QColor(160, 0, 0));
    notice_label_->setPalette(warning);
    statusBar()->addPermanentWidget(notice_label_);
    statusBar()->setFixedHeight(24);
    statusBar()->setSizeGripEnabled(false);
    paint_grey(statusBar());
}

// The menus and the tool bar from the table of commands.
void main_window::make_menus_and_tool_bar() {
    make_tool_bar_widgets();
    commands_ = std::make_unique<command_table>(*this, *tool_bar_, commands());
    tool_bar_->setMovable(false);
    tool_bar_->setIconSize(QSize(16, 16));
    tool_bar_->setFixedHeight(26);
    tool_bar_->layout()->setContentsMargins(2, 0, 2, 0);
    tool_bar_->layout()->setSpacing(1);
    tool_bar_->setFont(bold_font(tool_bar_->font()));
    tool_bar_->setBackgroundRole(QPalette::Window);
    paint_grey(tool_bar_);
    for (QAction* action : tool_bar_->actions()) {
        auto* button = qobject_cast<QToolButton*>(tool_bar_->widgetForAction(action));
        if (!button) continue;
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRaise(true);
        if (action->icon().isNull()) {
            // A command without a picture (the view switch) shows its name.
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);
            button->setFixedHeight(tool_button_size);
        } else {
            button->setFixedSize(tool_button_size, tool_button_size);
        }
    }
    paint_grey(menuBar());
}

void main_window::make_tool_bar_widgets() {
    function_label_ = new QLabel(tr("Функция"));
    method_label_ = new QLabel(tr("Метод"));
    std::vector<std::string_view> functions, methods;
    for (int row = 0; row < function_count; ++row) functions.push_back(function_name(*function_at(row)));
    for (int row = 0; row < method_count; ++row) methods.push_back(method_name(*method_at(row)));
    function_box_ = name_list(functions);
    method_box_ = name_list(methods);  // every method name shows whole
    // The function changes with the next build; until then the log still
    // belongs to the surface shown.
    connect(function_box_, &QComboBox::activated, this, [this] { focus_scene(); });
    connect(method_box_, &QComboBox::currentIndexChanged, this,
            [this](int row) { session_.method = method_at(row); });
    // Another method: the log of the last one is dropped.
    connect(method_box_, &QComboBox::activated, this, [this] {
        repaint();
        focus_scene();
    });

    // The length of the log shown, and the step the playback has reached (the
    // steps listed); room for the longest logs, so that the tool bar never
    // widens the window.
    log_steps_caption_ = new QLabel(tr("Кол-во итераций:"));
    position_caption_ = new QLabel(tr("шаг:"));
    log_steps_label_ = new QLabel(QStringLiteral("0"));
    position_label_ = new QLabel(QStringLiteral("0"));
    const int count_width =
        QFontMetrics(bold_font(log_steps_label_->font())).horizontalAdvance(QStringLiteral("99999")) + 2;
    for (QLabel* count : {log_steps_label_, position_label_}) count->setFixedWidth(count_width);
}

}  // namespace relieflab
