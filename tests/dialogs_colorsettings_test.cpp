/*
 * Opens ColorSettingsDialog on generated tables and checks that the views of a colour agree: the
 * object list, the bars with their value labels, the legend's labels and the lines painted in the
 * legend. Painted colours are read from pixels of a grabbed image, at positions given in window
 * units and converted with toPixels(). Edits go through the controls into the dialog's working
 * copy. The last two tests check when that copy reaches the tables and the ini file: not after
 * Abort, and completely after OK.
 */
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

#include "dialogs/colorlegend.h"
#include "dialogs/colorsettings.h"
#include "dialogs/colorsettingsdialog.h"
#include "settings/settings.h"
#include "support/dialogsetup.h"
#include "support/fixturedata.h"

namespace {

// Keys by colour row. The order matters beyond the lookup, since the file written on OK is
// compared with the rows in exactly this sequence.
const char* const kColorKeys[] = {"MapBackground", "ZoomBox",      "CentreOfMap",
                                  "Coastlines",    "Rivers",       "Boundaries",
                                  "AllAirports",   "Destinations", "AircraftSymbol"};

// Colour rows with distinct colours and n flight services "S1", "S2", … in their own colours.
ReferenceTables tablesWith(int services) {
    ReferenceTables tables;
    for (int row = 0; row < kColorCount; ++row) {
        ColorEntry& entry = tables.colors[std::size_t(row)];
        entry.settingsKey = QString::fromLatin1(kColorKeys[row]);
        // Row 3, the coastlines, becomes 60,103,247, and the drag test relies on that 247. The
        // casts are needed because braces do not accept a narrowing from int.
        entry.rgb = Rgb{std::int16_t(20 * row), std::int16_t(100 + row), std::int16_t(250 - row)};
    }
    // Fixed colours for the two rows that are combined: 255,255,0 XOR 0,0,96 gives 255,255,96,
    // clearly different from both the background and the zoom colour.
    tables.colors[kColorMapBg].rgb = Rgb{0, 0, 96};
    tables.colors[kColorZoom].rgb = Rgb{255, 255, 0};
    for (int k = 1; k <= services; ++k) {
        FSrvEntry service;
        service.code = QStringLiteral("S%1").arg(k);
        service.displayText = QStringLiteral("%1 - Service %1").arg(k);
        // The remainder keeps red and green within 0 to 255 for any number of services. S1 is
        // 1,254,128 and S200 is 200,55,128.
        service.rgb = Rgb{std::int16_t(k % 256), std::int16_t(255 - k % 256), 128};
        tables.flightServices.push_back(service);
    }
    return tables;
}

// The number of services is a parameter because it decides the legend's height. Three is enough
// where the height does not matter.
struct Setup : DialogSetup {
    ReferenceTables tables;
    bool dialogOK = false;
    explicit Setup(int services = 3) : tables(tablesWith(services)) {}
};

QColor textColor(QWidget& dialog, const QString& label) {
    return Control<QLabel>(dialog, label).palette().color(QPalette::WindowText);
}

QColor qcolor(Rgb rgb) { return QColor(rgb.red, rgb.green, rgb.blue); }

// The colour of the legend's line at window-unit height y, a third of the way along it.
QColor legendLineColor(ColorLegend& legend, int y) {
    // grab() renders the widget on the spot, so the sample shows the current colours without
    // waiting for a paint event.
    const QImage image = legend.grab().toImage();
    return image.pixelColor(legend.toPixels(800), legend.toPixels(y));
}

void select(QWidget& dialog, int index) {
    // Setting the index from code emits currentIndexChanged but not activated, so a dialog that
    // listened for activated alone would miss this selection.
    Control<QComboBox>(dialog, "cboSelObj").setCurrentIndex(index);
}

}  // namespace

// Tests that need special colours put them into setup.tables before they construct the dialog.
// After that, changes are made through its controls, as a user would make them.
class ColorSettingsTest : public QObject {
    Q_OBJECT

  private slots:
    void zoomSampleIsZoomXorBackground_data();
    void zoomSampleIsZoomXorBackground();
    void opensOnTheFirstFlightService();
    void scrollBarOnlyForATallLegend_data();
    void scrollBarOnlyForATallLegend();
    void previewFollowsTheThumbWhileDragging();
    void listLegendLabelAndLineAgree();
    void legendSamplesInTheirColours();
    void abortLeavesFileAndTables();
    void okWritesEveryKeyEvenUnchanged();
};

