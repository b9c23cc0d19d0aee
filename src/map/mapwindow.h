#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "map/drawnmap.h"
#include "map/mapinteraction.h"
#include "map/viewhistory.h"

class Canvas;
class QHelpEvent;
class QImageCanvas;
class QScreen;
struct MapTiles;
struct MapView;

// The map window frmMap: paints a persistent image and nothing else. The owner supplies the
// redraw (the whole map, drawn into the canvas) and keeps the view, which the zoom
// commands, regions and export share.
class MapWindow : public QWidget {
    Q_OBJECT

  public:
    using RedrawFunction = std::function<void(Canvas&, MapView&)>;
    // The flights of the line under the mouse, as drawn.
    using LegTextFunction = std::function<QString(const std::vector<FlightLeg>&)>;
    using AirportTextFunction = std::function<QString(const AirportRecord&)>;

    MapWindow(MapView& view, const MapTiles& tiles, QWidget* parent = nullptr);
    ~MapWindow() override;

    // Draws the whole map into the canvas; called for every redraw.
    void setRedraw(RedrawFunction redraw);
    // The colour table whose ZOOM entry colours the rubber band; not owned.
    void setColorTable(const ColorTable* colors);
    // The tool tip of a flight leg under the mouse; without one, legs show none.
    void setLegText(LegTextFunction text);
    // The tool tip of an airport dot; without one, AirportTooltipText.
    void setAirportText(AirportTextFunction text);
    // The airport whose dot lies under a position in the window (pixels), as the tool tip
    // finds it; nullptr when there is none.
    const AirportRecord* airportAt(const QPoint& pixels) const;

    Canvas& canvas();
    QImageCanvas& imageCanvas();
    MapView& view() { return view_; }
    // What the last redraw drew; the redraw fills it, a tool tip asks it.
    DrawnMap& drawnMap() { return drawn_; }
    const ZoomBoxState& zoomBox() const { return box_; }
    // Window units per logical pixel (1440 / logical dpi).
    double twipsPerPixel() const;

  public slots:
    // What is drawn changed, the view did not: one redraw.
    void redraw();
    // The requested view changed (region, zoom): compute the viewport, then one redraw.
    void viewChanged();
    // The view before the current one, or the one left by going back; false when there is
    // none.
    bool goBack();
    bool goForward();

  signals:
    // Position under the mouse, inside the view only.
    void positionChanged(const QString& latText, const QString& lonText);
    // Right press on the map: show the popup menu here.
    void popupRequested(const QPoint& globalPos);
    // After each computed viewport: "12.50° Latitude / 25.00° Longitude".
    void mapSizeChanged(const QString& text);
    // After a view was recorded or left: whether there is a view to go back or forward to.
    void historyChanged(bool canGoBack, bool canGoForward);

  protected:
    // A tool tip names the airport whose dot lies under the mouse, else the flight leg nearest
    // to it; a change of screen or scale rebuilds the canvas.
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // The wheel zooms around the point under the mouse, the keys of mapkeys.h move and zoom.
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void computeViewport();
    // After every computed viewport: mapSizeChanged, and the view recorded for Back when it
    // is a new one (a window without area shows none).
    void viewportComputed();
    void showRecordedView(const std::optional<ViewBounds>& bounds);
    void carryOut(const MapMouseResult& result, const QPoint& globalPos);
    // The position under a resting mouse changes with the view: reported after each redraw.
    void reportCursorPosition();
    // The position under the mouse; positionChanged is false when it is off the map.
    MapMouseResult cursorPosition() const;
    // Follows the screen the window is on, so a change of its scale is seen.
    void followScreen();
    // A new canvas, viewport and redraw when the device pixel ratio or the dpi changed.
    void matchScreenScale();
    void showMapTip(QHelpEvent& help);
    // How far beside a dot or a leg the mouse may rest, in window units.
    float reach() const;
    QPointF toWindowUnits(const QPointF& pixels) const;
    Rgb zoomColor() const;

    MapView& view_;
    const MapTiles& tiles_;
    std::unique_ptr<QImageCanvas> canvas_;
    RedrawFunction redraw_;
    LegTextFunction legText_;
    AirportTextFunction airportText_;
    DrawnMap drawn_;
    const ColorTable* colors_ = nullptr;
    ZoomBoxState box_;
    ViewHistory history_;
    bool busy_ = false;
    QPointer<QScreen> screen_;
    // Wheel turns below one notch (120) add up, as high-resolution wheels send them.
    int wheelRemainder_ = 0;
};
