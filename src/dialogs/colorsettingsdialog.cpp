/*
 * Lets the user recolour the map objects and flight services on a private copy, objColor_, and
 * commits it only on OK. The combo box index, selObjIndex_ and the index into objColor_ are the
 * same number, so a choice in the list leads straight to its colour. Edits come from the three
 * scroll bars, from the colour chooser or from a whole palette; each path updates the copy, the
 * legend, the value labels and the sample. The constructor builds the preview first, because the
 * later parts measure themselves with its toPixels.
 */
#include "dialogs/colorsettingsdialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFocusFrame>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

#include "data/referencetables.h"
#include "dialogs/colorlegend.h"
#include "dialogs/colorsettings.h"
#include "dialogs/namedcontrols.h"

namespace {

// The texts of one scroll bar with its labels: text, value and bar are object names, caption is
// shown, and ink colours the number.
struct Component {
    const char* text;
    const char* caption;
    const char* value;
    const char* bar;
    QColor ink;
};

// The order must be red, green, blue, as componentOf counts them. The same index also picks the
// grid column, the value label and the bar.
const Component kComponents[3] = {
    {"lblRedTxt", "Red value:", "lblRedVal", "hsbRed", QColor(200, 0, 0)},
    {"lblGreTxt", "Green value:", "lblGreVal", "hsbGre", QColor(0, 140, 0)},
    {"lblBluTxt", "Blue value:", "lblBluVal", "hsbBlu", QColor(0, 0, 220)},
};

// Returns a reference into rgb, so componentChanged can assign through it while select only reads.
// 0 is red, 1 green, and any other number blue.
std::int16_t& componentOf(Rgb& rgb, int component) {
    return component == 0 ? rgb.red : component == 1 ? rgb.green : rgb.blue;
}

// Changes only the Window colour of the frame's palette. It shows because shpCol_ was set to fill
// its own background.
void fill(QFrame* shape, Rgb rgb) {
    QPalette palette = shape->palette();
    palette.setColor(QPalette::Window, QColor(rgb.red, rgb.green, rgb.blue));
    shape->setPalette(palette);
}

}  // namespace

ColorSettingsDialog::ColorSettingsDialog(const DialogHost& host, ReferenceTables& tables,
                                         bool& dialogOK, QWidget* parent)
    : PlacedDialog(host, keys::Windows::ColorSettings, parent),
      tables_(tables),
      dialogOK_(dialogOK),
      iniFile_(host.iniFile),
      objColor_(ObjectColorsOf(tables)) {
    setObjectName(QStringLiteral("frmColoSett"));
    setWindowTitle(QStringLiteral("Color settings"));

    const QStringList texts = ObjectListTexts(tables);
    auto* layout = new QVBoxLayout(this);
    // Ties the window to the size the layout asks for, so the user can't resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(6, 7, 6, 10);
    layout->setSpacing(4);
    // Must come before buildColorRow and the buttons: it creates picMap_, whose toPixels they
    // call. The list holds the colour rows first, so mid passes only the service texts.
    layout->addWidget(buildPreview(texts.mid(kColorRowObjects)));
    layout->addSpacing(6);
    layout->addWidget(NamedLabel(this, QStringLiteral("lblSelObj"),
                                 QStringLiteral("Select an object or flightservice")));
    cboSelObj_ = new QComboBox(this);
    cboSelObj_->setObjectName(QStringLiteral("cboSelObj"));
    cboSelObj_->addItems(texts);
    cboSelObj_->setMaxVisibleItems(20);
    layout->addWidget(cboSelObj_);
    layout->addSpacing(8);
    layout->addLayout(buildColorRow());
    layout->addSpacing(10);

    QPushButton* cmdOK = NamedButton(this, QStringLiteral("cmdOK"), QStringLiteral("&OK"));
    QPushButton* cmdESC = NamedButton(this, QStringLiteral("cmdESC"), QStringLiteral("Abort"));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &ColorSettingsDialog::store);
    connect(cmdESC, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* button : {cmdOK, cmdESC}) {
        button->setMinimumWidth(picMap_->toPixels(1200));
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);
    layout->addSpacing(6);
    layout->addLayout(buildPaletteRow());

    // Connected only now, after addItems has made entry 0 current and the value labels and bars
    // exist. The change to index 9 below then runs select, which fills them for the first time.
    connect(cboSelObj_, &QComboBox::currentIndexChanged, this, &ColorSettingsDialog::select);
    // The first flight service.
    cboSelObj_->setCurrentIndex(kColorRowObjects);
}

