#pragma once

#include <QMainWindow>
#include <QSize>
#include <QString>

#include "app/mainactions.h"
#include "app/mainsettings.h"
#include "data/referencetables.h"
#include "dialogs/placeddialog.h"
#include "map/drawworld.h"

class AirportPopup;
class FindCommands;
class FlightCommands;
class NetworkDialogs;
class ViewCommands;
class MapWindow;
class QCheckBox;
class QFrame;
class QLabel;
class QToolBar;
class QToolButton;
struct ProgramState;

// frmMain: the frame with the menus, the tool strip picTool, the status strip picStat and
// the map window frmMap as its client area. Start-up creates it hidden and runs load(); it
// unloads once, on File > Quit, on closing the frame, or on the abort path of start-up. The
// constructor reads nothing of the program state (start-up makes the window while the data
// is still being read), load() does.
class MainWindow : public QMainWindow {
    Q_OBJECT

  public:
    explicit MainWindow(ProgramState& state, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The load handler: window and menu settings, check marks, region and flight-service
    // entries. Runs while the window is hidden.
    void load();
    // The unload handler: window state and check marks to the settings file, then the
    // databases closed. Runs at most once.
    void unload();
    bool isUnloaded() const { return unloaded_; }

    MapWindow& mapWindow() { return *map_; }
    const MainActions& actions() const { return actions_; }
    ViewCommands& viewCommands() { return *viewCommands_; }
    AirportPopup& airportPopup() { return *airportPopup_; }
    FindCommands& findCommands() { return *findCommands_; }
    NetworkDialogs& networkDialogs() { return *networkDialogs_; }
    QCheckBox& chkAprt() { return *chkAprt_; }
    QCheckBox& chkDest() { return *chkDest_; }

    // The layer switches and the check marks as the menus show them now.
    LayerSwitches layerSwitches() const;
    MenuChecks menuChecks() const;
    // What the map draws now: the program's tables with the layers and label options of the
    // check marks.
    MapScene mapScene() const;

    // The window's top, left, width and height in window units.
    WindowBox windowBox() const;
    // What a dialog opened over this window needs to place itself.
    DialogHost dialogHost() const;

    // The colour of the client area behind the map window.
    void setMapBackground(Rgb color);

    // Applies region row r (0 = the world view); a region without extent changes nothing.
    void applyRegion(int row);

    // The tool tips of chkAprt and chkDest: the descriptions of their delimitation sets.
    void updateDelimitationTips();

  public slots:
    // One redraw of the map, the view unchanged.
    void redrawMap();

  signals:
    // After each redraw of the whole map.
    void mapDrawn();

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildToolStrip();
    void buildStatusStrip();
    void connectCommands();
    void connectViewCommands();
    void connectMapWindow();
    enum class DelimitedLayer { AllAirports, Destinations };
    void connectDelimitationCommands();
    // Opens the delimitation dialog of one layer; after OK the tool tips follow, and the map
    // when the layer is shown.
    void openDelimitationDialog(DelimitedLayer layer);
    void applyWindowSettings(const MainWindowSettings& settings);
    void applyCheckMarks(const MenuChecks& checks);
    void setWindowBox(const WindowBox& box);
    void zoom(bool accepted);
    void onViewLayerCheckBox(QCheckBox* box, QAction* entry);
    void onViewLayerEntry(QAction* entry, QCheckBox* box);
    QToolButton* addToolButton(QToolBar* strip, const QString& name, const QIcon& icon,
                               const QString& tip, QAction* command);
    // The File and "?" dialogs and the image export (settingscommands.cpp).
    void connectSettingsCommands();
    void openMapSettings();
    void openColorSettings();
    void exportMapImage();
    // Print and preview of the current view (printcommands.cpp).
    void connectPrintCommands();
    void printMap();
    void previewPrint();
    QString printTitle() const;

    ProgramState& state_;
    MainActions actions_;
    MapWindow* map_ = nullptr;
    FlightCommands* flightCommands_ = nullptr;
    ViewCommands* viewCommands_ = nullptr;
    AirportPopup* airportPopup_ = nullptr;
    FindCommands* findCommands_ = nullptr;
    NetworkDialogs* networkDialogs_ = nullptr;
    QToolBar* picTool_ = nullptr;
    QCheckBox* chkAprt_ = nullptr;
    QCheckBox* chkDest_ = nullptr;
    QLabel* lblPosY_ = nullptr;
    QLabel* lblPosX_ = nullptr;
    QLabel* lblMapSize_ = nullptr;
    QLabel* lblMessage_ = nullptr;  // what the last command did, such as where it saved the map
    QString loadingMarker_;         // "loading" while load() runs; the check box handlers test it
    bool unloaded_ = false;
    // The last export's file and chosen size (empty: the window's size), for the next one.
    QString exportFile_;
    QSize exportSize_;
};
