#pragma once
// Number texts of the window and its dialogs, in the user's locale (the
// decimal separator of QLocale(), a comma in a Russian locale). A typed
// number may use "." or "," as its decimal separator, whatever the locale.

#include <QString>

namespace relieflab {

// General format: up to 15 significant digits, no trailing zeros.
QString general_text(double v);

// Fixed-point format: the value rounded to `precision` significant digits,
// written with `decimals` digits after the point. A value with more integer
// digits than the precision allows falls back to scientific notation.
QString fixed_text(double v, int precision, int decimals);

// Reads a typed number: blanks around it are allowed, "." or "," is the
// decimal separator. Returns an empty text and sets `out`, or the message
// that says what is wrong with `text` (not a number, not finite, too large
// or too small in magnitude), leaving `out` alone.
QString read_number(const QString& text, double& out);

}  // namespace relieflab
