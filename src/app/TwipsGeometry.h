#pragma once

#include "FrameLayout.h"

class QWidget;

// Places widgets in twips. The twips a widget was given are kept with it, so that reading a
// position back gives the exact value the rules set, not one rounded through pixels.
namespace Tw {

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

} // namespace Tw
