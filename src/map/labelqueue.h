#pragma once

#include <QString>
#include <vector>

#include "data/referencetables.h"
#include "map/labelboxes.h"
#include "map/legclip.h"

class Canvas;
struct MapView;

// With overlapping labels left out, the labels of one redraw (airport labels, flight labels
// and aircraft symbols) are held back until every line and dot is drawn, so that no line
// crosses a label, and are then placed in order of importance: a label that would overlap
// one placed before it is left out.

// Most important first.
enum class LabelRank {
    Destination,   // by the number of the airline's flights through it, the hub first
    RouteAirport,  // an airport of a flight shown, likewise
    Flight,        // flight labels and aircraft symbols, by leg length, the longest first
    Airport,       // all airports, in table order
};

// Space kept around the strokes of an aircraft symbol, in window units: the widest stroke is
// 3 pixels, half of it 22.5 window units at 96 dpi and less at any higher dpi.
inline constexpr float kSymbolMargin = 30;
// How far the halo of a label reaches beyond its glyphs: a pixel at 96 dpi. The space a
// label takes includes it, so that no halo covers another label.
inline constexpr float kLabelHalo = 15;

// The box the strokes of a leg's aircraft symbol cover, with kSymbolMargin around them.
LabelBox AircraftSymbolBox(const LegMarks& marks);

// The effective view on the window, in window units, cut to the window.
LabelBox ViewBox(const MapView& view);

// The fuselage 3 pixels wide, wings and tail plane 2, in the colour; the pen as it was after.
void DrawAircraftSymbol(Canvas& canvas, const LegMarks& marks, Rgb color);

class LabelQueue {
  public:
    // An airport label whose top left is (x, y); weight orders it within its rank, the
    // largest first. The text must last until drawAll.
    void addText(LabelRank rank, double weight, const QString& text, float x, float y, Rgb color);

    // What a visible leg shows: its aircraft symbol (in symbolColor) when symbol is set, its
    // label (in labelColor) unless label is empty. mustFitView: the leg starts outside the
    // view, and its marks are only drawn where they lie wholly inside it.
    struct LegMarksEntry {
        double length = 0;  // of the whole leg, which orders it within its rank
        LegMarks marks;
        bool symbol = false;
        Rgb symbolColor;
        QString label;
        Rgb labelColor;
        bool mustFitView = false;
    };
    void addLegMarks(LegMarksEntry entry);

    // Places every entry in rank order (within a rank by weight, then in the order added) and
    // draws what keeps its place, in the current font, each text on a halo of the background
    // colour so that the lines beneath do not run through it. A leg's symbol is placed before
    // its label; a label kept from its own place by its symbol or another label tries the four
    // corners around the point ahead of the symbol.
    void drawAll(Canvas& canvas, const MapView& view, Rgb background);

  private:
    struct Entry {
        LabelRank rank;
        double weight;
        std::size_t legIndex;  // into legs_, for a leg's marks
        const QString* text;   // an airport label
        float x, y;
        Rgb color;
    };
    static constexpr std::size_t kNoLeg = std::size_t(-1);

    std::vector<Entry> entries_;
    std::vector<LegMarksEntry> legs_;
};
