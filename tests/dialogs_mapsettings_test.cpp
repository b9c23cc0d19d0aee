/*
 * Drives the map settings dialog through its widgets and checks what reaches the World row, the
 * font table and the settings file. Each test prepares a Setup, and the dialog works on
 * setup.world and setup.fonts directly: it fills its controls from them when constructed and
 * changes them on OK. Refused or cancelled input must leave both the values and the file
 * untouched. Messages and beeps are counted in setup.fake. Tests that look at keyboard focus first
 * wait for an active window.
 */
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include "data/maptiles.h"
#include "dialogs/mapsettings.h"
#include "dialogs/mapsettingsdialog.h"
#include "map/mapview.h"
#include "settings/settings.h"
#include "support/dialogsetup.h"
#include "support/fixturedata.h"

namespace {

// The World row and the two font rows as start-up leaves them.
struct Setup : DialogSetup {
    // The dialog writes its result into this row and the font table, so the Setup must outlive the
    // dialog and can be inspected after OK.
    RegionEntry world;
    FontTable fonts;

    // The bounds are those of code 1 whatever code is passed. A test that starts with another code
    // therefore sees the right bounds only if the dialog computes them on OK.
    Setup(const QString& code = QStringLiteral("1"), float centreLon = 0) {
        world.code = code;
        world.centreLon = centreLon;
        world.fromLon = 290;
        world.toLon = 280;
        world.toLat = 180;
        // The last text is the key in the [Fonts] section; name and size become its value, as in
        // LowResolution=DejaVu Sans,7.
        fonts[kFontLoRes] = FontEntry{"LORES", "DejaVu Sans", 7, "LowResolution"};
        fonts[kFontHiRes] = FontEntry{"HIRES", "DejaVu Sans", 8, "HighResolution"};
    }
};

// Sends the event straight to the box, so its focus-out handling has finished on return and does
// not depend on the window being active. The real keyboard focus does not move.
void leaveFocus(QLineEdit& box) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&box, &out);
}

// The option comes first because the side list and the degrees box are disabled under the other
// two options. setText does not pass through key handling, so a value such as 181 arrives whole.
// Leaving the box then triggers the same handling as a user tabbing out.
void chooseOther(QWidget& dialog, const QString& side, const QString& degrees) {
    Control<QRadioButton>(dialog, "optCentOth").click();
    Control<QComboBox>(dialog, "cboCentOth").setCurrentText(side);
    Control<QLineEdit>(dialog, "txtCentOth").setText(degrees);
    leaveFocus(Control<QLineEdit>(dialog, "txtCentOth"));
}

}  // namespace

class MapSettingsTest : public QObject {
    Q_OBJECT

  private slots:
    void centreChoices_data();
    void centreChoices();
    void meridianAbove180IsRefused();
    void greenwichRemembersTheOtherMeridian();
    void centreControlsFollowTheOption_data();
    void centreControlsFollowTheOption();
    void degreesBoxTakesDigitsOnly();
    void fontSelection_data();
    void fontSelection();
    void fontsStoredOnOkOnly();
};

