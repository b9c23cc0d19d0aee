/*
 * Drives a ColorSettingsDialog through its named buttons, bars and chooser, and compares its
 * working copy, objectColors(), with the colours stored in the tables and the ini file. Each test
 * builds its own Setup, opens the dialog on it, acts on the controls and then reads the results
 * back. The dialog writes into setup.tables and setup.dialogOK, so the Setup is declared first and
 * outlives it. Expected values are vectors in object order: the colour rows, then the flight
 * services.
 */
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFocusFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

#include "dialogs/colorpresets.h"
#include "dialogs/colorsettings.h"
#include "dialogs/colorsettingsdialog.h"
#include "support/dialogsetup.h"
#include "support/fixturedata.h"

// The colour settings dialog's palettes and keyboard: presets and the data's defaults change
// the whole working copy, the standard chooser the selected object; OK stores them as any
// change, Abort drops them; the colour scroll bars are reached with Tab and moved by keys.

Q_DECLARE_METATYPE(ColorPreset)

namespace {

// Indexed by colour row, so the order must match the kColor constants and there must be an entry
// for every row up to kColorCount. The stored-file check relies on it when it pairs "Coastlines"
// with kColorCoast.
const char* const kColorKeys[] = {"MapBackground", "ZoomBox",      "CentreOfMap",
                                  "Coastlines",    "Rivers",       "Boundaries",
                                  "AllAirports",   "Destinations", "AircraftSymbol"};

// Grey colour rows and services "S1" … in shades of one blue: nothing like any preset.
ReferenceTables TablesWith(int services) {
    ReferenceTables tables;
    for (int row = 0; row < kColorCount; ++row) {
        ColorEntry& entry = tables.colors[std::size_t(row)];
        entry.settingsKey = QString::fromLatin1(kColorKeys[row]);
        entry.rgb = Rgb{std::int16_t(10 * row), std::int16_t(10 * row), std::int16_t(10 * row)};
    }
    for (int k = 1; k <= services; ++k) {
        FSrvEntry service;
        service.code = QStringLiteral("S%1").arg(k);
        service.displayText = QStringLiteral("%1 - Service %1").arg(k);
        // Only blue varies, so S1 is 0,0,101 and S3 is 0,0,103.
        service.rgb = Rgb{0, 0, std::int16_t(100 + k)};
        tables.flightServices.push_back(service);
    }
    return tables;
}

// Three services, so an object vector has kColorRowObjects + 3 entries. The tests pass the same 3
// to PresetObjectColors().
struct Setup : DialogSetup {
    ReferenceTables tables = TablesWith(3);
    bool dialogOK = false;
};

// Sends a real press and release to the middle of the button, so unlike a direct call of its slot
// this needs the button to be enabled.
void Click(QWidget& dialog, const char* button) {
    QTest::mouseClick(&Control<QPushButton>(dialog, QString::fromLatin1(button)), Qt::LeftButton);
}

// Reads the palette role a QLabel paints its text with, which is where the dialog has to put the
// legend's colour.
QColor TextColor(QWidget& dialog, const char* label) {
    return Control<QLabel>(dialog, QString::fromLatin1(label))
        .palette()
        .color(QPalette::WindowText);
}

QColor ToQColor(Rgb rgb) { return QColor(rgb.red, rgb.green, rgb.blue); }

// Flattens the tables into the same object order as objectColors(), so that stored and working
// colours can be compared as whole vectors.
std::vector<Rgb> StoredColors(const ReferenceTables& tables) { return ObjectColorsOf(tables); }

}  // namespace

class ColorPresetsTest : public QObject {
    Q_OBJECT

  private slots:
    void presetSetsEveryObject_data();
    void presetSetsEveryObject();
    void resetRestoresTheDataColors_data();
    void resetRestoresTheDataColors();
    void moreChoosesTheSelectedObjectsColor_data();
    void moreChoosesTheSelectedObjectsColor();
    void colorBarsTakeTabAndKeys_data();
    void colorBarsTakeTabAndKeys();
};

void ColorPresetsTest::presetSetsEveryObject_data() {
    QTest::addColumn<QString>("button");
    // A column of this type works because of the Q_DECLARE_METATYPE at the top.
    QTest::addColumn<ColorPreset>("preset");
    QTest::addColumn<bool>("confirm");
    QTest::newRow("Dark, then OK") << "cmdPresetDark" << ColorPreset::Dark << true;
    QTest::newRow("Light, then OK") << "cmdPresetLight" << ColorPreset::Light << true;
    QTest::newRow("Print, then OK") << "cmdPresetPrint" << ColorPreset::Print << true;
    QTest::newRow("Light, then Abort") << "cmdPresetLight" << ColorPreset::Light << false;
}

