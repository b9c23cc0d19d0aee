/*
 * Shows a preview of the map colours, using child labels for the names and paintEvent for the
 * samples. Both read objects_ through PreviewColorOf, or directly where no mixing applies, so a
 * colour change must be stored there before labels are recoloured and a repaint is requested.
 * Positions are held in twips and converted with the screen's dpi: labels are rounded to whole
 * pixels, samples are not.
 */
#include "dialogs/colorlegend.h"

#include <QLabel>
#include <QPainter>
#include <cmath>

#include "dialogs/colorsettings.h"

namespace {

QColor toColor(Rgb rgb) { return QColor(rgb.red, rgb.green, rgb.blue); }

// The name labels of objects 1 to 8, in object order.
const char* const kRowLabels[] = {"lblMapZoomB", "lblMapCentr", "lblMapCoast", "lblMapRiver",
                                  "lblMapIBoun", "lblMapAPAll", "lblMapAPDst", "lblMapACSym"};

// Design positions of the samples.
constexpr int kLineLeft = 120;
constexpr int kLineRight = 2130;
// Each sample line lies 105 twips below the top of its name label: 480 + 105 = 585 for the
// coastlines.
constexpr int kCoastY = 585;
constexpr int kRiverY = 795;
constexpr int kIBoundY = 1005;
constexpr int kDescLeft = 660;

}  // namespace

// The colours must include the nine colour rows plus one entry per service text, because labelsOf_
// gets its size from them and is indexed without a check.
ColorLegend::ColorLegend(const std::vector<Rgb>& objects, const QStringList& serviceTexts,
                         QWidget* parent)
    : QWidget(parent), objects_(objects), labelsOf_(objects.size()) {
    setObjectName(QStringLiteral("picMap"));
    QFont labelFont(QStringLiteral("Arial"));
    labelFont.setPointSizeF(8.25);
    // Set before any label is added: the labels inherit this font, and addLabel measures them with
    // it.
    setFont(labelFont);

    // Starts at the zoom row because the background has no label; hence row - 1 in both tables.
    for (int row = kColorZoom; row < kColorRowObjects; ++row) {
        labelsOf_[std::size_t(row)].push_back(addLabel(QString::fromLatin1(kRowLabels[row - 1]),
                                                       ColorRowCaption(row), kLegendLabelLeft,
                                                       kLegendLabelTops[row - 1]));
    }
    // The airport rows get a second label under the same object index, so recolourLabels reaches
    // both.
    labelsOf_[kColorApAll].push_back(addLabel(QStringLiteral("lblMapAPAllDesc"),
                                              QStringLiteral("ICAO - Airportname"), kDescLeft,
                                              kLegendLabelTops[kColorApAll - 1]));
    labelsOf_[kColorApDest].push_back(addLabel(QStringLiteral("lblMapAPDstDesc"),
                                               QStringLiteral("ICAO - Airportname"), kDescLeft,
                                               kLegendLabelTops[kColorApDest - 1]));
    for (int element = 0; element < serviceTexts.size(); ++element) {
        labelsOf_[std::size_t(kColorRowObjects + element)].push_back(
            addLabel(QStringLiteral("lblMapFSrv_") + QString::number(element),
                     serviceTexts[element], kLegendLabelLeft, ServiceLabelTop(element)));
    }
    for (int i = 0; i < int(objects_.size()); ++i) recolourLabels(i);
    resize(toPixels(kLegendWidth), toPixels(LegendHeight(int(serviceTexts.size()))));
}

// A twip is 1/1440 inch: at 96 dpi a pixel is 15 twips, so the legend width of 6000 becomes 400
// pixels.
double ColorLegend::pixelsPerTwip() const { return logicalDpiY() / 1440.0; }

int ColorLegend::toPixels(double twips) const { return int(std::lround(twips * pixelsPerTwip())); }

// The new label is owned by this widget through its parent; labelsOf_ only refers to it.
QLabel* ColorLegend::addLabel(const QString& name, const QString& text, int left, int top) {
    auto* label = new QLabel(text, this);
    label->setObjectName(name);
    label->adjustSize();
    label->move(toPixels(left), toPixels(top));
    return label;
}

void ColorLegend::setObjectColor(int index, Rgb color) {
    objects_[std::size_t(index)] = color;
    recolourLabels(index);
    // The zoom-box sample follows the background too.
    if (index == kColorMapBg) recolourLabels(kColorZoom);
    update();
}

// Changes only the text colour in a copy of each label's palette. An object without labels, such
// as the background, passes through with no effect.
void ColorLegend::recolourLabels(int index) {
    const QColor color = toColor(PreviewColorOf(objects_, index));
    for (QLabel* label : labelsOf_[std::size_t(index)]) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, color);
        label->setPalette(palette);
    }
}

void ColorLegend::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), toColor(objects_[kColorMapBg]));
    // The samples are drawn in window units; pens are whole pixels, as on the map.
    const double scale = pixelsPerTwip();
    const auto at = [scale](double x, double y) { return QPointF(x * scale, y * scale); };
    const auto pen = [this](int object, int width, Qt::PenStyle style = Qt::SolidLine) {
        QPen line(toColor(PreviewColorOf(objects_, object)), width, style, Qt::FlatCap);
        // A cosmetic pen keeps its width in pixels whatever transformation the painter has.
        line.setCosmetic(true);
        return line;
    };
    const auto line = [&](int object, int width, double x1, double y1, double x2, double y2) {
        p.setPen(pen(object, width));
        p.drawLine(at(x1, y1), at(x2, y2));
    };

    p.setBrush(Qt::NoBrush);
    p.setPen(pen(kColorZoom, 1, Qt::DotLine));
    p.drawRect(QRectF(at(120, 75), at(120 + 2010, 75 + 165)));
    p.setPen(pen(kColorCentre, 1));
    p.drawEllipse(QRectF(at(1080, 300), at(1080 + 150, 300 + 150)));
    line(kColorCoast, 1, kLineLeft, kCoastY, kLineRight, kCoastY);
    line(kColorRiver, 1, kLineLeft, kRiverY, kLineRight, kRiverY);
    line(kColorIBound, 1, kLineLeft, kIBoundY, kLineRight, kIBoundY);
    // Each airport dot is 120 twips across, filled and outlined in the object's own colour.
    for (const auto& [object, top] :
         {std::pair{kColorApAll, 1155}, std::pair{kColorApDest, 1365}}) {
        p.setPen(pen(object, 1));
        p.setBrush(toColor(objects_[std::size_t(object)]));
        p.drawEllipse(QRectF(at(450, top), at(450 + 120, top + 120)));
    }
    p.setBrush(Qt::NoBrush);
    // The aircraft is three strokes: a thick horizontal one, crossed by a long one (225 twips)
    // near its right end and a short one (135 twips) near its left.
    line(kColorAcSymb, 3, 120, 1605, 330, 1605);
    line(kColorAcSymb, 2, 285, 1725, 285, 1500);
    line(kColorAcSymb, 2, 165, 1680, 165, 1545);
    // The number of service lines follows from the colours: 12 objects less the nine colour rows
    // give three lines.
    for (int element = 0; element + kColorRowObjects < int(objects_.size()); ++element) {
        const double y = ServiceLineY(element);
        line(kColorRowObjects + element, 1, kLineLeft, y, kLineRight, y);
    }
}
