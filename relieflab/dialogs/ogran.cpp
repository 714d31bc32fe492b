/*
 * Edits four constraints (linear, quadratic, and a bound on each of x1 and x2), each with a tick,
 * a relation box and coefficient fields. Combo numbering differs from the grid rows: combos_[0] is
 * linear, combos_[1] quadratic, combos_[2] the x1 bound and combos_[3] the x2 bound, while the
 * rows run linear, x1, x2, quadratic. showEvent loads records, ticks and relations from
 * constraints_. apply parses every ticked row first and then calls set_constraints once with the
 * collected entries.
 */
#include "dialogs/ogran.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>

#include "dialogs/number_text.h"
#include "numeric/constraints.h"

namespace relieflab {

namespace {

QComboBox* relation_box(const QString& name) {
    auto* box = new QComboBox;
    box->setObjectName(name);
    // Editable with NoInsert, so typed text becomes the current text without being added as an
    // item.
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems({QStringLiteral("="), QStringLiteral("=>")});
    box->setCurrentIndex(0);
    box->setFixedWidth(56);
    return box;
}

// Compares the exact text, so anything typed other than "=", such as "<=", counts as an
// inequality.
bool is_equality(const QComboBox* box) { return box->currentText() == "="; }

// A row of the dialog and the constraint it edits.
struct row {
    QCheckBox* box;
    QComboBox* relation;
    std::uint16_t flag;
    // Index into constraint_set::is_equality for this constraint.
    int slot;
};

}  // namespace

constraints_dialog::constraints_dialog(constraint_set& constraints, QWidget* parent)
    : problem_dialog(parent), constraints_(constraints) {
    setWindowTitle(tr("Список ограничений"));
    linear_ = new QCheckBox(tr("Линейное"));
    quadratic_ = new QCheckBox(tr("Квадратичное"));
    x1_bound_ = new QCheckBox(QStringLiteral("              x1"));
    x2_bound_ = new QCheckBox(QStringLiteral("              x2"));
    // The object names match the numbers edit(i) accepts, so edit(10) and the object named Edit10
    // are the same field.
    const char* const lin_names[4] = {"Edit10", "Edit13", "Edit16", "Edit18"};
    const char* const quad_names[4] = {"Edit5", "Edit8", "Edit19", "Edit20"};
    for (int i = 0; i < 4; ++i) {
        lin_[i] = number_field(QString::fromLatin1(lin_names[i]));
        quad_[i] = number_field(QString::fromLatin1(quad_names[i]));
        combos_[i] = relation_box(QStringLiteral("ComboBox%1").arg(i + 1));
    }
    x1_[0] = number_field(QStringLiteral("Edit1"));
    x1_[1] = number_field(QStringLiteral("Edit30"));
    x2_[0] = number_field(QStringLiteral("Edit2"));
    x2_[1] = number_field(QStringLiteral("Edit31"));
    auto p = [](const char* text) { return formula_piece(QString::fromUtf8(text)); };

    auto* grid = new QGridLayout(this);
    grid->addWidget(linear_, 0, 0);
    grid->addLayout(formula_row({lin_[0], p("x1"), p("+"), lin_[1], p("x2"), p("+"), lin_[2]}), 0, 1);
    grid->addLayout(formula_row({combos_[0], lin_[3]}), 0, 2);
    grid->addWidget(x1_bound_, 1, 0);
    // A bound row has only a coefficient and a value.
    grid->addLayout(formula_row({x1_[0], p("* x1")}), 1, 1);
    grid->addLayout(formula_row({combos_[2], x1_[1]}), 1, 2);
    grid->addWidget(x2_bound_, 2, 0);
    grid->addLayout(formula_row({x2_[0], p("* x2")}), 2, 1);
    grid->addLayout(formula_row({combos_[3], x2_[1]}), 2, 2);
    grid->addWidget(quadratic_, 3, 0);
    grid->addLayout(
        formula_row({quad_[0], p("x1"), p("^"), p("2"), p("+"), quad_[1], p("x2"), p("+"), quad_[2]}), 3, 1);
    grid->addLayout(formula_row({combos_[1], quad_[3]}), 3, 2);
    grid->addWidget(close_button_, 4, 2);
}

// Only 1, 2, 4 and 5 name a box; any other number gives null.
QCheckBox* constraints_dialog::check_box(int i) const {
    switch (i) {
        case 1: return linear_;
        case 2: return quadratic_;
        case 4: return x1_bound_;
        case 5: return x2_bound_;
        default: return nullptr;
    }
}

QLineEdit* constraints_dialog::edit(int i) const {
    switch (i) {
        case 10: return lin_[0];
        case 13: return lin_[1];
        case 16: return lin_[2];
        case 18: return lin_[3];
        case 5: return quad_[0];
        case 8: return quad_[1];
        case 19: return quad_[2];
        case 20: return quad_[3];
        case 1: return x1_[0];
        case 30: return x1_[1];
        case 2: return x2_[0];
        case 31: return x2_[1];
        default: return nullptr;
    }
}

void constraints_dialog::showEvent(QShowEvent* event) {
    const constraint_set& c = constraints_;
    lin_[0]->setText(general_text(c.linear.a));
    lin_[1]->setText(general_text(c.linear.b));
    lin_[2]->setText(general_text(c.linear.c));
    lin_[3]->setText(general_text(c.linear.z));
    x1_[0]->setText(general_text(c.x1_bound.a));
    x1_[1]->setText(general_text(c.x1_bound.c));
    x2_[0]->setText(general_text(c.x2_bound.a));
    x2_[1]->setText(general_text(c.x2_bound.c));
    quad_[0]->setText(general_text(c.quadratic.a));
    quad_[1]->setText(general_text(c.quadratic.b));
    quad_[2]->setText(general_text(c.quadratic.c));
    quad_[3]->setText(general_text(c.quadratic.z));
    // The ticks and relations of the constraints in force (the dialog may
    // have been closed without applying what was ticked in it).
    const row rows[4] = {{linear_, combos_[0], linear_flag, linear_slot},
                         {x1_bound_, combos_[2], x1_bound_flag, x1_bound_slot},
                         {x2_bound_, combos_[3], x2_bound_flag, x2_bound_slot},
                         {quadratic_, combos_[1], quad_flag, quad_slot}};
    for (const row& row : rows) {
        const bool active = (c.active & row.flag) != 0;
        const bool equality = c.is_equality[static_cast<std::size_t>(row.slot)];
        row.box->setChecked(active);
        // The relation is changed only for an active constraint whose box disagrees: index 0 is
        // "=", 1 is "=>". An inactive row keeps whatever relation it last had.
        if (active && is_equality(row.relation) != equality) row.relation->setCurrentIndex(equality ? 0 : 1);
    }
    problem_dialog::showEvent(event);
}

// Every ticked row is read before anything changes, so that a field that is
// not a number cannot leave the constraints half rebuilt.
bool constraints_dialog::apply() {
    struct ticked {
        const QCheckBox* box;
        std::vector<QLineEdit*> fields;
        std::uint16_t flag;
        const QComboBox* relation;
    };
    const ticked rows[4] = {{linear_, {lin_[0], lin_[1], lin_[2], lin_[3]}, linear_flag, combos_[0]},
                            {x1_bound_, {x1_[0], x1_[1]}, x1_bound_flag, combos_[2]},
                            {x2_bound_, {x2_[0], x2_[1]}, x2_bound_flag, combos_[3]},
                            {quadratic_, {quad_[0], quad_[1], quad_[2], quad_[3]}, quad_flag, combos_[1]}};
    std::vector<constraint_entry> entries;
    for (const ticked& row : rows) {
        if (!row.box->isChecked()) continue;
        std::vector<double> v;
        field_error error;
        if (!read_numbers(row.fields, v, error)) {
            // Wraps the reason from read_numbers in the "Введите правильное значение" prefix and
            // stays open on that field.
            refuse_field(this, error.field, tr("Введите правильное значение: %1").arg(error.message));
            return false;
        }
        constraint_entry entry;
        entry.flag = row.flag;
        entry.equality = is_equality(row.relation);
        // A bound: its coefficient into A and its value into C.
        entry.record = v.size() == 4 ? constraint_record{v[0], v[1], v[2], v[3]}
                                     : constraint_record{v[0], 0.0, v[1], 0.0};
        entries.push_back(entry);
    }
    // Unticked rows add no entry, so with nothing ticked set_constraints receives an empty list.
    set_constraints(constraints_, entries);
    return true;
}

}  // namespace relieflab
