/*
 * Draws dots, lines and text straight into the pixels of a target image from shapes that QPainter
 * has rendered once into a scratch image. The render functions turn the scratch pixels into offset
 * lists or coverage values, and give nullopt when those cannot express what the painter produced.
 * Dots and lines are then plain colour writes, while text is blended by its coverage with integer
 * steps that have a scalar, an SSE2 and an AVX2 form. For text, a TextMaskCache supplies the mask,
 * FillColorTimesCoverage prepares the colour's table, and DrawBlocks or drawRuns does the
 * blending; of these two, only drawRuns clips to the target.
 */
#include "map/canvasstamps.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
// Set where single functions can be compiled for AVX2 by a target attribute while the rest of the
// program is not. Whether they may run is decided at run time in FastestBlendKernel.
#define SKYLOOM_AVX2_CLONE 1
#endif

#include "map/cpuclones.h"

namespace {

// The three colours differ in red and green and are fully opaque, so an exact comparison tells
// background, outline and fill apart, and a mixture of them matches none.
constexpr QRgb kBlack = 0xff000000u;
constexpr QRgb kOutlineMarker = 0xffff0000u;
constexpr QRgb kFillMarker = 0xff00ff00u;

// The painter's product of a colour and a coverage, channel by channel, rounded to bytes.
std::uint32_t ByteMul(std::uint32_t x, std::uint32_t a) {
    // Handles two channels in one multiplication, each with 16 bits of room. Adding the product's
    // own high byte and 0x80 before the shift stands in for a rounded division by 255: 200 times
    // 128 is 25600, plus 100 plus 128 is 25828, and shifted by 8 gives 100.
    std::uint32_t t = (x & 0xff00ffu) * a;
    t = (t + ((t >> 8) & 0xff00ffu) + 0x800080u) >> 8;
    t &= 0xff00ffu;
    // The other two channels are shifted down for the product. Their result already sits in the
    // high byte of each 16-bit half, so it is masked in place instead of being shifted back.
    x = ((x >> 8) & 0xff00ffu) * a;
    x = (x + ((x >> 8) & 0xff00ffu) + 0x800080u);
    x &= 0xff00ff00u;
    return x | t;
}

void PrepareScratchPainter(QPainter& painter) {
    // Shapes must come out in pure marker colours, so their edges are not smoothed. Text is
    // smoothed, because its grey levels are the coverage wanted.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
}

// Outlines are drawn in the outline marker, so the stamp can tell them from a fill.
void SetMarkerPen(QPainter& painter, int penWidth) {
    QPen pen{QColor::fromRgb(kOutlineMarker)};
    pen.setWidth(penWidth);
    painter.setPen(pen);
}

}  // namespace

std::optional<DotStamp> DotStamp::render(int radius, int penWidth, bool filled) {
    // The margin leaves room for the pen's width outside the radius. Radius 3 with pen 1 gives
    // centre 6 and a 13 by 13 image, whose middle pixel is exactly (6, 6).
    const int centre = radius + penWidth + 2;
    QImage scratch(2 * centre + 1, 2 * centre + 1, QImage::Format_RGB32);
    scratch.fill(kBlack);
    {
        // The inner block ends the painter before the scratch pixels are read.
        QPainter painter(&scratch);
        PrepareScratchPainter(painter);
        SetMarkerPen(painter, penWidth);
        painter.setBrush(filled ? QBrush(QColor::fromRgb(kFillMarker)) : QBrush(Qt::NoBrush));
        painter.drawEllipse(QPoint(centre, centre), radius, radius);
    }
    DotStamp stamp;
    for (int y = 0; y < scratch.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
        for (int x = 0; x < scratch.width(); ++x) {
            if (line[x] == kBlack) continue;
            // A pixel in a third colour cannot be told as outline or fill, so the whole stamp is
            // given up rather than drawn wrongly.
            if (line[x] != kOutlineMarker && line[x] != kFillMarker) return std::nullopt;
            stamp.pixels.push_back(Pixel{std::int16_t(x - centre), std::int16_t(y - centre),
                                         line[x] == kOutlineMarker});
            // The farthest any pixel lies from the centre along either axis; draw uses it to see
            // at once whether the whole dot is inside.
            stamp.reach = std::max({stamp.reach, std::abs(x - centre), std::abs(y - centre)});
        }
    }
    return stamp;
}

