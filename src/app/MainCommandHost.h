#pragma once

#include "command/CommandHost.h"

class Form_Main;

// The main window as the command entry sees it beyond MainShell: the order list's state and
// rows, the delivery-note page display, the pending page command, the vendor's pages and the
// capture timer.
class MainCommandHost : public CommandHost
{
public:
    explicit MainCommandHost(Form_Main &main)
        : m(main)
    {}

    ListState &listState() override;
    void hideRowPanels() override;
    void showinfo_fh(int page) override;
    void setPageCommand(const QString &command) override;
    void openServerPage(const QString &path) override;
    void setCaptureTimerInterval(int ms) override;

private:
    Form_Main &m;
};
