#pragma once

#include <QString>
#include <QStringList>

// How find compares texts: without regard to case or accents, word by word.

// The text in lower case with its accents dropped ("São Paulo" -> "sao paulo").
QString FoldedText(const QString& text);

// The folded words of a text: runs of letters and digits ("Int'l (North)" -> int, l, north).
QStringList FoldedWords(const QString& text);

// Whether a folded query word starts the folded word, counting the short forms people type
// for common words of airport names ("intl" for "international").
bool StartsWord(const QString& word, const QString& queryWord);

// The whole word a short form stands for ("intl" -> "international"); "" for any other word.
QString LongFormOf(const QString& queryWord);
