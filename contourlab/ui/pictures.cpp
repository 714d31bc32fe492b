/*
 * Builds every icon of the program with QPainter and renders the test functions' formulas as
 * images. image_list_icon, program_icon and pointing_hand_icon all go through painted_icon, so
 * each design is written in 16 × 16 units. design() picks the drawing for an icon number; the
 * drawings share pen(), the colour constants and the helpers page, magnifier and contours.
 * formula_picture looks up a markup by resource name, parses it into indexed text, and lowers the
 * font size step by step until the text fits the requested height.
 */
#include "ui/pictures.h"

#include "ui/indexed_text.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace contourlab {

namespace {

// Paints a 16 × 16 design at twice the resolution, so the icon stays crisp
// on dense screens and Qt scales it down elsewhere.
QIcon painted_icon(const std::function<void(QPainter&)>& design) {
    // 32 pixels, so that after scale(2, 2) the design's coordinates 0..16 cover the whole pixmap;
    // the transparent fill keeps undrawn areas see-through.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(2, 2);
    design(p);
    // Painting is ended before the pixmap goes into the icon, so the icon gets every stroke.
    p.end();
    return QIcon(pixmap);
}

QPen pen(const QColor& colour, qreal width = 1.2) {
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Colours shared by the designs, so the icons match one another.
const QColor ink(40, 40, 40);
const QColor paper(250, 250, 245);
const QColor blue(30, 90, 200);
const QColor green(20, 150, 60);
const QColor red(210, 30, 30);

// A sheet with its top right corner cut from (10, 1.5) to (13, 4.5); the two extra lines draw the
// folded flap inside that cut.
void page(QPainter& p) {
    QPainterPath sheet;
    sheet.moveTo(3, 1.5);
    sheet.lineTo(10, 1.5);
    sheet.lineTo(13, 4.5);
    sheet.lineTo(13, 14.5);
    sheet.lineTo(3, 14.5);
    sheet.closeSubpath();
    p.setPen(pen(ink, 1));
    p.setBrush(paper);
    p.drawPath(sheet);
    p.drawLine(QPointF(10, 1.5), QPointF(10, 4.5));
    p.drawLine(QPointF(10, 4.5), QPointF(13, 4.5));
}

// A lens of radius 4.5 around (6.5, 6.5) with a handle toward the lower right; the blue bar makes
// a minus, and `plus` adds the vertical bar.
void magnifier(QPainter& p, bool plus) {
    p.setPen(pen(ink, 1.6));
    p.setBrush(QColor(220, 235, 250));
    p.drawEllipse(QPointF(6.5, 6.5), 4.5, 4.5);
    p.drawLine(QPointF(10, 10), QPointF(14.5, 14.5));
    p.setPen(pen(blue, 1.6));
    p.drawLine(QPointF(4.5, 6.5), QPointF(8.5, 6.5));
    if (plus) p.drawLine(QPointF(6.5, 4.5), QPointF(6.5, 8.5));
}

// Three ellipses around (8, 8), each 1.2·r wide and 0.8·r high times `scale`; with r = 6 and scale
// 1 the outer one spans 7.2 × 4.8 units, so it reaches 0.8 units from the icon's left and right
// edges.
void contours(QPainter& p, qreal scale) {
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(ink, 1));
    for (qreal r : {2.0, 4.0, 6.0}) p.drawEllipse(QPointF(8, 8), r * 1.2 * scale, r * 0.8 * scale);
}

// A number with no case, such as 11, which the enum skips, reaches default, and its icon stays
// fully transparent.
void design(int number, QPainter& p) {
    switch (number) {
        case icon_new: page(p); break;
        case icon_open:
            p.setPen(pen(ink, 1));
            p.setBrush(QColor(240, 200, 90));
            p.drawRect(QRectF(1.5, 4.5, 13, 9));
            p.drawRect(QRectF(1.5, 3, 5, 1.5));
            break;
        case icon_save:
            p.setPen(pen(ink, 1));
            p.setBrush(blue);
            p.drawRect(QRectF(2, 2, 12, 12));
            p.setBrush(paper);
            p.drawRect(QRectF(4.5, 2, 7, 5));
            break;
        case icon_zoom_larger: magnifier(p, true); break;
        case icon_zoom_smaller: magnifier(p, false); break;
        case icon_results:
            p.setPen(pen(ink, 1));
            p.setBrush(paper);
            p.drawRect(QRectF(1.5, 2.5, 13, 11));
            p.fillRect(QRectF(2, 3, 12, 2.5), QColor(190, 200, 215));
            for (qreal y : {5.5, 8.2, 10.9}) p.drawLine(QPointF(1.5, y), QPointF(14.5, y));
            p.drawLine(QPointF(5.5, 2.5), QPointF(5.5, 13.5));
            break;
        case icon_parameters:
            p.setPen(pen(ink, 1.2));
            for (qreal y : {4.0, 8.0, 12.0}) p.drawLine(QPointF(2, y), QPointF(14, y));
            p.setBrush(QColor(240, 170, 40));
            p.drawRect(QRectF(9, 2.5, 3, 3));
            p.drawRect(QRectF(4, 6.5, 3, 3));
            p.drawRect(QRectF(7.5, 10.5, 3, 3));
            break;
        case icon_draw:
            contours(p, 1);
            p.setPen(pen(green, 1));
            p.drawLine(QPointF(8, 1), QPointF(8, 15));
            p.drawLine(QPointF(1, 8), QPointF(15, 8));
            break;
        case icon_step:
            p.setPen(pen(red, 1.6));
            p.drawLine(QPointF(2.5, 12), QPointF(9, 5));
            p.setBrush(red);
            p.drawPolygon(QPolygonF({QPointF(13.5, 1.5), QPointF(11.5, 8), QPointF(7, 3.5)}));
            p.setBrush(ink);
            p.setPen(Qt::NoPen);
            p.drawEllipse(QPointF(2.5, 12.5), 1.8, 1.8);
            break;
        case icon_restart: {
            p.setPen(pen(blue, 1.8));
            p.setBrush(Qt::NoBrush);
            // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock.
            // The arc starts at 100° and sweeps 290° to 30°, leaving the upper right open.
            p.drawArc(QRectF(3, 3, 10, 10), 100 * 16, 290 * 16);
            p.setBrush(blue);
            p.setPen(Qt::NoPen);
            // The arrowhead sits at the top, near the arc's start at 100°, and points right.
            p.drawPolygon(QPolygonF({QPointF(5, 0.5), QPointF(10, 3), QPointF(5, 6)}));
            break;
        }
        case icon_start_point:
            p.setPen(pen(ink, 0.8));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(8, 8), 5.5, 5.5);
            p.setPen(pen(red, 1.8));
            p.drawLine(QPointF(8, 3), QPointF(8, 13));
            p.drawLine(QPointF(3, 8), QPointF(13, 8));
            break;
        case icon_auto:
            p.setPen(pen(ink, 1.2));
            p.setBrush(paper);
            p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
            p.setPen(pen(blue, 1.6));
            p.drawLine(QPointF(8, 8), QPointF(8, 3.5));
            p.drawLine(QPointF(8, 8), QPointF(11, 10));
            break;
        case icon_complete:
            p.setPen(Qt::NoPen);
            p.setBrush(green);
            // Two right-pointing triangles side by side, with no outline.
            p.drawPolygon(QPolygonF({QPointF(1.5, 3), QPointF(8, 8), QPointF(1.5, 13)}));
            p.drawPolygon(QPolygonF({QPointF(8, 3), QPointF(14.5, 8), QPointF(8, 13)}));
            break;
        case icon_compare: {
            // Three paths of different colours from one start to one minimum.
            const QPointF start(2, 13.5), end(13.5, 3);
            const QColor orange(240, 130, 20);
            // Each path goes from the shared start to the shared end through its own bend point.
            const std::pair<QColor, QPointF> paths[] = {{blue, {4, 4}}, {red, {12, 12}}, {orange, {8, 9}}};
            for (const auto& [colour, via] : paths) {
                p.setPen(pen(colour, 1.4));
                p.drawPolyline(QPolygonF({start, via, end}));
            }
            p.setPen(Qt::NoPen);
            p.setBrush(ink);
            p.drawEllipse(start, 1.6, 1.6);
            p.drawEllipse(end, 1.6, 1.6);
            break;
        }
        default: break;
    }
}

