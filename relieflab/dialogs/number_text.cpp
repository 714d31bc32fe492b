#include "dialogs/number_text.h"

#include <QCoreApplication>
#include <QLocale>
#include <cmath>

#include "numeric/number_format.h"

namespace relieflab {

namespace {

QLocale UserLocale() {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

QString NonFinite(double v) {
    if (std::isnan(v)) return QStringLiteral("NAN");
    return v > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
}

// Swaps the C locale's decimal point for the user's separator.
QString Localised(const char* text) {
    QString s = QString::fromLatin1(text);
    s.replace(QLatin1Char('.'), UserLocale().decimalPoint());
    return s;
}

}  // namespace

QString GeneralText(double v) {
    if (!std::isfinite(v)) return NonFinite(v);
    return UserLocale().toString(v, 'g', 15);
}

QString FixedText(double v, int precision, int decimals) {
    return Localised(FixedNumberText(v, precision, decimals).c_str());
}

QString ReadNumber(const QString& text, double& out) {
    const QString shown = text.trimmed();
    switch (ParseUserNumber(shown.toStdString(), out)) {
        case NumberError::None: return {};
        case NumberError::NotFinite:
            return QCoreApplication::translate("relieflab::NumberText", "«%1» не является конечным числом")
                .arg(shown);
        case NumberError::TooLarge:
            return QCoreApplication::translate("relieflab::NumberText",
                                               "«%1»: число слишком велико по модулю")
                .arg(shown);
        case NumberError::TooSmall:
            return QCoreApplication::translate("relieflab::NumberText", "«%1»: число слишком близко к нулю")
                .arg(shown);
        case NumberError::NotANumber: break;
    }
    return QCoreApplication::translate("relieflab::NumberText", "«%1» не является числом").arg(shown);
}

}  // namespace relieflab
