/*
 * Drives RandomFlightsDialog through its widgets and checks what it lists, which messages it
 * raises and what it leaves in memory. Each test builds its own Fixture, which supplies the
 * services, the memory and a list of fake random numbers, so that a draw has a known result. The
 * numbers must be in place before the draw is started. A successful draw leaves its ticks, choice
 * and flights in the Fixture, and a dialog opened later from the same Fixture shows them again.
 */
#include <QCheckBox>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QRadioButton>
#include <QtTest>

#include "dialogs/randomflightsdialog.h"
#include "support/flightdialogs.h"

// The Random flight(s) dialog: its first opening, the draw and its messages, the city box on
// the stored lines, and the last draw shown again at the next opening.

using namespace flightdialogs;

// Qt Test runs the private slots in the order declared. randomDraw_data is no test itself: it
// fills the table from which randomDraw runs once per row.
class RandomFlightsDialogTest : public QObject {
    Q_OBJECT

  private slots:
    void randomFirstOpening();
    void randomDraw_data();
    void randomDraw();
    void randomWithoutTickKeepsTheLastDraw();
    void randomCityBoxSwitchesStoredLines();
    void randomReopenShowsTheLastDraw();
};

void RandomFlightsDialogTest::randomFirstOpening() {
    Fixture f;
    const auto dialog = f.open<RandomFlightsDialog>();
    auto* services = Find<QListWidget>(*dialog, "lstFSrv");
    QCOMPARE(services->count(), 3);
    QCOMPARE(services->item(1)->text(), QStringLiteral("7 - Regional"));
    for (int row = 0; row < 3; ++row) QCOMPARE(services->item(row)->checkState(), Qt::Checked);
    // With the memory untouched the dialog opens on the choice of more flights. The end of this
    // test stores 1 and gets the other button.
    QVERIFY(Find<QRadioButton>(*dialog, "optAnzFlitMore")->isChecked());
    QVERIFY(Keys(*dialog).isEmpty());
    QVERIFY(!ListEnabled(*dialog));
    QVERIFY(!Find<QCheckBox>(*dialog, "chkCity4Stop")->isEnabled());
    QCOMPARE(Find<QLabel>(*dialog, "lblFlitFSrv")->text(), QString());
    // Enter draws: the draw is the default, not Abort.
    f.fake.randomNumbers = {0.0, 0.0};
    // Key focus needs an active window; focusWidget() is then the widget a user's Return would
    // reach.
    QVERIFY(ShowActive(*dialog));
    QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
    // A dialog still open with two flights listed shows that Return started the draw.
    QVERIFY(dialog->isVisible());
    QCOMPARE(Keys(*dialog), (QStringList{"EX-VM101", "EX-VM102"}));

    f.memory.RandomFlitHowMany = 1;
    const auto one = f.open<RandomFlightsDialog>();
    QVERIFY(Find<QRadioButton>(*one, "optAnzFlitOne")->isChecked());
}

void RandomFlightsDialogTest::randomDraw_data() {
    // One character per service row, '1' for ticked: "110" ticks Express and Regional and leaves
    // Charter out.
    QTest::addColumn<QString>("ticks");
    QTest::addColumn<bool>("roundTrip");
    QTest::addColumn<QList<double>>("numbers");
    QTest::addColumn<QString>("service");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("message");

    // The first number picks among the ticked services, the second among the flights of that
    // service: 0.0 gives Express, the first of three, and 0.5 gives EX-VM102.
    QTest::newRow("one flight") << "111" << false << QList<double>{0.0, 0.5} << "12 - Express"
                                << QStringList{"EX-VM102"} << "";
    // 0.2 of two ticked services is 0.4, so the first one, Express.
    QTest::newRow("round trip in flight order")
        << "110" << true << QList<double>{0.2, 0.0} << "12 - Express"
        << QStringList{"EX-VM101", "EX-VM102"} << "";
    // Charter alone is ticked, so the draw must land on it. The list then holds one line without a
    // key, which is why one empty string is expected and not an empty list.
    QTest::newRow("no flights") << "001" << false << QList<double>{0.0} << "30 - Charter"
                                << QStringList{""}
                                << "No flights found for flightservice 30 - Charter";
    // 0.7 of two ticked services is 1.4, so the second one, Regional. The service is settled
    // before its flights are looked at: the draw does not fall back to Express.
    QTest::newRow("no round trips, though another service has one")
        << "110" << true << QList<double>{0.7} << "7 - Regional" << QStringList{""}
        << "No round trips found for flightservice 7 - Regional";
}

