/*
 * Assembles the main window around the shared ProgramState: menus, tool strip, status strip and
 * map, and connects their actions to view changes and redraws. A command changes the view or a
 * check mark and then tells the map window, whose redraw callback builds a fresh scene from the
 * current marks and draws it. The check marks live in the menu actions, and the two layer check
 * boxes mirror them. The constructor makes a window with fixed menus; load() then applies the
 * stored settings and adds the table-driven entries, and unload() saves and closes the databases
 * once.
 */
#include "app/mainwindow.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <cmath>

#include "app/airportpopup.h"
#include "app/artwork.h"
#include "app/findcommands.h"
#include "app/flightcommands.h"
#include "app/mapredraw.h"
#include "app/networkdialogs.h"
#include "app/programstate.h"
#include "app/viewcommands.h"
#include "app/windowplacement.h"
#include "map/mapview.h"
#include "map/mapwindow.h"

namespace {

// Design sizes of the status strip boxes, in window units.
constexpr int kPosBoxWidth = 2190;
constexpr int kMapSizeBoxWidth = 2760;

// The layout is installed here because label() adds to it without testing for one; a box passed to
// label() must come from this function.
QFrame* framedBox(QWidget* parent, const QString& name, int minimumWidth) {
    auto* box = new QFrame(parent);
    box->setObjectName(name);
    box->setFrameShape(QFrame::Panel);
    box->setFrameShadow(QFrame::Sunken);
    box->setMinimumWidth(minimumWidth);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(4, 1, 4, 1);
    layout->setSpacing(8);
    return box;
}

QLabel* label(QFrame* box, const QString& name) {
    auto* text = new QLabel(box);
    text->setObjectName(name);
    box->layout()->addWidget(text);
    return text;
}

// An empty widget of fixed width, in pixels, makes the gap between groups of controls.
void spacer(QToolBar* strip, int width) {
    auto* gap = new QWidget(strip);
    gap->setFixedWidth(width);
    strip->addWidget(gap);
}

}  // namespace

// The order of the steps matters. The menus come first because the tool strip and the connect
// functions use the action pointers they store, and the map must exist before connectMapWindow.
MainWindow::MainWindow(ProgramState& state, QWidget* parent) : QMainWindow(parent), state_(state) {
    setObjectName(QStringLiteral("frmMain"));
    // The window icon comes from start-up, painted on a worker meanwhile.
    setContextMenuPolicy(Qt::PreventContextMenu);

    QMenuBar& bar = *menuBar();
    BuildFileMenu(bar, actions_);
    BuildZoomMenu(bar, actions_);
    BuildViewMenu(bar, actions_);
    BuildRegionMenu(bar, actions_);
    BuildFlightMenu(bar, actions_);
    BuildHelpMenu(bar, actions_);
    BuildPopupMenu(*this, actions_);

    buildToolStrip();
    buildStatusStrip();

    // The client area shows the map background colour wherever the map window does not
    // cover it yet.
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("mdiClient"));
    client->setAutoFillBackground(true);
    auto* clientLayout = new QHBoxLayout(client);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    map_ = new MapWindow(state_.view, state_.tiles, client);
    map_->setObjectName(QStringLiteral("frmMap"));
    clientLayout->addWidget(map_);
    setCentralWidget(client);
    // The map has the keyboard focus from the start.
    map_->setFocus();

    connectCommands();
    connectViewCommands();
    connectMapWindow();
    // FlightCommands comes first because the popup, find and network helpers are given a reference
    // to it. ViewCommands must exist before the map is first drawn, since the redraw callback set
    // in connectMapWindow calls it.
    flightCommands_ = new FlightCommands(*this, state_);
    viewCommands_ = new ViewCommands(*this, state_);
    airportPopup_ = new AirportPopup(*this, state_, *flightCommands_);
    findCommands_ = new FindCommands(*this, *picTool_, state_, *flightCommands_);
    networkDialogs_ = new NetworkDialogs(*this, state_, *flightCommands_);
    connectSettingsCommands();
    connectPrintCommands();
    connectDelimitationCommands();

    // Without a primary screen a 1024 × 768 area is assumed, so that the window still gets a
    // sensible box. load() may replace this box with the stored one.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const WindowBox box = InitialWindowBox(area.left(), area.top(), area.width(), area.height(),
                                           1440.0 / logicalDpiX());
    setWindowBox(box);
}

