/*
 * Paints the program's built-in pictures with QPainter: the advert banner, the template, plan and
 * print-offset guides, the new-user, suggestions and contact panes, the empty-list tip and a
 * sample scanned waybill. Each public function takes a painter and a pixel size and draws within
 * it. The helpers share the colour constants and leave font, pen and brush changed on the painter,
 * so each step sets the state it needs. guideSteps draws the shared left half of the template and
 * plan guides; its arrow geometry depends on settingsMenu's row height.
 */
#include "services/ServiceArt.h"

#include "ui/ButtonArt.h"

#include <QLinearGradient>
#include <algorithm>
#include <cmath>
#include <QPainter>
#include <QPainterPath>
#include <QSize>
#include <QStringList>

namespace ServiceArt {

namespace {

// Shared colours: Ink for body text, Soft for greyed names, Mark for badges, rings and arrows,
// Paper for the guide and contact page fills.
const QColor Ink(0x33, 0x33, 0x33);
const QColor Soft(0x88, 0x94, 0xa4);
const QColor Mark(0xd9, 0x30, 0x25);
const QColor Paper(0xff, 0xfd, 0xf6);

// Changes the painter's current font, and the change stays for later drawText calls such as those
// in verticalTab and waybillSample.
void setFont(QPainter &p, int px, bool bold = false)
{
    QFont f = p.font();
    f.setPixelSize(px);
    f.setBold(bold);
    p.setFont(f);
}

// Word wrap is always added to the given alignment, so long captions break inside r instead of
// running past it.
void text(QPainter &p, const QRectF &r, const QString &t, int px, const QColor &c, int flags = Qt::AlignLeft | Qt::AlignVCenter,
          bool bold = false)
{
    setFont(p, px, bold);
    p.setPen(c);
    p.drawText(r, flags | Qt::TextWordWrap, t);
}

// The dark band at the top of the guide pictures: the message line and the bar's buttons sit on it.
void guideBand(QPainter &p, const QSize &s)
{
    // The whole picture is filled first, then a 65 px gradient band at the top and a 52 px strip
    // at the bottom. The border sits on half pixels so its one-pixel line stays sharp.
    p.fillRect(QRect(0, 0, s.width(), s.height()), QColor(0xf4, 0xf7, 0xfb));
    QLinearGradient g(0, 0, 0, 65);
    g.setColorAt(0, QColor(0x2f, 0x6f, 0xbd));
    g.setColorAt(1, QColor(0x1d, 0x52, 0x96));
    p.fillRect(QRect(0, 0, s.width(), 65), g);
    p.fillRect(QRect(0, s.height() - 52, s.width(), 52), QColor(0xe3, 0xea, 0xf3));
    p.setPen(QColor(0x1d, 0x52, 0x96));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, s.width() - 1, s.height() - 1));
}

// A filled circle of radius 11 centred on `at`. The number is centred in the 22 x 22 square around
// it.
void badge(QPainter &p, QPointF at, int n)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Mark);
    p.drawEllipse(at, 11, 11);
    text(p, QRectF(at.x() - 11, at.y() - 11, 22, 22), QString::number(n), 13, Qt::white, Qt::AlignCenter, true);
}

// The ellipse reaches 8 px beyond r at the sides and 5 px above and below, so the ringed item
// stays uncovered.
void ring(QPainter &p, const QRectF &r)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Mark, 2.5));
    p.drawEllipse(r.adjusted(-8, -5, 8, 5));
}

