#pragma once

#include "waybill/RenderInputs.h"

#include <QString>

struct WaybillSlot;

// What the waybill templates need of the hub beyond MainShell: the print-item panel's choices,
// the sender table, the preview's slots, the server address and the courier lists. Form_Main
// answers through MainWaybillHost.
class WaybillHost : public SenderLookup
{
public:
    // The print switches, day offset, default font and size step as the panel shows them now.
    virtual RenderSettings renderSettings() = 0;
    // The slot of list row s (0 to 9).
    virtual WaybillSlot &slot(int s) = 0;
    // The server base URL (`g_url`).
    virtual QString serverUrl() = 0;
    // A template was stored: the courier lists are to be filled again on their next use.
    virtual void templateStored(const QString &name) = 0;
};
