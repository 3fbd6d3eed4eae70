#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <atomic>

class QThread;

// A thread of its own for the calls of the print spooler (Cups), so that a scheduler that stops
// answering (hung, stopped, gone) never holds the window. Work runs on the thread in the order it
// was handed over; its result comes back on the asker's thread to a receiver, and is dropped when
// the receiver is gone by then. Every CUPS call of the thread waits at most its time-out for the
// scheduler, except a patient one (a document sent), which waits for its answer until the
// thread is told to end (goOn()).
class SpoolerThread : public QObject
{
    Q_OBJECT
public:
    explicit SpoolerThread(int timeoutMs, QObject *parent = nullptr);
    // Waits for the work under way (each of its CUPS calls waits the time-out at most, a patient
    // one a quarter of a second more); work not begun yet is dropped.
    ~SpoolerThread() override;

    // Runs work() on the thread, then done(result) on this object's thread while receiver lives.
    // Both are copied.
    template <typename Work, typename Done> void call(QObject *receiver, Work work, Done done)
    {
        const QPointer<QObject> to(receiver);
        QMetaObject::invokeMethod(
            m_worker,
            [this, to, work, done] {
                if (m_ending)
                    return;
                m_stalled = false;
                m_underWay = true;
                const auto result = work();
                m_underWay = false;
                m_stalled = false;
                // This object outlives its thread's work: the destructor waits for it.
                QMetaObject::invokeMethod(
                    this,
                    [to, done, result] {
                        if (to)
                            done(result);
                    },
                    Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
    }

    // Whether a call runs on the thread now (any thread may ask).
    bool callUnderWay() const { return m_underWay; }
    // Whether the call under way has waited the time-out on a scheduler that does not answer
    // (a patient call says so through stalled()).
    bool callStalled() const { return m_stalled; }

    // For a patient call, on the thread: whether to go on waiting (false once the thread is told
    // to end), and the note that the scheduler has not answered for the time-out.
    bool goOn() const { return !m_ending; }
    void stalled() { m_stalled = true; }

private:
    std::atomic_bool m_ending = false;
    std::atomic_bool m_underWay = false;
    std::atomic_bool m_stalled = false;
    QThread *m_thread = nullptr;
    QObject *m_worker = nullptr;
};