void DotStamp::draw(const lineraster::Target& target, int x, int y, std::uint32_t outlineColor,
                    std::uint32_t fillColor) const {
    // Nearly every dot lies wholly inside: its pixels go without a test each.
    if (x >= reach && y >= reach && x + reach < target.width && y + reach < target.height) {
        // With reach 4 and a width of 100, x from 4 to 95 comes this way. Offsets from the centre
        // pixel may be negative, but they stay within the image.
        std::uint32_t* centre = target.bits + y * target.stride + x;
        for (const Pixel& p : pixels)
            centre[p.dy * target.stride + p.dx] = p.outline ? outlineColor : fillColor;
        return;
    }
    for (const Pixel& p : pixels) {
        const int px = x + p.dx;
        const int py = y + p.dy;
        // A negative coordinate turns into a huge unsigned value, so one comparison per axis
        // rejects both ends: -1 becomes 4294967295.
        if (unsigned(px) < unsigned(target.width) && unsigned(py) < unsigned(target.height))
            target.bits[py * target.stride + px] = p.outline ? outlineColor : fillColor;
    }
}

std::optional<LineStamp> LineStamp::render(int dx, int dy, int penWidth) {
    const int margin = penWidth + 2;
    // The start is shifted right or down when the line runs left or up, so both ends keep the
    // margin. For dx -5, dy 3 and pen 1 the margin is 3, the start (8, 3), the end (3, 6) and the
    // image 12 by 10.
    const QPoint from(margin + std::max(0, -dx), margin + std::max(0, -dy));
    QImage scratch(std::abs(dx) + 2 * margin + 1, std::abs(dy) + 2 * margin + 1,
                   QImage::Format_RGB32);
    scratch.fill(kBlack);
    {
        QPainter painter(&scratch);
        PrepareScratchPainter(painter);
        SetMarkerPen(painter, penWidth);
        painter.drawLine(from, from + QPoint(dx, dy));
    }
    LineStamp stamp;
    for (int y = 0; y < scratch.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
        for (int x = 0; x < scratch.width(); ++x) {
            if (line[x] == kBlack) continue;
            if (line[x] != kOutlineMarker) return std::nullopt;
            const Pixel pixel{std::int16_t(x - from.x()), std::int16_t(y - from.y())};
            // The first pixel sets all four bounds; otherwise the initial values of the members
            // would count as if they were a pixel. The bounds include their end values and are
            // relative to the line's start.
            if (stamp.pixels.empty()) {
                stamp.left = stamp.right = pixel.dx;
                stamp.top = stamp.bottom = pixel.dy;
            }
            stamp.left = std::min<int>(stamp.left, pixel.dx);
            stamp.right = std::max<int>(stamp.right, pixel.dx);
            stamp.top = std::min<int>(stamp.top, pixel.dy);
            stamp.bottom = std::max<int>(stamp.bottom, pixel.dy);
            stamp.pixels.push_back(pixel);
        }
    }
    return stamp;
}

// Writes without testing against the target. The caller must make sure that x + left to x + right
// and y + top to y + bottom lie inside it.
void LineStamp::draw(const lineraster::Target& target, int x, int y, std::uint32_t color) const {
    std::uint32_t* origin = target.bits + y * target.stride + x;
    for (const Pixel& p : pixels) origin[p.dy * target.stride + p.dx] = color;
}

