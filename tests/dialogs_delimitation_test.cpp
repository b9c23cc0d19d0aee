/*
 * Drives the delimitation dialog through its widgets: a test prepares a DelimitationSet, opens the
 * dialog on it, clicks or types in controls found by object name, then looks at the widgets, the
 * set, the dialogOK flag and the messages the fake platform recorded. Setup holds all of this, and
 * each test makes its own, so nothing carries over between tests or rows. The set and the flag are
 * handed over when the dialog opens, so they are prepared before open() and read after OK or
 * Abort. Sample() supplies a set with known numbers and no reversed range, which the tests alter
 * or compare against.
 */
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include "dialogs/delimitationdialog.h"
#include "settings/settings.h"
#include "support/fakeplatform.h"

// The delimitation dialog: its controls from the set, the enabling rules, the bound boxes'
// keys and focus, the range check, and what OK and Abort store.

namespace {

// The state one test needs around a dialog. Everything the dialog is given (the options, the set,
// the flag, the ini path) lives here, so a Setup must outlive the dialog it opened.
struct Setup {
    QTemporaryDir dir;
    FakePlatform fake;
    SaveOptions options;
    DelimitationSet set = DefaultDelimitation();
    bool dialogOK = false;
    // Declared last so that it is destroyed first, while the set, the flag and the options that
    // were handed to the dialog still exist.
    std::unique_ptr<DelimitationDialog> dialog;

    QString iniFile() const { return dir.filePath(QStringLiteral("skyloom.ini")); }

    // Builds and shows a dialog on the current set. A second call builds the new dialog before the
    // old one is deleted, so references and control pointers from the first call are dead
    // afterwards.
    DelimitationDialog& open(
        const DelimitationDialog::Kind& kind = DelimitationDialog::allAirports()) {
        dialog = std::make_unique<DelimitationDialog>(
            DialogHost{iniFile(), &options, WindowGeometry{0, 0, 15000, 12000}}, kind, set,
            dialogOK);
        dialog->show();
        // Focus and key tests depend on an active window. A timeout only warns here, because
        // open() returns a reference and so cannot use the QVERIFY macros, which return without a
        // value.
        if (!QTest::qWaitForWindowActive(dialog.get())) qWarning("dialog not active");
        return *dialog;
    }

    // Looks a control up by its type and object name in the dialog opened last, so open() has to
    // come first.
    template <class T>
    T* find(const char* name) const {
        T* control = dialog->findChild<T*>(QString::fromLatin1(name));
        // The callers use the pointer without checking it, so this warning is what tells which
        // name was not found.
        if (!control) qWarning("no control %s", name);
        return control;
    }
    QLineEdit* box(const char* name) const { return find<QLineEdit>(name); }
    QCheckBox* check(const char* name) const { return find<QCheckBox>(name); }
    QRadioButton* option(const char* name) const { return find<QRadioButton>(name); }
    void ok() const { find<QPushButton>("cmdOK")->click(); }
};

// Types the text into the box as keys, after giving it the focus (which selects its text).
void Type(QLineEdit* box, const QString& keys) {
    // The box must be enabled: a disabled widget takes neither the focus nor keys. With the old
    // number selected, the first digit replaces it, so typing 50 over 1000 gives 50 and not a
    // mixture.
    box->setFocus();
    QTest::keyClicks(box, keys);
}

// A set in which the criteria differ on purpose: elevation ticked under Gr, number of runways
// cleared but with a range, runway length ticked under Zw, ILS ticked under Ohne. Several tests
// rely on these states and on the ranges being in order (10 to 20, 2 to 3, 5000 to 9000).
DelimitationSet Sample() {
    DelimitationSet set = DefaultDelimitation();
    set.on(Criterion::Elev) = 1;
    // The default set selects Zw, and the options are separate flags, so choosing Gr also means
    // clearing Zw.
    set.option(Criterion::Elev, Option::Zw) = false;
    set.option(Criterion::Elev, Option::Gr) = true;
    // Numbers under options that are not selected, so a test can tell whether the dialog keeps
    // them.
    set.value(Criterion::Elev, Option::Zw, Bound::Von) = 10;
    set.value(Criterion::Elev, Option::Zw, Bound::Bis) = 20;
    set.value(Criterion::Elev, Option::Gr, Bound::Von) = 1000;
    set.value(Criterion::Elev, Option::Kl, Bound::Von) = 5;
    set.value(Criterion::RwyAnz, Option::Zw, Bound::Von) = 2;
    set.value(Criterion::RwyAnz, Option::Zw, Bound::Bis) = 3;
    set.on(Criterion::RwyLen) = 1;
    set.value(Criterion::RwyLen, Option::Zw, Bound::Von) = 5000;
    set.value(Criterion::RwyLen, Option::Zw, Bound::Bis) = 9000;
    set.on(Criterion::ILS) = 1;
    set.option(Criterion::ILS, kOptionMit) = false;
    set.option(Criterion::ILS, kOptionOhne) = true;
    return set;
}

}  // namespace

