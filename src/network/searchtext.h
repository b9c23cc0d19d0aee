#pragma once

#include <QString>
#include <QStringList>

// How find compares texts: without regard to case or accents, word by word.

// The text in lower case with its accents dropped ("São Paulo" -> "sao paulo").
QString FoldedText(const QString& text);

// The folded words of a text: runs of letters and digits ("Int'l (North)" -> int, l, north).
QStringList FoldedWords(const QString& text);

// The whole word a short form that people type for a common word of airport names stands
// for ("intl" -> "international"); "" for any other word. A query word finds the words it
// starts and the word of its long form.
QString LongFormOf(const QString& queryWord);
