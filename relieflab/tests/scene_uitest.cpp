// The OpenGL frame itself, read back pixel by pixel: axes, the three
// surfaces, the path and simplices of a run, the constraint walls, the
// flat view, keypad rotation and picking the start point with the mouse.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QtTest>
#include <functional>
#include <memory>

#include "dialogs/koef.h"
#include "dialogs/nx0.h"
#include "dialogs/ogran.h"
#include "dialogs/wwod.h"
#include "numeric/constraints.h"
#include "numeric/problem.h"
#include "numeric/step_log.h"
#include "scripted_interaction.h"
#include "shown_window.h"
#include "view/main_window.h"
#include "view/mesh/surface.h"
#include "view/scene.h"
#include "view/step_table.h"

using namespace relieflab;

namespace {

using Colour = std::function<bool(QRgb)>;

bool Close(int v, int target) { return std::abs(v - target) <= 3; }
const Colour kYellow = [](QRgb c) {
    return Close(qRed(c), 255) && Close(qGreen(c), 255) && Close(qBlue(c), 0);
};
const Colour kRed = [](QRgb c) { return Close(qRed(c), 255) && Close(qGreen(c), 0) && Close(qBlue(c), 0); };
const Colour kGreen = [](QRgb c) { return Close(qRed(c), 0) && Close(qGreen(c), 255) && Close(qBlue(c), 0); };
const Colour kBlack = [](QRgb c) { return qRed(c) < 4 && qGreen(c) < 4 && qBlue(c) < 4; };
const Colour kSurface = [](QRgb c) {
    return Close(qRed(c), 128) && Close(qGreen(c), 255) && Close(qBlue(c), 255);
};
const Colour kOutline = [](QRgb c) {
    return Close(qRed(c), 255) && Close(qGreen(c), 102) && Close(qBlue(c), 255);
};
const Colour kSurfaceOrOutline = [](QRgb c) { return kSurface(c) || kOutline(c); };
const Colour kLinearWallLine = [](QRgb c) {
    return Close(qRed(c), 0) && Close(qGreen(c), 128) && Close(qBlue(c), 255);
};
const Colour kLinearWallFill = [](QRgb c) {
    return Close(qRed(c), 230) && Close(qGreen(c), 128) && Close(qBlue(c), 178);
};

int Count(const QImage& image, const Colour& colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += colour(image.pixel(x, y)) ? 1 : 0;
    return n;
}

bool Near(const QImage& image, QPoint p, int radius, const Colour& colour) {
    for (int y = p.y() - radius; y <= p.y() + radius; ++y)
        for (int x = p.x() - radius; x <= p.x() + radius; ++x)
            if (image.rect().contains(x, y) && colour(image.pixel(x, y))) return true;
    return false;
}

double Value(double x1, double x2) { return TargetValue(MakeVector(2, x1, x2)); }

}  // namespace

class SceneTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    void init() { QVERIFY(testing::ShowFreshWindow(window_, interaction_)); }
    void cleanup() {
        interaction_.reset();
        window_.reset();
    }

    void axesInThePerspectiveAndFlatViews() {
        TfrmGl& w = *window_;
        QImage frame = Grab();
        QVERIFY(Near(frame, ProjectUnit(1.2, 0, 0), 1, kYellow));
        QVERIFY(Near(frame, ProjectUnit(0, -1.2, 0), 1, kYellow));
        QVERIFY(Count(frame, kSurfaceOrOutline) == 0);  // nothing built: axes only
        // Unrotated, the z axis points at the viewer: a red dot on the centre.
        QVERIFY(Near(frame, ProjectUnit(0, 0, 0), 1, kRed));
        // Turned with the diagonal key, the z axis shows as its own red line.
        for (int i = 0; i < 8; ++i) w.FormKeyDown(103);
        frame = Grab();
        QVERIFY(Near(frame, ProjectUnit(0, 0, 1.2), 1, kRed));
        QVERIFY(Near(frame, ProjectUnit(0, 0, -1.2), 1, kRed));

        w.SpeedButton7Click();  // flat view: unrotated, x and y axes at height 0.8
        QVERIFY(!w.State().Is3D);
        const QMatrix4x4 flat = w.Scene()->ModelView();
        w.FormKeyDown(103);  // the rotation keys do nothing here
        QCOMPARE(w.Scene()->ModelView(), flat);
        frame = Grab();
        const QPoint on_axis = ProjectUnit(1.2, 0, 0.8);
        QVERIFY(Near(frame, on_axis, 1, kYellow));
        // No z axis and no z ticks (which would lie nearer, over the centre):
        // the centre keeps the yellow of the crossing axes.
        QVERIFY(!Near(frame, ProjectUnit(0, 0, 0.8), 1, kRed));
        QVERIFY(Near(frame, ProjectUnit(0, 0, 0.8), 1, kYellow));
    }

    void surfaceWhereItWasBuilt_data() {
        QTest::addColumn<int>("func");
        QTest::newRow("quadratic") << 0;
        QTest::newRow("biquadratic") << 1;
        QTest::newRow("Rosenbrock") << 2;
    }
    void surfaceWhereItWasBuilt() {
        QFETCH(int, func);
        TfrmGl& w = *window_;
        w.ChooseFunction(func);
        const auto [x1, x2] = SurfaceSample();
        const QPoint p = Project(x1, x2, Value(x1, x2));
        QVERIFY2(Near(Grab(), p, 2, kSurfaceOrOutline),
                 qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
        QVERIFY(Count(Grab(), kSurface) > 5000);
    }

    void wireframeTurnsTheQuadraticFacesIntoOutlines() {
        TfrmGl& w = *window_;
        w.ChooseFunction(0);
        const int filled = Count(Grab(), kSurface);
        const int outlined = Count(Grab(), kOutline);
        w.CheckBox1()->setChecked(true);
        QVERIFY(w.State().Wireframe);
        const QImage wire = Grab();
        QVERIFY(filled > 20000);
        QVERIFY(Count(wire, kSurface) < filled / 50);
        QVERIFY(Count(wire, kOutline) > outlined);
    }

    void pathAndStepPointsAfterARun() {
        TfrmGl& w = *window_;
        RunOnQuadratic(0);
        QVERIFY(StepCount > 2);
        const QImage frame = Grab();
        for (int i = 1; i <= 2; ++i) {
            const TStepRecord& a = StepLog[i - 1];
            const TStepRecord& b = StepLog[i];
            const double m1 = (a.X1 + b.X1) / 2, m2 = (a.X2 + b.X2) / 2;
            QVERIFY(Near(frame, Project(m1, m2, Value(m1, m2) + 2.0), 2, kGreen));
            QVERIFY(Near(frame, Project(b.X1, b.X2, Value(b.X1, b.X2) + 2.0), 3, kBlack));
        }
        QVERIFY(Count(frame, kGreen) > 100);
        w.Button1Click();  // a new build hides the path
        QCOMPARE(Count(Grab(), kGreen), 0);
    }

    void simplexTrianglesUpToThePlaybackPosition() {
        TfrmGl& w = *window_;
        RunOnQuadratic(5);
        QVERIFY(StepCount >= 3);
        w.SpeedButton6Click();
        for (int i = 0; i < 3; ++i) w.SpeedButton5Click();
        QCOMPARE(w.State().CurrentStep, 3);
        const QImage frame = Grab();
        auto edge_middle = [&](int j) {
            const TVector& a = SimplexLog[j][0];
            const TVector& b = SimplexLog[j][1];
            return Project((a(1) + b(1)) / 2, (a(2) + b(2)) / 2, (TargetValue(a) + TargetValue(b)) / 2 + 1.0);
        };
        for (int j = 0; j <= 3; ++j)
            QVERIFY2(Near(frame, edge_middle(j), 2, kRed), qPrintable(QString::number(j)));
        w.SpeedButton6Click();  // playback position 0: no simplices
        QVERIFY(!Near(Grab(), edge_middle(0), 2, kRed));
    }

    // The constraints dialog, driven through the window: the wall appears and
    // disappears with the constraint as soon as the dialog closes, and a
    // dialog left on a bad field draws nothing.
    void constraintWallsFollowTheDialogAtOnce() {
        TfrmGl& w = *window_;
        w.ChooseFunction(0);
        for (int i = 0; i < 10; ++i) w.FormKeyDown(98);  // tilt to see the wall's side
        QCOMPARE(Count(Shown(), kLinearWallFill), 0);
        TickLinear(true);
        QCOMPARE(int(ConstraintFlags), 1);
        QImage frame = Shown();
        QVERIFY(Count(frame, kLinearWallFill) > 1000);
        QVERIFY(Count(frame, kLinearWallLine) > 100);
        w.CheckBox1()->setChecked(true);  // wireframe: both passes draw outlines
        const QImage wire = Shown();
        QCOMPARE(Count(wire, kLinearWallFill), 0);
        QVERIFY(Count(wire, kLinearWallLine) > 100);
        w.CheckBox1()->setChecked(false);

        TickLinear(false);
        QCOMPARE(int(ConstraintFlags), 0);
        frame = Shown();
        QCOMPARE(Count(frame, kLinearWallFill), 0);
        QCOMPARE(Count(frame, kLinearWallLine), 0);

        // Ticked, but a bad field: the dialog stays open and is then left
        // without applying; no constraint, no wall.
        interaction_->script = [](QDialog& d) {
            auto& dialog = static_cast<TFOgr&>(d);
            dialog.CheckBox(1)->setChecked(true);
            dialog.Edit(10)->setText(QStringLiteral("a"));
            dialog.CloseButton()->click();
            return int(QDialog::Rejected);
        };
        w.Action(QStringLiteral("Ограничения"))->trigger();
        QCOMPARE(interaction_->warnings.size(), 1);
        QCOMPARE(int(ConstraintFlags), 0);
        QCOMPARE(Count(Shown(), kLinearWallFill), 0);
    }

    // A change of the problem after a run takes the path off the surface at
    // once; a run from the methods menu after stepping draws the whole path.
    void pathFollowsTheLog() {
        TfrmGl& w = *window_;
        RunOnQuadratic(0);
        QVERIFY(Count(Shown(), kGreen) > 100);
        interaction_->script = [](QDialog& d) {
            static_cast<TFWwod&>(d).Edit1()->setText(QStringLiteral("0,1"));
            static_cast<TFWwod&>(d).CloseButton()->click();
            return d.result();
        };
        w.Action(QStringLiteral("Погрешность"))->trigger();
        QCOMPARE(Count(Shown(), kGreen), 0);

        w.ComboBox2()->setCurrentIndex(1);
        w.Action(QStringLiteral("Старт/шаг"))->trigger();
        w.Action(QStringLiteral("Наискорейшего спуска"))->trigger();
        QCOMPARE(w.State().CurrentStep, StepCount);
        QVERIFY(StepCount > 3);
        const TStepRecord& a = StepLog[2];  // a step beyond the one shown before
        const TStepRecord& b = StepLog[3];
        const double m1 = (a.X1 + b.X1) / 2, m2 = (a.X2 + b.X2) / 2;
        QVERIFY(Near(Shown(), Project(m1, m2, Value(m1, m2) + 2.0), 2, kGreen));
    }

    // The quadratic surface for a positive c (the ellipses' long axis rising
    // to the left): surface faces everywhere inside the outer ring, none
    // beyond it, also turned.
    void quadraticSurfaceForEveryOrientation() {
        TfrmGl& w = *window_;
        SetQuadraticCoefficient(3, QStringLiteral("4"));
        w.Action(QStringLiteral("Квадратичная"))->trigger();
        for (int i = 0; i < 12; ++i) w.FormKeyDown(98);
        const QImage frame = Shown();
        QRect ring;
        for (int k = 0; k <= 120; ++k) {
            const TVector& p = RingPoints[10][k];
            ring |= QRect(Project(p(1), p(2), RingValues[10][k]), QSize(1, 1));
        }
        ring = ring.adjusted(-3, -3, 3, 3);
        int inside = 0, outside = 0;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                if (kSurface(frame.pixel(x, y))) ++(ring.contains(x, y) ? inside : outside);
        QVERIFY2(inside > 5000, qPrintable(QString::number(inside)));
        QCOMPARE(outside, 0);
        // Every ring point lies on its level.
        for (int d = 1; d <= 10; ++d)
            QVERIFY(std::abs(RingValues[d][10] - RingValues[d][0]) < 1e-6 * RingValues[d][0]);
    }

    // Coefficients without closed level curves: a message and no surface.
    void noSurfaceForOpenLevelCurves() {
        TfrmGl& w = *window_;
        w.ChooseFunction(1);
        QVERIFY(Count(Shown(), kSurfaceOrOutline) > 1000);
        SetQuadraticCoefficient(1, QStringLiteral("-6"));
        w.Action(QStringLiteral("Квадратичная"))->trigger();
        QCOMPARE(interaction_->warnings.size(), 1);
        const QImage frame = Shown();
        QCOMPARE(Count(frame, kSurfaceOrOutline), 0);
        QVERIFY(Near(frame, ProjectUnit(1.2, 0, 0), 1, kYellow));  // the axes stay
    }

    void rightClickPicksTheStartPointOnTheSurface() {
        TfrmGl& w = *window_;
        RunOnQuadratic(0);
        const auto [x1, x2] = SurfaceSample();
        const QPoint p = Project(x1, x2, Value(x1, x2));
        Grab();
        QTest::mouseClick(w.Scene(), Qt::RightButton, {}, p);
        const TStartDisplay& s = w.State().StartDisplay;
        const double pixel = 3.0 * ExtentX1 / w.Scene()->width();
        QVERIFY2(std::abs(s.X1 - x1) < pixel && std::abs(s.X2 - x2) < pixel,
                 qPrintable(QStringLiteral("%1 %2 vs %3 %4").arg(s.X1).arg(s.X2).arg(x1).arg(x2)));
        QCOMPARE(s.Value, Value(s.X1, s.X2));
        QCOMPARE(w.State().StartPoint(1), s.X1);
        QVERIFY(!w.State().ShowPath);
        QCOMPARE(w.State().CurrentStep, 0);
        QCOMPARE(w.Table()->GridRowCount(), 2);
        // The black start marker is drawn there.
        QVERIFY(Near(Grab(), p, 2, kBlack));
    }

    void keypadTurnsInThreeDegreeSteps() {
        TfrmGl& w = *window_;
        const QMatrix4x4 unrotated = w.Scene()->ModelView();
        w.FormKeyDown(100);  // keypad 4: -3 degrees about the model's y axis
        QMatrix4x4 expected = unrotated;
        expected.rotate(-3, 0, 1, 0);
        QVERIFY(qFuzzyCompare(w.Scene()->ModelView(), expected));
        for (int i = 0; i < 3; ++i) w.FormKeyDown(102);  // keypad 6, three times
        expected.rotate(9, 0, 1, 0);
        QVERIFY(qFuzzyCompare(w.Scene()->ModelView(), expected));
        w.FormKeyDown(101);  // keypad 5: back to the unrotated view
        QCOMPARE(w.Scene()->ModelView(), unrotated);
        // Through the keyboard, with Num Lock on or off.
        QTest::keyClick(w.Scene(), Qt::Key_8, Qt::KeypadModifier);
        QTest::keyClick(w.Scene(), Qt::Key_Up, Qt::KeypadModifier);
        expected = unrotated;
        expected.rotate(0, 0, 1, 0);
        expected.rotate(-3, 1, 0, 0);
        expected.rotate(-3, 1, 0, 0);
        QVERIFY(qFuzzyCompare(w.Scene()->ModelView(), expected));
        // Resizing the window, and switching the view mode twice, also return
        // to the unrotated view (of the new size).
        w.resize(900, 680);
        Grab();
        const QMatrix4x4 resized = w.Scene()->ModelView();
        w.FormKeyDown(101);
        QCOMPARE(w.Scene()->ModelView(), resized);
        w.FormKeyDown(104);
        w.SpeedButton7Click();
        w.SpeedButton7Click();
        QCOMPARE(w.Scene()->ModelView(), resized);
        // Space switches the wireframe faces.
        QTest::keyClick(w.Scene(), Qt::Key_Space);
        QVERIFY(w.State().Wireframe);
    }

    void draggingTurnsOnlyThePerspectiveView() {
        TfrmGl& w = *window_;
        w.ChooseFunction(0);
        Grab();
        const QMatrix4x4 unrotated = w.Scene()->ModelView();
        w.FormMouseDown(Qt::LeftButton, 0, 0);
        w.FormMouseMove(10, 0);
        w.FormMouseUp();
        QMatrix4x4 expected = unrotated;
        expected.rotate(10, 0, 1, 0);
        expected.rotate(0, 1, 0, 0);
        QVERIFY(qFuzzyCompare(w.Scene()->ModelView(), expected));

        w.SpeedButton7Click();
        Grab();
        const QMatrix4x4 flat = w.Scene()->ModelView();
        w.FormMouseDown(Qt::LeftButton, 100, 100);
        w.FormMouseMove(150, 120);
        QCOMPARE(w.Scene()->ModelView(), flat);
        static const QRegularExpression readout(QStringLiteral(
            "^  f\\(X\\)=6\\*x1\\^2.*\\+22          x1:-?\\d+,\\d{4}  x2:-?\\d+,\\d{4}   F\\(X\\)=-?\\d+,\\d{4}$"));
        QVERIFY2(readout.match(w.StatusText()).hasMatch(), qPrintable(w.StatusText()));
    }

private:
    QImage Grab() { return window_->Scene()->grabFramebuffer(); }

    // What the screen shows of the scene once the event loop has run: the
    // frames the window asked for itself, not one rendered for the test.
    QImage Shown() {
        QTest::qWait(200);
        SceneView* scene = window_->Scene();
        const QPoint origin = scene->mapToGlobal(QPoint(0, 0));
        return scene->screen()
            ->grabWindow(0, origin.x(), origin.y(), scene->width(), scene->height())
            .toImage();
    }

    // Pixel of a point in unit (unscaled) coordinates.
    QPoint ProjectUnit(double x, double y, double z) const {
        const SceneView& s = *window_->Scene();
        const QVector3D ndc = s.ModelView().map(QVector3D(float(x), float(y), float(z)));
        const double ratio = s.devicePixelRatioF();
        return QPoint(int((ndc.x() + 1) / 2 * s.width() * ratio),
                      int((1 - ndc.y()) / 2 * s.height() * ratio));
    }
    // Pixel of a point of the function, scaled as the frame scales it.
    QPoint Project(double x1, double x2, double value) const {
        return ProjectUnit(x1 / ExtentX1, x2 / ExtentX2, value / TopLevel);
    }

    // A point inside the built surface of the active function.
    std::pair<double, double> SurfaceSample() const {
        switch (FuncKind) {
            case FuncQuadratic: {  // between the centre and ring 2
                const TVector& p = RingPoints[2][15];
                return {(MeshCentre.X1 + p(1)) / 2, (MeshCentre.X2 + p(2)) / 2};
            }
            case FuncBiquadratic:  // the middle of a grid cell near the minimum
                return {(std::floor(MeshCentre.X1 / GridStep) + 0.5) * GridStep,
                        (std::floor(MeshCentre.X2 / (2 * GridStep)) + 0.5) * 2 * GridStep};
            default: return {1.025, 0.825};
        }
    }

    void SetStart(double x1, double x2) { testing::SetStartThroughDialog(*window_, *interaction_, x1, x2); }

    // Types `text` into the quadratic coefficient field kk<i> of the
    // coefficients dialog, opened from the window's menu, and closes it.
    void SetQuadraticCoefficient(int i, const QString& text) {
        interaction_->script = [i, text](QDialog& d) {
            auto& dialog = static_cast<TFKoef&>(d);
            dialog.kk(i)->setText(text);
            dialog.CloseButton()->click();
            return dialog.result();
        };
        window_->Action(QStringLiteral("Коэффициенты"))->trigger();
    }

    // Ticks or unticks the linear constraint in the constraints dialog,
    // opened from the window's menu, and closes it.
    void TickLinear(bool on) {
        interaction_->script = [on](QDialog& d) {
            auto& dialog = static_cast<TFOgr&>(d);
            dialog.CheckBox(1)->setChecked(on);
            dialog.CloseButton()->click();
            return dialog.result();
        };
        window_->Action(QStringLiteral("Ограничения"))->trigger();
    }
    void RunOnQuadratic(int method) { testing::RunOnQuadratic(*window_, *interaction_, method); }

    std::unique_ptr<TfrmGl> window_;
    std::unique_ptr<testing::ScriptedInteraction> interaction_;
};

QTEST_MAIN(SceneTest)
#include "scene_uitest.moc"