QWidget* ColorSettingsDialog::buildPreview(const QStringList& serviceTexts) {
    auto* picAll = new QFrame(this);
    picAll->setObjectName(QStringLiteral("picAll"));
    picMap_ = new ColorLegend(objColor_, serviceTexts, picAll);
    // This frame is the window through which the legend is seen. A legend higher than it is
    // clipped, being a child widget.
    picAll->setFixedSize(picMap_->toPixels(kPreviewWidth), picMap_->toPixels(kPreviewHeight));

    vsbMap_ = new QScrollBar(Qt::Vertical, picAll);
    vsbMap_->setObjectName(QStringLiteral("vsbMap"));
    const LegendScroll scroll = LegendScrollFor(int(serviceTexts.size()));
    if (scroll.visible) {
        // The bar counts in twips, not pixels, so its range and steps are the same at every dpi.
        vsbMap_->setRange(0, scroll.maximum);
        vsbMap_->setSingleStep(scroll.singleStep);
        vsbMap_->setPageStep(scroll.pageStep);
        // The bar gets what the legend leaves free: 6255 - 6000 = 255 twips. Its width is a
        // difference of pixel values, so rounding leaves no gap at the right edge.
        vsbMap_->setGeometry(picMap_->toPixels(kLegendWidth), 0,
                             picAll->width() - picMap_->toPixels(kLegendWidth), picAll->height());
        // Scrolling moves the whole legend up behind the frame. The twips are converted only here,
        // so rounding doesn't add up from step to step.
        connect(vsbMap_, &QScrollBar::valueChanged, this,
                [this](int value) { picMap_->move(0, -picMap_->toPixels(value)); });
    } else {
        // With no bar to show, the legend takes the full frame, including the strip the bar would
        // have covered.
        vsbMap_->hide();
        picMap_->resize(picAll->size());
    }
    return picAll;
}

