/*
 * Words one leg's distance in both units; legs count from 1, so leg 1 runs from route position 0
 * to 1.
 */
#include "network/legdistance.h"

#include "network/flightdistances.h"
#include "network/geodesy.h"

QString LegDistanceText(const FlightDistances& distances, const FlightRecord& flight, int leg) {
    const std::optional<double> metres = distances.between(flight, leg - 1, leg);
    if (!metres) return QString();
    return QStringLiteral("Distance: %1 km (%2 nm)")
        .arg(WholeKilometres(*metres))
        .arg(WholeNauticalMiles(*metres));
}