// Map longitude here is the meridian plus 180, and the World region reaches 175 to each side of
// it, wrapped into 0 to 360. East 20 gives 200, so the bounds are 200 - 175 = 25 and 200 + 175 -
// 360 = 15.
void MapSettingsTest::centreChoices_data() {
    QTest::addColumn<QString>("option");  // Grw, Car, or "West 180" style for the other one
    QTest::addColumn<QString>("code");
    QTest::addColumn<float>("centreLon");
    QTest::addColumn<float>("fromLon");
    QTest::addColumn<float>("toLon");
    QTest::addColumn<QByteArray>("written");

    // West is stored as a negative number. The meridian -180 gives map longitude 0, so the bounds
    // are -175 + 360 = 185 and 175.
    QTest::newRow("other 180 West: 185 to 175, across 360")
        << "West 180"
        << "2" << -180.0f << 185.0f << 175.0f
        << QByteArray("[Region]\nCentreWorld=2\nCentreWorldAtLON=-180\n");
    // East 180 gives the same bounds as West 180, but the sign is kept in the row and in the file,
    // so the chosen side is not lost.
    QTest::newRow("other 180 East: the same meridian")
        << "East 180"
        << "2" << 180.0f << 185.0f << 175.0f
        << QByteArray("[Region]\nCentreWorld=2\nCentreWorldAtLON=180\n");
    // The trailing blank separates the side from an empty degrees text. The result is written as a
    // plain 0 although the side is West.
    QTest::newRow("other, empty text becomes 0")
        << "West "
        << "2" << 0.0f << 5.0f << 355.0f
        << QByteArray("[Region]\nCentreWorld=2\nCentreWorldAtLON=0\n");
    QTest::newRow("other 20 East") << "East 20"
                                   << "2" << 20.0f << 25.0f << 15.0f
                                   << QByteArray("[Region]\nCentreWorld=2\nCentreWorldAtLON=20\n");
    // The expected 33 is the meridian the test starts with: choosing Greenwich neither clears it
    // nor writes CentreWorldAtLON.
    QTest::newRow("Greenwich: 5 to 355")
        << "Grw"
        << "0" << 33.0f << 5.0f << 355.0f << QByteArray("[Region]\nCentreWorld=0\n");
    // The Caribbean centre is 75 West, map longitude 105: 105 - 175 + 360 = 290 and 105 + 175 =
    // 280.
    QTest::newRow("Caribbean: 290 to 280")
        << "Car"
        << "1" << 33.0f << 290.0f << 280.0f << QByteArray("[Region]\nCentreWorld=1\n");
}