// The shaft is drawn before the length check, so equal points still paint a dot but get no head.
void arrow(QPainter &p, QPointF from, QPointF to)
{
    p.setPen(QPen(Mark, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
    const QPointF d = to - from;
    const double len = std::hypot(d.x(), d.y());
    if (len <= 0)
        return;
    // u is the unit direction and n its normal. The head's base lies 12 px back from the tip and 7
    // px to each side.
    const QPointF u(d.x() / len, d.y() / len);
    const QPointF n(-u.y(), u.x());
    QPainterPath head;
    head.moveTo(to);
    head.lineTo(to - u * 12 + n * 7);
    head.lineTo(to - u * 12 - n * 7);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Mark);
    p.drawPath(head);
}

void button(QPainter &p, const QRectF &r, const QString &caption, bool lit)
{
    // The vertical gradient runs from the top to the bottom of r. `lit` picks the other pair of
    // stops.
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, lit ? QColor(0xff, 0xf1, 0xc9) : QColor(0xfb, 0xfc, 0xfe));
    g.setColorAt(1, lit ? QColor(0xf6, 0xd3, 0x7a) : QColor(0xdc, 0xe4, 0xee));
    p.setBrush(g);
    p.setPen(QColor(0x8a, 0x9b, 0xb2));
    p.drawRoundedRect(r, 3, 3);
    text(p, r, caption, 12, Ink, Qt::AlignCenter);
}

// The settings drop-down of the main window with one item lit.
void settingsMenu(QPainter &p, const QRectF &r, int lit)
{
    const QStringList items{"□设置打印机", "□发件人信息", "□设置打印项 及菜单", "□修复右键菜单", "□修复单据提取功能",
                            "□下载快递模板", "□操作快递模板", "□设置快递方案", "□上传网页源码", "□快递单扫描标准"};
    button(p, QRectF(r.left(), r.top(), 70, 26), QStringLiteral("设置 ▼"), false);
    const QRectF box(r.left(), r.top() + 30, r.width(), r.height() - 30);
    p.setBrush(Qt::white);
    p.setPen(QColor(0x9a, 0xaa, 0xbe));
    p.drawRect(box);
    // The rows share the box height evenly: guideSteps passes a 290 px menu, so 260 / 10 = 26 px
    // per row, the figure its arrow uses.
    const double step = box.height() / items.size();
    for (int i = 0; i < items.size(); ++i) {
        const QRectF row(box.left() + 1, box.top() + i * step, box.width() - 2, step);
        // Only the row equal to `lit` is highlighted and ringed. Passing an index outside the ten
        // items leaves every row plain.
        const bool on = i == lit;
        if (on) {
            p.fillRect(row, QColor(0xd6, 0xe6, 0xfb));
            ring(p, row.adjusted(6, 2, -6, -2));
        }
        text(p, row.adjusted(10, 0, 0, 0), items[i], 12, on ? QColor(0x1d, 0x52, 0x96) : Ink, Qt::AlignLeft | Qt::AlignVCenter,
             on);
    }
}

// A small courier form: coloured frame, boxes for sender and receiver, a barcode strip.
void formThumb(QPainter &p, const QRectF &r, const QColor &tint)
{
    p.setBrush(QColor(0xff, 0xfb, 0xf4));
    p.setPen(QPen(tint, 1.4));
    p.drawRect(r);
    const double h = r.height();
    // Dividers at 20 % and 55 % of the height, with a centre line between them splitting sender
    // from receiver.
    p.drawLine(QPointF(r.left(), r.top() + h * 0.2), QPointF(r.right(), r.top() + h * 0.2));
    p.drawLine(QPointF(r.left(), r.top() + h * 0.55), QPointF(r.right(), r.top() + h * 0.55));
    p.drawLine(QPointF(r.center().x(), r.top() + h * 0.2), QPointF(r.center().x(), r.top() + h * 0.55));
    p.setPen(QPen(tint.darker(140), 1));
    // Fourteen bars start at 74 % of the height; every third bar (i = 0, 3, 6, ...) is 0.18 of the
    // height long instead of 0.14.
    for (int i = 0; i < 14; ++i) {
        const double x = r.left() + 6 + i * (r.width() - 12) / 14.0;
        p.drawLine(QPointF(x, r.top() + h * 0.74), QPointF(x, r.top() + h * 0.74 + h * (i % 3 == 0 ? 0.18 : 0.14)));
    }
}

