#include "map/canvasstamps.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <unordered_set>

#if defined(__linux__)
#include <sched.h>
#endif

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr QRgb kBlack = 0xff000000u;
constexpr QRgb kOutlineMarker = 0xffff0000u;
constexpr QRgb kFillMarker = 0xff00ff00u;

// The painter's product of a colour and a coverage, channel by channel, rounded to bytes.
std::uint32_t ByteMul(std::uint32_t x, std::uint32_t a) {
    std::uint32_t t = (x & 0xff00ffu) * a;
    t = (t + ((t >> 8) & 0xff00ffu) + 0x800080u) >> 8;
    t &= 0xff00ffu;
    x = ((x >> 8) & 0xff00ffu) * a;
    x = (x + ((x >> 8) & 0xff00ffu) + 0x800080u);
    x &= 0xff00ff00u;
    return x | t;
}

void PrepareScratchPainter(QPainter& painter) {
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
    const int centre = radius + penWidth + 2;
    QImage scratch(2 * centre + 1, 2 * centre + 1, QImage::Format_RGB32);
    scratch.fill(kBlack);
    {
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
            if (line[x] != kOutlineMarker && line[x] != kFillMarker) return std::nullopt;
            stamp.pixels.push_back(Pixel{std::int16_t(x - centre), std::int16_t(y - centre),
                                         line[x] == kOutlineMarker});
        }
    }
    return stamp;
}

void DotStamp::draw(const lineraster::Target& target, int x, int y, std::uint32_t outlineColor,
                    std::uint32_t fillColor) const {
    for (const Pixel& p : pixels) {
        const int px = x + p.dx;
        const int py = y + p.dy;
        if (unsigned(px) < unsigned(target.width) && unsigned(py) < unsigned(target.height))
            target.bits[py * target.stride + px] = p.outline ? outlineColor : fillColor;
    }
}