void ColorPresetsTest::presetSetsEveryObject() {
    QFETCH(QString, button);
    QFETCH(ColorPreset, preset);
    QFETCH(bool, confirm);
    Setup setup;
    // One known line on disk serves both endings: OK has to replace it, Abort has to leave it.
    fixture::WriteFile(setup.iniFile(), "[Colors]\nCoastlines=1,2,3\n");
    // Taken before the dialog exists, as OK overwrites the tables it is compared with.
    const std::vector<Rgb> before = StoredColors(setup.tables);
    const std::vector<Rgb> expected = PresetObjectColors(preset, 3);
    // The sizes must agree before expected is indexed by object below.
    QCOMPARE(expected.size(), before.size());

    ColorSettingsDialog dialog(setup.host(), setup.tables, setup.dialogOK);
    dialog.show();
    Click(dialog, qPrintable(button));
    QCOMPARE(dialog.objectColors(), expected);
    // The legend and the selected object's controls show them at once.
    QCOMPARE(TextColor(dialog, "lblMapCoast"), ToQColor(expected[kColorCoast]));
    QCOMPARE(TextColor(dialog, "lblMapAPDst"), ToQColor(expected[kColorApDest]));
    // A preset changes colours, not the selection: the dialog still stands on the first service,
    // so the bars must have moved to that service's new colour.
    QCOMPARE(dialog.selectedObject(), kColorRowObjects);
    QCOMPARE(Control<QScrollBar>(dialog, "hsbRed").value(), expected[kColorRowObjects].red);
    QCOMPARE(Control<QLabel>(dialog, "lblBluVal").text(),
             QString::number(expected[kColorRowObjects].blue));

    Click(dialog, confirm ? "cmdOK" : "cmdESC");
    QCOMPARE(setup.dialogOK, confirm);
    QCOMPARE(StoredColors(setup.tables), confirm ? expected : before);
    const QByteArray file = fixture::ReadFile(setup.iniFile());
    const QByteArray coast = "Coastlines=" + RgbText(expected[kColorCoast]).toLatin1() + '\n';
    // One comparison covers both endings. After Abort the file still says 1,2,3, which is not the
    // preset's coast colour, so the line must be missing exactly when confirm is false.
    QCOMPARE(file.contains(coast), confirm);
    if (!confirm) QCOMPARE(file, QByteArray("[Colors]\nCoastlines=1,2,3\n"));
}

void ColorPresetsTest::resetRestoresTheDataColors_data() {
    QTest::addColumn<bool>("dataColorsKnown");
    QTest::newRow("the data's own colours") << true;
    QTest::newRow("not known: the dark preset") << false;
}

void ColorPresetsTest::resetRestoresTheDataColors() {
    QFETCH(bool, dataColorsKnown);
    Setup setup;
    std::vector<Rgb> data;
    // Object i gets 200 - i, i, 77, so object 2 is 198,2,77. No two objects share a colour, and a
    // shifted or swapped entry would show.
    for (int i = 0; i < kColorRowObjects + 3; ++i)
        data.push_back(Rgb{std::int16_t(200 - i), std::int16_t(i), 77});
    // Otherwise dataObjectColors stays as the fixture left it, which is the case that falls back
    // to the dark preset.
    if (dataColorsKnown) setup.tables.dataObjectColors = data;

    ColorSettingsDialog dialog(setup.host(), setup.tables, setup.dialogOK);
    dialog.show();
    Click(dialog, "cmdPresetPrint");
    // Adds a single edit on top of the preset, so the reset has to undo both kinds of change.
    Control<QScrollBar>(dialog, "hsbGre").setValue(1);
    Click(dialog, "cmdResetDefaults");
    QCOMPARE(dialog.objectColors(),
             dataColorsKnown ? data : PresetObjectColors(ColorPreset::Dark, 3));
    // Resetting changes the working copy but is no confirmation, so the flag stays false.
    QVERIFY(!setup.dialogOK);
}

void ColorPresetsTest::moreChoosesTheSelectedObjectsColor_data() {
    QTest::addColumn<bool>("confirm");
    QTest::newRow("a colour chosen") << true;
    QTest::newRow("chooser cancelled") << false;
}

