#pragma once
// The map on screen: shows the map view's picture (drawn at the
// widget's side, or scaled up to it beyond the view's cap), reports the
// mouse position over it and opens the map's pop-up menu.
//
// Over the picture it draws what belongs to the screen and the saved
// picture but not to the map's bitmaps: the region's axis ticks with their
// numbers at the bottom and left edges, a marker at each known minimum, the
// step the student picked in the table, and a legend of the colours (which
// can be hidden; where the map area has room beside the map it stands
// there instead, ui/map_area.h).
//
// The mouse, as a student uses a map:
//   a left click             clicked(x, y): the start point
//   a left drag              rectangle_chosen: zoom to that rectangle
//   the wheel                wheel_turned(x, y, eighths of a degree): zoom
//                            about the point under the pointer
//   a middle or Shift+left drag  the picture follows the pointer, then
//                            panned(dx, dy) on release
//   the right button         the pop-up menu
// Positions are in the widget's pixels.

#include <QFontMetrics>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include <optional>
#include <vector>

#include "functions/objective_function.h"

class QImage;
class QMenu;
class QPainter;

namespace contourlab {

class qt_map_view;

class map_widget : public QWidget {
    Q_OBJECT
public:
    explicit map_widget(QWidget* parent = nullptr);

    // The picture to show (not owned; it must outlive the widget), or null.
    void set_picture(const QImage* picture);
    // The pop-up menu of the map (not owned).
    void set_popup(QMenu* popup) { popup_ = popup; }
    // The view whose region the ticks and markers follow (not owned), or null.
    void set_view(const qt_map_view* view) { view_ = view; }
    // The step point to highlight (the known minima of the view's function
    // are marked always).
    void set_highlight(std::optional<point2> point);
    std::optional<point2> highlight() const { return highlight_; }
    void set_legend_shown(bool on);
    bool legend_shown() const { return legend_shown_; }
    // The legend stands beside the map (the map area draws it there) rather
    // than in a corner of the picture.
    void set_legend_beside(bool beside);
    bool legend_beside() const { return legend_beside_; }
    // The legend's size in a font, and the legend drawn into a box.
    static QSize legend_size(const QFontMetrics& metrics);
    // The legend's font: a tenth smaller than the map's own.
    static QFont legend_font(QFont font);
    static void paint_legend_box(QPainter& painter, QRect box, const QColor& background);

    // The picture with everything drawn over it, as the widget shows it,
    // at the picture's own size.
    QImage shown_image() const;
    // The ticks, markers and legend over a picture of side `side` (a
    // square one) on any painter.
    void paint_marks(QPainter& painter, int side) const;

    // The colours of the marks drawn over the picture.
    static constexpr QRgb minimum_colour = 0xff8c00;    // a known minimum: dark orange
    static constexpr QRgb highlight_colour = 0x00a0a0;  // the step picked in the table
    static constexpr QRgb tick_colour = 0x505050;       // axis ticks and their numbers

signals:
    void mouse_moved(int x, int y);
    void clicked(int x, int y);
    void wheel_turned(int x, int y, int eighths);
    void rectangle_chosen(QRect rectangle);
    void panned(int dx, int dy);
    void legend_changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    enum class drag { none, rectangle, pan };
    void paint_ticks(QPainter& painter, int side) const;
    void paint_legend(QPainter& painter, int side) const;
    // The pixel of a world point on a picture of side `side`, none when it
    // is far off.
    std::optional<QPoint> widget_point(point2 p, int side) const;

    const QImage* picture_ = nullptr;    // not owned
    QMenu* popup_ = nullptr;             // not owned
    const qt_map_view* view_ = nullptr;  // not owned
    std::optional<point2> highlight_;
    bool legend_shown_ = true;
    bool legend_beside_ = false;
    drag drag_ = drag::none;
    QPoint pressed_at_;
    QPoint dragged_to_;
};

}  // namespace contourlab
