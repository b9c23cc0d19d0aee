#include <QTest>
#include <algorithm>
#include <cmath>

#include "map/drawworld.h"
#include "support/recordingcanvas.h"
#include "support/viewrequest.h"

// The ring around a found place: the last thing drawn, in the zoom-box colour, at the place's
// window position, and only when the place is in the view.

Q_DECLARE_METATYPE(ViewRequest)

class RingTest : public QObject {
    Q_OBJECT

  private slots:
    void ringCirclesThePlaceLast_data();
    void ringCirclesThePlaceLast();
};

void RingTest::ringCirclesThePlaceLast_data() {
    QTest::addColumn<ViewRequest>("request");
    QTest::addColumn<double>("placeX");
    QTest::addColumn<bool>("drawn");

    QTest::newRow("inside") << ViewRequest{6000, 4500, 90, 60, 110, 75} << 100.0 << true;
    QTest::newRow("outside") << ViewRequest{6000, 4500, 90, 60, 110, 75} << 130.0 << false;
    // West of the seam in a view across it: drawn one turn further east.
    QTest::newRow("across the seam") << ViewRequest{6000, 4500, 350, 60, 10, 75} << 5.0 << true;
}

void RingTest::ringCirclesThePlaceLast() {
    QFETCH(ViewRequest, request);
    QFETCH(double, placeX);
    QFETCH(bool, drawn);
    RecordingCanvas canvas(float(request.width), float(request.height));
    MapView view = ViewFor(request);
    MapScene scene;
    scene.colors[kColorZoom].rgb = Rgb{250, 240, 10};
    scene.ring = MapPoint{placeX, 68.0};
    DrawWorld(canvas, view, scene);

    QCOMPARE(canvas.count("circle"), drawn ? 1 : 0);
    if (!drawn) return;
    auto circle = std::find_if(canvas.calls.begin(), canvas.calls.end(),
                               [](const auto& call) { return call.op == u"circle"; });
    const double x = placeX < view.MapFromLon ? placeX + 360.0 : placeX;
    QCOMPARE(circle->args[0], std::floor(view.MapScale * x + view.MapOffX));
    QCOMPARE(circle->args[1], std::floor(view.MapScale * 68.0 + view.MapOffY));
    QCOMPARE(circle->pen.foreColor, scene.colors[kColorZoom].rgb);
    QCOMPARE(circle->pen.lineWidth, 2);
    QCOMPARE(circle->pen.drawMode, DrawMode::Copy);
    // Nothing is drawn over it.
    for (auto after = circle + 1; after != canvas.calls.end(); ++after)
        QVERIFY(!after->op.startsWith(u"line") && after->op != u"print" && after->op != u"box");
}

QTEST_APPLESS_MAIN(RingTest)
#include "map_ring_test.moc"
