#pragma once

#include <QString>
#include <QStringList>

// The few services of the desktop that the program logic needs: message boxes, the beep,
// the installed fonts, the clock and random numbers. Logic calls them through this layer so
// that tests can replace it, see every message and never block on a modal box.

enum class MessageIcon { None, Exclamation, Error, Information, Question };

struct Message {
    QString text;
    MessageIcon icon = MessageIcon::None;
    QString title;  // empty: the program's default title
};

class Platform {
  public:
    virtual ~Platform() = default;

    virtual void showMessage(const Message& message) = 0;
    virtual void beep() = 0;
    virtual QStringList installedFontFamilies() = 0;
    // Time of day in seconds after midnight, with fractions.
    virtual double secondsSinceMidnight() = 0;
    // Lets the window system paint and handle input during a busy wait.
    virtual void processEvents() = 0;
    virtual void seedRandomFromClock() = 0;
    // Uniform in [0, 1).
    virtual double nextRandom() = 0;
};

// The platform in use: the one installed (the desktop, or a test's), else the console one.
Platform& platform();
// Installs the platform to use; nullptr restores the console platform. Not owned.
void setPlatform(Platform* replacement);

inline const QString kProgramTitle = QStringLiteral("Skyloom");

inline void showMessage(const QString& text, MessageIcon icon,
                        const QString& title = kProgramTitle) {
    platform().showMessage(Message{text, icon, title});
}
