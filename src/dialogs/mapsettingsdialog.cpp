/*
 * Shows the World centre and the two label fonts for editing and hands the result to
 * StoreMapSettings. The constructor fills the controls from the caller's World row and font table,
 * which it holds by reference, so both must outlive the dialog. Until OK, changes live in the
 * controls alone; the radio buttons drive which centre controls are bold and enabled, and the font
 * lists drive their sample labels. OK runs store(), which checks the degrees, gathers the choice,
 * stores it and then closes the dialog.
 */
#include "dialogs/mapsettingsdialog.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

#include "dialogs/namedcontrols.h"
#include "platform/platform.h"

namespace {

const QString kSampleText = QStringLiteral("123 ABC abc");

// Changes a copy of the widget's own font, so family and size stay as they are.
void setBold(QWidget* widget, bool bold) {
    QFont font = widget->font();
    font.setBold(bold);
    widget->setFont(font);
}

QComboBox* namedList(QWidget* parent, const QString& name, const QStringList& entries) {
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->addItems(entries);
    return list;
}

}  // namespace

// The font rows read fonts_ and the centre frame reads world_, so both references are bound before
// any control is built.
MapSettingsDialog::MapSettingsDialog(const DialogHost& host, RegionEntry& world, FontTable& fonts,
                                     const QStringList& fontFamilies, QWidget* parent)
    : PlacedDialog(host, keys::Windows::MapSettings, parent),
      iniFile_(host.iniFile),
      world_(world),
      fonts_(fonts) {
    setObjectName(QStringLiteral("frmMapSett"));
    setWindowTitle(QStringLiteral("Map settings"));

    auto* layout = new QVBoxLayout(this);
    // The dialog takes the size its layout asks for and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(16, 14, 16, 12);
    layout->setSpacing(6);
    layout->addWidget(buildCentreFrame());
    layout->addSpacing(10);

    // Built once and given to both rows, so the same list serves for filling each box and for
    // finding the stored font's index in it.
    const QStringList fontList = FontListEntries(fontFamilies);
    loRes_ = addFontRow(layout, QStringLiteral("LoRes"),
                        QStringLiteral("Select font and fontsize for the low resolution mode"),
                        fonts_[kFontLoRes], 7, fontList);
    layout->addSpacing(6);
    hiRes_ = addFontRow(layout, QStringLiteral("HiRes"),
                        QStringLiteral("Select font and fontsize for the high resolution mode"),
                        fonts_[kFontHiRes], 8, fontList);
    layout->addSpacing(12);

    QPushButton* cmdOK = NamedButton(this, QStringLiteral("cmdOK"), QStringLiteral("&OK"));
    QPushButton* cmdESC = NamedButton(this, QStringLiteral("cmdESC"), QStringLiteral("Abort"));
    cmdOK->setDefault(true);
    // OK leads to store() and not straight to accept(), so that a refused meridian can keep the
    // dialog open.
    connect(cmdOK, &QPushButton::clicked, this, &MapSettingsDialog::store);
    connect(cmdESC, &QPushButton::clicked, this, &QDialog::reject);
    layout->addLayout(ButtonRow({cmdOK, cmdESC}));
}