// The table must be made anew for each colour. Entry 0 is 0 and entry 255 is the colour itself,
// since the rounding in ByteMul returns a channel times 255 unchanged.
void FillColorTimesCoverage(std::uint32_t color, std::uint32_t (&table)[256]) {
    for (std::uint32_t a = 0; a < 256; ++a) table[a] = ByteMul(color, a);
}

// Gives one word per cell in the order of the cells, padding included. A BlockAt carrying the
// result is drawn in the colour of this table by the AVX2 path, whatever colour is passed to
// DrawBlocks; the portable path does not read it.
std::vector<std::uint32_t> TintBlock(const CoverageBlock& block,
                                     const std::uint32_t (&colorTimesCoverage)[256]) {
    std::vector<std::uint32_t> tinted(block.cells.size());
    std::transform(block.cells.begin(), block.cells.end(), tinted.begin(),
                   [&](std::uint8_t a) { return colorTimesCoverage[a]; });
    return tinted;
}

namespace {

#if defined(__SSE2__)
// ByteMul of eight 16-bit lanes (two pixels) by eight coverages.
__m128i ByteMul16(__m128i x, __m128i a) {
    // The lanes cannot overflow: the largest product is 255 * 255 = 65025, and with 254 and 128
    // added it reaches 65407, still below 65536.
    const __m128i t = _mm_mullo_epi16(x, a);
    return _mm_srli_epi16(
        _mm_add_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), _mm_set1_epi16(0x80)), 8);
}
#endif

// Blends count pixels: pixel = colorTimesCoverage[a] + ByteMul(pixel, 255 - a), the two
// products added as whole words as the painter adds them.
void BlendRun(std::uint32_t* pixel, const std::uint8_t* cover, int count, std::uint32_t color,
              const std::uint32_t (&colorTimesCoverage)[256]) {
    int i = 0;
#if defined(__SSE2__)
    // Four pixels at a time, the same integer steps in 16-bit lanes.
    const __m128i zero = _mm_setzero_si128();
    // Two copies of the colour, each channel widened to 16 bits, which fits both the low and the
    // high pair of pixels below.
    const __m128i color16 = _mm_unpacklo_epi8(_mm_set1_epi32(int(color)), zero);
    const __m128i ones = _mm_set1_epi8(char(0xff));
    for (; i + 4 <= count; i += 4) {
        std::int32_t four;
        std::memcpy(&four, cover + i, 4);
        // Each coverage byte four times over, once per channel of its pixel.
        __m128i a = _mm_cvtsi32_si128(four);
        // Doubling bytes and then pairs turns coverages a b c d into aaaa bbbb cccc dddd.
        a = _mm_unpacklo_epi8(a, a);
        a = _mm_unpacklo_epi16(a, a);
        // Flipping all bits of a byte is the same as 255 minus it, for all four channels at once.
        const __m128i inverse = _mm_xor_si128(a, ones);
        const __m128i destination = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixel + i));
        const __m128i colorPart = _mm_packus_epi16(ByteMul16(color16, _mm_unpacklo_epi8(a, zero)),
                                                   ByteMul16(color16, _mm_unpackhi_epi8(a, zero)));
        const __m128i destinationPart = _mm_packus_epi16(
            ByteMul16(_mm_unpacklo_epi8(destination, zero), _mm_unpacklo_epi8(inverse, zero)),
            ByteMul16(_mm_unpackhi_epi8(destination, zero), _mm_unpackhi_epi8(inverse, zero)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixel + i),
                         _mm_add_epi32(colorPart, destinationPart));
    }
#endif
    // Finishes the zero to three pixels left over by the SSE2 loop, or does the whole run where
    // that loop is not compiled. Coverage 0 adds nothing and multiplies the pixel by 255, which
    // leaves it as it was.
    for (; i < count; ++i)
        pixel[i] = colorTimesCoverage[cover[i]] + ByteMul(pixel[i], 255 - cover[i]);
}

