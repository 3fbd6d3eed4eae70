/*
 * Passes a precise QTimer's timeouts on as the Timer signal; only setInterval starts or stops it.
 */
#include "common/VbTimer.h"

VbTimer::VbTimer(QObject *parent) : QObject(parent)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &VbTimer::Timer);
}

void VbTimer::setInterval(int ms)
{
    // A negative interval counts as 0, so -5 stops the timer, and any positive value restarts the
    // full period.
    m_interval = ms < 0 ? 0 : ms;
    if (m_interval == 0)
        m_timer.stop();
    else
        m_timer.start(m_interval);
}
