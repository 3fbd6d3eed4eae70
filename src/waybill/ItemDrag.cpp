/*
 * Maps pointer positions within an item label to pointers and drag steps: hover sets the corner
 * mode in the shared DragState before a press, and follow uses it, with the press and grab points,
 * on each move.
 */
#include "waybill/ItemDrag.h"

#include "waybill/WaybillSlot.h"

namespace ItemDrag {

void hover(SlotLabel &label, DragState &drag, const QPointF &at)
{
    const double x = at.x(), y = at.y();
    // Bands include both ends and may overlap on a narrow label: on a label 100 twips wide, x = 50
    // lies in both side bands and counts as left.
    const bool left = x >= 0 && x <= Corner;
    const bool right = x >= label.Width - Corner && x <= label.Width;
    const bool top = y >= 0 && y <= Corner;
    const bool bottom = y >= label.Height - Corner && y <= label.Height;
    if (left) {
        if (top) {
            label.MousePointer = SlotLabel::PointerSizeNWSE;
            drag.corner = 1;
        } else if (bottom) {
            label.MousePointer = SlotLabel::PointerSizeNESW;
            drag.corner = 2;
        }
    } else if (right) {
        if (top) {
            label.MousePointer = SlotLabel::PointerSizeNESW;
            drag.corner = 3;
        } else if (bottom) {
            label.MousePointer = SlotLabel::PointerSizeNWSE;
            drag.corner = 4;
        }
    } else {
        label.MousePointer = SlotLabel::PointerDefault;
    }
}

void follow(SlotLabel &label, DragState &drag, const QPointF &at)
{
    const float x = static_cast<float>(at.x()), y = static_cast<float>(at.y());
    if (label.MousePointer == SlotLabel::PointerDefault) {
        label.Left += x - static_cast<float>(drag.press.x());
        label.Top += y - static_cast<float>(drag.press.y());
        return;
    }
    const float dx = x - static_cast<float>(drag.grab.x());
    const float dy = y - static_cast<float>(drag.grab.y());
    float l = label.Left, t = label.Top, w = label.Width, h = label.Height;
    // grab follows the pointer only on axes where the far edge moves; moving the left or top edge
    // shifts the label's origin, so the pointer's place within it stays. Corner 2 keeps grab.x and
    // takes the new y.
    switch (drag.corner) {
    case 1:
        l += dx, t += dy, w -= dx, h -= dy;
        break;
    case 2:
        l += dx, w -= dx, h += dy;
        drag.grab.setY(at.y());
        break;
    case 3:
        t += dy, w += dx, h -= dy;
        drag.grab.setX(at.x());
        break;
    case 4:
        w += dx, h += dy;
        drag.grab = at;
        break;
    default:
        return;
    }
    if (w < 0 || h < 0)
        return;
    label.Left = l;
    label.Top = t;
    label.Width = w;
    label.Height = h;
}

} // namespace ItemDrag
