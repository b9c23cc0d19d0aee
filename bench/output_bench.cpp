/*
 * Times complete map exports to PNG, PDF, SVG and a large poster PNG, and reports the median times
 * beside the file sizes. Registration must come first, because it sets the shared data that the
 * timed runs read and write. Each run leaves its file's size there under its benchmark name, and
 * the summary looks the sizes up by the same names.
 */
#include "output_bench.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

#include "app/mapexport.h"
#include "app/programstate.h"
#include "benchsupport.h"

namespace {

struct OutputData {
    QString programFolder;
    QTemporaryDir target;
    std::map<std::string, qint64> bytes;  // by benchmark name, of the last file written
};
OutputData* gOutput = nullptr;

// Every iteration writes the same path, so the size taken after the loop is that of the last
// export.
void RunOutput(benchmark::State& state, const char* name, const char* file, QSize size,
               double scale) {
    ExportRequest request;
    request.file = gOutput->target.filePath(QLatin1String(file));
    request.size = size;
    request.scale = scale;
    request.flights = ExportFlights{true, {}};
    for (auto _ : state) {
        // A fresh state inside the timed loop makes each export pay for its own start-up.
        ProgramState program;
        if (RunExport(program, gOutput->programFolder, request) != 0) {
            state.SkipWithError("the export failed");
            // Leaves before the size is stored, so a benchmark that never succeeds shows 0 MB.
            return;
        }
    }
    gOutput->bytes[name] = QFileInfo(request.file).size();
}

void BM_ExportWorldPng(benchmark::State& state) {
    RunOutput(state, "BM_ExportWorldPng", "world.png", QSize(kBenchWidth, kBenchHeight), 1);
}
void BM_ExportWorldPdf(benchmark::State& state) {
    RunOutput(state, "BM_ExportWorldPdf", "world.pdf", QSize(kBenchWidth, kBenchHeight), 1);
}
void BM_ExportWorldSvg(benchmark::State& state) {
    RunOutput(state, "BM_ExportWorldSvg", "world.svg", QSize(kBenchWidth, kBenchHeight), 1);
}
void BM_ExportPoster8K(benchmark::State& state) {
    RunOutput(state, "BM_ExportPoster8K", "poster.png", QSize(7680, 4320), 4);
}

// Decimal megabytes: 5,000,000 bytes give 5.00.
double Megabytes(const char* name) {
    const auto found = gOutput->bytes.find(name);
    return found == gOutput->bytes.end() ? 0 : double(found->second) / 1e6;
}

}  // namespace

void RegisterOutputBenchmarks(const QString& programFolder) {
    // Static, so the data outlives this call; the temporary folder and its exports are removed at
    // program exit.
    static OutputData data;
    data.programFolder = programFolder;
    gOutput = &data;
    RegisterBench("BM_ExportWorldPng", BM_ExportWorldPng, 5, 1);
    RegisterBench("BM_ExportWorldPdf", BM_ExportWorldPdf, 5, 1);
    RegisterBench("BM_ExportWorldSvg", BM_ExportWorldSvg, 5, 1);
    RegisterBench("BM_ExportPoster8K", BM_ExportPoster8K, 5, 1);
}

void PrintOutputBenchSummary(const std::map<std::string, double>& medians) {
    // Without registration there are no sizes to look up.
    if (!gOutput) return;
    const double png = MedianOf(medians, "BM_ExportWorldPng");
    std::printf(
        "\nExport of the world view with every flight, 1920x1080, whole command, medians:\n");
    std::printf("  PNG  %8.1f ms  %6.2f MB\n", png, Megabytes("BM_ExportWorldPng"));
    const double pdf = MedianOf(medians, "BM_ExportWorldPdf");
    // The goal is only printed for comparison; a larger file fails nothing.
    std::printf("  PDF  %8.1f ms  %6.2f MB (goal <= 5)   %.2f times the PNG's time\n", pdf,
                Megabytes("BM_ExportWorldPdf"), RatioOf(pdf, png));
    const double svg = MedianOf(medians, "BM_ExportWorldSvg");
    std::printf("  SVG  %8.1f ms  %6.2f MB (goal <= 15)  %.2f times the PNG's time\n", svg,
                Megabytes("BM_ExportWorldSvg"), RatioOf(svg, png));
    const double poster = MedianOf(medians, "BM_ExportPoster8K");
    std::printf("  8K poster at scale 4 (PNG) %8.1f ms  %6.2f MB\n", poster,
                Megabytes("BM_ExportPoster8K"));
}
