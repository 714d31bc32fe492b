#pragma once
// Texts with lowered (index) and raised (power) characters, as in "x₁" or
// "x²", drawn with a smaller copy of the painter's font. Used for the step
// table's headings and the formula pictures of the functions.

#include <QByteArray>
#include <QFont>
#include <QSize>
#include <QString>

class QColor;
class QPainter;
class QRect;

namespace contourlab {

// One attribute per character: 0 normal, 1 index (small, lowered),
// 2 power (small, raised). At most 255 characters.
struct indexed_text {
    enum attribute : char { normal = 0, index = 1, power = 2 };
    QString text;
    QByteArray attributes;
};

// Reads a markup in which '_' makes the next character an index and '^' a
// power: "F(x_1, x_2)", "6x_1^2".
indexed_text parse_indexed(const QString& markup);

// Draws the text from the rectangle's top-left corner, run by run of equal
// attributes, each run on an opaque background of `background` in the
// painter's font (normal runs) or in a font two thirds its size (index and
// power runs). Normal runs stand a third of a small line below the top,
// indices end a third of a small line above the normal line's bottom,
// powers start at the top. Returns the width drawn, in pixels; the
// painter's font is left as it was.
int draw_indexed_text(QPainter& painter, const indexed_text& text, const QRect& rect,
                      const QColor& background);

// The size draw_indexed_text covers for the text in the font.
QSize indexed_text_size(const QFont& font, const indexed_text& text);

}  // namespace contourlab
