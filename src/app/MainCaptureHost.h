#pragma once

#include "capture/CaptureHost.h"

class Form_Main;

// The main window as the capture sees it beyond MainShell: g_cmd and the server address, the
// capture timer and the progress line, the order list, the seller setup and the area table,
// and the main menu's browser button.
class MainCaptureHost : public CaptureHost
{
public:
    explicit MainCaptureHost(Form_Main &main)
        : m(main)
    {}

    QString &pageCommand() override;
    QString serverUrl() override;
    QString programVersion() override;
    void setCaptureTimerInterval(int ms) override;
    void showProgress(const QString &text) override;
    void hideProgress() override;
    void progressShownForCapture() override;
    bool serverOk() override;
    void setServerOk() override;
    bool Server_Reply_Check(const QString &reply) override;
    void Help_down_show() override;
    OrderListAccess &orderList() override;
    SellerAccess &sellers() override;
    const AreaTable &areaTable() override;
    bool printDeliveryNotes() override;
    void showBrowserButton() override;
    QWidget *browserButton() override;

private:
    Form_Main &m;
};