// Each private slot is a test for Qt Test to run. A slot with the suffix _data fills the table for
// the slot of the same name, which then runs once per row, so the two names must be changed
// together.
class DelimitationDialogTest : public QObject {
    Q_OBJECT

  private slots:
    void captions_data();
    void captions();
    void controlsShowTheSet();
    void enablingRules();
    void boxesTakeDigitsOnly_data();
    void boxesTakeDigitsOnly();
    void focusSelectsAllAndAnEmptyBoxBecomesZero();
    void reversedRangeBlocksOk_data();
    void reversedRangeBlocksOk();
    void okStoresEveryField();
    void emptyBoxAtOkCountsAsZero();
    void abortStoresNothing_data();
    void abortStoresNothing();
    void eachKindKeepsItsOwnPosition();
};

// One row per control. A row without a caption asks only that the control exists.
void DelimitationDialogTest::captions_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    // The control name doubles as the row name, so a failing row says which control it was about.
    const auto row = [](const char* name, const char* caption) {
        QTest::newRow(name) << QString(name) << QString(caption);
    };
    row("chkElev", "Airport elevation");
    row("optElevZw", "Between and including");
    row("lblElevZwAnd", "and");
    row("lblElevZwUnit", "Feet");
    row("optElevGr", "Higher or equal");
    row("lblElevGrUnit", "Feet");
    row("optElevKl", "Lower or equal");
    row("lblElevKlUnit", "Feet");
    row("chkRwyAnz", "Number of runways");
    row("optRwyAnzZw", "Between and including");
    row("lblRwyAnzZwAnd", "and");
    row("optRwyAnzGr", "More or equal");
    row("optRwyAnzKl", "Less or equal");
    row("lblRwyAnzKlUnit", "Runways");
    row("chkRwyLen", "Length of longest runway");
    row("optRwyLenGr", "Longer or equal");
    row("optRwyLenKl", "Shorter or equal");
    row("lblRwyLenGrUnit", "Feet");
    row("chkILS", "ILS");
    row("optILSMit", "Airport with one ore more ILS");
    row("optILSOhne", "Airport without ILS");
    row("cmdOK", "&OK");
    row("cmdESC", "Abort");
    for (const char* frame : {"fraElev", "fraRwyAnz", "fraRwyLen", "fraILS"}) row(frame, "");
    // The default set has 0 for these bounds, so each box shows 0 and not an empty text.
    for (const char* box : {"txtElevZwVon", "txtElevZwBis", "txtElevGr", "txtElevKl",
                            "txtRwyAnzZwVon", "txtRwyAnzZwBis", "txtRwyAnzGr", "txtRwyAnzKl",
                            "txtRwyLenZwVon", "txtRwyLenZwBis", "txtRwyLenGr", "txtRwyLenKl"})
        row(box, "0");
}

// Searches as QObject and reads the text property by name, so one body serves labels, buttons,
// check boxes and line edits alike.
void DelimitationDialogTest::captions() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    Setup setup;
    setup.open();
    QObject* control = setup.dialog->findChild<QObject*>(name);
    QVERIFY2(control, qPrintable(name));
    if (!caption.isEmpty()) QCOMPARE(control->property("text").toString(), caption);
}

