/*
 * Brings names and typed queries to one comparable form. FoldedWords splits the result of
 * FoldedText, and LongFormOf compares exactly, so it must be given a word that is already folded.
 */
#include "network/searchtext.h"

#include <algorithm>
#include <array>
#include <utility>

QString FoldedText(const QString& text) {
    // Most names are plain ASCII; they need no decomposition.
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; }))
        return text.toLower();
    // Compatibility decomposition turns "ã" into "a" plus a separate mark, which the loop drops;
    // it also splits a ligature such as "ﬁ" into two letters.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (!c.isMark()) folded += c;
    }
    return folded.toCaseFolded();
}

QStringList FoldedWords(const QString& text) {
    QStringList words;
    QString word;
    for (const QChar c : FoldedText(text)) {
        if (c.isLetterOrNumber()) {
            word += c;
        } else if (!word.isEmpty()) {
            words << word;
            word.clear();
        }
    }
    // A text ending in a letter or digit has no separator to store its last word.
    if (!word.isEmpty()) words << word;
    return words;
}

QString LongFormOf(const QString& queryWord) {
    static const std::array<std::pair<QString, QString>, 6> kShortForms{{
        {QStringLiteral("intl"), QStringLiteral("international")},
        {QStringLiteral("apt"), QStringLiteral("airport")},
        {QStringLiteral("arpt"), QStringLiteral("airport")},
        {QStringLiteral("st"), QStringLiteral("saint")},
        {QStringLiteral("ft"), QStringLiteral("fort")},
        {QStringLiteral("mt"), QStringLiteral("mount")},
    }};
    for (const auto& [shortForm, longForm] : kShortForms) {
        if (queryWord == shortForm) return longForm;
    }
    return {};
}
