#pragma once
// The map on screen: shows the map view's picture (drawn at the
// widget's side, or scaled up to it beyond the view's cap), reports the
// mouse position over it and opens the map's pop-up menu.

#include <QWidget>

class QImage;
class QMenu;

namespace contourlab {

class map_widget : public QWidget {
    Q_OBJECT
public:
    explicit map_widget(QWidget* parent = nullptr);

    // The picture to show (not owned; it must outlive the widget), or null.
    void set_picture(const QImage* picture);
    // The pop-up menu of the map (not owned).
    void set_popup(QMenu* popup) { popup_ = popup; }

signals:
    void mouse_moved(int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    const QImage* picture_ = nullptr;  // not owned
    QMenu* popup_ = nullptr;           // not owned
};

}  // namespace contourlab
