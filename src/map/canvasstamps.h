#pragma once

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QString>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "map/lineraster.h"

// Shapes that the map draws by the thousand, drawn once by the painter and then set into the
// image wherever they go: a small filled circle or a short wide line as the pixels it covers,
// a label as the coverage of its glyphs. Aliased shapes and glyph coverage do not change when
// a shape moves by whole pixels, so a stamp sets the pixels the painter would set there.

// The pixels of one circle, relative to its centre pixel: outline pixels in the pen colour,
// the others in the fill colour.
struct DotStamp {
    struct Pixel {
        std::int16_t dx;
        std::int16_t dy;
        bool outline;
    };
    std::vector<Pixel> pixels;
    int reach = 0;  // the largest |dx| or |dy| of the pixels

    // Draws the circle of radius pixels with a solid pen penWidth pixels wide, filled or not,
    // the way the canvas's painter does. nullopt when the painter's pixels are not plain pen or
    // fill pixels (then the shape is left to the painter).
    static std::optional<DotStamp> render(int radius, int penWidth, bool filled);

    void draw(const lineraster::Target& target, int x, int y, std::uint32_t outlineColor,
              std::uint32_t fillColor) const;
};

// The pixels of a straight line from one pixel to the pixel (dx, dy) away, relative to the
// first, as the painter's aliased solid pen penWidth pixels wide (square caps) sets them: the
// strokes of the aircraft symbols, by the thousand per redraw. Where the image's edge cuts a
// wide line the painter sets other pixels along the cut, so a stamp serves only a line that
// lies wholly inside.
struct LineStamp {
    struct Pixel {
        std::int16_t dx;
        std::int16_t dy;
    };
    std::vector<Pixel> pixels;
    // The box of the pixels, relative to the first pixel of the line.
    int left = 0, top = 0, right = 0, bottom = 0;

    // nullopt when the painter's pixels are not plain pen pixels.
    static std::optional<LineStamp> render(int dx, int dy, int penWidth);

    bool fitsInside(const lineraster::Target& target, int x, int y) const {
        return x + left >= 0 && y + top >= 0 && x + right < target.width &&
               y + bottom < target.height;
    }
    // Only where it fits inside.
    void draw(const lineraster::Target& target, int x, int y, std::uint32_t color) const;
};

// Which instructions blend coverage into pixels: the portable ones (SSE2 on x86-64), or AVX2
// where the processor has it. Both give the same pixels.
enum class BlendKernel { Portable, Avx2 };
// The fastest kernel this processor runs.
BlendKernel FastestBlendKernel();

// The same coverage as one rectangle of rows, each row a whole number of steps of 8 pixels,
// the coverage 0 outside the glyph: a blend of coverage 0 leaves the pixel exactly as it was,
// so a small glyph is one AVX2 step per row, with no run lengths or tails to look at.
struct CoverageBlock {
    static constexpr int kStep = 8;
    std::int16_t left = 0;  // relative to the text's top left
    std::int16_t top = 0;
    std::int16_t rows = 0;
    std::int16_t steps = 0;           // of kStep pixels per row
    std::vector<std::uint8_t> cells;  // rows × steps × kStep coverage values
    // 255 − coverage of every cell, four times (once per channel), in the order the AVX2 blend
    // unpacks a step's pixels into 16-bit lanes: two registers per step, pixels 0, 1, 4, 5
    // and then 2, 3, 6, 7. Kept with the cells, so that the blend reads it and does not
    // spread it again for each glyph drawn.
    std::vector<std::uint16_t> inverseLanes;

    bool fitsInside(const lineraster::Target& target, int x, int y) const {
        return x + left >= 0 && y + top >= 0 && x + left + steps * kStep <= target.width &&
               y + top + rows <= target.height;
    }
    // Only where it fits inside; the blend of TextMask::draw.
    void draw(const lineraster::Target& target, int x, int y, std::uint32_t color,
              const std::uint32_t (&colorTimesCoverage)[256],
              BlendKernel kernel = FastestBlendKernel()) const;
};

// A block at its place: the text's top left in the target. tinted, where the caller keeps
// it, holds the colour's share of every cell (TintBlock): the blend then multiplies only the
// pixels, half the work of a cell.
struct BlockAt {
    const CoverageBlock* block;
    int x;
    int y;
    const std::uint32_t* tinted = nullptr;
};

// The colour's share of each of the block's cells, colorTimesCoverage[coverage], in the
// cells' order.
std::vector<std::uint32_t> TintBlock(const CoverageBlock& block,
                                     const std::uint32_t (&colorTimesCoverage)[256]);

// Blends the blocks in their order, each as CoverageBlock::draw; all must fit inside.
void DrawBlocks(const lineraster::Target& target, const BlockAt* blocks, std::size_t count,
                std::uint32_t color, const std::uint32_t (&colorTimesCoverage)[256],
                BlendKernel kernel = FastestBlendKernel());

// The coverage (0..255) of a text's glyphs in one font, drawn white on black by the painter,
// as one run per row from the first to the last covered pixel, relative to the text's top
// left, with the text's advance; and the same as one block, for where it fits inside.
struct TextMask {
    struct Run {
        std::int16_t x;
        std::int16_t y;
        std::uint16_t length;
        std::uint32_t offset;  // first coverage value of the run in coverage
    };
    std::vector<Run> runs;
    std::vector<std::uint8_t> coverage;
    CoverageBlock block;
    int advance = 0;  // pixels

    std::size_t bytes() const {
        return runs.size() * sizeof(Run) + coverage.size() + block.cells.size() +
               block.inverseLanes.size() * sizeof(std::uint16_t);
    }

    // Blends the text into the target: a covered pixel becomes
    // color × coverage + pixel × (255 − coverage), both products rounded to bytes the way the
    // painter rounds them (so a fully covered pixel takes the colour itself). The table holds
    // the first product for every coverage, see FillColorTimesCoverage.
    void draw(const lineraster::Target& target, int left, int top, std::uint32_t color,
              const std::uint32_t (&colorTimesCoverage)[256]) const {
        if (block.fitsInside(target, left, top)) {
            block.draw(target, left, top, color, colorTimesCoverage);
        } else {
            drawRuns(target, left, top, color, colorTimesCoverage);
        }
    }
    // The runs alone, cut by the target's edges.
    void drawRuns(const lineraster::Target& target, int left, int top, std::uint32_t color,
                  const std::uint32_t (&colorTimesCoverage)[256]) const;
};

// The products color × coverage / 255 of the blend above, for every coverage.
void FillColorTimesCoverage(std::uint32_t color, std::uint32_t (&table)[256]);

// The coverage of the glyphs drawn white on black into scratch, relative to the pixel origin;
// nullopt when a pixel is not grey (coloured sub-pixel smoothing cannot be blended from one
// coverage value). The advance is left at 0.
std::optional<TextMask> CoverageOf(const QImage& scratch, QPoint origin);

// The masks of whole texts of one font, made on first use. A font whose glyphs the painter
// does not draw in plain grey coverage gives no masks.
class TextMaskCache {
  public:
    explicit TextMaskCache(const QFont& font);

    std::size_t bytes() const { return bytes_; }

    // The text's mask, or nullptr when this font cannot be drawn from masks.
    const TextMask* mask(const QString& text);

  private:
    std::optional<TextMask> render(const QString& text) const;

    QFont font_;
    int ascent_ = 0;
    int lineHeight_ = 0;
    bool usable_ = true;
    std::size_t bytes_ = 0;
    std::unordered_map<QString, TextMask> masks_;
};
