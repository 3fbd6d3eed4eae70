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
// scheduler.
class SpoolerThread : public QObject
{
    Q_OBJECT
public:
    explicit SpoolerThread(int timeoutMs, QObject *parent = nullptr);
    // Waits for the work under way (each of its CUPS calls waits the time-out at most); work not
    // begun yet is dropped.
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
                const auto result = work();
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

private:
    std::atomic_bool m_ending = false;
    QThread *m_thread = nullptr;
    QObject *m_worker = nullptr;
};
