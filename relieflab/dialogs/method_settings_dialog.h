#pragma once
// The chosen method's own settings: "Параметры доверительной области" (the
// initial radius, the largest radius, eta), "Параметры шага" (the rate, and
// for momentum and Nesterov the momentum) or "Параметры метода Adam" (the
// rate, beta1, beta2, epsilon), each field with its default beside it and a
// button that loads the defaults. Settings that cannot run (see valid()
// in numeric/problem.h) keep the dialog open with the rule they break.

#include <array>

#include "dialogs/dialog_parts.h"
#include "numeric/problem.h"

class QLabel;

namespace relieflab {

class method_settings_dialog final : public problem_dialog {
    Q_OBJECT
public:
    // The fields, in the order of the dialogs' rows.
    enum field_kind { initial_radius, max_radius, eta, rate, momentum, beta1, beta2, epsilon, field_count };

    // Edits the settings in `problem` (not owned; it outlives the dialog).
    explicit method_settings_dialog(problem& problem, QWidget* parent = nullptr);

    // The method whose settings the dialog shows next (one that has some;
    // see has_own_settings).
    void set_method(method_kind method);
    method_kind method() const { return method_; }

    QLineEdit* field(field_kind kind) const { return fields_[kind]; }
    QLabel* label(field_kind kind) const { return labels_[kind]; }
    QPushButton* defaults_button() const { return defaults_; }
    // Whether the chosen method has the field (the dialog shows it).
    bool shows(field_kind kind) const;

protected:
    void showEvent(QShowEvent* event) override;
    bool apply() override;

private:
    // The settings of the chosen method into the fields (those it has).
    void show_settings(const method_settings& settings);

    problem& problem_;
    method_kind method_ = method_kind::trust_region;
    std::array<QLineEdit*, field_count> fields_{};
    std::array<QLabel*, field_count> labels_{};
    std::array<QLabel*, field_count> defaults_texts_{};
    QPushButton* defaults_ = nullptr;
};

}  // namespace relieflab
