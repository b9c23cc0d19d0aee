#pragma once

#include <QRandomGenerator>

#include "platform/platform.h"

// The platform of the window: message boxes, the desktop's beep and fonts.
class DesktopPlatform final : public Platform {
  public:
    void showMessage(const Message& message) override;
    void beep() override;
    QStringList installedFontFamilies() override;
    double secondsSinceMidnight() override;
    void processEvents() override;
    void seedRandomFromClock() override;
    double nextRandom() override { return generator_.generateDouble(); }

  private:
    QRandomGenerator generator_;
};
