/*
 * Serves four printing interfaces (print run, printer dialog, print-item panel and offset
 * adjustment) from one Form_Main reference. Most calls pass straight to the order list, delivery
 * notes, print run, menu bar or guide. Slot lookups by row return null outside
 * OrderListAccess::Rows instead of throwing, and repaintSlot does nothing there. The offset
 * adjustment starts from the print run's three adjustment values.
 */
#include "app/MainPrintingHost.h"

#include "app/Form_Main.h"
#include "app/MainMenu.h"
#include "delivery_note/widgets/DeliveryNotes.h"
#include "orders/widgets/OrderList.h"
#include "printing/widgets/Form_PrintSet.h"
#include "printing/widgets/PrintRun.h"
#include "services/widgets/FirstUseGuide.h"
#include "services/GuideRules.h"
#include "services/widgets/PicturePanel.h"
#include "services/widgets/ServicePanes.h"
#include "services/widgets/Services.h"
#include "services/widgets/WebPages.h"
#include "ui/widgets/StripButton.h"
#include "ui/widgets/TwipsGeometry.h"

#include <QLabel>

OrderListAccess &MainPrintingHost::orders()
{
    return *m.orders();
}

PrintProgress *MainPrintingHost::printProgress()
{
    return m.printProgress();
}

void MainPrintingHost::hideHelpTip()
{
    m.mainMenu()->Pic_help->hide();
}

void MainPrintingHost::openPrinterDialog(bool waybillPage)
{
    m.printSet()->openOnPage(waybillPage);
}

QStringList MainPrintingHost::paperFields()
{
    return m.notes()->Paper_fields();
}

bool MainPrintingHost::FHPAPER(const QString &paper)
{
    return m.notes()->FHPAPER(paper);
}

const WaybillSlot *MainPrintingHost::waybillSlot(int row)
{
    if (row < 0 || row >= OrderListAccess::Rows)
        return nullptr;
    return &m.orders()->waybillSlot(row);
}

NoteSlot *MainPrintingHost::noteSlot(int row)
{
    return &m.notes()->slot(row);
}

bool MainPrintingHost::Fh_page(int row, int part)
{
    return m.notes()->Fh_page(row, part);
}

void MainPrintingHost::Label_fh_next_Click()
{
    m.notes()->Label_fh_next_Click();
}

int MainPrintingHost::guideStep()
{
    return m.Guide_step;
}

void MainPrintingHost::setMenuButtonVisible(int index, bool visible)
{
    m.mainMenu()->Picture_menu[index]->setVisible(visible);
}

void MainPrintingHost::refreshView()
{
    const int page = m.orders()->state().Page_now;
    // A view top of -810 uses showinfo_fh; any other top uses showinfo. Both redraw the list's
    // current page.
    if (m.viewTop() == -810)
        m.showinfo_fh(page);
    else
        m.showinfo(page);
}

WaybillSlot *MainPrintingHost::previewSlot(int s)
{
    if (s < 0 || s >= OrderListAccess::Rows)
        return nullptr;
    return &m.orders()->waybillSlot(s);
}

void MainPrintingHost::repaintSlot(int s)
{
    if (s >= 0 && s < OrderListAccess::Rows)
        m.orders()->repaintWaybill(s);
}

OffsetPanelHost::Base MainPrintingHost::adjustBase()
{
    const PrintRun *run = m.printRun();
    return {run->Adjust_DJ, run->Adjust_BJ, run->Adjust_scale};
}

void MainPrintingHost::openHelpVideo()
{
    // The help page path is appended to the server address held by the main window.
    WebPages::openInBrowser(m.g_url + QStringLiteral("/vqpo/help/Videohelp_setprinter.html"));
}

void MainPrintingHost::showOffsetExample()
{
    // The example picture at the window's right edge under the title band; its button starts
    // the adjustment.
    QWidget *tip = m.services()->panes().Picture_SoftSet_tx[1];
    const TwipsRect r = Twips::geometry(tip);
    // Right edge of the window, converted to twips, minus the tip's width; top 480.
    Twips::setGeometry(tip, Twips::fromPx(m.width()) - r.width, 480, r.width, r.height);
    tip->show();
    tip->raise();
}

void MainPrintingHost::startFromExample()
{
    // The guide's tip handler with index 1 starts the adjustment.
    m.services()->guide().Picture_SoftSet_tx_Click(1);
}