// Creates the controls, fills them from world_, and connects the radio buttons last. The signals
// of the initial setChecked() thus reach no handler, and setCentreControls() is called once by
// hand instead.
QWidget* MapSettingsDialog::buildCentreFrame() {
    auto* fraCentWorld = new QFrame(this);
    fraCentWorld->setObjectName(QStringLiteral("fraCentWorld"));
    fraCentWorld->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(fraCentWorld);
    grid->setContentsMargins(12, 8, 12, 10);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(6);
    grid->addWidget(NamedLabel(fraCentWorld, QStringLiteral("lblCentWorld"),
                               QStringLiteral("Select centre for the Worldmap")),
                    0, 0, 1, 3);

    // All three buttons get the frame as parent, which is what makes them exclude one another.
    const auto option = [fraCentWorld](const QString& name, const QString& caption) {
        auto* button = new QRadioButton(caption, fraCentWorld);
        button->setObjectName(name);
        return button;
    };
    optCentGrw_ = option(QStringLiteral("optCentGrw"), QStringLiteral("Greenwich Meridian "));
    optCentCar_ = option(QStringLiteral("optCentCar"), QStringLiteral("Caribbean Meridian"));
    optCentOth_ = option(QStringLiteral("optCentOth"), QStringLiteral("Other Meridian"));
    // These two labels are fixed text. The degrees in them have to agree with the centres 0 and
    // -75 that StoreMapSettings uses for the two options.
    lblCentGrw_ = NamedLabel(fraCentWorld, QStringLiteral("lblCentGrw"),
                             QStringLiteral("East ") + "0" + QStringLiteral("\u00B0"));
    lblCentCar_ = NamedLabel(fraCentWorld, QStringLiteral("lblCentCar"),
                             QStringLiteral("West ") + "75" + QStringLiteral("\u00B0"));
    // The order matters: index 0 is taken as West both when the box is filled below and in
    // store().
    cboCentOth_ = namedList(fraCentWorld, QStringLiteral("cboCentOth"),
                            {QStringLiteral("West"), QStringLiteral("East")});
    txtCentOth_ = new QLineEdit(fraCentWorld);
    txtCentOth_->setObjectName(QStringLiteral("txtCentOth"));
    // The key filter below refuses other keys with a beep; the validator also keeps pasted
    // text to digits.
    txtCentOth_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), txtCentOth_));
    txtCentOth_->setMaximumWidth(60);
    txtCentOth_->setAlignment(Qt::AlignRight);
    txtCentOth_->installEventFilter(this);
    lblCentOth_ = NamedLabel(fraCentWorld, QStringLiteral("lblCentOth"), QStringLiteral("\u00B0"));

    // Filled whichever option is stored, since the World row keeps the last other meridian while
    // Greenwich or Caribbean is in use. Choosing the option again brings that value back.
    const OtherMeridian other = OtherMeridianOf(world_.centreLon);
    cboCentOth_->setCurrentIndex(other.west ? 0 : 1);
    txtCentOth_->setText(other.degrees);

    grid->addWidget(optCentGrw_, 1, 0);
    grid->addWidget(lblCentGrw_, 1, 1, 1, 3);
    grid->addWidget(optCentCar_, 2, 0);
    grid->addWidget(lblCentCar_, 2, 1, 1, 3);
    grid->addWidget(optCentOth_, 3, 0);
    auto* otherRow = new QHBoxLayout;
    otherRow->setSpacing(6);
    otherRow->addWidget(cboCentOth_);
    otherRow->addWidget(txtCentOth_);
    otherRow->addWidget(lblCentOth_);
    otherRow->addStretch(1);
    grid->addLayout(otherRow, 3, 1, 1, 3);
    grid->setColumnStretch(3, 1);

    switch (CentreOptionOfCode(world_.code)) {
        case CentreOption::Greenwich:
            optCentGrw_->setChecked(true);
            break;
        case CentreOption::Caribbean:
            optCentCar_->setChecked(true);
            break;
        case CentreOption::Other:
            optCentOth_->setChecked(true);
            break;
    }
    // Reads the checked button, so it has to follow the switch above.
    setCentreControls();
    // The dialog opens on the chosen option, where Space keeps the choice.
    for (QRadioButton* button : {optCentGrw_, optCentCar_, optCentOth_})
        if (button->isChecked()) button->setFocus();
    // A change of option toggles two buttons, one off and one on. Reacting to the one switched on
    // updates the controls once per change.
    for (QRadioButton* button : {optCentGrw_, optCentCar_, optCentOth_})
        connect(button, &QRadioButton::toggled, this, [this](bool on) {
            if (on) setCentreControls();
        });
    return fraCentWorld;
}

// Builds one row, selects the stored font and size, and returns the pointers that store() later
// reads. The suffix keeps the object names of the two rows apart, for example cboFontLoRes and
// cboFontHiRes.
MapSettingsDialog::FontRow MapSettingsDialog::addFontRow(QVBoxLayout* layout, const QString& suffix,
                                                         const QString& caption,
                                                         const FontEntry& font, int fallbackSize,
                                                         const QStringList& fontList) {
    layout->addWidget(NamedLabel(this, QStringLiteral("lbl") + suffix, caption));
    FontRow row;
    row.font = namedList(this, QStringLiteral("cboFont") + suffix, fontList);
    row.size = namedList(this, QStringLiteral("cboSize") + suffix, FontSizeTexts());
    row.sample = NamedLabel(this, QStringLiteral("lblFont") + suffix, kSampleText);
    // Room for the largest size, so the dialog does not jump while the user browses fonts.
    row.sample->setFixedSize(150, 32);
    row.font->setMinimumWidth(200);
    row.font->setCurrentIndex(FontListIndex(fontList, font.name));
    // The index is looked up in a fresh FontSizeTexts(), the same texts the size box was filled
    // with. A stored size outside 6 to 14 shows as fallbackSize.
    row.size->setCurrentIndex(SizeListIndex(FontSizeTexts(), font.size, fallbackSize));
    // Called directly because the lists are not connected yet. The lambda below captures row by
    // value: the local variable is gone when the signal arrives, but the copied pointers stay
    // valid as long as the controls do.
    updateSample(row);
    for (QComboBox* list : {row.font, row.size})
        connect(list, &QComboBox::currentIndexChanged, this, [this, row] { updateSample(row); });
    auto* line = new QHBoxLayout;
    line->addWidget(row.font, 1);
    line->addWidget(row.size);
    line->addWidget(row.sample);
    layout->addLayout(line);
    return row;
}

