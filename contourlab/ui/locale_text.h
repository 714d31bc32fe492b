#pragma once
// Number texts in the user's locale: the decimal point of QLocale() is handed
// to the core's formatter and parser, so a Russian locale reads and writes
// "1,5" and the 80-bit value keeps every digit on the way. Also the texts
// of the core's string table as the window shows them.

#include <QString>

#include <cstdint>
#include <optional>

namespace contourlab {

// The decimal point of the default QLocale ('.' when it is not a single
// ASCII character).
char locale_decimal_point();

// General format with up to 15 significant digits.
QString real_text(long double x);
// A real in the user's locale; none for a text that is not a number or a
// number beyond the extended range (which would read as an infinity).
std::optional<long double> read_real(const QString& text);
std::optional<std::int32_t> read_integer(const QString& text);

// The text of an id of the string table (resources/strings.h) in the
// window's language; with a value, its %1 filled in with it.
QString string_table_text(int id);
QString string_table_text(int id, const QString& value);

}  // namespace contourlab
