/*
 * Shows the map as a ready-drawn image and turns Qt events into changes of the view. Whether the
 * window is resized, the wheel turned, a key pressed or the mouse used, a changed view takes the
 * same path: the viewport is computed, viewportComputed() announces it and records it in the
 * history, and redraw() has the callback draw into the canvas. Painting then just copies the
 * canvas image. The rubber band state is shared by the mouse handlers, and while a drag is active
 * the wheel, the map keys and the history steps are held back.
 */
#include "map/mapwindow.h"

#include <QApplication>
#include <QCursor>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QToolTip>
#include <QWheelEvent>
#include <cstdlib>

#include "map/airporttable.h"
#include "map/mapkeys.h"
#include "map/mapview.h"
#include "map/qimagecanvas.h"

namespace {

// Buttons other than these three are dropped, so pressing an extra mouse button reaches the map
// code as 0.
MapMouseButtons ToMapButtons(Qt::MouseButtons buttons) {
    MapMouseButtons result = 0;
    if (buttons & Qt::LeftButton) result |= kMouseLeft;
    if (buttons & Qt::RightButton) result |= kMouseRight;
    if (buttons & Qt::MiddleButton) result |= kMouseMiddle;
    return result;
}

}  // namespace

MapWindow::MapWindow(MapView& view, const MapTiles& tiles, QWidget* parent)
    : QWidget(parent), view_(view), tiles_(tiles) {
    setObjectName(QStringLiteral("frmMap"));
    // Qt no longer clears the background before a paint, so paintEvent() has to fill the area
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, moves would arrive only while a button is held, and the position texts
    // would stand still otherwise.
    setMouseTracking(true);
    setFocusPolicy(Qt::WheelFocus);
    canvas_ = std::make_unique<QImageCanvas>(size(), devicePixelRatioF(), logicalDpiX());
    // One override cursor covers the map window and the main window alike. None for the
    // redraw that comes before the window shows: nobody sees it, and fetching the busy
    // shape from the cursor theme held up the first map.
    canvas_->setBusyPointerHandler([this](bool on) {
        // Override cursors are stacked, so each set needs exactly one restore. Ignoring a repeated
        // state keeps them paired, and an "on" skipped while hidden leaves busy_ false, so its
        // "off" is skipped too.
        if (on == busy_ || (on && !isVisible())) return;
        busy_ = on;
        if (on)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    });
}

MapWindow::~MapWindow() {
    // An override cursor belongs to the application, not to this widget: left set, the wait cursor
    // would outlive the window.
    if (busy_) QApplication::restoreOverrideCursor();
}

void MapWindow::setRedraw(RedrawFunction redraw) { redraw_ = std::move(redraw); }

// Only the pointer is kept, so the table must stay alive while it is set here; with null the
// rubber band is white.
void MapWindow::setColorTable(const ColorTable* colors) { colors_ = colors; }

void MapWindow::setLegText(LegTextFunction text) { legText_ = std::move(text); }

void MapWindow::setAirportText(AirportTextFunction text) { airportText_ = std::move(text); }

Canvas& MapWindow::canvas() { return *canvas_; }

QImageCanvas& MapWindow::imageCanvas() { return *canvas_; }

double MapWindow::twipsPerPixel() const { return canvas_->twipsPerPixel(); }

QPointF MapWindow::toWindowUnits(const QPointF& pixels) const { return pixels * twipsPerPixel(); }

void MapWindow::redraw() {
    if (redraw_) redraw_(*canvas_, view_);
    // The redraw wiped any rubber band, so a drag in progress must not erase it again.
    box_.ZoomBoxDrawn = false;
    update();
    // The mouse may not have moved, but the same pixel can now lie over another map point.
    reportCursorPosition();
}

// Asks for the global mouse position instead of relying on an event, so it also works after a
// redraw that no mouse event caused. Off the widget the result is empty, with positionChanged
// false.
MapMouseResult MapWindow::cursorPosition() const {
    const QPoint local = mapFromGlobal(QCursor::pos());
    if (!rect().contains(local)) return MapMouseResult{};
    const QPointF at = toWindowUnits(QPointF(local));
    return MapPositionAt(view_, float(at.x()), float(at.y()));
}