void ColorSettingsTest::zoomSampleIsZoomXorBackground_data() {
    QTest::addColumn<Rgb>("background");
    QTest::addColumn<Rgb>("zoom");
    QTest::addColumn<Rgb>("sample");
    QTest::newRow("black background: the zoom colour itself")
        << Rgb{0, 0, 0} << Rgb{200, 100, 50} << Rgb{200, 100, 50};
    QTest::newRow("zoom colour equal to the background: black")
        << Rgb{12, 34, 56} << Rgb{12, 34, 56} << Rgb{0, 0, 0};
    // 255 XOR 255 is 0, 255 XOR 0 is 255 and 255 XOR 15 is 240.
    QTest::newRow("white background: the inverse")
        << Rgb{255, 255, 255} << Rgb{255, 0, 15} << Rgb{0, 255, 240};
    // Each component has its own pattern: F0 XOR FF is 0F, 0F XOR FF is F0, and AA XOR 55 fills
    // all eight bits. Adding or averaging the colours would not give these results.
    QTest::newRow("bitwise per component")
        << Rgb{0xF0, 0x0F, 0xAA} << Rgb{0xFF, 0xFF, 0x55} << Rgb{0x0F, 0xF0, 0xFF};
}

void ColorSettingsTest::zoomSampleIsZoomXorBackground() {
    QFETCH(Rgb, background);
    QFETCH(Rgb, zoom);
    QFETCH(Rgb, sample);
    Setup setup;
    setup.tables.colors[kColorMapBg].rgb = background;
    setup.tables.colors[kColorZoom].rgb = zoom;
    // Checks the calculation on its own first, so a failure here points at PreviewColorOf() and
    // not at the dialog.
    QCOMPARE(PreviewColorOf(ObjectColorsOf(setup.tables), kColorZoom), sample);

    // The dialog shows it on the zoom-box label, and follows a new background at once.
    ColorSettingsDialog dialog(setup.host(), setup.tables, setup.dialogOK);
    dialog.show();
    QCOMPARE(textColor(dialog, "lblMapZoomB"), qcolor(sample));
    select(dialog, kColorMapBg);
    // Flipping the top bit gives a red that is still within 0 to 255 and sure to differ from the
    // old one, so the bar does emit valueChanged. In the row with equal colours red goes from 12
    // to 140, and the sample from black to 128,0,0.
    Control<QScrollBar>(dialog, "hsbRed").setValue(background.red ^ 0x80);
    const Rgb newBackground{std::int16_t(background.red ^ 0x80), background.green, background.blue};
    QCOMPARE(textColor(dialog, "lblMapZoomB"), qcolor(XorRgb(zoom, newBackground)));
    // The other labels keep their own colours.
    QCOMPARE(textColor(dialog, "lblMapCoast"), qcolor(setup.tables.colors[kColorCoast].rgb));
}

void ColorSettingsTest::opensOnTheFirstFlightService() {
    Setup setup;
    // Three different numbers, so two bars or labels that were mixed up would be noticed.
    setup.tables.flightServices[0].rgb = Rgb{17, 230, 99};
    ColorSettingsDialog dialog(setup.host(), setup.tables, setup.dialogOK);
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Color settings"));
    // Objects 0 to 8 are the colour rows, which makes 9 the first service.
    QCOMPARE(dialog.selectedObject(), 9);
    QCOMPARE(Control<QComboBox>(dialog, "cboSelObj").currentText(),
             QStringLiteral("1 - Service 1"));
    QCOMPARE(Control<QLabel>(dialog, "lblRedVal").text(), QStringLiteral("17"));
    QCOMPARE(Control<QLabel>(dialog, "lblGreVal").text(), QStringLiteral("230"));
    QCOMPARE(Control<QLabel>(dialog, "lblBluVal").text(), QStringLiteral("99"));
    QCOMPARE(Control<QScrollBar>(dialog, "hsbGre").value(), 230);
    // The colour box is a plain frame, and its fill comes from the palette's Window role.
    QCOMPARE(Control<QFrame>(dialog, "shpCol").palette().color(QPalette::Window),
             QColor(17, 230, 99));
    for (const char* bar : {"hsbRed", "hsbGre", "hsbBlu"}) {
        QCOMPARE(Control<QScrollBar>(dialog, bar).maximum(), 255);
        QCOMPARE(Control<QScrollBar>(dialog, bar).pageStep(), 10);
    }
    const QStringList expected{"Map backcolor",   "Zoombox (XOR'ed with map backcolor)",
                               "Centre of map",   "Coastlines",
                               "Rivers",          "International boundaries",
                               "All airports",    "VMA destinations",
                               "Aircraft symbol", "1 - Service 1",
                               "2 - Service 2",   "3 - Service 3"};
    // The position in the list is the object's index, so the texts must follow the order of the
    // colour rows and then that of the services in the table.
    QComboBox& list = Control<QComboBox>(dialog, "cboSelObj");
    QStringList texts;
    for (int i = 0; i < list.count(); ++i) texts << list.itemText(i);
    QCOMPARE(texts, expected);
}

