/*
 * Lets the user choose the file, type, size and scaling of a map export and keeps these fields
 * consistent with each other. Choosing a type rewrites the file name, and typing a known extension
 * selects the type; changes to the size controls end in sizeChanged, which updates the scaling
 * check box and its label. confirm only checks the name and closes the dialog. The results are
 * then read through choice(), imageSize() and scale(), which compute them from the controls on
 * each call.
 */
#include "dialogs/exportimagedialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "dialogs/namedcontrols.h"
#include "platform/platform.h"

namespace {

struct Preset {
    const char* text;
    QSize size;
};

// Entry i of the combo box is kPresets[i - 1], because a prompt stands at index 0. Sides must stay
// within kMaxExportImageSide or the side boxes would cut them; the largest, 7680, just fits. The
// A4 entry comes from 297 mm / 25.4 × 300 = 3508 and 210 mm / 25.4 × 300 = 2480.
const Preset kPresets[] = {
    {"Full HD, 1920 \u00D7 1080", {1920, 1080}},
    {"4K UHD, 3840 \u00D7 2160", {3840, 2160}},
    {"8K UHD, 7680 \u00D7 4320", {7680, 4320}},
    {"A4 landscape at 300 dpi, 3508 \u00D7 2480", {3508, 2480}},
};

// In the order of MapFileType.
struct TypeEntry {
    const char* text;
    const char* filter;
};
const TypeEntry kTypes[] = {
    {"PNG image", "PNG image (*.png)"},
    {"JPEG image", "JPEG image (*.jpg *.jpeg)"},
    {"PDF document", "PDF document (*.pdf)"},
    {"SVG drawing", "SVG drawing (*.svg)"},
};

// A side in pixels. A typed number beyond the limit becomes the limit when the box is left,
// rather than losing its last digit as a plain spin box does.
class SideBox : public QSpinBox {
  public:
    using QSpinBox::QSpinBox;

    // With a limit of 7680 the base class calls 9000 invalid, which would refuse the last key.
    // Calling it intermediate lets the text stand until fixup turns it into 7680. Letters and
    // other invalid text are still refused.
    QValidator::State validate(QString& text, int& pos) const override {
        const QValidator::State state = QSpinBox::validate(text, pos);
        return state == QValidator::Invalid && beyondLimit(text) ? QValidator::Intermediate : state;
    }
    void fixup(QString& text) const override {
        if (beyondLimit(text)) text = QString::number(maximum());
    }

  private:
    // Empty text and anything that is not a whole number fail to parse and count as not beyond the
    // limit. So does a number too long for 64 bits, for which the base class's verdict then
    // stands.
    bool beyondLimit(const QString& text) const {
        bool digits = false;
        const qulonglong typed = text.trimmed().toULongLong(&digits);
        return digits && typed > qulonglong(maximum());
    }
};

QSpinBox* sideBox(QWidget* parent, const QString& name, int value) {
    auto* box = new SideBox(parent);
    box->setObjectName(name);
    // The range has to be set before the value: a new spin box ends at 99 and would cut 1920 down
    // to that. A start value outside the range is moved to its nearest end.
    box->setRange(1, kMaxExportImageSide);
    box->setValue(value);
    box->setAlignment(Qt::AlignRight);
    return box;
}

QString sizeText(QSize size) {
    return QStringLiteral("%1 \u00D7 %2 pixels").arg(size.width()).arg(size.height());
}

}  // namespace

// The cast keeps the fraction: 2880 over 1920 is 1.5, where integer division would give 1. A
// window width below 1 yields 1.0, which also avoids dividing by zero.
double ScaleForImage(int imageWidth, int windowWidth) {
    if (windowWidth < 1) return 1.0;
    return std::clamp(double(imageWidth) / windowWidth, kMinOutputScale, kMaxOutputScale);
}

