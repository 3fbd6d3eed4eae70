#pragma once

#include <QString>

// What the delivery notes need of the hub beyond MainShell: the sender table's copy of each
// sender's format (seller setup). Form_Main answers through MainDeliveryNoteHost.
class DeliveryNoteHost
{
public:
    virtual ~DeliveryNoteHost() = default;

    // The stored format of a sender (`Delivery`(key, 14, "")); "" when the sender is not in the
    // sender table or has no format.
    virtual QString senderFormat(const QString &key) = 0;
    // Writes a sender's format into the sender table (`Delivery`(key, 14, format)).
    virtual void setSenderFormat(const QString &key, const QString &format) = 0;
};
