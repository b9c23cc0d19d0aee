#pragma once

#include <QFont>
#include <QRawFont>
#include <QString>
#include <QStringView>
#include <array>
#include <climits>
#include <cstdint>
#include <deque>
#include <optional>
#include <unordered_map>
#include <vector>

#include "map/canvasstamps.h"
#include "map/lineraster.h"

// Label text of one font drawn glyph by glyph, as the painter draws it: the painter blends
// each glyph by itself, at its place from the font's layout, with a coverage that depends
// only on the glyph and the fraction of a pixel it starts at.
//
// What is made once per font: the coverage of each glyph at each sub-pixel phase the font
// engine tells apart, and the kerned advance of each character before each other, read from
// the font's own layout of the pair. A new text then costs a few glyph blends, and a known
// one no look-up of the text at all.
//
// A text whose glyphs do not follow from its characters pair by pair (a ligature, a script
// that is shaped beyond pairs, a character from a fallback font) is drawn from a coverage
// mask of the whole text, made once per text.
class GlyphCache {
  public:
    explicit GlyphCache(const QFont& font);

    int lineHeight() const { return lineHeight_; }
    std::size_t bytes() const { return bytes_ + wholeTexts_.bytes(); }
    // False when the font's glyphs are not smoothed in plain grey (coloured sub-pixel
    // smoothing, for instance): then nothing can be drawn from here.
    bool usable() const { return usable_; }

    // Blends the text's glyphs into the target with the text's top left at (left, top), by
    // the rule of TextMask::draw. False when nothing could be drawn: not usable().
    bool draw(QStringView text, const lineraster::Target& target, int left, int top,
              std::uint32_t color, const std::uint32_t (&colorTimesCoverage)[256]);
    // The text's advance in whole pixels, as QFontMetrics::horizontalAdvance gives it.
    int advance(const QString& text);

  private:
    // A glyph's mask at one phase and its place in masks_.
    struct MaskRef {
        const TextMask* mask = nullptr;
        std::int32_t index = -1;
    };
    // Pen positions and advances are in 1/64 pixel, as the font's layout keeps them.
    struct CharGlyph {
        bool known = false;
        bool simple = false;  // its glyph follows from the character alone
        quint32 glyph = 0;
        std::int32_t advance = 0;
        std::vector<MaskRef> byPhase;  // made on first use
    };
    // The colour's share of every glyph's cells (TintBlock), by the masks' index, made on
    // first use: labels come in a handful of colours, drawn by the thousand.
    struct Tint {
        std::uint32_t color;
        std::vector<const std::uint32_t*> byMask;
        std::deque<std::vector<std::uint32_t>> cells;
    };

    // The fast paths inline: a label's few characters meet them thousands of times a redraw.
    CharGlyph& charGlyph(char16_t code) {
        if (code < kDirectChars && direct_[code].known) return direct_[code];
        return learnedGlyph(code);
    }
    CharGlyph& learnedGlyph(char16_t code);
    void learn(char16_t code, CharGlyph& glyph);
    void learnPairsWith(char16_t code);
    std::int32_t layoutPair(char16_t first, char16_t second) const;
    std::int32_t pair(char16_t first, char16_t second) const;
    void setPair(char16_t first, char16_t second, std::int32_t advance);
    // Calls visit(glyph, pen) for each of the text's glyphs in turn; returns the pen after the
    // last, or kWholeText when the text must be drawn as a whole (then visit may have seen
    // some of its glyphs).
    static constexpr std::int32_t kWholeText = INT32_MIN;
    template <typename Visit>
    std::int32_t walk(QStringView text, Visit&& visit);
    // The glyph's mask at the pen's phase; none when it cannot be made.
    MaskRef mask(CharGlyph& glyph, std::int32_t pen) {
        const std::size_t phase = phaseOf_[std::size_t(pen & 63)];
        if (phase < glyph.byPhase.size() && glyph.byPhase[phase].mask) return glyph.byPhase[phase];
        return makeMask(glyph, phase);
    }
    MaskRef makeMask(CharGlyph& glyph, std::size_t phase);
    Tint& tint(std::uint32_t color);
    const std::uint32_t* tinted(Tint& tint, MaskRef mask,
                                const std::uint32_t (&colorTimesCoverage)[256]) {
        const std::size_t index = std::size_t(mask.index);
        if (index < tint.byMask.size() && tint.byMask[index]) return tint.byMask[index];
        return makeTinted(tint, mask, colorTimesCoverage);
    }
    const std::uint32_t* makeTinted(Tint& tint, MaskRef mask,
                                    const std::uint32_t (&colorTimesCoverage)[256]);
    std::optional<TextMask> render(quint32 glyph, int fraction) const;
    void findPhases(const std::vector<quint32>& probes);

    QFont font_;
    QRawFont raw_;
    int ascent_ = 0;
    int lineHeight_ = 0;
    bool usable_ = true;
    std::size_t bytes_ = 0;

    // The phase of each fraction of a pixel, and the first fraction of each phase.
    std::array<std::uint8_t, 64> phaseOf_{};
    std::vector<int> phaseStart_;

    static constexpr char16_t kDirectChars = 0x250;  // Latin, Latin-1 and Latin Extended
    std::vector<CharGlyph> direct_;
    std::unordered_map<char16_t, CharGlyph> others_;
    std::vector<char16_t> simpleChars_;

    static constexpr int kAsciiPairs = 128;
    std::vector<std::int32_t> asciiPairs_;  // kerned advance of the first before the second
    std::unordered_map<std::uint32_t, std::int32_t> otherPairs_;

    std::deque<TextMask> masks_;
    std::deque<Tint> tints_;
    Tint* lastTint_ = nullptr;
    // The glyphs of the text being drawn, as blocks to blend and as masks to cut at the edge.
    std::vector<BlockAt> blocks_;
    std::vector<const TextMask*> placedMasks_;
    TextMaskCache wholeTexts_;
};
