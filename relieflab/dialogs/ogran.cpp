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

QComboBox* RelationBox(const QString& name) {
    auto* box = new QComboBox;
    box->setObjectName(name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems({QStringLiteral("="), QStringLiteral("=>")});
    box->setCurrentIndex(0);
    box->setFixedWidth(56);
    return box;
}

std::uint8_t IsEquality(const QComboBox* box) { return box->currentText() == "=" ? 1 : 0; }

// A row of the dialog and the constraint it edits.
struct Row {
    QCheckBox* box;
    QComboBox* relation;
    std::uint16_t flag;
    int slot;
};

}  // namespace

TFOgr::TFOgr(QWidget* parent) : ProblemDialog(parent) {
    setWindowTitle(tr("Список ограничений"));
    linear_ = new QCheckBox(tr("Линейное"));
    quadratic_ = new QCheckBox(tr("Квадратичное"));
    x1_bound_ = new QCheckBox(QStringLiteral("              x1"));
    x2_bound_ = new QCheckBox(QStringLiteral("              x2"));
    const char* const lin_names[4] = {"Edit10", "Edit13", "Edit16", "Edit18"};
    const char* const quad_names[4] = {"Edit5", "Edit8", "Edit19", "Edit20"};
    for (int i = 0; i < 4; ++i) {
        lin_[i] = NumberField(QString::fromLatin1(lin_names[i]));
        quad_[i] = NumberField(QString::fromLatin1(quad_names[i]));
        combos_[i] = RelationBox(QStringLiteral("ComboBox%1").arg(i + 1));
    }
    x1_[0] = NumberField(QStringLiteral("Edit1"));
    x1_[1] = NumberField(QStringLiteral("Edit30"));
    x2_[0] = NumberField(QStringLiteral("Edit2"));
    x2_[1] = NumberField(QStringLiteral("Edit31"));
    auto P = [](const char* text) { return FormulaPiece(QString::fromUtf8(text)); };

    auto* grid = new QGridLayout(this);
    grid->addWidget(linear_, 0, 0);
    grid->addLayout(FormulaRow({lin_[0], P("x1"), P("+"), lin_[1], P("x2"), P("+"), lin_[2]}), 0, 1);
    grid->addLayout(FormulaRow({combos_[0], lin_[3]}), 0, 2);
    grid->addWidget(x1_bound_, 1, 0);
    grid->addLayout(FormulaRow({x1_[0], P("* x1")}), 1, 1);
    grid->addLayout(FormulaRow({combos_[2], x1_[1]}), 1, 2);
    grid->addWidget(x2_bound_, 2, 0);
    grid->addLayout(FormulaRow({x2_[0], P("* x2")}), 2, 1);
    grid->addLayout(FormulaRow({combos_[3], x2_[1]}), 2, 2);
    grid->addWidget(quadratic_, 3, 0);
    grid->addLayout(
        FormulaRow({quad_[0], P("x1"), P("^"), P("2"), P("+"), quad_[1], P("x2"), P("+"), quad_[2]}), 3, 1);
    grid->addLayout(FormulaRow({combos_[1], quad_[3]}), 3, 2);
    grid->addWidget(close_button_, 4, 2);

    LinearConstraint = StartLinearConstraint;
    X1Bound = StartX1Bound;
    X2Bound = StartX2Bound;
    QuadConstraint = StartQuadConstraint;
}

QCheckBox* TFOgr::CheckBox(int i) const {
    switch (i) {
        case 1: return linear_;
        case 2: return quadratic_;
        case 4: return x1_bound_;
        case 5: return x2_bound_;
        default: return nullptr;
    }
}

QLineEdit* TFOgr::Edit(int i) const {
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

void TFOgr::showEvent(QShowEvent* event) {
    lin_[0]->setText(GeneralText(LinearConstraint.A));
    lin_[1]->setText(GeneralText(LinearConstraint.B));
    lin_[2]->setText(GeneralText(LinearConstraint.C));
    lin_[3]->setText(GeneralText(LinearConstraint.Z));
    x1_[0]->setText(GeneralText(X1Bound.A));
    x1_[1]->setText(GeneralText(X1Bound.C));
    x2_[0]->setText(GeneralText(X2Bound.A));
    x2_[1]->setText(GeneralText(X2Bound.C));
    quad_[0]->setText(GeneralText(QuadConstraint.A));
    quad_[1]->setText(GeneralText(QuadConstraint.B));
    quad_[2]->setText(GeneralText(QuadConstraint.C));
    quad_[3]->setText(GeneralText(QuadConstraint.Z));
    // The ticks and relations of the constraints in force (the dialog may
    // have been closed without applying what was ticked in it).
    const Row rows[4] = {{linear_, combos_[0], LinearFlag, LinearSlot},
                         {x1_bound_, combos_[2], X1BoundFlag, X1BoundSlot},
                         {x2_bound_, combos_[3], X2BoundFlag, X2BoundSlot},
                         {quadratic_, combos_[1], QuadFlag, QuadSlot}};
    for (const Row& row : rows) {
        const bool active = (ConstraintFlags & row.flag) != 0;
        row.box->setChecked(active);
        if (active && IsEquality(row.relation) != ConstraintIsEquality[row.slot])
            row.relation->setCurrentIndex(ConstraintIsEquality[row.slot] == 1 ? 0 : 1);
    }
    ProblemDialog::showEvent(event);
}

// Every ticked row is read before anything changes, so that a field that is
// not a number cannot leave the constraints half rebuilt.
bool TFOgr::Apply() {
    struct Ticked {
        const QCheckBox* box;
        std::vector<QLineEdit*> fields;
        std::uint16_t flag;
        const QComboBox* relation;
    };
    const Ticked rows[4] = {{linear_, {lin_[0], lin_[1], lin_[2], lin_[3]}, LinearFlag, combos_[0]},
                            {x1_bound_, {x1_[0], x1_[1]}, X1BoundFlag, combos_[2]},
                            {x2_bound_, {x2_[0], x2_[1]}, X2BoundFlag, combos_[3]},
                            {quadratic_, {quad_[0], quad_[1], quad_[2], quad_[3]}, QuadFlag, combos_[1]}};
    std::vector<ConstraintEntry> entries;
    for (const Ticked& row : rows) {
        if (!row.box->isChecked()) continue;
        std::vector<double> v;
        FieldError error;
        if (!ReadNumbers(row.fields, v, error)) {
            RefuseField(this, error.field, tr("Введите правильное значение: %1").arg(error.message));
            return false;
        }
        ConstraintEntry entry;
        entry.Flag = row.flag;
        entry.Equality = IsEquality(row.relation) == 1;
        // A bound: its coefficient into A and its value into C.
        entry.Record =
            v.size() == 4 ? TConstraint{v[0], v[1], v[2], v[3]} : TConstraint{v[0], 0.0, v[1], 0.0};
        entries.push_back(entry);
    }
    SetConstraints(entries);
    return true;
}

}  // namespace relieflab
