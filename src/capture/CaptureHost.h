#pragma once

#include <QString>

class AreaTable;
class OrderListAccess;
class SellerAccess;

// What the capture needs of the hub beyond MainShell: the pending page command and the server
// address the main window keeps, its progress line and capture timer, the order list and the
// seller setup it stores into, the area table, and the few main-menu parts the favourites
// change. Form_Main answers through MainCaptureHost.
class CaptureHost
{
public:
    virtual ~CaptureHost() = default;

    // g_cmd: the address handed over, replaced by the page key of the run.
    virtual QString &pageCommand() = 0;
    // g_url and the program version sent as "ver" (UpdMsg(0)).
    virtual QString serverUrl() = 0;
    virtual QString programVersion() = 0;

    // The capture timer Timer_tq: 10 starts a run from its next tick, 0 stops it.
    virtual void setCaptureTimerInterval(int ms) = 0;

    // The progress line (Label_prosess_msg in Picture_prosess).
    virtual void showProgress(const QString &text) = 0;
    virtual void hideProgress() = 0;
    // The counts of a storing run are shown: the line hides after 4 s (Timer_ys).
    virtual void progressShownForCapture() = 0;

    // Server_ok: a page of the vendor's server loaded in this run.
    virtual bool serverOk() = 0;
    virtual void setServerOk() = 0;

    // The vendor's demand to upgrade: true when the reply carried it and the program is ending.
    virtual bool Server_Reply_Check(const QString &reply) = 0;
    // Opens the help drop-down of the main menu.
    virtual void Help_down_show() = 0;

    virtual OrderListAccess &orderList() = 0;
    virtual SellerAccess &sellers() = 0;
    virtual const AreaTable &areaTable() = 0;
    // The print-item box "[打印发货单]" (Check_Print_YN(21)): goods are formatted for delivery notes.
    virtual bool printDeliveryNotes() = 0;

    // A favourites entry was opened: the main menu's first place becomes the browser button
    // (Picture_menu 9 shown, 0 and 1 hidden) and the tip and the chooser list close.
    virtual void showBrowserButton() = 0;
    // The widget the browser's labels 4 to 6 sit on (the browser button), or null.
    virtual class QWidget *browserButton() = 0;
};