MainWindow::~MainWindow() = default;

void MainWindow::buildToolStrip() {
    picTool_ = new QToolBar(this);
    picTool_->setObjectName(QStringLiteral("picTool"));
    picTool_->setMovable(false);
    picTool_->setFloatable(false);
    picTool_->setIconSize(QSize(20, 20));
    // Qt offers this action as a way to hide a toolbar; making it invisible keeps it out of menus.
    picTool_->toggleViewAction()->setVisible(false);
    addToolBar(Qt::TopToolBarArea, picTool_);

    const MainActions& a = actions_;
    addToolButton(picTool_, QStringLiteral("cmdZoomIn"), MakeToolIcon(ToolIcon::ZoomIn),
                  QStringLiteral("Zoom in"), a.zoomIn);
    addToolButton(picTool_, QStringLiteral("cmdZoomIn2"), MakeToolIcon(ToolIcon::ZoomIn2),
                  QStringLiteral("Zoom in (more)"), a.zoomIn2);
    addToolButton(picTool_, QStringLiteral("cmdZoomReset"), MakeToolIcon(ToolIcon::ZoomReset),
                  QStringLiteral("Reset zoom"), a.zoomReset);
    addToolButton(picTool_, QStringLiteral("cmdZoomOut2"), MakeToolIcon(ToolIcon::ZoomOut2),
                  QStringLiteral("Zoom out (more)"), a.zoomOut2);
    addToolButton(picTool_, QStringLiteral("cmdZoomOut"), MakeToolIcon(ToolIcon::ZoomOut),
                  QStringLiteral("Zoom out"), a.zoomOut);
    spacer(picTool_, 20);

    chkAprt_ = new QCheckBox(QStringLiteral("All airports"), picTool_);
    chkAprt_->setObjectName(QStringLiteral("chkAprt"));
    picTool_->addWidget(chkAprt_);
    spacer(picTool_, 12);
    chkDest_ = new QCheckBox(QStringLiteral("VMA destinations"), picTool_);
    chkDest_->setObjectName(QStringLiteral("chkDest"));
    picTool_->addWidget(chkDest_);
    spacer(picTool_, 12);
    // The filter lets eventFilter see right clicks on the two boxes, which open the delimitation
    // dialogs.
    chkAprt_->installEventFilter(this);
    chkDest_->installEventFilter(this);
    // The arrow and zoom keys go to the map: the layer check boxes take the focus only by
    // Tab, not by a click.
    for (QCheckBox* box : {chkAprt_, chkDest_}) box->setFocusPolicy(Qt::TabFocus);

    addToolButton(picTool_, QStringLiteral("cmdRandFlit"), MakeToolIcon(ToolIcon::RandFlit),
                  QStringLiteral("Random flight(s)"), a.flit.randFlit);
    addToolButton(picTool_, QStringLiteral("cmdSeleFlit"), MakeToolIcon(ToolIcon::SeleFlit),
                  QStringLiteral("Select flight(s)"), a.flit.seleFlit);
    addToolButton(picTool_, QStringLiteral("cmdSeleDest"), MakeToolIcon(ToolIcon::SeleDest),
                  QStringLiteral("Select destination"), a.flit.seleDest);
}

