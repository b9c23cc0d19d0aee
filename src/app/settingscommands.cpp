// The File and "?" commands of the main window that open the settings and help dialogs, and
// the image export.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressDialog>
#include <QScreen>
#include <QStandardPaths>
#include <QThread>
#include <functional>
#include <optional>

#include "app/artwork.h"
#include "app/imagefile.h"
#include "app/mainwindow.h"
#include "app/mapexport.h"
#include "app/mapoutput.h"
#include "app/programstate.h"
#include "dialogs/aboutdialog.h"
#include "dialogs/colorsettingsdialog.h"
#include "dialogs/exportimagedialog.h"
#include "dialogs/mapsettingsdialog.h"
#include "dialogs/mousehelpdialog.h"
#include "dialogs/revisiondialog.h"
#include "dialogs/usersettingsdialog.h"
#include "map/mapwindow.h"
#include "platform/platform.h"

namespace {

// An export this long shows its progress.
constexpr int kProgressAfterMs = 500;

// Runs work on a worker thread and waits for it, painting but taking no input meanwhile; a
// progress box appears when it takes longer than half a second.
QString withProgress(QWidget* parent, const std::function<QString()>& work) {
    // The null button text leaves out the cancel button, as the work cannot be interrupted; the
    // range 0 to 0 gives a busy bar without a percentage.
    QProgressDialog progress(QStringLiteral("Writing the map image..."), QString(), 0, 0, parent);
    progress.setWindowTitle(kProgramTitle);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(kProgressAfterMs);
    // Starts the clock of the minimum duration.
    progress.setValue(0);

    QString result;
    QEventLoop loop;
    // The lambda refers to result and work on this stack frame, so the function must not return
    // before the thread has ended.
    QThread* worker = QThread::create([&] { result = work(); });
    // The signal comes from the worker's thread while the loop belongs to this one, so quit is
    // queued. Work that ends before exec starts therefore still ends the loop.
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The finished signal is sent just before the thread really ends. Waiting makes the result
    // complete to read and the QThread fit to delete; deleting a running one aborts the program.
    worker->wait();
    delete worker;
    return result;
}

// Draws the map of the choice and writes its file, the slow encoding and writing on a worker.
// nullopt when a data error ended the drawing (its message has been shown), else the reason
// the writing failed, empty on success.
std::optional<QString> WriteMapExport(QWidget* parent, const ProgramState& state,
                                      const MapScene& scene, const ExportImageChoice& choice,
                                      const MapOutputSize& output) {
    if (IsVectorType(choice.type)) {
        const std::optional<QByteArray> bytes =
            RenderMapVector(choice.type, state.tiles, state.view, scene, output);
        if (!bytes) return std::nullopt;
        return withProgress(parent, [&] { return WriteFileWhole(choice.file, *bytes); });
    }
    const QImage image = RenderMapImage(state.tiles, state.view, output.size, scene, output.scale);
    if (image.isNull()) return std::nullopt;
    return withProgress(parent, [&] { return WriteMapImage(image, choice.type, choice.file); });
}

QString defaultExportFile() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // The platform may name no pictures folder, or one that was never created; the home folder
    // then stands in.
    if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
    return QDir(folder).filePath(QStringLiteral("skyloom-map.png"));
}

}  // namespace

void MainWindow::connectSettingsCommands() {
    MainActions& a = actions_;
    // The dialogs opened here live on the stack: exec blocks until the dialog closes, and the
    // dialog is destroyed when the lambda returns.
    connect(a.fileUserSett, &QAction::triggered, this, [this] {
        UserSettingsDialog dialog(dialogHost(), state_.saveOptions, this);
        dialog.exec();
    });
    connect(a.fileMapSett, &QAction::triggered, this, &MainWindow::openMapSettings);
    connect(a.fileColoSett, &QAction::triggered, this, &MainWindow::openColorSettings);
    connect(a.fileExport, &QAction::triggered, this, &MainWindow::exportMapImage);
    connect(a.helpRev, &QAction::triggered, this, [this] {
        RevisionDialog dialog(
            dialogHost(), DataFilePath(state_.paths.AppFolder, QStringLiteral("slmrev.ini")), this);
        dialog.exec();
    });
    connect(a.helpMous, &QAction::triggered, this, [this] {
        MouseHelpDialog dialog(dialogHost(), this);
        dialog.exec();
    });
    connect(a.helpInfo, &QAction::triggered, this, [this] {
        const QScreen* screen = QGuiApplication::primaryScreen();
        AboutDialog dialog(dialogHost(),
                           MakeLogoPicture(96, screen ? screen->devicePixelRatio() : 1.0), this);
        dialog.exec();
    });
}

void MainWindow::openMapSettings() {
    // A copy, not a reference: the dialog is given the font table itself, and a reference would
    // show the new values on both sides of the comparison below.
    const FontEntry before = MapFont(state_.view, state_.tables.fonts);
    MapSettingsDialog dialog(dialogHost(), state_.tables.regions[0], state_.tables.fonts,
                             platform().installedFontFamilies(), this);
    dialog.exec();
    // A new centre meridian shows at the next choice of the World region; only a new font
    // of the current mode changes the map now.
    const FontEntry& after = MapFont(state_.view, state_.tables.fonts);
    if (after.name != before.name || after.size != before.size) redrawMap();
}

void MainWindow::openColorSettings() {
    // The flag is shared through the program state, so a true left by an earlier dialog would pass
    // for an OK here.
    state_.DialogOK = false;
    ColorSettingsDialog dialog(dialogHost(), state_.tables, state_.DialogOK, this);
    dialog.exec();
    if (!state_.DialogOK) return;
    // The window background is set apart from the drawn map, as in Main, so both steps are needed
    // for a new background colour.
    setMapBackground(state_.tables.colors[kColorMapBg].rgb);
    redrawMap();
}

void MainWindow::exportMapImage() {
    ExportImageChoice start;
    start.file = exportFile_.isEmpty() ? defaultExportFile() : exportFile_;
    start.type = MapFileTypeOf(start.file).value_or(MapFileType::Png);
    start.windowSize = exportSize_.isEmpty();
    if (!start.windowSize) start.chosenSize = exportSize_;
    ExportImageDialog dialog(dialogHost(), map_->size(), start, this);
    if (dialog.exec() != QDialog::Accepted) return;
    const ExportImageChoice choice = dialog.choice();
    exportFile_ = choice.file;
    exportSize_ = choice.windowSize ? QSize() : choice.chosenSize;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::optional<QString> error = WriteMapExport(
        this, state_, mapScene(), choice, MapOutputSize{dialog.imageSize(), {}, dialog.scale()});
    QApplication::restoreOverrideCursor();
    if (!error) return;
    if (error->isEmpty()) {
        lblMessage_->setText(QStringLiteral("Saved map image to ") +
                             QDir::toNativeSeparators(choice.file));
        return;
    }
    showMessage(QStringLiteral("The map file '") + choice.file +
                    QStringLiteral("' could not be written: ") + *error,
                MessageIcon::Exclamation);
}
