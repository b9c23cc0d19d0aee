/*
 * Turns the rows of an airport recordset into drawable airport records and answers what the map
 * asks of them: labels, tooltip text, packed spots and lookup by code. Data passes through two
 * stages: ReadStoredAirports or the cache yields the raw stored rows, then MakeAirportTable drops
 * the ones that cannot be drawn, makes the labels and notes the first row without a position.
 * Since only the raw rows are cached, the second stage runs after every load, cached or not.
 * AirportSource puts the whole load off until its table is first asked for.
 */
#include "map/airporttable.h"

#include <QStringList>

#include "data/cachecodec.h"
#include "data/cachedrecords.h"
#include "data/flighttable.h"
#include "data/mapposition.h"
#include "data/recordset.h"
#include "data/tablecache.h"

namespace {

// A null is turned into nullopt before the conversion is asked for, so an absent value never
// becomes a number.
std::optional<std::int32_t> WholeNumber(const FieldValue& value) {
    if (value.isNull()) return std::nullopt;
    return value.toInt32();
}

// number() decides whether the field holds a number; the result is narrowed to float because the
// records and spots keep their coordinates as floats.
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
    // With more == 0 neither line applies and the sentence ends after the first row; one further
    // row takes the singular form, two or more the plural.
    if (more == 1) detail += QStringLiteral("; so is 1 more row like it");
    if (more > 1) detail += QStringLiteral("; so are %1 more rows like it").arg(more);
    return DataError(records.file(), records.table(), detail).describe() + u'.';
}

QString Known(std::optional<std::int32_t> value, const QString& unit) {
    if (!value) return QStringLiteral("unknown");
    return QString::number(*value) + unit;
}

// The stored value is a text, not a number: "1" is yes and "0" is no. An empty optional equals
// neither, so a null falls through to "unknown" together with any other text.
QString IlsText(const std::optional<QString>& ils) {
    if (ils == QStringLiteral("1")) return QStringLiteral("yes");
    if (ils == QStringLiteral("0")) return QStringLiteral("no");
    return QStringLiteral("unknown");
}

// One record of table allaprt or dest as stored, before MakeAirportRecord makes the record of
// it.
struct StoredAirport {
    AirportCriteriaFields criteria;
    QString code;
    QString name;
    QString city;
    std::optional<float> x;
    std::optional<float> y;
};

// The stored fields of each record, before MakeAirportRecord makes the record of them: what
// the table keeps and how it labels an airport may change without touching the cache. A
// field added to the stored fields changes their size; the cache must then write it too and
// count up the format.
constexpr std::uint32_t kAirportFormat = 1;
static_assert(sizeof(StoredAirport) == 144,
              "write the new field of StoredAirport to the cache and raise kAirportFormat");
static_assert(sizeof(AirportRecord) == 184,
              "a new field of AirportRecord read from the store belongs in StoredAirport and the "
              "cache; one made of the others only needs this size");

// The row count comes first, then nine fields per row. DecodeAirports reads them back in this same
// order and with the same types, so the two functions must change together, along with
// kAirportFormat.
QByteArray EncodeAirports(const std::vector<StoredAirport>& rows) {
    CacheWriter writer;
    writer.put(std::uint64_t(rows.size()));
    for (const StoredAirport& row : rows) {
        writer.putOptional(row.criteria.elevation);
        writer.putOptional(row.criteria.runways);
        writer.putOptional(row.criteria.longestRunway);
        writer.putOptional(row.criteria.ils);
        writer.putText(row.code);
        writer.putText(row.name);
        writer.putText(row.city);
        writer.putOptional(row.x);
        writer.putOptional(row.y);
    }
    return writer.take();
}

std::optional<std::vector<StoredAirport>> DecodeAirports(const CachedBytes& cached) {
    CacheReader reader(cached.bytes());
    // The count is checked before the vector is sized from it, so damaged bytes cannot demand a
    // huge allocation. A cache of 160 bytes, for instance, may claim at most 10 records.
    const auto count = reader.get<std::uint64_t>();
    // Each record takes more than 16 bytes: a count beyond that is not this cache's.
    if (count > cached.bytes().size() / 16) return std::nullopt;
    std::vector<StoredAirport> rows(count);
    for (StoredAirport& row : rows) {
        row.criteria.elevation = reader.getOptional<std::int32_t>();
        row.criteria.runways = reader.getOptional<std::int32_t>();
        row.criteria.longestRunway = reader.getOptional<std::int32_t>();
        row.criteria.ils = reader.getOptional<QString>();
        row.code = reader.getText();
        row.name = reader.getText();
        row.city = reader.getText();
        row.x = reader.getOptional<float>();
        row.y = reader.getOptional<float>();
    }
    // Bytes left over mean that the data does not match this layout, so the rows read so far are
    // thrown away as a whole rather than returned in part.
    if (!reader.atEnd()) return std::nullopt;
    return rows;
}

