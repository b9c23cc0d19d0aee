/*
 * Runs scripts of flight commands through the Flights menu, the popup menu and the tool strip, and
 * expects the same display state and number of map redraws from each path. A script is split at
 * its blanks and Run turns one word at a time into a triggered action or a clicked button; for a
 * word that opens a dialog it first arms AnswerNextDialog. StateText then writes the state as one
 * line, which must equal the text built by the data row. Each path gets a newly started program,
 * so nothing carries over.
 */
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include "app/mainwindow.h"
#include "support/startedprogram.h"

namespace {

// Answers the next modal dialog: "display" (draw or search first where the dialog has one,
// select every flight, Display), "abort" (the Abort button) or "close" (the close box).
void AnswerNextDialog(const QString& answer) {
    auto* timer = new QTimer;
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // The first ticks may come before the dialog is up; the timer then keeps running and looks
        // again.
        if (!dialog) return;
        // Stopped before any click, since a click can run events again and a further tick would
        // answer twice. The lambda is still running inside the timer's signal, so the timer may
        // only be deleted later.
        timer->stop();
        timer->deleteLater();
        const auto click = [dialog](const char* name) {
            // A name the dialog lacks is skipped, so one click sequence serves all three dialogs.
            if (auto* button = dialog->findChild<QAbstractButton*>(QString::fromLatin1(name)))
                button->click();
        };
        if (answer == u"close") {
            dialog->close();
        } else if (answer == u"abort") {
            click("cmdESC");
        } else {
            click("cmdRndFlit");
            click("cmdSearch");
            click("cmdSelAll");
            click("cmdDisp");
        }
    });
    timer->start();
}

// StateText pairs these names with its options array by index, so both must keep the same order.
const QStringList kOptionEntries{"Aprt", "FlNr", "LegNr", "Symb"};

// One command as the given path gives it: "menu" the Flights menu, "popup" its twin in the
// popup menu, "button" the tool strip for the three dialogs (else the Flights menu).
// Commands: "none", "sele", "fsrv:I", "opt:Aprt|FlNr|LegNr|Symb",
// "dialog:RandFlit|SeleFlit|SeleDest:display|abort|close".
void Run(StartedProgram& program, const QString& path, const QString& command) {
    // The path "button" also gets the menu prefix, so a script without dialogs runs there just as
    // for "menu".
    const QString prefix =
        path == u"popup" ? QStringLiteral("mnuPopFlit") : QStringLiteral("mnuFlit");
    const QString argument = command.section(u':', 1, 1);
    if (command == u"none" || command == u"sele") {
        program.action(prefix + (command == u"none" ? "None" : "Sele"))->trigger();
    } else if (command.startsWith(u"fsrv:")) {
        program.action(prefix + QStringLiteral("FSrv_") + argument)->trigger();
    } else if (command.startsWith(u"opt:")) {
        program.action(prefix + argument)->trigger();
    } else if (command.startsWith(u"dialog:")) {
        // Armed before the click or trigger, which does not return until the modal dialog has
        // closed.
        AnswerNextDialog(command.section(u':', 2, 2));
        if (path == u"button") {
            program.window->findChild<QToolButton*>(QStringLiteral("cmd") + argument)->click();
        } else {
            program.action(prefix + argument)->trigger();
        }
    } else {
        // Ends the test program, so a misspelt word in a data row cannot pass as a command that
        // changes nothing.
        qFatal("unknown command %s", qPrintable(command));
    }
}

// The display state as text, after checking that both menus show it.
QString StateText(StartedProgram& program) {
    const ProgramState& state = program.state;
    QString flags;
    // Service i has the menu entry i + 1, as entry 0 is "Show all flights". A wrong check mark
    // returns its own text instead of the state, so the caller's comparison fails and prints the
    // entry's name.
    for (std::size_t i = 0; i < state.tables.flightServices.size(); ++i) {
        const bool show = state.tables.flightServices[i].show;
        flags += show ? u'1' : u'0';
        for (const char* menu : {"mnuFlitFSrv_", "mnuPopFlitFSrv_"}) {
            if (program.action(menu + QString::number(i + 1))->isChecked() != show)
                return QStringLiteral("check mark of %1%2 differs").arg(menu).arg(i + 1);
        }
    }
    const FlightDisplayOptions& o = state.flightDisplay.options;
    const bool options[] = {o.showAirports, o.showFlightNumbers, o.showLegNumbers,
                            o.showAircraftSymbols};
    QString optionText;
    for (int i = 0; i < 4; ++i) {
        optionText += options[i] ? u'1' : u'0';
        for (const char* menu : {"mnuFlit", "mnuPopFlit"}) {
            if (program.action(menu + kOptionEntries[i])->isChecked() != options[i])
                return QStringLiteral("check mark of %1%2 differs").arg(menu, kOptionEntries[i]);
        }
    }
    const bool available = state.flightDisplay.selectedAvailable;
    if (program.action("mnuFlitSele")->isEnabled() != available ||
        program.action("mnuPopFlitSele")->isEnabled() != available)
        return QStringLiteral("Show selected flights enabled differs");
    return QStringLiteral("flags %1 mode %2 selected %3 available %4 options %5")
        .arg(flags)
        .arg(state.flightDisplay.ShowFSrvFlit)
        .arg(state.flightDisplay.SeleFlitList.join(u','))
        .arg(available)
        .arg(optionText);
}

}  // namespace

