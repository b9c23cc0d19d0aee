// The questions about the network on the default data (15,976 airports, 179 destinations,
// 2,302 flights, 11 services):
//   BM_FindPerKeystroke     one find per keystroke while typing a few searches letter by letter
//   BM_FindOneLetter        the broadest keystroke: a single letter
//   BM_ConnectionsDefault   up to two changes, the pair of destinations with the most
//                           itineraries
//   BM_ConnectionsX40       up to two changes on a network 40 times larger (92,080 flights),
//                           the heaviest of the busiest airports' pairs
//   BM_RouteRows            the route table's rows of all flights, distances known
//   BM_RouteRowsFirst       the same with the distances worked out first
// The x40 network copies every flight 40 times; each copy flies between its own copies of
// the airports, except the two busiest, which all copies share as hubs.

#include "network_bench.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "benchsupport.h"
#include "data/databases.h"
#include "data/flighttable.h"
#include "network/airportflights.h"
#include "network/connections.h"
#include "network/flightdistances.h"
#include "network/networkmodel.h"
#include "network/routerows.h"
#include "network/searchindex.h"

namespace {

constexpr int kCopies = 40;
constexpr int kSharedHubs = 2;

struct Pair {
    QString from, to;
    double ms = 0;
    std::size_t found = 0;