// Builds a grid of two rows: the sample above its caption in column 0, then for each component its
// label and number above its bar in columns 1 to 3.
QLayout* ColorSettingsDialog::buildColorRow() {
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(picMap_->toPixels(180));
    grid->setVerticalSpacing(4);

    shpCol_ = new QFrame(this);
    shpCol_->setObjectName(QStringLiteral("shpCol"));
    shpCol_->setFrameShape(QFrame::Box);
    shpCol_->setAutoFillBackground(true);
    shpCol_->setFixedSize(picMap_->toPixels(1035), picMap_->toPixels(210));
    grid->addWidget(shpCol_, 0, 0);
    grid->addWidget(NamedLabel(this, QStringLiteral("lblSelCol"), QStringLiteral("Select a color")),
                    1, 0);

    for (int c = 0; c < 3; ++c) {
        const Component& component = kComponents[c];
        auto* caption = new QHBoxLayout;
        caption->setSpacing(6);
        caption->addWidget(NamedLabel(this, QString::fromLatin1(component.text),
                                      QString::fromLatin1(component.caption)));
        QLabel* value = NamedLabel(this, QString::fromLatin1(component.value), QStringLiteral("0"));
        QFont bold = value->font();
        bold.setBold(true);
        value->setFont(bold);
        QPalette palette = value->palette();
        palette.setColor(QPalette::WindowText, component.ink);
        value->setPalette(palette);
        // Reserves room for three digits, measured after the bold font is set. Otherwise a step
        // from 99 to 100 could widen the label and, with the fixed layout, the whole window.
        value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("000")));
        caption->addWidget(value);
        caption->addStretch(1);
        grid->addLayout(caption, 0, c + 1);

        auto* bar = new QScrollBar(Qt::Horizontal, this);
        bar->setObjectName(QString::fromLatin1(component.bar));
        // This range keeps the values from componentChanged within 0 to 255, so its cast to 16
        // bits loses nothing.
        bar->setRange(0, 255);
        bar->setSingleStep(1);
        bar->setPageStep(10);
        bar->setFixedWidth(picMap_->toPixels(1500));
        // Reached with Tab; the arrows, Page Up and Down, Home and End then move it, right,
        // up and Page Up to more (a scroll bar's keys run the other way by default).
        bar->setFocusPolicy(Qt::StrongFocus);
        bar->setInvertedControls(false);
        // valueChanged comes while the thumb is dragged too, so the preview follows it.
        connect(bar, &QScrollBar::valueChanged, this, [this, c](int v) { componentChanged(c, v); });
        grid->addWidget(bar, 1, c + 1);
        valueLabels_[c] = value;
        valueBars_[c] = bar;
    }
    // A scroll bar shows no focus of its own: the frame shows which one the keys move.
    auto* focusFrame = new QFocusFrame(this);
    // The signal reports every focus change in the application, not just in this dialog. With
    // focusFrame as the context object, the connection ends when the frame is destroyed.
    connect(qApp, &QApplication::focusChanged, focusFrame,
            [this, focusFrame](QWidget*, QWidget* now) {
                // A null now, as when the application loses focus, matches no bar, so the frame is
                // taken away then as well.
                const bool isBar = std::find(std::begin(valueBars_), std::end(valueBars_), now) !=
                                   std::end(valueBars_);
                focusFrame->setWidget(isBar ? now : nullptr);
            });
    return grid;
}

QLayout* ColorSettingsDialog::buildPaletteRow() {
    struct Preset {
        const char* name;
        const char* caption;
        ColorPreset preset;
    };
    const Preset presets[] = {{"cmdPresetDark", "&Dark", ColorPreset::Dark},
                              {"cmdPresetLight", "&Light", ColorPreset::Light},
                              {"cmdPresetPrint", "&Print", ColorPreset::Print}};
    auto* row = new QHBoxLayout;
    row->addWidget(NamedLabel(this, QStringLiteral("lblPresets"), QStringLiteral("Presets:")));
    for (const Preset& preset : presets) {
        QPushButton* button = NamedButton(this, QString::fromLatin1(preset.name),
                                          QString::fromLatin1(preset.caption));
        // A copy for the lambda to keep: the presets array is gone by the time a button is
        // clicked.
        const ColorPreset which = preset.preset;
        connect(button, &QPushButton::clicked, this,
                [this, which] { setAllColors(PresetObjectColors(which, tables_.fsrvCount())); });
        row->addWidget(button);
    }
    row->addStretch(1);
    QPushButton* reset =
        NamedButton(this, QStringLiteral("cmdResetDefaults"), QStringLiteral("&Reset to defaults"));
    // The defaults replace only the working copy. They still need OK to reach the tables, and
    // Abort drops them like any other edit.
    connect(reset, &QPushButton::clicked, this,
            [this] { setAllColors(DefaultObjectColors(tables_)); });
    row->addWidget(reset);
    QPushButton* more =
        NamedButton(this, QStringLiteral("cmdMoreColors"), QStringLiteral("&More..."));
    connect(more, &QPushButton::clicked, this, &ColorSettingsDialog::chooseSelectedColor);
    row->addWidget(more);
    // Enter keeps meaning OK wherever the focus is among these.
    for (int i = 0; i < row->count(); ++i) {
        // The row also holds a label and a stretch. The stretch has no widget and the label is no
        // button, so the cast gives null for both and they are skipped.
        if (auto* button = qobject_cast<QPushButton*>(row->itemAt(i)->widget()))
            button->setAutoDefault(false);
    }
    return row;
}

