#include "import/WorkbookLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace WorkbookLock {

QString lockFile(const QString &workbook)
{
    const QFileInfo info(workbook);
    return info.absoluteDir().filePath(QStringLiteral(".~lock.") + info.fileName() + u'#');
}

bool heldElsewhere(const QString &workbook, const QString &ownProfileUrl)
{
    QFile f(lockFile(workbook));
    if (!f.exists())
        return false;
    QString text;
    if (f.open(QIODevice::ReadOnly))
        text = QString::fromUtf8(f.read(64 * 1024));
    // "name,system user,host,time,profile URL;": the last field tells whose it is.
    const QStringList fields = text.trimmed().split(u',');
    QString profile = fields.value(fields.size() - 1);
    if (profile.endsWith(u';'))
        profile.chop(1);
    const auto same = [](const QString &a, const QString &b) {
        const QString pa = QUrl(a).toLocalFile();
        const QString pb = QUrl(b).toLocalFile();
        return !pa.isEmpty() && QDir::cleanPath(pa) == QDir::cleanPath(pb);
    };
    return !same(profile, ownProfileUrl);
}

} // namespace WorkbookLock
