/*
 * Looks up routes between two airports and hands the flights of the chosen ones back to the
 * caller. A search turns both texts into airport codes, asks the finder for itineraries, keeps
 * them in found_ and fills the list with one row per itinerary in the same order. Display goes
 * back from the selected rows to found_ by row number, so list and vector must stay in step. It
 * leaves the flight keys in selectedKeys_ and accepts the dialog.
 */
#include "dialogs/connectionsdialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "dialogs/namedcontrols.h"
#include "dialogs/searchcompleter.h"
#include "network/searchindex.h"
#include "platform/platform.h"

namespace {

// The longest list of candidates a message names.
constexpr int kCandidatesShown = 8;

// Makes one airport field with completion limited to airports. Choosing a match replaces the typed
// text with its code, which a later search looks up like any other input.
QLineEdit* AirportField(QWidget* parent, const QString& name, const SearchIndex& index) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setPlaceholderText(QStringLiteral("Airport, city or code"));
    field->setMinimumWidth(260);
    auto* completer = new SearchCompleter(*field, index, SearchScope::AirportsOnly);
    QObject::connect(completer, &SearchCompleter::chosen, field,
                     [field](const SearchMatch& match) { field->setText(match.code); });
    return field;
}

// No value gives an empty cell, which keeps an unknown distance apart from a real 0.
QString DistanceText(const std::optional<int>& value) {
    return value ? QString::number(*value) : QString();
}

}  // namespace

