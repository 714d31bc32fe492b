/*
 * Turns doubles into text and back in the user's locale, with no group separators. Non-finite
 * values become NAN, INF or -INF. General text goes through QLocale, while fixed text is built
 * with snprintf and then has its point swapped by Localised.
 */
#include "view/number_text.h"

#include <QLocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>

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
  if (!std::isfinite(v)) return NonFinite(v);
  char buf[64];
  // For precision 6, 1234567 reaches 10^6, so it is written with %.5E as 1.23457E+06 and then
  // localised.
  if (v != 0.0 && std::fabs(v) >= std::pow(10.0, precision)) {
    std::snprintf(buf, sizeof buf, "%.*E", precision - 1, v);
    return Localised(buf);
  }
  // Round to `precision` significant digits first, then show `decimals`.
  std::snprintf(buf, sizeof buf, "%.*e", precision - 1, v);
  // For precision 6 and decimals 4, 3.14159265 becomes 3.14159e+00, reads back as 3.14159 and
  // prints as 3.1416.
  const double rounded = std::strtod(buf, nullptr);
  std::snprintf(buf, sizeof buf, "%.*f", decimals, rounded);
  return Localised(buf);
}

bool ParseNumber(const QString& text, double& out) {
  bool ok = false;
  const double v = UserLocale().toDouble(text.trimmed(), &ok);
  if (ok) out = v;
  return ok;
}

}  // namespace relieflab