void ColorPresetsTest::moreChoosesTheSelectedObjectsColor() {
    QFETCH(bool, confirm);
    Setup setup;
    ColorSettingsDialog dialog(setup.host(), setup.tables, setup.dialogOK);
    dialog.show();
    Control<QComboBox>(dialog, "cboSelObj").setCurrentIndex(kColorRiver);
    const std::vector<Rgb> before = dialog.objectColors();
    Click(dialog, "cmdMoreColors");

    // The click has returned while the chooser is still open. A chooser run with a blocking exec()
    // would keep the test from getting here.
    auto& chooser = Control<QColorDialog>(dialog, "dlgMoreColors");
    QVERIFY(chooser.isVisible());
    QVERIFY(chooser.testOption(QColorDialog::DontUseNativeDialog));  // with its hex entry
    QCOMPARE(chooser.currentColor(), ToQColor(before[kColorRiver]));
    chooser.setCurrentColor(QColor(0x12, 0x34, 0x56));
    // On reject the colour set just above must leave no trace in the working copy, the bar or the
    // label.
    confirm ? chooser.accept() : chooser.reject();

    std::vector<Rgb> expected = before;
    // In decimal 18,52,86, so the green bar is expected at 52. The other objects keep their
    // colours.
    if (confirm) expected[kColorRiver] = Rgb{0x12, 0x34, 0x56};
    QCOMPARE(dialog.objectColors(), expected);
    QCOMPARE(Control<QScrollBar>(dialog, "hsbGre").value(), expected[kColorRiver].green);
    QCOMPARE(TextColor(dialog, "lblMapRiver"), ToQColor(expected[kColorRiver]));
    QCOMPARE(StoredColors(setup.tables)[kColorRiver], before[kColorRiver]);  // until OK
}

void ColorPresetsTest::colorBarsTakeTabAndKeys_data() {
    // Keys travel as plain int and are cast back to Qt::Key when they are sent.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("right: one more") << int(Qt::Key_Right) << 100 << 101;
    // A plain QScrollBar lowers its value on Up and Page Up, as if scrolling back. The colour bars
    // must do the opposite, which these rows pin down.
    QTest::newRow("up: one more") << int(Qt::Key_Up) << 100 << 101;
    QTest::newRow("left: one less") << int(Qt::Key_Left) << 100 << 99;
    QTest::newRow("left at 0 stays") << int(Qt::Key_Left) << 0 << 0;
    QTest::newRow("page up: ten more") << int(Qt::Key_PageUp) << 100 << 110;
    // 250 + 10 would be 260, so the step is cut off at the maximum.
    QTest::newRow("page up near the top: 255") << int(Qt::Key_PageUp) << 250 << 255;
    QTest::newRow("page down: ten less") << int(Qt::Key_PageDown) << 100 << 90;
    QTest::newRow("home: 0") << int(Qt::Key_Home) << 100 << 0;
    QTest::newRow("end: 255") << int(Qt::Key_End) << 100 << 255;
}

void ColorPresetsTest::colorBarsTakeTabAndKeys() {
    QFETCH(int, key);
    QFETCH(int, from);
    QFETCH(int, to);
    Setup setup;
    ColorSettingsDialog dialog(setup.host(), setup.tables, setup.dialogOK);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    // Focus takes effect in the active window. Without this wait focusWidget() could still be null
    // when the first Tab is sent.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto& list = Control<QComboBox>(dialog, "cboSelObj");
    list.setFocus();
    // Tab walks the list, then red, green and blue; the focus frame goes with it.
    for (const char* name : {"hsbRed", "hsbGre", "hsbBlu"}) {
        // The key goes to whichever widget has the focus now, so each round starts where the
        // previous Tab ended.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString::fromLatin1(name));
        QCOMPARE(dialog.findChild<QFocusFrame*>()->widget(), QApplication::focusWidget());
    }
    auto& green = Control<QScrollBar>(dialog, "hsbGre");
    green.setFocus();
    // Sets the starting value through the bar, so the working copy follows before the key arrives.
    green.setValue(from);
    QTest::keyClick(&green, Qt::Key(key));
    QCOMPARE(green.value(), to);
    QCOMPARE(dialog.objectColors()[kColorRowObjects].green, to);
    QCOMPARE(Control<QLabel>(dialog, "lblGreVal").text(), QString::number(to));
    QVERIFY(!setup.dialogOK);  // keys on a bar never reach the default button
}

QTEST_MAIN(ColorPresetsTest)
#include "dialogs_colorpresets_test.moc"
