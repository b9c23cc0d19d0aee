#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <span>
#include <vector>

struct Databases;
class Recordset;
class TableCache;

// The airline's flights and destination names, read from the store once per run so that
// listing, searching and drawing flights never seek the store per flight.

// One record of table flit.
struct FlightRecord {
    QString number;     // Flit
    QString service;    // Flit_FSrv
    QString key;        // Flit_2015, the key kept in the selected-flight list
    QString departure;  // Flit_Dep
    QStringList stops;  // Flit_Stop1 … up to the first Null; an empty text is a stop
    QString arrival;    // Flit_Arr
};

// Leg `leg` (1 … legs) of a flight.
struct FlightLeg {
    const FlightRecord* flight = nullptr;
    int leg = 0;
    int legs = 0;
};

// The flights in the order of index fsrv: grouped by flight service, each service's flights
// one contiguous run.
class FlightTable {
  public:
    FlightTable() = default;
    // records in index fsrv order. When a service's flights do not stand together (a damaged
    // index), they are grouped: the services in the order they first appear, each service's
    // flights in the order given.
    explicit FlightTable(std::vector<FlightRecord> records);

    const std::vector<FlightRecord>& flights() const { return flights_; }
    std::size_t size() const { return flights_.size(); }

    // The flights of one service code, in index order; empty when it has none. This is what
    // a seek on index fsrv and a walk while Flit_FSrv equals the code give.
    std::span<const FlightRecord> ofService(const QString& code) const;
    // The flight with this key (exact text, as index flituni compares); nullptr when none.
    const FlightRecord* findByKey(const QString& key) const;

  private:
    struct Run {
        std::size_t begin = 0;
        std::size_t end = 0;
    };
    std::vector<FlightRecord> flights_;
    QHash<QString, Run> services_;
    QHash<QString, std::size_t> keys_;
};

// One record of table dest.
struct DestinationName {
    QString code;  // AP
    QString name;  // AP_Name
    QString city;  // AP_City
};

// The airline's destinations in the order of index aprt, with a lookup by code.
class DestinationList {
  public:
    DestinationList() = default;
    // entries in index aprt order.
    explicit DestinationList(std::vector<DestinationName> entries);

    const std::vector<DestinationName>& entries() const { return entries_; }
    // The first destination (in index order) with this code, as a seek on index aprt finds
    // it; nullptr when the code is not a destination.
    const DestinationName* find(const QString& code) const;

  private:
    std::vector<DestinationName> entries_;
    QHash<QString, std::size_t> codes_;
};

struct FlightData {
    FlightTable flights;
    DestinationList destinations;
};

// Walks table flit in index fsrv order and table dest in index aprt order. Both recordsets
// are left on their first record; flit back in stored order. A flight whose number,
// departure or arrival is Null, or whose service code is a blob, is left out; zero-length
// texts are kept. Throws DataError when the store fails. ReadFlightData goes through the
// cache when there is one: a run after the first reads neither table from the store.
FlightTable ReadFlightTable(Recordset& flit);
DestinationList ReadDestinationList(Recordset& dest);
FlightData ReadFlightData(Databases& databases, const TableCache* cache = nullptr);
