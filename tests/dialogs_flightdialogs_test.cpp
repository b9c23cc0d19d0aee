/*
 * Tests the three flight dialogs on a small set of fixture flights. What they share is checked by
 * table tests whose rows carry a factory, so the same body runs for each dialog; the tests after
 * them cover what is particular to selecting flights and to searching by airport. A Fixture holds
 * the flight data, the fake platform that records messages, and the memory that outlives a dialog,
 * so a test can open a second dialog and see what the first left behind. Data, memory and host are
 * changed before the dialog opens.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "dialogs/randomflightsdialog.h"
#include "dialogs/selectdestinationdialog.h"
#include "dialogs/selectflightsdialog.h"
#include "flights/flightdisplay.h"
#include "settings/settings.h"
#include "support/fixturedata.h"
#include "support/flightdialogs.h"

// The three flight dialogs: what they share (controls, placement, the Display step, the
// keyboard), Select flight(s) and Select destination; Random flight(s) has a file of its own.

using namespace flightdialogs;

// In the table tests a row stores a factory and not a dialog. The dialog is thus built while its
// row runs, on the Fixture of the test body, and two rows never share one.
class FlightDialogsTest : public QObject {
    Q_OBJECT

  private slots:
    void controlsAndCaptions_data();
    void controlsAndCaptions();
    void placedByItsOwnKey_data();
    void placedByItsOwnKey();
    void displayWithoutSelectionKeepsTheDialogOpen_data();
    void displayWithoutSelectionKeepsTheDialogOpen();
    void focusFollowsTheLayout_data();
    void focusFollowsTheLayout();
    void enterInTheFlightListDisplays_data();
    void enterInTheFlightListDisplays();

    void selectFlightsListsEveryServiceFirst();
    void selectFlightsServiceColourAndMemory();
    void selectFlightsCityBoxRebuildsTheList();
    void everyRowIsAsWideAsTheLongestLine();
    void selectFlightsDisplayStoresRowsInListOrder();
    void selectionAboveTheCountLimitKeepsTheFirst();

    void destinationOpensWithoutResult();
    void destinationSearch_data();
    void destinationSearch();
    void destinationChangeDiscardsTheResult();
    void destinationRefusedSearchKeepsTheMemory();
    void destinationCityBoxOnlyAfterASearch();
    void destinationSearchAboveTheCountLimit();
};

void FlightDialogsTest::controlsAndCaptions_data() {
    QTest::addColumn<DialogFactory>("factory");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("controls");  // name=caption, or a name alone

    // Controls found in all three dialogs. lblFlit stands here without a caption because its
    // wording differs; each dialog adds it again with its own text.
    const QStringList shared{"lstFlit",
                             "lblFlit",
                             "chkCity4Stop=Show citynames for stopovers",
                             "cmdSelAll=Select &all flights",
                             "cmdDisp=&Display flights",
                             "cmdESC=Abort"};
    QTest::newRow("frmSeleFlit") << DialogFactory([](Fixture& f) {
        return f.open<SelectFlightsDialog>();
    }) << "Select flight(s)"
                                 << shared + QStringList{"lblFSrv=Select a flightservice",
                                                         "cboFSrv", "shpFSrv",
                                                         "lblFlit=Select one or more flights",
                                                         "cmdSelNone=Select &none"};
    // An entry that ends in an equals sign, such as lblFlitFound, requires an empty text, while a
    // name alone leaves the text unchecked.
    QTest::newRow("frmSeleDest")
        << DialogFactory([](Fixture& f) { return f.open<SelectDestinationDialog>(); })
        << "Select destination"
        << shared + QStringList{"lblDest=Select a destination",
                                "cboDest",
                                "lblIs=Type of airport",
                                "chkIsDest=Originate airport",
                                "chkIsStop=Stopover airport",
                                "chkIsArr=Destination airport",
                                "cmdSearch=Search all flights with the specified airport",
                                "lblFlit=Select one or more flights",
                                "lblFlitFound=",
                                "cmdSelNone=Select &none"};
    // This dialog has two buttons for selecting none, so the marked letter differs: N for the
    // services, O for the flights. With the same letter, one shortcut would be ambiguous.
    QTest::newRow("frmRandFlit")
        << DialogFactory([](Fixture& f) { return f.open<RandomFlightsDialog>(); })
        << "Random flight(s)"
        << shared + QStringList{"lblFSrv=Select one or more flightservices",
                                "lstFSrv",
                                "cmdFSrvSelAll=&Select all flightservices",
                                "cmdFSrvSelNone=Select &none",
                                "fraAnzFlit=How many flights",
                                "optAnzFlitOne=Only one flight",
                                "optAnzFlitMore=Round trip",
                                "cmdRndFlit=&Choose random flight(s)",
                                "lblFlit=Select one or more flights from flightservice",
                                "lblFlitFSrv=",
                                "cmdSelNone=Select n&one"};
}

void FlightDialogsTest::controlsAndCaptions() {
    QFETCH(DialogFactory, factory);
    QFETCH(QString, title);
    QFETCH(QStringList, controls);
    Fixture f;
    const std::unique_ptr<QDialog> dialog = factory(f);
    QCOMPARE(dialog->windowTitle(), title);
    for (const QString& control : controls) {
        // Splits at the first equals sign: cmdESC=Abort gives the name cmdESC and the caption
        // Abort.
        const QString name = control.section(u'=', 0, 0);
        QWidget* widget = dialog->findChild<QWidget*>(name);
        QVERIFY2(widget, qPrintable(name));
        if (!control.contains(u'=')) continue;
        // A QGroupBox keeps its caption in the title property, the other captioned widgets here in
        // text.
        const QByteArray property = qobject_cast<QGroupBox*>(widget) ? "title" : "text";
        QCOMPARE(widget->property(property).toString(), control.section(u'=', 1));
    }
}

// Pairs each dialog with the key under which its position is kept in the Windows section.
void FlightDialogsTest::placedByItsOwnKey_data() {
    QTest::addColumn<DialogFactory>("factory");
    QTest::addColumn<QString>("key");
    QTest::newRow("frmSeleFlit") << DialogFactory([](Fixture& f) {
        return f.open<SelectFlightsDialog>();
    }) << "SelectFlight";
    QTest::newRow("frmSeleDest") << DialogFactory([](Fixture& f) {
        return f.open<SelectDestinationDialog>();
    }) << "SelectDestination";
    QTest::newRow("frmRandFlit") << DialogFactory([](Fixture& f) {
        return f.open<RandomFlightsDialog>();
    }) << "RandomFlight";
}

// Writes a position to an ini file, checks that the dialog opens there, moves it and checks that
// closing stores the new place under the same key.
void FlightDialogsTest::placedByItsOwnKey() {
    QFETCH(DialogFactory, factory);
    QFETCH(QString, key);
    QTemporaryDir dir;
    Fixture f;
    SaveOptions options;
    options.windows = true;
    // Replaces the host before the factory runs, so that the dialog is built with this ini file
    // and with the windows option on.
    f.host = DialogHost{dir.filePath(QStringLiteral("skyloom.ini")), &options,
                        WindowGeometry{0, 0, 12000, 9000}};
    fixture::WriteFile(f.host.iniFile, "[Windows]\n" + key.toLatin1() + "=1500,3000\n");
    const std::unique_ptr<QDialog> dialog = factory(f);
    dialog->show();
    // Twips per pixel: an inch has 1440 twips, so at 96 dots per inch a pixel is 15 of them.
    const double twips = 1440.0 / dialog->logicalDpiX();
    // The stored pair is top first, then left. At 96 dots per inch 1500,3000 therefore means x 200
    // and y 100.
    QCOMPARE(dialog->pos(), QPoint(int(std::lround(3000 / twips)), int(std::lround(1500 / twips))));
    // Moves by different amounts in x and y, so that swapped coordinates show. At 96 dots per inch
    // the pair becomes 1800,3150.
    dialog->move(dialog->pos() + QPoint(10, 20));
    Click(*dialog, "cmdESC");
    QString stored;
    QVERIFY(ReadIniValue(f.host.iniFile, u"Windows", key, stored));
    QCOMPARE(stored, QStringLiteral("%1,%2")
                         .arg(std::lround(dialog->pos().y() * twips))
                         .arg(std::lround(dialog->pos().x() * twips)));
    // Rules out that the comparison above matched merely because the dialog never moved and the
    // old entry was still there.
    QVERIFY(stored != QStringLiteral("1500,3000"));
}

// The factories bring each dialog to the point where flights are listed: the destination dialog
// needs a search for that and the random dialog a draw.
void FlightDialogsTest::displayWithoutSelectionKeepsTheDialogOpen_data() {
    QTest::addColumn<DialogFactory>("factory");
    QTest::newRow("frmSeleFlit") << DialogFactory(
        [](Fixture& f) { return f.open<SelectFlightsDialog>(); });
    QTest::newRow("frmSeleDest") << DialogFactory([](Fixture& f) {
        std::unique_ptr<QDialog> dialog = f.open<SelectDestinationDialog>();
        Click(*dialog, "cmdSearch");
        return dialog;
    });
    QTest::newRow("frmRandFlit") << DialogFactory([](Fixture& f) {
        std::unique_ptr<QDialog> dialog = f.open<RandomFlightsDialog>();
        Click(*dialog, "cmdRndFlit");
        return dialog;
    });
}

// Display with nothing selected must warn and stay open. The same dialog is then used to check the
// two selection buttons and Abort.
void FlightDialogsTest::displayWithoutSelectionKeepsTheDialogOpen() {
    QFETCH(DialogFactory, factory);
    Fixture f;
    const std::unique_ptr<QDialog> dialog = factory(f);
    dialog->show();
    // With an empty list there would be nothing to select, and the warning would prove little.
    QVERIFY(!Keys(*dialog).isEmpty());
    // Drops whatever the factory's own clicks reported, so the comparison below sees only the
    // message from Display.
    f.fake.messages.clear();
    Click(*dialog, "cmdDisp");
    QCOMPARE(f.messages(), QStringList{"Select at least one flight"});
    QCOMPARE(f.fake.messages[0].icon, MessageIcon::Exclamation);
    QCOMPARE(f.fake.messages[0].title, QStringLiteral("Skyloom"));
    QVERIFY(dialog->isVisible());

    // Every row, then none; Abort closes without a result.
    Click(*dialog, "cmdSelAll");
    QCOMPARE(List(*dialog)->selectionModel()->selectedRows().size(), Keys(*dialog).size());
    Click(*dialog, "cmdSelNone");
    QVERIFY(List(*dialog)->selectionModel()->selectedRows().isEmpty());
    // Selects everything again before Abort, to show that a selection alone does not make the
    // dialog end as accepted.
    Click(*dialog, "cmdSelAll");
    Click(*dialog, "cmdESC");
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
}

// Each row is the complete tab order. The dialog's own controls come first and the shared flight
// list with its buttons forms the tail.
void FlightDialogsTest::focusFollowsTheLayout_data() {
    QTest::addColumn<DialogFactory>("factory");
    QTest::addColumn<QStringList>("order");  // the first has the focus when the dialog opens

    const QStringList list{"lstFlit",    "chkCity4Stop", "cmdSelAll",
                           "cmdSelNone", "cmdDisp",      "cmdESC"};
    QTest::newRow("frmSeleFlit") << DialogFactory([](Fixture& f) {
        return f.open<SelectFlightsDialog>();
    }) << QStringList{"cboFSrv"} + list;
    QTest::newRow("frmSeleDest") << DialogFactory([](Fixture& f) {
        return f.open<SelectDestinationDialog>();
    }) << QStringList{"cboDest", "chkIsDest", "chkIsStop", "chkIsArr", "cmdSearch"} + list;
    QTest::newRow("frmRandFlit") << DialogFactory(
                                        [](Fixture& f) { return f.open<RandomFlightsDialog>(); })
                                 << QStringList{"lstFSrv",       "cmdFSrvSelAll",  "cmdFSrvSelNone",
                                                "optAnzFlitOne", "optAnzFlitMore", "cmdRndFlit"} +
                                        list;
}

// The window must be active before the focus can be read, and the reading comes before TabOrder is
// asked for the whole chain.
void FlightDialogsTest::focusFollowsTheLayout() {
    QFETCH(DialogFactory, factory);
    QFETCH(QStringList, order);
    Fixture f;
    const std::unique_ptr<QDialog> dialog = factory(f);
    QVERIFY(ShowActive(*dialog));
    QCOMPARE(dialog->focusWidget()->objectName(), order[0]);
    QCOMPARE(TabOrder(*dialog), order);
}

// As above the factories list flights first, but here at least two are needed, because the test
// selects the second row.
void FlightDialogsTest::enterInTheFlightListDisplays_data() {
    QTest::addColumn<DialogFactory>("factory");  // a dialog with flights listed
    QTest::newRow("frmSeleFlit") << DialogFactory(
        [](Fixture& f) { return f.open<SelectFlightsDialog>(); });
    QTest::newRow("frmSeleDest") << DialogFactory([](Fixture& f) {
        std::unique_ptr<QDialog> dialog = f.open<SelectDestinationDialog>();
        // Entry 3 is VMH, an airport that several of the fixture flights use.
        Find<QComboBox>(*dialog, "cboDest")->setCurrentIndex(3);
        Click(*dialog, "cmdSearch");
        return dialog;
    });
    QTest::newRow("frmRandFlit") << DialogFactory([](Fixture& f) {
        // Fixed numbers take the place of chance, so the draw gives the same flights on each run.
        f.fake.randomNumbers = {0.0, 0.0, 0.9, 0.9};
        std::unique_ptr<QDialog> dialog = f.open<RandomFlightsDialog>();
        Click(*dialog, "cmdRndFlit");
        return dialog;
    });
}

// Enter pressed in the list itself has to act like the Display button. Selecting the second row
// and not the first shows that the selection is used and not just the top of the list.
void FlightDialogsTest::enterInTheFlightListDisplays() {
    QFETCH(DialogFactory, factory);
    Fixture f;
    const std::unique_ptr<QDialog> dialog = factory(f);
    QVERIFY(ShowActive(*dialog));
    const QString second = Keys(*dialog).value(1);
    QVERIFY(!second.isEmpty());
    SelectRows(*dialog, {1});
    List(*dialog)->setFocus();
    QTest::keyClick(List(*dialog), Qt::Key_Return);
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    // The factory hands out a plain QDialog. The unchecked cast requires that each dialog in the
    // table derives from FlightListDialog.
    QCOMPARE(static_cast<FlightListDialog&>(*dialog).selectedKeys(), QStringList{second});
}

// On a first opening the combo box stands on its entry for all services, so it has one entry more
// than there are services: four for three. No single colour fits that entry, and the swatch is
// hidden.
void FlightDialogsTest::selectFlightsListsEveryServiceFirst() {
    Fixture f;
    const auto dialog = f.open<SelectFlightsDialog>();
    dialog->show();
    auto* combo = Find<QComboBox>(*dialog, "cboFSrv");
    QCOMPARE(combo->count(), 4);
    QCOMPARE(combo->currentText(), QStringLiteral("< All Flightservices >"));
    QCOMPARE(combo->itemText(3), QStringLiteral("30 - Charter"));
    QVERIFY(!Find<QFrame>(*dialog, "shpFSrv")->isVisible());
    QVERIFY(Find<QCheckBox>(*dialog, "chkCity4Stop")->isChecked());
    QCOMPARE(Keys(*dialog), (QStringList{"EX-VM101", "EX-VM102", "RG-VM201", "RG-VM202"}));
    // Keys and Lines run in parallel, so index 2 is RG-VM201 in both. The stopover shows its city
    // because the box for it starts ticked.
    QCOMPARE(Lines(*dialog)[2],
             QStringLiteral("VM201 - Velmora VMH -> Nordvik NRK -> Selbrook SEL"));
    QVERIFY(List(*dialog)->selectionModel()->selectedRows().isEmpty());
}

// The service chosen last is kept in the Fixture's memory and not in the dialog. The inner block
// destroys the first dialog, so the second can know the choice only from there.
void FlightDialogsTest::selectFlightsServiceColourAndMemory() {
    Fixture f;
    {
        const auto dialog = f.open<SelectFlightsDialog>();
        dialog->show();
        Find<QComboBox>(*dialog, "cboFSrv")->setCurrentIndex(2);
        auto* swatch = Find<QFrame>(*dialog, "shpFSrv");
        QVERIFY(swatch->isVisible());
        QCOMPARE(swatch->palette().color(QPalette::Window), QColor(0, 128, 0));
        QCOMPARE(Keys(*dialog), (QStringList{"RG-VM201", "RG-VM202"}));
        // Checked while the dialog is still open: the choice is remembered at once and does not
        // wait for the dialog to close.
        QCOMPARE(f.memory.SeleFlitFSrvIndex, 2);
        // A service without flights lists nothing.
        Find<QComboBox>(*dialog, "cboFSrv")->setCurrentIndex(3);
        QVERIFY(Keys(*dialog).isEmpty());
        // Goes back to entry 2, so that the reopened dialog has flights and a colour to show.
        Find<QComboBox>(*dialog, "cboFSrv")->setCurrentIndex(2);
        Click(*dialog, "cmdESC");
    }
    // Aborted or not, the next opening shows the service chosen last.
    const auto again = f.open<SelectFlightsDialog>();
    again->show();
    QCOMPARE(Find<QComboBox>(*again, "cboFSrv")->currentIndex(), 2);
    QVERIFY(Find<QFrame>(*again, "shpFSrv")->isVisible());
    QCOMPARE(Keys(*again), (QStringList{"RG-VM201", "RG-VM202"}));
}

// Without the tick only the stopover loses its city name, so Nordvik NRK becomes NRK while both
// ends keep theirs. The rows are built anew, which drops the selection but leaves the flights and
// their order alone.
void FlightDialogsTest::selectFlightsCityBoxRebuildsTheList() {
    Fixture f;
    const auto dialog = f.open<SelectFlightsDialog>();
    SelectRows(*dialog, {2});
    Click(*dialog, "chkCity4Stop");
    QCOMPARE(Lines(*dialog)[2], QStringLiteral("VM201 - Velmora VMH -> NRK -> Selbrook SEL"));
    QCOMPARE(Keys(*dialog), (QStringList{"EX-VM101", "EX-VM102", "RG-VM201", "RG-VM202"}));
    QVERIFY(List(*dialog)->selectionModel()->selectedRows().isEmpty());
}

// Asks the first row for its size although the longest line is in the third. The hint must be wide
// enough for that longer text too.
void FlightDialogsTest::everyRowIsAsWideAsTheLongestLine() {
    Fixture f;
    const auto dialog = f.open<SelectFlightsDialog>();
    const QString longest = Lines(*dialog)[2];
    const QSize row = List(*dialog)->model()->index(0, 0).data(Qt::SizeHintRole).toSize();
    QVERIFY(row.width() > List(*dialog)->fontMetrics().horizontalAdvance(longest));
    QVERIFY(row.height() >= List(*dialog)->fontMetrics().height());
}

// Selects row 3 before row 0 and expects the flights from top to bottom, so the result does not
// depend on the order of clicking.
void FlightDialogsTest::selectFlightsDisplayStoresRowsInListOrder() {
    Fixture f;
    const auto dialog = f.open<SelectFlightsDialog>();
    dialog->show();
    SelectRows(*dialog, {3, 0});
    Click(*dialog, "cmdDisp");
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(dialog->selectedKeys(), (QStringList{"EX-VM101", "RG-VM202"}));

    // A second dialog, since the first one has been closed by Display. With every row selected,
    // the result equals the list.
    const auto all = f.open<SelectFlightsDialog>();
    Click(*all, "cmdSelAll");
    Click(*all, "cmdDisp");
    QCOMPARE(all->selectedKeys(), Keys(*all));
    QVERIFY(f.fake.messages.empty());
}

// The loop runs up to and including the limit, which makes one flight too many: 32768 records
// numbered 0 to 32767. The result keeps the first 32767, so the last key is EX-32766, and a single
// message names the limit.
void FlightDialogsTest::selectionAboveTheCountLimitKeepsTheFirst() {
    Fixture f;
    std::vector<FlightRecord> records;
    for (int i = 0; i <= kMaxFlightCount; ++i)
        records.push_back(Flight("EX", QString::number(i), "VMH", {}, "PRT"));
    f.data.flights = FlightTable(std::move(records));
    const auto dialog = f.open<SelectFlightsDialog>();
    Click(*dialog, "cmdSelAll");
    Click(*dialog, "cmdDisp");
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(int(dialog->selectedKeys().size()), kMaxFlightCount);
    QCOMPARE(dialog->selectedKeys().last(), QStringLiteral("EX-32766"));
    QCOMPARE(f.fake.messages.size(), std::size_t(1));
    QVERIFY(f.messages()[0].contains(QStringLiteral("32,767")));
}

// The airport and the three roles come back from the memory, but no search is run for them: the
// list stays empty and disabled until the user asks. Here the combo box has no entry for all, so
// its four entries are the four airports.
void FlightDialogsTest::destinationOpensWithoutResult() {
    Fixture f;
    f.memory.SeleDestCheckDest = false;
    f.memory.SeleDestAprtIndex = 3;
    const auto dialog = f.open<SelectDestinationDialog>();
    auto* combo = Find<QComboBox>(*dialog, "cboDest");
    QCOMPARE(combo->count(), 4);
    QCOMPARE(combo->itemText(1), QStringLiteral("PRT - Port Halden (Halden)"));
    QCOMPARE(combo->currentIndex(), 3);
    QVERIFY(!Find<QCheckBox>(*dialog, "chkIsDest")->isChecked());
    QVERIFY(Find<QCheckBox>(*dialog, "chkIsStop")->isChecked());
    QVERIFY(Find<QCheckBox>(*dialog, "chkIsArr")->isChecked());
    QVERIFY(Keys(*dialog).isEmpty());
    QVERIFY(!ListEnabled(*dialog));
    QCOMPARE(Find<QLabel>(*dialog, "lblFlitFound")->text(), QString());
}

// The roles are three digits in the order chkIsDest, chkIsStop, chkIsArr. By their captions these
// mean originate, stopover and destination airport, so 101 leaves out stopovers.
void FlightDialogsTest::destinationSearch_data() {
    QTest::addColumn<int>("airport");  // entry of cboDest: NRK, PRT, SEL, VMH
    QTest::addColumn<QString>("roles");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("found");
    QTest::addColumn<QString>("message");

    // NRK is a stopover of VM201, from VMH to SEL, which makes this the one flight found.
    QTest::newRow("stopover only: one flight")
        << 0 << "010" << QStringList{"RG-VM201"} << "(1 flight found)"
        << "";
    QTest::newRow("originate and destination: listed once each")
        << 3 << "101" << QStringList{"EX-VM101", "EX-VM102", "RG-VM201"} << "(3 flights found)"
        << "";
    QTest::newRow("destination only")
        << 1 << "001" << QStringList{"EX-VM101", "RG-VM202"} << "(2 flights found)"
        << "";
    // NRK again, now without the stopover role: it is neither the start nor the end of a fixture
    // flight. The count label stays empty and a message reports the outcome.
    QTest::newRow("nothing found") << 0 << "101" << QStringList{} << ""
                                   << "No flights found with the specified airport";
}

void FlightDialogsTest::destinationSearch() {
    QFETCH(int, airport);
    QFETCH(QString, roles);
    QFETCH(QStringList, keys);
    QFETCH(QString, found);
    QFETCH(QString, message);
    Fixture f;
    const auto dialog = f.open<SelectDestinationDialog>();
    dialog->show();
    // The airport and roles are set before the click, because changing them afterwards would
    // discard the result.
    Find<QComboBox>(*dialog, "cboDest")->setCurrentIndex(airport);
    Find<QCheckBox>(*dialog, "chkIsDest")->setChecked(roles[0] == u'1');
    Find<QCheckBox>(*dialog, "chkIsStop")->setChecked(roles[1] == u'1');
    Find<QCheckBox>(*dialog, "chkIsArr")->setChecked(roles[2] == u'1');
    Click(*dialog, "cmdSearch");

    QCOMPARE(Keys(*dialog), keys);
    QCOMPARE(Find<QLabel>(*dialog, "lblFlitFound")->text(), found);
    // The list is enabled exactly when the search has found something.
    QCOMPARE(ListEnabled(*dialog), !keys.isEmpty());
    QCOMPARE(f.messages(), message.isEmpty() ? QStringList{} : QStringList{message});
    if (!message.isEmpty()) QCOMPARE(f.fake.messages[0].icon, MessageIcon::Information);
    // The search remembers its airport and roles for the next opening.
    QCOMPARE(f.memory.SeleDestAprtIndex, airport);
    QCOMPARE(QString::number(f.memory.SeleDestCheckDest) +
                 QString::number(f.memory.SeleDestCheckStop) +
                 QString::number(f.memory.SeleDestCheckArr),
             roles);
    // After a successful search the focus goes to Display, so the next key press can act on the
    // flights found.
    if (!keys.isEmpty()) QCOMPARE(dialog->focusWidget(), Find<QWidget>(*dialog, "cmdDisp"));
}

// A listed result belongs to the airport and roles it was searched with. Changing one of them has
// to empty and disable the list, so that no flights stand under criteria they were not found by.
void FlightDialogsTest::destinationChangeDiscardsTheResult() {
    Fixture f;
    const auto dialog = f.open<SelectDestinationDialog>();
    // Searches again and confirms there is a result. Each change below needs one to discard, since
    // the previous change has emptied the list.
    const auto searched = [&] {
        Click(*dialog, "cmdSearch");
        return !Keys(*dialog).isEmpty() && ListEnabled(*dialog);
    };
    QVERIFY(searched());
    Find<QComboBox>(*dialog, "cboDest")->setCurrentIndex(2);
    QVERIFY(Keys(*dialog).isEmpty());
    QVERIFY(!ListEnabled(*dialog));
    QCOMPARE(Find<QLabel>(*dialog, "lblFlitFound")->text(), QString());
    for (const char* role : {"chkIsDest", "chkIsStop", "chkIsArr"}) {
        QVERIFY(searched());
        Click(*dialog, role);
        QVERIFY2(Keys(*dialog).isEmpty() && !ListEnabled(*dialog), role);
        // Ticks the role again, so that each round starts with all three on and tests a single
        // change.
        Click(*dialog, role);
    }
}

// With no role ticked the search is refused, and a refused search must not overwrite the memory:
// it keeps airport 1 although 3 is selected, and all three roles although the boxes are clear.
void FlightDialogsTest::destinationRefusedSearchKeepsTheMemory() {
    Fixture f;
    f.memory.SeleDestAprtIndex = 1;
    const auto dialog = f.open<SelectDestinationDialog>();
    dialog->show();
    Find<QComboBox>(*dialog, "cboDest")->setCurrentIndex(3);
    for (const char* role : {"chkIsDest", "chkIsStop", "chkIsArr"})
        Find<QCheckBox>(*dialog, role)->setChecked(false);
    Click(*dialog, "cmdSearch");
    QCOMPARE(f.messages(), QStringList{"Select at least one type of airport"});
    QCOMPARE(f.fake.messages[0].icon, MessageIcon::Exclamation);
    // The focus goes to the first role box, where the user can put the selection right.
    QCOMPARE(dialog->focusWidget(), Find<QWidget>(*dialog, "chkIsDest"));
    QCOMPARE(f.memory.SeleDestAprtIndex, 1);
    QVERIFY(f.memory.SeleDestCheckDest && f.memory.SeleDestCheckStop && f.memory.SeleDestCheckArr);
}

// Clicking the city box before a search must neither fill the list nor bring up a message. The
// setting still counts for the search that follows.
void FlightDialogsTest::destinationCityBoxOnlyAfterASearch() {
    Fixture f;
    const auto dialog = f.open<SelectDestinationDialog>();
    Find<QComboBox>(*dialog, "cboDest")->setCurrentIndex(3);
    Click(*dialog, "chkCity4Stop");
    QVERIFY(Keys(*dialog).isEmpty());
    QVERIFY(f.fake.messages.empty());

    Click(*dialog, "cmdSearch");
    // The click above cleared the box, so the first result shows the stopover as NRK alone.
    QCOMPARE(Lines(*dialog)[2], QStringLiteral("VM201 - Velmora VMH -> NRK -> Selbrook SEL"));
    SelectRows(*dialog, {0});
    Click(*dialog, "chkCity4Stop");
    QCOMPARE(Lines(*dialog)[2],
             QStringLiteral("VM201 - Velmora VMH -> Nordvik NRK -> Selbrook SEL"));
    QVERIFY(List(*dialog)->selectionModel()->selectedRows().isEmpty());
    // Rebuilding the lines drops the selected row but not the search result, so the list stays
    // enabled.
    QVERIFY(ListEnabled(*dialog));
}

// Again one flight more than the limit, all starting at VMH. Here the list itself must already be
// cut to 32767 rows, and the label counts the listed flights, not the 32768 that match.
void FlightDialogsTest::destinationSearchAboveTheCountLimit() {
    Fixture f;
    std::vector<FlightRecord> records;
    for (int i = 0; i <= kMaxFlightCount; ++i)
        records.push_back(Flight("EX", QString::number(i), "VMH", {}, "PRT"));
    f.data.flights = FlightTable(std::move(records));
    const auto dialog = f.open<SelectDestinationDialog>();
    Find<QComboBox>(*dialog, "cboDest")->setCurrentIndex(3);
    Click(*dialog, "cmdSearch");
    QCOMPARE(int(Keys(*dialog).size()), kMaxFlightCount);
    QCOMPARE(Find<QLabel>(*dialog, "lblFlitFound")->text(),
             QStringLiteral("(32767 flights found)"));
    QCOMPARE(f.fake.messages.size(), std::size_t(1));
    // The message writes the limit with a thousands separator, unlike the label checked above.
    QVERIFY(f.messages()[0].contains(QStringLiteral("32,767")));
    QVERIFY(ListEnabled(*dialog));
}

QTEST_MAIN(FlightDialogsTest)
#include "dialogs_flightdialogs_test.moc"
