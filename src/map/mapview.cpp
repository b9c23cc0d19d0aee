/*
 * Works out which part of the world the map window shows and converts window units to map degrees,
 * with x growing eastwards and y downwards from the pole. The Req fields hold what was asked for;
 * ComputeViewport fits that to the window's shape and derives the effective view, scale, offsets
 * and detail tiles. Zooming and panning start from the effective view and write a new request.
 * CentreViewOn and SetRequestedView write the request alone, so ComputeViewport must follow them.
 */
#include "map/mapview.h"

#include <algorithm>
#include <cmath>

namespace {

// Ties go to the even neighbour, as everywhere in the program.
std::int32_t RoundHalfEven(double value) {
    return static_cast<std::int32_t>(std::nearbyint(value));
}

// Only the ends of the view are tested. That finds every band the view touches as long as no band
// is narrower than the view, which is at most 20 by 10 degrees when ComputeViewport calls this.
void AppendDetailTiles(MapView& view, const MapTiles& tiles) {
    const double from = view.MapFromLon;
    const double to = view.MapToLon;
    // A view running past 360 also touches the bands on the far side of the seam.
    const bool wrapsEast = to > 360.0;
    const double wrappedTo = to - 360.0;
    for (const TileBand& lonBand : tiles.lonTiles) {
        if (!(lonBand.contains(from) || lonBand.contains(to) ||
              (wrapsEast && lonBand.contains(wrappedTo))))
            continue;
        for (const TileBand& latBand : tiles.latTiles) {
            if (!(latBand.contains(view.MapFromLat) || latBand.contains(view.MapToLat))) continue;
            view.DetailTiles.append(QString(lonBand.letter) + latBand.letter);
            view.HiResMode = true;
        }
    }
}

// Shared end of the zoom operations: keep the latitude inside the poles and the longitudes
// inside 0..360, then make the result the requested view.
void NormaliseAndApply(MapView& view, const MapTiles& tiles, double west, double top, double east,
                       double bottom, double newLat) {
    // Past a pole the view is shifted, not cut: with newLat 60, a range of -10 to 50 becomes 0 to
    // 60.
    if (top < 0.0) {
        bottom = newLat;
        top = 0.0;
    }
    if (bottom > 180.0) {
        top = 180.0 - newLat;
        bottom = 180.0;
    }
    if (west < 0.0) west += 360.0;
    west = WrapDownTo360(west);
    east = WrapDownTo360(east);
    SetRequestedView(view, float(west), float(top), float(east), float(bottom));
    ComputeViewport(view, tiles);
}

void ZoomTo(MapView& view, const MapTiles& tiles, double newLon, double newLat) {
    const double cx = double(view.MapFromLon) + double(view.MapSpanLon) / 2.0;
    const double cy = double(view.MapFromLat) + double(view.MapSpanLat) / 2.0;
    NormaliseAndApply(view, tiles, cx - newLon / 2.0, cy - newLat / 2.0, cx + newLon / 2.0,
                      cy + newLat / 2.0, newLat);
}

}  // namespace

void ReadMapWindowSize(MapView& view, double width, double height) {
    view.MapWidth = RoundHalfEven(width);
    view.MapHeight = RoundHalfEven(height);
}