void MapWindow::reportCursorPosition() {
    const MapMouseResult result = cursorPosition();
    if (result.positionChanged) emit positionChanged(result.latText, result.lonText);
}

bool MapWindow::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        showMapTip(*static_cast<QHelpEvent*>(event));
        return true;
    }
    // The base class handles the event first, so the scale is compared after Qt's own handling of
    // the screen change.
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::ScreenChangeInternal) {
        followScreen();
        matchScreenScale();
    }
    return handled;
}

void MapWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    followScreen();
    matchScreenScale();
}

void MapWindow::followScreen() {
    QScreen* now = screen();
    // Comes here on every show; without this return each one would add another pair of
    // connections, and one signal would run matchScreenScale() several times.
    if (now == screen_) return;
    if (screen_) disconnect(screen_, nullptr, this, nullptr);
    screen_ = now;
    if (!now) return;
    // The device pixel ratio is announced with the physical dpi.
    connect(now, &QScreen::physicalDotsPerInchChanged, this, &MapWindow::matchScreenScale);
    connect(now, &QScreen::logicalDotsPerInchChanged, this, &MapWindow::matchScreenScale);
}

void MapWindow::matchScreenScale() {
    const double ratio = devicePixelRatioF();
    const double dpi = logicalDpiX();
    // Several signals and events can report the same change; the calls after the first end here
    // without a redraw.
    if (ratio == canvas_->devicePixelRatio() && dpi == canvas_->logicalDpi()) return;
    // The order matters: the window size is read from the resized canvas, the viewport is fitted
    // to that size, and the redraw uses both.
    canvas_->resize(size(), ratio, dpi);
    ReadMapWindowSize(view_, canvas_->width(), canvas_->height());
    computeViewport();
    redraw();
}

void MapWindow::viewChanged() {
    computeViewport();
    redraw();
    // A position shown for a mouse off the map belonged to the old view.
    if (!cursorPosition().positionChanged) emit positionChanged(QString(), QString());
}

void MapWindow::computeViewport() {
    ComputeViewport(view_, tiles_);
    viewportComputed();
}

void MapWindow::viewportComputed() {
    if (view_.MapWidth < 1 || view_.MapHeight < 1) return;
    emit mapSizeChanged(MapSizeText(view_));
    // The flags are compared before and after the view is recorded, so historyChanged goes out
    // only when going back or forward becomes possible or impossible.
    const bool couldGoBack = history_.canGoBack();
    const bool couldGoForward = history_.canGoForward();
    history_.show(RequestedViewOf(view_));
    if (history_.canGoBack() != couldGoBack || history_.canGoForward() != couldGoForward)
        emit historyChanged(history_.canGoBack(), history_.canGoForward());
}

bool MapWindow::goBack() {
    // A drag keeps its press point in window units, which would mean another place on the map once
    // the view changed under it.
    if (box_.ZoomBoxActive) return false;
    const std::optional<ViewBounds> previous = history_.goBack();
    showRecordedView(previous);
    return previous.has_value();
}

bool MapWindow::goForward() {
    if (box_.ZoomBoxActive) return false;
    const std::optional<ViewBounds> next = history_.goForward();
    showRecordedView(next);
    return next.has_value();
}

void MapWindow::showRecordedView(const std::optional<ViewBounds>& bounds) {
    if (!bounds) return;
    RequestView(view_, *bounds);
    // The history has already moved in goBack() or goForward(), so the comparison in
    // viewportComputed() cannot notice that step; it is announced here.
    emit historyChanged(history_.canGoBack(), history_.canGoForward());
    viewChanged();
}

float MapWindow::reach() const {
    // A dot is a few pixels across, a leg one: the mouse may rest a little beside them.
    constexpr double kReachPixels = 4;
    // Scaled so that the reach stays 4 pixels on the screen: at 15 twips per pixel it is 60 window
    // units.
    return float(kReachPixels * twipsPerPixel());
}

const AirportRecord* MapWindow::airportAt(const QPoint& pixels) const {
    const QPointF at = toWindowUnits(QPointF(pixels));
    return drawn_.airportAt(float(at.x()), float(at.y()), reach());
}

