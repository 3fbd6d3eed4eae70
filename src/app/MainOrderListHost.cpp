#include "app/MainOrderListHost.h"

#include "app/Form_Main.h"
#include "app/MainMenu.h"
#include "capture/BrowserPanes.h"
#include "common/ErrLog.h"
#include "common/Recordset.h"
#include "common/Vb.h"
#include "delivery_note/NotePages.h"
#include "orders/FilterBar.h"
#include "orders/OrderList.h"
#include "sellers/SellerSetup.h"
#include "ui/MsgBox.h"
#include "ui/StripButton.h"
#include "ui/Twips.h"

#include <QComboBox>
#include <QLabel>

void MainOrderListHost::setPrintMenuDisabledLook(bool disabled)
{
    m.mainMenu()->Picture_menu[2]->setStripTop(disabled ? -960 : -480);
}

void MainOrderListHost::KDFA_All()
{
    m.sellers()->KDFA_All();
}

void MainOrderListHost::showinfo_fh(int page)
{
    m.showinfo_fh(page);
}

void MainOrderListHost::hideDeliveryNotePages()
{
    m.notePages()->hideAll();
}

void MainOrderListHost::WriteDj(const QString &templateName, const QString &senderKey, int slot)
{
    m.WriteDj(templateName, senderKey, slot);
}

void MainOrderListHost::openCourierPicker(int row, const QString &orderId, const QString &sellerKey,
                                          const QPoint &atTwips)
{
    m.sellers()->openCourierPicker(row, orderId, sellerKey, atTwips);
    if (Vb::Val(m.Kdgs_loaded) == 0)
        refillCourierLists();
}

int MainOrderListHost::courierPickerRow() const
{
    return m.sellers()->courierPickerRow();
}

// The courier lists after a template download: "所有" and "未填", then the installed couriers
// (unlike the start-up, "未填" stays in front of the names).
void MainOrderListHost::refillCourierLists()
{
    FilterBar *filter = m.orders()->filterBar();
    QComboBox *kdgs = filter->Combo_kdgs;
    kdgs->clear();
    kdgs->addItems({QStringLiteral("所有"), QStringLiteral("未填")});
    Recordset *rs = m.Kdgs_rs.get();
    // The list of installed templates as it stands now, downloads included.
    if (rs && rs->isOpen())
        quietTrap([&] { rs->Requery(); });
    if (!rs || !rs->isOpen() || (rs->isBOF() && rs->isEOF())) {
        m.msgBox(QStringLiteral("您还没有下载快递单据！"), MsgBoxStyle::Information, QStringLiteral("Velto打单"));
    } else {
        QStringList couriers;
        QLabel *measure = m.browsers()->Label_ie[9];
        int widest = 0;
        for (rs->MoveFirst(); !rs->isEOF(); rs->MoveNext()) {
            const QString name = rs->text(QStringLiteral("Delivery_Name"));
            if (name.isEmpty())
                continue;
            couriers << name;
            kdgs->addItem(name);
            measure->setText(name);
            const int w = Twips::fromPx(measure->sizeHint().width());
            if (w > widest) {
                widest = w;
                Twips::setWidth(kdgs, std::max(Twips::width(kdgs), w + 360));
                filter->layoutFilterBar();
            }
        }
        m.sellers()->setCouriers(couriers);
    }
    kdgs->setEditText(QStringLiteral("所有"));
    m.Kdgs_loaded = QStringLiteral("1");
}
