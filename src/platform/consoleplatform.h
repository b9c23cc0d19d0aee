#pragma once

#include <QRandomGenerator>

#include "platform/platform.h"

// The platform of a run without windows (the image export): messages go to standard error
// as text, so a script sees the same words a message box would show.
class ConsolePlatform final : public Platform {
  public:
    void showMessage(const Message& message) override;
    void beep() override {}
    QStringList installedFontFamilies() override;
    double secondsSinceMidnight() override;
    void processEvents() override {}
    void seedRandomFromClock() override;
    double nextRandom() override { return generator_.generateDouble(); }

  private:
    QRandomGenerator generator_;
};