// An airport wins over a leg passing under the same spot. Airports have a default text, while legs
// get a tip only when a text function is set. With no text, a tip still showing from an earlier
// spot is hidden.
void MapWindow::showMapTip(QHelpEvent& help) {
    const QPointF at = toWindowUnits(help.pos());
    QString text;
    if (const AirportRecord* airport = airportAt(help.pos())) {
        text = airportText_ ? airportText_(*airport) : AirportTooltipText(*airport);
    } else if (legText_) {
        if (const DrawnMap::Leg* leg = drawn_.legAt(float(at.x()), float(at.y()), reach()))
            text = legText_(drawn_.flightsOf(*leg));
    }
    if (!text.isEmpty()) {
        QToolTip::showText(help.globalPos(), text, this);
    } else {
        QToolTip::hideText();
        help.ignore();
    }
}

void MapWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), canvas_->image());
}

void MapWindow::resizeEvent(QResizeEvent*) {
    canvas_->resize(size(), devicePixelRatioF(), logicalDpiX());
    ReadMapWindowSize(view_, canvas_->width(), canvas_->height());
    computeViewport();
    redraw();
}

void MapWindow::mousePressEvent(QMouseEvent* event) {
    const QPointF at = toWindowUnits(event->position());
    carryOut(MapMouseDown(box_, view_, *canvas_, ToMapButtons(event->button()), float(at.x()),
                          float(at.y())),
             event->globalPosition().toPoint());
}

void MapWindow::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = toWindowUnits(event->position());
    // A move has no button of its own, so the held buttons are passed here, where press and
    // release pass the one that changed.
    carryOut(MapMouseMove(box_, view_, *canvas_, zoomColor(), ToMapButtons(event->buttons()),
                          float(at.x()), float(at.y())),
             event->globalPosition().toPoint());
}

void MapWindow::mouseReleaseEvent(QMouseEvent* event) {
    const QPointF at = toWindowUnits(event->position());
    carryOut(MapMouseUp(box_, view_, tiles_, *canvas_, zoomColor(), ToMapButtons(event->button()),
                        float(at.x()), float(at.y())),
             event->globalPosition().toPoint());
}

void MapWindow::wheelEvent(QWheelEvent* event) {
    event->accept();
    // A view change in the middle of a drag would leave its rubber band behind.
    if (box_.ZoomBoxActive) return;
    constexpr int kNotch = 120;
    constexpr double kWheelZoomPercent = 20;
    // Fine wheels and touchpads send parts of a notch, which add up across events: three deltas of
    // 50 make 150, which is one notch with 30 carried over. Division and remainder both round
    // toward zero, so turning the other way gives -1 and -30.
    wheelRemainder_ += event->angleDelta().y();
    const int notches = wheelRemainder_ / kNotch;
    wheelRemainder_ %= kNotch;
    const QPointF at = toWindowUnits(event->position());
    bool changed = false;
    // Notches are applied one by one, so their zoom compounds. If a later one is refused at the
    // limit, the earlier ones still count as a change and are drawn.
    for (int i = 0; i < std::abs(notches); ++i)
        changed |= ZoomAtPoint(view_, tiles_, kWheelZoomPercent, notches > 0, at.x(), at.y());
    if (!changed) return;
    viewportComputed();
    redraw();
}

void MapWindow::keyPressEvent(QKeyEvent* event) {
    const std::optional<MapStep> step = MapStepForKey(event->key(), event->modifiers());
    // Passing the key to the base class leaves it unaccepted, so a parent widget can still use it.
    // A map key whose step is refused below is consumed without a redraw.
    if (!step || box_.ZoomBoxActive) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (!ApplyMapStep(view_, tiles_, *step)) return;
    viewportComputed();
    redraw();
}

// Applies what a mouse handler reported; several flags may be set at once. The popup request goes
// last, so a receiver that opens a menu at once finds the view already brought up to date.
void MapWindow::carryOut(const MapMouseResult& result, const QPoint& globalPos) {
    if (result.positionChanged) emit positionChanged(result.latText, result.lonText);
    if (result.imageChanged) update();
    if (result.viewChanged) {
        // The mouse handler has computed the viewport already.
        viewportComputed();
        redraw();
    }
    if (result.popupRequested) emit popupRequested(globalPos);
}

Rgb MapWindow::zoomColor() const {
    if (colors_) return (*colors_)[kColorZoom].rgb;
    return Rgb{255, 255, 255};
}
