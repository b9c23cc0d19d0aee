#pragma once

#include <vector>

#include "platform/platform.h"

// A platform for tests: records every message instead of showing it, and lets the test set
// the font list, the clock and the random numbers. Installs itself while it lives.
class FakePlatform final : public Platform {
  public:
    FakePlatform();
    ~FakePlatform() override;

    void showMessage(const Message& message) override { messages.push_back(message); }
    void beep() override { ++beeps; }
    QStringList installedFontFamilies() override { return fonts; }
    // Each call advances the clock by clockStep, so busy waits end.
    double secondsSinceMidnight() override;
    void processEvents() override { ++processEventsCalls; }
    void seedRandomFromClock() override { ++seeds; }
    double nextRandom() override;

    std::vector<Message> messages;
    int beeps = 0;
    int processEventsCalls = 0;
    int seeds = 0;
    QStringList fonts{QStringLiteral("DejaVu Sans"), QStringLiteral("Arial")};
    double clock = 43200.0;  // noon
    double clockStep = 0.25;
    std::vector<double> randomNumbers;  // returned in turn, then 0

  private:
    std::size_t nextRandomIndex_ = 0;
};
