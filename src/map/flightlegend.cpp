#include "map/flightlegend.h"

#include <algorithm>
#include <cmath>

#include "map/canvas.h"
#include "map/flightlayer.h"
#include "map/mapview.h"

namespace {

// Window units: 8 pixels from the map's edges, a bar of 20 pixels, 6 pixels before the text,
// 4 pixels of panel around the rows.
constexpr float kMargin = 120;
constexpr float kBarLength = 300;
constexpr float kBarGap = 90;
constexpr float kPadding = 60;
constexpr int kBarWidth = 3;  // pixels
// The panel is filled with thin lines this far apart, closer than a pixel of any screen up to
// 288 dots per inch, so that it covers the flights beneath.
constexpr float kFillStep = 5;

QString RowText(const FlightLegendRow& row) {
    // One arg() call: a service's text may itself hold a "%".
    return QStringLiteral("%1 (%2 of %3 %4 in view)")
        .arg(row.text, QString::number(row.flights), QString::number(row.shown),
             row.shown == 1 ? QStringLiteral("flight") : QStringLiteral("flights"));
}

void DrawPanel(Canvas& canvas, float left, float top, float right, float bottom,
               const FlightLegendColors& colors) {
    canvas.setForeColor(colors.panel);
    for (float y = top; y <= bottom; y += kFillStep) canvas.line(left, y, right, y);
    canvas.line(left, bottom, right, bottom);
    canvas.setForeColor(colors.frame);
    canvas.box(left, top, right, bottom);
}

}  // namespace

void DrawFlightLegend(Canvas& canvas, const MapView& view, const std::vector<FlightLegendRow>& rows,
                      const FlightLegendColors& colors) {
    if (rows.empty()) return;
    // The corner of the map itself, not of the margins that centre it in the window.
    const double mapLeft = double(view.MapScale) * view.MapFromLon + view.MapOffX;
    const double mapBottom = double(view.MapScale) * view.MapToLat + view.MapOffY;
    const float left = float(std::floor(std::max(0.0, mapLeft))) + kMargin;
    const float bottom = float(std::floor(std::min(double(view.MapHeight), mapBottom))) - kMargin;

    std::vector<QString> texts;
    texts.reserve(rows.size());
    float rowHeight = 0;
    float textWidth = 0;
    for (const FlightLegendRow& row : rows) {
        texts.push_back(RowText(row));
        const QSizeF size = canvas.textSize(texts.back());
        rowHeight = std::max(rowHeight, float(size.height()));
        textWidth = std::max(textWidth, float(size.width()));
    }
    const Rgb color = canvas.foreColor();
    const int width = canvas.lineWidth();
    float top = bottom - rowHeight * float(rows.size());
    DrawPanel(canvas, left - kPadding, top - kPadding,
              left + kBarLength + kBarGap + textWidth + kPadding, bottom + kPadding, colors);
    for (std::size_t i = 0; i < rows.size(); ++i, top += rowHeight) {
        const float middle = std::floor(top + rowHeight / 2);
        canvas.setForeColor(rows[i].color);
        canvas.setLineWidth(kBarWidth);
        canvas.line(left, middle, left + kBarLength, middle);
        canvas.setLineWidth(width);
        canvas.setCurrentPosition(left + kBarLength + kBarGap, top);
        canvas.print(texts[i]);
    }
    canvas.setForeColor(color);
}