void checkBox(QPainter &p, QPointF at, bool ticked)
{
    const QRectF b(at.x(), at.y(), 13, 13);
    p.setBrush(Qt::white);
    p.setPen(QColor(0x6a, 0x7b, 0x92));
    p.drawRect(b);
    if (ticked) {
        p.setPen(QPen(QColor(0x1d, 0x7a, 0x2d), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // A three-point check drawn inside the 13 px box.
        QPolygonF tick{QPointF(b.left() + 2.5, b.top() + 7), QPointF(b.left() + 5.5, b.top() + 10.5),
                       QPointF(b.right() - 2, b.top() + 2.5)};
        p.drawPolyline(tick);
    }
}

void verticalTab(QPainter &p, const QRectF &r, const QString &caption, const QColor &colour)
{
    QLinearGradient g(r.topLeft(), r.topRight());
    g.setColorAt(0, colour);
    g.setColorAt(1, colour.darker(125));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRect(r);
    setFont(p, 13, true);
    p.setPen(Qt::white);
    // One character per 14 px line, stacked from 4 px below the top: a four-character caption
    // takes 4 + 4 x 14 = 60 px.
    const double line = 14;
    for (int i = 0; i < caption.size(); ++i)
        p.drawText(QRectF(r.left(), r.top() + 4 + i * line, r.width(), line), Qt::AlignCenter, caption.mid(i, 1));
}

void closeBox(QPainter &p, const QRectF &r)
{
    p.setBrush(QColor(0xf3, 0xf3, 0xf3));
    p.setPen(QColor(0x99, 0x99, 0x99));
    p.drawRect(r);
    p.setPen(QPen(QColor(0x66, 0x66, 0x66), 1.6));
    // The cross is inset 4 px from each corner.
    p.drawLine(r.topLeft() + QPointF(4, 4), r.bottomRight() - QPointF(4, 4));
    p.drawLine(r.topRight() + QPointF(-4, 4), r.bottomLeft() + QPointF(4, -4));
}

// A waybill form with its printed items, the items moved by (dx, dy) against the form.
void waybillSample(QPainter &p, const QRectF &r, QPointF shift)
{
    formThumb(p, r, QColor(0xc8, 0x4b, 0x3c));
    setFont(p, 11);
    p.setPen(QColor(0x10, 0x2a, 0x80));
    const double h = r.height();
    // The form is drawn at r while the text is placed from r's corner plus `shift`. A non-zero
    // shift therefore moves only the printed items against the form's lines.
    const QPointF o = r.topLeft() + shift;
    p.drawText(QPointF(o.x() + 10, o.y() + h * 0.2 + 22), QStringLiteral("张小明"));
    p.drawText(QPointF(o.x() + 10, o.y() + h * 0.2 + 40), QStringLiteral("杭州市西湖区"));
    p.drawText(QPointF(o.x() + r.width() / 2 + 8, o.y() + h * 0.2 + 22), QStringLiteral("李华"));
    p.drawText(QPointF(o.x() + r.width() / 2 + 8, o.y() + h * 0.2 + 40), QStringLiteral("上海市浦东新区"));
    p.drawText(QPointF(o.x() + 10, o.y() + h * 0.55 + 16), QStringLiteral("连衣裙 ×1"));
}

// The band and the first two steps of a guide picture: step 1 the settings menu with item
// `row` lit, an arrow to step 2, the frame of step 2 (its head band drawn) with its caption.
// Returns the frame of step 2.
QRectF guideSteps(QPainter &p, const QSize &s, int row, const QString &secondCaption, const QColor &fill, double head,
                  const QColor &headColour)
{
    // Captions are indexed by menu row. Only rows 5 and 7 have text, and value() gives "" for any
    // other row, including one outside the list.
    static const QStringList captions{"", "", "", "", "", "点【设置】→【下载快递模板】", "", "点【设置】→【设置快递方案】"};
    guideBand(p, s);
    const double top = 78;
    const QRectF menu(36, top + 26, 190, 290);
    settingsMenu(p, menu, row);
    badge(p, QPointF(30, top + 8), 1);
    text(p, QRectF(48, top - 4, 260, 24), captions.value(row), 13, Ink);
    // The arrow starts at the middle of the lit row: the menu top plus the 30 px button, plus (row
    // + 0.5) x 26. For row 5 this is 104 + 30 + 143 = 277.
    const double y = menu.top() + 30 + (row + 0.5) * 26;
    arrow(p, QPointF(240, y), QPointF(318, y - 40));

    // The frame runs from x = 330 to 36 px short of the right edge and has the menu's 290 px
    // height.
    const QRectF frame(330, top + 26, s.width() - 366, 290);
    p.setBrush(fill);
    p.setPen(QColor(0x9a, 0xaa, 0xbe));
    p.drawRect(frame);
    p.fillRect(QRectF(frame.left() + 1, frame.top() + 1, frame.width() - 1, head), headColour);
    badge(p, QPointF(frame.left() + 8, top + 8), 2);
    text(p, QRectF(frame.left() + 26, top - 4, 250, 24), secondCaption, 13, Ink);
    return frame;
}

} // namespace

void advertBanner(QPainter &p, const QSize &s)
{
    // A horizontal gradient with a one-pixel rule along the top edge; the title sits 16 px in from
    // the left.
    const QRect r(0, 0, s.width(), s.height());
    QLinearGradient g(r.topLeft(), r.topRight());
    g.setColorAt(0, QColor(0xe8, 0xf1, 0xfb));
    g.setColorAt(1, QColor(0xd3, 0xe4, 0xf7));
    p.fillRect(r, g);
    p.setPen(QColor(0xb8, 0xc6, 0xd8));
    p.drawLine(r.topLeft(), r.topRight());
    text(p, QRectF(r).adjusted(16, 0, 0, 0), QStringLiteral("Velto打单"), 15, ButtonArt::frameBlue(),
         Qt::AlignLeft | Qt::AlignVCenter, true);
}

void templateGuide(QPainter &p, const QSize &s)
{
    // Row 5 lights the template-download menu item. The returned frame is the page the rest of the
    // picture fills.
    const QRectF page = guideSteps(p, s, 5, QStringLiteral("勾选您用的快递单"), Qt::white, 30, QColor(0xe9, 0xef, 0xf7));
    const QRectF download(page.left() + 8, page.top() + 4, 190, 23);
    button(p, download, QStringLiteral("选择之后点此【下载单据】"), true);
    ring(p, download);
    badge(p, QPointF(page.left() + 268, page.top() - 18), 3);
    text(p, QRectF(page.left() + 286, page.top() - 30, 250, 24), QStringLiteral("点【下载单据】"), 13, Ink);

    const QStringList names{"木棉速递", "青禾快运", "松果快递", "海燕物流", "银杏速运", "飞鱼快件"};
    const QList<QColor> tints{QColor(0xc8, 0x4b, 0x3c), QColor(0x2e, 0x8b, 0x57), QColor(0x8b, 0x5a, 0x2b),
                              QColor(0x2f, 0x6f, 0xbd), QColor(0xb8, 0x86, 0x0b), QColor(0x6a, 0x3d, 0x9a)};
    // Three columns with 10 px margins and gaps: 10 + 3cw + 2 x 10 plus a final 10 equals the
    // frame's width.
    const double cw = (page.width() - 40) / 3.0;
    for (int i = 0; i < 6; ++i) {
        const QRectF cell(page.left() + 10 + (i % 3) * (cw + 10), page.top() + 42 + (i / 3) * 122, cw, 112);
        formThumb(p, cell.adjusted(8, 6, -8, -30), tints[i]);
        // Only the first two couriers are shown ticked and ringed; the rest use the Soft colour.
        const bool ticked = i < 2;
        checkBox(p, QPointF(cell.left() + 10, cell.bottom() - 20), ticked);
        text(p, QRectF(cell.left() + 30, cell.bottom() - 24, cell.width() - 30, 20), names[i], 12, ticked ? Ink : Soft);
        if (ticked)
            ring(p, QRectF(cell.left() + 8, cell.bottom() - 22, 80, 18));
    }
}

void planGuide(QPainter &p, const QSize &s)
{
    const QRectF pane =
        guideSteps(p, s, 7, QStringLiteral("给各地区选好快递"), QColor(0xfa, 0xfc, 0xff), 24, QColor(0x2f, 0x6f, 0xbd));
    text(p, QRectF(pane.left() + 10, pane.top() + 1, 200, 24), QStringLiteral("快递方案设置"), 12, Qt::white,
         Qt::AlignLeft | Qt::AlignVCenter, true);
    const QStringList regions{"北京", "天津", "河北", "山西", "内蒙古", "辽宁", "吉林", "黑龙江", "上海", "江苏", "浙江", "安徽",
                              "福建", "江西", "山东", "河南", "湖北", "湖南", "广东", "广西", "海南", "重庆", "四川", "贵州"};
    const QStringList couriers{"木棉速递", "青禾快运"};
    // Four columns of cells 24 px high, spaced every 30 px. The 24 regions fill six rows ending at
    // 206 px, above the buttons 38 px from the bottom.
    const double cw = (pane.width() - 20) / 4.0;
    for (int i = 0; i < regions.size(); ++i) {
        const QRectF cell(pane.left() + 10 + (i % 4) * cw, pane.top() + 32 + (i / 4) * 30, cw - 6, 24);
        p.setBrush(Qt::white);
        p.setPen(QColor(0xc5, 0xd0, 0xde));
        p.drawRect(cell);
        // (i x 7 / 5) % 2 mixes the two sample couriers: i = 0, 1, 2, 3, 4 give 0, 1, 0, 0, 1.
        text(p, cell.adjusted(5, 0, 0, 0), regions[i] + QStringLiteral("：") + couriers[(i * 7 / 5) % 2], 11, Ink);
    }
    const QRectF save(pane.right() - 120, pane.bottom() - 38, 100, 26);
    button(p, save, QStringLiteral("保存"), true);
    ring(p, save);
    button(p, QRectF(pane.left() + 10, pane.bottom() - 38, 150, 26), QStringLiteral("选择快递 ▼"), false);
    badge(p, QPointF(save.left() - 14, save.center().y()), 3);
}

void offsetGuide(QPainter &p, const QSize &s)
{
    p.fillRect(QRect(QPoint(0, 0), s), QColor(0xfb, 0xfc, 0xfe));
    p.setPen(QColor(0x2f, 0x6f, 0xbd));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, s.width() - 1, s.height() - 1));
    text(p, QRectF(24, 14, s.width() - 80, 30), QStringLiteral("快递单打印偏移调整"), 18, QColor(0x1d, 0x52, 0x96),
         Qt::AlignLeft | Qt::AlignVCenter, true);
    closeBox(p, QRectF(s.width() - 34, 12, 22, 22));

    // Three samples with 30 px margins and gaps: 30 + 3w + 2 x 30 leaves 30 px at the right. Each
    // sample is 0.9 times as high as it is wide.
    const double w = (s.width() - 120) / 3.0;
    const double h = w * 0.9;
    const QStringList captions{"屏幕上的显示", "打印出来的（偏了）", "把屏幕显示调成这样"};
    // The middle sample's items are moved by (16, 14) and the third by the opposite amount,
    // showing the correction.
    const QList<QPointF> shifts{QPointF(0, 0), QPointF(16, 14), QPointF(-16, -14)};
    for (int i = 0; i < 3; ++i) {
        const QRectF r(30 + i * (w + 30), 90, w, h);
        waybillSample(p, r, shifts[i]);
        text(p, QRectF(r.left(), r.bottom() + 10, r.width(), 26), captions[i], 15, Ink, Qt::AlignCenter, i == 2);
        if (i < 2)
            arrow(p, QPointF(r.right() + 4, r.center().y()), QPointF(r.right() + 26, r.center().y()));
    }
    text(p, QRectF(30, 90 + h + 60, s.width() - 60, 60),
         QStringLiteral("在快递单预览上把各项调整到与打印出来的位置一样（偏多少就往反方向调多少），然后点【保存】。"), 16,
         Mark, Qt::AlignLeft | Qt::AlignVCenter, true);
}

