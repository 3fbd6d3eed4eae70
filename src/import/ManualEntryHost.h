#pragma once

#include <QString>
#include <QStringList>

class AreaTable;

// What the manual entry needs of the hub beyond MainShell: the seller setup's senders, courier
// choice and editor, the installed couriers, the area table and the template download. Form_Main
// answers through MainManualEntryHost.
class ManualEntryHost
{
public:
    virtual ~ManualEntryHost() = default;

    // Whether the sender table was ever filled (a sender profile was loaded), and its seller
    // keys in table order.
    virtual bool hasSenders() = 0;
    virtual QStringList senderKeys() = 0;
    // The sender editor for a new sender (the seller-ID popup's first line).
    virtual void openSenderEditor() = 0;
    // The installed couriers: the non-empty names of Delivery_list in its order.
    virtual QStringList deliveryListNames() = 0;
    // Opens the template download (settings item 7).
    virtual void openTemplateDownload() = 0;
    // The courier of an order from the courier plan (KDFA); "" after its own message when none
    // can be chosen.
    virtual QString KDFA(QString &message, const QString &address) = 0;
    // The area table the address split reads; null while none is loaded.
    virtual const AreaTable *areaTable() = 0;
};
