// Start-up times on the program's default data, each the new way and the way before, in one
// run:
//   first read of the world table wcl: StoredPoints on a connection without SQLite's per-call
//       lock, against the generic recordset on a locking connection (every value a variant);
//   first redraw of a close-up whose tiles were not read yet (coastlines, rivers, boundaries
//       into 1920x1080): tiles read ahead by the worker, read directly by the redraw, read by
//       the recordset; over the Caribbean (tiles EG, EI) and over Central Europe, where four
//       of the largest tiles meet (IC, IE, KC, KE);
//   PNG encoding of the world view: 8-bit indexed against 32-bit RGB.
// Each first read opens a new connection, as the worker does, so SQLite's page cache is cold.

#include "startup_bench.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QThread>
#include <cstdio>
#include <memory>

#include "app/imagefile.h"
#include "benchsupport.h"
#include "data/recordset.h"
#include "data/referenceloaders.h"
#include "map/drawworld.h"
#include "map/mapreadahead.h"
#include "map/mapview.h"
#include "map/qimagecanvas.h"

namespace {

struct StartupData {
    QString coastPath;
    QStringList mapPaths;  // coast, river, ibound: those present
    ColorTable colors;
    QImage worldImage;
    std::size_t worldPoints = 0;
};

StartupData* gStartup = nullptr;

// The read before StoredPoints: the store's recordset, which reads every field of every
// record into variants, then each value converted through FieldValue.
PointTable ReadWithRecordset(Database& database, const QString& name) {
    std::unique_ptr<Recordset> records = database.openRecordset(name);
    PointTable points;
    const int lon = records->fieldIndex(QStringLiteral("Lon"));
    const int lat = records->fieldIndex(QStringLiteral("Lat"));
    if (lon < 0 || lat < 0) return points;
    points.reserve(records->recordCount());
    for (records->moveFirst(); !records->eof(); records->moveNext()) {
        points.append(DecodeMapDegrees(records->field(lon).toInt32()),
                      DecodeMapDegrees(records->field(lat).toInt32()));
    }
    return points;
}

void BM_FirstReadWclRecordset(benchmark::State& state) {
    for (auto _ : state) {
        auto database = Database::open(gStartup->coastPath, ConnectionLocking::PerCall);
        const PointTable table = ReadWithRecordset(*database, QStringLiteral("wcl"));
        benchmark::DoNotOptimize(table.x().data());
    }
}

void BM_FirstReadWclDirect(benchmark::State& state) {
    for (auto _ : state) {
        auto database = Database::open(gStartup->coastPath);
        const PointTable table = ReadPointTable(*database, QStringLiteral("wcl"));
        benchmark::DoNotOptimize(table.x().data());
    }
}

enum class TileWay { Recordset, Direct, ReadAhead };

MapView CloseUpView(const QImageCanvas& canvas, bool europe) {
    // 15° E to 25° E, 45° N to 55° N: the corner of map longitude 200, latitude 40.
    if (europe) return BenchView(canvas, LonToMapX(15), 90 - 55, LonToMapX(25), 90 - 45);
    return BenchCaribbeanView(canvas);
}

// The first redraw of a close-up: the map sources are new, so every tile is read (or taken
// from a finished read-ahead) inside the timed redraw. Connections and read-ahead are made
// with the clock stopped.
void TileEntry(benchmark::State& state, bool europe, TileWay way) {
    QImageCanvas canvas(QSize(kBenchWidth, kBenchHeight));
    MapView view = CloseUpView(canvas, europe);
    const QStringList tables = LayerTableNames(view);
    const LayerSwitches layers{false, true, true, false, false};
    const ConnectionLocking locking =
        way == TileWay::Recordset ? ConnectionLocking::PerCall : ConnectionLocking::None;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<MapReadAhead> readAhead;
        if (way == TileWay::ReadAhead) {
            // No world table: only the tiles of this view matter here.
            readAhead = std::make_unique<MapReadAhead>(gStartup->coastPath, QString(),
                                                       gStartup->mapPaths, tables);
            while (!readAhead->finished()) QThread::usleep(200);
        }
        std::vector<std::unique_ptr<Database>> databases;
        std::vector<std::unique_ptr<MapLayerSource>> sources;
        for (const QString& path : gStartup->mapPaths) {
            databases.push_back(Database::open(path, locking));
            sources.push_back(std::make_unique<MapLayerSource>(*databases.back(), readAhead.get()));
        }
        state.ResumeTiming();
        if (way == TileWay::Recordset) {
            for (std::size_t i = 0; i < databases.size(); ++i) {
                for (const QString& name : tables) {
                    try {
                        sources[i]->put(name, ReadWithRecordset(*databases[i], name));
                    } catch (const DataError&) {
                        // A missing tile stays without the layer, as in the program.
                    }
                }
            }
        }
        const auto source = [&](std::size_t i) {
            return i < sources.size() ? sources[i].get() : nullptr;
        };
        MapScene scene;
        scene.colors = gStartup->colors;
        scene.layers = layers;
        scene.sources = MapSources{source(0), source(1), source(2)};
        DrawWorld(canvas, view, scene);
        benchmark::DoNotOptimize(canvas.image().constBits());
    }
    state.SetLabel(("tiles " + view.DetailTiles.join(u',')).toStdString());
}

void BM_TileEntryCaribbeanRecordset(benchmark::State& s) {
    TileEntry(s, false, TileWay::Recordset);
}
void BM_TileEntryCaribbeanDirect(benchmark::State& s) { TileEntry(s, false, TileWay::Direct); }
void BM_TileEntryCaribbeanReadAhead(benchmark::State& s) {
    TileEntry(s, false, TileWay::ReadAhead);
}
void BM_TileEntryEuropeRecordset(benchmark::State& s) { TileEntry(s, true, TileWay::Recordset); }
void BM_TileEntryEuropeDirect(benchmark::State& s) { TileEntry(s, true, TileWay::Direct); }
void BM_TileEntryEuropeReadAhead(benchmark::State& s) { TileEntry(s, true, TileWay::ReadAhead); }