void MapSettingsTest::centreChoices() {
    QFETCH(QString, option);
    QFETCH(QString, code);
    QFETCH(float, centreLon);
    QFETCH(float, fromLon);
    QFETCH(float, toLon);
    QFETCH(QByteArray, written);
    // Starts on the other meridian at East 33, which no row chooses, so a dialog that stored
    // nothing would fail in each row.
    Setup setup(QStringLiteral("2"), 33);
    MapSettingsDialog dialog(setup.host(), setup.world, setup.fonts, setup.fake.fonts);
    dialog.show();
    if (option == u"Grw") {
        Control<QRadioButton>(dialog, "optCentGrw").click();
    } else if (option == u"Car") {
        Control<QRadioButton>(dialog, "optCentCar").click();
    } else {
        // Splits at the first blank: "West 180" becomes West and 180, "West " becomes West and an
        // empty text.
        chooseOther(dialog, option.section(u' ', 0, 0), option.section(u' ', 1));
        // Checked before OK is clicked, so the 0 must already appear when the box loses focus.
        if (option.endsWith(u' '))
            QCOMPARE(Control<QLineEdit>(dialog, "txtCentOth").text(), QStringLiteral("0"));
    }
    QTest::mouseClick(&Control<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(setup.world.code, code);
    QCOMPARE(setup.world.centreLon, centreLon);
    // The casts are needed because QCOMPARE wants both sides of the same type, and the column
    // holds float.
    QCOMPARE(float(setup.world.fromLon), fromLon);
    QCOMPARE(float(setup.world.toLon), toLon);
    QCOMPARE(setup.world.fromLat, 0.0);
    QCOMPARE(setup.world.toLat, 180.0);
    // The World bounds are not stored; the fonts follow the centre keys.
    QCOMPARE(fixture::ReadFile(setup.iniFile()),
             written + "\n[Fonts]\nLowResolution=DejaVu Sans,7\nHighResolution=DejaVu Sans,8\n");
    QVERIFY(setup.fake.messages.empty());

    // The World region of 180° is centred on the date line: map longitude 360.
    if (option.endsWith(u"180")) {
        // The region from 185 to 175 crosses the end of the map, so its right edge counts as 175 +
        // 360 = 535, and (185 + 535) / 2 = 360. Only the middle is compared, which leaves the
        // viewport free to be wider than the region. Window size and requested region are set
        // before the viewport is computed.
        MapView view;
        ReadMapWindowSize(view, 15000, 7500);
        SetRequestedView(view, fromLon, 0, toLon, 180);
        ComputeViewport(view, BuildMapTiles());
        QCOMPARE((view.MapFromLon + view.MapToLon) / 2, 360.0f);
    }
}

void MapSettingsTest::meridianAbove180IsRefused() {
    Setup setup(QStringLiteral("1"), -30);
    // A copy, because the dialog works on setup.world itself and the comparison needs the earlier
    // values.
    const RegionEntry before = setup.world;
    MapSettingsDialog dialog(setup.host(), setup.world, setup.fonts, setup.fake.fonts);
    dialog.show();
    dialog.activateWindow();
    // Focus inside the dialog is examined below, so the window has to be active first.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // 181 is the smallest whole number above the limit; 180 itself is accepted in centreChoices.
    chooseOther(dialog, QStringLiteral("East"), QStringLiteral("181"));
    QTest::mouseClick(&Control<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);

    QVERIFY(dialog.isVisible());
    // Back in the box with its text selected, so that typing replaces it.
    QLineEdit& box = Control<QLineEdit>(dialog, "txtCentOth");
    QCOMPARE(dialog.focusWidget(), &box);
    // Retries while events are processed, since the text may be selected only after the click has
    // returned.
    QTRY_COMPARE(box.selectedText(), QStringLiteral("181"));
    // Exactly one message, although the box has been sent a focus-out and OK has been clicked as
    // well.
    QCOMPARE(setup.fake.messages.size(), std::size_t(1));
    QCOMPARE(setup.fake.messages[0].text, QStringLiteral("The value cannot be larger than 180"));
    QCOMPARE(setup.fake.messages[0].icon, MessageIcon::Exclamation);
    QCOMPARE(setup.fake.messages[0].title, QStringLiteral("Skyloom"));
    QCOMPARE(setup.world.code, before.code);
    QCOMPARE(setup.world.centreLon, before.centreLon);
    QCOMPARE(setup.world.fromLon, before.fromLon);
    // The fonts are not stored either: a refused meridian stops the whole OK, not just the region
    // part.
    QVERIFY(!QFile::exists(setup.iniFile()));
    // The refusal left the dialog open, so it is closed here without accepting.
    dialog.reject();
}

void MapSettingsTest::greenwichRemembersTheOtherMeridian() {
    // The block below ends the first dialog before a second one is built from the same row.
    Setup setup(QStringLiteral("2"), 20);
    {
        MapSettingsDialog dialog(setup.host(), setup.world, setup.fonts, setup.fake.fonts);
        dialog.show();
        QVERIFY(Control<QRadioButton>(dialog, "optCentOth").isChecked());
        Control<QRadioButton>(dialog, "optCentGrw").click();
        QTest::mouseClick(&Control<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);
    }
    QCOMPARE(setup.world.code, QStringLiteral("0"));
    QCOMPARE(setup.world.centreLon, 20.0f);
    // The meridian survives in the row only; under Greenwich the file does not carry it.
    QVERIFY(!fixture::ReadFile(setup.iniFile()).contains("CentreWorldAtLON"));

    // Never shown: the controls must be filled by the constructor. From code 0 and meridian 20 it
    // has to select Greenwich and still offer East 20.
    MapSettingsDialog again(setup.host(), setup.world, setup.fonts, setup.fake.fonts);
    QVERIFY(Control<QRadioButton>(again, "optCentGrw").isChecked());
    QCOMPARE(Control<QComboBox>(again, "cboCentOth").currentText(), QStringLiteral("East"));
    QCOMPARE(Control<QLineEdit>(again, "txtCentOth").text(), QStringLiteral("20"));
}

// Controls missing from "bold" must not be bold, and those missing from "disabled" must be
// enabled. lblCentOth is in no disabled list, so it stays enabled under all three options.
void MapSettingsTest::centreControlsFollowTheOption_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QStringList>("bold");
    QTest::addColumn<QStringList>("disabled");
    QTest::newRow("Greenwich") << "0"
                               << "optCentGrw" << QStringList{"lblCentGrw"}
                               << QStringList{"lblCentCar", "cboCentOth", "txtCentOth"};
    QTest::newRow("Caribbean") << "1"
                               << "optCentCar" << QStringList{"lblCentCar"}
                               << QStringList{"lblCentGrw", "cboCentOth", "txtCentOth"};
    QTest::newRow("other") << "2"
                           << "optCentOth" << QStringList{"cboCentOth", "txtCentOth", "lblCentOth"}
                           << QStringList{"lblCentGrw", "lblCentCar"};
}

