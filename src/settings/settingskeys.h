#pragma once

#include <QString>
#include <QStringView>
#include <array>

// The one catalogue of the settings file: every section, every fixed key and the default
// written when the key is missing. Code names a key only through these constants.

struct SettingKey {
    QStringView section;
    QStringView key;
    // Written when the key is missing; only meaningful when hasDefault.
    QStringView defaultValue;
    // False for keys read without a default (a missing key makes the read fail) and for keys
    // whose default is only known at run time (the main window's position and size).
    bool hasDefault = false;

    QString defaultText() const { return defaultValue.toString(); }
};

namespace keys {

namespace SplashWindow {
inline constexpr QStringView Section = u"SplashWindow";
// Written as default by the main window's load; start-up reads it without a default.
inline constexpr SettingKey SecondsToShow{Section, u"SecondsToShow", u"2", true};
}  // namespace SplashWindow

namespace MainWindow {
inline constexpr QStringView Section = u"MainWindow";
inline constexpr SettingKey Save{Section, u"Save", u"1", true};
inline constexpr SettingKey State{Section, u"State", u"0", true};
// Defaults: the window's current top "," left and width "," height.
inline constexpr SettingKey Position{Section, u"Position", {}, false};
inline constexpr SettingKey Size{Section, u"Size", {}, false};
}  // namespace MainWindow

// Dialog positions, top "," left in window units; read without a default.
namespace Windows {
inline constexpr QStringView Section = u"Windows";
inline constexpr SettingKey Save{Section, u"Save", u"1", true};
inline constexpr SettingKey UserSettings{Section, u"UserSettings", {}, false};
inline constexpr SettingKey MapSettings{Section, u"MapSettings", {}, false};
inline constexpr SettingKey ColorSettings{Section, u"ColorSettings", {}, false};
inline constexpr SettingKey DelimitAllAirport{Section, u"DelimitAllAirport", {}, false};
inline constexpr SettingKey DelimitDestination{Section, u"DelimitDestination", {}, false};
inline constexpr SettingKey RandomFlight{Section, u"RandomFlight", {}, false};
inline constexpr SettingKey SelectFlight{Section, u"SelectFlight", {}, false};
inline constexpr SettingKey SelectDestination{Section, u"SelectDestination", {}, false};
inline constexpr SettingKey HelpRevision{Section, u"HelpRevision", {}, false};
inline constexpr SettingKey HelpUseOfMouse{Section, u"HelpUseOfMouse", {}, false};
inline constexpr SettingKey HelpInfo{Section, u"HelpInfo", {}, false};
// The image export dialog (File > Export map image...).
inline constexpr SettingKey ExportMapImage{Section, u"ExportMapImage", {}, false};
// Flights > Find connections... and the route table window (Flights > Route table...).
inline constexpr SettingKey FindConnections{Section, u"FindConnections", {}, false};
inline constexpr SettingKey RouteTable{Section, u"RouteTable", {}, false};
}  // namespace Windows

namespace MenuEntryChecked {
inline constexpr QStringView Section = u"MenuEntryChecked";
inline constexpr SettingKey Save{Section, u"Save", u"0", true};
inline constexpr SettingKey ViewCentreOfMap{Section, u"ViewCentreOfMap", u"0", true};
inline constexpr SettingKey ViewRiver{Section, u"ViewRiver", u"0", true};
inline constexpr SettingKey ViewIntBoundary{Section, u"ViewIntBoundary", u"0", true};
inline constexpr SettingKey ViewAllAirport{Section, u"ViewAllAirport", u"0", true};
inline constexpr SettingKey ViewDestination{Section, u"ViewDestination", u"0", true};
inline constexpr SettingKey ShowAirport{Section, u"ShowAirport", u"1", true};
inline constexpr SettingKey ShowFlightnumber{Section, u"ShowFlightnumber", u"1", true};
inline constexpr SettingKey ShowLegnumber{Section, u"ShowLegnumber", u"0", true};
inline constexpr SettingKey ShowAircraftSymbol{Section, u"ShowAircraftSymbol", u"0", true};
// Views > Hide overlapping labels; off by default, so every shown airport has its label.
inline constexpr SettingKey ViewHideLabels{Section, u"ViewHideOverlappingLabels", u"0", true};
// Flights > Show legend; off by default.
inline constexpr SettingKey ShowLegend{Section, u"ShowFlightServiceLegend", u"0", true};
// Views > Draw shared legs apart; off by default, so legs are drawn where they lie.
inline constexpr SettingKey ViewSharedLegsApart{Section, u"ViewSharedLegsApart", u"0", true};
// Views > Great-circle routes; off by default, so legs are straight on the map.
inline constexpr SettingKey ViewGreatCircleRoutes{Section, u"ViewGreatCircleRoutes", u"0", true};

// The check marks in the order they are read at load and written at unload. Their defaults
// are also the check marks used when saving them is off.
inline constexpr std::array<SettingKey, 13> MenuKeys{
    ViewCentreOfMap,       ViewRiver,      ViewIntBoundary,  ViewAllAirport,
    ViewDestination,       ShowAirport,    ShowFlightnumber, ShowLegnumber,
    ShowAircraftSymbol,    ViewHideLabels, ShowLegend,       ViewSharedLegsApart,
    ViewGreatCircleRoutes,
};
}  // namespace MenuEntryChecked

// Keys of these three are the settings keys of the table rows (Fon_Entry, Col_Entry, the
// flight-service code); their defaults are the rows' values from the database.
namespace Fonts {
inline constexpr QStringView Section = u"Fonts";
}
namespace Colors {
inline constexpr QStringView Section = u"Colors";
}
namespace FlightColors {
inline constexpr QStringView Section = u"FlightColors";
}

namespace Region {
inline constexpr QStringView Section = u"Region";
inline constexpr SettingKey CentreWorld{Section, u"CentreWorld", u"1", true};
inline constexpr SettingKey CentreWorldAtLON{Section, u"CentreWorldAtLON", u"0", true};
}  // namespace Region

namespace Program {
inline constexpr QStringView Section = u"Program";
inline constexpr SettingKey RandomFlitHowMany{Section, u"RandomFlitHowMany", u"2", true};
inline constexpr SettingKey SeleDestCheckDest{Section, u"SeleDestCheckDest", u"1", true};
inline constexpr SettingKey SeleDestCheckStop{Section, u"SeleDestCheckStop", u"1", true};
inline constexpr SettingKey SeleDestCheckArr{Section, u"SeleDestCheckArr", u"1", true};
}  // namespace Program

// The revision file app_data/slmrev.ini has the same form; a missing key is written as
// "Unknown" when the revision dialog opens.
namespace RevSLM {
inline constexpr QStringView Section = u"RevSLM";
inline constexpr SettingKey RevSLMAll{Section, u"RevSLMAll", u"Unknown", true};
inline constexpr SettingKey RevSchdMain{Section, u"RevSchdMain", u"Unknown", true};
inline constexpr SettingKey RevSchdFSrv{Section, u"RevSchdFSrv", u"Unknown", true};
inline constexpr SettingKey RevStemAprt{Section, u"RevStemAprt", u"Unknown", true};
inline constexpr SettingKey RevSLMData{Section, u"RevSLMData", u"Unknown", true};
inline constexpr std::array<SettingKey, 5> RevisionKeys{RevSLMAll, RevSchdMain, RevSchdFSrv,
                                                        RevStemAprt, RevSLMData};
}  // namespace RevSLM

}  // namespace keys
