#include "waybill/WaybillPainter.h"

#include "common/VbError.h"
#include "ui/BarcodeLabel.h"
#include "ui/BgrColor.h"
#include "ui/Code128.h"
#include "ui/TextMeasurer.h"
#include "waybill/WaybillSlot.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QTransform>
#include <cmath>

namespace {

// A whole twip, halves to even, as the print rounds its positions.
double whole(double twips)
{
    return std::nearbyint(twips);
}

// A desktop colour (&H80000000 + n) or a &HBBGGRR& value.
QColor colourOf(quint32 value)
{
    if ((value & 0x80000000u) == 0)
        return colorFromBgr(value);
    const QPalette palette = QGuiApplication::palette();
    switch (value & 0xFF) {
    case 0x0D:
        return palette.color(QPalette::Highlight);
    case 0x0F:
        return palette.color(QPalette::Button);
    case 0x10:
        return palette.color(QPalette::Dark);
    case 0x12:
        return palette.color(QPalette::ButtonText);
    default:
        return QColor(0xC8, 0xC8, 0xC8);
    }
}

// The preview label that carries a barcode: its text under the bars is measured in its font.
class SlotBarcodeLabel : public BarcodeLabel
{
public:
    explicit SlotBarcodeLabel(const SlotLabel &label)
        : m_label(label)
    {}
    int showCaption(const QString &caption) override
    {
        return static_cast<int>(whole(TextMeasurer::of(m_label.font()).size(caption).height()));
    }
    QFont font() const override { return m_label.font(); }

private:
    const SlotLabel &m_label;
};

class SlotPainter
{
public:
    SlotPainter(QPainter &p, const WaybillSlot &slot, const WaybillPaintOptions &o)
        : p(p)
        , slot(slot)
        , o(o)
        , paper(o.target == WaybillPaintOptions::Target::Paper)
    {}

    void paint()
    {
        if (!paper && !slot.Picture.isNull())
            p.drawImage(QRectF(0, 0, slot.Width, slot.Height), slot.Picture);
        p.setPen(Qt::black);
        for (const SlotLabel &z : slot.Label_zdy)
            customItem(z);
        for (int i = 0; i < WaybillSlot::Labels; ++i)
            templateItem(i, slot.Print_Label[i]);
        QPen pen(Qt::black);
        pen.setCosmetic(true);
        pen.setWidth(1);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        for (const SlotShape &f : slot.Print_Shape) {
            if (!f.Visible)
                continue;
            const double l = whole(f.Left), t = whole(f.Top), w = whole(f.Width), h = whole(f.Height);
            p.drawLine(at(l, t), at(l + w, t));
            p.drawLine(at(l, t), at(l, t + h));
            p.drawLine(at(l, t + h), at(l + w, t + h));
            p.drawLine(at(l + w, t), at(l + w, t + h));
        }
        for (const SlotLine &g : slot.Print_Line) {
            if (g.Visible)
                p.drawLine(at(g.X1, g.Y1), at(g.X2, g.Y2));
        }
    }

private:
    // A preview point on the surface (frames and lines: offsets, no scale).
    QPointF at(double x, double y) const { return {o.scaleLeft + x - o.leftOffset, o.scaleTop + y - o.upOffset}; }

    void customItem(const SlotLabel &z)
    {
        if (!z.Visible)
            return;
        if (z.BackStyle != 0) {
            // Not printed; the screen shows it on its back colour so that it can be edited.
            if (paper)
                return;
            p.fillRect(QRectF(z.Left, z.Top, z.Width, z.Height), colourOf(z.BackColor));
        }
        textLines(-1, z);
    }

    void templateItem(int position, const SlotLabel &l)
    {
        if (!l.Visible)
            return;
        if (l.Opened && !paper) {
            // The item open in the editor: its box on the highlight, with its text.
            p.fillRect(QRectF(l.Left, l.Top, l.Width, l.Height), colourOf(SlotLabel::EditMark));
            textLines(position, l);
            return;
        }
        if (l.isBarcode()) {
            const auto cint = [](float v) { return static_cast<int>(whole(v)); };
            SlotBarcodeLabel label(l);
            try {
                Code128_Bars(p, {o.scaleLeft, o.scaleTop, o.leftOffset, o.upOffset}, l.Caption, cint(l.Left),
                             cint(l.Top), cint(l.Height), l.barcodeShowsText(), cint(l.Width), &label);
            } catch (const VbError &e) {
                if (o.barcodeFailed)
                    o.barcodeFailed(position, e.description());
            }
            return;
        }
        if (!l.Caption.isEmpty())
            textLines(position, l);
    }

    // The lines of a label, each aligned within the label's width; position -1 for a custom item.
    void textLines(int position, const SlotLabel &l)
    {
        const QFont font = l.font();
        const TextMeasurer m = TextMeasurer::of(font);
        p.setFont(TextMeasurer::fontForTwipsPainter(font, p));
        p.setPen(paper ? QColor(Qt::black) : colourOf(l.ForeColor));
        const double x0 = whole(o.scaleLeft + (l.Left - o.leftOffset));
        const double y0 = whole(o.scaleTop + (l.Top - o.upOffset));
        const double w0 = whole(l.Width);
        const double pitch = whole(m.lineHeight());
        const QStringList lines = TextMeasurer::lines(l.Caption);
        double customTop = y0 * o.verticalScale;
        if (position < 0 && paper) {
            // A custom text is kept on the form by its font's height.
            const double fontHeight = l.FontSize * 20.0;
            if (customTop + fontHeight - o.scaleTop > slot.Height)
                customTop = o.scaleTop + (slot.Height - fontHeight);
        }
        for (qsizetype j = 0; j < lines.size(); ++j) {
            const QString &line = lines.at(j);
            if (line.isEmpty())
                continue;
            const double w = whole(m.width(line));
            // Aligned within the label's width on paper as on the screen: the preview is what
            // prints, custom texts included.
            double x = x0;
            if (l.Alignment == 1)
                x = x0 + w0 - w;
            else if (l.Alignment == 2)
                x = x0 + (w0 - w) / 2;
            double y;
            if (position < 0) {
                y = customTop + pitch * j * o.verticalScale;
            } else {
                y = (y0 + pitch * j) * o.verticalScale;
                if (paper && slot.Height - pitch < whole(y)) {
                    y = whole(slot.Height - pitch - 15);
                    if (o.pastBottom)
                        o.pastBottom(position, line);
                }
            }
            drawLine(QPointF(x, y + m.ascent()), line);
        }
    }

    // Faces without a bold style of their own (the 楷 and 宋 faces here) are made bold by the
    // glyph rasteriser, which a painter scaled from twips bypasses: the screen's bold text is
    // drawn in device pixels, at the same place and size.
    void drawLine(QPointF at, const QString &line)
    {
        const QTransform t = p.transform();
        if (paper || !p.font().bold() || t.type() > QTransform::TxScale || t.m11() != t.m22()) {
            p.drawText(at, line);
            return;
        }
        QFont device = p.font();
        device.setPointSizeF(device.pointSizeF() * t.m22());
        const QPointF where = t.map(at);
        p.save();
        p.resetTransform();
        p.setFont(device);
        p.drawText(where, line);
        p.restore();
    }

    QPainter &p;
    const WaybillSlot &slot;
    const WaybillPaintOptions &o;
    const bool paper;
};

} // namespace

void paintWaybillSlot(QPainter &painter, const WaybillSlot &slot, const WaybillPaintOptions &options)
{
    painter.save();
    SlotPainter(painter, slot, options).paint();
    painter.restore();
}
