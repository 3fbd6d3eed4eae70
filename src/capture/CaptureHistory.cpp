/*
 * Keeps each seller's capture history for one run: seller() reads the file on first use and caches
 * it, contains tests against the old entries, add queues new ones, and write puts them before the
 * old text, cuts it and writes each seller in the order met.
 */
#include "capture/CaptureHistory.h"

#include "sellers/SenderKey.h"
#include "common/TextFile.h"

#include <QFile>

QString CaptureHistory::fileOf(const QString &sellerKey)
{
    return SenderKey::historyFile(sellerKey);
}

CaptureHistory::Seller &CaptureHistory::seller(const QString &key)
{
    auto it = m_sellers.find(key);
    if (it != m_sellers.end())
        return *it;
    Seller s;
    QString path;
    // A key that cannot name a file leaves the seller without history, and write reports it.
    try {
        path = fileOf(key);
    } catch (const std::exception &) {
        s.canStore = false;
    }
    if (s.canStore && QFile::exists(path)) {
        s.old = TextFile::readLines(path).join(QString());
        const QStringList parts = s.old.split(u'|');
        // Part 0 is the text before the first "|" and is no entry.
        for (qsizetype i = 1; i < parts.size(); ++i)
            s.entries.insert(parts.at(i));
    }
    m_order << key;
    return *m_sellers.insert(key, s);
}

bool CaptureHistory::contains(const QString &sellerKey, const QString &orderNumber)
{
    Seller &s = seller(sellerKey);
    if (!orderNumber.contains(u'|'))
        return s.entries.contains(orderNumber);
    // A number holding "|" spans several entries: look for it between entry boundaries.
    const QString entry = u'|' + orderNumber;
    // The leading "|" fixes the start, and the end must be the text's end or another "|". In
    // "|3|45", "3|4" matches but is followed by "5", so it does not count.
    for (qsizetype at = s.old.indexOf(entry); at >= 0; at = s.old.indexOf(entry, at + 1)) {
        const qsizetype end = at + entry.size();
        if (end == s.old.size() || s.old.at(end) == u'|')
            return true;
    }
    return false;
}

void CaptureHistory::add(const QString &sellerKey, const QString &orderNumber)
{
    seller(sellerKey).added += u'|' + orderNumber;
}

QString CaptureHistory::cut(const QString &text)
{
    if (text.size() <= MaxChars)
        return text;
    // A cut that falls inside an entry drops that entry whole.
    if (text.at(MaxChars) == u'|')
        return text.left(MaxChars);
    // With a limit of 4, "|ab|cd" cuts at the "|" at 3, giving "|ab"; a text with no "|" gives
    // empty.
    const qsizetype start = text.lastIndexOf(u'|', MaxChars - 1);
    return start < 0 ? QString() : text.left(start);
}

QStringList CaptureHistory::write()
{
    QStringList failed;
    for (const QString &key : std::as_const(m_order)) {
        Seller &s = m_sellers[key];
        if (s.added.isEmpty())
            continue;
        bool ok = s.canStore;
        if (ok)
            ok = TextFile::writeOneLine(fileOf(key), cut(s.added + s.old));
        if (!ok)
            failed << key;
        // The new entries join the old text uncut, even when writing failed.
        s.old = s.added + s.old;
        s.added.clear();
    }
    return failed;
}
