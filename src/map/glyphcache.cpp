/*
 * Draws and measures text character by character: walk turns a text into glyphs at pen positions
 * in 1/64 pixel, and draw blends a stored mask for each. The constructor finds the raw font before
 * the phases, because the probes are drawn with it and masks are later chosen by phase.
 * Characters, pairs, masks and tints are learned on first use and kept. Where the glyphs do not
 * follow pair by pair, walk gives up with kWholeText and the text as a whole is used instead.
 */
#include "map/glyphcache.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

// Characters that the layout shapes alone, left to right, with nothing but pair kerning.
bool PlainCharacter(QChar c) {
    // Half of a surrogate pair is no character of its own, and a mark is placed by the character
    // before it.
    if (c.isSurrogate() || c.isMark()) return false;
    switch (c.category()) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_PrivateUse:
        case QChar::Other_NotAssigned:
            return false;
        default:
            break;
    }
    switch (c.script()) {
        case QChar::Script_Common:
        case QChar::Script_Latin:
        case QChar::Script_Greek:
        case QChar::Script_Cyrillic:
            break;
        default:
            return false;
    }
    // Right-to-left characters would reverse the order of glyphs against characters, which walk
    // relies on.
    switch (c.direction()) {
        case QChar::DirL:
        case QChar::DirEN:
        case QChar::DirES:
        case QChar::DirET:
        case QChar::DirCS:
        case QChar::DirWS:
        case QChar::DirON:
        case QChar::DirB:
        case QChar::DirS:
            return true;
        default:
            return false;
    }
}

// Rounds to the nearest 1/64 pixel: 7.5 pixels become 480.
std::int32_t Fixed(qreal pixels) { return std::int32_t(std::lround(pixels * 64)); }

// The font's own layout of a text on one line: its glyphs, their pen positions and its advance.
struct LaidOut {
    bool oneFont = false;  // all glyphs from the font's first choice
    std::vector<quint32> glyphs;
    std::vector<std::int32_t> pens;
    std::int32_t advance = 0;
};

// With any number of glyph runs but one, only the advance is filled in and oneFont stays false,
// which callers take as a sign not to use the glyphs. A null primary accepts whatever font the run
// has.
LaidOut LayOut(const QString& text, const QFont& font, const QRawFont* primary) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    LaidOut laid;
    const QList<QGlyphRun> runs = layout.glyphRuns();
    laid.advance = Fixed(line.horizontalAdvance());
    if (runs.size() != 1) return laid;
    laid.oneFont = !primary || runs.front().rawFont() == *primary;
    for (const quint32 glyph : runs.front().glyphIndexes()) laid.glyphs.push_back(glyph);
    for (const QPointF& at : runs.front().positions()) laid.pens.push_back(Fixed(at.x()));
    return laid;
}

// The font that the layout really picks for the probe; an invalid one when it yields no glyphs,
// which makes the constructor clear usable_.
QRawFont PrimaryFont(const QString& probe, const QFont& font) {
    QTextLayout layout(probe, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    return runs.isEmpty() ? QRawFont() : runs.front().rawFont();
}

// White text on the black that callers fill in, so that a pixel's brightness is the glyph's
// coverage there.
void DrawGlyphs(QImage& image, const QRawFont& font, QPointF origin, const QList<quint32>& glyphs,
                const QList<QPointF>& positions) {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setPen(Qt::white);
    QGlyphRun run;
    run.setRawFont(font);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    painter.drawGlyphRun(origin, run);
}

bool SameCells(const QImage& image, int left, int right, int width) {
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        if (std::memcmp(line + left, line + right, std::size_t(width) * sizeof(QRgb)) != 0)
            return false;
    }
    return true;
}

}  // namespace

// The table of pairs starts out full of kWholeText, so a pair that was never learned sends its
// text to the whole-text path.
GlyphCache::GlyphCache(const QFont& font)
    : font_(font),
      direct_(kDirectChars),
      asciiPairs_(kAsciiPairs * kAsciiPairs, kWholeText),
      wholeTexts_(font) {
    const QFontMetrics metrics(font_);
    ascent_ = metrics.ascent();
    lineHeight_ = metrics.height();
    const QString probes = QStringLiteral("lIo");
    raw_ = PrimaryFont(probes, font_);
    const LaidOut laid = LayOut(probes, font_, &raw_);
    // The cache works only if the probes come out as one glyph each from the primary font and a
    // trial rendering yields a mask.
    usable_ = raw_.isValid() && laid.oneFont && laid.glyphs.size() == 3 &&
              render(laid.glyphs.front(), 0).has_value();
    if (usable_) findPhases(laid.glyphs);
}

