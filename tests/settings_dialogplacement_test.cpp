/*
 * Tests where a dialog opens: at its stored position, or centred on the main window when there is
 * none, it can't be read, saving is off or too little of it would be on a screen. The first two
 * tests call DialogPlacement with plain numbers; the last goes through an ini file, loading first
 * and saving afterwards. Stored text and DialogPosition put top before left, while WindowGeometry
 * starts with left, so the pairs are easily swapped.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "settings/dialogplacement.h"
#include "support/fakeplatform.h"
#include "support/fixturedata.h"

namespace {

// A main window at top 600, left 300, 10000 wide and 8000 high.
const WindowGeometry kMain{300, 600, 10000, 8000};

}  // namespace

class DialogPlacementTest : public QObject {
    Q_OBJECT

  private slots:
    void placement_data();
    void placement();
    void offEveryScreenIsCentred_data();
    void offEveryScreenIsCentred();
    void loadAndSave_data();
    void loadAndSave();
};

void DialogPlacementTest::placement_data() {
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("stored");  // null: not stored
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("left");

    // The centred rows below all follow from kMain: top is 600 + (8000 - 3000) / 2 = 3100 and left
    // is 300 + (10000 - 4000) / 2 = 3300.
    QTest::newRow("stored pair") << true << "1500,2500" << 4000 << 3000 << 1500 << 2500;
    QTest::newRow("stored with blanks and signs")
        << true << " 1200 , -45 " << 4000 << 3000 << 1200 << -45;
    // Ties go to the even neighbour: 10.5 becomes 10 and 11.5 becomes 12, where rounding half up
    // would give 11 and 12.
    QTest::newRow("stored half rounds to even") << true << "10.5,11.5" << 0 << 0 << 10 << 12;
    // Anything but two numbers is no position: the dialog is centred.
    QTest::newRow("stored one part: centred") << true << "1200" << 4000 << 3000 << 3100 << 3300;
    QTest::newRow("stored three parts: centred")
        << true << "1200,45,7" << 4000 << 3000 << 3100 << 3300;
    QTest::newRow("stored with trailing text: centred")
        << true << "1200,-45x" << 4000 << 3000 << 3100 << 3300;
    QTest::newRow("stored with blanks inside a number: centred")
        << true << "1 200,45" << 4000 << 3000 << 3100 << 3300;
    QTest::newRow("stored empty: centred") << true << "" << 4000 << 3000 << 3100 << 3300;
    QTest::newRow("not stored: centred") << true << QString() << 4000 << 3000 << 3100 << 3300;
    QTest::newRow("saving off: centred, stored ignored")
        << false << "1500,2500" << 4000 << 3000 << 3100 << 3300;
    // 8000 - 3001 = 4999, half of it is 2499.5, and 600 more gives 3099.5, which becomes 3099.
    QTest::newRow("odd difference rounds down")
        << false << QString() << 4001 << 3001 << 3099 << 3299;
    // The differences are -1 here, and half of that goes down to -1, not to 0: 600 - 1 = 599 and
    // 300 - 1 = 299. Division that truncates towards zero would give 600 and 300.
    QTest::newRow("dialog larger than main rounds down")
        << false << QString() << 10001 << 8001 << 599 << 299;
}

void DialogPlacementTest::placement() {
    QFETCH(bool, save);
    QFETCH(QString, stored);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, top);
    QFETCH(int, left);

    // A null QString stands for a missing key and an empty one for a key without a value. Both end
    // up centred, but they reach DialogPlacement as different arguments.
    const std::optional<QString> value =
        stored.isNull() ? std::nullopt : std::optional<QString>(stored);
    QCOMPARE(DialogPlacement(save, value, kMain, width, height), (DialogPosition{top, left}));
}

void DialogPlacementTest::offEveryScreenIsCentred_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("kept");
    // Two screens side by side, 1920 × 1080 pixels each, the right one 300 pixels lower; the
    // dialog is 4000 × 3000 window units.
    QTest::newRow("on the left screen") << "1500,2500" << true;
    QTest::newRow("on the right screen") << "6000,30000" << true;
    // From left 26200 the dialog reaches to 30200, over the edge between the screens at 28800:
    // 2600 units are on the left one and 1400 on the right one.
    QTest::newRow("mostly off, title strip on the screen") << "12000,26200" << true;
    QTest::newRow("top edge above every screen") << "-15,2500" << false;
    // The dialog ends at 500, so a narrow strip is still on the left screen, but that isn't enough
    // to keep the position.
    QTest::newRow("left of every screen") << "1500,-3500" << false;
    QTest::newRow("right of every screen") << "1500,57700" << false;
    // Top 16000 leaves 200 units above the left screen's lower edge at 16200. The right screen
    // reaches further down, but it starts at 28800, far from this dialog.
    QTest::newRow("below the left screen, beside the right one's top") << "16000,2500" << false;
    // The right screen ends at 57600, so only 400 units of the title bar would be visible.
    QTest::newRow("too little of the title bar on the right screen") << "6000,57200" << false;
}

void DialogPlacementTest::offEveryScreenIsCentred() {
    QFETCH(QString, stored);
    QFETCH(bool, kept);
    // Left comes first here too. At 15 units per pixel, 1920 by 1080 is 28800 by 16200, and the
    // 300 pixels of offset are 4500.
    const std::vector<WindowGeometry> screens{{0, 0, 28800, 16200}, {28800, 4500, 28800, 16200}};
    const DialogPosition position = DialogPlacement(true, stored, kMain, 4000, 3000, screens);
    const DialogPosition centred{3100, 3300};
    // No stored pair in the table equals the centred position, so equality here means that the
    // stored one was dropped.
    QCOMPARE(position == centred, !kept);
    if (kept) QCOMPARE(position, *ParseDialogPosition(stored));
}

// The before text must survive loading, and after is what the file holds once 1234,-5 has been
// saved.
void DialogPlacementTest::loadAndSave_data() {
    QTest::addColumn<bool>("save");
    QTest::addColumn<QByteArray>("before");  // null: no file
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("left");
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("on, stored") << true << QByteArray("[Windows]\nSelectFlight=100,200\n") << 100
                                << 200 << QByteArray("[Windows]\nSelectFlight=1234,-5\n");
    // Loading falls back to the centred position without creating the file; the save then creates
    // it, section included.
    QTest::newRow("on, missing key is not written at load")
        << true << QByteArray() << 3100 << 3300 << QByteArray("[Windows]\nSelectFlight=1234,-5\n");
    QTest::newRow("off, neither read nor written")
        << false << QByteArray("[Windows]\nSelectFlight=100,200\n") << 3100 << 3300
        << QByteArray("[Windows]\nSelectFlight=100,200\n");
    QTest::newRow("off, no file created") << false << QByteArray() << 3100 << 3300 << QByteArray();
}

void DialogPlacementTest::loadAndSave() {
    QFETCH(bool, save);
    QFETCH(QByteArray, before);
    QFETCH(int, top);
    QFETCH(int, left);
    QFETCH(QByteArray, after);

    FakePlatform fake;
    // Each row gets its own directory, removed at the end, so no file passes from one row to the
    // next.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("skyloom.ini"));
    if (!before.isNull()) fixture::WriteFile(file, before);
    SaveOptions options;
    options.windows = save;

    QCOMPARE(LoadDialogPosition(file, keys::Windows::SelectFlight, options, kMain, 4000, 3000),
             (DialogPosition{top, left}));
    // Checked between load and save, because the save would hide anything that loading had
    // written.
    QCOMPARE(fixture::ReadFile(file), before);

    SaveDialogPosition(file, keys::Windows::SelectFlight, options, DialogPosition{1234, -5});
    QCOMPARE(fixture::ReadFile(file), after);
    // Null and empty byte arrays compare equal in Qt, so the comparison above can't tell a missing
    // file from an empty one.
    QCOMPARE(QFile::exists(file), !after.isNull());
    QVERIFY(fake.messages.empty());
}

// No widget is created here, so the tests run on a core application without a display.
QTEST_GUILESS_MAIN(DialogPlacementTest)
#include "settings_dialogplacement_test.moc"
