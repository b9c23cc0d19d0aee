#pragma once

#include <QSize>

#include "dialogs/placeddialog.h"

class QComboBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

// The largest side of an exported image: 8K UHD is 7680 × 4320.
inline constexpr int kMaxExportImageSide = 7680;

// The file and size of an image export.
struct ExportImageChoice {
    QString file;
    bool windowSize = true;
    QSize chosenSize{1920, 1080};  // pixels, used when windowSize is off
};

// The name the export writes: ".png" appended unless the name already ends in it (in any
// letter case); surrounding blanks removed. "" stays "".
QString PngFileName(const QString& typed);

// frmExport: where the map image goes and how large it is, the map window's size or a
// chosen one up to 8K. Export checks the file name, asks before replacing a file the user did
// not pick with Browse, and closes; the caller renders and writes the image.
class ExportImageDialog : public PlacedDialog {
    Q_OBJECT

  public:
    ExportImageDialog(const DialogHost& host, QSize windowSize, const ExportImageChoice& start,
                      QWidget* parent = nullptr);

    ExportImageChoice choice() const;
    // The size in pixels the export will have.
    QSize imageSize() const;

  private:
    void browse();
    void presetChosen(int index);
    void confirm();

    QSize windowSize_;
    QString confirmedFile_;
    QLineEdit* txtFile_ = nullptr;
    QRadioButton* optSizeWindow_ = nullptr;
    QRadioButton* optSizeChosen_ = nullptr;
    QComboBox* cboSizePreset_ = nullptr;
    QSpinBox* txtWidth_ = nullptr;
    QSpinBox* txtHeight_ = nullptr;
};
