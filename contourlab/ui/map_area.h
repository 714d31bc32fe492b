#pragma once
// The map in the main window, zoomed and scrolled: a scroll area around
// the map widget. The map is a square with the smaller side of the area's
// client (as it would be without scroll bars), times the view's zoom, so
// that at zoom 1 the whole region is in view; a map narrower than the
// client stands in its middle. The view draws its bitmaps at that side
// (qt_map_view::set_shown_side).
//
// The point of the map the student looks at stays in view: a zoom keeps
// the run's current point (or the start marker) where it was seen when it
// was in view, otherwise the middle of the view; a new side (a zoom, a
// resized window) scales the picture about the middle of the view, and so
// does the scroll area when it sets its bars' ranges after a resize.
//
// Where the map leaves a margin wide enough on its right, the map's legend
// stands there, beside the map, instead of over it.

#include <QScrollArea>

class QMenu;

namespace contourlab {

class map_widget;
class qt_map_view;

class map_area : public QScrollArea {
    Q_OBJECT
public:
    // view: not owned; it must outlive the area.
    explicit map_area(qt_map_view& view, QWidget* parent = nullptr);

    // The widget that shows the view's picture.
    map_widget& picture() const { return *picture_; }

    // The view's zoom, keeping the point of interest in view.
    void zoom_to(int zoom);
    // Zoom 1 with the middle of the map in the middle of the view.
    void reset();

protected:
    bool event(QEvent* event) override;
    // The picture moved or resized: the legend follows it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The side the map has at the view's zoom.
    int side() const;
    // The map widget and the view's bitmaps at that side.
    void fit_picture();
    void keep_centre();
    // The middle of the view at these scroll positions, as a share of the
    // map's side.
    void remember_centre(int x, int y);
    // The legend beside the map when the margin has room for it.
    void place_legend();

    qt_map_view& view_;      // not owned
    map_widget* picture_;    // owned by the area (Qt parent)
    QWidget* legend_;        // owned by the viewport (Qt parent)
    double centre_x_ = 0.5;  // the map's point in the middle of the view,
    double centre_y_ = 0.5;  // as shares of its side
};

}  // namespace contourlab
