/*
 * Paints the tool icons, the window icon, the about box logo and the splash with QPainter. Icon
 * painters work in 32-unit coordinates and are passed as functions to renderIcon, which scales
 * them to the pixel size wanted. Tool icons wrap such a function in an icon engine that paints and
 * caches on demand, while the window icon images are painted in one go. The globe and plane
 * painters take a position and size, so the program icon, logo and splash share them. Painting
 * order matters throughout, as later shapes cover earlier ones.
 */
#include "app/artwork.h"

#include <QApplication>
#include <QHash>
#include <QIconEngine>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Colours shared by the icons and the globe; the logo and splash add their own gold for the
// routes.
const QColor kInk(0x1f, 0x3a, 0x5f);
const QColor kGlass(0xd8, 0xec, 0xff);
const QColor kSea(0x2b, 0x6c, 0xb0);
const QColor kLand(0x5f, 0xa8, 0x5a);
const QColor kAccent(0xd9, 0x4f, 0x2b);

// Every icon is drawn on a 32 × 32 design grid and scaled to the size asked for.
using IconPainter = std::function<void(QPainter&)>;

// An image rather than a pixmap, so that the icon files can be drawn without a display.
QImage renderIcon(const IconPainter& paint, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new image has undefined contents, so it must be cleared before shapes are blended onto it.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // At size 48 the factor is 1.5, so a pen 2 units wide comes out 3 pixels wide.
    painter.scale(size / 32.0, size / 32.0);
    paint(painter);
    return image;
}

// Used both for the sizes the engine reports and for the window icon images; the engine still
// paints other sizes when asked.
constexpr int kIconSizes[] = {16, 20, 24, 32, 48, 64};

// Paints each size when it is first shown, not every size up front: a window start shows
// one size of each tool icon, and painting all of them cost milliseconds before the first map.
class PaintedIconEngine final : public QIconEngine {
  public:
    explicit PaintedIconEngine(IconPainter paint) : paint_(std::move(paint)) {}

    // The copy shares the paint function but starts with an empty cache.
    QIconEngine* clone() const override { return new PaintedIconEngine(paint_); }
    QString key() const override { return QStringLiteral("SkyloomPainted"); }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (int side : kIconSizes) sizes << QSize(side, side);
        return sizes;
    }

    // Square: the longest square that fits.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        // A 24 × 16 area gives 16; a negative length gives 0, for which pixmap() returns a null
        // pixmap.
        const int side = std::max(0, std::min(size.width(), size.height()));
        return QSize(side, side);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        // The pixmap is made in device pixels and drawn into the logical rectangle: 16 × 16 at
        // ratio 2 uses a 32-pixel picture, which keeps it sharp.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
    }

    // A disabled or selected icon is made from the normal one by the style, as for an icon
    // of pixmaps.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        const int side = actualSize(size, mode, state).width();
        if (side == 0) return QPixmap();
        // The on/off state is left out of the key because the painting ignores it.
        const auto key = std::pair(side, int(mode));
        if (const auto found = pixmaps_.constFind(key); found != pixmaps_.constEnd())
            return *found;
        QPixmap pixmap = QPixmap::fromImage(renderIcon(paint_, side));
        if (mode != QIcon::Normal) {
            QStyleOption option;
            option.palette = QGuiApplication::palette();
            const QPixmap generated =
                QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
            // If the style supplies nothing for this mode, the normal picture is kept and cached
            // under the mode.
            if (!generated.isNull()) pixmap = generated;
        }
        pixmaps_.insert(key, pixmap);
        return pixmap;
    }

  private:
    IconPainter paint_;
    QHash<std::pair<int, int>, QPixmap> pixmaps_;  // by side and mode
};

// The QIcon takes ownership of the engine.
QIcon iconFrom(const IconPainter& paint) { return QIcon(new PaintedIconEngine(paint)); }

