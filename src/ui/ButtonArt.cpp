/*
 * Paints the program's button and panel pictures at run time instead of loading them from files.
 * Each public function turns twips into pixels through Twips::toPx, makes a transparent pixmap
 * scaled by the device pixel ratio, and paints one cell per state, stacked top to bottom.
 * drawGlyph is the shared icon painter: it places each icon on fractions of a centred square, so
 * one shape works at any size. uiFont supplies the CJK-capable font that every caption uses. The
 * cell order in each strip is what the Top offsets in the header expect, so changing a loop's
 * order moves the states.
 */
#include "ui/ButtonArt.h"

#include "ui/Twips.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace ButtonArt {

QColor frameBlue()
{
    // Also used for the outline and caption of the current tab in modeStrip.
    return QColor(0x2d, 0x6c, 0xb5);
}
QColor panelBack()
{
    // The same colour as the resting fill of rowStrip.
    return QColor(0xf3, 0xf6, 0xfa);
}

namespace {

// Width and height are logical pixels, at least 1 each so a zero size still gives a usable pixmap.
// The backing store is multiplied by dpr and marked with that ratio, so the painters below keep
// working in logical pixels. The fill is transparent so only the painted shapes show.
QPixmap blank(int w, int h, qreal dpr)
{
    QPixmap pm(QSize(std::max(1, w), std::max(1, h)) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    return pm;
}

// Families are tried in order, with the generic sans-serif last, so CJK captions find a font that
// has their glyphs. The size is in pixels, so it follows the pixmap's logical size rather than the
// screen's DPI.
QFont uiFont(int pixelSize, bool bold = false)
{
    QFont f;
    f.setFamilies(
        {QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("Noto Sans CJK SC"), QStringLiteral("sans-serif")});
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

// One glyph in a box of side s at (x, y).
void drawGlyph(QPainter &p, Glyph g, QRectF box, const QColor &ink, const QColor &accent)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // The icon lives in a square of side min(width, height) centred in the box. A 40x20 box, for
    // example, gives a 20x20 square with 10 blank pixels on each side.
    const qreal s = std::min(box.width(), box.height());
    const QPointF c = box.center();
    const QRectF b(c.x() - s / 2, c.y() - s / 2, s, s);
    // Turns fractions of the square into points: at(0.5, 0.5) is its centre and at(1, 1) its
    // bottom-right corner.
    auto at = [&](qreal fx, qreal fy) { return QPointF(b.left() + fx * s, b.top() + fy * s); };
    switch (g) {
    case Glyph::Pen: {
        QPainterPath path;
        path.moveTo(at(0.2, 0.85));
        path.lineTo(at(0.3, 0.6));
        path.lineTo(at(0.75, 0.15));
        path.lineTo(at(0.9, 0.3));
        path.lineTo(at(0.45, 0.75));
        path.closeSubpath();
        p.setBrush(accent);
        p.drawPath(path);
        // The underline is drawn with the accent brush still set, but a line is not filled, so
        // only the pen shows.
        p.drawLine(at(0.1, 0.95), at(0.9, 0.95));
        break;
    }
    case Glyph::Sheet:
        p.setBrush(QColor(0xe6, 0xf4, 0xe6));
        p.drawRect(QRectF(at(0.1, 0.15), at(0.9, 0.9)));
        p.setPen(QPen(accent, 1.2));
        for (qreal fy : {0.4, 0.65})
            p.drawLine(at(0.1, fy), at(0.9, fy));
        p.drawLine(at(0.4, 0.15), at(0.4, 0.9));
        break;
    case Glyph::Waybill:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(at(0.05, 0.2), at(0.95, 0.85)));
        p.setPen(QPen(accent, 1.4));
        // Stepping by 0.08 from 0.15 while below 0.5 gives five vertical strokes, at 0.15, 0.23,
        // 0.31, 0.39 and about 0.47, which make the barcode stripes on the left half.
        for (qreal fx = 0.15; fx < 0.5; fx += 0.08)
            p.drawLine(at(fx, 0.32), at(fx, 0.72));
        p.setPen(QPen(ink, 1.2));
        p.drawLine(at(0.58, 0.38), at(0.86, 0.38));
        p.drawLine(at(0.58, 0.52), at(0.86, 0.52));
        p.drawLine(at(0.58, 0.66), at(0.78, 0.66));
        break;
    case Glyph::Merge:
        p.drawLine(at(0.15, 0.15), at(0.5, 0.5));
        p.drawLine(at(0.15, 0.85), at(0.5, 0.5));
        p.setPen(QPen(accent, 2.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(at(0.5, 0.5), at(0.9, 0.5));
        p.drawLine(at(0.75, 0.35), at(0.9, 0.5));
        p.drawLine(at(0.75, 0.65), at(0.9, 0.5));
        break;
    case Glyph::Tick:
        p.drawRect(QRectF(at(0.1, 0.1), at(0.9, 0.9)));
        p.setPen(QPen(accent, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QVector<QPointF>{at(0.25, 0.5), at(0.45, 0.7), at(0.8, 0.28)});
        break;
    case Glyph::Delete:
        p.drawLine(at(0.15, 0.22), at(0.85, 0.22));
        p.drawLine(at(0.4, 0.1), at(0.6, 0.1));
        p.drawRect(QRectF(at(0.25, 0.22), at(0.75, 0.92)));
        p.setPen(QPen(accent, 1.4));
        p.drawLine(at(0.4, 0.35), at(0.4, 0.8));
        p.drawLine(at(0.6, 0.35), at(0.6, 0.8));
        break;
    case Glyph::Gear: {
        p.setBrush(accent);
        QPainterPath path;
        const int teeth = 8;
        // Sixteen points at angles pi*i/8, every 22.5 degrees, alternating between radius 0.46s on
        // even i and 0.34s on odd i, so the eight outer points are the teeth. They are measured
        // from c, the box centre, which is also the centre of the square.
        for (int i = 0; i < teeth * 2; ++i) {
            const qreal a = M_PI * i / teeth;
            const qreal r = (i % 2 == 0 ? 0.46 : 0.34) * s;
            const QPointF q(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
            if (i == 0)
                path.moveTo(q);
            else
                path.lineTo(q);
        }
        path.closeSubpath();
        p.drawPath(path);
        p.setBrush(Qt::white);
        p.drawEllipse(c, 0.14 * s, 0.14 * s);
        break;
    }
    case Glyph::Help:
        p.setBrush(accent);
        p.drawEllipse(b.adjusted(s * 0.05, s * 0.05, -s * 0.05, -s * 0.05));
        p.setPen(Qt::white);
        // The "?" is drawn with a bold font 0.7 of the square's side, centred in the square, in
        // white over the accent-filled disc.
        p.setFont(uiFont(int(s * 0.7), true));
        p.drawText(b, Qt::AlignCenter, QStringLiteral("?"));
        break;
    case Glyph::Note: {
        QPainterPath path;
        path.moveTo(at(0.2, 0.05));
        path.lineTo(at(0.65, 0.05));
        path.lineTo(at(0.85, 0.25));
        path.lineTo(at(0.85, 0.95));
        path.lineTo(at(0.2, 0.95));
        path.closeSubpath();
        p.setBrush(Qt::white);
        p.drawPath(path);
        p.setPen(QPen(accent, 1.2));
        for (qreal fy : {0.4, 0.55, 0.7, 0.85})
            p.drawLine(at(0.3, fy), at(0.75, fy));
        break;
    }
    case Glyph::Globe:
        p.setBrush(QColor(0xe3, 0xef, 0xfb));
        p.drawEllipse(b.adjusted(s * 0.05, s * 0.05, -s * 0.05, -s * 0.05));
        p.setPen(QPen(accent, 1.2));
        p.drawEllipse(QRectF(at(0.3, 0.05), at(0.7, 0.95)));
        p.drawLine(at(0.05, 0.5), at(0.95, 0.5));
        p.drawLine(at(0.5, 0.05), at(0.5, 0.95));
        break;
    case Glyph::Chooser: {
        QPainterPath path;
        path.moveTo(at(0.2, 0.4));
        path.lineTo(at(0.8, 0.4));
        path.lineTo(at(0.5, 0.75));
        path.closeSubpath();
        // Filled with the ink colour and no outline, so the arrow has sharp edges.
        p.setBrush(ink);
        p.setPen(Qt::NoPen);
        p.drawPath(path);
        break;
    }
    }
    p.restore();
}

} // namespace

QPixmap menuStrip(Glyph glyph, const QString &caption, int widthTwips, qreal dpr)
{
    // One state is 480 twips tall, so the strip is three states tall; each state is a cell with
    // the full button width.
    const int w = Twips::toPx(widthTwips);
    const int stateH = Twips::toPx(480);
    QPixmap pm = blank(w, stateH * 3, dpr);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    for (int state = 0; state < 3; ++state) {
        const QRectF cell(0, state * stateH, w, stateH);
        // Colours start at the normal state's and are reset on every pass. State 0 draws a
        // gradient panel and switches the accent to orange; state 2 greys both colours; state 1
        // keeps the defaults and has no background.
        QColor ink(0x23, 0x3d, 0x5c), accent(0x2d, 0x8c, 0xe0);
        if (state == 0) {
            QLinearGradient grad(cell.topLeft(), cell.bottomLeft());
            grad.setColorAt(0, QColor(0xfd, 0xf3, 0xd6));
            grad.setColorAt(1, QColor(0xf8, 0xdc, 0x8a));
            p.setPen(QPen(QColor(0xe0, 0xa8, 0x30), 1));
            p.setBrush(grad);
            p.drawRoundedRect(cell.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
            accent = QColor(0xe0, 0x60, 0x10);
        } else if (state == 2) {
            ink = QColor(0xa8, 0xa8, 0xa8);
            accent = QColor(0xc8, 0xc8, 0xc8);
        }
        // The glyph is half the cell's height square.
        const qreal g = stateH * 0.5;
        if (caption.isEmpty()) {
            // With no caption the glyph is centred in the cell; otherwise it sits 2 pixels below
            // the cell top and the caption fills the space under it.
            drawGlyph(p, glyph, QRectF(cell.center().x() - g / 2, cell.center().y() - g / 2, g, g), ink, accent);
            continue;
        }
        drawGlyph(p, glyph, QRectF(cell.center().x() - g / 2, cell.top() + 2, g, g), ink, accent);
        p.setPen(ink);
        // Caption font is a third of the state height in pixels, but never below 8.
        p.setFont(uiFont(std::max(8, stateH / 3)));
        p.drawText(QRectF(cell.left(), cell.top() + g + 1, cell.width(), stateH - g - 1),
                   Qt::AlignHCenter | Qt::AlignTop, caption);
    }
    return pm;
}

QPixmap rowStrip(const QString &caption, int widthTwips, qreal dpr)
{
    const int w = Twips::toPx(widthTwips);
    // Two 240-twip states: index 0 resting (blue-grey), index 1 highlighted (amber).
    const int stateH = Twips::toPx(240);
    QPixmap pm = blank(w, stateH * 2, dpr);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The font nearly fills the row: state height minus 4 pixels, at least 8.
    p.setFont(uiFont(std::max(8, stateH - 4)));
    for (int state = 0; state < 2; ++state) {
        // The half-pixel inset and the one-pixel smaller size keep a 1-pixel pen on whole pixels,
        // so the antialiased outline stays sharp and inside the cell.
        const QRectF cell(0.5, state * stateH + 0.5, w - 1.0, stateH - 1.0);
        if (state == 0) {
            p.setPen(QPen(QColor(0xb8, 0xc6, 0xd8), 1));
            p.setBrush(QColor(0xf3, 0xf6, 0xfa));
        } else {
            p.setPen(QPen(QColor(0xe0, 0xa8, 0x30), 1));
            p.setBrush(QColor(0xfd, 0xe8, 0xa8));
        }
        p.drawRoundedRect(cell, 3, 3);
        p.setPen(state == 0 ? QColor(0x23, 0x3d, 0x5c) : QColor(0xb0, 0x40, 0x00));
        p.drawText(cell, Qt::AlignCenter, caption);
    }
    return pm;
}

QPixmap titleStrip(int kind, int sizeTwips, qreal dpr)
{
    const int s = Twips::toPx(sizeTwips);
    // The second image starts 488 twips down whatever the button size, so the offset matches the
    // Top -488 the callers use and does not follow sizeTwips.
    const int second = Twips::toPx(488);
    QPixmap pm = blank(s, second + s, dpr);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    for (int img = 0; img < 2; ++img) {
        const QRectF cell(0, img == 0 ? 0 : second, s, s);
        const bool hot = img == 0;
        if (hot) {
            p.setPen(Qt::NoPen);
            // Only the highlighted image gets a filled background: red for kind 2 and blue for any
            // other kind. The resting image is just the white glyph on transparency.
            p.setBrush(kind == 2 ? QColor(0xe8, 0x3a, 0x2f) : QColor(0x5a, 0x94, 0xd6));
            p.drawRoundedRect(cell.adjusted(1, 1, -1, -1), 3, 3);
        }
        p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // The glyph uses the middle 40% of the cell, inset 30% on each side.
        const QRectF g = cell.adjusted(s * 0.3, s * 0.3, -s * 0.3, -s * 0.3);
        switch (kind) {
        case 0:
            p.drawRect(g);
            p.drawLine(g.topLeft() + QPointF(0, 1.5), g.topRight() + QPointF(0, 1.5));
            break;
        case 1:
            p.drawLine(QPointF(g.left(), g.bottom()), g.bottomRight());
            break;
        // Kind 2, and any kind other than 0 and 1, draws the cross.
        default:
            p.drawLine(g.topLeft(), g.bottomRight());
            p.drawLine(g.topRight(), g.bottomLeft());
            break;
        }
    }
    return pm;
}

QPixmap titlePair(int lit, int widthTwips, int heightTwips, qreal dpr)
{
    const int w = Twips::toPx(widthTwips);
    const int h = Twips::toPx(heightTwips);
    QPixmap pm = blank(w, h, dpr);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Each button takes half the width. With an odd width the last column stays transparent; for w
    // = 61, for example, the buttons cover columns 0 to 28 and 30 to 58.
    const int half = w / 2;
    for (int b = 0; b < 2; ++b) {
        const QRect r(b * half, 0, half - 1, h - 1);
        // Button 0 is lit when lit is 1 and button 1 when lit is 2, so lit 0 leaves both on the
        // resting dark green.
        const bool on = lit == b + 1;
        p.fillRect(r, on ? (b == 1 ? QColor(220, 60, 50) : QColor(70, 150, 90)) : QColor(18, 123, 42));
        p.setPen(QPen(Qt::white, 2));
        const QPoint c = r.center();
        // The glyph's half-size is a quarter of the button's shorter side, but at least 3 pixels.
        const int s = std::max(3, std::min(r.width(), r.height()) / 4);
        if (b == 0) {
            // The minimise bar lies s/2 below the centre, so it reads as an underscore.
            p.drawLine(c.x() - s, c.y() + s / 2, c.x() + s, c.y() + s / 2);
        } else {
            p.drawLine(c.x() - s, c.y() - s, c.x() + s, c.y() + s);
            p.drawLine(c.x() - s, c.y() + s, c.x() + s, c.y() - s);
        }
    }
    return pm;
}

QPixmap modeStrip(int widthTwips, qreal dpr)
{
    const int w = Twips::toPx(widthTwips);
    const int rowH = Twips::toPx(405);
    QPixmap pm = blank(w, rowH * 3, dpr);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QStringList names{QStringLiteral("数据视图"), QStringLiteral("快递视图"), QStringLiteral("发货视图")};
    // The width is split into three equal tabs; each row of the strip draws all three tabs with
    // tab == row as the current one.
    const qreal tabW = w / 3.0;
    for (int row = 0; row < 3; ++row) {
        for (int tab = 0; tab < 3; ++tab) {
            const QRectF r(tab * tabW + 1, row * rowH + 2, tabW - 2, rowH - 2);
            const bool current = tab == row;
            QPainterPath path;
            // The rounded rectangle reaches 6 pixels below the tab and is clipped back to it, so
            // only the top corners show rounded and the tab's bottom edge is straight.
            path.addRoundedRect(r.adjusted(0, 0, 0, 6), 5, 5);
            p.save();
            p.setClipRect(r);
            p.setPen(QPen(current ? frameBlue() : QColor(0xb8, 0xc6, 0xd8), 1));
            p.setBrush(current ? QColor(Qt::white) : QColor(0xdd, 0xe6, 0xf1));
            p.drawPath(path);
            p.restore();
            p.setPen(current ? frameBlue() : QColor(0x55, 0x60, 0x70));
            // The font is half the row height, at least 9 pixels, and bold on the current tab.
            p.setFont(uiFont(std::max(9, rowH / 2), current));
            p.drawText(r, Qt::AlignCenter, names[tab]);
        }
    }
    return pm;
}

QPixmap chooserList(int widthTwips, int heightTwips, qreal dpr)
{
    const int w = Twips::toPx(widthTwips);
    const int h = Twips::toPx(heightTwips);
    QPixmap pm = blank(w, h, dpr);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x9a, 0xb0, 0xc8), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 4, 4);
    const QStringList rows{QStringLiteral("网页提取订单"), QStringLiteral("手工录入订单"),
                           QStringLiteral("导入Excel订单")};
    const std::array<Glyph, 3> glyphs{Glyph::Globe, Glyph::Pen, Glyph::Sheet};
    for (int i = 0; i < 3; ++i) {
        // Row tops in twips are 375(i+1)-270: 105, 480 and 855 for the three rows, each row 375
        // twips tall.
        const int top = Twips::toPx(375 * (i + 1) - 270);
        const QRectF r(6, top, w - 12, Twips::toPx(375));
        // The icon is a square of the row height less 8 pixels, 4 pixels below the row's top at
        // its left edge. The text then starts one row height in from the left, which clears the
        // icon.
        drawGlyph(p, glyphs[i], QRectF(r.left(), r.top() + 4, r.height() - 8, r.height() - 8), QColor(0x23, 0x3d, 0x5c),
                  QColor(0x2d, 0x8c, 0xe0));
        p.setPen(QColor(0x23, 0x3d, 0x5c));
        p.setFont(uiFont(12));
        p.drawText(r.adjusted(r.height(), 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, rows[i]);
    }
    return pm;
}

QPixmap noticePicture(qreal dpr)
{
    // Fixed logical pixel size whatever the device pixel ratio; the ratio only sharpens the
    // backing store.
    QPixmap pm = blank(387, 70, dpr);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRect(0, 0, 387, 70), QColor(0xff, 0xfb, 0xe8));
    p.setPen(QColor(0xd0, 0x9a, 0x20));
    // The outline is one pixel smaller than the fill so the 1-pixel pen's right and bottom edges
    // land on the last column and row rather than outside the picture.
    p.drawRect(QRect(0, 0, 386, 69));
    drawGlyph(p, Glyph::Waybill, QRectF(10, 15, 40, 40), QColor(0x80, 0x50, 0x10), QColor(0xe0, 0x60, 0x10));
    p.setPen(QColor(0x50, 0x30, 0x10));
    p.setFont(uiFont(13, true));
    p.drawText(QRectF(60, 8, 320, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("部分订单还没有设置快递模板。"));
    p.setFont(uiFont(12));
    p.drawText(QRectF(60, 36, 320, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("请点订单右侧的【快递】按钮，为它选一个快递。"));
    return pm;
}

} // namespace ButtonArt