void ColorSettingsTest::scrollBarOnlyForATallLegend_data() {
    QTest::addColumn<int>("services");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<int>("maximum");
    QTest::newRow("13 services: 4710 high, fits") << 13 << false << 0;
    // The legend is 2190 high with one service and grows by 210 for each further one. With 14 it
    // is 2190 + 13 × 210 = 4920, which is 150 more than the 4770 that fit.
    QTest::newRow("14 services: scrolls by 150") << 14 << true << 150;
    // Past a 16-bit range: 2190 + 199 × 210 − 4770.
    QTest::newRow("200 services still scroll to the last") << 200 << true << 39210;
}

void ColorSettingsTest::scrollBarOnlyForATallLegend() {
    QFETCH(int, services);
    QFETCH(bool, visible);
    QFETCH(int, maximum);
    // The bare calculation comes first, then the dialog is held to the same numbers.
    const LegendScroll scroll = LegendScrollFor(services);
    QCOMPARE(scroll.visible, visible);
    QCOMPARE(scroll.maximum, maximum);

    Setup setup(services);
    ColorSettingsDialog dialog(setup.host(), setup.tables, setup.dialogOK);
    dialog.show();
    QWidget& picAll = Control<QWidget>(dialog, "picAll");
    ColorLegend& picMap = Control<ColorLegend>(dialog, "picMap");
    QScrollBar& vsbMap = Control<QScrollBar>(dialog, "vsbMap");
    // isVisible() is true only once the window itself is shown, hence the show() above.
    QCOMPARE(vsbMap.isVisible(), visible);
    if (!visible) {
        QCOMPARE(picMap.geometry(), picAll.rect());
        return;
    }
    QCOMPARE(vsbMap.maximum(), maximum);
    // One step moves by the height of one service, a page by three.
    QCOMPARE(vsbMap.singleStep(), 210);
    QCOMPARE(vsbMap.pageStep(), 630);
    vsbMap.setValue(vsbMap.maximum());
    // The bar counts in window units while widget positions are pixels, so the offset has to be
    // converted. It is negative because the legend moves up behind picAll.
    QCOMPARE(picMap.y(), -picMap.toPixels(maximum));
    // The last service's label is inside the visible area at the end of the range.
    const QLabel& last = Control<QLabel>(picMap, QStringLiteral("lblMapFSrv_%1").arg(services - 1));
    // The label's own position is relative to the scrolled legend. Mapping it to picAll includes
    // the scroll offset and gives the place the user sees.
    const int lastTop = last.mapTo(&picAll, QPoint(0, 0)).y();
    QVERIFY(lastTop > 0 && lastTop + last.height() <= picAll.height());
}

