#pragma once

class QEvent;
class QWidget;

// Clicks on the controls of a control array, seen through an event filter: a click is a press
// and a release of the left button on the same control, released inside it. The press is taken
// by the filter, so the release comes back to that control (a label would otherwise pass the
// press on to its parent, and the main window would start a drag).
class ClickTracker
{
public:
    enum class Event { None, Move, Click };

    // What a mouse event on control `index` amounts to; `consumed` tells the filter to keep the
    // event from the control.
    Event feed(QWidget *control, QEvent *event, int index, bool *consumed);

private:
    int m_pressed = -1;
};