void newUserGuide(QPainter &p, const QSize &s)
{
    // The tab keeps the proportion 300 / 12555 of the width: an 837 px picture gets a 20 px tab.
    const double tab = s.width() * 300.0 / 12555.0;
    const QRectF page(0, 0, s.width() - tab, s.height());
    p.fillRect(page, Paper);
    p.setPen(QColor(0xe0, 0x8a, 0x1e));
    p.setBrush(Qt::NoBrush);
    p.drawRect(page.adjusted(0.5, 0.5, -0.5, -0.5));
    verticalTab(p, QRectF(page.right(), 0, tab, s.height()), QStringLiteral("新手入门"), QColor(0xf0, 0x8c, 0x1a));
    // The collapse mark.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf0, 0x8c, 0x1a));
    const QPointF c(page.right() - 18, 22);
    p.drawPolygon(QPolygonF{c + QPointF(5, -7), c + QPointF(5, 7), c + QPointF(-5, 0)});

    text(p, QRectF(24, 12, page.width() - 60, 32), QStringLiteral("Velto打单 新手入门：两步就会用"), 19,
         QColor(0xb8, 0x5c, 0x00), Qt::AlignLeft | Qt::AlignVCenter, true);

    // Step one: entering orders (the browser with the extract button, or typed in).
    const QRectF one(24, 60, (page.width() - 72) / 2, 250);
    text(p, QRectF(one.left(), one.top(), one.width(), 24), QStringLiteral("第一步：录入订单"), 15, Ink,
         Qt::AlignLeft | Qt::AlignVCenter, true);
    const QRectF shot(one.left(), one.top() + 30, one.width(), 180);
    p.setBrush(Qt::white);
    p.setPen(QColor(0x9a, 0xaa, 0xbe));
    p.drawRect(shot);
    p.fillRect(QRectF(shot.left() + 1, shot.top() + 1, shot.width() - 1, 22), QColor(0xe9, 0xef, 0xf7));
    button(p, QRectF(shot.right() - 84, shot.top() + 2, 80, 19), QStringLiteral("提取单据"), true);
    for (int i = 0; i < 5; ++i) {
        const double y = shot.top() + 34 + i * 28;
        p.fillRect(QRectF(shot.left() + 10, y, shot.width() * (i % 2 ? 0.55 : 0.75), 9), QColor(0xdd, 0xe3, 0xea));
        p.fillRect(QRectF(shot.left() + 10, y + 13, shot.width() * 0.35, 7), QColor(0xec, 0xef, 0xf3));
    }
    text(p, QRectF(one.left(), shot.bottom() + 6, one.width(), 36),
         QStringLiteral("在软件的浏览器里打开订单页，点【提取单据】；也可以手工录入。"), 12, Ink);

    // Step two: printing waybills or delivery notes.
    const QRectF two(one.right() + 24, 60, one.width(), 250);
    text(p, QRectF(two.left(), two.top(), two.width(), 24), QStringLiteral("第二步：打印快递单或发货单"), 15, Ink,
         Qt::AlignLeft | Qt::AlignVCenter, true);
    waybillSample(p, QRectF(two.left(), two.top() + 30, two.width() * 0.62, 150), QPointF(0, 0));
    // A printer beside the form.
    const QRectF printer(two.left() + two.width() * 0.68, two.top() + 86, two.width() * 0.3, 70);
    p.setBrush(QColor(0x5c, 0x6b, 0x7f));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(printer, 6, 6);
    p.setBrush(Qt::white);
    p.setPen(QColor(0xb0, 0xb8, 0xc4));
    p.drawRect(QRectF(printer.left() + 12, printer.top() - 20, printer.width() - 24, 20));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x8f, 0xd1, 0x6f));
    p.drawEllipse(QPointF(printer.right() - 12, printer.bottom() - 12), 4, 4);
    text(p, QRectF(two.left(), two.top() + 186, two.width(), 36),
         QStringLiteral("选好订单，点【打印快递单】或【打印发货单】，一张一张自动打出来。"), 12, Ink);

    // The video links sit on this line, right of the hint.
    text(p, QRectF(24, 4920.0 * s.height() / 6720.0 - 2, 8040.0 * s.width() / 12555.0 - 34, 22),
         QStringLiteral("看视频学得更快："), 12, Soft, Qt::AlignRight | Qt::AlignVCenter);
}