#if defined(SKYLOOM_AVX2_CLONE)
// ByteMul16 on sixteen lanes (four pixels).
__attribute__((target("avx2"))) inline __m256i ByteMul16Avx2(__m256i x, __m256i a) {
    const __m256i t = _mm256_mullo_epi16(x, a);
    return _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), _mm256_set1_epi16(0x80)), 8);
}

// Coverage byte i to the four channels of pixel i.
__attribute__((target("avx2"))) inline __m256i SpreadCoverageAvx2(const std::uint8_t* cover) {
    // The shuffle picks bytes only within its own 128-bit half. The eight coverages are therefore
    // copied into both halves, and indexes 4 to 7 in the upper half find their bytes there.
    const __m256i spread = _mm256_setr_epi8(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4,
                                            4, 5, 5, 5, 5, 6, 6, 6, 6, 7, 7, 7, 7);
    long long eight;
    std::memcpy(&eight, cover, 8);
    return _mm256_shuffle_epi8(_mm256_set1_epi64x(eight), spread);
}

// Eight pixels by the rule of BlendRun with both of the cells' parts read, not made:
// pixel = tinted + ByteMul(pixel, 255 - coverage). The two parts never carry into the next
// channel, so they are added byte by byte.
__attribute__((target("avx2"))) inline void BlendTintedStepAvx2(std::uint32_t* pixel,
                                                                const std::uint16_t* inverse,
                                                                const std::uint32_t* tinted) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i destination = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixel));
    // Unpacking low takes pixels 0, 1, 4 and 5, and unpacking high takes 2, 3, 6 and 7.
    // InverseLanes stores its values in that order, so the first 16 lanes belong here and the next
    // 16 to the high half.
    const __m256i low =
        ByteMul16Avx2(_mm256_unpacklo_epi8(destination, zero),
                      _mm256_loadu_si256(reinterpret_cast<const __m256i*>(inverse)));
    const __m256i high =
        ByteMul16Avx2(_mm256_unpackhi_epi8(destination, zero),
                      _mm256_loadu_si256(reinterpret_cast<const __m256i*>(inverse + 16)));
    const __m256i share = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(tinted));
    // For coverage a, the tinted byte is at most a and the other product at most 255 - a, so a
    // channel's sum cannot pass 255.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixel),
                        _mm256_add_epi8(_mm256_packus_epi16(low, high), share));
}

// One block with the colour's share of each cell handed in.
__attribute__((target("avx2"))) void BlendTintedAvx2(std::uint32_t* origin, int stride,
                                                     const CoverageBlock& block,
                                                     const std::uint32_t* tinted) {
    const std::uint16_t* inverse = block.inverseLanes.data();
    // Most glyphs are one step wide: their rows go without the loop over steps.
    if (block.steps == 1) {
        // One row uses eight cells: 32 inverse lanes, four channels each, and eight tinted words.
        // Both pointers run on through the block without gaps, while origin jumps by the target's
        // stride.
        for (int row = 0; row < block.rows; ++row, origin += stride, inverse += 32, tinted += 8)
            BlendTintedStepAvx2(origin, inverse, tinted);
        return;
    }
    for (int row = 0; row < block.rows; ++row, origin += stride) {
        std::uint32_t* pixel = origin;
        for (int step = 0; step < block.steps; ++step, pixel += 8, inverse += 32, tinted += 8)
            BlendTintedStepAvx2(pixel, inverse, tinted);
    }
}

