// A test program's one time-out is its runner's: Qt Test's own limit, which Qt 6.4 counts from
// the program's start, must lie beyond it, or a long program aborts in whichever function is
// running when the whole run passes Qt's limit.
#include <QtTest>

class TestRunLimit : public QObject
{
    Q_OBJECT

private slots:
    void qtLimitLiesBeyondTheRunners()
    {
        bool set = false;
        const qint64 qtLimitMs = qEnvironmentVariableIntValue("QTEST_FUNCTION_TIMEOUT", &set);
        QVERIFY2(set, "QTEST_FUNCTION_TIMEOUT is not set: Qt Test falls back to 300 s for the whole run");
        bool byRunner = false;
        const qint64 runnerSeconds = qEnvironmentVariableIntValue("VQPO_TEST_TIMEOUT", &byRunner);
        // Run by hand, with no runner: the program runs until it ends (a day is beyond any run).
        const qint64 neededMs = byRunner ? runnerSeconds * 1000 + 60000 : 24 * 3600 * 1000;
        QVERIFY2(qtLimitMs >= neededMs,
                 qPrintable(QStringLiteral("Qt Test's limit is %1 ms, the run may take %2 ms")
                                .arg(qtLimitMs)
                                .arg(neededMs)));
    }
};

QTEST_GUILESS_MAIN(TestRunLimit)
#include "tst_run_limit.moc"
