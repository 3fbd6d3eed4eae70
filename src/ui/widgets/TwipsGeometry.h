#pragma once

#include "ui/Twips.h"

class QWidget;

// A widget placed in twips keeps the twips it was given, so that reading a position back gives
// the exact value the rules set, not one rounded through pixels.
namespace Twips {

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
