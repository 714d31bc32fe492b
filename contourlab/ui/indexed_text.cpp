/*
 * Lays out text marked with index and power characters. parse_indexed turns '_' and '^' markup
 * into parallel character and attribute arrays. for_each_run cuts them into runs of equal
 * attribute, and the layout struct gives each run its font and top offset. Drawing and measuring
 * both go through the same layout and runs, so the size reported matches what is drawn.
 */
#include "ui/indexed_text.h"

#include <QColor>
#include <QFontMetrics>
#include <QPainter>
#include <QRect>

#include <algorithm>

namespace contourlab {

namespace {

// Longer texts are drawn and measured only up to this many characters.
constexpr int max_length = 255;

QFont small_font(const QFont& normal) {
    QFont small = normal;
    // A pixel-sized font has no point size, so the two cases shrink different fields, for example
    // 12 px to 8 px or 9 pt to 6 pt, never below 1.
    if (normal.pixelSize() > 0) small.setPixelSize(std::max(1, normal.pixelSize() * 2 / 3));
    else small.setPointSizeF(std::max(1.0, normal.pointSizeF() * 2 / 3));
    return small;
}

// Vertical placement shared by drawing and measuring.
struct layout {
    QFont normal, small;
    int hn, hs;  // height of a normal line; a third of a small line

    explicit layout(const QFont& font)
        : normal(font),
          small(small_font(font)),
          hn(QFontMetrics(normal).height()),
          hs(QFontMetrics(small).height() / 3) {}

    // With a normal line of 18 and a small line of 12 (hs 4), indices start at 14, powers at 0 and
    // normal runs at 4.
    int top_of(char attribute) const {
        switch (attribute) {
            case indexed_text::index: return hn - hs;
            case indexed_text::power: return 0;
            default: return hs;
        }
    }
    const QFont& font_of(char attribute) const { return attribute == indexed_text::normal ? normal : small; }
};

// Calls visit(run, attribute) for each run of equal attributes.
template <typename Visit>
void for_each_run(const indexed_text& text, Visit visit) {
    // The shortest of the two arrays and the cap bounds the walk, so mismatched arrays are never
    // read past their ends.
    const int length = std::min<int>(
        {static_cast<int>(text.text.size()), static_cast<int>(text.attributes.size()), max_length});
    int begin = 0;
    while (begin < length) {
        int end = begin + 1;
        while (end < length && text.attributes[end] == text.attributes[begin]) ++end;
        visit(text.text.mid(begin, end - begin), text.attributes[begin]);
        begin = end;
    }
}

}  // namespace

indexed_text parse_indexed(const QString& markup) {
    indexed_text result;
    // A marker marks only the next character, a later marker overrides an earlier one, and a
    // trailing marker is dropped: "x_12" lowers only '1'.
    char pending = indexed_text::normal;
    for (const QChar c : markup) {
        if (c == u'_' || c == u'^') {
            pending = c == u'_' ? indexed_text::index : indexed_text::power;
            continue;
        }
        result.text.append(c);
        result.attributes.append(pending);
        pending = indexed_text::normal;
    }
    return result;
}

int draw_indexed_text(QPainter& painter, const indexed_text& text, const QRect& rect,
                      const QColor& background) {
    const QFont saved = painter.font();
    const layout l(saved);
    int width = 0;
    for_each_run(text, [&](const QString& run, char attribute) {
        const QFont& font = l.font_of(attribute);
        const QFontMetrics metrics(font);
        const int w = metrics.horizontalAdvance(run);
        const QPoint top_left(rect.left() + width, rect.top() + l.top_of(attribute));
        // The background covers the run's advance by its own font's line height, starting at the
        // run's top.
        painter.fillRect(QRect(top_left, QSize(w, metrics.height())), background);
        painter.setFont(font);
        // drawText takes a baseline, hence the ascent below the run's top.
        painter.drawText(top_left + QPoint(0, metrics.ascent()), run);
        width += w;
    });
    painter.setFont(saved);
    return width;
}

QSize indexed_text_size(const QFont& font, const indexed_text& text) {
    const layout l(font);
    int width = 0, height = 0;
    for_each_run(text, [&](const QString& run, char attribute) {
        const QFontMetrics metrics(l.font_of(attribute));
        width += metrics.horizontalAdvance(run);
        // The height is the lowest bottom of any run, measured from the rectangle's top.
        height = std::max(height, l.top_of(attribute) + metrics.height());
    });
    return {width, height};
}

}  // namespace contourlab