void GlyphCache::findPhases(const std::vector<quint32>& probes) {
    // The engine draws a glyph alike at every fraction of a pixel within one phase: draw each
    // probe at all 64 fractions, one cell apart, and see where its pixels change.
    const int pad = lineHeight_ + 2;
    // The pen stands pad pixels into its cell. With a line height of 20, pad is 22 and a cell 84
    // pixels, which leaves 62 to the right of the pen, so that neighbours do not run into each
    // other.
    const int cell = 2 * pad + 2 * lineHeight_;
    std::array<bool, 64> changes{};
    for (const quint32 glyph : probes) {
        QImage strip(64 * cell, lineHeight_ + 2 * pad, QImage::Format_RGB32);
        strip.fill(0xff000000u);
        QList<QPointF> positions;
        for (int f = 0; f < 64; ++f) positions.push_back(QPointF(f * cell + f / 64.0, 0));
        DrawGlyphs(strip, raw_, QPointF(pad, pad + ascent_), QList<quint32>(64, glyph), positions);
        // A change in one probe is enough to start a phase, so the phases are fine enough for all
        // the probes together.
        for (int f = 1; f < 64; ++f)
            changes[std::size_t(f)] |= !SameCells(strip, (f - 1) * cell, f * cell, cell);
    }
    // Changes at 16 and 48 give the starts 0, 16 and 48, and fractions 16 to 47 belong to phase 1.
    // The start is pushed before the phase is numbered, so a changed fraction already belongs to
    // its new phase.
    phaseStart_.assign(1, 0);
    for (int f = 1; f < 64; ++f) {
        if (changes[std::size_t(f)]) phaseStart_.push_back(f);
        phaseOf_[std::size_t(f)] = std::uint8_t(phaseStart_.size() - 1);
    }
}

// The reference stays good while other characters are learned: direct_ keeps its size, and an
// unordered_map does not move its elements.
GlyphCache::CharGlyph& GlyphCache::learnedGlyph(char16_t code) {
    CharGlyph& glyph = code < kDirectChars ? direct_[code] : others_[code];
    if (!glyph.known) learn(code, glyph);
    return glyph;
}

void GlyphCache::learn(char16_t code, CharGlyph& glyph) {
    // Set first, because learnPairsWith looks this character up again through charGlyph and would
    // otherwise learn it without end. It also keeps a refused character from being tried again.
    glyph.known = true;
    if (!PlainCharacter(QChar(code))) return;
    const LaidOut laid = LayOut(QString(QChar(code)), font_, &raw_);
    if (!laid.oneFont || laid.glyphs.size() != 1) return;
    glyph.simple = true;
    glyph.glyph = laid.glyphs.front();
    glyph.advance = laid.advance;
    // Comes last, since the pair layouts are checked against the glyph stored just above.
    learnPairsWith(code);
}

void GlyphCache::learnPairsWith(char16_t code) {
    // One layout serves every pair with the characters known so far, both ways round:
    // code k1 code k2 ... code code.
    QString batch{QChar(code)};
    // With a and b known and c new, the batch becomes cacbcc, which holds the pairs ca, ac, cb, bc
    // and cc.
    for (const char16_t known : simpleChars_) {
        batch += QChar(known);
        batch += QChar(code);
    }
    batch += QChar(code);
    // Added before the pair-by-pair loop below, so that the loop also covers the character next to
    // itself.
    simpleChars_.push_back(code);
    const LaidOut laid = LayOut(batch, font_, &raw_);
    bool plain = laid.oneFont && laid.glyphs.size() == std::size_t(batch.size());
    for (qsizetype i = 0; plain && i < batch.size(); ++i)
        plain = laid.glyphs[std::size_t(i)] == charGlyph(batch[i].unicode()).glyph;
    if (plain) {
        // The distance between two neighbouring pens is the first character's advance with kerning
        // included.
        for (qsizetype i = 0; i + 1 < batch.size(); ++i)
            setPair(batch[i].unicode(), batch[i + 1].unicode(),
                    laid.pens[std::size_t(i + 1)] - laid.pens[std::size_t(i)]);
        return;
    }
    // A ligature or another substitution somewhere: find out pair by pair.
    for (const char16_t known : simpleChars_) {
        setPair(code, known, layoutPair(code, known));
        setPair(known, code, layoutPair(known, code));
    }
}

