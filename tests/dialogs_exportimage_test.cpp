#include <QComboBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

#include "dialogs/exportimagedialog.h"
#include "support/dialogsetup.h"

// The size part of the export dialog: which boxes the size choice leaves usable, and what a
// typed side beyond the limit becomes.

class ExportImageDialogTest : public QObject {
    Q_OBJECT

  private slots:
    void sideBoxesOnlyForAChosenSize();
    void typedSideBeyondTheLimit_data();
    void typedSideBeyondTheLimit();
};

void ExportImageDialogTest::sideBoxesOnlyForAChosenSize() {
    DialogSetup setup;
    ExportImageDialog dialog(setup.host(), QSize(800, 600), ExportImageChoice{});
    const auto sidesEnabled = [&] {
        const bool width = Control<QSpinBox>(dialog, "txtWidth").isEnabled();
        const bool height = Control<QSpinBox>(dialog, "txtHeight").isEnabled();
        if (width != height) qFatal("one side box enabled, the other not");
        return width;
    };
    QVERIFY(Control<QRadioButton>(dialog, "optSizeWindow").isChecked());
    QVERIFY(!sidesEnabled());
    Control<QRadioButton>(dialog, "optSizeChosen").click();
    QVERIFY(sidesEnabled());
    Control<QRadioButton>(dialog, "optSizeWindow").click();
    QVERIFY(!sidesEnabled());
    // A common size chooses its sides.
    QComboBox& presets = Control<QComboBox>(dialog, "cboSizePreset");
    presets.setCurrentIndex(2);
    emit presets.activated(2);
    QVERIFY(sidesEnabled());
    QCOMPARE(dialog.imageSize(), QSize(3840, 2160));

    ExportImageChoice chosen;
    chosen.windowSize = false;
    ExportImageDialog reopened(setup.host(), QSize(800, 600), chosen);
    QVERIFY(Control<QSpinBox>(reopened, "txtWidth").isEnabled());
}

void ExportImageDialogTest::typedSideBeyondTheLimit_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("side");
    QTest::newRow("within") << "640" << 640;
    QTest::newRow("the limit") << "7680" << 7680;
    QTest::newRow("just beyond") << "7681" << 7680;
    QTest::newRow("a digit too many") << "99999" << 7680;
}

void ExportImageDialogTest::typedSideBeyondTheLimit() {
    QFETCH(QString, typed);
    QFETCH(int, side);
    DialogSetup setup;
    ExportImageChoice start;
    start.windowSize = false;
    ExportImageDialog dialog(setup.host(), QSize(800, 600), start);
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QSpinBox& width = Control<QSpinBox>(dialog, "txtWidth");
    width.setFocus();
    width.selectAll();
    QTest::keyClicks(&width, typed);
    QTest::keyClick(&width, Qt::Key_Tab);  // leaving the box settles its value
    QCOMPARE(width.value(), side);
    QCOMPARE(width.text(), QString::number(side));
    QCOMPARE(dialog.imageSize(), QSize(side, 1080));
}

QTEST_MAIN(ExportImageDialogTest)
#include "dialogs_exportimage_test.moc"
