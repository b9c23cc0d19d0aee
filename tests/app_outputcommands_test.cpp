/*
 * Checks the text and files the program puts out: the print title, the data revision named in it,
 * the printed PDF page, and the main window's print and export commands. The title and revision
 * tests call free functions directly; the others start a whole program through StartedProgram,
 * whose folder takes the output and whose fake collects the messages shown. Triggering a command
 * that opens a modal dialog blocks until the dialog closes, so the handler is registered with
 * WhenModalShown before the trigger.
 */
#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

#include "app/mainwindow.h"
#include "app/mapprint.h"
#include "app/mapredraw.h"
#include "flights/flightdisplay.h"
#include "support/dialogsetup.h"
#include "support/modaldialog.h"
#include "support/startedprogram.h"

// QTest identifies a data column by its meta type, so the vector is declared as one to serve as a
// column of the title test.
Q_DECLARE_METATYPE(std::vector<FSrvEntry>)

namespace {

// Sets just the two fields that the title cases vary; the rest stay as FSrvEntry constructs them.
FSrvEntry Service(const char* text, bool show) {
    FSrvEntry service;
    service.displayText = QString::fromLatin1(text);
    service.show = show;
    return service;
}

// Runs pdftotext with "-" as its output file, so the text arrives on standard output. The caller
// has to make sure first that the tool is installed. Runs of blanks and line breaks shrink to one
// space, so a phrase can be searched for however the page was laid out.
QString PdfText(const QString& file) {
    QProcess text;
    text.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")),
               {QStringLiteral("-layout"), file, QStringLiteral("-")});
    text.waitForFinished(30000);
    // The fonts' ligatures ("fl") come back as one letter of their own.
    return QString::fromUtf8(text.readAllStandardOutput())
        .normalized(QString::NormalizationForm_KC)
        .simplified();
}

}  // namespace

// No slot shares data with another through members: each builds its own program or temporary
// folder, so they can run singly and in any order.
class OutputCommandsTest : public QObject {
    Q_OBJECT

  private slots:
    void titleNamesTheFlightsShown_data();
    void titleNamesTheFlightsShown();
    void revisionIsReadWithoutWriting();
    void printsThePageToAPdfFile();
    void printerThatDoesNotStartIsReported();
    void printCommandsOpenTheirDialogs_data();
    void printCommandsOpenTheirDialogs();
    void exportAsPdfNamesTheFileInTheStatusStrip();
};

void OutputCommandsTest::titleNamesTheFlightsShown_data() {
    QTest::addColumn<bool>("serviceFlights");
    QTest::addColumn<std::vector<FSrvEntry>>("services");
    QTest::addColumn<QString>("shown");
    // The hidden service stands between two shown ones, so the expected "12 - Express, 30 -
    // Charter" also proves that the separator is placed correctly around a gap.
    const std::vector<FSrvEntry> some{Service("12 - Express", true), Service("7 - Regional", false),
                                      Service("30 - Charter", true)};
    const std::vector<FSrvEntry> none{Service("12 - Express", false)};
    const std::vector<FSrvEntry> all{Service("12 - Express", true), Service("7 - Regional", true)};
    QTest::newRow("some services") << true << some << "12 - Express, 30 - Charter";
    QTest::newRow("every service") << true << all << "All flights";
    QTest::newRow("no service") << true << none << "No flights";
    // With an empty list it is trivially true that every service is shown, yet the text must not
    // be "All flights".
    QTest::newRow("no services at all") << true << std::vector<FSrvEntry>{} << "No flights";
    // Uses the same list as "no service", so only the flag can make the difference: when it is
    // false, the services are not consulted.
    QTest::newRow("flights chosen one by one") << false << none << "Selected flights";
}

