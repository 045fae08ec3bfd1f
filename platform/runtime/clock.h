#pragma once
// The clock and random source every layer asks, so tests can fix time
// and make waits instant.
#include <QDateTime>
#include <memory>

namespace rt {

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // Block for the given milliseconds (a test clock just advances).
    virtual void sleep(int milliseconds) = 0;
};

// Real wall clock; sleep blocks the thread.
class SystemClock : public Clock {
public:
    QDateTime now() const override;
    void sleep(int milliseconds) override;
};

// Fixed clock for tests: sleep moves it forward without waiting.
class FixedClock : public Clock {
public:
    explicit FixedClock(QDateTime start) : now_(std::move(start)) {}
    QDateTime now() const override { return now_; }
    void sleep(int milliseconds) override { now_ = now_.addMSecs(milliseconds); }
    void set(QDateTime t) { now_ = std::move(t); }
    void advance(int milliseconds) { now_ = now_.addMSecs(milliseconds); }
private:
    QDateTime now_;
};

Clock& clock();
// Installs a clock; nullptr restores the system clock. Returns the old one.
std::shared_ptr<Clock> setClock(std::shared_ptr<Clock> c);

// Random source: next() in [0, 1) like the original's Rnd.
class Random {
public:
    virtual ~Random() = default;
    virtual double next() = 0;
};

Random& random();
std::shared_ptr<Random> setRandom(std::shared_ptr<Random> r);

// Scripted random source for tests: returns the queued values in turn,
// then repeats the last one.
class ScriptedRandom : public Random {
public:
    explicit ScriptedRandom(std::initializer_list<double> values) : values_(values) {}
    double next() override;
private:
    std::vector<double> values_;
    size_t pos_ = 0;
};

// Swaps the process clock for the lifetime of the guard (tests).
class ClockGuard {
public:
    explicit ClockGuard(std::shared_ptr<Clock> c) : old_(setClock(std::move(c))) {}
    ~ClockGuard() { setClock(old_); }
    ClockGuard(const ClockGuard&) = delete;
    ClockGuard& operator=(const ClockGuard&) = delete;
private:
    std::shared_ptr<Clock> old_;
};

class RandomGuard {
public:
    explicit RandomGuard(std::shared_ptr<Random> r) : old_(setRandom(std::move(r))) {}
    ~RandomGuard() { setRandom(old_); }
    RandomGuard(const RandomGuard&) = delete;
    RandomGuard& operator=(const RandomGuard&) = delete;
private:
    std::shared_ptr<Random> old_;
};

}  // namespace rt
