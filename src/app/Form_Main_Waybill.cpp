// The main window's operations of the waybill templates: they hand over to the subsystem.
#include "app/Form_Main.h"

#include "waybill/widgets/WaybillTemplates.h"

WaybillRenderer::Result Form_Main::WriteDj(const QString &templateName, const QString &senderKey, int slot,
                                           const WaybillOrder &order)
{
    QString key = senderKey;
    return m_waybills->WriteDj(templateName, key, slot, order);
}

void Form_Main::Zdy_Load(const QString &courier, int N)
{
    m_waybills->Zdy_Load(courier, N);
}