std::vector<StoredAirport> ReadStoredAirports(Recordset& records) {
    // The position of a name in this list is the index into field[] used below: 0 to 3 are the
    // criteria, 4 to 6 the texts, 7 and 8 the longitude and latitude. Reordering the list means
    // renumbering those uses.
    const QStringList names{
        QStringLiteral("AP_Elev"), QStringLiteral("AP_RwyNr"), QStringLiteral("AP_RwyMaxL"),
        QStringLiteral("AP_ILS"),  QStringLiteral("AP"),       QStringLiteral("AP_Name"),
        QStringLiteral("AP_City"), QStringLiteral("AP_Lon"),   QStringLiteral("AP_Lat")};
    records.requireFields(names);
    int field[9];
    // The names are resolved once, ahead of the loop, so that each record is read by index.
    for (int i = 0; i < 9; ++i) field[i] = records.fieldIndex(names[i]);

    std::vector<StoredAirport> rows;
    rows.reserve(records.recordCount());
    for (records.moveFirst(); !records.eof(); records.moveNext()) {
        // Kept in a variable because it is used twice: once to test for null, which must stay
        // nullopt, and once for its text.
        const FieldValue ils = records.field(field[3]);
        AirportCriteriaFields criteria{WholeNumber(records.field(field[0])),
                                       WholeNumber(records.field(field[1])),
                                       WholeNumber(records.field(field[2])),
                                       ils.isNull() ? std::nullopt : std::optional(ils.text())};
        // Rows without coordinates or code are stored as well. MakeAirportTable counts rows by
        // their place in this vector, so skipping one here would shift the row numbers shown to
        // the user.
        rows.push_back(StoredAirport{std::move(criteria), records.field(field[4]).text(),
                                     records.field(field[5]).text(), records.field(field[6]).text(),
                                     Degrees(records.field(field[7])),
                                     Degrees(records.field(field[8]))});
    }
    return rows;
}

// The records that can be drawn; the first record left out for want of a position, and how
// many more, are the table's problem (reported naming the recordset's file and table).
AirportTable MakeAirportTable(std::vector<StoredAirport> rows, const Recordset& records) {
    std::vector<AirportRecord> decoded;
    decoded.reserve(rows.size());
    std::size_t firstLeftOut = 0;  // row number, from 1
    QString leftOutCode;
    const char* leftOutField = nullptr;
    std::size_t moreLeftOut = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        StoredAirport& row = rows[i];
        if (!row.x || !row.y) {
            // Row numbers start at 1, so 0 can stand for "none so far". If rows 3, 7 and 9 lack a
            // position, firstLeftOut stays 3 and moreLeftOut ends at 2.
            if (firstLeftOut == 0) {
                firstLeftOut = i + 1;
                leftOutCode = row.code;
                // When both coordinates are missing, the longitude is the one named.
                leftOutField = row.x ? "AP_Lat" : "AP_Lon";
            } else {
                ++moreLeftOut;
            }
            continue;
        }
        // Both coordinates are present by now, so nullopt can only mean an empty code. Such a row
        // is dropped without entering the problem text, which speaks of coordinates alone. The
        // row's strings are moved out and must not be read afterwards.
        std::optional<AirportRecord> record =
            MakeAirportRecord(std::move(row.criteria), std::move(row.code), std::move(row.name),
                              std::move(row.city), row.x, row.y);
        if (record) decoded.push_back(std::move(*record));
    }
    AirportTable table(std::move(decoded));
    if (firstLeftOut > 0)
        table.setProblem(
            LeftOutText(records, firstLeftOut, leftOutCode, leftOutField, moreLeftOut));
    return table;
}

}  // namespace

QString AirportLabelText(const QString& code, const QString& name, const QString& city,
                         bool hiRes) {
    if (!hiRes) return code;
    // For code "MUC" and name "Munich Airport", the city "Munich" adds nothing, while "Freising"
    // gives "MUC - Munich Airport (Freising)".
    QString text = code + QStringLiteral(" - ") + name;
    if (!name.contains(city, Qt::CaseSensitive)) text += QStringLiteral(" (") + city + u')';
    return text;
}

