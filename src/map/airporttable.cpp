#include "map/airporttable.h"

#include <QStringList>
#include <algorithm>

#include "data/flighttable.h"
#include "data/mapposition.h"
#include "data/recordset.h"

namespace {

std::optional<std::int32_t> WholeNumber(const FieldValue& value) {
    if (value.isNull()) return std::nullopt;
    return value.toInt32();
}

std::optional<float> Degrees(const FieldValue& value) {
    const std::optional<double> degrees = value.number();
    if (!degrees) return std::nullopt;
    return float(*degrees);
}

// The first record left out for a coordinate that is no number, for the user: which record,
// and how many more.
QString LeftOutText(const Recordset& records, std::size_t row, const QString& code,
                    const char* field, std::size_t more) {
    QString detail = QStringLiteral(
                         "row %1 (airport '%2'): %3 holds no number, so the airport "
                         "is left out")
                         .arg(row)
                         .arg(code, QLatin1String(field));
    if (more == 1) detail += QStringLiteral("; so is 1 more row like it");
    if (more > 1) detail += QStringLiteral("; so are %1 more rows like it").arg(more);
    return DataError(records.file(), records.table(), detail).describe() + u'.';
}

QString Known(std::optional<std::int32_t> value, const QString& unit) {
    if (!value) return QStringLiteral("unknown");
    return QString::number(*value) + unit;
}

QString IlsText(const std::optional<QString>& ils) {
    if (ils == QStringLiteral("1")) return QStringLiteral("yes");
    if (ils == QStringLiteral("0")) return QStringLiteral("no");
    return QStringLiteral("unknown");
}

}  // namespace

QString AirportLabelText(const QString& code, const QString& name, const QString& city,
                         bool hiRes) {
    if (!hiRes) return code;
    QString text = code + QStringLiteral(" - ") + name;
    if (!name.contains(city, Qt::CaseSensitive)) text += QStringLiteral(" (") + city + u')';
    return text;
}

QString AirportTooltipText(const AirportRecord& airport) {
    const AirportCriteriaFields& c = airport.criteria;
    QStringList lines;
    lines << airport.code + QStringLiteral(" - ") + airport.name;
    if (!airport.city.isEmpty()) lines << airport.city;
    lines << QStringLiteral("Elevation: ") + Known(c.elevation, QStringLiteral(" ft"));
    lines << QStringLiteral("Runways: ") + Known(c.runways, QString()) +
                 QStringLiteral(", longest ") + Known(c.longestRunway, QStringLiteral(" ft"));
    lines << QStringLiteral("ILS: ") + IlsText(c.ils);
    return lines.join(u'\n');
}

AirportTable::AirportTable(std::vector<AirportRecord> records) : records_(std::move(records)) {
    byCode_.reserve(qsizetype(records_.size()));
    for (std::size_t i = 0; i < records_.size(); ++i) {
        // The first of equal codes is the one a seek finds.
        if (!byCode_.contains(records_[i].code)) byCode_.insert(records_[i].code, i);
    }
}

const AirportRecord* AirportTable::find(const QString& code) const {
    const auto found = byCode_.constFind(code);
    if (found == byCode_.constEnd()) return nullptr;
    const AirportRecord& record = records_[*found];
    return IsUsableMapPosition(record.x, record.y) ? &record : nullptr;
}

bool FlightHasUsableAirports(const FlightRecord& flight, const AirportTable& destinations) {
    if (!destinations.find(flight.departure) || !destinations.find(flight.arrival)) return false;
    return std::all_of(flight.stops.begin(), flight.stops.end(),
                       [&](const QString& stop) { return destinations.find(stop) != nullptr; });
}

std::optional<AirportRecord> MakeAirportRecord(AirportCriteriaFields criteria, QString code,
                                               QString name, QString city, std::optional<float> x,
                                               std::optional<float> y) {
    if (code.isEmpty() || !x || !y) return std::nullopt;
    AirportRecord record;
    record.criteria = std::move(criteria);
    record.loResLabel = AirportLabelText(code, name, city, false);
    record.hiResLabel = AirportLabelText(code, name, city, true);
    record.code = std::move(code);
    record.name = std::move(name);
    record.city = std::move(city);
    record.x = *x;
    record.y = *y;
    return record;
}

AirportTable ReadAirportTable(Recordset& records) {
    const QStringList names{
        QStringLiteral("AP_Elev"), QStringLiteral("AP_RwyNr"), QStringLiteral("AP_RwyMaxL"),
        QStringLiteral("AP_ILS"),  QStringLiteral("AP"),       QStringLiteral("AP_Name"),
        QStringLiteral("AP_City"), QStringLiteral("AP_Lon"),   QStringLiteral("AP_Lat")};
    records.requireFields(names);
    int field[9];
    for (int i = 0; i < 9; ++i) field[i] = records.fieldIndex(names[i]);

    std::vector<AirportRecord> decoded;
    decoded.reserve(records.recordCount());
    std::size_t row = 0;
    std::size_t firstLeftOut = 0;  // row number, from 1
    QString leftOutCode;
    const char* leftOutField = nullptr;
    std::size_t moreLeftOut = 0;
    for (records.moveFirst(); !records.eof(); records.moveNext()) {
        ++row;
        const std::optional<float> x = Degrees(records.field(field[7]));
        const std::optional<float> y = Degrees(records.field(field[8]));
        if (!x || !y) {
            if (firstLeftOut == 0) {
                firstLeftOut = row;
                leftOutCode = records.field(field[4]).text();
                leftOutField = x ? "AP_Lat" : "AP_Lon";
            } else {
                ++moreLeftOut;
            }
            continue;
        }
        const FieldValue ils = records.field(field[3]);
        AirportCriteriaFields criteria{WholeNumber(records.field(field[0])),
                                       WholeNumber(records.field(field[1])),
                                       WholeNumber(records.field(field[2])),
                                       ils.isNull() ? std::nullopt : std::optional(ils.text())};
        std::optional<AirportRecord> record =
            MakeAirportRecord(std::move(criteria), records.field(field[4]).text(),
                              records.field(field[5]).text(), records.field(field[6]).text(), x, y);
        if (record) decoded.push_back(std::move(*record));
    }
    AirportTable table(std::move(decoded));
    if (firstLeftOut > 0)
        table.setProblem(
            LeftOutText(records, firstLeftOut, leftOutCode, leftOutField, moreLeftOut));
    return table;
}

AirportSource::AirportSource(Recordset& records) : records_(&records) {}

AirportSource::AirportSource(AirportTable table)
    : table_(std::make_unique<AirportTable>(std::move(table))) {}

AirportSource::~AirportSource() = default;

const AirportTable& AirportSource::table() {
    if (!table_) table_ = std::make_unique<AirportTable>(ReadAirportTable(*records_));
    return *table_;
}