// Makes a button that is a second face of a menu action: a click triggers the action, so menu and
// strip run the same command, and the button follows the action's enabled state. The action must
// outlive the call and not be null.
QToolButton* MainWindow::addToolButton(QToolBar* strip, const QString& name, const QIcon& icon,
                                       const QString& tip, QAction* command) {
    auto* button = new QToolButton(strip);
    button->setObjectName(name);
    button->setIcon(icon);
    button->setToolTip(tip);
    // The icon says nothing to a screen reader.
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    // enabledChanged reports later changes only, so the starting state has to be copied by hand.
    button->setEnabled(command->isEnabled());
    connect(button, &QToolButton::clicked, command, &QAction::trigger);
    connect(command, &QAction::enabledChanged, button, &QToolButton::setEnabled);
    strip->addWidget(button);
    return button;
}

void MainWindow::buildStatusStrip() {
    auto* strip = new QStatusBar(this);
    strip->setObjectName(QStringLiteral("picStat"));
    strip->setSizeGripEnabled(true);
    setStatusBar(strip);

    // A twip is 1/1440 inch. At 96 dpi a pixel is 15 twips, so the position box of 2190 becomes
    // 146 pixels wide.
    const double twips = 1440.0 / logicalDpiX();
    QFrame* shpPos = framedBox(strip, QStringLiteral("shpPos"), int(kPosBoxWidth / twips));
    lblPosY_ = label(shpPos, QStringLiteral("lblPosY"));
    lblPosX_ = label(shpPos, QStringLiteral("lblPosX"));
    strip->addWidget(shpPos);

    QFrame* shpMapSize =
        framedBox(strip, QStringLiteral("shpMapSize"), int(kMapSizeBoxWidth / twips));
    lblMapSize_ = label(shpMapSize, QStringLiteral("lblMapSize"));
    strip->addWidget(shpMapSize);

    lblMessage_ = new QLabel(strip);
    lblMessage_->setObjectName(QStringLiteral("lblMessage"));
    // A long file name is cut off at the right, never squeezes the position boxes.
    lblMessage_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The stretch factor gives the message the width that the two boxes leave over.
    strip->addWidget(lblMessage_, 1);
}

void MainWindow::connectCommands() {
    MainActions& a = actions_;
    // Quitting goes through close() and so through closeEvent, which saves the settings, just as
    // the window's own close button does.
    connect(a.fileQuit, &QAction::triggered, this, &QWidget::close);

    connect(a.zoomIn, &QAction::triggered, this,
            [this] { zoom(ZoomIn(state_.view, state_.tiles, 20)); });
    connect(a.zoomIn2, &QAction::triggered, this,
            [this] { zoom(ZoomIn(state_.view, state_.tiles, 50)); });
    // The reset does not depend on a result, so the map is told of the change unconditionally,
    // unlike the zoom steps, which pass on what ZoomIn or ZoomOut returns.
    connect(a.zoomReset, &QAction::triggered, this, [this] {
        ZoomReset(state_.view, state_.tiles);
        zoom(true);
    });
    connect(a.zoomOut2, &QAction::triggered, this,
            [this] { zoom(ZoomOut(state_.view, state_.tiles, 50)); });
    connect(a.zoomOut, &QAction::triggered, this,
            [this] { zoom(ZoomOut(state_.view, state_.tiles, 20)); });

    // Row 0 is the world row. The other rows are connected in load(), when their entries exist.
    connect(a.regWorld, &QAction::triggered, this, [this] { applyRegion(0); });
}

void MainWindow::connectViewCommands() {
    MainActions& a = actions_;
    // A redraw is enough for these switches, because mapScene reads their marks afresh each time.
    // The airport and destination layers need more, since each also has a check box to keep in
    // step.
    for (QAction* layer : {a.viewCentr, a.viewRiver, a.viewIBound, a.viewHideLabels,
                           a.viewLegsApart, a.viewGreatCircles})
        connect(layer, &QAction::triggered, this, &MainWindow::redrawMap);
    connect(a.viewAprt, &QAction::triggered, this,
            [this] { onViewLayerEntry(actions_.viewAprt, chkAprt_); });
    connect(a.viewDest, &QAction::triggered, this,
            [this] { onViewLayerEntry(actions_.viewDest, chkDest_); });
    // clicked comes only from the user, so setting a box from code never redraws.
    connect(chkAprt_, &QCheckBox::clicked, this,
            [this] { onViewLayerCheckBox(chkAprt_, actions_.viewAprt); });
    connect(chkDest_, &QCheckBox::clicked, this,
            [this] { onViewLayerCheckBox(chkDest_, actions_.viewDest); });
}

