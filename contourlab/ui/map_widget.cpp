/*
 * Shows the map view's picture and paints over it the marks that belong to the screen and the
 * saved picture, and turns mouse input into signals. paintEvent draws the picture as is, scaled up
 * to the widget, or shifted during a pan drag, then calls paint_marks. paint_marks draws rings at
 * the known minima and the highlight, then the axis ticks, then the corner legend. shown_image
 * runs the same paint_marks on a copy of the picture, so a saved picture matches the screen. A
 * press sets drag_, moves update dragged_to_, and the release turns the gesture into a click, a
 * pan or a rectangle using click_slop.
 */
#include "ui/map_widget.h"

#include "plot/draw/qt_map_view.h"
#include "task/known_minima.h"

#include <QContextMenuEvent>
#include <QImage>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace contourlab {

namespace {

// A press that moves less than this (in pixels) is a click, not a drag.
constexpr int click_slop = 4;

// A round step for about `count` ticks across `span`: 1, 2 or 5 times a
// power of ten.
long double tick_step(long double span, int count) {
    // Example: span 0.8 and count 5 give raw 0.16 and power 0.1, so m is 1.6 and the step is 0.2;
    // span 7 gives m 1.4 and step 1; span 30 gives m 6 and step 5.
    const long double raw = span / count;
    const long double power = std::pow(10.0L, std::floor(std::log10(raw)));
    const long double m = raw / power;
    return (m < 1.5L ? 1 : m < 3.5L ? 2 : m < 7.5L ? 5 : 10) * power;
}

}  // namespace

