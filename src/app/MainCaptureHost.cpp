/*
 * Implements CaptureHost by forwarding each call to Form_Main's fields and child widgets. Through
 * it the capture reaches the page command, the server address and version, the timers and progress
 * line, the order and seller data, and the menu's browser button. It keeps only a reference to the
 * main window, which must outlive it.
 */
#include "app/MainCaptureHost.h"

#include "app/Form_Main.h"
#include "app/HelpMenu.h"
#include "app/MainMenu.h"
#include "app/ProgressLine.h"
#include "orders/widgets/OrderList.h"
#include "printing/widgets/PrintItemPanel.h"
#include "sellers/widgets/SellerSetup.h"
#include "ui/widgets/StripButton.h"

#include <QCheckBox>
#include <QLabel>

QString &MainCaptureHost::pageCommand()
{
    // Returned by reference, so the capture rewrites g_cmd in place.
    return m.g_cmd;
}

QString MainCaptureHost::serverUrl()
{
    return m.g_url;
}

QString MainCaptureHost::programVersion()
{
    // value(0) yields an empty string when UpdMsg has no entry 0.
    return m.UpdMsg.value(0);
}

void MainCaptureHost::setCaptureTimerInterval(int ms)
{
    m.Timer_tq->setInterval(ms);
}

void MainCaptureHost::showProgress(const QString &text)
{
    m.progressLine()->Label_prosess_msg->setText(text);
    m.progressLine()->show();
    m.progressLine()->raise();
}

void MainCaptureHost::hideProgress()
{
    m.progressLine()->hide();
}

void MainCaptureHost::progressShownForCapture()
{
    // The same flag-and-timer pair MainImportHost::showResult sets, with a fixed 4000 ms in place
    // of its hideAfterMs.
    m.Prosess_flag = 1;
    m.Timer_ys->setInterval(4000);
}

bool MainCaptureHost::Server_Reply_Check(const QString &reply)
{
    return m.Server_Reply_Check(reply);
}

void MainCaptureHost::Help_down_show()
{
    m.helpMenu()->Help_down_show();
}

OrderListAccess &MainCaptureHost::orderList()
{
    return *m.orders();
}

SellerAccess &MainCaptureHost::sellers()
{
    return *m.sellers();
}

const AreaTable &MainCaptureHost::areaTable()
{
    return m.Area_table;
}

bool MainCaptureHost::printDeliveryNotes()
{
    // Print item 21's check box decides whether delivery notes are printed.
    return m.printItems()->Check_Print_YN[21]->isChecked();
}

void MainCaptureHost::showBrowserButton()
{
    MainMenu *menu = m.mainMenu();
    // Leaves item 9, the button browserButton returns, in place of menu items 0 and 1, with the
    // help picture and select arrow 1 hidden.
    menu->Picture_menu[0]->hide();
    menu->Picture_menu[1]->hide();
    menu->Picture_menu[9]->show();
    menu->Pic_help->hide();
    menu->Picture_select_lr[1]->hide();
}

QWidget *MainCaptureHost::browserButton()
{
    return m.mainMenu()->Picture_menu[9];
}

bool MainCaptureHost::serverOk()
{
    return m.Server_ok;
}

void MainCaptureHost::setServerOk()
{
    m.Server_ok = true;
}
