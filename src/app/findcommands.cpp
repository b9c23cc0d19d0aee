#include "app/findcommands.h"

#include <QAction>
#include <QEvent>
#include <QLineEdit>
#include <QToolBar>

#include "app/flightcommands.h"
#include "app/mainwindow.h"
#include "app/programstate.h"
#include "app/viewcommands.h"
#include "dialogs/searchcompleter.h"

namespace {

// The field grows with the window up to the wider width and shrinks to the narrower one
// before the tool strip hides it for want of room.
constexpr int kFieldMinWidthPixels = 140;
constexpr int kFieldMaxWidthPixels = 320;

}  // namespace

FindCommands::FindCommands(MainWindow& window, QToolBar& strip, ProgramState& state,
                           FlightCommands& flights)
    : QObject(&window), window_(window), state_(state), flights_(flights) {
    auto* gap = new QWidget(&strip);
    gap->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    strip.addWidget(gap);
    field_ = new QLineEdit(&strip);
    field_->setObjectName(QStringLiteral("txtFind"));
    field_->setPlaceholderText(QStringLiteral("Find airport, city, flight\u2026"));
    // The clear button's icon is looked up in the icon theme, some milliseconds of every
    // start; the button only shows with text in the field, so it is made when the field first
    // gets the focus (before anything is typed) or a text.
    field_->installEventFilter(this);
    connect(field_, &QLineEdit::textChanged, this, &FindCommands::enableClearButton);
    field_->setMinimumWidth(kFieldMinWidthPixels);
    field_->setMaximumWidth(kFieldMaxWidthPixels);
    field_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    strip.addWidget(field_);

    auto* focus = new QAction(QStringLiteral("Find"), &window);
    focus->setObjectName(QStringLiteral("actFind"));
    focus->setShortcut(QKeySequence::Find);
    window.addAction(focus);
    connect(focus, &QAction::triggered, field_, [this] {
        field_->setFocus(Qt::ShortcutFocusReason);
        field_->selectAll();
    });
}

void FindCommands::load() {
    if (!state_.network || completer_) return;
    completer_ = new SearchCompleter(*field_, *state_.network, SearchScope::Everything);
    connect(completer_, &SearchCompleter::chosen, this, &FindCommands::choose);
}

bool FindCommands::eventFilter(QObject* watched, QEvent* event) {
    if (watched == field_ && event->type() == QEvent::FocusIn) enableClearButton();
    return QObject::eventFilter(watched, event);
}

void FindCommands::enableClearButton() {
    if (field_->isClearButtonEnabled()) return;
    field_->setClearButtonEnabled(true);
    field_->removeEventFilter(this);
    disconnect(field_, &QLineEdit::textChanged, this, &FindCommands::enableClearButton);
}

void FindCommands::choose(const SearchMatch& match) {
    field_->setText(match.displayText);
    field_->setCursorPosition(0);
    switch (match.kind) {
        case MatchKind::Airport:
            showAirport(match);
            break;
        case MatchKind::Flight:
            showFlight(match);
            break;
        case MatchKind::Service:
            showService(match);
            break;
    }
}

void FindCommands::showAirport(const SearchMatch& match) {
    const NetworkModel& network = *state_.network;
    const AirportEntry* airport = network.allAirports().find(match.code);
    // A destination missing from allaprt is still found, with its place from dest.
    if (!airport || !airport->hasPosition) airport = network.destinations().find(match.code);
    if (!airport || !airport->hasPosition) return;
    window_.viewCommands().closeUpOn(MapPoint{airport->x, airport->y});
}

void FindCommands::showFlight(const SearchMatch& match) {
    if (!state_.flightData.flights.findByKey(match.flightKey)) return;
    flights_.showSelection({match.flightKey});
    window_.viewCommands().fitToShownFlights();
}

void FindCommands::showService(const SearchMatch& match) {
    const std::vector<FSrvEntry>& services = state_.tables.flightServices;
    for (std::size_t i = 0; i < services.size(); ++i) {
        if (services[i].code != match.code) continue;
        flights_.showService(int(i) + 1);
        break;
    }
    std::vector<const FlightRecord*> flights;
    for (const FlightRecord& flight : state_.flightData.flights.ofService(match.code))
        flights.push_back(&flight);
    window_.viewCommands().fitToFlights(flights);
}
