/*
 * Checks how the export dialog turns its controls into an image size, a file name and a scale.
 * Each test opens the dialog for a given window size and a starting ExportImageChoice, works the
 * controls by object name and reads the outcome through imageSize(), scale() and choice(). The
 * window's width is the reference for scaling, so the expected factors follow from it. Combo box
 * choices need two steps here, since setting the index from code does not count as a user's
 * choice.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

#include "dialogs/exportimagedialog.h"
#include "support/dialogsetup.h"

// The export dialog: which boxes the size choice leaves usable, what a typed side beyond the
// limit becomes, how the file's extension follows its type and when lines and text scale.

namespace {

// The width of 800 is the divisor behind the scales expected below: an image 3200 wide gives 4.
const QSize kWindow(800, 400);

// Sets just the file and the type; the other fields keep their defaults, among them the window's
// size as the image size.
ExportImageChoice Start(const QString& file, MapFileType type) {
    ExportImageChoice start;
    start.file = file;
    start.type = type;
    return start;
}

}  // namespace

class ExportImageDialogTest : public QObject {
    Q_OBJECT

  private slots:
    void sideBoxesOnlyForAChosenSize();
    void typedSideBeyondTheLimit_data();
    void typedSideBeyondTheLimit();
    void extensionFollowsTheType_data();
    void extensionFollowsTheType();
    void linesAndTextScaleWithALargerImage();
    void scaleStaysInTheRangeTheMapDraws();
};

// The side boxes are usable only while a chosen size is selected, whether that came from the
// option, from a common size or from the choice the dialog was opened with.
void ExportImageDialogTest::sideBoxesOnlyForAChosenSize() {
    DialogSetup setup;
    ExportImageDialog dialog(setup.host(), QSize(800, 600), ExportImageChoice{});
    const auto sidesEnabled = [&] {
        const bool width = Control<QSpinBox>(dialog, "txtWidth").isEnabled();
        const bool height = Control<QSpinBox>(dialog, "txtHeight").isEnabled();
        // The two boxes must switch together. The lambda returns a value, so QVERIFY cannot be
        // used in it and a mismatch ends the program instead.
        if (width != height) qFatal("one side box enabled, the other not");
        return width;
    };
    QVERIFY(Control<QRadioButton>(dialog, "optSizeWindow").isChecked());
    QVERIFY(!sidesEnabled());
    Control<QRadioButton>(dialog, "optSizeChosen").click();
    QVERIFY(sidesEnabled());
    Control<QRadioButton>(dialog, "optSizeWindow").click();
    QVERIFY(!sidesEnabled());
    // A common size chooses its sides.
    QComboBox& presets = Control<QComboBox>(dialog, "cboSizePreset");
    presets.setCurrentIndex(2);
    // Qt emits activated only for a user's choice, not for setCurrentIndex, so the test emits it
    // itself.
    emit presets.activated(2);
    QVERIFY(sidesEnabled());
    QCOMPARE(dialog.imageSize(), QSize(3840, 2160));

    ExportImageChoice chosen;
    chosen.windowSize = false;
    ExportImageDialog reopened(setup.host(), QSize(800, 600), chosen);
    QVERIFY(Control<QSpinBox>(reopened, "txtWidth").isEnabled());
}

// A side may be at most 7680. A larger number is cut to that limit and not refused: 7681 and 99999
// both become 7680.
void ExportImageDialogTest::typedSideBeyondTheLimit_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("side");
    QTest::newRow("within") << "640" << 640;
    QTest::newRow("the limit") << "7680" << 7680;
    QTest::newRow("just beyond") << "7681" << 7680;
    QTest::newRow("a digit too many") << "99999" << 7680;
}

void ExportImageDialogTest::typedSideBeyondTheLimit() {
    QFETCH(QString, typed);
    QFETCH(int, side);
    DialogSetup setup;
    ExportImageChoice start;
    // Without this the width box would be disabled and could not be typed into.
    start.windowSize = false;
    ExportImageDialog dialog(setup.host(), QSize(800, 600), start);
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QSpinBox& width = Control<QSpinBox>(dialog, "txtWidth");
    width.setFocus();
    width.selectAll();
    QTest::keyClicks(&width, typed);
    QTest::keyClick(&width, Qt::Key_Tab);  // leaving the box settles its value
    QCOMPARE(width.value(), side);
    QCOMPARE(width.text(), QString::number(side));
    // The height was not touched and keeps its default of 1080, so cutting the width does not
    // adjust the other side.
    QCOMPARE(dialog.imageSize(), QSize(side, 1080));
}

// The type travels as an int because it also serves as the index in the type box, so the enum and
// the entries must keep the same order.
void ExportImageDialogTest::extensionFollowsTheType_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("png to pdf") << "/tmp/map.png" << int(MapFileType::Pdf) << "/tmp/map.pdf";
    QTest::newRow("jpeg to svg") << "/tmp/map.jpeg" << int(MapFileType::Svg) << "/tmp/map.svg";
    QTest::newRow("no extension gets one")
        << "/tmp/map" << int(MapFileType::Jpeg) << "/tmp/map.jpg";
    // The ending .v2 belongs to no image type, so it counts as part of the name and .png is added
    // behind it, whereas .jpeg above is replaced.
    QTest::newRow("another extension is kept")
        << "/tmp/map.v2" << int(MapFileType::Png) << "/tmp/map.v2.png";
}

void ExportImageDialogTest::extensionFollowsTheType() {
    QFETCH(QString, file);
    QFETCH(int, type);
    QFETCH(QString, chosen);
    DialogSetup setup;
    ExportImageDialog dialog(setup.host(), kWindow, Start(file, MapFileType::Png));
    QComboBox& types = Control<QComboBox>(dialog, QStringLiteral("cboType"));
    types.setCurrentIndex(type);
    // In the last row the type is already selected, so the index does not change and this signal
    // alone makes the dialog complete the name.
    emit types.activated(type);
    QCOMPARE(Control<QLineEdit>(dialog, QStringLiteral("txtFile")).text(), chosen);
    QCOMPARE(int(dialog.choice().type), type);
    QCOMPARE(dialog.choice().file, chosen);
}

// The scale box follows the size until the user clicks it: ticked for an image larger than the
// window, cleared otherwise. After a click it keeps the user's decision.
void ExportImageDialogTest::linesAndTextScaleWithALargerImage() {
    DialogSetup setup;
    ExportImageDialog dialog(setup.host(), kWindow, Start("/tmp/map.png", MapFileType::Png));
    QCheckBox& scale = Control<QCheckBox>(dialog, QStringLiteral("chkScale"));
    QSpinBox& width = Control<QSpinBox>(dialog, QStringLiteral("txtWidth"));
    // The window's size: nothing to scale.
    QVERIFY(!scale.isChecked());
    QCOMPARE(dialog.scale(), 1.0);
    // A chosen size four times as wide as the window.
    width.setValue(3200);
    QVERIFY(scale.isChecked());
    QCOMPARE(dialog.scale(), 4.0);
    width.setValue(400);
    QVERIFY(!scale.isChecked());
    // Once the user has decided, the box no longer follows the size.
    scale.click();
    QVERIFY(scale.isChecked());
    // With the box ticked by hand a smaller image scales too: 400 / 800 is 0.5.
    QCOMPARE(dialog.scale(), 0.5);
    width.setValue(1600);
    QCOMPARE(dialog.scale(), 2.0);
    scale.click();
    // Five times the window's width would have ticked the box earlier, but the click above has
    // settled it as cleared, so the scale stays 1.
    width.setValue(4000);
    QVERIFY(!scale.isChecked());
    QCOMPARE(dialog.scale(), 1.0);
}

// The scale is the image width divided by the window width, held between two limits: 7680 / 100
// would be 76.8 and is cut to the maximum, while 10 / 1920 is raised to the minimum. A window
// width of 0 gives 1, which avoids the division.
void ExportImageDialogTest::scaleStaysInTheRangeTheMapDraws() {
    QCOMPARE(ScaleForImage(7680, 1920), 4.0);
    QCOMPARE(ScaleForImage(7680, 100), kMaxOutputScale);
    QCOMPARE(ScaleForImage(10, 1920), kMinOutputScale);
    QCOMPARE(ScaleForImage(640, 0), 1.0);
}

QTEST_MAIN(ExportImageDialogTest)
#include "dialogs_exportimage_test.moc"
