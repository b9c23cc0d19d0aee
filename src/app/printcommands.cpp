// The File commands that print the current view and preview the print.
#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "app/mainwindow.h"
#include "app/mapprint.h"
#include "app/programstate.h"
#include "data/databases.h"

namespace {

// A map is wider than high: the page starts in landscape, the dialog may turn it.
void PreparePrinter(QPrinter& printer) {
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(QStringLiteral("Velmora Airways route map"));
    printer.setCreator(QStringLiteral("Skyloom"));
}

}  // namespace

void MainWindow::connectPrintCommands() {
    connect(actions_.filePrint, &QAction::triggered, this, &MainWindow::printMap);
    connect(actions_.filePrintPreview, &QAction::triggered, this, &MainWindow::previewPrint);
}

// The services and the date are read at each call, so a title belongs to one print and is made
// anew for the next.
QString MainWindow::printTitle() const {
    return PrintTitle(
        ShownFlightsText(state_.flightDisplay.ShowFSrvFlit, state_.tables.flightServices),
        QDate::currentDate(),
        DataRevision(DataFilePath(state_.paths.AppFolder, QStringLiteral("slmrev.ini"))));
}

void MainWindow::printMap() {
    QPrinter printer(QPrinter::HighResolution);
    PreparePrinter(printer);
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("frmPrint"));
    // The dialog puts the user's choices into printer, which is why its output format and names
    // are read only further down; cancelling leaves before the cursor or the message changes.
    if (dialog.exec() != QDialog::Accepted) return;
    // Override cursors are stacked, so this one has to be restored before any return. Set before
    // the dialog, it would cover the dialog too.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool printed = PrintMap(printer, printTitle(), state_.tiles, state_.view, mapScene());
    QApplication::restoreOverrideCursor();
    if (!printed) return;
    lblMessage_->setText(printer.outputFormat() == QPrinter::PdfFormat
                             ? QStringLiteral("Printed the map to ") + printer.outputFileName()
                             : QStringLiteral("Sent the map to ") + printer.printerName());
}

void MainWindow::previewPrint() {
    QPrinter printer(QPrinter::HighResolution);
    PreparePrinter(printer);
    QPrintPreviewDialog preview(&printer, this);
    preview.setObjectName(QStringLiteral("frmPrintPreview"));
    const QString title = printTitle();
    // Runs again whenever the preview needs its pages, for example after a change of paper. The
    // captures by reference hold because exec returns only once the preview is closed; title is
    // made beforehand so that repaints carry the same one.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [&](QPrinter* target) {
        PrintMap(*target, title, state_.tiles, state_.view, mapScene());
    });
    preview.exec();
}