void OutputCommandsTest::titleNamesTheFlightsShown() {
    QFETCH(bool, serviceFlights);
    QFETCH(std::vector<FSrvEntry>, services);
    QFETCH(QString, shown);
    QCOMPARE(ShownFlightsText(serviceFlights, services), shown);
    // The date and revision are passed in, which keeps the expected text independent of the day
    // the test runs.
    QCOMPARE(PrintTitle(shown, QDate(2026, 12, 31), QStringLiteral("4.2")),
             QStringLiteral("Velmora Airways (VMA) \u00B7 ") + shown +
                 QStringLiteral(" \u00B7 31 December 2026 \u00B7 data revision 4.2"));
}

// Takes the file through three states: missing, present without RevSLMAll, and present with it.
// The first two both read as "Unknown", and neither may create the file or add the key to it.
void OutputCommandsTest::revisionIsReadWithoutWriting() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("slmrev.ini"));
    QCOMPARE(DataRevision(file), QStringLiteral("Unknown"));
    QVERIFY(!QFile::exists(file));
    fixture::WriteFile(file, "[RevSLM]\r\nRevSchdMain=9\r\n");
    QCOMPARE(DataRevision(file), QStringLiteral("Unknown"));
    QCOMPARE(fixture::ReadFile(file), QByteArray("[RevSLM]\r\nRevSchdMain=9\r\n"));
    fixture::WriteFile(file, "[RevSLM]\r\nRevSLMAll=2026.12\r\n");
    QCOMPARE(DataRevision(file), QStringLiteral("2026.12"));
}

void OutputCommandsTest::printsThePageToAPdfFile() {
    StartedProgram program;
    QVERIFY(program.start(QByteArray()));
    // Flights are switched on in the state directly, before mapScene() is asked for, because the
    // legend checked at the end has to name a service.
    ShowAllFlights(program.state.flightDisplay, program.state.tables.flightServices);
    const QString file = program.dir.filePath(QStringLiteral("printed.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setPageSize(QPageSize(QPageSize::A3));
    printer.setPageOrientation(QPageLayout::Landscape);
    const QString title =
        PrintTitle(QStringLiteral("All flights"), QDate(2026, 12, 31), QStringLiteral("Unknown"));
    QVERIFY(PrintMap(printer, title, program.state.tiles, program.state.view,
                     program.window->mapScene()));
    QVERIFY(program.fake.messages.empty());

    const QByteArray pdf = fixture::ReadFile(file);
    QVERIFY(pdf.startsWith("%PDF-"));
    // Latin-1 maps every byte to one character, so the binary parts of the PDF cannot upset the
    // search.
    const QString objects = QString::fromLatin1(pdf);
    // The lookahead keeps "/Type /Pages", the node of the page tree, out of the count.
    QCOMPARE(objects.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?![a-z])"))), 1);
    // A3 landscape: 420 × 297 mm in points.
    const QRegularExpressionMatch box =
        QRegularExpression(QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)"))
            .match(objects);
    QVERIFY(box.hasMatch());
    // 420 / 25.4 × 72 = 1190.55 and 297 / 25.4 × 72 = 841.89, with one point of tolerance for
    // rounding. The larger number coming first shows that the orientation reached the page.
    QVERIFY(std::abs(box.captured(1).toDouble() - 1190.55) < 1);
    QVERIFY(std::abs(box.captured(2).toDouble() - 841.89) < 1);

    // Placed after the checks that need no tool, so those still run, and can fail, where pdftotext
    // is not installed.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("the page's text needs pdftotext (poppler-utils)");
    // The title line, an airport of the flights and the legend, which the print always has.
    const QString text = PdfText(file);
    QVERIFY2(text.contains(title), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("VMH")), qPrintable(text));
    // The title says only "All flights", so this service name must come from the legend.
    QVERIFY2(text.contains(QStringLiteral("12 - Express (")), qPrintable(text));
}

void OutputCommandsTest::printerThatDoesNotStartIsReported() {
    StartedProgram program;
    QVERIFY(program.start(QByteArray()));
    // The parent folder is never created, so the printer cannot open its output file. PrintMap
    // must then return false and show exactly one message that names the file.
    const QString file = program.dir.filePath(QStringLiteral("no such folder/printed.pdf"));
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    QVERIFY(!PrintMap(printer, QStringLiteral("title"), program.state.tiles, program.state.view,
                      program.window->mapScene()));
    QCOMPARE(program.fake.messages.size(), std::size_t(1));
    QVERIFY(program.fake.messages[0].text.contains(file));
    QVERIFY(!QFile::exists(file));
}

void OutputCommandsTest::printCommandsOpenTheirDialogs_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::newRow("print") << "mnuFilePrint"
                           << "frmPrint" << QKeySequence(Qt::CTRL | Qt::Key_P);
    // An empty QKeySequence equals that of an action without a shortcut, so this row demands that
    // there is none.
    QTest::newRow("preview") << "mnuFilePrintPreview"
                             << "frmPrintPreview" << QKeySequence();
}