// The blend of BlendRun on whole rows of eight pixels, one step per eight: the same integer
// steps in 16-bit lanes. Unpacking works within each half of the register, on the coverage and
// the pixels alike, and packing puts the pixels back in their order.
__attribute__((target("avx2"))) void BlendBlocksAvx2(const lineraster::Target& target,
                                                     const BlockAt* blocks, std::size_t count,
                                                     std::uint32_t color) {
    const __m256i zero = _mm256_setzero_si256();
    // Each half of the register holds the colour twice in 16-bit channels, so the same value
    // serves the low and the high pixels.
    const __m256i color16 = _mm256_unpacklo_epi8(_mm256_set1_epi32(int(color)), zero);
    const __m256i full = _mm256_set1_epi16(255);
    for (const BlockAt* at = blocks; at != blocks + count; ++at) {
        const CoverageBlock& block = *at->block;
        // Nothing is clipped from here on. The block's full width in steps, including the empty
        // cells that pad it on the right, must lie inside the target, because those pixels are
        // read and written back too.
        std::uint32_t* origin =
            target.bits + (at->y + block.top) * target.stride + at->x + block.left;
        const std::uint8_t* cover = block.cells.data();
        // With the colour's share ready, only the product with the existing pixel is left to
        // compute. Otherwise both products are made from the cells below.
        if (at->tinted) {
            BlendTintedAvx2(origin, target.stride, block, at->tinted);
            continue;
        }
        for (int row = 0; row < block.rows; ++row, origin += target.stride) {
            std::uint32_t* pixel = origin;
            for (int step = 0; step < block.steps; ++step, pixel += 8, cover += 8) {
                const __m256i a = SpreadCoverageAvx2(cover);
                const __m256i aLow = _mm256_unpacklo_epi8(a, zero);
                const __m256i aHigh = _mm256_unpackhi_epi8(a, zero);
                const __m256i destination =
                    _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixel));
                const __m256i low =
                    _mm256_add_epi16(ByteMul16Avx2(color16, aLow),
                                     ByteMul16Avx2(_mm256_unpacklo_epi8(destination, zero),
                                                   _mm256_sub_epi16(full, aLow)));
                const __m256i high =
                    _mm256_add_epi16(ByteMul16Avx2(color16, aHigh),
                                     ByteMul16Avx2(_mm256_unpackhi_epi8(destination, zero),
                                                   _mm256_sub_epi16(full, aHigh)));
                // Packing works half by half just as the unpacking did, which restores the pixel
                // order without a further shuffle.
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixel),
                                    _mm256_packus_epi16(low, high));
            }
        }
    }
}
#endif

}  // namespace

// DrawBlocks trusts the kernel it is given and does not ask the processor. BlendKernel::Avx2 may
// therefore be passed only where this check allows it.
BlendKernel FastestBlendKernel() {
#if defined(SKYLOOM_AVX2_CLONE)
    return ProcessorHasAvx2() ? BlendKernel::Avx2 : BlendKernel::Portable;
#else
    return BlendKernel::Portable;
#endif
}

void CoverageBlock::draw(const lineraster::Target& target, int x, int y, std::uint32_t color,
                         const std::uint32_t (&colorTimesCoverage)[256], BlendKernel kernel) const {
    // Goes through DrawBlocks as a list of one, so a single block and a batch share the same
    // blending code and the same need to lie wholly inside the target.
    const BlockAt one{this, x, y};
    DrawBlocks(target, &one, 1, color, colorTimesCoverage, kernel);
}

// The AVX2 path works from color or from a block's tinted words, the portable path from color and
// colorTimesCoverage, so the table must belong to the same colour for both to agree. Where the
// AVX2 functions are not compiled in, the portable path serves either kernel.
void DrawBlocks(const lineraster::Target& target, const BlockAt* blocks, std::size_t count,
                std::uint32_t color, const std::uint32_t (&colorTimesCoverage)[256],
                BlendKernel kernel) {
#if defined(SKYLOOM_AVX2_CLONE)
    if (kernel == BlendKernel::Avx2) {
        BlendBlocksAvx2(target, blocks, count, color);
        return;
    }
#else
    (void)kernel;
#endif
    for (const BlockAt* at = blocks; at != blocks + count; ++at) {
        const CoverageBlock& block = *at->block;
        std::uint32_t* origin =
            target.bits + (at->y + block.top) * target.stride + at->x + block.left;
        // Rows of cells are stored at the padded width, so cover advances by this and not by the
        // width of the glyphs.
        const int width = block.steps * CoverageBlock::kStep;
        const std::uint8_t* cover = block.cells.data();
        for (int row = 0; row < block.rows; ++row, origin += target.stride, cover += width)
            BlendRun(origin, cover, width, color, colorTimesCoverage);
    }
}

