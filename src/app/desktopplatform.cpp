/*
 * Carries out the Platform calls with Qt: message boxes, beep, fonts, clock, event handling and
 * random numbers. Seeding sets the generator that later random draws read.
 */
#include "app/desktopplatform.h"

#include <QApplication>
#include <QDateTime>
#include <QFontDatabase>
#include <QMessageBox>
#include <QTime>

namespace {

QMessageBox::Icon boxIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Exclamation:
            return QMessageBox::Warning;
        case MessageIcon::Error:
            return QMessageBox::Critical;
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::Question:
            return QMessageBox::Question;
        case MessageIcon::None:
            break;
    }
    // None ends here, as would a value outside the enumeration.
    return QMessageBox::NoIcon;
}

}  // namespace

void DesktopPlatform::showMessage(const Message& message) {
    const QString title = message.title.isEmpty() ? kProgramTitle : message.title;
    QMessageBox box(boxIcon(message.icon), title, message.text, QMessageBox::Ok,
                    QApplication::activeWindow());
    // Blocks until the box is closed, while a nested event loop keeps handling events.
    box.exec();
}

void DesktopPlatform::beep() { QApplication::beep(); }

QStringList DesktopPlatform::installedFontFamilies() { return QFontDatabase::families(); }

double DesktopPlatform::secondsSinceMidnight() {
    // Local time with millisecond steps: half a second past one o'clock gives 3600.5.
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

void DesktopPlatform::processEvents() { QApplication::processEvents(); }

void DesktopPlatform::seedRandomFromClock() {
    // The cast keeps the low 32 bits of the milliseconds, the part that changes between runs.
    generator_.seed(quint32(QDateTime::currentMSecsSinceEpoch()));
}
