/*
 * Builds the dialog that edits the limits on elevation, number of runways, longest runway and ILS
 * kept in a DelimitationSet. The constructor builds one frame per criterion and then calls
 * loadFrom, which copies the set into the controls; from then on toggled signals keep the enabled
 * state in step, and the controls alone hold what the user enters. OK runs confirm, which refuses
 * reversed ranges, lets storeTo write everything back, raises the shared flag and closes. The set
 * and the flag are held by reference, so both must outlive the dialog, and the flag is never
 * cleared here, so its owner has to do that beforehand.
 */
#include "dialogs/delimitationdialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "platform/platform.h"
#include "settings/valuetext.h"

namespace {

// A bound box: typed characters other than digits are refused with a beep, the whole text is
// selected when the box gets the focus, and a box left empty shows "0".
class BoundBox final : public QLineEdit {
  public:
    BoundBox(const QString& name, int maxLength, QWidget* parent) : QLineEdit(parent) {
        setObjectName(name);
        // For typed or pasted text this also bounds the number: 5 characters allow at most 99999,
        // 2 at most 99.
        setMaxLength(maxLength);
        // Pasted text must keep to digits as typed text does.
        setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    }

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        const QString typed = event->text();
        // Keys that type nothing (arrows, Delete, shortcuts, Backspace) work as usual.
        if (typed.size() == 1 && typed[0].isPrint() && !(typed[0] >= u'0' && typed[0] <= u'9')) {
            platform().beep();
            // Accepting the refused key keeps it from travelling on to the parent widget.
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }

    void focusInEvent(QFocusEvent* event) override {
        // The base class goes first because it handles cursor and selection on focus itself;
        // selectAll then has the last word.
        QLineEdit::focusInEvent(event);
        selectAll();
        // A click places the cursor after the focus arrived; select again once it has.
        if (event->reason() == Qt::MouseFocusReason)
            QTimer::singleShot(0, this, &QLineEdit::selectAll);
    }

    void focusOutEvent(QFocusEvent* event) override {
        // The zero goes in before the base class sees the event, because QLineEdit reports the end
        // of editing from there and listeners should find "0", not an empty text.
        if (text().isEmpty()) setText(QStringLiteral("0"));
        QLineEdit::focusOutEvent(event);
    }
};

// What differs between the numeric frames. The name becomes part of the object names, as in "fra"
// + "Elev" or "txt" + "Elev" + "ZwVon", so changing it renames the widgets. The box width is in
// twips and is converted to pixels when the box is built.
struct NumericCaptions {
    const char* name;  // "Elev", "RwyAnz", "RwyLen"
    const char* check;
    const char* greater;
    const char* less;
    const char* unit;
    int maxLength;
    int boxTwips;
};

// Whatever is neither Elev nor RwyAnz gets the RwyLen entry, so ILS must not be passed. The
// entries are static, which keeps the returned reference valid after the call.
const NumericCaptions& CaptionsOf(Criterion criterion) {
    static const NumericCaptions elev{
        "Elev", "Airport elevation", "Higher or equal", "Lower or equal", "Feet", 5, 660};
    static const NumericCaptions runways{
        "RwyAnz", "Number of runways", "More or equal", "Less or equal", "Runways", 2, 330};
    static const NumericCaptions length{
        "RwyLen", "Length of longest runway", "Longer or equal", "Shorter or equal", "Feet", 5,
        660};
    if (criterion == Criterion::Elev) return elev;
    if (criterion == Criterion::RwyAnz) return runways;
    return length;
}

QFrame* CriterionFrame(const QString& name, QWidget* parent) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Sunken);
    return frame;
}

QLabel* Label(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QString ValueText(std::int32_t value) { return QString::number(value); }

// A box's text as a number: read from its start, rounded, 0 when it holds none.
std::int32_t BoxValue(const QLineEdit* box) { return Int32FromText(box->text()); }

// This is the order of the frames from top to bottom and also the order in which reversedRange
// searches. ILS is absent because it has options but no bounds.
constexpr Criterion kNumericCriteria[] = {Criterion::Elev, Criterion::RwyAnz, Criterion::RwyLen};
// Pixels by which the option buttons stand in from the check box above them.
constexpr int kIndent = 14;

}  // namespace