// How the export wrote its PNG before: the 32-bit image as it is.
QByteArray EncodeRgb(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.write(image);
    return bytes;
}

void BM_EncodePngRgb(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(EncodeRgb(gStartup->worldImage).data());
}

void BM_EncodePngIndexed(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(EncodeMapPng(gStartup->worldImage).data());
}

// The world view as the export draws it, in the default colours.
QImage DrawWorldImage(std::size_t& points) {
    auto coast = Database::open(gStartup->coastPath);
    MapLayerSource source(*coast);
    QImageCanvas canvas(QSize(kBenchWidth, kBenchHeight));
    MapView view = BenchWorldView(canvas);
    MapScene scene;
    scene.colors = gStartup->colors;
    scene.sources = MapSources{&source};
    DrawWorld(canvas, view, scene);
    const PointTable* table = source.table(QStringLiteral("wcl"));
    points = table ? table->size() : 0;
    return canvas.image();
}

// The indexed PNG decodes to the very pixels of the image.
bool SamePixels(const QImage& image, const QByteArray& png) {
    const QImage decoded = QImage::fromData(png, "png").convertToFormat(QImage::Format_RGB32);
    const QImage original = image.convertToFormat(QImage::Format_RGB32);
    if (decoded.size() != original.size()) return false;
    for (int y = 0; y < original.height(); ++y) {
        for (int x = 0; x < original.width(); ++x) {
            if ((decoded.pixel(x, y) | 0xff000000u) != (original.pixel(x, y) | 0xff000000u))
                return false;
        }
    }
    return true;
}

}  // namespace

void RegisterStartupBenchmarks(const QString& programFolder) {
    static StartupData data;
    gStartup = &data;
    data.coastPath = programFolder + QStringLiteral("/app_map/coast.mdb");
    for (const char* file : {"coast.mdb", "river.mdb", "ibound.mdb"}) {
        const QString path = programFolder + QStringLiteral("/app_map/") + QLatin1String(file);
        if (QFileInfo::exists(path)) data.mapPaths << path;
    }
    ReferenceTables tables;
    if (LoadColors(tables, programFolder + u'/').ok) data.colors = tables.colors;
    data.worldImage = DrawWorldImage(data.worldPoints);

    RegisterBench("BM_FirstReadWclRecordset", BM_FirstReadWclRecordset, 7);
    RegisterBench("BM_FirstReadWclDirect", BM_FirstReadWclDirect, 7);
    RegisterBench("BM_TileEntryCaribbeanRecordset", BM_TileEntryCaribbeanRecordset, 7);
    RegisterBench("BM_TileEntryCaribbeanDirect", BM_TileEntryCaribbeanDirect, 7);
    RegisterBench("BM_TileEntryCaribbeanReadAhead", BM_TileEntryCaribbeanReadAhead, 7, 20);
    RegisterBench("BM_TileEntryEuropeRecordset", BM_TileEntryEuropeRecordset, 7);
    RegisterBench("BM_TileEntryEuropeDirect", BM_TileEntryEuropeDirect, 7);
    RegisterBench("BM_TileEntryEuropeReadAhead", BM_TileEntryEuropeReadAhead, 7, 20);
    RegisterBench("BM_EncodePngRgb", BM_EncodePngRgb, 7);
    RegisterBench("BM_EncodePngIndexed", BM_EncodePngIndexed, 7);
}

void PrintStartupSummary(const std::map<std::string, double>& medians) {
    if (!gStartup) return;
    const double oldRead = MedianOf(medians, "BM_FirstReadWclRecordset");
    const double newRead = MedianOf(medians, "BM_FirstReadWclDirect");
    std::printf("\nStart-up, medians:\n");
    std::printf(
        "  first read of wcl (%zu records): recordset %.1f ms, direct %.1f ms: %.2f times"
        " faster (goal >= 2.5)\n",
        gStartup->worldPoints, oldRead, newRead, RatioOf(oldRead, newRead));
    for (const char* place : {"Caribbean", "Europe"}) {
        const std::string base = std::string("BM_TileEntry") + place;
        const double before = MedianOf(medians, (base + "Recordset").c_str());
        const double direct = MedianOf(medians, (base + "Direct").c_str());
        const double ahead = MedianOf(medians, (base + "ReadAhead").c_str());
        std::printf(
            "  first redraw of the %s close-up: recordset %.1f ms, direct %.1f ms (%.2f"
            " times faster), read ahead %.2f ms (%.0f times faster; goal <= 8 ms)\n",
            place, before, direct, RatioOf(before, direct), ahead, RatioOf(before, ahead));
    }
    const QByteArray rgb = EncodeRgb(gStartup->worldImage);
    const QByteArray indexed = EncodeMapPng(gStartup->worldImage);
    const double rgbMs = MedianOf(medians, "BM_EncodePngRgb");
    const double indexedMs = MedianOf(medians, "BM_EncodePngIndexed");
    std::printf(
        "  PNG of the world view: RGB %.1f ms (%lld bytes), indexed %.1f ms (%lld bytes,"
        " same pixels: %s): %.2f times faster\n",
        rgbMs, static_cast<long long>(rgb.size()), indexedMs,
        static_cast<long long>(indexed.size()),
        SamePixels(gStartup->worldImage, indexed) ? "yes" : "NO", RatioOf(rgbMs, indexedMs));
}
