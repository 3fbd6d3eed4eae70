#pragma once

#include "common/Shared.h"

#include <QString>
#include <functional>

// The seller step of storing captured orders: turns an order's seller field (field 0 of the
// captured record) into one of the user's seller keys. In order of preference: the field is a
// key of the sender table; a key's account ends the field's account (same shop type); a
// binding of data/idlist.dat; the key of the run's previous order; the user's choice in the
// seller-ID confirmation, which is then remembered as a binding.
class SellerResolver
{
public:
    // Asks the user for the seller of a page identifier (already shortened as it is stored) and
    // returns the confirmed key; waits while the panel is open.
    using Ask = std::function<QString(const QString &pageId)>;

    SellerResolver(const SenderTable &senders, Ask ask);

    // F0 in: the order's seller field; out: its seller key. previousKey is `My_id_select`,
    // the key of the run's previous order (updated). Returns true when the seller differs
    // from the previous order's (its capture history must be read).
    bool resolve(QString &F0, QString &previousKey);

    // The account match alone (step 3.2): the key of the first sender whose shop type begins
    // the field and whose account ends the field's account; "" when none does.
    static QString accountMatch(const SenderTable &senders, const QString &F0);

private:
    const SenderTable &m_senders;
    Ask m_ask;
};
