#include "map/canvasstamps.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPen>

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

}  // namespace

std::optional<DotStamp> DotStamp::render(int radius, int penWidth, bool filled) {
    const int centre = radius + penWidth + 2;
    QImage scratch(2 * centre + 1, 2 * centre + 1, QImage::Format_RGB32);
    scratch.fill(kBlack);
    {
        QPainter painter(&scratch);
        PrepareScratchPainter(painter);
        QPen pen{QColor::fromRgb(kOutlineMarker)};
        pen.setWidth(penWidth);
        painter.setPen(pen);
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

void FillColorTimesCoverage(std::uint32_t color, std::uint32_t (&table)[256]) {
    for (std::uint32_t a = 0; a < 256; ++a) table[a] = ByteMul(color, a);
}

void TextMask::draw(const lineraster::Target& target, int left, int top,
                    const std::uint32_t (&colorTimesCoverage)[256], std::uint32_t color) const {
    for (const Run& run : runs) {
        const int y = top + run.y;
        if (unsigned(y) >= unsigned(target.height)) continue;
        int x = left + run.x;
        const std::uint8_t* cover = coverage.data() + run.offset;
        int length = run.length;
        if (x < 0) {
            cover -= x;
            length += x;
            x = 0;
        }
        if (x + length > target.width) length = target.width - x;
        std::uint32_t* pixel = target.bits + y * target.stride + x;
        for (int i = 0; i < length; ++i) {
            const std::uint32_t a = cover[i];
            pixel[i] = a == 255 ? color : colorTimesCoverage[a] + ByteMul(pixel[i], 255 - a);
        }
    }
}

TextMaskCache::TextMaskCache(const QFont& font) : font_(font) {
    const QFontMetrics metrics(font_);
    ascent_ = metrics.ascent();
    lineHeight_ = metrics.height();
}

const TextMask* TextMaskCache::mask(const QString& text) {
    if (!usable_) return nullptr;
    if (lastMask_ && text == lastText_) return lastMask_;
    auto found = masks_.find(text);
    if (found == masks_.end()) {
        std::optional<TextMask> made = render(text);
        if (!made) {
            usable_ = false;
            masks_.clear();
            lastMask_ = nullptr;
            return nullptr;
        }
        bytes_ += made->bytes() + std::size_t(text.size()) * 2 + 64;
        found = masks_.emplace(text, std::move(*made)).first;
    }
    lastText_ = text;
    lastMask_ = &found->second;
    return lastMask_;
}

std::optional<TextMask> TextMaskCache::render(const QString& text) const {
    const QFontMetrics metrics(font_);
    TextMask mask;
    mask.advance = metrics.horizontalAdvance(text);
    // Room on every side for glyphs that reach out of their advance or line.
    const int pad = lineHeight_ + 2;
    QImage scratch(mask.advance + 2 * pad, lineHeight_ + 2 * pad, QImage::Format_RGB32);
    scratch.fill(kBlack);
    {
        QPainter painter(&scratch);
        PrepareScratchPainter(painter);
        painter.setPen(Qt::white);
        painter.setFont(font_);
        painter.drawText(QPoint(pad, pad + ascent_), text);
    }
    for (int y = 0; y < scratch.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
        int x = 0;
        while (x < scratch.width()) {
            if (line[x] == kBlack) {
                ++x;
                continue;
            }
            const int start = x;
            const std::uint32_t offset = std::uint32_t(mask.coverage.size());
            for (; x < scratch.width() && line[x] != kBlack; ++x) {
                const QRgb pixel = line[x];
                // Coloured smoothing cannot be blended from one coverage value.
                if (qRed(pixel) != qGreen(pixel) || qGreen(pixel) != qBlue(pixel))
                    return std::nullopt;
                mask.coverage.push_back(std::uint8_t(qGreen(pixel)));
            }
            mask.runs.push_back(TextMask::Run{std::int16_t(start - pad), std::int16_t(y - pad),
                                              std::uint16_t(x - start), offset});
        }
    }
    return mask;
}
