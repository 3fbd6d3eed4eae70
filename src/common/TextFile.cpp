#include "common/TextFile.h"

#include "common/Cp936.h"
#include "common/VbError.h"
#include "common/WholeFile.h"

#include <QFile>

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

// One pass over the text each: QString::replace of many line ends moves the rest of the text
// once per thousand of them, which takes minutes on a file of millions of lines.

QStringList splitLines(const QString &text)
{
    QStringList lines;
    const QChar *d = text.constData();
    const qsizetype n = text.size();
    qsizetype start = 0;
    while (start < n) {
        const qsizetype lf = text.indexOf(u'\n', start);
        const qsizetype end = lf < 0 ? n : lf;
        qsizetype e = end;
        // The CR of a CR LF, and one CR more before it (a CR CR LF ends one line).
        if (lf >= 0 && e > start && d[e - 1] == u'\r')
            --e;
        if (e > start && d[e - 1] == u'\r')
            --e;
        lines << text.mid(start, e - start);
        if (lf < 0)
            break;
        start = lf + 1;
    }
    return lines;
}

QStringList readLines(const QString &path, bool *ok)
{
    return splitLines(read(path, ok));
}

QString toCrLf(const QString &text)
{
    const QChar *d = text.constData();
    const qsizetype n = text.size();
    qsizetype breaks = 0; // lone CRs and lone LFs, each of which grows by one
    for (qsizetype i = 0; i < n; ++i) {
        if (d[i] == u'\r' && (i + 1 >= n || d[i + 1] != u'\n'))
            ++breaks;
        else if (d[i] == u'\n' && (i == 0 || d[i - 1] != u'\r'))
            ++breaks;
    }
    if (breaks == 0)
        return text;
    QString out(n + breaks, Qt::Uninitialized);
    QChar *o = out.data();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = d[i];
        if (c == u'\r' || c == u'\n') {
            *o++ = u'\r';
            *o++ = u'\n';
            if (c == u'\r' && i + 1 < n && d[i + 1] == u'\n')
                ++i;
        } else {
            *o++ = c;
        }
    }
    return out;
}

QByteArray bytesOf(const QString &text)
{
    return toCrLf(text).toUtf8();
}

bool write(const QString &path, const QString &text, WriteFailure *why)
{
    return WholeFile::write(path, bytesOf(text), why);
}

QString readFirstLine(const QString &path, bool *ok)
{
    const QStringList lines = readLines(path, ok);
    return lines.isEmpty() ? QString() : lines.first();
}

bool writeOneLine(const QString &path, const QString &line, WriteFailure *why)
{
    return write(path, line + QStringLiteral("\r\n"), why);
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