void MapSettingsTest::centreControlsFollowTheOption() {
    QFETCH(QString, code);
    QFETCH(QString, option);
    QFETCH(QStringList, bold);
    QFETCH(QStringList, disabled);
    Setup setup(code);
    MapSettingsDialog dialog(setup.host(), setup.world, setup.fonts, setup.fake.fonts);
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // The dialog opens on the chosen option, so that Space does not change it.
    QCOMPARE(dialog.focusWidget()->objectName(), option);
    // From another option first, so the click really changes it.
    Control<QRadioButton>(dialog, option == u"optCentOth" ? "optCentGrw" : "optCentOth").click();
    // This click is the one being tested. It goes through the object name, so the data row alone
    // decides which option is checked.
    dialog.findChild<QRadioButton*>(option)->click();
    for (const char* name :
         {"lblCentGrw", "lblCentCar", "cboCentOth", "txtCentOth", "lblCentOth"}) {
        const QWidget& control = Control<QWidget>(dialog, name);
        // Compares for equality, so a control left bold from the option clicked before fails as
        // well as one that did not turn bold.
        QVERIFY2(control.font().bold() == bold.contains(name), name);
        QVERIFY2(control.isEnabled() == !disabled.contains(name), name);
    }
    QCOMPARE(Control<QLabel>(dialog, "lblCentGrw").text(), QStringLiteral("East 0\u00B0"));
    QCOMPARE(Control<QLabel>(dialog, "lblCentCar").text(), QStringLiteral("West 75\u00B0"));
    QCOMPARE(Control<QRadioButton>(dialog, "optCentGrw").text(),
             QStringLiteral("Greenwich Meridian "));
}

void MapSettingsTest::degreesBoxTakesDigitsOnly() {
    // A meridian of -4 must be split into the side West and the degrees 4, as the box holds no
    // sign.
    Setup setup(QStringLiteral("2"), -4);
    MapSettingsDialog dialog(setup.host(), setup.world, setup.fonts, setup.fake.fonts);
    dialog.show();
    QLineEdit& box = Control<QLineEdit>(dialog, "txtCentOth");
    QCOMPARE(box.text(), QStringLiteral("4"));
    QCOMPARE(Control<QComboBox>(dialog, "cboCentOth").currentText(), QStringLiteral("West"));
    box.setFocus();
    // Puts the cursor at the end and drops any selection, since typing over a selected 4 would
    // replace it.
    box.end(false);
    // Of the six keys, 5 and 7 are accepted, giving 457. The x, the point, the minus and the blank
    // are dropped with one beep each, hence four. 457 stands while typing because the limit of 180
    // is not applied to single keys.
    QTest::keyClicks(&box, QStringLiteral("5x.-7 "));
    QCOMPARE(box.text(), QStringLiteral("457"));
    QCOMPARE(setup.fake.beeps, 4);
    // Editing keys must pass the digit filter: one character goes and the beep count stays at 4.
    QTest::keyClick(&box, Qt::Key_Backspace);
    QCOMPARE(box.text(), QStringLiteral("45"));
    QCOMPARE(setup.fake.beeps, 4);
}

