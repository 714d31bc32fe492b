#pragma once
// The methods' settings dialogs on Qt: the line-search choice, the simplex
// side prompt, the Nelder-Mead coefficients, the trust region, the fixed
// step (with or without momentum) and Adam. The main window keeps one
// object of qt_method_dialogs and passes it to a method's edit_parameters;
// each dialog is created for one call and shown through the interaction
// layer.

#include "methods/method_dialogs.h"

#include <QDialog>
#include <QLineEdit>

#include <optional>
#include <string>
#include <vector>

class QButtonGroup;
class QFormLayout;
class QLabel;
class QSpinBox;

namespace contourlab {

// The result code of a settings dialog closed with "&По умолчанию".
inline constexpr int defaults_result = 2;

// An edit holding a real. When it loses the focus to another control of its
// window, a text that is not a number is reported ("Некорректный символ!")
// and the focus comes back; value() is the last number it held.
class real_edit : public QLineEdit {
    Q_OBJECT
public:
    explicit real_edit(long double value, QWidget* parent = nullptr);
    long double value() const { return value_; }
    // Reads the text; on failure reports it and takes the focus back.
    bool validate();

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    long double value_;
};

// "Выбор метода одномерного поиска".
class line_search_dialog : public QDialog {
    Q_OBJECT
public:
    explicit line_search_dialog(const line_search_settings& settings, QWidget* parent = nullptr);
    line_search_settings settings() const;

    QButtonGroup* kind;  // ids 0, 1, 2 = search_kind; owned by the dialog
    QLabel* segments_label;
    QSpinBox* segments;
    QLabel* tolerance_label;
    real_edit* tolerance;

public slots:
    void accept() override;

private:
    void enable_boxes();
};

// "Коэффициенты метода Нелдера-Мида".
class nelder_mead_dialog : public QDialog {
    Q_OBJECT
public:
    explicit nelder_mead_dialog(const nelder_mead_settings& settings, QWidget* parent = nullptr);
    nelder_mead_settings settings() const;

    real_edit* alpha_box;
    real_edit* beta_box;
    real_edit* gamma_box;
    real_edit* side_box;

public slots:
    void accept() override;
};

// A dialog of real settings, one box each under its label, with OK, "Отмена"
// and "&По умолчанию". OK reads every box and then asks the subclass
// whether the values go together; if not, `rule` is shown and the dialog
// stays open.
class real_settings_dialog : public QDialog {
    Q_OBJECT
public:
    real_settings_dialog(const QString& title, QWidget* parent);

public slots:
    void accept() override;

protected:
    // A box under `label` with the tooltip `hint`, showing `value`.
    real_edit* add_box(const QString& label, const QString& hint, long double value);
    // Ends the form: the buttons, and F1 on the page of the method.
    void finish(const std::string& page);
    // Whether the boxes' values can be taken, and the message that says
    // what they must satisfy.
    virtual bool values_valid() const = 0;
    virtual QString rule() const = 0;

private:
    QFormLayout* form_;
    std::vector<real_edit*> boxes_;
};

// "Параметры доверительной области".
class trust_region_dialog : public real_settings_dialog {
    Q_OBJECT
public:
    explicit trust_region_dialog(const trust_region_settings& settings, QWidget* parent = nullptr);
    trust_region_settings settings() const;

    real_edit* initial_radius_box;
    real_edit* max_radius_box;
    real_edit* eta_box;

protected:
    bool values_valid() const override { return valid(settings()); }
    QString rule() const override;
};

// "Параметры шага": the rate, and with `with_momentum` the momentum.
class fixed_step_dialog : public real_settings_dialog {
    Q_OBJECT
public:
    fixed_step_dialog(const fixed_step_settings& settings, bool with_momentum, QWidget* parent = nullptr);
    fixed_step_settings settings() const;

    real_edit* rate_box;
    real_edit* momentum_box;  // null without the momentum

protected:
    bool values_valid() const override { return valid(settings()); }
    QString rule() const override;

private:
    long double momentum_;  // kept when there is no box
};

// "Параметры метода Adam".
class adam_dialog : public real_settings_dialog {
    Q_OBJECT
public:
    explicit adam_dialog(const adam_settings& settings, QWidget* parent = nullptr);
    adam_settings settings() const;

    real_edit* rate_box;
    real_edit* beta1_box;
    real_edit* beta2_box;
    real_edit* epsilon_box;

protected:
    bool values_valid() const override { return valid(settings()); }
    QString rule() const override;
};

class qt_method_dialogs final : public method_dialogs {
public:
    dialog_result edit_line_search(line_search_settings& settings) override;
    bool ask_positive_real(const std::string& prompt, long double recommended, long double& value) override;
    dialog_result edit_nelder_mead(nelder_mead_settings& settings) override;
    dialog_result edit_trust_region(trust_region_settings& settings) override;
    dialog_result edit_fixed_step(fixed_step_settings& settings, bool with_momentum) override;
    dialog_result edit_adam(adam_settings& settings) override;
};

}  // namespace contourlab