DelimitationDialog::Kind DelimitationDialog::allAirports() {
    return Kind{QStringLiteral("frmDeliAprt"), QStringLiteral("Delimitation for all airports"),
                keys::Windows::DelimitAllAirport};
}

DelimitationDialog::Kind DelimitationDialog::destinations() {
    return Kind{QStringLiteral("frmDeliDest"), QStringLiteral("Delimitation for VMA destinations"),
                keys::Windows::DelimitDestination};
}

DelimitationDialog::DelimitationDialog(const DialogHost& host, const Kind& kind,
                                       DelimitationSet& set, bool& dialogOK, QWidget* parent)
    : PlacedDialog(host, kind.positionKey, parent), set_(set), dialogOK_(dialogOK) {
    setObjectName(kind.objectName);
    setWindowTitle(kind.caption);

    auto* layout = new QVBoxLayout(this);
    // The dialog takes the size its layout asks for and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    for (Criterion criterion : kNumericCriteria) layout->addWidget(buildNumericFrame(criterion));
    layout->addWidget(buildIlsFrame());

    auto* buttons = new QHBoxLayout;
    auto* cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    auto* cmdESC = new QPushButton(QStringLiteral("Abort"), this);
    cmdESC->setObjectName(QStringLiteral("cmdESC"));
    // Without this, Abort would become the default button while it has the focus; Enter stays with
    // OK.
    cmdESC->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdESC);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(cmdOK, &QPushButton::clicked, this, &DelimitationDialog::confirm);
    connect(cmdESC, &QPushButton::clicked, this, &QDialog::reject);

    // Has to come after all frames are built, since it writes through the control pointers they
    // fill in.
    loadFrom(set_);
}

// Creates the frame and fills the criterion's slot in numeric_ on the way. The signals are
// connected before the boxes exist, which works because nothing is toggled until loadFrom runs.
// Ticking the check box in here before the boxes are made would lead enableText to null pointers.
QWidget* DelimitationDialog::buildNumericFrame(Criterion criterion) {
    const NumericCaptions& captions = CaptionsOf(criterion);
    const QString name = QString::fromLatin1(captions.name);
    QFrame* frame = CriterionFrame(QStringLiteral("fra") + name, this);
    NumericControls& c = controls(criterion);

    c.check = new QCheckBox(QString::fromLatin1(captions.check), frame);
    c.check->setObjectName(QStringLiteral("chk") + name);
    const char* optionCaptions[] = {"Between and including", captions.greater, captions.less};
    // Both arrays must follow the order of Option: loadFrom and storeTo cast the index to an
    // Option, and enableText takes 0 for Zw and 1 for Gr.
    const char* optionNames[] = {"Zw", "Gr", "Kl"};
    auto* group = new QButtonGroup(frame);
    for (int o = 0; o < kOptionCount; ++o) {
        auto* option = new QRadioButton(QString::fromLatin1(optionCaptions[o]), frame);
        option->setObjectName(QStringLiteral("opt") + name + QLatin1String(optionNames[o]));
        group->addButton(option);
        c.options[std::size_t(o)] = option;
        // Switching options toggles two buttons, so enableText runs twice. It works from the
        // current state alone, so the second run changes nothing.
        connect(option, &QRadioButton::toggled, this, [this, criterion] { enableText(criterion); });
    }
    connect(c.check, &QCheckBox::toggled, this, [this, criterion] { enableCriterion(criterion); });

    const auto box = [&](const char* suffix) {
        auto* edit = new BoundBox(QStringLiteral("txt") + name + QLatin1String(suffix),
                                  captions.maxLength, frame);
        // At 15 twips to the pixel, 660 twips give 44 pixels and 330 give 22. With a larger font
        // the digits may need more, so the width of maxLength zeros plus 12 pixels is the lower
        // limit.
        const int designWidth = int(std::lround(captions.boxTwips / twipsPerPixel()));
        const int digitsWidth =
            edit->fontMetrics().horizontalAdvance(QString(captions.maxLength, u'0')) + 12;
        edit->setFixedWidth(std::max(designWidth, digitsWidth));
        edit->setAlignment(Qt::AlignRight);
        return edit;
    };
    c.zwVon = box("ZwVon");
    c.zwBis = box("ZwBis");
    c.gr = box("Gr");
    c.kl = box("Kl");
    const QString unit = QString::fromLatin1(captions.unit);

    // Indent | option | from box | "and" | to box (the single boxes stand in its column) |
    // unit; the check box heads the frame.
    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(10, 8, 10, 8);
    grid->setHorizontalSpacing(6);
    grid->setColumnMinimumWidth(0, kIndent);
    // The option column takes the spare width, which keeps boxes and units lined up at the right.
    grid->setColumnStretch(1, 1);
    grid->addWidget(c.check, 0, 0, 1, 6);
    const auto label = [&](const char* suffix, const QString& text) {
        return Label(QStringLiteral("lbl") + name + QLatin1String(suffix), text, frame);
    };
    grid->addWidget(c.options[0], 1, 1);
    grid->addWidget(c.zwVon, 1, 2);
    grid->addWidget(label("ZwAnd", QStringLiteral("and")), 1, 3);
    grid->addWidget(c.zwBis, 1, 4);
    grid->addWidget(label("ZwUnit", unit), 1, 5);
    grid->addWidget(c.options[1], 2, 1);
    grid->addWidget(c.gr, 2, 4);
    grid->addWidget(label("GrUnit", unit), 2, 5);
    grid->addWidget(c.options[2], 3, 1);
    grid->addWidget(c.kl, 3, 4);
    grid->addWidget(label("KlUnit", unit), 3, 5);
    return frame;
}