// Mouse tracking makes mouseMoveEvent, and so mouse_moved, fire without a button held. Every
// paintEvent path covers the area it repaints, which is what the opaque-paint attribute relies on.
map_widget::map_widget(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void map_widget::set_picture(const QImage* picture) {
    picture_ = picture;
    update();
}

void map_widget::set_highlight(std::optional<point2> point) {
    highlight_ = point;
    update();
}

void map_widget::set_legend_shown(bool on) {
    legend_shown_ = on;
    update();
    // legend_changed is emitted on every call, even when the value did not change.
    emit legend_changed();
}

void map_widget::set_legend_beside(bool beside) {
    // Unlike set_legend_shown, an unchanged value returns without a repaint.
    if (beside == legend_beside_) return;
    legend_beside_ = beside;
    update();
}

std::optional<QPoint> map_widget::widget_point(point2 p, int side) const {
    // None when there is no view or its drawer has no area, when the transform throws, or when the
    // pixel lands more than 100000 pixels from the origin. The caller then skips the mark.
    if (!view_ || view_->drawer().area_size() == 0) return std::nullopt;
    try {
        const pixel at = view_->transform().with_side(side).to_pixel(p.x1, p.x2);
        if (std::abs(at.x) > 100000 || std::abs(at.y) > 100000) return std::nullopt;
        return QPoint(at.x, at.y);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void map_widget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (!picture_ || picture_->isNull()) {
        painter.fillRect(event->rect(), palette().base());
        return;
    }
    // While panning, only the shifted picture is drawn, without ticks, rings or legend. Example:
    // pressed at (100,100) and dragged to (130,90), the picture is drawn with its corner at
    // (30,-10).
    if (drag_ == drag::pan) {
        // The picture follows the pointer until the new region is drawn.
        painter.fillRect(rect(), palette().window());
        painter.drawImage(QRect(dragged_to_ - pressed_at_, size()), *picture_);
        return;
    }
    // At the same size, only the exposed part of the picture is copied.
    if (picture_->size() == size()) {
        painter.drawImage(event->rect(), *picture_, event->rect());
    } else {
        // Larger than the picture: nearest-neighbour scaling keeps every line
        // whole, each map pixel one sharp block.
        painter.drawImage(rect(), *picture_);
    }
    // The widget's width is used as the side of the square picture for the marks.
    paint_marks(painter, width());
    // The dashed frame shows only after the pointer has moved more than click_slop (Manhattan
    // distance), so a plain click draws none; a move of (3,1) is still a click.
    if (drag_ == drag::rectangle && (dragged_to_ - pressed_at_).manhattanLength() > click_slop) {
        painter.setPen(QPen(QColor(tick_colour), 1, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(pressed_at_, dragged_to_).normalized());
    }
}

QImage map_widget::shown_image() const {
    if (!picture_ || picture_->isNull()) return {};
    // The copy keeps the view's own bitmap free of marks. The widget's font is set so the tick
    // numbers match the screen.
    QImage image = picture_->copy();
    QPainter painter(&image);
    painter.setFont(font());
    paint_marks(painter, image.width());
    return image;
}

void map_widget::paint_marks(QPainter& painter, int side) const {
    // Only over a map: a blank picture has no region to speak of.
    if (!view_ || !view_->shows_map()) return;
    // save and restore leave the caller's painter as it was. The highlight ring (radius 8) is
    // drawn after the minima rings (radius 5), so it stays on top; the legend is drawn last, over
    // the ticks.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(minimum_colour), 2));
    for (const point2& m : known_minima(view_->drawer().descriptor()))
        if (const auto at = widget_point(m, side)) painter.drawEllipse(*at, 5, 5);
    if (highlight_)
        if (const auto at = widget_point(*highlight_, side)) {
            painter.setPen(QPen(QColor(highlight_colour), 2));
            painter.drawEllipse(*at, 8, 8);
        }
    paint_ticks(painter, side);
    if (legend_shown_) paint_legend(painter, side);
    painter.restore();
}

void map_widget::paint_ticks(QPainter& painter, int side) const {
    const map_transform t = view_->transform().with_side(side);
    const long double s = t.area(), w = side;
    // No ticks when the world area is not positive or the picture is under 50 pixels.
    if (!(s > 0) || w < 50) return;
    // The world coordinates at the picture's edges (task/map_transform.h).
    const long double left = -s / 2 - t.offset().x1 + t.centre().x1;
    const long double top = s / 2 + t.offset().x2 + t.centre().x2;
    // Example: s = 10 with no offset or centre gives step 2 and left = -5, so the bottom ticks
    // fall at -4, -2, 0, 2 and 4; at w = 500, -4 sits at x = 50.
    const long double step = tick_step(s, 5);
    if (!(step > 0) || !std::isfinite(step)) return;
    const QFontMetrics metrics = painter.fontMetrics();
    const QLocale locale;
    const auto text_of = [&](long double v) {
        // Repeated additions of step can leave a tiny residue where 0 belongs; such a value is
        // printed as 0.
        if (std::fabs(v) < step * 1e-6L) v = 0;
        return locale.toString(double(v), 'g', 6);
    };
    // The green axes' rows and columns: a number is not written over them.
    const QPoint axes = view_->axes_at(side);
    const int axis_column = axes.x(), axis_row = axes.y();
    // The numbers on the window colour, so that dense lines do not hide them.
    const QColor background = palette().window().color();
    painter.setPen(QColor(tick_colour));
    // The bottom edge runs from the first multiple of step at or right of left.
    for (long double v = std::ceil(left / step) * step; v <= left + s; v += step) {
        const int x = int(std::lround((v - left) * w / s));
        if (x == axis_column) continue;  // the axis is its own tick
        painter.drawLine(x, side - 1, x, side - 6);
        const QString text = text_of(v);
        const int tw = metrics.horizontalAdvance(text);
        const QRect box(x - tw / 2, side - 7 - metrics.height(), tw, metrics.height());
        // The tick is kept but its number is dropped when the label box would leave the picture or
        // come within 2 pixels of the axis column.
        if (box.left() < 2 || box.right() > side - 3) continue;
        if (box.left() - 2 <= axis_column && axis_column <= box.right() + 2) continue;
        painter.fillRect(box.adjusted(-1, 0, 1, 0), background);
        painter.drawText(box, Qt::AlignCenter, text);
    }
    // The left edge runs downward from the top; y grows as v falls.
    for (long double v = std::floor(top / step) * step; v >= top - s; v -= step) {
        const int y = int(std::lround((top - v) * w / s));
        if (y == axis_row) continue;
        painter.drawLine(0, y, 5, y);
        const QString text = text_of(v);
        // Above its tick, not beside it: a horizontal tick before a number
        // would read as its minus sign.
        const QRect box(2, y - 1 - metrics.height(), metrics.horizontalAdvance(text), metrics.height());
        // The left numbers stop above the band at the bottom where the horizontal numbers stand.
        if (box.top() < 2 || box.bottom() > side - metrics.height() - 9) continue;
        if (box.top() - 2 <= axis_row && axis_row <= box.bottom() + 2) continue;
        painter.fillRect(box.adjusted(-1, 0, 1, 0), background);
        painter.drawText(box, Qt::AlignVCenter | Qt::AlignLeft, text);
    }
}

namespace {

struct legend_entry {
    QString text;
    QColor colour;
    // mark selects which glyph paint_legend_box draws beside the text.
    enum { line, cross, circle, ring } mark;
};

std::vector<legend_entry> legend_entries() {
    // The list is rebuilt on each call, so the texts are translated at that moment.
    return {
        {map_widget::tr("путь метода"), QColor(255, 0, 0), legend_entry::line},
        {map_widget::tr("симплекс"), QColor(0, 0, 255), legend_entry::line},
        {map_widget::tr("стартовая точка"), QColor(255, 0, 0), legend_entry::cross},
        {map_widget::tr("оси координат"), QColor(0, 255, 0), legend_entry::line},
        {map_widget::tr("доверительная область"), QColor(200, 0, 200), legend_entry::circle},
        {map_widget::tr("известный минимум"), QColor(map_widget::minimum_colour), legend_entry::ring},
    };
}

constexpr int legend_mark = 22;  // the room for an entry's mark

}  // namespace

QFont map_widget::legend_font(QFont font) {
    // A size set in points is scaled by 0.9. A pixel size is cut to nine tenths with a floor of 8:
    // 20 px gives 18, and 8 px gives 8 rather than 7. A font with neither size is returned
    // unchanged.
    if (font.pointSizeF() > 0) font.setPointSizeF(font.pointSizeF() * 0.9);
    else if (font.pixelSize() > 0) font.setPixelSize(std::max(8, font.pixelSize() * 9 / 10));
    return font;
}

QSize map_widget::legend_size(const QFontMetrics& metrics) {
    int text_width = 0;
    const auto entries = legend_entries();
    for (const legend_entry& e : entries)
        text_width = std::max(text_width, metrics.horizontalAdvance(e.text));
    // Example: six entries at a line height of 14 give a height of 6 × 16 + 6 = 102.
    return {text_width + legend_mark + 10, (metrics.height() + 2) * int(entries.size()) + 6};
}

// Static, so the legend can be drawn without a map_widget instance.
void map_widget::paint_legend_box(QPainter& painter, QRect box, const QColor& background) {
    const QFontMetrics metrics = painter.fontMetrics();
    const int row = metrics.height() + 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    painter.fillRect(box, background);
    painter.setPen(QColor(tick_colour));
    // The frame is shrunk by one pixel so it lies inside box.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    int y = box.top() + 4;
    for (const legend_entry& e : legend_entries()) {
        const int mid = y + row / 2, x = box.left() + 5;
        // The ring uses a 2-pixel pen, the same width as the minimum marks in paint_marks.
        painter.setPen(QPen(e.colour, e.mark == legend_entry::ring ? 2 : 1));
        switch (e.mark) {
            case legend_entry::line: painter.drawLine(x, mid, x + legend_mark - 6, mid); break;
            case legend_entry::cross:
                painter.drawLine(x + 6, mid, x + 10, mid);
                painter.drawLine(x + 8, mid - 2, x + 8, mid + 2);
                break;
            case legend_entry::circle: painter.drawEllipse(QPoint(x + 8, mid), 5, 5); break;
            case legend_entry::ring: painter.drawEllipse(QPoint(x + 8, mid), 4, 4); break;
        }
        painter.setPen(QColor(tick_colour));
        painter.drawText(QRect(x + legend_mark, y, box.right() - x - legend_mark, row),
                         Qt::AlignVCenter | Qt::AlignLeft, e.text);
        y += row;
    }
    painter.restore();
}

void map_widget::paint_legend(QPainter& painter, int side) const {
    // When the legend stands beside the map, nothing is drawn in the picture.
    if (legend_beside_) return;
    painter.save();
    painter.setFont(legend_font(painter.font()));
    const QFontMetrics metrics = painter.fontMetrics();
    // In a corner, the top right one first, clear of the axes (which may lie
    // elsewhere about another centre) and of the start marker, the run's
    // current point and the known minima; left out where no corner has room.
    const QSize size = legend_size(metrics);
    const QPoint axes = view_->axes_at(side);
    std::vector<QPoint> marks;
    // shown_pixel gives a pixel on the view's picture, which is scaled to this side. Example: a
    // picture 400 wide shown at side 800 turns (100,50) into (200,100).
    const auto shown_at = [&](pixel p) {
        const pixel at = view_->shown_pixel(p);
        const double scale = double(side) / view_->picture().width();
        marks.emplace_back(int(at.x * scale), int(at.y * scale));
    };
    shown_at(view_->start_marker());
    shown_at(view_->focus());
    for (const point2& m : known_minima(view_->drawer().descriptor()))
        if (const auto at = widget_point(m, side)) marks.push_back(*at);
    // The far corners leave 4 pixels at the right. The low corners leave room for the bottom row
    // of numbers. The near corners start four line heights in from the left. The corners are tried
    // in the order top right, bottom right, top left, bottom left.
    const int far = side - size.width() - 4, low = side - size.height() - metrics.height() - 12;
    const QPoint corners[] = {{far, 4}, {far, low}, {metrics.height() * 4, 4}, {metrics.height() * 4, low}};
    QRect box;
    for (const QPoint& corner : corners) {
        const QRect candidate(corner, size);
        // A corner is rejected when its box, grown by 8 pixels, meets the axis column or row or
        // holds any mark. If no corner is left, box stays null and no legend is drawn.
        const QRect clear = candidate.adjusted(-8, -8, 8, 8);
        // Negative when the picture is smaller than the legend.
        if (candidate.left() < 0 || candidate.top() < 0) continue;
        if ((axes.x() >= clear.left() && axes.x() <= clear.right()) ||
            (axes.y() >= clear.top() && axes.y() <= clear.bottom()))
            continue;
        if (std::any_of(marks.begin(), marks.end(), [&](QPoint m) { return clear.contains(m); })) continue;
        box = candidate;
        break;
    }
    if (!box.isNull()) paint_legend_box(painter, box, palette().window().color());
    painter.restore();
}

void map_widget::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (drag_ != drag::none) {
        dragged_to_ = at;
        update();
    }
    // Reported on every move, with or without a drag.
    emit mouse_moved(at.x(), at.y());
}

void map_widget::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // Shift+left is checked before plain left, so a shifted press pans instead of starting a
    // rectangle. Other buttons go to QWidget, and the menu comes from contextMenuEvent.
    if (event->button() == Qt::MiddleButton ||
        (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ShiftModifier))) {
        drag_ = drag::pan;
    } else if (event->button() == Qt::LeftButton) {
        drag_ = drag::rectangle;
    } else {
        QWidget::mousePressEvent(event);
        return;
    }
    pressed_at_ = dragged_to_ = at;
}

