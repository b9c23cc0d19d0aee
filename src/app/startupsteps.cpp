/*
 * Carries out the single steps of start-up in two halves. PrepareProgramData resolves the paths,
 * checks the files and fills the state from the databases; it collects its messages in
 * StepMessages instead of showing them, so it can run on a worker, and ShowStepMessages shows them
 * later. ReadStartSettings then lays the settings file over the loaded tables and sets the first
 * view, so it needs the first half to have succeeded. WaitForSplashEnd keeps the splash up for the
 * rest of its time.
 */
#include "app/startupsteps.h"

#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <future>
#include <initializer_list>

#include "app/programstate.h"
#include "data/referenceloaders.h"
#include "dialogs/colorsettings.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "settings/valuetext.h"

namespace {

constexpr double kSecondsPerDay = 86400.0;

// A directory entry of a plain file at exactly this path.
bool fileExists(const QString& path) {
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

// "Nimbus Sans" of "Nimbus Sans [urw]": the font list names a family with its foundry when
// several foundries make it, and the settings may hold either form.
QStringView WithoutFoundry(QStringView family) {
    // In "Nimbus Sans [urw]" the bracket is found at 11 and the first 11 characters remain. A name
    // that starts with " [" is kept whole, so the result is not cut to nothing. The view points
    // into the caller's string, which must outlive it.
    const qsizetype bracket = family.lastIndexOf(QLatin1String(" ["));
    if (bracket > 0 && family.endsWith(u']')) return family.left(bracket);
    return family;
}

void add(StepMessages& steps, const QString& text, MessageIcon icon) {
    steps.messages.push_back(Message{text, icon, kProgramTitle});
}

// Notes the warnings, then the failure of one step; false when it ended start-up.
bool noteResult(StepMessages& steps, const StoreResult& result) {
    // Warnings are noted even when the step succeeded, and they alone do not end start-up.
    for (const QString& warning : result.warnings) add(steps, warning, MessageIcon::Exclamation);
    if (!result.ok) {
        add(steps, result.message, MessageIcon::Error);
        steps.ok = false;
    }
    return result.ok;
}

QString rgbText(const Rgb& rgb) {
    return QString::number(rgb.red) + u',' + QString::number(rgb.green) + u',' +
           QString::number(rgb.blue);
}

// Reads "red,green,blue" over rgb (its own value is the default); false when the default
// could not be written.
bool readRgb(const QString& iniFile, QStringView section, const QString& key, Rgb& rgb) {
    QString value;
    if (!ReadIniValue(iniFile, section, key, value, rgbText(rgb))) return false;
    // The parts are counted from 1. The colour is assembled in a copy and limited before it
    // replaces rgb, so a component read as 300 is stored as 255 and one of -5 as 0.
    const IniParts parts = SplitIniValue(value, 3, QStringLiteral(","));
    Rgb read{Int16FromText(parts[1]), Int16FromText(parts[2]), Int16FromText(parts[3])};
    LimitRgb(read.red, read.green, read.blue);
    rgb = read;
    return true;
}

}  // namespace

AppPaths ResolveAppPaths(const QString& currentDirectory) {
    AppPaths paths;
    paths.AppFolder = currentDirectory;
    // The file names are appended directly, so the slash must be there: "/data/app" becomes
    // "/data/app/", while "/" stays as it is.
    if (!paths.AppFolder.endsWith(u'/')) paths.AppFolder += u'/';
    paths.IniFile = paths.AppFolder + QStringLiteral("skyloom.ini");
    return paths;
}

// Shows the messages in the order they were noted, also after a success, since warnings may be
// among them.
bool ShowStepMessages(const StepMessages& steps) {
    for (const Message& message : steps.messages) platform().showMessage(message);
    return steps.ok;
}

StepMessages FindDataFiles(AppPaths& paths) {
    StepMessages steps;
    const QString required[] = {
        DataFilePath(paths.AppFolder, QStringLiteral("slmdata.mdb")),
        DataFilePath(paths.AppFolder, QStringLiteral("vmadata.mdb")),
        DataFilePath(paths.AppFolder, QStringLiteral("allaprt.mdb")),
        MapFilePath(paths.AppFolder, QStringLiteral("coast.mdb")),
    };
    // The loop goes on after a missing file, so the user sees each missing name before the one
    // closing error. The two optional map files below only set their flags.
    for (const QString& path : required) {
        if (fileExists(path)) continue;
        add(steps, QStringLiteral("File '") + path + QStringLiteral("' could not be found."),
            MessageIcon::Exclamation);
        steps.ok = false;
    }
    paths.RiverDbPresent = fileExists(MapFilePath(paths.AppFolder, QStringLiteral("river.mdb")));
    paths.IBoundDbPresent = fileExists(MapFilePath(paths.AppFolder, QStringLiteral("ibound.mdb")));
    if (!steps.ok)
        add(steps, QStringLiteral("Not all files found. The program aborts."), MessageIcon::Error);
    return steps;
}

StepMessages ReadProgramData(ProgramState& state) {
    StepMessages steps;
    AppPaths& paths = state.paths;
    // The store reports its own failures as results; a DataError that still escapes (a file
    // damaged in a way only a later read finds) ends start-up the same way, never the process.
    try {
        // A failure ends here before anything is read; what is already open stays open for the
        // caller to close.
        if (!noteResult(steps, OpenDatabases(state.databases, paths.AppFolder, paths.RiverDbPresent,
                                             paths.IBoundDbPresent)))
            return steps;
        // An optional map file that could not be read counts as missing from here on.
        paths.RiverDbPresent = state.databases.river != nullptr;
        paths.IBoundDbPresent = state.databases.ibound != nullptr;
        // The longest read, the directory of all airports, has a data file of its own that
        // the steps before it do not touch: it is read meanwhile. Its failure counts where
        // it always came, after theirs.
        std::future<AirportDirectory> allAirports =
            std::async(std::launch::async, [allaprt = state.databases.allaprt.get(),
                                            cache = state.cache.get()] {
                // Works on raw pointers, so the database and the cache must stay alive until the
                // task ends. A return or an exception in the steps below destroys the future, and
                // that waits for the task, so the caller cannot close the database under it.
                return ReadAirportDirectory(*allaprt, cache);
            });
        state.tiles = BuildMapTiles();
        if (!noteResult(steps, LoadColors(state.tables, paths.AppFolder))) return steps;
        if (!noteResult(steps, LoadFonts(state.tables, paths.AppFolder))) return steps;
        if (!noteResult(steps, LoadRegions(state.tables, paths.AppFolder))) return steps;
        if (!noteResult(steps, LoadFlightServices(state.tables, state.databases))) return steps;
        // Read into its final place in the state before the network model, which points into it.
        state.flightData = ReadFlightData(state.databases, state.cache.get());
        // get waits for the airport task and rethrows here what it threw, so a DataError from the
        // worker reaches the catch below like one from this thread.
        state.network = std::make_unique<NetworkModel>(
            ReadNetworkModel(state.databases, state.flightData.flights, allAirports.get(),
                             state.cache.get()));
        // Comes last because it needs the finished tiles for the names of the detail tables, as
        // well as the open databases.
        OpenMapLayerSources(state);
    } catch (const DataError& error) {
        // The parts read before the error stay in the state.
        add(steps, StoreErrorMessage(error), MessageIcon::Error);
        steps.ok = false;
    }
    return steps;
}

StepMessages PrepareProgramData(ProgramState& state, const QString& currentDirectory) {
    // Set before the file check, so the paths are known even when a file is missing.
    state.paths = ResolveAppPaths(currentDirectory);
    StepMessages steps = FindDataFiles(state.paths);
    if (!steps.ok) return steps;
    return ReadProgramData(state);
}

int ReadSplashSeconds(const QString& iniFile) {
    QString value = QStringLiteral("0");
    // A failed read gives 2 seconds and does not end start-up; a value that was read is held
    // between 0 and kMaxSplashSeconds.
    if (!ReadIniValue(iniFile, keys::SplashWindow::SecondsToShow, value)) return 2;
    return std::clamp<std::int32_t>(Int32FromText(value), 0, kMaxSplashSeconds);
}

bool ReadFontSettings(const QString& iniFile, FontTable& fonts) {
    for (FontEntry& font : fonts) {
        QString value;
        // The loaded table supplies the default, so LoadFonts must have run: an entry of Arial
        // with size 8 offers "Arial,8". When a later font fails, the earlier ones keep their new
        // values.
        const QString defaultValue = font.name + u',' + QString::number(font.size);
        if (!ReadIniValue(iniFile, keys::Fonts::Section, font.settingsKey, value, defaultValue))
            return false;
        const IniParts parts = SplitIniValue(value, 2, QStringLiteral(","));
        font.name = parts[1];
        font.size = Int16FromText(parts[2]);
    }
    return true;
}

bool IsInstalledFamily(const QString& name, const QStringList& installedFamilies) {
    // The foundry is taken off both sides, so "Nimbus Sans" matches "nimbus sans [urw]" and the
    // other way round, and two foundries of one family match each other.
    const QStringView plainName = WithoutFoundry(name);
    return std::any_of(
        installedFamilies.begin(), installedFamilies.end(), [&](const QString& family) {
            return family.compare(name, Qt::CaseInsensitive) == 0 ||
                   WithoutFoundry(family).compare(plainName, Qt::CaseInsensitive) == 0;
        });
}

void ValidateFonts(FontTable& fonts, const QStringList& installedFamilies) {
    // One size for each row of the font table, so a larger kFontCount needs more values here;
    // missing ones would be 0. Sizes 6 to 14 are kept; 20 becomes 7 in the first row and 8 in the
    // second.
    const std::int16_t fallbackSize[kFontCount] = {7, 8};
    for (int row = 0; row < kFontCount; ++row) {
        FontEntry& font = fonts[static_cast<std::size_t>(row)];
        if (!IsInstalledFamily(font.name, installedFamilies)) font.name = QStringLiteral("Arial");
        if (font.size < 6 || font.size > 14) font.size = fallbackSize[row];
    }
}

bool ReadColorSettings(const QString& iniFile, ColorTable& colors) {
    for (ColorEntry& color : colors) {
        // The colour loaded into the table is the default for its key. A failure leaves the
        // colours before it already replaced.
        if (!readRgb(iniFile, keys::Colors::Section, color.settingsKey, color.rgb)) return false;
    }
    return true;
}

bool ReadFlightColorSettings(const QString& iniFile, std::vector<FSrvEntry>& services) {
    for (FSrvEntry& service : services) {
        // The service code itself is the key in the settings file.
        if (!readRgb(iniFile, keys::FlightColors::Section, service.code, service.rgb)) return false;
    }
    return true;
}

bool ReadRegionSettings(const QString& iniFile, RegionEntry& world) {
    QString centre = QStringLiteral("0");
    if (!ReadIniValueWithDefault(iniFile, keys::Region::CentreWorld, centre)) return false;
    // Compared as text, so "01" or "3" also turns into "1", which SetWorldView centres on -75.
    // Only "2" makes it use the longitude read next.
    if (centre != u"0" && centre != u"1" && centre != u"2") centre = QStringLiteral("1");
    world.code = centre;

    QString lon = QStringLiteral("0");
    if (!ReadIniValueWithDefault(iniFile, keys::Region::CentreWorldAtLON, lon)) return false;
    // An entry of 200 becomes 180. The value is stored whatever the code is, though SetWorldView
    // may pass it over.
    world.centreLon = float(std::clamp(LeadingNumber(lon), -180.0, 180.0));
    return true;
}

void ReadProgramSettings(ProgramState& state) {
    const QString& iniFile = state.paths.IniFile;
    FlightDialogState& flights = state.flights;

    QString howMany = QStringLiteral("1");
    const bool read = ReadIniValueWithDefault(iniFile, keys::Program::RandomFlitHowMany, howMany);
    const std::int16_t n = Int16FromText(howMany);
    // Only 1 and 2 are kept; a failed read or another number gives 2. Unlike the readers before
    // it, this one has no way to end start-up.
    flights.RandomFlitHowMany = (!read || n < 1 || n > 2) ? 2 : n;

    flights.SeleDestCheckDest = ReadIniFlag(iniFile, keys::Program::SeleDestCheckDest, true);
    flights.SeleDestCheckStop = ReadIniFlag(iniFile, keys::Program::SeleDestCheckStop, true);
    flights.SeleDestCheckArr = ReadIniFlag(iniFile, keys::Program::SeleDestCheckArr, true);
}

void LimitRgb(std::int16_t& red, std::int16_t& green, std::int16_t& blue) {
    for (std::int16_t* component : {&red, &green, &blue})
        *component = std::clamp<std::int16_t>(*component, 0, 255);
}

// Derives the span of the world region from its code and centreLon, so both must be set first.
// Codes other than "0" and "1" take centreLon as the centre.
void SetWorldView(RegionEntry& world) {
    double centre = world.centreLon;
    if (world.code == u"0") {
        centre = 0;
    } else if (world.code == u"1") {
        centre = -75;
    }
    const WorldSpan span = WorldViewOf(centre);
    world.fromLon = span.fromLon;
    world.toLon = span.toLon;
    // Latitudes in the region run from 0 to 180 here, not from -90 to 90.
    world.fromLat = 0;
    world.toLat = 180;
}

// Needs the region settings already read, because the first requested view is copied from the
// world region that SetWorldView fills.
void PrepareProgramState(ProgramState& state) {
    RegionEntry& world = state.tables.regions[0];
    SetWorldView(world);
    platform().seedRandomFromClock();

    MapView& view = state.view;
    view.HiResMode = false;
    SetRequestedView(view, float(world.fromLon), float(world.fromLat), float(world.toLon),
                     float(world.toLat));

    FlightDialogState& flights = state.flights;
    flights.RandFlitResult.clear();
    flights.SeleFlitFSrvIndex = 0;
    flights.SeleDestAprtIndex = 0;
    state.flightDisplay.ShowFSrvFlit = true;
    // Start-up then sets the main window's check box tool tips from them.
    ResetDelimitations(state.delimitations);
}

bool ReadStartSettings(ProgramState& state, int& splashSeconds) {
    const QString& iniFile = state.paths.IniFile;
    splashSeconds = ReadSplashSeconds(iniFile);
    if (!ReadFontSettings(iniFile, state.tables.fonts)) return false;
    // Follows the reading at once, since the settings may name a font that is not installed or a
    // size out of range.
    ValidateFonts(state.tables.fonts, platform().installedFontFamilies());
    // Taken before the two colour readers below overwrite the tables, so it is worked out from the
    // colours as they were loaded.
    state.tables.dataObjectColors = ObjectColorsOf(state.tables);
    if (!ReadColorSettings(iniFile, state.tables.colors)) return false;
    if (!ReadFlightColorSettings(iniFile, state.tables.flightServices)) return false;
    if (!ReadRegionSettings(iniFile, state.tables.regions[0])) return false;
    ReadProgramSettings(state);
    PrepareProgramState(state);
    return true;
}

void WaitForSplashEnd(double start, int splashSeconds) {
    // Measured as time since the start, wrapped at midnight: a splash end that lies past
    // midnight is reached once, even when loading itself ran past midnight. A day is the
    // longest wait the clock can measure.
    const double seconds = std::min<double>(splashSeconds, kSecondsPerDay - 1);
    for (;;) {
        double elapsed = platform().secondsSinceMidnight() - start;
        // With a start at 86390 and the clock now at 5, the difference is -86385, and adding a day
        // gives the true 15 seconds.
        if (elapsed < 0) elapsed += kSecondsPerDay;
        if (elapsed >= seconds) return;
        // Keeps the windows painted and responding during the wait; the short sleep after it stops
        // the loop from taking a whole processor.
        platform().processEvents();
        QThread::msleep(10);
    }
}