void suggestionsPage(QPainter &p, const QSize &s)
{
    // Uses the same tab proportion as newUserGuide, so both tabs are equally wide at equal sizes.
    const double tab = s.width() * 300.0 / 12555.0;
    const QRectF page(0, 0, s.width() - tab, s.height());
    p.fillRect(page, Qt::white);
    p.setPen(QColor(0x2e, 0x8b, 0x57));
    p.setBrush(Qt::NoBrush);
    p.drawRect(page.adjusted(0.5, 0.5, -0.5, -0.5));
    verticalTab(p, QRectF(page.right(), 0, tab, s.height()), QStringLiteral("改进建议"), QColor(0x2e, 0x9b, 0x5f));
}

void contactPane(QPainter &p, const QSize &s, bool open)
{
    // The tab's height keeps the proportion 330 / 8235 of the pane height. At 549 px it is 22 px,
    // and the caption font is max(10, int(22 x 0.62)) = 13 px.
    const double tab = s.height() * 330.0 / 8235.0;
    const double tabWidth = s.width() / 3.0;
    const QRectF page(0, 0, s.width(), s.height() - tab);
    p.fillRect(page, Paper);
    const QColor edge(0x2d, 0x6c, 0xb5);
    p.setPen(edge);
    p.setBrush(Qt::NoBrush);
    p.drawRect(page.adjusted(0.5, 0.5, -0.5, -0.5));
    // The tab under the page's left end, with a mark that says where the pane goes.
    const QRectF strip(0, page.bottom(), tabWidth, tab);
    QPainterPath path;
    // The rounded rectangle starts 6 px above the page bottom, so its upper rounded corners are
    // hidden under the page and only the lower ones show.
    path.addRoundedRect(strip.adjusted(0, -6, 0, 0), 6, 6);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf0, 0x8c, 0x1a));
    p.drawPath(path);
    text(p, strip, open ? QStringLiteral("▲ 收起客服") : QStringLiteral("▼ 在线客服"), std::max(10, int(tab * 0.62)),
         Qt::white, Qt::AlignCenter, true);
}

