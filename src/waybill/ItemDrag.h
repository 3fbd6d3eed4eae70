#pragma once

#include <QPointF>

struct SlotLabel;

// The main window's drag state, shared by every drag of the template editor (template items,
// custom items, the editor's panels, the preview menus): one drag at a time.
struct DragState
{
    bool on = false; // from a press that starts a drag until a release
    QPointF press;   // the pointer within the pressed control at the press (twips)
    QPointF grab;    // a copy of the press point that the resize steps move
    int corner = 0;  // the corner square entered last: 1 top-left, 2 bottom-left, 3 top-right,
                     // 4 bottom-right; 0 before any

    void begin(const QPointF &at)
    {
        on = true;
        press = at;
        grab = at;
    }
};

// Moving and resizing an item label with the mouse; points are twips within the label.
namespace ItemDrag {

// The corner squares of a label are this many twips on a side (bounds inclusive).
constexpr float Corner = 60;

// The pointer over a label with no drag on: in a corner square a sizing pointer and the corner
// mode; the left band is tested before the right band, the top band before the bottom band;
// outside both side bands the default pointer, the corner mode as it was.
void hover(SlotLabel &label, DragState &drag, const QPointF &at);

// A move of the pressed label while the drag is on: with the default pointer the label follows
// the pointer; with a sizing pointer the two edges that meet at the corner of the corner mode
// follow it and the opposite corner stays. A step that would make the width or height negative
// is not applied (the grab point moves all the same).
void follow(SlotLabel &label, DragState &drag, const QPointF &at);

} // namespace ItemDrag