void OutputCommandsTest::printCommandsOpenTheirDialogs() {
    QFETCH(QString, command);
    QFETCH(QString, dialog);
    QFETCH(QKeySequence, shortcut);
    StartedProgram program;
    QVERIFY(program.start(QByteArray()));
    QAction* entry = program.action(command);
    QCOMPARE(entry->shortcut(), shortcut);
    // After the export entry, before the separator above Quit.
    const QList<QAction*> file =
        program.window->findChild<QMenu*>(QStringLiteral("mnuFile"))->actions();
    const qsizetype at = file.indexOf(entry);
    QVERIFY(at > file.indexOf(program.action(QStringLiteral("mnuFileExport"))));
    // For Print the next entry is the preview, for the preview it is the separator.
    QVERIFY(file[at + 1]->objectName().startsWith(QStringLiteral("mnuFilePrint")) ||
            file[at + 1]->isSeparator());
    // With the preview at index 5, the separator would be at 6 and Quit at 7, hence the difference
    // of two.
    QCOMPARE(file.indexOf(program.action(QStringLiteral("mnuFileQuit"))) - 2,
             file.indexOf(program.action(QStringLiteral("mnuFilePrintPreview"))));
    QString shown;
    WhenModalShown([&](QDialog& modal) {
        shown = modal.objectName();
        modal.reject();
    });
    entry->trigger();
    QCOMPARE(shown, dialog);
    // A dialog that was rejected must leave no message in the status strip.
    QCOMPARE(program.window->findChild<QLabel*>(QStringLiteral("lblMessage"))->text(), QString());
}

void OutputCommandsTest::exportAsPdfNamesTheFileInTheStatusStrip() {
    StartedProgram program;
    QVERIFY(program.start(QByteArray()));
    const QString typed = program.dir.filePath(QStringLiteral("window-export.pdf"));
    QString typeShown;
    WhenModalShown([&](QDialog& dialog) {
        QLineEdit& name = Control<QLineEdit>(dialog, QStringLiteral("txtFile"));
        name.clear();
        // Typing the extension of another type chooses it.
        QTest::keyClicks(&name, typed);
        // Read while the dialog is still open but compared after it has closed: a QCOMPARE failing
        // in here would return from the handler before the OK click.
        typeShown = Control<QComboBox>(dialog, QStringLiteral("cboType")).currentText();
        QTest::mouseClick(&Control<QPushButton>(dialog, QStringLiteral("cmdOK")), Qt::LeftButton);
    });
    program.action(QStringLiteral("mnuFileExport"))->trigger();
    QCOMPARE(typeShown, QStringLiteral("PDF document"));
    QVERIFY(program.fake.messages.empty());
    QVERIFY(fixture::ReadFile(typed).startsWith("%PDF-"));
    QCOMPARE(program.window->findChild<QLabel*>(QStringLiteral("lblMessage"))->text(),
             QStringLiteral("Saved map image to ") + QDir::toNativeSeparators(typed));
}

QTEST_MAIN(OutputCommandsTest)
#include "app_outputcommands_test.moc"