void emptyListTip(QPainter &p, const QSize &s)
{
    const QRectF r(0.5, 0.5, s.width() - 1, s.height() - 1);
    p.setBrush(QColor(0xff, 0xf8, 0xd6));
    p.setPen(QColor(0xe0, 0xb0, 0x3a));
    p.drawRect(r);
    p.setBrush(QColor(0xf0, 0x8c, 0x1a));
    p.setPen(Qt::NoPen);
    // The "?" square spans 11 to 41 and 15 to 45, centred on this circle at (26, 30).
    p.drawEllipse(QPointF(26, 30), 15, 15);
    text(p, QRectF(11, 15, 30, 30), QStringLiteral("?"), 20, Qt::white, Qt::AlignCenter, true);
    text(p, QRectF(50, 10, s.width() - 90, 26), QStringLiteral("订单到哪里去了？"), 15, QColor(0xb8, 0x5c, 0x00),
         Qt::AlignLeft | Qt::AlignVCenter, true);
    text(p, QRectF(50, 38, s.width() - 64, s.height() - 44),
         QStringLiteral("已经打印过的订单不在这里显示。把上面筛选条件都设成【所有】，就能找到它们。"), 12, Ink,
         Qt::AlignLeft | Qt::AlignTop);
    closeBox(p, QRectF(s.width() - 26, 6, 18, 18));
}

