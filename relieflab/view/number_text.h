#pragma once
// Number texts of the window and its dialogs, in the user's locale (the
// decimal separator of QLocale(), a comma in a Russian locale), both ways.

#include <QString>

namespace relieflab {

// General format: up to 15 significant digits, no trailing zeros.
QString GeneralText(double v);

// Fixed-point format: the value rounded to `precision` significant digits,
// written with `decimals` digits after the point. A value with more integer
// digits than the precision allows falls back to scientific notation.
QString FixedText(double v, int precision, int decimals);

// Reads a number written with the locale's decimal separator; surrounding
// blanks are allowed. Returns false (and leaves `out` alone) when the text
// is not a number.
bool ParseNumber(const QString& text, double& out);

}  // namespace relieflab