void ColorSettingsTest::previewFollowsTheThumbWhileDragging() {
    Setup setup;
    ColorSettingsDialog dialog(setup.host(), setup.tables, setup.dialogOK);
    dialog.show();
    select(dialog, kColorCoast);
    QScrollBar& blue = Control<QScrollBar>(dialog, "hsbBlu");
    // Imitates a thumb held by the mouse: the slider counts as pressed while its position changes,
    // and the checks that follow run before it is released.
    blue.setSliderDown(true);
    blue.setSliderPosition(7);
    // Still held: the label, the colour box and the legend already show it.
    QCOMPARE(Control<QLabel>(dialog, "lblBluVal").text(), QStringLiteral("7"));
    // Red and green come from the tables, which still hold the old colour; only blue differs.
    const Rgb coast{setup.tables.colors[kColorCoast].rgb.red,
                    setup.tables.colors[kColorCoast].rgb.green, 7};
    QCOMPARE(textColor(dialog, "lblMapCoast"), qcolor(coast));
    // 585 is the height of the coastline sample in the legend.
    QCOMPARE(legendLineColor(Control<ColorLegend>(dialog, "picMap"), 585), qcolor(coast));
    QCOMPARE(Control<QFrame>(dialog, "shpCol").palette().color(QPalette::Window), qcolor(coast));
    blue.setSliderDown(false);
    // The table itself changes only on OK.
    QCOMPARE(setup.tables.colors[kColorCoast].rgb.blue, std::int16_t(247));
}

void ColorSettingsTest::listLegendLabelAndLineAgree() {
    Setup setup(5);
    ColorSettingsDialog dialog(setup.host(), setup.tables, setup.dialogOK);
    dialog.show();
    // A changed service as well as unchanged ones.
    select(dialog, 9 + 3);
    // The selected service is S4, whose red starts at 4, so 201 cannot be mistaken for a fixture
    // value.
    Control<QScrollBar>(dialog, "hsbRed").setValue(201);
    ColorLegend& legend = Control<ColorLegend>(dialog, "picMap");
    QComboBox& list = Control<QComboBox>(dialog, "cboSelObj");
    for (int element = 0; element < 5; ++element) {
        // Compares with the working copy and not with the tables, since the edit of S4 has not
        // been stored.
        const Rgb color = dialog.objectColors()[std::size_t(9 + element)];
        // Label numbers count from 0 and service codes from 1, so lblMapFSrv_3 belongs to S4.
        const QString label = QStringLiteral("lblMapFSrv_%1").arg(element);
        QCOMPARE(list.itemText(9 + element),
                 setup.tables.flightServices[std::size_t(element)].displayText);
        QCOMPARE(Control<QLabel>(dialog, label).text(), list.itemText(9 + element));
        QCOMPARE(textColor(dialog, label), qcolor(color));
        QCOMPARE(legendLineColor(legend, ServiceLineY(element)), qcolor(color));
    }
    // The loop measures the views against the dialog's own colours. This makes sure that the edit
    // reached those colours at all.
    QCOMPARE(dialog.objectColors()[12].red, std::int16_t(201));
}

void ColorSettingsTest::legendSamplesInTheirColours() {
    Setup setup;
    const ColorTable& colors = setup.tables.colors;
    ColorSettingsDialog dialog(setup.host(), setup.tables, setup.dialogOK);
    dialog.show();
    ColorLegend& legend = Control<ColorLegend>(dialog, "picMap");
    const QImage image = legend.grab().toImage();
    // The colours within a pixel of (x, y), given in window units.
    const auto near = [&](int x, int y) {
        QList<QColor> found;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx)
                found << image.pixelColor(legend.toPixels(x) + dx, legend.toPixels(y) + dy);
        }
        return found;
    };
    // Airports: dots filled with their colour.
    QCOMPARE(image.pixelColor(legend.toPixels(510), legend.toPixels(1215)),
             qcolor(colors[kColorApAll].rgb));
    QCOMPARE(image.pixelColor(legend.toPixels(510), legend.toPixels(1425)),
             qcolor(colors[kColorApDest].rgb));
    // The centre mark: a ring in its colour, empty inside.
    QVERIFY(near(1155, 300).contains(qcolor(colors[kColorCentre].rgb)));
    // 75 units below the point on the ring is its centre, where the background must show through.
    QCOMPARE(image.pixelColor(legend.toPixels(1155), legend.toPixels(375)),
             qcolor(colors[kColorMapBg].rgb));
    // The zoom box: dotted, in the zoom colour XOR the background.
    QSet<QRgb> onTheBox;
    // Walks along a horizontal edge of the box and collects its colours. The set must hold exactly
    // two, dots and gaps, so a blended pixel from smoothed drawing would fail the test too.
    for (int x = legend.toPixels(300); x < legend.toPixels(1800); ++x)
        onTheBox << image.pixel(x, legend.toPixels(75));
    QCOMPARE(onTheBox,
             (QSet<QRgb>{qcolor(XorRgb(colors[kColorZoom].rgb, colors[kColorMapBg].rgb)).rgb(),
                         qcolor(colors[kColorMapBg].rgb).rgb()}));
    // The aircraft symbol's fuselage three pixels wide, its wings two.
    const QColor symbol = qcolor(colors[kColorAcSymb].rgb);
    int fuselage = 0;
    // Counts matching pixels across the line, each true adding 1. The scan reaches 3 pixels to
    // either side, so a line that is too thick is caught as well.
    for (int dy = -3; dy <= 3; ++dy)
        fuselage += image.pixelColor(legend.toPixels(225), legend.toPixels(1605) + dy) == symbol;
    QCOMPARE(fuselage, 3);
    int wings = 0;
    for (int dx = -3; dx <= 3; ++dx)
        wings += image.pixelColor(legend.toPixels(285) + dx, legend.toPixels(1650)) == symbol;
    QCOMPARE(wings, 2);
}

