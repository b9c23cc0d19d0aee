#include "data/networktables.h"

#include "data/mapposition.h"
#include "data/recordset.h"

AirportDirectory::AirportDirectory(std::vector<AirportEntry> entries)
    : entries_(std::move(entries)) {
    byCode_.reserve(qsizetype(entries_.size()));
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (!byCode_.contains(entries_[i].code)) byCode_.insert(entries_[i].code, i);
    }
}

const AirportEntry* AirportDirectory::find(const QString& code) const {
    const auto found = byCode_.constFind(code);
    return found == byCode_.constEnd() ? nullptr : &entries_[*found];
}

namespace {

QString OptionalText(const Recordset& records, int field) {
    return field < 0 ? QString() : records.field(field).text();
}

}  // namespace

AirportDirectory ReadAirportDirectory(Recordset& airports) {
    airports.requireFields({QStringLiteral("AP"), QStringLiteral("AP_Name"),
                            QStringLiteral("AP_City"), QStringLiteral("AP_Lon"),
                            QStringLiteral("AP_Lat")});
    const int code = airports.fieldIndex(QStringLiteral("AP"));
    const int name = airports.fieldIndex(QStringLiteral("AP_Name"));
    const int city = airports.fieldIndex(QStringLiteral("AP_City"));
    const int lon = airports.fieldIndex(QStringLiteral("AP_Lon"));
    const int lat = airports.fieldIndex(QStringLiteral("AP_Lat"));
    const int iata = airports.fieldIndex(QStringLiteral("AP_IATA"));
    const int country = airports.fieldIndex(QStringLiteral("AP_Country"));

    std::vector<AirportEntry> entries;
    entries.reserve(airports.recordCount());
    for (airports.moveFirst(); !airports.eof(); airports.moveNext()) {
        AirportEntry entry;
        entry.code = airports.field(code).text();
        if (entry.code.isEmpty()) continue;
        entry.iata = OptionalText(airports, iata);
        entry.name = airports.field(name).text();
        entry.city = airports.field(city).text();
        entry.country = OptionalText(airports, country);
        const FieldValue x = airports.field(lon);
        const FieldValue y = airports.field(lat);
        // Read as the layers read them, so a distance matches the dot it starts from.
        entry.x = x.toFloat();
        entry.y = y.toFloat();
        entry.hasPosition = !x.isNull() && !y.isNull() && IsUsableMapPosition(entry.x, entry.y);
        entries.push_back(std::move(entry));
    }
    airports.moveFirst();
    return AirportDirectory(std::move(entries));
}

std::vector<ServiceName> ReadServiceNames(Recordset& fsrv) {
    const int code = fsrv.fieldIndex(QStringLiteral("FSrv"));
    const int name = fsrv.fieldIndex(QStringLiteral("FSrv_Name"));
    std::vector<ServiceName> services;
    fsrv.setIndex(QStringLiteral("sort"));
    for (; !fsrv.eof(); fsrv.moveNext())
        services.push_back(ServiceName{fsrv.field(code).text(), fsrv.field(name).text()});
    fsrv.moveFirst();
    return services;
}