ExportImageDialog::ExportImageDialog(const DialogHost& host, QSize windowSize,
                                     const ExportImageChoice& start, QWidget* parent)
    : PlacedDialog(host, keys::Windows::ExportMapImage, parent), windowSize_(windowSize) {
    setObjectName(QStringLiteral("frmExport"));
    setWindowTitle(QStringLiteral("Export map image"));

    txtFile_ = new QLineEdit(start.file, this);
    txtFile_->setObjectName(QStringLiteral("txtFile"));
    txtFile_->setMinimumWidth(340);
    QPushButton* cmdBrowse =
        NamedButton(this, QStringLiteral("cmdBrowse"), QStringLiteral("&Browse..."));
    connect(cmdBrowse, &QPushButton::clicked, this, &ExportImageDialog::browse);
    cboType_ = new QComboBox(this);
    cboType_->setObjectName(QStringLiteral("cboType"));
    for (const TypeEntry& entry : kTypes) cboType_->addItem(QString::fromLatin1(entry.text));
    // Setting the index in code does not emit activated, so the start file name is not rewritten
    // by typeChosen.
    cboType_->setCurrentIndex(int(start.type));
    connect(cboType_, &QComboBox::activated, this, &ExportImageDialog::typeChosen);
    // A name typed with the extension of another type chooses that type.
    connect(txtFile_, &QLineEdit::textEdited, this, [this](const QString& text) {
        // For the same reason this leaves the text alone while the user is still typing.
        // textEdited in turn is not emitted by setText, so the two connections cannot set each
        // other off.
        if (const std::optional<MapFileType> typed = MapFileTypeOf(text.trimmed()))
            cboType_->setCurrentIndex(int(*typed));
    });

    optSizeWindow_ =
        new QRadioButton(QStringLiteral("&Window size, ") + sizeText(windowSize_), this);
    optSizeWindow_->setObjectName(QStringLiteral("optSizeWindow"));
    optSizeChosen_ = new QRadioButton(QStringLiteral("&Chosen size:"), this);
    optSizeChosen_->setObjectName(QStringLiteral("optSizeChosen"));
    (start.windowSize ? optSizeWindow_ : optSizeChosen_)->setChecked(true);

    txtWidth_ = sideBox(this, QStringLiteral("txtWidth"), start.chosenSize.width());
    txtHeight_ = sideBox(this, QStringLiteral("txtHeight"), start.chosenSize.height());
    cboSizePreset_ = new QComboBox(this);
    cboSizePreset_->setObjectName(QStringLiteral("cboSizePreset"));
    cboSizePreset_->addItem(QStringLiteral("Common sizes..."));
    for (const Preset& preset : kPresets) cboSizePreset_->addItem(QString::fromUtf8(preset.text));
    connect(cboSizePreset_, &QComboBox::activated, this, &ExportImageDialog::presetChosen);
    // The start values are already in the boxes, so connecting only now keeps them from switching
    // a start with the window size over to the chosen size.
    for (QSpinBox* side : {txtWidth_, txtHeight_}) {
        connect(side, &QSpinBox::valueChanged, this, [this] {
            optSizeChosen_->setChecked(true);
            sizeChanged();
        });
        // toggled reports changes only, so the initial state is set by hand.
        side->setEnabled(optSizeChosen_->isChecked());
        connect(optSizeChosen_, &QRadioButton::toggled, side, &QWidget::setEnabled);
    }
    // One of the two options is enough, since toggled fires both when it is ticked and when it is
    // cleared.
    connect(optSizeWindow_, &QRadioButton::toggled, this, &ExportImageDialog::sizeChanged);

    chkScale_ = new QCheckBox(QStringLiteral("Scale lines and text with the image"), this);
    chkScale_->setObjectName(QStringLiteral("chkScale"));
    // clicked comes from the user only. With toggled, the setChecked in sizeChanged would count as
    // the user's decision and end the automatic setting.
    connect(chkScale_, &QCheckBox::clicked, this, [this] {
        scaleTouched_ = true;
        sizeChanged();
    });
    lblScaleFactor_ = NamedLabel(this, QStringLiteral("lblScaleFactor"), QString());
    auto* scaleRow = new QHBoxLayout;
    scaleRow->addWidget(chkScale_);
    scaleRow->addWidget(lblScaleFactor_);
    scaleRow->addStretch(1);

    auto* chosen = new QHBoxLayout;
    chosen->setSpacing(6);
    chosen->addWidget(optSizeChosen_);
    chosen->addWidget(txtWidth_);
    chosen->addWidget(NamedLabel(this, QStringLiteral("lblBy"), QStringLiteral("\u00D7")));
    chosen->addWidget(txtHeight_);
    chosen->addWidget(NamedLabel(this, QStringLiteral("lblPixels"), QStringLiteral("pixels")));
    chosen->addSpacing(8);
    chosen->addWidget(cboSizePreset_);
    chosen->addStretch(1);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    grid->addWidget(NamedLabel(this, QStringLiteral("lblFile"), QStringLiteral("File:")), 0, 0);
    grid->addWidget(txtFile_, 0, 1);
    grid->addWidget(cmdBrowse, 0, 2);
    grid->addWidget(NamedLabel(this, QStringLiteral("lblType"), QStringLiteral("Type:")), 1, 0);
    grid->addWidget(cboType_, 1, 1, Qt::AlignLeft);
    grid->addWidget(NamedLabel(this, QStringLiteral("lblSize"), QStringLiteral("Size:")), 2, 0);
    grid->addWidget(optSizeWindow_, 2, 1, 1, 2);
    grid->addLayout(chosen, 3, 1, 1, 2);
    grid->addLayout(scaleRow, 4, 1, 1, 2);

    QPushButton* cmdOK = NamedButton(this, QStringLiteral("cmdOK"), QStringLiteral("&Export"));
    QPushButton* cmdESC = NamedButton(this, QStringLiteral("cmdESC"), QStringLiteral("Abort"));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &ExportImageDialog::confirm);
    connect(cmdESC, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(16, 14, 16, 12);
    layout->setSpacing(14);
    layout->addLayout(grid);
    layout->addLayout(ButtonRow({cmdOK, cmdESC}));
    // Sets the first state of the check box and label. It reads the file, type and size controls,
    // so all of them must exist by now.
    sizeChanged();
}

