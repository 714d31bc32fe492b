/*
 * Builds a grid of four constraint rows (linear, the x1 and x2 bounds, quadratic), each with a
 * tick, a relation box and number fields, and ties every row to a flag and a slot of a
 * constraint_set. showEvent copies the set's records, active flags and relations into the rows.
 * apply reads every ticked row and hands the collected entries to set_constraints only when all of
 * their fields parse. The public accessors find a row by its flag through row_for.
 */
#include "dialogs/constraints_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>

#include "dialogs/number_text.h"

namespace relieflab {

namespace {

// The box is editable, but typing never adds an item, so any text other than exactly "=" counts as
// an inequality in is_equality. Index 0 is "=" and index 1 is "=>", which showEvent relies on when
// it sets the relation.
QComboBox* relation_box(const QString& name) {
    auto* box = new QComboBox;
    box->setObjectName(name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems({QStringLiteral("="), QStringLiteral("=>")});
    box->setCurrentIndex(0);
    box->setFixedWidth(56);
    return box;
}

bool is_equality(const QComboBox* box) { return box->currentText() == "="; }

// The fields of a record that a row shows: A, B, C, Z, or a bound's
// coefficient (A) and value (C).
std::vector<double> shown_numbers(const constraint_record& r, bool bound) {
    // A bound row has only two fields, so it shows A and C; the B and Z of a bound's record are
    // not shown.
    if (bound) return {r.a, r.c};
    return {r.a, r.b, r.c, r.z};
}

}  // namespace

constraints_dialog::constraints_dialog(constraint_set& constraints, QWidget* parent)
    : problem_dialog(parent), constraints_(constraints) {
    setWindowTitle(tr("Список ограничений"));
    struct named {
        std::uint16_t flag;
        int slot;
        QString tick;
        const char* name;
        const char* letters;
    };
    // The entries are in the same order as rows_, so names[i] fills rows_[i]. The letters give
    // both the number of fields and their object names, e.g. "linear_a" to "linear_z", or
    // "x1_bound_a" and "x1_bound_c".
    const named names[4] = {
        {linear_flag, linear_slot, tr("Линейное"), "linear", "abcz"},
        {x1_bound_flag, x1_bound_slot, QStringLiteral("              x1"), "x1_bound", "ac"},
        {x2_bound_flag, x2_bound_slot, QStringLiteral("              x2"), "x2_bound", "ac"},
        {quadratic_flag, quadratic_slot, tr("Квадратичное"), "quadratic", "abcz"}};
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const named& n = names[i];
        row& r = rows_[i];
        r.flag = n.flag;
        r.slot = n.slot;
        r.tick = new QCheckBox(n.tick);
        r.relation = relation_box(QStringLiteral("%1_relation").arg(QLatin1String(n.name)));
        for (const char* letter = n.letters; *letter; ++letter)
            r.fields.push_back(
                number_field(QStringLiteral("%1_%2").arg(QLatin1String(n.name)).arg(QChar(*letter))));
    }
    // The last field of each row (Z, or a bound's value) is left out of its formula; the grid's
    // third column shows it after the relation box.
    auto p = [](const char* text) { return formula_piece(QString::fromUtf8(text)); };
    const auto& lin = rows_[0].fields;
    const auto& x1 = rows_[1].fields;
    const auto& x2 = rows_[2].fields;
    const auto& quad = rows_[3].fields;
    QHBoxLayout* formulas[4] = {
        formula_row({lin[0], p("x1"), p("+"), lin[1], p("x2"), p("+"), lin[2]}),
        formula_row({x1[0], p("* x1")}),
        formula_row({x2[0], p("* x2")}),
        formula_row({quad[0], p("x1"), p("^"), p("2"), p("+"), quad[1], p("x2"), p("+"), quad[2]}),
    };
    auto* grid = new QGridLayout(this);
    for (int i = 0; i < 4; ++i) {
        const row& r = rows_[static_cast<std::size_t>(i)];
        grid->addWidget(r.tick, i, 0);
        grid->addLayout(formulas[i], i, 1);
        grid->addLayout(formula_row({r.relation, r.fields.back()}), i, 2);
    }
    // The base class creates the close button; here it is only placed, below the relation column.
    grid->addWidget(close_button_, 4, 2);
}

// A linear search over the four rows. An unknown flag yields null, which the accessors below pass
// on.
const constraints_dialog::row* constraints_dialog::row_for(std::uint16_t flag) const {
    for (const row& r : rows_)
        if (r.flag == flag) return &r;
    return nullptr;
}

QCheckBox* constraints_dialog::tick(std::uint16_t flag) const {
    const row* r = row_for(flag);
    return r ? r->tick : nullptr;
}

QComboBox* constraints_dialog::relation(std::uint16_t flag) const {
    const row* r = row_for(flag);
    return r ? r->relation : nullptr;
}

QLineEdit* constraints_dialog::field(std::uint16_t flag, int i) const {
    const row* r = row_for(flag);
    // An index out of range also gives null, e.g. i = 2 for a bound, which has two fields.
    if (!r || i < 0 || i >= static_cast<int>(r->fields.size())) return nullptr;
    return r->fields[static_cast<std::size_t>(i)];
}

void constraints_dialog::showEvent(QShowEvent* event) {
    for (const row& r : rows_) {
        // The field count tells a bound row apart: two fields select A and C.
        const std::vector<double> numbers = shown_numbers(constraints_.record(r.slot), r.fields.size() == 2);
        for (std::size_t i = 0; i < numbers.size(); ++i) r.fields[i]->setText(general_text(numbers[i]));
        // The ticks and relations of the constraints in force (the dialog may
        // have been closed without applying what was ticked in it).
        const bool active = (constraints_.active & r.flag) != 0;
        const bool equality = constraints_.is_equality[static_cast<std::size_t>(r.slot)];
        r.tick->setChecked(active);
        // Index 0 is "=" and index 1 is "=>". An inactive row keeps whatever relation text it last
        // had.
        if (active && is_equality(r.relation) != equality) r.relation->setCurrentIndex(equality ? 0 : 1);
    }
    problem_dialog::showEvent(event);
}

// Every ticked row is read before anything changes, so that a field that is
// not a number cannot leave the constraints half rebuilt.
bool constraints_dialog::apply() {
    std::vector<constraint_entry> entries;
    for (const row& r : rows_) {
        if (!r.tick->isChecked()) continue;
        std::vector<double> v;
        field_error error;
        // This stops at the first ticked row with a bad field. Nothing has been changed yet, and
        // the dialog stays open.
        if (!read_numbers(r.fields, v, error)) {
            refuse_field(error.field, tr("Введите правильное значение: %1").arg(error.message));
            return false;
        }
        constraint_entry entry;
        entry.flag = r.flag;
        entry.equality = is_equality(r.relation);
        // A bound: its coefficient into A and its value into C.
        entry.record = v.size() == 4 ? constraint_record{v[0], v[1], v[2], v[3]}
                                     : constraint_record{v[0], 0.0, v[1], 0.0};
        entries.push_back(entry);
    }
    // Unticked rows add no entry, so the constraints set afterwards are exactly the ticked ones.
    // E.g. ticking only the x1 bound with fields 1 and 5 passes one entry with A = 1 and C = 5.
    set_constraints(constraints_, entries);
    return true;
}

}  // namespace relieflab