void MainWindow::connectMapWindow() {
    // The map window gets the address of the table, so the table must stay in place while the map
    // uses it.
    map_->setColorTable(&state_.tables.colors);
    // lastFailure belongs to the callback itself and keeps its value from one redraw to the next,
    // which is why the lambda is mutable.
    map_->setRedraw([this, lastFailure = QString()](Canvas& canvas, MapView& view) mutable {
        // Must come before mapScene(), which asks viewCommands_ for the ring to draw; otherwise a
        // ring due to be dropped could still enter the scene.
        viewCommands_->dropRingIfMoved(view);
        DrawProgramMap(canvas, view, mapScene(), &map_->drawnMap(), lastFailure);
        emit mapDrawn();
    });
    connect(map_, &MapWindow::positionChanged, this,
            [this](const QString& latText, const QString& lonText) {
                lblPosY_->setText(latText);
                lblPosX_->setText(lonText);
            });
    connect(map_, &MapWindow::mapSizeChanged, lblMapSize_, &QLabel::setText);
    connect(map_, &MapWindow::popupRequested, this, [this](const QPoint& globalPos) {
        // airportAt expects a position within the map widget, while the menus below open at the
        // global one.
        const AirportRecord* airport = map_->airportAt(map_->mapFromGlobal(globalPos));
        // The airport menu needs both an airport under the pointer and a loaded network. If either
        // is absent, the general flight menu opens instead.
        if (airport && state_.network)
            airportPopup_->popup(*airport, globalPos);
        else
            actions_.popFlit.menu->popup(globalPos);
    });
}

void MainWindow::onViewLayerEntry(QAction* entry, QCheckBox* box) {
    // The entry has already inverted its own check mark.
    box->setChecked(entry->isChecked());
    redrawMap();
}

void MainWindow::onViewLayerCheckBox(QCheckBox* box, QAction* entry) {
    // load() holds this marker while it sets up the window, and the handler does nothing during
    // that time.
    if (loadingMarker_ == u"loading") return;
    // setChecked on the action emits toggled but not triggered, so onViewLayerEntry is not run in
    // turn.
    entry->setChecked(box->isChecked());
    redrawMap();
}

// accepted is the result of a zoom step; on false the map window is not notified and keeps its
// picture.
void MainWindow::zoom(bool accepted) {
    if (accepted) map_->viewChanged();
}

void MainWindow::redrawMap() { map_->redraw(); }

void MainWindow::setMapBackground(Rgb color) {
    QWidget* client = centralWidget();
    // Works on a copy of the palette so that the other colour roles are kept. The colour shows
    // because the client widget was set to fill its own background.
    QPalette palette = client->palette();
    palette.setColor(QPalette::Window, QColor(color.red, color.green, color.blue));
    client->setPalette(palette);
}

void MainWindow::applyRegion(int row) {
    // regionCount() itself is a valid row because row 0 is the world: with five regions, rows 0 to
    // 5 are accepted, while -1 and 6 do nothing.
    if (row < 0 || row > state_.tables.regionCount()) return;
    if (RequestRegion(state_.view, state_.tables.regions[static_cast<std::size_t>(row)]))
        map_->viewChanged();
}

LayerSwitches MainWindow::layerSwitches() const {
    return LayerSwitchesOf(menuChecks(), state_.paths);
}

MapScene MainWindow::mapScene() const {
    // The marks are read once, so layers, labels and route style in one scene come from the same
    // snapshot.
    const MenuChecks checks = menuChecks();
    MapScene scene =
        ProgramScene(state_, LayerSwitchesOf(checks, state_.paths), LabelOptionsOf(checks));
    scene.flights.greatCircleRoutes = checks[kCheckViewGreatCircleRoutes];
    scene.ring = viewCommands_->ringFor(state_.view);
    return scene;
}

