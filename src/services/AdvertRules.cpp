/*
 * Pure helpers for the advert start-up, keeping no state between calls: the marker test, the
 * local-address filter, cutting the recall list out of a page, applying it to the decoding files,
 * and checking the fallback page's reply. recallItems gives applyRecall its key/version list.
 * applyRecall walks that list in pairs under data/code and raises VbError codes the way the run
 * time would. fallbackAddress accepts a reply only when it passes every character and URL check.
 */
#include "services/AdvertRules.h"

#include "common/ErrLog.h"
#include "common/ProgramFolder.h"
#include "common/TextFile.h"
#include "common/Vb.h"
#include "common/VbError.h"

#include <QFile>
#include <QUrl>

namespace AdvertRules {

bool hasMarker(const QString &html)
{
    return html.contains(Marker);
}

bool isIgnoredAddress(const QString &url)
{
    return url.contains(QStringLiteral("///"));
}

std::optional<QStringList> recallItems(const QString &html)
{
    const qsizetype open = html.indexOf(QStringLiteral("|--"));
    if (open < 0)
        return std::nullopt;
    // The +3 skips the three characters of "|--". The close is searched only after the open, so a
    // "--|" earlier in the page is ignored. Example: "a|--k|1--|b" leaves "k|1", which splits into
    // key "k" and version "1".
    QString block = html.mid(open + 3);
    const qsizetype close = block.indexOf(QStringLiteral("--|"));
    if (close < 0)
        throw VbError::invalidCall();
    block = block.left(close);
    block = Vb::Replace(block, QStringLiteral("\r\n"), QString());
    block = Vb::Replace(block, QStringLiteral(" "), QString());
    return Vb::Split(block, QStringLiteral("|"));
}

QStringList applyRecall(const QStringList &items, const QString &tag)
{
    QStringList deleted;
    // Keys sit at even indexes and each version follows its key. With an odd-length list, the last
    // key's missing version is noticed only once its .ver file is found to exist.
    for (qsizetype i = 0; i < items.size(); i += 2) {
        const QString &key = items.at(i);
        const QString verName = key + QStringLiteral(".ver");
        const QString datName = key + QStringLiteral(".dat");
        // The key names files: it must stay inside data/code.
        if (!ProgramFolder::isSafeName(verName) || !ProgramFolder::isSafeName(datName)) {
            const VbError e = VbError::badFileName(key);
            Err_Log(tag, e.number(), e.description());
            continue;
        }
        const QString ver = ProgramFolder::child(QStringLiteral("data/code"), verName);
        if (!QFile::exists(ver))
            continue;
        // This check comes after the existence test, so a trailing key without a version raises
        // only when its .ver file is present.
        if (i + 1 >= items.size())
            throw VbError::subscript();
        if (TextFile::lineInput(ver) != items.at(i + 1))
            continue;
        // The .ver is removed first. If the .dat is then missing or cannot be removed, the throw
        // leaves the .ver already gone and the key not returned.
        if (!QFile::remove(ver))
            throw VbError::pathAccess(ver);
        const QString dat = ProgramFolder::child(QStringLiteral("data/code"), datName);
        if (!QFile::exists(dat))
            throw VbError::fileNotFound(dat);
        if (!QFile::remove(dat))
            throw VbError::pathAccess(dat);
        deleted << key;
    }
    return deleted;
}

std::optional<QString> fallbackAddress(const QString &reply)
{
    QString line = reply;
    if (line.endsWith(QStringLiteral("\r\n")))
        line.chop(2);
    else if (line.endsWith(u'\n') || line.endsWith(u'\r'))
        line.chop(1);
    if (!line.startsWith(QStringLiteral("http")))
        return std::nullopt;
    for (const QChar c : line) {
        if (c.unicode() <= 0x20 || c.unicode() == 0x7F || c.isSpace() || c.category() == QChar::Other_Control)
            return std::nullopt;
    }
    // StrictMode makes QUrl reject input its tolerant mode would repair. Invalid characters and
    // bad percent-encodings therefore give an invalid URL and no address.
    const QUrl url(line, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() ||
        (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return std::nullopt;
    return line;
}

} // namespace AdvertRules
