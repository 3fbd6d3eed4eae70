#pragma once

#include <QRect>
#include <cmath>

// A rectangle in twips.
struct TwipsRect
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int right() const { return left + width; }
    int bottom() const { return top + height; }
    bool operator==(const TwipsRect &) const = default;
};

// Positions and sizes are kept in twips as the system states them and converted here only:
// 15 twips per device-independent pixel. A widget's geometry in twips: ui/widgets/TwipsGeometry.h.
namespace Twips {

constexpr int PerPixel = 15;
constexpr int PerInch = 1440;

inline int toPx(double twips)
{
    return static_cast<int>(std::lround(twips / PerPixel));
}
inline int fromPx(double px)
{
    return static_cast<int>(std::lround(px * PerPixel));
}
inline QRect rectToPx(int left, int top, int width, int height)
{
    return {toPx(left), toPx(top), toPx(width), toPx(height)};
}
// Millimetres, as offsets are shown.
inline double toMm(double twips)
{
    return twips * 25.4 / PerInch;
}
inline double fromMm(double mm)
{
    return mm * PerInch / 25.4;
}

} // namespace Twips
