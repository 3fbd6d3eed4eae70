#pragma once

#include <QObject>
#include <QTimer>

// A timer with the meaning the system's timers have: an interval of 0 stops it, any other
// interval (re)starts it. The handlers stop one-shot timers by setting the interval to 0.
class VbTimer : public QObject
{
    Q_OBJECT
public:
    explicit VbTimer(QObject *parent = nullptr);

    int Interval() const { return m_interval; }
    void setInterval(int ms);
    bool isRunning() const { return m_timer.isActive(); }

signals:
    void Timer();

private:
    QTimer m_timer;
    int m_interval = 0;
};
