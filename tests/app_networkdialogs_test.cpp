#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>
#include <QtTest>

#include "app/mainwindow.h"
#include "app/networkdialogs.h"
#include "app/programstate.h"
#include "dialogs/routetablewindow.h"
#include "map/mapview.h"
#include "support/dialogsetup.h"
#include "support/modaldialog.h"
#include "support/startedprogram.h"

// The fixture's flights: VM102 PRT-VMH, VM101 VMH-PRT (Express), VM201 VMH-NRK-SEL (Regional),
// VM301 SEL-PRT-NRK-VMH, VM302 VMH-''-SEL (Charter). The service list: EX, RG, CH.

namespace {

QStringList Flights(const std::vector<RouteRow>& rows) {
    QStringList flights;
    for (const RouteRow& row : rows) flights << row.flight;
    flights.sort();
    return flights;
}

}  // namespace

class NetworkDialogsTest : public QObject {
    Q_OBJECT

  private slots:
    void entriesFollowTheFlightServices();
    void routeTableFollowsTheMap();
    void routeTableExportsWhatItShows();
    void connectionsShowTheirFlightsFitted();
};

void NetworkDialogsTest::entriesFollowTheFlightServices() {
    StartedProgram program;
    QVERIFY(program.startMain());
    const QList<QAction*> entries = program.window->actions().flit.menu->actions();
    QCOMPARE(entries.last()->objectName(), QStringLiteral("mnuFlitRoutes"));
    QCOMPARE(entries[entries.size() - 2]->text(), QStringLiteral("Find connections..."));
    QVERIFY(entries[entries.size() - 3]->isSeparator());
    // Right before them, the last flight service.
    QCOMPARE(entries[entries.size() - 4]->objectName(), QStringLiteral("mnuFlitFSrv_3"));
    QCOMPARE(program.action("mnuFlitRoutes")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
    // The map popup keeps its own entries only.
    QVERIFY(
        !program.window->actions().popFlit.menu->actions().contains(program.action("mnuFlitConn")));
}

void NetworkDialogsTest::routeTableFollowsTheMap() {
    StartedProgram program;
    QVERIFY(program.startMain("Save=0\n"));
    program.state.saveOptions.windows = true;
    NetworkDialogs& commands = program.window->networkDialogs();
    program.action("mnuFlitRoutes")->trigger();
    RouteTableWindow* table = commands.routeTable();
    QVERIFY(table);
    QVERIFY(table->isVisible());
    QVERIFY(!table->isModal());
    QVERIFY(table->shownRows().empty());

    program.action("mnuFlitFSrv_1")->trigger();
    QCOMPARE(Flights(table->shownRows()), (QStringList{"VM101", "VM102"}));
    program.action("mnuFlitFSrv_3")->trigger();
    // VM302's stopover is no airport: not drawn on the map, so not in the table either.
    QCOMPARE(Flights(table->shownRows()), (QStringList{"VM101", "VM102", "VM301"}));
    program.action("mnuFlitNone")->trigger();
    QVERIFY(table->shownRows().empty());

    // A second Ctrl+T brings the same window forward.
    program.action("mnuFlitRoutes")->trigger();
    QCOMPARE(commands.routeTable(), table);

    // Double click on VM201: the view is fitted to its airports.
    program.action("mnuFlitFSrv_2")->trigger();
    emit table->flightActivated("RG-VM201");
    QVERIFY(IsInsideView(program.state.view, MapPoint{195.0 + 360.0, 25.5}) ||
            IsInsideView(program.state.view, MapPoint{195.0, 25.5}));
    QVERIFY(program.state.view.MapSpanLon < 60);

    // Closed, it keeps its place in [Windows] and is gone.
    table->close();
    QTRY_VERIFY(!commands.routeTable());
    QVERIFY(program.iniText().contains("RouteTable="));
}

void NetworkDialogsTest::routeTableExportsWhatItShows() {
    StartedProgram program;
    QVERIFY(program.startMain());
    NetworkDialogs& commands = program.window->networkDialogs();
    program.action("mnuFlitFSrv_2")->trigger();
    program.action("mnuFlitRoutes")->trigger();
    const QString file = program.dir.filePath("routes.csv");
    QCOMPARE(commands.exportRouteTable(file), QString());
    const QByteArray csv = fixture::ReadFile(file);
    QVERIFY(csv.startsWith("flight,service,from,to,stopovers,legs,km,nm\r\n"));
    QVERIFY(csv.contains("\r\nVM201,RG,VMH,SEL,NRK,2,"));
    // A folder that does not exist: the reason, and no file.
    const QString nowhere = program.dir.filePath("missing/routes.csv");
    QVERIFY(!commands.exportRouteTable(nowhere).isEmpty());
    QVERIFY(!QFile::exists(nowhere));
}

void NetworkDialogsTest::connectionsShowTheirFlightsFitted() {
    StartedProgram program;
    QVERIFY(program.startMain());
    WhenModalShown([](QDialog& dialog) {
        Control<QLineEdit>(dialog, "txtFrom").setText("VMH");
        Control<QLineEdit>(dialog, "txtTo").setText("NRK");
        Control<QPushButton>(dialog, "cmdSearch").click();
        auto& list = Control<QTreeWidget>(dialog, "lstConn");
        // VM201 calls at NRK on its way to SEL.
        QVERIFY(list.topLevelItemCount() > 0);
        list.topLevelItem(0)->setSelected(true);
        Control<QPushButton>(dialog, "cmdDisp").click();
    });
    program.action("mnuFlitConn")->trigger();
    const FlightDisplayState& display = program.state.flightDisplay;
    QVERIFY(!display.ShowFSrvFlit);
    QCOMPARE(display.SeleFlitList, QStringList{"RG-VM201"});
    QVERIFY(program.action("mnuFlitSele")->isEnabled());
    QVERIFY(program.state.view.MapSpanLon < 60);

    // Abort changes nothing.
    const QStringList before = display.SeleFlitList;
    WhenModalShown([](QDialog& dialog) { Control<QPushButton>(dialog, "cmdAbort").click(); });
    program.action("mnuFlitConn")->trigger();
    QCOMPARE(display.SeleFlitList, before);
}

QTEST_MAIN(NetworkDialogsTest)
#include "app_networkdialogs_test.moc"
