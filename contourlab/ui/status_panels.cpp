#include "ui/status_panels.h"

#include "resources/strings.h"
#include "ui/locale_text.h"
#include "ui/pictures.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStatusBar>

#include <algorithm>

namespace contourlab {

namespace {

// The formula picture at the panel's top-left corner.
class picture_panel : public QWidget {
public:
    picture_panel(const QImage& picture, QWidget* parent) : QWidget(parent), picture_(picture) {}

protected:
    void paintEvent(QPaintEvent*) override {
        if (picture_.isNull()) return;
        QPainter(this).drawImage(0, 0, picture_);
    }

private:
    const QImage& picture_;  // owned by the panels
};

}  // namespace

status_panels::status_panels(QStatusBar& bar) : QObject(&bar) {
    bar.setSizeGripEnabled(false);
    bar.setToolTip(tr("Целевая функция с коэффициентами"));
    const QFontMetrics metrics(bar.font());
    auto* panels = new QWidget(&bar);
    auto* rows = new QVBoxLayout(panels);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(1);
    auto* first = new QHBoxLayout;
    auto* second = new QHBoxLayout;
    for (QHBoxLayout* row : {first, second}) {
        row->setSpacing(6);
        rows->addLayout(row);
    }
    // The status text takes what it needs (a long run's text is the widest).
    status = new QLabel(tr("Состояние:"), panels);
    status->setMinimumWidth(
        metrics.horizontalAdvance(string_table_text(str_status_finished, QStringLiteral("100000")) +
                                  string_table_text(str_status_ticks, QStringLiteral("10000"))));
    // The diagnosis takes the rest of the first row, and in a window too
    // narrow for it gives way before any other panel (its tooltip has it all).
    diagnosis = new QLabel(panels);
    diagnosis->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The formula panel is as wide as the widest formula.
    int widest = 0;
    for (const function_kind f : function_kinds)
        widest = std::max(widest,
                          contourlab::formula_picture(QString::fromStdString(function_picture(f))).width());
    formula = new picture_panel(formula_picture_, panels);
    formula->setFixedSize(widest + 8, 20);
    // The readout takes the rest, and at least room for a point and its F.
    mouse = new QLabel(QStringLiteral("x1 =, x2 ="), panels);
    mouse->setMinimumWidth(
        metrics.horizontalAdvance(QStringLiteral("x1 = -7,499   x2 = -7,499   F = 1,234E+15")));
    counts = new QLabel(panels);
    counts->setToolTip(tr("Сколько раз метод вычислил функцию, градиент и матрицу вторых производных"));
    counts->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("F: 123456  ∇F: 12345  ∇²F: 1234")));
    // Each row on its own: the status text and the diagnosis, then the
    // counts, the formula and the readout.
    first->addWidget(status);
    first->addWidget(diagnosis, 1);
    second->addWidget(counts);
    second->addWidget(formula);
    second->addWidget(mouse, 1);
    const int line = std::max(metrics.height(), 18);
    bar.setFixedHeight(2 * line + 2 + 6);
    bar.addWidget(panels, 1);
}

void status_panels::show_status(const QString& text) {
    if (text == shown_status_) return;
    shown_status_ = text;
    status->setText(text);
    status->setToolTip(text);
}

void status_panels::show_diagnosis(const QString& text, const QString& details, bool warning) {
    if (text == shown_diagnosis_ && details == diagnosis->toolTip()) return;
    shown_diagnosis_ = text;
    diagnosis->setText(text);
    diagnosis->setToolTip(details);
    QPalette colours = diagnosis->palette();
    colours.setColor(QPalette::WindowText, warning ? QColor(176, 0, 0) : QColor(0, 110, 0));
    diagnosis->setPalette(colours);
}

void status_panels::show_counts(const evaluation_counts& c) {
    if (c == shown_counts_) return;
    shown_counts_ = c;
    counts->setText(QStringLiteral("F: %1  ∇F: %2  ∇²F: %3").arg(c.value).arg(c.gradient).arg(c.hessian));
}

void status_panels::show_formula(std::optional<function_kind> function) {
    formula_picture_ = function
                           ? contourlab::formula_picture(QString::fromStdString(function_picture(*function)))
                           : QImage();
    formula->update();
}

void status_panels::show_mouse(const QString& readout) {
    mouse->setText(readout);
    mouse->setToolTip(readout);
}

void status_panels::clear_mouse() { mouse->clear(); }

}  // namespace contourlab
