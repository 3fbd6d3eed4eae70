/*
 * Widget-free wheel rules: notch accumulation with direction reset, and whether the order rows can
 * scroll further.
 */
#include "app/WheelRules.h"

namespace WheelRules {

int NotchAccumulator::add(int delta)
{
    if (delta == 0)
        return 0;
    // A turn in the opposite direction drops what has been gathered; for example, pending 60 then
    // delta -30 leaves -30 and no notch.
    if ((delta > 0) != (m_pending > 0) && m_pending != 0)
        m_pending = 0;
    m_pending += delta;
    const int notches = m_pending / NotchDelta; // truncates towards zero
    m_pending -= notches * NotchDelta;
    return notches;
}

bool canScrollDown(const Rows &rows)
{
    if (rows.lastRow < 0 || rows.lastRow >= FrameLayout::Rows)
        return false;
    const int last = rows.lastRow;
    // With mainHeight 5000 and a 300-high last row, the list can scroll down while that row's top
    // is above 4550.
    return rows.top[last] > rows.mainHeight - 150 - rows.height[last];
}

bool canScrollUp(const Rows &rows)
{
    return rows.top[0] < 150;
}

} // namespace WheelRules
