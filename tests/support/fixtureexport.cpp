/*
 * Lays down a program folder in a temporary directory, runs the export on it and gathers status,
 * messages and picture before that directory is removed on return.
 */
#include "support/fixtureexport.h"

#include <QTemporaryDir>

#include "app/programstate.h"
#include "support/fakeplatform.h"
#include "support/fixturedata.h"

FixtureExport ExportFixture(const QByteArray& ini, std::optional<LayerSwitches> layers,
                            std::optional<ExportFlights> flights) {
    QTemporaryDir dir;
    fixture::WriteProgramFolder(dir.path());
    fixture::WriteFile(dir.filePath(QStringLiteral("skyloom.ini")), ini);
    FakePlatform fake;
    ProgramState state;
    ExportRequest request;
    request.file = dir.filePath(QStringLiteral("map.png"));
    request.size = QSize(800, 400);
    request.view = std::array<float, 4>{160, 20, 240, 60};
    request.layers = layers;
    request.flights = flights;
    FixtureExport result;
    result.status = RunExport(state, dir.path(), request);
    for (const auto& message : fake.messages) result.messages << message.text;
    // Load the picture while dir still exists; a missing or unreadable file leaves a null QImage.
    result.image = QImage(request.file);
    return result;
}
