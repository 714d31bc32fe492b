#pragma once
// The methods' settings dialogs on Qt: the line-search choice, the simplex
// side prompt and the Nelder-Mead coefficients. The main window keeps one
// object of qt_method_dialogs and passes it to a method's edit_parameters;
// each dialog is created for one call and shown through the interaction
// layer.

#include "methods/method_dialogs.h"

#include <QDialog>
#include <QLineEdit>

#include <optional>

class QButtonGroup;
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

class qt_method_dialogs final : public method_dialogs {
public:
    dialog_result edit_line_search(line_search_settings& settings) override;
    bool ask_positive_real(const std::string& prompt, long double recommended, long double& value) override;
    dialog_result edit_nelder_mead(nelder_mead_settings& settings) override;
};

}  // namespace contourlab
