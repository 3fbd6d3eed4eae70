#pragma once

#include "waybill/WaybillSlot.h"

#include <QEvent>
#include <QPointF>
#include <QWidget>
#include <array>

class QLabel;

// A mouse event on an item of a slot, as the item's handlers take it: which item, the event,
// the button and the point in twips within the item.
struct SlotItemMouse
{
    enum class Kind { Template, Custom };
    Kind kind = Kind::Template;
    int item = 0; // 0 to 40 for a template item, 0 to 9 for a custom item
    QEvent::Type type = QEvent::None; // press, move, release or double-click
    Qt::MouseButton button = Qt::NoButton;
    QPointF twips;
};

// The form picture of one row of the waybill view (`Print_Picture(s)`): it paints its slot through
// the waybill painter at 1/15 px per twip. The items themselves are no widgets; only where the
// user acts on an item (double-click, drag, hover, right-click) a transparent area lies over it,
// named as the system names the item: "Print_Label(s × 41 + i)", "Label_zdy(s × 10 + k)". The
// view reports what the mouse does on them; it changes nothing itself.
class SlotView : public QWidget
{
    Q_OBJECT
public:
    SlotView(int index, QWidget *parent);

    int index() const { return m_index; }
    WaybillSlot &slot() { return m_slot; }
    const WaybillSlot &slot() const { return m_slot; }

    // The areas over the items, placed and shown as their labels are (made at the first refresh).
    std::array<QLabel *, WaybillSlot::Labels> Print_Label{};
    std::array<QLabel *, WaybillSlot::CustomItems> Label_zdy{};

    // After the slot changed: the view takes the picture's size, the areas follow the items and
    // take their pointer shapes, and the slot is painted again.
    void refresh();

signals:
    // A press, a move (with or without a button), a release or a double-click on an item.
    void itemMouse(int slot, const SlotItemMouse &event);
    // A mouse release on the form picture itself, not on an item (`Print_Picture_MouseUp`).
    void pictureMouseUp(int slot, Qt::MouseButton button, const QPoint &globalPos);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void makeAreas();

    int m_index;
    bool m_areasMade = false;
    WaybillSlot m_slot;
};