ConnectionsDialog::ConnectionsDialog(const DialogHost& host, const SearchIndex& index,
                                     const ConnectionFinder& finder, QWidget* parent)
    : PlacedDialog(host, keys::Windows::FindConnections, parent), index_(index), finder_(finder) {
    setObjectName(QStringLiteral("frmConn"));
    setWindowTitle(QStringLiteral("Find connections"));

    txtFrom_ = AirportField(this, QStringLiteral("txtFrom"), index_);
    txtTo_ = AirportField(this, QStringLiteral("txtTo"), index_);
    QPushButton* cmdSwap = NamedButton(this, QStringLiteral("cmdSwap"), QStringLiteral("S&wap"));
    cboChanges_ = new QComboBox(this);
    cboChanges_->setObjectName(QStringLiteral("cboChanges"));
    // The position is the meaning: search passes the index as the number of changes allowed, so
    // entry 2 must stay "up to 2".
    cboChanges_->addItems(
        {QStringLiteral("none"), QStringLiteral("up to 1"), QStringLiteral("up to 2")});
    cboChanges_->setCurrentIndex(1);
    QPushButton* cmdSearch =
        NamedButton(this, QStringLiteral("cmdSearch"), QStringLiteral("&Search"));
    QLabel* lblNote = NamedLabel(
        this, QStringLiteral("lblNote"),
        QStringLiteral("The data has no departure times: connections follow the routes only."));

    lstConn_ = new QTreeWidget(this);
    lstConn_->setObjectName(QStringLiteral("lstConn"));
    lstConn_->setRootIsDecorated(false);
    // Several rows can be selected together, and display merges their flights. Sorting isn't
    // switched on, so row i remains itinerary i of found_.
    lstConn_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstConn_->setHeaderLabels({QStringLiteral("Flights"), QStringLiteral("Via"),
                               QStringLiteral("Legs"), QStringLiteral("km"), QStringLiteral("nm"),
                               QStringLiteral("Services")});
    lblFound_ = NamedLabel(this, QStringLiteral("lblFound"), QString());
    QPushButton* cmdDisp =
        NamedButton(this, QStringLiteral("cmdDisp"), QStringLiteral("&Display flights"));
    QPushButton* cmdAbort = NamedButton(this, QStringLiteral("cmdAbort"), QStringLiteral("Abort"));

    connect(cmdSwap, &QPushButton::clicked, this, &ConnectionsDialog::swapAirports);
    connect(cmdSearch, &QPushButton::clicked, this, &ConnectionsDialog::search);
    connect(cmdDisp, &QPushButton::clicked, this, &ConnectionsDialog::display);
    connect(cmdAbort, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in a field takes its best match first (the completer is connected before).
    connect(txtFrom_, &QLineEdit::returnPressed, this, [this] {
        // With the other field still empty, Enter moves on to it instead of searching, which would
        // only bring up the message about missing airports.
        if (txtTo_->text().trimmed().isEmpty())
            txtTo_->setFocus();
        else
            search();
    });
    connect(txtTo_, &QLineEdit::returnPressed, this, &ConnectionsDialog::search);
    // display works on the selection, not on the row passed by the signal; a plain double click
    // has already selected its row.
    connect(lstConn_, &QTreeWidget::itemDoubleClicked, this, &ConnectionsDialog::display);
    // Enter in the fields searches; it must not press Display.
    for (QPushButton* button : {cmdSwap, cmdSearch, cmdDisp, cmdAbort})
        button->setAutoDefault(false);

    // The buddy makes the letter marked with & in the label move the focus to the field beside it.
    const auto label = [this](const char* name, const char* text, QWidget* buddy) {
        QLabel* shown = NamedLabel(this, QString::fromLatin1(name), QString::fromLatin1(text));
        shown->setBuddy(buddy);
        return shown;
    };
    auto* fields = new QGridLayout;
    fields->addWidget(label("lblFrom", "&From:", txtFrom_), 0, 0);
    fields->addWidget(txtFrom_, 0, 1);
    // Spans both airport rows, so the button stands beside the two fields it exchanges.
    fields->addWidget(cmdSwap, 0, 2, 2, 1);
    fields->addWidget(label("lblTo", "&To:", txtTo_), 1, 0);
    fields->addWidget(txtTo_, 1, 1);
    fields->addWidget(label("lblChanges", "C&hanges:", cboChanges_), 2, 0);
    fields->addWidget(cboChanges_, 2, 1, Qt::AlignLeft);
    fields->addWidget(cmdSearch, 2, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(lblNote);
    layout->addWidget(lstConn_, 1);
    layout->addWidget(lblFound_);
    layout->addLayout(ButtonRow({cmdDisp, cmdAbort}));
    resize(720, 440);
}

// Exchanges the texts as they stand, whether codes or half-typed names. It starts no search, so
// the list still shows the earlier result.
void ConnectionsDialog::swapAirports() {
    const QString from = txtFrom_->text();
    txtFrom_->setText(txtTo_->text());
    txtTo_->setText(from);
}

// Turns typed text into one airport code. When it can't, it has already told the user why, so the
// caller only has to stop on an empty result.
std::optional<QString> ConnectionsDialog::resolve(const QString& text) const {
    if (text.trimmed().isEmpty()) {
        showMessage(QStringLiteral("Name the airports to fly from and to."),
                    MessageIcon::Exclamation);
        return std::nullopt;
    }
    const AirportLookup lookup = index_.lookupAirport(text.trimmed());
    // A single airport settles the matter; the candidates are looked at only without one.
    if (lookup.airport) return lookup.airport->code;
    if (lookup.candidates.empty()) {
        showMessage(QStringLiteral("No airport matches '%1'.").arg(text.trimmed()),
                    MessageIcon::Exclamation);
        return std::nullopt;
    }
    QStringList names;
    for (const SearchMatch& candidate : lookup.candidates) {
        // Checked before adding: ten candidates give eight names and the ellipsis, while exactly
        // eight give no ellipsis.
        if (names.size() == kCandidatesShown) {
            names << QStringLiteral("…");
            break;
        }
        names << candidate.code + QStringLiteral(" ") + candidate.name;
    }
    // Both texts go into one arg call, so a "%2" typed by the user is not taken for the place of
    // the names, as it could be with two chained calls.
    showMessage(QStringLiteral("'%1' matches several airports: %2")
                    .arg(text.trimmed(), names.join(QStringLiteral(", "))),
                MessageIcon::Exclamation);
    return std::nullopt;
}

// Resolves the airports one after the other, so at most one message appears. The fields, found_
// and the list change only once both are known; a failed search leaves the earlier result in place
// and usable.
void ConnectionsDialog::search() {
    const std::optional<QString> from = resolve(txtFrom_->text());
    if (!from) return;
    const std::optional<QString> to = resolve(txtTo_->text());
    if (!to) return;
    // Shows the codes actually searched for, in place of a typed name.
    txtFrom_->setText(*from);
    txtTo_->setText(*to);
    found_ = finder_.find(*from, *to, cboChanges_->currentIndex());
    showItineraries();
}

// Rebuilds the list from found_, one row per itinerary in vector order, which display relies on.
void ConnectionsDialog::showItineraries() {
    lstConn_->clear();
    for (const Itinerary& trip : found_) {
        auto* row = new QTreeWidgetItem(lstConn_);
        row->setText(0, trip.flightsText());
        row->setText(1, trip.via.join(u' '));
        row->setText(2, QString::number(trip.legs));
        row->setText(3, DistanceText(trip.km()));
        row->setText(4, DistanceText(trip.nm()));
        row->setText(5, trip.services().join(u' '));
        // Legs, km and nm are numbers, so they line up at the right.
        for (int column = 2; column <= 4; ++column)
            row->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    }
    // Done after the rows are in, because the widths are taken from the contents.
    for (int column = 0; column < lstConn_->columnCount(); ++column)
        lstConn_->resizeColumnToContents(column);
    lblFound_->setText(found_.empty() ? QStringLiteral("No connection found")
                       : found_.size() == 1
                           ? QStringLiteral("1 connection found")
                           : QStringLiteral("%1 connections found").arg(found_.size()));
}

// Collects the flight keys of all selected rows, each key once and in the order first met. Rows
// with flights A, B and A, C give A, B, C. The set answers whether a key is already there; the
// list keeps the order.
void ConnectionsDialog::display() {
    QStringList keys;
    QSet<QString> seen;
    for (int i = 0; i < lstConn_->topLevelItemCount(); ++i) {
        if (!lstConn_->topLevelItem(i)->isSelected()) continue;
        for (const QString& key : found_[std::size_t(i)].flightKeys()) {
            if (seen.contains(key)) continue;
            seen.insert(key);
            keys << key;
        }
    }
    // Reached with nothing selected, and also with an empty list. The dialog stays open, so the
    // user can select or search again.
    if (keys.isEmpty()) {
        showMessage(QStringLiteral("Select at least one connection"), MessageIcon::Exclamation);
        return;
    }
    // Stored before accept, so the keys are ready for the caller when the dialog closes.
    selectedKeys_ = keys;
    accept();
}
