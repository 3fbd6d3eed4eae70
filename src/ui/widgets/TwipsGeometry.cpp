/*
 * Places widgets in twips and keeps the twip rectangle in a dynamic property beside the pixel
 * geometry. A read returns that rectangle only while it still converts to the widget's current
 * pixel geometry; once anything else has moved or resized the widget, the twips are derived from
 * pixels instead. The single-edge setters read, change one field and write back, so the stored
 * values of the other fields survive.
 */
#include "ui/widgets/TwipsGeometry.h"

#include <QVariant>
#include <QWidget>
#include <algorithm>

namespace Twips {

namespace {
const char *const Key = "vqpoTwips";

QRect pixelRect(const TwipsRect &r)
{
    // Edges are converted, not sizes, so that panels placed edge to edge in twips stay so.
    const int l = toPx(r.left);
    const int t = toPx(r.top);
    return QRect(l, t, std::max(0, toPx(r.left + r.width) - l), std::max(0, toPx(r.top + r.height) - t));
}
} // namespace

TwipsRect geometry(const QWidget *w)
{
    const QVariant v = w->property(Key);
    if (v.isValid()) {
        const QRect stored = v.toRect();
        const TwipsRect r{stored.x(), stored.y(), stored.width(), stored.height()};
        if (pixelRect(r) == w->geometry())
            return r;
    }
    const QRect g = w->geometry();
    return {fromPx(g.x()), fromPx(g.y()), fromPx(g.width()), fromPx(g.height())};
}

void setGeometry(QWidget *w, const TwipsRect &r)
{
    // Negative sizes become zero before they are stored, so the stored rectangle converts back to
    // the pixel rectangle that is set.
    const TwipsRect c{r.left, r.top, std::max(0, r.width), std::max(0, r.height)};
    w->setProperty(Key, QRect(c.left, c.top, c.width, c.height));
    w->setGeometry(pixelRect(c));
}

void setGeometry(QWidget *w, int left, int top, int width, int height)
{
    setGeometry(w, TwipsRect{left, top, width, height});
}

void setLeft(QWidget *w, int v)
{
    TwipsRect r = geometry(w);
    r.left = v;
    setGeometry(w, r);
}

void setTop(QWidget *w, int v)
{
    TwipsRect r = geometry(w);
    r.top = v;
    setGeometry(w, r);
}

void setWidth(QWidget *w, int v)
{
    TwipsRect r = geometry(w);
    r.width = v;
    setGeometry(w, r);
}

void setHeight(QWidget *w, int v)
{
    TwipsRect r = geometry(w);
    r.height = v;
    setGeometry(w, r);
}

void keepInsideParent(QWidget *w)
{
    const QWidget *parent = w->parentWidget();
    if (!parent)
        return;
    TwipsRect r = geometry(w);
    const int width = fromPx(parent->width());
    const int height = fromPx(parent->height());
    // Example: in a parent 6000 twips wide, a panel 2000 wide at left 5000 moves to 4000, while a
    // panel 8000 wide gets left 0.
    r.left = std::max(0, std::min(r.left, width - r.width));
    r.top = std::max(0, std::min(r.top, height - r.height));
    setGeometry(w, r);
}

} // namespace Twips