// The flight marks come from the bar menu alone. A change made in the popup counts here only once
// it has been copied to the bar entry. A new MenuCheck value needs a line here and in
// applyCheckMarks, or it stays false.
MenuChecks MainWindow::menuChecks() const {
    const MainActions& a = actions_;
    MenuChecks checks{};
    checks[kCheckViewCentreOfMap] = a.viewCentr->isChecked();
    checks[kCheckViewRiver] = a.viewRiver->isChecked();
    checks[kCheckViewIntBoundary] = a.viewIBound->isChecked();
    checks[kCheckViewAllAirport] = a.viewAprt->isChecked();
    checks[kCheckViewDestination] = a.viewDest->isChecked();
    checks[kCheckShowAirport] = a.flit.aprt->isChecked();
    checks[kCheckShowFlightnumber] = a.flit.flNr->isChecked();
    checks[kCheckShowLegnumber] = a.flit.legNr->isChecked();
    checks[kCheckShowAircraftSymbol] = a.flit.symb->isChecked();
    checks[kCheckViewHideLabels] = a.viewHideLabels->isChecked();
    checks[kCheckShowLegend] = a.flit.legend->isChecked();
    checks[kCheckViewSharedLegsApart] = a.viewLegsApart->isChecked();
    checks[kCheckViewGreatCircleRoutes] = a.viewGreatCircles->isChecked();
    return checks;
}

// The inverse of setWindowBox. pos() includes the window frame while width() and height() do not,
// which matches move() and resize() there. At 96 dpi a window at x 100, y 40 gives left 1500 and
// top 600; note that WindowBox takes top first.
WindowBox MainWindow::windowBox() const {
    const double twipsX = 1440.0 / logicalDpiX();
    const double twipsY = 1440.0 / logicalDpiY();
    const QPoint topLeft = pos();
    return WindowBox{int(std::lround(topLeft.y() * twipsY)), int(std::lround(topLeft.x() * twipsX)),
                     int(std::lround(width() * twipsX)), int(std::lround(height() * twipsY))};
}

DialogHost MainWindow::dialogHost() const {
    const WindowBox box = windowBox();
    // The save options go out as a pointer, so a dialog sees their current values. WindowGeometry
    // takes left before top, the reverse of WindowBox.
    return DialogHost{state_.paths.IniFile, &state_.saveOptions,
                      WindowGeometry{box.left, box.top, box.width, box.height}};
}

// Call once, after the constructor and with the tables filled: the Add functions append to the
// menus, so a second run would double the entries and their connections.
void MainWindow::load() {
    loadingMarker_ = QStringLiteral("loading");
    const MainWindowSettings settings =
        ReadMainWindowSettings(state_.paths.IniFile, windowBox(), state_.saveOptions);
    // ReadMainWindowSettings has just set this flag, so the test cannot move above it. With the
    // flag off, the window keeps the box from the constructor.
    if (state_.saveOptions.mainWindow) applyWindowSettings(settings);
    setWindowTitle(QStringLiteral("Skyloom"));
    applyCheckMarks(settings.checks);
    AddRegionEntries(actions_, state_.tables);
    for (QAction* region : actions_.regPart) {
        // Element 0 of regPart is the separator, which has no command. For the rest, row is
        // captured by value, so each connection keeps its own number.
        if (region->isSeparator()) continue;
        const int row = region->data().toInt();
        connect(region, &QAction::triggered, this, [this, row] { applyRegion(row); });
    }
    // The services go in before AddNetworkEntries, which puts its commands at the end of the bar
    // menu.
    AddFlightServiceEntries(actions_.flit, state_.tables);
    AddFlightServiceEntries(actions_.popFlit, state_.tables);
    AddNetworkEntries(actions_);
    flightCommands_->load();
    findCommands_->load();
    loadingMarker_.clear();
}