// Opens the dialog on Sample() and checks both halves of the display: what the controls show, and
// which of them are enabled before anything has been clicked.
void DelimitationDialogTest::controlsShowTheSet() {
    Setup setup;
    setup.set = Sample();
    DelimitationDialog& dialog = setup.open(DelimitationDialog::destinations());
    QCOMPARE(dialog.objectName(), QStringLiteral("frmDeliDest"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Delimitation for VMA destinations"));

    QVERIFY(setup.check("chkElev")->isChecked());
    QVERIFY(setup.option("optElevGr")->isChecked());
    // The numbers of all three elevation options are shown, although only Gr is selected.
    QCOMPARE(setup.box("txtElevZwVon")->text(), QStringLiteral("10"));
    QCOMPARE(setup.box("txtElevZwBis")->text(), QStringLiteral("20"));
    QCOMPARE(setup.box("txtElevGr")->text(), QStringLiteral("1000"));
    QCOMPARE(setup.box("txtElevKl")->text(), QStringLiteral("5"));
    QVERIFY(!setup.check("chkRwyAnz")->isChecked());
    QVERIFY(setup.option("optRwyAnzZw")->isChecked());
    QCOMPARE(setup.box("txtRwyAnzZwBis")->text(), QStringLiteral("3"));
    QVERIFY(setup.check("chkILS")->isChecked());
    QVERIFY(setup.option("optILSOhne")->isChecked());
    QVERIFY(!setup.option("optILSMit")->isChecked());

    // The rules applied as if each box had been clicked.
    QVERIFY(setup.box("txtElevGr")->isEnabled());
    // Elevation is ticked under Gr, so of its boxes only the one for Gr is usable.
    QVERIFY(!setup.box("txtElevZwVon")->isEnabled());
    QVERIFY(!setup.box("txtElevKl")->isEnabled());
    // The number of runways is not ticked, which switches off its options as well as its boxes,
    // even the boxes of the selected Zw.
    QVERIFY(!setup.option("optRwyAnzGr")->isEnabled());
    QVERIFY(!setup.box("txtRwyAnzZwVon")->isEnabled());
    QVERIFY(setup.box("txtRwyLenZwVon")->isEnabled() && setup.box("txtRwyLenZwBis")->isEnabled());
    QVERIFY(!setup.box("txtRwyLenGr")->isEnabled());
    QVERIFY(setup.option("optILSMit")->isEnabled());
    // A runway count takes two digits, a length five, so the largest typed values are 99 and
    // 99999.
    QCOMPARE(setup.box("txtRwyAnzGr")->maxLength(), 2);
    QCOMPARE(setup.box("txtRwyLenKl")->maxLength(), 5);

    // A second Setup with the other kind. The kind decides the object name and the title.
    Setup other;
    const DelimitationDialog& all = other.open(DelimitationDialog::allAirports());
    QCOMPARE(all.objectName(), QStringLiteral("frmDeliAprt"));
    QCOMPARE(all.windowTitle(), QStringLiteral("Delimitation for all airports"));
}

// Follows one criterion through its states: cleared, ticked under Zw, Kl, Gr, and cleared again.
// In each state the complete list of enabled controls is compared, so one enabled too many fails
// as well as one missing.
void DelimitationDialogTest::enablingRules() {
    Setup setup;
    setup.open();
    // Returns the enabled controls in the order of the names passed in, so the expected lists must
    // keep that order.
    const auto enabled = [&](std::initializer_list<const char*> names) {
        QStringList on;
        for (const char* name : names) {
            if (setup.find<QWidget>(name)->isEnabled()) on << name;
        }
        return on;
    };
    // An initializer_list does not own its strings, but the array behind it lives as long as this
    // variable, so it can be passed to the lambda repeatedly.
    const auto elevation = {"optElevZw",    "optElevGr", "optElevKl", "txtElevZwVon",
                            "txtElevZwBis", "txtElevGr", "txtElevKl", "lblElevZwAnd"};
    // Cleared: options and boxes off, labels keep their state.
    QCOMPARE(enabled(elevation), QStringList{"lblElevZwAnd"});
    // The default option is Zw, the only one with two boxes, so ticking the criterion enables both
    // the from box and the to box.
    setup.check("chkElev")->click();
    QCOMPARE(enabled(elevation), (QStringList{"optElevZw", "optElevGr", "optElevKl", "txtElevZwVon",
                                              "txtElevZwBis", "lblElevZwAnd"}));
    setup.option("optElevKl")->click();
    QCOMPARE(enabled(elevation),
             (QStringList{"optElevZw", "optElevGr", "optElevKl", "txtElevKl", "lblElevZwAnd"}));
    setup.option("optElevGr")->click();
    QCOMPARE(enabled(elevation),
             (QStringList{"optElevZw", "optElevGr", "optElevKl", "txtElevGr", "lblElevZwAnd"}));
    setup.check("chkElev")->click();
    QCOMPARE(enabled(elevation), QStringList{"lblElevZwAnd"});
    // The other criteria stayed as they were.
    QVERIFY(!setup.box("txtRwyLenZwVon")->isEnabled());

    // ILS has options but no number boxes, so the tick switches just these two.
    const auto ils = {"optILSMit", "optILSOhne"};
    QCOMPARE(enabled(ils), QStringList{});
    setup.check("chkILS")->click();
    QCOMPARE(enabled(ils), (QStringList{"optILSMit", "optILSOhne"}));
}

// Each row gives the keys, the text they must leave and the number of beeps. A refused character
// beeps, whereas a digit beyond the maximum length is dropped silently.
void DelimitationDialogTest::boxesTakeDigitsOnly_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("beeps");
    QTest::newRow("digits replace the selected text") << "txtElevGr"
                                                      << "120"
                                                      << "120" << 0;
    QTest::newRow("a letter beeps and changes nothing") << "txtElevGr"
                                                        << "12a"
                                                        << "12" << 1;
    // Three of the five keys are refused: the minus, the point and the space. The 1 and the 5 get
    // through and replace the old 0, giving 15.
    QTest::newRow("minus, point and space beep") << "txtRwyLenKl"
                                                 << "-1.5 "
                                                 << "15" << 3;
    QTest::newRow("five digits for the elevation") << "txtElevZwBis"
                                                   << "1234567"
                                                   << "12345" << 0;
    QTest::newRow("two digits for the runways") << "txtRwyAnzZwVon"
                                                << "123"
                                                << "12" << 0;
    // 987 loses its last two digits and then gets a 6: 987, 98, 9, 96.
    QTest::newRow("Backspace works") << "txtRwyLenGr"
                                     << "987\b\b6"
                                     << "96" << 0;
}

// Sends the keys one at a time, so that Backspace can go out as a real key press and each refused
// character is counted by the fake platform.
void DelimitationDialogTest::boxesTakeDigitsOnly() {
    QFETCH(QString, box);
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QFETCH(int, beeps);
    Setup setup;
    setup.set.on(Criterion::Elev) = 1;
    setup.set.on(Criterion::RwyAnz) = 1;
    setup.set.on(Criterion::RwyLen) = 1;
    setup.open();
    setup.option("optElevGr")->click();
    QLineEdit* edit = setup.box(qPrintable(box));
    // Forced on because some rows use a box whose option is not selected: txtElevZwBis is off
    // while Gr is chosen above, and txtRwyLenKl is off under Zw.
    edit->setEnabled(true);
    edit->setFocus();
    for (const QChar key : keys) {
        if (key == u'\b') {
            QTest::keyClick(edit, Qt::Key_Backspace);
        } else {
            QTest::keyClick(edit, key.toLatin1());
        }
    }
    QCOMPARE(edit->text(), text);
    // Compared before the paste below, so a beep from the paste would not be counted.
    QCOMPARE(setup.fake.beeps, beeps);

    // Pasted text keeps to digits too.
    edit->selectAll();
    // Replaces the whole selection. One bad character refuses the entire insertion, so the 4 does
    // not get in either and the former text stays.
    edit->insert(QStringLiteral("4x"));
    QCOMPARE(edit->text(), text);
}

// A box may be empty while it has the focus and turns to 0 when it loses it. Sample() leaves both
// boxes used here enabled, which they must be to take the focus.
void DelimitationDialogTest::focusSelectsAllAndAnEmptyBoxBecomesZero() {
    Setup setup;
    setup.set = Sample();
    setup.open();
    QLineEdit* gr = setup.box("txtElevGr");
    gr->setFocus();
    QCOMPARE(gr->selectedText(), QStringLiteral("1000"));
    // The focus has selected the whole number, so a single Delete empties the box.
    QTest::keyClick(gr, Qt::Key_Delete);
    QCOMPARE(gr->text(), QString());
    setup.box("txtRwyLenZwBis")->setFocus();
    QCOMPARE(gr->text(), QStringLiteral("0"));
    QCOMPARE(setup.box("txtRwyLenZwBis")->selectedText(), QStringLiteral("9000"));
}

// In every row OK must be refused. The rows differ in where the focus ends: it moves only if the
// reversed range belongs to a ticked criterion with Zw selected, because only then is its from box
// enabled.
void DelimitationDialogTest::reversedRangeBlocksOk_data() {
    QTest::addColumn<QStringList>("from");  // the from boxes of the reversed ranges
    QTest::addColumn<QString>("untick");    // a check box to clear first, or ""
    QTest::addColumn<QString>("select");    // an option to select first, or ""
    QTest::addColumn<bool>("focusMoves");   // to the first from box
    QTest::newRow("ticked criterion under Zw: focus to its from box")
        << QStringList{"txtRwyLenZwVon"} << ""
        << "" << true;
    QTest::newRow("cleared criterion: focus stays") << QStringList{"txtRwyLenZwVon"} << "chkRwyLen"
                                                    << "" << false;
    QTest::newRow("another option selected: focus stays") << QStringList{"txtRwyLenZwVon"} << ""
                                                          << "optRwyLenKl" << false;
    // Sample() leaves the number of runways cleared, so this range was never in use.
    QTest::newRow("criterion never ticked: still blocks") << QStringList{"txtRwyAnzZwVon"} << ""
                                                          << "" << false;
    // Sample() has elevation ticked under Gr, so the reversed Zw range is there but not the
    // selected option.
    QTest::newRow("elevation under another option: still blocks")
        << QStringList{"txtElevZwVon"} << ""
        << "" << false;
    // Selecting Zw for elevation enables its from box, so both ranges could take the focus, and
    // elevation comes before runway length.
    QTest::newRow("two reversed: focus to the first in the dialog's order")
        << QStringList{"txtElevZwVon", "txtRwyLenZwVon"} << ""
        << "optElevZw" << true;
}

// Reverses the ranges, brings the dialog into the row's state, presses OK and expects one message
// and nothing stored. It then makes the bounds equal and expects OK to go through.
void DelimitationDialogTest::reversedRangeBlocksOk() {
    QFETCH(QStringList, from);
    QFETCH(QString, untick);
    QFETCH(QString, select);
    QFETCH(bool, focusMoves);
    Setup setup;
    setup.set = Sample();
    const DelimitationSet before = setup.set;
    DelimitationDialog& dialog = setup.open();
    // Reverse the ranges while their boxes can be typed into, then apply the row's change.
    const auto toBoxOf = [&](const QString& fromName) {
        // The two box names differ only in their ending: txtElevZwVon leads to txtElevZwBis.
        return setup.box(qPrintable(QString(fromName).replace(QStringLiteral("Von"), "Bis")));
    };
    for (const QString& name : from) {
        QLineEdit* fromBox = setup.box(qPrintable(name));
        QLineEdit* toBox = toBoxOf(name);
        // The boxes are enabled just for typing and put back afterwards, since the expected focus
        // depends on the state the dialog itself gave them.
        const bool enabled = fromBox->isEnabled();
        fromBox->setEnabled(true);
        toBox->setEnabled(true);
        // 50 and 9 are reversed as numbers but in order as text, because the character 5 sorts
        // before 9. A comparison of strings would let this range pass. Both numbers also fit the
        // two digits of the runway boxes.
        Type(fromBox, QStringLiteral("50"));
        Type(toBox, QStringLiteral("9"));
        fromBox->setEnabled(enabled);
        toBox->setEnabled(enabled);
    }
    if (!untick.isEmpty()) setup.check(qPrintable(untick))->click();
    if (!select.isEmpty()) setup.option(qPrintable(select))->click();
    // Puts the focus in an enabled box that is not an expected target, so that staying and moving
    // can be told apart. txtElevGr serves unless the row has selected Zw for elevation; then the
    // to box of the runway length is used.
    QLineEdit* elsewhere = setup.box("txtElevGr");
    if (!elsewhere->isEnabled()) elsewhere = setup.box("txtRwyLenZwBis");
    elsewhere->setFocus();

    setup.ok();
    // One message even when two ranges are reversed.
    QCOMPARE(setup.fake.messages.size(), std::size_t(1));
    QCOMPARE(setup.fake.messages[0].text,
             QStringLiteral("The from-value cannot be larger than the to-value"));
    QCOMPARE(setup.fake.messages[0].icon, MessageIcon::Exclamation);
    QCOMPARE(setup.fake.messages[0].title, QStringLiteral("Skyloom"));
    QCOMPARE(QApplication::focusWidget(), focusMoves ? setup.box(qPrintable(from[0])) : elsewhere);
    QVERIFY(dialog.isVisible());
    QVERIFY(!setup.dialogOK);
    QCOMPARE(setup.set, before);

    // Equal bounds pass.
    for (const QString& name : from) toBoxOf(name)->setText(QStringLiteral("50"));
    setup.ok();
    QVERIFY(setup.dialogOK);
    QVERIFY(!dialog.isVisible());
    // Finds the criterion from the box name. A name with neither Elev nor RwyAnz in it can only be
    // a runway length box in this table.
    const Criterion first = from[0].contains("Elev")     ? Criterion::Elev
                            : from[0].contains("RwyAnz") ? Criterion::RwyAnz
                                                         : Criterion::RwyLen;
    // The new bound is stored even if its criterion is cleared or another option is selected.
    QCOMPARE(setup.set.value(first, Option::Zw, Bound::Bis), 50);
}

// Changes options, numbers and ticks, presses OK and compares the whole set, so a field that
// changed by mistake is found as well as one that was not stored.
void DelimitationDialogTest::okStoresEveryField() {
    Setup setup;
    setup.set = Sample();
    setup.open();
    // Each option keeps its own numbers while another is selected.
    setup.option("optRwyLenGr")->click();
    Type(setup.box("txtRwyLenGr"), QStringLiteral("10000"));
    setup.option("optRwyLenKl")->click();
    Type(setup.box("txtRwyLenKl"), QStringLiteral("3000"));
    setup.option("optRwyLenGr")->click();
    // Switching back to Gr disables the Kl and Zw boxes but must not reset their numbers.
    QCOMPARE(setup.box("txtRwyLenKl")->text(), QStringLiteral("3000"));
    QCOMPARE(setup.box("txtRwyLenZwVon")->text(), QStringLiteral("5000"));
    // A cleared criterion keeps what was typed; OK stores it.
    setup.option("optElevKl")->click();
    Type(setup.box("txtElevKl"), QStringLiteral("77"));
    setup.check("chkElev")->click();
    QVERIFY(!setup.box("txtElevKl")->isEnabled());
    QCOMPARE(setup.box("txtElevKl")->text(), QStringLiteral("77"));
    setup.check("chkILS")->click();

    setup.ok();
    QVERIFY(setup.dialogOK);
    // Starts from Sample() again and lists just the differences the steps above should have made.
    DelimitationSet expected = Sample();
    expected.on(Criterion::Elev) = 0;
    expected.option(Criterion::Elev, Option::Gr) = false;
    expected.option(Criterion::Elev, Option::Kl) = true;
    expected.value(Criterion::Elev, Option::Kl, Bound::Von) = 77;
    expected.option(Criterion::RwyLen, Option::Zw) = false;
    expected.option(Criterion::RwyLen, Option::Gr) = true;
    expected.value(Criterion::RwyLen, Option::Gr, Bound::Von) = 10000;
    expected.value(Criterion::RwyLen, Option::Kl, Bound::Von) = 3000;
    expected.on(Criterion::ILS) = 0;
    QCOMPARE(setup.set, expected);
    // Only the runway length is still ticked: elevation and ILS were cleared above and the number
    // of runways never was on. The description therefore has a single part.
    QCOMPARE(DescribeDelimitation(setup.set),
             QStringLiteral("Longest runway is 10000 ft or longer"));
}

// OK must cope with an empty box by itself, because here the box does not lose the focus before
// Enter is pressed, and that loss is what normally turns it into 0.
void DelimitationDialogTest::emptyBoxAtOkCountsAsZero() {
    Setup setup;
    setup.set = Sample();
    setup.open();
    QLineEdit* gr = setup.box("txtElevGr");
    gr->setFocus();
    QTest::keyClick(gr, Qt::Key_Backspace);
    QCOMPARE(gr->text(), QString());
    // Enter presses OK while the box still has the focus.
    QTest::keyClick(gr, Qt::Key_Return);
    QVERIFY(setup.dialogOK);
    QCOMPARE(setup.set.value(Criterion::Elev, Option::Gr, Bound::Von), 0);
}

// The number picks one of the three ways out in the test body.
void DelimitationDialogTest::abortStoresNothing_data() {
    QTest::addColumn<int>("way");
    QTest::newRow("Abort") << 0;
    QTest::newRow("Esc") << 1;
    QTest::newRow("close box") << 2;
}

// Makes a change that would be valid, leaves the dialog without OK and expects the set and the
// flag to be untouched.
void DelimitationDialogTest::abortStoresNothing() {
    QFETCH(int, way);
    Setup setup;
    setup.set = Sample();
    DelimitationDialog& dialog = setup.open();
    // Ticking the criterion enables its from box, which has to happen before typing. The range
    // becomes 1 to 3, which is in order.
    setup.check("chkRwyAnz")->click();
    Type(setup.box("txtRwyAnzZwVon"), QStringLiteral("1"));
    if (way == 0) setup.find<QPushButton>("cmdESC")->click();
    if (way == 1) QTest::keyClick(&dialog, Qt::Key_Escape);
    if (way == 2) dialog.close();
    QVERIFY(!dialog.isVisible());
    QVERIFY(!setup.dialogOK);
    // Compared with a fresh Sample(), since setup.set is the very object the dialog could have
    // written to.
    QCOMPARE(setup.set, Sample());
    QVERIFY(setup.fake.messages.empty());
}

// Opens both kinds on the same ini file, one after the other. Closing one must write only its own
// key.
void DelimitationDialogTest::eachKindKeepsItsOwnPosition() {
    Setup setup;
    setup.options.windows = true;
    setup.open(DelimitationDialog::destinations());
    setup.find<QPushButton>("cmdESC")->click();
    QString stored;
    QVERIFY(ReadIniValue(setup.iniFile(), keys::Windows::DelimitDestination, stored));
    // Has to be checked before the second dialog opens, because that one writes this key when it
    // closes.
    QVERIFY(!ReadIniValue(setup.iniFile(), keys::Windows::DelimitAllAirport, stored));
    setup.open(DelimitationDialog::allAirports());
    // The first dialog was left with Abort and this one with OK: the position is stored either
    // way.
    setup.ok();
    QVERIFY(ReadIniValue(setup.iniFile(), keys::Windows::DelimitAllAirport, stored));
}

// Supplies main() with a QApplication, which widgets need. The moc include after it is required
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(DelimitationDialogTest)
#include "dialogs_delimitation_test.moc"
