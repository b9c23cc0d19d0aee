#include <QTest>

#include "data/maptiles.h"
#include "map/drawworld.h"
#include "map/qimagecanvas.h"
#include "support/mapscene.h"
#include "support/recordingcanvas.h"
#include "support/viewrequest.h"

// Views across map longitude 360 from request to pixels: the viewport picks the tiles on both
// sides of the seam, the redraw draws the eastern ones one turn further east, and nothing
// lands in the margins beside the map.

namespace {

using Points = std::vector<std::pair<float, float>>;

PointTable TableOf(const Points& points) {
    PointTable table;
    for (const auto& [x, y] : points) table.append(x, y);
    return table;
}

ColorTable TestColors() {
    ColorTable colors;
    for (int i = 0; i < kColorCount; ++i)
        colors[i].rgb = Rgb{std::int16_t(10 + i), std::int16_t(100 + i), std::int16_t(200 - i)};
    return colors;
}

QRgb ToQRgb(Rgb color) { return qRgb(color.red, color.green, color.blue); }

}  // namespace

Q_DECLARE_METATYPE(ViewRequest)
Q_DECLARE_METATYPE(Points)

class MapSeamTest : public QObject {
    Q_OBJECT

  private slots:
    void tilesOnBothSidesAreDrawnAcrossTheSeam();
    void nothingIsDrawnBesideTheMap_data();
    void nothingIsDrawnBesideTheMap();
};

void MapSeamTest::tilesOnBothSidesAreDrawnAcrossTheSeam() {
    // 350 to 10 at 100 window units per degree: map x is drawn at 100 × x − 35000.
    MapView view = ViewFor({2000, 1000, 350, 85, 10, 95});
    QCOMPARE(view.DetailTiles, (QStringList{"AI", "QI"}));
    QVERIFY(view.MapWraps);

    MapLayerSource coast;
    MapLayerSource river;
    coast.put(QStringLiteral("wdb2QI"), TableOf({{352, 88}, {355, 88}}));
    coast.put(QStringLiteral("wdb2AI"), TableOf({{2, 90}, {5, 90}}));
    river.put(QStringLiteral("wdb2QI"), TableOf({{356, 87}, {358, 87}}));
    river.put(QStringLiteral("wdb2AI"), TableOf({{1, 92}, {3, 93}}));
    const ColorTable colors = TestColors();
    RecordingCanvas canvas;
    DrawWorld(canvas, view,
              SceneOf(colors, LayerSwitches{false, true}, MapSources{&coast, &river}));

    using Segment = RecordingCanvas::Segment;
    const Rgb coastColor = colors[kColorCoast].rgb;
    const Rgb riverColor = colors[kColorRiver].rgb;
    QCOMPARE(canvas.segments(coastColor), (std::vector<Segment>{{1200, 500, 1500, 500, coastColor},
                                                                {200, 300, 500, 300, coastColor}}));
    QCOMPARE(canvas.segments(riverColor), (std::vector<Segment>{{1100, 700, 1300, 800, riverColor},
                                                                {600, 200, 800, 200, riverColor}}));
}

void MapSeamTest::nothingIsDrawnBesideTheMap_data() {
    QTest::addColumn<ViewRequest>("request");  // window units: 15 per pixel
    QTest::addColumn<Points>("beside");        // a line the view must not show
    QTest::addColumn<Points>("inside");        // a line it shows

    // West 360, east 355: a full turn less 5, narrowed to 350 by the wide window, runs from
    // 362.5 to 712.5. Map longitudes below 2.5 shifted by 360 still lie west of it.
    QTest::newRow("west edge past 360")
        << ViewRequest{2400 * 15, 700 * 15, 360, 0, 355, 180} << Points{{0.5f, 90}, {2, 91}}
        << Points{{100, 90}, {110, 91}};
    // Equal edges give a full turn, narrowed to 5 .. 355: 356 lies east of the view.
    QTest::newRow("equal edges narrowed inside the turn")
        << ViewRequest{2400 * 15, 700 * 15, 0, 0, 0, 180} << Points{{356, 90}, {359, 91}}
        << Points{{100, 90}, {110, 91}};
}

void MapSeamTest::nothingIsDrawnBesideTheMap() {
    QFETCH(ViewRequest, request);
    QFETCH(Points, beside);
    QFETCH(Points, inside);
    const ColorTable colors = TestColors();
    const QRgb coast = ToQRgb(colors[kColorCoast].rgb);
    MapLayerSource source;
    Points both = beside;
    both.emplace_back(-1, 0);
    both.insert(both.end(), inside.begin(), inside.end());
    source.put(QStringLiteral("wcl"), TableOf(both));

    QImageCanvas image(QSize(int(request.width / 15), int(request.height / 15)));
    MapView view = ViewFor(request);
    QVERIFY(view.MapWraps);
    DrawWorld(image, view, SceneOf(colors, LayerSwitches{}, MapSources{&source}));

    const int left = image.devicePixel(double(view.MapScale) * view.MapFromLon + view.MapOffX);
    const int right = image.devicePixel(double(view.MapScale) * view.MapToLon + view.MapOffX);
    QVERIFY(left > 0 && right < image.image().width() - 1);
    int drawn = 0;
    int besideTheMap = 0;
    const QImage& pixels = image.image();
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            if (pixels.pixel(x, y) != coast) continue;
            ++drawn;
            if (x < left || x > right) ++besideTheMap;
        }
    }
    QVERIFY(drawn > 20);
    QCOMPARE(besideTheMap, 0);
}

QTEST_MAIN(MapSeamTest)
#include "map_seam_test.moc"