// The clipping way to draw a mask, for text that may reach over the target's edge. It works from
// the runs, whose lengths can be cut, instead of the block with its fixed steps.
void TextMask::drawRuns(const lineraster::Target& target, int left, int top, std::uint32_t color,
                        const std::uint32_t (&colorTimesCoverage)[256]) const {
    for (const Run& run : runs) {
        const int y = top + run.y;
        if (unsigned(y) >= unsigned(target.height)) continue;
        const int x = left + run.x;
        // The part of the run inside the target.
        const int skip = x < 0 ? -x : 0;
        // For x = -3, a run of 10 and a target 5 wide, skip is 3 and the length min(10, 8) - 3 =
        // 5, so coverages 3 to 7 land on pixels 0 to 4. A run wholly outside comes out at zero or
        // less.
        const int length = std::min<int>(run.length, target.width - x) - skip;
        if (length <= 0) continue;
        BlendRun(target.bits + y * target.stride + x + skip, coverage.data() + run.offset + skip,
                 length, color, colorTimesCoverage);
    }
}

TextMaskCache::TextMaskCache(const QFont& font) : font_(font) {
    const QFontMetrics metrics(font_);
    ascent_ = metrics.ascent();
    lineHeight_ = metrics.height();
}

// Renders a text at its first request and answers later ones from masks_. A nullptr tells the
// caller that this font's text cannot be drawn from masks at all.
const TextMask* TextMaskCache::mask(const QString& text) {
    if (!usable_) return nullptr;
    auto found = masks_.find(text);
    if (found != masks_.end()) return &found->second;
    std::optional<TextMask> made = render(text);
    if (!made) {
        // One text that fails ends the use of masks for the whole font, so later calls return at
        // once without rendering. Clearing destroys the stored masks, so pointers handed out
        // earlier must not be used after a nullptr.
        usable_ = false;
        masks_.clear();
        return nullptr;
    }
    // An estimate of the memory held: the mask, two bytes per character of the key and a flat 64
    // per entry. A three-character text adds 70 to the mask's own bytes.
    bytes_ += made->bytes() + std::size_t(text.size()) * 2 + 64;
    return &masks_.emplace(text, std::move(*made)).first->second;
}

std::optional<TextMask> TextMaskCache::render(const QString& text) const {
    const int advance = QFontMetrics(font_).horizontalAdvance(text);
    // Room on every side for glyphs that reach out of their advance or line.
    const int pad = lineHeight_ + 2;
    // With a line height of 16 and an advance of 40, pad is 18 and the image 76 by 52.
    QImage scratch(advance + 2 * pad, lineHeight_ + 2 * pad, QImage::Format_RGB32);
    scratch.fill(kBlack);
    {
        QPainter painter(&scratch);
        PrepareScratchPainter(painter);
        painter.setPen(Qt::white);
        painter.setFont(font_);
        // drawText places the baseline, so the ascent is added to put the top left of the text
        // line at (pad, pad). That same point is handed to CoverageOf as the origin, and drawing a
        // mask at a position puts the line's top left there.
        painter.drawText(QPoint(pad, pad + ascent_), text);
    }
    std::optional<TextMask> mask = CoverageOf(scratch, QPoint(pad, pad));
    // Set here because the pixels show only where ink lies, not how far the text advances.
    if (mask) mask->advance = advance;
    return mask;
}

