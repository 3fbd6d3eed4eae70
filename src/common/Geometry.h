#pragma once

#include <QColor>
#include <cmath>
#include <QPointF>
#include <QRect>

// Positions and sizes are kept in twips as the system states them and converted here only:
// 15 twips per device-independent pixel.
namespace Twips {
constexpr int PerPixel = 15;
constexpr int PerInch = 1440;
inline int toPx(double twips) { return static_cast<int>(std::lround(twips / PerPixel)); }
inline int fromPx(double px) { return static_cast<int>(std::lround(px * PerPixel)); }
inline QRect rectToPx(int left, int top, int width, int height)
{
    return {toPx(left), toPx(top), toPx(width), toPx(height)};
}
// Millimetres, as offsets are shown.
inline double toMm(double twips) { return twips * 25.4 / PerInch; }
inline double fromMm(double mm) { return mm * PerInch / 25.4; }
}  // namespace Twips

// A colour value in the system's blue-green-red order (&HBBGGRR&).
inline QColor colorFromBgr(quint32 bgr)
{
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

inline quint32 bgrFromColor(const QColor &c)
{
    return static_cast<quint32>(c.red()) | (static_cast<quint32>(c.green()) << 8)
           | (static_cast<quint32>(c.blue()) << 16);
}
