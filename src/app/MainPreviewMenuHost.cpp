/*
 * Answers the preview menus' requests about list rows, the print run, the offset panel and
 * delivery notes by reading or calling Form_Main and its parts. Row-indexed calls check the index
 * against OrderListAccess::Rows and throw a subscript error outside it. The single order list, or
 * the delivery-note pictures, then serve that row.
 */
#include "app/MainPreviewMenuHost.h"

#include "app/Form_Main.h"
#include "common/VbError.h"
#include "delivery_note/widgets/DeliveryNotes.h"
#include "delivery_note/widgets/NotePages.h"
#include "orders/widgets/OrderList.h"
#include "orders/OrderRecord.h"
#include "printing/PrintOptions.h"
#include "printing/widgets/OffsetPanel.h"
#include "printing/widgets/PrintItemPanel.h"
#include "printing/widgets/PrintRun.h"
#include "services/widgets/PicturePanel.h"
#include "services/widgets/ServicePanes.h"
#include "services/widgets/Services.h"
#include "ui/BgrColor.h"
#include "ui/widgets/TwipsGeometry.h"

#include <QLabel>
#include <QPushButton>

namespace {

// s is only range-checked here; every row is served by the same order list.
OrderList &rowsOf(Form_Main &m, int s)
{
    if (s < 0 || s >= OrderListAccess::Rows)
        throw VbError::subscript();
    return *m.orders();
}

} // namespace

QString MainPreviewMenuHost::rowOrderId(int s)
{
    return rowsOf(m, s).rowOrderId(s);
}

QString MainPreviewMenuHost::rowSellerKey(int s)
{
    return rowsOf(m, s).rowSellerKey(s);
}

QWidget *MainPreviewMenuHost::rowBlock(int s)
{
    return rowsOf(m, s).rowPanel(s);
}

QString MainPreviewMenuHost::noteSenderKey(int s)
{
    if (s < 0 || s >= OrderListAccess::Rows)
        throw VbError::subscript();
    // The sender key is the Tag property on that row's delivery-note picture.
    return m.notePages()->Picture_fahuo[static_cast<size_t>(s)]->property("Tag").toString();
}

int MainPreviewMenuHost::listOrderCount()
{
    // Counts are settled first so that File_count matches the list.
    m.orders()->settleCounts();
    return m.orders()->state().File_count;
}

void MainPreviewMenuHost::printWaybills()
{
    m.printRun()->Print_check(2);
}

bool MainPreviewMenuHost::waybillPrintedSinceStart()
{
    const PrintRun *run = m.printRun();
    // True when any of the print run's three adjustment values is nonzero.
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
    // Set_print_Left is read after placeOffsetPanel, so a left it changed is what gets returned.
    return m.Set_print_Left;
}

void MainPreviewMenuHost::markWaybillUnprinted(int s)
{
    rowsOf(m, s).markWaybillUnprinted(s);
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
    // Right-aligned under the title band: for a window 9000 twips wide and a tip 3000 wide, the
    // left is 6000 and the top 480.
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
