#pragma once

#include <QString>

struct ListState;

// What the command entry needs of the hub beyond MainShell: the list's state and rows, the
// delivery-note page display, the pending page command, the vendor's pages and the capture
// timer. Form_Main answers through MainCommandHost.
class CommandHost
{
public:
    virtual ~CommandHost() = default;

    virtual ListState &listState() = 0;
    // Hides the eleven row panels (the ten rows and the edit panel).
    virtual void hideRowPanels() = 0;
    virtual void showinfo_fh(int page) = 0;
    // g_cmd, the page address the capture takes over.
    virtual void setPageCommand(const QString &command) = 0;
    // Opens an address of the vendor's server (g_url & path) in the system's browser.
    virtual void openServerPage(const QString &path) = 0;
    // Timer_tq's interval: 10 arms the capture, which starts once this handling has returned.
    virtual void setCaptureTimerInterval(int ms) = 0;
};