// The rows follow the order in which a font is chosen: the stored name, then Arial, then the first
// entry of the list. An empty "listed" column means that the list equals the installed fonts.
void MapSettingsTest::fontSelection_data() {
    QTest::addColumn<QStringList>("installed");  // as the system reports them
    QTest::addColumn<QStringList>("listed");     // "" for the installed ones as they are
    QTest::addColumn<QString>("storedName");
    QTest::addColumn<int>("loSize");
    QTest::addColumn<int>("hiSize");
    QTest::addColumn<QString>("font");
    QTest::addColumn<QString>("loShown");
    QTest::addColumn<QString>("hiShown");
    const QStringList withArial{"DejaVu Sans", "DejaVu Serif", "Arial"};
    // The name is matched without regard to case, and the list's own spelling is shown. Both sizes
    // are in their lists and stay.
    QTest::newRow("stored font, other letter case; sizes kept")
        << withArial << QStringList{} << "dejavu serif" << 10 << 14 << "DejaVu Serif"
        << "10"
        << "14";
    // Sizes that are not offered fall back separately, to 7 for low and 8 for high resolution;
    // they are not moved to the nearest end, or 15 would not become 8.
    QTest::newRow("font not installed: Arial; sizes out of range: 7 and 8")
        << withArial << QStringList{} << "Nowhere Sans" << 5 << 15 << "Arial"
        << "7"
        << "8";
    QTest::newRow("neither font nor Arial: the first font")
        << QStringList{"DejaVu Sans", "DejaVu Serif"} << QStringList{} << "Nowhere Sans" << 0 << -3
        << "DejaVu Sans"
        << "7"
        << "8";
    // One font installed under several foundry tags (an unknown one, a letter case, a blank)
    // is one entry by its plain name.
    const QStringList tagged{"C059 [UKWN]",        "C059 [urw]",         "Nimbus Sans [urw]",
                             "Nimbus Sans [URW ]", "Nimbus Sans [UKWN]", "Arial [Monotype]"};
    // Six installed names shrink to three, in order of first appearance. The three Nimbus Sans
    // variants differ only by an unknown tag, letter case or a blank, so they count as one font.
    const QStringList plain{"C059", "Nimbus Sans", "Arial"};
    // Takes the first five names only, which leaves out Arial, so the choice falls to the first
    // entry.
    QTest::newRow("foundry tags: the first plain name when nothing matches")
        << QStringList(tagged.mid(0, 5)) << QStringList{"C059", "Nimbus Sans"} << "Nowhere Sans"
        << 7 << 8 << "C059"
        << "7"
        << "8";
    QTest::newRow("foundry tags: Arial by its plain name")
        << tagged << plain << "Nowhere Sans" << 7 << 8 << "Arial"
        << "7"
        << "8";
    // The tag of the stored name is removed and case ignored: "nimbus sans [URW]" becomes "nimbus
    // sans" and finds Nimbus Sans.
    QTest::newRow("foundry tags: a stored name with a tag finds its plain name")
        << tagged << plain << "nimbus sans [URW]" << 7 << 8 << "Nimbus Sans"
        << "7"
        << "8";
    // Adobe and Bitstream are two known foundries, so their tags must stay to tell them apart,
    // while the UKWN entry is dropped. A stored "Courier" without a tag takes the first of the
    // two, ahead of Arial.
    QTest::newRow("two foundries of one name keep their tags")
        << QStringList{"Courier [Adobe]", "Courier [Bitstream]", "Courier [UKWN]", "Arial"}
        << QStringList{"Courier [Adobe]", "Courier [Bitstream]", "Arial"} << "Courier" << 7 << 8
        << "Courier [Adobe]"
        << "7"
        << "8";
}

