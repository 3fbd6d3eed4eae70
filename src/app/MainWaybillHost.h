#pragma once

#include "waybill/WaybillHost.h"

class Form_Main;

// The main window as the waybill templates see it beyond MainShell: the print-item panel's
// choices, the sender table, the order rows' slots, the server address and the courier lists.
class MainWaybillHost : public WaybillHost
{
public:
    explicit MainWaybillHost(Form_Main &main)
        : m(main)
    {}

    RenderSettings renderSettings() override;
    QString Delivery(QString &key, int col, const QString &value) override;
    WaybillSlot &slot(int s) override;
    QString serverUrl() override;
    void templateStored(const QString &name) override;

private:
    Form_Main &m;
};