// The new list must have one colour per object, as before, because selObjIndex_ and the legend's
// indexes are kept. The closing select brings the labels, bars and sample in line with the new
// colour of the object still selected.
void ColorSettingsDialog::setAllColors(const std::vector<Rgb>& colors) {
    objColor_ = colors;
    for (int i = 0; i < int(objColor_.size()); ++i)
        picMap_->setObjectColor(i, objColor_[std::size_t(i)]);
    select(selObjIndex_);
}

// Calls select again for the same index: the colour didn't come from the bars, so they and their
// numbers must be set to it.
void ColorSettingsDialog::setSelectedColor(Rgb color) {
    objColor_[std::size_t(selObjIndex_)] = color;
    picMap_->setObjectColor(selObjIndex_, color);
    select(selObjIndex_);
}

void ColorSettingsDialog::chooseSelectedColor() {
    const Rgb rgb = objColor_[std::size_t(selObjIndex_)];
    // Not the desktop's own chooser: this one always has the hex entry, on every desktop.
    auto* chooser = new QColorDialog(QColor(rgb.red, rgb.green, rgb.blue), this);
    chooser->setObjectName(QStringLiteral("dlgMoreColors"));
    chooser->setOption(QColorDialog::DontUseNativeDialog);
    chooser->setWindowTitle(cboSelObj_->currentText());
    // The chooser is made anew on each click and deletes itself when closed; without this, each
    // one would stay until the dialog itself goes.
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    // Sent only when the chooser is accepted, so cancelling it leaves the working copy as it was.
    connect(chooser, &QColorDialog::colorSelected, this, [this](const QColor& color) {
        setSelectedColor(Rgb{std::int16_t(color.red()), std::int16_t(color.green()),
                             std::int16_t(color.blue())});
    });
    // open returns at once and blocks this dialog's window until the chooser closes, so the
    // selected object can't be changed by hand meanwhile and the colour goes to the object named
    // in the title.
    chooser->open();
}

// Makes an object current and shows its colour; it changes no colour itself, so it also serves as
// a refresh. An index outside the list, such as the combo box's -1 for no entry, keeps the
// previous selection.
void ColorSettingsDialog::select(int index) {
    if (index < 0 || index >= int(objColor_.size())) return;
    selObjIndex_ = index;
    Rgb& rgb = objColor_[std::size_t(index)];
    for (int c = 0; c < 3; ++c) {
        const int value = componentOf(rgb, c);
        valueLabels_[c]->setText(QString::number(value));
        // Setting the bar to the selected value changes no colour.
        const QSignalBlocker quiet(valueBars_[c]);
        // The blocked signal means componentChanged doesn't run, which is why the number above and
        // the sample below are set here directly.
        valueBars_[c]->setValue(value);
    }
    showSelectedColor();
}

// Changes one component and leaves the other two. The copy is written before the sample and the
// legend are updated, since showSelectedColor reads the colour back from objColor_.
void ColorSettingsDialog::componentChanged(int component, int value) {
    valueLabels_[component]->setText(QString::number(value));
    Rgb& rgb = objColor_[std::size_t(selObjIndex_)];
    componentOf(rgb, component) = std::int16_t(value);
    showSelectedColor();
    picMap_->setObjectColor(selObjIndex_, rgb);
}

void ColorSettingsDialog::showSelectedColor() {
    fill(shpCol_, objColor_[std::size_t(selObjIndex_)]);
}

// The order matters: WriteColorSettings takes the colours from the tables, so they must receive
// the working copy first. dialogOK_ is set before accept, so it already holds when the dialog
// closes; Abort doesn't touch it.
void ColorSettingsDialog::store() {
    ApplyObjectColors(objColor_, tables_);
    WriteColorSettings(iniFile_, tables_);
    dialogOK_ = true;
    accept();
}
