/*
 * Places widgets in twips and keeps the exact twips on each widget as a dynamic property. When
 * reading back, the stored twips are returned only if they still convert to the widget's current
 * pixel geometry; otherwise the value is derived from pixels. The single-edge setters read, change
 * one field and write back, so the other three fields keep their exact twips.
 */
#include "TwipsGeometry.h"

#include "Geometry.h"

#include <QVariant>
#include <QWidget>

namespace Tw {

namespace {
const char *const Key = "vqpoTwips";

QRect toPx(const TwipsRect &r)
{
    // Edges are converted, not sizes, so that panels placed edge to edge in twips stay so.
    const int l = Twips::toPx(r.left);
    const int t = Twips::toPx(r.top);
    // Right and bottom edges are rounded on their own, so a neighbour starting at left + width
    // gets the same pixel edge. A negative pixel size becomes 0.
    return QRect(l, t, std::max(0, Twips::toPx(r.left + r.width) - l), std::max(0, Twips::toPx(r.top + r.height) - t));
}
} // namespace

TwipsRect geometry(const QWidget *w)
{
    const QVariant v = w->property(Key);
    if (v.isValid()) {
        const QRect stored = v.toRect();
        const TwipsRect r{stored.x(), stored.y(), stored.width(), stored.height()};
        // A widget moved in pixels, by a layout or by other code, no longer matches its stored
        // twips, so its twips are recomputed from the current geometry.
        if (toPx(r) == w->geometry())
            return r;
    }
    const QRect g = w->geometry();
    return {Twips::fromPx(g.x()), Twips::fromPx(g.y()), Twips::fromPx(g.width()), Twips::fromPx(g.height())};
}

void setGeometry(QWidget *w, const TwipsRect &r)
{
    // Negative sizes are clamped to 0 before they are stored, so the stored twips and the pixels
    // agree.
    const TwipsRect c{r.left, r.top, std::max(0, r.width), std::max(0, r.height)};
    w->setProperty(Key, QRect(c.left, c.top, c.width, c.height));
    w->setGeometry(toPx(c));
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

} // namespace Tw
