#pragma once

#include "common/Shared.h"

#include <QString>

// What a capture run asks of the seller setup: the sender table it resolves sellers with, a
// sender cell and a sender added for a new seller with its editor opened, and the courier of a
// stored order. SellerSetup implements this.
class SellerAccess
{
public:
    virtual ~SellerAccess() = default;

    // The sender table (rows by sender, 15 columns).
    virtual const SenderTable &senderTable() = 0;
    // One cell of the sender table by seller key (see SenderStore::Delivery).
    virtual QString Delivery(QString &Key, int Col, const QString &Value) = 0;
    // Adds a my_data row for a seller key met elsewhere, then reloads. Throws VbError.
    virtual void addSender(const QString &key) = 0;
    // Opens the sender editor on a sender (key "" for a new one); hides the main window.
    virtual void openSenderEditor(const QString &key) = 0;
    // The courier of an order from its message and address ("" when none can be chosen);
    // message is upper-cased in place.
    virtual QString KDFA(QString &message, const QString &address) = 0;
    // Whether KDFA can choose without asking the user first (couriers and a plan are set up).
    virtual bool courierChoiceReady() = 0;
};