void RandomFlightsDialogTest::randomDraw() {
    QFETCH(QString, ticks);
    QFETCH(bool, roundTrip);
    QFETCH(QList<double>, numbers);
    QFETCH(QString, service);
    QFETCH(QStringList, keys);
    QFETCH(QString, message);
    Fixture f;
    f.fake.randomNumbers.assign(numbers.begin(), numbers.end());
    const auto dialog = f.open<RandomFlightsDialog>();
    auto* services = Find<QListWidget>(*dialog, "lstFSrv");
    for (int row = 0; row < 3; ++row)
        services->item(row)->setCheckState(ticks[row] == u'1' ? Qt::Checked : Qt::Unchecked);
    Find<QRadioButton>(*dialog, roundTrip ? "optAnzFlitMore" : "optAnzFlitOne")->setChecked(true);
    Click(*dialog, "cmdRndFlit");

    QCOMPARE(Find<QLabel>(*dialog, "lblFlitFSrv")->text(), service);
    QCOMPARE(Keys(*dialog), keys);
    // An empty message marks a row whose draw succeeds; the checks below derive both outcomes from
    // it.
    const bool drawn = message.isEmpty();
    QCOMPARE(ListEnabled(*dialog), drawn);
    QCOMPARE(Find<QCheckBox>(*dialog, "chkCity4Stop")->isEnabled(), drawn);
    QCOMPARE(f.messages(), drawn ? QStringList{} : QStringList{message});
    if (!drawn) {
        QCOMPARE(Lines(*dialog), QStringList{message});
        QCOMPARE(f.fake.messages[0].icon, MessageIcon::Exclamation);
    }
    // Neither outcome leaves a row selected.
    QVERIFY(List(*dialog)->selectionModel()->selectedRows().isEmpty());
    // The draw stores the ticks, the choice and its result for the run.
    for (int i = 0; i < 3; ++i) QCOMPARE(f.services[i].tick, ticks[i] == u'1');
    QCOMPARE(f.memory.RandomFlitHowMany, roundTrip ? 2 : 1);
    // After a failed draw keys still has size 1, for the message line, so the expected count is 0
    // and not keys.size().
    QCOMPARE(f.memory.RandFlitCount(), drawn ? int(keys.size()) : 0);
}

// A draw without a ticked service must be refused before anything is stored. A good draw comes
// first, then the ticks and the choice are changed, so that storing either of them would show in
// the memory.
void RandomFlightsDialogTest::randomWithoutTickKeepsTheLastDraw() {
    Fixture f;
    f.fake.randomNumbers = {0.0, 0.0};
    const auto dialog = f.open<RandomFlightsDialog>();
    Click(*dialog, "cmdRndFlit");
    const QStringList drawn = Keys(*dialog);
    QCOMPARE(drawn, (QStringList{"EX-VM101", "EX-VM102"}));
    Click(*dialog, "cmdFSrvSelNone");
    Click(*dialog, "optAnzFlitOne");
    Click(*dialog, "cmdRndFlit");
    QCOMPARE(f.messages(), QStringList{"Select at least one flightservice"});
    QCOMPARE(f.fake.messages[0].icon, MessageIcon::Exclamation);
    QCOMPARE(Keys(*dialog), drawn);
    QCOMPARE(f.memory.RandFlitCount(), 2);
    // The button now stands on one flight, yet the memory keeps the 2 and the ticks of the draw
    // that succeeded.
    QCOMPARE(f.memory.RandomFlitHowMany, 2);
    QVERIFY(f.services[0].tick);
    Click(*dialog, "cmdFSrvSelAll");
    QCOMPARE(Find<QListWidget>(*dialog, "lstFSrv")->item(2)->checkState(), Qt::Checked);
}

