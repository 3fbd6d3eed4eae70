#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// What every subsystem needs of the main window: its message boxes and wait window, the
// first-use flags and the guide step, the window itself, the current view and the view switch,
// the print-progress line and the list's redraw. Form_Main implements it; tests use
// tests/support/FakeShell.h.
//
// What only one subsystem needs of the hub goes into that subsystem's own host interface
// (OrderListHost, SellerHost, CommandHost), implemented in app by an adapter Main<X>Host.
class MainShell
{
public:
    virtual ~MainShell() = default;

    // ---- the main window ---------------------------------------------------------------
    // Parent of the panels a subsystem places in the window.
    virtual QWidget *mainWindow() = 0;
    // Restores the window when it is minimised, and shows it.
    virtual void showMainWindow() = 0;
    virtual void hideMainWindow() = 0;

    // ---- messages and waits -----------------------------------------------------------
    // A message box: the style adds one buttons value and one icon value (MsgBoxStyle); the
    // answer is the button pressed (MsgBoxAnswer).
    virtual int msgBox(const QString &prompt, int style, const QString &title) = 0;
    // The wait window Form_wait, shown (not modal) while a long step runs.
    virtual void showWait(bool show) = 0;
    // Delay: waits the seconds while window events go on.
    virtual void wait(double seconds) = 0;

    // ---- first use -----------------------------------------------------------------------
    // The first-use flags (SoftSet, "|"-separated in the settings row), their store (a failure
    // is logged with tag "1701"), and the first-use guide's step.
    virtual QStringList &softSetFlags() = 0;
    virtual void SoftSet_Save() = 0;
    virtual void setGuideStep(int step) = 0;

    // ---- the view --------------------------------------------------------------------------
    // The view strip's Top (Picture_Mode.Top): 0 data, -405 waybill, -810 delivery-note view.
    virtual int viewTop() const = 0;
    // Moves the strip with its tab labels; nothing else changes.
    virtual void setViewTop(int top) = 0;
    // The view switch (Label_mode_Click): 0 data, 1 waybill, 2 delivery-note view.
    virtual void switchView(int index) = 0;

    // ---- print progress -----------------------------------------------------------------
    // The print-progress line: shown with an empty bar of the given colour (&HBBGGRR&) and an
    // empty state text, or hidden.
    virtual void showPrintProgress(bool show, quint32 barColour = 0xCCF6DB) = 0;

    // ---- the list ------------------------------------------------------------------------
    // Draws page `page` of the list (showinfo).
    virtual void showinfo(int page) = 0;
    // Puts the list recordset back on the list query and draws the current page again, in the
    // view that is chosen.
    virtual void refreshList() = 0;
};
