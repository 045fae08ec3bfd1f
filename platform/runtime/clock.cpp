/*
 * Holds the process-wide clock and random source in function-local shared pointers that start as
 * the system implementations. The setters swap the held pointer and return the previous one, and a
 * null argument installs a fresh system object, so the accessors never dereference null.
 */
#include "platform/runtime/clock.h"

#include <QRandomGenerator>
#include <QThread>

namespace rt {

QDateTime SystemClock::now() const { return QDateTime::currentDateTime(); }
void SystemClock::sleep(int milliseconds) {
    // Zero or negative waits return at once.
    if (milliseconds > 0) QThread::msleep(static_cast<unsigned long>(milliseconds));
}

namespace {
class SystemRandom : public Random {
public:
    double next() override { return QRandomGenerator::global()->generateDouble(); }
};

std::shared_ptr<Clock>& clockSlot() {
    static std::shared_ptr<Clock> c = std::make_shared<SystemClock>();
    return c;
}
std::shared_ptr<Random>& randomSlot() {
    static std::shared_ptr<Random> r = std::make_shared<SystemRandom>();
    return r;
}
}  // namespace

Clock& clock() { return *clockSlot(); }
std::shared_ptr<Clock> setClock(std::shared_ptr<Clock> c) {
    auto old = clockSlot();
    clockSlot() = c ? std::move(c) : std::make_shared<SystemClock>();
    return old;
}

Random& random() { return *randomSlot(); }
std::shared_ptr<Random> setRandom(std::shared_ptr<Random> r) {
    auto old = randomSlot();
    randomSlot() = r ? std::move(r) : std::make_shared<SystemRandom>();
    return old;
}

double ScriptedRandom::next() {
    if (values_.empty()) return 0.0;
    // Once pos_ reaches the end the last value repeats: {0.2, 0.7} yields 0.2, 0.7, 0.7.
    double v = values_[pos_ < values_.size() ? pos_ : values_.size() - 1];
    if (pos_ < values_.size()) ++pos_;
    return v;
}

}  // namespace rt
