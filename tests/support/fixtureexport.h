#pragma once

#include <QByteArray>
#include <QImage>
#include <QStringList>
#include <optional>

#include "app/mapexport.h"

// What RunExport made of the fixture program folder: its status, the image written (null when
// none) and the messages shown.
struct FixtureExport {
    int status = -1;
    QImage image;
    QStringList messages;
};

// Exports the fixture program folder, whose settings file holds ini, as 800 × 400 pixels over
// map degrees 160..240 by 20..60: 10 pixels per degree, no margins. Layers and flights as the
// command line would ask for them.
FixtureExport ExportFixture(const QByteArray& ini, std::optional<LayerSwitches> layers,
                            std::optional<ExportFlights> flights);
