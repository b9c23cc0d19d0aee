/*
 * Shows a fixed two-column table that pairs mouse and keyboard actions with their results. Texts
 * and control names come from the list MouseHelpRows provides; the constructor walks through it in
 * order and turns each entry into one grid row. The user can change nothing here, and the one
 * button just closes the dialog.
 */
#include "dialogs/mousehelpdialog.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/namedcontrols.h"

namespace {

QLabel* cell(QWidget* parent, const QString& name, const QString& text) {
    QLabel* label = NamedLabel(parent, name, text);
    label->setWordWrap(true);
    // Top alignment lets an action and its result start at the same height when one of them wraps
    // to more lines than the other.
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QFrame* rule(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

}  // namespace

const std::vector<MouseHelpRow>& MouseHelpRows() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Each entry holds the action label's name and text, then the result label's name and
    // text. The order here is the order on screen, and a new entry appears in the dialog without
    // further changes.
    static const std::vector<MouseHelpRow> rows{
        {QStringLiteral("lblActMapMove"), QStringLiteral("Moving the mouse over the map"),
         QStringLiteral("lblResMapMove"),
         QStringLiteral("Display current position (Lat./Lon.) on the statusbar")},
        {QStringLiteral("lblActMapLeftClck"), QStringLiteral("Press left mouse button on the map"),
         QStringLiteral("lblResMapLeftClck"),
         QStringLiteral("Centre the map at the current mouse position")},
        {QStringLiteral("lblActMapLeftMove"),
         QStringLiteral("Press left mouse button and hold on the map, then move the mouse"),
         QStringLiteral("lblResMapLeftMove"),
         QStringLiteral("Zooming the desired region of the map")},
        {QStringLiteral("lblActMapRightClck"),
         QStringLiteral("Press right mouse button on the map"),
         QStringLiteral("lblResMapRightClck"), QStringLiteral("Display popup menu")},
        {QStringLiteral("lblActChkOver"),
         QStringLiteral(
             "Move the mouse over the checkbox for 'All airports' or 'VMA destinations'"),
         QStringLiteral("lblResChkOver"),
         QStringLiteral("Display QuickInfo, which delimitations are set")},
        {QStringLiteral("lblActChkRightClck"),
         QStringLiteral(
             "Press right mouse button on the checkbox for 'All airports' or 'VMA destinations'"),
         QStringLiteral("lblResChkRightClck"),
         QStringLiteral("Display dialog, for setting the delimitations")},
        {QStringLiteral("lblActMapWheel"), QStringLiteral("Turn the mouse wheel over the map"),
         QStringLiteral("lblResMapWheel"),
         QStringLiteral("Zoom in or out by 20 percent around the point under the mouse")},
        {QStringLiteral("lblActKeyArrows"), QStringLiteral("Press an arrow key"),
         QStringLiteral("lblResKeyArrows"),
         QStringLiteral("Move the map by a quarter of its width or height")},
        {QStringLiteral("lblActKeyPlusMinus"), QStringLiteral("Press + or -"),
         QStringLiteral("lblResKeyPlusMinus"), QStringLiteral("Zoom in or out by 20 percent")},
        {QStringLiteral("lblActKeyHome"), QStringLiteral("Press Home"),
         QStringLiteral("lblResKeyHome"), QStringLiteral("Reset zoom")},
    };
    return rows;
}

MouseHelpDialog::MouseHelpDialog(const DialogHost& host, QWidget* parent)
    : PlacedDialog(host, keys::Windows::HelpUseOfMouse, parent) {
    setObjectName(QStringLiteral("frmHelpMous"));
    setWindowTitle(QStringLiteral("Using the mouse"));

    // Created without a parent; addLayout below hands it to the dialog's main layout, which then
    // owns it. The labels and lines are children of the dialog from the start.
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(8);
    // Wrapping labels have no natural width of their own, so the minimum gives them room for a
    // readable line. Equal minimums and stretch factors treat both columns alike.
    grid->setColumnMinimumWidth(0, 300);
    grid->setColumnMinimumWidth(1, 300);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    QLabel* lblAction = NamedLabel(this, QStringLiteral("lblAction"), QStringLiteral("Action:"));
    QLabel* lblResult = NamedLabel(this, QStringLiteral("lblResult"), QStringLiteral("Result:"));
    for (QLabel* heading : {lblAction, lblResult}) {
        // A changed copy of the label's own font, so the headings differ from the cells only in
        // weight.
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
    }
    grid->addWidget(lblAction, 0, 0);
    grid->addWidget(lblResult, 0, 1);
    // The line spans both columns and takes up grid row 1.
    grid->addWidget(rule(this), 1, 0, 1, 2);

    // Rows 0 and 1 hold the headings and the line, so the first entry goes to row 2 and the tenth
    // to row 11.
    int row = 2;
    for (const MouseHelpRow& help : MouseHelpRows()) {
        grid->addWidget(cell(this, help.actionName, help.action), row, 0);
        grid->addWidget(cell(this, help.resultName, help.result), row, 1);
        ++row;
    }

    QPushButton* cmdOK = NamedButton(this, QStringLiteral("cmdOK"), QStringLiteral("&Close"));
    // Makes Enter close the dialog.
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    // The window follows the size of the table and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(18, 16, 18, 14);
    layout->setSpacing(14);
    layout->addLayout(grid);
    layout->addWidget(rule(this));
    layout->addLayout(ButtonRow({cmdOK}));
}
