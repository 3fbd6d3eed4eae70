#pragma once

#include "waybill/WaybillSlot.h"

#include <QWidget>
#include <array>

class QLabel;

// The form picture of one row of the waybill view (`Print_Picture(s)`): it paints its slot through
// the waybill painter at 1/15 px per twip. The items themselves are no widgets; only where the
// user acts on an item (double-click, drag, hover, right-click) a transparent area lies over it,
// named as the system names the item: "Print_Label(s × 41 + i)", "Label_zdy(s × 10 + k)".
class SlotView : public QWidget
{
    Q_OBJECT
public:
    SlotView(int index, QWidget *parent);

    int index() const { return m_index; }
    WaybillSlot &slot() { return m_slot; }
    const WaybillSlot &slot() const { return m_slot; }

    // The areas over the items, placed and shown as their labels are.
    std::array<QLabel *, WaybillSlot::Labels> Print_Label{};
    std::array<QLabel *, WaybillSlot::CustomItems> Label_zdy{};

    // After the slot changed: the view takes the picture's size, the areas follow the items, and
    // the slot is painted again.
    void refresh();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_index;
    WaybillSlot m_slot;
};
