#pragma once

#include <QString>
#include <vector>

// What the three flight dialogs remember from one opening to the next during a run. Start-up
// sets it; the dialogs change it as the user works, also when they are then aborted. None of
// it is written to the settings file.

// One flight of the last random draw, with both forms of its flight line, so that the city
// check box switches the list without a new draw.
struct RandomFlightRow {
    QString key;             // Flit_2015
    QString line;            // the flight line without stopover cities
    QString lineWithCities;  // the flight line with stopover cities
};

enum class RandomFlightKind { OneFlight = 1, RoundTrip = 2 };

struct FlightDialogState {
    // Random flight(s): 1 one flight, 2 a round trip.
    int RandomFlitHowMany = 2;
    // Select destination: the role boxes and the airport of the last search.
    bool SeleDestCheckDest = true;
    bool SeleDestCheckStop = true;
    bool SeleDestCheckArr = true;
    int SeleDestAprtIndex = 0;
    // Select flight(s): the entry of the flight-service list chosen last (0 = all services).
    int SeleFlitFSrvIndex = 0;
    // Random flight(s): the service of the last draw (1..n) and its flights; empty when the
    // last draw found nothing or there was none.
    int RandFlitFSrvIndex = 0;
    std::vector<RandomFlightRow> RandFlitResult;

    int RandFlitCount() const { return static_cast<int>(RandFlitResult.size()); }
};