void scannedForm(QPainter &p, const QSize &s)
{
    // The scanner's glass, the form lying on it with a margin all round.
    p.fillRect(QRect(QPoint(0, 0), s), QColor(0x3b, 0x3f, 0x45));
    // The form keeps a 6 % margin at the sides and 8 % above and below. The dark copy offset by
    // (3, 4) drawn before it serves as its shadow.
    const QRectF form(s.width() * 0.06, s.height() * 0.08, s.width() * 0.88, s.height() * 0.84);
    p.fillRect(form.translated(3, 4), QColor(0x22, 0x24, 0x28));
    p.fillRect(form, QColor(0xfb, 0xf3, 0xf0));
    const QColor red(0xc8, 0x4b, 0x3c);
    p.setPen(QPen(red, 1.5));
    p.setBrush(Qt::NoBrush);
    const QRectF in = form.adjusted(12, 12, -12, -12);
    p.drawRect(in);
    text(p, QRectF(in.left() + 8, in.top() + 4, in.width() * 0.5, 28), QStringLiteral("木棉速递  快递运单"), 16, red,
         Qt::AlignLeft | Qt::AlignVCenter, true);
    const double y1 = in.top() + in.height() * 0.18;
    const double y2 = in.top() + in.height() * 0.58;
    p.drawLine(QPointF(in.left(), y1), QPointF(in.right(), y1));
    p.drawLine(QPointF(in.left(), y2), QPointF(in.right(), y2));
    p.drawLine(QPointF(in.center().x(), y1), QPointF(in.center().x(), y2));
    const QStringList left{"寄件人姓名", "寄件人地址", "寄件人电话"};
    const QStringList right{"收件人姓名", "收件人地址", "收件人电话"};
    for (int i = 0; i < 3; ++i) {
        const double y = y1 + 8 + i * (y2 - y1 - 16) / 3.0;
        text(p, QRectF(in.left() + 8, y, 120, 20), left[i] + QStringLiteral("："), 11, red);
        text(p, QRectF(in.center().x() + 8, y, 120, 20), right[i] + QStringLiteral("："), 11, red);
        p.drawLine(QPointF(in.left() + 84, y + 16), QPointF(in.center().x() - 10, y + 16));
        p.drawLine(QPointF(in.center().x() + 84, y + 16), QPointF(in.right() - 10, y + 16));
    }
    text(p, QRectF(in.left() + 8, y2 + 6, 200, 20), QStringLiteral("内件品名："), 11, red);
    p.setPen(QPen(QColor(0x20, 0x20, 0x20), 1));
    // Forty bars 4.6 px apart span 184 px, starting 200 px left of the inner frame's right edge.
    // Every fourth bar reaches 4 px lower than the others.
    for (int i = 0; i < 40; ++i) {
        const double x = in.right() - 200 + i * 4.6;
        p.drawLine(QPointF(x, y2 + 20), QPointF(x, in.bottom() - 16 - (i % 4 == 0 ? 0 : 4)));
    }
    // The four edges, each marked as kept.
    p.setPen(QPen(QColor(0xff, 0xd2, 0x3f), 2, Qt::DashLine));
    // The dashed outline lies 4 px outside the form on every side.
    p.drawRect(form.adjusted(-4, -4, 4, 4));
}

} // namespace ServiceArt
