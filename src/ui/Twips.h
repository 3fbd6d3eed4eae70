#pragma once

#include <QRect>
#include <cmath>

class QWidget;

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
// 15 twips per device-independent pixel.
//
// A widget placed in twips keeps the twips it was given, so that reading a position back gives
// the exact value the rules set, not one rounded through pixels.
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

TwipsRect geometry(const QWidget *w);
void setGeometry(QWidget *w, const TwipsRect &r);
void setGeometry(QWidget *w, int left, int top, int width, int height);

inline int left(const QWidget *w)
{
    return geometry(w).left;
}
inline int top(const QWidget *w)
{
    return geometry(w).top;
}
inline int width(const QWidget *w)
{
    return geometry(w).width;
}
inline int height(const QWidget *w)
{
    return geometry(w).height;
}

void setLeft(QWidget *w, int v);
void setTop(QWidget *w, int v);
void setWidth(QWidget *w, int v);
void setHeight(QWidget *w, int v);

// Moves a panel, as little as needed, so that it lies inside its parent (a panel larger than
// its parent keeps its top-left corner inside).
void keepInsideParent(QWidget *w);

} // namespace Twips