// Both characters must have been learned already, as their own glyphs are compared with those of
// the pair. Any difference, such as a ligature's single glyph, marks the pair as kWholeText.
std::int32_t GlyphCache::layoutPair(char16_t first, char16_t second) const {
    const QString text = QString(QChar(first)) + QChar(second);
    const LaidOut laid = LayOut(text, font_, &raw_);
    const auto own = [&](char16_t code) {
        return code < kDirectChars ? direct_[code].glyph : others_.at(code).glyph;
    };
    if (!laid.oneFont || laid.glyphs.size() != 2 || laid.glyphs[0] != own(first) ||
        laid.glyphs[1] != own(second))
        return kWholeText;
    return laid.pens[1] - laid.pens[0];
}

std::int32_t GlyphCache::pair(char16_t first, char16_t second) const {
    if (first < kAsciiPairs && second < kAsciiPairs)
        return asciiPairs_[std::size_t(first) * kAsciiPairs + second];
    // The first character fills the upper 16 bits: 0x0041 before 0x0416 has the key 0x00410416.
    // setPair must split and build keys the same way.
    const auto found = otherPairs_.find(std::uint32_t(first) << 16 | second);
    return found == otherPairs_.end() ? kWholeText : found->second;
}

void GlyphCache::setPair(char16_t first, char16_t second, std::int32_t advance) {
    if (first < kAsciiPairs && second < kAsciiPairs) {
        asciiPairs_[std::size_t(first) * kAsciiPairs + second] = advance;
    } else {
        otherPairs_[std::uint32_t(first) << 16 | second] = advance;
    }
}

// Each character is learned before its pair is looked up, and learning the later of two simple
// characters records their pairs both ways. If A before V advances 600 and V alone 640, visit sees
// pens 0 and 600 and the result is 1240.
template <typename Visit>
std::int32_t GlyphCache::walk(QStringView text, Visit&& visit) {
    std::int32_t pen = 0;
    char16_t previous = 0;
    const CharGlyph* last = nullptr;
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        CharGlyph& glyph = charGlyph(code);
        if (!glyph.simple) return kWholeText;
        if (last) {
            // A pair whose glyphs are not the two characters' own, or not known, is kWholeText.
            const std::int32_t advance = pair(previous, code);
            if (advance == kWholeText) return kWholeText;
            pen += advance;
        }
        visit(glyph, pen);
        previous = code;
        last = &glyph;
    }
    // The last glyph has no successor to kern with, so its own advance counts. An empty text ends
    // at 0.
    return last ? pen + last->advance : 0;
}

GlyphCache::MaskRef GlyphCache::makeMask(CharGlyph& glyph, std::size_t phase) {
    if (glyph.byPhase.size() < phaseStart_.size()) glyph.byPhase.resize(phaseStart_.size());
    MaskRef& mask = glyph.byPhase[phase];
    if (!mask.mask) {
        // Rendered at the first fraction of the phase, which stands for every other fraction in
        // it.
        std::optional<TextMask> made = render(glyph.glyph, phaseStart_[phase]);
        if (!made) {
            // One glyph that cannot be rendered turns the whole cache off, so that draw reports
            // failure instead of leaving a gap in the text.
            usable_ = false;
            return {};
        }
        bytes_ += made->bytes() + sizeof(TextMask);
        // Read before the mask is appended, so it is the new mask's own position.
        mask.index = std::int32_t(masks_.size());
        mask.mask = &masks_.emplace_back(std::move(*made));
    }
    return mask;
}

GlyphCache::Tint& GlyphCache::tint(std::uint32_t color) {
    if (lastTint_ && lastTint_->color == color) return *lastTint_;
    // A handful of colours: a look along them costs less than a hash.
    const auto found = std::find_if(tints_.begin(), tints_.end(),
                                    [color](const Tint& tint) { return tint.color == color; });
    // Tints are only appended to a deque, so lastTint_ and references held by draw remain valid.
    lastTint_ = found != tints_.end() ? &*found : &tints_.emplace_back(Tint{color, {}, {}});
    return *lastTint_;
}

