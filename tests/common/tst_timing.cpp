// Delay and the timer wrapper.
#include "common/Delay.h"
#include "common/VbTimer.h"
#include "support/Ceiling.h"

#include <QtTest>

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

void TstTiming::delayProcessesEvents()
{
    bool fired = false;
    QTimer::singleShot(10, [&] { fired = true; });
    QElapsedTimer t;
    t.start();
    Delay(0.1);
    QVERIFY(fired);
    QVERIFY(t.elapsed() >= 100);
}

void TstTiming::delayAcrossMidnight()
{
    // A clock of milliseconds since midnight, started at 23:59:59.95, that runs 20 ms per read.
    double now = 86399950.0;
    DelayClock clock = [&] {
        const double v = now;
        now += 20.0;
        if (now >= 86400000.0)
            now -= 86400000.0;
        return v;
    };
    QElapsedTimer t;
    t.start();
    Delay(0.1, clock);
    // Returns at about 00:00:00.05 of the fake clock: a few reads, not a day.
    QVERIFY2(now > 40.0 && now < 200.0, qPrintable(QString::number(now)));
    QVERIFY(t.elapsed() < 5000);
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
    // A busy wait would use about as much processor time as wall time.
    const std::clock_t c0 = std::clock();
    Delay(0.5);
    const double cpuSeconds = double(std::clock() - c0) / CLOCKS_PER_SEC;
    QVERIFY2(cpuSeconds < 0.25, qPrintable(QString::number(cpuSeconds)));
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