void MainWindow::applyWindowSettings(const MainWindowSettings& settings) {
    switch (settings.state) {
        case WindowState::Maximised:
            // The stored box is not applied here, so the box set by the constructor remains the
            // size to restore to.
            setWindowState(Qt::WindowMaximized);
            break;
        case WindowState::Minimised:
            // A window restored minimised would not be seen at all.
        case WindowState::Normal:
            setWindowBox(settings.box);
            break;
    }
}

void MainWindow::setWindowBox(const WindowBox& box) {
    const double twipsX = 1440.0 / logicalDpiX();
    const double twipsY = 1440.0 / logicalDpiY();
    // Converts twips back to pixels, axis by axis: 10410 × 7650 at 96 dpi becomes 694 × 510.
    // PlaceOnDesktop then has the last word on position and size.
    const QRect wanted(int(std::lround(box.left / twipsX)), int(std::lround(box.top / twipsY)),
                       int(std::lround(box.width / twipsX)), int(std::lround(box.height / twipsY)));
    const QRect placed = PlaceOnDesktop(wanted);
    move(placed.topLeft());
    resize(placed.size());
}

// Setting marks from code emits neither triggered on the actions nor clicked on the boxes, so no
// redraw starts from here.
void MainWindow::applyCheckMarks(const MenuChecks& checks) {
    MainActions& a = actions_;
    a.viewCentr->setChecked(checks[kCheckViewCentreOfMap]);
    // Without the river database the entry is greyed out and stays unchecked as it was built,
    // whatever mark was stored. The boundaries below follow the same rule.
    if (state_.paths.RiverDbPresent) {
        a.viewRiver->setChecked(checks[kCheckViewRiver]);
    } else {
        a.viewRiver->setEnabled(false);
    }
    if (state_.paths.IBoundDbPresent) {
        a.viewIBound->setChecked(checks[kCheckViewIntBoundary]);
    } else {
        a.viewIBound->setEnabled(false);
    }
    a.viewAprt->setChecked(checks[kCheckViewAllAirport]);
    a.viewDest->setChecked(checks[kCheckViewDestination]);
    a.viewHideLabels->setChecked(checks[kCheckViewHideLabels]);
    a.viewLegsApart->setChecked(checks[kCheckViewSharedLegsApart]);
    a.viewGreatCircles->setChecked(checks[kCheckViewGreatCircleRoutes]);
    // The boxes are set explicitly because they follow the menu entries only when the user
    // triggers one.
    chkAprt_->setChecked(checks[kCheckViewAllAirport]);
    chkDest_->setChecked(checks[kCheckViewDestination]);
    // Both flight menus get the same marks, so they agree from the start.
    for (FlightMenuActions* flights : {&a.flit, &a.popFlit}) {
        flights->aprt->setChecked(checks[kCheckShowAirport]);
        flights->flNr->setChecked(checks[kCheckShowFlightnumber]);
        flights->legNr->setChecked(checks[kCheckShowLegnumber]);
        flights->symb->setChecked(checks[kCheckShowAircraftSymbol]);
        flights->legend->setChecked(checks[kCheckShowLegend]);
    }
}

void MainWindow::unload() {
    if (unloaded_) return;
    // Set before the work begins, so that a repeated or nested call writes nothing and does not
    // close the databases again.
    unloaded_ = true;
    WriteMainWindowSettings(state_.paths.IniFile, state_.saveOptions,
                            WindowStateAtExit(windowState()), windowBox(), menuChecks());
    CloseProgramDatabases(state_);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    unload();
    event->accept();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // The type is tested first, which makes the cast to QMouseEvent valid.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        QAction* dialog = nullptr;
        if (watched == chkAprt_) dialog = actions_.viewAprtDeli;
        if (watched == chkDest_) dialog = actions_.viewDestDeli;
        if (dialog) {
            // A disabled entry opens nothing, yet the click is still consumed: returning true
            // keeps it from reaching the check box. Other events go on to the base class.
            if (dialog->isEnabled()) dialog->trigger();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
