#include "ui/locale_text.h"

#include "resources/strings.h"
#include "task/number_text.h"

#include <QLocale>

#include <cmath>

namespace contourlab {

char locale_decimal_point() {
    const QString point = QLocale().decimalPoint();
    if (point.size() != 1 || point[0].unicode() > 0x7f) return '.';
    return static_cast<char>(point[0].unicode());
}

QString real_text(long double x) { return QString::fromStdString(format_general(x, locale_decimal_point())); }

std::optional<long double> read_real(const QString& text) {
    // A number beyond the extended range reads as an infinity: it is not a
    // value any setting can take.
    const auto x = parse_real(text.toStdString(), locale_decimal_point());
    if (x && !std::isfinite(*x)) return std::nullopt;
    return x;
}

std::optional<std::int32_t> read_integer(const QString& text) { return parse_int32(text.toStdString()); }

QString string_table_text(int id) { return QString::fromStdString(load_string(id)); }

QString string_table_text(int id, const QString& value) { return string_table_text(id).arg(value); }

}  // namespace contourlab
