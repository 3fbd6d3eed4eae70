#include "app/MainPreviewMenuHost.h"

#include "app/Form_Main.h"
#include "common/Recordset.h"
#include "common/VbError.h"
#include "delivery_note/DeliveryNotes.h"
#include "delivery_note/NotePages.h"
#include "orders/ListDisplay.h"
#include "orders/OrderList.h"
#include "orders/OrderRecord.h"
#include "printing/PrintOptions.h"
#include "printing/OffsetPanel.h"
#include "printing/PrintItemPanel.h"
#include "printing/PrintRun.h"
#include "services/PicturePanel.h"
#include "services/ServicePanes.h"
#include "services/Services.h"
#include "ui/BgrColor.h"
#include "ui/Twips.h"

#include <QLabel>
#include <QPushButton>

namespace {

OrderRowPanel *rowOf(Form_Main &m, int s)
{
    if (s < 0 || s >= ListDisplay::Rows)
        throw VbError::subscript();
    return m.orders()->display().row(s);
}

} // namespace

QString MainPreviewMenuHost::rowOrderId(int s)
{
    return rowOf(m, s)->tag();
}

QString MainPreviewMenuHost::rowSellerKey(int s)
{
    return rowOf(m, s)->cell("Text_Me_id")->text();
}

QWidget *MainPreviewMenuHost::rowBlock(int s)
{
    return rowOf(m, s);
}

QString MainPreviewMenuHost::noteSenderKey(int s)
{
    if (s < 0 || s >= ListDisplay::Rows)
        throw VbError::subscript();
    return m.notePages()->Picture_fahuo[static_cast<size_t>(s)]->property("Tag").toString();
}

int MainPreviewMenuHost::listOrderCount()
{
    return m.orders()->state().File_count;
}

void MainPreviewMenuHost::printWaybills()
{
    m.printRun()->Print_check(2);
}

bool MainPreviewMenuHost::waybillPrintedSinceStart()
{
    const PrintRun *run = m.printRun();
    return run->Adjust_DJ != 0 || run->Adjust_BJ != 0 || run->Adjust_scale != 0;
}

QWidget *MainPreviewMenuHost::offsetPanel()
{
    return m.offsetPanel();
}

int MainPreviewMenuHost::offsetPanelHomeLeft()
{
    return m.Set_print_Left;
}

int MainPreviewMenuHost::placeOffsetPanel(int s)
{
    m.placeOffsetPanel(s);
    return m.Set_print_Left;
}

void MainPreviewMenuHost::markWaybillUnprinted(int s)
{
    OrderRowPanel *row = rowOf(m, s);
    const QString id = row->tag();
    Recordset &rs = m.orders()->List_rs();
    if (!rs.isOpen() || (rs.isBOF() && rs.isEOF()))
        return;
    // The first row of the list with the order's id; none when the list changed meanwhile.
    for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext()) {
        if (rs.isDeleted() || rs.text(QStringLiteral("id")) != id)
            continue;
        rs.setValue(QStringLiteral("kd_sign"), 0);
        rs.Update();
        QPalette kd = row->Shape_kd->palette();
        kd.setColor(QPalette::Window, colorFromBgr(OrderRecord::kdMarkColour(0)));
        row->Shape_kd->setPalette(kd);
        return;
    }
}

QString MainPreviewMenuHost::waybillPrinterName()
{
    return m.printOptions().waybillPrinter();
}

void MainPreviewMenuHost::showSpacingButtons(bool shown)
{
    OffsetPanel *panel = m.offsetPanel();
    panel->Command_print_set[6]->setVisible(shown);
    panel->Command_print_set[7]->setVisible(shown);
}

void MainPreviewMenuHost::showOffsetExample()
{
    // The example tip, at the window's right edge under the title band; its click slides the
    // offset panel on.
    QWidget *tip = m.services()->panes().Picture_SoftSet_tx[1];
    const TwipsRect r = Twips::geometry(tip);
    Twips::setGeometry(tip, Twips::fromPx(m.width()) - r.width, 480, r.width, r.height);
    tip->show();
    tip->raise();
}

void MainPreviewMenuHost::openPrintItems()
{
    m.openPrintItemPanel();
}

void MainPreviewMenuHost::openNoteFormat(const QString &senderKey)
{
    m.notes()->openFormatEditor(senderKey);
}

void MainPreviewMenuHost::openNotePrinterSettings()
{
    m.openNotePrinterSettings();
}
