/*
 * Implements the order list's host interface by forwarding each call to the part of Form_Main that
 * owns it: the menu bar, seller setup, services panes, delivery notes and waybill templates. It
 * keeps only a reference to the main window, so each call acts on the window's state at that
 * moment.
 */
#include "app/MainOrderListHost.h"

#include "app/Form_Main.h"
#include "app/MainMenu.h"
#include "common/Vb.h"
#include "delivery_note/widgets/DeliveryNotes.h"
#include "orders/OrderTotals.h"
#include "sellers/widgets/SellerSetup.h"
#include "services/widgets/NewUserPanels.h"
#include "services/widgets/NoticeLine.h"
#include "services/widgets/ServicePanes.h"
#include "services/widgets/Services.h"
#include "ui/widgets/StripButton.h"
#include "ui/widgets/TwipsGeometry.h"
#include "waybill/widgets/WaybillTemplates.h"

void MainOrderListHost::setPrintMenuDisabledLook(bool disabled)
{
    // -960 is the disabled look and -480 is rest. MainMenu's hover lights only -480 strips and
    // resets only lit ones, so the disabled look survives hovering. Re-enabling also clears any
    // lit state.
    m.mainMenu()->Picture_menu[2]->setStripTop(disabled ? -960 : -480);
}

void MainOrderListHost::KDFA_All()
{
    m.sellers()->KDFA_All();
}

void MainOrderListHost::orderCountChanged()
{
    NoticeLine *line = m.services()->panes().Label_tongzhi;
    // Counted only when something was written since the line was counted.
    if (OrderTotals::isLine(line->text()) && !OrderTotals::upToDate())
        line->showNotice(OrderTotals::line());
}

void MainOrderListHost::showinfo_fh(int page)
{
    m.showinfo_fh(page);
}

void MainOrderListHost::hideDeliveryNotePages()
{
    m.notes()->hidePages();
}

void MainOrderListHost::showEmptyFilterHint()
{
    m.services()->newUser().showEmptyListTip();
}

void MainOrderListHost::hideEmptyFilterHint()
{
    m.services()->newUser().hideEmptyListTip();
}

void MainOrderListHost::hideTip()
{
    m.mainMenu()->Pic_help->hide();
}

void MainOrderListHost::showTip(const QString &text, int leftTwips, int topTwips)
{
    MainMenu *menu = m.mainMenu();
    // The Top is set first because MainMenu::showTip leaves it as it is; the menu's own hover
    // later puts it back to 1020.
    Twips::setTop(menu->Pic_help, topTwips);
    menu->showTip(text, leftTwips);
}

WaybillRenderer::Result MainOrderListHost::WriteDj(const QString &templateName, const QString &senderKey, int slot,
                                                   const WaybillOrder &order)
{
    return m.WriteDj(templateName, senderKey, slot, order);
}

void MainOrderListHost::Zdy_Load(const QString &courier, int N)
{
    m.Zdy_Load(courier, N);
}

void MainOrderListHost::templateMissing(const QString &name)
{
    m.waybills()->templateMissing(name);
}

void MainOrderListHost::openCourierPicker(int row, const QString &orderId, const QString &sellerKey,
                                          const QPoint &atTwips)
{
    m.sellers()->openCourierPicker(row, orderId, sellerKey, atTwips);
    // Kdgs_loaded is "0" after MainTemplateHost::markCourierListsStale, so the lists are refilled
    // after the picker opens.
    if (Vb::Val(m.Kdgs_loaded) == 0)
        m.fillCourierLists(true);
}

int MainOrderListHost::courierPickerRow() const
{
    return m.sellers()->courierPickerRow();
}
