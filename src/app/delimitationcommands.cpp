// The main window's delimitation commands: the two dialogs and the check boxes' tool tips.

#include <QAction>
#include <QCheckBox>

#include "app/mainwindow.h"
#include "app/programstate.h"
#include "delimitation/delimitation.h"
#include "dialogs/delimitationdialog.h"

void MainWindow::connectDelimitationCommands() {
    connect(actions_.viewAprtDeli, &QAction::triggered, this,
            [this] { openDelimitationDialog(DelimitedLayer::AllAirports); });
    connect(actions_.viewDestDeli, &QAction::triggered, this,
            [this] { openDelimitationDialog(DelimitedLayer::Destinations); });
}

void MainWindow::updateDelimitationTips() {
    chkAprt_->setToolTip(DescribeDelimitation(state_.delimitations.DeliAprtCriteria));
    chkDest_->setToolTip(DescribeDelimitation(state_.delimitations.DeliDestCriteria));
}

void MainWindow::openDelimitationDialog(DelimitedLayer layer) {
    const bool all = layer == DelimitedLayer::AllAirports;
    // Cleared first because the flag is shared program state: a true left from an earlier dialog
    // would otherwise pass for a confirmation after this one is cancelled.
    state_.DialogOK = false;
    {
        // The enclosing block destroys the dialog before the tool tips and the map are updated.
        DelimitationDialog dialog(
            dialogHost(),
            all ? DelimitationDialog::allAirports() : DelimitationDialog::destinations(),
            all ? state_.delimitations.DeliAprtCriteria : state_.delimitations.DeliDestCriteria,
            state_.DialogOK, this);
        dialog.exec();
    }
    if (!state_.DialogOK) return;
    updateDelimitationTips();
    // Only the edited layer's own entry counts: new airport criteria with viewAprt unchecked
    // update the tool tips and leave the map as it is.
    if ((all ? actions_.viewAprt : actions_.viewDest)->isChecked()) redrawMap();
}