QString AirportTooltipText(const AirportRecord& airport) {
    const AirportCriteriaFields& c = airport.criteria;
    QStringList lines;
    lines << airport.code + QStringLiteral(" - ") + airport.name;
    // Only the city line is left out when empty; the lines below stay and show "unknown" for a
    // missing value, without its unit, as in "Runways: 2, longest unknown".
    if (!airport.city.isEmpty()) lines << airport.city;
    lines << QStringLiteral("Elevation: ") + Known(c.elevation, QStringLiteral(" ft"));
    lines << QStringLiteral("Runways: ") + Known(c.runways, QString()) +
                 QStringLiteral(", longest ") + Known(c.longestRunway, QStringLiteral(" ft"));
    lines << QStringLiteral("ILS: ") + IlsText(c.ils);
    return lines.join(u'\n');
}

// Builds the lookup and the spots in one pass over the records. byCode_ holds indexes and the
// spots hold offsets rather than pointers, so both stay right when the table is moved, as
// AirportSource does.
AirportTable::AirportTable(std::vector<AirportRecord> records) : records_(std::move(records)) {
    byCode_.reserve(qsizetype(records_.size()));
    spots_.reserve(records_.size());
    for (std::size_t i = 0; i < records_.size(); ++i) {
        const AirportRecord& record = records_[i];
        // The first of equal codes is the one a seek finds.
        if (!byCode_.contains(record.code)) byCode_.insert(record.code, i);
        AirportSpot spot{record.x, record.y, {}, {}};
        for (std::size_t which = 0; which < 2; ++which) {
            const QString& label = which == 0 ? record.loResLabel : record.hiResLabel;
            // The start is taken before the label is appended. Low resolution labels "MUC" and
            // "JFK" thus get start 0 and start 3, each of length 3, in the text "MUCJFK".
            spot.labelStart[which] = std::uint32_t(labelText_[which].size());
            spot.labelLength[which] = std::uint32_t(label.size());
            labelText_[which] += label;
        }
        spots_.push_back(spot);
    }
}

const AirportRecord* AirportTable::find(const QString& code) const {
    const auto found = byCode_.constFind(code);
    if (found == byCode_.constEnd()) return nullptr;
    const AirportRecord& record = records_[*found];
    // Only the first record with the code is judged: if its position is unusable, a later record
    // with the same code is not tried. The pointer refers into records_ and is good only as long
    // as that vector is.
    return IsUsableMapPosition(record.x, record.y) ? &record : nullptr;
}

std::optional<AirportRecord> MakeAirportRecord(AirportCriteriaFields criteria, QString code,
                                               QString name, QString city, std::optional<float> x,
                                               std::optional<float> y) {
    // The coordinates are tested here too, although MakeAirportTable has done so, because this
    // function can also be called directly and dereferences both below.
    if (code.isEmpty() || !x || !y) return std::nullopt;
    AirportRecord record;
    record.criteria = std::move(criteria);
    // Both labels are built before the strings are moved into the record; after the moves, code,
    // name and city could no longer be relied on.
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
    return MakeAirportTable(ReadStoredAirports(records), records);
}

AirportTable LoadAirportTable(Recordset& records, const TableCache* cache) {
    // The codec ties the cache entry to StoredAirport: its suffix, its format number and the three
    // functions that read, encode and decode the rows. The records argument is needed again
    // afterwards to name file and table in the problem text.
    const RecordCodec<StoredAirport> codec{".airports", kAirportFormat, &ReadStoredAirports,
                                           &EncodeAirports, &DecodeAirports};
    return MakeAirportTable(LoadRecords(records, cache, codec), records);
}

AirportSource::AirportSource(Recordset& records, const TableCache* cache)
    : records_(&records), cache_(cache) {}

// records_ stays null here; table() never dereferences it because table_ is already set.
AirportSource::AirportSource(AirportTable table)
    : table_(std::make_unique<AirportTable>(std::move(table))) {}

AirportSource::~AirportSource() = default;

const AirportTable& AirportSource::table() {
    // table_ is assigned only once the load has returned, so an exception leaves it empty and the
    // next call starts over. Once set it is not replaced, so the returned reference holds for the
    // life of the source.
    if (!table_) table_ = std::make_unique<AirportTable>(LoadAirportTable(*records_, cache_));
    return *table_;
}