// A magnifying glass with a sign in the lens: +, ++, −, −− or a frame for "reset".
void paintMagnifier(QPainter& p, const std::function<void(QPainter&)>& sign) {
    // The handle starts about 10.6 units from the lens centre, just at the rim, and is drawn first
    // so that the lens covers its rounded inner end.
    p.setPen(QPen(kInk, 4.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(20.5, 20.5), QPointF(29, 29));
    p.setPen(QPen(kInk, 2.5));
    p.setBrush(kGlass);
    p.drawEllipse(QPointF(13, 13), 10.5, 10.5);
    // The sign inherits this pen and the empty brush, so a rectangle drawn as the sign stays an
    // open frame.
    p.setPen(QPen(kInk, 2.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    sign(p);
}

// The arm is half a stroke: centre 13 with arm 5 runs from 8 to 18.
void plus(QPainter& p, double cx, double cy, double arm) {
    p.drawLine(QPointF(cx - arm, cy), QPointF(cx + arm, cy));
    p.drawLine(QPointF(cx, cy - arm), QPointF(cx, cy + arm));
}

void minus(QPainter& p, double cx, double cy, double arm) {
    p.drawLine(QPointF(cx - arm, cy), QPointF(cx + arm, cy));
}

// The outline is built around the origin, then scaled, turned and moved to the centre. Angles are
// in degrees and turn clockwise, as y points down: -25 lifts the nose, 175 points it left. Scale
// 0.7 makes the plane about 14 units long. The caller's pen, brush and transform are restored at
// the end.
void paintPlane(QPainter& p, QPointF centre, double scale, double angleDegrees, QColor color) {
    p.save();
    p.translate(centre);
    p.rotate(angleDegrees);
    p.scale(scale, scale);
    QPainterPath body;
    // Nose to the right, on a 20-unit long silhouette.
    body.moveTo(10, 0);
    body.cubicTo(9, -1.2, 7, -1.4, 5, -1.4);
    body.lineTo(1, -1.4);
    body.lineTo(-3, -8);
    body.lineTo(-5.5, -8);
    body.lineTo(-3, -1.4);
    body.lineTo(-7, -1.4);
    body.lineTo(-9, -4);
    body.lineTo(-10.5, -4);
    // The middle of the tail. The points after it mirror the upper half in reverse order with y
    // negated, so a change to one side needs the same change on the other.
    body.lineTo(-9.5, 0);
    body.lineTo(-10.5, 4);
    body.lineTo(-9, 4);
    body.lineTo(-7, 1.4);
    body.lineTo(-3, 1.4);
    body.lineTo(-5.5, 8);
    body.lineTo(-3, 8);
    body.lineTo(1, 1.4);
    body.lineTo(5, 1.4);
    body.cubicTo(7, 1.4, 9, 1.2, 10, 0);
    body.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(body);
    p.restore();
}

void paintDice(QPainter& p) {
    p.setPen(QPen(kInk, 1.8));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(3, 9, 16, 16), 3.5, 3.5);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    // The middle dot sits at the die's centre, (11, 17), with the other two 4 units away in x and
    // y.
    for (QPointF dot : {QPointF(7, 13), QPointF(11, 17), QPointF(15, 21)})
        p.drawEllipse(dot, 1.7, 1.7);
    // A dashed route from the die to a small plane: "a flight, chosen by chance".
    p.setPen(QPen(kAccent, 1.8, Qt::DashLine, Qt::RoundCap));
    // Without this the open route would be filled with the ink left from the dots.
    p.setBrush(Qt::NoBrush);
    QPainterPath route;
    route.moveTo(17, 8);
    route.quadTo(20, 2, 26, 5);
    p.drawPath(route);
    paintPlane(p, QPointF(25, 14), 0.55, 60, kInk);
}

void paintFlightList(QPainter& p) {
    p.setPen(QPen(kInk, 1.6));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(3, 4, 20, 25), 2, 2);
    p.setPen(QPen(kInk, 2.0, Qt::SolidLine, Qt::RoundCap));
    for (int row = 0; row < 4; ++row) {
        const double y = 10 + row * 5.0;
        // Rows lie at y 10, 15, 20 and 25; the second is longer, so the lines look like text of
        // uneven length.
        p.drawLine(QPointF(7, y), QPointF(row == 1 ? 19 : 15, y));
    }
    // Drawn last, so that it overlaps the right edge of the sheet.
    paintPlane(p, QPointF(24, 21), 0.62, -35, kAccent);
}

void paintDestination(QPainter& p) {
    // A map pin over a short runway.
    p.setPen(QPen(kInk, 2.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(5, 28), QPointF(27, 28));
    QPainterPath pin;
    pin.moveTo(16, 26);
    pin.cubicTo(10, 18, 7, 14, 7, 10.5);
    // Starts at the left of the circle, (7, 10.5), where the curve before ended, and the negative
    // sweep runs clockwise over the top to (25, 10.5).
    pin.arcTo(QRectF(7, 1.5, 18, 18), 180, -180);
    pin.cubicTo(25, 14, 22, 18, 16, 26);
    pin.closeSubpath();
    p.setPen(QPen(kInk, 1.6));
    p.setBrush(kAccent);
    p.drawPath(pin);
    p.setBrush(Qt::white);
    // Shares its centre with the arc of the pin's head; if one moves, the other must follow.
    p.drawEllipse(QPointF(16, 10.5), 3.6, 3.6);
}

// Draws in layers: sea, land, grid, then rim. The radius and pen width are in the caller's units.
// On return the ink pen and an empty brush are left set, so callers choose their own before
// drawing on.
void paintGlobe(QPainter& p, QPointF centre, double radius, double penWidth) {
    // The gradient's centre lies a third of the radius up and to the left, which puts the
    // highlight there and makes the disc look round.
    QRadialGradient sea(centre - QPointF(radius / 3, radius / 3), radius * 1.4);
    sea.setColorAt(0, kSea.lighter(140));
    sea.setColorAt(1, kSea.darker(120));
    p.setPen(Qt::NoPen);
    p.setBrush(sea);
    p.drawEllipse(centre, radius, radius);

    // Two rough land masses, clipped to the disc.
    p.save();
    QPainterPath disc;
    disc.addEllipse(centre, radius, radius);
    p.setClipPath(disc);
    p.setBrush(kLand);
    QPainterPath land;
    const double r = radius;
    const double x = centre.x();
    const double y = centre.y();
    // Points are fractions of the radius from the centre: with centre 16 and radius 14 this one is
    // (3.4, 9).
    land.moveTo(x - 0.9 * r, y - 0.5 * r);
    land.cubicTo(x - 0.5 * r, y - 0.9 * r, x - 0.1 * r, y - 0.6 * r, x - 0.2 * r, y - 0.2 * r);
    land.cubicTo(x - 0.3 * r, y + 0.1 * r, x - 0.1 * r, y + 0.3 * r, x - 0.3 * r, y + 0.8 * r);
    land.cubicTo(x - 0.6 * r, y + 0.5 * r, x - 0.7 * r, y, x - 0.9 * r, y - 0.5 * r);
    // A second moveTo starts the other land mass in the same path, so one drawPath fills both.
    land.moveTo(x + 0.2 * r, y - 0.7 * r);
    land.cubicTo(x + 0.6 * r, y - 0.8 * r, x + 1.0 * r, y - 0.4 * r, x + 0.8 * r, y);
    land.cubicTo(x + 0.6 * r, y + 0.4 * r, x + 0.4 * r, y + 0.3 * r, x + 0.3 * r, y + 0.6 * r);
    land.cubicTo(x + 0.1 * r, y + 0.3 * r, x + 0.3 * r, y - 0.2 * r, x + 0.2 * r, y - 0.7 * r);
    p.drawPath(land);

    // Graticule: meridians as ellipses, parallels as straight lines.
    p.setPen(QPen(QColor(255, 255, 255, 110), penWidth));
    p.setBrush(Qt::NoBrush);
    // Full-height ellipses narrowed to 0.35 and 0.7 of the radius pass for meridians seen from the
    // side.
    for (double k : {0.35, 0.7}) p.drawEllipse(centre, radius * k, radius);
    p.drawLine(QPointF(x, y - r), QPointF(x, y + r));
    for (double k : {-0.5, 0.0, 0.5}) {
        // Half the chord at height k, by Pythagoras, so each parallel ends on the rim: k = 0.5
        // with radius 14 gives about 12.1.
        const double half = r * std::sqrt(1 - k * k);
        p.drawLine(QPointF(x - half, y + k * r), QPointF(x + half, y + k * r));
    }
    // Drops the clip before the rim is drawn; otherwise the outer half of its stroke would be cut
    // off.
    p.restore();

    p.setPen(QPen(kInk, penWidth * 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, radius, radius);
}

// The globe and a plane of the splash picture.
void paintProgramIcon(QPainter& p) {
    paintGlobe(p, QPointF(16, 16), 14, 0.8);
    paintPlane(p, QPointF(18, 13), 0.7, -25, Qt::white);
}

}  // namespace

// Maps each tool to a painter without painting anything yet. The magnifier signs are placed around
// the lens centre, (13, 13), so moving the lens means moving them too.
QIcon MakeToolIcon(ToolIcon which) {
    switch (which) {
        case ToolIcon::ZoomIn:
            return iconFrom(
                [](QPainter& p) { paintMagnifier(p, [](QPainter& q) { plus(q, 13, 13, 5); }); });
        case ToolIcon::ZoomIn2:
            return iconFrom([](QPainter& p) {
                paintMagnifier(p, [](QPainter& q) {
                    // The two signs stand 3.5 units either side of the lens centre, with shorter
                    // arms than the single plus to fit the lens.
                    plus(q, 9.5, 13, 3.2);
                    plus(q, 16.5, 13, 3.2);
                });
            });
        case ToolIcon::ZoomReset:
            return iconFrom([](QPainter& p) {
                paintMagnifier(p, [](QPainter& q) { q.drawRect(QRectF(8.5, 9.5, 9, 7)); });
            });
        case ToolIcon::ZoomOut2:
            return iconFrom([](QPainter& p) {
                paintMagnifier(p, [](QPainter& q) {
                    minus(q, 13, 10.5, 5);
                    minus(q, 13, 15.5, 5);
                });
            });
        case ToolIcon::ZoomOut:
            return iconFrom(
                [](QPainter& p) { paintMagnifier(p, [](QPainter& q) { minus(q, 13, 13, 5); }); });
        case ToolIcon::RandFlit:
            return iconFrom(paintDice);
        case ToolIcon::SeleFlit:
            return iconFrom(paintFlightList);
        case ToolIcon::SeleDest:
            return iconFrom(paintDestination);
    }
    // Reached only by a value outside the enumeration; the result is a null icon.
    return {};
}

QList<QImage> MakeWindowIconImages() {
    QList<QImage> images;
    for (int side : kIconSizes) images << renderIcon(paintProgramIcon, side);
    return images;
}

// Kept apart from the painting because pixmaps belong to the GUI thread. An empty list gives a
// null icon.
QIcon IconFromImages(const QList<QImage>& images) {
    QIcon icon;
    for (const QImage& image : images) icon.addPixmap(QPixmap::fromImage(image));
    return icon;
}

QImage MakeProgramIcon(int size) { return renderIcon(paintProgramIcon, size); }

QPixmap MakeLogoPicture(int side, qreal devicePixelRatio) {
    // Side 96 at ratio 2 allocates 192 × 192 pixels. With the ratio set on the pixmap, the painter
    // still works in 96 logical units, and the scale below maps the 32-unit grid onto those.
    QPixmap pixmap(QSize(side, side) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(side / 32.0, side / 32.0);
    paintGlobe(p, QPointF(16, 16), 14.5, 0.6);
    // A route arc over the globe, ending in the plane, as on the splash.
    QPainterPath route;
    route.moveTo(6, 22);
    route.quadTo(9, 9, 20, 10.5);
    p.setPen(QPen(QColor(0xff, 0xc8, 0x57), 0.9, Qt::DashLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(route);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0xc8, 0x57));
    p.drawEllipse(QPointF(6, 22), 1.1, 1.1);
    // Drawn after the route, so that its tail covers the route's end.
    paintPlane(p, QPointF(22, 11), 0.45, 10, Qt::white);
    return pixmap;
}

QImage MakeSplashPicture(qreal devicePixelRatio) {
    // All positions below are in these logical units; at ratio 2 the image itself is 1040 × 600
    // pixels.
    const QSize logical(520, 300);
    // The format of a window's pixmap on a true-colour screen.
    QImage picture(logical * devicePixelRatio, QImage::Format_RGB32);
    picture.setDevicePixelRatio(devicePixelRatio);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    QLinearGradient sky(0, 0, 0, logical.height());
    sky.setColorAt(0, QColor(0x0d, 0x1f, 0x3c));
    sky.setColorAt(1, QColor(0x1f, 0x4e, 0x86));
    // Covers the whole picture, which is why the new image needs no clearing first.
    p.fillRect(QRect(QPoint(0, 0), logical), sky);

    // A few stars, placed by a fixed rule so the picture is the same every run.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 150));
    for (int i = 0; i < 40; ++i) {
        // The remainders wrap the steps into the picture: star 4 has x = 550 - 520 = 30 and y =
        // 285.2 - 240 = 45.2. The factor 0.8 keeps stars out of the bottom fifth.
        const double x = std::fmod(i * 137.5, logical.width());
        const double y = std::fmod(i * 71.3, logical.height() * 0.8);
        p.drawEllipse(QPointF(x, y), 0.9, 0.9);
    }

    const QPointF globeCentre(400, 170);
    // Painted after the stars, so that it hides those behind it.
    paintGlobe(p, globeCentre, 95, 1.2);

    // Route arcs leaving the globe, each ending in a small plane.
    p.setBrush(Qt::NoBrush);
    // The heading is the plane's angle in degrees, given by hand and not worked out from the
    // curve, so moving an arc's end or control point may call for a new heading.
    struct Arc {
        QPointF from, control, to;
        double heading;
    };
    const Arc arcs[] = {
        {{370, 140}, {270, 205}, {160, 185}, 175},
        {{420, 200}, {330, 290}, {230, 248}, 160},
        {{440, 120}, {470, 30}, {505, 60}, 40},
    };
    for (const Arc& arc : arcs) {
        QPainterPath path;
        path.moveTo(arc.from);
        path.quadTo(arc.control, arc.to);
        // Set anew for each arc, since the dot below switches the pen off.
        p.setPen(QPen(QColor(0xff, 0xc8, 0x57), 2.0, Qt::DashLine, Qt::RoundCap));
        p.drawPath(path);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xff, 0xc8, 0x57));
        p.drawEllipse(arc.from, 3.5, 3.5);
        // Empties the brush again, or the next arc's curve would be filled with gold.
        p.setBrush(Qt::NoBrush);
        paintPlane(p, arc.to, 0.9, arc.heading, Qt::white);
    }

    p.setPen(Qt::white);
    QFont title(QStringLiteral("DejaVu Sans"));
    // Sizes in pixels, not points, keep the text in proportion to the picture whatever the
    // screen's resolution.
    title.setPixelSize(54);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRectF(28, 40, 330, 70), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Skyloom"));

    QFont subtitle(QStringLiteral("DejaVu Sans"));
    subtitle.setPixelSize(17);
    p.setFont(subtitle);
    p.setPen(QColor(0xd8, 0xe6, 0xf5));
    p.drawText(QRectF(30, 108, 330, 26), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Velmora Airways route map"));

    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPixelSize(12);
    p.setFont(small);
    p.setPen(QColor(0xa9, 0xc0, 0xdb));
    p.drawText(QRectF(30, 262, 330, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Version %1 \u2013 loading the map data\u2026").arg(SKYLOOM_VERSION));

    p.setPen(QPen(QColor(0x7f, 0xa6, 0xd6), 1.0));
    p.setBrush(Qt::NoBrush);
    // The half-unit inset centres the 1-unit line on the outermost pixels; at 0 half of it would
    // fall outside the picture.
    p.drawRect(QRectF(0.5, 0.5, logical.width() - 1, logical.height() - 1));
    return picture;
}
