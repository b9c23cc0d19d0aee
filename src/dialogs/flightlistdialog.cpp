/*
 * Provides the flight list with its buttons and turns the selected rows into flight keys. The
 * constructor only creates and connects the widgets; addFlightListPart puts them into a layout,
 * orderFocus sets the tab order, and setRows fills the list. The Display button and Enter in the
 * list both end in display(), which stores the keys in selectedKeys_ and accepts the dialog, while
 * Abort rejects it without touching them.
 */
#include "dialogs/flightlistdialog.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListView>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <algorithm>

#include "dialogs/flightlistmodel.h"
#include "flights/flightdisplay.h"
#include "platform/platform.h"

// Caption and name are both QString, so swapping them compiles and only shows on screen.
QPushButton* NamedButton(const QString& caption, const QString& name, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

FlightListDialog::FlightListDialog(const DialogHost& host, const SettingKey& positionKey,
                                   const FlightDialogContext& context,
                                   const QString& selectNoneCaption, QWidget* parent)
    : PlacedDialog(host, positionKey, parent), context_(context) {
    model_ = new FlightListModel(this);
    lstFlit_ = new QListView(this);
    lstFlit_->setObjectName(QStringLiteral("lstFlit"));
    lstFlit_->setModel(model_);
    lstFlit_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstFlit_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows are measured once per fill (see setRows), not one by one.
    lstFlit_->setUniformItemSizes(true);
    // Wide enough for the lines of most flights with a few stopovers, high enough for a
    // screenful of them.
    const QFontMetrics metrics = lstFlit_->fontMetrics();
    lstFlit_->setMinimumSize(metrics.averageCharWidth() * 84, metrics.lineSpacing() * 16);
    // Lets eventFilter see the list's keys before the list does.
    lstFlit_->installEventFilter(this);

    chkCity4Stop_ = new QCheckBox(QStringLiteral("Show citynames for stopovers"), this);
    chkCity4Stop_->setObjectName(QStringLiteral("chkCity4Stop"));
    chkCity4Stop_->setChecked(true);

    cmdSelAll_ =
        NamedButton(QStringLiteral("Select &all flights"), QStringLiteral("cmdSelAll"), this);
    cmdSelNone_ = NamedButton(selectNoneCaption, QStringLiteral("cmdSelNone"), this);
    cmdDisp_ = NamedButton(QStringLiteral("&Display flights"), QStringLiteral("cmdDisp"), this);
    cmdESC_ = NamedButton(QStringLiteral("Abort"), QStringLiteral("cmdESC"), this);

    connect(cmdSelAll_, &QPushButton::clicked, lstFlit_, &QListView::selectAll);
    connect(cmdSelNone_, &QPushButton::clicked, lstFlit_, &QListView::clearSelection);
    connect(cmdDisp_, &QPushButton::clicked, this, &FlightListDialog::display);
    connect(cmdESC_, &QPushButton::clicked, this, &QDialog::reject);
}

// The list has the only stretch in the column it adds, so it takes up extra height while the check
// box and buttons keep theirs.
void FlightListDialog::addFlightListPart(QBoxLayout& layout) {
    layout.addWidget(lstFlit_, 1);
    layout.addWidget(chkCity4Stop_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdSelAll_);
    buttons->addWidget(cmdSelNone_);
    buttons->addStretch(1);
    buttons->addWidget(cmdDisp_);
    buttons->addWidget(cmdESC_);
    layout.addLayout(buttons);
}

// The longest line is looked up before the rows are moved away and is remembered as an index,
// since iterators into the vector are of no use afterwards. Lines of 40, 72 and 55 characters give
// row 1; among equals the first wins, and an empty list gives -1 and skips the measuring.
void FlightListDialog::setRows(std::vector<FlightListRow> rows) {
    const auto longest = std::max_element(
        rows.begin(), rows.end(),
        [](const auto& a, const auto& b) { return a.line.size() < b.line.size(); });
    const int longestRow = longest == rows.end() ? -1 : int(longest - rows.begin());
    model_->setRows(std::move(rows));
    if (longestRow < 0) return;
    // The row with the most characters stands for the widest, with a little room for the
    // difference in letter widths, so the list scrolls to the end of every line.
    QStyleOptionViewItem option;
    // initFrom covers what the option shares with the widget, but not the item font, which is set
    // separately.
    option.initFrom(lstFlit_);
    option.font = lstFlit_->font();
    option.fontMetrics = lstFlit_->fontMetrics();
    QSize size = lstFlit_->itemDelegate()->sizeHint(option, model_->index(longestRow, 0));
    // With an average letter of 7 pixels this adds 28.
    size.rwidth() += 4 * option.fontMetrics.averageCharWidth();
    model_->setRowSize(size);
}

void FlightListDialog::clearRows() { model_->clear(); }

// Abort and the stopover check box are left out, so the dialog can still be closed while the list
// is disabled. The casts give the braced list one element type.
void FlightListDialog::setListEnabled(bool enabled) {
    for (QWidget* control : {static_cast<QWidget*>(lstFlit_), static_cast<QWidget*>(cmdSelAll_),
                             static_cast<QWidget*>(cmdSelNone_), static_cast<QWidget*>(cmdDisp_)})
        control->setEnabled(enabled);
}

bool FlightListDialog::stopoverCities() const { return chkCity4Stop_->isChecked(); }

// Links each widget to the next: first those given in above, then the list and its buttons. With
// nothing above, the list itself gets the focus.
void FlightListDialog::orderFocus(const QList<QWidget*>& above) {
    const QList<QWidget*> chain = above + QList<QWidget*>{lstFlit_,    chkCity4Stop_, cmdSelAll_,
                                                          cmdSelNone_, cmdDisp_,      cmdESC_};
    for (qsizetype i = 1; i < chain.size(); ++i) setTabOrder(chain[i - 1], chain[i]);
    chain.front()->setFocus();
}

bool FlightListDialog::eventFilter(QObject* watched, QEvent* event) {
    // Enter in the list confirms the rows picked there, whatever the dialog's default button
    // (Search or the draw would replace the list and lose the selection).
    if (watched == lstFlit_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            display();
            // Returning true ends the event here, so neither the list nor the dialog's default
            // button gets the key.
            return true;
        }
    }
    return PlacedDialog::eventFilter(watched, event);
}

void FlightListDialog::display() {
    QModelIndexList selected = lstFlit_->selectionModel()->selectedRows();
    if (selected.isEmpty()) {
        showMessage(QStringLiteral("Select at least one flight"), MessageIcon::Exclamation);
        return;
    }
    // The list's order, not the order in which the rows were picked.
    std::sort(selected.begin(), selected.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    // The rows are sorted by now, so when the limit applies it is the topmost selected flights
    // that are kept: of 40,000 selected, the first 32,767 in list order.
    QStringList keys;
    keys.reserve(selected.size());
    for (const QModelIndex& row : selected) keys << row.data(FlightListModel::KeyRole).toString();
    if (LimitToMaxFlights(keys)) {
        showMessage(QStringLiteral("More than 32,767 flights are selected. Only the first "
                                   "32,767 of them are displayed."),
                    MessageIcon::Information);
    }
    // Stored before accept(), so the keys are in place for whoever reacts to the dialog closing.
    selectedKeys_ = std::move(keys);
    accept();
}
