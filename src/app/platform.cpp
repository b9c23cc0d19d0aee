/*
 * Carries out the Platform services with Qt and decides which Platform the program gets. Callers
 * go through platform() on each use, so a replacement set by setPlatform takes effect from the
 * next call.
 */
#include "app/platform.h"

#include <QApplication>
#include <QDateTime>
#include <QFontDatabase>
#include <QMessageBox>
#include <QRandomGenerator>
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
        // None leaves the switch for the return below; without a default case, compilers can warn
        // about an icon added to the enum but not here.
        case MessageIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

class DesktopPlatform final : public Platform {
  public:
    void showMessage(const Message& message) override {
        const QString title = message.title.isEmpty() ? kProgramTitle : message.title;
        QMessageBox box(boxIcon(message.icon), title, message.text, QMessageBox::Ok,
                        QApplication::activeWindow());
        box.exec();
    }

    void beep() override { QApplication::beep(); }

    QStringList installedFontFamilies() override { return QFontDatabase::families(); }

    double secondsSinceMidnight() override {
        // Milliseconds divided as a double keep the fraction: 00:01:30.250 gives 90.25. The value
        // falls back to 0 at midnight, which WaitForSplashEnd has to allow for.
        return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
    }

    void processEvents() override { QApplication::processEvents(); }

    void seedRandomFromClock() override {
        // The cast keeps the low 32 bits, the ones that change each millisecond. Without this call
        // the generator starts from Qt's fixed default seed and repeats its sequence in each run.
        generator_.seed(quint32(QDateTime::currentMSecsSinceEpoch()));
    }

    double nextRandom() override { return generator_.generateDouble(); }

  private:
    QRandomGenerator generator_;
};

Platform* replacement = nullptr;

}  // namespace

Platform& platform() {
    static DesktopPlatform desktop;
    return replacement ? *replacement : desktop;
}

void setPlatform(Platform* platformInUse) { replacement = platformInUse; }