void MapSettingsTest::fontSelection() {
    QFETCH(QStringList, installed);
    QFETCH(QStringList, listed);
    QFETCH(QString, storedName);
    QFETCH(int, loSize);
    QFETCH(int, hiSize);
    QFETCH(QString, font);
    QFETCH(QString, loShown);
    QFETCH(QString, hiShown);
    // Replaces the empty marker by the installed names, so rows without tags need not repeat them.
    if (listed.isEmpty()) listed = installed;
    Setup setup;
    // Both rows get the same stored name, so one expected font serves both lists below.
    setup.fonts[kFontLoRes].name = storedName;
    setup.fonts[kFontLoRes].size = std::int16_t(loSize);
    setup.fonts[kFontHiRes].name = storedName;
    setup.fonts[kFontHiRes].size = std::int16_t(hiSize);
    MapSettingsDialog dialog(setup.host(), setup.world, setup.fonts, installed);

    for (const char* name : {"cboFontLoRes", "cboFontHiRes"}) {
        const QComboBox& list = Control<QComboBox>(dialog, name);
        QStringList entries;
        for (int i = 0; i < list.count(); ++i) entries << list.itemText(i);
        // Compares the complete list, so order, duplicates and dropped entries all count.
        QCOMPARE(entries, listed);
        QCOMPARE(list.currentText(), font);
    }
    QCOMPARE(Control<QComboBox>(dialog, "cboSizeLoRes").count(), 9);
    QCOMPARE(Control<QComboBox>(dialog, "cboSizeLoRes").currentText(), loShown);
    QCOMPARE(Control<QComboBox>(dialog, "cboSizeHiRes").currentText(), hiShown);
    const QLabel& sample = Control<QLabel>(dialog, "lblFontHiRes");
    QCOMPARE(sample.text(), QStringLiteral("123 ABC abc"));
    // QFont::family returns the requested name, not the font the system really picks, so the test
    // does not need these fonts on the machine.
    QCOMPARE(sample.font().family(), font);
    QCOMPARE(QString::number(sample.font().pointSize()), hiShown);
    QVERIFY(!sample.font().bold());
}

// First changes the low resolution font and cancels, then changes the high resolution font and
// accepts. The second dialog starts from the same Setup, so anything left over from the cancelled
// one would show up in the final file.
void MapSettingsTest::fontsStoredOnOkOnly() {
    Setup setup;
    const QStringList installed{"DejaVu Sans", "DejaVu Serif"};
    {
        MapSettingsDialog dialog(setup.host(), setup.world, setup.fonts, installed);
        dialog.show();
        Control<QComboBox>(dialog, "cboFontLoRes").setCurrentText("DejaVu Serif");
        Control<QComboBox>(dialog, "cboSizeLoRes").setCurrentText("12");
        // The sample follows the choice at once.
        QCOMPARE(Control<QLabel>(dialog, "lblFontLoRes").font().family(),
                 QStringLiteral("DejaVu Serif"));
        QCOMPARE(Control<QLabel>(dialog, "lblFontLoRes").font().pointSize(), 12);
        // By now the sample has changed already, so the checks below show that the preview works
        // apart from the font table.
        QTest::mouseClick(&Control<QPushButton>(dialog, "cmdESC"), Qt::LeftButton);
    }
    QCOMPARE(setup.fonts[kFontLoRes].name, QStringLiteral("DejaVu Sans"));
    QVERIFY(!QFile::exists(setup.iniFile()));

    MapSettingsDialog dialog(setup.host(), setup.world, setup.fonts, installed);
    dialog.show();
    // Size before font, the reverse of the first dialog, so choosing a font must not reset a size
    // already chosen.
    Control<QComboBox>(dialog, "cboSizeHiRes").setCurrentText("11");
    Control<QComboBox>(dialog, "cboFontHiRes").setCurrentText("DejaVu Serif");
    QTest::mouseClick(&Control<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);
    QCOMPARE(setup.fonts[kFontHiRes].name, QStringLiteral("DejaVu Serif"));
    QCOMPARE(setup.fonts[kFontHiRes].size, std::int16_t(11));
    QCOMPARE(setup.fonts[kFontLoRes].size, std::int16_t(7));
    // OK writes both font rows, including the unchanged low resolution one, and the region code.
    // CentreWorldAtLON is absent because code 1 has a fixed meridian.
    QCOMPARE(fixture::ReadFile(setup.iniFile()),
             QByteArray("[Region]\nCentreWorld=1\n\n[Fonts]\nLowResolution=DejaVu Sans,7\n"
                        "HighResolution=DejaVu Serif,11\n"));
}

QTEST_MAIN(MapSettingsTest)
#include "dialogs_mapsettings_test.moc"
