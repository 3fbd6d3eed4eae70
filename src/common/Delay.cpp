#include "common/Delay.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace {

constexpr double DayMs = 86400000.0;

double monotonicMs()
{
    static QElapsedTimer t = [] {
        QElapsedTimer e;
        e.start();
        return e;
    }();
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

DelayClock &currentClock()
{
    static DelayClock c;
    return c;
}

int delayDepth = 0;

}  // namespace

bool insideDelay()
{
    return delayDepth > 0;
}

void setDelayClock(DelayClock clockMs)
{
    currentClock() = std::move(clockMs);
}

void Delay(double seconds)
{
    Delay(seconds, currentClock() ? currentClock() : DelayClock(monotonicMs));
}

void Delay(double seconds, const DelayClock &clockMs)
{
    ++delayDepth;
    struct Leave
    {
        ~Leave() { --delayDepth; }
    } leave;
    try {
        const double start = clockMs();
        double last = start;
        double days = 0;
        const double waitMs = std::isnan(seconds) ? 0 : seconds * 1000.0;
        while (true) {
            const double elapsedSoFar = last + days * DayMs - start;
            // Sleep in the event loop until the deadline or the next event, but wake at least
            // every 20 ms so that a clock that is not the real one is read again.
            const int slice = static_cast<int>(std::clamp(waitMs - elapsedSoFar, 0.0, 20.0));
            if (QCoreApplication::instance()) {
                QEventLoop loop;
                QTimer::singleShot(slice, &loop, &QEventLoop::quit);
                loop.exec();
            }
            const double now = clockMs();
            if (now < last)
                days += 1;
            last = now;
            const double elapsed = now + days * DayMs - start;
            if (elapsed > waitMs)
                break;
        }
    } catch (...) {
        // The wait leaves quietly on any failure.
    }
}