class AppFlightCommandsTest : public QObject {
    Q_OBJECT

  private slots:
    void sameFromMenuPopupAndButtons_data();
    void sameFromMenuPopupAndButtons();
    void optionsStartFromTheCheckMarks();
};

void AppFlightCommandsTest::sameFromMenuPopupAndButtons_data() {
    QTest::addColumn<QString>("commands");
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("redraws");

    const QString all = "EX-VM101,EX-VM102,RG-VM201,CH-VM301,CH-VM302";
    // Must give the same wording as StateText. The default "1100" means airports and flight
    // numbers on, leg numbers and aircraft symbols off.
    const auto state = [](const char* flags, bool mode, const QString& selected, bool available,
                          const char* options = "1100") {
        return QStringLiteral("flags %1 mode %2 selected %3 available %4 options %5")
            .arg(QLatin1String(flags))
            .arg(mode)
            .arg(selected)
            .arg(available)
            .arg(QLatin1String(options));
    };
    QTest::newRow("clear with nothing shown") << "none" << state("000", true, "", false) << 0;
    // The second command finds the services shown already and draws nothing, hence one redraw.
    QTest::newRow("show all twice") << "fsrv:0 fsrv:0" << state("111", true, "", false) << 1;
    QTest::newRow("one service on and off, clear")
        << "fsrv:2 fsrv:2 none" << state("000", true, "", false) << 2;
    // From "1100", LegNr gives "1110", Symb "1111" and Aprt "0111", with one redraw each.
    QTest::newRow("options") << "opt:LegNr opt:Symb opt:Aprt"
                             << state("000", true, "", false, "0111") << 3;
    QTest::newRow("cancelled dialogs change nothing")
        << "fsrv:1 dialog:SeleFlit:abort dialog:RandFlit:close dialog:SeleDest:abort"
        << state("100", true, "", false) << 1;
    // Confirming a selection clears the service flags: "100" becomes "000" and the mode goes from
    // 1 to 0.
    QTest::newRow("Select flight(s) confirmed")
        << "fsrv:1 dialog:SeleFlit:display" << state("000", false, all, true) << 2;
    QTest::newRow("Select destination confirmed")
        << "dialog:SeleDest:display" << state("000", false, "RG-VM201,CH-VM301", true) << 1;
    QTest::newRow("Random flight(s) confirmed")
        << "dialog:RandFlit:display" << state("000", false, "EX-VM101,EX-VM102", true) << 1;
    // Clearing keeps the selected list, so "sele" can bring it back with the third redraw.
    QTest::newRow("clear, then the selection again")
        << "dialog:SeleFlit:display none sele" << state("000", false, all, true) << 3;
    QTest::newRow("a service after the selection")
        << "dialog:SeleDest:display fsrv:3" << state("001", true, "RG-VM201,CH-VM301", true) << 2;
    QTest::newRow("a cancelled dialog keeps the last selection")
        << "dialog:SeleDest:display dialog:SeleFlit:close"
        << state("000", false, "RG-VM201,CH-VM301", true) << 1;
}

void AppFlightCommandsTest::sameFromMenuPopupAndButtons() {
    QFETCH(QString, commands);
    QFETCH(QString, state);
    QFETCH(int, redraws);
    for (const QString path : {"menu", "popup", "button"}) {
        StartedProgram program;
        QVERIFY(program.start(QByteArray()));
        // Connected after the start, so draws during the start are not counted.
        QSignalSpy drawn(program.window.get(), &MainWindow::mapDrawn);
        for (const QString& command : commands.split(u' ', Qt::SkipEmptyParts))
            Run(program, path, command);
        QCOMPARE(StateText(program), state);
        QCOMPARE(drawn.count(), redraws);
        QVERIFY(program.fake.messages.empty());
    }
}

void AppFlightCommandsTest::optionsStartFromTheCheckMarks() {
    StartedProgram program;
    // ShowFlightnumber and ShowAircraftSymbol are absent from the section and take their defaults,
    // on and off, which gives "0110" below.
    QVERIFY(program.start("[MenuEntryChecked]\nSave=1\nShowAirport=0\nShowLegnumber=1\n"));
    const FlightDisplayOptions& options = program.state.flightDisplay.options;
    QCOMPARE(options, (FlightDisplayOptions{false, true, true, false}));
    QCOMPARE(StateText(program),
             QStringLiteral("flags 000 mode 1 selected  available 0 options 0110"));
}

QTEST_MAIN(AppFlightCommandsTest)
#include "app_flightcommands_test.moc"
