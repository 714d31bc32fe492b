// Handling the 3-D view as a student does, through the event loop, reading
// what the screen shows: dragging turns by the pointer's movement, the wheel
// and + / - zoom about the centre, the picture keeps its aspect ratio at any
// window size, a right-click beside the surface changes nothing, the start
// marker stays visible, the walls keep to the surface's height band and
// follow the constraints in force, and frames are drawn only on a change.
// Pointer events go to the native window that the frames are drawn in,
// where the window system delivers them.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QWheelEvent>
#include <QtTest>
#include <functional>
#include <memory>

#include "dialogs/ogran.h"
#include "numeric/constraints.h"
#include "numeric/problem.h"
#include "scripted_interaction.h"
#include "shown_window.h"
#include "view/main_window.h"
#include "view/mesh/lens.h"
#include "view/mesh/overlays.h"
#include "view/mesh/surface.h"
#include "view/scene.h"

using namespace relieflab;

namespace {

using Colour = std::function<bool(QRgb)>;

bool Close(int v, int target) { return std::abs(v - target) <= 3; }
const Colour kYellow = [](QRgb c) {
    return Close(qRed(c), 255) && Close(qGreen(c), 255) && Close(qBlue(c), 0);
};
const Colour kWhite = [](QRgb c) { return qRed(c) > 250 && qGreen(c) > 250 && qBlue(c) > 250; };
const Colour kBlack = [](QRgb c) { return qRed(c) < 4 && qGreen(c) < 4 && qBlue(c) < 4; };
// Any of the linear wall's two colours.
const Colour kLinearWall = [](QRgb c) {
    return (Close(qRed(c), 0) && Close(qGreen(c), 128) && Close(qBlue(c), 255)) ||
           (Close(qRed(c), 230) && Close(qGreen(c), 128) && Close(qBlue(c), 178));
};

int Count(const QImage& image, const Colour& colour, QRect area = {}) {
    if (area.isNull()) area = image.rect();
    area &= image.rect();
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) n += colour(image.pixel(x, y)) ? 1 : 0;
    return n;
}

bool Near(const QImage& image, QPoint p, int radius, const Colour& colour) {
    return Count(image, colour, QRect(p - QPoint(radius, radius), p + QPoint(radius, radius))) > 0;
}

// The first and last pixel of a colour along a row or a column.
std::pair<int, int> Extent(const QImage& image, const Colour& colour, int row, int column) {
    int first = -1, last = -1;
    const int n = row >= 0 ? image.width() : image.height();
    for (int i = 0; i < n; ++i) {
        const QRgb c = row >= 0 ? image.pixel(i, row) : image.pixel(column, i);
        if (!colour(c)) continue;
        if (first < 0) first = i;
        last = i;
    }
    return {first, last};
}

}  // namespace

class NavigationTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    void init() { QVERIFY(testing::ShowFreshWindow(window_, interaction_)); }
    void cleanup() {
        interaction_.reset();
        window_.reset();
    }

    // The first drag turns by the pointer's movement from where the button
    // went down, not from wherever an earlier rotation ended; a keypad step
    // after it turns by its own 3 degrees.
    void aSmallDragTurnsByASmallAngle() {
        TfrmGl& w = *window_;
        SceneView* scene = w.Scene();
        const QMatrix4x4 before = scene->ModelView();
        const QPoint tip_before = ProjectUnit(1.2, 0, 0);
        const QPoint at(scene->width() / 2 + 40, scene->height() / 2 + 30);
        w.ComboBox2()->setFocus();
        QTest::mousePress(scene->Surface(), Qt::LeftButton, {}, at);
        QTest::mouseMove(scene->Surface(), at + QPoint(5, 0));
        QTest::mouseMove(scene->Surface(), at + QPoint(5, 2));
        QTest::mouseRelease(scene->Surface(), Qt::LeftButton, {}, at + QPoint(5, 2));
        QMatrix4x4 expected = before;
        expected.rotate(5, 0, 1, 0);
        expected.rotate(0, 1, 0, 0);
        expected.rotate(0, 0, 1, 0);
        expected.rotate(2, 1, 0, 0);
        QVERIFY(qFuzzyCompare(scene->ModelView(), expected));
        const QImage frame = Shown();
        const QPoint tip = ProjectUnit(1.2, 0, 0);
        QVERIFY(Near(frame, tip, 1, kYellow));
        QVERIFY2((tip - tip_before).manhattanLength() < 20,
                 qPrintable(QStringLiteral("%1,%2").arg(tip.x()).arg(tip.y())));

        // The pointer moving with no button held turns nothing.
        QTest::mouseMove(scene->Surface(), at + QPoint(60, 60));
        QVERIFY(qFuzzyCompare(scene->ModelView(), expected));
        // The press gave the scene the keyboard.
        QCOMPARE(w.focusWidget(), scene);
        QTest::keyClick(w.windowHandle(), Qt::Key_6, Qt::KeypadModifier);
        expected.rotate(3, 0, 1, 0);
        expected.rotate(0, 1, 0, 0);
        QVERIFY(qFuzzyCompare(scene->ModelView(), expected));
        // A key that the window system hands to the scene's own window (the
        // pointer over it, no window of the program active) turns it too.
        QTest::keyClick(scene->Surface(), Qt::Key_6, Qt::KeypadModifier);
        expected.rotate(3, 0, 1, 0);
        expected.rotate(0, 1, 0, 0);
        QVERIFY(qFuzzyCompare(scene->ModelView(), expected));
    }

    // A wheel notch and the + and - keys scale the picture about the centre
    // of the view by the zoom step; keypad 5 brings zoom 1 back.
    void theWheelZoomsAboutTheCentre() {
        TfrmGl& w = *window_;
        SceneView* scene = w.Scene();
        const QPoint centre = ProjectUnit(0, 0, 0);
        QCOMPARE(centre, QPoint(scene->width() / 2, scene->height() / 2));
        const auto [left, right] = Extent(Shown(), kYellow, centre.y(), -1);
        QVERIFY(left > 0 && right > centre.x());

        Wheel(-120);  // one notch towards the user: farther
        QCOMPARE(scene->ZoomFactor(), 1 / kZoomStep);
        const QImage frame = Shown();
        const auto [left2, right2] = Extent(frame, kYellow, centre.y(), -1);
        QVERIFY(std::abs((right - centre.x()) - kZoomStep * (right2 - centre.x())) <= 2);
        QVERIFY(std::abs((centre.x() - left) - kZoomStep * (centre.x() - left2)) <= 2);
        QVERIFY(Near(frame, centre, 1, kYellow));  // the axes still cross at the centre

        QTest::keyClick(scene, Qt::Key_Minus);
        QCOMPARE(scene->ZoomFactor(), 1 / (kZoomStep * kZoomStep));
        QTest::keyClick(scene, Qt::Key_Plus, Qt::KeypadModifier);
        QTest::keyClick(scene, Qt::Key_Plus);
        QCOMPARE(scene->ZoomFactor(), 1.0);
        QTest::keyClick(scene, Qt::Key_Minus, Qt::KeypadModifier);
        for (int i = 0; i < 40; ++i) Wheel(-120);
        QCOMPARE(scene->ZoomFactor(), kMinZoom);
        QTest::keyClick(scene, Qt::Key_5, Qt::KeypadModifier);
        QCOMPARE(scene->ZoomFactor(), 1.0);
        const auto [left3, right3] = Extent(Shown(), kYellow, centre.y(), -1);
        QCOMPARE(left3, left);
        QCOMPARE(right3, right);
    }

    // The axes reach 1.6 units each way: across and up they stay as long in
    // pixels whatever the shape of the window, so a circle stays round.
    void theAspectRatioHoldsAtEverySize() {
        TfrmGl& w = *window_;
        for (const QSize size : {QSize(1400, 600), QSize(760, 980), QSize(924, 703)}) {
            w.resize(size);
            const QImage frame = Shown();
            const QPoint centre = ProjectUnit(0, 0, 0);
            const auto [left, right] = Extent(frame, kYellow, centre.y(), -1);
            const auto [top, bottom] = Extent(frame, kYellow, -1, centre.x());
            QVERIFY2(std::abs((right - left) - (bottom - top)) <= 3,
                     qPrintable(QStringLiteral("%1x%2: %3 across, %4 up")
                                    .arg(size.width())
                                    .arg(size.height())
                                    .arg(right - left)
                                    .arg(bottom - top)));
            // The whole unit square is in view.
            QVERIFY(left > 0 && top > 0 && right < frame.width() - 1 && bottom < frame.height() - 1);
        }
    }

    // A right-click on the black background leaves the start point, the path
    // and the playback as they were and says so in the status bar; the same
    // click on the surface picks it.
    void aRightClickBesideTheSurfaceChangesNothing() {
        TfrmGl& w = *window_;
        testing::RunOnQuadratic(w, *interaction_, 0);
        SceneView* scene = w.Scene();
        const int steps = w.State().CurrentStep;
        QVERIFY(steps > 2);
        const QImage before = Shown();
        const QPoint corner(5, 5);
        QVERIFY(kBlack(before.pixel(corner)));
        QTest::mouseClick(scene->Surface(), Qt::RightButton, {}, corner);
        QCOMPARE(w.State().StartPoint(1), -2.0);
        QCOMPARE(w.State().StartPoint(2), 1.0);
        QVERIFY(w.State().ShowPath);
        QCOMPARE(w.State().CurrentStep, steps);
        QVERIFY(w.NoticeText().contains(QStringLiteral("начальная точка не изменена")));
        QCOMPARE(Shown(), before);

        const QPoint on_surface = Project(-3.0, -4.0, TargetValue(MakeVector(2, -3.0, -4.0)));
        QTest::mouseClick(scene->Surface(), Qt::RightButton, {}, on_surface);
        QVERIFY(std::abs(w.State().StartPoint(1) + 3.0) < 0.1);
        QVERIFY(std::abs(w.State().StartPoint(2) + 4.0) < 0.1);
        QVERIFY(!w.State().ShowPath);
    }

    // The start marker, a black cross in a white outline, shows at the start
    // point near and far.
    void theStartMarkerShowsAtEveryZoom() {
        TfrmGl& w = *window_;
        w.ChooseFunction(0);
        testing::SetStartThroughDialog(w, *interaction_, -2, 1);
        for (const double zoom : {kMinZoom, 1.0, 2.0}) {
            w.FormKeyDown(101);
            w.Scene()->Zoom(zoom);
            const QImage frame = Shown();
            const QPoint at = Project(-2, 1, w.State().StartDisplay.Value);
            QVERIFY(frame.rect().contains(at));
            const QRect around(at - QPoint(kMarkerArm + 2, kMarkerArm + 2),
                               at + QPoint(kMarkerArm + 2, kMarkerArm + 2));
            QVERIFY2(Count(frame, kWhite, around) > 20, qPrintable(QString::number(zoom)));
            QVERIFY2(Count(frame, kBlack, around.adjusted(3, 3, -3, -3)) > 10,
                     qPrintable(QString::number(zoom)));
        }
    }

    // Seen from the side, the wall of the linear constraint reaches from the
    // surface's minimum to a little above its top level, not beyond; it
    // appears as soon as the constraints dialog closes, and a dialog closed
    // on a bad field leaves no wall.
    void wallsKeepToTheSurfacesHeightBand() {
        TfrmGl& w = *window_;
        w.ChooseFunction(0);
        for (int i = 0; i < 25; ++i) w.FormKeyDown(98);  // tilt until the side shows
        w.FormKeyDown(109);
        w.FormKeyDown(109);
        SetLinear(true, QStringLiteral("10"));
        QCOMPARE(int(ConstraintFlags), int(LinearFlag));
        QImage frame = Shown();
        QVERIFY(Count(frame, kLinearWall) > 500);
        // Every wall pixel lies within the projection of the wall's corners
        // over the band.
        const HeightBand band = WallBand();
        QRect hull;
        for (int i = 0; i < LineTableRows; ++i)
            for (const double z : {band.low, band.high})
                hull |= QRect(Project(ConstraintLineTable[i][0], i - 12, z), QSize(1, 1));
        hull = hull.adjusted(-3, -3, 3, 3);
        int outside = 0;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                outside += !hull.contains(x, y) && kLinearWall(frame.pixel(x, y));
        QCOMPARE(outside, 0);

        SetLinear(false, QStringLiteral("10"));
        QCOMPARE(Count(Shown(), kLinearWall), 0);
        SetLinear(true, QStringLiteral("x"));  // refused: nothing in force, no wall
        QCOMPARE(int(ConstraintFlags), 0);
        QCOMPARE(Count(Shown(), kLinearWall), 0);
    }

    // Nothing changed, nothing drawn; each change one frame.
    void framesOnlyOnAChange() {
        TfrmGl& w = *window_;
        w.ChooseFunction(0);
        Shown();
        SceneView* scene = w.Scene();
        const int frames = scene->FramesDrawn();
        w.Repaint();
        w.Repaint();
        QTest::mouseMove(scene->Surface(), QPoint(50, 50));
        Shown();
        QCOMPARE(scene->FramesDrawn(), frames);
        w.FormKeyDown(102);
        Shown();
        QCOMPARE(scene->FramesDrawn(), frames + 1);
        // A new start point picked on the surface: its marker and row.
        QTest::mouseClick(scene->Surface(), Qt::RightButton, {},
                          Project(-3.0, -4.0, TargetValue(MakeVector(2, -3.0, -4.0))));
        QCOMPARE(w.State().StartPoint.Count, 2);
        Shown();
        QCOMPARE(scene->FramesDrawn(), frames + 2);
    }