// Markups for the names that formula_picture knows. Any other name gives an empty text, which
// formula_picture turns into a null image.
QString formula_markup(const QString& resource_name) {
    if (resource_name == u"SQUARE_FUNC_PICT")
        return QStringLiteral("F(X) = 6x_1^2 − 4x_1x_2 + 3x_2^2 + 4√5(x_1 + 2x_2) + 22");
    if (resource_name == u"BISQUARE_FUNC_PICT")
        return QStringLiteral("F(X) = 6x_1^4 − 4x_1^2x_2^2 + 3x_2^4 − 4√5(x_1^2 + 2x_2^2) + 22");
    if (resource_name == u"ROSENBROCK_FUNC_PICT")
        return QStringLiteral("F(X) = 100(x_1^2 − x_2)^2 + (x_1 − 1)^2");
    return {};
}

}  // namespace

QIcon image_list_icon(int number) {
    return painted_icon([number](QPainter& p) { design(number, p); });
}

QImage formula_picture(const QString& resource_name, int height) {
    const QString markup = formula_markup(resource_name);
    // Heights under 4 are refused because the font loop below never goes under 4 pixels.
    if (markup.isEmpty() || height < 4) return {};
    const indexed_text text = parse_indexed(markup);
    // The largest font whose lowered and raised characters fit the height.
    QFont font(QStringLiteral("DejaVu Sans"));
    // For height 20 the loop tries pixel sizes 20, 19, … and stops at the first whose text is at
    // most 20 high. It also stops after 4 pixels, even when that text is still taller than the
    // height.
    int pixels = height;
    QSize size;
    do {
        font.setPixelSize(pixels--);
        size = indexed_text_size(font, text);
    } while (size.height() > height && pixels > 3);
    // Two pixels of margin on each side of the text; the image keeps exactly `height` rows.
    QImage image(size.width() + 4, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setFont(font);
    p.setPen(Qt::black);
    // Centred vertically: for a 20-pixel image and a text 16 high, the text's top is at row 2.
    draw_indexed_text(p, text, QRect(2, (height - size.height()) / 2, size.width(), size.height()),
                      Qt::white);
    return image;
}

// The program icon: a framed sheet with the contour ellipses and a red path running from a corner
// into their centre (8, 8).
QIcon program_icon() {
    return painted_icon([](QPainter& p) {
        p.setBrush(paper);
        p.setPen(pen(ink, 0.8));
        p.drawRect(QRectF(0.5, 0.5, 15, 15));
        contours(p, 1);
        p.setPen(pen(red, 1.2));
        p.drawPolyline(QPolygonF({QPointF(14, 2), QPointF(10, 6.5), QPointF(8.5, 7.5), QPointF(8, 8)}));
    });
}

// The hand: a rounded palm and a finger stretched to the right.
QIcon pointing_hand_icon() {
    return painted_icon([](QPainter& p) {
        p.setPen(pen(ink, 1));
        p.setBrush(QColor(250, 220, 170));
        p.drawRoundedRect(QRectF(1.5, 5, 7, 7), 2, 2);
        p.drawRoundedRect(QRectF(7, 6, 7.5, 2.5), 1.2, 1.2);
    });
}

}  // namespace contourlab