// The two ILS options have no boxes, so the check box alone decides what is enabled and one slot,
// enableIls, is enough.
QWidget* DelimitationDialog::buildIlsFrame() {
    QFrame* frame = CriterionFrame(QStringLiteral("fraILS"), this);
    chkILS_ = new QCheckBox(QStringLiteral("ILS"), frame);
    chkILS_->setObjectName(QStringLiteral("chkILS"));
    optILSMit_ = new QRadioButton(QStringLiteral("Airport with one ore more ILS"), frame);
    optILSMit_->setObjectName(QStringLiteral("optILSMit"));
    optILSOhne_ = new QRadioButton(QStringLiteral("Airport without ILS"), frame);
    optILSOhne_->setObjectName(QStringLiteral("optILSOhne"));
    auto* group = new QButtonGroup(frame);
    group->addButton(optILSMit_);
    group->addButton(optILSOhne_);
    connect(chkILS_, &QCheckBox::toggled, this, &DelimitationDialog::enableIls);

    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(10, 8, 10, 8);
    grid->setColumnMinimumWidth(0, kIndent);
    grid->setColumnStretch(1, 1);
    grid->addWidget(chkILS_, 0, 0, 1, 2);
    grid->addWidget(optILSMit_, 1, 1);
    grid->addWidget(optILSOhne_, 2, 1);
    return frame;
}

// The index is not checked and numeric_ has three slots, so only numeric criteria may be passed
// and their enum values must be 0 to 2.
DelimitationDialog::NumericControls& DelimitationDialog::controls(Criterion criterion) {
    return numeric_[std::size_t(criterion)];
}

// Each setChecked that changes a state emits toggled, so the enabling methods already run on
// half-loaded controls; the calls at the end settle the final state.
void DelimitationDialog::loadFrom(const DelimitationSet& set) {
    for (Criterion criterion : kNumericCriteria) {
        NumericControls& c = controls(criterion);
        c.check->setChecked(set.on(criterion) != 0);
        // The options form an exclusive group: ticking one unticks the others. None is ticked
        // before this loop runs, so the order in which they are set does not matter.
        for (int o = 0; o < kOptionCount; ++o)
            c.options[std::size_t(o)]->setChecked(set.option(criterion, Option(o)));
        c.zwVon->setText(ValueText(set.value(criterion, Option::Zw, Bound::Von)));
        c.zwBis->setText(ValueText(set.value(criterion, Option::Zw, Bound::Bis)));
        // Gr and Kl have one bound each, kept under Bound::Von; storeTo must use the same slots.
        c.gr->setText(ValueText(set.value(criterion, Option::Gr, Bound::Von)));
        c.kl->setText(ValueText(set.value(criterion, Option::Kl, Bound::Von)));
    }
    chkILS_->setChecked(set.on(Criterion::ILS) != 0);
    optILSMit_->setChecked(set.option(Criterion::ILS, kOptionMit));
    optILSOhne_->setChecked(set.option(Criterion::ILS, kOptionOhne));
    // Unticking a check box that is already clear emits no signal, so without these calls the
    // controls of a criterion that is off would stay enabled when the dialog opens.
    for (Criterion criterion : kNumericCriteria) enableCriterion(criterion);
    enableIls();
}