private:
    // What the screen shows of the scene once the event loop has run.
    QImage Shown() {
        QTest::qWait(150);
        SceneView* scene = window_->Scene();
        const QPoint origin = scene->mapToGlobal(QPoint(0, 0));
        return scene->screen()
            ->grabWindow(0, origin.x(), origin.y(), scene->width(), scene->height())
            .toImage();
    }

    void Wheel(int angle) {
        SceneView* scene = window_->Scene();
        const QPointF at(scene->width() / 3.0, scene->height() / 3.0);
        auto* event = new QWheelEvent(at, scene->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton,
                                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::postEvent(scene->Surface(), event);
        QCoreApplication::processEvents();
    }

    // The linear constraint ticked (or not) with `a` in its first field, in
    // the constraints dialog opened from the window's menu.
    void SetLinear(bool on, const QString& a) {
        interaction_->script = [on, a](QDialog& d) {
            auto& dialog = static_cast<TFOgr&>(d);
            dialog.CheckBox(1)->setChecked(on);
            dialog.Edit(10)->setText(a);
            dialog.CloseButton()->click();
            return int(QDialog::Rejected);
        };
        window_->Action(QStringLiteral("Ограничения"))->trigger();
        interaction_->script = nullptr;
    }

    // Pixel of a point in unit (unscaled) coordinates.
    QPoint ProjectUnit(double x, double y, double z) const {
        const SceneView& s = *window_->Scene();
        const QVector3D ndc = s.ModelView().map(QVector3D(float(x), float(y), float(z)));
        return QPoint(int((ndc.x() + 1) / 2 * s.width()), int((1 - ndc.y()) / 2 * s.height()));
    }
    // Pixel of a point of the function, scaled as the frame scales it.
    QPoint Project(double x1, double x2, double value) const {
        return ProjectUnit(x1 / ExtentX1, x2 / ExtentX2, value / TopLevel);
    }

    std::unique_ptr<TfrmGl> window_;
    std::unique_ptr<testing::ScriptedInteraction> interaction_;
};

QTEST_MAIN(NavigationTest)
#include "navigation_uitest.moc"
