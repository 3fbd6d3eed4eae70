#include "common/TextFile.h"

#include "common/Cp936.h"
#include "common/VbError.h"

#include <QFile>
#include <QSaveFile>

namespace TextFile {

QString read(const QString &path, bool *ok)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (ok)
            *ok = false;
        return {};
    }
    const QByteArray data = f.readAll();
    if (ok)
        *ok = f.error() == QFileDevice::NoError;
    return Cp936::decodeFile(data);
}

QStringList readLines(const QString &path, bool *ok)
{
    const QString text = read(path, ok);
    if (text.isEmpty())
        return {};
    QStringList lines = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n');
    if (lines.last().isEmpty())
        lines.removeLast();
    for (QString &l : lines) {
        if (l.endsWith(u'\r'))
            l.chop(1);
    }
    return lines;
}

QString toCrLf(const QString &text)
{
    QString s = text;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(u'\r', u'\n');
    s.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return s;
}

bool write(const QString &path, const QString &text)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray data = toCrLf(text).toUtf8();
    if (f.write(data) != data.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

QString readFirstLine(const QString &path, bool *ok)
{
    const QStringList lines = readLines(path, ok);
    return lines.isEmpty() ? QString() : lines.first();
}

bool writeOneLine(const QString &path, const QString &line)
{
    return write(path, line + QStringLiteral("\r\n"));
}

QString lineInput(const QString &path)
{
    bool ok = false;
    const QString text = read(path, &ok);
    if (!ok)
        throw VbError::pathAccess(path);
    if (text.isEmpty())
        throw VbError(62, QStringLiteral("Input past end of file"));
    return readFirstLine(path);
}

}  // namespace TextFile
