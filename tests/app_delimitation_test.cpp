/*
 * Drives the whole program through its menu actions, check boxes and modal dialogs, and reads the
 * result from tool tips, stored criteria, messages and the dots of the last redraw. Every test
 * starts its own Program, often with check marks to put in the settings, and then acts on it. A
 * modal dialog blocks the call that opens it, so Answer has to be armed before the trigger or the
 * right click. A signal spy on mapDrawn is created after the start and therefore counts only later
 * redraws.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTimer>
#include <QToolTip>
#include <QtTest>
#include <functional>

#include "app/mainwindow.h"
#include "data/recordset.h"
#include "map/airporttable.h"
#include "map/mapview.h"
#include "map/mapwindow.h"
#include "settings/settings.h"
#include "support/fixturedata.h"
#include "support/startedprogram.h"

// The airport layers in the running program: the delimitation commands and tool tips, the
// right click on the layer check boxes, hidden labels as a saved check mark, the tool tip of
// an airport under the mouse, and a damaged table met while drawing.

namespace {

const QString kNoDelimitations = QStringLiteral("No delimitations set");

// The running program (StartedProgram::startMain) and what its last redraw drew.
struct Program : StartedProgram {
    // The codes of the airports the last redraw drew, in drawing order.
    QStringList drawnCodes() {
        QStringList codes;
        for (const DrawnMap::Dot& dot : window->mapWindow().drawnMap().dots())
            codes << dot.airport->code;
        return codes;
    }
};

// Answers the next modal dialog with the given object name: runs edit on it, then clicks the
// button. Returns whether such a dialog came up; another dialog is closed unanswered.
std::shared_ptr<bool> Answer(const QString& dialogName, const char* button,
                             std::function<void(QWidget&)> edit = {}) {
    // The dialog comes up after this function has returned, so the flag is shared between the
    // caller and the timer's lambda instead of living on this stack frame.
    auto seen = std::make_shared<bool>(false);
    // The dialog runs its own event loop inside the call that opens it, and the timer fires in
    // that loop. The test's next statement runs only after the dialog has closed, too late to
    // answer it.
    auto* poll = new QTimer(qApp);
    poll->setInterval(10);
    // Everything is captured by copy, but of button only the pointer is copied, so pass a string
    // literal. Locals that edit captures by reference must live until the dialog has closed.
    QObject::connect(poll, &QTimer::timeout, [=] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isVisible()) return;
        // Stopped before edit runs, because edit may itself process events (QTRY_VERIFY does), and
        // a second timeout would answer the same dialog again. The timer is in the middle of
        // emitting its signal here, so it is deleted later.
        poll->stop();
        poll->deleteLater();
        // A dialog with another name must still be closed, or the test would hang in its event
        // loop; the flag stays false and the caller's QVERIFY(*seen) fails.
        if (dialog->objectName() != dialogName) {
            dialog->close();
            return;
        }
        *seen = true;
        if (edit) edit(*dialog);
        dialog->findChild<QPushButton*>(QString::fromLatin1(button))->click();
    });
    poll->start();
    return seen;
}

}  // namespace

// Qt Test calls the private slots as tests; a slot ending in _data runs first and fills the rows
// for the test of the same name, which fetches them by column name. The class has no data members,
// so each test sets up what it needs in locals.
class DelimitationCommandsTest : public QObject {
    Q_OBJECT

  private slots:
    void startupSetsBothTipsAndTheCommandsAreLive();
    void okRebuildsBothTipsAndRedrawsOnlyAShownLayer_data();
    void okRebuildsBothTipsAndRedrawsOnlyAShownLayer();
    void abortChangesNothing();
    void rightClickOpensTheMatchingDialog_data();
    void rightClickOpensTheMatchingDialog();
    void longRunwaysWithIlsLeaveOnlyThoseAirports();
    void airportUnderTheMouse();
    void readabilityOptionsAreSavedCheckMarks_data();
    void readabilityOptionsAreSavedCheckMarks();
    void damagedTableShowsOneMessageAndTheWindowLives();
    void airportsWithoutCoordinatesAreToldOnce();
};

void DelimitationCommandsTest::startupSetsBothTipsAndTheCommandsAreLive() {
    Program program;
    QVERIFY(program.startMain());
    QCOMPARE(program.window->chkAprt().toolTip(), kNoDelimitations);
    QCOMPARE(program.window->chkDest().toolTip(), kNoDelimitations);
    // The criteria are compared as well as the tips, because a tip can lag behind its set: a right
    // tip alone would not prove that the set holds its defaults.
    QCOMPARE(program.state.delimitations.DeliAprtCriteria, DefaultDelimitation());
    QCOMPARE(program.state.delimitations.DeliDestCriteria, DefaultDelimitation());
    QVERIFY(program.action("mnuViewAprtDeli")->isEnabled());
    QVERIFY(program.action("mnuViewDestDeli")->isEnabled());
}

// The redraws column follows the layer of the dialog's own set. In the two hidden rows the other
// layer stays switched on, so a redraw made for the wrong layer would be counted.
void DelimitationCommandsTest::okRebuildsBothTipsAndRedrawsOnlyAShownLayer_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QByteArray>("checks");
    QTest::addColumn<int>("redraws");
    const QByteArray both = "Save=1\nViewAllAirport=1\nViewDestination=1\n";
    QTest::newRow("all airports shown") << "mnuViewAprtDeli"
                                        << "frmDeliAprt" << both << 1;
    QTest::newRow("all airports hidden")
        << "mnuViewAprtDeli"
        << "frmDeliAprt" << QByteArray("Save=1\nViewDestination=1\n") << 0;
    QTest::newRow("destinations shown") << "mnuViewDestDeli"
                                        << "frmDeliDest" << both << 1;
    QTest::newRow("destinations hidden")
        << "mnuViewDestDeli"
        << "frmDeliDest" << QByteArray("Save=1\nViewAllAirport=1\n") << 0;
}

void DelimitationCommandsTest::okRebuildsBothTipsAndRedrawsOnlyAShownLayer() {
    QFETCH(QString, command);
    QFETCH(QString, dialog);
    QFETCH(QByteArray, checks);
    QFETCH(int, redraws);
    Program program;
    QVERIFY(program.startMain(checks));
    // Both sets changed behind the tool tips' back: one OK shows both.
    DelimitationSets& sets = program.state.delimitations;
    sets.DeliAprtCriteria.on(Criterion::ILS) = 1;
    sets.DeliDestCriteria.on(Criterion::RwyAnz) = 1;
    QSignalSpy drawn(program.window.get(), &MainWindow::mapDrawn);

    // Each dialog shows its own set.
    const bool allAirports = dialog == u"frmDeliAprt";
    // Both flags start as the opposite of what is expected: for frmDeliAprt ilsShown starts false
    // and must become true, runwaysShown starts true and must become false. A callback that never
    // ran could not pass.
    bool ilsShown = !allAirports;
    bool runwaysShown = allAirports;
    const auto seen = Answer(dialog, "cmdOK", [&](QWidget& shown) {
        ilsShown = shown.findChild<QCheckBox*>(QStringLiteral("chkILS"))->isChecked();
        runwaysShown = shown.findChild<QCheckBox*>(QStringLiteral("chkRwyAnz"))->isChecked();
    });
    program.action(qPrintable(command))->trigger();
    QVERIFY(*seen);
    QCOMPARE(ilsShown, allAirports);
    QCOMPARE(runwaysShown, !allAirports);
    QVERIFY(program.state.DialogOK);
    QCOMPARE(program.window->chkAprt().toolTip(), QStringLiteral("With ILS"));
    QCOMPARE(program.window->chkDest().toolTip(), QStringLiteral("0 runways"));
    QCOMPARE(drawn.count(), redraws);
}

void DelimitationCommandsTest::abortChangesNothing() {
    Program program;
    QVERIFY(program.startMain("Save=1\nViewAllAirport=1\n"));
    QSignalSpy drawn(program.window.get(), &MainWindow::mapDrawn);
    // Ticks a box before cancelling, so that there is a change to throw away. If the dialog wrote
    // straight into the set, the comparison with DefaultDelimitation would fail.
    const auto seen = Answer(QStringLiteral("frmDeliAprt"), "cmdESC", [](QWidget& dialog) {
        dialog.findChild<QCheckBox*>(QStringLiteral("chkILS"))->click();
    });
    program.action("mnuViewAprtDeli")->trigger();
    QVERIFY(*seen);
    QVERIFY(!program.state.DialogOK);
    QCOMPARE(program.state.delimitations.DeliAprtCriteria, DefaultDelimitation());
    QCOMPARE(program.window->chkAprt().toolTip(), kNoDelimitations);
    QCOMPARE(drawn.count(), 0);
}

void DelimitationCommandsTest::rightClickOpensTheMatchingDialog_data() {
    QTest::addColumn<bool>("allAirports");  // chkAprt, else chkDest
    QTest::addColumn<QString>("dialog");
    QTest::newRow("chkAprt") << true << "frmDeliAprt";
    QTest::newRow("chkDest") << false << "frmDeliDest";
}

void DelimitationCommandsTest::rightClickOpensTheMatchingDialog() {
    QFETCH(bool, allAirports);
    QFETCH(QString, dialog);
    Program program;
    QVERIFY(program.startMain());
    QCheckBox& box = allAirports ? program.window->chkAprt() : program.window->chkDest();
    const bool checked = box.isChecked();
    const auto seen = Answer(dialog, "cmdESC");
    // A release alone opens the dialog. The call returns after Answer has pressed cmdESC, so the
    // flag can be checked at once.
    QTest::mouseRelease(&box, Qt::RightButton, Qt::NoModifier, box.rect().center());
    QVERIFY(*seen);
    QCOMPARE(box.isChecked(), checked);  // the right button does not switch the layer
}

void DelimitationCommandsTest::longRunwaysWithIlsLeaveOnlyThoseAirports() {
    Program program;
    QVERIFY(program.startMain("Save=1\nViewAllAirport=1\n"));
    QCOMPARE(program.drawnCodes(), (QStringList{"ALD", "KES", "NRK", "PRT", "SEL", "VMH"}));
    const auto seen = Answer(QStringLiteral("frmDeliAprt"), "cmdOK", [](QWidget& dialog) {
        dialog.findChild<QCheckBox*>(QStringLiteral("chkRwyLen"))->click();
        dialog.findChild<QRadioButton*>(QStringLiteral("optRwyLenGr"))->click();
        auto* length = dialog.findChild<QLineEdit*>(QStringLiteral("txtRwyLenGr"));
        length->setFocus();
        // The focus-in selects the box's "0"; on a busy machine it can come after the keys.
        QTRY_VERIFY(length->hasFocus());
        // The keys replace the selected "0", so the box holds 10000; without the selection the 0
        // would stay beside the typed digits.
        QTest::keyClicks(length, QStringLiteral("10000"));
        dialog.findChild<QCheckBox*>(QStringLiteral("chkILS"))->click();
    });
    program.action("mnuViewAprtDeli")->trigger();
    QVERIFY(*seen);
    QCOMPARE(program.window->chkAprt().toolTip(),
             QStringLiteral("Longest runway is 10000 ft or longer - With ILS"));
    QCOMPARE(program.window->chkDest().toolTip(), kNoDelimitations);
    // Both criteria must hold at once. VMH passes with an ILS and a longest runway of 12000 ft,
    // which is at least 10000. The tip of the destinations stayed as it was, since only the
    // airport set was edited.
    QCOMPARE(program.drawnCodes(), (QStringList{"SEL", "VMH"}));
}

void DelimitationCommandsTest::airportUnderTheMouse() {
    Program program;
    QVERIFY(program.startMain("Save=1\nViewAllAirport=1\nViewDestination=1\n"));
    MapWindow& map = program.window->mapWindow();
    const DrawnMap::Dot* vmh = nullptr;
    // With both layers on, VMH has a dot in each. The loop does not stop at the first match, so
    // vmh ends up at the last one drawn, which lies on top.
    for (const DrawnMap::Dot& dot : map.drawnMap().dots()) {
        if (dot.airport->code == u"VMH") vmh = &dot;
    }
    QVERIFY(vmh);
    // Dots are placed in twips, mouse events in pixels. The cast cuts off the fraction, so the
    // point lies less than a pixel from the dot on each axis.
    const QPoint at(int(vmh->x / map.twipsPerPixel()), int(vmh->y / map.twipsPerPixel()));
    QHelpEvent over(QEvent::ToolTip, at, map.mapToGlobal(at));
    QApplication::sendEvent(&map, &over);
    QCOMPARE(QToolTip::text(), QStringLiteral("VMH - Velmora Central\nVelmora\nElevation: 120 ft\n"
                                              "Runways: 3, longest 12000 ft\nILS: yes\n"
                                              "VMA flights: 3 departing, 2 arriving, 5 calling"));
    // The destination's record, drawn on top of the same airport of the other layer.
    QCOMPARE(vmh->airport, program.state.airports.destinations->table().find("VMH"));

    // A point near the corner with no airport under it. The tip goes away with a short delay, so
    // its disappearance is waited for.
    QHelpEvent away(QEvent::ToolTip, QPoint(2, 2), map.mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(&map, &away);
    QTRY_VERIFY(!QToolTip::isVisible());
}

void DelimitationCommandsTest::readabilityOptionsAreSavedCheckMarks_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("key");  // of the catalogue's check marks
    QTest::newRow("hide overlapping labels") << "mnuViewHideLabels" << int(kCheckViewHideLabels);
    QTest::newRow("draw shared legs apart") << "mnuViewLegsApart" << int(kCheckViewSharedLegsApart);
    QTest::newRow("great-circle routes")
        << "mnuViewGreatCircles" << int(kCheckViewGreatCircleRoutes);
}

void DelimitationCommandsTest::readabilityOptionsAreSavedCheckMarks() {
    QFETCH(QString, entry);
    QFETCH(int, key);
    const SettingKey& setting = keys::MenuEntryChecked::MenuKeys[std::size_t(key)];
    const QByteArray line = setting.key.toString().toLatin1() + "=1\n";
    Program program;
    QVERIFY(program.startMain("Save=1\n" + line));
    QAction* option = program.action(entry);
    QVERIFY(option->isChecked());
    QSignalSpy drawn(program.window.get(), &MainWindow::mapDrawn);
    option->trigger();
    QCOMPARE(drawn.count(), 1);
    // The settings are written while the window unloads, so the file is read only after this. The
    // stored "0" comes from the trigger above and not from the starting text, which held 1.
    program.window->unload();
    QString stored;
    QVERIFY(ReadIniValue(program.iniFile(), setting, stored));
    QCOMPARE(stored, QStringLiteral("0"));

    // Not saved: off, whatever the file says.
    Program unsaved;
    QVERIFY(unsaved.startMain("Save=0\n" + line));
    QVERIFY(!unsaved.action(entry)->isChecked());
}

void DelimitationCommandsTest::damagedTableShowsOneMessageAndTheWindowLives() {
    Program program;
    QVERIFY(program.startMain());
    // An airport table whose fields cannot be read, met in the middle of a redraw.
    const QString path = program.dir.filePath(QStringLiteral("damaged.mdb"));
    fixture::CreateDatabase(path, QStringLiteral("CREATE TABLE allaprt (AP TEXT);\n"
                                                 "INSERT INTO allaprt VALUES ('VMH');\n"));
    auto database = Database::open(path);
    auto records = database->openRecordset(QStringLiteral("allaprt"));
    // The program's own source is replaced by one that reads the damaged table. It is made from
    // records, so records and the database behind it have to live as long as it does.
    program.state.airports.all = std::make_unique<AirportSource>(*records);
    QSignalSpy drawn(program.window.get(), &MainWindow::mapDrawn);

    program.action("mnuViewAprt")->trigger();
    program.window->redrawMap();
    program.action("mnuZoomIn")->trigger();
    // Switching the layer on, redrawMap and the zoom make 3 redraws. mapDrawn still arrives
    // although the table is damaged, and the message comes only the first time.
    QCOMPARE(drawn.count(), 3);
    QCOMPARE(program.fake.messages.size(), std::size_t(1));
    const Message& message = program.fake.messages.front();
    QVERIFY2(message.text.contains(QStringLiteral("damaged.mdb")), qPrintable(message.text));
    QVERIFY(message.text.contains(QStringLiteral("allaprt")));
    QCOMPARE(message.icon, MessageIcon::Error);
    QVERIFY(program.window->isVisible());

    // Switched off the map draws again; switched on, the damage is reported anew.
    program.action("mnuViewAprt")->trigger();
    QCOMPARE(program.fake.messages.size(), std::size_t(1));
    program.action("mnuViewAprt")->trigger();
    QCOMPARE(program.fake.messages.size(), std::size_t(2));
    // The program was declared first and is destroyed last, after records and database. Releasing
    // the source here keeps it from outliving them.
    program.state.airports.all.reset();
}

void DelimitationCommandsTest::airportsWithoutCoordinatesAreToldOnce() {
    Program program;
    QVERIFY(program.startMain());
    // A Null latitude and a text longitude among good rows: those two are left out, the
    // rows after them are drawn.
    const QString path = program.dir.filePath(QStringLiteral("gaps.mdb"));
    fixture::CreateDatabase(
        path, fixture::SchemaSql(QStringLiteral("allaprt")) +
                  QStringLiteral("INSERT INTO allaprt VALUES\n"
                                 "  ('AAA', 'A', 'A', 180.0, 45.0, 1, 1, 1, '1'),\n"
                                 "  ('BBB', 'B', 'B', 181.0, NULL, 1, 1, 1, '1'),\n"
                                 "  ('CCC', 'C', 'C', 'east', 45.0, 1, 1, 1, '1'),\n"
                                 "  ('DDD', 'D', 'D', 182.0, 46.0, 1, 1, 1, '1');\n"));
    auto database = Database::open(path);
    auto records = database->openRecordset(QStringLiteral("allaprt"));
    records->setIndex(QStringLiteral("aprt"));
    program.state.airports.all = std::make_unique<AirportSource>(*records);

    program.action("mnuViewAprt")->trigger();
    program.window->redrawMap();
    QVERIFY(program.drawnCodes().contains(QStringLiteral("DDD")));
    QVERIFY(!program.drawnCodes().contains(QStringLiteral("BBB")));
    // Two bad rows met in two redraws still give one message: it describes BBB, the first, in full
    // and counts CCC as "1 more row".
    QCOMPARE(program.fake.messages.size(), std::size_t(1));
    const Message& message = program.fake.messages.front();
    QCOMPARE(message.icon, MessageIcon::Exclamation);
    QVERIFY2(message.text.contains(QStringLiteral("gaps.mdb' cannot be read (table 'allaprt'): "
                                                  "row 2 (airport 'BBB'): AP_Lat holds no number")),
             qPrintable(message.text));
    QVERIFY2(message.text.contains(QStringLiteral("; so is 1 more row like it.")),
             qPrintable(message.text));

    // Switched off the map is whole again; switched on, the gaps are told anew.
    program.action("mnuViewAprt")->trigger();
    program.action("mnuViewAprt")->trigger();
    QCOMPARE(program.fake.messages.size(), std::size_t(2));
    program.state.airports.all.reset();
}

QTEST_MAIN(DelimitationCommandsTest)
#include "app_delimitation_test.moc"
