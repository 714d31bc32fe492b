#include "ui/status_panels.h"

#include "resources/strings.h"
#include "ui/locale_text.h"
#include "ui/pictures.h"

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
    bar.setFixedHeight(25);
    bar.setSizeGripEnabled(false);
    bar.setToolTip(tr("Целевая функция с коэффициентами"));
    const QFontMetrics metrics(bar.font());
    // The status text takes what it needs (a long run's text is the widest).
    status = new QLabel(tr("Состояние:"), &bar);
    status->setMinimumWidth(
        metrics.horizontalAdvance(string_table_text(str_status_finished, QStringLiteral("1000")) +
                                  string_table_text(str_status_ticks, QStringLiteral("10000"))));
    // The formula panel is as wide as the widest formula.
    int widest = 0;
    for (const function_kind f : function_kinds)
        widest = std::max(widest,
                          contourlab::formula_picture(QString::fromStdString(function_picture(f))).width());
    formula = new picture_panel(formula_picture_, &bar);
    formula->setFixedWidth(widest + 8);
    // The readout takes the rest, and at least room for a point and its F.
    mouse = new QLabel(QStringLiteral("x1 =, x2 ="), &bar);
    mouse->setMinimumWidth(
        metrics.horizontalAdvance(QStringLiteral("x1 = -7,499   x2 = -7,499   F = 1,234E+15")));
    counts = new QLabel(&bar);
    counts->setToolTip(tr("Сколько раз метод вычислил функцию, градиент и матрицу вторых производных"));
    counts->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("F: 12345  ∇F: 1234  ∇²F: 1234")));
    bar.addWidget(status);
    bar.addWidget(counts);
    bar.addWidget(formula);
    bar.addWidget(mouse, 1);
}

void status_panels::show_status(const QString& text) {
    if (text == shown_status_) return;
    shown_status_ = text;
    status->setText(text);
    status->setToolTip(text);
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
