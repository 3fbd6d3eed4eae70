/*
 * Gives the seller setup the sender table and recordset held by Form_Main, and the order list's
 * filter, page and seller keys. It also opens the template download and the delivery-note format
 * editor.
 */
#include "app/MainSellerHost.h"

#include "app/Form_Main.h"
#include "common/Recordset.h"
#include "orders/widgets/OrderList.h"
#include "app/SettingsMenu.h"
#include "delivery_note/widgets/DeliveryNotes.h"
#include "waybill/widgets/TemplateList.h"

SenderTable &MainSellerHost::senderTable()
{
    return m.Sender_table;
}

Recordset *MainSellerHost::senderRecordset()
{
    return m.Fjr_rs.get();
}

void MainSellerHost::showSellerKeys(const QStringList &keys)
{
    m.orders()->setSellerKeys(keys);
}

void MainSellerHost::openTemplateDownload()
{
    m.templates()->Command_act_mb_Click(1);
}

QString MainSellerHost::listCondition(QVariantList &values)
{
    const ListCondition &c = m.orders()->state().List_where;
    // The values are appended, so any the caller already holds stay ahead of the condition's own.
    values += c.values();
    return c.sql();
}

int MainSellerHost::listPage()
{
    return m.orders()->state().Page_now;
}

void MainSellerHost::hideSettingsMenu()
{
    m.settingsMenu()->hide();
}

bool MainSellerHost::openDeliveryNoteFormat(const QString &key, const QString &)
{
    // The editor reads the sender's format itself and hides the main window.
    m.notes()->openFormatEditor(key);
    // The format argument is not used; the result is always true.
    return true;
}