void ComputeViewport(MapView& view, const MapTiles& tiles) {
    // A window without area leaves the last viewport as it was; a zero size would give a zero
    // scale.
    if (view.MapWidth < 1 || view.MapHeight < 1) return;

    const double width = view.MapWidth;
    const double height = view.MapHeight;
    float west = view.ReqFromLon;
    float east = view.ReqToLon;
    float top = view.ReqFromLat;
    float bottom = view.ReqToLat;
    view.MapWraps = false;
    // An east end not above the west one means the request crosses the seam: 350 to 20 becomes 350
    // to 380, and equal ends become a full turn.
    if (east <= west) {
        east = float(double(east) + 360.0);
        view.MapWraps = true;
    }

    view.MapSpanLon = float(double(east) - west);
    const float scaleX = float(width / view.MapSpanLon);
    view.MapSpanLat = float(double(bottom) - top);
    const float scaleY = float(height / view.MapSpanLat);

    // The smaller scale wins so that the whole request fits, and the other axis is padded. For a
    // window of 800 by 400 and a request of 40 by 10 degrees the scales are 20 and 40, so 20 is
    // used and 5 degrees are added above and below.
    if (scaleX < scaleY) {
        view.MapScale = scaleX;
        const double pad = (height / scaleX - view.MapSpanLat) / 2.0;
        top = float(top - pad);
        bottom = float(bottom + pad);
        if (top < 0) top = 0;
        if (bottom > 180) bottom = 180;
        view.MapSpanLat = float(double(bottom) - top);
    } else if (scaleX == scaleY) {
        view.MapScale = scaleX;
    } else {
        view.MapScale = scaleY;
        // At most 350 degrees are shown across; the width a wider window has left over becomes
        // marginX.
        const double visible = std::min(width / scaleY, 350.0);
        const double pad = (visible - view.MapSpanLon) / 2.0;
        west = float(west - pad);
        east = float(east + pad);
        if (west < 0) {
            west = float(double(west) + 360.0);
            east = float(double(east) + 360.0);
        }
        view.MapSpanLon = float(double(east) - west);
    }

    view.MapFromLon = west;
    view.MapFromLat = top;
    view.MapToLon = east;
    view.MapToLat = bottom;
    // Whatever the request, a view running past 360 shows the area west of the seam at
    // x + 360; without this a view shifted by the margins would show nothing.
    if (view.MapToLon > 360.0f) view.MapWraps = true;

    const double scale = view.MapScale;
    double marginX = 0;
    if (scale * view.MapSpanLon < width) marginX = (width - scale * view.MapSpanLon) / 2.0;
    double marginY = 0;
    if (scale * view.MapSpanLat < height) marginY = (height - scale * view.MapSpanLat) / 2.0;
    // The offsets make window = map * scale + offset, which WindowToMap inverts. With no margin, a
    // west edge of 100 and a scale of 20 the offset is -2000, so map x 105 lands at 100.
    view.MapOffX = RoundHalfEven(marginX - view.MapFromLon * scale);
    view.MapOffY = RoundHalfEven(marginY - view.MapFromLat * scale);

    // Reset at each computation, since AppendDetailTiles only adds; HiResMode stays false when a
    // small view touches no tile.
    view.HiResMode = false;
    view.DetailTiles.clear();
    if (view.MapSpanLon <= 20.0f && view.MapSpanLat <= 10.0f) AppendDetailTiles(view, tiles);
}

QString MapSizeText(const MapView& view, const QLocale& locale) {
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    return plain.toString(double(view.MapSpanLat), 'f', 2) + QStringLiteral("\u00B0 Latitude / ") +
           plain.toString(double(view.MapSpanLon), 'f', 2) + QStringLiteral("\u00B0 Longitude");
}

const FontEntry& MapFont(const MapView& view, const FontTable& fonts) {
    return view.HiResMode ? fonts[kFontHiRes] : fonts[kFontLoRes];
}

// The comparisons are strict, so a point on an edge has code 0, which lets ClipLegToView finish
// once an end has been moved there. A point above and east of the view gets 2 + 8 = 10.
int ClipOutCode(const MapView& view, float x, float y) {
    int code = 0;
    if (y > view.MapToLat)
        code = 1;
    else if (y < view.MapFromLat)
        code = 2;
    if (x > view.MapToLon)
        code += 8;
    else if (x < view.MapFromLon)
        code += 4;
    return code;
}

bool ZoomIn(MapView& view, const MapTiles& tiles, double percent) {
    const double newLon = double(view.MapSpanLon) / 100.0 * (100.0 - percent);
    const double newLat = double(view.MapSpanLat) / 100.0 * (100.0 - percent);
    if (newLon < kMinViewSpanLon && newLat < kMinViewSpanLat) return false;
    ZoomTo(view, tiles, newLon, newLat);
    return true;
}

bool ZoomOut(MapView& view, const MapTiles& tiles, double percent) {
    double newLon = double(view.MapSpanLon) / 100.0 * (100.0 + percent);
    double newLat = double(view.MapSpanLat) / 100.0 * (100.0 + percent);
    if (newLat > 180.0 && newLon > 350.0) return false;
    // One span past its limit selects the whole map: 300 by 100 degrees plus 20 percent would be
    // 360 by 120 and becomes 350 by 180.
    if (newLat > 180.0 || newLon > 350.0) {
        newLon = 350.0;
        newLat = 180.0;
    }
    ZoomTo(view, tiles, newLon, newLat);
    return true;
}

void ZoomReset(MapView& view, const MapTiles& tiles) { ZoomTo(view, tiles, 350.0, 180.0); }

WorldSpan WorldViewOf(double centreLon) {
    const double x = LonToMapX(float(centreLon));
    double from = x - 175.0;
    // For a centre of -170, x is 10: from is -165 and becomes 195, to is 545 and becomes 185. As
    // in a request, to below from means crossing the seam.
    if (from < 0.0) from += 360.0;
    double to = from + 350.0;
    if (to > 360.0) to -= 360.0;
    return WorldSpan{float(from), float(to)};
}