void RandomFlightsDialogTest::randomCityBoxSwitchesStoredLines() {
    Fixture f;
    // All three services are ticked: 0.5 of 3 is 1.5, so the second one, Regional.
    f.fake.randomNumbers = {0.5, 0.0};
    const auto dialog = f.open<RandomFlightsDialog>();
    Click(*dialog, "optAnzFlitOne");
    Click(*dialog, "cmdRndFlit");
    const QString withCities = QStringLiteral("VM201 - Velmora VMH -> Nordvik NRK -> Selbrook SEL");
    QCOMPARE(Lines(*dialog), QStringList{withCities});
    // No new draw: the numbers left would draw another flight.
    f.fake.randomNumbers = {0.9, 0.9};
    // Unchecking drops the city name of the stopover and leaves its code, NRK. Both ends of the
    // route keep their names.
    Click(*dialog, "chkCity4Stop");
    QCOMPARE(Lines(*dialog), QStringList{"VM201 - Velmora VMH -> NRK -> Selbrook SEL"});
    QCOMPARE(Keys(*dialog), QStringList{"RG-VM201"});
    Click(*dialog, "chkCity4Stop");
    QCOMPARE(Lines(*dialog), QStringList{withCities});
}

void RandomFlightsDialogTest::randomReopenShowsTheLastDraw() {
    Fixture f;
    f.fake.randomNumbers = {0.5, 0.0};  // Regional's first flight, which has a stopover
    {
        // The inner scope ends the first dialog's handle, so the second dialog has to get the draw
        // from what the Fixture kept.
        const auto dialog = f.open<RandomFlightsDialog>();
        // Unticked before the draw, because the draw is what stores the ticks. With two services
        // left, 0.5 gives 1.0, which is still Regional.
        Find<QListWidget>(*dialog, "lstFSrv")->item(2)->setCheckState(Qt::Unchecked);
        Click(*dialog, "optAnzFlitOne");
        Click(*dialog, "cmdRndFlit");
        Click(*dialog, "chkCity4Stop");
        QCOMPARE(Lines(*dialog), QStringList{"VM201 - Velmora VMH -> NRK -> Selbrook SEL"});
        Click(*dialog, "cmdESC");
    }
    // The box is checked again at the opening, so the lines name the stopover cities.
    const auto again = f.open<RandomFlightsDialog>();
    QCOMPARE(Find<QLabel>(*again, "lblFlitFSrv")->text(), QStringLiteral("7 - Regional"));
    QCOMPARE(Keys(*again), QStringList{"RG-VM201"});
    QCOMPARE(Lines(*again), QStringList{"VM201 - Velmora VMH -> Nordvik NRK -> Selbrook SEL"});
    QVERIFY(Find<QCheckBox>(*again, "chkCity4Stop")->isChecked());
    QVERIFY(ListEnabled(*again));
    QCOMPARE(Find<QListWidget>(*again, "lstFSrv")->item(2)->checkState(), Qt::Unchecked);
    QVERIFY(Find<QRadioButton>(*again, "optAnzFlitOne")->isChecked());
    // A restored line works like a fresh one: it can be selected, and cmdDisp hands out its key.
    Click(*again, "cmdSelAll");
    Click(*again, "cmdDisp");
    QCOMPARE(again->selectedKeys(), QStringList{"RG-VM201"});
}

// The Q_OBJECT class is defined in a .cpp file, so the moc output has to be included here, after
// the class, or the test does not link.
QTEST_MAIN(RandomFlightsDialogTest)
#include "dialogs_randomflights_test.moc"