void map_widget::mouseReleaseEvent(QMouseEvent* event) {
    const drag was = drag_;
    // A release with no drag in progress is passed on to QWidget.
    if (was == drag::none) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    drag_ = drag::none;
    const QPoint at = event->position().toPoint();
    const QPoint moved = at - pressed_at_;
    update();
    // A move of at most click_slop is a click. From a rectangle press it emits clicked; from a pan
    // press it emits nothing.
    if (moved.manhattanLength() <= click_slop) {
        if (was == drag::rectangle) emit clicked(at.x(), at.y());
        return;
    }
    if (was == drag::pan) emit panned(moved.x(), moved.y());
    else emit rectangle_chosen(QRect(pressed_at_, at).normalized());
}

void map_widget::wheelEvent(QWheelEvent* event) {
    const int eighths = event->angleDelta().y();
    // With no vertical turn (a horizontal-only wheel), the event is ignored so it goes on to the
    // parent.
    if (eighths == 0) {
        event->ignore();
        return;
    }
    const QPoint at = event->position().toPoint();
    emit wheel_turned(at.x(), at.y(), eighths);
    event->accept();
}

void map_widget::contextMenuEvent(QContextMenuEvent* event) {
    // The position is reported before the menu opens. Without a popup set, only the position is
    // reported.
    emit mouse_moved(event->pos().x(), event->pos().y());
    if (popup_) popup_->popup(event->globalPos());
}

}  // namespace contourlab
