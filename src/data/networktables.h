#pragma once

#include <QHash>
#include <QString>
#include <vector>

class Recordset;
class TableCache;

// What the questions about the network read beyond the flight table: every airport's names
// and position, and the flight services' own names. Decoded once from the long-lived
// recordsets; nothing here touches the store again.
//
//   AirportDirectory all = ReadAirportDirectory(*databases.allaprt);
//   const AirportEntry* miami = all.find(QStringLiteral("KMIA"));

struct AirportEntry {
    QString code;     // AP (ICAO)
    QString iata;     // AP_IATA, "" when the store has no such column or no code
    QString name;     // AP_Name
    QString city;     // AP_City
    QString country;  // AP_Country, "" as for iata
    double x = 0;     // AP_Lon, map longitude
    double y = 0;     // AP_Lat, map latitude
    bool hasPosition = false;
};

// One airport table in table order, with the lookup by code (the first of equal codes, as a
// seek finds it).
class AirportDirectory {
  public:
    AirportDirectory() = default;
    explicit AirportDirectory(std::vector<AirportEntry> entries);

    const std::vector<AirportEntry>& entries() const { return entries_; }
    std::size_t size() const { return entries_.size(); }
    const AirportEntry* find(const QString& code) const;
    bool contains(const QString& code) const { return find(code) != nullptr; }

  private:
    std::vector<AirportEntry> entries_;
    QHash<QString, std::size_t> byCode_;
};

struct ServiceName {
    QString code;  // FSrv
    QString name;  // FSrv_Name
};

// Walks the recordset (allaprt or dest) from its first record to its end and leaves it on
// its first record. AP_IATA and AP_Country are optional: an older store lacks them. A record
// without a code is left out. Throws DataError when the store fails. Through the cache when
// there is one: a run after the first does not read the recordset.
AirportDirectory ReadAirportDirectory(Recordset& airports, const TableCache* cache = nullptr);

// The services of table fsrv in index sort order, as the Flights menu lists them.
std::vector<ServiceName> ReadServiceNames(Recordset& fsrv);
