#pragma once

// What the print-item panel's save needs of the hub beyond MainShell: the main-menu buttons it
// shows or hides, and the redraw of the current view (list, waybills or delivery notes) on the
// page shown.
class PrintItemHost
{
public:
    virtual ~PrintItemHost() = default;
    // `Picture_menu(index)` shown or hidden.
    virtual void setMenuButtonVisible(int index, bool visible) = 0;
    virtual void refreshView() = 0;
};