MapFileType ExportImageDialog::type() const { return MapFileType(cboType_->currentIndex()); }

// The name passes through MapFileNameOfType just as in confirm, so the caller gets the same name
// that was checked there.
ExportImageChoice ExportImageDialog::choice() const {
    return ExportImageChoice{MapFileNameOfType(txtFile_->text(), type()), type(),
                             optSizeWindow_->isChecked(),
                             QSize(txtWidth_->value(), txtHeight_->value())};
}

// Only the widths count; the height has no influence on the factor.
double ExportImageDialog::scale() const {
    return chkScale_->isChecked() ? ScaleForImage(imageSize().width(), windowSize_.width()) : 1.0;
}

void ExportImageDialog::typeChosen(int index) {
    txtFile_->setText(RetypeMapFileName(txtFile_->text(), MapFileType(index)));
}

// A window 1600 pixels wide and an image of 1920 tick the box, and the label shows 1920 / 1600 =
// 1.2 if the drawable range allows it. Equal widths leave it clear. The box is set first because
// scale() reads it for the label.
void ExportImageDialog::sizeChanged() {
    // Until the user decides, a poster larger than the window looks like the window's map.
    if (!scaleTouched_) chkScale_->setChecked(imageSize().width() > windowSize_.width());
    lblScaleFactor_->setText(
        chkScale_->isChecked()
            ? QStringLiteral("(lines and text \u00D7 %1)").arg(scale(), 0, 'g', 3)
            : QString());
}

QSize ExportImageDialog::imageSize() const {
    const ExportImageChoice chosen = choice();
    return chosen.windowSize ? windowSize_ : chosen.chosenSize;
}

void ExportImageDialog::presetChosen(int index) {
    // Index 0 is the prompt and stands for no size.
    if (index < 1) return;
    const QSize size = kPresets[index - 1].size;
    txtWidth_->setValue(size.width());
    txtHeight_->setValue(size.height());
    // Needed when the boxes already hold the preset's numbers: valueChanged then stays silent and
    // would not switch away from the window size.
    optSizeChosen_->setChecked(true);
    // Back to the prompt, so the list does not go on naming a size that later edits have changed.
    cboSizePreset_->setCurrentIndex(0);
}

void ExportImageDialog::browse() {
    const QString file = QFileDialog::getSaveFileName(
        this, QStringLiteral("Export map image"), MapFileNameOfType(txtFile_->text(), type()),
        QString::fromLatin1(kTypes[int(type())].filter));
    // An empty name means the file dialog was cancelled; the field keeps its text.
    if (file.isEmpty()) return;
    // The file dialog has asked before replacing it.
    confirmedFile_ = MapFileNameOfType(file, type());
    txtFile_->setText(confirmedFile_);
}

void ExportImageDialog::confirm() {
    // The checks run from the name to the folder to the file, and a failed one returns with the
    // dialog still open.
    const QString file = MapFileNameOfType(txtFile_->text(), type());
    if (file.isEmpty()) {
        showMessage(QStringLiteral("Please enter the name of the image file."),
                    MessageIcon::Exclamation);
        txtFile_->setFocus();
        return;
    }
    // A relative name is resolved against the current directory, so that is the folder checked and
    // named in the message.
    const QFileInfo info(file);
    if (!info.absoluteDir().exists()) {
        showMessage(QStringLiteral("The folder '") + info.absolutePath() +
                        QStringLiteral("' does not exist."),
                    MessageIcon::Exclamation);
        txtFile_->setFocus();
        return;
    }
    // Has to precede the question below, because a folder exists too and would be offered for
    // replacement.
    if (info.isDir()) {
        showMessage(QStringLiteral("'") + file + QStringLiteral("' is a folder."),
                    MessageIcon::Exclamation);
        txtFile_->setFocus();
        return;
    }
    // The names are compared as exact text, so a later edit or change of type that alters the name
    // brings the question back.
    if (info.exists() && file != confirmedFile_) {
        const QMessageBox::StandardButton answer = QMessageBox::question(
            this, kProgramTitle,
            QStringLiteral("The file '") + file + QStringLiteral("' exists. Replace it?"));
        if (answer != QMessageBox::Yes) return;
    }
    accept();
}
