/*
 * Implements ImportHost by forwarding to Form_Main and its child widgets. joinSettings gathers
 * four print-item controls into one struct. showResult shows the progress line and arms Timer_ys
 * with the given delay. listAllOrders reopens every order and returns the list to the data view
 * before redrawing. sentNotBooked asks the print run, when there is one.
 */
#include "app/MainImportHost.h"

#include "app/Form_Main.h"
#include "app/ProgressLine.h"
#include "orders/widgets/OrderList.h"
#include "printing/widgets/PrintRun.h"
#include "printing/widgets/PrintItemPanel.h"
#include "sellers/widgets/SellerSetup.h"
#include "services/widgets/ServicePanes.h"
#include "services/widgets/Services.h"
#include "ui/widgets/ClickLabel.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

QStringList MainImportHost::courierTemplates()
{
    return m.orders()->courierFilterNames();
}

const AreaTable *MainImportHost::areaTable()
{
    return &m.Area_table;
}

QString MainImportHost::KDFA(QString &message, const QString &address)
{
    return m.sellers()->KDFA(message, address);
}

bool MainImportHost::courierChoiceReady()
{
    return m.sellers()->courierChoiceReady();
}

ImportHost::JoinSettings MainImportHost::joinSettings()
{
    const PrintItemPanel *p = m.printItems();
    JoinSettings s;
    // Check_hb decides merging; the first jgf option checked puts goods on a new line; the two jgf
    // text boxes give the cell and goods joiners.
    s.mergeSameReceiver = p->Check_hb->isChecked();
    s.goodsOnNewLine = p->Option_jgf[0]->isChecked();
    s.cellJoin = p->Text_jgf[0]->text();
    s.goodsJoin = p->Text_jgf[1]->text();
    return s;
}

void MainImportHost::setNoticeLine(const QString &text)
{
    m.services()->panes().Label_tongzhi->showNotice(text);
}

void MainImportHost::showResult(const QString &text, int hideAfterMs)
{
    m.progressLine()->Label_prosess_msg->setText(text);
    m.progressLine()->show();
    m.progressLine()->raise();
    // Timer_ys takes the caller's delay, and Prosess_flag is set as in
    // MainCaptureHost::progressShownForCapture.
    m.Timer_ys->setInterval(hideAfterMs);
    m.Prosess_flag = 1;
}

void MainImportHost::listAllOrders()
{
    OrderList &list = *m.orders();
    list.openAllOrders();
    // The page display draws data rows in the delivery-note view: the list comes back in the
    // data view, and the tab strip says so.
    if (m.viewTop() == viewTop(ListView::DeliveryNote))
        list.showDataViewLook();
    m.showinfo(1);
}

QSet<qint64> MainImportHost::sentNotBooked()
{
    // With no print run the set is empty.
    return m.printRun() ? m.printRun()->ordersSentNotBooked() : QSet<qint64>();
}
