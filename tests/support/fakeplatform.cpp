/*
 * Installs itself as the platform for its lifetime; the clock returns its old value, then steps,
 * wrapping 86399.75 + 0.25 to 0.
 */
#include "support/fakeplatform.h"

#include <cmath>

FakePlatform::FakePlatform() { setPlatform(this); }

FakePlatform::~FakePlatform() { setPlatform(nullptr); }

double FakePlatform::secondsSinceMidnight() {
    const double now = clock;
    clock = std::fmod(clock + clockStep, 86400.0);
    return now;
}

double FakePlatform::nextRandom() {
    if (nextRandomIndex_ < randomNumbers.size()) return randomNumbers[nextRandomIndex_++];
    return 0.0;
}
