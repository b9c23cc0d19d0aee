/*
 * Gathers pointers to the flights to be drawn, either from the flagged services or from the
 * selected keys, passing both through one filter that drops nulls and repeats.
 */
#include "flights/shownflights.h"

#include <QSet>

#include "data/flighttable.h"
#include "flights/flightdisplay.h"

std::vector<const FlightRecord*> ShownFlights(const FlightDisplayState& display,
                                              const std::vector<FSrvEntry>& services,
                                              const FlightTable& table) {
    std::vector<const FlightRecord*> shown;
    // The set answers quickly whether a flight is already in, while the vector keeps the order; a
    // repeated flight stays at its first place.
    QSet<const FlightRecord*> seen;
    const auto add = [&](const FlightRecord* flight) {
        if (flight && !seen.contains(flight)) {
            seen.insert(flight);
            shown.push_back(flight);
        }
    };
    if (display.ShowFSrvFlit) {
        for (const FSrvEntry& service : services) {
            if (!service.show) continue;
            for (const FlightRecord& flight : table.ofService(service.code)) add(&flight);
        }
    } else {
        for (const QString& key : display.SeleFlitList) add(table.findByKey(key));
    }
    return shown;
}
