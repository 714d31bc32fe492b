/*
 * Converts between doubles and the texts shown in the dialogs. Output uses the default QLocale
 * with group separators turned off, and non-finite values are spelled as NAN, INF or -INF.
 * fixed_text takes the C-locale text from fixed_number_text and swaps its point for the locale's
 * separator. read_number trims the input, lets parse_user_number classify it, and turns each error
 * kind into a translated message quoting the trimmed text.
 */
#include "dialogs/number_text.h"

#include <QCoreApplication>
#include <QLocale>
#include <cmath>

#include "numeric/number_format.h"

namespace relieflab {

namespace {

QLocale user_locale() {
    QLocale locale;
    // Without group separators, 1234567 prints as one run of digits.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

QString non_finite(double v) {
    if (std::isnan(v)) return QStringLiteral("NAN");
    // Any non-finite value that is not NaN is an infinity, and its sign picks INF or -INF.
    return v > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
}

// Swaps the C locale's decimal point for the user's separator.
QString localised(const char* text) {
    QString s = QString::fromLatin1(text);
    // For example, "3.25" becomes "3,25" in a locale whose separator is a comma.
    s.replace(QLatin1Char('.'), user_locale().decimalPoint());
    return s;
}

}  // namespace

QString general_text(double v) {
    if (!std::isfinite(v)) return non_finite(v);
    // The 'g' format with 15 significant digits drops trailing zeros, so 0.1 prints as 0.1 and not
    // as its full binary expansion.
    return user_locale().toString(v, 'g', 15);
}

QString fixed_text(double v, int precision, int decimals) {
    return localised(fixed_number_text(v, precision, decimals).c_str());
}

QString read_number(const QString& text, double& out) {
    const QString shown = text.trimmed();
    switch (parse_user_number(shown.toStdString(), out)) {
        case number_error::none: return {};
        case number_error::not_finite:
            return QCoreApplication::translate("relieflab::NumberText", "«%1» не является конечным числом")
                .arg(shown);
        case number_error::too_large:
            return QCoreApplication::translate("relieflab::NumberText",
                                               "«%1»: число слишком велико по модулю")
                .arg(shown);
        case number_error::too_small:
            return QCoreApplication::translate("relieflab::NumberText", "«%1»: число слишком близко к нулю")
                .arg(shown);
        // not_a_number falls out of the switch to the generic message below.
        case number_error::not_a_number: break;
    }
    return QCoreApplication::translate("relieflab::NumberText", "«%1» не является числом").arg(shown);
}

}  // namespace relieflab
