/*
 * Prints messages to standard error and answers font, clock and random-number requests from Qt;
 * seeding replaces the state that later nextRandom calls draw from.
 */
#include "platform/consoleplatform.h"

#include <QDateTime>
#include <QFontDatabase>
#include <QTime>
#include <cstdio>

void ConsolePlatform::showMessage(const Message& message) {
    QString text = message.text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QString title = message.title.isEmpty() ? kProgramTitle : message.title;
    std::fprintf(stderr, "%s: %s\n", qUtf8Printable(title), qUtf8Printable(text));
    std::fflush(stderr);
}

QStringList ConsolePlatform::installedFontFamilies() { return QFontDatabase::families(); }

double ConsolePlatform::secondsSinceMidnight() {
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

void ConsolePlatform::seedRandomFromClock() {
    // The cast keeps the low 32 bits of the millisecond count, the fast-changing part.
    generator_.seed(quint32(QDateTime::currentMSecsSinceEpoch()));
}