const std::uint32_t* GlyphCache::makeTinted(Tint& tint, MaskRef mask,
                                            const std::uint32_t (&colorTimesCoverage)[256]) {
    const std::size_t index = std::size_t(mask.index);
    // A glyph without cells has nothing to tint.
    if (mask.mask->block.cells.empty()) return nullptr;
    if (tint.byMask.size() <= index) tint.byMask.resize(masks_.size());
    // Appending to the deque does not move the vectors in it, so the cell pointers kept in byMask
    // stay valid.
    const std::vector<std::uint32_t>& cells =
        tint.cells.emplace_back(TintBlock(mask.mask->block, colorTimesCoverage));
    bytes_ += cells.size() * sizeof(std::uint32_t);
    tint.byMask[index] = cells.data();
    return cells.data();
}

std::optional<TextMask> GlyphCache::render(quint32 glyph, int fraction) const {
    // Room on every side for glyphs that reach out of their advance or line.
    const int pad = lineHeight_ + 2;
    const QRectF box = raw_.boundingRect(glyph);
    // The extra pixel makes room for the shift by a fraction. A right edge of 9.3 with pad 22
    // gives 10 + 44 + 1 = 55 pixels.
    const int width = int(std::ceil(std::max<qreal>(box.right(), 0))) + 2 * pad + 1;
    QImage scratch(width, lineHeight_ + 2 * pad, QImage::Format_RGB32);
    scratch.fill(0xff000000u);
    DrawGlyphs(scratch, raw_, QPointF(pad + fraction / 64.0, pad + ascent_), {glyph},
               {QPointF(0, 0)});
    return CoverageOf(scratch, QPoint(pad, pad));
}

bool GlyphCache::draw(QStringView text, const lineraster::Target& target, int left, int top,
                      std::uint32_t color, const std::uint32_t (&colorTimesCoverage)[256]) {
    if (!usable_) return false;
    blocks_.clear();
    placedMasks_.clear();
    // Mostly every glyph lies inside: then all of them in one go, with the colour's shares.
    bool inside = true;
    Tint& shares = tint(color);
    const std::int32_t end = walk(text, [&](CharGlyph& glyph, std::int32_t pen) {
        const MaskRef placed = mask(glyph, pen);
        if (!placed.mask) return;
        // The shift rounds down, matching the fraction that mask takes from the low six bits: pen
        // 600 is 9 pixels and 24/64, pen -10 is -1 pixel and 54/64.
        const int x = left + (pen >> 6);
        const CoverageBlock& block = placed.mask->block;
        // Once one glyph reaches over the edge, this stays false and no more shares are made,
        // since the clipped path below does not use them.
        inside = inside && block.fitsInside(target, x, top);
        blocks_.push_back(
            BlockAt{&block, x, top, inside ? tinted(shares, placed, colorTimesCoverage) : nullptr});
        placedMasks_.push_back(placed.mask);
    });
    // Nothing has been blended yet, so the glyphs gathered so far can simply be dropped.
    if (end == kWholeText) {
        const TextMask* whole = wholeTexts_.mask(text.toString());
        if (whole) whole->draw(target, left, top, color, colorTimesCoverage);
        return whole != nullptr;
    }
    // Every glyph's coverage is made before any is drawn, so a text is drawn whole or not at all.
    if (!usable_) return false;
    if (inside) {
        DrawBlocks(target, blocks_.data(), blocks_.size(), color, colorTimesCoverage);
        return true;
    }
    for (std::size_t i = 0; i < blocks_.size(); ++i)
        placedMasks_[i]->draw(target, blocks_[i].x, top, color, colorTimesCoverage);
    return true;
}

// Does not depend on usable_. Adding 32 rounds to the nearest pixel: 1240 gives 19, and 1248,
// exactly 19.5 pixels, gives 20.
int GlyphCache::advance(const QString& text) {
    const std::int32_t pen = walk(text, [](const CharGlyph&, std::int32_t) {});
    if (pen != kWholeText) return (pen + 32) >> 6;
    if (const TextMask* whole = wholeTexts_.mask(text)) return whole->advance;
    return QFontMetrics(font_).horizontalAdvance(text);
}
