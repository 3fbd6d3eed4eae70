// Delay and the timer wrapper.
#include "common/Delay.h"
#include "common/VbTimer.h"
#include "support/Ceiling.h"

#include <QtTest>

namespace {

// The monotonic clock as Delay reads it, counting the reads and keeping the first and the last
// value read: what Delay saw when it decided to return.
struct CountingClock
{
    QElapsedTimer since;
    int reads = 0;
    double first = -1;
    double last = -1;

    CountingClock() { since.start(); }
    DelayClock clock()
    {
        return [this] {
            last = double(since.nsecsElapsed()) / 1e6;
            if (reads++ == 0)
                first = last;
            return last;
        };
    }
};

} // namespace

class TstTiming : public QObject
{
    Q_OBJECT
private slots:
    void delayProcessesEvents();
    void delayAcrossMidnight();
    void delayNegativeAndZero();
    void delayDoesNotSpin();
    void nestedDelay();
    void timerIntervalZeroStops();
};

// Events are handled during the wait, and it ends only once its clock has passed its time.
void TstTiming::delayProcessesEvents()
{
    bool fired = false;
    bool posted = false;
    QTimer::singleShot(10, [&] { fired = true; });
    QMetaObject::invokeMethod(this, [&] { posted = true; }, Qt::QueuedConnection);
    CountingClock c;
    Delay(0.1, c.clock());
    QVERIFY(fired);
    QVERIFY(posted);
    QVERIFY2(c.last - c.first > 100, qPrintable(QStringLiteral("%1 .. %2").arg(c.first).arg(c.last)));
    // The default clock is the monotonic one: the same wait through it handles events too.
    fired = false;
    QTimer::singleShot(10, [&] { fired = true; });
    Delay(0.1);
    QVERIFY(fired);
}

void TstTiming::delayAcrossMidnight()
{
    // A clock of milliseconds since midnight, started at 23:59:59.95, that runs 20 ms per read.
    double now = 86399950.0;
    int reads = 0;
    DelayClock clock = [&] {
        ++reads;
        const double v = now;
        now += 20.0;
        if (now >= 86400000.0)
            now -= 86400000.0;
        return v;
    };
    Delay(0.1, clock);
    // Returns at about 00:00:00.05 of the fake clock: after a few reads (six of 20 ms pass the
    // 100 ms), not after a day of them.
    QVERIFY2(now > 40.0 && now < 200.0, qPrintable(QString::number(now)));
    QVERIFY2(reads < 20, qPrintable(QString::number(reads)));
}

void TstTiming::delayNegativeAndZero()
{
    int reads = 0;
    double now = 0;
    Delay(-1, [&] {
        ++reads;
        return now;
    });
    QCOMPARE(reads, 2);  // the start and one pass
    bool posted = false;
    QMetaObject::invokeMethod(this, [&] { posted = true; }, Qt::QueuedConnection);
    Delay(0);
    QVERIFY(posted);
}

void TstTiming::delayDoesNotSpin()
{
    // The wait sleeps in the event loop and reads its clock about every 20 ms (and in its last
    // millisecond, when the rest is shorter than a timer's unit): some thirty reads for half a
    // second. A busy wait reads it without a pause, tens of thousands of times, however loaded
    // the machine.
    CountingClock c;
    Delay(0.5, c.clock());
    QVERIFY2(c.last - c.first > 500, qPrintable(QStringLiteral("%1 .. %2").arg(c.first).arg(c.last)));
    QVERIFY2(c.reads < 1000, qPrintable(QString::number(c.reads)));
}

void TstTiming::nestedDelay()
{
    bool innerDone = false;
    QTimer::singleShot(5, [&] {
        Delay(0.05);
        innerDone = true;
    });
    Delay(0.2);
    QVERIFY(innerDone);
}

void TstTiming::timerIntervalZeroStops()
{
    VbTimer timer;
    int fired = 0;
    connect(&timer, &VbTimer::Timer, [&] {
        ++fired;
        timer.setInterval(0);  // one-shot, as the handlers do it
    });
    timer.setInterval(10);
    QVERIFY(timer.isRunning());
    QTRY_COMPARE_WITH_TIMEOUT(fired, 1, TestWait::Ceiling);
    QVERIFY(!timer.isRunning());
    QCOMPARE(timer.Interval(), 0);
    Delay(0.05);
    QCOMPARE(fired, 1);
}

QTEST_GUILESS_MAIN(TstTiming)
#include "tst_timing.moc"