namespace {

std::vector<std::uint16_t> InverseLanes(const std::vector<std::uint8_t>& cells) {
    // Within each half of a register, unpacking takes pixels 0, 1 (low) and 2, 3 (high).
    constexpr std::array<int, 8> kPixelOfLaneGroup{0, 1, 4, 5, 2, 3, 6, 7};
    std::vector<std::uint16_t> lanes;
    lanes.reserve(cells.size() * 4);
    // Reads whole steps of eight cells, so the cells must come padded as BlockOf pads them. Each
    // cell becomes four equal lanes, one per channel: coverage 255 gives four zeros, coverage 0
    // four times 255.
    for (std::size_t step = 0; step < cells.size(); step += CoverageBlock::kStep) {
        for (const int pixel : kPixelOfLaneGroup)
            lanes.insert(lanes.end(), 4, std::uint16_t(255 - cells[step + std::size_t(pixel)]));
    }
    return lanes;
}

CoverageBlock BlockOf(const TextMask& mask) {
    CoverageBlock block;
    if (mask.runs.empty()) return block;
    // The left and right edges need a search over the runs, but top and bottom do not: CoverageOf
    // adds runs from top to bottom, so the first and the last give the rows.
    int left = mask.runs.front().x, right = left;
    for (const TextMask::Run& run : mask.runs) {
        left = std::min<int>(left, run.x);
        right = std::max<int>(right, run.x + run.length);
    }
    const int top = mask.runs.front().y;
    block.left = std::int16_t(left);
    block.top = std::int16_t(top);
    block.rows = std::int16_t(mask.runs.back().y - top + 1);
    // Rounds up to whole steps: a mask 13 pixels wide takes 2 steps, that is 16 cells per row.
    block.steps = std::int16_t((right - left + CoverageBlock::kStep - 1) / CoverageBlock::kStep);
    const int width = block.steps * CoverageBlock::kStep;
    // Cells that no run covers stay 0 and leave their pixels unchanged when blended. This holds
    // for the padding, for rows without a run and for the ends of shorter rows.
    block.cells.assign(std::size_t(block.rows) * std::size_t(width), 0);
    for (const TextMask::Run& run : mask.runs) {
        std::memcpy(block.cells.data() + std::size_t(run.y - top) * std::size_t(width) +
                        std::size_t(run.x - left),
                    mask.coverage.data() + run.offset, run.length);
    }
    // Made last, from the finished cells; changing a cell afterwards would leave the two out of
    // step and the AVX2 path with tinted words would blend wrongly.
    block.inverseLanes = InverseLanes(block.cells);
    return block;
}

}  // namespace

std::optional<TextMask> CoverageOf(const QImage& scratch, QPoint origin) {
    // One run per row from its first to its last covered pixel: uncovered pixels inside a
    // run blend to themselves, and long runs blend four pixels at a time.
    TextMask mask;
    const int width = scratch.width();
    for (int y = 0; y < scratch.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
        int first = 0;
        while (first < width && line[first] == kBlack) ++first;
        // An empty row gets no run. Leaving here also guarantees that the search from the right
        // below meets a covered pixel and stops.
        if (first == width) continue;
        int last = width - 1;
        while (line[last] == kBlack) --last;
        const std::uint32_t offset = std::uint32_t(mask.coverage.size());
        for (int x = first; x <= last; ++x) {
            const QRgb pixel = line[x];
            // White text on black has equal channels wherever the painter smooths in grey. Unequal
            // ones, as subpixel smoothing gives, would need a coverage per channel, which a single
            // byte cannot hold.
            if (qRed(pixel) != qGreen(pixel) || qGreen(pixel) != qBlue(pixel)) return std::nullopt;
            mask.coverage.push_back(std::uint8_t(qGreen(pixel)));
        }
        // Positions are stored relative to origin and may be negative for ink left of it or above
        // it. The offset points to the run's first byte in the coverage shared by all runs.
        mask.runs.push_back(TextMask::Run{std::int16_t(first - origin.x()),
                                          std::int16_t(y - origin.y()),
                                          std::uint16_t(last - first + 1), offset});
    }
    // The block is derived from the runs and their coverage, so it is built only after the last
    // row has been added.
    mask.block = BlockOf(mask);
    return mask;
}
