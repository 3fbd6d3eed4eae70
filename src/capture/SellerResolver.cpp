/*
 * Turns an order's seller field into a seller key by trying, in turn, an exact key, an account
 * match, a stored binding, the previous order's key and, last, the user's answer. The caller's
 * previousKey is read and updated on each call, so successive orders of a run share it; a new
 * answer is also written to the bindings file.
 */
#include "capture/SellerResolver.h"

#include "capture/SellerBindings.h"
#include "common/ErrLog.h"
#include "common/Vb.h"
#include "common/WholeFile.h"

SellerResolver::SellerResolver(const SenderTable &senders, Ask ask)
    : m_senders(senders)
    , m_ask(std::move(ask))
{}

QString SellerResolver::accountMatch(const SenderTable &senders, const QString &F0)
{
    QString id = F0;
    // Only the account after the first ":" is matched, without spaces or line breaks.
    const qsizetype colon = id.indexOf(u':');
    if (colon >= 0)
        id = id.mid(colon + 1);
    id.remove(u' ');
    id.remove(QStringLiteral("\r\n"));
    for (const SenderTable::Row &row : senders.rows) {
        const QString &key = row[0];
        const qsizetype c = key.indexOf(u':');
        // With no ":" in the key the shop is empty, and every field begins with it.
        const QString shop = c >= 0 ? key.left(c + 1) : QString();
        const QString account = c >= 0 ? key.mid(c + 1) : key;
        if (!F0.startsWith(shop))
            continue;
        // The first occurrence of the account must be the one that ends the field's account.
        // Example: "abcxyz" and "xyz" give 4 and 6 - 3 + 1 = 4, a match.
        if (Vb::InStr(id, account) == Vb::Len(id) - Vb::Len(account) + 1)
            return key;
    }
    return {};
}

bool SellerResolver::resolve(QString &F0, QString &previousKey)
{
    bool found = false;
    if (!F0.isEmpty() && F0 != u":") {
        bool exact = false;
        for (const SenderTable::Row &row : m_senders.rows) {
            if (row[0] == F0) {
                exact = true;
                break;
            }
        }
        if (exact) {
            found = true;
        } else {
            QString matched;
            quietTrap([&] { matched = accountMatch(m_senders, F0); });
            if (!matched.isEmpty()) {
                F0 = matched;
                found = true;
            } else if (const auto bound = SellerBindings::lookup(F0)) {
                F0 = *bound;
                found = true;
            }
        }
    }
    // A key is taken from the page only when it has 6 to 50 characters.
    if (found && Vb::Len(F0) >= 6 && Vb::Len(F0) <= 50) {
        const bool changed = previousKey != F0;
        previousKey = F0;
        return changed;
    }
    // Falling back to the previous order's key counts as no change of seller.
    if (!previousKey.isEmpty()) {
        F0 = previousKey;
        return false;
    }
    // Ask the user, then remember the answer for this page's identifier.
    const QString pageId = SellerBindings::shortenId(F0);
    const QString key = m_ask(pageId);
    previousKey = key;
    F0 = key;
    WriteFailure why;
    // An answer equal to the identifier is not stored; a failed write is logged and the run goes
    // on.
    if (pageId != F0 && !SellerBindings::append(pageId, F0, &why)) {
        // The run goes on with the answer; the next capture of the page asks again.
        const VbError e = why.error();
        Err_Log(QStringLiteral("A20"), e.number(), QStringLiteral("卖家绑定未能保存：") + e.description());
    }
    // After asking, the seller always counts as changed.
    return true;
}
