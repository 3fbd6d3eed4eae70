/*
 * Adapts Form_Main to the WaybillHost interface, and each method forwards to the main window.
 * renderSettings gathers a snapshot of the print-item panel. The slot lookups go to the order
 * list. templateStored only marks the courier lists as not loaded.
 */
#include "app/MainWaybillHost.h"

#include "app/Form_Main.h"
#include "orders/widgets/OrderList.h"
#include "printing/widgets/PrintItemPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

RenderSettings MainWaybillHost::renderSettings()
{
    RenderSettings s;
    const PrintItemPanel *panel = m.printItems();
    // Copies one checkbox state per switch, so the panel needs at least RenderSettings::Switches
    // entries in Check_Print_YN; a partly checked box counts as off.
    for (int k = 0; k < RenderSettings::Switches; ++k)
        s.printSwitches[static_cast<size_t>(k)] =
            panel->Check_Print_YN[static_cast<size_t>(k)]->checkState() == Qt::Checked;
    s.dayOffset = panel->Text_SYS_Day->text();
    s.userFont = panel->Combo_Font_Type->currentText();
    s.sizeStep = panel->Combo_Font_size->currentText();
    return s;
}

QString MainWaybillHost::Delivery(QString &key, int col, const QString &value)
{
    return m.Delivery(key, col, value);
}

WaybillSlot &MainWaybillHost::slot(int s)
{
    return m.orders()->waybillSlot(s);
}

SlotView *MainWaybillHost::slotView(int s)
{
    return m.orders()->slotView(s);
}

QString MainWaybillHost::serverUrl()
{
    return m.g_url;
}

// The name is not used: any stored template resets the flag.
void MainWaybillHost::templateStored(const QString &)
{
    // The courier lists are filled again from Delivery_list on their next use.
    m.Kdgs_loaded = QStringLiteral("0");
}