    // The work of a search grows with what it finds; one timing of it on a shared machine
    // says less. The slowest single search is kept apart.
    bool heavierThan(const Pair& other) const {
        return found != other.found ? found > other.found : ms > other.ms;
    }
};

// The larger network and its indexes; the flight table must stay where the indexes point.
struct LargeNetwork {
    FlightTable flights;
    AirportDirectory destinations;
    std::unique_ptr<AirportFlights> byAirport;
    std::unique_ptr<FlightDistances> distances;
    std::unique_ptr<ConnectionFinder> finder;
};

struct NetworkBenchData {
    bool ok = false;
    Databases databases;
    FlightData flightData;
    std::unique_ptr<NetworkModel> network;
    double readMs = 0, searchBuildMs = 0, connectionsBuildMs = 0;
    Pair slowest;  // of all pairs of destinations, up to two changes
    std::size_t pairs = 0;
    double slowestSearchMs = 0;
    LargeNetwork large;
    double largeBuildMs = 0;
    Pair slowestLarge;  // of the busiest airports' pairs and slowest, on the larger network
};

double MsSince(const QElapsedTimer& timer) { return timer.nsecsElapsed() / 1e6; }

QStringList BusiestAirports(const NetworkModel& network, int count) {
    std::vector<std::pair<int, QString>> calls;
    for (const AirportEntry& airport : network.destinations().entries())
        calls.emplace_back(network.airportFlights().counts(airport.code).calling, airport.code);
    std::sort(calls.rbegin(), calls.rend());
    QStringList busiest;
    for (int i = 0; i < count && i < int(calls.size()); ++i)
        busiest << calls[std::size_t(i)].second;
    return busiest;
}

void BuildLarge(NetworkBenchData& bench) {
    const QStringList hubs = BusiestAirports(*bench.network, kSharedHubs);
    const auto copyOf = [&](const QString& code, int copy) {
        return copy == 0 || hubs.contains(code) ? code : code + u'~' + QString::number(copy);
    };
    std::vector<FlightRecord> flights;
    std::vector<AirportEntry> airports;
    for (int copy = 0; copy < kCopies; ++copy) {
        const QString suffix = copy == 0 ? QString() : u'~' + QString::number(copy);
        for (const FlightRecord& flight : bench.flightData.flights.flights()) {
            FlightRecord copied = flight;
            copied.number += suffix;
            copied.key += suffix;
            copied.departure = copyOf(flight.departure, copy);
            copied.arrival = copyOf(flight.arrival, copy);
            for (QString& stop : copied.stops) stop = copyOf(stop, copy);
            flights.push_back(std::move(copied));
        }
        for (const AirportEntry& airport : bench.network->destinations().entries()) {
            if (copy > 0 && hubs.contains(airport.code)) continue;
            AirportEntry copied = airport;
            copied.code = copyOf(airport.code, copy);
            airports.push_back(std::move(copied));
        }
    }
    QElapsedTimer build;
    build.start();
    LargeNetwork& large = bench.large;
    large.flights = FlightTable(std::move(flights));
    large.destinations = AirportDirectory(std::move(airports));
    large.byAirport = std::make_unique<AirportFlights>(large.flights);
    large.distances = std::make_unique<FlightDistances>(large.flights, large.destinations);
    large.finder = std::make_unique<ConnectionFinder>(*large.byAirport, *large.distances);
    bench.largeBuildMs = MsSince(build);
}

// Every ordered pair of destinations once, untimed by the library: the one with the most
// itineraries is the one the benchmarks repeat, so the goal holds for any pair.
void FindSlowestPair(NetworkBenchData& bench) {
    const std::vector<AirportEntry>& destinations = bench.network->destinations().entries();
    const ConnectionFinder& finder = bench.network->connections();
    for (const AirportEntry& from : destinations) {
        for (const AirportEntry& to : destinations) {
            if (from.code == to.code) continue;
            QElapsedTimer timer;
            timer.start();
            const std::size_t found = finder.find(from.code, to.code, 2).size();
            const double ms = MsSince(timer);
            ++bench.pairs;
            const Pair pair{from.code, to.code, ms, found};
            if (pair.heavierThan(bench.slowest)) bench.slowest = pair;
            bench.slowestSearchMs = std::max(bench.slowestSearchMs, ms);
        }
    }
}

// Every pair on the larger network would take minutes: its heaviest pairs lie among the
// busiest airports (the shared hubs and the ones next to them) and the default's heaviest.
void FindSlowestLargePair(NetworkBenchData& bench) {
    QStringList codes = BusiestAirports(*bench.network, 12);
    std::vector<std::pair<QString, QString>> pairs{{bench.slowest.from, bench.slowest.to}};
    for (const QString& from : codes) {
        for (const QString& to : codes) {
            if (from != to) pairs.emplace_back(from, to);
        }
    }
    for (const auto& [from, to] : pairs) {
        QElapsedTimer timer;
        timer.start();
        const std::size_t found = bench.large.finder->find(from, to, 2).size();
        const double ms = MsSince(timer);
        const Pair pair{from, to, ms, found};
        if (pair.heavierThan(bench.slowestLarge)) bench.slowestLarge = pair;
    }
}

NetworkBenchData& Data() {
    static const std::unique_ptr<NetworkBenchData> data = [] {
        auto bench = std::make_unique<NetworkBenchData>();
        const QString folder = BenchProgramFolder() + u'/';
        if (!QFileInfo::exists(DataFilePath(folder, QStringLiteral("allaprt.mdb"))) ||
            !OpenDatabases(bench->databases, folder, false, false).ok)
            return bench;
        QElapsedTimer timer;
        timer.start();
        bench->flightData = ReadFlightData(bench->databases);
        bench->network = std::make_unique<NetworkModel>(
            ReadNetworkModel(bench->databases, bench->flightData.flights));
        bench->readMs = MsSince(timer);
        timer.restart();
        bench->network->search();
        bench->searchBuildMs = MsSince(timer);
        timer.restart();
        bench->network->connections();
        bench->connectionsBuildMs = MsSince(timer);
        FindSlowestPair(*bench);
        BuildLarge(*bench);
        FindSlowestLargePair(*bench);
        bench->ok = true;
        return bench;
    }();
    return *data;
}

// Typed letter by letter, each prefix one keystroke.
QStringList Keystrokes() {
    QStringList strokes;
    for (const QString& typed : {QStringLiteral("miami intl"), QStringLiteral("Kingston"),
                                 QStringLiteral("vm 6036"), QStringLiteral("london heathrow"),
                                 QStringLiteral("são paulo"), QStringLiteral("transatlantic")}) {
        for (qsizetype n = 1; n <= typed.size(); ++n) strokes << typed.left(n);
    }
    return strokes;
}

#define REQUIRE_DATA(bench)                     \
    NetworkBenchData& bench = Data();           \
    if (!bench.ok) {                            \
        state.SkipWithError("no default data"); \
        return;                                 \
    }

void BM_FindPerKeystroke(benchmark::State& state) {
    REQUIRE_DATA(bench);
    const QStringList strokes = Keystrokes();
    const SearchIndex& index = bench.network->search();
    qsizetype next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(index.find(strokes[next]));
        next = (next + 1) % strokes.size();
    }
    state.counters["keystrokes"] = double(strokes.size());
}