// An empty size text converts to 0, which is not a valid point size, so the size is held at 1 or
// more.
void MapSettingsDialog::updateSample(const FontRow& row) {
    QFont font(row.font->currentText());
    font.setPointSize(qMax(1, row.size->currentText().toInt()));
    font.setBold(false);
    row.sample->setFont(font);
}

// Other is what remains when neither of the first two is checked, the same default that
// CentreOptionOfCode uses for unknown codes.
CentreOption MapSettingsDialog::chosenOption() const {
    if (optCentGrw_->isChecked()) return CentreOption::Greenwich;
    if (optCentCar_->isChecked()) return CentreOption::Caribbean;
    return CentreOption::Other;
}

// Brings the centre controls in line with the checked button. It sets both states on every call,
// so it can be run again from any earlier state.
void MapSettingsDialog::setCentreControls() {
    const CentreControls controls = CentreControlsFor(chosenOption());
    setBold(lblCentGrw_, controls.greenwichBold);
    setBold(lblCentCar_, controls.caribbeanBold);
    // The casts give the braced list one element type, which the loop needs because the three
    // controls are of different classes.
    for (QWidget* other : {static_cast<QWidget*>(cboCentOth_), static_cast<QWidget*>(txtCentOth_),
                           static_cast<QWidget*>(lblCentOth_)})
        setBold(other, controls.otherBold);
    lblCentGrw_->setEnabled(controls.greenwichEnabled);
    lblCentCar_->setEnabled(controls.caribbeanEnabled);
    cboCentOth_->setEnabled(controls.otherEnabled);
    txtCentOth_->setEnabled(controls.otherEnabled);
}

// Returning true stops an event before the degrees box sees it; events of other watched objects go
// straight to the base class.
bool MapSettingsDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched != txtCentOth_) return PlacedDialog::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::KeyPress: {
            // Typed characters other than digits are refused; Backspace, the cursor keys,
            // Tab, Enter and Esc carry no printable text and pass.
            const QString text = static_cast<QKeyEvent*>(event)->text();
            // Ctrl combinations that produce a control character are not printable and therefore
            // pass, so copy and paste keep working in the box.
            if (text.size() == 1 && text[0].isPrint() && !text[0].isDigit()) {
                platform().beep();
                return true;
            }
            break;
        }
        case QEvent::FocusIn:
            // After the click that gave the focus has placed the cursor.
            QTimer::singleShot(0, txtCentOth_, &QLineEdit::selectAll);
            break;
        case QEvent::FocusOut:
            // Leaving the box empty turns it into "0", so the user sees a number there before
            // pressing another control.
            if (txtCentOth_->text().isEmpty()) txtCentOth_->setText(QStringLiteral("0"));
            break;
        default:
            break;
    }
    return PlacedDialog::eventFilter(watched, event);
}

// Checks first and stores afterwards, so a refused value changes neither the tables nor the
// settings file.
void MapSettingsDialog::store() {
    const CentreOption option = chosenOption();
    // The box keeps its text while it is disabled. With 200 typed and Greenwich then chosen, the
    // text does not matter and OK goes through.
    if (option == CentreOption::Other && MeridianTooLarge(txtCentOth_->text())) {
        showMessage(QStringLiteral("The value cannot be larger than 180"),
                    MessageIcon::Exclamation);
        txtCentOth_->setFocus();
        return;
    }
    MapSettingsChoice choice;
    choice.option = option;
    // Filled in for every option; StoreMapSettings reads it for the other meridian alone.
    choice.other = OtherMeridian{cboCentOth_->currentIndex() == 0, txtCentOth_->text()};
    choice.loResFont = loRes_.font->currentText();
    choice.loResSize = loRes_.size->currentText();
    choice.hiResFont = hiRes_.font->currentText();
    choice.hiResSize = hiRes_.size->currentText();
    // Stores before accept(), so the World row and the font table already hold the new values when
    // the caller learns that the dialog was accepted.
    StoreMapSettings(iniFile_, choice, world_, fonts_);
    accept();
}
