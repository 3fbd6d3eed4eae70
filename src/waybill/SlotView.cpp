/*
 * Builds the picture widget of one preview slot with a hidden, empty QLabel area for every label
 * and custom item. Each area is named by its position counted over all slots. refresh() sizes the
 * widget from the slot and moves each area to its item's rectangle, rounded to whole twips.
 * paintEvent draws the whole slot through paintWaybillSlot in twip coordinates.
 */
#include "waybill/SlotView.h"

#include "ui/Controls.h"
#include "ui/Twips.h"
#include "waybill/WaybillPainter.h"

#include <QLabel>
#include <QPainter>

namespace {

// An item's area is a label without text: like the item it stands for, it has no window of
// its own (the wheel over it counts as over the slot).
QLabel *itemArea(QWidget *parent, const char *base, int index)
{
    auto *w = new QLabel(parent);
    w->setObjectName(arrayName(base, index));
    w->hide();
    return w;
}

void place(QWidget *area, const SlotLabel &l)
{
    // lround rounds halves away from zero, so a Left of 1234.5 places the area at 1235 twips.
    Twips::setGeometry(area, static_cast<int>(std::lround(l.Left)), static_cast<int>(std::lround(l.Top)),
                       static_cast<int>(std::lround(l.Width)), static_cast<int>(std::lround(l.Height)));
    area->setVisible(l.Visible);
}

} // namespace

SlotView::SlotView(int index, QWidget *parent)
    : QWidget(parent)
    , m_index(index)
{
    setObjectName(arrayName("Print_Picture", index));
    for (int k = 0; k < WaybillSlot::Labels; ++k)
        Print_Label[k] = itemArea(this, "Print_Label", index * WaybillSlot::Labels + k);
    for (int k = 0; k < WaybillSlot::CustomItems; ++k)
        Label_zdy[k] = itemArea(this, "Label_zdy", index * WaybillSlot::CustomItems + k);
    hide();
}

void SlotView::refresh()
{
    // Only the size comes from the slot; the widget keeps its current position.
    TwipsRect r = Twips::geometry(this);
    r.width = static_cast<int>(std::lround(m_slot.Width));
    r.height = static_cast<int>(std::lround(m_slot.Height));
    Twips::setGeometry(this, r);
    for (int k = 0; k < WaybillSlot::Labels; ++k)
        place(Print_Label[k], m_slot.Print_Label[k]);
    for (int k = 0; k < WaybillSlot::CustomItems; ++k)
        place(Label_zdy[k], m_slot.Label_zdy[k]);
    update();
}

void SlotView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    // After this scale the painter's units are twips, matching the slot's numbers.
    p.scale(1.0 / Twips::PerPixel, 1.0 / Twips::PerPixel);
    paintWaybillSlot(p, m_slot);
}
