// The flight dialogs on the program's default data (about 2,300 flights):
//   BM_SelectFlightsList   "Select flight(s)" with "< All Flightservices >": every flight line
//                          built with stopover cities and put into the list's model;
//   BM_DestinationSearch   "Select destination": the search over all flights for the busiest
//                          destination with every role, its lines built and put into the model.
// The flights are decoded from the store once, before anything is timed, as at start-up.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>
#include <memory>

#include "benchsupport.h"
#include "data/databases.h"
#include "data/flighttable.h"
#include "data/referenceloaders.h"
#include "dialogs/flightlistmodel.h"
#include "flights/destinationsearch.h"
#include "flights/flightdisplay.h"
#include "flights/flightlists.h"

namespace {

struct FlightBenchData {
    Databases databases;
    ReferenceTables tables;
    FlightData data;
    QString busiest;  // the destination in the most flights
};

QString BusiestDestination(const FlightBenchData& bench) {
    QString busiest;
    std::size_t most = 0;
    for (const DestinationName& destination : bench.data.destinations.entries()) {
        const std::size_t found =
            SearchDestinationFlights(bench.data.flights, bench.tables.flightServices,
                                     destination.code, AirportRoles{}, kMaxFlightCount)
                .flights.size();
        if (found > most) {
            most = found;
            busiest = destination.code;
        }
    }
    return busiest;
}

// The default data, read once; nullptr when there is none.
const FlightBenchData* Data() {
    static std::unique_ptr<FlightBenchData> data = [] {
        const QString folder = BenchProgramFolder();
        auto bench = std::make_unique<FlightBenchData>();
        if (!QFileInfo::exists(DataFilePath(folder + u'/', QStringLiteral("vmadata.mdb"))) ||
            !OpenDatabases(bench->databases, folder + u'/', false, false).ok ||
            !LoadFlightServices(bench->tables, bench->databases).ok)
            return std::unique_ptr<FlightBenchData>();
        QElapsedTimer decode;
        decode.start();
        bench->data = ReadFlightData(bench->databases);
        std::printf("flights: %zu decoded from the store in %.1f ms, once per run\n",
                    bench->data.flights.size(), decode.nsecsElapsed() / 1e6);
        bench->busiest = BusiestDestination(*bench);
        return bench;
    }();
    return data.get();
}

void BM_SelectFlightsList(benchmark::State& state) {
    const FlightBenchData* bench = Data();
    if (!bench) {
        state.SkipWithError("no default data");
        return;
    }
    FlightListModel model;
    for (auto _ : state) {
        model.setRows(
            FlightListRows(ServiceFlights(bench->data.flights, bench->tables.flightServices, 0),
                           bench->data.destinations, true));
        benchmark::DoNotOptimize(model.rowCount());
    }
    state.counters["rows"] = model.rowCount();
}

void BM_DestinationSearch(benchmark::State& state) {
    const FlightBenchData* bench = Data();
    if (!bench) {
        state.SkipWithError("no default data");
        return;
    }
    FlightListModel model;
    for (auto _ : state) {
        const DestinationSearchResult found =
            SearchDestinationFlights(bench->data.flights, bench->tables.flightServices,
                                     bench->busiest, AirportRoles{}, kMaxFlightCount);
        model.setRows(FlightListRows(found.flights, bench->data.destinations, true));
        benchmark::DoNotOptimize(model.rowCount());
    }
    state.counters["found"] = model.rowCount();
}

const bool registered = [] {
    RegisterBench("BM_SelectFlightsList", BM_SelectFlightsList, 15);
    RegisterBench("BM_DestinationSearch", BM_DestinationSearch, 15);
    return true;
}();

}  // namespace
