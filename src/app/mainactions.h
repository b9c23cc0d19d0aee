#pragma once

#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;
struct ReferenceTables;

// The entries of the menus of the main window. Every entry is a parent-owned QAction whose
// object name is its control name, so that each one can be found by name.

// The Flights menu and its twin in the popup menu carry the same entries.
struct FlightMenuActions {
    QMenu* menu = nullptr;
    QAction* aprt = nullptr;    // Show airports
    QAction* flNr = nullptr;    // Show flightnumbers
    QAction* legNr = nullptr;   // Show legnumbers for flights
    QAction* symb = nullptr;    // Show aircraft symbols
    QAction* legend = nullptr;  // Show legend
    QAction* none = nullptr;    // Clear all flights
    QAction* sep1 = nullptr;
    QAction* sele = nullptr;  // Show selected flights
    QAction* randFlit = nullptr;
    QAction* seleFlit = nullptr;
    QAction* seleDest = nullptr;
    QAction* sep2 = nullptr;
    // Item 0 "Show all flights", items 1..FSrvCount one per flight service.
    std::vector<QAction*> fsrv;
};

struct MainActions {
    QMenu* fileMenu = nullptr;
    QAction* fileUserSett = nullptr;
    QAction* fileMapSett = nullptr;
    QAction* fileColoSett = nullptr;
    QAction* fileExport = nullptr;  // Export map image... (Ctrl+E)
    QAction* filePrint = nullptr;   // Print... (Ctrl+P)
    QAction* filePrintPreview = nullptr;
    QAction* fileQuit = nullptr;

    QMenu* zoomMenu = nullptr;
    QAction* zoomIn = nullptr;
    QAction* zoomIn2 = nullptr;
    QAction* zoomReset = nullptr;
    QAction* zoomOut2 = nullptr;
    QAction* zoomOut = nullptr;
    QAction* zoomFit = nullptr;      // Fit to shown flights
    QAction* zoomBack = nullptr;     // Back (Alt+Left): the view before
    QAction* zoomForward = nullptr;  // Forward (Alt+Right)

    QMenu* viewMenu = nullptr;
    QAction* viewCentr = nullptr;
    QAction* viewRiver = nullptr;
    QAction* viewIBound = nullptr;
    QAction* viewAprt = nullptr;
    QAction* viewDest = nullptr;
    QAction* viewHideLabels = nullptr;
    QAction* viewLegsApart = nullptr;
    QAction* viewGreatCircles = nullptr;
    QAction* viewAprtDeli = nullptr;
    QAction* viewDestDeli = nullptr;

    QMenu* regionMenu = nullptr;
    QAction* regWorld = nullptr;
    // Item 0 is the separator, visible only when there are regions; items 1..RegionCount.
    std::vector<QAction*> regPart;

    FlightMenuActions flit;  // "&Flights" (mnuFlit…)
    // After the flight-service entries of the Flights menu, which they join at load.
    QAction* flitConn = nullptr;    // Find connections...
    QAction* flitRoutes = nullptr;  // Route table... (Ctrl+T)
    FlightMenuActions popFlit;      // "Popup" (mnuPop, mnuPopFlit…)

    QMenu* helpMenu = nullptr;
    QAction* helpRev = nullptr;
    QAction* helpMous = nullptr;
    QAction* helpInfo = nullptr;
};

// One small builder per menu; the entries get their captions, access keys, check marks and
// names, not their behaviour.
void BuildFileMenu(QMenuBar& bar, MainActions& actions);
void BuildZoomMenu(QMenuBar& bar, MainActions& actions);
void BuildViewMenu(QMenuBar& bar, MainActions& actions);
void BuildRegionMenu(QMenuBar& bar, MainActions& actions);
void BuildFlightMenu(QMenuBar& bar, MainActions& actions);
void BuildHelpMenu(QMenuBar& bar, MainActions& actions);
// The popup menu mnuPop, owned by parent and never shown in the menu bar.
void BuildPopupMenu(QWidget& parent, MainActions& actions);

// Load steps 12 and 13: the region entries and the flight-service entries of both menus.
void AddRegionEntries(MainActions& actions, const ReferenceTables& tables);
void AddFlightServiceEntries(FlightMenuActions& menu, const ReferenceTables& tables);
// The network entries of the Flights menu, after its flight-service entries.
void AddNetworkEntries(MainActions& actions);