// Numbers of cleared criteria and unselected options are stored as well, so they are there again
// when a dialog is next opened on the same set. Any non-zero on value that was loaded comes back
// as 1.
void DelimitationDialog::storeTo(DelimitationSet& set) const {
    for (Criterion criterion : kNumericCriteria) {
        // Reads numeric_ directly because controls() is not const.
        const NumericControls& c = numeric_[std::size_t(criterion)];
        set.on(criterion) = c.check->isChecked() ? 1 : 0;
        for (int o = 0; o < kOptionCount; ++o)
            set.option(criterion, Option(o)) = c.options[std::size_t(o)]->isChecked();
        set.value(criterion, Option::Zw, Bound::Von) = BoxValue(c.zwVon);
        set.value(criterion, Option::Zw, Bound::Bis) = BoxValue(c.zwBis);
        set.value(criterion, Option::Gr, Bound::Von) = BoxValue(c.gr);
        set.value(criterion, Option::Kl, Bound::Von) = BoxValue(c.kl);
    }
    set.on(Criterion::ILS) = chkILS_->isChecked() ? 1 : 0;
    set.option(Criterion::ILS, kOptionMit) = optILSMit_->isChecked();
    set.option(Criterion::ILS, kOptionOhne) = optILSOhne_->isChecked();
}

// Ticking has to go on to enableText, as the selected option decides which boxes open. Clearing
// shuts all four boxes; the options keep their ticks and the boxes their text.
void DelimitationDialog::enableCriterion(Criterion criterion) {
    NumericControls& c = controls(criterion);
    const bool on = c.check->isChecked();
    for (QRadioButton* option : c.options) option->setEnabled(on);
    if (on) {
        enableText(criterion);
        return;
    }
    for (QLineEdit* box : {c.zwVon, c.zwBis, c.gr, c.kl}) box->setEnabled(false);
}

void DelimitationDialog::enableText(Criterion criterion) {
    NumericControls& c = controls(criterion);
    // Only a ticked criterion has enabled boxes; its option clicks come to this too.
    if (!c.check->isChecked()) return;
    // Kl is the remaining case, so its box is also the one enabled while no option is ticked.
    const bool zw = c.options[0]->isChecked();
    const bool gr = !zw && c.options[1]->isChecked();
    c.zwVon->setEnabled(zw);
    c.zwBis->setEnabled(zw);
    c.gr->setEnabled(gr);
    c.kl->setEnabled(!zw && !gr);
}

void DelimitationDialog::enableIls() {
    const bool on = chkILS_->isChecked();
    optILSMit_->setEnabled(on);
    optILSOhne_->setEnabled(on);
}

// Equal bounds are a valid range: 500 to 500 passes, while 3000 to 500 is reported because 500 <
// 3000. The pointer refers into numeric_, so it is valid as long as the dialog.
const DelimitationDialog::NumericControls* DelimitationDialog::reversedRange() {
    for (Criterion criterion : kNumericCriteria) {
        const NumericControls& c = controls(criterion);
        if (BoxValue(c.zwBis) < BoxValue(c.zwVon)) return &c;
    }
    return nullptr;
}

void DelimitationDialog::confirm() {
    // Every criterion's range counts, ticked or not and whatever option is selected.
    if (const NumericControls* reversed = reversedRange()) {
        showMessage(QStringLiteral("The from-value cannot be larger than the to-value"),
                    MessageIcon::Exclamation);
        // A disabled box cannot take the focus, and the reversed range may belong to a cleared
        // criterion or an unselected option.
        if (reversed->zwVon->isEnabled()) reversed->zwVon->setFocus();
        return;
    }
    // Nothing is written before the check above has passed. Set and flag are complete before
    // accept(), so whoever reacts to the dialog closing sees the new values.
    storeTo(set_);
    dialogOK_ = true;
    accept();
}
