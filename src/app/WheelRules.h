#pragma once

#include "app/FrameLayout.h"

#include <array>

// The mouse-wheel rules of the order list, apart from any widget.
namespace WheelRules {

constexpr int NotchDelta = 120; // one wheel notch; a notch moves the rows one scroll step

// Turns wheel deltas into whole notches. A classic wheel gives 120 per notch; a
// high-resolution wheel or a touchpad gives smaller deltas that add up to notches. A change of
// direction drops what was gathered the other way.
class NotchAccumulator
{
public:
    // Adds a vertical delta (positive away from the user); returns the whole notches it
    // completes, positive away from the user, negative towards.
    int add(int delta);
    void reset() { m_pending = 0; }
    int pending() const { return m_pending; }

private:
    int m_pending = 0;
};

// The rows as the wheel reads them.
struct Rows
{
    int mainHeight = 0; // Picture_main height
    int lastRow = -1;   // Last_row
    std::array<int, FrameLayout::Rows> top{};
    std::array<int, FrameLayout::Rows> height{};
};

// A notch towards the user scrolls down unless the last row already ends within the list
// area.
bool canScrollDown(const Rows &rows);
// A notch away from the user scrolls up unless the first row is at its place (Top 150 or
// more).
bool canScrollUp(const Rows &rows);

} // namespace WheelRules