void BM_FindOneLetter(benchmark::State& state) {
    REQUIRE_DATA(bench);
    const SearchIndex& index = bench.network->search();
    for (auto _ : state) benchmark::DoNotOptimize(index.find(QStringLiteral("s")));
}

void BM_ConnectionsDefault(benchmark::State& state) {
    REQUIRE_DATA(bench);
    std::size_t found = 0;
    for (auto _ : state)
        found = bench.network->connections().find(bench.slowest.from, bench.slowest.to, 2).size();
    state.counters["itineraries"] = double(found);
}

void BM_ConnectionsX40(benchmark::State& state) {
    REQUIRE_DATA(bench);
    std::size_t found = 0;
    for (auto _ : state)
        found = bench.large.finder->find(bench.slowestLarge.from, bench.slowestLarge.to, 2).size();
    state.counters["itineraries"] = double(found);
}

std::vector<const FlightRecord*> AllFlights(const FlightTable& table) {
    std::vector<const FlightRecord*> flights;
    for (const FlightRecord& flight : table.flights()) flights.push_back(&flight);
    return flights;
}

void BM_RouteRows(benchmark::State& state) {
    REQUIRE_DATA(bench);
    const std::vector<const FlightRecord*> flights = AllFlights(bench.flightData.flights);
    const FlightDistances& distances = bench.network->distances();
    for (auto _ : state)
        benchmark::DoNotOptimize(MakeRouteRows(flights, distances, bench.network->services()));
}

void BM_RouteRowsFirst(benchmark::State& state) {
    REQUIRE_DATA(bench);
    const std::vector<const FlightRecord*> flights = AllFlights(bench.flightData.flights);
    for (auto _ : state) {
        const FlightDistances distances(bench.flightData.flights, bench.network->destinations());
        benchmark::DoNotOptimize(MakeRouteRows(flights, distances, bench.network->services()));
    }
}

const bool registered = [] {
    RegisterBench("BM_FindPerKeystroke", BM_FindPerKeystroke, 15);
    RegisterBench("BM_FindOneLetter", BM_FindOneLetter, 15);
    RegisterBench("BM_ConnectionsDefault", BM_ConnectionsDefault, 15);
    RegisterBench("BM_ConnectionsX40", BM_ConnectionsX40, 7);
    RegisterBench("BM_RouteRows", BM_RouteRows, 15);
    RegisterBench("BM_RouteRowsFirst", BM_RouteRowsFirst, 15);
    return true;
}();

}  // namespace

void PrintNetworkBenchSummary(const std::map<std::string, double>& medians) {
    const NetworkBenchData& bench = Data();
    if (!bench.ok) {
        std::printf("\nNetwork benchmarks skipped: no data in %s\n",
                    qPrintable(BenchProgramFolder()));
        return;
    }
    std::printf("\nNetwork questions (medians):\n");
    std::printf("  find, per keystroke                     %8.3f ms  (goal <= 2)\n",
                MedianOf(medians, "BM_FindPerKeystroke"));
    std::printf("  find, one letter                        %8.3f ms  (goal <= 2)\n",
                MedianOf(medians, "BM_FindOneLetter"));
    std::printf("  connections %s -> %s, 2 changes         %8.3f ms  (goal <= 20), %zu found\n",
                qPrintable(bench.slowest.from), qPrintable(bench.slowest.to),
                MedianOf(medians, "BM_ConnectionsDefault"), bench.slowest.found);
    std::printf("  x40 network (%zu flights), %s -> %s  %8.3f ms  (goal <= 200), %zu found\n",
                bench.large.flights.size(), qPrintable(bench.slowestLarge.from),
                qPrintable(bench.slowestLarge.to), MedianOf(medians, "BM_ConnectionsX40"),
                bench.slowestLarge.found);
    std::printf("  route rows of all flights               %8.3f ms  (goal <= 30)\n",
                MedianOf(medians, "BM_RouteRows"));
    std::printf("  route rows with the distances first     %8.3f ms  (goal <= 30)\n",
                MedianOf(medians, "BM_RouteRowsFirst"));
    std::printf(
        "  once per run: reading the network %.1f ms, search index %.1f ms, connection index "
        "%.1f ms, x40 indexes %.1f ms; all %zu pairs of destinations searched once, the "
        "slowest %.2f ms\n",
        bench.readMs, bench.searchBuildMs, bench.connectionsBuildMs, bench.largeBuildMs,
        bench.pairs, bench.slowestSearchMs);
}
