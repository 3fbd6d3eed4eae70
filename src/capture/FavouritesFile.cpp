/*
 * Reads and writes the one-line favourites text: parse splits it at "[IE]" into the option field
 * and up to MaxPages title/link records, and line builds the same form back, escaping the markers
 * through safeTitle and safeLink so that parse can split the result again.
 */
#include "capture/FavouritesFile.h"

#include "common/ErrLog.h"
#include "common/ProgramFolder.h"
#include "common/Vb.h"

namespace FavouritesFile {

namespace {
const QString kRecord = QStringLiteral("[IE]");
const QString kLink = QStringLiteral("{IEF}");
} // namespace

QString path()
{
    return ProgramFolder::file(QStringLiteral("data/code/IE.txt"));
}

Contents parse(const QString &text)
{
    Contents c;
    // QString::split always yields at least one part, so first is the text before any "[IE]", and
    // it is empty when the text starts with a record.
    const QStringList parts = text.split(kRecord);
    const QString &first = parts.first();
    if (!first.isEmpty()) {
        // A whole number ticks the option unless it is 0; anything else is damage.
        bool number = Vb::IsNumeric(first);
        // A number that CInt cannot convert counts as damage, the same as a non-number.
        if (number)
            number = quietTrap([&] { c.option = Vb::CInt(first) != 0; });
        if (!number) {
            c.damaged = true;
            return c;
        }
    }
    // Records past the tenth are dropped without marking the contents damaged.
    const qsizetype m = std::min<qsizetype>(parts.size() - 1, MaxPages);
    for (qsizetype k = 1; k <= m; ++k) {
        const QString &p = parts.at(k);
        const qsizetype at = p.indexOf(kLink);
        if (at < 0) {
            c.damaged = true;
            break;
        }
        c.pages.push_back({p.left(at), p.mid(at + kLink.size())});
    }
    return c;
}

QString safeTitle(const QString &title)
{
    QString t = title;
    t.replace(kRecord, QStringLiteral("［IE］"));
    t.replace(kLink, QStringLiteral("｛IEF｝"));
    return t;
}

QString safeLink(const QString &link)
{
    QString l = link;
    l.replace(kRecord, QStringLiteral("%5BIE%5D"));
    l.replace(kLink, QStringLiteral("%7BIEF%7D"));
    return l;
}

QString line(bool option, const QVector<Page> &pages)
{
    QString s = option ? QStringLiteral("1") : QStringLiteral("0");
    for (const Page &p : pages)
        s += kRecord + safeTitle(p.title) + kLink + safeLink(p.link);
    return s;
}

} // namespace FavouritesFile