MapPoint WindowToMap(const MapView& view, double windowX, double windowY) {
    return MapPoint{(windowX - view.MapOffX) / view.MapScale,
                    (windowY - view.MapOffY) / view.MapScale};
}

// The x is compared as it stands: a view from 350 to 380 contains 370 but not 10.
bool IsInsideView(const MapView& view, const MapPoint& point) {
    return point.x >= view.MapFromLon && point.x <= view.MapToLon && point.y >= view.MapFromLat &&
           point.y <= view.MapToLat;
}

void CentreViewOn(MapView& view, double x, double y) {
    x = WrapDownTo360(x);
    const double spanLon = view.MapSpanLon;
    const double spanLat = view.MapSpanLat;
    double west = x - spanLon / 2.0;
    double east = x + spanLon / 2.0;
    double top = y - spanLat / 2.0;
    double bottom = y + spanLat / 2.0;
    if (top < 0.0) {
        bottom = spanLat;
        top = 0.0;
    }
    if (bottom > 180.0) {
        top = 180.0 - spanLat;
        bottom = 180.0;
    }
    if (west < 0.0) west += 360.0;
    if (east > 360.0) east -= 360.0;
    SetRequestedView(view, float(west), float(top), float(east), float(bottom));
}

bool PanView(MapView& view, const MapTiles& tiles, int quartersX, int quartersY) {
    const double cx = double(view.MapFromLon) + double(view.MapSpanLon) / 2.0;
    const double cy = double(view.MapFromLat) + double(view.MapSpanLat) / 2.0;
    const MapView before = view;
    CentreViewOn(view, cx + quartersX * double(view.MapSpanLon) / 4.0,
                 cy + quartersY * double(view.MapSpanLat) / 4.0);
    // A move stopped at a pole yields the earlier request: with 0 to 40 requested and in view, a
    // step up aims at centre 10, gets -10 to 30 and is pushed back to 0 to 40.
    if (view.ReqFromLon == before.ReqFromLon && view.ReqFromLat == before.ReqFromLat &&
        view.ReqToLon == before.ReqToLon && view.ReqToLat == before.ReqToLat)
        return false;
    ComputeViewport(view, tiles);
    return true;
}

bool ZoomAtPoint(MapView& view, const MapTiles& tiles, double percent, bool zoomIn, double windowX,
                 double windowY) {
    // Taken before the zoom, which changes scale and offsets; the difference from the same window
    // point afterwards is the shift that brings the place back under it.
    const MapPoint before = WindowToMap(view, windowX, windowY);
    const bool inside = IsInsideView(view, before);
    if (!(zoomIn ? ZoomIn(view, tiles, percent) : ZoomOut(view, tiles, percent))) return false;
    if (!inside) return true;

    // Shifting the request shifts the effective view by the same degrees.
    const MapPoint after = WindowToMap(view, windowX, windowY);
    // The two views may lie a turn apart: 5 minus 368 is -363, which remainder reduces to -3.
    double dx = std::remainder(before.x - after.x, 360.0);
    double dy = before.y - after.y;
    const double top = double(view.ReqFromLat) + dy;
    const double bottom = double(view.ReqToLat) + dy;
    // Limits the shift at the pole: top 2 with dy -5 would be -3, so dy becomes -2 and top 0.
    if (top < 0.0) dy -= top;
    if (bottom > 180.0) dy -= bottom - 180.0;
    const auto wrap = [](double lon) {
        if (lon < 0.0) lon += 360.0;
        if (lon > 360.0) lon -= 360.0;
        return float(lon);
    };
    SetRequestedView(view, wrap(double(view.ReqFromLon) + dx), float(double(view.ReqFromLat) + dy),
                     wrap(double(view.ReqToLon) + dx), float(double(view.ReqToLat) + dy));
    ComputeViewport(view, tiles);
    return true;
}

void SetRequestedView(MapView& view, float west, float top, float east, float bottom) {
    view.ReqFromLon = west;
    view.ReqFromLat = top;
    view.ReqToLon = east;
    view.ReqToLat = bottom;
}

float LonToMapX(float lon) { return float(double(lon) + 180.0); }

double WrapDownTo360(double x) {
    if (!(x > 360.0)) return x;
    // fmod is exact, as each subtraction of 360 is for the values a view holds.
    const double rest = std::fmod(x, 360.0);
    // A multiple of 360 stays at the east edge: 720 gives 360, not 0.
    return rest == 0.0 ? 360.0 : rest;
}
