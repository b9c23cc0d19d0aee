#pragma once

#include <QSize>

#include "dialogs/placeddialog.h"
#include "map/mapfiletype.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

// The largest side of an exported image: 8K UHD is 7680 × 4320.
inline constexpr int kMaxExportImageSide = 7680;

// The file, type and size of a map export.
struct ExportImageChoice {
    QString file;
    MapFileType type = MapFileType::Png;
    bool windowSize = true;
    QSize chosenSize{1920, 1080};  // pixels, used when windowSize is off
};

// The poster scale of an image of imageWidth pixels drawn from a window of windowWidth:
// lines and text grow as much as the image is wider, within the range the map can draw.
double ScaleForImage(int imageWidth, int windowWidth);

// frmExport: where the map goes, as which type (PNG, JPEG, PDF, SVG; the file's extension
// follows the type), how large it is (the map window's size or a chosen one up to 8K), and
// whether lines and text grow with the image. Export checks the file name, asks before
// replacing a file the user did not pick with Browse, and closes; the caller renders and
// writes the file.
class ExportImageDialog : public PlacedDialog {
    Q_OBJECT

  public:
    ExportImageDialog(const DialogHost& host, QSize windowSize, const ExportImageChoice& start,
                      QWidget* parent = nullptr);

    ExportImageChoice choice() const;
    // The size in pixels the export will have.
    QSize imageSize() const;
    // How many times the window's lines and text are drawn: 1 unless they scale with the
    // image, then the image width over the window width.
    double scale() const;

  private:
    void browse();
    void presetChosen(int index);
    void typeChosen(int index);
    void sizeChanged();
    void confirm();
    MapFileType type() const;

    QSize windowSize_;
    QString confirmedFile_;
    bool scaleTouched_ = false;  // the user set the check box: it no longer follows the size
    QLineEdit* txtFile_ = nullptr;
    QComboBox* cboType_ = nullptr;
    QCheckBox* chkScale_ = nullptr;
    QLabel* lblScaleFactor_ = nullptr;
    QRadioButton* optSizeWindow_ = nullptr;
    QRadioButton* optSizeChosen_ = nullptr;
    QComboBox* cboSizePreset_ = nullptr;
    QSpinBox* txtWidth_ = nullptr;
    QSpinBox* txtHeight_ = nullptr;
};
