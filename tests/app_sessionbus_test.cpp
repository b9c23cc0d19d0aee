#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "app/sessionbus.h"

// Only where the D-Bus library could do nothing but fail to launch a bus is the bus named
// absent; wherever a bus may be found or started, the environment is left alone.
class SessionBusTest : public QObject {
    Q_OBJECT

  private slots:
    void launchIsFutileOnlyWithNothingToFind_data();
    void launchIsFutileOnlyWithNothingToFind();
};

void SessionBusTest::launchIsFutileOnlyWithNothingToFind_data() {
    QTest::addColumn<QByteArray>("address");
    QTest::addColumn<bool>("runtimeFolder");  // else no XDG_RUNTIME_DIR
    QTest::addColumn<bool>("busSocket");      // a "bus" entry in the runtime folder
    QTest::addColumn<bool>("launcher");       // dbus-launch installed
    QTest::addColumn<bool>("futile");

    QTest::newRow("nothing to find") << QByteArray() << true << false << false << true;
    QTest::newRow("no runtime folder either") << QByteArray() << false << false << false << true;
    QTest::newRow("address given")
        << QByteArray("unix:path=/run/user/1000/bus") << false << false << false << false;
    QTest::newRow("bus in the runtime folder") << QByteArray() << true << true << false << false;
    QTest::newRow("launcher installed") << QByteArray() << false << false << true << false;
}

void SessionBusTest::launchIsFutileOnlyWithNothingToFind() {
    QFETCH(QByteArray, address);
    QFETCH(bool, runtimeFolder);
    QFETCH(bool, busSocket);
    QFETCH(bool, launcher);
    QFETCH(bool, futile);
    QTemporaryDir runtime;
    if (busSocket) {
        QFile bus(runtime.filePath("bus"));
        QVERIFY(bus.open(QIODevice::WriteOnly));
    }
    QCOMPARE(
        SessionBusLaunchIsFutile(address, runtimeFolder ? runtime.path() : QString(), launcher),
        futile);
}

QTEST_GUILESS_MAIN(SessionBusTest)
#include "app_sessionbus_test.moc"