std::optional<LineStamp> LineStamp::render(int dx, int dy, int penWidth) {
    const int margin = penWidth + 2;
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

void LineStamp::draw(const lineraster::Target& target, int x, int y, std::uint32_t color) const {
    std::uint32_t* origin = target.bits + y * target.stride + x;
    for (const Pixel& p : pixels) origin[p.dy * target.stride + p.dx] = color;
}

void FillColorTimesCoverage(std::uint32_t color, std::uint32_t (&table)[256]) {
    for (std::uint32_t a = 0; a < 256; ++a) table[a] = ByteMul(color, a);
}

namespace {

#if defined(__SSE2__)
// ByteMul of eight 16-bit lanes (two pixels) by eight coverages.
__m128i ByteMul16(__m128i x, __m128i a) {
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
    const __m128i color16 = _mm_unpacklo_epi8(_mm_set1_epi32(int(color)), zero);
    const __m128i ones = _mm_set1_epi8(char(0xff));
    for (; i + 4 <= count; i += 4) {
        std::int32_t four;
        std::memcpy(&four, cover + i, 4);
        // Each coverage byte four times over, once per channel of its pixel.
        __m128i a = _mm_cvtsi32_si128(four);
        a = _mm_unpacklo_epi8(a, a);
        a = _mm_unpacklo_epi16(a, a);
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
    for (; i < count; ++i)
        pixel[i] = colorTimesCoverage[cover[i]] + ByteMul(pixel[i], 255 - cover[i]);
}

}  // namespace

void TextMask::draw(const lineraster::Target& target, int left, int top, std::uint32_t color,
                    const std::uint32_t (&colorTimesCoverage)[256]) const {
    for (const Run& run : runs) {
        const int y = top + run.y;
        if (unsigned(y) >= unsigned(target.height)) continue;
        const int x = left + run.x;
        // The part of the run inside the target.
        const int skip = x < 0 ? -x : 0;
        const int length = std::min<int>(run.length, target.width - x) - skip;
        if (length <= 0) continue;
        BlendRun(target.bits + y * target.stride + x + skip, coverage.data() + run.offset + skip,
                 length, color, colorTimesCoverage);
    }
}

// Draws texts in one font into masks: one black image and one painter for all texts, not one
// per text, which would cost more than the text itself. The image grows to the largest text.
class TextScratch {
  public:
    explicit TextScratch(const QFont& font) : font_(font), metrics_(font) {}

    int ascent() const { return metrics_.ascent(); }
    int lineHeight() const { return metrics_.height(); }

    // Nothing when the painter smooths the glyphs in colour.
    std::optional<TextMask> mask(const QString& text) {
        TextMask mask;
        mask.advance = metrics_.horizontalAdvance(text);
        // Room on every side for glyphs that reach out of their advance or line.
        const int pad = lineHeight() + 2;
        const int width = mask.advance + 2 * pad;
        const int height = lineHeight() + 2 * pad;
        draw(text, pad, pad + ascent(), width, height);
        // One run per row from its first to its last covered pixel: uncovered pixels inside a
        // run blend to themselves, and long runs blend four pixels at a time.
        for (int y = 0; y < height; ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(image_.constScanLine(y));
            int first = 0;
            while (first < width && line[first] == kBlack) ++first;
            if (first == width) continue;
            int last = width - 1;
            while (line[last] == kBlack) --last;
            const std::uint32_t offset = std::uint32_t(mask.coverage.size());
            for (int x = first; x <= last; ++x) {
                const QRgb pixel = line[x];
                // Coloured smoothing cannot be blended from one coverage value.
                if (qRed(pixel) != qGreen(pixel) || qGreen(pixel) != qBlue(pixel))
                    return std::nullopt;
                mask.coverage.push_back(std::uint8_t(qGreen(pixel)));
            }
            mask.runs.push_back(TextMask::Run{std::int16_t(first - pad), std::int16_t(y - pad),
                                              std::uint16_t(last - first + 1), offset});
        }
        return mask;
    }

  private:
    // The text at (x, y) on black in the top left width × height pixels; the painter draws
    // nothing outside them, so the rest of the image stays black.
    void draw(const QString& text, int x, int y, int width, int height) {
        if (width > image_.width() || height > image_.height()) grow(width, height);
        for (int row = 0; row < height; ++row) {
            QRgb* line = reinterpret_cast<QRgb*>(image_.scanLine(row));
            std::fill(line, line + width, kBlack);
        }
        painter_.setClipRect(0, 0, width, height);
        painter_.drawText(QPoint(x, y), text);
    }

    void grow(int width, int height) {
        if (painter_.isActive()) painter_.end();
        image_ = QImage(std::max(width, image_.width() * 2), std::max(height, image_.height()),
                        QImage::Format_RGB32);
        image_.fill(kBlack);
        painter_.begin(&image_);
        PrepareScratchPainter(painter_);
        painter_.setPen(Qt::white);
        painter_.setFont(font_);
    }

    QFont font_;
    QFontMetrics metrics_;
    QImage image_;
    QPainter painter_;
};

namespace {

// Below this many new texts per thread, starting threads costs more than it saves.
constexpr std::size_t kTextsPerThread = 512;
constexpr int kMaxTextThreads = 8;

int UsableProcessors() {
#if defined(__linux__)
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
#endif
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace

TextMaskCache::TextMaskCache(const QFont& font)
    : font_(font), scratch_(std::make_unique<TextScratch>(font)) {
    ascent_ = scratch_->ascent();
    lineHeight_ = scratch_->lineHeight();
}

TextMaskCache::~TextMaskCache() = default;

const TextMask* TextMaskCache::mask(const QString& text) {
    if (!usable_) return nullptr;
    const auto sameData = [&](const Asked& asked) {
        return asked.text.constData() == text.constData() && asked.text.size() == text.size();
    };
    // A label is measured, then printed: the same text twice running.
    if (next_ > 0 && sameData(asked_[next_ - 1])) return asked_[next_ - 1].mask;
    if (next_ < asked_.size() && sameData(asked_[next_])) return asked_[next_++].mask;
    const TextMask* found = find(text);
    if (!found) return nullptr;
    if (next_ < asked_.size()) {
        asked_[next_] = Asked{text, found};
    } else {
        asked_.push_back(Asked{text, found});
    }
    ++next_;
    return found;
}

const TextMask* TextMaskCache::find(const QString& text) {
    auto found = masks_.find(text);
    if (found != masks_.end()) return &found->second;
    std::optional<TextMask> made = render(text);
    if (!made) {
        giveUp();
        return nullptr;
    }
    return keep(text, std::move(*made));
}

void TextMaskCache::giveUp() {
    usable_ = false;
    masks_.clear();
    asked_.clear();
    next_ = 0;
}

const TextMask* TextMaskCache::keep(const QString& text, TextMask mask) {
    bytes_ += mask.bytes() + std::size_t(text.size()) * 2 + 64;
    return &masks_.emplace(text, std::move(mask)).first->second;
}

std::optional<TextMask> TextMaskCache::render(const QString& text) { return scratch_->mask(text); }

void TextMaskCache::prepare(const std::vector<QString>& texts) {
    if (!usable_) return;
    std::vector<QString> missing;
    std::unordered_set<QString> seen;
    for (const QString& text : texts) {
        if (!text.isEmpty() && !masks_.count(text) && seen.insert(text).second)
            missing.push_back(text);
    }
    const int threads =
        std::min({UsableProcessors(), kMaxTextThreads, int(missing.size() / kTextsPerThread)});
    if (threads < 2) return;  // drawn one by one as they are printed

    std::vector<std::optional<TextMask>> made(missing.size());
    const auto share = [&](TextScratch& scratch, int part) {
        for (std::size_t i = std::size_t(part); i < missing.size(); i += std::size_t(threads))
            made[i] = scratch.mask(missing[i]);
    };
    // Each worker makes its own font from the description: a font object is not to be used by
    // two threads at once.
    const QString description = font_.toString();
    std::vector<std::thread> workers;
    for (int part = 1; part < threads; ++part) {
        workers.emplace_back([&, part] {
            QFont font;
            font.fromString(description);
            TextScratch scratch(font);
            share(scratch, part);
        });
    }
    share(*scratch_, 0);
    for (std::thread& worker : workers) worker.join();

    for (std::size_t i = 0; i < missing.size(); ++i) {
        if (!made[i]) {
            giveUp();
            return;
        }
        keep(missing[i], std::move(*made[i]));
    }
}
