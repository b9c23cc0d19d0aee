#pragma once

#include <QString>
#include <vector>

#include "data/referencetables.h"
#include "flights/flightdialogstate.h"

class DestinationList;
class FlightTable;
struct FlightRecord;

// The rows of the flight dialogs' lists: the flight line shown and the flight key kept with it.

struct FlightListRow {
    QString line;
    QString key;
};

// The flights of "Select flight(s)" for entry of the service list: 0 every service in list
// order, i service i alone; within a service in index order. An entry outside the list gives
// none.
std::vector<const FlightRecord*> ServiceFlights(const FlightTable& table,
                                                const std::vector<FSrvEntry>& services, int entry);

std::vector<FlightListRow> FlightListRows(const std::vector<const FlightRecord*>& flights,
                                          const DestinationList& destinations, bool stopoverCities);

// The stored rows of a random draw, both line forms each.
std::vector<RandomFlightRow> RandomFlightRows(const std::vector<const FlightRecord*>& flights,
                                              const DestinationList& destinations);
// The list rows of a stored draw in one line form.
std::vector<FlightListRow> FlightListRows(const std::vector<RandomFlightRow>& draw,
                                          bool stopoverCities);