void ColorSettingsTest::abortLeavesFileAndTables() {
    Setup setup;
    fixture::WriteFile(setup.iniFile(), "[Colors]\nCoastlines=1,2,3\n");
    // A full copy, because the dialog works on setup.tables itself.
    const ReferenceTables before = setup.tables;
    ColorSettingsDialog dialog(setup.host(), setup.tables, setup.dialogOK);
    dialog.show();
    // Edits the first service, then a colour row, so both halves of the tables have a change to
    // lose.
    Control<QScrollBar>(dialog, "hsbRed").setValue(3);
    select(dialog, kColorCoast);
    Control<QScrollBar>(dialog, "hsbGre").setValue(99);
    QTest::mouseClick(&Control<QPushButton>(dialog, "cmdESC"), Qt::LeftButton);
    QVERIFY(!setup.dialogOK);
    for (int row = 0; row < kColorCount; ++row)
        QCOMPARE(setup.tables.colors[std::size_t(row)].rgb, before.colors[std::size_t(row)].rgb);
    for (std::size_t k = 0; k < before.flightServices.size(); ++k)
        QCOMPARE(setup.tables.flightServices[k].rgb, before.flightServices[k].rgb);
    QCOMPARE(fixture::ReadFile(setup.iniFile()), QByteArray("[Colors]\nCoastlines=1,2,3\n"));
}

void ColorSettingsTest::okWritesEveryKeyEvenUnchanged() {
    Setup setup;
    {
        ColorSettingsDialog dialog(setup.host(), setup.tables, setup.dialogOK);
        dialog.show();
        QTest::mouseClick(&Control<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);
    }
    QVERIFY(setup.dialogOK);
    // No ini file was prepared, so everything in it must come from this OK, including the blank
    // line between the two sections.
    QByteArray expected = "[Colors]\n";
    for (const ColorEntry& row : setup.tables.colors)
        expected += row.settingsKey.toLatin1() + '=' + RgbText(row.rgb).toLatin1() + '\n';
    expected += "\n[FlightColors]\nS1=1,254,128\nS2=2,253,128\nS3=3,252,128\n";
    QCOMPARE(fixture::ReadFile(setup.iniFile()), expected);
    // The expected text is built from the tables after OK and would follow any change made to them
    // by mistake. These two literal rows guard against that.
    QVERIFY(expected.contains("MapBackground=0,0,96\nZoomBox=255,255,0\n"));

    // A changed colour goes into the table and the file.
    ColorSettingsDialog dialog(setup.host(), setup.tables, setup.dialogOK);
    dialog.show();
    // Object 10 is the second service, 10 - 9 = 1 in flightServices.
    select(dialog, 10);
    Control<QScrollBar>(dialog, "hsbBlu").setValue(0);
    QTest::mouseClick(&Control<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);
    // Red and green keep their old values, so the bar must have changed one component and no more.
    QCOMPARE(setup.tables.flightServices[1].rgb, (Rgb{2, 253, 0}));
    QVERIFY(fixture::ReadFile(setup.iniFile()).contains("S2=2,253,0\n"));
    QVERIFY(setup.fake.messages.empty());
}

QTEST_MAIN(ColorSettingsTest)
#include "dialogs_colorsettings_test.moc"
